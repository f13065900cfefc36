// A line's board read beside the window meets a world that changes under it: while the line's
// read thread is held at a gate, the template's files are removed, the template folder is
// switched, the images are removed or another image is picked. The request is answered for what
// happened once the thread is free: a board is GOOD only when a template judged it, a board whose
// template went reads "No Template" and NG, and a board is judged whatever the window shows (what
// the user picks is the window's own showing, which gives up nothing of the line's). A 108 whose
// showing is given up for another image answers failure.
// While a board is aligned to its template on a worker held at a gate, the template is removed at
// the window, replaced, or its folder switched: the board is judged by the template as it was when
// its judging began, robot for robot, or reads "No Template"; the reply, 203 and 204 agree.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovReadGate.h"
#include "ovRemoteLine.h"

#include "base/ovUserDatabase.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_TemplateFile.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kReadMs = 180000;

using road::imageOfFile;

enum Change
{
    Nothing,
    TemplateFilesRemoved,
    FolderSwitched,
    ImagesRemoved,
    AnotherImagePicked,
};

// What happens to the template while a board is aligned to it.
enum TemplateChange
{
    Kept,
    RemovedAtTheWindow,
    FolderSwitchedAtTheWindow,
    FolderSwitchedByTheLine,
    ImageReplaced,
    ImportedOver,
    // A second 101 sent behind the first, its own template removed at the window.
    SecondBoardsTemplateRemoved,
};

using road::answerInTurn;
using road::boxButton;
using road::fileTyped;
using road::menuEntry;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the line hears of a board: 101's verdict, then 203 and 204.
struct Heard
{
    quint16 result = 0xFFFF;
    QString verdict;
    QString said;
    QString robots;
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
    void alignedBoardMeetsATemplateChange_data();
    void alignedBoardMeetsATemplateChange();

private:
    // A copy of the tutorial's good board under a name of its own.
    QString copyOfBoard(const QString& name);
    // Keeps a copy of `file` until the test ends, when it is put back as it was.
    bool keep(const QString& file);
    bool unlockTemplates();
    void openRowMenu(const QString& name);
    // 101 answers "ID;verdict", 301 the verdict alone, 104 none (203 then tells it).
    Heard heardOf(const QString& board, const ovRemote::Reply& reply, quint16 command = ovRemote::AddImageWithTemplate);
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
    // Set when the template in memory may differ from its files: it is read again after the test.
    bool m_relist = false;
    road::PasswordAnswers m_passwords;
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
        QFile::remove(file);
        QVERIFY(QFile::copy(kept, file) && QFile::remove(kept));
    }
    m_moved.clear();
    // The library as the next test expects it: the tutorial's folder, its template listed.
    if (m_relist || !manager->hasTemplate(QStringLiteral("PCB_Tutorial")))
    {
        // Listed again by a switch of folder: a switch to the folder open does nothing.
        if (QFileInfo(ovSettings::instance()->templateDir()).canonicalFilePath() ==
            QFileInfo(m_templateFolder).canonicalFilePath())
        {
            templates()->changeTemplateDir(m_emptyTemplates.path());
            QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
        }
        templates()->changeTemplateDir(m_templateFolder);
        m_relist = false;
    }
    QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady() && manager->hasTemplate(QStringLiteral("PCB_Tutorial")),
                             kReadMs);
}

QString tst_readsinflight::largeBoard(const QString& name)
{
    return road::boardOnSheet(m_boardFile, kSide, m_folder.path(), name);
}

void tst_readsinflight::boardReadMeetsAChange_data()
{
    QTest::addColumn<int>("change");
    // The board on its sheet is larger than the template: judged NG for its alignment.
    QTest::newRow("nothing changes") << int(Nothing);
    // Its files deleted behind the library's back: the library lets it go at its next use.
    QTest::newRow("template files removed") << int(TemplateFilesRemoved);
    QTest::newRow("template folder switched") << int(FolderSwitched);
    // The line's board is listed after the removal: judged as ever.
    QTest::newRow("images removed") << int(ImagesRemoved);
    // The user's click shows another image; the line's board is judged as ever.
    QTest::newRow("another image picked") << int(AnotherImagePicked);
}

void tst_readsinflight::boardReadMeetsAChange()
{
    QFETCH(int, change);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString path = largeBoard(QStringLiteral("flight%1.png").arg(++m_serial));
    QVERIFY(!path.isEmpty());
    ovTest::showSmallImage(QStringLiteral("shownboard"));

    ovTest::ReadGate readGate;
    readGate.hold();
    const ovLogCatcher log;
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 requestId = m_line.lastId();
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, requestId), kReadMs);
    QVERIFY(!imageOfFile(path));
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
    QVERIFY(!m_line.replies().hasPendingDatagrams());
    readGate.release();
    ovRemote::Reply reply;
    QTRY_VERIFY_WITH_TIMEOUT(m_line.replies().hasPendingDatagrams(), kReadMs);
    QVERIFY(ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply));
    QCOMPARE(reply.id, requestId);
    QCOMPARE(reply.result, quint16(ovRemote::Success));
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);

    ovImage* added = imageOfFile(path);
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

QString tst_readsinflight::copyOfBoard(const QString& name)
{
    const QString path = QDir(m_folder.path()).filePath(name);
    return QFile::copy(m_boardFile, path) ? path : QString();
}

bool tst_readsinflight::keep(const QString& file)
{
    if (m_moved.contains(file))
        return true;
    const QString kept = QDir(m_kept.path()).filePath(QFileInfo(file).fileName());
    if (!QFile::copy(file, kept))
        return false;
    m_moved << file;
    return true;
}

// The Templates dock's lock opened with the password (set on first use).
bool tst_readsinflight::unlockTemplates()
{
    return ovUserDatabase::instance()->isAdministrator() ||
           road::clickTemplateLock(ovMainWindow::instance(), &m_passwords);
}

// The right button on the template's row, after a click that selects it; the answers for the
// menu and what follows it must be armed before.
void tst_readsinflight::openRowMenu(const QString& name)
{
    QVERIFY(road::openTemplateRowMenu(ovMainWindow::instance(), name));
}

Heard tst_readsinflight::heardOf(const QString& board, const ovRemote::Reply& reply, quint16 command)
{
    Heard heard;
    heard.result = reply.result;
    const QString name = QFileInfo(board).fileName();
    heard.said = m_line.ask(ovRemote::GetDefectInfo, name, kReadMs).text;
    heard.robots = m_line.ask(ovRemote::GetRoiList, name, kReadMs).text;
    if (command == ovRemote::AddImageWithTemplate)
        heard.verdict = reply.text.section(QLatin1Char(';'), 1);
    else if (command == ovRemote::AddAndInspectImage)
        heard.verdict = reply.text;
    else
        heard.verdict = reply.result == ovRemote::Success ? heard.said : QString();
    return heard;
}

void tst_readsinflight::alignedBoardMeetsATemplateChange_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("command");
    const int add = ovRemote::AddImageWithTemplate;
    QTest::newRow("template kept") << int(Kept) << add;
    QTest::newRow("template removed at the window") << int(RemovedAtTheWindow) << add;
    QTest::newRow("template folder switched at the window") << int(FolderSwitchedAtTheWindow) << add;
    // The line's 114 waits behind the board in flight.
    QTest::newRow("template folder switched by the line") << int(FolderSwitchedByTheLine) << add;
    QTest::newRow("template image replaced") << int(ImageReplaced) << add;
    QTest::newRow("template imported over its name") << int(ImportedOver) << add;
    QTest::newRow("second board's template removed") << int(SecondBoardsTemplateRemoved) << add;
    // A listed board judged by 104, and a board added and judged by 301: aligned on a worker
    // where their judging runs on workers, else judged before the change.
    QTest::newRow("104, template kept") << int(Kept) << int(ovRemote::InspectImage);
    QTest::newRow("104, template removed at the window") << int(RemovedAtTheWindow) << int(ovRemote::InspectImage);
    QTest::newRow("104, template folder switched at the window")
        << int(FolderSwitchedAtTheWindow) << int(ovRemote::InspectImage);
    QTest::newRow("301, template image replaced") << int(ImageReplaced) << int(ovRemote::AddAndInspectImage);
    QTest::newRow("301, template removed at the window")
        << int(RemovedAtTheWindow) << int(ovRemote::AddAndInspectImage);
}

void tst_readsinflight::alignedBoardMeetsATemplateChange()
{
    QFETCH(int, change);
    QFETCH(int, command);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovMainWindow* window = ovMainWindow::instance();
    auto* tab = qobject_cast<ovRibbon_PCBInspection*>(window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    QVERIFY(tab);
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    QVERIFY(unlockTemplates());
    const QString name = QStringLiteral("PCB_Tutorial");
    // The library's index is put back after the test, as it was before any row changed it.
    const QString index = QDir(m_templateFolder).filePath(QStringLiteral("TemplateManagement.ini"));
    if (QFileInfo::exists(index))
        QVERIFY(keep(index));
    m_relist = true;
    // A second template, the same as the tutorial's, for the second board of the last row (the
    // library read again, so the tutorial's template is looked up after).
    const QString second = QStringLiteral("PCB_Second");
    if (change == SecondBoardsTemplateRemoved)
    {
        const QString secondXml = ovCore_TemplateFile::xmlPath(m_templateFolder, second);
        const QString secondPicture = QDir(m_templateFolder).filePath(second + QStringLiteral(".bmp"));
        QVERIFY(QFile::copy(ovCore_TemplateFile::xmlPath(m_templateFolder, name), secondXml) &&
                QFile::copy(QDir(m_templateFolder).filePath(name + QStringLiteral(".bmp")), secondPicture));
        templates()->changeTemplateDir(m_emptyTemplates.path());
        QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
        templates()->changeTemplateDir(m_templateFolder);
        QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady() && manager->hasTemplate(second), kReadMs);
        QVERIFY(keep(secondXml) && keep(secondPicture));
        // Gone for good after the test: no copy kept puts them back.
        QVERIFY(QFile::remove(QDir(m_kept.path()).filePath(QFileInfo(secondXml).fileName())));
        QVERIFY(QFile::remove(QDir(m_kept.path()).filePath(QFileInfo(secondPicture).fileName())));
        m_moved.removeAll(secondXml);
        m_moved.removeAll(secondPicture);
    }
    ovImage* templ = manager->usableTemplate(name);
    QVERIFY(templ);
    const QString xml = ovCore_TemplateFile::xmlPath(m_templateFolder, name);
    const QString picture = templ->fullPath();
    // Everything the changes touch is put back after the test.
    QVERIFY(keep(xml) && keep(picture));

    // The verdict the template gives the good board, robot by robot, with nothing in the way.
    const QString baselineBoard = copyOfBoard(QStringLiteral("held%1_base.png").arg(++m_serial));
    QVERIFY(!baselineBoard.isEmpty());
    const Heard baseline =
        heardOf(baselineBoard, m_line.ask(ovRemote::AddImageWithTemplate, baselineBoard + ';' + name, kReadMs));
    QCOMPARE(baseline.result, quint16(ovRemote::Success));
    QCOMPARE(baseline.verdict, QStringLiteral("GOOD"));
    QCOMPARE(baseline.said, QStringLiteral("GOOD"));
    QVERIFY(!baseline.robots.isEmpty());
    const QString baselineRobots = baseline.robots;

    // The replacing picture: the template's own, mirrored, which no board of it matches.
    const QString outside = ovTest::makeTempFolder(QStringLiteral("replacing"));
    cv::Mat mirrored;
    cv::flip(templ->originalMat(), mirrored, 1);
    const QString mirroredFile = road::writePicture(outside, QStringLiteral("mirrored.png"), mirrored);
    QVERIFY(!mirroredFile.isEmpty());
    QVERIFY(QFile::copy(xml, QDir(outside).filePath(name + QStringLiteral(".xml"))));
    QVERIFY(cv::imwrite(QDir(outside).filePath(name + QStringLiteral(".bmp")).toStdString(), mirrored));

    // The board in flight: its alignment waits behind the held workers.
    const QString board = copyOfBoard(QStringLiteral("held%1.png").arg(m_serial));
    QVERIFY(!board.isEmpty());
    if (command == ovRemote::InspectImage)
        QCOMPARE(m_line.ask(ovRemote::AddImage, board, kReadMs).result, quint16(ovRemote::Success));
    QSignalSpy mapping(tab->boardInspection(), &ovbBoardInspection::sigMapping);
    ovTest::PoolGate workers;
    QVERIFY(workers.hold());
    m_line.dropReplies();
    m_line.send(quint16(command),
                (command == ovRemote::InspectImage ? QFileInfo(board).fileName() : board) + ';' + name);
    const quint16 boardId = m_line.lastId();
    if (command == ovRemote::AddImageWithTemplate)
        QTRY_VERIFY_WITH_TIMEOUT(mapping.count() == 1, kReadMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT(mapping.count() == 1 || m_line.replies().hasPendingDatagrams(), kReadMs);
    QString secondBoard;
    quint16 secondId = 0;
    quint16 lineSwitchId = 0;

    switch (change)
    {
    case RemovedAtTheWindow:
        answerInTurn({menuEntry(QStringLiteral("Remove Template")), boxButton(QMessageBox::Yes)});
        openRowMenu(name);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(xml), kReadMs);
        break;
    case FolderSwitchedAtTheWindow:
        templates()->changeTemplateDir(m_emptyTemplates.path());
        break;
    case FolderSwitchedByTheLine:
        m_line.send(ovRemote::LoadTemplates, m_emptyTemplates.path());
        lineSwitchId = m_line.lastId();
        break;
    case ImageReplaced: {
        const QByteArray before = fileBytes(picture);
        answerInTurn({menuEntry(QStringLiteral("Replace Image")), fileTyped(mirroredFile)});
        openRowMenu(name);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(picture) != before, kReadMs);
        break;
    }
    case ImportedOver: {
        const QByteArray before = fileBytes(picture);
        answerInTurn({menuEntry(QStringLiteral("Import Template")),
                      fileTyped(QDir(outside).filePath(name + QStringLiteral(".xml"))), boxButton(QMessageBox::Yes)});
        openRowMenu(name);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(picture) != before, kReadMs);
        break;
    }
    case SecondBoardsTemplateRemoved:
        secondBoard = copyOfBoard(QStringLiteral("held%1_second.png").arg(m_serial));
        QVERIFY(!secondBoard.isEmpty());
        m_line.send(ovRemote::AddImageWithTemplate, secondBoard + ';' + second);
        secondId = m_line.lastId();
        answerInTurn({menuEntry(QStringLiteral("Remove Template")), boxButton(QMessageBox::Yes)});
        openRowMenu(second);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(ovCore_TemplateFile::xmlPath(m_templateFolder, second)), kReadMs);
        break;
    default:
        break;
    }
    ovTest::windowKeepsTurning();
    workers.release();

    // The replies in the order sent: the board, then what was sent behind it.
    QList<ovRemote::Reply> replies;
    const int expected = 1 + (secondId ? 1 : 0) + (lineSwitchId ? 1 : 0);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            while (m_line.replies().hasPendingDatagrams())
            {
                ovRemote::Reply reply;
                if (ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply))
                    replies << reply;
            }
            return replies.size() >= expected;
        }(),
        kReadMs);
    QCOMPARE(replies.size(), expected);
    QCOMPARE(replies.at(0).id, boardId);
    const Heard heard = heardOf(board, replies.at(0), quint16(command));
    ovImage* judged = imageOfFile(board);
    QVERIFY(judged);
    // By the template as it was, robot for robot, or "No Template"; never a board half mapped. A
    // listed board whose template went while it was judged on workers (104, 301) may instead be
    // refused as not judged: the line is then never told GOOD for it.
    const bool refused =
        heard.result == quint16(ovRemote::Failure) && command != ovRemote::AddImageWithTemplate && change != Kept;
    if (refused)
    {
        QVERIFY2(heard.said != QLatin1String("GOOD"), qPrintable(heard.said));
    }
    else
    {
        QCOMPARE(heard.result, quint16(ovRemote::Success));
        QCOMPARE(heard.said, heard.verdict);
    }
    if (heard.verdict == QLatin1String("GOOD"))
    {
        QCOMPARE(QString(heard.robots).replace(QFileInfo(board).fileName(), QString()),
                 QString(baselineRobots).replace(QFileInfo(baselineBoard).fileName(), QString()));
        QCOMPARE(judged->statusFlags(), 0);
    }
    else if (!refused)
    {
        QCOMPARE(heard.verdict, QStringLiteral("NG"));
        QVERIFY2(judged->statusFlags() & ovImage::StatusNoTemplate, qPrintable(heard.robots));
        QVERIFY(change != Kept && change != SecondBoardsTemplateRemoved);
    }
    if (secondId)
    {
        // Its template gone before it was judged: "No Template", or refused as one.
        QCOMPARE(replies.at(1).id, secondId);
        const Heard secondHeard = heardOf(secondBoard, replies.at(1));
        if (secondHeard.result == ovRemote::Success)
        {
            QCOMPARE(secondHeard.verdict, QStringLiteral("NG"));
            QCOMPARE(secondHeard.said, QStringLiteral("NG"));
            ovImage* secondJudged = imageOfFile(secondBoard);
            QVERIFY(secondJudged && (secondJudged->statusFlags() & ovImage::StatusNoTemplate));
        }
        else
            QCOMPARE(secondHeard.result, quint16(ovRemote::ErrNoTemplate));
    }
    if (lineSwitchId)
    {
        QCOMPARE(replies.at(1).id, lineSwitchId);
        QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
        QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(templates()->isLibraryReady(), kReadMs);
}

OV_TEST_MAIN(tst_readsinflight)
#include "tst_readsinflight.moc"
