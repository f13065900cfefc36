#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <array>
#include <memory>

class VTask;

// Free function shared with the return-strings dialog: stores "NG" for an alignment error and
// "GOOD" for no object where the settings hold no value yet; existing values stay.
void writeUdpReturnStringDefaults();

// ORVI's end of the remote control. Receives requests on 127.0.0.1, carries each out in the
// GUI thread and answers it before the next one is read: a request that lets the event loop
// run (loading, inspecting) never has a second one start inside it; datagrams that arrive
// meanwhile wait in the socket's queue.
class VUDPServer : public QObject
{
    Q_OBJECT
public:
    // Why a datagram got no reply.
    enum class Drop
    {
        Short,
        ForeignMagic,
        BadLength,
        ForeignSender,
        Count
    };

    explicit VUDPServer(QObject* parent = nullptr);
    ~VUDPServer() override;

    // Binds the receive port (setting "RemoteControl_ServerPort", else 8149) on 127.0.0.1; false
    // when it is taken (the program then runs without remote control, logged). A second start
    // binds nothing.
    bool start();
    bool isListening() const;
    quint16 replyPort() const { return m_replyPort; }
    int droppedCount(Drop kind) const { return m_dropped[static_cast<int>(kind)]; }

public slots:
    void slotReadPendingDatagrams();

private slots:
    void slotShowingFinished();
    void slotVerdictReady();
    void slotReadAfterShowing();

private:
    void handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
    void drop(Drop kind, const QString& detail);
    void send(const VTask& task);
    // Keeps the request until what it waits for (its picture shown, its verdict) has come.
    void waitFor(std::unique_ptr<VTask> task);

    QUdpSocket* m_receive = nullptr;
    quint16 m_replyPort = 0;
    bool m_busy = false;
    // The request whose reply waits for its picture to be shown.
    std::unique_ptr<VTask> m_waiting;
    std::array<int, static_cast<int>(Drop::Count)> m_dropped{};
};
