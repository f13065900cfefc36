// DICOM files changed byte by byte, as damage or a hostile writer leaves them: sequences nested
// thousands of levels deep, in every encoding DCMTK reads (explicit and implicit VR, little and
// big endian, deflated, defined and undefined lengths, an unknown VR of undefined length read as
// a sequence), and the compressed data of a frame garbled, ended early or cut inside.
#pragma once

#include <QByteArray>

#include <zlib.h>

namespace ovTest {
struct DicomEncoding
{
    bool implicit = false;
    bool big = false;
};

namespace dicomDetail {
inline QByteArray u16(quint16 v, bool big)
{
    QByteArray b(2, '\0');
    b[big ? 0 : 1] = char(v >> 8);
    b[big ? 1 : 0] = char(v & 0xFF);
    return b;
}

inline QByteArray u32(quint32 v, bool big)
{
    return big ? u16(quint16(v >> 16), true) + u16(quint16(v & 0xFFFF), true)
               : u16(quint16(v & 0xFFFF), false) + u16(quint16(v >> 16), false);
}

inline QByteArray tag(quint16 group, quint16 element, bool big)
{
    return u16(group, big) + u16(element, big);
}

// The header of a Referenced Series Sequence (0008,1115), a sequence by the dictionary too.
inline QByteArray sequenceHeader(DicomEncoding encoding, quint32 length, const char* vr = "SQ")
{
    QByteArray b = tag(0x0008, 0x1115, encoding.big);
    if (!encoding.implicit)
        b += QByteArray(vr, 2) + QByteArray(2, '\0');
    return b + u32(length, encoding.big);
}

inline QByteArray raw(const QByteArray& in, bool deflate)
{
    z_stream s{};
    if ((deflate ? deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) : inflateInit2(&s, -MAX_WBITS)) !=
        Z_OK)
        return QByteArray();
    QByteArray out;
    QByteArray block(65536, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    int status = Z_OK;
    do
    {
        s.next_out = reinterpret_cast<Bytef*>(block.data());
        s.avail_out = uInt(block.size());
        status = deflate ? ::deflate(&s, Z_FINISH) : ::inflate(&s, Z_NO_FLUSH);
        out.append(block.constData(), block.size() - int(s.avail_out));
    } while (status == Z_OK);
    deflate ? deflateEnd(&s) : inflateEnd(&s);
    return status == Z_STREAM_END ? out : QByteArray();
}

// Where the Image Pixel module begins: Samples per Pixel (0028,0002), after the preamble.
inline int pixelModule(const QByteArray& dataSet, DicomEncoding encoding, int from)
{
    QByteArray marker = tag(0x0028, 0x0002, encoding.big);
    marker += encoding.implicit ? u32(2, encoding.big) : QByteArray("US", 2);
    return dataSet.indexOf(marker, from);
}
} // namespace dicomDetail

// `depth` sequences, each the one item of the one around it, as one element of a data set of
// `encoding`. With undefined lengths each is closed by its delimiters; with `asUnknown` the
// outermost is written with VR UN and undefined length, and all inside it in implicit VR little
// endian, as DCMTK reads such a value.
inline QByteArray nestedSequences(int depth, DicomEncoding encoding, bool undefinedLengths, bool asUnknown = false)
{
    using namespace dicomDetail;
    const DicomEncoding inner = asUnknown ? DicomEncoding{true, false} : encoding;
    if (undefinedLengths || asUnknown)
    {
        const QByteArray item = tag(0xFFFE, 0xE000, inner.big) + u32(0xFFFFFFFFu, inner.big);
        const QByteArray close =
            tag(0xFFFE, 0xE00D, inner.big) + u32(0, inner.big) + tag(0xFFFE, 0xE0DD, inner.big) + u32(0, inner.big);
        QByteArray out = sequenceHeader(encoding, 0xFFFFFFFFu, asUnknown ? "UN" : "SQ") + item;
        const QByteArray open = sequenceHeader(inner, 0xFFFFFFFFu) + item;
        for (int i = 1; i < depth; ++i)
            out += open;
        for (int i = 0; i < depth; ++i)
            out += close;
        return out;
    }
    // Defined lengths, outermost first: each item holds the whole rest, each sequence its item.
    const quint32 header = quint32(sequenceHeader(encoding, 0).size());
    QByteArray out;
    for (int i = 0; i < depth; ++i)
    {
        const quint32 itemLength = quint32(depth - 1 - i) * (header + 8);
        out += sequenceHeader(encoding, itemLength + 8) + tag(0xFFFE, 0xE000, encoding.big) +
               u32(itemLength, encoding.big);
    }
    return out;
}

// The DICOM file `dicom`, whose data set is of `encoding` (or deflated), with `element` put in
// its data set before the Image Pixel module. Empty when the module is not found.
inline QByteArray withElement(const QByteArray& dicom, const QByteArray& element, DicomEncoding encoding,
                              bool deflated = false)
{
    using namespace dicomDetail;
    if (!deflated)
    {
        const int at = pixelModule(dicom, encoding, dicom.mid(128, 4) == "DICM" ? 132 : 0);
        return at < 0 ? QByteArray() : QByteArray(dicom).insert(at, element);
    }
    // The meta header ends where its group length says; the rest is one raw deflate stream.
    if (dicom.size() < 144 || dicom.mid(128, 4) != "DICM")
        return QByteArray();
    const auto* p = reinterpret_cast<const uchar*>(dicom.constData()) + 140;
    const int end = 144 + int(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
    QByteArray dataSet = raw(dicom.mid(end), false);
    const int at = pixelModule(dataSet, {false, false}, 0);
    if (at < 0)
        return QByteArray();
    dataSet.insert(at, element);
    return dicom.left(end) + raw(dataSet, true);
}

// The first frame's JPEG data in a compressed DICOM file: from after its first scan header to
// its end marker. False when there is none.
inline bool jpegScan(const QByteArray& dicom, int& start, int& end)
{
    const int sos = dicom.indexOf(QByteArray("\xFF\xDA", 2), 132);
    end = dicom.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (sos < 0 || end < 0 || sos + 4 > dicom.size())
        return false;
    start = sos + 2 + ((uchar(dicom.at(sos + 2)) << 8) | uchar(dicom.at(sos + 3)));
    return start + 64 < end;
}

// 48 bytes in the middle of the scan replaced by stuffed 0xFF bytes: codes that decode to nothing.
inline QByteArray withJpegScanGarbled(QByteArray dicom)
{
    int start = 0, end = 0;
    if (!jpegScan(dicom, start, end))
        return QByteArray();
    const int middle = start + (end - start) / 2;
    for (int i = 0; i < 48; i += 2)
        dicom[middle + i] = char(0xFF), dicom[middle + i + 1] = char(0x00);
    return dicom;
}

// An end-of-image marker in the middle of the scan: the rows after it are not there.
inline QByteArray withJpegEndedEarly(QByteArray dicom)
{
    int start = 0, end = 0;
    if (!jpegScan(dicom, start, end))
        return QByteArray();
    const int middle = start + (end - start) / 2;
    dicom[middle] = char(0xFF);
    dicom[middle + 1] = char(0xD9);
    return dicom;
}

// The second half of the last fragment's data zeroed (up to the sequence delimiter that ends the
// file): a run-length decoder makes half as many bytes of it as the frame needs.
inline QByteArray withLastFragmentHalfZeroed(QByteArray dicom)
{
    const int fragment = dicom.lastIndexOf(QByteArray("\xFE\xFF\x00\xE0", 4));
    if (fragment < 0 || dicom.size() - fragment < 64)
        return QByteArray();
    const int from = fragment + 8 + (dicom.size() - 8 - fragment - 8) / 2;
    for (int i = from; i < dicom.size() - 8; ++i)
        dicom[i] = '\0';
    return dicom;
}
} // namespace ovTest
