#pragma once

#include <QObject>

#include <memory>

class VTask;
namespace ovRemote {
struct Request;
}

// Free function shared with the return-strings dialog: stores "NG" for an alignment error and
// "GOOD" for no object where the settings hold no value yet; existing values stay.
void writeUdpReturnStringDefaults();

// ORVI's end of the remote control on 127.0.0.1. A reader thread owns the receiving side of the
// socket: it reads every datagram as it comes, whatever the window does, checks it (size, magic,
// a sender of our own user) and puts the request in a bounded queue. A request that finds the
// queue full is answered at once with a failure that says busy, and logged: none is lost in the
// socket's buffer. The window's thread takes the requests in the order they came and carries
// each out to its reply before it takes the next: a request that lets the event loop run
// (loading, inspecting) never has a second one start inside it.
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
    // Requests that may wait for the window's thread, by count and by their bytes together.
    static constexpr int kQueueLimit = 1024;
    static constexpr qint64 kQueueBytes = qint64(16) << 20;
    // The receive buffer asked of the kernel: room for a burst that comes while the reader
    // thread waits for a processor (the system may grant less).
    static constexpr int kSocketBuffer = 1 << 20;

    explicit VUDPServer(QObject* parent = nullptr);
    ~VUDPServer() override;

    // Binds the receive port (setting "RemoteControl_ServerPort", else 8149) on 127.0.0.1 and
    // starts the reader; false when the port is taken (the program then runs without remote
    // control, logged). A second start binds nothing.
    bool start();
    bool isListening() const;
    quint16 replyPort() const { return m_replyPort; }
    int droppedCount(Drop kind) const;
    // Since the start: datagrams read from the socket, and requests answered busy.
    qint64 receivedCount() const;
    qint64 busyCount() const;
    // Requests waiting for the window's thread now.
    int queuedCount() const;
    // A smaller queue, for tests that fill it.
    void setQueueLimit(int requests);
    // The inode of the receive socket (its line in /proc/net/udp); 0 while none is bound.
    quint64 socketInode() const;

public slots:
    // Takes the next request from the queue, unless one is still being carried out.
    void slotReadPendingDatagrams();

private slots:
    void slotShowingFinished();
    void slotVerdictReady();
    void slotReadAfterShowing();

private:
    struct Reader;
    void handle(const ovRemote::Request& request);
    void send(const VTask& task);
    void sendReply(const QByteArray& reply, quint16 id);
    // Keeps the request until what it waits for (its picture shown, its verdict) has come.
    void waitFor(std::unique_ptr<VTask> task);
    // Once a request is answered: the next one from the event loop, not inside this call.
    void takeNextLater();

    std::unique_ptr<Reader> m_reader;
    quint16 m_replyPort = 0;
    bool m_busy = false;
    // The request whose reply waits for its picture to be shown.
    std::unique_ptr<VTask> m_waiting;
};
