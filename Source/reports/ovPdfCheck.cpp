#include "reports/ovPdfCheck.h"

#include <QByteArray>
#include <QFile>

#include <climits>
#include <cstring>

namespace {
// Report PDFs hold pictures of the images: far below this. The file is read as one array.
constexpr qint64 kMaxBytes = INT_MAX;

bool isDigits(const char* text, int size)
{
    if (size <= 0)
        return false;
    for (int i = 0; i < size; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool isDigits(const QByteArray& text)
{
    return isDigits(text.constData(), text.size());
}

// Whether `word` stands in `bytes` at `at`. Compared in place: a copy of the rest of the file for
// each object made the check grow with the square of the file's size.
bool startsAt(const QByteArray& bytes, qint64 at, const QByteArray& word)
{
    return at >= 0 && at + word.size() <= bytes.size() &&
           std::memcmp(bytes.constData() + at, word.constData(), size_t(word.size())) == 0;
}

bool isSpace(char c)
{
    // A hole left by a failed write reads as NUL bytes: not space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool checkBytes(const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return false;
    int end = bytes.size();
    while (end > 0 && isSpace(bytes.at(end - 1)))
        --end;
    static const QByteArray eof("%%EOF");
    if (!startsAt(bytes, end - eof.size(), eof))
        return false;
    const int startxref = bytes.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const QList<QByteArray> tail = bytes.mid(startxref + 9).simplified().split(' ');
    if (tail.size() != 2 || !isDigits(tail.at(0)) || tail.at(1) != "%%EOF")
        return false;
    bool ok = false;
    const qint64 table = tail.at(0).toLongLong(&ok);
    if (!ok || table <= 0 || table >= startxref || !startsAt(bytes, table, QByteArrayLiteral("xref")))
        return false;
    // "xref", then sections "<first> <count>" each followed by <count> entries of 20 bytes
    // "<offset> <generation> n|f", up to "trailer".
    static const QByteArray trailer("trailer");
    int at = bytes.indexOf('\n', int(table)) + 1;
    int objects = 0;
    while (at > 0 && at < startxref && !startsAt(bytes, at, trailer))
    {
        const int lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0)
            return false;
        const QList<QByteArray> head = bytes.mid(at, lineEnd - at).simplified().split(' ');
        if (head.size() != 2 || !isDigits(head.at(0)) || !isDigits(head.at(1)) || head.at(0).size() > 9 ||
            head.at(1).size() > 9)
            return false;
        const int first = head.at(0).toInt();
        const int count = head.at(1).toInt();
        at = lineEnd + 1;
        if (count < 0 || at + qint64(count) * 20 > startxref)
            return false;
        for (int i = 0; i < count; ++i, at += 20)
        {
            const char* entry = bytes.constData() + at;
            if (entry[17] == 'f')
                continue;
            if (entry[17] != 'n' || !isDigits(entry, 10))
                return false;
            const qint64 offset = QByteArray::fromRawData(entry, 10).toLongLong();
            if (offset <= 0 || offset >= table ||
                !startsAt(bytes, offset, QByteArray::number(qint64(first) + i) + " 0 obj"))
                return false;
            ++objects;
        }
    }
    return at > 0 && objects > 0;
}
} // namespace

bool ovPdfIsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32 || file.size() > kMaxBytes)
        return false;
    const qint64 size = file.size();
    // Mapped rather than read when the file allows it: the check then reads each page of the
    // file once, and only those it looks at.
    if (const uchar* mapped = file.map(0, size))
    {
        const bool whole = checkBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), int(size)));
        file.unmap(const_cast<uchar*>(mapped));
        return whole;
    }
    const QByteArray bytes = file.readAll();
    return bytes.size() == size && checkBytes(bytes);
}
