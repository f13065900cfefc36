// The one reader every picture file goes through: DICOM known by what the file holds and read
// by DCMTK under any name, the pass that finds damage giving the very pixels OpenCV's reader
// gives, ancillary PNG chunks with a bad checksum skipped, and refusals that name their cause.
#include "ovBoundedPictures.h"
#include "ovBytesRead.h"
#include "ovDicomBytes.h"
#include "ovDicomWriting.h"
#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovTestSupport.h"

#include <QDataStream>
#include <QTemporaryDir>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>
#include <dcmtk/oflog/oflog.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <opencv2/imgcodecs.hpp>

#include "image/ovDicomFile.h"
#include "image/ovDicomStructure.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "image/ovPictureCheck.h"
#include "image/ovPictureReader.h"
#include "platform/ovRegularFile.h"

namespace {
constexpr qint64 kPlenty = qint64(1) << 30;

// A grey picture with texture for the coders and both ends of the range, so that DICOM's
// renderer gives the stored values back as they are.
cv::Mat greyBoard(int rows, int cols, int type)
{
    cv::Mat board = ovTest::makeDiscGrid(rows, cols, type, 3, 4, std::min(rows, cols) / 8.0,
                                         type == CV_16UC1 ? 12000 : 180, type == CV_16UC1 ? 40000 : 50, 6.0);
    if (type == CV_16UC1)
        board.at<ushort>(0, 0) = 0, board.at<ushort>(0, 1) = 65535;
    else
        board.at<uchar>(0, 0) = 0, board.at<uchar>(0, 1) = 255;
    return board;
}

void putPictureModule(DcmDataset* ds, const cv::Mat& grey, const char* photometric)
{
    ovTest::describeGrey(ds, Uint16(grey.rows), Uint16(grey.cols), grey.depth() == CV_16U ? 16 : 8, photometric);
}

// The grey picture as a DICOM file of the given transfer syntax, written by DCMTK's own coders;
// `dataSetOnly` leaves out the preamble and the meta header. Empty when DCMTK cannot write it.
QByteArray dicomBytes(const QString& scratch, const cv::Mat& grey, E_TransferSyntax xfer,
                      const char* photometric = "MONOCHROME2", bool dataSetOnly = false)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    putPictureModule(ds, grey, photometric);
    ovTest::putGreyPixels(ds, grey);
    if (!ovTest::codeAs(ds, xfer))
        return QByteArray();
    return ovTest::savedDicom(file, xfer, scratch, dataSetOnly);
}

// A 16-bit grey DICOM file of `frames` frames (the first `grey`, the others its inverse), its
// picture module a plain MONOCHROME2 one of 16 bits stored with `tags` put over it.
QByteArray grey16Dicom(const QString& scratch, const cv::Mat& grey, E_TransferSyntax xfer,
                       const std::vector<std::pair<DcmTagKey, const char*>>& tags, int frames = 1)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    putPictureModule(ds, grey, "MONOCHROME2");
    for (const auto& [key, value] : tags)
        if (ds->putAndInsertString(key, value).bad() && ds->putAndInsertUint16(key, Uint16(atoi(value))).bad())
            return QByteArray();
    if (frames > 1)
        ds->putAndInsertString(DCM_NumberOfFrames, QByteArray::number(frames).constData());
    cv::Mat all;
    std::vector<cv::Mat> each(size_t(frames), cv::Scalar(65535) - grey);
    each.front() = grey;
    cv::vconcat(each, all);
    ds->putAndInsertUint16Array(DCM_PixelData, all.ptr<Uint16>(), unsigned(all.total()));
    const QByteArray name = QFile::encodeName(scratch);
    if (file.saveFile(name.constData(), xfer).bad())
        return QByteArray();
    QFile f(scratch);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 64 x 64 JPEG with two stray bytes after its APP0 segment, wrapped as the one fragment of
// a JPEG baseline DICOM file, as img2dcm wraps it.
QByteArray strayJpegDicom(const QString& scratch)
{
    cv::Mat noise(64, 64, CV_8UC1);
    cv::randu(noise, 0, 256);
    QByteArray jpeg = ovTest::encoded(".jpg", noise, {cv::IMWRITE_JPEG_QUALITY, 90});
    const int app0End = 4 + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    jpeg.insert(app0End, QByteArray(2, '\0'));
    if (jpeg.size() % 2)
        jpeg.append('\0');
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    putPictureModule(ds, noise, "MONOCHROME2");
    auto* pixelData = new DcmPixelData(DCM_PixelData);
    auto* sequence = new DcmPixelSequence(DCM_PixelSequenceTag);
    sequence->insert(new DcmPixelItem(DCM_PixelItemTag)); // the empty offset table
    auto* fragment = new DcmPixelItem(DCM_PixelItemTag);
    fragment->putUint8Array(reinterpret_cast<const Uint8*>(jpeg.constData()), Uint32(jpeg.size()));
    sequence->insert(fragment);
    pixelData->putOriginalRepresentation(EXS_JPEGProcess1, nullptr, sequence);
    ds->insert(pixelData, true);
    return ovTest::savedDicom(file, EXS_JPEGProcess1, scratch);
}

// The value at a DICOM element of 16 bits, found by its tag bytes in explicit little endian.
QByteArray withRows(QByteArray dicom, Uint16 rows)
{
    const QByteArray tag("\x28\x00\x10\x00US\x02\x00", 8);
    const int at = dicom.indexOf(tag);
    if (at < 0)
        return QByteArray();
    dicom[at + 8] = char(rows & 0xff);
    dicom[at + 9] = char(rows >> 8);
    return dicom;
}

// --- JPEG and PNG written with the libraries' own options, beyond what OpenCV's writer offers

struct JpegOptions
{
    bool arithmetic = false;
    bool progressive = false;
    bool cmyk = false;
    bool ycck = false;
    int restartRows = 0;
};

QByteArray jpegBytes(const cv::Mat& pixels, const JpegOptions& options)
{
    return ovTest::compressedJpeg(pixels, [&options](jpeg_compress_struct& info) {
        jpeg_set_defaults(&info);
        if (options.ycck)
            jpeg_set_colorspace(&info, JCS_YCCK);
        jpeg_set_quality(&info, 88, TRUE);
        info.arith_code = options.arithmetic ? TRUE : FALSE;
        info.restart_in_rows = options.restartRows;
        if (options.progressive)
            jpeg_simple_progression(&info);
    });
}

struct PngOptions
{
    int colourType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
};

void appendToArray(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(length));
}

// A 37 x 23 picture of the given PNG kind, its samples a pattern over the whole range.
QByteArray pngBytes(const PngOptions& o)
{
    const int width = 37, height = 23;
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &bytes, appendToArray, nullptr);
    png_set_IHDR(png, info, width, height, o.bitDepth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int maxValue = (1 << o.bitDepth) - 1;
    if (o.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[256];
        png_byte alpha[256];
        for (int i = 0; i < 256; ++i)
        {
            palette[i] = {png_byte(i * 7), png_byte(255 - i), png_byte(i * 3)};
            alpha[i] = png_byte(255 - i * 2);
        }
        png_set_PLTE(png, info, palette, maxValue + 1);
        if (o.transparency)
            png_set_tRNS(png, info, alpha, std::min(maxValue + 1, 5), nullptr);
    }
    else if (o.transparency)
    {
        png_color_16 key{};
        key.gray = png_uint_16(maxValue / 3);
        key.red = png_uint_16(maxValue / 3);
        key.green = png_uint_16(maxValue / 5);
        key.blue = png_uint_16(maxValue / 7);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int rowBytes = int(png_get_rowbytes(png, info));
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(size_t(rowBytes), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const int value = ((x * 13 + y * 29 + c * 71) * 257) % (maxValue + 1);
                const int sample = (x * channels + c);
                if (o.bitDepth == 16)
                {
                    rows[y][sample * 2] = png_byte(value >> 8);
                    rows[y][sample * 2 + 1] = png_byte(value & 0xff);
                }
                else if (o.bitDepth == 8)
                {
                    rows[y][sample] = png_byte(value);
                }
                else
                {
                    const int perByte = 8 / o.bitDepth;
                    const int shift = 8 - o.bitDepth * (sample % perByte + 1);
                    rows[y][sample / perByte] |= png_byte(value << shift);
                }
            }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A chunk with its checksum, sound or not.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, bool soundChecksum = true)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    out << quint32(data.size());
    out.writeRawData(type.constData(), 4);
    out.writeRawData(data.constData(), data.size());
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.constData()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    out << quint32(soundChecksum ? crc : crc ^ 0xA5A5A5A5u);
    return chunk;
}

// `png` with `chunk` put right after its header chunk.
QByteArray withChunkAfterHeader(const QByteArray& png, const QByteArray& chunk)
{
    return png.left(33) + chunk + png.mid(33);
}

// The IDAT chunk of a single-IDAT PNG replaced by `data` with a sound checksum.
QByteArray withPixelData(const QByteArray& png, const QByteArray& data)
{
    const int at = png.indexOf("IDAT") - 4;
    const int length = int(qFromBigEndian<quint32>(png.constData() + at));
    return png.left(at) + pngChunk("IDAT", data) + png.mid(at + 12 + length);
}

QByteArray pixelDataOf(const QByteArray& png)
{
    const int at = png.indexOf("IDAT") - 4;
    return png.mid(at + 8, int(qFromBigEndian<quint32>(png.constData() + at)));
}

// A 16-bit grey TIFF written by libtiff with the given compression, predictor, byte order and
// rows per strip.
QByteArray tiff16(const QString& scratch, const cv::Mat& grey, int compression, int predictor, bool bigEndian,
                  int rowsPerStrip)
{
    TIFF* t = TIFFOpen(QFile::encodeName(scratch).constData(), bigEndian ? "wb" : "wl");
    if (!t)
        return QByteArray();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, grey.cols);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, grey.rows);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    if (predictor > 1)
        TIFFSetField(t, TIFFTAG_PREDICTOR, predictor);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    for (int y = 0; y < grey.rows; ++y)
        TIFFWriteScanline(t, const_cast<uchar*>(grey.ptr<uchar>(y)), uint32_t(y), 0);
    TIFFClose(t);
    QFile f(scratch);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How a TIFF of random samples is laid out by tiffOf().
struct TiffLayout
{
    int bits = 8;
    int samples = 1;
    int photometric = PHOTOMETRIC_MINISBLACK;
    int compression = COMPRESSION_NONE;
    bool planar = false;
    int tile = 0; // the side of square tiles (a multiple of 16); strips when 0
    int rowsPerStrip = 8;
    int predictor = 1;
    bool bigEndian = false;
    int alpha = EXTRASAMPLE_UNASSALPHA; // what a fourth sample of colour is
};

// A 61 x 83 TIFF written by libtiff with random samples (and a random palette for palette
// pictures) in the given layout.
QByteArray tiffOf(const QString& scratch, const TiffLayout& o)
{
    const int width = 83, height = 61;
    TIFF* t = TIFFOpen(QFile::encodeName(scratch).constData(), o.bigEndian ? "wb" : "wl");
    if (!t)
        return QByteArray();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, o.bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, o.samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, o.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, o.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, o.compression);
    if (o.predictor > 1)
        TIFFSetField(t, TIFFTAG_PREDICTOR, o.predictor);
    if (o.samples == 4 && o.photometric == PHOTOMETRIC_RGB)
    {
        const uint16_t extra = uint16_t(o.alpha);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    cv::RNG random(75);
    std::vector<uint16_t> map[3];
    if (o.photometric == PHOTOMETRIC_PALETTE)
    {
        for (auto& channel : map)
        {
            channel.resize(size_t(1) << o.bits);
            for (auto& value : channel)
                value = uint16_t(random.uniform(0, 65536));
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    if (o.compression == COMPRESSION_JPEG)
    {
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, 90);
        if (o.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    const int perPixel = o.planar ? 1 : o.samples;
    const int planes = o.planar ? o.samples : 1;
    const int side = o.tile > 0 ? o.tile : width;
    const size_t rowBytes = (size_t(side) * perPixel * o.bits + 7) / 8;
    bool written = true;
    if (o.tile > 0)
    {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, o.tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, o.tile);
        std::vector<uchar> tile(rowBytes * size_t(o.tile));
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < height; y += o.tile)
                for (int x = 0; x < width; x += o.tile)
                {
                    for (auto& byte : tile)
                        byte = uchar(random.uniform(0, 256));
                    written =
                        written && TIFFWriteTile(t, tile.data(), uint32_t(x), uint32_t(y), 0, uint16_t(plane)) >= 0;
                }
    }
    else
    {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, o.rowsPerStrip);
        std::vector<uchar> row(rowBytes);
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < height; ++y)
            {
                for (auto& byte : row)
                    byte = uchar(random.uniform(0, 256));
                written = written && TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
            }
    }
    TIFFClose(t);
    QFile f(scratch);
    return written && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A little-endian 8 x 4 grey TIFF of one strip whose compression tag says `compression`.
QByteArray tiffCompressedWith(quint16 compression, quint16 samples = 1)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint16 entries = 9;
    const quint32 data = 8 + 2 + entries * 12 + 4;
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(8) << entries;
    const auto entry = [&out](quint16 tag, quint16 type, quint32 value) {
        out << tag << type << quint32(1);
        if (type == 3)
            out << quint16(value) << quint16(0);
        else
            out << value;
    };
    entry(256, 3, 8);
    entry(257, 3, 4);
    entry(258, 3, 8);
    entry(259, 3, compression);
    entry(262, 3, samples == 1 ? 1 : 2);
    entry(273, 4, data);
    entry(277, 3, samples);
    entry(278, 3, 4);
    entry(279, 4, 32u * samples);
    out << quint32(0);
    bytes.append(QByteArray(32 * samples, '\x40'));
    return bytes;
}

} // namespace

class tst_picturereader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString scratch() const { return path(QStringLiteral("scratch.bin")); }

private slots:
    void initTestCase()
    {
        // About memory: the guard as shipped where a test sets none.
        ovTest::guardAsShipped();
        QVERIFY(m_dir.isValid());
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        DJEncoderRegistration::registerCodecs();
        DJLSEncoderRegistration::registerCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
    }

    // Sound pictures of every kind come out exactly as OpenCV's reader gives them, and a sound
    // picture is never refused; all but the rarest kinds are decoded in the pass that checks them.
    void soundPicturesGiveOpenCvsPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("noted"); // an ancillary chunk is skipped, with a line in the log
        QTest::addColumn<bool>("once");  // decoded in the pass that checks it, not read again
        const cv::Mat grey = greyBoard(61, 83, CV_8UC1);
        cv::Mat colour;
        cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
        cv::randu(colour(cv::Rect(5, 5, 40, 30)), 0, 256);
        cv::Mat cmyk(61, 83, CV_8UC4);
        cv::randu(cmyk, 0, 256);
        const auto jpeg = [](const cv::Mat& pixels, JpegOptions options) { return jpegBytes(pixels, options); };
        QTest::newRow("grey jpeg") << "grey.jpg" << jpeg(grey, {}) << false << true;
        QTest::newRow("colour jpeg") << "colour.jpg" << jpeg(colour, {}) << false << true;
        QTest::newRow("colour jpeg 4:2:0 by OpenCV")
            << "opencv.jpg" << ovTest::encoded(".jpg", colour) << false << true;
        QTest::newRow("progressive jpeg") << "progressive.jpg" << jpeg(colour, {false, true}) << false << true;
        QTest::newRow("arithmetic jpeg") << "arithmetic.jpg" << jpeg(colour, {true}) << false << true;
        QTest::newRow("grey arithmetic progressive jpeg") << "ap.jpg" << jpeg(grey, {true, true}) << false << true;
        QTest::newRow("restart markers") << "restart.jpg" << jpeg(colour, {false, false, false, false, 1}) << false
                                         << true;
        QTest::newRow("cmyk jpeg") << "cmyk.jpg" << jpeg(cmyk, {false, false, true}) << false << true;
        QTest::newRow("ycck jpeg") << "ycck.jpg" << jpeg(cmyk, {false, false, true, true}) << false << true;
        QTest::newRow("bytes after the end marker")
            << "trailing.jpg" << jpeg(grey, {}) + QByteArray("\0\0trailing", 10) << false << true;
        struct Kind
        {
            const char* name;
            PngOptions options;
        };
        const Kind kinds[] = {
            {"grey 1-bit", {PNG_COLOR_TYPE_GRAY, 1}},
            {"grey 2-bit", {PNG_COLOR_TYPE_GRAY, 2}},
            {"grey 4-bit", {PNG_COLOR_TYPE_GRAY, 4}},
            {"grey 8-bit", {PNG_COLOR_TYPE_GRAY, 8}},
            {"grey 16-bit", {PNG_COLOR_TYPE_GRAY, 16}},
            {"grey 8-bit with tRNS", {PNG_COLOR_TYPE_GRAY, 8, false, true}},
            {"grey 16-bit interlaced", {PNG_COLOR_TYPE_GRAY, 16, true}},
            {"colour 8-bit", {PNG_COLOR_TYPE_RGB, 8}},
            {"colour 16-bit", {PNG_COLOR_TYPE_RGB, 16}},
            {"colour 8-bit with tRNS", {PNG_COLOR_TYPE_RGB, 8, false, true}},
            {"colour 8-bit interlaced", {PNG_COLOR_TYPE_RGB, 8, true}},
            {"palette 1-bit", {PNG_COLOR_TYPE_PALETTE, 1}},
            {"palette 4-bit with tRNS", {PNG_COLOR_TYPE_PALETTE, 4, false, true}},
            {"palette 8-bit", {PNG_COLOR_TYPE_PALETTE, 8}},
            {"palette 8-bit with tRNS", {PNG_COLOR_TYPE_PALETTE, 8, true, true}},
            {"grey with alpha 8-bit", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}},
            {"grey with alpha 16-bit", {PNG_COLOR_TYPE_GRAY_ALPHA, 16}},
            {"colour with alpha 8-bit", {PNG_COLOR_TYPE_RGB_ALPHA, 8}},
            {"colour with alpha 16-bit interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 16, true}},
        };
        for (const Kind& kind : kinds)
            QTest::newRow(kind.name) << "kind.png" << pngBytes(kind.options) << false << true;
        const QByteArray png = ovTest::encoded(".png", grey);
        QTest::newRow("text chunk with a bad checksum")
            << "text.png" << ovTest::pngWithText(png, false) << true << true;
        QTest::newRow("private chunk with a bad checksum")
            << "private.png" << withChunkAfterHeader(png, pngChunk("prVt", "private data", false)) << true << true;
        QTest::newRow("private chunk") << "private-sound.png" << withChunkAfterHeader(png, pngChunk("prVt", "x"))
                                       << false << true;
        const cv::Mat grey16 = greyBoard(61, 83, CV_16UC1);
        QTest::newRow("16-bit tiff, LZW, by OpenCV") << "lzw.tif" << ovTest::encoded(".tif", grey16) << false << true;
        QTest::newRow("16-bit tiff, plain, by OpenCV")
            << "plain.tif" << ovTest::encoded(".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 1}) << false << true;
        QTest::newRow("16-bit tiff, LZW with predictor, big-endian strips")
            << "lzwp.tif" << tiff16(scratch(), grey16, COMPRESSION_LZW, 2, true, 7) << false << true;
        QTest::newRow("16-bit tiff, deflate strips")
            << "deflate.tif" << tiff16(scratch(), grey16, COMPRESSION_ADOBE_DEFLATE, 1, false, 10) << false << true;
        QTest::newRow("16-bit tiff, plain big-endian strips")
            << "plainbe.tif" << tiff16(scratch(), grey16, COMPRESSION_NONE, 1, true, 4) << false << true;
        QTest::newRow("8-bit tiff") << "grey8.tif" << ovTest::encoded(".tif", grey) << false << true;
        QTest::newRow("colour tiff") << "colour.tif" << ovTest::encoded(".tif", colour) << false << true;
        // Pictures of several megabytes, whose pixels are held in memory set aside for large
        // buffers: the same pixels, to the last row, as in an ordinary buffer.
        const cv::Mat large8 = greyBoard(1501, 3001, CV_8UC1);
        const cv::Mat large16 = greyBoard(1101, 2003, CV_16UC1);
        cv::Mat largeColour;
        cv::cvtColor(greyBoard(701, 2001, CV_8UC1), largeColour, cv::COLOR_GRAY2BGR);
        QTest::newRow("large grey jpeg") << "large.jpg" << jpeg(large8, {}) << false << true;
        QTest::newRow("large colour jpeg") << "largecolour.jpg" << jpeg(largeColour, {}) << false << true;
        QTest::newRow("large 16-bit png") << "large16.png" << ovTest::encoded(".png", large16) << false << true;
        QTest::newRow("large 8-bit png") << "large8.png" << ovTest::encoded(".png", large8) << false << true;
        QTest::newRow("large 16-bit tiff, LZW") << "large16.tif" << ovTest::encoded(".tif", large16) << false << true;
        struct TiffKind
        {
            const char* name;
            TiffLayout layout;
            bool once = true;
        };
        const int rgb = PHOTOMETRIC_RGB, palette = PHOTOMETRIC_PALETTE, lzw = COMPRESSION_LZW;
        const TiffKind tiffs[] = {
            {"tiff grey 8-bit LZW", {8, 1, PHOTOMETRIC_MINISBLACK, lzw}},
            {"tiff grey 8-bit deflate with predictor",
             {8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false, 0, 5, 2}},
            {"tiff grey 8-bit white is zero", {8, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS}},
            {"tiff grey 8-bit tiled", {8, 1, PHOTOMETRIC_MINISBLACK, lzw, false, 32}},
            {"tiff grey 1-bit", {1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_CCITTFAX4}},
            {"tiff colour 8-bit LZW", {8, 3, rgb, lzw}},
            {"tiff colour 8-bit one strip", {8, 3, rgb, COMPRESSION_NONE, false, 0, 61}},
            {"tiff colour 8-bit planar", {8, 3, rgb, lzw, true}},
            {"tiff colour 8-bit tiled big-endian", {8, 3, rgb, COMPRESSION_ADOBE_DEFLATE, false, 16, 8, 2, true}},
            {"tiff colour 8-bit JPEG in YCbCr", {8, 3, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG, false, 0, 16}},
            {"tiff colour with alpha 8-bit", {8, 4, rgb, lzw}},
            {"tiff colour with premultiplied alpha 8-bit tiled",
             {8, 4, rgb, COMPRESSION_NONE, false, 32, 8, 1, false, EXTRASAMPLE_ASSOCALPHA}},
            {"tiff CMYK 8-bit", {8, 4, PHOTOMETRIC_SEPARATED, lzw}},
            {"tiff palette 8-bit", {8, 1, palette, lzw}},
            {"tiff palette 1-bit", {1, 1, palette}},
            {"tiff grey 16-bit tiled", {16, 1, PHOTOMETRIC_MINISBLACK, lzw, false, 32, 8, 2}},
            {"tiff colour 16-bit LZW", {16, 3, rgb, lzw, false, 0, 8, 2}},
            {"tiff colour 16-bit tiled big-endian", {16, 3, rgb, COMPRESSION_ADOBE_DEFLATE, false, 48, 8, 1, true}},
            {"tiff colour with alpha 16-bit", {16, 4, rgb, COMPRESSION_NONE}},
            {"tiff colour 16-bit planar", {16, 3, rgb, lzw, true}, false},
        };
        for (const TiffKind& kind : tiffs)
            QTest::newRow(kind.name) << "kind.tif" << tiffOf(scratch(), kind.layout) << false << kind.once;
        // Tiles of every legal size, the smallest and those that are no power of two among them.
        QTest::newRow("tiff grey 8-bit in 16 x 16 tiles")
            << "tiles.tif" << ovTest::tiledTiff(scratch(), 83, 61, 16, 16) << false << true;
        QTest::newRow("tiff grey 8-bit in 48 x 32 tiles")
            << "tiles.tif" << ovTest::tiledTiff(scratch(), 83, 61, 48, 32) << false << true;
        QTest::newRow("tiff grey 8-bit in 96 x 16 tiles")
            << "tiles.tif" << ovTest::tiledTiff(scratch(), 83, 61, 96, 16) << false << true;
        QTest::newRow("tiff colour 8-bit in 16 x 16 tiles")
            << "tiles.tif" << ovTest::tiledTiff(scratch(), 83, 61, 16, 16, 3) << false << true;
        QTest::newRow("tiff grey 8-bit in 16 x 48 deflated tiles")
            << "tiles.tif" << ovTest::tiledTiff(scratch(), 83, 61, 16, 48, 1, COMPRESSION_ADOBE_DEFLATE) << false
            << true;
        // Within the bounds on the work a file may ask for.
        QTest::newRow("progressive grey jpeg of 190 scans")
            << "scans.jpg" << ovTest::progressiveJpeg(grey, 2) << false << true;
        QTest::newRow("progressive colour jpeg of 190 scans")
            << "scans.jpg" << ovTest::progressiveJpeg(colour, 0) << false << true;
        QTest::newRow("png with a thousand empty chunks")
            << "chunks.png" << ovTest::pngWithEmptyChunks(ovTest::encoded(".png", grey), 1000) << false << true;
    }

    void soundPicturesGiveOpenCvsPixels()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, noted);
        QFETCH(bool, once);
        QVERIFY(!bytes.isEmpty());
        const QString file = path(name);
        QVERIFY(ovTest::writeFile(file, bytes));
        const cv::Mat expected = cv::imread(QFile::encodeName(file).toStdString(), cv::IMREAD_UNCHANGED);
        QVERIFY(!expected.empty());
        ovLogCatcher log;
        QString refusal = QStringLiteral("unset");
        const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QVERIFY(ovTest::sameMat(read, expected));
        QCOMPARE(log.hasPrefix(QStringLiteral("Image file [%1]: its ancillary chunk").arg(file), 0), noted);
        // The import's own read gives the same.
        ovImage image(file);
        QVERIFY(image.reloadFromFile());
        QVERIFY(ovTest::sameMat(image.originalMat(), expected));
        // The kinds the check decodes give their pixels from that one pass.
        QFile opened(file);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        cv::Mat pixels;
        const ovPictureCheck::Result found = ovPictureCheck::read(opened, pixels, kPlenty);
        QCOMPARE(found.decoded, once);
        if (once)
            QVERIFY(ovTest::sameMat(pixels, expected));
    }

    // DICOM of every transfer syntax DCMTK writes here, under a DICOM name, another picture's
    // name or none: known by its content, weighed by its header and read by DCMTK, with the
    // same pixels on every name, and those of the picture written.
    void dicomIsKnownByContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lossless");
        QTest::addColumn<bool>("inverted"); // MONOCHROME1: shown with its darkest value white
        const cv::Mat grey = greyBoard(45, 70, CV_8UC1);
        const cv::Mat grey16 = greyBoard(45, 70, CV_16UC1);
        const QString s = scratch();
        struct Syntax
        {
            const char* name;
            E_TransferSyntax xfer;
            bool lossless;
        };
        const Syntax syntaxes[] = {
            {"explicit little endian", EXS_LittleEndianExplicit, true},
            {"implicit little endian", EXS_LittleEndianImplicit, true},
            {"deflated", EXS_DeflatedLittleEndianExplicit, true},
            {"JPEG lossless", EXS_JPEGProcess14SV1, true},
            {"JPEG baseline", EXS_JPEGProcess1, false},
            {"RLE", EXS_RLELossless, true},
            {"JPEG-LS lossless", EXS_JPEGLSLossless, true},
        };
        for (const Syntax& syntax : syntaxes)
        {
            QTest::newRow(qPrintable(QStringLiteral("8-bit, %1").arg(syntax.name)))
                << dicomBytes(s, grey, syntax.xfer) << syntax.lossless << false;
            if (syntax.xfer != EXS_JPEGProcess1)
                QTest::newRow(qPrintable(QStringLiteral("16-bit, %1").arg(syntax.name)))
                    << dicomBytes(s, grey16, syntax.xfer) << syntax.lossless << false;
        }
        QTest::newRow("8-bit, no preamble, explicit")
            << dicomBytes(s, grey, EXS_LittleEndianExplicit, "MONOCHROME2", true) << true << false;
        QTest::newRow("16-bit, no preamble, implicit")
            << dicomBytes(s, grey16, EXS_LittleEndianImplicit, "MONOCHROME2", true) << true << false;
        QTest::newRow("8-bit MONOCHROME1")
            << dicomBytes(s, grey, EXS_LittleEndianExplicit, "MONOCHROME1") << true << true;
        QTest::newRow("8-bit MONOCHROME1, JPEG lossless")
            << dicomBytes(s, grey, EXS_JPEGProcess14SV1, "MONOCHROME1") << true << true;
    }

    void dicomIsKnownByContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lossless);
        QFETCH(bool, inverted);
        QVERIFY(!bytes.isEmpty());
        const QString dcm = path(QStringLiteral("board.dcm"));
        QVERIFY(ovTest::writeFile(dcm, bytes));
        cv::Mat reference;
        QCOMPARE(int(ovDicomFile::read(dcm, reference)), int(ovDicomFile::Ok));
        const cv::Mat written = greyBoard(45, 70, reference.depth() == CV_16U ? CV_16UC1 : CV_8UC1);
        if (inverted)
        {
            // Stored 0 is shown white and the largest stored value black, by DCMTK's own
            // rendering of the inverted ramp.
            QVERIFY(reference.at<uchar>(0, 0) > 250);
            QVERIFY(reference.at<uchar>(0, 1) < 5);
        }
        else if (lossless)
        {
            QVERIFY(ovTest::sameMat(reference, written));
        }
        for (const QString& name : {QStringLiteral("board.dcm"), QStringLiteral("board.dicom"), QStringLiteral("board"),
                                    QStringLiteral("board.png"), QStringLiteral("board.jpg")})
        {
            const QString file = path(QStringLiteral("named/") + name);
            QVERIFY(ovTest::writeFile(file, bytes));
            const ovImageHeader header = ovImageHeader::readFile(file);
            QVERIFY2(header.isValid(), qPrintable(name));
            QCOMPARE(header.size(), QSize(70, 45));
            QCOMPARE(header.bytesPerSample, int(reference.elemSize1()));
            QString refusal;
            const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
            QVERIFY2(refusal.isEmpty(), qPrintable(name + QLatin1Char(' ') + refusal));
            QVERIFY2(ovTest::sameMat(read, reference), qPrintable(name));
            ovImage image(file);
            QVERIFY2(image.reloadFromFile(), qPrintable(name));
            QVERIFY2(ovTest::sameMat(image.originalMat(), reference), qPrintable(name));
        }
    }

    // 16-bit grey DICOM files, read as DCMTK's renderer shows their first frame: those whose stored
    // values are shown as they are, and those a rescale, an inversion, unused high bits, a sign,
    // a padding value or another byte order change on the way.
    void grey16DicomIsReadAsTheRendererShowsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        cv::Mat grey(37, 53, CV_16UC1);
        cv::randu(grey, 0, 65536);
        grey.at<ushort>(0, 0) = 0;
        grey.at<ushort>(0, 1) = 65535;
        const QString s = scratch();
        QTest::newRow("explicit") << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {});
        QTest::newRow("implicit") << grey16Dicom(s, grey, EXS_LittleEndianImplicit, {});
        QTest::newRow("big endian") << grey16Dicom(s, grey, EXS_BigEndianExplicit, {});
        QTest::newRow("first of three frames") << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {}, 3);
        QTest::newRow("rescale that changes nothing")
            << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {{DCM_RescaleSlope, "1"}, {DCM_RescaleIntercept, "0"}});
        QTest::newRow("rescale slope") << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {{DCM_RescaleSlope, "0.5"}});
        QTest::newRow("rescale slope and intercept") << grey16Dicom(
            s, grey, EXS_LittleEndianImplicit, {{DCM_RescaleSlope, "0.5"}, {DCM_RescaleIntercept, "100"}});
        QTest::newRow("MONOCHROME1") << grey16Dicom(s, grey, EXS_LittleEndianExplicit,
                                                    {{DCM_PhotometricInterpretation, "MONOCHROME1"}});
        QTest::newRow("inverse presentation")
            << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {{DCM_PresentationLUTShape, "INVERSE"}});
        QTest::newRow("12 of 16 bits stored, high bits set")
            << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {{DCM_BitsStored, "12"}, {DCM_HighBit, "11"}});
        QTest::newRow("signed") << grey16Dicom(s, grey, EXS_LittleEndianExplicit, {{DCM_PixelRepresentation, "1"}});
        QTest::newRow("padding value") << grey16Dicom(s, grey, EXS_LittleEndianExplicit,
                                                      {{DCM_PixelPaddingValue, "65535"}});
    }

    void grey16DicomIsReadAsTheRendererShowsIt()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString dcm = path(QStringLiteral("grey16.dcm"));
        QVERIFY(ovTest::writeFile(dcm, bytes));
        DcmFileFormat file;
        QVERIFY(file.loadFile(QFile::encodeName(dcm).constData()).good());
        DicomImage shown(&file, file.getDataset()->getOriginalXfer(), CIF_UsePartialAccessToPixelData, 0, 1);
        QCOMPARE(int(shown.getStatus()), int(EIS_Normal));
        const int bits = shown.getDepth();
        const void* data = shown.getOutputData(bits, 0, 0);
        QVERIFY(data);
        const cv::Mat expected(int(shown.getHeight()), int(shown.getWidth()), bits <= 8 ? CV_8UC1 : CV_16UC1,
                               const_cast<void*>(data));
        cv::Mat read;
        QCOMPARE(int(ovDicomFile::read(dcm, read)), int(ovDicomFile::Ok));
        QVERIFY(ovTest::sameMat(read, expected));
        QString refusal;
        QVERIFY(ovTest::sameMat(ovImage::readPictureFile(dcm, kPlenty, &refusal), expected));
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    }

    // A DICOM file that does not hold the picture its header describes is refused, under any
    // name, in the words every damaged picture is refused with; nothing is read of it. Compressed
    // data that their decoder finds garbled or ending early are damage as they are in a JPEG
    // file: the decoders fill the frame with grey or invented rows and only warn.
    // A DICOM file cut short claims, in its header, pixel data its bytes do not hold: the header
    // read alone (what a road weighs before decoding) calls it damaged in the words its decoding
    // does, never a picture too large for the memory left, however large the claim.
    void cutDicomHeaderIsDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString s = scratch();
        const cv::Mat large(4000, 4000, CV_16UC1, cv::Scalar(1200));
        cv::Mat grain(1000, 1000, CV_16UC1);
        cv::RNG(86).fill(grain, cv::RNG::UNIFORM, 0, 4000);
        const QByteArray native = dicomBytes(s, large, EXS_LittleEndianExplicit);
        const QByteArray implicit = dicomBytes(s, large, EXS_LittleEndianImplicit);
        const QByteArray big = dicomBytes(s, large, EXS_BigEndianExplicit);
        const QByteArray lossless = dicomBytes(s, grain, EXS_JPEGProcess14SV1);
        const QByteArray rle = dicomBytes(s, grain, EXS_RLELossless);
        QTest::newRow("native 4000 x 4000, 8 KB of it") << native.left(8192);
        QTest::newRow("native, cut at half") << native.left(native.size() / 2);
        QTest::newRow("implicit VR, 2 KB of it") << implicit.left(2048);
        QTest::newRow("big endian, cut at 90 %") << big.left(big.size() * 9 / 10);
        QTest::newRow("JPEG lossless, its fragment cut") << lossless.left(lossless.size() / 3);
        QTest::newRow("RLE, its fragment cut") << rle.left(rle.size() * 2 / 3);
    }

    void cutDicomHeaderIsDamaged()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() > 1000);
        const QString file = path(QStringLiteral("cut/board.dcm"));
        QVERIFY(ovTest::writeFile(file, bytes));
        const ovImageHeader header = ovImageHeader::readFile(file);
        QVERIFY2(header.refusal().startsWith(QStringLiteral("the file is damaged")), qPrintable(header.refusal()));
        QString decoded;
        QVERIFY(ovImage::readPictureFile(file, kPlenty, &decoded).empty());
        QCOMPARE(header.refusal(), decoded);
    }

    void damagedDicomIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told"); // the refusal starts with it
        const cv::Mat grey = greyBoard(100, 140, CV_8UC1);
        const cv::Mat grey16 = greyBoard(100, 140, CV_16UC1);
        const QString s = scratch();
        const QByteArray plain = dicomBytes(s, grey, EXS_LittleEndianExplicit);
        const QByteArray lossless = dicomBytes(s, grey, EXS_JPEGProcess14SV1);
        const QByteArray implicit = dicomBytes(s, grey, EXS_LittleEndianImplicit, "MONOCHROME2", true);
        const QString damaged = ovDicomFile::refusal(ovDicomFile::CannotRead);
        const QString corrupt = ovPictureCheck::describe(ovPictureCheck::Damage::CorruptData);
        const QString missing = ovPictureCheck::describe(ovPictureCheck::Damage::MissingData);
        QTest::newRow("cut at 97 %") << plain.left(plain.size() * 97 / 100) << damaged;
        QTest::newRow("cut at 99.9 %") << plain.left(plain.size() * 999 / 1000) << damaged;
        QTest::newRow("rows 100 -> 110") << withRows(plain, 110) << damaged;
        QTest::newRow("JPEG lossless cut at 90 %") << lossless.left(lossless.size() * 90 / 100) << damaged;
        QTest::newRow("JPEG lossless cut at 97 %") << lossless.left(lossless.size() * 97 / 100) << damaged;
        QTest::newRow("no preamble, cut at 97 %") << implicit.left(implicit.size() * 97 / 100) << damaged;
        const QByteArray baseline = dicomBytes(s, grey, EXS_JPEGProcess1);
        const QByteArray extended = dicomBytes(s, grey, EXS_JPEGProcess2_4);
        const QByteArray lossless16 = dicomBytes(s, grey16, EXS_JPEGProcess14SV1);
        QTest::newRow("JPEG baseline, scan garbled") << ovTest::withJpegScanGarbled(baseline) << corrupt;
        QTest::newRow("JPEG baseline, end marker in the scan") << ovTest::withJpegEndedEarly(baseline) << missing;
        QTest::newRow("JPEG extended, scan garbled") << ovTest::withJpegScanGarbled(extended) << corrupt;
        QTest::newRow("JPEG extended, end marker in the scan") << ovTest::withJpegEndedEarly(extended) << missing;
        // Lossless codes garbled make the decoder lose its place and run out of data as well.
        QTest::newRow("JPEG lossless, scan garbled")
            << ovTest::withJpegScanGarbled(lossless) << QStringLiteral("the file is damaged: ");
        QTest::newRow("JPEG lossless, end marker in the scan") << ovTest::withJpegEndedEarly(lossless) << missing;
        QTest::newRow("16-bit JPEG lossless, end marker in the scan")
            << ovTest::withJpegEndedEarly(lossless16) << missing;
        QTest::newRow("16-bit RLE, its data half zeroed")
            << ovTest::withLastFragmentHalfZeroed(dicomBytes(s, grey16, EXS_RLELossless)) << missing;
        QTest::newRow("JPEG-LS, scan garbled")
            << ovTest::withJpegScanGarbled(dicomBytes(s, grey16, EXS_JPEGLSLossless)) << damaged;
    }

    void damagedDicomIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QVERIFY(bytes.size() > 1000);
        QVERIFY(told.startsWith(QStringLiteral("the file is damaged: ")));
        for (const QString& name :
             {QStringLiteral("cut.dcm"), QStringLiteral("cut.dicom"), QStringLiteral("cut"), QStringLiteral("cut.png")})
        {
            const QString file = path(QStringLiteral("damaged/") + name);
            QVERIFY(ovTest::writeFile(file, bytes));
            QString refusal;
            QVERIFY2(ovImage::readPictureFile(file, kPlenty, &refusal).empty(), qPrintable(name));
            QVERIFY2(refusal.startsWith(told), qPrintable(refusal));
            ovImage image(file);
            QVERIFY(!image.reloadFromFile());
            QCOMPARE(image.displayProblem(), refusal);
        }
    }

    // Sequences nested beyond what any picture file nests, in every encoding DCMTK reads: walked
    // by a bounded loop and refused as damaged before DCMTK (whose reader recurses once a level)
    // is given the file, on the header's road and the decoder's alike. At the bound they are read.
    void nestedDicomIsRefusedBeforeDcmtkReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sound");
        const cv::Mat grey = greyBoard(40, 50, CV_8UC1);
        const QString s = scratch();
        struct Kind
        {
            const char* name;
            QByteArray file;
            ovTest::DicomEncoding encoding;
            bool deflated;
            bool asUnknown;
        };
        const Kind kinds[] = {
            {"explicit little endian", dicomBytes(s, grey, EXS_LittleEndianExplicit), {false, false}, false, false},
            {"implicit little endian", dicomBytes(s, grey, EXS_LittleEndianImplicit), {true, false}, false, false},
            {"explicit big endian", dicomBytes(s, grey, EXS_BigEndianExplicit), {false, true}, false, false},
            {"deflated", dicomBytes(s, grey, EXS_DeflatedLittleEndianExplicit), {false, false}, true, false},
            {"no preamble, implicit",
             dicomBytes(s, grey, EXS_LittleEndianImplicit, "MONOCHROME2", true),
             {true, false},
             false,
             false},
            {"JPEG lossless", dicomBytes(s, grey, EXS_JPEGProcess14SV1), {false, false}, false, false},
            {"UN of undefined length", dicomBytes(s, grey, EXS_LittleEndianExplicit), {false, false}, false, true},
        };
        const int bound = ovDicomStructure::kMaxNesting;
        for (const Kind& kind : kinds)
            for (const bool undefined : {false, true})
            {
                if (kind.asUnknown && !undefined)
                    continue;
                for (const int depth : {bound, bound + 1, 10000})
                {
                    const QByteArray nested = ovTest::nestedSequences(depth, kind.encoding, undefined, kind.asUnknown);
                    QTest::addRow("%s, %s lengths, %d deep", kind.name, undefined ? "undefined" : "defined", depth)
                        << ovTest::withElement(kind.file, nested, kind.encoding, kind.deflated) << (depth <= bound);
                }
            }
        // More parts than any picture holds: empty items by the million in one sequence.
        QByteArray items = ovTest::nestedSequences(1, {false, false}, true);
        items.insert(12, QByteArray("\xFE\xFF\x00\xE0\x00\x00\x00\x00", 8).repeated(int(ovDicomStructure::kMaxParts)));
        QTest::newRow("a million items") << ovTest::withElement(dicomBytes(s, grey, EXS_LittleEndianExplicit), items,
                                                                {false, false})
                                         << false;
    }

    void nestedDicomIsRefusedBeforeDcmtkReadsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);
        QVERIFY(!bytes.isEmpty());
        const QString words = ovDicomFile::refusal(ovDicomFile::TooDeep);
        QVERIFY(words.startsWith(QStringLiteral("the file is damaged: ")));
        const cv::Mat grey = greyBoard(40, 50, CV_8UC1);
        for (const QString& name : {QStringLiteral("nested.dcm"), QStringLiteral("nested.png")})
        {
            const QString file = path(QStringLiteral("nested/") + name);
            QVERIFY(ovTest::writeFile(file, bytes));
            const ovImageHeader header = ovImageHeader::readFile(file);
            QString refusal;
            const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
            cv::Mat direct;
            const ovDicomFile::Status status = ovDicomFile::read(file, direct);
            if (sound)
            {
                QVERIFY2(header.isValid(), qPrintable(header.damage));
                QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
                QCOMPARE(int(status), int(ovDicomFile::Ok));
                QVERIFY(ovTest::sameMat(read, grey));
                continue;
            }
            QCOMPARE(header.damage, words);
            QVERIFY(read.empty());
            QCOMPARE(refusal, words);
            QCOMPARE(int(status), int(ovDicomFile::TooDeep));
            ovImage image(file);
            QVERIFY(!image.reloadFromFile());
            QCOMPARE(image.displayProblem(), words);
        }
    }

    // The 2.7 KB DICOM-wrapped JPEG with stray bytes that made OpenCV's own DICOM decoder end
    // the process: under any name it is read by DCMTK (or refused), and the program lives on.
    void dicomWrappedStrayJpegLeavesTheProgramRunning()
    {
        const QByteArray bytes = strayJpegDicom(scratch());
        QVERIFY(bytes.size() > 1000);
        QCOMPARE(bytes.mid(128, 4), QByteArray("DICM"));
        for (const QString& name : {QStringLiteral("small.dcm"), QStringLiteral("small.png"), QStringLiteral("small")})
        {
            const QString file = path(QStringLiteral("stray/") + name);
            QVERIFY(ovTest::writeFile(file, bytes));
            QCOMPARE(ovImageHeader::readFile(file).size(), QSize(64, 64));
            QString refusal;
            const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
            QVERIFY2(read.empty() != refusal.isEmpty(), qPrintable(refusal));
            if (!read.empty())
                QCOMPARE(read.size(), cv::Size(64, 64));
            ovImage image(file);
            QCOMPARE(image.reloadFromFile(), !read.empty());
        }
    }

    // A picture is read from its file once: its header, weighed before, takes a few bytes, and
    // the image read again while its file stays as it was does not read the header again. Counted
    // by the kernel (bytes this process read, /proc/self/io).
    void eachFileIsReadOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const cv::Mat grey = greyBoard(1200, 1600, CV_8UC1);
        const cv::Mat grey16 = greyBoard(1200, 1600, CV_16UC1);
        QTest::newRow("JPEG") << "a.jpg" << ovTest::encoded(".jpg", grey, {cv::IMWRITE_JPEG_QUALITY, 98});
        QTest::newRow("8-bit PNG") << "a.png" << ovTest::encoded(".png", grey);
        QTest::newRow("16-bit PNG") << "a.png" << ovTest::encoded(".png", grey16);
        QTest::newRow("16-bit TIFF, LZW")
            << "a.tif" << ovTest::encoded(".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 5});
        // DICOM of every kind, native and compressed: grain on the board keeps the compressed
        // ones large, so a second read of their data shows above the reads of their headers.
        cv::Mat grain8(1200, 1600, CV_8UC1), grain16(1200, 1600, CV_16UC1);
        cv::RNG rng(85);
        rng.fill(grain8, cv::RNG::UNIFORM, 0, 24);
        rng.fill(grain16, cv::RNG::UNIFORM, 0, 3000);
        const cv::Mat noisy8 = grey + grain8, noisy16 = grey16 + grain16;
        const struct
        {
            const char* row;
            const cv::Mat* grey;
            E_TransferSyntax xfer;
        } dicoms[] = {{"DICOM 8-bit explicit", &grey, EXS_LittleEndianExplicit},
                      {"DICOM 16-bit explicit", &grey16, EXS_LittleEndianExplicit},
                      {"DICOM 16-bit implicit", &grey16, EXS_LittleEndianImplicit},
                      {"DICOM 16-bit big endian", &grey16, EXS_BigEndianExplicit},
                      {"DICOM 16-bit deflated", &noisy16, EXS_DeflatedLittleEndianExplicit},
                      {"DICOM JPEG baseline", &noisy8, EXS_JPEGProcess1},
                      {"DICOM JPEG extended", &noisy8, EXS_JPEGProcess2_4},
                      {"DICOM JPEG lossless 16-bit", &noisy16, EXS_JPEGProcess14SV1},
                      {"DICOM JPEG lossless 8-bit", &noisy8, EXS_JPEGProcess14SV1},
                      {"DICOM RLE 16-bit", &noisy16, EXS_RLELossless},
                      {"DICOM JPEG-LS 16-bit", &noisy16, EXS_JPEGLSLossless}};
        for (const auto& dicom : dicoms)
            QTest::newRow(dicom.row) << "a.dcm" << dicomBytes(scratch(), *dicom.grey, dicom.xfer);
    }

    void eachFileIsReadOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() > 500000);
        // A first read of a copy loads what the decoders load on first use (their libraries).
        const QString first = path(QStringLiteral("first/") + name);
        const QString file = path(QStringLiteral("once/") + name);
        QVERIFY(ovTest::writeFile(first, bytes) && ovTest::writeFile(file, bytes));
        QVERIFY(ovImage(first).reloadFromFile());
        const qint64 before = ovTest::bytesReadSoFar();
        QVERIFY(before >= 0);
        ovImage image(file);
        QVERIFY(image.pixelSize().isValid());
        QVERIFY(image.reloadFromFile());
        QCOMPARE(image.originalMat().cols, 1600);
        const qint64 read = ovTest::bytesReadSoFar() - before;
        // The file, and what its structure and a few reads of headers take beside it.
        QVERIFY2(read < bytes.size() + 131072,
                 qPrintable(QStringLiteral("%1 bytes read of a file of %2").arg(read).arg(bytes.size())));
    }

    // The file whose header an image read is kept open for the decoding that follows. A file
    // written over, replaced or taken away in between is read as it is at the name now: never the
    // old picture under the new name, nor pixels of one file weighed by the header of another.
    void fileChangedBetweenHeaderAndPixels_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("readable");
        // Changed after the header alone was read, or after the pixels too: a file read whole
        // stays open with its header for the image that takes its pixels.
        QTest::addColumn<bool>("pixelsReadBefore");
        const struct
        {
            const char* name;
            const char* change;
            bool readable;
        } changes[] = {{"replaced by a rename", "rename", true},
                       {"written over in place", "in place", true},
                       {"removed", "remove", false},
                       {"a folder in its place", "folder", false}};
        for (const auto& c : changes)
            for (bool pixelsReadBefore : {false, true})
                QTest::addRow("%s%s", c.name, pixelsReadBefore ? ", its pixels read before" : "")
                    << QString::fromLatin1(c.change) << c.readable << pixelsReadBefore;
    }
    void fileChangedBetweenHeaderAndPixels()
    {
        QFETCH(QString, change);
        QFETCH(bool, readable);
        QFETCH(bool, pixelsReadBefore);
        const QString file = path(QStringLiteral("changing/%1%2.png").arg(change).arg(int(pixelsReadBefore)));
        const cv::Mat before = greyBoard(60, 80, CV_8UC1);
        const cv::Mat after = greyBoard(90, 50, CV_16UC1);
        QVERIFY(ovTest::writeFile(file, ovTest::encoded(".png", before)));
        ovImage image(file);
        QCOMPARE(image.pixelSize(), QSize(80, 60));
        if (pixelsReadBefore)
        {
            QVERIFY(ovTest::sameMat(ovImage::readPictureFile(file, kPlenty), before));
            QCOMPARE(ovImage(file).pixelSize(), QSize(80, 60));
        }
        const QByteArray written = ovTest::encoded(".png", after);
        if (change == QLatin1String("rename"))
        {
            const QString beside = file + QStringLiteral(".new");
            QVERIFY(ovTest::writeFile(beside, written));
            QVERIFY(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData()) == 0);
        }
        else if (change == QLatin1String("in place"))
        {
            QFile same(file);
            QVERIFY(same.open(QIODevice::ReadWrite | QIODevice::Truncate));
            QCOMPARE(same.write(written), qint64(written.size()));
        }
        else
        {
            QVERIFY(QFile::remove(file));
            if (change == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(file));
        }
        QString refusal;
        const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
        QCOMPARE(read.empty(), !readable);
        QCOMPARE(refusal.isEmpty(), readable);
        if (readable)
            QVERIFY(ovTest::sameMat(read, after));
        // The image reads the file as it is too, its header read again.
        QCOMPARE(image.reloadFromFile(), readable);
        if (readable)
        {
            QVERIFY(ovTest::sameMat(image.originalMat(), after));
            QCOMPARE(image.pixelSize(), QSize(50, 90));
        }
    }

    // The decoders take the file's bytes whole beside the pixels they make: a picture is weighed
    // with both before a byte of it is decoded, and one whose pixels alone would fit, but not
    // beside its bytes, is refused as too large for the memory left.
    void fileBytesAreWeighedBesideThePixels_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("options");
        QTest::newRow("png of noise") << ".png" << int(CV_8UC1) << QList<int>{cv::IMWRITE_PNG_COMPRESSION, 0};
        QTest::newRow("16-bit uncompressed tiff")
            << ".tif" << int(CV_16UC1) << QList<int>{cv::IMWRITE_TIFF_COMPRESSION, 1};
        QTest::newRow("colour bmp") << ".bmp" << int(CV_8UC3) << QList<int>();
    }
    void fileBytesAreWeighedBesideThePixels()
    {
        QFETCH(QString, suffix);
        QFETCH(int, type);
        QFETCH(QList<int>, options);
        cv::Mat noise(300, 400, type);
        cv::randu(noise, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
        const QString file = path(QStringLiteral("weighed/noise") + suffix);
        QVERIFY(ovTest::writeFile(
            file, ovTest::encoded(suffix.toLatin1().constData(), noise, options.toVector().toStdVector())));
        const qint64 pixels = qint64(noise.total() * noise.elemSize());
        const qint64 bytes = QFileInfo(file).size();
        QVERIFY(bytes > pixels / 2);

        for (const qint64 allowance : {pixels, pixels + bytes - 1})
        {
            QString refusal;
            QVERIFY(ovImage::readPictureFile(file, allowance, &refusal).empty());
            QVERIFY2(refusal.startsWith(QStringLiteral("its 400 x 300 pixels need")), qPrintable(refusal));
        }
        QString refusal;
        QVERIFY(ovTest::sameMat(ovImage::readPictureFile(file, pixels + bytes, &refusal), noise));
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    }

    // Listing many files reads their headers one after another: only the latest few stay open
    // for their decoding, so an import of thousands of files never runs out of descriptors.
    void fewFilesStayOpen()
    {
        const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size(); };
        const QByteArray png = ovTest::encoded(".png", greyBoard(30, 40, CV_8UC1));
        QStringList files;
        for (int i = 0; i < 40; ++i)
        {
            files << path(QStringLiteral("many/%1.png").arg(i));
            QVERIFY(ovTest::writeFile(files.last(), png));
        }
        const int before = openFiles();
        std::vector<std::unique_ptr<ovImage>> listed;
        for (const QString& file : qAsConst(files))
        {
            listed.push_back(std::make_unique<ovImage>(file));
            QCOMPARE(listed.back()->pixelSize(), QSize(40, 30));
        }
        QVERIFY2(openFiles() - before < 10, qPrintable(QString::number(openFiles() - before)));
        // The last ones listed are read from what was kept open, the first ones opened again.
        for (const std::unique_ptr<ovImage>& image : listed)
            QVERIFY(image->reloadFromFile());
        QVERIFY2(openFiles() - before < 10, qPrintable(QString::number(openFiles() - before)));
    }

    // What the user is told names the cause: cut short, compression not supported, damaged and
    // how (the library's own words follow in brackets).
    void refusalsNameTheCause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told"); // the refusal starts with it
        const QString cut = QStringLiteral("the file is damaged: it is cut short");
        const QString corrupt = QStringLiteral("the file is damaged: its picture data are corrupt (");
        const QString missing = QStringLiteral("the file is damaged: part of its picture data is missing");
        const cv::Mat board = greyBoard(90, 120, CV_8UC1);
        const QByteArray jpeg = ovTest::encoded(".jpg", board);
        const QByteArray png = ovTest::encoded(".png", board);
        QTest::newRow("jpeg without its end marker") << "a.jpg" << jpeg.left(jpeg.size() - 2) << cut;
        QTest::newRow("jpeg cut at 97 %") << "a.jpg" << jpeg.left(jpeg.size() * 97 / 100) << cut;
        QTest::newRow("jpeg cut at 97 %, end marker put back")
            << "a.jpg" << jpeg.left(jpeg.size() * 97 / 100) + QByteArray("\xFF\xD9", 2) << missing;
        QByteArray zeroedTable = jpeg;
        const int dht = zeroedTable.indexOf("\xFF\xC4");
        zeroedTable.replace(dht + 5, 16, QByteArray(16, '\0'));
        QTest::newRow("jpeg with a zeroed Huffman table") << "a.jpg" << zeroedTable << corrupt;
        QTest::newRow("png without its end chunk") << "a.png" << png.left(png.size() - 12) << cut;
        QTest::newRow("png cut at 97 %") << "a.png" << png.left(png.size() * 97 / 100) << cut;
        QByteArray flipped = pixelDataOf(png);
        flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x55);
        QTest::newRow("png pixel data flipped, checksum kept") << "a.png" << withPixelData(png, flipped) << corrupt;
        QByteArray adler = pixelDataOf(png);
        adler[adler.size() - 1] = char(adler.at(adler.size() - 1) ^ 0x01);
        QTest::newRow("png with a wrong Adler-32") << "a.png" << withPixelData(png, adler) << corrupt;
        const QByteArray shortData = pixelDataOf(png).left(pixelDataOf(png).size() / 2);
        QTest::newRow("png with half its pixel data")
            << "a.png" << withPixelData(png, shortData) << QStringLiteral("the file is damaged: ");
        QByteArray taller = png;
        taller[22] = char(uchar(taller.at(22)) + 1); // 90 rows said 346
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(taller.constData() + 12), 17);
        qToBigEndian<quint32>(quint32(crc), taller.data() + 29);
        QTest::newRow("png taller than its data") << "a.png" << taller << QStringLiteral("the file is damaged: ");
        QByteArray badPixels = png;
        const int iend = png.size() - 12;
        badPixels[iend - 1] = char(badPixels.at(iend - 1) ^ 0x5A);
        QTest::newRow("png pixel chunk fails its checksum")
            << "a.png" << badPixels << QStringLiteral("the file is damaged: a part of it does not match its checksum");
        QTest::newRow("tiff compression 50010")
            << "a.tif" << tiffCompressedWith(50010) << QStringLiteral("its compression (50010) is not supported");
        QTest::newRow("tiff WebP of one band") << "a.tif" << tiffCompressedWith(COMPRESSION_WEBP)
                                               << QStringLiteral("its compression (50001) is not supported");
        // Coded TIFF data garbled in the first strip or tile (libtiff writes the data right
        // after the header): the pass that decodes them finds it.
        const auto garbled = [this](const TiffLayout& layout) {
            QByteArray bytes = tiffOf(scratch(), layout);
            for (int at = 20; at < 28 && at < bytes.size(); ++at)
                bytes[at] = char(bytes.at(at) ^ 0x55);
            return bytes;
        };
        const int deflate = COMPRESSION_ADOBE_DEFLATE, rgb = PHOTOMETRIC_RGB;
        QTest::newRow("tiff colour 8-bit tiled, a tile garbled")
            << "a.tif" << garbled({8, 3, rgb, deflate, false, 16}) << missing;
        QTest::newRow("tiff palette, a strip garbled")
            << "a.tif" << garbled({8, 1, PHOTOMETRIC_PALETTE, deflate}) << missing;
        QTest::newRow("tiff colour 16-bit, a strip garbled") << "a.tif" << garbled({16, 3, rgb, deflate}) << missing;
        QTest::newRow("tiff grey 16-bit tiled, a tile garbled")
            << "a.tif" << garbled({16, 1, PHOTOMETRIC_MINISBLACK, deflate, false, 32}) << missing;
        const QByteArray bmp = ovTest::encoded(".bmp", board);
        QTest::newRow("bmp cut at half") << "a.bmp" << bmp.left(bmp.size() / 2)
                                         << QStringLiteral("the file is damaged: ");

        // More work asked for than any picture asks: refused before it is done, and named.
        const QString tooMuch = ovPictureCheck::describe(ovPictureCheck::Damage::TooMuchWork);
        cv::Mat colourBoard;
        cv::cvtColor(board, colourBoard, cv::COLOR_GRAY2BGR);
        QTest::newRow("progressive grey jpeg of 316 scans") << "a.jpg" << ovTest::progressiveJpeg(board, 4) << tooMuch;
        QTest::newRow("progressive colour jpeg of 379 scans")
            << "a.jpg" << ovTest::progressiveJpeg(colourBoard, 1) << tooMuch;
        QTest::newRow("png of 140,000 empty chunks") << "a.png" << ovTest::pngWithEmptyChunks(png, 140000) << tooMuch;
        const QString fragments = ovDicomFile::refusal(ovDicomFile::TooMuchWork);
        const cv::Mat grey16 = greyBoard(40, 60, CV_16UC1);
        const QByteArray rle = dicomBytes(scratch(), grey16, EXS_RLELossless);
        const QByteArray baseline = dicomBytes(scratch(), board, EXS_JPEGProcess1);
        QTest::newRow("RLE dicom of 900,000 empty fragments")
            << "a.dcm" << ovTest::dicomWithEmptyFragments(rle, 900000) << fragments;
        QTest::newRow("JPEG dicom of 40,000 empty fragments")
            << "a.dcm" << ovTest::dicomWithEmptyFragments(baseline, 40000) << fragments;
        QTest::newRow("one RLE frame in 2,000 fragments")
            << "a.dcm" << ovTest::dicomWithEmptyFragments(rle, 2000) << fragments;
        {
            DcmFileFormat file;
            DcmDataset* ds = file.getDataset();
            putPictureModule(ds, grey16, "MONOCHROME2");
            ds->putAndInsertString(DCM_NumberOfFrames, "100000");
            ovTest::putGreyPixels(ds, grey16);
            QTest::newRow("dicom claiming 100,000 frames")
                << "a.dcm" << ovTest::savedDicom(file, EXS_LittleEndianExplicit, scratch()) << fragments;
        }
        // A JPEG frame inside DICOM is held to the scans a JPEG file is.
        QTest::newRow("progressive jpeg dicom of 300 scans")
            << "a.dcm"
            << ovTest::jpegInDicom(ovTest::progressiveJpegOfScans(board, 300), board.rows, board.cols,
                                   EXS_JPEGProcess10_12, scratch())
            << tooMuch;
        QTest::newRow("progressive jpeg dicom of 257 scans, named .png")
            << "a.png"
            << ovTest::jpegInDicom(ovTest::progressiveJpegOfScans(board, 257), board.rows, board.cols,
                                   EXS_JPEGProcess10_12, scratch())
            << tooMuch;
        QTest::newRow("progressive jpeg of 257 scans")
            << "a.jpg" << ovTest::progressiveJpegOfScans(board, 257) << tooMuch;
        const QString shortTable = ovDicomFile::refusal(ovDicomFile::ShortTable);
        QTest::newRow("palette of 16-bit entries claiming 256, holding 16")
            << "a.dcm" << ovTest::paletteDicom(scratch(), 30, 40, 256, 16) << shortTable;
        QTest::newRow("palette of 16-bit entries claiming 256, holding 255")
            << "a.dcm" << ovTest::paletteDicom(scratch(), 30, 40, 256, 255) << shortTable;
        QTest::newRow("palette of 8-bit entries claiming 256, holding 16")
            << "a.dcm" << ovTest::paletteDicom(scratch(), 30, 40, 256, 16, 8) << shortTable;
    }

    void refusalsNameTheCause()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        const QString file = path(name);
        QVERIFY(ovTest::writeFile(file, bytes));
        QString refusal;
        QVERIFY(ovImage::readPictureFile(file, kPlenty, &refusal).empty());
        QVERIFY2(refusal.startsWith(told), qPrintable(refusal));
        // The import says the same of the image it does not show.
        ovImage image(file);
        QVERIFY(!image.reloadFromFile());
        QVERIFY2(image.displayProblem().startsWith(told), qPrintable(image.displayProblem()));
    }

    // A JPEG frame inside DICOM of as many scans as a JPEG file may have is read, with the pixels
    // the same JPEG gives as a file of its own.
    void jpegDicomOfFewScansIsRead_data()
    {
        QTest::addColumn<int>("scans");
        QTest::newRow("200 scans") << 200;
        QTest::newRow("256 scans") << 256;
    }
    void jpegDicomOfFewScansIsRead()
    {
        QFETCH(int, scans);
        const cv::Mat board = greyBoard(90, 120, CV_8UC1);
        const QByteArray jpeg = ovTest::progressiveJpegOfScans(board, scans);
        const QString alone = path(QStringLiteral("scans/alone.jpg"));
        const QString wrapped = path(QStringLiteral("scans/wrapped.dcm"));
        QVERIFY(ovTest::writeFile(alone, jpeg));
        QVERIFY(ovTest::writeFile(wrapped,
                                  ovTest::jpegInDicom(jpeg, board.rows, board.cols, EXS_JPEGProcess10_12, scratch())));
        QString refusal;
        const cv::Mat expected = ovImage::readPictureFile(alone, kPlenty, &refusal);
        QVERIFY2(!expected.empty(), qPrintable(refusal));
        const cv::Mat read = ovImage::readPictureFile(wrapped, kPlenty, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QVERIFY(ovTest::sameMat(read, expected));
    }

    // A palette-colour DICOM file whose tables hold what they claim shows the colours they give.
    void paletteDicomShowsItsColours()
    {
        const QString file = path(QStringLiteral("palette/sound.dcm"));
        QVERIFY(ovTest::writeFile(file, ovTest::paletteDicom(scratch(), 30, 40, 256, 256)));
        QString refusal;
        const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(read.type(), CV_8UC3);
        QCOMPARE(read.size(), cv::Size(40, 30));
        for (int i = 0; i < 30 * 40; i += 37)
        {
            const int index = (i * 3) % 256;
            const cv::Vec3b bgr = read.at<cv::Vec3b>(i / 40, i % 40);
            QCOMPARE(bgr, cv::Vec3b(uchar(index), uchar(255 - index), uchar((index * 5) % 256)));
        }
    }

    // A file cut, or written over, after its header was weighed and before its data are read (a
    // line writing the next board over it): never a signal that ends the program, whatever its
    // size (its bytes are read, never mapped), and refused with one cause whichever decoder reads
    // it.
    void fileChangedWhileReadIsToldSo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("change");
        const cv::Mat grey = greyBoard(120, 160, CV_8UC1);
        const cv::Mat grey16 = greyBoard(120, 160, CV_16UC1);
        const struct
        {
            const char* name;
            QByteArray bytes;
        } files[] = {
            {"board.png", ovTest::encoded(".png", grey16)},
            {"board.jpg", ovTest::encoded(".jpg", grey)},
            {"board.tif", ovTest::encoded(".tif", grey16)},
            {"tiles.tif", ovTest::tiledTiff(scratch(), 160, 120, 16, 16)},
            {"board.bmp", ovTest::encoded(".bmp", grey)},
            {"board.dcm", dicomBytes(scratch(), grey16, EXS_LittleEndianExplicit)},
            {"board-rle.dcm", dicomBytes(scratch(), grey16, EXS_RLELossless)},
        };
        for (const auto& file : files)
            for (const char* change : {"cut to 1000 bytes", "cut to nothing", "written over in place", "grown"})
                QTest::addRow("%s, %s", file.name, change)
                    << QString::fromLatin1(file.name) << file.bytes << QString::fromLatin1(change);
    }
    void fileChangedWhileReadIsToldSo()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, change);
        QVERIFY(bytes.size() > 2000);
        const QString file = path(QStringLiteral("cut-while-read/%1/").arg(QString(change).replace(' ', '-')) + name);
        QVERIFY(ovTest::writeFile(file, bytes));
        int changes = 0;
        ovPictureReader::setBeforeDataRead([&](const QString& read) {
            if (read != file || changes++ > 0)
                return;
            QFile same(file);
            if (change == QLatin1String("grown"))
            {
                if (same.open(QIODevice::Append))
                    same.write(QByteArray(4096, '\x5A'));
                return;
            }
            if (!same.open(QIODevice::ReadWrite))
                return;
            if (change == QLatin1String("written over in place"))
            {
                QByteArray other = bytes;
                for (int i = other.size() / 2; i < other.size(); ++i)
                    other[i] = char(other.at(i) ^ 0x3C);
                same.write(other);
            }
            else
                same.resize(change == QLatin1String("cut to nothing") ? 0 : 1000);
        });
        QString refusal;
        const cv::Mat read = ovImage::readPictureFile(file, kPlenty, &refusal);
        ovPictureReader::setBeforeDataRead({});
        QCOMPARE(changes, 1);
        QVERIFY(read.empty());
        QCOMPARE(refusal, ovPictureCheck::describe(ovPictureCheck::Damage::Changed));
    }

    // A link that leads back to itself, at once or through others, holds no file: every reader
    // says so, in the same words, and none of them waits or reads anything.
    void linkLoopsAreToldAsSuch_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("a link to itself") << 1;
        QTest::newRow("a -> b -> a") << 2;
        QTest::newRow("a -> b -> c -> a") << 3;
    }
    void linkLoopsAreToldAsSuch()
    {
        QFETCH(int, length);
        const QString folder = path(QStringLiteral("loop%1").arg(length));
        QVERIFY(QDir().mkpath(folder));
        QStringList links;
        for (int i = 0; i < length; ++i)
            links << QDir(folder).filePath(QStringLiteral("board%1.png").arg(i));
        for (int i = 0; i < length; ++i)
            QVERIFY(QFile::link(links.at((i + 1) % length), links.at(i)));
        const QString file = links.first();
        const QString words = QStringLiteral("a link that leads back to itself");
        QCOMPARE(ovRegularFile::check(file), ovRegularFile::Error::LinkLoop);
        QString refusal;
        QVERIFY(ovImage::readPictureFile(file, kPlenty, &refusal).empty());
        QVERIFY2(refusal.contains(words), qPrintable(refusal));
        QVERIFY(!ovImageHeader::readFile(file).isValid());
        ovImage image(file);
        QVERIFY(!image.reloadFromFile());
        QVERIFY2(image.displayProblem().contains(words), qPrintable(image.displayProblem()));
        QVERIFY2(ovImage::emptyOrUnreadable(file).contains(words), qPrintable(ovImage::emptyOrUnreadable(file)));
    }

    // A deflated DICOM data set that inflates to far more than memory holds before (or after) its
    // small picture's size elements: its header is read from the walk of the inflated data, not by
    // DCMTK holding them, and what its reading would hold is weighed with the pixels, so it is
    // refused for memory, with the figures, before anything is inflated into memory; the
    // process's peak stays far below it. With a small element, the picture reads exactly.
    void inflationIsWeighedBeforeItIsHeld_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<bool>("hugeFirst");
        QTest::addColumn<bool>("refused");
        QTest::newRow("300 MB before the picture's size") << 300 << true << true;
        QTest::newRow("300 MB after the picture's size") << 300 << false << true;
        QTest::newRow("2 MB before the picture's size") << 2 << true << false;
        QTest::newRow("2 MB after the picture's size") << 2 << false << false;
    }
    void inflationIsWeighedBeforeItIsHeld()
    {
        QFETCH(int, megabytes);
        QFETCH(bool, hugeFirst);
        QFETCH(bool, refused);
        const QByteArray bytes = ovTest::deflatedDicomInflatingTo(64, 96, megabytes, hugeFirst);
        QVERIFY(bytes.size() < 64 * 1024 + megabytes * 2048);
        const QString file = path(QStringLiteral("inflating/%1-%2.dcm").arg(megabytes).arg(int(hugeFirst)));
        QVERIFY(ovTest::writeFile(file, bytes));
        const qint64 allowance = qint64(64) << 20;
        const int before = ovTest::resetPeakKB();

        const ovImageHeader header = ovImageHeader::readFile(file);
        QVERIFY2(header.isValid(), qPrintable(header.refusal()));
        QCOMPARE(header.size(), QSize(96, 64));
        QCOMPARE(header.displayBytes() > allowance, refused);
        QString refusal;
        const cv::Mat read = ovImage::readPictureFile(file, allowance, &refusal);
        if (refused)
        {
            QVERIFY(read.empty());
            QVERIFY2(refusal.startsWith(QStringLiteral("its 96 x 64 pixels need")), qPrintable(refusal));
            const int peak = ovTest::statusKB("VmHWM");
            QVERIFY2(peak - before < 100 * 1024,
                     qPrintable(QStringLiteral("%1 KB, %2 KB before").arg(peak).arg(before)));
        }
        else
        {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            cv::Mat expected(64, 96, CV_8UC1);
            for (int i = 0; i < 64 * 96; ++i)
                expected.at<uchar>(i / 96, i % 96) = uchar((i * 7) & 0xFF);
            QVERIFY(ovTest::sameMat(read, expected));
        }
    }
};

OV_TEST_MAIN(tst_picturereader)
#include "tst_picturereader.moc"
