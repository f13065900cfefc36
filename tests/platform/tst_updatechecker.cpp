// The update checker against a small HTTP server of the test's own: an offer from the second
// description address, a download kept only with the published SHA-256 in a private folder, and
// no offer for an installer name that leaves the folder.
#include "ovTestSupport.h"

#include "platform/ovUpdateChecker.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/time.h>

namespace {
// Answers GET requests from a table of paths; 404 for the rest.
class TinyHttpServer : public QTcpServer
{
public:
    QHash<QByteArray, QByteArray> files;
    QList<QByteArray> requested;
    // With a certificate and key the server speaks HTTPS.
    QSslCertificate certificate;
    QSslKey key;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        if (!certificate.isNull())
        {
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
        }
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            const QByteArray request = socket->readAll();
            const QByteArray path = request.split(' ').value(1);
            requested << path;
            const bool known = files.contains(path);
            const QByteArray body = known ? files.value(path) : QByteArray("missing");
            socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                          QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// Answers with the start of a description larger than the limit, then sends nothing more and
// keeps the connection open: only a client that counts what it reads stops there.
class StallingServer : public QTcpServer
{
public:
    qint64 declared = 0; // a Content-Length of this, when not 0
    qint64 sent = 0;     // this much of the body is written, then nothing

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            socket->readAll();
            QByteArray head = "HTTP/1.1 200 OK\r\n";
            if (declared)
                head += "Content-Length: " + QByteArray::number(declared) + "\r\n";
            QByteArray body("<ORVI><ORVI-Kardo><Publish>1</Publish><ChangeLogs>");
            body += QByteArray(int(sent) - body.size(), 'x');
            socket->write(head + "\r\n" + body);
        });
    }
};

// Takes the request and answers a byte at a time, one every `intervalMs`, never ending: a check
// that waits only for silence waits for ever.
class DrippingServer : public QTcpServer
{
public:
    int intervalMs = 100;
    int connections = 0;

protected:
    void incomingConnection(qintptr handle) override
    {
        ++connections;
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        auto* drip = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n<ORVI><ORVI-Kardo><ChangeLogs>";
        connect(drip, &QTimer::timeout, socket, [socket, sent, answer]() {
            socket->write(*sent < answer.size() ? answer.mid(*sent, 1) : QByteArray("x"));
            ++*sent;
        });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, drip, this]() {
            socket->readAll();
            if (!drip->isActive())
                drip->start(intervalMs);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

QByteArray description(const QByteArray& file, const QByteArray& hash)
{
    return "<ORVI><ORVI-Kardo><Publish>1</Publish><AppVersion>2.8.1</AppVersion><ChangeLogs>notes</ChangeLogs>"
           "<Filename>" +
           file + "</Filename><SHA256>" + hash + "</SHA256></ORVI-Kardo></ORVI>";
}
} // namespace

class tst_UpdateChecker : public QObject
{
    Q_OBJECT
private slots:
    void offersAndDownloadsAVerifiedInstaller();
    void oldInstallersRemovedAtALaterStart();
    void refusesAnInstallerWithAnotherHash();
    void refusesAFileNameLeavingTheFolder();
    void endsOnlyAnOrviProcess();
    void checksHttpsCertificates();
    void stopsReadingAnOversizedDescription_data();
    void stopsReadingAnOversizedDescription();
    void silentServerTimesOut();
    void drippingServerEndsTheCheck_data();
    void drippingServerEndsTheCheck();

private:
    void serve(TinyHttpServer& server, ovUpdateChecker& checker)
    {
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        // The first address has no description: the second one is asked.
        checker.setDescriptionUrls(
            {QUrl(base + "/orvi/updates/autoupdate.xml"), QUrl(base + "/updates/autoupdate.xml")});
        checker.setDownloadBases({QUrl(base + "/primary"), QUrl(base)});
    }
};

void tst_UpdateChecker::offersAndDownloadsAVerifiedInstaller()
{
    const QByteArray installer(300000, 'i');
    TinyHttpServer server;
    server.files.insert(
        "/updates/autoupdate.xml",
        description("ORVI-2.8.1.run", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()));
    server.files.insert("/updates/ORVI-2.8.1.run", installer);
    auto owned = std::make_unique<ovUpdateChecker>();
    ovUpdateChecker& checker = *owned;
    serve(server, checker);
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QVERIFY(checked.wait(10000));
    QVERIFY(checked.first().first().toBool());
    QCOMPARE(checker.offer().changeLogs, QStringLiteral("notes"));
    // Installed is newer: no offer.
    checker.check(QStringLiteral("ORVI-Kardo"), 2, 9, 0);
    QVERIFY(checked.wait(10000));
    QVERIFY(!checked.last().first().toBool());

    checker.check(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QVERIFY(checked.wait(10000));
    QSignalSpy downloaded(&checker, &ovUpdateChecker::sigDownloaded);
    checker.download();
    QVERIFY(downloaded.wait(10000));
    const QString path = downloaded.first().first().toString();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("ORVI-2.8.1.run"));
    // A private folder of the checker's own, readable by the owner only.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    QVERIFY(server.requested.contains("/primary/updates/ORVI-2.8.1.run"));

    // Install opens the installer as the program ends: it is still there after the checker and
    // everything of the program's has gone, in the user's cache.
    owned.reset();
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/installers/"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), installer);
    QVERIFY(file.permissions() & QFile::ExeOwner);
}

// Installers of earlier runs are removed at a later start once they are a day old; a recent
// one (perhaps still installing) stays.
void tst_UpdateChecker::oldInstallersRemovedAtALaterStart()
{
    const QString base = ovUpdateChecker::installersFolder();
    const QString oldFolder = base + "/installer-old";
    const QString newFolder = base + "/installer-new";
    QVERIFY(ovTest::writeFile(oldFolder + "/ORVI-2.0.run", "old"));
    QVERIFY(ovTest::writeFile(newFolder + "/ORVI-2.1.run", "new"));
    const qint64 twoDaysAgo = QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600;
    const timeval times[2] = {{time_t(twoDaysAgo), 0}, {time_t(twoDaysAgo), 0}};
    QCOMPARE(::utimes(QFile::encodeName(oldFolder).constData(), times), 0);
    {
        ovUpdateChecker checker;
    }
    QVERIFY(!QFileInfo::exists(oldFolder));
    QVERIFY(QFileInfo::exists(newFolder + "/ORVI-2.1.run"));
}

void tst_UpdateChecker::refusesAnInstallerWithAnotherHash()
{
    TinyHttpServer server;
    server.files.insert(
        "/updates/autoupdate.xml",
        description("ORVI.run", QCryptographicHash::hash("genuine", QCryptographicHash::Sha256).toHex()));
    server.files.insert("/updates/ORVI.run", "tampered");
    ovUpdateChecker checker;
    serve(server, checker);
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 1, 0, 0);
    QVERIFY(checked.wait(10000));
    QVERIFY(checked.first().first().toBool());
    QSignalSpy failed(&checker, &ovUpdateChecker::sigDownloadFailed);
    QSignalSpy downloaded(&checker, &ovUpdateChecker::sigDownloaded);
    checker.download();
    QVERIFY(failed.wait(10000));
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("SHA-256")));
    QCOMPARE(downloaded.count(), 0);
    QVERIFY(checker.downloadedFile().isEmpty());
}

void tst_UpdateChecker::refusesAFileNameLeavingTheFolder()
{
    TinyHttpServer server;
    server.files.insert(
        "/updates/autoupdate.xml",
        description("../../.profile", QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex()));
    ovUpdateChecker checker;
    serve(server, checker);
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 1, 0, 0);
    QVERIFY(checked.wait(10000));
    QVERIFY(!checked.first().first().toBool());
    checker.download();
    for (const QByteArray& path : qAsConst(server.requested))
        QVERIFY2(!path.contains(".profile"), path.constData());
}

void tst_UpdateChecker::endsOnlyAnOrviProcess()
{
    // This test process is not ORVI: it is never signalled.
    QVERIFY(!ovEndOrviProcess(QCoreApplication::applicationPid(), 10));
    QVERIFY(!ovEndOrviProcess(1, 10));
    QVERIFY(!ovEndOrviProcess(0, 10));
}

void tst_UpdateChecker::checksHttpsCertificates()
{
    if (!QSslSocket::supportsSsl() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("no TLS support or no openssl tool");
    // A self-signed certificate for 127.0.0.1, made for this test.
    const QString dir = ovTest::makeTempFolder();
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    QFile certFile(dir + "/cert.pem"), keyFile(dir + "/key.pem");
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    TinyHttpServer server;
    server.certificate = QSslCertificate(&certFile, QSsl::Pem);
    server.key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    QVERIFY(!server.certificate.isNull() && !server.key.isNull());
    server.files.insert("/updates/autoupdate.xml",
                        description("ORVI.run", QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex()));
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/updates/autoupdate.xml").arg(server.serverPort()));

    // Not signed by a trusted authority: the description is not taken.
    {
        ovUpdateChecker checker;
        checker.setDescriptionUrls({url});
        QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
        checker.check(QStringLiteral("ORVI-Kardo"), 1, 0, 0);
        QVERIFY(checked.wait(10000));
        QVERIFY(!checked.first().first().toBool());
    }
    // Trusted: offered.
    {
        ovUpdateChecker checker;
        checker.setDescriptionUrls({url});
        checker.setCaCertificates({server.certificate});
        QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
        checker.check(QStringLiteral("ORVI-Kardo"), 1, 0, 0);
        QVERIFY(checked.wait(10000));
        QVERIFY(checked.first().first().toBool());
    }
}

void tst_UpdateChecker::stopsReadingAnOversizedDescription_data()
{
    QTest::addColumn<qint64>("declared");
    QTest::newRow("declared length") << (qint64(50) << 20);
    QTest::newRow("no length") << qint64(0);
}

// A description is at most 1 MB, and the limit holds while it is read: the first byte over it
// ends the check, whatever the server does next (here: nothing, with the connection open).
// Checked only by the progress reports that Qt sends at intervals, a fast server got the whole
// of a 50 MB description read.
void tst_UpdateChecker::stopsReadingAnOversizedDescription()
{
    QFETCH(qint64, declared);
    StallingServer server;
    server.declared = declared;
    server.sent = (qint64(1) << 20) + 4096;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ovUpdateChecker checker;
    checker.setDescriptionUrls(
        {QUrl(QStringLiteral("http://127.0.0.1:%1/updates/autoupdate.xml").arg(server.serverPort()))});
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 1, 0, 0);
    QVERIFY(checked.wait(10000));
    QVERIFY(!checked.first().first().toBool());
    QVERIFY2(checked.first().at(1).toString().contains(QStringLiteral("larger than")),
             qPrintable(checked.first().at(1).toString()));
}

// A server that takes the request and never answers: after the time-out the check ends as if no
// server could be reached, which sends the user to the web site.
void tst_UpdateChecker::silentServerTimesOut()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    ovUpdateChecker checker;
    checker.setTimeoutMs(300);
    checker.setDescriptionUrls(
        {QUrl(QStringLiteral("http://127.0.0.1:%1/orvi/updates/autoupdate.xml").arg(silent.serverPort())),
         QUrl(QStringLiteral("http://localhost:%1/updates/autoupdate.xml").arg(silent.serverPort()))});
    QSignalSpy unreachable(&checker, &ovUpdateChecker::sigCheckUnreachable);
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QVERIFY(checked.wait(10000));
    QVERIFY(!checked.first().first().toBool());
    QCOMPARE(unreachable.size(), 1);
    QCOMPARE(unreachable.first().first().toString(), QStringLiteral("localhost"));
}

void tst_UpdateChecker::drippingServerEndsTheCheck_data()
{
    QTest::addColumn<int>("addressMs");
    QTest::addColumn<int>("checkMs");
    QTest::addColumn<int>("addressesAsked");
    // Each bound is far longer than the time between two bytes: a bound started again at every
    // byte never ends.
    QTest::newRow("the whole check's bound") << 24 * 3600 * 1000 << 1500 << 1;
    QTest::newRow("each address's bound") << 800 << 24 * 3600 * 1000 << 2;
}

// A server that sends a byte every little while keeps neither an address nor the check alive:
// the check ends within its bounds as one that reached no server, which sends the user to the
// product's web site.
void tst_UpdateChecker::drippingServerEndsTheCheck()
{
    QFETCH(int, addressMs);
    QFETCH(int, checkMs);
    QFETCH(int, addressesAsked);
    DrippingServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ovUpdateChecker checker;
    checker.setTimeoutMs(addressMs);
    checker.setCheckTimeLimitMs(checkMs);
    checker.setDescriptionUrls(
        {QUrl(QStringLiteral("http://127.0.0.1:%1/orvi/updates/autoupdate.xml").arg(server.serverPort())),
         QUrl(QStringLiteral("http://localhost:%1/updates/autoupdate.xml").arg(server.serverPort()))});
    QSignalSpy unreachable(&checker, &ovUpdateChecker::sigCheckUnreachable);
    QSignalSpy checked(&checker, &ovUpdateChecker::sigChecked);
    checker.check(QStringLiteral("ORVI-Kardo"), 2, 7, 900);
    QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 120000);
    QVERIFY(!checked.first().first().toBool());
    QCOMPARE(unreachable.size(), 1);
    QCOMPARE(unreachable.first().first().toString(), QStringLiteral("localhost"));
    QCOMPARE(server.connections, addressesAsked);
    // Ended once: nothing more comes of the reply given up.
    QTest::qWait(300);
    QCOMPARE(checked.size(), 1);
}

OV_TEST_MAIN(tst_UpdateChecker)
#include "tst_updatechecker.moc"
