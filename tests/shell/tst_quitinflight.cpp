// ORVI asked to quit while a line's board is in flight: its picture read on the line's read
// thread, its alignment on a worker, or its showing, each held at a gate that the test opens only
// once the quit was asked. The window closes without a crash or a hang, every thread ends, no board
// is told GOOD or given a tray frame without a template's judgement, a request held until the quit
// answers failure (1) however the quit came, and the tray records and statistics written before
// are still there.
// One quit per process: the case is named by ORVI_QUIT_CASE (the first of kCases when unset), and
// CTest runs each case in a process of its own.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovReadGate.h"
#include "ovRemoteLine.h"
#include "ovStatisticsFile.h"

#include "board/panels/ovbStatus.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "image/ovImage.h"
#include "platform/ovQuitSignals.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"

#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThreadPool>
#include <QToolButton>
#include <QUuid>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <csignal>

namespace {
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kWaitMs = 180000;
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;

enum class Work
{
    Read,       // 101 of a large board: its picture read on the line's read thread
    Alignment,  // 101 of a board: aligned to its template on a worker
    Robots,     // 101 of a board: aligned, its robots judged on workers
    Inspect,    // 104 of a listed board: aligned on a worker where the judging runs on workers
    AddInspect, // 301 of a board
    Showing,    // 108 of a listed board whose picture was let go
};
enum class Way
{
    CloseWindow,        // the window closed as its close button does
    QKey,               // the Q key
    Signal,             // SIGTERM, as a line's script ends a program
    SignalOverQuestion, // SIGTERM while the quit question of a closing window is open
};
enum class Release
{
    WhenAsked,   // the gate opens as the quit question is asked
    WhenWaiting, // the gate opens once the window waits for the picture thread
};
struct Case
{
    const char* name;
    Work work;
    Way way;
    Release release;
};
const Case kCases[] = {
    {"read", Work::Read, Way::CloseWindow, Release::WhenAsked},
    {"read-key", Work::Read, Way::QKey, Release::WhenAsked},
    {"alignment", Work::Alignment, Way::CloseWindow, Release::WhenAsked},
    {"alignment-key", Work::Alignment, Way::QKey, Release::WhenAsked},
    {"robots", Work::Robots, Way::CloseWindow, Release::WhenAsked},
    {"inspect", Work::Inspect, Way::CloseWindow, Release::WhenAsked},
    {"addinspect", Work::AddInspect, Way::QKey, Release::WhenAsked},
    {"showing", Work::Showing, Way::CloseWindow, Release::WhenWaiting},
    {"read-signal", Work::Read, Way::Signal, Release::WhenAsked},
    {"alignment-signal", Work::Alignment, Way::Signal, Release::WhenAsked},
    {"showing-signal-over-question", Work::Showing, Way::SignalOverQuestion, Release::WhenWaiting},
};

using Statistics = ovTest::StatisticsFile;

} // namespace

class tst_quitinflight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quitWithWorkInFlight();

private:
    QString copyOfBoard(const QString& name);
    QString largeBoard(const QString& name);
    // Lists `path` unread: a 100 of it and a small picture after it, then it shown once (its
    // picture then let go once the small one is shown).
    bool listUnread(const QString& path);

    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
    QString m_boardFile;
    QString m_folder;
};

void tst_quitinflight::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    m_boardFile = ovCore_ImageManager::instance()->processingImage()->fullPath();
    m_folder = ovTest::makeTempFolder(QStringLiteral("quitboards"));
}

QString tst_quitinflight::copyOfBoard(const QString& name)
{
    const QString path = QDir(m_folder).filePath(name);
    return QFile::copy(m_boardFile, path) ? path : QString();
}

QString tst_quitinflight::largeBoard(const QString& name)
{
    return road::boardOnSheet(m_boardFile, kSide, m_folder, name);
}

bool tst_quitinflight::listUnread(const QString& path)
{
    const QString last = ovTest::writeLargePicture(m_folder, QStringLiteral("listedlast.tif"), kSide, CV_16UC1, 11);
    if (last.isEmpty() || m_line.ask(ovRemote::AddImage, path + QLatin1Char(';') + last, kWaitMs).result != 0)
        return false;
    if (!QTest::qWaitFor([] { return !ovCore_PictureShowing::instance()->isShowing(); }, kWaitMs))
        return false;
    if (m_line.ask(ovRemote::ShowImage, QFileInfo(path).fileName(), kWaitMs).result != 0)
        return false;
    ovTest::showSmallImage(QStringLiteral("shownmeanwhile"));
    return true;
}

void tst_quitinflight::quitWithWorkInFlight()
{
    const QString chosen = qEnvironmentVariable("ORVI_QUIT_CASE", QLatin1String(kCases[0].name));
    const Case* found = nullptr;
    for (const Case& c : kCases)
        if (chosen == QLatin1String(c.name))
            found = &c;
    QVERIFY2(found, qPrintable(QStringLiteral("no case named ") + chosen));
    const Case c = *found;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovMainWindow* window = ovMainWindow::instance();
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();

    // The tray records open, a tray of five boards judged GOOD and its statistics written.
    auto* open = m_tab->traySimple()->findChild<QToolButton*>(QStringLiteral("tb_open"));
    QVERIFY(open);
    if (!m_tab->trayDetail()->isVisible())
        QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(m_tab->trayDetail()->isVisible());
    QCOMPARE(m_line.ask(ovRemote::AutoInspectionStarted, QString()).result, quint16(0));
    for (int f = 0; f < 5; ++f)
    {
        const QString board = copyOfBoard(QStringLiteral("Module0_Frame%1.png").arg(f));
        QVERIFY(!board.isEmpty());
        const ovRemote::Reply judged =
            m_line.ask(ovRemote::AddImageWithTemplate, board + QStringLiteral(";PCB_Tutorial"), kWaitMs);
        QCOMPARE(judged.result, quint16(ovRemote::Success));
        QCOMPARE(judged.text.section(QLatin1Char(';'), 1), QStringLiteral("GOOD"));
    }
    QCOMPARE(m_line.ask(ovRemote::AutoInspectionStopped, QString(), kWaitMs).result, quint16(0));
    const QString tray = m_tab->trayDetail()->trayPath(QStringLiteral("Tray_1"));
    QVERIFY(QFile::exists(tray));
    {
        Statistics file;
        QCOMPARE(file.resultOf(QStringLiteral("Module0_Frame0.png")), int(ANALYST_GOOD));
    }
    QCOMPARE(m_line.ask(ovRemote::AutoInspectionStarted, QString()).result, quint16(0));

    // The sixth board in flight, the thread it waits for held.
    const QString boardName = QStringLiteral("Module0_Frame5.png");
    const bool large = c.work == Work::Read || c.work == Work::Showing;
    const QString board = large ? largeBoard(boardName) : copyOfBoard(boardName);
    QVERIFY(!board.isEmpty());
    ovTest::PictureGate pictures;
    ovTest::ReadGate reads;
    ovTest::PoolGate workers;
    ovTest::PoolGate robots;
    QSignalSpy mapping(m_tab->boardInspection(), &ovbBoardInspection::sigMapping);
    quint16 command = 0;
    QString payload;
    switch (c.work)
    {
    case Work::Read:
        reads.hold();
        command = ovRemote::AddImageWithTemplate;
        payload = board + QStringLiteral(";PCB_Tutorial");
        break;
    case Work::Alignment:
    case Work::Robots:
        QVERIFY(workers.hold());
        command = ovRemote::AddImageWithTemplate;
        payload = board + QStringLiteral(";PCB_Tutorial");
        break;
    case Work::Inspect:
        QCOMPARE(m_line.ask(ovRemote::AddImage, board, kWaitMs).result, quint16(ovRemote::Success));
        QVERIFY(workers.hold());
        command = ovRemote::InspectImage;
        payload = boardName + QStringLiteral(";PCB_Tutorial");
        break;
    case Work::AddInspect:
        QVERIFY(workers.hold());
        command = ovRemote::AddAndInspectImage;
        payload = board + QStringLiteral(";PCB_Tutorial");
        break;
    case Work::Showing:
        QVERIFY(listUnread(board));
        QVERIFY(pictures.hold());
        command = ovRemote::ShowImage;
        payload = boardName;
        break;
    }
    m_line.dropReplies();
    const ovLogCatcher log;
    m_line.send(command, payload);
    const quint16 inFlight = m_line.lastId();
    QList<ovRemote::Reply> replies;
    switch (c.work)
    {
    case Work::Read:
        QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, inFlight), kWaitMs);
        break;
    case Work::Showing:
        QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kWaitMs);
        break;
    case Work::Alignment:
        // The board is aligned on a worker: the alignment waits behind the held threads.
        QTRY_VERIFY_WITH_TIMEOUT(mapping.count() == 1, kWaitMs);
        break;
    case Work::Robots: {
        // Aligned, then its robots' run given to the pool behind a second gate, taken as the
        // run starts.
        QTRY_VERIFY_WITH_TIMEOUT(mapping.count() == 1, kWaitMs);
        QSignalSpy started(m_tab->boardInspection(), &ovbBoardInspection::sigStarted);
        const QMetaObject::Connection second = connect(m_tab->boardInspection(), &ovbBoardInspection::sigStarted, this,
                                                       [&robots] { robots.holdQueued(); });
        workers.release();
        QTRY_VERIFY_WITH_TIMEOUT(started.count() == 1, kWaitMs);
        disconnect(second);
        QVERIFY(robots.isHeld());
        break;
    }
    case Work::Inspect:
    case Work::AddInspect:
        // Judged on the window's thread (then answered at once) or aligned on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(mapping.count() == 1 || !(replies << takeReplies(m_line)).isEmpty(), kWaitMs);
        break;
    }
    ovTest::windowKeepsTurning();

    // The quit: the gate opens once it was asked, or once the window waits for the thread.
    bool asked = false;
    bool waited = false;
    ovMainWindow::setQuestionHook([&](const QString&) {
        asked = true;
        if (c.release == Release::WhenAsked)
        {
            pictures.release();
            reads.release();
            workers.release();
            robots.release();
        }
        return QMessageBox::Ok;
    });
    const QMetaObject::Connection waiting = connect(showing, &ovCore_PictureShowing::sigWaitingForWorker, this, [&] {
        waited = true;
        pictures.release();
        reads.release();
        workers.release();
        robots.release();
    });
    // The signals caught as the program's entry catches them.
    ovQuitSignals quitSignals;
    QVERIFY(quitSignals.isInstalled());
    connect(&quitSignals, &ovQuitSignals::sigQuitAsked, this, [&](int signalNumber) {
        QCOMPARE(signalNumber, int(SIGTERM));
        asked = true;
        if (c.release == Release::WhenAsked)
        {
            pictures.release();
            reads.release();
            workers.release();
            robots.release();
        }
    });
    connect(&quitSignals, &ovQuitSignals::sigQuitAsked, window, &ovMainWindow::slotQuitAsked);
    bool questionShown = false;
    switch (c.way)
    {
    case Way::QKey:
        QTest::keyClick(window, Qt::Key_Q);
        break;
    case Way::CloseWindow:
        QVERIFY(window->close());
        break;
    case Way::Signal:
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kWaitMs);
        break;
    case Way::SignalOverQuestion:
        // The real question box, left open: the signal comes while it waits for an answer.
        ovMainWindow::setQuestionHook({});
        road::whenShown([&](QWidget* shown) {
            if (!qobject_cast<QMessageBox*>(shown))
                return false;
            questionShown = true;
            ::raise(SIGTERM);
            return true;
        });
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kWaitMs);
        QVERIFY(questionShown);
        QVERIFY(!QApplication::activeModalWidget());
        break;
    }
    QVERIFY(asked);
    QVERIFY(!window->isVisible());
    if (c.release == Release::WhenWaiting)
        QVERIFY(waited);
    pictures.release();
    reads.release();
    workers.release();
    robots.release();
    disconnect(waiting);
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });

    // Every thread ends; nothing is left for the event loop to do with what has gone.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kWaitMs));
    QVERIFY(showing->pool()->waitForDone(kWaitMs));
    QVERIFY(!showing->isShowing());
    QTest::qWait(50);
    QVERIFY(!showing->isShowing());

    // The request in flight is answered once, even as the program ends: held until the quit, it
    // was not carried out; never GOOD unless a template judged the board (and, for 101, its tray
    // frame was written).
    replies << takeReplies(m_line);
    QSettings record(tray, QSettings::IniFormat);
    const bool framed = record.childGroups().contains(QStringLiteral("Board0")) &&
                        record.value(QStringLiteral("Board0/Frame5/IsGood")).isValid();
    int answered = 0;
    for (const ovRemote::Reply& reply : qAsConst(replies))
    {
        if (reply.id != inFlight)
            continue;
        ++answered;
        const bool heldUntilTheQuit =
            c.work == Work::Read || c.work == Work::Alignment || c.work == Work::Robots || c.work == Work::Showing;
        // Not carried out for the quit: one answer, whichever way the quit came.
        QVERIFY2(!heldUntilTheQuit || reply.result == ovRemote::Failure, qPrintable(reply.text));
        const bool good = reply.result == ovRemote::Success && reply.text.endsWith(QLatin1String("GOOD"));
        if (!good)
            continue;
        ovImage* judged = manager->findImageByName(boardName);
        QVERIFY2(judged && judged->isInspected() && !judged->isNG() && judged->statusFlags() == 0,
                 qPrintable(reply.text));
        QVERIFY2(command != ovRemote::AddImageWithTemplate || framed, qPrintable(reply.text));
    }
    QCOMPARE(answered, 1);
    if (framed)
        QCOMPARE(record.value(QStringLiteral("Board0/Frame5/IsGood")).toString(), QStringLiteral("true"));

    // What was written before is all there.
    for (int f = 0; f < 5; ++f)
        QCOMPARE(record.value(QStringLiteral("Board0/Frame%1/IsGood").arg(f)).toString(), QStringLiteral("true"));
    Statistics file;
    QCOMPARE(file.integrity(), QStringLiteral("ok"));
    for (int f = 0; f < 5; ++f)
        QCOMPARE(file.resultOf(QStringLiteral("Module0_Frame%1.png").arg(f)), int(ANALYST_GOOD));
}

OV_TEST_MAIN(tst_quitinflight)
#include "tst_quitinflight.moc"
