#include "image/ovImageHeader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <limits>

#include "image/ovRawFile.h"
#include "platform/ovRegularFile.h"

namespace {
// Bytes at an offset of the device; shorter (or empty) where the device ends.
QByteArray readAt(QIODevice& device, qint64 offset, qint64 size)
{
    if (offset < 0 || size <= 0 || !device.seek(offset))
        return QByteArray();
    return device.read(size);
}

quint16 u16(const QByteArray& b, int at, bool big)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return big ? quint16((p[0] << 8) | p[1]) : quint16((p[1] << 8) | p[0]);
}

quint32 u32(const QByteArray& b, int at, bool big)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return big ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
               : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
}

quint64 u64(const QByteArray& b, int at, bool big)
{
    const quint64 first = u32(b, at, big);
    const quint64 second = u32(b, at + 4, big);
    return big ? (first << 32) | second : (second << 32) | first;
}

// Dimensions beyond an int are claims no decoder takes; they are kept as the largest int so that
// the claim is still weighed (and refused) rather than read as "unknown".
int clampedDimension(quint64 value)
{
    return value > quint64(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
}

ovImageHeader make(quint64 width, quint64 height, int channels, int bytesPerSample)
{
    ovImageHeader h;
    h.width = clampedDimension(width);
    h.height = clampedDimension(height);
    h.channels = channels;
    h.bytesPerSample = bytesPerSample;
    return h;
}

ovImageHeader png(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 26);
    if (b.size() < 26 || b.mid(12, 4) != "IHDR")
        return {};
    const quint32 width = u32(b, 16, true);
    const quint32 height = u32(b, 20, true);
    const int depth = uchar(b.at(24));
    const int colour = uchar(b.at(25));
    int channels = 0;
    switch (colour)
    {
    case 0: // grey
        channels = 1;
        break;
    case 2: // colour
    case 3: // palette, expanded to colour
        channels = 3;
        break;
    case 4: // grey with alpha, expanded to colour with alpha
    case 6:
        channels = 4;
        break;
    default:
        return {};
    }
    return make(width, height, channels, depth == 16 ? 2 : 1);
}

bool isJpegFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ovImageHeader jpeg(QIODevice& device)
{
    // Segments up to the first frame header; a file that hides it behind thousands of segments
    // is not worth the search.
    qint64 at = 2;
    for (int segments = 0; segments < 4096; ++segments)
    {
        const QByteArray marker = readAt(device, at, 4);
        if (marker.size() < 4 || uchar(marker.at(0)) != 0xFF)
            return {};
        const int code = uchar(marker.at(1));
        if (code == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
        {
            at += 2;
            continue;
        }
        const int length = u16(marker, 2, true);
        if (length < 2)
            return {};
        if (isJpegFrameMarker(code))
        {
            const QByteArray frame = readAt(device, at + 4, 6);
            if (frame.size() < 6)
                return {};
            const int height = u16(frame, 1, true);
            const int width = u16(frame, 3, true);
            const int components = uchar(frame.at(5));
            if (height == 0) // given later by a DNL segment: not worth following
                return {};
            return make(width, height, components == 1 ? 1 : 3, 1);
        }
        at += 2 + length;
    }
    return {};
}

ovImageHeader tiff(QIODevice& device)
{
    const QByteArray head = readAt(device, 0, 16);
    if (head.size() < 8)
        return {};
    const bool big = head.startsWith("MM");
    const int version = u16(head, 2, big);
    const bool bigTiff = version == 43;
    if (bigTiff && head.size() < 16)
        return {};
    const qint64 directory =
        bigTiff ? qint64(std::min<quint64>(u64(head, 8, big), quint64(1) << 62)) : qint64(u32(head, 4, big));
    const int countSize = bigTiff ? 8 : 2;
    const int entrySize = bigTiff ? 20 : 12;
    const int valueSize = bigTiff ? 8 : 4;
    const QByteArray countBytes = readAt(device, directory, countSize);
    if (countBytes.size() < countSize)
        return {};
    const quint64 count = bigTiff ? u64(countBytes, 0, big) : u16(countBytes, 0, big);
    if (count == 0 || count > 4096)
        return {};
    const QByteArray entries = readAt(device, directory + countSize, qint64(count) * entrySize);
    if (entries.size() < qint64(count) * entrySize)
        return {};
    quint64 width = 0, height = 0;
    int bits = 1, samples = 1, photometric = -1;
    // A tag given twice counts once, with its first value, as other readers take it.
    QList<int> seen;
    for (quint64 i = 0; i < count; ++i)
    {
        const int e = int(i) * entrySize;
        const int tag = u16(entries, e, big);
        const int type = u16(entries, e + 2, big);
        const quint64 values = bigTiff ? u64(entries, e + 4, big) : u32(entries, e + 4, big);
        const int v = e + 4 + (bigTiff ? 8 : 4);
        const int size = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 0;
        if (size == 0 || values == 0)
            continue;
        // The first value: inside the entry when all values fit, else at the offset it holds.
        QByteArray first;
        if (values * quint64(size) <= quint64(valueSize))
            first = entries.mid(v, size);
        else
            first = readAt(device,
                           bigTiff ? qint64(std::min<quint64>(u64(entries, v, big), quint64(1) << 62))
                                   : qint64(u32(entries, v, big)),
                           size);
        if (first.size() < size)
            continue;
        const quint64 value = size == 2 ? u16(first, 0, big) : size == 4 ? u32(first, 0, big) : u64(first, 0, big);
        if (seen.contains(tag))
            continue;
        seen << tag;
        switch (tag)
        {
        case 256:
            width = value;
            break;
        case 257:
            height = value;
            break;
        case 258:
            bits = int(std::min<quint64>(value, 64));
            break;
        case 262:
            photometric = int(std::min<quint64>(value, 255));
            break;
        case 277:
            samples = int(std::min<quint64>(value, 255));
            break;
        default:
            break;
        }
    }
    const int bytes = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
    // A palette is expanded to colour; grey with extra samples is given back with four channels.
    const int channels = photometric == 3 ? 3 : samples == 2 ? 4 : std::max(1, samples);
    return make(width, height, channels, bytes);
}

ovImageHeader bmp(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 30);
    if (b.size() < 26)
        return {};
    const quint32 dib = u32(b, 14, false);
    if (dib == 12)
        return make(u16(b, 18, false), u16(b, 20, false), u16(b, 24, false) == 32 ? 4 : 3, 1);
    if (dib < 40 || b.size() < 30)
        return {};
    const qint64 width = qint32(u32(b, 18, false));
    const qint64 height = qint32(u32(b, 22, false));
    const int bits = u16(b, 28, false);
    return make(quint64(width < 0 ? -width : width), quint64(height < 0 ? -height : height), bits == 32 ? 4 : 3, 1);
}

ovImageHeader gif(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 10);
    if (b.size() < 10)
        return {};
    return make(u16(b, 6, false), u16(b, 8, false), 3, 1);
}

// The numbers of a PNM header ("P5 640 480 65535"), comments skipped.
ovImageHeader pnm(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 1024);
    if (b.size() < 3)
        return {};
    const char kind = b.at(1);
    if (kind == '7')
    {
        // PAM: named fields up to ENDHDR.
        quint64 width = 0, height = 0, depth = 0, maxval = 0;
        for (const QByteArray& line : b.split('\n'))
        {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2)
            {
                const quint64 value = words.at(1).toULongLong();
                if (words.at(0) == "WIDTH")
                    width = value;
                else if (words.at(0) == "HEIGHT")
                    height = value;
                else if (words.at(0) == "DEPTH")
                    depth = value;
                else if (words.at(0) == "MAXVAL")
                    maxval = value;
            }
            if (line.startsWith("ENDHDR"))
                return make(width, height, int(std::min<quint64>(std::max<quint64>(depth, 1), 4)),
                            maxval > 255 ? 2 : 1);
        }
        return {};
    }
    const bool bitmap = kind == '1' || kind == '4';
    const int wanted = bitmap ? 2 : 3;
    quint64 numbers[3] = {0, 0, 255};
    int found = 0;
    int i = 2;
    while (found < wanted && i < b.size())
    {
        const char c = b.at(i);
        if (c == '#')
        {
            while (i < b.size() && b.at(i) != '\n')
                ++i;
            continue;
        }
        if (c >= '0' && c <= '9')
        {
            quint64 value = 0;
            while (i < b.size() && b.at(i) >= '0' && b.at(i) <= '9')
            {
                value = std::min<quint64>(value * 10 + quint64(b.at(i) - '0'), quint64(1) << 40);
                ++i;
            }
            numbers[found++] = value;
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return {};
        ++i;
    }
    if (found < wanted)
        return {};
    const bool colour = kind == '3' || kind == '6';
    return make(numbers[0], numbers[1], colour ? 3 : 1, numbers[2] > 255 ? 2 : 1);
}

ovImageHeader sunRaster(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 16);
    if (b.size() < 16)
        return {};
    const quint32 depth = u32(b, 12, true);
    return make(u32(b, 4, true), u32(b, 8, true), depth == 32 ? 4 : depth == 24 || depth == 8 ? 3 : 1, 1);
}
} // namespace

qint64 ovImageHeader::pixelBytes() const
{
    if (!isValid())
        return 0;
    const qint64 pixels = qint64(width) * qint64(height);
    const qint64 perPixel = qint64(channels) * bytesPerSample;
    return pixels > std::numeric_limits<qint64>::max() / perPixel ? std::numeric_limits<qint64>::max()
                                                                  : pixels * perPixel;
}

qint64 ovImageHeader::displayBytes() const
{
    if (!isValid())
        return 0;
    const qint64 pixels = qint64(width) * qint64(height);
    // The display buffer (four bytes per pixel) and the 8-bit grey come on top of the pixels.
    const qint64 perPixel = qint64(channels) * bytesPerSample + 4 + 1;
    return pixels > std::numeric_limits<qint64>::max() / perPixel ? std::numeric_limits<qint64>::max()
                                                                  : pixels * perPixel;
}

ovImageHeader ovImageHeader::read(QIODevice& device)
{
    const QByteArray magic = readAt(device, 0, 8);
    if (magic.startsWith("\x89PNG\r\n\x1a\n"))
        return png(device);
    if (magic.startsWith("\xFF\xD8"))
        return jpeg(device);
    if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
        magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4)))
        return tiff(device);
    if (magic.startsWith("BM"))
        return bmp(device);
    if (magic.startsWith("GIF87a") || magic.startsWith("GIF89a"))
        return gif(device);
    if (magic.size() >= 2 && magic.at(0) == 'P' && magic.at(1) >= '1' && magic.at(1) <= '7')
        return pnm(device);
    if (magic.startsWith("\x59\xA6\x6A\x95"))
        return sunRaster(device);
    // WebP and JPEG 2000, which the decoders read too: Qt's readers know their size from the
    // header (where their plugins are installed). No other format is handed to Qt's readers.
    if (!device.seek(0))
        return {};
    const QByteArray format = QImageReader::imageFormat(&device);
    if (format != "webp" && format != "jp2")
        return {};
    if (!device.seek(0))
        return {};
    QImageReader reader(&device, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    return make(quint64(size.width()), quint64(size.height()), 4, 1);
}

ovImageHeader ovImageHeader::readFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0)
    {
        int width = 0, height = 0;
        if (!ovRawFile::sizeFromName(path, width, height))
            return {};
        return make(quint64(std::max(width, 0)), quint64(std::max(height, 0)), 1, 2);
    }
    QFile file;
    if (!ovRegularFile::open(file, path))
        return {};
    return read(file);
}
