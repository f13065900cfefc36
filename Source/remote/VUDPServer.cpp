#include "remote/VUDPServer.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "platform/ovLoopbackPeer.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"
#include "remote/VTask.h"

#include <QCoreApplication>
#include <QNetworkDatagram>

#include <unistd.h>

namespace {
// The largest payload a UDP datagram can carry.
constexpr qint64 kLargestDatagram = 65507;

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

VUDPServer::VUDPServer(QObject* parent) : QObject(parent)
{
    m_replyPort = portSetting("RemoteControl_ReplyPort", ovRemote::kReplyPort);
    writeUdpReturnStringDefaults();
}

VUDPServer::~VUDPServer()
{
    // The program ends (the window closing takes the server with it) while a request waits for
    // its picture or its verdict: the line still hears of it, for what came of it when its verdict
    // is in, else as not carried out, instead of waiting for a reply that never comes.
    if (m_waiting)
    {
        const std::unique_ptr<VTask> task = std::move(m_waiting);
        if (!(task->waitsForVerdict() && task->isReady() && task->resume()))
            task->abandon();
        if (m_receive)
            send(*task);
    }
    if (m_receive)
        m_receive->close();
}

bool VUDPServer::start()
{
    if (m_receive)
    {
        qCDebug(ovTrace) << "UDP socket already exists";
        return false;
    }
    m_receive = new QUdpSocket(this);
    const quint16 port = portSetting("RemoteControl_ServerPort", ovRemote::kServerPort);
    // No address sharing: a second program bound to the port would take requests meant for us.
    if (!m_receive->bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress))
    {
        ovLog::log(trServer(QT_TRANSLATE_NOOP("VUDPServer", "Remote control not available: port %1 is in use (%2)."))
                       .arg(port)
                       .arg(m_receive->errorString()),
                   2);
        return false;
    }
    qCDebug(ovTrace) << "Start UDP server... Success.";
    connect(m_receive, &QUdpSocket::readyRead, this, &VUDPServer::slotReadPendingDatagrams);
    return true;
}

bool VUDPServer::isListening() const
{
    return m_receive && m_receive->state() == QAbstractSocket::BoundState;
}

void VUDPServer::slotReadPendingDatagrams()
{
    // A command that lets the event loop run must not see the next request start inside it:
    // the outer call reads the queue once the reply is sent.
    if (m_busy || !m_receive)
        return;
    // A picture being shown in the window (a file loaded, an image picked) is shown before the
    // next request is carried out, as a request that shows one is answered only then.
    if (ovCore_PictureShowing::instance()->isShowing())
    {
        connect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
                &VUDPServer::slotReadAfterShowing, Qt::UniqueConnection);
        return;
    }
    m_busy = true;
    while (!m_waiting && m_receive->hasPendingDatagrams())
    {
        const QNetworkDatagram datagram = m_receive->receiveDatagram();
        handle(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
    }
    if (!m_waiting)
    {
        // The socket announces a datagram once and then stays silent until one is read. Read here
        // from the queue, after a request that waited, a datagram may be taken before its
        // announcement came: that announcement then finds nothing, and every later datagram would
        // go unannounced. One more read (of nothing, or of a datagram come just now) wakes it.
        const QNetworkDatagram late = m_receive->receiveDatagram(kLargestDatagram);
        if (late.isValid())
            handle(late.data(), late.senderAddress(), static_cast<quint16>(late.senderPort()));
    }
    // A request answered once its picture is shown keeps the next ones in the queue until then.
    if (!m_waiting)
        m_busy = false;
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
    // Requests that came meanwhile are read now, from the event loop, not inside the signal.
    QMetaObject::invokeMethod(this, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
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
    QMetaObject::invokeMethod(this, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
}

void VUDPServer::slotReadAfterShowing()
{
    disconnect(ovCore_PictureShowing::instance(), &ovCore_PictureShowing::sigShowingFinished, this,
               &VUDPServer::slotReadAfterShowing);
    // From the event loop, not inside the signal: the picture is shown by then.
    QMetaObject::invokeMethod(this, &VUDPServer::slotReadPendingDatagrams, Qt::QueuedConnection);
}

void VUDPServer::handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort)
{
    ovRemote::Request request;
    switch (ovRemote::decodeRequest(datagram, &request))
    {
    case ovRemote::RequestError::Short:
        return drop(Drop::Short,
                    trServer(QT_TRANSLATE_NOOP("VUDPServer", "Datagram size error (%1 bytes)")).arg(datagram.size()));
    case ovRemote::RequestError::ForeignMagic:
        return drop(Drop::ForeignMagic,
                    trServer(QT_TRANSLATE_NOOP("VUDPServer", "[Magic Verify] Datagram is not for ORVI: %1"))
                        .arg(QString::fromLatin1(datagram.left(8).toHex())));
    case ovRemote::RequestError::BadLength:
        return drop(
            Drop::BadLength,
            trServer(QT_TRANSLATE_NOOP("VUDPServer", "Datagram of %1 bytes with a payload length that does not fit it"))
                .arg(datagram.size()));
    case ovRemote::RequestError::None:
        break;
    }
    // The loopback address is shared by every user of the machine: only our own user's
    // programs may load, remove, judge or write files through us.
    if (!ovLoopbackPeer::isOwnLoopbackSender(sender, senderPort, ::getuid(), m_receive->localPort()))
        return drop(
            Drop::ForeignSender,
            trServer(QT_TRANSLATE_NOOP(
                         "VUDPServer",
                         "Datagram from %1 port %2: not a socket of this user, or the sender has closed it already"))
                .arg(sender.toString())
                .arg(senderPort));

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

void VUDPServer::drop(Drop kind, const QString& detail)
{
    int& count = m_dropped[static_cast<int>(kind)];
    ++count;
    // Once per kind in the log: a flood of junk must not bury the log or slow the server.
    if (count == 1)
        ovLog::log(trServer(QT_TRANSLATE_NOOP(
                                "VUDPServer",
                                "[UDP] Dropped: %1. Further datagrams of this kind are dropped without a message."))
                       .arg(detail),
                   2);
    qCDebug(ovTrace) << "UDP dropped:" << detail;
}

void VUDPServer::send(const VTask& task)
{
    const QByteArray& reply = task.reply();
    // From the server socket itself: the clients take replies only from the port they send to,
    // which another program cannot use while we hold it, and so refuse a flood of forged ones
    // before anything costlier is asked.
    const qint64 sent = m_receive->writeDatagram(reply, QHostAddress::LocalHost, m_replyPort);
    if (sent != reply.size())
        ovLog::log(trServer(QT_TRANSLATE_NOOP("VUDPServer", "[UDP] The reply to request %1 was not sent: %2"))
                       .arg(task.id())
                       .arg(m_receive->errorString()),
                   2);
}
