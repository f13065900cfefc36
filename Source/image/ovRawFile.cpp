/*
 * Reads headerless samples into a matrix, sized either by the file's name or by the caller. Both
 * readers get the byte count from expectedBytes, where 0 means a refused size, hold it against the
 * file's length, and only then allocate and fill through readInto. The caller's matrix is assigned
 * last, so with any status but Ok it stays as it was.
 */
#include "image/ovRawFile.h"
#include "platform/ovRegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ovRawFile {
namespace {
// A read may give fewer bytes than asked, hence the loop; 0 (end of file) or -1 (error) before the
// count is reached is a failure. `pixels` must be one continuous block of at least `bytes` bytes.
bool readInto(QFile& file, cv::Mat& pixels, qint64 bytes)
{
    char* dst = reinterpret_cast<char*>(pixels.data);
    qint64 done = 0;
    while (done < bytes)
    {
        const qint64 got = file.read(dst + done, bytes - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool validDimensions(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension;
}
} // namespace

bool sizeFromName(const QString& path, int& width, int& height)
{
    // "a_b_640x480.raw" gives three parts and 640 by 480; "a_640x480.raw" gives only two and is
    // refused.
    const QStringList parts = QFileInfo(path).completeBaseName().split(QLatin1Char('_'));
    if (parts.size() <= 2)
        return false;
    const QStringList wh = parts.last().split(QLatin1Char('x'));
    if (wh.size() != 2)
        return false;
    bool okW = false, okH = false;
    const qulonglong w = wh[0].toULongLong(&okW);
    const qulonglong h = wh[1].toULongLong(&okH);
    // A part that is no number counts as 0, and 0 gives no image.
    width = okW && w <= static_cast<qulonglong>(kMaxDimension) ? static_cast<int>(w) : (okW ? kMaxDimension + 1 : 0);
    // A number past the limit becomes kMaxDimension + 1, not a value cut to int: 70000 gives
    // 65536, which expectedBytes then refuses.
    height = okH && h <= static_cast<qulonglong>(kMaxDimension) ? static_cast<int>(h) : (okH ? kMaxDimension + 1 : 0);
    return true;
}

qint64 expectedBytes(int width, int height, int typeIndex)
{
    if (!validDimensions(width, height) || (typeIndex != 0 && typeIndex != 1))
        return 0;
    return static_cast<qint64>(width) * static_cast<qint64>(height) * (typeIndex == 1 ? 2 : 1);
}

Status readNamed(const QString& path, cv::Mat& pixels, QString* error)
{
    QFile file;
    if (!ovRegularFile::open(file, path))
    {
        if (error)
            *error = QStringLiteral("cannot open");
        return CannotOpen;
    }
    int width = 0, height = 0;
    if (!sizeFromName(path, width, height))
        return BadName;
    const qint64 bytes = expectedBytes(width, height, 1);
    if (bytes == 0)
        return BadDimensions;
    if (file.size() < bytes)
        return SizeMismatch;
    cv::Mat out(height, width, CV_16UC1);
    if (!readInto(file, out, bytes))
        return ReadError;
    pixels = out;
    return Ok;
}

Status readSized(const QString& path, int width, int height, int typeIndex, cv::Mat& pixels)
{
    const qint64 bytes = expectedBytes(width, height, typeIndex);
    if (bytes == 0)
        return BadDimensions;
    QFile file;
    if (!ovRegularFile::open(file, path))
        return CannotOpen;
    if (file.size() != bytes)
        return SizeMismatch;
    cv::Mat out = cv::Mat::zeros(height, width, typeIndex == 1 ? CV_16UC1 : CV_8UC1);
    if (!readInto(file, out, bytes))
        return ReadError;
    pixels = out;
    return Ok;
}
} // namespace ovRawFile
