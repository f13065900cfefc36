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
// address could have sent from `sender` (that address, its IPv4-mapped form, or the wildcard).
// A null `sender` takes any loopback address. Lines that do not parse are skipped.
QList<uid_t> ownersOfPort(const QByteArray& table, quint16 port, const QHostAddress& sender = QHostAddress());

// The owner of the IPv4 socket with local address `sender` and port `port` that sends to our
// server on 127.0.0.1 port `serverPort`, asked of the kernel directly (sock_diag): one hash lookup
// instead of a walk through every UDP socket of the machine. False when the kernel cannot answer
// (no such socket, an IPv6 sender, or no socket diagnostics).
bool ownerFromKernel(const QHostAddress& sender, quint16 port, quint16 serverPort, uid_t* owner);

// True when the sender is a loopback address and the socket that sent belongs to `uid`. The
// kernel is asked first; without an answer from it, every socket in the tables on the sender's
// port that could have sent must belong to `uid` (at least one must). `procNet` is the folder of
// the tables ("/proc/net"; tests give their own, and then only the tables are read).
bool isOwnLoopbackSender(const QHostAddress& address, quint16 port, uid_t uid, quint16 serverPort = 0,
                         const QString& procNet = QStringLiteral("/proc/net"));

// The inodes of the UDP sockets in one kernel table that ownersOfPort() would name.
QList<quint64> inodesOfPort(const QByteArray& table, quint16 port, const QHostAddress& sender = QHostAddress());

// Whether a datagram came from a peer program's server socket as far as its address tells: from
// 127.0.0.1 (the address the server binds) and port `serverPort`. A comparison only: the clients
// refuse anything else before they ask the kernel or /proc who sent it (isPeerProgramSender).
bool isFromServerSocket(const QHostAddress& address, quint16 port, quint16 serverPort);

// For the clients of a peer program (ORVI's server): true when the datagram from `address`
// port `port` came from that program itself. Its sending socket must belong to `uid` (the owner
// check above; `ownPort` is the port the datagram came to) and be held by the process that holds
// the program's server socket, the one bound on the loopback interface to `serverPort`. ORVI
// replies from its server socket, but the port alone does not tell: while ORVI is not running
// any program may bind it; another program of the same user that guessed the reply port and an
// identifier does not hold the server socket. `peer` keeps the process found, for the next reply.
bool isPeerProgramSender(const QHostAddress& address, quint16 port, quint16 serverPort, quint16 ownPort, uid_t uid,
                         pid_t* peer = nullptr);

// Both checks in the order a client of ORVI's server applies them to a reply: the port first, so
// a flood from elsewhere costs no look into /proc.
bool isReplyFromPeerProgram(const QHostAddress& address, quint16 port, quint16 serverPort, quint16 ownPort, uid_t uid,
                            pid_t* peer = nullptr);
} // namespace ovLoopbackPeer
