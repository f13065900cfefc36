#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <sys/types.h>

// Who sent a datagram on the loopback interface. The loopback address is shared by every user
// of the machine, so the remote control also checks that the sending socket belongs to its own
// user: the kernel's socket tables (/proc/net/udp and udp6) list each socket's local port with
// the owner's UID.
namespace ovLoopbackPeer {
// The owners of the UDP sockets in one kernel table whose local port is `port` and whose local
// address could have sent from the loopback interface (a loopback address or the wildcard).
// Lines that do not parse are skipped.
QList<uid_t> ownersOfPort(const QByteArray& table, quint16 port);

// True when the sender is a loopback address and every socket on its port that could have
// sent belongs to `uid` (at least one must). `procNet` is the folder of the tables
// ("/proc/net"; tests give their own).
bool isOwnLoopbackSender(const QHostAddress& address, quint16 port, uid_t uid,
                         const QString& procNet = QStringLiteral("/proc/net"));
} // namespace ovLoopbackPeer
