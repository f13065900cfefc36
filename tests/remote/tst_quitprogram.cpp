// The real ORVI asked to end as a line's script or the session asks a program (SIGTERM, SIGINT,
// SIGHUP), idle and with a line's boards still in flight: it ends as its window's closing ends
// it, with exit code 0, its settings saved with the program marked as ended, no process of its
// own left behind, and no board told GOOD that was not judged.
#include "ovProgramHome.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"

#include "../pcb/pcbTemplateFile.h"

#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr int kStartTimeoutMs = 180000;
// A bound that only ends a test whose program would otherwise never end.
constexpr int kEndTimeoutMs = 120000;
const QString kTemplate = QStringLiteral("PCB_T1");

// The processes whose parent is this one: with this process the subreaper of its descendants,
// whatever ORVI started and left behind is listed here once ORVI has ended.
QStringList childrenOfThisProcess()
{
    QStringList found;
    const QString me = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // "pid (name) state ppid ...": the name may hold spaces, so fields count from its end.
        const QStringList after = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (after.value(1) == me)
            found << entry + QLatin1Char(' ') + text.section(QLatin1Char(')'), 0, 0);
    }
    return found;
}

// A program home whose settings name `templates` and the ports of `line`.
QString homeOnLine(const QString& name, const QString& templates, const ovTest::RemoteLine& line)
{
    const QString home = ovTest::makeProgramHome(name);
    QSettings store(ovTest::programSettingsFile(home), QSettings::IniFormat);
    store.setValue(QStringLiteral("setTemplateDirName"), templates);
    store.setValue(QStringLiteral("RemoteControl_ServerPort"), line.serverPort());
    store.setValue(QStringLiteral("RemoteControl_ReplyPort"), line.replyPort());
    return home;
}

// True once the started program answers on `line` (a bound that only ends a test whose program
// never comes up).
bool answers(const QProcess& orvi, ovTest::RemoteLine& line)
{
    QElapsedTimer clock;
    clock.start();
    bool up = false;
    while (!up && clock.elapsed() < kStartTimeoutMs && orvi.state() == QProcess::Running)
        up = line.request(ovRemote::GetAllTemplateNames, QString(), 2000).result == 0;
    return up;
}
} // namespace

class tst_quitprogram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsAsAsked_data();
    void endsAsAsked();
    void endsWithoutAskingWhatIsUnwritten();

private:
    QString m_templates;
    QString m_goodBoard;
    QString m_largeBoard;
};

void tst_quitprogram::initTestCase()
{
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    const pcbTest::Layout l = pcbTest::smallBoard();
    m_templates = ovTest::makeTempFolder(QStringLiteral("templates"));
    QVERIFY(pcbTest::writeTemplateFile(l, m_templates, kTemplate));
    const QString boards = ovTest::makeTempFolder(QStringLiteral("boards"));
    const cv::Mat view = pcbTest::boardView(l, 1.0, cv::Point2d(3.0, -2.0));
    m_goodBoard = QDir(boards).filePath(QStringLiteral("good.png"));
    QVERIFY(cv::imwrite(QFile::encodeName(m_goodBoard).toStdString(), view));
    // Read beside the window (above 2000 x 2000 pixels); larger than the template, so never GOOD.
    cv::Mat sheet;
    cv::copyMakeBorder(view, sheet, 0, 2100 - view.rows, 0, 2100 - view.cols, cv::BORDER_REPLICATE);
    m_largeBoard = QDir(boards).filePath(QStringLiteral("large.png"));
    QVERIFY(cv::imwrite(QFile::encodeName(m_largeBoard).toStdString(), sheet));
}

void tst_quitprogram::endsAsAsked_data()
{
    QTest::addColumn<int>("signalNumber");
    // The requests sent, without waiting, just before the signal: 101 of the good board (g), of
    // the large board (l), 108 of the good board (s).
    QTest::addColumn<QString>("inFlight");
    QTest::newRow("idle, SIGTERM") << int(SIGTERM) << QString();
    QTest::newRow("101 in flight, SIGTERM") << int(SIGTERM) << QStringLiteral("g");
    QTest::newRow("101 of a large board in flight, SIGINT") << int(SIGINT) << QStringLiteral("l");
    QTest::newRow("two 101 and a 108 in flight, SIGHUP") << int(SIGHUP) << QStringLiteral("gls");
}

void tst_quitprogram::endsAsAsked()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, inFlight);
    ovTest::RemoteLine line;
    QVERIFY(line.open());
    const QString home = homeOnLine(QStringLiteral("quithome"), m_templates, line);
    const QString settingsFile = ovTest::programSettingsFile(home);
    QProcess orvi;
    // What the program says on its error channel is kept in a file (a pipe left unread could stop
    // it) and looked through once it ended.
    const QString errorFile = QDir(home).filePath(QStringLiteral("stderr.txt"));
    orvi.setProcessEnvironment(ovTest::programEnvironment(home));
    orvi.setStandardErrorFile(errorFile);
    orvi.start(QStringLiteral(ORVI_BINARY));
    QVERIFY(orvi.waitForStarted(kStartTimeoutMs));
    QVERIFY(answers(orvi, line));
    // A board judged before: the program is at work, as on a line.
    const ovRemote::Reply first =
        line.ask(ovRemote::AddImageWithTemplate, m_goodBoard + QLatin1Char(';') + kTemplate, kStartTimeoutMs);
    QCOMPARE(first.result, quint16(ovRemote::Success));
    QCOMPARE(first.text.section(QLatin1Char(';'), 1), QStringLiteral("GOOD"));

    QHash<quint16, QChar> sent;
    for (const QChar kind : inFlight)
    {
        if (kind == QLatin1Char('s'))
            line.send(ovRemote::ShowImage, QFileInfo(m_goodBoard).fileName());
        else
            line.send(ovRemote::AddImageWithTemplate,
                      (kind == QLatin1Char('l') ? m_largeBoard : m_goodBoard) + QLatin1Char(';') + kTemplate);
        sent.insert(line.lastId(), kind);
    }
    QCOMPARE(::kill(pid_t(orvi.processId()), signalNumber), 0);
    QVERIFY2(orvi.waitForFinished(kEndTimeoutMs), "ORVI did not end when asked");
    QFile errors(errorFile);
    QVERIFY(errors.open(QIODevice::ReadOnly));
    const QByteArray said = errors.readAll();
    std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
    // Every picture, template hold and request was made and let go on the window's thread, the
    // boards judged and read on workers and the quit ending them meanwhile.
    QVERIFY2(!said.contains("Thread affinity fault"), said.constData());
    QCOMPARE(orvi.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orvi.exitCode(), 0);
    QCOMPARE(childrenOfThisProcess(), QStringList());

    // Whatever was answered before the end: the large board is never GOOD.
    while (line.replies().hasPendingDatagrams())
    {
        ovRemote::Reply reply;
        if (!ovRemote::decodeReply(line.replies().receiveDatagram().data(), &reply) || !sent.contains(reply.id))
            continue;
        if (sent.value(reply.id) == QLatin1Char('l'))
            QVERIFY2(!(reply.result == ovRemote::Success && reply.text.endsWith(QLatin1String("GOOD"))),
                     qPrintable(reply.text));
        // A board is judged or, ended by the quit, not carried out: never "no image" for a file
        // that is there.
        if (sent.value(reply.id) != QLatin1Char('s'))
            QVERIFY2(reply.result == ovRemote::Success || reply.result == ovRemote::Failure,
                     qPrintable(QString::number(reply.result)));
    }
    // The program ended as it ends by its window: marked as no longer running, its settings saved.
    QSettings store(settingsFile, QSettings::IniFormat);
    QCOMPARE(store.status(), QSettings::NoError);
    QCOMPARE(store.value(QStringLiteral("IsRunning")).toString(), QStringLiteral("false"));
    QCOMPARE(store.value(QStringLiteral("setTemplateDirName")).toString(), m_templates);
}

// A quit asked by a signal while the settings folder cannot be written: nobody is there to answer
// a box, so none is opened; the program ends, says on its error channel what it could not write,
// and keeps the changes where the next start takes them up.
void tst_quitprogram::endsWithoutAskingWhatIsUnwritten()
{
    ovTest::RemoteLine line;
    QVERIFY(line.open());
    const QString home = homeOnLine(QStringLiteral("unwrittenhome"), m_templates, line);
    const QString settingsFile = ovTest::programSettingsFile(home);
    QProcess orvi;
    orvi.setProcessEnvironment(ovTest::programEnvironment(home));
    const QString errors = home + QStringLiteral("/errors.txt");
    orvi.setStandardErrorFile(errors);
    orvi.start(QStringLiteral(ORVI_BINARY), QStringList());
    QVERIFY(orvi.waitForStarted(kStartTimeoutMs));
    QVERIFY(answers(orvi, line));

    // A file where the settings folder was: no write reaches it, not even as root.
    const QString folder = QFileInfo(settingsFile).absolutePath();
    QVERIFY(QDir().rename(folder, folder + QStringLiteral(".moved")));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QCOMPARE(::kill(pid_t(orvi.processId()), SIGTERM), 0);
    QVERIFY2(orvi.waitForFinished(kEndTimeoutMs), "ORVI did not end when asked");
    QCOMPARE(orvi.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orvi.exitCode(), 0);

    // The write really failed: the folder is still a file.
    QVERIFY(QFileInfo(folder).isFile());
    const QStringList kept = QDir(home + QStringLiteral("/.local/share/ORVI/unsaved-settings")).entryList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    const QString keptFile = home + QStringLiteral("/.local/share/ORVI/unsaved-settings/") + kept.first();
    QSettings keptStore(keptFile, QSettings::IniFormat);
    QCOMPARE(keptStore.value(QStringLiteral("set/IsRunning")).toString(), QStringLiteral("false"));
    QFile said(errors);
    QVERIFY(said.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(said.readAll());
    QVERIFY2(text.contains(keptFile), qPrintable(text));
}

OV_TEST_MAIN(tst_quitprogram)
#include "tst_quitprogram.moc"
