#include "platform/ovLoopbackPeer.h"

#include <QFile>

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

bool isOwnLoopbackSender(const QHostAddress& address, quint16 port, uid_t uid, const QString& procNet)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    const bool loopback = address.isLoopback() || (isV4 && (v4 >> 24) == 127u);
    if (!loopback || port == 0)
        return false;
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
