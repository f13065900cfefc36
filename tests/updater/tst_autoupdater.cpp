// The update checker's window: its pictures, the boxes that send the user to the web site when
// no update server can be reached (saying why, in ORVI's language), a download that fails and
// says why with its bar stopped, and a start that writes nothing to the terminal.
#include "ovTestSupport.h"

#include "base/ovSideLanguage.h"
#include "platform/ovUpdateChecker.h"
#include "updater/ovAutoUpdater.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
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
    QString informative;
    QString details;
    bool hadParent = false;
};

// Answers each request as the test tells it, on the raw socket.
class ScriptedServer : public QTcpServer
{
public:
    std::function<void(QTcpSocket*, const QByteArray& request)> answer;
    int requests = 0;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request]() {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            ++requests;
            const QByteArray whole = *request;
            request->clear();
            if (answer)
                answer(socket, whole);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

QByteArray descriptionOf(const QByteArray& installer)
{
    return "<ORVI><ORVI-Kardo><Publish>1</Publish><AppVersion>2.8.1</AppVersion><ChangeLogs>notes</ChangeLogs>"
           "<Filename>ORVI-2.8.1.run</Filename><SHA256>" +
           QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() + "</SHA256></ORVI-Kardo></ORVI>";
}

// In the language of a side program started while ORVI speaks `language`.
struct Speaking
{
    explicit Speaking(const QString& language)
    {
        QSettings orvi(QStringLiteral("KELM"), QStringLiteral("ORVI"));
        orvi.setValue(QStringLiteral("SoftwareLanguage"), language);
        orvi.sync();
        ovAutoUpdater::speakOrviLanguage();
    }
    ~Speaking()
    {
        QSettings(QStringLiteral("KELM"), QStringLiteral("ORVI")).remove(QStringLiteral("SoftwareLanguage"));
        ovSideLanguage::install(QStringLiteral("English"));
    }
};

QString dialogText(const char* text)
{
    return QCoreApplication::translate("ovAutoUpdater", text);
}

QString checkerText(const char* text)
{
    return QCoreApplication::translate("ovUpdateChecker", text);
}

// The bar of a download that ended: standing still, not busy.
bool barStopped(const ovAutoUpdater& dialog)
{
    auto* bar = dialog.findChild<QProgressBar*>();
    return bar && bar->maximum() > bar->minimum() && bar->value() <= bar->minimum();
}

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
        seen.informative = box->informativeText();
        seen.details = box->detailedText();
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
    void failedCheckSaysWhy_data();
    void failedCheckSaysWhy();
    void failedDownloadSaysWhy_data();
    void failedDownloadSaysWhy();
    void installerGoesToItsFileAsItComes();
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

void tst_autoupdater::failedCheckSaysWhy_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("cause");
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Korean")})
    {
        QTest::newRow(qPrintable(language + QStringLiteral(", refused")))
            << language << "refuses"
            << "The update server refused the connection.";
        QTest::newRow(qPrintable(language + QStringLiteral(", no answer")))
            << language << "never answers"
            << "The update server did not answer within %1 s.";
        QTest::newRow(qPrintable(language + QStringLiteral(", endless redirects")))
            << language << "redirects"
            << "The update server sent the request on from address to address without end.";
    }
}

// No update server to be had: the box sends the user to the web site in ORVI's language and says
// why, with what each address answered in the details.
void tst_autoupdater::failedCheckSaysWhy()
{
    QFETCH(QString, language);
    QFETCH(QString, server);
    QFETCH(QString, cause);
    Speaking speaking(language);
    ScriptedServer scripted;
    QVERIFY(scripted.listen(QHostAddress::LocalHost));
    quint16 port = scripted.serverPort();
    if (server == QLatin1String("refuses"))
        port = closedPort();
    else if (server == QLatin1String("redirects"))
        scripted.answer = [](QTcpSocket* socket, const QByteArray& request) {
            const QByteArray path = request.split(' ').value(1);
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + path + "x\r\nContent-Length: 0\r\n\r\n");
        };
    const QList<QUrl> urls{QUrl(QStringLiteral("http://127.0.0.1:%1/orvi/updates/autoupdate.xml").arg(port)),
                           QUrl(QStringLiteral("http://localhost:%1/updates/autoupdate.xml").arg(port))};
    ovAutoUpdater dialog;
    dialog.checker()->setDescriptionUrls(urls);
    // Short where the wait is the point; ample where it is not, for a loaded machine.
    dialog.checker()->setTimeoutMs(server == QLatin1String("never answers") ? 300 : 20000);
    // The check's end would end this program's event loop, and with it every later box.
    QObject::disconnect(dialog.checker(), &ovUpdateChecker::sigChecked, &dialog, nullptr);
    QSignalSpy checked(dialog.checker(), &ovUpdateChecker::sigChecked);
    SeenBox seen;
    closeNextBox(seen);
    dialog.startCheck(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_VERIFY_WITH_TIMEOUT(checked.size() == 1, 30000);
    QTRY_VERIFY(!seen.title.isEmpty());
    QCOMPARE(seen.title, dialogText("Check Update Failed"));
    QCOMPARE(seen.text,
             dialogText("Please goto ") + QStringLiteral("localhost") + dialogText(" to get latest version"));
    const auto withCount = [](QString text) { return text.contains(QLatin1String("%1")) ? text.arg(1) : text; };
    QCOMPARE(seen.informative, withCount(checkerText(qPrintable(cause))));
    for (const QUrl& url : urls)
        QVERIFY2(seen.details.contains(url.toDisplayString()), qPrintable(seen.details));
    if (language != QLatin1String("English"))
        QVERIFY2(seen.title != QLatin1String("Check Update Failed") && seen.informative != withCount(cause),
                 qPrintable(seen.title + QLatin1Char('/') + seen.informative));
}

void tst_autoupdater::failedDownloadSaysWhy_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("cause");
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Japanese")})
    {
        QTest::newRow(qPrintable(language + QStringLiteral(", declares 10 GiB")))
            << language << "huge"
            << "The installer is %1 GB, more than the %2 GB an installer may have; it was not downloaded.";
        QTest::newRow(qPrintable(language + QStringLiteral(", cut short")))
            << language << "cut"
            << "The download ended after %1 bytes, before the installer was whole.";
        QTest::newRow(qPrintable(language + QStringLiteral(", stops sending")))
            << language << "stalls"
            << "The download server did not send anything for %1 s.";
        QTest::newRow(qPrintable(language + QStringLiteral(", another installer")))
            << language << "tampered"
            << "The installer does not carry the published SHA-256; it was not kept.";
    }
}

// The offer is made; the download then fails in one of the ways a server can fail it. The box
// says why in ORVI's language, the bar stops, and the user can try again.
void tst_autoupdater::failedDownloadSaysWhy()
{
    QFETCH(QString, language);
    QFETCH(QString, server);
    QFETCH(QString, cause);
    Speaking speaking(language);
    const QByteArray installer(256 * 1024, 'i');
    const qint64 cutAt = 64 * 1024;
    ScriptedServer scripted;
    scripted.answer = [&](QTcpSocket* socket, const QByteArray& request) {
        if (request.contains("autoupdate.xml"))
        {
            const QByteArray body = descriptionOf(installer);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            return;
        }
        if (server == QLatin1String("huge"))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(qint64(10) << 30) + "\r\n\r\n");
        else if (server == QLatin1String("cut"))
        {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(installer.size()) + "\r\n\r\n" +
                          installer.left(int(cutAt)));
            socket->disconnectFromHost();
        }
        else if (server == QLatin1String("stalls"))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(installer.size()) + "\r\n\r\n" +
                          installer.left(int(cutAt)));
        else
        {
            const QByteArray other(installer.size(), 'o');
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(other.size()) + "\r\n\r\n" +
                          other);
        }
    };
    QVERIFY(scripted.listen(QHostAddress::LocalHost));
    const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(scripted.serverPort()));
    ovAutoUpdater dialog;
    dialog.checker()->setDescriptionUrls({QUrl(base.toString() + QStringLiteral("/updates/autoupdate.xml"))});
    dialog.checker()->setDownloadBases({base});
    dialog.checker()->setTimeoutMs(1000);
    QSignalSpy checked(dialog.checker(), &ovUpdateChecker::sigChecked);
    dialog.startCheck(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_VERIFY_WITH_TIMEOUT(checked.size() == 1, 30000);
    QVERIFY(checked.first().first().toBool());
    QTRY_VERIFY(dialog.isVisible());

    QPushButton* download = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == dialogText("Download"))
            download = button;
    QVERIFY(download);
    QSignalSpy failed(dialog.checker(), &ovUpdateChecker::sigDownloadFailed);
    SeenBox seen;
    closeNextBox(seen);
    QTest::mouseClick(download, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.title.isEmpty(), 30000);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(seen.title, dialogText("Update"));
    QCOMPARE(seen.text, dialogText("The new version could not be downloaded."));
    const auto withNumbers = [&](const QString& text) {
        if (server == QLatin1String("huge"))
            return text.arg(QStringLiteral("10.0"), QStringLiteral("2.0"));
        if (server == QLatin1String("cut"))
            return text.arg(cutAt);
        if (server == QLatin1String("stalls"))
            return text.arg(1);
        return text;
    };
    QCOMPARE(seen.informative, withNumbers(checkerText(qPrintable(cause))));
    QVERIFY2(seen.details.contains(base.toDisplayString()), qPrintable(seen.details));
    if (language != QLatin1String("English"))
        QVERIFY2(seen.informative != withNumbers(cause), qPrintable(seen.informative));
    QVERIFY(barStopped(dialog));
    QCOMPARE(download->text(), dialogText("Download"));
    QVERIFY(dialog.checker()->downloadedFile().isEmpty());
}

// The installer is written to its file as it comes: half of it sent, the rest held back, the
// file holds that half already; nothing of it waits whole in memory.
void tst_autoupdater::installerGoesToItsFileAsItComes()
{
    const QByteArray installer(8 << 20, 'i');
    const int half = installer.size() / 2;
    QPointer<QTcpSocket> downloading;
    ScriptedServer scripted;
    scripted.answer = [&](QTcpSocket* socket, const QByteArray& request) {
        if (request.contains("autoupdate.xml"))
        {
            const QByteArray body = descriptionOf(installer);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            return;
        }
        downloading = socket;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(installer.size()) + "\r\n\r\n" +
                      installer.left(half));
    };
    QVERIFY(scripted.listen(QHostAddress::LocalHost));
    const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(scripted.serverPort()));
    ovUpdateChecker checker;
    checker.setDescriptionUrls({QUrl(base.toString() + QStringLiteral("/updates/autoupdate.xml"))});
    checker.setDownloadBases({base});
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_VERIFY_WITH_TIMEOUT(checked.size() == 1, 30000);
    QVERIFY(checked.first().first().toBool());
    QSignalSpy downloaded(&checker, &ovUpdateChecker::sigDownloaded);
    QSignalSpy progress(&checker, &ovUpdateChecker::sigProgress);
    checker.download();
    // The file being written may have no name yet (an unnamed temporary file until it is
    // whole): it is found among this process's open files.
    const auto written = [] {
        qint64 bytes = 0;
        const QString folder = QFileInfo(ovUpdateChecker::installersFolder()).canonicalFilePath();
        QDirIterator files(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        while (files.hasNext())
        {
            const QFileInfo open(files.next());
            if (!folder.isEmpty() && open.symLinkTarget().startsWith(folder))
                bytes = std::max(bytes, open.size());
        }
        return bytes;
    };
    // Some reading buffers may still hold the last pieces; most of the half is in the file.
    QTRY_VERIFY_WITH_TIMEOUT(written() >= half / 2, 30000);
    QVERIFY(downloaded.isEmpty());
    QVERIFY(downloading);
    downloading->write(installer.mid(half));
    QTRY_COMPARE_WITH_TIMEOUT(downloaded.size(), 1, 30000);
    QFile file(checker.downloadedFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), qint64(installer.size()));
    QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(installer, QCryptographicHash::Sha256));
    QVERIFY(!progress.isEmpty());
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
