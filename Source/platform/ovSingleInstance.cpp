/*
 * Lets the first start of a program own a lock file and a local socket, and gives later starts a
 * way to pass it text. The constructor takes the lock first, and only the lock's holder opens the
 * socket. Each accepted connection goes through slotNewConnection() to readFrom(), which expects a
 * 4-byte length and then UTF-8 text, answers with one byte and emits the message later from the
 * event loop. sendMessage() is the other end of that exchange, and handOver() calls it twice.
 */
#include "platform/ovSingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kAck = 'A';
const quint32 kMaxMessageBytes = 1 << 20;

// A folder is usable for the channel only when it is a real folder of this user that
// nobody else can enter.
bool isPrivateFolder(const QString& path)
{
    struct stat st;
    // lstat() does not follow a link, so a link to a private folder fails the S_ISDIR test below.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // 0077 covers the bits of group and others: mode 0700 passes, 0750 does not.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

bool peerIsSameUser(QLocalSocket* socket)
{
    struct ucred cred;
    socklen_t len = sizeof(cred);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}
} // namespace

ovSingleInstance::ovSingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
{
    const QString folder = channelFolder();
    m_socketPath = folder + QLatin1Char('/') + key + QStringLiteral(".sock");
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + key + QStringLiteral(".lock"));
    // A lock is stale only when its process is gone, never because it is old.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait. Without the lock m_primary stays false and m_server null, and the
    // object can only send.
    if (!m_lock->tryLock(0))
        return;

    m_primary = true;
    // A crashed instance leaves its socket file behind, and listen() would fail on it. Removing it
    // is right only while the lock is held, or it would cut off a live instance.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        qWarning() << "single instance: cannot listen on" << m_socketPath << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &ovSingleInstance::slotNewConnection);
}

ovSingleInstance::~ovSingleInstance()
{
    // The socket closes while m_lock is still held, since members go after this body; a new
    // primary's socket therefore cannot be the one removed.
    if (m_server)
        m_server->close();
}

QString ovSingleInstance::defaultKey()
{
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
    // 16 hex digits are 64 bits of the hash. Copies of the program at different paths get
    // different keys and run side by side.
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16);
    return QCoreApplication::applicationName() + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString ovSingleInstance::channelFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/orvi-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!isPrivateFolder(folder))
        qWarning() << "single instance: folder" << folder << "is not private to this user";
    return folder;
}

void ovSingleInstance::slotNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket))
        {
            qWarning() << "single instance: refused a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Data may have arrived before readyRead was connected, and no signal would follow for it.
        readFrom(socket);
    }
}

void ovSingleInstance::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < qint64(sizeof(quint32)))
        return;
    quint32 size = 0;
    // peek() leaves the length in the buffer, so an incomplete message is measured afresh at the
    // next readyRead.
    socket->peek(reinterpret_cast<char*>(&size), sizeof(size));
    if (size > kMaxMessageBytes)
    {
        socket->abort();
        return;
    }
    // "raise" has size 5 and needs 9 bytes here.
    if (socket->bytesAvailable() < qint64(sizeof(quint32) + size))
        return;
    socket->read(sizeof(quint32));
    const QString message = QString::fromUtf8(socket->read(size));
    // Confirm before acting: what a message asks for may open a dialog whose event loop outlives
    // the sender's patience, and with it this connection.
    socket->write(&kAck, 1);
    socket->flush();
    QMetaObject::invokeMethod(
        this, [this, message] { emit sigMessageReceived(message); }, Qt::QueuedConnection);
}

bool ovSingleInstance::sendMessage(const QString& message, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray body = message.toUtf8();
    const quint32 size = quint32(body.size());
    QByteArray packet(reinterpret_cast<const char*>(&size), sizeof(size));
    packet.append(body);
    socket.write(packet);
    while (socket.bytesToWrite() > 0)
    {
        // Connecting, writing and waiting for the answer share one timeoutMs; each wait gets what
        // is left of it.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForBytesWritten(left))
            return false;
    }
    while (socket.bytesAvailable() < 1)
    {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return false;
    }
    char ack = 0;
    socket.read(&ack, 1);
    return ack == kAck;
}

int ovSingleInstance::handOver(const QString& joinedParameters, int timeoutMs) const
{
    // The result of "raise" is ignored: only the parameters decide the exit code. Both calls
    // together may take twice timeoutMs.
    sendMessage(QStringLiteral("raise"), timeoutMs);
    return sendMessage(joinedParameters, timeoutMs) ? 0 : -1;
}

QString ovSingleInstance::joinParameters(const QStringList& arguments)
{
    QString joined;
    for (const QString& argument : arguments)
        joined += argument + QLatin1Char(';');
    return joined;
}
