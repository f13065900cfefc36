// A large picture in the running window: showing it by a line's request or by a click in the
// image list draws its display beside the window, which keeps turning its event loop, and the
// request is answered once the picture is shown; a click on a long line draws the tool panel's
// preview at the size the panel shows, not at the size of the line's box.
#include "windowRoad.h"

#include "ovRemoteLine.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Line.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_Image.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QProgressBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

#include <opencv2/imgcodecs.hpp>

namespace {
// Large enough to be drawn beside the window, small enough for a sanitizer build.
constexpr int kSide = 3000;

// Every reply that came, in order.
QList<ovRemote::Reply> takeReplies(ovTest::RemoteLine& line)
{
    QList<ovRemote::Reply> replies;
    while (line.replies().hasPendingDatagrams())
    {
        ovRemote::Reply reply;
        if (ovRemote::decodeReply(line.replies().receiveDatagram().data(), &reply))
            replies << reply;
    }
    return replies;
}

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

private:
    ovImage* addPicture(const QString& name, int side, int type);
    void holdThread(QThreadPool* pool);
    void releaseThread();

    ovMainWindow* m_window = nullptr;
    ovTest::RemoteLine m_line;
    bool m_threadHeld = false;
    QSemaphore m_gate;
};

void tst_largeshowing::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
}

void tst_largeshowing::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_line.dropReplies();
}

// The pool's one thread is given a job that waits at a gate, so that what is given to the pool
// after it waits in its queue until the gate opens, however fast the machine is.
void tst_largeshowing::holdThread(QThreadPool* pool)
{
    QCOMPARE(pool->maxThreadCount(), 1);
    pool->start([this] { m_gate.acquire(); });
    m_threadHeld = true;
}

void tst_largeshowing::releaseThread()
{
    if (m_threadHeld)
        m_gate.release();
    m_threadHeld = false;
}

void tst_largeshowing::cleanup()
{
    releaseThread();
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

    // The drawing thread is held, so that what follows happens while the picture is being drawn
    // however fast or slow the machine is.
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QThreadPool* pool = showing->pool();
    holdThread(pool);

    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(1);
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
    const int ticksAtStart = ticks;
    QTRY_VERIFY(ticks >= ticksAtStart + 5);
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
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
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
    cv::Mat pixels(kSide, kSide, CV_16UC1);
    cv::randu(pixels, 1000, 60000);
    const QString path = road::writePicture(folder.path(), QStringLiteral("largefile.tif"), pixels);
    QVERIFY(!path.isEmpty());
    auto* imageTab = road::named<ovRibbon_Image>(QStringLiteral("ovRibbon_Image"));
    QVERIFY(imageTab);
    auto* busy = m_window->statusBar()->findChild<QProgressBar*>(QStringLiteral("pictureBusy"));
    QVERIFY(busy);
    QVERIFY(busy->isHidden());

    // The reading thread is held, so that what follows happens while the file is being read.
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QThreadPool* pool = showing->pool();
    holdThread(pool);

    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start(1);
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
    const int ticksAtStart = ticks;
    QTRY_VERIFY(ticks >= ticksAtStart + 5);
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

OV_TEST_MAIN(tst_largeshowing)
#include "tst_largeshowing.moc"
