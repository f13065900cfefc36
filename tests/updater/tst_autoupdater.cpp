// The update checker's window: its pictures, the boxes that send the user to the web site when
// no update server can be reached, and a start that writes nothing to the terminal.
#include "ovTestSupport.h"

#include "platform/ovUpdateChecker.h"
#include "updater/ovAutoUpdater.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {
// A local port nobody listens on: connections to it are refused at once.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Serves one description on every path.
class DescriptionServer : public QTcpServer
{
public:
    QByteArray body;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// Answers the request a byte at a time and never ends, so a check waits as long as its bound lets it.
class DrippingServer : public QTcpServer
{
protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        auto* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket]() { socket->write(" "); });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, drip]() {
            socket->readAll();
            if (!drip->isActive())
            {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
                drip->start(200);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// Ended: reaped here (once it is this test's; `status` then tells how), reaped already, or a
// zombie still waiting for its parent.
bool hasEnded(pid_t pid, int& status, bool& reaped)
{
    if (::waitpid(pid, &status, WNOHANG) == pid)
    {
        reaped = true;
        return true;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

struct SeenBox
{
    QString title;
    QString text;
    bool hadParent = false;
};

// Closes the next message box from the event loop and tells what it showed.
void closeNextBox(SeenBox& seen)
{
    QTimer::singleShot(50, [&seen]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
        {
            closeNextBox(seen);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.hadParent = box->parentWidget() != nullptr;
        box->accept();
    });
}

void setServers(const QStringList& descriptions, const QStringList& downloads)
{
    QSettings settings(QStringLiteral("KELM"), QStringLiteral("ovAutoUpdater"));
    settings.setValue(QStringLiteral("DescriptionUrls"), descriptions);
    settings.setValue(QStringLiteral("DownloadUrls"), downloads);
    settings.sync();
}
} // namespace

class tst_autoupdater : public QObject
{
    Q_OBJECT
private slots:
    void showsItsPictures();
    void unreachableDownloadSendsToTheWebSite();
    void installWithoutAProgramSaysWhereTheInstallerIs();
    // Ends the program's event loop (as the real check does), which leaves later modal boxes
    // unable to run in this process: kept after every test that needs one.
    void unreachableCheckSendsToTheWebSite();
    void quietStart();
    void endsWithTheProgramThatStartedIt_data();
    void endsWithTheProgramThatStartedIt();
};

void tst_autoupdater::showsItsPictures()
{
    ovAutoUpdater dialog;
    QVERIFY(!dialog.windowIcon().isNull());
    bool picture = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->pixmap() && !label->pixmap()->isNull())
            picture = true;
    QVERIFY(picture);
}

void tst_autoupdater::unreachableCheckSendsToTheWebSite()
{
    const quint16 port = closedPort();
    setServers({QStringLiteral("http://127.0.0.1:%1/orvi/updates/autoupdate.xml").arg(port),
                QStringLiteral("http://localhost:%1/updates/autoupdate.xml").arg(port)},
               {});
    ovAutoUpdater dialog;
    QSignalSpy checked(dialog.checker(), &ovUpdateChecker::sigChecked);
    SeenBox seen;
    closeNextBox(seen);
    dialog.startCheck(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_VERIFY_WITH_TIMEOUT(checked.size() == 1, 30000);
    QCOMPARE(seen.title, QStringLiteral("Check Update Failed"));
    QCOMPARE(seen.text, QStringLiteral("Please goto localhost to get latest version"));
    QVERIFY(!seen.hadParent);
    QVERIFY(!dialog.isVisible());
}

void tst_autoupdater::unreachableDownloadSendsToTheWebSite()
{
    DescriptionServer server;
    server.body = "<ORVI><ORVI-Kardo><Publish>1</Publish><AppVersion>2.8.1</AppVersion><ChangeLogs>notes</ChangeLogs>"
                  "<Filename>ORVI-2.8.1.run</Filename><SHA256>" +
                  QByteArray(64, 'a') + "</SHA256></ORVI-Kardo></ORVI>";
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 closed = closedPort();
    setServers({QStringLiteral("http://localhost:%1/updates/autoupdate.xml").arg(server.serverPort())},
               {QStringLiteral("http://127.0.0.1:%1").arg(closed), QStringLiteral("http://127.0.0.1:%1").arg(closed)});
    ovAutoUpdater dialog;
    QSignalSpy checked(dialog.checker(), &ovUpdateChecker::sigChecked);
    dialog.startCheck(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_VERIFY_WITH_TIMEOUT(checked.size() == 1, 30000);
    QVERIFY(checked.first().first().toBool());
    QTRY_VERIFY(dialog.isVisible());

    QPushButton* download = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Download"))
            download = button;
    QVERIFY(download);
    QSignalSpy unreachable(dialog.checker(), &ovUpdateChecker::sigDownloadUnreachable);
    SeenBox seen;
    closeNextBox(seen);
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.title.isEmpty(), 30000);
    QCOMPARE(seen.title, QStringLiteral("URL Error"));
    QCOMPARE(seen.text, QStringLiteral("Please directly download ORVI from localhost"));
    QVERIFY(seen.hadParent);
    QCOMPARE(unreachable.size(), 1);
    // The user can try again.
    QCOMPARE(download->text(), QStringLiteral("Download"));
}

// "Install" on a desktop with no program for the installer (the offscreen platform opens no
// file): the user is told where the installer is instead of seeing nothing.
void tst_autoupdater::installWithoutAProgramSaysWhereTheInstallerIs()
{
    const QString path = ovTest::makeTempFolder(QStringLiteral("installer")) + QStringLiteral("/ORVI-2.8.1.run");
    QVERIFY(ovTest::writeFile(path, "installer"));
    ovAutoUpdater dialog;
    SeenBox seen;
    closeNextBox(seen);
    QVERIFY(!dialog.openInstaller(path));
    QCOMPARE(seen.title, QStringLiteral("Install"));
    QVERIFY2(seen.text.contains(path), qPrintable(seen.text));
}

void tst_autoupdater::quietStart()
{
    // Started by ORVI at every start-up: with no server set it ends at once and says nothing.
    setServers({}, {});
    QProcess updater;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    // What the program itself writes, not the leak report of an instrumented build.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    updater.setProcessEnvironment(environment);
    updater.start(QStringLiteral(UPDATER_BINARY), {QStringLiteral("ORVI-Kardo"), "2", "7", "900"});
    QVERIFY(updater.waitForFinished(30000));
    QCOMPARE(updater.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(updater.readAllStandardError()), QString());
    QCOMPARE(QString::fromLocal8Bit(updater.readAllStandardOutput()), QString());
}

void tst_autoupdater::endsWithTheProgramThatStartedIt_data()
{
    QTest::addColumn<QString>("parentNamed");
    QTest::addColumn<bool>("parentGoneFirst");
    QTest::newRow("parent named") << "$$" << false;
    QTest::newRow("parent found") << "" << false;
    // The program named as parent is not the one it runs under: that one has gone already.
    QTest::newRow("parent gone before the start") << QString::number(QCoreApplication::applicationPid()) << true;
}

// The check waits on a server that drips a byte now and then, far within its bound, when the
// program that started it ends (as ORVI does at quit, or by a crash): the checker ends with it.
void tst_autoupdater::endsWithTheProgramThatStartedIt()
{
    QFETCH(QString, parentNamed);
    QFETCH(bool, parentGoneFirst);
    // Orphans come to this test, which can then tell when they end.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    DrippingServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    {
        // Where the program reads its settings (this test's own go to Qt's test folder).
        QSettings settings(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KELM/ovAutoUpdater.conf"),
                           QSettings::IniFormat);
        settings.setValue(
            QStringLiteral("DescriptionUrls"),
            QStringList{QStringLiteral("http://127.0.0.1:%1/updates/autoupdate.xml").arg(server.serverPort())});
        settings.setValue(QStringLiteral("CheckTimeLimitMs"), 24 * 3600 * 1000);
    }
    // A stand-in for ORVI: starts the checker as ORVI does, tells its process ID and stays.
    QProcess parent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    environment.remove(QStringLiteral("ORVI_PARENT_PID"));
    parent.setProcessEnvironment(environment);
    const QString named = parentNamed.isEmpty() ? QString() : QStringLiteral("ORVI_PARENT_PID=") + parentNamed + " ";
    parent.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  named + QStringLiteral("\"$0\" ORVI-Kardo 2 7 900 & echo $!; exec sleep 100000"),
                  QStringLiteral(UPDATER_BINARY)});
    QVERIFY(parent.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(parent.canReadLine(), 30000);
    const pid_t checker = pid_t(parent.readLine().trimmed().toLongLong());
    QVERIFY(checker > 1);
    int status = 0;
    bool reaped = false;
    if (parentGoneFirst)
    {
        // It ends by itself, its parent still running.
        QTRY_VERIFY_WITH_TIMEOUT(hasEnded(checker, status, reaped), 60000);
        QCOMPARE(parent.state(), QProcess::Running);
        QVERIFY(server.findChildren<QTcpSocket*>().isEmpty());
        parent.kill();
        QVERIFY(parent.waitForFinished(30000));
        return;
    }
    // The checker has asked the server: it is waiting on the drip, with a day left of its bound.
    QTRY_VERIFY_WITH_TIMEOUT(!server.findChildren<QTcpSocket*>().isEmpty(), 60000);
    QVERIFY(!hasEnded(checker, status, reaped));
    parent.kill();
    QVERIFY(parent.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(hasEnded(checker, status, reaped), 60000);
    if (reaped)
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

OV_TEST_MAIN(tst_autoupdater)
#include "tst_autoupdater.moc"
