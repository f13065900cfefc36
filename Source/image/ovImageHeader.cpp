#include "image/ovImageHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include "image/ovDicomFile.h"
#include "image/ovPictureCheck.h"
#include "image/ovRawFile.h"
#include "platform/ovRegularFile.h"

namespace {
constexpr qint64 kMaxPngChunks = qint64(1) << 17;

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

// What the user is told of a file the decoders must not be given.
QString damagedHeader()
{
    return QCoreApplication::translate("ovImageHeader", "the file is damaged: the size of its picture cannot be read");
}

QString damagedChunk()
{
    return QCoreApplication::translate("ovImageHeader",
                                       "the file is damaged: a part of it claims more bytes than the file holds");
}

// A file that ends before its picture does: a chunk or segment runs past the end, or the end
// marker never comes.
QString damagedCut()
{
    return QCoreApplication::translate("ovImageHeader", "the file is damaged: it is cut short");
}

ovImageHeader damaged(const QString& why)
{
    ovImageHeader h;
    h.damage = why;
    return h;
}

// Uncompressed pixels stand in the file byte for byte: a picture whose header claims more of
// them than the whole file holds is damaged (its decoder would run out of data), and is never
// weighed as if it could be shown. `bits` is what the claim needs at the least, in bits.
ovImageHeader heldInFile(const ovImageHeader& picture, const QIODevice& device, long double bits)
{
    if (picture.isValid() && bits / 8 > static_cast<long double>(device.size()))
        return damaged(damagedChunk());
    return picture;
}

// Sequential reading from an offset, a block at a time: the scans below look at every byte of
// headers that may be padded with any amount of filler.
class Scanner
{
public:
    Scanner(QIODevice& device, qint64 at) : m_device(device), m_blockStart(at) {}

    // The next byte, or -1 at the end of the device.
    int get()
    {
        if (m_index >= m_block.size())
        {
            m_blockStart += m_block.size();
            // Small blocks first: a header lies in the first few KB, and only a search through
            // the whole file (for a JPEG's end) grows them.
            m_blockSize = std::min<qint64>(m_blockSize * 2, 65536);
            m_block = readAt(m_device, m_blockStart, m_blockSize);
            m_index = 0;
            if (m_block.isEmpty())
                return -1;
        }
        return uchar(m_block.at(m_index++));
    }
    // Skips to the next 0xFF byte and returns it; -1 at the end of the device.
    int nextFF()
    {
        for (;;)
        {
            if (m_index < m_block.size())
            {
                const int found = m_block.indexOf(char(0xFF), m_index);
                if (found >= 0)
                {
                    m_index = found + 1;
                    return 0xFF;
                }
                m_index = m_block.size();
            }
            if (get() < 0)
                return -1;
            if (uchar(m_block.at(m_index - 1)) == 0xFF)
                return 0xFF;
        }
    }
    qint64 pos() const { return m_blockStart + m_index; }
    void skip(qint64 bytes)
    {
        const qint64 to = pos() + std::max<qint64>(0, bytes);
        if (to < m_blockStart + m_block.size())
        {
            m_index = int(to - m_blockStart);
            return;
        }
        m_blockStart = to;
        m_block.clear();
        m_index = 0;
    }
    // The next line as the C library's fgets into a buffer of `size` bytes gives it: at most
    // size - 1 bytes, the line feed kept. Empty at the end of the device.
    QByteArray line(int size)
    {
        QByteArray text;
        while (text.size() < size - 1)
        {
            const int c = get();
            if (c < 0)
                break;
            text.append(char(c));
            if (c == '\n')
                break;
        }
        return text;
    }

private:
    QIODevice& m_device;
    qint64 m_blockStart;
    QByteArray m_block;
    int m_index = 0;
    qint64 m_blockSize = 2048;
};

ovImageHeader png(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 26);
    if (b.size() < 26 || b.mid(12, 4) != "IHDR")
        return damaged(damagedHeader());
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
        return damaged(damagedHeader());
    }
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return damaged(damagedHeader());
    // Every chunk up to the end: the decoder allocates a chunk's claimed length before it
    // reads it (a 300-byte file made it allocate 2 GB for a text chunk), so a chunk longer
    // than what is left of the file is a damaged file, refused before it is decoded.
    // A file that stops before its end chunk, even between two chunks, is cut as well: the
    // decoder runs out of data.
    const qint64 size = device.size();
    qint64 at = 8;
    bool ended = false;
    qint64 chunks = 0;
    while (at + 8 <= size)
    {
        // Encoders write the data in chunks of 8 KB or more: this many hold a gigabyte, and every
        // chunk costs its decoding and this walk a step of their own.
        if (++chunks > kMaxPngChunks)
            return damaged(ovPictureCheck::describe(ovPictureCheck::Damage::TooMuchWork));
        const QByteArray chunk = readAt(device, at, 8);
        if (chunk.size() < 8)
            break;
        const quint32 length = u32(chunk, 0, true);
        if (length > 0x7FFFFFFFu)
            return damaged(damagedChunk());
        if (qint64(length) + 12 > size - at)
            return damaged(damagedCut());
        if (chunk.mid(4, 4) == "IEND")
        {
            ended = true;
            break;
        }
        at += 12 + qint64(length);
    }
    if (!ended)
        return damaged(damagedCut());
    return make(width, height, channels, depth == 16 ? 2 : 1);
}

bool isJpegFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers the decoder reads past by their length: tables, restart interval, DNL, application
// data and comments, of any length.
bool isJpegSkippedMarker(int marker)
{
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// From after a frame header on: whether the end-of-image marker comes before the file ends.
// Segments are skipped by their lengths, and the entropy-coded data after each scan header is
// searched for the next marker (a 0xFF that is no stuffed zero, fill byte or restart marker).
bool jpegReachesItsEnd(Scanner& in)
{
    bool inScan = false;
    for (;;)
    {
        int c = inScan ? in.nextFF() : in.get();
        if (!inScan)
            while (c >= 0 && c != 0xFF)
                c = in.get();
        while (c == 0xFF)
            c = in.get();
        if (c < 0)
            return false;
        if (c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD7))
            continue;
        if (c == 0xD9)
            return true;
        const int high = in.get();
        const int low = in.get();
        if (high < 0 || low < 0)
            return false;
        const int length = (high << 8) | low;
        if (length < 2)
            return false;
        in.skip(length - 2);
        inScan = c == 0xDA;
    }
}

ovImageHeader jpeg(QIODevice& device)
{
    // As the decoder finds its markers: bytes that are no marker are skipped (it only warns of
    // them), as are any number of fill bytes and stuffed zeros, and segments of any length and
    // number come before the frame header. Only the end of the file ends the search.
    Scanner in(device, 2);
    for (;;)
    {
        int c = in.get();
        while (c >= 0 && c != 0xFF)
            c = in.get();
        while (c == 0xFF)
            c = in.get();
        if (c < 0)
            return damaged(damagedHeader());
        if (c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD7))
            continue; // stuffed zero, TEM and restart markers carry no length
        if (isJpegFrameMarker(c))
        {
            const int lengthHigh = in.get();
            const int lengthLow = in.get();
            if (lengthHigh < 0 || lengthLow < 0)
                return damaged(damagedHeader());
            QByteArray frame;
            for (int i = 0; i < 6; ++i)
            {
                const int v = in.get();
                if (v < 0)
                    return damaged(damagedHeader());
                frame.append(char(v));
            }
            const int height = u16(frame, 1, true);
            const int width = u16(frame, 3, true);
            const int components = uchar(frame.at(5));
            // A height given later by a DNL segment, no width or no component: the decoder
            // refuses the image.
            if (height == 0 || width == 0 || components == 0)
                return damaged(damagedHeader());
            // The decoder fills the rows a cut file no longer holds with grey and only warns: a
            // board judged on them would be judged on pixels that are not there.
            in.skip(((lengthHigh << 8) | lengthLow) - 8); // the components' table
            // A file that ends with the end marker reaches it (the decoder finds data missing
            // before it, should an end marker have been put back after a cut): only a file
            // ending otherwise is searched through for it, so the header reads a few bytes.
            if (readAt(device, device.size() - 2, 2) != QByteArray("\xFF\xD9", 2) && !jpegReachesItsEnd(in))
                return damaged(damagedCut());
            return make(width, height, components == 1 ? 1 : 3, 1);
        }
        // A second start of image, the end of image or the scan before any frame, and markers
        // the decoder does not know: it stops there.
        if (!isJpegSkippedMarker(c))
            return damaged(damagedHeader());
        const int high = in.get();
        const int low = in.get();
        if (high < 0 || low < 0)
            return damaged(damagedHeader());
        in.skip(((high << 8) | low) - 2);
    }
}

// An integer value of a TIFF entry of the given type; `ok` false for types that hold no
// integer and for negative values, which the decoder refuses for sizes.
quint64 tiffInteger(const QByteArray& bytes, int type, bool big, bool* ok)
{
    *ok = true;
    qint64 value = 0;
    switch (type)
    {
    case 1: // BYTE
        return uchar(bytes.at(0));
    case 6: // SBYTE
        value = qint8(bytes.at(0));
        break;
    case 3: // SHORT
        return u16(bytes, 0, big);
    case 8: // SSHORT
        value = qint16(u16(bytes, 0, big));
        break;
    case 4:  // LONG
    case 13: // IFD
        return u32(bytes, 0, big);
    case 9: // SLONG
        value = qint32(u32(bytes, 0, big));
        break;
    case 16: // LONG8
    case 18: // IFD8
        return u64(bytes, 0, big);
    case 17: // SLONG8
        value = qint64(u64(bytes, 0, big));
        break;
    default:
        *ok = false;
        return 0;
    }
    if (value < 0)
        *ok = false;
    return quint64(std::max<qint64>(value, 0));
}

int tiffTypeSize(int type)
{
    switch (type)
    {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
        return 8;
    default:
        return 0;
    }
}

ovImageHeader tiff(QIODevice& device)
{
    const QByteArray head = readAt(device, 0, 16);
    if (head.size() < 8)
        return damaged(damagedHeader());
    const bool big = head.startsWith("MM");
    const int version = u16(head, 2, big);
    const bool bigTiff = version == 43;
    if (bigTiff && head.size() < 16)
        return damaged(damagedHeader());
    const qint64 directory =
        bigTiff ? qint64(std::min<quint64>(u64(head, 8, big), quint64(1) << 62)) : qint64(u32(head, 4, big));
    const int countSize = bigTiff ? 8 : 2;
    const int entrySize = bigTiff ? 20 : 12;
    const int valueSize = bigTiff ? 8 : 4;
    const QByteArray countBytes = readAt(device, directory, countSize);
    if (countBytes.size() < countSize)
        return damaged(damagedHeader());
    const quint64 count = bigTiff ? u64(countBytes, 0, big) : u16(countBytes, 0, big);
    // The decoder takes no directory of more entries either.
    if (count == 0 || count > 4096)
        return damaged(damagedHeader());
    const QByteArray entries = readAt(device, directory + countSize, qint64(count) * entrySize);
    if (entries.size() < qint64(count) * entrySize)
        return damaged(damagedHeader());
    quint64 width = 0, height = 0;
    bool widthSeen = false, heightSeen = false;
    int bits = 1, samples = 1, photometric = -1;
    quint64 compression = 1;
    // A tag given twice counts once, with its first value, as other readers take it.
    QList<int> seen;
    for (quint64 i = 0; i < count; ++i)
    {
        const int e = int(i) * entrySize;
        const int tag = u16(entries, e, big);
        const int type = u16(entries, e + 2, big);
        const quint64 values = bigTiff ? u64(entries, e + 4, big) : u32(entries, e + 4, big);
        const int v = e + 4 + (bigTiff ? 8 : 4);
        const bool isSize = tag == 256 || tag == 257;
        if (seen.contains(tag))
            continue;
        const int size = tiffTypeSize(type);
        if (size == 0 || values == 0)
        {
            if (isSize) // a size of no known type: the decoder refuses the directory
                return damaged(damagedHeader());
            continue;
        }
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
        {
            if (isSize)
                return damaged(damagedHeader());
            continue;
        }
        bool ok = false;
        const quint64 value = tiffInteger(first, type, big, &ok);
        // Sizes of any integer type the decoder takes (SHORT, LONG, SLONG, LONG8...), one value.
        if (isSize && (!ok || values != 1))
            return damaged(damagedHeader());
        if (!ok)
            continue;
        seen << tag;
        switch (tag)
        {
        case 256:
            width = value;
            widthSeen = true;
            break;
        case 257:
            height = value;
            heightSeen = true;
            break;
        case 258:
            bits = int(std::min<quint64>(value, 64));
            break;
        case 259:
            compression = value;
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
    if (!widthSeen || !heightSeen || width == 0 || height == 0)
        return damaged(damagedHeader());
    const int bytes = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
    // A palette is expanded to colour; grey with extra samples is given back with four channels.
    const int channels = photometric == 3 ? 3 : samples == 2 ? 4 : std::max(1, samples);
    const ovImageHeader picture = make(width, height, channels, bytes);
    // Strips or tiles of uncompressed samples hold every sample of the picture at the least.
    if (compression == 1)
        return heldInFile(picture, device,
                          static_cast<long double>(width) * height * std::max(1, samples) * std::max(1, bits));
    return picture;
}

ovImageHeader bmp(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 34);
    if (b.size() < 26)
        return damaged(damagedHeader());
    const quint32 dib = u32(b, 14, false);
    const long double offset = u32(b, 10, false);
    // Rows of whole 32-bit words, from the pixel data's offset on.
    const auto rowsFrom = [offset](quint64 width, quint64 height, int bits) {
        return (offset + static_cast<long double>((width * quint64(bits) + 31) / 32 * 4) * height) * 8;
    };
    // The decoder reads the core header (12 bytes) and every header of 36 bytes or more (the
    // OS/2 and Windows variants) alike; no other.
    if (dib == 12)
    {
        const quint16 width = u16(b, 18, false), height = u16(b, 20, false);
        const int bits = b.size() >= 26 ? u16(b, 24, false) : 24;
        return heldInFile(make(width, height, 3, 1), device, rowsFrom(width, height, bits));
    }
    if (dib < 36 || dib > 0x7FFFFFFFu || b.size() < 30)
        return damaged(damagedHeader());
    const qint64 width = qint32(u32(b, 18, false));
    const qint64 height = qint32(u32(b, 22, false));
    const int bits = u16(b, 28, false);
    if (width <= 0 || height == 0)
        return damaged(damagedHeader());
    const quint64 rows = quint64(height < 0 ? -height : height);
    const ovImageHeader picture = make(quint64(width), rows, bits == 32 ? 4 : 3, 1);
    // Uncompressed rows (plain or with bit fields); run-length and embedded JPEG or PNG data are
    // compressed, and their claim is weighed as it stands.
    const quint32 compression = b.size() >= 34 ? u32(b, 30, false) : 0;
    if (compression == 0 || compression == 3 || compression == 6)
        return heldInFile(picture, device, rowsFrom(quint64(width), rows, std::max(bits, 1)));
    return picture;
}

ovImageHeader gif(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 10);
    if (b.size() < 10)
        return {};
    return make(u16(b, 6, false), u16(b, 8, false), 3, 1);
}

// The next number of a PNM header as the decoder reads it: white space and comments are
// skipped, anything else ends the header. -1 when there is none.
qint64 pnmNumber(Scanner& in)
{
    int c = in.get();
    for (;;)
    {
        if (c == '#')
        {
            while (c >= 0 && c != '\n' && c != '\r')
                c = in.get();
            c = in.get();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
        {
            c = in.get();
            continue;
        }
        break;
    }
    if (c < '0' || c > '9')
        return -1;
    qint64 value = 0;
    while (c >= '0' && c <= '9')
    {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return -1; // the decoder refuses numbers past an int
        c = in.get();
    }
    return value;
}

// PAM: named fields, one a line, up to ENDHDR.
ovImageHeader pam(QIODevice& device)
{
    Scanner in(device, 3);
    quint64 width = 0, height = 0, depth = 0, maxval = 0;
    for (;;)
    {
        const QByteArray text = in.line(4096);
        if (text.isEmpty())
            return damaged(damagedHeader());
        const QByteArray line = text.simplified();
        if (line.startsWith("ENDHDR"))
            break;
        const QList<QByteArray> words = line.split(' ');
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
    }
    if (width == 0 || height == 0)
        return damaged(damagedHeader());
    return heldInFile(make(width, height, int(std::min<quint64>(std::max<quint64>(depth, 1), 4)), maxval > 255 ? 2 : 1),
                      device,
                      static_cast<long double>(width) * height * std::max<quint64>(depth, 1) * (maxval > 255 ? 16 : 8));
}

// PBM, PGM, PPM ("P5 640 480 65535") and PFM ("PF 640 480 -1.0", floating point).
ovImageHeader pnm(QIODevice& device)
{
    const QByteArray magic = readAt(device, 0, 2);
    const char kind = magic.at(1);
    if (kind == '7')
        return pam(device);
    Scanner in(device, 2);
    const qint64 width = pnmNumber(in);
    const qint64 height = pnmNumber(in);
    if (width <= 0 || height <= 0)
        return damaged(damagedHeader());
    const long double pixels = static_cast<long double>(width) * height;
    if (kind == 'F' || kind == 'f')
        return heldInFile(make(quint64(width), quint64(height), kind == 'F' ? 3 : 1, 4), device,
                          pixels * (kind == 'F' ? 3 : 1) * 32);
    qint64 maxval = 255;
    if (kind != '1' && kind != '4')
    {
        maxval = pnmNumber(in);
        if (maxval <= 0)
            return damaged(damagedHeader());
    }
    const bool colour = kind == '3' || kind == '6';
    const ovImageHeader picture = make(quint64(width), quint64(height), colour ? 3 : 1, maxval > 255 ? 2 : 1);
    // Binary samples take their bytes; written as text, a sample takes a character at the least
    // (a bitmap's digits may stand without spaces between them).
    const int samples = colour ? 3 : 1;
    long double bits = pixels * samples * 8;
    if (kind == '4')
        bits = static_cast<long double>((width + 7) / 8) * height * 8;
    else if (kind == '5' || kind == '6')
        bits = pixels * samples * (maxval > 255 ? 16 : 8);
    return heldInFile(picture, device, bits);
}

ovImageHeader sunRaster(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 24);
    if (b.size() < 16)
        return damaged(damagedHeader());
    const quint32 width = u32(b, 4, true), height = u32(b, 8, true);
    const quint32 depth = u32(b, 12, true);
    const ovImageHeader picture = make(width, height, depth == 32 ? 4 : depth == 24 || depth == 8 ? 3 : 1, 1);
    // Rows of whole 16-bit words, unless run-length coded (type 2).
    if (b.size() >= 24 && u32(b, 20, true) != 2)
        return heldInFile(picture, device,
                          static_cast<long double>((quint64(width) * std::max<quint32>(depth, 1) + 15) / 16 * 2) *
                              height * 8);
    return picture;
}

// Radiance: text lines as the decoder reads them (128-byte buffers), up to the blank line; the
// next one gives the size ("-Y 480 +X 640"). The pixels come as floating-point colour.
ovImageHeader radiance(QIODevice& device)
{
    Scanner in(device, 0);
    in.line(128); // "#?RADIANCE"
    for (;;)
    {
        const QByteArray line = in.line(128);
        if (line.isEmpty())
            return damaged(damagedHeader());
        if (line == "\n")
            break;
    }
    const QList<QByteArray> words = in.line(128).simplified().split(' ');
    if (words.size() < 4)
        return damaged(damagedHeader());
    bool heightOk = false, widthOk = false;
    qint64 height = 0, width = 0;
    // Whichever order the axes come in, both numbers are weighed.
    if (words.at(0).endsWith('Y') && words.at(2).endsWith('X'))
    {
        height = words.at(1).toLongLong(&heightOk);
        width = words.at(3).toLongLong(&widthOk);
    }
    else if (words.at(0).endsWith('X') && words.at(2).endsWith('Y'))
    {
        width = words.at(1).toLongLong(&widthOk);
        height = words.at(3).toLongLong(&heightOk);
    }
    if (!heightOk || !widthOk || width <= 0 || height <= 0)
        return damaged(damagedHeader());
    return make(quint64(width), quint64(height), 3, 4);
}

ovImageHeader webp(QIODevice& device)
{
    const QByteArray b = readAt(device, 0, 30);
    if (b.size() < 30)
        return damaged(damagedHeader());
    const QByteArray chunk = b.mid(12, 4);
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    if (chunk == "VP8X") // canvas size less one, 24 bits each
        return make(quint64(p[24] | (p[25] << 8) | (p[26] << 16)) + 1,
                    quint64(p[27] | (p[28] << 8) | (p[29] << 16)) + 1, 4, 1);
    if (chunk == "VP8L" && p[20] == 0x2F) // 14 bits each, less one
    {
        const quint32 bits = u32(b, 21, false);
        return make((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, 4, 1);
    }
    if (chunk == "VP8 " && p[23] == 0x9D && p[24] == 0x01 && p[25] == 0x2A)
        return make(u16(b, 26, false) & 0x3FFF, u16(b, 28, false) & 0x3FFF, 4, 1);
    return damaged(damagedHeader());
}

// JPEG 2000: the image header box of a JP2 file, or the SIZ segment of a bare code stream.
ovImageHeader jpeg2000(QIODevice& device, bool codeStream)
{
    if (codeStream)
    {
        const QByteArray b = readAt(device, 0, 43);
        if (b.size() < 43)
            return damaged(damagedHeader());
        const quint32 xs = u32(b, 8, true), ys = u32(b, 12, true), xo = u32(b, 16, true), yo = u32(b, 20, true);
        const int components = u16(b, 40, true);
        if (xs <= xo || ys <= yo || components == 0)
            return damaged(damagedHeader());
        // Weighed as 16-bit whatever its depth.
        return make(xs - xo, ys - yo, components == 1 ? 1 : components == 2 ? 4 : std::min(components, 4), 2);
    }
    // Boxes of the file, then those of its header box, up to the image header.
    qint64 at = 0;
    qint64 end = device.size();
    for (int boxes = 0; boxes < 1024 && at + 8 <= end; ++boxes)
    {
        const QByteArray box = readAt(device, at, 16);
        if (box.size() < 8)
            break;
        quint64 length = u32(box, 0, true);
        int headerSize = 8;
        if (length == 1 && box.size() >= 16)
        {
            length = u64(box, 8, true);
            headerSize = 16;
        }
        else if (length == 0)
        {
            length = quint64(end - at);
        }
        const QByteArray type = box.mid(4, 4);
        if (type == "jp2h")
        {
            end = std::min<qint64>(end, at + qint64(std::min<quint64>(length, quint64(1) << 62)));
            at += headerSize;
            continue;
        }
        if (type == "ihdr")
        {
            const QByteArray h = readAt(device, at + headerSize, 11);
            if (h.size() < 11)
                break;
            const quint32 height = u32(h, 0, true), width = u32(h, 4, true);
            const int components = u16(h, 8, true);
            const int bits = (uchar(h.at(10)) & 0x7F) + 1;
            if (width == 0 || height == 0 || components == 0)
                break;
            const ovImageHeader picture =
                make(width, height, components == 1 ? 1 : std::min(std::max(components, 3), 4),
                     bits > 8 || uchar(h.at(10)) == 0xFF ? 2 : 1);
            return picture;
        }
        if (length < quint64(headerSize))
            break;
        at += qint64(std::min<quint64>(length, quint64(1) << 62));
    }
    return damaged(damagedHeader());
}
// DCMTK reads the header of a file by name: the device's own descriptor, so it reads the very
// file that is open. Other devices hold no DICOM this program reads. A file refused here is
// refused in the words its decoding would be refused with: every road names one cause.
ovImageHeader dicom(QIODevice& device)
{
    auto* file = qobject_cast<QFile*>(&device);
    if (!file || ovRegularFile::descriptorPath(*file).isEmpty())
        return {};
    int width = 0, height = 0, channels = 0, bytesPerSample = 0;
    qint64 working = 0;
    const ovDicomFile::Status status = ovDicomFile::readSize(*file, width, height, channels, bytesPerSample, &working);
    // Inflated past every bound before its size was seen: no damage of its data, only more than
    // memory holds, which its reading weighs and tells.
    if (status == ovDicomFile::TooLarge)
        return {};
    if (status != ovDicomFile::Ok)
        return damaged(ovDicomFile::refusal(status));
    ovImageHeader picture = make(quint64(width), quint64(height), channels, bytesPerSample);
    picture.workingBytes = working;
    return picture;
}
} // namespace

qint64 ovImageHeader::pixelBytes() const
{
    if (!isValid())
        return 0;
    const qint64 pixels = qint64(width) * qint64(height);
    const qint64 perPixel = qint64(channels) * bytesPerSample;
    const qint64 bytes =
        pixels > std::numeric_limits<qint64>::max() / perPixel ? std::numeric_limits<qint64>::max() : pixels * perPixel;
    // What the decoder holds beside them while it makes them: weighed as if it were pixels, so
    // every weigh of a picture, on any road, counts it.
    return bytes > std::numeric_limits<qint64>::max() - workingBytes ? std::numeric_limits<qint64>::max()
                                                                     : bytes + workingBytes;
}

qint64 ovImageHeader::shownBytesPerPixel(int channels, int bytesPerSample)
{
    const qint64 samples = qint64(std::max(channels, 1)) * std::max(bytesPerSample, 1);
    // On top of the pixels as decoded: the one four-byte display buffer, which the pixmap shows
    // without a copy and which a new window or new adjustments are drawn into again; the 8-bit
    // grey copy, which for 8-bit grey pixels is the pixels themselves; and a byte a pixel for
    // what else grows with the picture while it is read and shown (the decoder's rows, the
    // panels that follow the shown image, the allocator's pages). Measured in the running window
    // (tst_pictureweight, bench_display) at the sum of the first three and less than a fifth of a
    // byte a pixel above it.
    constexpr qint64 kDisplay = 4;
    const qint64 grey = channels == 1 && bytesPerSample == 1 ? 0 : 1;
    constexpr qint64 kGrowing = 1;
    return samples + kDisplay + grey + kGrowing;
}

qint64 ovImageHeader::displayBytes() const
{
    if (!isValid())
        return 0;
    const qint64 pixels = qint64(width) * qint64(height);
    const qint64 perPixel = shownBytesPerPixel(channels, bytesPerSample);
    const qint64 shown =
        pixels > std::numeric_limits<qint64>::max() / perPixel ? std::numeric_limits<qint64>::max() : pixels * perPixel;
    return shown > std::numeric_limits<qint64>::max() - workingBytes ? std::numeric_limits<qint64>::max()
                                                                     : shown + workingBytes;
}

ovImageHeader ovImageHeader::read(QIODevice& device)
{
    // DICOM first, by its content: its preamble may hold any bytes, those of another format's
    // signature too, and it is read by DCMTK whatever else it looks like.
    if (ovDicomFile::looksLikeDicom(readAt(device, 0, 132)))
        return dicom(device);
    // By the signatures the decoders go by: a file that matches none of them is decoded by
    // none, so it allocates nothing.
    const QByteArray magic = readAt(device, 0, 12);
    if (magic.startsWith("\x89PNG\r\n\x1a\n"))
        return png(device);
    if (magic.startsWith("\xFF\xD8\xFF"))
        return jpeg(device);
    if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
        magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4)))
        return tiff(device);
    if (magic.startsWith("BM"))
        return bmp(device);
    if (magic.startsWith("GIF87a") || magic.startsWith("GIF89a"))
        return gif(device);
    if (magic.size() >= 3 && magic.at(0) == 'P' &&
        ((magic.at(1) >= '1' && magic.at(1) <= '7') || magic.at(1) == 'F' || magic.at(1) == 'f'))
        return pnm(device);
    if (magic.startsWith("\x59\xA6\x6A\x95"))
        return sunRaster(device);
    if (magic.startsWith("#?RADIANCE") || magic.startsWith("#?RGBE"))
        return radiance(device);
    if (magic.startsWith("RIFF") && magic.mid(8, 4) == "WEBP")
        return webp(device);
    if (magic.startsWith(QByteArray("\x00\x00\x00\x0CjP  \r\n\x87\n", 12)))
        return jpeg2000(device, false);
    if (magic.startsWith("\xFF\x4F\xFF\x51"))
        return jpeg2000(device, true);
    return {};
}

ovImageHeader ovImageHeader::readFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0)
    {
        int width = 0, height = 0;
        if (!ovRawFile::sizeFromName(path, width, height))
            return {};
        const ovImageHeader picture = make(quint64(std::max(width, 0)), quint64(std::max(height, 0)), 1, 2);
        // 16-bit samples, every one in the file.
        QFile file;
        if (!picture.isValid() || !ovRegularFile::open(file, path))
            return picture;
        return heldInFile(picture, file, static_cast<long double>(picture.pixelBytes()) * 8);
    }
    QFile file;
    if (!ovRegularFile::open(file, path))
        return {};
    // Headers are read a few bytes at a time, here and there: read through the same descriptor
    // without read-ahead, what is read of the file is what the header takes, and the pixels are
    // read once, by the decoder.
    QFile unbuffered;
    if (!unbuffered.open(file.handle(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return read(file);
    return read(unbuffered);
}
