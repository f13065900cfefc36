// Picture files that ask a reader for more work or memory than any real picture does, each made
// in a moment however much it asks for: progressive JPEG of hundreds of scans, PNG of hundreds of
// thousands of chunks, encapsulated DICOM of hundreds of thousands of empty fragments, a deflated
// DICOM data set inflating to gigabytes, palettes shorter than they claim, and TIFF of small tiles.
#pragma once

#include "ovDicomBytes.h"
#include "ovDicomWriting.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

#include <opencv2/core.hpp>

namespace ovTest {

// A figure of this process's /proc/self/status ("VmRSS", "VmHWM") in KB; -1 when not there.
inline int statusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > int(qstrlen(field)) && line.at(int(qstrlen(field))) == ':')
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toInt();
    return -1;
}

// The peak resident size set back to the size now, which it returns (KB): the peak of what a
// test does after it is then read as VmHWM.
inline int resetPeakKB()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKB("VmRSS");
}

// A JPEG of `pixels` (grey, blue-green-red or CMYK), compressed after `configure` has set the
// compressor's options on top of its image size and colour space.
template <class Configure> QByteArray compressedJpeg(const cv::Mat& pixels, Configure configure)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(pixels.cols);
    info.image_height = JDIMENSION(pixels.rows);
    info.input_components = pixels.channels();
    info.in_color_space = pixels.channels() == 1 ? JCS_GRAYSCALE : pixels.channels() == 4 ? JCS_CMYK : JCS_EXT_BGR;
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.ptr<uchar>(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(out), int(size));
    std::free(out);
    return bytes;
}

// A progressive JPEG of `pixels` (grey or blue-green-red) in a valid scan script of one DC scan
// and, for every component and every AC coefficient alone, a first scan and `refinements` scans
// refining it bit by bit: 1 + components x 63 x (1 + refinements) scans in all.
inline QByteArray progressiveJpeg(const cv::Mat& pixels, int refinements)
{
    std::vector<jpeg_scan_info> script;
    return compressedJpeg(pixels, [&script, refinements](jpeg_compress_struct& info) {
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        const int components = info.num_components;
        jpeg_scan_info dc = {};
        dc.comps_in_scan = components;
        for (int c = 0; c < components; ++c)
            dc.component_index[c] = c;
        script.push_back(dc);
        for (int c = 0; c < components; ++c)
            for (int k = 1; k < 64; ++k)
            {
                jpeg_scan_info ac = {};
                ac.comps_in_scan = 1;
                ac.component_index[0] = c;
                ac.Ss = k;
                ac.Se = k;
                ac.Ah = 0;
                ac.Al = refinements;
                script.push_back(ac);
                for (int bit = refinements; bit > 0; --bit)
                {
                    ac.Ah = bit;
                    ac.Al = bit - 1;
                    script.push_back(ac);
                }
            }
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    });
}

// A progressive JPEG of `pixels` (grey or blue-green-red) coded in exactly `scans` scans (at least
// 1 + 63 per component, at most 1 + 11 x 63 per component): one DC scan, then each AC coefficient
// of each component alone, in a first scan and as many scans refining it bit by bit as it takes.
inline QByteArray progressiveJpegOfScans(const cv::Mat& pixels, int scans)
{
    std::vector<jpeg_scan_info> script;
    return compressedJpeg(pixels, [&script, scans](jpeg_compress_struct& info) {
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        const int components = info.num_components;
        jpeg_scan_info dc = {};
        dc.comps_in_scan = components;
        for (int c = 0; c < components; ++c)
            dc.component_index[c] = c;
        script.push_back(dc);
        const int bands = components * 63;
        for (int band = 0; band < bands; ++band)
        {
            // Scans of this band: the first and its refinements.
            const int own = (scans - 1) / bands + (band < (scans - 1) % bands ? 1 : 0);
            const int refinements = own - 1;
            jpeg_scan_info ac = {};
            ac.comps_in_scan = 1;
            ac.component_index[0] = band / 63;
            ac.Ss = 1 + band % 63;
            ac.Se = ac.Ss;
            ac.Ah = 0;
            ac.Al = refinements;
            script.push_back(ac);
            for (int bit = refinements; bit > 0; --bit)
            {
                ac.Ah = bit;
                ac.Al = bit - 1;
                script.push_back(ac);
            }
        }
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    });
}

// A DICOM file of the JPEG transfer syntax `syntax` whose one frame is `jpeg`, a grey picture of
// `rows` x `columns` of 8 bits (written through `scratch`, a file name that may be overwritten).
inline QByteArray jpegInDicom(const QByteArray& jpeg, int rows, int columns, E_TransferSyntax syntax,
                              const QString& scratch)
{
    DcmFileFormat file;
    describeGrey(file.getDataset(), Uint16(rows), Uint16(columns), 8, "MONOCHROME2");
    if (!putJpegFrame(file.getDataset(), jpeg, syntax))
        return QByteArray();
    return savedDicom(file, syntax, scratch);
}

// `png` with `count` empty private chunks (each with its sound checksum) after its header chunk.
inline QByteArray pngWithEmptyChunks(const QByteArray& png, int count)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(0);
    out.writeRawData("prVt", 4);
    out << quint32(crc32(0L, reinterpret_cast<const Bytef*>("prVt"), 4));
    return png.left(33) + chunk.repeated(count) + png.mid(33);
}

// An encapsulated DICOM file (pixel data ending the file with its sequence delimiter) with
// `count` empty fragments put after its last one.
inline QByteArray dicomWithEmptyFragments(const QByteArray& dicom, int count)
{
    const QByteArray delimiter("\xFE\xFF\xDD\xE0\x00\x00\x00\x00", 8);
    if (!dicom.endsWith(delimiter))
        return QByteArray();
    const QByteArray empty("\xFE\xFF\x00\xE0\x00\x00\x00\x00", 8);
    return dicom.left(dicom.size() - 8) + empty.repeated(count) + delimiter;
}

// A DICOM file of a `rows` x `columns` 8-bit grey picture whose data set, deflated, holds an
// element of `hugeMB` megabytes of zeros, before the pixel module (`hugeFirst`) or after it. It
// takes a few KB a gigabyte: the zeros are the one deflated block of a megabyte, repeated (each
// ends in a full flush, so it refers to nothing before it).
inline QByteArray deflatedDicomInflatingTo(int rows, int columns, int hugeMB, bool hugeFirst)
{
    using namespace dicomDetail;
    const auto element = [](quint16 group, quint16 number, const char* vr, const QByteArray& value) {
        QByteArray e = tag(group, number, false) + QByteArray(vr, 2);
        const bool longLength = QByteArray(vr) == "OB" || QByteArray(vr) == "OW";
        return longLength ? e + QByteArray(2, '\0') + u32(quint32(value.size()), false) + value
                          : e + u16(quint16(value.size()), false) + value;
    };
    const auto text = [](const char* value) {
        QByteArray v(value);
        if (v.size() % 2)
            v.append(' ');
        return v;
    };
    const auto uid = [](const char* value) {
        QByteArray v(value);
        if (v.size() % 2)
            v.append('\0');
        return v;
    };
    QByteArray meta;
    meta += element(0x0002, 0x0001, "OB", QByteArray("\x00\x01", 2));
    meta += element(0x0002, 0x0002, "UI", uid(UID_SecondaryCaptureImageStorage));
    meta += element(0x0002, 0x0003, "UI", uid("1.2.826.0.1.3680043.2.1143.93"));
    meta += element(0x0002, 0x0010, "UI", uid(UID_DeflatedExplicitVRLittleEndianTransferSyntax));
    QByteArray file(128, '\0');
    file += "DICM";
    file += element(0x0002, 0x0000, "UL", u32(quint32(meta.size()), false)) + meta;

    QByteArray head = element(0x0008, 0x0016, "UI", uid(UID_SecondaryCaptureImageStorage));
    head += element(0x0008, 0x0018, "UI", uid("1.2.826.0.1.3680043.2.1143.93"));
    QByteArray module = element(0x0028, 0x0002, "US", u16(1, false));
    module += element(0x0028, 0x0004, "CS", text("MONOCHROME2"));
    module += element(0x0028, 0x0010, "US", u16(quint16(rows), false));
    module += element(0x0028, 0x0011, "US", u16(quint16(columns), false));
    module += element(0x0028, 0x0100, "US", u16(8, false));
    module += element(0x0028, 0x0101, "US", u16(8, false));
    module += element(0x0028, 0x0102, "US", u16(7, false));
    module += element(0x0028, 0x0103, "US", u16(0, false));
    QByteArray picture(rows * columns, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7) & 0xFF);
    const QByteArray pixels = element(0x7FE0, 0x0010, "OB", picture);
    const quint32 huge = quint32(hugeMB) << 20;
    const QByteArray hugeHeader =
        tag(hugeFirst ? 0x0011 : 0x0029, 0x1000, false) + QByteArray("OB\0\0", 4) + u32(huge, false);

    // Raw deflate, every part ended by a full flush except the last.
    const auto deflated = [](const QByteArray& in, bool last) {
        z_stream s{};
        deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        QByteArray result;
        QByteArray block(1 << 16, '\0');
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        s.avail_in = uInt(in.size());
        int status = Z_OK;
        do
        {
            s.next_out = reinterpret_cast<Bytef*>(block.data());
            s.avail_out = uInt(block.size());
            status = deflate(&s, last ? Z_FINISH : Z_FULL_FLUSH);
            result.append(block.constData(), block.size() - int(s.avail_out));
        } while (last ? status == Z_OK : s.avail_out == 0);
        deflateEnd(&s);
        return result;
    };
    const QByteArray megabyte = deflated(QByteArray(1 << 20, '\0'), false);
    QByteArray stream =
        deflated(hugeFirst ? head + hugeHeader : head + module + hugeHeader, false) + megabyte.repeated(hugeMB);
    stream += deflated(hugeFirst ? module + pixels : pixels, true);
    return file + stream;
}

// An 8-bit palette-colour DICOM file of `rows` x `columns` indices whose three tables claim
// `claimed` entries of `bits` bits and hold `held`; entry i of the tables that are whole gives
// blue i, green 255 - i, red (i * 5) % 256 (scaled to 16 bits where the entries are).
inline QByteArray paletteDicom(const QString& scratch, int rows, int columns, int claimed, int held, int bits = 16)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    describeGrey(ds, Uint16(rows), Uint16(columns), 8, "PALETTE COLOR");
    const Uint16 descriptor[3] = {Uint16(claimed == 65536 ? 0 : claimed), 0, Uint16(bits)};
    const DcmTagKey descriptors[] = {DCM_RedPaletteColorLookupTableDescriptor,
                                     DCM_GreenPaletteColorLookupTableDescriptor,
                                     DCM_BluePaletteColorLookupTableDescriptor};
    const DcmTagKey tables[] = {DCM_RedPaletteColorLookupTableData, DCM_GreenPaletteColorLookupTableData,
                                DCM_BluePaletteColorLookupTableData};
    for (int c = 0; c < 3; ++c)
    {
        std::vector<Uint16> table(static_cast<size_t>(held));
        for (int i = 0; i < held; ++i)
        {
            const int value = c == 0 ? (i * 5) % 256 : c == 1 ? 255 - (i % 256) : i % 256;
            table[size_t(i)] = Uint16(bits > 8 ? value * 257 : value);
        }
        if (ds->putAndInsertUint16Array(descriptors[c], descriptor, 3).bad() ||
            ds->putAndInsertUint16Array(tables[c], table.data(), unsigned(table.size())).bad())
            return QByteArray();
    }
    std::vector<Uint8> indices(size_t(rows) * size_t(columns));
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = Uint8((i * 3) % size_t(std::min(claimed, 256)));
    ds->putAndInsertUint8Array(DCM_PixelData, indices.data(), unsigned(indices.size()));
    return savedDicom(file, EXS_LittleEndianExplicit, scratch);
}

// An 8-bit TIFF (grey, or colour with `samples` 3) of `width` x `height` random samples in
// uncompressed (or `compression`) tiles of `tileWidth` x `tileLength`, as tiffcp -t writes them.
inline QByteArray tiledTiff(const QString& scratch, int width, int height, int tileWidth, int tileLength,
                            int samples = 1, int compression = COMPRESSION_NONE)
{
    TIFF* t = TIFFOpen(QFile::encodeName(scratch).constData(), "w");
    if (!t)
        return QByteArray();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_TILEWIDTH, tileWidth);
    TIFFSetField(t, TIFFTAG_TILELENGTH, tileLength);
    cv::RNG random(93);
    std::vector<uchar> tile(size_t(tileWidth) * size_t(tileLength) * size_t(samples));
    bool written = true;
    for (int y = 0; y < height; y += tileLength)
        for (int x = 0; x < width; x += tileWidth)
        {
            for (auto& byte : tile)
                byte = uchar(random.uniform(0, 256));
            written = written && TIFFWriteTile(t, tile.data(), uint32_t(x), uint32_t(y), 0, 0) >= 0;
        }
    TIFFClose(t);
    QFile f(scratch);
    return written && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace ovTest
