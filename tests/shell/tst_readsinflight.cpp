// A line's board read beside the window meets a world that changes under it: while the picture
// thread is held at a gate, the template's files are removed, the template folder is switched,
// the images are removed or another image is picked. The request is answered for what happened
// once the thread is free: a board is GOOD only when a template judged it, a board whose template
// went reads "No Template" and NG, a read given up adds nothing (and is not read again on the
// window's thread). A 108 whose showing is given up for another image answers failure.
#include "windowRoad.h"

#include "ovPictureGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_TemplateFile.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kReadMs = 180000;

ovImage* imageOfFile(const QString& path)
{
    ovImage* found = nullptr;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fullPath() == path)
            found = image;
    return found;
}

enum Change
{
    Nothing,
    TemplateFilesRemoved,
    FolderSwitched,
    ImagesRemoved,
    AnotherImagePicked,
};
} // namespace

class tst_readsinflight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boardReadMeetsAChange_data();
    void boardReadMeetsAChange();
    void showingGivenUpIsNoSuccess();

private:
    // The tutorial board on a sheet large enough to be read beside the window, as `name`.
    QString largeBoard(const QString& name);
    ovDock_Templates* templates() const
    {
        return qobject_cast<ovDock_Templates*>(ovCore_ImageManager::instance()->templateDock());
    }

    ovTest::RemoteLine m_line;
    QTemporaryDir m_folder;
    QTemporaryDir m_emptyTemplates;
    // Template files moved away by a test, and where they are kept until it ends.
    QTemporaryDir m_kept;
    QStringList m_moved;
    ovTest::PictureGate m_gate;
    QString m_boardFile;
    QString m_templateFolder;
    int m_serial = 0;
};

void tst_readsinflight::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_emptyTemplates.isValid() && m_kept.isValid());
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    m_boardFile = ovCore_ImageManager::instance()->processingImage()->fullPath();
    m_templateFolder = ovSettings::instance()->templateDir();
    QVERIFY(templates());
}

void tst_readsinflight::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_line.dropReplies();
}

void tst_readsinflight::cleanup()
{
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), kReadMs);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    for (const QString& file : qAsConst(m_moved))
    {
        const QString kept = QDir(m_kept.path()).filePath(QFileInfo(file).fileName());
        QVERIFY(QFile::copy(kept, file) && QFile::remove(kept));
    }
    m_moved.clear();
    // The library as the next test expects it: the tutorial's folder, its template listed.
    if (!manager->hasTemplate(QStringLiteral("PCB_Tutorial")))
    {
        // Listed again by a switch of folder: a switch to the folder open does nothing.
        if (QFileInfo(ovSettings::instance()->templateDir()).canonicalFilePath() ==
            QFileInfo(m_templateFolder).canonicalFilePath())
        {
            templates()->changeTemplateDir(m_emptyTemplates.path());
            QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
        }
        templates()->changeTemplateDir(m_templateFolder);
    }
    QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady() && manager->hasTemplate(QStringLiteral("PCB_Tutorial")),
                             kReadMs);
}

QString tst_readsinflight::largeBoard(const QString& name)
{
    cv::Mat board = cv::imread(m_boardFile.toStdString(), cv::IMREAD_UNCHANGED);
    if (board.empty() || board.cols > kSide || board.rows > kSide)
        return QString();
    cv::Mat sheet;
    cv::copyMakeBorder(board, sheet, 0, kSide - board.rows, 0, kSide - board.cols, cv::BORDER_REPLICATE);
    return road::writePicture(m_folder.path(), name, sheet);
}

void tst_readsinflight::boardReadMeetsAChange_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("answered");
    // The board on its sheet is larger than the template: judged NG for its alignment.
    QTest::newRow("nothing changes") << int(Nothing) << int(ovRemote::Success);
    // Its files deleted behind the library's back: the library lets it go at its next use.
    QTest::newRow("template files removed") << int(TemplateFilesRemoved) << int(ovRemote::Success);
    QTest::newRow("template folder switched") << int(FolderSwitched) << int(ovRemote::Success);
    // The line's board is listed after the removal: judged as ever.
    QTest::newRow("images removed") << int(ImagesRemoved) << int(ovRemote::Success);
    QTest::newRow("another image picked") << int(AnotherImagePicked) << int(ovRemote::ErrNoImage);
}

void tst_readsinflight::boardReadMeetsAChange()
{
    QFETCH(int, change);
    QFETCH(int, answered);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString path = largeBoard(QStringLiteral("flight%1.png").arg(++m_serial));
    QVERIFY(!path.isEmpty());
    ovTest::showSmallImage(QStringLiteral("shownboard"));

    QVERIFY(m_gate.hold());
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 requestId = m_line.lastId();
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);
    switch (change)
    {
    case TemplateFilesRemoved: {
        ovImage* templ = nullptr;
        for (ovImage* t : manager->templates())
            if (t->name() == QLatin1String("PCB_Tutorial"))
                templ = t;
        QVERIFY(templ);
        const QString xml = ovCore_TemplateFile::xmlPath(m_templateFolder, templ->name());
        for (const QString& file : {xml, templ->fullPath()})
        {
            QVERIFY(QFile::copy(file, QDir(m_kept.path()).filePath(QFileInfo(file).fileName())));
            QVERIFY(QFile::remove(file));
            m_moved << file;
        }
        break;
    }
    case FolderSwitched:
        templates()->changeTemplateDir(m_emptyTemplates.path());
        QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
        QVERIFY(!manager->hasTemplate(QStringLiteral("PCB_Tutorial")));
        break;
    case ImagesRemoved:
        manager->slotRemoveAllVImages();
        break;
    case AnotherImagePicked:
        QVERIFY(road::clickImageRow(QStringLiteral("shownboard")));
        break;
    default:
        break;
    }
    m_gate.release();
    ovRemote::Reply reply;
    QTRY_VERIFY_WITH_TIMEOUT(m_line.replies().hasPendingDatagrams(), kReadMs);
    QVERIFY(ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply));
    QCOMPARE(reply.id, requestId);
    QCOMPARE(int(reply.result), answered);
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);

    ovImage* added = imageOfFile(path);
    if (answered != ovRemote::Success)
    {
        // Given up: nothing read on the window's thread behind the user's back, nothing added.
        QVERIFY(reply.text.isEmpty());
        QVERIFY(!added);
        return;
    }
    QVERIFY(added);
    QCOMPARE(reply.text.section(QLatin1Char(';'), 0, 0), added->id());
    const QString verdict = reply.text.section(QLatin1Char(';'), 1);
    QVERIFY(added->isInspected());
    // GOOD only from a template's judgement; a board whose template went is told so.
    QCOMPARE(verdict, QStringLiteral("NG"));
    QVERIFY(added->isNG());
    const bool templateGone = change == TemplateFilesRemoved || change == FolderSwitched;
    QCOMPARE(bool(added->statusFlags() & ovImage::StatusNoTemplate), templateGone);
    QCOMPARE(bool(added->statusFlags() & ovImage::StatusAlignmentError), !templateGone);
    const ovRemote::Reply defect = m_line.ask(ovRemote::GetDefectInfo, QFileInfo(path).fileName());
    QCOMPARE(defect.result, quint16(ovRemote::Success));
    QCOMPARE(defect.text, verdict);
}

// 108 of a large unread board answers once the board is shown; the showing given up for another
// image (picked in the list while the picture is read) answers failure, and the image picked
// stays shown.
void tst_readsinflight::showingGivenUpIsNoSuccess()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString first = largeBoard(QStringLiteral("shownlater%1.png").arg(++m_serial));
    const QString last =
        ovTest::writeLargePicture(m_folder.path(), QStringLiteral("last%1.tif").arg(m_serial), kSide, CV_16UC1, 7);
    QVERIFY(!first.isEmpty() && !last.isEmpty());
    // Listed by a 100 of two files: the first only looked through.
    QCOMPARE(m_line.ask(ovRemote::AddImage, first + QLatin1Char(';') + last, kReadMs).result,
             quint16(ovRemote::Success));
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), kReadMs);
    ovImage* listed = imageOfFile(first);
    QVERIFY(listed);
    // Shown once, then let go: a second showing draws its picture beside the window.
    QCOMPARE(m_line.ask(ovRemote::ShowImage, QFileInfo(first).fileName(), kReadMs).result, quint16(ovRemote::Success));
    QTRY_COMPARE_WITH_TIMEOUT(manager->processingImage(), listed, kReadMs);
    ovImage* small = ovTest::showSmallImage(QStringLiteral("pickedboard"));
    QVERIFY(!listed->isDisplayReady());

    QVERIFY(m_gate.hold());
    m_line.send(ovRemote::ShowImage, QFileInfo(first).fileName());
    const quint16 requestId = m_line.lastId();
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);
    QVERIFY(road::clickImageRow(QStringLiteral("pickedboard")));
    m_gate.release();
    ovRemote::Reply reply;
    QTRY_VERIFY_WITH_TIMEOUT(m_line.replies().hasPendingDatagrams(), kReadMs);
    QVERIFY(ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply));
    QCOMPARE(reply.id, requestId);
    QCOMPARE(reply.result, quint16(ovRemote::Failure));
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);
    QCOMPARE(manager->processingImage(), small);

    // Not given up: the same request answers success once the board is shown.
    QCOMPARE(m_line.ask(ovRemote::ShowImage, QFileInfo(first).fileName(), kReadMs).result, quint16(ovRemote::Success));
    QCOMPARE(manager->processingImage(), listed);
}

OV_TEST_MAIN(tst_readsinflight)
#include "tst_readsinflight.moc"
