/*
 * Builds and parses the datagrams and holds small rules about result names, batch size, request
 * identifiers and ports. Requests and replies share a 16-byte header with numbers at offsets 8, 10
 * and 12, so one writer serves both and only the magic differs. The decoders check the size before
 * they read a number, because readU16 and readI32 check nothing themselves. Identifier functions
 * keep no record: the caller passes in the last number or the open ones.
 */
#include "platform/ovRemoteProtocol.h"

#include "base/ovSettingsReader.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextCodec>
#include <QtEndian>

namespace ovRemote {
namespace {
const char kRequestMagic[] = "ORVI";
const char kReplyMagic[] = "ORVIORVI";

quint16 readU16(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData() + offset));
}

qint32 readI32(const QByteArray& data, int offset)
{
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(data.constData() + offset));
}

// Writes in place: `data` must already hold kHeaderSize bytes, or the numbers land past its end.
void writeHeaderNumbers(QByteArray& data, quint16 id, quint16 code, qint32 length)
{
    auto* bytes = reinterpret_cast<uchar*>(data.data());
    qToLittleEndian<quint16>(id, bytes + 8);
    qToLittleEndian<quint16>(code, bytes + 10);
    qToLittleEndian<qint32>(length, bytes + 12);
}
} // namespace

QString resultName(int result)
{
    // Indexed by the value of Result, so the order must follow the enum and the bound below must
    // match the list.
    static const char* const names[] = {"VUDP_RET_SUCCESS",           "VUDP_RET_FAILURE",
                                        "VUDP_RET_ERR_PARAMETER",     "VUDP_RET_ERR_MEMORY",
                                        "VUDP_RET_ERR_NO_IMAGE",      "VUDP_RET_ERR_CMD_NOT_SUPPORT",
                                        "VUDP_RET_ERR_NOT_INSPECTED", "VUDP_RET_ERR_NO_TEMPLATE"};
    if (result < 0 || result > 7)
        return QStringLiteral("Unknown");
    return QString::fromLatin1(names[result]);
}

RequestError decodeRequest(const QByteArray& datagram, Request* request)
{
    if (datagram.size() < 4)
        return RequestError::Short;
    if (!datagram.startsWith(kRequestMagic))
        return RequestError::ForeignMagic;
    // A header cut short has no identifier to answer to: nothing to reply to.
    if (datagram.size() < kHeaderSize)
        return RequestError::Short;
    const qint32 length = readI32(datagram, 12);
    // The payload is what follows the header; a length that points into the header or beyond
    // the datagram would make the header bytes (or nothing) part of a path or a name.
    if (length < 0 || length > datagram.size() - kHeaderSize)
        return RequestError::BadLength;
    request->id = readU16(datagram, 8);
    request->command = readU16(datagram, 10);
    request->length = length;
    // Counted from the end of the datagram: in 30 bytes with a length of 14 the payload is bytes
    // 16 to 29; with a length of 10 it is bytes 20 to 29.
    request->payload = datagram.mid(datagram.size() - length, length);
    return RequestError::None;
}

QByteArray encodeRequest(quint16 id, quint16 command, const QByteArray& payload)
{
    // The zero fill also supplies bytes 4 to 7, which nothing sets afterwards.
    QByteArray data(kHeaderSize, '\0');
    memcpy(data.data(), kRequestMagic, 4);
    writeHeaderNumbers(data, id, command, payload.size());
    data.append(payload);
    return data;
}

QByteArray encodePayload(const QString& text)
{
    return QTextCodec::codecForLocale()->fromUnicode(text);
}

QString decodePayload(const QByteArray& bytes)
{
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

QByteArray encodeReply(quint16 id, quint16 result, const QString& text)
{
    QByteArray body;
    body.reserve(text.size());
    // One byte per QChar: U+00E9 becomes 0xE9 and U+20AC becomes "?". A character stored as a
    // surrogate pair becomes two question marks.
    for (const QChar c : text)
        body.append(c.unicode() > 0xFF ? '?' : static_cast<char>(c.unicode()));
    QByteArray data(kHeaderSize, '\0');
    memcpy(data.data(), kReplyMagic, 8);
    writeHeaderNumbers(data, id, result, body.size());
    data.append(body);
    return data;
}

bool decodeReply(const QByteArray& datagram, Reply* reply)
{
    if (datagram.size() < kHeaderSize || !datagram.startsWith(kReplyMagic))
        return false;
    reply->id = readU16(datagram, 8);
    reply->result = readU16(datagram, 10);
    reply->length = readI32(datagram, 12);
    reply->text.clear();
    if (reply->length > 0)
    {
        // A length of 100 in a 40-byte datagram yields the 24 bytes that are there, while
        // reply->length keeps the claimed 100.
        QByteArray body = datagram.mid(kHeaderSize, qMin(reply->length, datagram.size() - kHeaderSize));
        const int zero = body.indexOf('\0');
        if (zero >= 0)
            body.truncate(zero);
        reply->text = QString::fromUtf8(body);
    }
    return true;
}

QString addImagesRefusal(int files)
{
    // With 38 bytes per ID and one per separator the limit is 65492 / 39 = 1679: those take 65480
    // of the 65491 bytes free, while 1680 would need 65519.
    if (files <= kMaxAddedImages)
        return QString();
    return QCoreApplication::translate("ovRemote", "[UDP] Add Image names %1 files; the IDs of more than %2 do not fit "
                                                   "one reply: refused, nothing loaded.")
        .arg(files)
        .arg(kMaxAddedImages);
}

QStringList splitFields(const QString& payload, bool keepEmpty)
{
    return payload.split(QLatin1Char(';'), keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

quint16 nextRequestId(quint16 last)
{
    return last >= 30001 ? 1 : static_cast<quint16>(last + 1);
}

quint16 unguessableId(const QList<quint16>& open)
{
    // bounded() excludes its upper end, so a draw lies between 1 and 65535 and fits quint16.
    quint16 id = 0;
    // Open requests are few (the clients keep at most a thousand): a free value comes at once.
    for (int attempt = 0; attempt < 64 && (id == 0 || open.contains(id)); ++attempt)
        id = static_cast<quint16>(QRandomGenerator::system()->bounded(1u, 65536u));
    return id;
}

quint16 configuredPort(const char* key, quint16 fallback, QString* message)
{
    const QString organisation = QStringLiteral("KELM");
    const QString application = QStringLiteral("ORVI");
    const ovSettingsReader::Reading reading =
        ovSettingsReader::read(organisation, application, QLatin1String(key), fallback);
    bool ok = false;
    // Text such as "abc" clears `ok`, and 0 or 70000 fails the range check; each leads to the
    // fallback.
    const uint port = reading.value.toUInt(&ok);
    if (reading.readable && ok && port > 0 && port <= 65535)
        return static_cast<quint16>(port);
    // Said, not guessed at: a client on another port than ORVI's is cut off from it.
    const QString text = ovSettingsReader::tellUnreadable(
        organisation, application, QLatin1String(key),
        reading.readable ? QStringLiteral("\"%1\" is no port number").arg(reading.value.toString()) : reading.reason,
        QCoreApplication::translate("ovRemote", "port %1").arg(fallback));
    if (message)
        *message = text;
    return fallback;
}
} // namespace ovRemote
