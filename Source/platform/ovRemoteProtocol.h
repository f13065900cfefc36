#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The remote-control datagrams that ORVI's server and its clients (the folder watcher, the test
// client) exchange on the loopback interface. One definition for all three programs, so the
// layout and the codes cannot drift apart.
//
// Request:  "ORVI", 4 bytes never read, identifier (u16 LE), command (u16 LE), payload length
//           (i32 LE), payload in the local 8-bit encoding.
// Reply:    "ORVIORVI", identifier (u16 LE), result (u16 LE), text length (i32 LE), text in
//           Latin-1 (characters outside it become "?").
//
// The protocol has no authentication and replies go to one fixed port: it serves one user on
// one machine. The server takes requests only from loopback sockets of its own user
// (ovLoopbackPeer.h); clients bind the reply port without address reuse and take only replies
// that carry the magic and an identifier they sent, drawn at random, and that come from ORVI's
// server socket (ORVI replies from the port it listens on, so anything from another port is
// refused at once) held by ORVI itself (ovLoopbackPeer::isPeerProgramSender).
namespace ovRemote {
constexpr quint16 kServerPort = 8149;
constexpr quint16 kReplyPort = 8150;
constexpr int kHeaderSize = 16;
// The largest UDP payload over IPv4: a reply above it cannot be sent.
constexpr int kMaxDatagramSize = 65507;
constexpr int kMaxReplyText = kMaxDatagramSize - kHeaderSize;
// An image's ID as replies give it: a braced UUID text.
constexpr int kImageIdLength = 38;
// The most files one "Add Image" may name: its reply, the ID of every file joined by ";", must
// fit one datagram, or the line would hear failure for boards that were all taken.
constexpr int kMaxAddedImages = (kMaxReplyText + 1) / (kImageIdLength + 1);
// The text of the failure reply to a request the server could not take in: it had too many
// waiting already. The line may send it again later.
constexpr char kBusyText[] = "Busy";

enum Result : quint16
{
    Success = 0,
    Failure = 1,
    ErrParameter = 2,
    ErrMemory = 3,
    ErrNoImage = 4,
    ErrCommandNotSupported = 5,
    ErrNotInspected = 6,
    ErrNoTemplate = 7
};

enum Command : quint16
{
    AddImage = 100,
    AddImageWithTemplate = 101,
    RemoveImage = 102,
    RemoveAllImages = 103,
    InspectImage = 104,
    Calibration = 105,
    ShowWindow = 106,
    HideWindow = 107,
    ShowImage = 108,
    GenerateReport = 109,
    CaptureImage = 110,
    AddImageWithCalibration = 112,
    IntegrateReport = 113,
    LoadTemplates = 114,
    GetVersion = 200,
    GetAllTemplateNames = 202,
    GetDefectInfo = 203,
    GetRoiList = 204,
    GetAllImageIds = 205,
    InspectRois = 210,
    AddImageWithTemplateAndRois = 300,
    AddAndInspectImage = 301,
    AutoInspectionStarted = 500,
    AutoInspectionStopped = 599,
    Feedback = 900
};

// "VUDP_RET_SUCCESS" ... "VUDP_RET_ERR_NO_TEMPLATE" for 0 to 7, "Unknown" otherwise.
QString resultName(int result);

// Why a received request was not taken.
enum class RequestError
{
    None,
    Short,        // fewer bytes than a whole header
    ForeignMagic, // does not start with "ORVI"
    BadLength     // the length field is negative or claims more bytes than follow the header
};

struct Request
{
    quint16 id = 0;
    quint16 command = 0;
    qint32 length = 0;
    QByteArray payload; // the encoded bytes, exactly `length` of them
};

// Reads a request without ever reading past the datagram.
[[nodiscard]] RequestError decodeRequest(const QByteArray& datagram, Request* request);
QByteArray encodeRequest(quint16 id, quint16 command, const QByteArray& payload);
// The payload text in the local 8-bit encoding, both ways (UTF-8 on Linux).
QByteArray encodePayload(const QString& text);
QString decodePayload(const QByteArray& bytes);

struct Reply
{
    quint16 id = 0;
    quint16 result = 0;
    qint32 length = 0;
    QString text;
};

// Latin-1 text, "?" for what Latin-1 cannot hold; the length field counts bytes.
QByteArray encodeReply(quint16 id, quint16 result, const QString& text);
// False for a datagram shorter than the header or without "ORVIORVI". The text is the bytes
// after the header (at most `length` of them) read as UTF-8 up to the first zero byte.
[[nodiscard]] bool decodeReply(const QByteArray& datagram, Reply* reply);

// Why an "Add Image" naming `files` files is refused before anything is loaded: the reply, at its
// longest, would not fit one datagram. Empty when it fits.
QString addImagesRefusal(int files);

// The payload split at every ";", empty fields kept or dropped as the command prescribes.
QStringList splitFields(const QString& payload, bool keepEmpty);

// Client request numbering: 1, 2, ... 30001, then 1 again.
quint16 nextRequestId(quint16 last);

// A request identifier for the clients that another program cannot guess: drawn from the
// system's random source over the whole 16 bits (never 0, which the clients keep for "nothing
// sent"). Numbered requests (1, 2, 3, ...) let anyone who can send to the reply port answer the
// next one with a verdict of their own. `open` holds the requests still waiting for a reply,
// whose identifiers are not given again.
quint16 unguessableId(const QList<quint16>& open);
template <typename Request> quint16 unguessableRequestId(const QList<Request>& open)
{
    QList<quint16> ids;
    ids.reserve(open.size());
    for (const Request& request : open)
        ids.append(request.id);
    return unguessableId(ids);
}

// The clients' port under `key` ("RemoteControl_ServerPort", "RemoteControl_ReplyPort") in ORVI's
// settings store, which sets the ports for the server and its clients in one place; `fallback`
// when it is absent or no port. ORVI's file is only read, never changed; when the value cannot be
// read (a damaged entry, a file that is no settings file) or is no port, `message` receives the
// line that tells which value and what is used instead (also given to the log).
quint16 configuredPort(const char* key, quint16 fallback, QString* message = nullptr);
// A client's open requests (anything with an `id`) in the order they were sent: the place of the
// newest one with that identifier, which a reply answers, or -1 when none is open (a reply to
// a request not sent here, or already answered).
template <typename Request> int newestOpenRequest(const QList<Request>& sent, quint16 id)
{
    for (int i = sent.size() - 1; i >= 0; --i)
        if (sent.at(i).id == id)
            return i;
    return -1;
}

} // namespace ovRemote
