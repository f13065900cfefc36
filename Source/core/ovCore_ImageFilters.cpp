/*
 * Runs a text script of image filters over a matrix, one filter per line, and offers the same
 * filters as single functions. runScript splits the script into lines and tokens, runLine picks
 * the filter and checks its numbers, and the filter function changes the matrix in place, so each
 * line works on the result of the lines before it. Most filters only convert Qt types and reduce
 * the imaging layer's status to a bool, while rotate and smooth call OpenCV directly. The outcome
 * is a report with the number of applied lines and the text of the refused ones.
 */
#include "core/ovCore_ImageFilters.h"

#include "board/engine/imaging/ovGreyTransforms.h"
#include "filters/imaging/ovFilterOps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ovImageFilters {
namespace {
// Kernels beyond this are refused: a script value of 99999 would otherwise allocate and run
// for minutes on a board image.
constexpr int kMaxKernel = ovFilterOps::kMaxKernel;
// Counts points, not numbers: a Curves line with 512 numbers is accepted, one with 514 makes 257
// points and is refused.
constexpr int kMaxCurvePoints = 256;

// OpenCV's Gaussian blur takes only odd kernel sizes. An even value goes up by one (0 to 1, 4 to
// 5) and an odd one stays.
int makeOdd(int v)
{
    return (v % 2 == 0) ? v + 1 : v;
}

bool ok(ovFilterOps::Status s)
{
    return s == ovFilterOps::Status::Ok;
}

std::vector<cv::Point2d> toPoints(const QVector<QPointF>& points)
{
    std::vector<cv::Point2d> out;
    out.reserve(static_cast<size_t>(points.size()));
    for (const QPointF& p : points)
        out.emplace_back(p.x(), p.y());
    return out;
}
} // namespace

// The pixel work lives in the imaging layer (filters/imaging/ovFilterOps.h), shared with the
// filter tab, the older filter manager and the filters dock; these wrappers keep the script's
// Qt-typed interface.
bool contrast(cv::Mat& image, double a, double b)
{
    return ok(ovFilterOps::contrast(image, image, a, b));
}

QVector<double> splineSecondDerivatives(const QVector<QPointF>& sorted)
{
    const std::vector<double> y2 = ovFilterOps::splineSecondDerivatives(toPoints(sorted));
    return QVector<double>(y2.begin(), y2.end());
}

QVector<QPointF> curvePoints(QVector<QPointF> points, int cvType)
{
    QVector<QPointF> curve;
    for (const cv::Point2d& p : ovFilterOps::curvePoints(toPoints(points), cvType))
        curve.append(QPointF(p.x, p.y));
    return curve;
}

bool curves(const cv::Mat& source, cv::Mat& destination, const QVector<QPointF>& points)
{
    return ok(ovFilterOps::curves(source, destination, toPoints(points)));
}

bool edgeDetection(const cv::Mat& source, cv::Mat& destination, int low, int high)
{
    return ok(ovFilterOps::edgeDetection(source, destination, low, high));
}

bool gaussianBlur(const cv::Mat& source, cv::Mat& destination, int size, int sigma)
{
    return ok(ovFilterOps::gaussianBlur(source, destination, size, sigma));
}

bool invert(const cv::Mat& source, cv::Mat& destination)
{
    return ok(ovFilterOps::invert(source, destination));
}

bool sharpen(const cv::Mat& source, cv::Mat& destination, double amount, double radius, int threshold)
{
    return ok(ovFilterOps::sharpen(source, destination, amount, radius, threshold));
}

bool threshold(const cv::Mat& source, cv::Mat& destination, int value, int maximum, int type)
{
    return ok(ovFilterOps::threshold(source, destination, value, maximum, type));
}

// The angle is in degrees and turns the picture clockwise: OpenCV counts positive angles
// counter-clockwise, hence the minus sign. Whole turns drop out first, so 450 becomes 90 and is
// passed as -90.
bool rotate(cv::Mat& image, int angle)
{
    if (image.empty())
        return false;
    const cv::Point2f centre(static_cast<float>(image.cols / 2), static_cast<float>(image.rows / 2));
    const cv::Mat m = cv::getRotationMatrix2D(centre, -static_cast<double>(angle % 360), 1.0);
    cv::Mat rotated;
    // The output keeps the input's size, so corners turned beyond the frame are cut off and the
    // uncovered areas become 0. The warp needs a separate destination, which then replaces the
    // caller's matrix.
    cv::warpAffine(image, rotated, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    image = rotated;
    return true;
}

// Both numbers are made odd, the sigma too: size 4 and sigma 2 blur with a 5 x 5 kernel and sigma
// 3. A sigma of 0 therefore becomes 1 and does not reach OpenCV as 0, which would make it derive
// the sigma from the kernel size. The last argument, 0, makes the vertical sigma equal to the
// horizontal one.
bool smooth(cv::Mat& image, int size, int sigma)
{
    if (image.empty() || size < 0 || sigma < 0 || size > kMaxKernel || sigma > kMaxKernel)
        return false;
    const int k = makeOdd(size);
    cv::GaussianBlur(image, image, cv::Size(k, k), makeOdd(sigma), 0);
    return true;
}

namespace {
// Text that is not a whole decimal number, such as "abc" or "12.5", counts as 0 and then has to
// pass the range check of its filter like a written 0.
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

// Decides what runScript reports: an applied line is counted, a refused one is listed with its
// reason.
enum class LineResult
{
    Skipped, // not a filter line of the script: silently ignored
    Applied,
    Refused
};

// The first token selects the filter, case-sensitively except for Curves, and the token count must
// match exactly except for Curves and Invert, which tolerate extra tokens. Tokens are split at
// single spaces, so two spaces in "Rotate  90" make three tokens and the line is skipped. The list
// must hold at least one token. `reason` is often set before the filter runs, so it means
// something only when the result is Refused.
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
        // The list holds x and y in turn: "0,0,128,140,255,255" gives the points (0,0), (128,140)
        // and (255,255). Empty entries are dropped before counting, and an odd count skips the
        // line without a report. Only the token after the name is read, so a space inside the list
        // ends it.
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
            // The curve editor records its end points half a unit outside the grey range
            // (-0.5 for the left edge), so a small margin around it is accepted.
            if (!within(x, -1, 65536) || !within(y, -1, 65536))
            {
                reason = QStringLiteral("curve points must lie between -1 and 65536");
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
        // The type is not checked beforehand; the imaging layer's status decides, and this text is
        // used if it refuses.
        reason = QStringLiteral("threshold type %1 is not one of 0, 1, 3 and 4").arg(type);
        return threshold(m, m, value, maximum, type) ? LineResult::Applied : LineResult::Refused;
    }
    if (name == QLatin1String("Sharpen") && n == 4)
    {
        const double amount = toReal(t[1]);
        const double radius = toReal(t[2]);
        const int limit = toInt(t[3]);
        // The separate test on the radius excludes 0, which the inclusive range check alone would
        // let through.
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
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too. Unreadable text counts as 0 and is refused as well, while "auto" bypasses
        // the check and starts from 1.0.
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

// For the lines "Rotate 90", "Foo 1" and "Gamma 0" on a non-empty image, the report has one
// applied line and one refused entry, "Gamma 0 (gamma must lie above 0 and at most 20)"; "Foo 1"
// leaves no trace in it.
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
            // err is OpenCV's bare description, without the source position that what() adds.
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
