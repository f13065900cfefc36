#include "ovTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
