// The production line's side of the remote control, as the tests play it: requests sent to the
// server's port on the local host, replies read on a port of the line's own.
#pragma once

#include "base/ovSettings.h"
#include "platform/ovRemoteProtocol.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace ovTest {
// A port of the local host that no one listens on at the moment; 0 when none was found.
inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}

class RemoteLine
{
public:
    // Binds the reply port and picks a free port for the server; false when either fails.
    bool open()
    {
        if (!m_replies.bind(QHostAddress(QHostAddress::LocalHost), 0))
            return false;
        m_serverPort = freeUdpPort();
        return m_serverPort != 0;
    }

    // The program in this process serves the line: the ports go into its settings, where its
    // server reads them when it starts.
    void serveFromSettings() const
    {
        ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ServerPort"), m_serverPort);
        ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ReplyPort"), replyPort());
    }

    quint16 serverPort() const { return m_serverPort; }
    // The ID of the request sent last.
    quint16 lastId() const { return m_id; }
    quint16 replyPort() const { return m_replies.localPort(); }
    // The sockets themselves, for datagrams no well-behaved line sends.
    QUdpSocket& client() { return m_client; }
    QUdpSocket& replies() { return m_replies; }

    // Sends a request under the next ID, without waiting.
    void send(quint16 command, const QString& payload)
    {
        m_id = ovRemote::nextRequestId(m_id);
        m_client.writeDatagram(ovRemote::encodeRequest(m_id, command, ovRemote::encodePayload(payload)),
                               QHostAddress::LocalHost, m_serverPort);
    }

    // A request a test expects an answer to: one that never comes is said in the test's output.
    ovRemote::Reply ask(quint16 command, const QString& payload, int timeoutMs = 60000)
    {
        bool answered = false;
        const ovRemote::Reply reply = request(command, payload, timeoutMs, &answered);
        if (!answered)
            qWarning("no reply to remote command %d", command);
        return reply;
    }

    // Sends a request and waits, the event loop running, for the reply under its ID; replies to
    // earlier requests are passed over. Result 0xFFFF when none came in time; `answered`, when
    // given, says whether one came.
    ovRemote::Reply request(quint16 command, const QString& payload, int timeoutMs = 60000, bool* answered = nullptr)
    {
        if (answered)
            *answered = false;
        send(command, payload);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs)
        {
            while (m_replies.hasPendingDatagrams())
            {
                ovRemote::Reply reply;
                if (ovRemote::decodeReply(m_replies.receiveDatagram().data(), &reply) && reply.id == m_id)
                {
                    if (answered)
                        *answered = true;
                    return reply;
                }
            }
            QTest::qWait(5);
        }
        ovRemote::Reply none;
        none.result = 0xFFFF;
        return none;
    }

    // Drops the replies that came and were not read.
    void dropReplies()
    {
        while (m_replies.hasPendingDatagrams())
            m_replies.receiveDatagram();
    }

private:
    QUdpSocket m_client;
    QUdpSocket m_replies;
    quint16 m_serverPort = 0;
    quint16 m_id = 0;
};

// Every reply that came and was not read yet, in order; datagrams that are no reply are passed over.
inline QList<ovRemote::Reply> takeReplies(RemoteLine& line)
{
    QList<ovRemote::Reply> replies;
    while (line.replies().hasPendingDatagrams())
    {
        ovRemote::Reply reply;
        if (ovRemote::decodeReply(line.replies().receiveDatagram().data(), &reply))
            replies << reply;
    }
    return replies;
}
} // namespace ovTest
