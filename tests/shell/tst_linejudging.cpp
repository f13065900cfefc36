// A line sending boards to the window: each request that judges a board (101, 104, 210, 300, 301)
// is judged on worker threads while the window goes on (its event loop turns, a request behind it
// waits in the queue), and answered once the verdict is known; requests sent one after another
// without waiting are answered in the order sent, each with the verdict that 203 and 204 then give
// for its board. A board closed while it is judged is answered as not judged, never GOOD.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovPoolGate.h"
#include "ovReadGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "reports/ovPdfCheck.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovWidget_ImageReport.h"
#include "ribbons/ovRibbon_VoidInspection.h"

#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kJudgeMs = 180000;
} // namespace

class tst_linejudging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void judgingLeavesTheWindowFree();
    void boardReadLeavesTheWindowFree_data();
    void boardReadLeavesTheWindowFree();
    void boardsAreAnsweredInOrder();
    void everyJudgingRequestLeavesTheWindowFree_data();
    void everyJudgingRequestLeavesTheWindowFree();
    void boardClosedWhileJudged_data();
    void boardClosedWhileJudged();
    void templateGoneWhileAligned_data();
    void templateGoneWhileAligned();
    void boardWaitsForTheWindowsInspection_data();
    void boardWaitsForTheWindowsInspection();
    void voidsAreMeasuredBesideTheWindow();
    void templatePictureIsReadBesideTheWindow_data();
    void templatePictureIsReadBesideTheWindow();
    void boardIsJudgedWhateverTheWindowShows_data();
    void boardIsJudgedWhateverTheWindowShows();
    void boardListedUnreadIsJudgedOnItsOwnPixels();
    void manyFilesAreListedWhileTheWindowAnswers();
    void reportIsWrittenBesideTheWindow_data();
    void reportIsWrittenBesideTheWindow();
    void reportDrawsLetGoBoardsBesideTheWindow();

private:
    void listThreeBoards(QStringList& paths);
    // A copy of the tutorial's good or bad board under a name of its own.
    QString board(bool good);
    // Lists the board at `path` as the line does before a 104 (nothing for the other requests);
    // false when the listing failed.
    bool listFor(quint16 command, const QString& path);
    // Sends the request that judges the board at `path`.
    void sendJudging(quint16 command, const QString& path);
    // A template library of the tutorial's template and the same on a sheet past 4 MP
    // ("PCB_Tutorial_Large"), with a good board on such a sheet (m_largeBoard), made once; empty
    // when it could not be made.
    QString largeLibrary();

    ovTest::RemoteLine m_line;
    QString m_boards;
    QString m_folder;
    QString m_library;
    QString m_largeLibrary;
    QString m_largeBoard;
    int m_serial = 0;
};

void tst_linejudging::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    m_boards = QFileInfo(ovCore_ImageManager::instance()->processingImage()->fullPath()).absolutePath();
    m_folder = ovTest::makeTempFolder(QStringLiteral("line"));
    m_library = ovSettings::instance()->templateDir();
}

// A test that switched the template folder leaves the tutorial's library chosen again.
void tst_linejudging::cleanup()
{
    auto* dock = qobject_cast<ovDock_Templates*>(ovCore_ImageManager::instance()->templateDock());
    if (!dock || ovSettings::instance()->templateDir() == m_library)
        return;
    QVERIFY(QTest::qWaitFor([dock] { return !dock->isBuilding(); }, kJudgeMs));
    dock->changeTemplateDir(m_library);
    QTRY_VERIFY_WITH_TIMEOUT(dock->isLibraryReady() &&
                                 ovCore_ImageManager::instance()->hasTemplate(QStringLiteral("PCB_Tutorial")),
                             kJudgeMs);
}

QString tst_linejudging::board(bool good)
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("board%1.png").arg(++m_serial));
    const QString source =
        QDir(m_boards).filePath(good ? QStringLiteral("board_good.png") : QStringLiteral("board_bad.png"));
    return QFile::copy(source, path) ? path : QString();
}

// While the robots' threads are held the window turns its event loop, the 101 and the 203 sent
// after it are not answered; once the threads are free both are, in order, with one verdict.
void tst_linejudging::judgingLeavesTheWindowFree()
{
    const QString path = board(false);
    QVERIFY(!path.isEmpty());
    m_line.dropReplies();
    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, QFileInfo(path).fileName());
    const quint16 askId = m_line.lastId();
    ovTest::windowKeepsTurning();
    // The board is listed and being judged, the window free, no reply yet.
    QTRY_VERIFY_WITH_TIMEOUT(ovCore_ImageManager::instance()->processingImage() &&
                                 ovCore_ImageManager::instance()->processingImage()->fullPath() == path,
                             kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 1), QStringLiteral("NG"));
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, QStringLiteral("NG"));
}

void tst_linejudging::boardReadLeavesTheWindowFree_data()
{
    QTest::addColumn<bool>("good");
    QTest::newRow("bad board") << false;
    QTest::newRow("good board") << true;
}

// While the thread that reads a line's boards is held, the window turns its event loop and the
// board is not listed yet (its file is not read on the window's thread); the 101 and the request
// sent after it wait, and are answered in order once the read goes on.
void tst_linejudging::boardReadLeavesTheWindowFree()
{
    QFETCH(bool, good);
    const QString path = board(good);
    QVERIFY(!path.isEmpty());
    m_line.dropReplies();
    auto gate = std::make_shared<QSemaphore>();
    struct Open
    {
        std::shared_ptr<QSemaphore> gate;
        bool held = true;
        void release()
        {
            if (held)
                gate->release();
            held = false;
        }
        ~Open() { release(); }
    } open{gate};
    ovCore_BoardJudging::readPool()->start([gate] { gate->acquire(); });
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, QFileInfo(path).fileName());
    const quint16 askId = m_line.lastId();
    ovTest::windowKeepsTurning();
    ovTest::windowKeepsTurning();
    for (const ovImage* image : ovCore_ImageManager::instance()->allImages())
        QVERIFY2(image->fullPath() != path, "the board was read on the window's thread");
    QVERIFY(takeReplies(m_line).isEmpty());
    open.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    const QString verdict = good ? QStringLiteral("GOOD") : QStringLiteral("NG");
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 1), verdict);
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, verdict);
}

// Boards sent one after another without waiting for the replies: every 101 is answered, in the
// order sent, with its board's verdict, and 203 and 204 tell the same of each board.
void tst_linejudging::boardsAreAnsweredInOrder()
{
    const QList<bool> goods{true, false, false, true, true, false, true};
    QStringList paths;
    for (bool good : goods)
    {
        paths << board(good);
        QVERIFY(!paths.last().isEmpty());
    }
    m_line.dropReplies();
    QList<quint16> ids;
    for (const QString& path : qAsConst(paths))
    {
        m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
        ids << m_line.lastId();
    }
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= ids.size(), kJudgeMs);
    QCOMPARE(replies.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
    {
        const QString name = QFileInfo(paths.at(i)).fileName();
        const QString verdict = goods.at(i) ? QStringLiteral("GOOD") : QStringLiteral("NG");
        QCOMPARE(replies.at(i).id, ids.at(i));
        QCOMPARE(replies.at(i).result, quint16(ovRemote::Success));
        QCOMPARE(replies.at(i).text.section(QLatin1Char(';'), 1), verdict);
        const ovRemote::Reply said = m_line.ask(ovRemote::GetDefectInfo, name, kJudgeMs);
        QCOMPARE(said.result, quint16(ovRemote::Success));
        QCOMPARE(said.text, verdict);
        const ovRemote::Reply robots = m_line.ask(ovRemote::GetRoiList, name, kJudgeMs);
        QCOMPARE(robots.result, quint16(ovRemote::Success));
        const QStringList listed = robots.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(!listed.isEmpty());
        int notGood = 0;
        for (const QString& entry : listed)
            notGood += entry.endsWith(QLatin1String(":GOOD"), Qt::CaseInsensitive) ? 0 : 1;
        QCOMPARE(notGood == 0, goods.at(i));
    }
}

namespace {
// The verdict a judging request's reply tells of its board (empty when it tells none): 300 tells
// each robot's result, NG when any is not GOOD.
QString verdictOf(quint16 command, const QString& text)
{
    switch (command)
    {
    case ovRemote::AddImageWithTemplate:
        return text.section(QLatin1Char(';'), 1, 1);
    case ovRemote::InspectRois:
        return text.section(QLatin1Char(';'), 2, 2);
    case ovRemote::AddAndInspectImage:
        return text;
    case ovRemote::AddImageWithTemplateAndRois: {
        const QStringList robots = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (robots.isEmpty())
            return QString();
        for (const QString& robot : robots)
            if (!robot.endsWith(QLatin1String(":GOOD"), Qt::CaseInsensitive))
                return QStringLiteral("NG");
        return QStringLiteral("GOOD");
    }
    default:
        return QString();
    }
}
} // namespace

namespace {
// What is wrong with the replies about a board whose template went before it could judge it
// (empty when nothing): neither the judging reply nor 203's `said` tells GOOD, and 203 tells the
// verdict the reply tells, when it tells one.
QString judgedByNoTemplate(quint16 command, const ovRemote::Reply& judged, const ovRemote::Reply& said)
{
    const QString verdict = verdictOf(command, judged.text);
    if (verdict == QLatin1String("GOOD"))
        return QStringLiteral("the reply tells GOOD: ") + judged.text;
    if (said.text == QLatin1String("GOOD"))
        return QStringLiteral("203 tells GOOD");
    if (judged.result == ovRemote::Success && !verdict.isEmpty() && said.text != verdict)
        return QStringLiteral("203 tells %1, the reply %2").arg(said.text, verdict);
    return QString();
}
} // namespace

bool tst_linejudging::listFor(quint16 command, const QString& path)
{
    if (command != ovRemote::InspectImage)
        return true;
    // 104 judges a board the line listed before.
    const ovRemote::Reply added = m_line.ask(ovRemote::AddImage, path, kJudgeMs);
    return added.result == ovRemote::Success && !added.text.isEmpty();
}

void tst_linejudging::sendJudging(quint16 command, const QString& path)
{
    const QString field = command == ovRemote::InspectImage ? QFileInfo(path).fileName() : path;
    m_line.send(command, field + QStringLiteral(";PCB_Tutorial"));
}

namespace {
// The board's judging has begun and waits for the held threads.
bool judgingHeld()
{
    ovRibbon_PCBInspection* tab = ovCore_ImageManager::instance()->pcbInspectionRibbon();
    return tab && tab->boardInspection()->isRunning();
}
} // namespace

namespace {
// Every request that judges a board, by its number.
QList<QPair<const char*, quint16>> judgingCommands()
{
    return {{"101", ovRemote::AddImageWithTemplate},
            {"104", ovRemote::InspectImage},
            {"210", ovRemote::InspectRois},
            {"300", ovRemote::AddImageWithTemplateAndRois},
            {"301", ovRemote::AddAndInspectImage}};
}
} // namespace

void tst_linejudging::everyJudgingRequestLeavesTheWindowFree_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<bool>("good");
    for (const auto& command : judgingCommands())
    {
        QTest::addRow("%s good", command.first) << command.second << true;
        QTest::addRow("%s bad", command.first) << command.second << false;
    }
}

// Each judging request, its robots' threads held: the window turns, neither it nor the 203 sent
// after it is answered; once the threads are free both are, in order, and the verdict the reply
// tells is the one 203, 204 and the image list then give.
void tst_linejudging::everyJudgingRequestLeavesTheWindowFree()
{
    QFETCH(quint16, command);
    QFETCH(bool, good);
    const QString path = board(good);
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    const QString verdict = good ? QStringLiteral("GOOD") : QStringLiteral("NG");
    QVERIFY(listFor(command, path));
    m_line.dropReplies();
    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    sendJudging(command, path);
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, name);
    const quint16 askId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(judgingHeld(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(ovCore_ImageManager::instance()->findImageByName(name));
    QVERIFY(judgingHeld());
    QVERIFY(takeReplies(m_line).isEmpty());
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    if (command != ovRemote::InspectImage)
        QCOMPARE(verdictOf(command, replies.at(0).text), verdict);
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, verdict);
    // 204 tells the robots' results as 300 does, in the same order.
    const ovRemote::Reply robots = m_line.ask(ovRemote::GetRoiList, name, kJudgeMs);
    QCOMPARE(robots.result, quint16(ovRemote::Success));
    QCOMPARE(verdictOf(ovRemote::AddImageWithTemplateAndRois, robots.text), verdict);
    if (command == ovRemote::AddImageWithTemplateAndRois)
    {
        const auto results = [](const QString& text) {
            QStringList found;
            for (const QString& robot : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                found << robot.section(QLatin1Char(':'), -1);
            return found;
        };
        QCOMPARE(results(replies.at(0).text), results(robots.text));
    }
    const ovImage* image = ovCore_ImageManager::instance()->findImageByName(name);
    QVERIFY(image && image->isInspected());
    QCOMPARE(image->isNG(), !good);
}

void tst_linejudging::boardClosedWhileJudged_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<quint16>("result");
    QTest::newRow("101") << quint16(ovRemote::AddImageWithTemplate) << quint16(ovRemote::ErrNoImage);
    QTest::newRow("104") << quint16(ovRemote::InspectImage) << quint16(ovRemote::Failure);
    QTest::newRow("210") << quint16(ovRemote::InspectRois) << quint16(ovRemote::ErrNoImage);
    QTest::newRow("300") << quint16(ovRemote::AddImageWithTemplateAndRois) << quint16(ovRemote::ErrNoImage);
    QTest::newRow("301") << quint16(ovRemote::AddAndInspectImage) << quint16(ovRemote::Failure);
}

// The board is closed by the window while its robots' threads are held: the request is answered
// as not judged (never GOOD), nothing breaks, and the requests after it are answered in order.
void tst_linejudging::boardClosedWhileJudged()
{
    QFETCH(quint16, command);
    QFETCH(quint16, result);
    const QString path = board(true);
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(listFor(command, path));
    m_line.dropReplies();
    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    sendJudging(command, path);
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, name);
    const quint16 askId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(judgingHeld(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    manager->slotRemoveVImage(manager->findImageByName(name));
    QVERIFY(!manager->findImageByName(name));
    ovTest::windowKeepsTurning();
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, result);
    QVERIFY(replies.at(0).text.isEmpty());
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::ErrNoImage));
    // The line goes on: the next board is judged and answered.
    const QString next = board(false);
    const ovRemote::Reply judged =
        m_line.ask(ovRemote::AddImageWithTemplate, next + QStringLiteral(";PCB_Tutorial"), kJudgeMs);
    QCOMPARE(judged.result, quint16(ovRemote::Success));
    QCOMPARE(judged.text.section(QLatin1Char(';'), 1), QStringLiteral("NG"));
}

void tst_linejudging::templateGoneWhileAligned_data()
{
    QTest::addColumn<quint16>("command");
    for (const auto& command : judgingCommands())
        QTest::newRow(command.first) << command.second;
}

// The user switches the template folder while a good board is being aligned to the template, its
// threads held: no template judged it, so the reply never tells GOOD, and 203 says what the reply
// says. The folder is switched back after the test.
void tst_linejudging::templateGoneWhileAligned()
{
    QFETCH(quint16, command);
    const QString path = board(true);
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* dock = qobject_cast<ovDock_Templates*>(manager->templateDock());
    QVERIFY(dock);
    const QString empty = ovTest::makeTempFolder(QStringLiteral("notemplates"));
    QVERIFY(listFor(command, path));
    ovbBoardInspection* inspection = manager->pcbInspectionRibbon()->boardInspection();
    QSignalSpy aligning(inspection, &ovbBoardInspection::sigMapping);
    QSignalSpy judging(inspection, &ovbBoardInspection::sigStarted);
    m_line.dropReplies();
    {
        ovTest::PoolGate gate;
        QVERIFY(gate.hold());
        sendJudging(command, path);
        const quint16 judgeId = m_line.lastId();
        QTRY_VERIFY_WITH_TIMEOUT(judgingHeld(), kJudgeMs);
        // Held while it is aligned: the template's robots are not on the board yet.
        QCOMPARE(aligning.count(), 1);
        QCOMPARE(judging.count(), 0);
        dock->changeTemplateDir(empty);
        QVERIFY(!manager->hasTemplate(QStringLiteral("PCB_Tutorial")));
        ovTest::windowKeepsTurning();
        gate.release();
        QList<ovRemote::Reply> replies;
        QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.at(0).id, judgeId);
        const ovRemote::Reply said = m_line.ask(ovRemote::GetDefectInfo, name, kJudgeMs);
        const QString wrong = judgedByNoTemplate(command, replies.at(0), said);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

void tst_linejudging::boardWaitsForTheWindowsInspection_data()
{
    QTest::addColumn<quint16>("command");
    for (const auto& command : judgingCommands())
        QTest::newRow(command.first) << command.second;
}

// A board comes while the user's own Inspect runs, its threads held: the board waits for that
// inspection without holding the window, then is judged and answered, in order, with its verdict.
void tst_linejudging::boardWaitsForTheWindowsInspection()
{
    QFETCH(quint16, command);
    const QString path = board(false);
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    QVERIFY(listFor(command, path));
    ovRibbon_PCBInspection* tab = ovCore_ImageManager::instance()->pcbInspectionRibbon();
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QVERIFY(road::pickTemplate(tab, QStringLiteral("PCB_Tutorial")));
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    auto* inspect = tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QSignalSpy finished(tab->boardInspection(), &ovbBoardInspection::sigFinished);
    m_line.dropReplies();
    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(judgingHeld());
    sendJudging(command, path);
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, name);
    const quint16 askId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(ovCore_ImageManager::instance()->findImageByName(name), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    QCOMPARE(finished.count(), 0);
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    // The user's inspection, then the board's.
    QCOMPARE(finished.count(), 2);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    if (command != ovRemote::InspectImage)
        QCOMPARE(verdictOf(command, replies.at(0).text), QStringLiteral("NG"));
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).text, QStringLiteral("NG"));
}

void tst_linejudging::templatePictureIsReadBesideTheWindow_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<bool>("goneMeanwhile");
    for (const auto& command : judgingCommands())
        QTest::addRow("%s", command.first) << command.second << false;
    QTest::addRow("101, the template folder switched meanwhile") << quint16(ovRemote::AddImageWithTemplate) << true;
    QTest::addRow("300, the template folder switched meanwhile")
        << quint16(ovRemote::AddImageWithTemplateAndRois) << true;
}

// The first board judged against a template the library only listed: the template's picture is
// decoded on the line's read thread, held at a gate, while the window turns; the template is
// still unread and nothing is answered until the read goes on. Then the board gets its own
// verdict, which 203 tells too; when the template folder was switched to one without it
// meanwhile, the reply never tells GOOD. The folder is switched back after the test.
void tst_linejudging::templatePictureIsReadBesideTheWindow()
{
    QFETCH(quint16, command);
    QFETCH(bool, goneMeanwhile);
    const QString path = board(true);
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* dock = qobject_cast<ovDock_Templates*>(manager->templateDock());
    QVERIFY(dock);
    // A library of its own with the tutorial's template: listed, not read.
    const QString library = ovTest::makeTempFolder(QStringLiteral("listedonly"));
    for (const QFileInfo& file : QDir(m_library).entryInfoList({QStringLiteral("PCB_Tutorial.*")}, QDir::Files))
        QVERIFY(QFile::copy(file.absoluteFilePath(), QDir(library).filePath(file.fileName())));
    dock->changeTemplateDir(library);
    QTRY_VERIFY_WITH_TIMEOUT(!dock->isBuilding() && dock->isLibraryReady() &&
                                 manager->hasTemplate(QStringLiteral("PCB_Tutorial")),
                             kJudgeMs);
    ovImage* listed = nullptr;
    for (ovImage* templ : manager->templates())
        if (templ->name() == QLatin1String("PCB_Tutorial"))
            listed = templ;
    QVERIFY(listed);
    QVERIFY(manager->isTemplateUnread(listed));
    const QPointer<ovImage> templ = listed;
    QVERIFY(listFor(command, path));
    m_line.dropReplies();
    QList<ovRemote::Reply> replies;
    quint16 judgeId = 0;
    quint16 askId = 0;
    {
        ovTest::ReadGate gate;
        gate.hold();
        sendJudging(command, path);
        judgeId = m_line.lastId();
        m_line.send(ovRemote::GetDefectInfo, name);
        askId = m_line.lastId();
        ovTest::windowKeepsTurning();
        ovTest::windowKeepsTurning();
        QVERIFY2(templ && manager->isTemplateUnread(templ), "the template was read on the window's thread");
        QVERIFY(listed->originalMat().empty());
        QVERIFY(takeReplies(m_line).isEmpty());
        if (goneMeanwhile)
        {
            dock->changeTemplateDir(ovTest::makeTempFolder(QStringLiteral("notemplates")));
            QVERIFY(!manager->hasTemplate(QStringLiteral("PCB_Tutorial")));
            ovTest::windowKeepsTurning();
            QVERIFY(takeReplies(m_line).isEmpty());
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(1).id, askId);
    if (goneMeanwhile)
    {
        const QString wrong = judgedByNoTemplate(command, replies.at(0), replies.at(1));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        return;
    }
    const QString verdict = verdictOf(command, replies.at(0).text);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    if (command != ovRemote::InspectImage)
        QCOMPARE(verdict, QStringLiteral("GOOD"));
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, QStringLiteral("GOOD"));
    // Read whole once its picture came: the tutorial's six tools on its own pixels.
    QVERIFY(templ && !manager->isTemplateUnread(templ));
    QCOMPARE(templ->measurementTools().size(), 6);
    QVERIFY(!manager->isTemplateHeld(templ));
}

namespace {
// How the window comes to show another picture while a line's board is read or judged.
enum Showing
{
    HandedOver,
    ListClicked,
    ArrowKeys,
    SlideShow,
    LibraryDoubleClick,
};

// A side past which a square picture has more than 4 MP: the window reads such pictures beside
// itself, and gives the read up when it shows another.
constexpr int kLargeSide = 2100;
} // namespace

QString tst_linejudging::largeLibrary()
{
    if (!m_largeLibrary.isEmpty())
        return m_largeLibrary;
    // The tutorial's template, and the same on a sheet past 4 MP (the board in its corner, so its
    // tools stay where they are), listed in a library of their own.
    const QString library = ovTest::makeTempFolder(QStringLiteral("largetemplates"));
    for (const QFileInfo& file : QDir(m_library).entryInfoList({QStringLiteral("PCB_Tutorial.*")}, QDir::Files))
        if (!QFile::copy(file.absoluteFilePath(), QDir(library).filePath(file.fileName())))
            return QString();
    QFile xml(QDir(m_library).filePath(QStringLiteral("PCB_Tutorial.xml")));
    QFile largeXml(QDir(library).filePath(QStringLiteral("PCB_Tutorial_Large.xml")));
    if (!xml.open(QIODevice::ReadOnly) || !largeXml.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = xml.readAll();
    // The board lies where the template's does: no registration is asked for, which keeps a
    // picture past 4 MP quick to judge.
    text.replace("DPN_REM_Defect_ImageAlignment=\"true\"", "DPN_REM_Defect_ImageAlignment=\"false\"");
    text.replace("Resolution=\"1400 x 1000\"", QByteArray("Resolution=\"") + QByteArray::number(kLargeSide) + " x " +
                                                   QByteArray::number(kLargeSide) + "\"");
    if (largeXml.write(text) != text.size())
        return QString();
    largeXml.close();
    if (road::boardOnSheet(QDir(m_library).filePath(QStringLiteral("PCB_Tutorial.bmp")), kLargeSide, library,
                           QStringLiteral("PCB_Tutorial_Large.bmp"))
            .isEmpty())
        return QString();
    m_largeBoard = road::boardOnSheet(QDir(m_boards).filePath(QStringLiteral("board_good.png")), kLargeSide, m_folder,
                                      QStringLiteral("largegood.png"));
    if (m_largeBoard.isEmpty())
        return QString();
    m_largeLibrary = library;
    return m_largeLibrary;
}

void tst_linejudging::boardIsJudgedWhateverTheWindowShows_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<int>("showing");
    QTest::addColumn<bool>("large");
    // Each showing of the window meets requests of both sizes; every row a few seconds.
    QTest::newRow("101, a file handed over, below 4 MP")
        << quint16(ovRemote::AddImageWithTemplate) << int(HandedOver) << false;
    QTest::newRow("101, arrow keys in the image list, above 4 MP")
        << quint16(ovRemote::AddImageWithTemplate) << int(ArrowKeys) << true;
    QTest::newRow("104, a click in the image list, above 4 MP")
        << quint16(ovRemote::InspectImage) << int(ListClicked) << true;
    QTest::newRow("104, a slide show, below 4 MP") << quint16(ovRemote::InspectImage) << int(SlideShow) << false;
    QTest::newRow("210, arrow keys in the image list, below 4 MP")
        << quint16(ovRemote::InspectRois) << int(ArrowKeys) << false;
}

// While a line's good board is read or judged, its thread held at a gate, the window shows
// another picture: a second ORVI hands a file over, the user clicks a row of the image list,
// moves through it with the arrow keys, runs a slide show or double-clicks a tile of the image
// library. Nothing of that gives the line's board up, whatever its size: the reply is the board's
// own verdict, and 203 tells the same. The boards read by the request (101, 210, 300) are held
// at the line's read thread; one already listed (104) at the robots' threads; a 301's board at
// the window's picture thread when it is a large one the window reads beside itself (the
// window's showing gives that read up: the board is then read for its judging), else at the
// line's read thread, which looks its file through.
void tst_linejudging::boardIsJudgedWhateverTheWindowShows()
{
    QFETCH(quint16, command);
    QFETCH(int, showing);
    QFETCH(bool, large);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Each row starts from an empty list: the large boards of earlier rows do not pile up.
    manager->slotRemoveAllVImages();
    QString templateName = QStringLiteral("PCB_Tutorial");
    QString path = board(true);
    if (large)
    {
        const QString library = largeLibrary();
        QVERIFY(!library.isEmpty());
        auto* dock = qobject_cast<ovDock_Templates*>(manager->templateDock());
        QVERIFY(dock);
        dock->changeTemplateDir(library);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->isBuilding() && dock->isLibraryReady() &&
                                     manager->hasTemplate(QStringLiteral("PCB_Tutorial_Large")),
                                 kJudgeMs);
        templateName = QStringLiteral("PCB_Tutorial_Large");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(m_largeBoard, path));
    }
    QVERIFY(!path.isEmpty());
    const QString name = QFileInfo(path).fileName();
    // Names no other row's contain, so the image list finds each by its own.
    const QString first = QStringLiteral("shownfirst%1_").arg(m_serial);
    const QString second = QStringLiteral("shownsecond%1_").arg(m_serial);
    ovTest::showSmallImage(first);
    ovTest::showSmallImage(second);
    const QString handed = QDir(m_folder).filePath(QStringLiteral("handed%1.png").arg(m_serial));
    QImage small(64, 48, QImage::Format_Grayscale8);
    small.fill(90);
    QVERIFY(small.save(handed));
    QString tilePath;
    if (showing == LibraryDoubleClick)
    {
        tilePath = road::addToLibrary(m_folder, QStringLiteral("tile%1.png").arg(m_serial));
        QVERIFY(!tilePath.isEmpty());
    }
    QVERIFY(listFor(command, path));
    QVERIFY(road::clickImageRow(first));
    QTRY_COMPARE(manager->processingImage()->name(), first);
    m_line.dropReplies();
    const ovLogCatcher log;
    ovTest::ReadGate readGate;
    ovTest::PoolGate poolGate;
    ovTest::PictureGate pictureGate;
    const bool readByTheWindow = command == ovRemote::AddAndInspectImage && large;
    if (command == ovRemote::InspectImage)
        QVERIFY(poolGate.hold());
    else if (readByTheWindow)
        QVERIFY(pictureGate.hold());
    else
        readGate.hold();
    m_line.send(command, (command == ovRemote::InspectImage ? name : path) + QLatin1Char(';') + templateName);
    const quint16 judgeId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, judgeId), kJudgeMs);
    if (command == ovRemote::InspectImage)
        QTRY_VERIFY_WITH_TIMEOUT(judgingHeld(), kJudgeMs);
    if (readByTheWindow)
        QTRY_VERIFY_WITH_TIMEOUT(ovCore_PictureShowing::instance()->isShowing(), kJudgeMs);
    switch (showing)
    {
    case HandedOver:
        QCOMPARE(
            ovMainWindow::instance()->slotProcessConsoleParameters(QStringLiteral("-f;") + handed + QLatin1Char(';')),
            0);
        break;
    case ListClicked:
        QVERIFY(road::clickImageRow(second));
        QTRY_COMPARE(manager->processingImage()->name(), second);
        break;
    case ArrowKeys: {
        auto* tree = road::named<QDockWidget>(QStringLiteral("ovDock_Images"))->findChild<QTreeWidget*>();
        QVERIFY(tree);
        tree->setFocus();
        // Down to the picture below the one shown, and up again.
        const QPointer<ovImage> before = manager->processingImage();
        QVERIFY(before);
        QTest::keyClick(tree, Qt::Key_Down);
        QTRY_VERIFY(manager->processingImage() && manager->processingImage() != before);
        const QPointer<ovImage> below = manager->processingImage();
        QTest::keyClick(tree, Qt::Key_Up);
        QTRY_VERIFY(manager->processingImage() && manager->processingImage() != below);
        break;
    }
    case SlideShow: {
        // Play in the image list: the slide show moves on from the picture shown; paused again
        // once it has.
        auto* play = road::named<QDockWidget>(QStringLiteral("ovDock_Images"))
                         ->findChild<QToolButton*>(QStringLiteral("btnPlayPause"));
        QVERIFY(play);
        const QPointer<ovImage> before = manager->processingImage();
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(manager->processingImage() != before, kJudgeMs);
        if (manager->isSlideShowRunning())
            QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!manager->isSlideShowRunning());
        break;
    }
    case LibraryDoubleClick:
        QVERIFY(road::showAllImages());
        QTRY_VERIFY_WITH_TIMEOUT(road::tileOf(tilePath), kJudgeMs);
        QVERIFY(road::doubleClickTile(road::tileOf(tilePath)));
        QTRY_VERIFY_WITH_TIMEOUT(road::imageOfFile(tilePath), kJudgeMs);
        QVERIFY(road::showLibrary(false));
        QTRY_VERIFY_WITH_TIMEOUT(manager->processingImage() == road::imageOfFile(tilePath), kJudgeMs);
        break;
    default:
        break;
    }
    ovTest::windowKeepsTurning();
    // Only the replies to this request count: one to an earlier request may still come in.
    QList<ovRemote::Reply> replies;
    const auto takeOwn = [&replies, judgeId, this] {
        for (const ovRemote::Reply& reply : takeReplies(m_line))
            if (reply.id == judgeId)
                replies << reply;
        return replies.size();
    };
    QCOMPARE(takeOwn(), 0);
    readGate.release();
    poolGate.release();
    pictureGate.release();
    QTRY_VERIFY_WITH_TIMEOUT(takeOwn() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    if (command != ovRemote::InspectImage)
        QCOMPARE(verdictOf(command, replies.at(0).text), QStringLiteral("GOOD"));
    const ovRemote::Reply said = m_line.ask(ovRemote::GetDefectInfo, name, kJudgeMs);
    QCOMPARE(said.result, quint16(ovRemote::Success));
    QCOMPARE(said.text, QStringLiteral("GOOD"));
    if (showing == HandedOver)
        QTRY_VERIFY_WITH_TIMEOUT(road::imageOfFile(handed), kJudgeMs);
}

// A line lists a large board (100) while the window's picture thread is held; the user picks
// another picture, which gives the board's read up: the board stays listed without its pixels.
// A 104 of it, the robots' threads held, is not answered from an empty board: its pixels are read
// beside the window, it is aligned and judged on the held threads, and only once they go on is
// the 104 answered, with the board's own verdict, which 203 tells too.
void tst_linejudging::boardListedUnreadIsJudgedOnItsOwnPixels()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString library = largeLibrary();
    QVERIFY(!library.isEmpty());
    auto* dock = qobject_cast<ovDock_Templates*>(manager->templateDock());
    QVERIFY(dock);
    dock->changeTemplateDir(library);
    QTRY_VERIFY_WITH_TIMEOUT(!dock->isBuilding() && dock->isLibraryReady() &&
                                 manager->hasTemplate(QStringLiteral("PCB_Tutorial_Large")),
                             kJudgeMs);
    const QString path = QDir(m_folder).filePath(QStringLiteral("listedunread%1.png").arg(++m_serial));
    QVERIFY(QFile::copy(m_largeBoard, path));
    const QString name = QFileInfo(path).fileName();
    const QString shown = QStringLiteral("shownmeanwhile%1_").arg(m_serial);
    ovTest::showSmallImage(shown);
    m_line.dropReplies();
    const ovLogCatcher log;
    {
        ovTest::PictureGate gate;
        QVERIFY(gate.hold());
        m_line.send(ovRemote::AddImage, path);
        QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, m_line.lastId()), kJudgeMs);
        QTRY_VERIFY_WITH_TIMEOUT(ovCore_PictureShowing::instance()->isShowing(), kJudgeMs);
        QVERIFY(road::clickImageRow(shown));
        QTRY_COMPARE(manager->processingImage()->name(), shown);
    }
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    ovImage* listed = road::imageOfFile(path);
    QVERIFY(listed);
    QVERIFY2(listed->originalMat().empty(), "the board's read was not given up");

    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    m_line.send(ovRemote::InspectImage, name + QStringLiteral(";PCB_Tutorial_Large"));
    const quint16 judgeId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(judgingHeld(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY2(takeReplies(m_line).isEmpty(), "answered before the board was judged");
    gate.release();
    replies.clear();
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QVERIFY(!listed->originalMat().empty());
    const ovRemote::Reply said = m_line.ask(ovRemote::GetDefectInfo, name, kJudgeMs);
    QCOMPARE(said.text, QStringLiteral("GOOD"));
}

// 210: once the board is judged its voids are measured on a worker as well, the window free and
// the reply waiting for them.
void tst_linejudging::voidsAreMeasuredBesideTheWindow()
{
    const QString path = board(false);
    QVERIFY(!path.isEmpty());
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* voids = qobject_cast<ovRibbon_VoidInspection*>(
        ovMainWindow::instance()->ribbonTabs().value(QStringLiteral("VOID INSPECTION")));
    QVERIFY(voids);
    ovbBoardInspection* inspection = manager->pcbInspectionRibbon()->boardInspection();
    ovTest::PoolGate gate;
    // The threads are held again as soon as the board's judging has ended: the voids, given to
    // the pool after that, wait at the gate.
    const QMetaObject::Connection judged =
        connect(inspection, &ovbBoardInspection::sigFinished, this, [&gate] { gate.holdQueued(); });
    m_line.dropReplies();
    m_line.send(ovRemote::InspectRois, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(voids->isInspecting(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(voids->isInspecting());
    QVERIFY(takeReplies(m_line).isEmpty());
    disconnect(judged);
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(verdictOf(ovRemote::InspectRois, replies.at(0).text), QStringLiteral("NG"));
}

// A 100 naming many files while the line's read thread is held: the window turns its event loop,
// the request is not answered; the files are looked through beside the window and listed a batch
// at a time (the thread held again after the first batch, the list has grown but the reply still
// waits); once all are in, one reply names every image.
void tst_linejudging::manyFilesAreListedWhileTheWindowAnswers()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("many"));
    QStringList paths;
    for (int i = 0; i < 300; ++i)
    {
        paths << road::writePicture(folder, QStringLiteral("many%1.png").arg(i),
                                    cv::Mat(8, 8, CV_8UC1, cv::Scalar(i % 256)));
        QVERIFY(!paths.last().isEmpty());
    }
    m_line.dropReplies();
    const ovLogCatcher log;
    ovTest::ReadGate reads;
    reads.hold();
    // The size of each batch listed.
    QList<int> listed;
    const QMetaObject::Connection listing = connect(manager, &ovCore_ImageManager::sigAddVImages, this,
                                                    [&listed](QList<ovImage*>& images) { listed << images.size(); });
    m_line.send(ovRemote::AddImage, paths.join(QLatin1Char(';')));
    const quint16 addId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, addId), kJudgeMs);
    ovTest::windowKeepsTurning();
    QCOMPARE(listed.count(), 0);
    QVERIFY(takeReplies(m_line).isEmpty());
    // The first batch is queued behind the gate already; the next one will queue behind this.
    ovTest::ReadGate between;
    between.hold();
    reads.release();
    QTRY_VERIFY_WITH_TIMEOUT(listed.count() >= 1, kJudgeMs);
    ovTest::windowKeepsTurning();
    QCOMPARE(listed.count(), 1);
    QVERIFY(listed.at(0) > 0 && listed.at(0) < paths.size());
    QVERIFY(takeReplies(m_line).isEmpty());
    between.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, addId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    const QStringList ids = replies.at(0).text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(ids.size(), paths.size());
    disconnect(listing);
    for (const QString& path : qAsConst(paths))
        QVERIFY2(road::imageOfFile(path), qPrintable(path));
    manager->slotRemoveAllVImages();
}

void tst_linejudging::reportIsWrittenBesideTheWindow_data()
{
    QTest::addColumn<bool>("removedMeanwhile");
    QTest::newRow("boards kept") << false;
    QTest::newRow("boards removed while it is written") << true;
}

// Three boards, sound and bad in turn, listed by a 100 that tells success.
void tst_linejudging::listThreeBoards(QStringList& paths)
{
    for (int i = 0; i < 3; ++i)
    {
        paths << board(i % 2 == 0);
        QVERIFY(!paths.last().isEmpty());
    }
    m_line.dropReplies();
    m_line.send(ovRemote::AddImage, paths.join(QLatin1Char(';')));
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), paths.size());
}

// A 109 of a PDF: the boards' pictures are taken a board a turn of the event loop and the pages
// painted and written beside the window. While the writer is held the window turns, the reply
// waits and no file is there; boards removed meanwhile are no matter, the writer holds their
// pages; once it goes on, one reply tells success and the file is whole.
void tst_linejudging::reportIsWrittenBesideTheWindow()
{
    QFETCH(bool, removedMeanwhile);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    QStringList paths;
    listThreeBoards(paths);
    QVERIFY(!QTest::currentTestFailed());
    QList<ovRemote::Reply> replies;

    const QString pdf = QDir(m_folder).filePath(QStringLiteral("report%1.pdf").arg(++m_serial));
    ovWidget_ImageReport* panel = ovReportWidgetManager::instance()->imageReportWidget();
    ovTest::QueueGate writer;
    writer.holdOn(panel->pdfPool());
    m_line.send(ovRemote::GenerateReport, QStringLiteral("all;") + pdf);
    const quint16 reportId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(panel->pdfsBeingWritten() == 1, kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    QVERIFY(!QFileInfo::exists(pdf));
    if (removedMeanwhile)
        manager->slotRemoveAllVImages();
    writer.release();
    replies.clear();
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, reportId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QVERIFY(!panel->isExportingPdf());
    QVERIFY(ovPdfIsWhole(pdf));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A page at least for each board.
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= paths.size());
    manager->slotRemoveAllVImages();
}

// A 109 of boards whose display was let go (no view shows them): their pictures are drawn beside
// the window before their pages are taken. While the picture thread is held the window turns,
// no page is taken, nothing is written and the reply waits; once it goes on, one reply tells
// success and the file holds a page for each board.
void tst_linejudging::reportDrawsLetGoBoardsBesideTheWindow()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    QStringList paths;
    listThreeBoards(paths);
    QVERIFY(!QTest::currentTestFailed());
    QList<ovRemote::Reply> replies;
    // Each board read and shown once, then let go as a board no view shows is.
    for (ovImage* image : manager->allImages())
    {
        QVERIFY(image->refreshDisplay());
        QVERIFY(image->isDisplayReady());
    }
    manager->setProcessingImage(nullptr);
    for (ovImage* image : manager->allImages())
    {
        image->releaseDisplayMemory();
        QVERIFY(!image->isDisplayReady());
    }

    const QString pdf = QDir(m_folder).filePath(QStringLiteral("report%1.pdf").arg(++m_serial));
    ovWidget_ImageReport* panel = ovReportWidgetManager::instance()->imageReportWidget();
    ovTest::QueueGate pictures;
    pictures.holdOn(ovCore_PictureShowing::instance()->pool());
    m_line.send(ovRemote::GenerateReport, QStringLiteral("all;") + pdf);
    const quint16 reportId = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(panel->isExportingPdf(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    QCOMPARE(panel->pdfsBeingWritten(), 0);
    QVERIFY(!QFileInfo::exists(pdf));
    for (ovImage* image : manager->allImages())
        QVERIFY(!image->isDisplayReady());
    pictures.release();
    replies.clear();
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kJudgeMs);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).id, reportId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QVERIFY(ovPdfIsWhole(pdf));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= paths.size());
    manager->slotRemoveAllVImages();
}

OV_TEST_MAIN(tst_linejudging)
#include "tst_linejudging.moc"
