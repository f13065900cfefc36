// ORVI's remote-control server in the test process: requests sent over the loopback as a line's
// client sends them, every reply read back. Commands that need the board and void tabs are
// driven against the real program in tst_remoteprogram.
#include "ovFifoWatch.h"
#include "ovFileSizeLimit.h"
#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "storeFaults.h"

#include "base/ovExecutor.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovDatabase.h"
#include "database/ovStoreFile.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovDock_TemplatesPeers.h"
#include "image/ovImage.h"
#include "platform/ovKeeper.h"
#include "platform/ovProcessMemory.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"
#include "remote/VUDPServer.h"
#include "remote/ovSettingsUDP.h"
#include "reports/ovDialog_MrgReport.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovXlsxSheetReader.h"
#include "udpclient/ovUDPClient.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <opencv2/imgcodecs.hpp>

#include <xlsxwriter.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {
// A file written by a report writer stand-in.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A workbook of one sheet whose cell A1 holds the text.
bool writeWorkbook(const QString& path, const char* text)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    worksheet_write_string(workbook_add_worksheet(book, "Report"), 0, 0, text, nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

// What a request may add to the process's peak memory: a crafted file asked it for gigabytes.
constexpr long long kRequestGrowthKB = 100 * 1024;

// Starts a measure of the peak resident memory; growthKB() tells how far it rose since.
class PeakMeter
{
public:
    PeakMeter() : m_known(ovResetPeakResident()), m_start(now()) {}
    long long growthKB() const { return now() - m_start; }

private:
    long long now() const { return m_known ? ovProcessPeakResidentKB() : ovProcessResidentKB(); }
    bool m_known;
    long long m_start;
};

void closeNotices()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            box->close();
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, contents(QDir(folder).filePath(name)));
    return files;
}

// Template editing unlocked (administrator rights) or locked.
void setTemplatesUnlocked(bool unlocked)
{
    ovUserDatabase* users = ovUserDatabase::instance();
    if (!unlocked)
    {
        users->logOut();
        return;
    }
    if (!users->hasPassword())
        QVERIFY(users->setFirstPassword(QStringLiteral("line-test")));
    else if (!users->isAdministrator())
        QVERIFY(users->logIn(QStringLiteral("line-test")));
    QVERIFY(users->isAdministrator());
}

// The image manager's boxes, counted instead of shown.
class CountingPeers : public ovCore_ImageManagerPeers
{
public:
    int boxes = 0;
    void warningBox(const QString&, const QString&) override { ++boxes; }
};

// The drop counter the kernel keeps for the UDP socket with this inode (the last column of its
// line in /proc/net/udp): datagrams it threw away because the socket's buffer was full. -1 when
// the socket is not listed.
qint64 socketDrops(quint64 inode)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (inode == 0 || !table.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i)
    {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() >= 13 && fields.at(9).toULongLong() == inode)
            return fields.last().toLongLong();
    }
    return -1;
}

// A line's reply port read on a thread of its own: it takes every reply while the test holds
// the window's thread, so none is lost on the test's side.
class ReplyCollector
{
public:
    ~ReplyCollector()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool open()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int buffer = 16 << 20;
        if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof local;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
            return false;
        m_port = ntohs(local.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }
    quint16 port() const { return m_port; }
    quint64 inode() const
    {
        struct stat st;
        return ::fstat(m_fd, &st) == 0 ? quint64(st.st_ino) : 0;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_replies.size();
    }
    QList<ovRemote::Reply> replies() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_replies;
    }

private:
    void run()
    {
        std::vector<char> buffer(65536);
        while (!m_stop)
        {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t size = ::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            ovRemote::Reply reply;
            if (size > 0 && ovRemote::decodeReply(QByteArray(buffer.data(), int(size)), &reply))
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_replies.append(reply);
            }
        }
    }

    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<ovRemote::Reply> m_replies;
};
} // namespace

class tst_udpserver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void frameAndUnknownCommands();
    void junkIsDroppedAndLoggedOncePerKind();
    void otherUserOnOurPortIsRefused();
    void oneRequestAtATime();
    void burstWhileTheWindowIsHeldIsAllAnswered();
    void testClientScriptIsAllAnswered();
    void addImageWhoseReplyCannotFitIsRefused_data();
    void addImageWhoseReplyCannotFitIsRefused();
    void imagesAndQueries();
    void calibration_data();
    void calibration();
    void feedback_data();
    void feedback();
    void statisticsWithoutDatabase();
    void resultsNeitherWrittenNorKeptAreNotAcknowledged();
    void outputPathsAreChecked_data();
    void outputPathsAreChecked();
    void templateFolderIsChecked();
    void templateFolderNotSavedIsAFailure();
    void templateNamesWaitForTheLibrary();
    void pipeSwappedForTheIndexIsNeverOpened();
    void addImageNamingAPipeIsRefused();
    void reportsAnswerWhatWasWritten();
    void reportRewrittenAtOnceIsWritten();
    void failedMergeKeepsTheTarget();
    void templateOfTooManyToolsIsRefusedOnce();
    void replyTooLongForADatagram();
    void verdictTexts_data();
    void verdictTexts();
    void returnStringsDialog();
    void startOnlyOnce();
    void memoryShortageIsAnsweredWithoutWaiting_data();
    void memoryShortageIsAnsweredWithoutWaiting();
    void craftedPicturesAreAnsweredWithinTheGuard_data();
    void craftedPicturesAreAnsweredWithinTheGuard();
    void lazilyListedPicturesAreWeighedWhenShown();
    void cutPicturesAreNeverJudged();
    void damagedPicturesAreRefused_data();
    void damagedPicturesAreRefused();
    void heldPicturesAreAdded();
    void requestsNeverRemoveTemplates_data();
    void requestsNeverRemoveTemplates();
    void templateWhoseFilesAreGoneIsAnsweredAsMissing();

private:
    ovRemote::Reply request(quint16 command, const QString& payload, bool* answered = nullptr)
    {
        return m_line.request(command, payload, 10000, answered);
    }
    QString image(const QString& name);

    VUDPServer* m_server = nullptr;
    ovTest::RemoteLine m_line;
    QString m_folder;
};

void tst_udpserver::initTestCase()
{
    // About memory: the guard as shipped where a test sets none.
    ovTest::guardAsShipped();
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_server = new VUDPServer(this);
    QVERIFY(m_server->start());
    QVERIFY(m_server->isListening());
    m_folder = ovTest::makeTempFolder(QStringLiteral("remote"));
}

void tst_udpserver::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

void tst_udpserver::cleanup()
{
    ovCore_ImageManager::HandOffs& hooks = ovCore_ImageManager::handOffs();
    hooks.exportPdf = nullptr;
    hooks.exportPdfAside = nullptr;
    hooks.exportCsv = nullptr;
    hooks.exportExcel = nullptr;
    hooks.integrateReports = nullptr;
    hooks.setManualGoodOrNG = nullptr;
    hooks.updateStatisticsTables = nullptr;
    m_line.dropReplies();
}

void tst_udpserver::cleanupTestCase()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    // The program's end, as the window's closing ends it: every worker (the settings' saver among
    // them) ended in the executor's order before the application goes, never beside its teardown.
    ovExecutor::instance()->shutdown();
}

QString tst_udpserver::image(const QString& name)
{
    const QString path = m_folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        cv::imwrite(QFile::encodeName(path).toStdString(), ovTest::makeRamp(40, 60, CV_8UC1, 10, 240));
    return path;
}

void tst_udpserver::frameAndUnknownCommands()
{
    const ovRemote::Reply version = request(ovRemote::GetVersion, QString());
    QCOMPARE(version.result, quint16(0));
    QCOMPARE(version.text, QStringLiteral("2.7.%1").arg(ovCore_ImageManager::buildNumber()));
    for (quint16 code : {quint16(111), quint16(201), quint16(0), quint16(65535)})
    {
        const ovRemote::Reply reply = request(code, QStringLiteral("x"));
        QCOMPARE(reply.result, quint16(ovRemote::ErrCommandNotSupported));
        QVERIFY(reply.text.isEmpty());
    }
    // The remote-task flag is down again once a request is answered.
    QVERIFY(!ovCore_ImageManager::instance()->isRemoteTaskRunning());
}

void tst_udpserver::junkIsDroppedAndLoggedOncePerKind()
{
    ovLogCatcher log;
    const int before = log.texts.size();
    QByteArray badLength = ovRemote::encodeRequest(1, 200, "abc");
    badLength[12] = 50;
    const QList<QByteArray> junk{QByteArray("ORV"), QByteArray("ORVIabc"), ovRemote::encodeRequest(1, 200, "").left(12),
                                 QByteArray("HTTP/1.1 200 OK\r\n"), badLength};
    for (int i = 0; i < 10000; ++i)
    {
        m_line.client().writeDatagram(junk.at(i % junk.size()), QHostAddress::LocalHost, m_line.serverPort());
        if (i % 50 == 49)
            QTest::qWait(1); // the loopback queue is finite: let the server read them all
    }
    QTRY_COMPARE(m_server->droppedCount(VUDPServer::Drop::Short) +
                     m_server->droppedCount(VUDPServer::Drop::ForeignMagic) +
                     m_server->droppedCount(VUDPServer::Drop::BadLength),
                 10000);
    const ovRemote::Reply reply = request(ovRemote::GetVersion, QString());
    QCOMPARE(reply.result, quint16(0));
    QVERIFY(reply.text.startsWith(QStringLiteral("2.7.")));
    // Nothing but that one reply came back.
    QVERIFY(!m_line.replies().hasPendingDatagrams());
    QVERIFY(m_server->droppedCount(VUDPServer::Drop::Short) > 0);
    QVERIFY(m_server->droppedCount(VUDPServer::Drop::ForeignMagic) > 0);
    QVERIFY(m_server->droppedCount(VUDPServer::Drop::BadLength) > 0);
    int dropLines = 0;
    for (int i = before; i < log.texts.size(); ++i)
        if (log.texts.at(i).startsWith(QStringLiteral("[UDP] Dropped")))
            ++dropLines;
    QCOMPARE(dropLines, 3);
}

void tst_udpserver::otherUserOnOurPortIsRefused()
{
    // Another user binds 127.0.0.2 on the port of our own server socket and asks for our version:
    // the request must be dropped as foreign, not answered.
    if (::geteuid() != 0)
        QSKIP("a socket of another user can only be made here when the test runs as root");
    const int previous = ::setfsuid(65534); // the new socket belongs to nobody
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ::setfsuid(previous);
    QVERIFY(fd >= 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(0x7F000002);
    local.sin_port = htons(m_line.serverPort());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        ::close(fd);
        QSKIP("127.0.0.2 cannot be bound here");
    }
    const int before = m_server->droppedCount(VUDPServer::Drop::ForeignSender);
    const QByteArray datagram = ovRemote::encodeRequest(4242, ovRemote::GetVersion, QByteArray());
    sockaddr_in server = local;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr*>(&server),
                      sizeof server),
             ssize_t(datagram.size()));
    QTRY_COMPARE(m_server->droppedCount(VUDPServer::Drop::ForeignSender), before + 1);
    QTest::qWait(50);
    QVERIFY(!m_line.replies().hasPendingDatagrams());
    ::close(fd);
    // Our own requests still pass.
    QCOMPARE(request(ovRemote::GetVersion, QString()).result, quint16(0));
}

void tst_udpserver::oneRequestAtATime()
{
    // A report writer that lets the event loop run for a while, as writers with progress do. A
    // "Remove All Image" sent meanwhile must wait for the report's reply: run inside it, it would
    // delete the images being reported.
    const QString first = image(QStringLiteral("a.png"));
    QCOMPARE(request(ovRemote::AddImage, first).result, quint16(0));
    int imagesSeenByWriter = -1;
    ovCore_ImageManager::handOffs().exportCsv = [&](const QList<ovImage*>& images, const QString& path) {
        QTest::qWait(400);
        imagesSeenByWriter = ovCore_ImageManager::instance()->allImages().size();
        return !images.isEmpty() && writeText(path, "id\n");
    };
    const QString report = m_folder + QStringLiteral("/wait.csv");
    m_line.client().writeDatagram(
        ovRemote::encodeRequest(501, ovRemote::GenerateReport, ovRemote::encodePayload(report)),
        QHostAddress::LocalHost, m_line.serverPort());
    m_line.client().writeDatagram(ovRemote::encodeRequest(502, ovRemote::RemoveAllImages, QByteArray()),
                                  QHostAddress::LocalHost, m_line.serverPort());
    QList<ovRemote::Reply> replies;
    QElapsedTimer clock;
    clock.start();
    while (replies.size() < 2 && clock.elapsed() < 10000)
    {
        QTest::qWait(5);
        while (m_line.replies().hasPendingDatagrams())
        {
            ovRemote::Reply reply;
            if (ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply))
                replies << reply;
        }
    }
    QCOMPARE(replies.size(), 2);
    QCOMPARE(int(replies.at(0).id), 501);
    QCOMPARE(replies.at(0).result, quint16(0));
    QCOMPARE(int(replies.at(1).id), 502);
    QCOMPARE(imagesSeenByWriter, 1);
    QVERIFY(ovCore_ImageManager::instance()->allImages().isEmpty());
}

void tst_udpserver::burstWhileTheWindowIsHeldIsAllAnswered()
{
    // A server of its own, whose replies a thread of the test reads.
    ReplyCollector collector;
    QVERIFY(collector.open());
    const quint16 port = ovTest::freeUdpPort();
    ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ServerPort"), port);
    ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ReplyPort"), collector.port());
    VUDPServer server;
    const bool started = server.start();
    m_line.serveFromSettings();
    QVERIFY(started);
    constexpr int kWaiting = 64;
    server.setQueueLimit(kWaiting);
    const qint64 dropsBefore = socketDrops(server.socketInode());
    QVERIFY(dropsBefore >= 0);
    ovLogCatcher log;

    // More requests than the socket's buffer could hold, sent while the window's thread is held:
    // the test itself runs on it and lets no event through until every datagram was read. Sent in
    // parts, each well within the buffer, so the test never loses one on its own account.
    const int burst = 5 * VUDPServer::kSocketBuffer / 1024;
    QUdpSocket sender;
    QElapsedTimer deadline;
    deadline.start();
    int sent = 0;
    while (sent < burst && deadline.elapsed() < 120000)
    {
        for (int i = 0; i < 100 && sent < burst; ++i)
        {
            ++sent;
            QCOMPARE(sender.writeDatagram(ovRemote::encodeRequest(quint16(sent), ovRemote::GetVersion, QByteArray()),
                                          QHostAddress::LocalHost, port),
                     qint64(ovRemote::kHeaderSize));
        }
        while (server.receivedCount() < sent && deadline.elapsed() < 120000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCOMPARE(server.receivedCount(), qint64(burst));
    // The first ones wait for the window; each one after them was answered busy at once.
    QCOMPARE(server.queuedCount(), kWaiting);
    QCOMPARE(server.busyCount(), qint64(burst - kWaiting));
    // Still held: only those answers have come so far.
    while (collector.count() < burst - kWaiting && deadline.elapsed() < 120000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QCOMPARE(collector.count(), burst - kWaiting);

    // Free again, the window's thread answers the waiting ones, in order.
    QTRY_COMPARE_WITH_TIMEOUT(collector.count(), burst, 60000);
    const QList<ovRemote::Reply> replies = collector.replies();
    QVector<int> answers(burst + 1, 0);
    QList<int> carriedOut;
    for (const ovRemote::Reply& reply : replies)
    {
        QVERIFY(reply.id >= 1 && reply.id <= burst);
        ++answers[reply.id];
        if (reply.result == ovRemote::Success)
        {
            QVERIFY(reply.text.startsWith(QStringLiteral("2.7.")));
            carriedOut << reply.id;
        }
        else
        {
            QCOMPARE(reply.result, quint16(ovRemote::Failure));
            QCOMPARE(reply.text, QString::fromLatin1(ovRemote::kBusyText));
        }
    }
    QCOMPARE(answers.count(1), burst); // every request answered, and once
    QList<int> firstOnes;
    for (int id = 1; id <= kWaiting; ++id)
        firstOnes << id;
    QCOMPARE(carriedOut, firstOnes);
    // Nothing was lost in the kernel, on either side.
    QCOMPARE(socketDrops(server.socketInode()), dropsBefore);
    QCOMPARE(socketDrops(collector.inode()), qint64(0));
    QTRY_VERIFY(log.hasPrefix(QStringLiteral("[UDP] Request %1 (command 200) answered busy").arg(kWaiting + 1), 2));
}

void tst_udpserver::testClientScriptIsAllAnswered()
{
    // The test client's script of many boards sent at once: its window's thread sends them all
    // before it returns to its event loop, and here that thread is ORVI's as well.
    const quint16 replyPort = m_line.replies().localPort();
    m_line.replies().close();
    // The line's own socket takes the replies again whatever this test finds.
    const auto rebind = qScopeGuard([&] { m_line.replies().bind(QHostAddress(QHostAddress::LocalHost), replyPort); });
    const qint64 dropsBefore = socketDrops(m_server->socketInode());
    QVERIFY(dropsBefore >= 0);
    constexpr int kLines = 300;
    {
        ovUDPClient client(nullptr, m_line.serverPort(), replyPort);
        QVERIFY(client.isReceiving());
        QStringList script;
        for (int i = 0; i < kLines; ++i)
            script << QStringLiteral("101,%1;NOPE").arg(image(QStringLiteral("s%1.png").arg(i)));
        const QList<QListWidgetItem*> items =
            client.commandList()->findItems(QStringLiteral("Script"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        client.commandList()->setCurrentItem(items.first());
        client.parameterEdit()->setPlainText(script.join(QLatin1Char('\n')));
        client.slotSendMessage();
        QTRY_COMPARE_WITH_TIMEOUT(client.outstandingRequests(), 0, 120000);
        const QStringList log = client.logView()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(log.filter(QStringLiteral("[Recv ACK=")).size(), kLines);
        QCOMPARE(log.filter(QStringLiteral("cmd=VUDP_RET_SUCCESS")).size(), kLines);
    }
    QCOMPARE(socketDrops(m_server->socketInode()), dropsBefore);
}

void tst_udpserver::addImageWhoseReplyCannotFitIsRefused_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("taken");
    QTest::newRow("one file") << 1 << true;
    QTest::newRow("as many as the reply holds") << ovRemote::kMaxAddedImages << true;
    QTest::newRow("one more than the reply holds") << ovRemote::kMaxAddedImages + 1 << false;
    QTest::newRow("two thousand") << 2000 << false;
}

void tst_udpserver::addImageWhoseReplyCannotFitIsRefused()
{
    QFETCH(int, files);
    QFETCH(bool, taken);
    // Short names, so that the request itself fits one datagram.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ovXXXXXX"));
    QVERIFY(folder.isValid());
    const QString first = image(QStringLiteral("many.png"));
    QStringList paths;
    for (int i = 0; i < files; ++i)
    {
        paths << folder.filePath(QStringLiteral("%1.png").arg(i));
        QVERIFY(QFile::copy(first, paths.last()));
    }
    const QString payload = paths.join(QLatin1Char(';'));
    QVERIFY(ovRemote::encodePayload(payload).size() + ovRemote::kHeaderSize <= ovRemote::kMaxDatagramSize);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovLogCatcher log;
    const ovRemote::Reply reply = m_line.request(ovRemote::AddImage, payload, 120000);
    if (taken)
    {
        QCOMPARE(reply.result, quint16(ovRemote::Success));
        QCOMPARE(reply.text.split(QLatin1Char(';')).size(), files);
        QCOMPARE(manager->allImages().size(), files);
        return;
    }
    // Refused whole, before anything was read: nothing loaded, and the log says why.
    QCOMPARE(reply.result, quint16(ovRemote::ErrParameter));
    QVERIFY(reply.text.isEmpty());
    QVERIFY(manager->allImages().isEmpty());
    QVERIFY(log.hasPrefix(QStringLiteral("[UDP] Add Image names %1 files").arg(files), 2));
}

void tst_udpserver::imagesAndQueries()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QCOMPARE(request(ovRemote::AddImage, QStringLiteral(";;")).result, quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::GetAllImageIds, QString()).result, quint16(ovRemote::ErrNoImage));
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).result, quint16(ovRemote::ErrNoImage));

    // Two paths with an empty field between them load two images; the IDs come back joined.
    const ovRemote::Reply added = request(ovRemote::AddImage, image(QStringLiteral("a.png")) + QStringLiteral(";;") +
                                                                  image(QStringLiteral("b.png")));
    QCOMPARE(added.result, quint16(0));
    const QStringList ids = added.text.split(QLatin1Char(';'));
    QCOMPARE(ids.size(), 2);
    QCOMPARE(ids.at(0), manager->findImageByName(QStringLiteral("a.png"))->id());
    QCOMPARE(ids.at(1), manager->findImageByName(QStringLiteral("b.png"))->id());
    QCOMPARE(request(ovRemote::GetAllImageIds, QString()).text, ids.join(QLatin1Char(';')) + QLatin1Char(';'));
    // An unreadable file is no failure of the request: nothing loaded, empty text.
    QVERIFY(ovTest::writeFile(m_folder + QStringLiteral("/broken.png"), "not a picture"));
    const ovRemote::Reply broken = request(ovRemote::AddImage, m_folder + QStringLiteral("/broken.png"));
    QCOMPARE(broken.result, quint16(0));
    QVERIFY(broken.text.isEmpty());

    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("a.png")).result, quint16(ovRemote::ErrNotInspected));
    QCOMPARE(request(ovRemote::GetRoiList, QStringLiteral("a.png")).result, quint16(ovRemote::ErrNotInspected));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("none.png")).result, quint16(ovRemote::ErrNoImage));
    ovImage* a = manager->findImageByName(QStringLiteral("a.png"));
    a->setInspected(true);
    a->setNG(true);
    const ovRemote::Reply defect = request(ovRemote::GetDefectInfo, QStringLiteral("a.png"));
    QCOMPARE(defect.text, QStringLiteral("NG"));
    const ovRemote::Reply rois = request(ovRemote::GetRoiList, QStringLiteral("a.png"));
    QCOMPARE(rois.result, quint16(0));
    QVERIFY(rois.text.isEmpty());

    QCOMPARE(request(ovRemote::InspectImage, QStringLiteral("a.png;T;x")).result, quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::InspectImage, QStringLiteral("none.png")).result, quint16(ovRemote::Failure));
    QCOMPARE(request(ovRemote::ShowImage, QStringLiteral("none.png")).result, quint16(ovRemote::Failure));
    QCOMPARE(request(ovRemote::ShowImage, QStringLiteral("b.png")).result, quint16(0));
    QCOMPARE(manager->processingImage(), manager->findImageByName(QStringLiteral("b.png")));
    // Without a template the image is not inspected with whatever template was chosen before.
    QCOMPARE(request(ovRemote::AddAndInspectImage, image(QStringLiteral("c.png")) + QStringLiteral(";NOPE")).result,
             quint16(ovRemote::Failure));
    // A board named with a template that is not loaded cannot be judged: its verdict and what is
    // asked of it later agree, and neither reads GOOD.
    const ovRemote::Reply noTemplate =
        request(ovRemote::AddImageWithTemplate, image(QStringLiteral("d.png")) + QStringLiteral(";NOPE"));
    QCOMPARE(noTemplate.result, quint16(0));
    QVERIFY2(noTemplate.text.endsWith(QStringLiteral(";NG")), qPrintable(noTemplate.text));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("d.png")).text, QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::AddAndInspectImage, m_folder + QStringLiteral("/missing.png;T")).result,
             quint16(ovRemote::ErrNoImage));
    // A folder that does not exist is refused and the template folder stays.
    const QString templateDir = ovSettings::instance()->templateDir();
    QCOMPARE(request(ovRemote::LoadTemplates, m_folder + QStringLiteral("/nofolder")).result,
             quint16(ovRemote::Failure));
    QCOMPARE(request(ovRemote::LoadTemplates, QStringLiteral(";")).result, quint16(ovRemote::ErrParameter));
    QCOMPARE(ovSettings::instance()->templateDir(), templateDir);

    QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("a.png")).result, quint16(0));
    QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("a.png")).result, quint16(ovRemote::ErrNoImage));
    QCOMPARE(request(ovRemote::RemoveAllImages, QStringLiteral("ignored")).result, quint16(0));
    QVERIFY(manager->allImages().isEmpty());
}

void tst_udpserver::calibration_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("fields"); // "%1" is the image
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("pixelLength"); // 0: not calibrated
    QTest::newRow("105 pixel size") << 105 << "%1;0.05;junk" << 0 << 0.05;
    QTest::newRow("105 not a number") << 105 << "%1;abc;1" << 2 << 0.0;
    QTest::newRow("105 zero") << 105 << "%1;0;1" << 2 << 0.0;
    QTest::newRow("105 negative") << 105 << "%1;-2;1" << 2 << 0.0;
    QTest::newRow("105 two fields") << 105 << "%1;0.05" << 2 << 0.0;
    QTest::newRow("105 unknown image") << 105 << "none.png;0.05;1" << 4 << 0.0;
    QTest::newRow("112 pixel size") << 112 << "%1;0.02;9" << 0 << 0.02;
    QTest::newRow("112 pixels and length") << 112 << "%1;200;10;millimeter" << 0 << 0.05;
    QTest::newRow("112 length zero") << 112 << "%1;200;0;millimeter" << 2 << 0.0;
    QTest::newRow("112 not a number") << 112 << "%1;x;1" << 2 << 0.0;
    QTest::newRow("112 missing file") << 112 << "/no/such/file.png;0.02;1" << 4 << 0.0;
    QTest::newRow("112 five fields") << 112 << "%1;1;2;mm;x" << 2 << 0.0;
}

void tst_udpserver::calibration()
{
    QFETCH(int, command);
    QFETCH(QString, fields);
    QFETCH(int, result);
    QFETCH(double, pixelLength);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString path = image(QStringLiteral("cal.png"));
    QString payload = fields;
    if (command == 105)
    {
        QCOMPARE(request(ovRemote::AddImage, path).result, quint16(0));
        payload = fields.arg(QStringLiteral("cal.png"));
    }
    else
    {
        payload = fields.contains(QStringLiteral("%1")) ? fields.arg(path) : fields;
    }
    const int loadedBefore = manager->allImages().size();
    const ovRemote::Reply reply = request(quint16(command), payload);
    QCOMPARE(int(reply.result), result);
    if (command == 112 && result != 0)
        QCOMPARE(manager->allImages().size(), loadedBefore); // refused before anything was loaded
    ovImage* calibrated = manager->allImages().isEmpty() ? nullptr : manager->allImages().last();
    if (pixelLength == 0.0)
    {
        QVERIFY(!calibrated || !calibrated->isCalibrated());
        return;
    }
    QVERIFY(calibrated && calibrated->isCalibrated());
    QVERIFY(qAbs(calibrated->calibratedLength(1.0) - pixelLength) < 1e-9);
    if (command == 112)
        QCOMPARE(reply.text, calibrated->id());
    else
        QCOMPARE(manager->processingImage(), calibrated);
}

void tst_udpserver::feedback_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ng");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("newStatus");
    QTest::addColumn<bool>("newNg");
    QTest::addColumn<int>("recorded"); // what the statistics receive; 0 nothing
    QTest::addColumn<int>("answer");
    QTest::newRow("NG board set GOOD") << 0 << true << "GOOD" << 8 << false << 8 << 0;
    QTest::newRow("lower-case good") << 0 << true << "good" << 8 << false << 8 << 0;
    QTest::newRow("manually NG set GOOD") << 16 << true << "GOOD" << 0 << false << 8 << 0;
    QTest::newRow("alignment error set GOOD") << 2 << true << "GOOD" << 0 << false << 8 << 0;
    QTest::newRow("GOOD board set NG") << 0 << false << "NG" << 16 << true << 16 << 0;
    QTest::newRow("manually GOOD set NG") << 8 << false << "Ng" << 0 << true << 16 << 0;
    QTest::newRow("no object stays, set NG") << 1 << false << "NG" << 1 << true << 16 << 0;
    // Neither verdict: nothing changes, and the line is not told its verdict was taken.
    QTest::newRow("OK changes nothing") << 0 << true << "OK" << 0 << true << 0 << int(ovRemote::ErrParameter);
}

void tst_udpserver::feedback()
{
    QFETCH(int, status);
    QFETCH(bool, ng);
    QFETCH(QString, verdict);
    QFETCH(int, newStatus);
    QFETCH(bool, newNg);
    QFETCH(int, recorded);
    QFETCH(int, answer);
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("fb.png"))).result, quint16(0));
    ovImage* board = ovCore_ImageManager::instance()->findImageByName(QStringLiteral("fb.png"));
    board->setStatusFlags(status);
    board->setNG(ng);
    board->setInspected(true);
    int seen = 0;
    ovCore_ImageManager::handOffs().setManualGoodOrNG = [&](ovImage* image, int judgement) {
        if (image == board)
            seen = judgement;
    };
    QCOMPARE(request(ovRemote::Feedback, QStringLiteral("fb.png;") + verdict).result, quint16(answer));
    QCOMPARE(board->statusFlags(), newStatus);
    QCOMPARE(board->isNG(), newNg);
    QCOMPARE(seen, recorded);
    QCOMPARE(request(ovRemote::Feedback, QStringLiteral("fb.png")).result, quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::Feedback, QStringLiteral("none.png;GOOD")).result, quint16(ovRemote::ErrNoImage));
}

void tst_udpserver::statisticsWithoutDatabase()
{
    // Until the statistics database is installed the commands still work and say what they skip.
    ovLogCatcher log;
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("st.png"))).result, quint16(0));
    QCOMPARE(request(ovRemote::Feedback, QStringLiteral("st.png;NG")).result, quint16(0));
    QVERIFY(ovCore_ImageManager::instance()->findImageByName(QStringLiteral("st.png"))->isNG());
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    QVERIFY(log.has(QStringLiteral("VUDP_AUTOINSPECTION_STOP"), 0));
    QVERIFY(log.hasPrefix(QStringLiteral("[UDP] No statistics database: the judgement"), 0));
    QVERIFY(log.hasPrefix(QStringLiteral("[UDP] No statistics database: the statistics tables"), 0));
    int refreshed = 0;
    ovCore_ImageManager::handOffs().updateStatisticsTables = [&] { ++refreshed; };
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    QCOMPARE(refreshed, 1);
    QCOMPARE(request(ovRemote::AutoInspectionStarted, QString()).result, quint16(0));
}

void tst_udpserver::resultsNeitherWrittenNorKeptAreNotAcknowledged()
{
    // The statistics and the image library on files of the test, with their journals.
    const QString root = ovTest::makeTempFolder(QStringLiteral("unkept"));
    const QString folder = root + QStringLiteral("/Database");
    QVERIFY(QDir().mkpath(folder));
    const QString statisticsPath = folder + QStringLiteral("/orvi.statistics.sqlite");
    const QString libraryPath = folder + QStringLiteral("/orvi.db.sqlite");
    ovAnalystDataBase statistics(statisticsPath, nullptr);
    ovAnalyst collector(&statistics);
    collector.setGroupOfTemplate([](const QString&) { return QStringLiteral("A"); });
    ovImage board(cv::Mat(), QStringLiteral("line.png"));
    board.setId(QUuid::createUuid().toString());
    board.setInspected(true);
    board.templateState().usingTemplate = QStringLiteral("T");
    board.setProperty("Time_InspectionFinished", QDateTime::currentDateTime());
    ovCore_ImageManager::handOffs().updateStatisticsTables = [&] { collector.recordImages({&board}); };
    ovDatabase library(libraryPath, folder + QStringLiteral("/Thumbs"));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QMetaObject::Connection added =
        connect(manager, &ovCore_ImageManager::sigAddVImages, &library, &ovDatabase::slotAddVImages);
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(added); });

    // Both the databases' folder and the configuration folder of their journals cannot be
    // written (a file in their place, which the administrator cannot bypass either).
    const QString config = QFileInfo(ovStoreFile::fallbackPendingFile(statisticsPath)).absolutePath();
    QVERIFY(QDir().mkpath(config));
    storeFaults::BlockedFolder blockedStores(folder);
    storeFaults::BlockedFolder blockedConfig(config);
    QVERIFY(blockedStores.block() && blockedConfig.block());
    ovLogCatcher log;
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(ovRemote::Failure));
    QVERIFY(log.hasPrefix(QStringLiteral("[UDP] Results could be neither written nor kept"), 2));
    QCOMPARE(collector.keptWrites(), 1);
    const ovRemote::Reply board101 =
        request(ovRemote::AddImageWithTemplate, image(QStringLiteral("unkept-board.png")) + QStringLiteral(";Never"));
    QCOMPARE(board101.result, quint16(ovRemote::Failure));
    QVERIFY(library.heldImages() > 0);

    // The journals' folder writable again: what waits is kept there at the next retry, and
    // acknowledged from then on.
    QVERIFY(blockedConfig.unblock());
    ovKeeper::instance()->retryNow();
    QVERIFY(!ovKeeper::instance()->holdsUnkept());
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    QCOMPARE(request(ovRemote::AddImageWithTemplate, image(QStringLiteral("kept-board.png")) + QStringLiteral(";Never"))
                 .result,
             quint16(0));
    QVERIFY(!collector.keptFile().isEmpty());
    QVERIFY(!library.heldFile().isEmpty());
    QVERIFY(blockedStores.unblock());
    ovKeeper::instance()->retryNow();
    QCOMPARE(collector.keptWrites(), 0);
    QCOMPARE(library.heldImages(), 0);
}

void tst_udpserver::outputPathsAreChecked_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("payload"); // "%1" is the test folder
    QTest::newRow("report, relative") << 109 << "report.csv";
    QTest::newRow("report, dot-dot") << 109 << "all;%1/sub/../report.csv";
    QTest::newRow("report, no folder") << 109 << "%1/nofolder/report.csv";
    QTest::newRow("report, symlink") << 109 << "all;%1/link.csv";
    QTest::newRow("report, a folder") << 109 << "%1/sub";
    QTest::newRow("capture, relative") << 110 << "p.png;view.png";
    QTest::newRow("capture, symlink") << 110 << "p.png;%1/link.png";
    QTest::newRow("capture, dot-dot") << 110 << "p.png;%1/sub/../view.png";
    QTest::newRow("report, linked folder") << 109 << "all;%1/linkdir/report.csv";
    QTest::newRow("capture, linked folder") << 110 << "p.png;%1/linkdir/view.png";
    QTest::newRow("integration target, symlink") << 113 << "%1/link.xlsx;%1/a.xlsx";
    QTest::newRow("integration target, relative") << 113 << "t.xlsx;%1/a.xlsx";
    QTest::newRow("void picture beside a relative image") << 210 << "p.png;T";
}

void tst_udpserver::outputPathsAreChecked()
{
    QFETCH(int, command);
    QFETCH(QString, payload);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("out"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    // Links to a file that must survive: a request must not write through them.
    const QString victim = folder + QStringLiteral("/victim.txt");
    QVERIFY(ovTest::writeFile(victim, "keep me"));
    for (const char* link : {"/link.csv", "/link.png", "/link.xlsx"})
        QVERIFY(QFile::link(victim, folder + QLatin1String(link)));
    QVERIFY(QFile::link(folder + QStringLiteral("/sub"), folder + QStringLiteral("/linkdir")));
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("p.png"))).result, quint16(0));
    int writes = 0;
    auto writer = [&](const QList<ovImage*>&, const QString& path) {
        ++writes;
        return writeText(path, "x");
    };
    ovCore_ImageManager::HandOffs& hooks = ovCore_ImageManager::handOffs();
    hooks.exportCsv = writer;
    hooks.integrateReports = [&](const QString& target, const QStringList&) {
        ++writes;
        return writeText(target, "x");
    };
    const ovRemote::Reply reply = request(quint16(command), payload.arg(folder));
    QCOMPARE(reply.result, quint16(ovRemote::ErrParameter));
    QCOMPARE(writes, 0);
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/report.csv")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/view.png")));
    QVERIFY(QDir(folder + QStringLiteral("/sub")).isEmpty());
}

namespace {
// Library peers that send a request from inside the library's build, the way a request
// arrives while the build waits for events.
class RequestingPeers : public ovDock_TemplatesPeers
{
public:
    std::function<void()> duringBuild;
    ovImage* loadTemplate(const QFileInfo& file) override
    {
        if (duringBuild)
            std::exchange(duringBuild, nullptr)();
        return ovDock_TemplatesPeers::loadTemplate(file);
    }
};

// Template folders for a switch, each holding one template "T".
bool writeTemplateFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
    {
        ovImage templ(ovTest::makeRamp(40, 60, CV_8UC1, 10, 240), QStringLiteral("T"));
        if (!QDir().mkpath(folder) ||
            !ovCore_ImageManager::instance()->writeTemplateFile(&templ, folder, QStringLiteral("T"), true))
            return false;
    }
    return true;
}
} // namespace

void tst_udpserver::templateFolderIsChecked()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString root = ovTest::makeTempFolder(QStringLiteral("library"));
    const QString first = root + QStringLiteral("/first");
    const QString second = root + QStringLiteral("/second");
    QVERIFY(writeTemplateFolders({first, second}));
    ovSettings::instance()->setTemplateDir(first);

    // A switch asked for while the library is being built is refused, not reported as done.
    auto* peers = new RequestingPeers;
    ovRemote::Reply during;
    peers->duringBuild = [&] { during = request(ovRemote::LoadTemplates, second); };
    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    dock->setPeers(peers);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());
    QCOMPARE(during.result, quint16(ovRemote::Failure));
    QCOMPARE(ovSettings::instance()->templateDir(), first);

    // Folders the library would keep or write through somewhere else.
    const QString victim = root + QStringLiteral("/victim.ini");
    QVERIFY(ovTest::writeFile(victim, "keep me"));
    const QString linkedIndex = root + QStringLiteral("/linkedindex");
    QVERIFY(QDir().mkpath(linkedIndex));
    QVERIFY(QFile::link(victim, linkedIndex + QStringLiteral("/TemplateManagement.ini")));
    QVERIFY(QFile::link(second, root + QStringLiteral("/linked")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root));
    for (const QString& folder : {QStringLiteral("."), QStringLiteral("second"), QStringLiteral("./second"),
                                  first + QStringLiteral("/../second"), second + QStringLiteral("/."),
                                  root + QStringLiteral("/linked"), linkedIndex})
    {
        QCOMPARE(request(ovRemote::LoadTemplates, folder).result, quint16(ovRemote::Failure));
        QCOMPARE(ovSettings::instance()->templateDir(), first);
    }
    QVERIFY(QDir::setCurrent(previous));
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));

    // A plain absolute folder switches, and the reply says so.
    const ovRemote::Reply switched = request(ovRemote::LoadTemplates, second);
    QCOMPARE(switched.result, quint16(0));
    QCOMPARE(switched.text, QLatin1Char(';') + second);
    QCOMPARE(ovSettings::instance()->templateDir(), second);
    QVERIFY(QFileInfo(second + QStringLiteral("/TemplateManagement.ini")).isFile());
    manager->setTemplateDock(nullptr);
    dock.reset();
    manager->clearAllTemplates();
}

// A switch that the settings file cannot keep (a full disk) is answered as a failure and said in
// the log; the library stays in the folder that the file still names.
void tst_udpserver::templateFolderNotSavedIsAFailure()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString root = ovTest::makeTempFolder(QStringLiteral("unsaved"));
    const QString first = root + QStringLiteral("/first");
    const QString second = root + QStringLiteral("/second");
    QVERIFY(writeTemplateFolders({first, second}));
    ovSettings* settings = ovSettings::instance();
    settings->setTemplateDir(first);
    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    dock->setPeers(new ovDock_TemplatesPeers);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());
    const QString title = dock->windowTitle();

    // A settings file larger than the disk lets through.
    settings->setValue(QStringLiteral("TestPadding"), QString(8192, QLatin1Char('p')));
    settings->sync();
    QFile file(settings->store()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.contains(QFile::encodeName(first)));

    ovLogCatcher log;
    ovRemote::Reply reply;
    {
        const FileSizeLimit limit(4096);
        reply = request(ovRemote::LoadTemplates, second);
    }
    QCOMPARE(reply.result, quint16(ovRemote::Failure));
    QVERIFY(reply.text.isEmpty());
    QVERIFY(log.hasPrefix(QStringLiteral("The template folder %1 could not be saved").arg(second), 2));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // What runs is what is stored.
    QCOMPARE(settings->templateDir(), first);
    QCOMPARE(dock->windowTitle(), title);
    QVERIFY(!QFileInfo::exists(second + QStringLiteral("/TemplateManagement.ini")));
    settings->sync();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(QFile::encodeName(first)));
    file.close();

    // With room again the same request switches.
    settings->remove(QStringLiteral("TestPadding"));
    const ovRemote::Reply switched = request(ovRemote::LoadTemplates, second);
    QCOMPARE(switched.result, quint16(0));
    QCOMPARE(settings->templateDir(), second);
    manager->setTemplateDock(nullptr);
    dock.reset();
    manager->clearAllTemplates();
}

// A line polls the template names once the program answers. While the library is still being
// built its list is empty or holds the templates read so far: that is answered as a failure, as
// "Load Templates" is then, never as "no template" or as a part of the folder.
void tst_udpserver::templateNamesWaitForTheLibrary()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->clearAllTemplates();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("names"));
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")})
    {
        ovImage templ(ovTest::makeRamp(40, 60, CV_8UC1, 10, 240), name);
        QVERIFY(manager->writeTemplateFile(&templ, folder, name, true));
    }
    ovSettings::instance()->setTemplateDir(folder);

    // Asked when the library's first template is loaded and the second is not yet.
    class SecondLoadAsks : public ovDock_TemplatesPeers
    {
    public:
        std::function<void()> ask;
        int loads = 0;
        ovImage* loadTemplate(const QFileInfo& file) override
        {
            if (++loads == 2 && ask)
                ask();
            return ovDock_TemplatesPeers::loadTemplate(file);
        }
    };
    auto* peers = new SecondLoadAsks;
    ovRemote::Reply during;
    bool asked = false;
    peers->ask = [&] {
        QCOMPARE(manager->templates().size(), 1);
        during = request(ovRemote::GetAllTemplateNames, QString(), &asked);
    };
    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    dock->setPeers(peers);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());
    QVERIFY(asked);
    QCOMPARE(during.result, quint16(ovRemote::Failure));
    QVERIFY(during.text.isEmpty());

    // Built: every template of the folder.
    const ovRemote::Reply built = request(ovRemote::GetAllTemplateNames, QString());
    QCOMPARE(built.result, quint16(0));
    QCOMPARE(built.text, QStringLiteral("A;B;"));

    // Without a library dock (templates registered by other means) the list is answered as is.
    manager->setTemplateDock(nullptr);
    dock.reset();
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, QStringLiteral("A;B;"));
    manager->clearAllTemplates();
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).result, quint16(ovRemote::ErrNoImage));

    // Templates being listed by any road (a group ticked in the dock lists its own) are no whole
    // library either, with or without a dock.
    manager->holdTemplateAnnouncements(true);
    QVERIFY(manager->listTemplate(QDir(folder).filePath(QStringLiteral("A.xml"))));
    const ovRemote::Reply listing = request(ovRemote::GetAllTemplateNames, QString());
    QCOMPARE(listing.result, quint16(ovRemote::Failure));
    QVERIFY(listing.text.isEmpty());
    manager->holdTemplateAnnouncements(false);
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, QStringLiteral("A;"));
    manager->clearAllTemplates();
}

// Another user who may write a shared template folder keeps swapping its index between a file
// and a pipe while the line switches folders: every switch is answered, and the pipe is never
// opened for reading (a reader would block until someone writes to it).
void tst_udpserver::pipeSwappedForTheIndexIsNeverOpened()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString root = ovTest::makeTempFolder(QStringLiteral("swapped"));
    const QString first = root + QStringLiteral("/first");
    const QString second = root + QStringLiteral("/second");
    QVERIFY(writeTemplateFolders({first, second}));
    ovSettings::instance()->setTemplateDir(first);
    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    dock->setPeers(new ovDock_TemplatesPeers);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());

    const QString index = second + QStringLiteral("/TemplateManagement.ini");
    const QString file = root + QStringLiteral("/index.ini");
    QVERIFY(ovTest::writeFile(file, "[Default%20Group]\nLoadGroup=true\n"));
    const QString pipe = root + QStringLiteral("/index.fifo");
    bool pipeNext = true;
    FifoWatch watch(pipe, [&]() {
        placeAt(pipeNext ? pipe : file, index);
        pipeNext = !pipeNext;
    });
    QVERIFY(watch.isMade());
    QTRY_VERIFY(watch.looks() > 10);

    // A switch asked for while the pipe lies there is refused; one asked for while the file lies
    // there builds the library from the folder while the swaps go on.
    int switched = 0;
    for (int round = 0; round < 60 && switched < 3; ++round)
    {
        bool answered = false;
        const ovRemote::Reply there = request(ovRemote::LoadTemplates, second, &answered);
        QVERIFY(answered);
        QVERIFY2(there.result == 0 || there.result == ovRemote::Failure, qPrintable(QString::number(there.result)));
        if (there.result != 0)
            continue;
        ++switched;
        QCOMPARE(ovSettings::instance()->templateDir(), second);
        QCOMPARE(manager->templates().size(), 1);
        QCOMPARE(manager->templates().first()->name(), QStringLiteral("T"));
        const ovRemote::Reply back = request(ovRemote::LoadTemplates, first, &answered);
        QVERIFY(answered);
        QCOMPARE(back.result, quint16(0));
    }
    QCOMPARE(switched, 3);
    QCOMPARE(watch.readersSeen(), 0);
    manager->setTemplateDock(nullptr);
    dock.reset();
    manager->clearAllTemplates();
}

// A pipe named as an image is refused at once with a failure, and never opened for reading;
// nothing of the request is loaded.
void tst_udpserver::addImageNamingAPipeIsRefused()
{
    const QString pipe = ovTest::makeTempFolder(QStringLiteral("pipes")) + QStringLiteral("/incoming.png");
    FifoWatch watch(pipe);
    QVERIFY(watch.isMade());
    ovLogCatcher log;
    for (const QString& payload : {pipe, image(QStringLiteral("beside.png")) + QLatin1Char(';') + pipe})
    {
        bool answered = false;
        const ovRemote::Reply reply = request(ovRemote::AddImage, payload, &answered);
        QVERIFY(answered);
        QCOMPARE(reply.result, quint16(ovRemote::Failure));
        QVERIFY(reply.text.isEmpty());
    }
    QVERIFY(ovCore_ImageManager::instance()->allImages().isEmpty());
    QVERIFY(log.hasPrefix(pipe + QStringLiteral(" is not a regular file"), 2));
    QTRY_VERIFY(watch.looks() > 0);
    QCOMPARE(watch.readersSeen(), 0);
    // With, and then without, a template: not loaded either.
    bool answered = false;
    QVERIFY(request(ovRemote::AddImageWithTemplate, pipe + QStringLiteral(";T"), &answered).result != 0);
    QVERIFY(answered);
    QCOMPARE(watch.readersSeen(), 0);
}

void tst_udpserver::reportsAnswerWhatWasWritten()
{
    const QString out = ovTest::makeTempFolder(QStringLiteral("reports"));
    const QString pdf = out + QStringLiteral("/r.pdf");
    // Nothing loaded: no image to report.
    QCOMPARE(request(ovRemote::GenerateReport, pdf).result, quint16(ovRemote::ErrNoImage));
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("r.png"))).result, quint16(0));
    // The suffix is compared exactly.
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("all;") + out + QStringLiteral("/r.PDF")).result,
             quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("a;b;") + pdf).result, quint16(ovRemote::ErrParameter));
    // No writer installed, a writer that fails, one that claims success without a file: failure.
    QCOMPARE(request(ovRemote::GenerateReport, pdf).result, quint16(ovRemote::Failure));
    ovCore_ImageManager::HandOffs& hooks = ovCore_ImageManager::handOffs();
    hooks.exportPdf = [](const QList<ovImage*>&, const QString&) { return false; };
    QCOMPARE(request(ovRemote::GenerateReport, pdf).result, quint16(ovRemote::Failure));
    hooks.exportPdf = [](const QList<ovImage*>&, const QString&) { return true; };
    QCOMPARE(request(ovRemote::GenerateReport, pdf).result, quint16(ovRemote::Failure));
    QList<ovImage*> reported;
    hooks.exportPdf = [&](const QList<ovImage*>& images, const QString& path) {
        reported = images;
        return writeText(path, "%PDF");
    };
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("r.png;") + pdf).result, quint16(0));
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first()->fileName(), QStringLiteral("r.png"));
    QVERIFY(QFileInfo(pdf).isFile());
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("none.png;") + pdf).result,
             quint16(ovRemote::ErrNoImage));

    QCOMPARE(request(ovRemote::IntegrateReport, out + QStringLiteral("/t.xlsx")).result,
             quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::IntegrateReport, out + QStringLiteral("/t.xlsx;") + pdf).result,
             quint16(ovRemote::Failure));
    QStringList sources;
    hooks.integrateReports = [&](const QString&, const QStringList& files) {
        sources = files;
        return true;
    };
    QCOMPARE(request(ovRemote::IntegrateReport, out + QStringLiteral("/t.xlsx;a.xlsx;b.xlsx")).result, quint16(0));
    QCOMPARE(sources, (QStringList{"a.xlsx", "b.xlsx"}));
}

void tst_udpserver::reportRewrittenAtOnceIsWritten()
{
    // The real writers: the second report goes to the same path at once, over a file whose time
    // stamp lies ahead (a share that counts in whole seconds, or a clock set back meanwhile).
    ovReportWidgetManager::installHandOffs();
    const QString out = ovTest::makeTempFolder(QStringLiteral("rewritten"));
    const QString csv = out + QStringLiteral("/r.csv");
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("first.png"))).result, quint16(0));
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("all;") + csv).result, quint16(0));
    const QByteArray first = contents(csv);
    QVERIFY(first.contains("first.png"));
    QVERIFY(!first.contains("second.png"));
    {
        QFile stamped(csv);
        QVERIFY(stamped.open(QIODevice::ReadWrite));
        QVERIFY(stamped.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("second.png"))).result, quint16(0));
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("all;") + csv).result, quint16(0));
    const QByteArray second = contents(csv);
    QVERIFY(second.contains("first.png"));
    QVERIFY(second.contains("second.png"));
    // The same report again, byte for byte the same file: written, and answered so.
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("all;") + csv).result, quint16(0));
    QCOMPARE(contents(csv), second);
    // A writer that cannot put its file in place is still a failure, and the report stays.
    const QString pdf = out + QStringLiteral("/r.pdf");
    QVERIFY(writeText(pdf, "%PDF earlier"));
    ovCore_ImageManager::handOffs().exportPdfAside = [](const QList<ovImage*>&, const QString&,
                                                        std::function<void(bool)> done) { done(false); };
    QCOMPARE(request(ovRemote::GenerateReport, QStringLiteral("all;") + pdf).result, quint16(ovRemote::Failure));
    QCOMPARE(contents(pdf), QByteArray("%PDF earlier"));
}

void tst_udpserver::failedMergeKeepsTheTarget()
{
    ovDialog_MrgReport integrator;
    ovCore_ImageManager::handOffs().integrateReports = [&integrator](const QString& target, const QStringList& files) {
        return integrator.integrateAndWait(target, files);
    };
    const QString out = ovTest::makeTempFolder(QStringLiteral("merge"));
    const QString good = out + QStringLiteral("/good.xlsx");
    QVERIFY(writeWorkbook(good, "from the good report"));
    const QString bad = out + QStringLiteral("/bad.xlsx");
    QVERIFY(ovTest::writeFile(bad, QByteArray(4096, 'x')));
    const QString other = out + QStringLiteral("/other.csv");
    QVERIFY(ovTest::writeFile(other, "a,b\n"));
    const QString target = out + QStringLiteral("/merged.xlsx");

    QCOMPARE(request(ovRemote::IntegrateReport, target + QLatin1Char(';') + good).result, quint16(0));
    ovXlsxSheet merged;
    QString error;
    QVERIFY2(ovReadXlsxFirstSheet(target, merged, error), qPrintable(error));
    QCOMPARE(merged.cells.first().text, QStringLiteral("from the good report"));
    const QByteArray before = contents(target);

    // Each of these merges fails, says so, and leaves the earlier workbook as it was.
    for (const QStringList& sources :
         {QStringList{bad}, QStringList{good, bad}, QStringList{bad, good}, QStringList{good, other}})
    {
        ovLogCatcher log;
        QCOMPARE(request(ovRemote::IntegrateReport, target + QLatin1Char(';') + sources.join(QLatin1Char(';'))).result,
                 quint16(ovRemote::Failure));
        QCOMPARE(contents(target), before);
        QVERIFY(log.hasPrefix(QStringLiteral("Integrate Report: "), 2));
        QVERIFY(!integrator.isBusy());
    }
    // No part file is left beside it.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void tst_udpserver::templateOfTooManyToolsIsRefusedOnce()
{
    // A template folder whose one template holds more tools than an image can: the folder
    // switch is answered, the template is refused with one line, and no box holds the request.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* counting = new CountingPeers;
    manager->setPeers(counting);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("crowded"));
    {
        ovImage templ(ovTest::makeRamp(40, 60, CV_8UC1, 10, 240), QStringLiteral("T"));
        QVERIFY(manager->writeTemplateFile(&templ, folder, QStringLiteral("T"), true));
    }
    QVERIFY(cv::imwrite(QFile::encodeName(folder + QStringLiteral("/Crowded.png")).toStdString(),
                        ovTest::makeRamp(40, 60, CV_8UC1, 10, 240)));
    QByteArray tools;
    for (int i = 1; i <= 3000; ++i)
        tools += QStringLiteral("<Circle ID=\"%1\" Type=\"3\"><Condition/></Circle>\n").arg(i).toUtf8();
    QVERIFY(ovTest::writeFile(folder + QStringLiteral("/Crowded.xml"),
                              "<?xml version=\"1.0\"?>\n<MK9R7>\n<Template_Info DPN_ImageType=\"png\"/>\n"
                              "<ProjectProperties/>\n<MeasurementTools>\n" +
                                  tools + "</MeasurementTools>\n</MK9R7>\n"));

    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    dock->setPeers(new ovDock_TemplatesPeers);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());
    ovLogCatcher log;
    const ovRemote::Reply switched = request(ovRemote::LoadTemplates, folder);
    QCOMPARE(switched.result, quint16(0));
    QCOMPARE(switched.text, QLatin1Char(';') + folder);
    QCOMPARE(counting->boxes, 0);
    int refusals = 0;
    for (int i = 0; i < log.texts.size(); ++i)
        if (log.texts.at(i).contains(QStringLiteral("Crowded.xml")))
        {
            ++refusals;
            QCOMPARE(log.levels.at(i), 2);
            QVERIFY2(log.texts.at(i).contains(QStringLiteral("2560")), qPrintable(log.texts.at(i)));
        }
    QCOMPARE(refusals, 1);
    QStringList names;
    for (const ovImage* templ : manager->templates())
        names << templ->name();
    QCOMPARE(names, QStringList{QStringLiteral("T")});
    // The file is left as it was for whoever can use it.
    QVERIFY(contents(folder + QStringLiteral("/Crowded.xml")).contains("<Circle ID=\"3000\""));
    manager->setTemplateDock(nullptr);
    dock.reset();
    manager->clearAllTemplates();
    manager->setPeers(nullptr);
}

void tst_udpserver::replyTooLongForADatagram()
{
    ovRemote::Request request;
    request.id = 44;
    request.command = ovRemote::GetRoiList;
    VTask task(request);
    task.parse();
    ovLogCatcher log;
    task.buildReply(ovRemote::Success, QString(ovRemote::kMaxReplyText, QLatin1Char('x')));
    QCOMPARE(task.reply().size(), ovRemote::kMaxDatagramSize);
    task.buildReply(ovRemote::Success, QString(ovRemote::kMaxReplyText + 1, QLatin1Char('x')));
    QCOMPARE(task.reply().size(), ovRemote::kHeaderSize);
    ovRemote::Reply reply;
    QVERIFY(ovRemote::decodeReply(task.reply(), &reply));
    QCOMPARE(int(reply.id), 44);
    QCOMPARE(reply.result, quint16(ovRemote::Failure));
    QVERIFY(log.hasPrefix(QStringLiteral("[UDP] The reply to request 44"), 2));
}

void tst_udpserver::verdictTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ng");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("inspected GOOD") << 0 << false << "GOOD";
    QTest::newRow("inspected NG") << 0 << true << "NG";
    QTest::newRow("no object") << 1 << true << "NoObject";
    QTest::newRow("alignment error") << 2 << false << "AlignmentError";
    QTest::newRow("no template") << 4 << false << "NG";
    QTest::newRow("no object and alignment error") << 3 << false << "NG";
}

void tst_udpserver::verdictTexts()
{
    QFETCH(int, status);
    QFETCH(bool, ng);
    QFETCH(QString, verdict);
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_UDP_NO_OBJECT"), QStringLiteral("NoObject"));
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_UDP_AlignementError"), QStringLiteral("AlignmentError"));
    ovImage board(ovTest::makeRamp(10, 10, CV_8UC1, 0, 255), QStringLiteral("v"));
    board.setStatusFlags(status);
    board.setNG(ng);
    QCOMPARE(VTask::verdictOf(&board), verdict);
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_UDP_NO_OBJECT"), QStringLiteral("GOOD"));
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_UDP_AlignementError"), QStringLiteral("NG"));
}

void tst_udpserver::returnStringsDialog()
{
    ovSettings* settings = ovSettings::instance();
    const QString alignment = QStringLiteral("OVSETTING_UDP_AlignementError");
    const QString noObject = QStringLiteral("OVSETTING_UDP_NO_OBJECT");
    settings->remove(alignment);
    settings->remove(noObject);
    {
        ovSettingsUDP dialog;
        QCOMPARE(dialog.alignmentCombo()->currentText(), QStringLiteral("NG"));
        QCOMPARE(dialog.noObjectCombo()->currentText(), QStringLiteral("GOOD"));
        QCOMPARE(settings->value(alignment).toString(), QStringLiteral("NG"));
        dialog.alignmentCombo()->setCurrentText(QStringLiteral("AlignmentError"));
        dialog.noObjectCombo()->setCurrentText(QStringLiteral("NoObject"));
        dialog.reject();
    }
    QCOMPARE(settings->value(alignment).toString(), QStringLiteral("NG")); // Cancel stores nothing
    {
        ovSettingsUDP dialog;
        dialog.alignmentCombo()->setCurrentText(QStringLiteral("AlignmentError"));
        dialog.accept();
    }
    QCOMPARE(settings->value(alignment).toString(), QStringLiteral("AlignmentError"));
    QCOMPARE(settings->value(noObject).toString(), QStringLiteral("GOOD"));
    // A text typed elsewhere that the combo does not offer: the selection stays, OK overwrites it.
    settings->setValue(noObject, QStringLiteral("OK"));
    {
        ovSettingsUDP dialog;
        QCOMPARE(dialog.noObjectCombo()->currentText(), QStringLiteral("GOOD"));
        QCOMPARE(settings->value(noObject).toString(), QStringLiteral("OK")); // kept until OK
        dialog.accept();
    }
    QCOMPARE(settings->value(noObject).toString(), QStringLiteral("GOOD"));
    settings->setValue(alignment, QStringLiteral("NG"));
}

void tst_udpserver::startOnlyOnce()
{
    QVERIFY(!m_server->start()); // the socket exists already
    QVERIFY(m_server->isListening());
    // The port taken by another program: the server runs without remote control and says so.
    ovLogCatcher log;
    VUDPServer second;
    QVERIFY(!second.start());
    QVERIFY(!second.isListening());
    QVERIFY(log.hasPrefix(QStringLiteral("Remote control not available"), 2));
    // The first still answers.
    QCOMPARE(request(ovRemote::GetVersion, QString()).result, quint16(0));
}

void tst_udpserver::memoryShortageIsAnsweredWithoutWaiting_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("guardKB");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("listed");
    // A 400 KB file whose header claims a picture that, shown, takes 2.4 GB.
    QTest::newRow("header claims 20000 x 20000")
        << int(ovRemote::AddImage) << QStringLiteral("claim.png") << 0
        << QStringLiteral("Image not loaded [%1]: its 20000 x 20000 pixels need") << false;
    QTest::newRow("the same with a template")
        << int(ovRemote::AddImageWithTemplate) << QStringLiteral("claim.png;NoSuchTemplate") << 0
        << QStringLiteral("Image not loaded [%1]: its 20000 x 20000 pixels need") << false;
    // The program already above its limit: the picture is listed, unread, and not shown.
    QTest::newRow("program above its limit") << int(ovRemote::AddImage) << QStringLiteral("small.png") << 1000
                                             << QStringLiteral("Image loading refused: ORVI uses") << true;
}

void tst_udpserver::memoryShortageIsAnsweredWithoutWaiting()
{
    QFETCH(int, command);
    QFETCH(QString, file);
    QFETCH(int, guardKB);
    QFETCH(QString, logged);
    QFETCH(bool, listed);
    const QString claim = m_folder + QStringLiteral("/claim.png");
    QVERIFY(ovTest::writeFile(claim, ovTest::pngClaiming(20000, 20000)));
    const QString path = file.startsWith(QLatin1String("claim")) ? claim : image(file);
    const QString payload =
        path + (file.contains(QLatin1Char(';')) ? file.mid(file.indexOf(QLatin1Char(';'))) : QString());
    if (guardKB > 0)
        ovSettings::instance()->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), guardKB);

    // Any modal box would hold the request until someone clicks: note it and click it away.
    QStringList modalBoxes;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            modalBoxes << (box ? box->text() : modal->windowTitle());
            modal->close();
        }
    });
    watch.start(10);
    ovLogCatcher log;
    bool answered = false;
    const ovRemote::Reply reply = request(quint16(command), payload, &answered);
    watch.stop();
    ovSettings::instance()->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));

    QVERIFY(answered);
    QVERIFY2(modalBoxes.isEmpty(), qPrintable(modalBoxes.join(QLatin1Char('|'))));
    // A picture listed although it cannot be shown now was added: the reply names it.
    QCOMPARE(reply.result, quint16(listed ? ovRemote::Success : ovRemote::ErrMemory));
    QCOMPARE(reply.text.isEmpty(), !listed);
    QVERIFY2(log.hasPrefix(logged.arg(path), 2), qPrintable(log.texts.join(QLatin1Char('\n'))));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QCOMPARE(manager->allImages().size(), listed ? 1 : 0);
    QCOMPARE(manager->processingImage(), static_cast<ovImage*>(nullptr));
    // A line's request leaves no box behind: the line hears of the shortage in the reply.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            QVERIFY2(!box->isVisible(), qPrintable(box->text()));
}

// The files crafted against the reading of headers, one request each: answered at once, with
// the memory barely moved, and nothing listed.
void tst_udpserver::craftedPicturesAreAnsweredWithinTheGuard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("claim");
    for (const ovTest::HostilePicture& picture : ovTest::hostilePictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.claim;
}

void tst_udpserver::craftedPicturesAreAnsweredWithinTheGuard()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, claim);
    const QString path = m_folder + QLatin1Char('/') + name;
    QVERIFY(ovTest::writeFile(path, bytes));
    ovLogCatcher log;
    const PeakMeter peak;
    bool answered = false;
    const ovRemote::Reply reply = request(ovRemote::AddImage, path, &answered);
    const long long grownKB = peak.growthKB();
    closeNotices();
    qInfo("%s: reply %d, peak +%lld KB", qPrintable(name), int(reply.result), grownKB);
    QVERIFY(answered);
    // A claim past the guard is a shortage; a damaged file loads nothing, as any unreadable one.
    QCOMPARE(reply.result, quint16(claim.isEmpty() ? ovRemote::Success : ovRemote::ErrMemory));
    QVERIFY(reply.text.isEmpty());
    QVERIFY(ovCore_ImageManager::instance()->allImages().isEmpty());
    QVERIFY2(grownKB < kRequestGrowthKB, qPrintable(QStringLiteral("the peak rose by %1 KB").arg(grownKB)));
    const QString why =
        claim.isEmpty() ? QStringLiteral("the file is damaged") : QStringLiteral("its %1 pixels need").arg(claim);
    QVERIFY2(log.hasPrefix(QStringLiteral("Image not loaded [%1]: %2").arg(path, why), 2),
             qPrintable(log.texts.join(QLatin1Char('\n'))));
}

// Several files in one request are listed and only the last is read; the others are read when
// shown. Those whose headers hide their size are weighed as they are listed; a sound picture
// that needs more than is left when it is shown is refused then, and holds nothing.
void tst_udpserver::lazilyListedPicturesAreWeighedWhenShown()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QStringList paths;
    for (const ovTest::HostilePicture& picture : ovTest::hostilePictures())
    {
        paths << m_folder + QLatin1Char('/') + picture.name;
        QVERIFY(ovTest::writeFile(paths.last(), picture.bytes));
    }
    paths << image(QStringLiteral("shown.png"));
    const PeakMeter peak;
    bool answered = false;
    const ovRemote::Reply added = request(ovRemote::AddImage, paths.join(QLatin1Char(';')), &answered);
    QVERIFY(answered);
    // The picture it added is named, whatever the others were refused for.
    QCOMPARE(added.result, quint16(ovRemote::Success));
    QCOMPARE(manager->allImages().size(), 1);
    ovImage* shown = manager->findImageByName(QStringLiteral("shown.png"));
    QVERIFY(shown);
    QCOMPARE(added.text, shown->id());
    for (const ovTest::HostilePicture& picture : ovTest::hostilePictures())
    {
        const ovRemote::Reply reply = request(ovRemote::ShowImage, picture.name, &answered);
        QVERIFY(answered);
        QCOMPARE(reply.result, quint16(ovRemote::Failure));
    }
    QCOMPARE(manager->processingImage(), shown);
    QVERIFY2(peak.growthKB() < kRequestGrowthKB,
             qPrintable(QStringLiteral("the peak rose by %1 KB").arg(peak.growthKB())));
    closeNotices();

    // 6000 x 6000 colour pixels take 280 MB shown: listed unread, then shown with 20 MB left. A
    // whole picture: the import looks every file through, and one that only claims its size is
    // refused as cut short.
    const QString big = m_folder + QStringLiteral("/big.png");
    QVERIFY(ovTest::writeFile(big, ovTest::encoded(".png", cv::Mat(6000, 6000, CV_8UC3, cv::Scalar(0, 0, 0)))));
    const ovRemote::Reply listed =
        request(ovRemote::AddImage, big + QLatin1Char(';') + image(QStringLiteral("last.png")), &answered);
    QVERIFY(answered);
    QCOMPARE(listed.result, quint16(ovRemote::Success));
    ovImage* lazy = manager->findImageByName(QStringLiteral("big.png"));
    QVERIFY(lazy);
    QVERIFY(lazy->originalMat().empty());
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), int(ovProcessResidentKB()) + 20 * 1024);
    const PeakMeter showing;
    const ovRemote::Reply refused = request(ovRemote::ShowImage, QStringLiteral("big.png"), &answered);
    const long long grownKB = showing.growthKB();
    ovSettings::instance()->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));
    closeNotices();
    QVERIFY(answered);
    QCOMPARE(refused.result, quint16(ovRemote::ErrMemory));
    QVERIFY(lazy->isRefusedForMemory());
    QVERIFY(lazy->originalMat().empty());
    QCOMPARE(manager->processingImage(), manager->findImageByName(QStringLiteral("last.png")));
    QVERIFY2(grownKB < kRequestGrowthKB, qPrintable(QStringLiteral("the peak rose by %1 KB").arg(grownKB)));
}

// A board picture cut short in transfer is damaged, whatever its decoder would make of it: a
// JPEG decoder fills the missing rows with grey, and a board judged on them could pass. Asked to
// add and judge it with a template (101), the server answers a cut JPEG as it answers a cut PNG,
// and nothing is listed or judged.
void tst_udpserver::cutPicturesAreNeverJudged()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString library = ovTest::makeTempFolder(QStringLiteral("cutlibrary"));
    QVERIFY(writeTemplateFolders({library}));
    ovImage* templ = manager->loadTemplate(library + QStringLiteral("/T.xml"));
    QVERIFY(templ);
    cv::Mat board = ovTest::makeRamp(240, 320, CV_8UC1, 10, 240);
    cv::randu(board(cv::Rect(40, 40, 240, 160)), 0, 256);
    QStringList paths;
    for (const char* extension : {".png", ".jpg"})
    {
        std::vector<uchar> bytes;
        QVERIFY(cv::imencode(extension, board, bytes));
        const QByteArray whole(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        paths << m_folder + QStringLiteral("/cut") + QLatin1String(extension);
        QVERIFY(ovTest::writeFile(paths.last(), whole.left(whole.size() * 97 / 100)));
    }
    QList<ovRemote::Reply> replies;
    for (const QString& path : qAsConst(paths))
    {
        ovLogCatcher log;
        bool answered = false;
        replies << request(ovRemote::AddImageWithTemplate, path + QStringLiteral(";T"), &answered);
        QVERIFY(answered);
        QVERIFY2(log.has(QStringLiteral("Image not loaded [%1]: the file is damaged: it is cut short").arg(path), 2),
                 qPrintable(log.texts.join(QLatin1Char('\n'))));
        QVERIFY(manager->allImages().isEmpty());
    }
    QCOMPARE(replies.last().result, replies.first().result);
    QCOMPARE(replies.last().text, replies.first().text);
    QCOMPARE(replies.first().result, quint16(ovRemote::ErrNoImage));
    manager->clearAllTemplates();
}

// Damage only the formats' own libraries see (an end marker put back after a cut, a garbled
// scan, a checksum that does not match, a strip held in part) is refused as a plainly cut file
// is: 100 adds nothing and answers no ID, 101 answers that there is no image, never a verdict.
void tst_udpserver::damagedPicturesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    for (const ovTest::DamagedPicture& picture : ovTest::damagedPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.reason;
}

void tst_udpserver::damagedPicturesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString library = ovTest::makeTempFolder(QStringLiteral("damagedlibrary"));
    QVERIFY(writeTemplateFolders({library}));
    ovImage* templ = manager->loadTemplate(library + QStringLiteral("/T.xml"));
    QVERIFY(templ);
    const QString path = m_folder + QLatin1Char('/') + name;
    QVERIFY(ovTest::writeFile(path, bytes));
    const QString logged = QStringLiteral("Image not loaded [%1]: the file is damaged: %2").arg(path, reason);
    for (const quint16 command : {quint16(ovRemote::AddImage), quint16(ovRemote::AddImageWithTemplate)})
    {
        ovLogCatcher log;
        bool answered = false;
        const QString payload = command == ovRemote::AddImage ? path : path + QStringLiteral(";T");
        const ovRemote::Reply reply = request(command, payload, &answered);
        QVERIFY(answered);
        QVERIFY2(log.has(logged, 2), qPrintable(log.texts.join(QLatin1Char('\n'))));
        QCOMPARE(reply.result, quint16(command == ovRemote::AddImage ? ovRemote::Success : ovRemote::ErrNoImage));
        QVERIFY(reply.text.isEmpty());
        QVERIFY(manager->allImages().isEmpty());
    }
    manager->clearAllTemplates();
}

// Pixels held but not drawn are added like any picture: 100 answers the new image's ID.
void tst_udpserver::heldPicturesAreAdded()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    for (const ovTest::HeldPicture& picture : ovTest::heldPictures())
    {
        const QString path = m_folder + QLatin1Char('/') + picture.name;
        QVERIFY(ovTest::writeFile(path, picture.bytes));
        bool answered = false;
        const ovRemote::Reply reply = request(ovRemote::AddImage, path, &answered);
        QVERIFY(answered);
        QCOMPARE(reply.result, quint16(ovRemote::Success));
        ovImage* image = manager->findImageByName(picture.name);
        QVERIFY2(image, qPrintable(picture.name));
        QCOMPARE(reply.text, image->id());
        QCOMPARE(image->originalMat().type(), picture.type);
        QCOMPARE(image->pixelValueText(3, 2), picture.value);
    }
}

void tst_udpserver::requestsNeverRemoveTemplates_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("naming");
    QTest::addColumn<bool>("unlocked");
    for (const bool unlocked : {false, true})
    {
        const char* lock = unlocked ? "unlocked" : "locked";
        // A template written without an identity has an empty ID, as files of earlier versions do.
        for (const char* naming : {"empty", "name", "file name", "key"})
            QTest::addRow("102 %s, %s", naming, lock) << int(ovRemote::RemoveImage) << naming << unlocked;
        for (const char* naming : {"empty", "name"})
            QTest::addRow("103 %s, %s", naming, lock) << int(ovRemote::RemoveAllImages) << naming << unlocked;
    }
}

// 102 removes a board the line gave and 103 every board; neither ever unloads a template or
// touches its files, however the template is named and whatever the editing lock.
void tst_udpserver::requestsNeverRemoveTemplates()
{
    QFETCH(int, command);
    QFETCH(QString, naming);
    QFETCH(bool, unlocked);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->clearAllTemplates();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("kept"));
    for (const QString& name : {QStringLiteral("Keyless"), QStringLiteral("Keyed"), QStringLiteral("Shown")})
    {
        ovImage templ(ovTest::makeRamp(40, 60, CV_8UC1, 10, 240), name);
        if (name != QLatin1String("Keyless"))
            templ.setId(QUuid::createUuid().toString());
        QVERIFY(manager->writeTemplateFile(&templ, folder, name, true));
    }
    ovSettings::instance()->setTemplateDir(folder);
    // Listed as the library lists them, and one read whole and shown in the image list.
    ovImage* keyless = manager->listTemplate(QDir(folder).filePath(QStringLiteral("Keyless.xml")));
    ovImage* keyed = manager->listTemplate(QDir(folder).filePath(QStringLiteral("Keyed.xml")));
    ovImage* shown = manager->loadTemplate(QDir(folder).filePath(QStringLiteral("Shown.xml")));
    QVERIFY(keyless && keyed && shown);
    QVERIFY(keyless->id().isEmpty());
    manager->addImage(shown, true);
    const QMap<QString, QByteArray> before = folderBytes(folder);
    QCOMPARE(before.size(), 6);
    QCOMPARE(request(ovRemote::AddImage, image(QStringLiteral("board.png"))).result, quint16(0));
    setTemplatesUnlocked(unlocked);

    QString payload;
    if (naming == QLatin1String("name"))
        payload = QStringLiteral("Keyed");
    else if (naming == QLatin1String("file name"))
        payload = shown->fileName();
    else if (naming == QLatin1String("key"))
        payload = keyed->id();
    const ovRemote::Reply reply = request(quint16(command), payload);
    setTemplatesUnlocked(false);

    if (command == ovRemote::RemoveImage)
    {
        QCOMPARE(reply.result, quint16(ovRemote::ErrNoImage));
        QVERIFY(manager->findImageByName(QStringLiteral("board.png")));
    }
    else
    {
        QCOMPARE(reply.result, quint16(0));
        QVERIFY(!manager->findImageByName(QStringLiteral("board.png")));
    }
    for (const QString& name : {QStringLiteral("Keyless"), QStringLiteral("Keyed"), QStringLiteral("Shown")})
        QVERIFY2(manager->hasTemplate(name), qPrintable(name));
    QVERIFY(folderBytes(folder) == before);
    // The board itself goes by its name.
    if (command == ovRemote::RemoveImage)
        QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("board.png")).result, quint16(0));
    QVERIFY(folderBytes(folder) == before);
    manager->clearAllTemplates();
}

// A template whose files were deleted behind the library's back is no template any more: the
// requests naming it answer 7 without adding the board, the library drops its row, and 202 no
// longer names it.
void tst_udpserver::templateWhoseFilesAreGoneIsAnsweredAsMissing()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->clearAllTemplates();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("gone"));
    for (const QString& name : {QStringLiteral("Gone"), QStringLiteral("Stay"), QStringLiteral("Used")})
    {
        ovImage templ(ovTest::makeRamp(40, 60, CV_8UC1, 10, 240), name);
        QVERIFY(manager->writeTemplateFile(&templ, folder, name, true));
    }
    ovSettings::instance()->setTemplateDir(folder);
    std::unique_ptr<ovDock_Templates> dock(new ovDock_Templates);
    manager->setTemplateDock(dock.get());
    QTRY_VERIFY(dock->isLibraryReady());
    QStandardItem* group = dock->groupItem(ovDock_Templates::defaultGroupName());
    QVERIFY(group);
    QCOMPARE(group->rowCount(), 3);
    // One of them in use (read, its pixels held) before its files go. No inspection runs in this
    // process: the board is added but not judged, which is no verdict to give.
    const QString board = image(QStringLiteral("gone-board.png"));
    QCOMPARE(request(ovRemote::AddImageWithTemplate, board + QStringLiteral(";Used")).result,
             quint16(ovRemote::Failure));
    for (const QString& name : {QStringLiteral("Gone"), QStringLiteral("Used")})
    {
        QVERIFY(QFile::remove(QDir(folder).filePath(name + QStringLiteral(".xml"))));
        QVERIFY(QFile::remove(QDir(folder).filePath(name + QStringLiteral(".bmp"))));
    }
    const int images = manager->allImages().size();
    for (const QString& name : {QStringLiteral("Gone"), QStringLiteral("Used")})
    {
        // Asked twice: the library has let it go after the first, and it still is no template.
        for (int round = 0; round < 2; ++round)
        {
            for (const quint16 command :
                 {quint16(ovRemote::AddImageWithTemplate), quint16(ovRemote::AddImageWithTemplateAndRois)})
            {
                const ovRemote::Reply reply = request(command, board + QLatin1Char(';') + name);
                QCOMPARE(reply.result, quint16(ovRemote::ErrNoTemplate));
                QVERIFY(reply.text.isEmpty());
            }
        }
        QVERIFY(!manager->hasTemplate(name));
    }
    QCOMPARE(manager->allImages().size(), images);
    QCOMPARE(group->rowCount(), 1);
    QCOMPARE(group->child(0)->text(), QStringLiteral("Stay"));
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, QStringLiteral("Stay;"));
    // A name the library never knew keeps its meaning: a board with no template, judged NG.
    const ovRemote::Reply unknown =
        request(ovRemote::AddImageWithTemplate, image(QStringLiteral("never-board.png")) + QStringLiteral(";Never"));
    QCOMPARE(unknown.result, quint16(0));
    QVERIFY(unknown.text.endsWith(QStringLiteral(";NG")));
    manager->setTemplateDock(nullptr);
    dock.reset();
    manager->clearAllTemplates();
}

OV_TEST_MAIN(tst_udpserver)
#include "tst_udpserver.moc"
