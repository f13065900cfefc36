#include "image/ovPictureCheck.h"
#include "image/ovLargeBuffers.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <climits>
#include <jerror.h>
#include <jpeglib.h>
#include <limits>
#include <memory>
#include <png.h>
#include <tiffio.h>
#include <vector>
#include <zlib.h>

namespace {
// The whole file in memory for the decoders, read into a buffer of our own with plain reads. A
// line writes the next board over the file while it may still be read: a mapping of the file
// would turn every page cut away into a bus error that ends the program, while a read of a file
// cut short only comes back short, and the file is then told to have changed under the reader.
class FileBytes
{
public:
    explicit FileBytes(QFile& file)
    {
        const qint64 size = file.size();
        const int fd = file.handle();
        if (size <= 0 || fd < 0)
            return;
        // Throws std::bad_alloc when it cannot be had: the reader's caller tells that as memory.
        m_buffer.reset(new uchar[size_t(size)]);
        qint64 got = 0;
        while (got < size)
        {
            const ssize_t n =
                ::pread(fd, m_buffer.get() + got, size_t(std::min<qint64>(size - got, qint64(1) << 30)), off_t(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        if (got < size)
        {
            // Shorter than it was a moment ago: cut while it was read.
            m_changed = true;
            m_buffer.reset();
            return;
        }
        m_size = size_t(size);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    const uchar* data() const { return m_buffer.get(); }
    size_t size() const { return m_size; }
    bool changed() const { return m_changed; }

private:
    std::unique_ptr<uchar[]> m_buffer;
    size_t m_size = 0;
    bool m_changed = false;
};

// --- JPEG

using ovPictureCheck::kMaxJpegScans;

struct JpegErrors
{
    jpeg_error_mgr base;
    jpeg_progress_mgr progress;
    bool tooManyScans = false;
    std::jmp_buf leave;
    bool missing = false;
    bool corrupt = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void jpegFatal(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->leave, 1);
}

// Called as the decoder takes in the file, row by row and scan by scan.
void jpegProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxJpegScans)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->tooManyScans = true;
    std::longjmp(errors->leave, 1);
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
        return;
    }
    if (!errors->message[0])
        info->err->format_message(info, errors->message);
}

// CMYK rows as OpenCV's reader turns them into blue, green and red (Adobe's inverted CMYK).
void cmykToBgr(const JSAMPLE* cmyk, uchar* bgr, JDIMENSION width)
{
    for (JDIMENSION i = 0; i < width; ++i, cmyk += 4, bgr += 3)
    {
        const int k = cmyk[3];
        bgr[2] = uchar(k - (((255 - cmyk[0]) * k) >> 8));
        bgr[1] = uchar(k - (((255 - cmyk[1]) * k) >> 8));
        bgr[0] = uchar(k - (((255 - cmyk[2]) * k) >> 8));
    }
}

// Goes through the coded data of every row, as the decoder would, and listens to its warnings.
// With `pixels`, the rows are made as OpenCV's reader makes them (its colour spaces, the
// library's default transform and upsampling); without, only the coded data are decoded.
// Nothing with a destructor lives in this frame: the library leaves it by longjmp on errors.
void decodeJpeg(const FileBytes& bytes, cv::Mat* pixels, qint64 maxPixelBytes, ovPictureCheck::Result& result)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFatal;
    errors.base.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    errors.progress.progress_monitor = jpegProgress;
    info.progress = &errors.progress;
    if (setjmp(errors.leave))
    {
        // The decoder gives up on the file: it has no picture to give.
        jpeg_destroy_decompress(&info);
        if (pixels)
            pixels->release();
        if (errors.tooManyScans)
        {
            result.damage = ovPictureCheck::Damage::TooMuchWork;
            return;
        }
        result.damage = ovPictureCheck::Damage::CorruptData;
        result.detail = QString::fromLatin1(errors.message);
        return;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool colour = info.num_components > 1;
    const bool cmyk = info.num_components == 4;
    if (pixels)
    {
        if (colour)
        {
            info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
            info.out_color_components = cmyk ? 4 : 3;
        }
        else
        {
            info.out_color_space = JCS_GRAYSCALE;
            info.out_color_components = 1;
        }
    }
    else
    {
        // Only the data matter, not the looks: the quickest transform and no smoothing.
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        info.do_block_smoothing = FALSE;
    }
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    if (pixels)
    {
        const int type = colour ? CV_8UC3 : CV_8UC1;
        const qint64 bytes = qint64(info.output_width) * info.output_height * CV_ELEM_SIZE(type);
        bool allocated = bytes <= maxPixelBytes;
        if (allocated)
        {
            try
            {
                ovLargeBuffers::create(*pixels, int(info.output_height), int(info.output_width), type);
            }
            catch (...)
            {
                allocated = false;
            }
        }
        if (!allocated)
        {
            jpeg_destroy_decompress(&info);
            pixels->release();
            result.tooLarge = true;
            return;
        }
        while (info.output_scanline < info.output_height && !errors.missing && !errors.corrupt)
        {
            const JDIMENSION y = info.output_scanline;
            if (cmyk)
            {
                jpeg_read_scanlines(&info, row, 1);
                cmykToBgr(row[0], pixels->ptr<uchar>(int(y)), info.output_width);
            }
            else
            {
                JSAMPROW rows[8];
                JDIMENSION count = std::min<JDIMENSION>(8, info.output_height - y);
                for (JDIMENSION i = 0; i < count; ++i)
                    rows[i] = pixels->ptr<uchar>(int(y + i));
                jpeg_read_scanlines(&info, rows, count);
            }
        }
    }
    else
    {
        // The rows are skipped rather than made: their coded data are still decoded (that is
        // where the warnings come from), without the transform into pixels.
        if (info.output_height > 1)
            jpeg_skip_scanlines(&info, info.output_height - 1);
        while (info.output_scanline < info.output_height && !errors.missing && !errors.corrupt)
            jpeg_read_scanlines(&info, row, 1);
    }
    // The end of the picture is read too: data cut inside the last scan show only there.
    if (!errors.missing && !errors.corrupt)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.missing || errors.corrupt)
    {
        if (pixels)
            pixels->release();
        result.damage = errors.missing ? ovPictureCheck::Damage::MissingData : ovPictureCheck::Damage::CorruptData;
        return;
    }
    result.decoded = pixels != nullptr;
}

// --- PNG

struct PngState
{
    const uchar* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool cut = false;
    bool damaged = false; // a warning about the picture's own data
    char message[256] = {};
    QStringList* notes = nullptr;
};

void pngRead(png_structp png, png_bytep data, size_t length)
{
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (length > state->size - state->at)
    {
        state->cut = true;
        png_error(png, "the file ends");
    }
    std::memcpy(data, state->data + state->at, length);
    state->at += length;
}

void pngFatal(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    if (!state->message[0])
        std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// A warning about an ancillary chunk ("tEXt: CRC error") leaves the picture whole: the library
// skips the chunk, as every reader does. One about the picture's data (critical chunks, the
// compressed stream) means its rows are not what was written.
void pngWarning(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    const size_t length = std::strlen(message);
    const bool ofAncillaryChunk = length > 6 && message[4] == ':' && message[5] == ' ' &&
                                  std::isalpha(uchar(message[0])) && (message[0] & 0x20) != 0;
    if (ofAncillaryChunk)
    {
        if (std::strstr(message, "CRC error") && state->notes)
            state->notes->append(
                QCoreApplication::translate("ovPictureCheck",
                                            "its ancillary chunk %1 does not match its checksum and is skipped")
                    .arg(QString::fromLatin1(message, 4)));
        return;
    }
    // Data after the last row: the rows themselves are whole.
    if (std::strstr(message, "Too much image data") || std::strstr(message, "Extra compressed data"))
        return;
    if (!state->damaged)
        std::snprintf(state->message, sizeof state->message, "%s", message);
    state->damaged = true;
}

// The PNG decoded as OpenCV's reader decodes it with its pixel kinds kept: the same
// transformations, in the same order, so every pixel comes out the same. Every chunk's
// checksum is checked on the way (the library's default).
void decodePng(const FileBytes& bytes, cv::Mat* pixels, qint64 maxPixelBytes, ovPictureCheck::Result& result)
{
    PngState state;
    state.data = bytes.data();
    state.size = bytes.size();
    state.notes = &result.notes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngFatal, pngWarning);
    if (!png)
        return;
    png_infop info = png_create_info_struct(png);
    cv::Mat scratch;
    cv::Mat* out = pixels ? pixels : &scratch;
    std::vector<png_bytep>* rows = new std::vector<png_bytep>;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        delete rows;
        return;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        out->release();
        if (state.cut)
        {
            result.damage = ovPictureCheck::Damage::MissingData;
        }
        else if (std::strstr(state.message, "CRC error"))
        {
            result.damage = ovPictureCheck::Damage::BadChecksum;
        }
        else
        {
            result.damage = ovPictureCheck::Damage::CorruptData;
            result.detail = QString::fromLatin1(state.message);
        }
        return;
    }
    png_set_read_fn(png, &state, pngRead);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    int channels = 1;
    switch (colourType)
    {
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_PALETTE: {
        png_bytep trans = nullptr;
        int transparent = 0;
        png_color_16p values = nullptr;
        png_get_tRNS(png, info, &trans, &transparent, &values);
        channels = transparent > 0 ? 4 : 3;
        break;
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        channels = 4;
        break;
    default:
        channels = 1;
    }
    const int type = CV_MAKETYPE(bitDepth == 16 ? CV_16U : CV_8U, channels);
    if (!pixels)
    {
        // Only looked through: one row at a time, pass after pass, so that a picture too large
        // to be decoded is looked through in no more memory than a row of it.
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        scratch.create(1, int(std::max<size_t>(png_get_rowbytes(png, info), 1)), CV_8UC1);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, scratch.ptr<png_byte>(0), nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        scratch.release();
        if (state.damaged)
        {
            result.damage = ovPictureCheck::Damage::CorruptData;
            result.detail = QString::fromLatin1(state.message);
        }
        return;
    }
    if (qint64(width) * height * CV_ELEM_SIZE(type) > maxPixelBytes)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        result.tooLarge = true;
        return;
    }
    try
    {
        ovLargeBuffers::create(*out, int(height), int(width), type);
    }
    catch (...)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        result.tooLarge = true;
        return;
    }
    if (bitDepth == 16)
        png_set_swap(png);
    if (channels < 4)
        png_set_strip_alpha(png);
    else
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) && channels > 1)
        png_set_bgr(png);
    else if (channels > 1)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = out->ptr<png_byte>(int(y));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    if (state.damaged)
    {
        out->release();
        result.damage = ovPictureCheck::Damage::CorruptData;
        result.detail = QString::fromLatin1(state.message);
        return;
    }
    result.decoded = pixels != nullptr;
}

// --- TIFF

// Strips or tiles of one picture at most: a picture of a gigabyte in tiles of 32 x 32 pixels.
constexpr uint32_t kMaxTiffParts = uint32_t(1) << 20;

struct TiffComplaints
{
    int count = 0;
    char first[256] = {};
};

int tiffComplaint(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* complaints = static_cast<TiffComplaints*>(user);
    if (complaints->count++ == 0)
    {
        char text[200];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::snprintf(complaints->first, sizeof complaints->first, "%s: %s", module ? module : "TIFF", text);
    }
    return 1; // told here, not on the standard error
}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Reads every strip or tile of the first picture through libtiff: a strip the file holds only
// in part, or data its codec cannot decode, is reported as an error. The common kinds are
// decoded straight into `pixels` in that same pass, the way OpenCV's reader makes them:
// pictures of 16 bits (grey, colour, colour with alpha, in strips or tiles) from their samples
// as they are, the others of up to 8 bits (grey, colour, palette, planar, tiled) through
// libtiff's RGBA rendering, then to blue-green-red order or grey with OpenCV's own weights.
// The file's bytes, read whole into our own buffer, as libtiff's file. They are given to it as
// the file's mapping as well: libtiff's reading of small uncompressed tiles through a descriptor
// asks for more bytes than a tile holds and gives up, while from a mapping it reads them right;
// and a mapping of the file itself would end the program should the file be cut meanwhile.
struct TiffMemory
{
    const uchar* data = nullptr;
    toff_t size = 0;
    toff_t at = 0;
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* memory = static_cast<TiffMemory*>(handle);
    if (size <= 0 || memory->at >= memory->size)
        return 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), memory->size - memory->at));
    std::memcpy(buffer, memory->data + memory->at, size_t(n));
    memory->at += toff_t(n);
    return n;
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* memory = static_cast<TiffMemory*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = memory->at;
    else if (whence == SEEK_END)
        base = memory->size;
    memory->at = base + offset;
    return memory->at;
}

int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<TiffMemory*>(handle)->size;
}

int tiffMap(thandle_t handle, void** base, toff_t* size)
{
    auto* memory = static_cast<TiffMemory*>(handle);
    *base = const_cast<uchar*>(memory->data);
    *size = memory->size;
    return 1;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

void decodeTiff(QFile& file, cv::Mat* pixels, qint64 maxPixelBytes, ovPictureCheck::Result& result)
{
    TiffComplaints complaints;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffComplaint, &complaints);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    // Decoded from the file's bytes in memory (weighed beside the pixels); only looked through,
    // through the descriptor, a strip at a time, whatever the file's size.
    std::unique_ptr<FileBytes> bytes;
    TiffMemory memory;
    TIFF* tiff = nullptr;
    int fd = -1;
    if (pixels)
    {
        bytes = std::make_unique<FileBytes>(file);
        if (bytes->changed())
            result.damage = ovPictureCheck::Damage::Changed;
        if (bytes->data())
        {
            memory = {bytes->data(), toff_t(bytes->size()), 0};
            tiff = TIFFClientOpenExt("picture", "r", &memory, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                     tiffMap, tiffUnmap, options);
        }
    }
    else
    {
        // The copy of the descriptor shares the file's position: the header is read from the start.
        fd = ::dup(file.handle());
        tiff = fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? TIFFFdOpenExt(fd, "picture", "rm", options) : nullptr;
        if (!tiff && fd >= 0)
            ::close(fd);
    }
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return; // not opened: the reader gives no pixels either
    const std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tiff, TIFFClose);
    // What the directory's reading complained of is the reader's business (it reads such files);
    // only the pixel data count here.
    complaints = TiffComplaints();
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const tmsize_t unit = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    const uint32_t units = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint32_t width = 0, height = 0, rowsPerStrip = 0, tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const uint32_t stripsPerPlane =
        rowsPerStrip > 0 && rowsPerStrip < height ? (height + rowsPerStrip - 1) / rowsPerStrip : 1;
    uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1, photometric = 0, format = SAMPLEFORMAT_UINT,
             planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT, taggedSamples = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool samplesTagged = TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &taggedSamples) != 0;
    if (tiled)
    {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    }
    else
    {
        tileWidth = width;
        tileHeight = rowsPerStrip > 0 && rowsPerStrip < height ? rowsPerStrip : height;
    }
    // A compression no codec here decodes (WebP holds three or four bands only): no reader can
    // make its pixels, and that is no damage of the file.
    if (compression != COMPRESSION_NONE &&
        (!TIFFIsCODECConfigured(compression) || (compression == COMPRESSION_WEBP && samples != 3 && samples != 4)))
    {
        result.damage = ovPictureCheck::Damage::Unsupported;
        result.detail = QString::number(compression);
        return;
    }
    // Every strip or tile is a step of its own, for libtiff and here.
    if (units > kMaxTiffParts)
    {
        result.damage = ovPictureCheck::Damage::TooMuchWork;
        return;
    }
    // The reader takes uncompressed rows straight from the file, whatever the strip's byte
    // count says: a strip that is shorter than its rows, or that runs past the end of the
    // file, gives rows of other bytes or none.
    const quint64 fileSize = bytes ? quint64(bytes->size()) : quint64(file.size());
    for (uint32_t i = 0; unit > 0 && i < units; ++i)
    {
        tmsize_t expected = unit;
        const uint32_t first = (i % stripsPerPlane) * rowsPerStrip;
        if (!tiled && rowsPerStrip > 0 && rowsPerStrip < height)
            expected = TIFFVStripSize(tiff, std::min(rowsPerStrip, height - std::min(first, height)));
        const quint64 offset = TIFFGetStrileOffset(tiff, i);
        const quint64 count = TIFFGetStrileByteCount(tiff, i);
        if (offset > fileSize || count > fileSize - offset ||
            (compression == COMPRESSION_NONE && count < quint64(expected)))
        {
            result.damage = ovPictureCheck::Damage::MissingData;
            return;
        }
    }

    // Which of the reader's own ways the picture takes there, and how many channels it gives.
    enum class Way
    {
        CheckOnly,
        Samples16,
        Rgba8
    } way = Way::CheckOnly;
    int channels = 0;
    const bool plain = pixels && unit > 0 && width > 0 && height > 0 && tileWidth > 0 && tileHeight > 0 &&
                       format == SAMPLEFORMAT_UINT && samplesTagged && width <= uint32_t(INT_MAX) &&
                       height <= uint32_t(INT_MAX);
    if (plain && bits == 16 && planar == PLANARCONFIG_CONTIG &&
        ((samples == 1 && photometric == PHOTOMETRIC_MINISBLACK) ||
         ((samples == 3 || samples == 4) && photometric == PHOTOMETRIC_RGB)) &&
        (tiled ? TIFFTileRowSize(tiff) : TIFFScanlineSize(tiff)) == tmsize_t(tileWidth) * samples * 2)
    {
        way = Way::Samples16;
        channels = samples;
    }
    else if (plain && (bits == 8 || (bits == 1 && samples == 1)) && orientation == ORIENTATION_TOPLEFT)
    {
        // OpenCV keeps a palette of 8 bits in colour and makes every picture of one bit grey,
        // a palette too.
        channels = bits == 1 ? 1 : photometric == PHOTOMETRIC_PALETTE ? 3 : samples;
        char why[1024];
        if ((channels == 1 || channels == 3 || channels == 4) && TIFFRGBAImageOK(tiff, why))
            way = Way::Rgba8;
    }
    // The working buffer of one strip or tile is weighed with the picture itself.
    const qint64 depth = way == Way::Samples16 ? 2 : 1;
    const qint64 working = way == Way::Rgba8 ? qint64(tileWidth) * tileHeight * 4 : qint64(unit);
    if (way != Way::CheckOnly)
    {
        if (qint64(width) * height * channels * depth + working > maxPixelBytes)
        {
            result.tooLarge = true;
            return;
        }
        try
        {
            ovLargeBuffers::create(*pixels, int(height), int(width),
                                   CV_MAKETYPE(depth == 2 ? CV_16U : CV_8U, channels));
        }
        catch (...)
        {
            result.tooLarge = true;
            return;
        }
    }

    ovPictureCheck::Damage damage = ovPictureCheck::Damage::None;
    if (way == Way::Rgba8)
    {
        std::vector<uint32_t> raster;
        try
        {
            raster.resize(size_t(tileWidth) * tileHeight);
        }
        catch (...)
        {
            pixels->release();
            result.tooLarge = true;
            return;
        }
        for (uint32_t y = 0; y < height && damage == ovPictureCheck::Damage::None; y += tileHeight)
        {
            for (uint32_t x = 0; x < width; x += tileWidth)
            {
                const uint32_t across = std::min(tileWidth, width - x), down = std::min(tileHeight, height - y);
                const int done =
                    tiled ? TIFFReadRGBATile(tiff, x, y, raster.data()) : TIFFReadRGBAStrip(tiff, y, raster.data());
                if (!done || complaints.count > 0)
                {
                    damage = ovPictureCheck::Damage::MissingData;
                    break;
                }
                // The rows come bottom up; a tile at the picture's edge holds its rows at the
                // end of the tile.
                const uint32_t* start = raster.data() + (tiled ? size_t(tileHeight - down) * tileWidth : 0);
                for (uint32_t i = 0; i < down; ++i)
                {
                    const uint32_t* from = start + size_t(i) * tileWidth;
                    uchar* to = pixels->ptr<uchar>(int(y + down - 1 - i)) + size_t(x) * channels;
                    if (channels == 1)
                    {
                        // OpenCV's grey of red, green and blue, in fixed point of 14 bits.
                        for (uint32_t j = 0; j < across; ++j)
                            to[j] = uchar((TIFFGetR(from[j]) * 4899 + TIFFGetG(from[j]) * 9617 +
                                           TIFFGetB(from[j]) * 1868 + (1 << 13)) >>
                                          14);
                    }
                    else
                    {
                        for (uint32_t j = 0; j < across; ++j, to += channels)
                        {
                            to[0] = uchar(TIFFGetB(from[j]));
                            to[1] = uchar(TIFFGetG(from[j]));
                            to[2] = uchar(TIFFGetR(from[j]));
                            if (channels == 4)
                                to[3] = uchar(TIFFGetA(from[j]));
                        }
                    }
                }
            }
        }
    }
    else
    {
        // Coded strips or tiles are decoded one at a time; grey strips of 16 bits straight into
        // their rows. Uncompressed ones that are only checked are whole once their bytes are in
        // the file.
        const bool direct = way == Way::Samples16 && !tiled && channels == 1;
        void* buffer = way == Way::Samples16             ? (direct ? nullptr : _TIFFmalloc(unit))
                       : compression != COMPRESSION_NONE ? _TIFFmalloc(unit)
                                                         : nullptr;
        const uint32_t tilesAcross = tiled ? (width + tileWidth - 1) / tileWidth : 1;
        for (uint32_t i = 0; unit > 0 && i < units && damage == ovPictureCheck::Damage::None; ++i)
        {
            tmsize_t expected = unit;
            const uint32_t first = (i % stripsPerPlane) * rowsPerStrip;
            if (!tiled && rowsPerStrip > 0 && rowsPerStrip < height)
                expected = TIFFVStripSize(tiff, std::min(rowsPerStrip, height - std::min(first, height)));
            tmsize_t got = expected;
            if (direct)
            {
                if (first >= height)
                    break;
                got = TIFFReadEncodedStrip(tiff, i, pixels->ptr<uchar>(int(first)), expected);
            }
            else if (buffer)
            {
                got = tiled ? TIFFReadEncodedTile(tiff, i, buffer, unit) : TIFFReadEncodedStrip(tiff, i, buffer, unit);
            }
            if (got < expected || complaints.count > 0)
            {
                damage = ovPictureCheck::Damage::MissingData;
                break;
            }
            if (way != Way::Samples16 || direct)
                continue;
            // Samples of 16 bits from the strip or tile into their place, red and blue swapped.
            const uint32_t x = tiled ? (i % tilesAcross) * tileWidth : 0;
            const uint32_t y = tiled ? (i / tilesAcross) * tileHeight : first;
            if (x >= width || y >= height)
                continue;
            const uint32_t across = std::min(tileWidth, width - x), down = std::min(tileHeight, height - y);
            for (uint32_t r = 0; r < down; ++r)
            {
                const auto* from = static_cast<const uint16_t*>(buffer) + size_t(r) * tileWidth * channels;
                auto* to = pixels->ptr<uint16_t>(int(y + r)) + size_t(x) * channels;
                if (channels == 1)
                {
                    std::memcpy(to, from, size_t(across) * 2);
                    continue;
                }
                for (uint32_t j = 0; j < across; ++j, from += channels, to += channels)
                {
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                    if (channels == 4)
                        to[3] = from[3];
                }
            }
        }
        if (buffer)
            _TIFFfree(buffer);
    }
    result.damage = damage;
    if (damage != ovPictureCheck::Damage::None)
    {
        if (pixels)
            pixels->release();
        return;
    }
    result.decoded = way != Way::CheckOnly;
}
} // namespace

ovPictureCheck::Result ovPictureCheck::read(QFile& file, cv::Mat& pixels, qint64 maxPixelBytes)
{
    Result result;
    pixels.release();
    if (!file.isOpen() || !file.seek(0))
        return result;
    const QByteArray magic = file.read(8);
    const bool jpeg = magic.startsWith("\xFF\xD8\xFF");
    const bool png = magic.startsWith("\x89PNG\r\n\x1a\n");
    if (jpeg || png)
    {
        const FileBytes bytes(file);
        if (bytes.changed())
            result.damage = Damage::Changed;
        if (!bytes.data())
            return result;
        if (jpeg)
            decodeJpeg(bytes, &pixels, maxPixelBytes, result);
        else
            decodePng(bytes, &pixels, maxPixelBytes, result);
    }
    else if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
             magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4)))
    {
        decodeTiff(file, &pixels, maxPixelBytes, result);
    }
    if (!result.decoded)
        pixels.release();
    return result;
}

ovPictureCheck::Damage ovPictureCheck::check(QFile& file)
{
    Result result;
    if (!file.isOpen() || !file.seek(0))
        return Damage::None;
    const QByteArray magic = file.read(8);
    if (magic.startsWith("\xFF\xD8\xFF"))
    {
        const FileBytes bytes(file);
        if (bytes.changed())
            return Damage::Changed;
        if (bytes.data())
            decodeJpeg(bytes, nullptr, 0, result);
        return result.damage;
    }
    const bool png = magic.startsWith("\x89PNG\r\n\x1a\n");
    const bool tiff = magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)) ||
                      magic.startsWith(QByteArray("II+\0", 4)) || magic.startsWith(QByteArray("MM\0+", 4));
    // Looked through without the pixels: a picture too large for the memory left is never
    // decoded whole here either.
    if (png)
    {
        const FileBytes bytes(file);
        if (bytes.changed())
            return Damage::Changed;
        if (bytes.data())
            decodePng(bytes, nullptr, 0, result);
    }
    else if (tiff)
        decodeTiff(file, nullptr, 0, result);
    return result.damage;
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
    case Damage::Unsupported:
        return QCoreApplication::translate("ovPictureCheck", "its compression is not supported");
    case Damage::TooMuchWork:
        return QCoreApplication::translate("ovPictureCheck",
                                           "the file is damaged: it is split into more parts (scans, chunks, "
                                           "fragments) than any picture is");
    case Damage::Changed:
        return QCoreApplication::translate("ovPictureCheck", "the file is damaged: it changed while it was read");
    case Damage::None:
        break;
    }
    return QString();
}

QString ovPictureCheck::describe(const Result& result)
{
    const QString words = describe(result.damage);
    if (words.isEmpty() || result.detail.isEmpty())
        return words;
    if (result.damage == Damage::Unsupported)
        return QCoreApplication::translate("ovPictureCheck", "its compression (%1) is not supported")
            .arg(result.detail);
    // The library's own words say where and how.
    return words + QStringLiteral(" (") + result.detail.trimmed() + QLatin1Char(')');
}
