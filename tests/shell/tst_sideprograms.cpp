#include "ovTestSupport.h"

#include "base/ovCrashReporter.h"
#include "base/ovSidePrograms.h"

#include <QProcess>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A stand-in companion program: appends its arguments, one per line and a closing "--", to a file.
bool writeRecorder(const QString& path, const QString& record)
{
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + QFile::encodeName(record) +
                              "'; done\necho -- >> '" + QFile::encodeName(record) + "'\n";
    if (!ovTest::writeFile(path, script))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class tst_sideprograms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updaterGetsFourArguments();
    void everyPressStartsAnother();
    void updaterIsToldWhoStartedIt();
    void onlyTheProgramFolderCounts();
    void crashWritesReportAndStartsReporter();

private:
    QString m_programs;
    QString m_record;
};

void tst_sideprograms::init()
{
    m_programs = ovTest::makeTempFolder("programs");
    m_record = ovTest::makeTempFolder("records") + "/record.txt";
    ovSidePrograms::setProgramFolder(m_programs);
}

void tst_sideprograms::cleanup()
{
    ovSidePrograms::setProgramFolder(QString());
}

void tst_sideprograms::updaterGetsFourArguments()
{
    QVERIFY(writeRecorder(m_programs + "/ovAutoUpdater", m_record));
    QVERIFY(ovSidePrograms::startUpdateChecker(1234));
    QTRY_COMPARE_WITH_TIMEOUT(readLines(m_record), QStringList({"ORVI-Kardo", "2", "7", "1234", "--"}), 30000);
}

// The checker ends with the ORVI that started it (it watches the process named here), and only
// with that one.
void tst_sideprograms::updaterIsToldWhoStartedIt()
{
    const QByteArray script = "#!/bin/sh\necho \"$ORVI_PARENT_PID\" > '" + QFile::encodeName(m_record) + "'\n";
    QVERIFY(ovTest::writeFile(m_programs + "/ovAutoUpdater", script));
    QVERIFY(QFile::setPermissions(m_programs + "/ovAutoUpdater",
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("ORVI_PARENT_PID", "1");
    const bool started = ovSidePrograms::startUpdateChecker(1);
    qunsetenv("ORVI_PARENT_PID");
    QVERIFY(started);
    QTRY_COMPARE_WITH_TIMEOUT(readLines(m_record), QStringList({QString::number(QCoreApplication::applicationPid())}),
                              30000);
}

void tst_sideprograms::everyPressStartsAnother()
{
    QVERIFY(writeRecorder(m_programs + "/ovUDPClient", m_record));
    QObject owner;
    for (int i = 0; i < 3; ++i)
        QVERIFY(ovSidePrograms::startTestClient(&owner));
    QTRY_COMPARE_WITH_TIMEOUT(readLines(m_record), QStringList({"--", "--", "--"}), 30000);
    // Finished programs do not pile up under their owner.
    QTRY_VERIFY_WITH_TIMEOUT(owner.findChildren<QProcess*>().isEmpty(), 30000);
}

void tst_sideprograms::onlyTheProgramFolderCounts()
{
    // Programs of the same name in the working folder or on the search path are never run.
    const QString elsewhere = ovTest::makeTempFolder("elsewhere");
    QVERIFY(writeRecorder(elsewhere + "/ovDirectoryWatcher", m_record));
    const QString oldPath = QString::fromLocal8Bit(qgetenv("PATH"));
    qputenv("PATH", QFile::encodeName(elsewhere + ":" + oldPath));
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    QObject owner;
    const bool started = ovSidePrograms::startFolderWatcher(&owner);
    QDir::setCurrent(oldCwd);
    qputenv("PATH", QFile::encodeName(oldPath));
    QVERIFY(!started);
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(m_record));
    QCOMPARE(ovSidePrograms::programPath("ovDirectoryWatcher"), m_programs + "/ovDirectoryWatcher");

    // A file that is not executable is not started either.
    QVERIFY(ovTest::writeFile(m_programs + "/ovDirectoryWatcher", "#!/bin/sh\n"));
    QVERIFY(!ovSidePrograms::startFolderWatcher(&owner));
}

void tst_sideprograms::crashWritesReportAndStartsReporter()
{
    const QString dumps = ovTest::makeTempFolder("dumps") + "/.ovdumps";
    QVERIFY(writeRecorder(m_programs + "/ovErrorReport", m_record));
    // The folder is made private even when it already existed open.
    QDir().mkpath(dumps);
    QFile::setPermissions(dumps, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The crash happens in a process of its own, with nothing behind our handler.
        ::signal(SIGSEGV, SIG_DFL);
        ovCrashReporter::install(dumps, m_programs + "/ovErrorReport");
        ::raise(SIGSEGV);
        ::_exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The signal went on: the process ended by it, as it would have without the handler.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGSEGV);

    QCOMPARE(QFileInfo(dumps).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    const QStringList reports = QDir(dumps).entryList({"*.dmp"}, QDir::Files);
    QCOMPARE(reports.size(), 1);
    const QString identifier = reports.first().chopped(4);
    QVERIFY(identifier.startsWith("ORVI-"));
    QVERIFY(identifier.endsWith(QStringLiteral("-%1").arg(child)));

    QFile report(dumps + "/" + reports.first());
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.contains("signal: 11 SIGSEGV"), qPrintable(text));
    QVERIFY(text.contains("identifier: " + identifier));
    QVERIFY(text.contains("backtrace:"));
    QCOMPARE(report.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // The reporter gets the identifier and nothing else.
    QTRY_COMPARE_WITH_TIMEOUT(readLines(m_record), QStringList({identifier, "--"}), 30000);
}

OV_TEST_MAIN(tst_sideprograms)
#include "tst_sideprograms.moc"
