#include "image/ovPictureCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

namespace {
// A stream of its own on the file's descriptor, at its start; closed with fclose.
FILE* streamOf(QFile& file)
{
    const int fd = ::dup(file.handle());
    if (fd < 0)
        return nullptr;
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream)
    {
        ::close(fd);
        return nullptr;
    }
    std::rewind(stream);
    return stream;
}

// --- JPEG

struct JpegErrors
{
    jpeg_error_mgr base;
    std::jmp_buf leave;
    bool missing = false;
    bool corrupt = false;
};

void jpegFatal(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->leave, 1);
}

// Warnings only: the trace messages (level above 0) are not about the data.
void jpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    switch (info->err->msg_code)
    {
    // The file, or the data of a scan, end before the picture does (a cut file that was given
    // its end marker again): the rows after that point are grey.
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
        errors->missing = true;
        break;
    // Codes that decode to nothing, restart markers out of turn, stray bytes: garbled rows.
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        errors->corrupt = true;
        break;
    default: // about markers the picture does not depend on (an odd JFIF revision, a bad ICC profile)
        break;
    }
}

// Goes through the coded data of every row, as the decoder would, and listens to its warnings.
// Nothing with a destructor lives in this frame: the library leaves it by longjmp on errors.
ovPictureCheck::Damage checkJpeg(FILE* stream)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFatal;
    errors.base.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    if (setjmp(errors.leave))
    {
        // Errors the reader itself refuses the file for: it gives no pixels, so it is no
        // business of this check.
        jpeg_destroy_decompress(&info);
        return ovPictureCheck::Damage::None;
    }
    jpeg_stdio_src(&info, stream);
    jpeg_read_header(&info, TRUE);
    // Only the data matter, not the looks: the quickest transform and no smoothing.
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    // The rows are skipped rather than made: their coded data are still decoded (that is where
    // the warnings come from), without the transform into pixels.
    if (info.output_height > 1)
        jpeg_skip_scanlines(&info, info.output_height - 1);
    while (info.output_scanline < info.output_height && !errors.missing && !errors.corrupt)
        jpeg_read_scanlines(&info, row, 1);
    // The end of the picture is read too: data cut inside the last scan show only there.
    if (!errors.missing && !errors.corrupt)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.missing)
        return ovPictureCheck::Damage::MissingData;
    return errors.corrupt ? ovPictureCheck::Damage::CorruptData : ovPictureCheck::Damage::None;
}

// --- PNG

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Every chunk's checksum up to the end chunk. The chunk lengths were already found to fit the
// file when its header was read; a chunk that does not fit is missing data all the same.
ovPictureCheck::Damage checkPng(QFile& file)
{
    if (!file.seek(8))
        return ovPictureCheck::Damage::MissingData;
    QByteArray block;
    for (;;)
    {
        uchar head[8];
        if (file.read(reinterpret_cast<char*>(head), 8) != 8)
            return ovPictureCheck::Damage::MissingData;
        const quint32 length = bigEndian32(head);
        if (length > 0x7FFFFFFFu)
            return ovPictureCheck::Damage::CorruptData;
        uLong crc = crc32(0L, head + 4, 4);
        qint64 left = length;
        while (left > 0)
        {
            block = file.read(std::min<qint64>(left, 1 << 20));
            if (block.isEmpty())
                return ovPictureCheck::Damage::MissingData;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), uInt(block.size()));
            left -= block.size();
        }
        uchar stored[4];
        if (file.read(reinterpret_cast<char*>(stored), 4) != 4)
            return ovPictureCheck::Damage::MissingData;
        if (bigEndian32(stored) != quint32(crc))
            return ovPictureCheck::Damage::BadChecksum;
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            return ovPictureCheck::Damage::None;
    }
}

// --- TIFF

int tiffComplaint(TIFF*, void* counter, const char*, const char*, va_list)
{
    ++*static_cast<int*>(counter);
    return 1; // told here, not on the standard error
}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Reads every strip or tile of the first picture through libtiff: a strip the file holds only
// in part, or data its codec cannot decode, is reported as an error.
ovPictureCheck::Damage checkTiff(QFile& file)
{
    int errors = 0;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return ovPictureCheck::Damage::None;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffComplaint, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    // The copy of the descriptor shares the file's position: the header is read from the start.
    const int fd = ::dup(file.handle());
    TIFF* tiff = fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? TIFFFdOpenExt(fd, "picture", "rm", options) : nullptr;
    TIFFOpenOptionsFree(options);
    if (!tiff)
    {
        if (fd >= 0)
            ::close(fd);
        return ovPictureCheck::Damage::None; // not opened: the reader gives no pixels either
    }
    // What the directory's reading complained of is the reader's business (it reads such files);
    // only the pixel data count here.
    errors = 0;
    ovPictureCheck::Damage damage = ovPictureCheck::Damage::None;
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const tmsize_t unit = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    const uint32_t units = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint32_t height = 0, rowsPerStrip = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const uint32_t stripsPerPlane =
        rowsPerStrip > 0 && rowsPerStrip < height ? (height + rowsPerStrip - 1) / rowsPerStrip : 1;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const quint64 fileSize = quint64(file.size());
    // Uncompressed rows are whole once their bytes are in the file; coded ones are decoded, one
    // strip or tile at a time.
    void* buffer = compression != COMPRESSION_NONE && unit > 0 ? _TIFFmalloc(unit) : nullptr;
    for (uint32_t i = 0; unit > 0 && i < units && damage == ovPictureCheck::Damage::None; ++i)
    {
        tmsize_t expected = unit;
        if (!tiled && rowsPerStrip > 0 && rowsPerStrip < height)
        {
            const uint32_t first = (i % stripsPerPlane) * rowsPerStrip;
            expected = TIFFVStripSize(tiff, std::min(rowsPerStrip, height - std::min(first, height)));
        }
        // The reader takes uncompressed rows straight from the file, whatever the strip's byte
        // count says: a strip that is shorter than its rows, or that runs past the end of the
        // file, gives rows of other bytes or none.
        const quint64 offset = TIFFGetStrileOffset(tiff, i);
        const quint64 bytes = TIFFGetStrileByteCount(tiff, i);
        if (offset > fileSize || bytes > fileSize - offset ||
            (compression == COMPRESSION_NONE && bytes < quint64(expected)))
        {
            damage = ovPictureCheck::Damage::MissingData;
            break;
        }
        if (!buffer)
            continue;
        const tmsize_t got =
            tiled ? TIFFReadEncodedTile(tiff, i, buffer, unit) : TIFFReadEncodedStrip(tiff, i, buffer, unit);
        if (got < expected || errors > 0)
            damage = ovPictureCheck::Damage::MissingData;
    }
    if (buffer)
        _TIFFfree(buffer);
    TIFFClose(tiff);
    return damage;
}
} // namespace

ovPictureCheck::Damage ovPictureCheck::check(QFile& file)
{
    if (!file.isOpen() || !file.seek(0))
        return Damage::None;
    const QByteArray magic = file.read(8);
    if (magic.startsWith("\xFF\xD8\xFF"))
    {
        FILE* stream = streamOf(file);
        if (!stream)
            return Damage::None;
        const Damage damage = checkJpeg(stream);
        std::fclose(stream);
        return damage;
    }
    if (magic.startsWith("\x89PNG\r\n\x1a\n"))
        return checkPng(file);
    if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
        magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4)))
        return checkTiff(file);
    return Damage::None;
}

QString ovPictureCheck::describe(Damage damage)
{
    switch (damage)
    {
    case Damage::MissingData:
        return QCoreApplication::translate("ovPictureCheck",
                                           "the file is damaged: part of its picture data is missing");
    case Damage::CorruptData:
        return QCoreApplication::translate("ovPictureCheck", "the file is damaged: its picture data are corrupt");
    case Damage::BadChecksum:
        return QCoreApplication::translate("ovPictureCheck",
                                           "the file is damaged: a part of it does not match its checksum");
    case Damage::None:
        break;
    }
    return QString();
}
