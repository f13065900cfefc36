// Every road a large picture file comes in by reads it beside the window: File > Load Images
// with several files, a drop on the window, a command line and a line's 100 and 101. The window
// keeps turning its event loop with the busy bar shown while the picture thread is held; the
// files are listed one after another as they are read, the last one shown; a request sent
// meanwhile waits, and a 101 is answered with the verdict the board gets when read at once.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovReadGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;
// How long a read or a request may take on a machine busy with everything else: a bound that
// only ends a test that would otherwise wait for ever.
constexpr int kReadMs = 180000;

// How many rows of the Images dock name `name`.
int imageRows(const QString& name)
{
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Images"));
    auto* tree = dock ? dock->findChild<QTreeWidget*>() : nullptr;
    return tree ? tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive).size() : -1;
}

using road::imageOfFile;

// FILE > Load File > Load Images with several files chosen in the dialog: its folder opened and
// the files named in its file name line, quoted, as the dialog takes several.
void loadImages(const QStringList& paths)
{
    road::openTab(QStringLiteral("FILE"));
    road::whenShown([paths](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit)
            return false;
        dialog->setDirectory(QFileInfo(paths.first()).absolutePath());
        QStringList names;
        for (const QString& path : paths)
            names << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
        edit->setText(names.join(QLatin1Char(' ')));
        // Open, as its button does (a dialog of the toolkit: its own check of the names runs).
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_importImages")), QStringLiteral("Load Images"));
}

void dropOnWindow(QWidget* window, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}
} // namespace

class tst_largereads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filesAreReadInTurn_data();
    void filesAreReadInTurn();
    void readingIsGivenUp_data();
    void readingIsGivenUp();
    void requestsAnswerAfterTheRead_data();
    void requestsAnswerAfterTheRead();
    void commandLineWaitsForItsPicture();

private:
    // The window turns its event loop: a timer of it fires again and again.
    QString writeLarge(const QString& name, int seed);

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
    QTemporaryDir m_folder;
    ovTest::PictureGate m_gate;
    QString m_boardFile;
};

void tst_largereads::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    m_boardFile = ovCore_ImageManager::instance()->processingImage()->fullPath();
    QVERIFY(QFile::exists(m_boardFile));
}

void tst_largereads::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_line.dropReplies();
}

void tst_largereads::cleanup()
{
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), kReadMs);
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

QString tst_largereads::writeLarge(const QString& name, int seed)
{
    return ovTest::writeLargePicture(m_folder.path(), name, kSide, CV_16UC1, quint64(seed));
}

void tst_largereads::filesAreReadInTurn_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("count");
    QTest::newRow("File > Load Images, two large files") << false << 2;
    QTest::newRow("dropped on the window, two large files") << true << 2;
    QTest::newRow("dropped on the window, one large file") << true << 1;
}

// The files are read one after another: while the first is read nothing is listed; once it is
// read it is listed alone, the next being read; the last is shown once read. A request sent at
// the start waits until the last file is shown.
void tst_largereads::filesAreReadInTurn()
{
    QFETCH(bool, dropped);
    QFETCH(int, count);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* small = ovTest::showSmallImage(QStringLiteral("smallboard"));
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << writeLarge(QStringLiteral("turn%1.tif").arg(i), 11 + i);
    QVERIFY(!paths.contains(QString()));
    auto* busy = m_window->statusBar()->findChild<QProgressBar*>(QStringLiteral("pictureBusy"));
    QVERIFY(busy);

    // Each file as it is listed; while one is listed, the thread is held again so that the
    // next read waits behind it.
    QStringList listed;
    connect(manager, &ovCore_ImageManager::sigAddVImages, this, [&](QList<ovImage*>& images) {
        for (ovImage* image : images)
            listed << image->fullPath();
        if (listed.size() < count)
            m_gate.hold();
    });
    QVERIFY(m_gate.hold());
    if (dropped)
        dropOnWindow(m_window, paths);
    else
        loadImages(paths);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);
    m_line.send(ovRemote::GetAllImageIds, QString());
    const quint16 queryId = m_line.lastId();
    for (int i = 0; i < count; ++i)
    {
        ovTest::windowKeepsTurning();
        QVERIFY(showing->isShowing());
        QVERIFY(!busy->isHidden());
        QCOMPARE(listed, paths.mid(0, i));
        QCOMPARE(manager->processingImage(), small);
        QVERIFY(takeReplies(m_line).isEmpty());
        m_gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(listed.size(), i + 1, kReadMs);
    }
    disconnect(manager, &ovCore_ImageManager::sigAddVImages, this, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);
    QTRY_VERIFY_WITH_TIMEOUT(busy->isHidden(), kReadMs);
    QCOMPARE(listed, paths);
    for (const QString& path : paths)
    {
        QVERIFY2(imageOfFile(path), qPrintable(path));
        QCOMPARE(imageRows(QFileInfo(path).completeBaseName()), 1);
    }
    ovImage* last = imageOfFile(paths.last());
    QTRY_COMPARE_WITH_TIMEOUT(manager->processingImage(), last, kReadMs);
    QVERIFY(last->isDisplayReady());
    QVERIFY(road::shownImageItem(road::mainView()));
    QCOMPARE(road::shownImageItem(road::mainView())->pixmap().width(), kSide);
    // Only the picture shown keeps its pixels.
    for (const QString& path : paths.mid(0, count - 1))
        QVERIFY(imageOfFile(path)->originalMat().empty());
    if (!dropped)
    {
        const QStringList recent = ovSettings::instance()->value(QStringLiteral("RecentFileList")).toStringList();
        QVERIFY(recent.size() >= count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(recent.at(i), paths.at(count - 1 - i));
    }
    // The request that came meanwhile is answered after the files, with them.
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kReadMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, queryId);
    for (const QString& path : paths)
        QVERIFY(replies.at(0).text.contains(imageOfFile(path)->id()));
}

void tst_largereads::readingIsGivenUp_data()
{
    QTest::addColumn<bool>("removeAll");
    QTest::newRow("another image picked in the list") << false;
    QTest::newRow("every image removed") << true;
}

// Picking another image, or removing the images, while the first of two files is read ends the
// reading: the picked image stays shown, the files are listed unread (or nothing when removed),
// and nothing is shown behind the user's back once the thread is free.
void tst_largereads::readingIsGivenUp()
{
    QFETCH(bool, removeAll);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* small = ovTest::showSmallImage(QStringLiteral("pickedboard"));
    const QStringList paths{writeLarge(QStringLiteral("given0.tif"), 21), writeLarge(QStringLiteral("given1.tif"), 22)};
    QVERIFY(m_gate.hold());
    loadImages(paths);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);
    if (removeAll)
        manager->slotRemoveAllVImages();
    else
        QVERIFY(road::clickImageRow(QStringLiteral("pickedboard")));
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);
    if (removeAll)
    {
        QVERIFY(manager->allImages().isEmpty());
        QVERIFY(!manager->processingImage());
        return;
    }
    QCOMPARE(manager->processingImage(), small);
    for (const QString& path : paths)
    {
        ovImage* image = imageOfFile(path);
        QVERIFY2(image, qPrintable(path));
        QVERIFY(image->originalMat().empty());
        QCOMPARE(imageRows(QFileInfo(path).completeBaseName()), 1);
    }
    // Unread, each is read when it is shown.
    manager->setProcessingImage(imageOfFile(paths.last()), true);
    QTRY_COMPARE_WITH_TIMEOUT(manager->processingImage(), imageOfFile(paths.last()), kReadMs);
    QCOMPARE(imageOfFile(paths.last())->originalMat().cols, kSide);
}

void tst_largereads::requestsAnswerAfterTheRead_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("100 Add Image") << int(ovRemote::AddImage);
    QTest::newRow("101 Add Image With Template") << int(ovRemote::AddImageWithTemplate);
}

// A line's 100 or 101 of a large file: the file is read beside the window, the request answered
// only once the image is listed (100) or judged (101), with the code and verdict a read at once
// gives; the request sent after it is answered after it.
void tst_largereads::requestsAnswerAfterTheRead()
{
    QFETCH(int, command);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const bool judged = command == ovRemote::AddImageWithTemplate;
    // The tutorial board on a larger sheet, so that it is read beside the window (its template
    // made for the board alone, it is judged NG for its alignment, the same either way).
    const QString path = road::boardOnSheet(m_boardFile, kSide, m_folder.path(), QStringLiteral("largeboard.png"));
    QVERIFY(!path.isEmpty());
    const QString payload = judged ? path + QStringLiteral(";PCB_Tutorial") : path;

    // What the board gets when it is imported with its template, nothing else asked meanwhile.
    QString verdictAtOnce;
    int flagsAtOnce = 0;
    if (judged)
    {
        auto atOnce = std::make_shared<QPointer<ovImage>>();
        auto came = std::make_shared<bool>(false);
        manager->importWithTemplate(path, QStringLiteral("PCB_Tutorial"), [atOnce, came](ovImage* image) {
            *atOnce = image;
            *came = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(*came, 120000);
        QVERIFY(*atOnce);
        verdictAtOnce = VTask::verdictOf(*atOnce);
        flagsAtOnce = (*atOnce)->statusFlags();
        QVERIFY((*atOnce)->isInspected());
        manager->slotRemoveAllVImages();
    }
    ovTest::showSmallImage(QStringLiteral("shownboard"));

    // The 100's file is read as the picture shown, on the picture thread; the 101's board on the
    // line's own read thread.
    ovTest::ReadGate reads;
    if (judged)
        reads.hold();
    else
        QVERIFY(m_gate.hold());
    const ovLogCatcher log;
    m_line.send(quint16(command), payload);
    const quint16 requestId = m_line.lastId();
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(judged ? ovTest::requestTaken(log, requestId) : showing->isShowing(), kReadMs);
    m_line.send(ovRemote::GetAllImageIds, QString());
    const quint16 queryId = m_line.lastId();
    ovTest::windowKeepsTurning();
    QVERIFY(judged || showing->isShowing());
    QVERIFY(takeReplies(m_line).isEmpty());
    QCOMPARE(imageRows(QStringLiteral("largeboard")), 0);

    m_gate.release();
    reads.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kReadMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, requestId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).id, queryId);
    ovImage* added = manager->processingImage();
    QVERIFY(added);
    QCOMPARE(added->originalMat().cols, kSide);
    QCOMPARE(imageRows(QStringLiteral("largeboard")), 1);
    QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 0, 0), added->id());
    QVERIFY(replies.at(1).text.contains(added->id()));
    if (judged)
    {
        QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 1), verdictAtOnce);
        QVERIFY(added->isInspected());
        QCOMPARE(int(added->statusFlags()), flagsAtOnce);
    }
}

// A command line naming a large picture and a view to save: the picture is read beside the
// window and the view saved only once it is shown; a second command line that comes meanwhile
// runs after the first.
void tst_largereads::commandLineWaitsForItsPicture()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovTest::showSmallImage(QStringLiteral("beforeboard"));
    const QString large = writeLarge(QStringLiteral("started.tif"), 31);
    cv::Mat pixels(200, 200, CV_8UC1, cv::Scalar(90));
    const QString later = road::writePicture(m_folder.path(), QStringLiteral("later.png"), pixels);
    const QString view = QDir(m_folder.path()).filePath(QStringLiteral("view.png"));
    QVERIFY(m_gate.hold());
    QCOMPARE(m_window->slotProcessConsoleParameters("-f;" + large + ";-p;" + view + ";"), 0);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);
    QCOMPARE(m_window->slotProcessConsoleParameters("-f;" + later + ";"), 0);
    ovTest::windowKeepsTurning();
    QVERIFY(showing->isShowing());
    QVERIFY(!QFile::exists(view));
    QCOMPARE(imageRows(QStringLiteral("started")), 0);
    QVERIFY(!imageOfFile(later));

    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(view), kReadMs);
    QTRY_VERIFY_WITH_TIMEOUT(imageOfFile(later), kReadMs);
    QCOMPARE(imageRows(QStringLiteral("started")), 1);
    QVERIFY(!QImage(view).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(manager->processingImage(), imageOfFile(later), kReadMs);
    const QList<ovImage*> images = manager->allImages();
    QVERIFY(images.indexOf(imageOfFile(large)) < images.indexOf(imageOfFile(later)));
}

OV_TEST_MAIN(tst_largereads)
#include "tst_largereads.moc"
