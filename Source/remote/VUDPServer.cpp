#include "remote/VUDPServer.h"

#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "platform/ovLoopbackPeer.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"
#include "remote/VTask.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

QString trServer(const char* text)
{
    return QCoreApplication::translate("VUDPServer", text);
}

quint16 portSetting(const char* key, quint16 fallback)
{
    bool ok = false;
    const uint port = ovSettings::instance()->value(QLatin1String(key), fallback).toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : fallback;
}
} // namespace

void writeUdpReturnStringDefaults()
{
    ovSettings* settings = ovSettings::instance();
    const QString alignment = QStringLiteral("OVSETTING_UDP_AlignementError");
    const QString noObject = QStringLiteral("OVSETTING_UDP_NO_OBJECT");
    if (settings->value(alignment).isNull())
        settings->setValue(alignment, QStringLiteral("NG"));
    if (settings->value(noObject).isNull())
        settings->setValue(noObject, QStringLiteral("GOOD"));
}

// The receiving side: the socket, the thread that reads it and the queue it fills.
struct VUDPServer::Reader
{
    VUDPServer* server = nullptr;
    int fd = -1;
    int wake = -1; // written once to end the thread
    quint16 port = 0;
    quint16 replyPort = 0;
    uid_t uid = 0;
    // The reader's own worker, made by the executor: the program's end wakes the reader and
    // waits for it with every other worker.
    std::shared_ptr<ovWorkPool> pool;
    bool reading = false;

    std::mutex mutex;
    std::deque<ovRemote::Request> queue;
    qint64 queuedBytes = 0;
    int limit = kQueueLimit;
    qint64 busyInBurst = 0; // answered busy since the queue last had room

    std::atomic<qint64> received{0};
    std::atomic<qint64> busy{0};
    std::array<std::atomic<int>, static_cast<int>(Drop::Count)> dropped{};

    ~Reader()
    {
        stop();
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    void stop()
    {
        if (!reading)
            return;
        wakeUp();
        pool->waitForDone();
        reading = false;
    }

    // Ends the reader's loop; it may be called more than once.
    void wakeUp() const
    {
        const quint64 one = 1;
        const ssize_t written = ::write(wake, &one, sizeof one);
        (void)written; // an eventfd takes one write whatever it holds
    }

    bool begin()
    {
        pool = ovExecutor::instance()->makePool(QStringLiteral("datagrams"), 1, ovExecutor::Stage::Work);
        const Reader* self = this;
        pool->setCancel([self] { self->wakeUp(); });
        reading = pool->start([this] { run(); });
        return reading;
    }

    void run()
    {
        std::vector<char> buffer(65536);
        for (;;)
        {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            // Everything there is read at once: the kernel's buffer is emptied as fast as it fills.
            for (;;)
            {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                const ssize_t size = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                                reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (size < 0)
                {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                received.fetch_add(1);
                take(QByteArray(buffer.data(), int(size)), from);
            }
        }
    }

    void take(const QByteArray& datagram, const sockaddr_in& from)
    {
        ovRemote::Request request;
        switch (ovRemote::decodeRequest(datagram, &request))
        {
        case ovRemote::RequestError::Short:
            return drop(Drop::Short, [&] {
                return trServer(QT_TRANSLATE_NOOP("VUDPServer", "Datagram size error (%1 bytes)")).arg(datagram.size());
            });
        case ovRemote::RequestError::ForeignMagic:
            return drop(Drop::ForeignMagic, [&] {
                return trServer(QT_TRANSLATE_NOOP("VUDPServer", "[Magic Verify] Datagram is not for ORVI: %1"))
                    .arg(QString::fromLatin1(datagram.left(8).toHex()));
            });
        case ovRemote::RequestError::BadLength:
            return drop(Drop::BadLength, [&] {
                return trServer(QT_TRANSLATE_NOOP("VUDPServer",
                                                  "Datagram of %1 bytes with a payload length that does not fit it"))
                    .arg(datagram.size());
            });
        case ovRemote::RequestError::None:
            break;
        }
        const QHostAddress sender(ntohl(from.sin_addr.s_addr));
        const quint16 senderPort = ntohs(from.sin_port);
        // The loopback address is shared by every user of the machine: only our own user's
        // programs may load, remove, judge or write files through us.
        if (!ovLoopbackPeer::isOwnLoopbackSender(sender, senderPort, uid, port))
            return drop(Drop::ForeignSender, [&] {
                return trServer(QT_TRANSLATE_NOOP("VUDPServer", "Datagram from %1 port %2: not a socket of this "
                                                                "user, or the sender has closed it already"))
                    .arg(sender.toString())
                    .arg(senderPort);
            });
        const qint64 bytes = weight(request);
        bool refused = false;
        bool wasEmpty = false;
        bool firstBusy = false;
        qint64 busyBefore = 0;
        int waiting = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (int(queue.size()) >= limit || queuedBytes + bytes > kQueueBytes)
            {
                refused = true;
                firstBusy = ++busyInBurst == 1;
                waiting = int(queue.size());
            }
            else
            {
                busyBefore = busyInBurst;
                busyInBurst = 0;
                wasEmpty = queue.empty();
                queue.push_back(request);
                queuedBytes += bytes;
            }
        }
        if (refused)
        {
            // Answered at once, so the line knows to send it again later, instead of it being lost.
            busy.fetch_add(1);
            answerBusy(request.id);
            if (firstBusy)
                tell(trServer(QT_TRANSLATE_NOOP("VUDPServer", "[UDP] Request %1 (command %2) answered busy: %3 "
                                                              "requests wait already. Further ones are answered busy "
                                                              "until there is room."))
                         .arg(request.id)
                         .arg(request.command)
                         .arg(waiting),
                     2);
            return;
        }
        if (busyBefore > 0)
            tell(trServer(QT_TRANSLATE_NOOP("VUDPServer",
                                            "[UDP] Requests are taken again; %1 were answered busy meanwhile."))
                     .arg(busyBefore),
                 1);
        if (wasEmpty)
            QMetaObject::invokeMethod(server, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
    }

    // What a waiting request holds, counted alike when it is taken in and out.
    static qint64 weight(const ovRemote::Request& request) { return ovRemote::kHeaderSize + request.payload.size(); }

    void answerBusy(quint16 id) const
    {
        const QByteArray reply = ovRemote::encodeReply(id, ovRemote::Failure, QString::fromLatin1(ovRemote::kBusyText));
        sendTo(reply);
    }

    bool sendTo(const QByteArray& reply) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(replyPort);
        ssize_t sent;
        do
            sent = ::sendto(fd, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                            sizeof to);
        while (sent < 0 && errno == EINTR);
        return sent == reply.size();
    }

    bool pop(ovRemote::Request* request)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (queue.empty())
            return false;
        *request = std::move(queue.front());
        queue.pop_front();
        queuedBytes -= weight(*request);
        return true;
    }

    bool hasQueued()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return !queue.empty();
    }

    // Counted here; said once per kind, by the window's thread: a flood of junk must not bury the
    // log or slow the reader.
    template <typename Detail> void drop(Drop kind, const Detail& detail)
    {
        if (dropped[static_cast<int>(kind)].fetch_add(1) != 0)
            return;
        tell(trServer(
                 QT_TRANSLATE_NOOP("VUDPServer",
                                   "[UDP] Dropped: %1. Further datagrams of this kind are dropped without a message."))
                 .arg(detail()),
             2);
    }

    // The log hub lives on the window's thread.
    void tell(const QString& text, int level) const
    {
        QMetaObject::invokeMethod(
            server, [text, level] { ovLog::log(text, level); }, Qt::QueuedConnection);
    }
};

VUDPServer::VUDPServer(QObject* parent) : QObject(parent)
{
    m_replyPort = portSetting("RemoteControl_ReplyPort", ovRemote::kReplyPort);
    writeUdpReturnStringDefaults();
}

VUDPServer::~VUDPServer()
{
    // Nothing is taken in any more from here on; what was taken is answered below.
    if (m_reader)
        m_reader->stop();
    // The program ends (the window closing takes the server with it) while a request waits for
    // its picture or its verdict: the line still hears of it, for what came of it when its verdict
    // is in, else as not carried out, instead of waiting for a reply that never comes.
    if (m_waiting)
    {
        const std::unique_ptr<VTask> task = std::move(m_waiting);
        if (!(task->waitsForVerdict() && task->isReady() && task->resume()))
            task->abandon();
        send(*task);
    }
    // Requests still in the queue are answered as not carried out, each once.
    ovRemote::Request request;
    int closing = 0;
    while (m_reader && m_reader->pop(&request))
    {
        sendReply(ovRemote::encodeReply(request.id, ovRemote::Failure, QString()), request.id);
        ++closing;
    }
    if (closing > 0)
        ovLog::log(trServer(QT_TRANSLATE_NOOP("VUDPServer", "[UDP] %1 requests that waited were answered as not "
                                                            "carried out: ORVI is closing."))
                       .arg(closing),
                   2);
}

bool VUDPServer::start()
{
    if (m_reader)
    {
        qCDebug(ovTrace) << "UDP socket already exists";
        return false;
    }
    m_reader = std::make_unique<Reader>();
    m_reader->server = this;
    m_reader->replyPort = m_replyPort;
    m_reader->uid = ::getuid();
    const quint16 port = portSetting("RemoteControl_ServerPort", ovRemote::kServerPort);
    auto refuse = [&](const QString& why) {
        ovLog::log(trServer(QT_TRANSLATE_NOOP("VUDPServer", "Remote control not available: port %1 is in use (%2)."))
                       .arg(port)
                       .arg(why),
                   2);
        if (m_reader->fd >= 0)
            ::close(m_reader->fd);
        m_reader->fd = -1;
        return false;
    };
    m_reader->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_reader->fd < 0)
        return refuse(QString::fromLocal8Bit(::strerror(errno)));
    // A larger buffer where the system allows it; the reader empties it as it fills.
    int buffer = kSocketBuffer;
    if (::setsockopt(m_reader->fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
        ::setsockopt(m_reader->fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // No address sharing: a second program bound to the port would take requests meant for us.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = htons(port);
    if (::bind(m_reader->fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        return refuse(QString::fromLocal8Bit(::strerror(errno)));
    m_reader->port = port;
    m_reader->wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_reader->wake < 0)
        return refuse(QString::fromLocal8Bit(::strerror(errno)));
    if (!m_reader->begin())
        return refuse(QStringLiteral("the program is closing"));
    qCDebug(ovTrace) << "Start UDP server... Success.";
    return true;
}

bool VUDPServer::isListening() const
{
    return m_reader && m_reader->reading;
}

int VUDPServer::droppedCount(Drop kind) const
{
    return m_reader ? m_reader->dropped[static_cast<int>(kind)].load() : 0;
}

qint64 VUDPServer::receivedCount() const
{
    return m_reader ? m_reader->received.load() : 0;
}

qint64 VUDPServer::busyCount() const
{
    return m_reader ? m_reader->busy.load() : 0;
}

int VUDPServer::queuedCount() const
{
    if (!m_reader)
        return 0;
    std::lock_guard<std::mutex> lock(m_reader->mutex);
    return int(m_reader->queue.size());
}

void VUDPServer::setQueueLimit(int requests)
{
    if (!m_reader)
        return;
    std::lock_guard<std::mutex> lock(m_reader->mutex);
    m_reader->limit = qMax(1, requests);
}

quint64 VUDPServer::socketInode() const
{
    struct stat st;
    if (!m_reader || m_reader->fd < 0 || ::fstat(m_reader->fd, &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

void VUDPServer::slotReadPendingDatagrams()
{
    // A command that lets the event loop run must not see the next request start inside it:
    // the next one is taken once its reply is sent.
    if (m_busy || m_waiting || !isListening())
        return;
    // A picture being shown in the window (a file loaded, an image picked) is shown before the
    // next request is carried out, as a request that shows one is answered only then.
    if (ovCore_PictureShowing::instance()->isShowing())
    {
        connect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
                &VUDPServer::slotReadAfterShowing, Qt::UniqueConnection);
        return;
    }
    ovRemote::Request request;
    if (!m_reader->pop(&request))
        return;
    m_busy = true;
    handle(request);
    if (m_waiting)
        return;
    m_busy = false;
    takeNextLater();
}

void VUDPServer::takeNextLater()
{
    if (m_reader && m_reader->hasQueued())
        QMetaObject::invokeMethod(this, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
}

void VUDPServer::slotShowingFinished()
{
    if (!m_waiting)
        return;
    disconnect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
               &VUDPServer::slotShowingFinished);
    std::unique_ptr<VTask> task = std::move(m_waiting);
    // What the request left until its picture was read is carried out now, and answered.
    if (!task->resume())
        return waitFor(std::move(task));
    send(*task);
    m_busy = false;
    takeNextLater();
}

void VUDPServer::slotVerdictReady()
{
    if (!m_waiting || !m_waiting->isReady())
        return;
    std::unique_ptr<VTask> task = std::move(m_waiting);
    if (!task->resume())
        return waitFor(std::move(task));
    send(*task);
    m_busy = false;
    takeNextLater();
}

void VUDPServer::slotReadAfterShowing()
{
    disconnect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
               &VUDPServer::slotReadAfterShowing);
    // From the event loop, not inside the signal: the picture is shown by then.
    QMetaObject::invokeMethod(this, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
}

void VUDPServer::handle(const ovRemote::Request& request)
{
    auto task = std::make_unique<VTask>(request);
    // Answered from the event loop, not inside the run that gave the verdict.
    task->setOnReady([this] { QMetaObject::invokeMethod(this, &VUDPServer::slotVerdictReady, Qt::QueuedConnection); });
    task->execute();
    qCDebug(ovTrace) << "UDP result" << task->result();
    if (task->waitsForShowing() || task->waitsForVerdict())
        return waitFor(std::move(task));
    send(*task);
}

void VUDPServer::waitFor(std::unique_ptr<VTask> task)
{
    m_waiting = std::move(task);
    // Shown later: the window keeps answering while the picture is drawn. Judged on workers: the
    // window goes on, and the next requests wait in the queue.
    if (m_waiting->waitsForShowing())
        connect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
                &VUDPServer::slotShowingFinished, Qt::UniqueConnection);
}

void VUDPServer::send(const VTask& task)
{
    sendReply(task.reply(), task.id());
}

void VUDPServer::sendReply(const QByteArray& reply, quint16 id)
{
    // From the server socket itself: the clients take replies only from the port they send to,
    // which another program cannot use while we hold it, and so refuse a flood of forged ones
    // before anything costlier is asked.
    if (!m_reader || m_reader->fd < 0)
        return;
    if (!m_reader->sendTo(reply))
        ovLog::log(trServer(QT_TRANSLATE_NOOP("VUDPServer", "[UDP] The reply to request %1 was not sent: %2"))
                       .arg(id)
                       .arg(QString::fromLocal8Bit(::strerror(errno))),
                   2);
}
