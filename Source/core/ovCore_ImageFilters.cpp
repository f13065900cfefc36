#include "core/ovCore_ImageFilters.h"

#include "board/engine/imaging/ovGreyTransforms.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ovImageFilters {
namespace {
// Kernels beyond this are refused: a script value of 99999 would otherwise allocate and run
// for minutes on a board image.
constexpr int kMaxKernel = 255;
constexpr int kMaxCurvePoints = 256;

int makeOdd(int v)
{
    return (v % 2 == 0) ? v + 1 : v;
}

bool isIntegerImage(const cv::Mat& m)
{
    const int depth = m.depth();
    return depth == CV_8U || depth == CV_8S || depth == CV_16U || depth == CV_16S || depth == CV_32S;
}
} // namespace

bool contrast(cv::Mat& image, double a, double b)
{
    if (image.empty() || !std::isfinite(a) || !std::isfinite(b))
        return false;
    const int type = image.type();
    if (type != CV_8UC1 && type != CV_8UC3 && type != CV_8UC4 && type != CV_16UC1 && type != CV_16SC1)
        return false;
    // convertTo rounds halves to even and saturates to the type, as the filter is defined.
    const cv::Mat copy = image.clone();
    copy.convertTo(image, -1, a, b);
    return true;
}

QVector<double> splineSecondDerivatives(const QVector<QPointF>& p)
{
    const int n = p.size();
    QVector<double> lower(n, 0.0);
    QVector<double> diag(n, 1.0);
    QVector<double> upper(n, 0.0);
    QVector<double> right(n, 0.0);
    for (int i = 1; i < n - 1; ++i)
    {
        lower[i] = (p[i].x() - p[i - 1].x()) / 6.0;
        diag[i] = (p[i + 1].x() - p[i - 1].x()) / 3.0;
        upper[i] = (p[i + 1].x() - p[i].x()) / 6.0;
        right[i] = (p[i + 1].y() - p[i].y()) / (p[i + 1].x() - p[i].x()) -
                   (p[i].y() - p[i - 1].y()) / (p[i].x() - p[i - 1].x());
    }
    for (int i = 1; i < n; ++i)
    {
        const double f = lower[i] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        right[i] -= f * right[i - 1];
    }
    for (int i = n - 2; i >= 0; --i)
    {
        const double f = upper[i] / diag[i + 1];
        right[i] -= f * right[i + 1];
    }
    QVector<double> y2(n, 0.0);
    for (int i = 0; i < n; ++i)
        y2[i] = right[i] / diag[i];
    return y2;
}

QVector<QPointF> curvePoints(QVector<QPointF> points, int cvType)
{
    QVector<QPointF> curve;
    if (points.isEmpty())
        return curve;
    const double maxv = cvType == CV_16UC1 ? 65535.0 : 255.0;
    for (const QPointF& p : points)
    {
        // Points far outside the grey range would only make the sampling loops endless.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.x() < -maxv || p.x() > 2.0 * maxv)
            return curve;
    }
    std::stable_sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const QVector<double> y2 = splineSecondDerivatives(points);

    for (int x = 0; x < points.first().x(); ++x)
        curve.append(QPointF(x, points.first().y()));
    for (int i = 0; i + 1 < points.size(); ++i)
    {
        const double xc = points[i].x();
        const double yc = points[i].y();
        const double xn = points[i + 1].x();
        const double yn = points[i + 1].y();
        const double h = xn - xc;
        if (!(h > 0.0))
            continue;
        for (int x = static_cast<int>(xc); x < xn; ++x)
        {
            const double t = (x - xc) / h;
            const double s = 1.0 - t;
            double y = s * yc + t * yn + (h * h / 6.0) * ((s * s * s - s) * y2[i] + (t * t * t - t) * y2[i + 1]);
            y = std::min(std::max(y, 0.0), maxv);
            curve.append(QPointF(x, y));
        }
    }
    for (int x = static_cast<int>(points.last().x()); x < maxv; ++x)
        curve.append(QPointF(x, points.last().y()));
    return curve;
}

bool curves(const cv::Mat& source, cv::Mat& destination, const QVector<QPointF>& points)
{
    if (points.size() < 2 || source.empty())
        return false;
    const int depth = source.depth();
    if (depth != CV_8U && depth != CV_16U)
        return false;
    if (depth == CV_16U && source.channels() != 1)
        return false;
    for (int i = 0; i < points.size(); ++i)
        for (int j = i + 1; j < points.size(); ++j)
            if (points[i].x() == points[j].x())
                return false; // two outputs for one input: no curve
    const QVector<QPointF> samples = curvePoints(points, source.type());
    const int n = samples.size();
    if (n == 0)
        return false;

    cv::Mat result = source.clone();
    if (depth == CV_8U)
    {
        cv::Mat table(1, 256, CV_8U);
        for (int i = 0; i < 256; ++i)
        {
            const double y = std::trunc(samples[static_cast<int>(static_cast<qint64>(i) * n / 256)].y());
            table.at<uchar>(i) = static_cast<uchar>(std::min(std::max(y, 0.0), 255.0));
        }
        cv::LUT(source, table, result);
    }
    else
    {
        std::vector<ushort> table(65536);
        for (int i = 0; i < 65536; ++i)
        {
            const double y = std::trunc(samples[static_cast<int>(static_cast<qint64>(i) * n / 65536)].y());
            table[static_cast<size_t>(i)] = static_cast<ushort>(std::min(std::max(y, 0.0), 65535.0));
        }
        for (int r = 0; r < result.rows; ++r)
        {
            ushort* p = result.ptr<ushort>(r);
            for (int c = 0; c < result.cols; ++c)
                p[c] = table[p[c]];
        }
    }
    destination = result;
    return true;
}

bool edgeDetection(const cv::Mat& source, cv::Mat& destination, int low, int high)
{
    if (source.empty())
        return false;
    cv::Mat input = source;
    if (source.depth() == CV_16U || source.depth() == CV_16S)
        source.convertTo(input, CV_8U);
    if (input.depth() != CV_8U)
        return false;
    cv::Mat edges;
    cv::Canny(input, edges, low, high, 3, false);
    destination = edges;
    return true;
}

bool gaussianBlur(const cv::Mat& source, cv::Mat& destination, int size, int sigma)
{
    if (source.empty() || size < 0 || sigma < 0 || size > kMaxKernel || sigma > kMaxKernel)
        return false;
    const int k = makeOdd(size);
    cv::GaussianBlur(source, destination, cv::Size(k, k), makeOdd(sigma), 0);
    return true;
}

bool invert(const cv::Mat& source, cv::Mat& destination)
{
    if (source.empty() || !isIntegerImage(source))
        return false;
    cv::bitwise_not(source, destination);
    return true;
}

bool sharpen(const cv::Mat& source, cv::Mat& destination, double amount, double radius, int threshold)
{
    if (source.empty() || !std::isfinite(amount) || !std::isfinite(radius) || !(radius > 0.0) || threshold < 0)
        return false;
    cv::Mat blurred;
    cv::GaussianBlur(source, blurred, cv::Size(0, 0), radius, radius);
    cv::Mat result;
    cv::addWeighted(source, 1.0 + amount, blurred, -amount, 0.0, result, source.depth());
    if (threshold > 0)
    {
        cv::Mat difference;
        cv::absdiff(source, blurred, difference);
        cv::Mat flat;
        cv::compare(difference, cv::Scalar::all(threshold), flat, cv::CMP_LT);
        if (flat.channels() > 1)
        {
            std::vector<cv::Mat> planes;
            cv::split(flat, planes);
            flat = planes[0];
            for (size_t i = 1; i < planes.size(); ++i)
                cv::bitwise_and(flat, planes[i], flat);
        }
        source.copyTo(result, flat);
    }
    destination = result;
    return true;
}

bool threshold(const cv::Mat& source, cv::Mat& destination, int value, int maximum, int type)
{
    if (source.empty())
        return false;
    if (type != cv::THRESH_BINARY && type != cv::THRESH_BINARY_INV && type != cv::THRESH_TOZERO &&
        type != cv::THRESH_TOZERO_INV)
        return false;
    cv::threshold(source, destination, value, maximum, type);
    return true;
}

bool rotate(cv::Mat& image, int angle)
{
    if (image.empty())
        return false;
    const cv::Point2f centre(static_cast<float>(image.cols / 2), static_cast<float>(image.rows / 2));
    const cv::Mat m = cv::getRotationMatrix2D(centre, -static_cast<double>(angle % 360), 1.0);
    cv::Mat rotated;
    cv::warpAffine(image, rotated, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    image = rotated;
    return true;
}

bool smooth(cv::Mat& image, int size, int sigma)
{
    if (image.empty() || size < 0 || sigma < 0 || size > kMaxKernel || sigma > kMaxKernel)
        return false;
    const int k = makeOdd(size);
    cv::GaussianBlur(image, image, cv::Size(k, k), makeOdd(sigma), 0);
    return true;
}

namespace {
int toInt(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? v : 0;
}

double toReal(const QString& s)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

bool within(double v, double lo, double hi)
{
    return std::isfinite(v) && v >= lo && v <= hi;
}

enum class LineResult
{
    Skipped, // not a filter line of the script: silently ignored
    Applied,
    Refused
};

LineResult runLine(cv::Mat& m, const QStringList& t, QString& reason)
{
    const QString& name = t.first();
    const int n = t.size();
    if (name == QLatin1String("Rotate") && n == 2)
    {
        reason = QStringLiteral("the image cannot be rotated");
        return rotate(m, toInt(t[1])) ? LineResult::Applied : LineResult::Refused;
    }
    if ((name == QLatin1String("Smooth") || name == QLatin1String("GaussianBlur")) && n == 3)
    {
        const int size = toInt(t[1]);
        const int sigma = toInt(t[2]);
        if (!within(size, 0, kMaxKernel) || !within(sigma, 0, kMaxKernel))
        {
            reason = QStringLiteral("kernel size and sigma must lie between 0 and %1").arg(kMaxKernel);
            return LineResult::Refused;
        }
        const bool done = name == QLatin1String("Smooth") ? smooth(m, size, sigma) : gaussianBlur(m, m, size, sigma);
        reason = QStringLiteral("the image cannot be blurred");
        return done ? LineResult::Applied : LineResult::Refused;
    }
    if (name.compare(QLatin1String("Curves"), Qt::CaseInsensitive) == 0 && n >= 2)
    {
        if (t[1].isEmpty())
            return LineResult::Skipped;
        const QStringList numbers = t[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (numbers.size() % 2 != 0)
            return LineResult::Skipped;
        if (numbers.size() / 2 > kMaxCurvePoints)
        {
            reason = QStringLiteral("more than %1 curve points").arg(kMaxCurvePoints);
            return LineResult::Refused;
        }
        QVector<QPointF> points;
        for (int i = 0; i + 1 < numbers.size(); i += 2)
        {
            const double x = toReal(numbers[i]);
            const double y = toReal(numbers[i + 1]);
            if (!within(x, 0, 65535) || !within(y, 0, 65535))
            {
                reason = QStringLiteral("curve points must lie between 0 and 65535");
                return LineResult::Refused;
            }
            points.append(QPointF(x, y));
        }
        reason = QStringLiteral("the curve cannot be applied to this image");
        return curves(m, m, points) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Invert"))
    {
        reason = QStringLiteral("only integer images can be inverted");
        return invert(m, m) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Contrast") && n == 3)
    {
        const double a = toReal(t[1]);
        const double b = toReal(t[2]);
        if (!within(a, -1000, 1000) || !within(b, -1e6, 1e6))
        {
            reason = QStringLiteral("contrast factor or offset out of range");
            return LineResult::Refused;
        }
        reason = QStringLiteral("contrast does not take this image type");
        return contrast(m, a, b) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Threshold") && n == 4)
    {
        const int value = toInt(t[1]);
        const int maximum = toInt(t[2]);
        const int type = toInt(t[3]);
        if (!within(value, -32768, 65535) || !within(maximum, -32768, 65535))
        {
            reason = QStringLiteral("threshold values out of range");
            return LineResult::Refused;
        }
        reason = QStringLiteral("threshold type %1 is not one of 0, 1, 3 and 4").arg(type);
        return threshold(m, m, value, maximum, type) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Sharpen") && n == 4)
    {
        const double amount = toReal(t[1]);
        const double radius = toReal(t[2]);
        const int limit = toInt(t[3]);
        if (!within(amount, -100, 100) || !(radius > 0.0) || !within(radius, 0, 100) || !within(limit, 0, 65535))
        {
            reason = QStringLiteral("sharpen amount, radius or threshold out of range");
            return LineResult::Refused;
        }
        reason = QStringLiteral("the image cannot be sharpened");
        return sharpen(m, m, amount, radius, limit) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("EdgeDetection") && n == 3)
    {
        const int low = toInt(t[1]);
        const int high = toInt(t[2]);
        if (!within(low, 0, 1000000) || !within(high, 0, 1000000))
        {
            reason = QStringLiteral("edge thresholds out of range");
            return LineResult::Refused;
        }
        reason = QStringLiteral("edges cannot be found on this image type");
        return edgeDetection(m, m, low, high) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Gamma") && n == 2)
    {
        const bool automatic = t[1] == QLatin1String("auto");
        double gamma = automatic ? 1.0 : toReal(t[1]);
        if (!automatic && !(gamma > 0.0 && gamma <= 20.0))
        {
            reason = QStringLiteral("gamma must lie above 0 and at most 20");
            return LineResult::Refused;
        }
        reason = QStringLiteral("gamma does not take this image type");
        return autoGammaCorrect(m, m, gamma, automatic) ? LineResult::Applied : LineResult::Refused;
    }
    return LineResult::Skipped;
}
} // namespace

ScriptReport runScript(cv::Mat& pixels, const QString& script)
{
    ScriptReport report;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines)
    {
        if (line.isEmpty())
            continue;
        const QStringList tokens = line.split(QLatin1Char(' '));
        QString reason;
        LineResult result = LineResult::Skipped;
        // Each line stands alone: a filter that OpenCV refuses costs that line, never the run.
        cv::Mat before = pixels;
        try
        {
            result = runLine(pixels, tokens, reason);
        }
        catch (const cv::Exception& e)
        {
            pixels = before;
            result = LineResult::Refused;
            reason = QString::fromStdString(e.err);
        }
        if (result == LineResult::Applied)
            ++report.applied;
        else if (result == LineResult::Refused)
            report.refused.append(QStringLiteral("%1 (%2)").arg(line, reason));
    }
    return report;
}
} // namespace ovImageFilters
