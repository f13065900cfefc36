#include "watcher/ovWatcherUDP.h"

#include "platform/ovLoopbackPeer.h"
#include "platform/ovRefusedReplies.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <unistd.h>

namespace {
// Requests whose reply never came are forgotten after this many newer ones: the identifier
// wraps at 30001, so older records could only ever match a wrong reply.
constexpr int kMaxOutstanding = 1000;

struct Name
{
    const char* name;
    quint16 command;
};
const Name kNames[] = {{"Add Image", ovRemote::AddImage},
                       {"Add Image With Template", ovRemote::AddImageWithTemplate},
                       {"Remove Image", ovRemote::RemoveImage},
                       {"Remove All Image", ovRemote::RemoveAllImages},
                       {"Inspect Image", ovRemote::InspectImage},
                       {"Calibration", ovRemote::Calibration},
                       {"Show Window", ovRemote::ShowWindow},
                       {"Hide Window", ovRemote::HideWindow},
                       {"Show Image", ovRemote::ShowImage},
                       {"Generate Report", ovRemote::GenerateReport},
                       {"Capture Image", ovRemote::CaptureImage},
                       {"Get Version", ovRemote::GetVersion},
                       {"Get All Image IDs", ovRemote::GetAllImageIds},
                       {"Get All Template Names", ovRemote::GetAllTemplateNames},
                       {"Get Defect Info", ovRemote::GetDefectInfo},
                       {"Get ROI List", ovRemote::GetRoiList},
                       {"Add Image With Calibration", ovRemote::AddImageWithCalibration},
                       {"Auto Inspection Started", ovRemote::AutoInspectionStarted},
                       {"Auto Inspection Stopped", ovRemote::AutoInspectionStopped},
                       {"Feedback", ovRemote::Feedback},
                       {"InspectROIs", ovRemote::InspectRois}};

} // namespace

ovWatcherUDP::ovWatcherUDP(QObject* parent, quint16 serverPort, quint16 replyPort) : QObject(parent)
{
    // Each port ORVI's settings give that cannot be read is said, with the port used instead.
    QString serverMessage, replyMessage;
    m_serverPort = serverPort
                       ? serverPort
                       : ovRemote::configuredPort("RemoteControl_ServerPort", ovRemote::kServerPort, &serverMessage);
    m_replyPort = replyPort ? replyPort
                            : ovRemote::configuredPort("RemoteControl_ReplyPort", ovRemote::kReplyPort, &replyMessage);
    QStringList messages{serverMessage, replyMessage};
    messages.removeAll(QString());
    m_settingsMessage = messages.join(QLatin1Char(' '));
    m_send = new QUdpSocket(this);
    m_receive = new QUdpSocket(this);
    // No address reuse: whoever holds the reply port reads the replies, so a second reader
    // must fail to bind rather than share it.
    if (!m_receive->bind(QHostAddress::LocalHost, m_replyPort, QAbstractSocket::DontShareAddress))
        qCWarning(ovTrace) << "the watcher cannot receive ORVI's replies:" << m_receive->errorString();
    m_refused = new ovRefusedReplies(m_serverPort, this);
    connect(m_receive, &QUdpSocket::readyRead, this, &ovWatcherUDP::slotReadPendingDatagrams);
}

ovWatcherUDP::~ovWatcherUDP() = default;

bool ovWatcherUDP::isReceiving() const
{
    return m_receive->state() == QAbstractSocket::BoundState;
}

quint16 ovWatcherUDP::commandOfName(const QString& name)
{
    for (const Name& n : kNames)
        if (name == QLatin1String(n.name))
            return n.command;
    return 0;
}

quint16 ovWatcherUDP::commandCode(const QString& name, const QString& payload)
{
    if (name == QLatin1String("Script"))
    {
        quint16 last = 0;
        for (const QString& line : payload.split(QLatin1Char('\n')))
        {
            const QStringList fields = line.split(QLatin1Char(','));
            if (fields.size() != 2)
                continue;
            const quint16 id = sendDatagram(quint16(fields.at(0).trimmed().toUInt()), fields.at(1));
            if (id)
                last = id;
        }
        return last;
    }
    const quint16 command = commandOfName(name);
    return command ? sendDatagram(command, payload) : 0;
}

quint16 ovWatcherUDP::sendDatagram(quint16 command, const QString& payload)
{
    m_lastId = ovRemote::unguessableRequestId(m_sent);
    const QByteArray datagram = ovRemote::encodeRequest(m_lastId, command, ovRemote::encodePayload(payload));
    qCDebug(ovTrace) << "watcher request" << m_lastId << command << payload;
    if (m_send->writeDatagram(datagram, QHostAddress::LocalHost, m_serverPort) != datagram.size())
    {
        qCWarning(ovTrace) << "the watcher could not send request" << command << m_send->errorString();
        return 0;
    }
    m_sent.append({m_lastId, command});
    while (m_sent.size() > kMaxOutstanding)
        m_sent.removeFirst();
    return m_lastId;
}

bool ovWatcherUDP::isGoodReply(quint16 command, quint16 result, const QString& text)
{
    if (result != ovRemote::Success)
        return false;
    QString verdict = text;
    if (command == ovRemote::AddImageWithTemplate)
        verdict = text.section(QLatin1Char(';'), -1);
    return verdict.trimmed().compare(QLatin1String("GOOD"), Qt::CaseInsensitive) == 0;
}

void ovWatcherUDP::slotReadPendingDatagrams()
{
    while (m_receive->hasPendingDatagrams())
    {
        const QNetworkDatagram datagram = m_receive->receiveDatagram();
        // Only ORVI itself answers, from its server port: another program of this machine that
        // sends a reply with a guessed identifier would pass its own verdict for a board's. The
        // port is compared first, so a flood from elsewhere costs no look into /proc; refusals
        // are told as a count now and then, not one line each.
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        if (!ovLoopbackPeer::isReplyFromPeerProgram(sender, senderPort, m_serverPort, m_receive->localPort(), ::getuid(),
                                                    &m_peer))
        {
            m_refused->add(sender, senderPort);
            continue;
        }
        ovRemote::Reply reply;
        if (!ovRemote::decodeReply(datagram.data(), &reply))
        {
            qCDebug(ovTrace) << "watcher dropped a datagram that is not a reply," << datagram.data().size() << "bytes";
            continue;
        }
        // The newest open request with that identifier is the one answered.
        const int index = ovRemote::newestOpenRequest(m_sent, reply.id);
        if (index < 0)
        {
            qCDebug(ovTrace) << "watcher dropped a reply to a request it did not send:" << reply.id;
            continue;
        }
        const Sent request = m_sent.takeAt(index);
        emit sigReply(reply.id, request.command, reply.result, reply.text);
    }
}
