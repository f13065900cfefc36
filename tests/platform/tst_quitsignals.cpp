// The signals a session or a line's script sends to end a program, caught: each is heard once on
// the event loop, with its number, instead of ending the process at once; a second one that
// comes before the first was heard ends the process as the system does, so a program that hangs
// on its way out can still be stopped. Each case runs in a child process of its own.
#include "ovTestSupport.h"

#include "platform/ovQuitSignals.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

class tst_quitsignals : public QObject
{
    Q_OBJECT
private slots:
    void signalIsHeardOnTheEventLoop_data();
    void signalIsHeardOnTheEventLoop();
};

void tst_quitsignals::signalIsHeardOnTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("sent");
    QTest::newRow("SIGTERM") << int(SIGTERM) << 1;
    QTest::newRow("SIGINT") << int(SIGINT) << 1;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 1;
    QTest::newRow("SIGTERM twice before it is heard") << int(SIGTERM) << 2;
    QTest::newRow("SIGHUP twice before it is heard") << int(SIGHUP) << 2;
}

void tst_quitsignals::signalIsHeardOnTheEventLoop()
{
    QFETCH(int, signalNumber);
    QFETCH(int, sent);
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The child ends with the number it heard (and how often), or by the signal itself.
        ovQuitSignals quitSignals;
        if (!quitSignals.isInstalled())
            ::_exit(100);
        int heard = 0;
        int times = 0;
        QEventLoop loop;
        QObject::connect(&quitSignals, &ovQuitSignals::sigQuitAsked, &loop, [&](int number) {
            heard = number;
            ++times;
            loop.quit();
        });
        for (int i = 0; i < sent; ++i)
            ::raise(signalNumber);
        // Nothing is heard before the event loop runs: the handler only writes to a pipe.
        if (times != 0)
            ::_exit(101);
        loop.exec();
        ::_exit(times == 1 ? heard : 102);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    if (sent == 1)
    {
        QVERIFY2(WIFEXITED(status), "the signal ended the process");
        QCOMPARE(WEXITSTATUS(status), signalNumber);
    }
    else
    {
        QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("exit %1").arg(WEXITSTATUS(status))));
        QCOMPARE(WTERMSIG(status), signalNumber);
    }
}

OV_TEST_MAIN(tst_quitsignals)
#include "tst_quitsignals.moc"
