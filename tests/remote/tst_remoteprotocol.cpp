// The remote-control datagrams as ORVI and its clients read and write them, and the check of who
// sent a request: the kernel's socket tables give each loopback socket's owner.
#include "ovTestSupport.h"

#include "platform/ovLoopbackPeer.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <netinet/in.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Builds a request header of 16 bytes: the magic at 0, four filler bytes at 4, the identifier at
// 8, the command at 10 and the signed length at 12, all numbers little-endian. The length is taken
// as given and never measured from a payload, so a row can claim a length that does not match what
// it appends.
QByteArray header(const char* magic, quint16 id, quint16 command, qint32 length)
{
    QByteArray data(magic, 4);
    // The explicit count matters here as for the magic: exactly four bytes go in, which keeps the
    // numbers at offset 8.
    data.append("\xAA\xBB\xCC\xDD", 4); // whatever the client's buffer held
    QByteArray numbers(8, '\0');
    qToLittleEndian<quint16>(id, numbers.data());
    qToLittleEndian<quint16>(command, numbers.data() + 2);
    qToLittleEndian<qint32>(length, numbers.data() + 4);
    return data + numbers;
}

// One line of /proc/net/udp or udp6 as the kernel prints it.
QByteArray socketLine(const QByteArray& address, quint16 port, uint uid)
{
    // The address is passed in as the hexadecimal text of the table, while the port is turned into
    // four upper-case hexadecimal digits, so 40000 becomes 9C40. The owner is printed in decimal.
    // The inode is 123456 on every line, and socketOwners() relies on that number.
    return QByteArray("  12: ") + address + ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') +
           " 00000000:0000 07 00000000:00000000 00:00000000 00000000 " + QByteArray::number(uid) +
           "        0 123456 2 0000000000000000 0\n";
}

// The heading line stands at the top of a real table too. It has to be passed over by the parser,
// not taken for a socket.
const QByteArray kTableHead = "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                              "timeout inode ref pointer drops\n";
} // namespace

// Each function ending in _data fills a table of rows, and Qt Test runs the function of the same
// name once per row. The class has no fields, so the tests share no state and none depends on
// another having run.
class tst_remoteprotocol : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void requestRoundTrip();
    void replies();
    void replyReading_data();
    void replyReading();
    void fieldsAndIdentifiers();
    void socketOwners_data();
    void socketOwners();
    void senderCheck();
    void otherUserOnAnotherLoopbackAddress();
};

void tst_remoteprotocol::requests_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    // The error column is a plain int so that the enumeration needs no registration as a meta
    // type. Rows that expect an error carry zeros and an empty payload as placeholders, which
    // requests() never fetches.
    const int none = int(ovRemote::RequestError::None);
    QTest::newRow("version, identifier 7") << header("ORVI", 7, 200, 0) << none << 7 << 200 << QByteArray();
    QTest::newRow("identifier 65535 kept") << header("ORVI", 65535, 200, 0) << none << 65535 << 200 << QByteArray();
    // Header and payload together are 21 bytes; the last 5 of them are the payload.
    QTest::newRow("payload") << header("ORVI", 3, 102, 5) + "a.png" << none << 3 << 102 << QByteArray("a.png");
    // Bytes between the header and the payload are not part of it.
    QTest::newRow("payload is the tail") << header("ORVI", 3, 102, 2) + "xyz" << none << 3 << 102 << QByteArray("yz");
    // Here the magic is right and the datagram is still refused as too short, as is the 12-byte
    // header below. Only a datagram that holds the whole header can be read.
    QTest::newRow("7 bytes") << QByteArray("ORVIabc") << int(ovRemote::RequestError::Short) << 0 << 0 << QByteArray();
    QTest::newRow("3 bytes") << QByteArray("ORV") << int(ovRemote::RequestError::Short) << 0 << 0 << QByteArray();
    QTest::newRow("header of 12 bytes") << header("ORVI", 1, 200, 0).left(12) << int(ovRemote::RequestError::Short) << 0
                                        << 0 << QByteArray();
    // Eight bytes are fewer than a header, yet the expected error is the foreign magic and not the
    // shortness. The magic therefore has to be judged before the full 16 bytes are demanded.
    QTest::newRow("8 bytes, other magic")
        << QByteArray("ABCDEFGH") << int(ovRemote::RequestError::ForeignMagic) << 0 << 0 << QByteArray();
    QTest::newRow("lower-case magic") << header("orvi", 1, 200, 0) << int(ovRemote::RequestError::ForeignMagic) << 0
                                      << 0 << QByteArray();
    // The datagram has 19 bytes, 3 of them after the header. A length of 9 is smaller than the
    // datagram, so comparing it with the total size would let it through; it must be compared with
    // the 3 bytes that follow the header.
    QTest::newRow("length past the end") << header("ORVI", 1, 102, 9) + "abc" << int(ovRemote::RequestError::BadLength)
                                         << 0 << 0 << QByteArray();
    // A length of 19 equals the size of the whole datagram, so a payload counted back from the end
    // would start at byte 0 and take in the header itself.
    QTest::newRow("length reaching into the header")
        << header("ORVI", 1, 102, 19) + "abc" << int(ovRemote::RequestError::BadLength) << 0 << 0 << QByteArray();
    // The length is signed on the wire. A check of the upper bound alone would accept -4, because
    // it is less than the 4 bytes present.
    QTest::newRow("negative length") << header("ORVI", 1, 102, -4) + "abcd" << int(ovRemote::RequestError::BadLength)
                                     << 0 << 0 << QByteArray();
}

void tst_remoteprotocol::requests()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, error);
    ovRemote::Request request;
    QCOMPARE(int(ovRemote::decodeRequest(datagram, &request)), error);
    // QCOMPARE has already ended the function if the error differs, so this return is reached only
    // by rows that were refused as expected. Their remaining columns are placeholders and the
    // request's fields are not looked at.
    if (error != int(ovRemote::RequestError::None))
        return;
    QFETCH(int, id);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QCOMPARE(int(request.id), id);
    QCOMPARE(int(request.command), command);
    QCOMPARE(request.payload, payload);
}

void tst_remoteprotocol::requestRoundTrip()
{
    // What a client builds, the server reads back: a path with a space and a non-ASCII letter.
    const QString path = QStringLiteral("/data/Prüfung 1/board.png;T1");
    const QByteArray datagram =
        ovRemote::encodeRequest(30001, ovRemote::AddImageWithTemplate, ovRemote::encodePayload(path));
    QVERIFY(datagram.startsWith("ORVI"));
    ovRemote::Request request;
    QCOMPARE(int(ovRemote::decodeRequest(datagram, &request)), int(ovRemote::RequestError::None));
    QCOMPARE(int(request.id), 30001);
    // The plain number pins the value of AddImageWithTemplate on the wire. Comparing with the
    // constant itself would still pass if its value were changed, though existing clients would no
    // longer be understood.
    QCOMPARE(int(request.command), 101);
    // The length counts encoded bytes after the 16-byte header, not the characters of the path.
    QCOMPARE(request.length, datagram.size() - 16);
    QCOMPARE(ovRemote::decodePayload(request.payload), path);
}

void tst_remoteprotocol::replies()
{
    // é is one byte (0xE9) counted once; a character Latin-1 lacks becomes "?".
    const QByteArray reply = ovRemote::encodeReply(65535, ovRemote::Success, QStringLiteral("caf\u00e9\u4e2d"));
    // A reply carries the magic twice and so fills the 8 bytes where a request has its magic and
    // filler. The numbers from offset 8 on lie where a request has them, with the result code in
    // the place of the command.
    QCOMPARE(reply.left(8), QByteArray("ORVIORVI"));
    // The text has five characters: c, a, f, é and one outside Latin-1. Each becomes one byte,
    // which gives 5 after the header; a UTF-8 encoding would give 8.
    QCOMPARE(reply.size(), 16 + 5);
    QCOMPARE(qFromLittleEndian<quint16>(reply.constData() + 8), quint16(65535));
    QCOMPARE(qFromLittleEndian<quint16>(reply.constData() + 10), quint16(0));
    QCOMPARE(qFromLittleEndian<qint32>(reply.constData() + 12), 5);
    QCOMPARE(reply.mid(16), QByteArray("caf\xE9?"));

    const QByteArray failure = ovRemote::encodeReply(4, ovRemote::ErrNoImage, QString());
    // An empty text leaves the header alone, with no terminating zero byte after it.
    QCOMPARE(failure.size(), 16);
    QCOMPARE(qFromLittleEndian<quint16>(failure.constData() + 10), quint16(4));

    // The names are compared as literal text, so renaming one fails here. The numbers 8 and -1 lie
    // just outside the range of known results and must give the fallback name instead of reading
    // past a table.
    QCOMPARE(ovRemote::resultName(0), QStringLiteral("VUDP_RET_SUCCESS"));
    QCOMPARE(ovRemote::resultName(5), QStringLiteral("VUDP_RET_ERR_CMD_NOT_SUPPORT"));
    QCOMPARE(ovRemote::resultName(7), QStringLiteral("VUDP_RET_ERR_NO_TEMPLATE"));
    QCOMPARE(ovRemote::resultName(8), QStringLiteral("Unknown"));
    QCOMPARE(ovRemote::resultName(-1), QStringLiteral("Unknown"));
}

void tst_remoteprotocol::replyReading_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("version") << ovRemote::encodeReply(9, 0, QStringLiteral("2.7.100")) << true << 9 << "2.7.100";
    // Offset 17 is the second byte of the text, since the header takes 0 to 15 and "a" is at 16.
    // The count of 1 at the end is needed, because without it the zero byte would be read as an
    // empty string and "b" would be removed instead of replaced. The length field still says 2,
    // but the text ends at "a".
    QTest::newRow("stops at a zero byte")
        << ovRemote::encodeReply(2, 0, QStringLiteral("ab")).replace(17, 1, "\0", 1) << true << 2 << "a";
    // A length that claims more than arrived reads only what is there.
    QByteArray cut = ovRemote::encodeReply(3, 0, QStringLiteral("abcdef"));
    // The header goes on claiming 6 bytes while only 3 are left.
    cut.chop(3);
    QTest::newRow("cut short") << cut << true << 3 << "abc";
    QTest::newRow("15 bytes") << ovRemote::encodeReply(1, 0, QString()).left(15) << false << 0 << "";
    // A request also begins with ORVI, so the first four bytes alone must not be enough to pass as
    // a reply.
    QTest::newRow("request, not a reply") << ovRemote::encodeRequest(1, 200, QByteArray()) << false << 0 << "";
}

void tst_remoteprotocol::replyReading()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, accepted);
    ovRemote::Reply reply;
    QCOMPARE(ovRemote::decodeReply(datagram, &reply), accepted);
    if (!accepted)
        return;
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(int(reply.id), id);
    QCOMPARE(reply.text, text);
}

void tst_remoteprotocol::fieldsAndIdentifiers()
{
    // The second argument says whether empty fields are kept. The text "a;;b;" has four fields,
    // the second and the last of them empty: false leaves two, true keeps all four. Keeping them
    // preserves positions, so a field after an empty one does not move forward.
    QCOMPARE(ovRemote::splitFields(QStringLiteral("a;;b;"), false), (QStringList{"a", "b"}));
    QCOMPARE(ovRemote::splitFields(QStringLiteral("a;;b;"), true), (QStringList{"a", "", "b", ""}));
    QCOMPARE(ovRemote::splitFields(QStringLiteral(";;"), false), QStringList());
    QCOMPARE(ovRemote::splitFields(QStringLiteral("img.png;"), true), (QStringList{"img.png", ""}));
    // Identifiers count up to 30001 and then start again at 1, so the wrap does not go through 0.
    QCOMPARE(ovRemote::nextRequestId(0), quint16(1));
    QCOMPARE(ovRemote::nextRequestId(30000), quint16(30001));
    QCOMPARE(ovRemote::nextRequestId(30001), quint16(1));
}

void tst_remoteprotocol::socketOwners_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("port");
    QTest::addColumn<QList<uint>>("owners");
    QTest::addColumn<QString>("sender"); // empty: any loopback address
    const QByteArray v4 = kTableHead + socketLine("0100007F", 0x1F96, 1000) + socketLine("00000000", 0xC350, 1001) +
                          socketLine("0100A8C0", 0xC351, 1002) + socketLine("0100007F", 0xC352, 1003) +
                          socketLine("0200007F", 0xC352, 1000) + "garbage line\n";
    QTest::newRow("loopback socket") << v4 << 0x1F96 << QList<uint>{1000} << QString();
    QTest::newRow("wildcard socket") << v4 << 0xC350 << QList<uint>{1001} << QString();
    // A socket bound to another interface cannot have sent on the loopback.
    QTest::newRow("other interface") << v4 << 0xC351 << QList<uint>{} << QString();
    // The owners are expected in the order of the table's lines, 1003 before 1000, and the
    // comparison of lists depends on that order.
    QTest::newRow("two sockets on one port") << v4 << 0xC352 << QList<uint>{1003, 1000} << QString();
    QTest::newRow("no such port") << v4 << 0x1234 << QList<uint>{} << QString();
    const QByteArray v6 = kTableHead + socketLine("00000000000000000000000000000000", 0xD000, 1000) +
                          socketLine("00000000000000000000000001000000", 0xD001, 1004) +
                          socketLine("0000000000000000FFFF00000100007F", 0xD002, 1005) +
                          socketLine("000080FE00000000FF005450F6A4FEFE", 0xD003, 1006);
    QTest::newRow("v6 wildcard (dual stack)") << v6 << 0xD000 << QList<uint>{1000} << QString();
    QTest::newRow("v6 loopback") << v6 << 0xD001 << QList<uint>{1004} << QString();
    QTest::newRow("v4-mapped loopback") << v6 << 0xD002 << QList<uint>{1005} << QString();
    QTest::newRow("v6 link-local") << v6 << 0xD003 << QList<uint>{} << QString();
    QTest::newRow("empty table") << QByteArray() << 0xD000 << QList<uint>{} << QString();
    // Another loopback address is another socket: a user bound to 127.0.0.2 on our port is not us.
    const QByteArray shared = kTableHead + socketLine("0100007F", 0x1388, 1000) + socketLine("0200007F", 0x1388, 1001) +
                              socketLine("00000000", 0x1389, 1002) + socketLine("0100007F", 0x1389, 1000);
    QTest::newRow("sender 127.0.0.2 beside our socket")
        << shared << 0x1388 << QList<uint>{1001} << QStringLiteral("127.0.0.2");
    QTest::newRow("sender 127.0.0.1 beside another address")
        << shared << 0x1388 << QList<uint>{1000} << QStringLiteral("127.0.0.1");
    QTest::newRow("wildcard socket could have sent")
        << shared << 0x1389 << QList<uint>{1002} << QStringLiteral("127.0.0.2");
    QTest::newRow("wildcard and own address")
        << shared << 0x1389 << QList<uint>{1002, 1000} << QStringLiteral("127.0.0.1");
    QTest::newRow("v4-mapped form of the sender") << v6 << 0xD002 << QList<uint>{1005} << QStringLiteral("127.0.0.1");
    QTest::newRow("v4-mapped form of another address") << v6 << 0xD002 << QList<uint>{} << QStringLiteral("127.0.0.3");
    QTest::newRow("v6 loopback is not 127.0.0.1") << v6 << 0xD001 << QList<uint>{} << QStringLiteral("127.0.0.1");
}

void tst_remoteprotocol::socketOwners()
{
    QFETCH(QByteArray, table);
    QFETCH(int, port);
    QFETCH(QList<uint>, owners);
    QFETCH(QString, sender);
    QList<uint> found;
    // A default-constructed address is null and stands for no particular sender; any loopback or
    // wildcard socket on the port then counts.
    const QHostAddress address = sender.isEmpty() ? QHostAddress() : QHostAddress(sender);
    for (uid_t uid : ovLoopbackPeer::ownersOfPort(table, quint16(port), address))
        found << uint(uid);
    QCOMPARE(found, owners);
    // The same sockets by their inodes, by which the clients find the process that holds them.
    const QList<quint64> inodes = ovLoopbackPeer::inodesOfPort(table, quint16(port), address);
    // Both functions must select the same lines, so the counts agree. The fixed inode of
    // socketLine() then shows that the inode column was read and not a neighbouring one.
    QCOMPARE(inodes.size(), owners.size());
    for (const quint64 inode : inodes)
        QCOMPARE(inode, quint64(123456));
}

void tst_remoteprotocol::senderCheck()
{
    // Tables of our own: one port of ours, one shared with another user, one of another user.
    const QString proc = ovTest::makeTempFolder(QStringLiteral("procnet"));
    const uint me = ::getuid();
    QVERIFY(ovTest::writeFile(proc + QStringLiteral("/udp"),
                              kTableHead + socketLine("0100007F", 40000, me) + socketLine("00000000", 40001, me) +
                                  socketLine("0100007F", 40001, me + 1) + socketLine("0100007F", 40002, me + 1) +
                                  socketLine("0100007F", 40004, me + 1) + socketLine("0200007F", 40004, me)));
    QVERIFY(ovTest::writeFile(proc + QStringLiteral("/udp6"), kTableHead));
    const QHostAddress loopback(QHostAddress::LocalHost);
    QVERIFY(ovLoopbackPeer::isOwnLoopbackSender(loopback, 40000, me, 0, proc));
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(loopback, 40001, me, 0, proc));
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(loopback, 40002, me, 0, proc));
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(loopback, 40003, me, 0, proc)); // no socket: nobody to trust
    // The socket that sent is the one on the sender's own address, not every socket on its port.
    const QHostAddress second(QStringLiteral("127.0.0.2"));
    QVERIFY(ovLoopbackPeer::isOwnLoopbackSender(second, 40004, me, 0, proc));
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(loopback, 40004, me, 0, proc));
    // Port 40000 is ours in the table, yet an address outside the loopback is refused regardless
    // of the port.
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(QHostAddress(QStringLiteral("192.168.0.1")), 40000, me, 0, proc));
    // When the tables cannot be read there is no evidence of an owner, and the answer must be a
    // refusal.
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(loopback, 40000, me, 0, proc + QStringLiteral("/missing")));

    // The kernel itself: a datagram from a socket of this process passes, for the three kinds of
    // socket a client makes (unbound, bound to the loopback, connected to the server).
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QUdpSocket unbound;
    QUdpSocket bound;
    QVERIFY(bound.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QUdpSocket connected;
    // Connecting a UDP socket exchanges no packets; it fixes the peer and gives the socket a local
    // port, and its table line then has a remote address as well.
    connected.connectToHost(QHostAddress(QHostAddress::LocalHost), receiver.localPort());
    QVERIFY(connected.waitForConnected(1000));
    for (QUdpSocket* sender : {&unbound, &bound, &connected})
    {
        // A connected socket already has its destination and uses write(); Qt warns that
        // writeDatagram() on such a socket may fail.
        if (sender == &connected)
            QCOMPARE(sender->write("x"), qint64(1));
        else
            QCOMPARE(sender->writeDatagram("x", QHostAddress::LocalHost, receiver.localPort()), qint64(1));
        QTRY_VERIFY(receiver.hasPendingDatagrams());
        const QNetworkDatagram datagram = receiver.receiveDatagram();
        // The port is taken from the datagram because the unbound socket gets one only when it
        // first sends.
        const quint16 port = quint16(datagram.senderPort());
        QVERIFY2(ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, me, receiver.localPort()),
                 qPrintable(datagram.senderAddress().toString()));
        // The same datagram checked for a different user must be refused, which shows that the
        // owner is really compared.
        QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, me + 1, receiver.localPort()));
        // The kernel's direct answer and its tables agree.
        uid_t owner = 0;
        // The direct query may be unavailable in a kernel, so a false result here is only a
        // warning. The check above must have passed in either case.
        if (ovLoopbackPeer::ownerFromKernel(datagram.senderAddress(), port, receiver.localPort(), &owner))
            QCOMPARE(uint(owner), me);
        else
            qWarning("no socket diagnostics in this kernel: the tables are read instead");
        // The path with the dot names the same folder as /proc/net. It is passed explicitly so
        // that this call goes by the tables.
        QVERIFY(ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, me, receiver.localPort(),
                                                    QStringLiteral("/proc/net/.")));
    }
    // A port without a socket: nobody to trust, whichever way is asked.
    const quint16 closedPort = bound.localPort();
    bound.close();
    uid_t owner = 0;
    QVERIFY(!ovLoopbackPeer::ownerFromKernel(QHostAddress(QHostAddress::LocalHost), closedPort, receiver.localPort(),
                                             &owner));
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(QHostAddress(QHostAddress::LocalHost), closedPort, me,
                                                 receiver.localPort()));
}

void tst_remoteprotocol::otherUserOnAnotherLoopbackAddress()
{
    // Every 127.x.x.x address is local: another user may bind 127.0.0.2 on the very port of our
    // own socket and send from there. Its datagrams must be taken for that user's, not ours.
    if (::geteuid() != 0)
        QSKIP("a socket of another user can only be made here when the test runs as root");
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const uid_t other = 65534; // nobody
    // The socket's owner is the file-system user of the thread that creates it.
    const int previous = ::setfsuid(other);
    // The changed file-system user covers this one call and is restored at once. The check of the
    // descriptor comes only afterwards, because a failing QVERIFY returns from the function and
    // would leave the thread running as the other user.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ::setfsuid(previous);
    QVERIFY(fd >= 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(0x7F000002);
    local.sin_port = htons(receiver.localPort());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        ::close(fd);
        // QSKIP returns from the function, so the descriptor is closed before it.
        QSKIP("127.0.0.2 cannot be bound here");
    }
    // The copy keeps the family and the port, which is the receiver's own; only the address
    // changes to 127.0.0.1.
    sockaddr_in server = local;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&server), sizeof server), ssize_t(1));
    QTRY_VERIFY(receiver.hasPendingDatagrams());
    const QNetworkDatagram datagram = receiver.receiveDatagram();
    QCOMPARE(datagram.senderAddress(), QHostAddress(QStringLiteral("127.0.0.2")));
    const quint16 port = quint16(datagram.senderPort());
    // Sender and receiver now share one port number. A search by port alone would also find the
    // receiver's socket, which is ours, so only the address tells the two owners apart.
    QCOMPARE(port, receiver.localPort());
    const uid_t me = ::getuid();
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, me, receiver.localPort()));
    // Asked on behalf of the other user, the same datagram passes. The refusal above therefore
    // comes from the owner and not from a failed lookup.
    QVERIFY(ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, other, receiver.localPort()));
    uid_t owner = 0;
    if (ovLoopbackPeer::ownerFromKernel(datagram.senderAddress(), port, receiver.localPort(), &owner))
        QCOMPARE(uint(owner), uint(other));
    // The tables say the same.
    QVERIFY(!ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, me, receiver.localPort(),
                                                 QStringLiteral("/proc/net/.")));
    QVERIFY(ovLoopbackPeer::isOwnLoopbackSender(datagram.senderAddress(), port, other, receiver.localPort(),
                                                QStringLiteral("/proc/net/.")));
    ::close(fd);
}

OV_TEST_MAIN(tst_remoteprotocol)
#include "tst_remoteprotocol.moc"
