#include "platform/ovLoopbackPeer.h"

#include <QFile>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ovLoopbackPeer {
namespace {
// The kernel prints each 32-bit word of an address as the network-order value read as a host
// integer: 127.0.0.1 reads "0100007F" on a little-endian machine.
bool wordFromHex(const QByteArray& hex, quint32* hostOrder)
{
    bool ok = false;
    const quint32 word = hex.toUInt(&ok, 16);
    if (!ok)
        return false;
    *hostOrder = ntohl(word); // first byte highest
    return true;
}

// The local address of a table line as an address; the wildcard gives a null address and
// `*wildcard` set. False when the text is no address.
bool addressFromHex(const QByteArray& hex, QHostAddress* address, bool* wildcard)
{
    *wildcard = false;
    if (hex.size() == 8)
    {
        quint32 v4 = 0;
        if (!wordFromHex(hex, &v4))
            return false;
        *wildcard = v4 == 0;
        *address = QHostAddress(v4);
        return true;
    }
    if (hex.size() == 32)
    {
        Q_IPV6ADDR v6;
        for (int w = 0; w < 4; ++w)
        {
            quint32 word = 0;
            if (!wordFromHex(hex.mid(w * 8, 8), &word))
                return false;
            for (int b = 0; b < 4; ++b)
                v6[w * 4 + b] = quint8(word >> (24 - 8 * b));
        }
        *address = QHostAddress(v6);
        *wildcard = *address == QHostAddress(QHostAddress::AnyIPv6);
        return true;
    }
    return false;
}

bool isLoopbackAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return address.isLoopback() || (isV4 && (v4 >> 24) == 127u);
}

// Whether a socket bound to `local` (or to the wildcard) could have sent from `sender`: the same
// address, an IPv4 address and its mapped IPv6 form being one.
bool couldHaveSentFrom(const QHostAddress& local, bool wildcard, const QHostAddress& sender)
{
    if (wildcard)
        return true;
    bool localV4 = false;
    bool senderV4 = false;
    const quint32 a = local.toIPv4Address(&localV4);
    const quint32 b = sender.toIPv4Address(&senderV4);
    if (localV4 || senderV4)
        return localV4 && senderV4 && a == b;
    return local.isEqual(sender, QHostAddress::StrictConversion);
}
} // namespace

namespace {
// The sockets of one kernel table on `port` that could have sent from `sender` (a null sender:
// any loopback address): each one's owner and inode.
template <typename Take>
void forEachSocketOnPort(const QByteArray& table, quint16 port, const QHostAddress& sender, Take take)
{
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) // the first line names the columns
    {
        const QList<QByteArray> columns = lines.at(i).simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ...
        if (columns.size() < 8)
            continue;
        const QByteArray& local = columns.at(1);
        const int colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool ok = false;
        const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || localPort != port)
            continue;
        QHostAddress address;
        bool wildcard = false;
        if (!addressFromHex(local.left(colon), &address, &wildcard))
            continue;
        // Every loopback address is the machine's own: a socket on another one (127.0.0.2) may
        // share the port with ours and must not be taken for it.
        if (sender.isNull() ? !(wildcard || isLoopbackAddress(address)) : !couldHaveSentFrom(address, wildcard, sender))
            continue;
        const uint uid = columns.at(7).toUInt(&ok, 10);
        if (!ok)
            continue;
        bool inodeOk = false;
        const quint64 inode = columns.size() > 9 ? columns.at(9).toULongLong(&inodeOk, 10) : 0;
        take(static_cast<uid_t>(uid), inodeOk ? inode : 0);
    }
}

QByteArray udpTables(const QString& procNet)
{
    QByteArray tables;
    for (const char* name : {"udp", "udp6"})
    {
        QFile table(procNet + QLatin1Char('/') + QLatin1String(name));
        if (table.open(QIODevice::ReadOnly))
        {
            // The second table's heading line names no socket and is passed over.
            tables += table.readAll();
            if (!tables.endsWith('\n'))
                tables += '\n';
        }
    }
    return tables;
}

// The socket inodes a process holds open; empty when it cannot be read (gone, or another
// user's).
QSet<quint64> socketsOf(pid_t pid)
{
    QSet<quint64> sockets;
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return sockets;
    while (const dirent* entry = ::readdir(dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        char target[64];
        const QByteArray link = folder + '/' + entry->d_name;
        const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
        if (size <= 0)
            continue;
        const QByteArray text(target, int(size));
        if (text.startsWith("socket:[") && text.endsWith(']'))
            sockets.insert(text.mid(8, text.size() - 9).toULongLong());
    }
    ::closedir(dir);
    return sockets;
}

bool holdsAny(const QSet<quint64>& held, const QList<quint64>& inodes)
{
    for (const quint64 inode : inodes)
        if (inode != 0 && held.contains(inode))
            return true;
    return false;
}
} // namespace

QList<uid_t> ownersOfPort(const QByteArray& table, quint16 port, const QHostAddress& sender)
{
    QList<uid_t> owners;
    forEachSocketOnPort(table, port, sender, [&owners](uid_t uid, quint64) { owners.append(uid); });
    return owners;
}

QList<quint64> inodesOfPort(const QByteArray& table, quint16 port, const QHostAddress& sender)
{
    QList<quint64> inodes;
    forEachSocketOnPort(table, port, sender, [&inodes](uid_t, quint64 inode) {
        if (inode != 0)
            inodes.append(inode);
    });
    return inodes;
}

bool ownerFromKernel(const QHostAddress& sender, quint16 port, quint16 serverPort, uid_t* owner)
{
    bool isV4 = false;
    const quint32 senderV4 = sender.toIPv4Address(&isV4);
    if (!isV4)
        return false;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return false;
    // Bounded wait: the kernel answers at once or not at all.
    timeval timeout{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message;
    std::memset(&message, 0, sizeof message);
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.header.nlmsg_seq = 1;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_UDP;
    message.request.idiag_states = ~0u;
    // The kernel looks up the socket that would receive from "src" on "dst": the sender's socket
    // is the one whose own address is dst, talking to our server (src). dst is the address the
    // datagram came from: another loopback address may hold a socket on the same port as ours.
    message.request.id.idiag_dst[0] = htonl(senderV4);
    message.request.id.idiag_dport = htons(port);
    message.request.id.idiag_src[0] = htonl(INADDR_LOOPBACK);
    message.request.id.idiag_sport = htons(serverPort);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool found = false;
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
        static_cast<ssize_t>(sizeof message))
    {
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t size = ::recv(fd, buffer, sizeof buffer, 0);
        if (size > 0)
        {
            int left = static_cast<int>(size);
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left))
            {
                if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                    continue;
                const auto* diag = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                const quint32 bound = ntohl(diag->id.idiag_src[0]);
                if (ntohs(diag->id.idiag_sport) != port || (bound != 0 && bound != senderV4))
                    continue;
                *owner = diag->idiag_uid;
                found = true;
                break;
            }
        }
    }
    ::close(fd);
    return found;
}

bool isOwnLoopbackSender(const QHostAddress& address, quint16 port, uid_t uid, quint16 serverPort,
                         const QString& procNet)
{
    if (!isLoopbackAddress(address) || port == 0)
        return false;
    uid_t owner = 0;
    if (procNet == QLatin1String("/proc/net") && ownerFromKernel(address, port, serverPort, &owner))
        return owner == uid;
    QList<uid_t> owners;
    for (const char* name : {"udp", "udp6"})
    {
        QFile table(procNet + QLatin1Char('/') + QLatin1String(name));
        if (table.open(QIODevice::ReadOnly))
            owners += ownersOfPort(table.readAll(), port, address);
    }
    if (owners.isEmpty())
        return false;
    for (uid_t owner : qAsConst(owners))
        if (owner != uid)
            return false;
    return true;
}

bool isFromServerSocket(const QHostAddress& address, quint16 port, quint16 serverPort)
{
    return port != 0 && port == serverPort &&
           address.isEqual(QHostAddress(QHostAddress::LocalHost), QHostAddress::ConvertV4MappedToIPv4);
}

bool isPeerProgramSender(const QHostAddress& address, quint16 port, quint16 serverPort, quint16 ownPort, uid_t uid,
                         pid_t* peer)
{
    if (!isOwnLoopbackSender(address, port, uid, ownPort))
        return false;
    const QByteArray tables = udpTables(QStringLiteral("/proc/net"));
    const QList<quint64> senders = inodesOfPort(tables, port, address);
    const QList<quint64> servers = inodesOfPort(tables, serverPort);
    if (senders.isEmpty() || servers.isEmpty())
        return false;
    for (const uid_t owner : ownersOfPort(tables, serverPort))
        if (owner != uid)
            return false;
    // The process that holds the server socket decides; the one found last time is asked first.
    if (peer && *peer > 0)
    {
        const QSet<quint64> held = socketsOf(*peer);
        if (holdsAny(held, servers))
            return holdsAny(held, senders);
    }
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    bool answer = false;
    while (const dirent* entry = ::readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        struct stat info;
        const QByteArray folder = QByteArray("/proc/") + entry->d_name;
        if (::stat(folder.constData(), &info) != 0 || info.st_uid != uid)
            continue;
        const QSet<quint64> held = socketsOf(pid_t(pid));
        if (!holdsAny(held, servers))
            continue;
        found = true;
        answer = holdsAny(held, senders);
        if (peer)
            *peer = pid_t(pid);
        break;
    }
    ::closedir(proc);
    return found && answer;
}
bool isReplyFromPeerProgram(const QHostAddress& address, quint16 port, quint16 serverPort, quint16 ownPort, uid_t uid,
                            pid_t* peer)
{
    return isFromServerSocket(address, port, serverPort) &&
           isPeerProgramSender(address, port, serverPort, ownPort, uid, peer);
}

} // namespace ovLoopbackPeer
