/*
 * Runs the watcher against a real ORVI process, started with its own program home and reached over
 * UDP on two ports picked at run time. The ports go into the settings file before the first start,
 * and the watcher's client is built with the same pair. Once ORVI answers a version request,
 * images are copied into a watched folder, and signal spies and the capture folder show what
 * became of them. The one process object is then killed and started again while the same run stays
 * active.
 */
#include "ovProgramHome.h"
#include "ovTestSupport.h"

#include "platform/ovRemoteProtocol.h"
#include "watcher/ovWatcherRun.h"
#include "watcher/ovWatcherUDP.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QUdpSocket>

namespace {
quint16 freePort()
{
    // Binding to port 0 makes the system choose an unused port. The socket closes on return, which
    // leaves the number for ORVI or the client to bind; 0 means the bind failed.
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}
} // namespace

// The watcher's run against ORVI itself: images copied into the folder slowly and in a burst
// are each inspected once and captured; ORVI stopped in the middle keeps the rest queued.
class tst_watcherorvi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tenBoardsSlowAndBurstThenOrviStops();

private:
    void startOrvi();
    bool orviAnswers(int timeoutMs);
    QProcess m_orvi;
    QString m_home;
    quint16 m_serverPort = 0;
    quint16 m_replyPort = 0;
};

void tst_watcherorvi::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_serverPort = freePort();
    m_replyPort = freePort();
    m_home = ovTest::makeProgramHome(QStringLiteral("orvihome"));
    QSettings store(ovTest::programSettingsFile(m_home), QSettings::IniFormat);
    store.setValue(QStringLiteral("RemoteControl_ServerPort"), m_serverPort);
    store.setValue(QStringLiteral("RemoteControl_ReplyPort"), m_replyPort);
    // ORVI is a separate process, so the values must be on disk before it starts; the store object
    // is still alive at that point.
    store.sync();
    startOrvi();
}

void tst_watcherorvi::startOrvi()
{
    ovTest::startProgram(m_orvi, m_home, QStringLiteral(ORVI_BINARY));
    // This only confirms that the process launched. Whether it takes commands yet is what
    // orviAnswers() finds out.
    QVERIFY(m_orvi.waitForStarted(60000));
}

bool tst_watcherorvi::orviAnswers(int timeoutMs)
{
    ovWatcherUDP probe(nullptr, m_serverPort, m_replyPort);
    QSignalSpy replies(&probe, &ovWatcherUDP::sigReply);
    QElapsedTimer clock;
    clock.start();
    // Ends early if ORVI exits, so a crash at startup doesn't use up the whole timeout.
    while (clock.elapsed() < timeoutMs && m_orvi.state() == QProcess::Running)
    {
        // Sent again on each pass, because a datagram that arrives before ORVI listens is lost.
        probe.commandCode(QStringLiteral("Get Version"), QString());
        if (replies.wait(1000))
            return true;
    }
    return false;
}

void tst_watcherorvi::cleanupTestCase()
{
    if (m_orvi.state() != QProcess::NotRunning)
    {
        m_orvi.kill();
        m_orvi.waitForFinished(10000);
    }
}

void tst_watcherorvi::tenBoardsSlowAndBurstThenOrviStops()
{
    QVERIFY(orviAnswers(120000));
    const QString folder = ovTest::makeTempFolder(QStringLiteral("drop"));
    const QString source = ovTest::makeTempFolder(QStringLiteral("source"));
    const QString captures = ovTest::makeTempFolder(QStringLiteral("captures"));
    QHash<QString, QString> map;
    QImage board(320, 240, QImage::Format_Grayscale8);
    for (int i = 0; i < 14; ++i)
    {
        // Grey levels run from 20 to 150 (20 + 10 * 13), so no two boards have the same content.
        board.fill(20 + 10 * i);
        const QString name = QStringLiteral("board%1.png").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(board.save(source + QLatin1Char('/') + name));
        map.insert(name, QStringLiteral("NoSuchTemplate")); // ORVI files these as NG
    }
    ovWatcherOptions options;
    options.isPostProcessing = options.inspectionSettings = options.captureInspectedImage = true;
    // Good images are captured too, so that finding no GOOD_ file later means something.
    options.captureNGImage = options.captureGoodImage = true;
    options.pathSaveNGImages = captures;

    ovWatcherUDP client(nullptr, m_serverPort, m_replyPort);
    ovWatcherRun run(&client);
    run.setStableTime(300);
    run.setReplyTimeout(3000);
    run.setRetryInterval(500);
    QVERIFY(run.start(folder, ovWatcherRun::Inspection, options, map));
    QSignalSpy done(&run, &ovWatcherRun::sigImageDone);
    QSignalSpy down(&run, &ovWatcherRun::sigOrviUnreachable);
    QSignalSpy up(&run, &ovWatcherRun::sigOrviAnswering);
    auto copy = [&](int i) {
        const QString name = QStringLiteral("board%1.png").arg(i, 2, 10, QLatin1Char('0'));
        return QFile::copy(source + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
    };
    for (int i = 0; i < 5; ++i) // slowly
    {
        QVERIFY(copy(i));
        // Longer than the 300 ms stable time, so boards arrive one by one; the burst below has no
        // such pause.
        QTest::qWait(700);
    }
    for (int i = 5; i < 10; ++i) // a burst
        QVERIFY(copy(i));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 10, 120000);
    QSet<QString> seen;
    for (const QList<QVariant>& d : done)
    {
        QCOMPARE(d.at(1).toString(), QStringLiteral("NG"));
        seen.insert(d.at(0).toString());
    }
    // Ten signals with ten different names: no board was reported twice.
    QCOMPARE(seen.size(), 10);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(captures).entryList({QStringLiteral("NG_*.png")}, QDir::Files).size(), 10, 30000);
    QVERIFY(QDir(captures).entryList({QStringLiteral("GOOD_*")}, QDir::Files).isEmpty());

    // ORVI goes away: the next boards wait, and are handed over once it is back.
    m_orvi.kill();
    QVERIFY(m_orvi.waitForFinished(10000));
    for (int i = 10; i < 14; ++i)
        QVERIFY(copy(i));
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 30000);
    // The boards copied during the outage must not be reported as done.
    QCOMPARE(done.size(), 10);
    // Same home and ports as before, so the run and its client carry on without being set up
    // again.
    startOrvi();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 14, 180000);
    QCOMPARE(up.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(captures).entryList({QStringLiteral("NG_*.png")}, QDir::Files).size(), 14, 30000);
}

int main(int argc, char** argv)
{
    ovTest::prepareEnvironment();
    QApplication app(argc, argv);
    tst_watcherorvi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_watcherorvi.moc"
