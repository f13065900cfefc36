#include "platform/ovLoopbackPeer.h"

#include <QFile>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ovLoopbackPeer {
namespace {
// The kernel prints each 32-bit word of an address in host order as 8 hex digits.
bool isLoopbackOrAny(const QByteArray& hexAddress)
{
    if (hexAddress.size() == 8)
    {
        bool ok = false;
        const quint32 word = hexAddress.toUInt(&ok, 16);
        if (!ok)
            return false;
        // Little-endian host: 127.x.x.x has its first byte in the low bits.
        return word == 0 || (word & 0xFFu) == 127u;
    }
    if (hexAddress.size() == 32)
    {
        const QByteArray any(32, '0');
        if (hexAddress == any)
            return true;
        // ::1
        if (hexAddress == QByteArray("000000000000000000000000") + "01000000")
            return true;
        // ::ffff:127.x.x.x (a dual-stack socket bound to the mapped loopback address)
        if (hexAddress.left(16) == QByteArray(16, '0') && hexAddress.mid(16, 8).toUpper() == "FFFF0000")
        {
            bool ok = false;
            const quint32 word = hexAddress.mid(24, 8).toUInt(&ok, 16);
            return ok && (word & 0xFFu) == 127u;
        }
    }
    return false;
}
} // namespace

QList<uid_t> ownersOfPort(const QByteArray& table, quint16 port)
{
    QList<uid_t> owners;
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) // the first line names the columns
    {
        const QList<QByteArray> columns = lines.at(i).simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid ...
        if (columns.size() < 8)
            continue;
        const QByteArray& local = columns.at(1);
        const int colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool ok = false;
        const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || localPort != port || !isLoopbackOrAny(local.left(colon)))
            continue;
        const uint uid = columns.at(7).toUInt(&ok, 10);
        if (ok)
            owners.append(static_cast<uid_t>(uid));
    }
    return owners;
}

bool ownerFromKernel(quint16 port, quint16 serverPort, uid_t* owner)
{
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
    // is the one whose own address is dst, talking to our server (src).
    message.request.id.idiag_dst[0] = htonl(INADDR_LOOPBACK);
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
                if (ntohs(diag->id.idiag_sport) != port)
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
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    const bool loopback = address.isLoopback() || (isV4 && (v4 >> 24) == 127u);
    if (!loopback || port == 0)
        return false;
    uid_t owner = 0;
    if (procNet == QLatin1String("/proc/net") && isV4 && ownerFromKernel(port, serverPort, &owner))
        return owner == uid;
    QList<uid_t> owners;
    for (const char* name : {"udp", "udp6"})
    {
        QFile table(procNet + QLatin1Char('/') + QLatin1String(name));
        if (table.open(QIODevice::ReadOnly))
            owners += ownersOfPort(table.readAll(), port);
    }
    if (owners.isEmpty())
        return false;
    for (uid_t owner : qAsConst(owners))
        if (owner != uid)
            return false;
    return true;
}
} // namespace ovLoopbackPeer
