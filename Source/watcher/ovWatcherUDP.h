#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <sys/types.h>

class QUdpSocket;
class ovRefusedReplies;

// The watcher's remote-control client: sends requests to ORVI and hands on each reply with the
// request it answers. Replies are read by this object only, in the thread it lives in; the
// watcher's run never blocks that thread, it waits for the reply signal.
class ovWatcherUDP : public QObject
{
    Q_OBJECT
public:
    // Ports 0: ORVI's settings ("RemoteControl_ServerPort", "RemoteControl_ReplyPort"), else 8149 and 8150.
    explicit ovWatcherUDP(QObject* parent = nullptr, quint16 serverPort = 0, quint16 replyPort = 0);
    ~ovWatcherUDP() override;

    // The code a command name sends (exact, case-sensitive); 0 for names that send nothing.
    static quint16 commandOfName(const QString& name);
    // Sends what the name stands for ("Script": one request per "<code>,<payload>" line).
    // Returns the identifier of the last request sent, 0 when nothing was sent.
    quint16 commandCode(const QString& name, const QString& payload);
    // Sends one request and returns its identifier (0 when the datagram could not be sent).
    quint16 sendDatagram(quint16 command, const QString& payload);

    // Good only when ORVI answered with success and the verdict field says "GOOD": the last
    // ";" field for an image added with a template, the whole text otherwise.
    static bool isGoodReply(quint16 command, quint16 result, const QString& text);

    bool isReceiving() const;
    quint16 serverPort() const { return m_serverPort; }
    quint16 replyPort() const { return m_replyPort; }
    // Says which of ORVI's port settings could not be read and the port used instead; empty when
    // both were read.
    QString settingsMessage() const { return m_settingsMessage; }
    quint16 lastRequestId() const { return m_lastId; }
    int outstandingRequests() const { return m_sent.size(); }
    // The replies refused as not ORVI's, told in the log as a count per interval.
    ovRefusedReplies* refusedReplies() const { return m_refused; }

signals:
    // One per reply to a request sent here; foreign and short datagrams are dropped.
    void sigReply(quint16 id, quint16 command, quint16 result, const QString& text);

private:
    void slotReadPendingDatagrams();
    struct Sent
    {
        quint16 id;
        quint16 command;
    };
    QUdpSocket* m_send = nullptr;
    QUdpSocket* m_receive = nullptr;
    ovRefusedReplies* m_refused = nullptr;
    quint16 m_serverPort = 0;
    quint16 m_replyPort = 0;
    QString m_settingsMessage;
    quint16 m_lastId = 0;
    QList<Sent> m_sent;
    pid_t m_peer = 0; // ORVI's process, as last found
};
