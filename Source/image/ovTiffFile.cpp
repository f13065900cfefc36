/*
 * Walks the first directory of a TIFF held in memory and copies the first sample of each pixel
 * into a 16-bit matrix. Reader gives access in the file's byte order, Field notes where a tag's
 * values lie, and fieldValue fetches one value with a bounds check. readGrey16 gathers the tags,
 * refuses layouts it does not handle, checks the strips against the buffer and only then
 * allocates. `out` is emptied first and assigned last, so a failure leaves it empty.
 */
#include "image/ovTiffFile.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// A bounds-checked view of the file in its byte order.
class Reader
{
public:
    Reader(const QByteArray& bytes, bool bigEndian) : m_data(bytes), m_big(bigEndian) {}
    bool has(qint64 offset, qint64 size) const
    {
        // Subtracts instead of adding offset and size, so no sum can overflow; the test before it
        // keeps the difference from being negative.
        return offset >= 0 && size >= 0 && offset <= m_data.size() && size <= m_data.size() - offset;
    }
    // Neither u16 nor u32 checks its range: the caller must have asked has() first.
    quint16 u16(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + at);
        return m_big ? quint16((p[0] << 8) | p[1]) : quint16((p[1] << 8) | p[0]);
    }
    quint32 u32(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + at);
        return m_big ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
                     : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
    }
    bool bigEndian() const { return m_big; }
    const char* at(qint64 offset) const { return m_data.constData() + offset; }

private:
    // A reference, not a copy: the array must outlive the Reader.
    const QByteArray& m_data;
    bool m_big;
};

struct Field
{
    quint16 type = 0;
    quint32 count = 0;
    qint64 valueAt = 0; // where the values start (inside the entry or at its offset)
};

enum FieldType
{
    TypeShort = 3,
    TypeLong = 4
};

// The i-th value of a SHORT or LONG field; false when out of the file.
bool fieldValue(const Reader& r, const Field& f, quint32 i, quint32& value)
{
    // This also refuses a tag the file lacks, whose count is still 0.
    if (i >= f.count)
        return false;
    if (f.type == TypeShort)
    {
        if (!r.has(f.valueAt + qint64(i) * 2, 2))
            return false;
        value = r.u16(f.valueAt + qint64(i) * 2);
        return true;
    }
    if (f.type == TypeLong)
    {
        if (!r.has(f.valueAt + qint64(i) * 4, 4))
            return false;
        value = r.u32(f.valueAt + qint64(i) * 4);
        return true;
    }
    return false;
}
} // namespace

bool ovTiffFile::readGrey16(const QByteArray& bytes, cv::Mat& out, qint64 maxPixelBytes)
{
    out.release();
    if (bytes.size() < 8)
        return false;
    bool big = false;
    if (bytes.startsWith("II"))
        big = false;
    else if (bytes.startsWith("MM"))
        big = true;
    else
        return false;
    const Reader r(bytes, big);
    // The eight bytes asked for above cover this mark and the directory offset at byte 4, so both
    // are read without has().
    if (r.u16(2) != 42)
        return false;
    const qint64 ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return false;
    const int entries = r.u16(ifd);
    if (!r.has(ifd + 2, qint64(entries) * 12))
        return false;

    // A count of 0 after the loop means that the tag was not given.
    Field width, height, bits, compression, photometric, offsets, samples, rowsPerStrip, counts, planar, format;
    // A tag given twice makes the file mean two pictures (other readers keep the first value,
    // a naive one the last); such a file is damaged, not read.
    std::set<quint16> seen;
    for (int e = 0; e < entries; ++e)
    {
        const qint64 at = ifd + 2 + qint64(e) * 12;
        if (!seen.insert(r.u16(at)).second)
            return false;
        Field f;
        f.type = r.u16(at + 2);
        f.count = r.u32(at + 4);
        // Values of up to four bytes sit in the entry itself, larger ones at the offset it holds.
        // Two SHORTs take 4 bytes and are read at `at` + 8; three take 6 and lie elsewhere. Other
        // types get unit 0, and fieldValue refuses them if their value is asked for.
        const qint64 unit = f.type == TypeShort ? 2 : (f.type == TypeLong ? 4 : 0);
        f.valueAt = unit * qint64(f.count) <= 4 ? at + 8 : qint64(r.u32(at + 8));
        switch (r.u16(at))
        {
        case 256: width = f; break;
        case 257: height = f; break;
        case 258: bits = f; break;
        case 259: compression = f; break;
        case 262: photometric = f; break;
        case 273: offsets = f; break;
        case 277: samples = f; break;
        case 278: rowsPerStrip = f; break;
        case 279: counts = f; break;
        case 284: planar = f; break;
        case 339: format = f; break;
        default: break;
        }
    }

    // The starting values stand for absent optional tags. Width and height have none: without them
    // the file is refused.
    quint32 w = 0, h = 0, spp = 1, comp = 1, photo = 1, plan = 1, sampleFormat = 1;
    if (!fieldValue(r, width, 0, w) || !fieldValue(r, height, 0, h) || w == 0 || h == 0 || w > 100000 ||
        h > 100000)
        return false;
    if (samples.count && !fieldValue(r, samples, 0, spp))
        return false;
    if (compression.count && !fieldValue(r, compression, 0, comp))
        return false;
    if (photometric.count && !fieldValue(r, photometric, 0, photo))
        return false;
    if (planar.count && !fieldValue(r, planar, 0, plan))
        return false;
    if (format.count && !fieldValue(r, format, 0, sampleFormat))
        return false;
    // Planar layout matters only with several samples per pixel, so a single-sample file may state
    // either. Photometric values above 1 are not plain grey.
    if (spp < 1 || spp > 4 || comp != 1 || photo > 1 || (plan != 1 && spp > 1) ||
        (sampleFormat != 1 && sampleFormat != 2))
        return false;
    for (quint32 s = 0; s < spp; ++s)
    {
        quint32 b = 0;
        // A single bit depth counts for all samples; otherwise each sample needs its own, and each
        // must be 16.
        if (!fieldValue(r, bits, bits.count == 1 ? 0 : s, b) || b != 16)
            return false;
    }
    quint32 stripRows = h;
    if (rowsPerStrip.count && (!fieldValue(r, rowsPerStrip, 0, stripRows) || stripRows == 0))
        return false;
    // The cap comes before the rounding up, as a huge rows-per-strip value would overflow the
    // 32-bit sum. With h = 10 and 4 rows per strip, (10 + 3) / 4 gives 3 strips of 4, 4 and 2
    // rows.
    stripRows = std::min(stripRows, h);
    const quint32 strips = (h + stripRows - 1) / stripRows;
    if (offsets.count < strips)
        return false;

    const qint64 pixelBytes = 2 * qint64(spp);
    const qint64 rowBytes = pixelBytes * w;
    // Every strip must lie inside the file before the picture is allocated: the declared size
    // alone may ask for gigabytes that a small damaged file never holds.
    std::vector<quint32> starts(strips);
    for (quint32 s = 0; s < strips; ++s)
    {
        const quint32 firstRow = s * stripRows;
        const quint32 rows = std::min(stripRows, h - firstRow);
        if (!fieldValue(r, offsets, s, starts[s]) || !r.has(starts[s], rowBytes * rows))
            return false;
    }
    // Only the grey result is weighed, two bytes a pixel, however many samples the file carries.
    if (qint64(w) * qint64(h) * 2 > maxPixelBytes)
        return false;
    cv::Mat grey(int(h), int(w), sampleFormat == 2 ? CV_16SC1 : CV_16UC1);
    for (quint32 s = 0; s < strips; ++s)
    {
        const quint32 start = starts[s];
        const quint32 firstRow = s * stripRows;
        const quint32 rows = std::min(stripRows, h - firstRow);
        for (quint32 y = 0; y < rows; ++y)
        {
            const qint64 rowAt = qint64(start) + rowBytes * y;
            // Signed samples go through the same unsigned pointer: their bits are copied
            // unchanged, and the matrix type gives them their sign.
            quint16* dst = grey.ptr<quint16>(int(firstRow + y));
            // Stepping by pixelBytes skips the extra samples: with two per pixel, x = 3 reads at
            // byte 12 of the row.
            for (quint32 x = 0; x < w; ++x)
                dst[x] = r.u16(rowAt + pixelBytes * x);
        }
    }
    // Min-is-white: the darkest sample is the brightest grey.
    if (photo == 0)
    {
        // In a signed matrix 65535 - v is at least 32768 for every sample, so the whole picture
        // would saturate to 32767.
        if (sampleFormat == 2)
            return false;
        // 0 becomes 65535 and 1000 becomes 64535.
        cv::subtract(cv::Scalar(65535), grey, grey);
    }
    out = grey;
    return true;
}
