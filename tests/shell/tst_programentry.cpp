#include "ovTestSupport.h"

#include "platform/ovSingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

#include <signal.h>

// The real ORVI program: a second start hands its command line to the first and ends.
class tst_programentry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartExitsZero();
    void stuckFirstInstanceGivesMinusOne();

private:
    QProcessEnvironment environment() const;
    bool startFirst();
    bool firstAnswers(const QString& key);
    int runSecond(const QStringList& arguments, int timeoutMs);

    QString m_home;
    QProcess m_first;
};

QProcessEnvironment tst_programentry::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home);
    env.insert("XDG_CONFIG_HOME", m_home + "/.config");
    env.insert("XDG_RUNTIME_DIR", m_home + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    return env;
}

void tst_programentry::init()
{
    m_home = ovTest::makeTempFolder("entry");
    QDir().mkpath(m_home + "/runtime");
    QFile::setPermissions(m_home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void tst_programentry::cleanup()
{
    if (m_first.state() != QProcess::NotRunning)
    {
        ::kill(pid_t(m_first.processId()), SIGCONT);
        m_first.kill();
        m_first.waitForFinished(5000);
    }
}

bool tst_programentry::startFirst()
{
    m_first.setProcessEnvironment(environment());
    m_first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_first.start(QStringLiteral(ORVI_BINARY), QStringList());
    if (!m_first.waitForStarted(10000))
        return false;
    // It listens on its socket before its window is built, and confirms a message only from its
    // event loop: up once it confirms at once, twice in a row. A second start's fixed wait is then
    // not spent on the first one's start-up, however busy the machine is.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 180000)
    {
        const QStringList sockets = QDir(m_home + "/runtime").entryList({"*.sock"}, QDir::System);
        if (!sockets.isEmpty() && firstAnswers(sockets.first().chopped(5)))
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool tst_programentry::firstAnswers(const QString& key)
{
    // The channel of the first instance is found through the folder the program is given.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home + "/runtime"));
    const auto restore = qScopeGuard([wasSet, runtime] {
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    });
    const ovSingleInstance probe(key);
    // "raise" is the first message of every hand-over.
    return probe.isRunning() && probe.sendMessage(QStringLiteral("raise"), 2000) &&
           probe.sendMessage(QStringLiteral("raise"), 2000);
}

int tst_programentry::runSecond(const QStringList& arguments, int timeoutMs)
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(ORVI_BINARY), arguments);
    if (!second.waitForFinished(timeoutMs))
    {
        second.kill();
        second.waitForFinished();
        return -1000;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2000;
}

void tst_programentry::secondStartExitsZero()
{
    QVERIFY(startFirst());
    QCOMPARE(runSecond({"a.png", "-t", "T1"}, 20000), 0);
    QCOMPARE(runSecond({}, 20000), 0);
    QCOMPARE(m_first.state(), QProcess::Running);
}

void tst_programentry::stuckFirstInstanceGivesMinusOne()
{
    QVERIFY(startFirst());
    // A first instance that never answers: both waits run out and the second start ends with -1.
    ::kill(pid_t(m_first.processId()), SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runSecond({"b.png"}, 30000), 255);
    QVERIFY(clock.elapsed() >= 9000);
}

OV_TEST_MAIN(tst_programentry)
#include "tst_programentry.moc"
