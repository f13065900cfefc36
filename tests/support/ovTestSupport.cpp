#include "ovTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<QTemporaryDir>& homeHolder()
{
    // Destroyed at process end, which removes the whole temporary home.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

namespace ovTest
{
void prepareEnvironment()
{
    auto& dir = homeHolder();
    if (dir)
        return;
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvi-test-XXXXXX"));
    const QString home = dir->path();
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString homeDir()
{
    return homeHolder() ? homeHolder()->path() : QDir::homePath();
}

QString makeTempFolder(const QString& prefix)
{
    static int counter = 0;
    const QString path = homeDir() + QStringLiteral("/%1-%2").arg(prefix).arg(++counter);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

namespace {
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes)
    {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBig32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBig32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    appendBig32(out, crc32(typed));
}
} // namespace

QByteArray pngClaiming(quint32 width, quint32 height, int bitDepth, int colourType)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBig32(header, width);
    appendBig32(header, height);
    header.append(char(bitDepth)).append(char(colourType)).append('\0').append('\0').append('\0');
    appendChunk(png, "IHDR", header);
    // Four rows of zeros (filter byte 0 each), as a zlib stream (qCompress puts a length first).
    const int samples = colourType == 2 ? 3 : 1;
    const qint64 row = 1 + qint64(width) * samples * (bitDepth == 16 ? 2 : 1);
    appendChunk(png, "IDAT", qCompress(QByteArray(int(std::min<qint64>(row * 4, 1 << 20)), '\0')).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

namespace {
void appendBig16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8)).append(char(v));
}

void appendLittle(QByteArray& out, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(i < 4 ? char(v >> (8 * i)) : '\0');
}

// A baseline JPEG of 20000 x 20000 colour pixels whose frame header comes after `beforeFrame`,
// with a few bytes of scan: the decoder would fill the whole picture from them.
QByteArray jpegClaiming(const QByteArray& beforeFrame)
{
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg.append(beforeFrame);
    jpeg.append("\xFF\xC0", 2);
    appendBig16(jpeg, 17);
    jpeg.append(char(8));
    appendBig16(jpeg, 20000);
    appendBig16(jpeg, 20000);
    jpeg.append(char(3));
    for (int c = 1; c <= 3; ++c)
        jpeg.append(char(c)).append(char(c == 1 ? 0x22 : 0x11)).append(char(0));
    // One quantisation table and one minimal Huffman table pair, then a scan of zeros.
    jpeg.append("\xFF\xDB", 2);
    appendBig16(jpeg, 67);
    jpeg.append(char(0)).append(QByteArray(64, '\x01'));
    for (int table : {0x00, 0x10})
    {
        jpeg.append("\xFF\xC4", 2);
        appendBig16(jpeg, 2 + 1 + 16 + 1);
        jpeg.append(char(table)).append(char(1)).append(QByteArray(15, '\0')).append(char(0));
    }
    jpeg.append("\xFF\xDA", 2);
    appendBig16(jpeg, 12);
    jpeg.append(char(3));
    for (int c = 1; c <= 3; ++c)
        jpeg.append(char(c)).append(char(0));
    jpeg.append(char(0)).append(char(63)).append(char(0));
    jpeg.append(QByteArray(16, '\0'));
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

struct TiffTag
{
    quint16 tag;
    quint16 type;
    quint32 value;
};

// A little-endian TIFF of 8-bit grey whose size tags are of the given type.
QByteArray tiffClaiming(quint16 sizeType, quint32 width, quint32 height)
{
    const QList<TiffTag> tags = {{256, sizeType, width},
                                 {257, sizeType, height},
                                 {258, 3, 8},
                                 {259, 3, 5}, // LZW: a compressed claim, weighed against memory
                                 {262, 3, 1},
                                 {273, 4, 0},
                                 {277, 3, 1},
                                 {278, sizeType, height},
                                 {279, 4, 64}};
    QByteArray tiff("II*\0", 4);
    appendLittle(tiff, 8, 4);
    appendLittle(tiff, quint32(tags.size()), 2);
    const quint32 data = 8 + 2 + quint32(tags.size()) * 12 + 4;
    for (const TiffTag& t : tags)
    {
        appendLittle(tiff, t.tag, 2);
        appendLittle(tiff, t.type, 2);
        appendLittle(tiff, 1, 4);
        const quint32 value = t.tag == 273 ? data : t.value;
        if (t.type == 3)
            appendLittle(tiff, value, 2), appendLittle(tiff, 0, 2);
        else
            appendLittle(tiff, value, 4);
    }
    appendLittle(tiff, 0, 4);
    tiff.append(QByteArray(64, '\x11'));
    return tiff;
}

// A PNG of 10 x 10 grey pixels with a text chunk before its pixels that says it is `length`
// bytes long: the decoder allocated (and cleared) that much before reading it.
QByteArray pngWithChunkClaiming(quint32 length)
{
    QByteArray png = pngClaiming(10, 10);
    const int end = 8 + 25; // after IHDR
    QByteArray chunk;
    appendBig32(chunk, length);
    chunk.append("tEXtComment");
    chunk.append('\0');
    chunk.append(QByteArray(120, 'x'));
    png.insert(end, chunk);
    return png;
}
} // namespace

QList<HostilePicture> hostilePictures()
{
    QList<HostilePicture> pictures;
    // Two bytes of junk between segments, which the decoder skips with a warning.
    QByteArray app0("\xFF\xE0", 2);
    appendBig16(app0, 16);
    app0.append("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    pictures.append({QStringLiteral("junk-between-segments.jpg"), jpegClaiming(app0 + QByteArray("\x12\x34", 2)),
                     QStringLiteral("20000 x 20000")});
    pictures.append(
        {QStringLiteral("fill-bytes.jpg"), jpegClaiming(QByteArray(4097, '\xFF')), QStringLiteral("20000 x 20000")});
    QByteArray comments;
    for (int i = 0; i < 5000; ++i)
        comments.append("\xFF\xFE\x00\x02", 4);
    pictures.append({QStringLiteral("empty-comments.jpg"), jpegClaiming(comments), QStringLiteral("20000 x 20000")});
    QByteArray restarts;
    for (int i = 0; i < 5000; ++i)
        restarts.append(char(0xFF)).append(char(0xD0 + i % 8));
    pictures.append({QStringLiteral("restart-markers.jpg"), jpegClaiming(restarts), QStringLiteral("20000 x 20000")});
    // Run-length coded 8-bit BMP with a 36-byte header: 20000 x 20000 from 1 KB.
    QByteArray bmp("BM", 2);
    appendLittle(bmp, 1024, 4);
    appendLittle(bmp, 0, 4);
    appendLittle(bmp, 14 + 36 + 1024, 4);
    appendLittle(bmp, 36, 4);
    appendLittle(bmp, 20000, 4);
    appendLittle(bmp, 20000, 4);
    appendLittle(bmp, 1, 2);
    appendLittle(bmp, 8, 2);
    appendLittle(bmp, 1, 4); // RLE8
    appendLittle(bmp, 0, 4 * 4);
    for (int i = 0; i < 256; ++i)
        appendLittle(bmp, quint32(i * 0x010101), 4);
    bmp.append(QByteArray(64, '\0')).append("\x00\x01", 2); // end of picture
    pictures.append({QStringLiteral("rle8-short-header.bmp"), bmp, QStringLiteral("20000 x 20000")});
    pictures.append(
        {QStringLiteral("slong-sizes.tif"), tiffClaiming(9, 30000, 30000), QStringLiteral("30000 x 30000")});
    QByteArray hdr("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 20000 +X 20000\n");
    hdr.append(QByteArray(256, '\x02'));
    pictures.append({QStringLiteral("radiance.hdr"), hdr, QStringLiteral("20000 x 20000")});
    pictures.append({QStringLiteral("text-chunk-771mb.png"), pngWithChunkClaiming(771000000u), QString()});
    pictures.append({QStringLiteral("text-chunk-2gb.png"), pngWithChunkClaiming(0x7FFFFFF0u), QString()});
    return pictures;
}

QByteArray encoded(const char* extension, const cv::Mat& pixels, const std::vector<int>& parameters)
{
    std::vector<uchar> bytes;
    if (!cv::imencode(extension, pixels, bytes, parameters))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

namespace {
quint32 readLittle(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uchar(b.at(at + i));
    return v;
}

void writeLittle(QByteArray& b, int at, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A board-like grey picture with noise to code: the entropy-coded data are long.
cv::Mat noisyBoard(int type)
{
    cv::Mat board = makeRamp(240, 320, CV_8UC1, 10, 240);
    cv::RNG rng(70);
    rng.fill(board(cv::Rect(40, 40, 240, 160)), cv::RNG::UNIFORM, 0, 256);
    if (type == CV_8UC3)
        cv::cvtColor(board, board, cv::COLOR_GRAY2BGR);
    return board;
}

// Where the entropy-coded data of the first scan start.
int scanDataStart(const QByteArray& jpeg)
{
    const int sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    return sos < 0 ? -1 : sos + 2 + int((uchar(jpeg.at(sos + 2)) << 8) | uchar(jpeg.at(sos + 3)));
}

// The value of the first TIFF directory entry with the tag, and where it lies; -1 when absent.
int tiffEntry(const QByteArray& tiff, quint16 tag)
{
    const int directory = int(readLittle(tiff, 4, 4));
    const int count = int(readLittle(tiff, directory, 2));
    for (int i = 0; i < count; ++i)
    {
        const int at = directory + 2 + 12 * i;
        if (readLittle(tiff, at, 2) == tag)
            return at;
    }
    return -1;
}

// Sets the byte count of a TIFF's last strip; a negative count halves the one it has.
QByteArray withLastStripBytes(QByteArray tiff, qint64 bytes)
{
    const int entry = tiffEntry(tiff, 279);
    if (entry < 0)
        return QByteArray();
    const int size = readLittle(tiff, entry + 2, 2) == 3 ? 2 : 4;
    const int count = int(readLittle(tiff, entry + 4, 4));
    const int values = count * size <= 4 ? entry + 8 : int(readLittle(tiff, entry + 8, 4));
    const int last = values + (count - 1) * size;
    writeLittle(tiff, last, bytes < 0 ? readLittle(tiff, last, size) / 2 : quint32(bytes), size);
    return tiff;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data, bool soundChecksum)
{
    QByteArray chunk;
    appendBig32(chunk, quint32(data.size()));
    chunk.append(type).append(data);
    appendBig32(chunk, crc32(chunk.mid(4)) ^ (soundChecksum ? 0u : 0x00010000u));
    return chunk;
}
} // namespace

QByteArray pngWithText(const QByteArray& png, bool soundChecksum)
{
    QByteArray out = png;
    out.insert(8 + 25, pngChunk("tEXt", QByteArray("Comment\0board 7", 15), soundChecksum));
    return out;
}

cv::Mat boardPicture(int type)
{
    return noisyBoard(type);
}

QList<DamagedPicture> damagedPictures()
{
    const QString missing = QStringLiteral("part of its picture data is missing");
    const QString corrupt = QStringLiteral("its picture data are corrupt");
    const QString checksum = QStringLiteral("a part of it does not match its checksum");
    QList<DamagedPicture> pictures;
    for (int type : {CV_8UC1, CV_8UC3})
    {
        const QString kind = type == CV_8UC1 ? QStringLiteral("grey") : QStringLiteral("colour");
        const QByteArray jpeg = encoded(".jpg", noisyBoard(type));
        const QByteArray cut = jpeg.left(jpeg.size() * 97 / 100);
        // What a transfer cut short leaves when the sender still writes the end marker.
        pictures.append({kind + QStringLiteral("-cut-with-end-marker.jpg"), cut + QByteArray("\xFF\xD9", 2), missing});
        pictures.append({kind + QStringLiteral("-cut.jpg"), cut, QStringLiteral("it is cut short")});
        // 48 bytes in the middle of the scan replaced by ones (stuffed): no code decodes them.
        QByteArray garbled = jpeg;
        const int start = scanDataStart(jpeg);
        const int middle = start + (jpeg.size() - 2 - start) / 2;
        for (int i = 0; i < 48; i += 2)
            garbled[middle + i] = char(0xFF), garbled[middle + i + 1] = char(0x00);
        pictures.append({kind + QStringLiteral("-corrupt-scan.jpg"), garbled, corrupt});
    }
    // A PNG whose pixel chunk does not match its checksum (one whose text chunk does not is
    // sound: the chunk is skipped).
    const QByteArray png = encoded(".png", noisyBoard(CV_8UC1));
    QByteArray badPixels = png;
    const int iend = png.size() - 12;
    badPixels[iend - 1] = char(badPixels.at(iend - 1) ^ 0x5A);
    pictures.append({QStringLiteral("bad-pixel-checksum.png"), badPixels, checksum});
    // A TIFF whose strip is shorter than its rows need, and one whose strip runs past the end.
    // Of several strips: the reader mends the byte count of a picture's only strip itself.
    const QByteArray tiff = encoded(".tif", noisyBoard(CV_8UC1), {cv::IMWRITE_TIFF_COMPRESSION, 1});
    pictures.append({QStringLiteral("short-strip.tif"), withLastStripBytes(tiff, 100), missing});
    pictures.append({QStringLiteral("strip-past-the-end.tif"), withLastStripBytes(tiff, 320 * 240 * 4), missing});
    const QByteArray tiff16 =
        encoded(".tif", makeRamp(240, 320, CV_16UC1, 0, 60000), {cv::IMWRITE_TIFF_COMPRESSION, 1});
    pictures.append({QStringLiteral("short-strip-16.tif"), withLastStripBytes(tiff16, 100), missing});
    // A compressed strip cut in half: its decoder runs out of data.
    pictures.append({QStringLiteral("short-lzw-strip.tif"),
                     withLastStripBytes(encoded(".tif", noisyBoard(CV_8UC1)), -1), missing});
    return pictures;
}

QList<HeldPicture> heldPictures()
{
    QList<HeldPicture> pictures;
    // Floating point grey: the pixel at (3, 2) holds 0.123456789, shown with 6 significant digits.
    cv::Mat floats = makeRamp(24, 32, CV_32FC1, -1.0, 1.0);
    floats.at<float>(2, 3) = 0.123456789f;
    pictures.append({QStringLiteral("float.tif"), encoded(".tif", floats), CV_32FC1, QStringLiteral("0.123457")});
    cv::Mat big = floats.clone();
    big.at<float>(2, 3) = 12345678.0f;
    pictures.append({QStringLiteral("float-large.tif"), encoded(".tif", big), CV_32FC1, QStringLiteral("1.23457e+07")});
    pictures.append({QStringLiteral("grey.pfm"), encoded(".pfm", floats), CV_32FC1, QStringLiteral("0.123457")});
    cv::Mat colourFloats(24, 32, CV_32FC3, cv::Scalar(0.25, 0.5, 0.75));
    colourFloats.at<cv::Vec3f>(2, 3) = cv::Vec3f(1.5f, -2.25f, 3e-7f);
    pictures.append(
        {QStringLiteral("colour.pfm"), encoded(".pfm", colourFloats), CV_32FC3, QStringLiteral("1.5,-2.25,3e-07")});
    // 16-bit colour, channels in memory order (blue, green, red, alpha).
    cv::Mat colour16(24, 32, CV_16UC3, cv::Scalar(100, 2000, 30000));
    colour16.at<cv::Vec3w>(2, 3) = cv::Vec3w(1000, 20000, 65535);
    pictures.append(
        {QStringLiteral("colour16.png"), encoded(".png", colour16), CV_16UC3, QStringLiteral("1000,20000,65535")});
    pictures.append(
        {QStringLiteral("colour16.tif"), encoded(".tif", colour16), CV_16UC3, QStringLiteral("1000,20000,65535")});
    cv::Mat alpha16(24, 32, CV_16UC4, cv::Scalar(100, 2000, 30000, 65535));
    alpha16.at<cv::Vec4w>(2, 3) = cv::Vec4w(1000, 20000, 65535, 40000);
    pictures.append(
        {QStringLiteral("alpha16.png"), encoded(".png", alpha16), CV_16UC4, QStringLiteral("1000,20000,65535,40000")});
    // Deep JPEG 2000 (lossless), kept as 16-bit colour; large enough for the coder's levels.
    cv::Mat deep(64, 64, CV_16UC3, cv::Scalar(100, 2000, 3000));
    deep.at<cv::Vec3w>(2, 3) = cv::Vec3w(1000, 2000, 4095);
    pictures.append({QStringLiteral("deep.jp2"), encoded(".jp2", deep), CV_16UC3, QStringLiteral("1000,2000,4095")});
    return pictures;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

bool setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(when, QFileDevice::FileModificationTime);
}

cv::Mat makeRamp(int rows, int cols, int cvType, double from, double to)
{
    cv::Mat row(1, cols, CV_64F);
    for (int x = 0; x < cols; ++x)
        row.at<double>(0, x) = cols > 1 ? from + (to - from) * x / double(cols - 1) : from;
    cv::Mat ramp;
    cv::repeat(row, rows, 1, ramp);
    cv::Mat out;
    ramp.convertTo(out, cvType);
    return out;
}

cv::Mat makeDiscGrid(int rows, int cols, int cvType, int gridRows, int gridCols, double radius, double background,
                     double foreground, double noiseSigma, unsigned seed)
{
    cv::Mat img(rows, cols, CV_32F, cv::Scalar(background));
    const double stepY = double(rows) / gridRows;
    const double stepX = double(cols) / gridCols;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridCols; ++c)
        {
            const cv::Point centre(cvRound(stepX * (c + 0.5)), cvRound(stepY * (r + 0.5)));
            cv::circle(img, centre, cvRound(radius), cv::Scalar(foreground), cv::FILLED, cv::LINE_AA);
        }
    if (noiseSigma > 0)
    {
        cv::RNG rng(seed);
        cv::Mat noise(rows, cols, CV_32F);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, noiseSigma);
        img += noise;
    }
    cv::Mat out;
    img.convertTo(out, cvType);
    return out;
}

bool sameMat(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    if (a.empty())
        return true;
    cv::Mat diff;
    cv::compare(a.reshape(1), b.reshape(1), diff, cv::CMP_NE);
    return cv::countNonZero(diff) == 0;
}
} // namespace ovTest
