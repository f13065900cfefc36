#include "image/ovDicomStructure.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace ovDicomStructure {
namespace {
constexpr quint32 kUndefined = 0xFFFFFFFFu;
constexpr quint32 kItem = 0xFFFEE000u;
constexpr quint32 kItemEnd = 0xFFFEE00Du;
constexpr quint32 kSequenceEnd = 0xFFFEE0DDu;
constexpr quint32 kPixelData = 0x7FE00010u;
constexpr qint64 kBlock = 16384;

struct Encoding
{
    bool implicit = false;
    bool big = false;
};

// Bytes in file order, a block at a time; what is skipped is sought past (or inflated and dropped).
class Source
{
public:
    virtual ~Source() = default;
    // At least `n` bytes buffered from the current position; false when the data end first.
    bool ensure(qint64 n)
    {
        while (m_buffer.size() - m_at < n)
        {
            if (m_at > 0)
            {
                m_buffer.remove(0, int(m_at));
                m_at = 0;
            }
            if (!fill(m_buffer))
                return false;
        }
        return true;
    }
    const uchar* peek() const { return reinterpret_cast<const uchar*>(m_buffer.constData()) + m_at; }
    void take(qint64 n)
    {
        m_at += n;
        m_position += n;
    }
    bool skip(qint64 n)
    {
        const qint64 buffered = m_buffer.size() - m_at;
        if (n <= buffered)
        {
            take(n);
            return true;
        }
        if (!canSeek())
        {
            // Through the buffer, a block at a time: what comes after the value stays in it.
            while (n > 0)
            {
                const qint64 step = std::min(n, kBlock);
                if (!ensure(step))
                    return false;
                take(step);
                n -= step;
            }
            return true;
        }
        m_buffer.clear();
        m_at = 0;
        m_position += buffered;
        if (!skipUnbuffered(n - buffered))
            return false;
        m_position += n - buffered;
        return true;
    }
    bool atEnd() { return !ensure(1); }
    qint64 position() const { return m_position; }
    // Bytes left after the position, when known (-1 for a deflated stream).
    virtual qint64 left() const { return -1; }
    bool failed() const { return m_failed; }
    bool tooLarge() const { return m_tooLarge; }

protected:
    virtual bool fill(QByteArray& buffer) = 0;
    virtual bool canSeek() const { return true; }
    virtual bool skipUnbuffered(qint64 n) = 0;
    bool m_failed = false;
    bool m_tooLarge = false;

private:
    QByteArray m_buffer;
    qint64 m_at = 0;
    qint64 m_position = 0;
};

class FileSource : public Source
{
public:
    FileSource(QIODevice& device, qint64 at) : m_device(device), m_start(at), m_next(at), m_size(device.size()) {}
    qint64 left() const override { return m_size - m_start - position(); }

protected:
    // Straight into the buffer's end: no block of its own to allocate and let go for each read.
    bool fill(QByteArray& buffer) override
    {
        if (m_next >= m_size || !m_device.seek(m_next))
            return false;
        const int had = buffer.size();
        buffer.resize(had + int(std::min(kBlock, m_size - m_next)));
        const qint64 got = m_device.read(buffer.data() + had, buffer.size() - had);
        buffer.resize(had + int(std::max<qint64>(got, 0)));
        if (got <= 0)
            return false;
        m_next += got;
        return true;
    }
    bool skipUnbuffered(qint64 n) override
    {
        if (n > m_size - m_next)
            return false;
        m_next += n;
        return true;
    }

private:
    QIODevice& m_device;
    const qint64 m_start;
    qint64 m_next;
    const qint64 m_size;
};

// The raw deflate stream of a deflated data set, from where the meta header ends.
class InflateSource : public Source
{
public:
    InflateSource(QIODevice& device, qint64 at, qint64 limit) : m_device(device), m_next(at), m_limit(limit)
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
    }
    ~InflateSource() override
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }

protected:
    // Inflated straight into the buffer's end, from an input block kept for the whole walk: a
    // walk through gigabytes allocates nothing for each block.
    bool fill(QByteArray& buffer) override
    {
        if (!m_ready || m_ended)
            return false;
        const int had = buffer.size();
        buffer.resize(had + int(kBlock));
        m_stream.next_out = reinterpret_cast<Bytef*>(buffer.data() + had);
        m_stream.avail_out = uInt(kBlock);
        while (m_stream.avail_out == uInt(kBlock))
        {
            if (m_stream.avail_in == 0)
            {
                if (m_input.size() != int(kBlock))
                    m_input.resize(int(kBlock));
                const qint64 got = m_device.seek(m_next) ? m_device.read(m_input.data(), kBlock) : -1;
                if (got <= 0)
                {
                    buffer.resize(had);
                    return stop(true); // cut inside the stream
                }
                m_next += got;
                m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
                m_stream.avail_in = uInt(got);
            }
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
            {
                m_ended = true;
                break;
            }
            if (status != Z_OK && status != Z_BUF_ERROR)
            {
                buffer.resize(had);
                return stop(true);
            }
        }
        const qint64 made = kBlock - qint64(m_stream.avail_out);
        buffer.resize(had + int(made));
        m_inflated += made;
        if (m_inflated > m_limit)
        {
            buffer.resize(had);
            m_tooLarge = true;
            return stop(false);
        }
        return made > 0;
    }
    bool canSeek() const override { return false; }
    bool skipUnbuffered(qint64) override { return false; }

private:
    bool stop(bool damaged)
    {
        m_failed = m_failed || damaged;
        m_ended = true;
        return false;
    }
    QIODevice& m_device;
    qint64 m_next;
    const qint64 m_limit;
    z_stream m_stream;
    QByteArray m_input;
    qint64 m_inflated = 0;
    bool m_ready = false;
    bool m_ended = false;
};

quint16 read16(const uchar* p, bool big)
{
    return big ? quint16((p[0] << 8) | p[1]) : quint16(p[0] | (p[1] << 8));
}

quint32 read32(const uchar* p, bool big)
{
    return big ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]
               : quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint32 tagAt(const uchar* p, bool big)
{
    return (quint32(read16(p, big)) << 16) | read16(p + 2, big);
}

bool isVr(const uchar* vr, const char* const* list, int count)
{
    for (int i = 0; i < count; ++i)
        if (vr[0] == uchar(list[i][0]) && vr[1] == uchar(list[i][1]))
            return true;
    return false;
}

bool isKnownVr(const uchar* vr)
{
    static const char* const known[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT",
                                        "OB", "OD", "OF", "OL", "OV", "OW", "PN", "SH", "SL", "SQ", "SS", "ST",
                                        "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US", "UT", "UV"};
    return isVr(vr, known, int(sizeof known / sizeof *known));
}

// The VRs with a 4-byte length after two reserved bytes; DCMTK reads a VR it does not know so too.
bool hasLongLength(const uchar* vr)
{
    static const char* const longOnes[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ",
                                           "SV", "UC", "UN", "UR", "UT", "UV"};
    return !isKnownVr(vr) || isVr(vr, longOnes, int(sizeof longOnes / sizeof *longOnes));
}

enum class Kind
{
    DataSet,  // the top level: ends with the file
    Item,     // an item of a sequence: elements
    Sequence, // items
    Fragments // encapsulated pixel data: items of raw bytes
};

struct Level
{
    Kind kind;
    Encoding encoding;
    qint64 end; // -1: undefined length, closed by a delimiter
};

// The data set's encoding from its transfer syntax UID (its padding cut off).
bool encodingOf(QByteArray uid, Encoding& encoding, bool& deflated)
{
    while (!uid.isEmpty() && (uid.endsWith('\0') || uid.endsWith(' ')))
        uid.chop(1);
    deflated = uid == "1.2.840.10008.1.2.1.99";
    if (uid == "1.2.840.10008.1.2")
        encoding = {true, false};
    else if (uid == "1.2.840.10008.1.2.2")
        encoding = {false, true};
    else if (uid.isEmpty())
        return false;
    else
        encoding = {false, false};
    return true;
}

// A data set without meta header: explicit VR when its first element names a VR, little endian
// (the only order DCMTK takes without a meta header to say otherwise).
Encoding detect(Source& source)
{
    Encoding encoding{true, false};
    if (source.ensure(6) && isKnownVr(source.peek() + 4))
        encoding.implicit = false;
    return encoding;
}

class Walk
{
public:
    // `inflated`: the source inflates a deflated data set as it goes.
    Walk(Source& source, Layout& layout, Extent extent, bool inflated = false)
        : m_source(source), m_layout(layout), m_extent(extent), m_inflated(inflated)
    {}

    // The meta header: explicit VR little endian elements of group 0002. Returns the data set's
    // encoding; `known` false when the header names none.
    bool meta(Encoding& encoding, bool& deflated, bool& known)
    {
        known = false;
        QByteArray uid;
        while (m_source.ensure(8) && read16(m_source.peek(), false) == 0x0002)
        {
            const uchar* p = m_source.peek();
            const quint32 tag = tagAt(p, false);
            qint64 header = 8;
            quint32 length = 0;
            if (hasLongLength(p + 4))
            {
                if (!m_source.ensure(12))
                    return false;
                length = read32(m_source.peek() + 8, false);
                header = 12;
            }
            else
            {
                length = read16(p + 6, false);
            }
            if (length == kUndefined || !count())
                return false;
            m_source.take(header);
            if (tag == 0x00020010u && length <= 64)
            {
                if (!m_source.ensure(length))
                    return false;
                uid = QByteArray(reinterpret_cast<const char*>(m_source.peek()), int(length));
            }
            if (!m_source.skip(length))
                return false;
        }
        known = encodingOf(uid, encoding, deflated);
        return true;
    }

    Verdict dataSet(Encoding encoding)
    {
        m_levels.clear();
        m_levels.push_back({Kind::DataSet, encoding, -1});
        for (;;)
        {
            const Level top = m_levels.back();
            const qint64 at = m_source.position();
            if (top.end >= 0 && at >= top.end)
            {
                if (at > top.end)
                    return Verdict::Damaged;
                m_levels.pop_back();
                continue;
            }
            if (top.kind == Kind::DataSet && m_source.atEnd())
                return m_source.failed() ? Verdict::Damaged : m_source.tooLarge() ? Verdict::TooLarge : Verdict::Sound;
            if (!m_source.ensure(8))
                return m_source.tooLarge() ? Verdict::TooLarge : Verdict::Damaged;
            if (!count())
                return Verdict::TooDeep;
            const Verdict step = top.kind == Kind::Sequence || top.kind == Kind::Fragments ? item(top) : element(top);
            if (step != Verdict::Sound)
                return m_source.tooLarge() ? Verdict::TooLarge : step;
            // Past the pixel data: its length weighed against the file, its fragments walked.
            if (m_reachedPixelData && m_levels.size() == 1)
                return Verdict::Sound;
        }
    }

private:
    bool count() { return ++m_parts <= kMaxParts; }

    // Whether a part of `length` bytes from here stays inside what holds it and inside the file.
    bool fits(qint64 length) const
    {
        const qint64 end = m_source.position() + length;
        for (const Level& level : m_levels)
            if (level.end >= 0 && end > level.end)
                return false;
        return m_source.left() < 0 || length <= m_source.left();
    }

    Verdict push(Kind kind, Encoding encoding, quint32 length)
    {
        if (length != kUndefined && !fits(length))
            return Verdict::Damaged;
        int sequences = 0;
        for (const Level& level : m_levels)
            sequences += level.kind == Kind::Sequence || level.kind == Kind::Fragments;
        if (kind != Kind::Item && sequences >= kMaxNesting)
            return Verdict::TooDeep;
        m_levels.push_back({kind, encoding, length == kUndefined ? -1 : m_source.position() + qint64(length)});
        if (kind == Kind::Fragments)
            m_fragments = 0;
        return Verdict::Sound;
    }

    // Inside a sequence: items, and the delimiter of an undefined-length one.
    Verdict item(const Level& top)
    {
        const bool big = top.encoding.big;
        const quint32 tag = tagAt(m_source.peek(), big);
        const quint32 length = read32(m_source.peek() + 4, big);
        m_source.take(8);
        if (tag == kSequenceEnd)
        {
            if (top.end >= 0)
                return Verdict::Damaged;
            m_levels.pop_back();
            return Verdict::Sound;
        }
        if (tag != kItem)
            return Verdict::Damaged;
        if (top.kind == Kind::Fragments)
        {
            if (length == kUndefined || !fits(length))
                return Verdict::Damaged;
            if (++m_fragments > kMaxFragments)
                return Verdict::TooManyFragments;
            return m_source.skip(length) ? Verdict::Sound : Verdict::Damaged;
        }
        return push(Kind::Item, top.encoding, length);
    }

    // Inside an item or the data set: elements, and the delimiter of an undefined-length item.
    Verdict element(const Level& top)
    {
        const Encoding encoding = top.encoding;
        const uchar* p = m_source.peek();
        const quint32 tag = tagAt(p, encoding.big);
        if (tag == kItemEnd)
        {
            m_source.take(8);
            if (top.kind == Kind::Item)
                m_levels.pop_back();
            return Verdict::Sound;
        }
        if (tag == kItem || tag == kSequenceEnd)
            return Verdict::Damaged;
        char vr[2] = {0, 0};
        quint32 length = 0;
        if (encoding.implicit)
        {
            length = read32(p + 4, encoding.big);
            m_source.take(8);
        }
        else
        {
            vr[0] = char(p[4]);
            vr[1] = char(p[5]);
            if (hasLongLength(p + 4))
            {
                if (!m_source.ensure(12))
                    return Verdict::Damaged;
                length = read32(m_source.peek() + 8, encoding.big);
                m_source.take(12);
            }
            else
            {
                length = read16(p + 6, encoding.big);
                m_source.take(8);
            }
        }
        const bool sq = vr[0] == 'S' && vr[1] == 'Q';
        const bool un = vr[0] == 'U' && vr[1] == 'N';
        const bool binary = vr[0] == 'O' && (vr[1] == 'B' || vr[1] == 'W');
        const bool topLevel = m_levels.size() == 1;
        if (topLevel && length == 2 && (tag >> 16) == 0x0028 && m_source.ensure(2))
        {
            const int value = read16(m_source.peek(), encoding.big);
            switch (tag & 0xFFFFu)
            {
            case 0x0002:
                m_layout.samplesPerPixel = value;
                break;
            case 0x0010:
                m_layout.rows = value;
                break;
            case 0x0011:
                m_layout.columns = value;
                break;
            case 0x0100:
                m_layout.bitsAllocated = value;
                break;
            default:
                break;
            }
        }
        if (tag == kPixelData && topLevel)
        {
            m_layout.pixelDataAt = m_source.position();
            m_layout.hasPixelData = true;
            m_layout.encapsulated = length == kUndefined;
            m_layout.pixelLength = length == kUndefined ? 0 : qint64(length);
            if (m_extent == Extent::UpToPixelData)
            {
                m_reachedPixelData = true;
                // Inflated, the pixel data are most of the file: a claim beyond what the data set
                // inflates to is found by the reader of the pixels, which inflates it all.
                if (m_inflated)
                    return Verdict::Sound;
            }
        }
        // Sequences encoded after CP-246 are read in implicit VR little endian.
        const Encoding asUnknown{true, false};
        if (sq)
            return push(Kind::Sequence, encoding, length);
        if (length == kUndefined)
        {
            if (tag == kPixelData || binary)
                return push(Kind::Fragments, encoding, length);
            if (un)
                return push(Kind::Sequence, asUnknown, length);
            if (encoding.implicit)
                return push(Kind::Sequence, encoding, length);
            return Verdict::Damaged;
        }
        if (!fits(length))
            return Verdict::Damaged;
        // A value DCMTK may take for a sequence by its dictionary: walked as one when it begins
        // with an item.
        if ((encoding.implicit || un) && tag != kPixelData && length >= 8 && m_source.ensure(4))
        {
            const Encoding inside = un ? asUnknown : encoding;
            if (tagAt(m_source.peek(), inside.big) == kItem)
                return push(Kind::Sequence, inside, length);
        }
        return m_source.skip(length) ? Verdict::Sound : Verdict::Damaged;
    }

    Source& m_source;
    Layout& m_layout;
    const Extent m_extent;
    const bool m_inflated;
    bool m_reachedPixelData = false;
    std::vector<Level> m_levels;
    qint64 m_parts = 0;
    qint64 m_fragments = 0; // of the fragments level entered last
};
} // namespace

Layout scan(QIODevice& device, qint64 maxInflated, Extent extent)
{
    Layout layout;
    qint64 start = 0;
    if (device.seek(128) && device.read(4) == "DICM")
        start = 132;
    FileSource file(device, start);
    Walk walk(file, layout, extent == Extent::WholeUnlessDeflated ? Extent::Whole : extent);
    Encoding encoding;
    bool deflated = false;
    bool known = false;
    if (!walk.meta(encoding, deflated, known))
        return layout;
    if (!known)
        encoding = detect(file);
    if (!deflated)
    {
        layout.verdict = walk.dataSet(encoding);
        return layout;
    }
    layout.deflated = true;
    // The meta header was read from the file; the rest of it is one deflate stream.
    InflateSource inflated(device, start + file.position(), maxInflated);
    Walk inner(inflated, layout, extent == Extent::WholeUnlessDeflated ? Extent::UpToPixelData : extent, true);
    layout.verdict = inner.dataSet(encoding);
    return layout;
}
} // namespace ovDicomStructure
