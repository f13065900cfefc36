// A large picture in the running window: showing it by a line's request or by a click in the
// image list draws its display beside the window, which keeps turning its event loop, and the
// request is answered once the picture is shown; a click on a long line draws the tool panel's
// preview at the size the panel shows, not at the size of the line's box.
#include "windowRoad.h"

#include "ovPictureGate.h"
#include "ovRemoteLine.h"

#include "board/engine/ovImagaePreprocessor.h"
#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_Rectangle.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_Image.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <opencv2/imgcodecs.hpp>

namespace {
// Large enough to be drawn beside the window, small enough for a sanitizer build.
constexpr int kSide = 3000;

// The rows of the Images dock that name `name`, and whether the current row is one of them.
QPair<int, bool> imageRows(const QString& name)
{
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Images"));
    auto* tree = dock ? dock->findChild<QTreeWidget*>() : nullptr;
    if (!tree)
        return {0, false};
    const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    return {rows.size(), rows.contains(tree->currentItem())};
}
} // namespace

class tst_largeshowing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showingLeavesTheWindowAnswering_data();
    void showingLeavesTheWindowAnswering();
    void longLinePreviewIsDrawnAtItsShownSize();
    void loadingLeavesTheWindowAnswering_data();
    void loadingLeavesTheWindowAnswering();
    void preparedGreyIsTheShownPictures_data();
    void preparedGreyIsTheShownPictures();
    void pictureLetGoLeavesCopiesWhole_data();
    void pictureLetGoLeavesCopiesWhole();
    void givenUpShowingIsNotDrawn_data();
    void givenUpShowingIsNotDrawn();
    // Ends the window: kept last.
    void quitWhileAReadIsHeld();

private:
    ovImage* addPicture(const QString& name, int side, int type);
    QList<ovImage*> listUnread(const QStringList& names);
    ovMTBase* addMaskTool(ovImage* image);
    void holdDrawing();
    bool windowKeepsTurning();
    void releaseThread();

    ovMainWindow* m_window = nullptr;
    ovTest::RemoteLine m_line;
    ovTest::PictureGate m_gate;
    QTimer m_tick;
    int m_ticks = 0;
    QTemporaryDir m_files;
    bool m_quit = false;
};

void tst_largeshowing::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    connect(&m_tick, &QTimer::timeout, this, [this] { ++m_ticks; });
}

void tst_largeshowing::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_line.dropReplies();
}

// The drawing thread is given a job that waits at a gate, so that what is given to it after waits
// in its queue until the gate opens, however fast or slow the machine is; the turns of the
// window's event loop are counted from here.
void tst_largeshowing::holdDrawing()
{
    QVERIFY(m_gate.hold());
    m_ticks = 0;
    m_tick.start(1);
}

// The event loop turns a few more times while the drawing is held.
bool tst_largeshowing::windowKeepsTurning()
{
    const int start = m_ticks;
    return QTest::qWaitFor([this, start] { return m_ticks >= start + 5; }, 60000);
}

void tst_largeshowing::releaseThread()
{
    m_gate.release();
    m_tick.stop();
}

void tst_largeshowing::cleanup()
{
    releaseThread();
    if (m_quit)
        return;
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

ovImage* tst_largeshowing::addPicture(const QString& name, int side, int type)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat pixels(side, side, type);
    cv::randu(pixels, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
    ovImage* image = manager->newImageFromMat(pixels, name, QString());
    manager->addImage(image, true);
    return image;
}

// A rectangle drawn on the shown image by hand, made a mask tool: the PCB tab reshapes the grey
// inside it whenever the inspected image is shown.
ovMTBase* tst_largeshowing::addMaskTool(ovImage* image)
{
    ovGraphicsView* view = road::mainView();
    auto* scene = view ? qobject_cast<ovSceneProcessingBase*>(view->scene()) : nullptr;
    if (!scene || ovCore_ImageManager::instance()->processingImage() != image)
        return nullptr;
    const int before = image->measurementTools().size();
    if (!scene->slotDrawMeasurementTool(ovMT_Rectangle::kTypeId))
        return nullptr;
    road::dragOnImage(view, QPointF(1000, 1100), QPointF(1500, 1400));
    if (!QTest::qWaitFor([&] { return image->measurementTools().size() == before + 1; }, 60000))
        return nullptr;
    ovMTBase* tool = image->measurementTools().last();
    tool->setUsage(ovImagePreprocessing::MaskToolUsage);
    ovbInspection::instance()->applyDefaultMaskParameters(tool);
    tool->setProperty("MaskAutoShape", false);
    for (const char* name : {"MaskOffsetTop", "MaskOffsetLeft", "MaskOffsetBottom", "MaskOffsetRight"})
        tool->setProperty(name, 10);
    return tool;
}

void tst_largeshowing::showingLeavesTheWindowAnswering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("byListClick");
    QTest::addColumn<bool>("otherShownMeanwhile");
    QTest::newRow("request, 16-bit") << int(CV_16UC1) << false << false;
    QTest::newRow("request, 8-bit") << int(CV_8UC1) << false << false;
    QTest::newRow("request, another image picked meanwhile") << int(CV_16UC1) << false << true;
    QTest::newRow("image list click, 16-bit") << int(CV_16UC1) << true << false;
}

void tst_largeshowing::showingLeavesTheWindowAnswering()
{
    QFETCH(int, type);
    QFETCH(bool, byListClick);
    QFETCH(bool, otherShownMeanwhile);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* large = addPicture(QStringLiteral("largeboard"), kSide, type);
    ovImage* small = addPicture(QStringLiteral("smallboard"), 300, CV_8UC1);
    manager->setProcessingImage(large, true);
    QVERIFY(large->isDisplayReady());
    // A window of the user's, let go with the display: shown again, the picture gets the data
    // range for its window, whichever road draws it.
    large->setDisplayWindow(10, 20);
    manager->setProcessingImage(small, true);
    // Showing the small one let go of the large one's display: it is drawn again when shown.
    QVERIFY(!large->isDisplayReady());

    // What follows happens while the picture is being drawn.
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    holdDrawing();
    if (byListClick)
        QVERIFY(road::clickImageRow(QStringLiteral("largeboard")));
    else
        m_line.send(ovRemote::ShowImage, QStringLiteral("largeboard"));
    QTRY_VERIFY(showing->isShowing());
    const quint16 showId = m_line.lastId();
    // A query sent meanwhile waits for the reply of the request before it.
    if (!byListClick)
        m_line.send(ovRemote::GetAllImageIds, QString());
    const quint16 queryId = m_line.lastId();
    QVERIFY(windowKeepsTurning());
    QVERIFY(showing->isShowing());
    QCOMPARE(manager->processingImage(), small);
    QVERIFY(takeReplies(m_line).isEmpty());

    if (otherShownMeanwhile)
        QVERIFY(road::clickImageRow(QStringLiteral("smallboard")));
    releaseThread();
    QTRY_VERIFY(!showing->isShowing());
    ovImage* expected = otherShownMeanwhile ? small : large;
    QTRY_COMPARE(manager->processingImage(), expected);
    QVERIFY(expected->isDisplayReady());
    QVERIFY(road::shownImageItem(road::mainView()));
    QCOMPARE(road::shownImageItem(road::mainView())->pixmap().width(), expected->originalMat().cols);
    double low = 0.0, high = 255.0;
    if (CV_MAT_DEPTH(expected->originalMat().type()) != CV_8U)
        cv::minMaxLoc(expected->originalMat(), &low, &high);
    QCOMPARE(expected->displayMin(), low);
    QCOMPARE(expected->displayMax(), high);
    if (byListClick)
        return;
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY((replies << takeReplies(m_line)).size() >= 2);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, showId);
    // A showing given up for another image is no success.
    QCOMPARE(replies.at(0).result, quint16(otherShownMeanwhile ? ovRemote::Failure : ovRemote::Success));
    QCOMPARE(replies.at(1).id, queryId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
}

void tst_largeshowing::longLinePreviewIsDrawnAtItsShownSize()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* large = addPicture(QStringLiteral("longline"), kSide, CV_16UC1);
    manager->setProcessingImage(large, true);
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    auto* tab = road::named<QWidget>(QStringLiteral("ovRibbon_PCBInspection"));
    ovbDock_ToolProperties* dock = road::openToolProperties(tab ? tab : m_window);
    QVERIFY(dock);
    QTRY_VERIFY(dock->isVisible());

    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    auto* scene = qobject_cast<ovSceneProcessingBase*>(view->scene());
    QVERIFY(scene);
    // A line across most of the picture: its box is far larger than the panel's preview.
    QVERIFY(scene->slotDrawMeasurementTool(ovMT_Line::kTypeId));
    road::dragOnImage(view, QPointF(100, 200), QPointF(kSide - 100, kSide - 300));
    QTRY_COMPARE(large->measurementTools().size(), 1);
    road::clickOnImage(view, QPointF(kSide - 100, kSide - 300));
    QTRY_VERIFY(!dock->inspectionPreview().isNull());
    const QPixmap preview = dock->inspectionPreview();
    QVERIFY2(std::max(preview.width(), preview.height()) <= ovbDock_ToolProperties::kPreviewSide,
             qPrintable(QStringLiteral("%1 x %2").arg(preview.width()).arg(preview.height())));
    // Sampled, not cropped: the whole box, in its proportions.
    const double boxRatio = double(kSide - 200 + 40) / double(kSide - 500 + 40);
    QVERIFY(std::abs(double(preview.width()) / preview.height() - boxRatio) < 0.05);
}

void tst_largeshowing::loadingLeavesTheWindowAnswering_data()
{
    QTest::addColumn<bool>("requestMeanwhile");
    QTest::newRow("file loaded") << false;
    QTest::newRow("file loaded, a request to show another image meanwhile") << true;
}

// File > Load Images of a large 16-bit picture: the file is read and its picture drawn beside
// the window, the status bar says so, and only then is the picture listed and shown, with the
// panels on it. A request that comes meanwhile waits for it.
void tst_largeshowing::loadingLeavesTheWindowAnswering()
{
    QFETCH(bool, requestMeanwhile);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* small = addPicture(QStringLiteral("smallboard"), 300, CV_8UC1);
    manager->setProcessingImage(small, true);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const cv::Mat pixels = ovTest::largePixels(kSide, CV_16UC1, 7);
    const QString path = ovTest::writePictureFile(folder.path(), QStringLiteral("largefile.tif"), pixels);
    QVERIFY(!path.isEmpty());
    auto* imageTab = road::named<ovRibbon_Image>(QStringLiteral("ovRibbon_Image"));
    QVERIFY(imageTab);
    auto* busy = m_window->statusBar()->findChild<QProgressBar*>(QStringLiteral("pictureBusy"));
    QVERIFY(busy);
    QVERIFY(busy->isHidden());

    // What follows happens while the file is being read.
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    holdDrawing();
    road::importImage(path);
    QTRY_VERIFY(showing->isShowing());
    QVERIFY(!busy->isHidden());
    QVERIFY(!road::statusText().isEmpty());
    const int histograms = imageTab->histogramComputations();
    quint16 requestId = 0;
    if (requestMeanwhile)
    {
        m_line.send(ovRemote::ShowImage, QStringLiteral("smallboard"));
        requestId = m_line.lastId();
    }
    QVERIFY(windowKeepsTurning());
    // Nothing has followed the picture yet: the small one is shown, the file not listed.
    QVERIFY(showing->isShowing());
    QCOMPARE(manager->processingImage(), small);
    QCOMPARE(imageRows(QStringLiteral("largefile")).first, 0);
    QCOMPARE(imageTab->histogramComputations(), histograms);
    QVERIFY(takeReplies(m_line).isEmpty());

    releaseThread();
    QTRY_VERIFY(!showing->isShowing());
    QTRY_VERIFY(busy->isHidden());
    ovImage* loaded = nullptr;
    for (ovImage* image : manager->allImages())
        if (image->fullPath() == path)
            loaded = image;
    QVERIFY(loaded);
    QCOMPARE(imageRows(QStringLiteral("largefile")).first, 1);
    QCOMPARE(loaded->originalMat().type(), CV_16UC1);
    QCOMPARE(loaded->originalMat().cols, kSide);
    double low = 0.0, high = 0.0;
    cv::minMaxLoc(pixels, &low, &high);
    QCOMPARE(loaded->displayMin(), low);
    QCOMPARE(loaded->displayMax(), high);
    if (!requestMeanwhile)
    {
        QCOMPARE(manager->processingImage(), loaded);
        QVERIFY(loaded->isDisplayReady());
        QVERIFY(imageRows(QStringLiteral("largefile")).second);
        QVERIFY(road::shownImageItem(road::mainView()));
        QCOMPARE(road::shownImageItem(road::mainView())->pixmap().width(), kSide);
        QCOMPARE(imageTab->histogramComputations(), histograms + 1);
        return;
    }
    // The request is carried out once the file's picture was shown, and answered then.
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY((replies << takeReplies(m_line)).size() >= 1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, requestId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(manager->processingImage(), small);
    QVERIFY(imageRows(QStringLiteral("smallboard")).second);
    QVERIFY(imageTab->histogramComputations() >= histograms + 1);
}

void tst_largeshowing::preparedGreyIsTheShownPictures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("secondRequest");
    QTest::newRow("8-bit") << int(CV_8UC1) << false;
    QTest::newRow("16-bit") << int(CV_16UC1) << false;
    QTest::newRow("16-bit, another inspected picture asked for meanwhile") << int(CV_16UC1) << true;
    QTest::newRow("8-bit, another inspected picture asked for meanwhile") << int(CV_8UC1) << true;
}

// Inspected pictures with a mask tool, shown again by a line's requests while the drawing waits:
// the grey the PCB tab prepares for its robots is that of the picture shown, reshaped once, as a
// fresh run on that picture makes it; runs after it do not pile up.
void tst_largeshowing::preparedGreyIsTheShownPictures()
{
    QFETCH(int, type);
    QFETCH(bool, secondRequest);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* first = addPicture(QStringLiteral("maskedboard"), kSide, type);
    ovImage* second = secondRequest ? addPicture(QStringLiteral("otherboard"), kSide, type) : nullptr;
    ovImage* small = addPicture(QStringLiteral("smallboard"), 300, CV_8UC1);
    QRectF masked;
    for (ovImage* image : {first, second})
    {
        if (!image)
            continue;
        manager->setProcessingImage(image, true);
        ovMTBase* tool = addMaskTool(image);
        QVERIFY(tool);
        masked = tool->pointsRectInParent();
        image->setInspected(true);
    }
    manager->setProcessingImage(small, true);
    QVERIFY(!first->isDisplayReady());

    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    holdDrawing();
    m_line.send(ovRemote::ShowImage, QStringLiteral("maskedboard"));
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), 60000);
    if (secondRequest)
        m_line.send(ovRemote::ShowImage, QStringLiteral("otherboard"));
    QVERIFY(windowKeepsTurning());
    QCOMPARE(manager->processingImage(), small);
    releaseThread();

    ovImage* shown = second ? second : first;
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= (secondRequest ? 2 : 1), 60000);
    for (const ovRemote::Reply& reply : qAsConst(replies))
        QCOMPARE(reply.result, quint16(ovRemote::Success));
    QCOMPARE(manager->processingImage(), shown);
    QVERIFY(shown->isDisplayReady());

    const cv::Mat prepared = shown->mat8().clone();
    // The grey of the picture as shown, before any reshaping.
    cv::Mat plain = shown->originalMat();
    if (type == CV_16UC1)
        QCOMPARE(ovImageRender::renderShownGrey(
                     shown->originalMat(),
                     ovImageRender::Adjustment{shown->brightness(), shown->contrast(), shown->gamma()},
                     shown->displayMin(), shown->displayMax(), shown->windowLookup(), plain),
                 ovImageRender::Ok);
    QCOMPARE(prepared.size(), plain.size());
    // The tool's box with its offsets, and a pixel of the smoothing around it.
    const QRect around = masked.toAlignedRect().adjusted(-12, -12, 12, 12);
    const cv::Rect box =
        cv::Rect(around.x(), around.y(), around.width(), around.height()) & cv::Rect(0, 0, plain.cols, plain.rows);
    QVERIFY(cv::countNonZero(prepared(box) != plain(box)) > 0);
    cv::Mat outside = prepared != plain;
    outside(box).setTo(0);
    QCOMPARE(cv::countNonZero(outside), 0);
    // Made again from the pixels, twice: the same grey each time.
    for (int run = 0; run < 2; ++run)
    {
        ovImagaePreprocessor(shown).process();
        QCOMPARE(cv::countNonZero(shown->mat8() != prepared), 0);
    }
    // The pixels themselves are never written.
    if (type == CV_8UC1)
        QVERIFY(shown->mat8().data != shown->originalMat().data);
}

void tst_largeshowing::pictureLetGoLeavesCopiesWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit") << int(CV_8UC1);
    QTest::newRow("16-bit") << int(CV_16UC1);
}

// The picture of an image that stops being shown is let go beside the window: the image holds
// nothing of it any more, and copies handed out before (the picture, the grey) keep their pixels.
void tst_largeshowing::pictureLetGoLeavesCopiesWhole()
{
    QFETCH(int, type);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* first = addPicture(QStringLiteral("firstboard"), kSide, type);
    ovImage* second = addPicture(QStringLiteral("secondboard"), kSide, type);
    manager->setProcessingImage(first, true);
    QVERIFY(first->isDisplayReady());
    QVERIFY(road::shownImageItem(road::mainView()));
    const QPixmap kept = road::shownImageItem(road::mainView())->pixmap();
    const QImage keptPixels = kept.toImage().copy();
    const cv::Mat keptGrey = first->mat8();
    const cv::Mat keptGreyPixels = keptGrey.clone();

    QVERIFY(road::clickImageRow(QStringLiteral("secondboard")));
    QTRY_COMPARE_WITH_TIMEOUT(manager->processingImage(), second, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), 60000);
    QVERIFY(second->isDisplayReady());
    // Waits for what is still being let go.
    QVERIFY(ovMemoryManager::processMemoryKB() > 0);
    QVERIFY(first->displayBuffer().empty());
    QVERIFY(first->existingPixmapItem()->pixmap().isNull());
    QVERIFY(!first->isDisplayReady());
    QCOMPARE(kept.toImage(), keptPixels);
    QCOMPARE(cv::countNonZero(keptGrey != keptGreyPixels), 0);
    // Shown again, it is drawn anew, as it was.
    manager->setProcessingImage(first, true);
    QVERIFY(first->isDisplayReady());
    QCOMPARE(road::shownImageItem(road::mainView())->pixmap().toImage(), keptPixels);
}

// Large 16-bit picture files loaded together: the last is read and shown, the others listed
// unread, read when they are shown. The images in the order of `names`, the last shown.
QList<ovImage*> tst_largeshowing::listUnread(const QStringList& names)
{
    QStringList paths;
    quint64 seed = 11;
    for (const QString& name : names)
        paths << ovTest::writePictureFile(m_files.path(), name + QStringLiteral(".tif"),
                                          ovTest::largePixels(kSide, CV_16UC1, seed++));
    const QList<ovImage*> loaded = ovCore_ImageManager::instance()->importImageFiles(paths);
    if (loaded.size() != names.size())
        return {};
    for (int i = 0; i + 1 < loaded.size(); ++i)
        if (!loaded.at(i)->originalMat().empty())
            return {};
    return loaded;
}

void tst_largeshowing::givenUpShowingIsNotDrawn_data()
{
    QTest::addColumn<bool>("byArrowKey");
    QTest::newRow("image list clicks") << false;
    QTest::newRow("arrow key in the image list") << true;
}

// A large picture listed but not read yet, shown from the image list, is read and drawn beside the
// window; picking the next one meanwhile gives it up: it is never read nor drawn, and the next one
// follows as soon as the thread is free, counted from the one being shown (not the one on screen).
void tst_largeshowing::givenUpShowingIsNotDrawn()
{
    QFETCH(bool, byArrowKey);
    QVERIFY(m_files.isValid());
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> images =
        listUnread({QStringLiteral("unreadfirst"), QStringLiteral("unreadsecond"), QStringLiteral("unreadshown")});
    QCOMPARE(images.size(), 3);
    ovImage* first = images.at(0);
    ovImage* second = images.at(1);
    ovImage* shown = images.at(2);
    QCOMPARE(manager->processingImage(), shown);

    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    holdDrawing();
    QVERIFY(road::clickImageRow(QStringLiteral("unreadfirst")));
    QTRY_VERIFY(showing->isShowing());
    QCOMPARE(showing->showingImage(), first);
    // The window answers while the file waits to be read; the picture on screen stays.
    QVERIFY(windowKeepsTurning());
    QCOMPARE(manager->processingImage(), shown);
    QVERIFY(first->originalMat().empty());

    if (byArrowKey)
    {
        auto* tree = road::named<QDockWidget>(QStringLiteral("ovDock_Images"))->findChild<QTreeWidget*>();
        QVERIFY(tree);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
    }
    else
        QVERIFY(road::clickImageRow(QStringLiteral("unreadsecond")));
    QTRY_COMPARE(showing->showingImage(), second);
    QVERIFY(windowKeepsTurning());
    QCOMPARE(manager->processingImage(), shown);

    releaseThread();
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), 60000);
    QTRY_COMPARE(manager->processingImage(), second);
    QVERIFY(second->isDisplayReady());
    QCOMPARE(second->originalMat().cols, kSide);
    QCOMPARE(road::shownImageItem(road::mainView())->pixmap().width(), kSide);
    // The one given up was neither read nor drawn.
    QVERIFY(first->originalMat().empty());
    QVERIFY(!first->isDisplayReady());
}

// ORVI closed while a picture is being read for the image list: the read is given up, the picture
// thread is stopped and waited for before the window goes, and nothing is drawn afterwards.
void tst_largeshowing::quitWhileAReadIsHeld()
{
    QVERIFY(m_files.isValid());
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> images = listUnread({QStringLiteral("quitunread"), QStringLiteral("quitshown")});
    QCOMPARE(images.size(), 2);
    QPointer<ovImage> unread = images.at(0);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    holdDrawing();
    QVERIFY(road::clickImageRow(QStringLiteral("quitunread")));
    QTRY_VERIFY(showing->isShowing());
    QVERIFY(windowKeepsTurning());

    // The held read ends once the window waits for it (a file being decoded cannot be stopped).
    bool waited = false;
    connect(showing, &ovCore_PictureShowing::sigWaitingForWorker, this, [this, &waited] {
        waited = true;
        m_gate.release();
    });
    m_quit = true;
    QVERIFY(m_window->close());
    QVERIFY(waited);
    QVERIFY(!showing->isShowing());
    QCOMPARE(showing->pool()->activeThreadCount(), 0);
    QVERIFY(unread && unread->originalMat().empty());
    QVERIFY(manager->processingImage() != unread);
    // Nothing left for the event loop to draw into what has gone.
    QTest::qWait(50);
    QVERIFY(!showing->isShowing());
}

OV_TEST_MAIN(tst_largeshowing)
#include "tst_largeshowing.moc"
