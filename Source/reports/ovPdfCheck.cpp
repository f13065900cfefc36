#include "reports/ovPdfCheck.h"

#include <QByteArray>
#include <QFile>

namespace {
// Report PDFs hold pictures of the images: far below this.
constexpr qint64 kMaxBytes = qint64(2) << 30;

bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

bool ovPdfIsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32 || file.size() > kMaxBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size() || !bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return false;
    const int startxref = bytes.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    const QList<QByteArray> tail = bytes.mid(startxref + 9).simplified().split(' ');
    if (tail.size() != 2 || !isDigits(tail.at(0)) || tail.at(1) != "%%EOF")
        return false;
    bool ok = false;
    const qint64 table = tail.at(0).toLongLong(&ok);
    if (!ok || table <= 0 || table >= startxref || !bytes.mid(int(table)).startsWith("xref"))
        return false;
    // "xref", then sections "<first> <count>" each followed by <count> entries of 20 bytes
    // "<offset> <generation> n|f", up to "trailer".
    int at = bytes.indexOf('\n', int(table)) + 1;
    int objects = 0;
    while (at > 0 && at < startxref && !bytes.mid(at).startsWith("trailer"))
    {
        const int lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0)
            return false;
        const QList<QByteArray> head = bytes.mid(at, lineEnd - at).simplified().split(' ');
        if (head.size() != 2 || !isDigits(head.at(0)) || !isDigits(head.at(1)))
            return false;
        const int first = head.at(0).toInt();
        const int count = head.at(1).toInt();
        at = lineEnd + 1;
        if (count < 0 || at + qint64(count) * 20 > startxref)
            return false;
        for (int i = 0; i < count; ++i, at += 20)
        {
            const QByteArray entry = bytes.mid(at, 20);
            if (entry.size() != 20 || entry.at(17) == 'f')
                continue;
            if (entry.at(17) != 'n' || !isDigits(entry.left(10)))
                return false;
            const qint64 offset = entry.left(10).toLongLong();
            if (offset <= 0 || offset >= table ||
                !bytes.mid(int(offset)).startsWith(QByteArray::number(first + i) + " 0 obj"))
                return false;
            ++objects;
        }
    }
    return at > 0 && objects > 0;
}
