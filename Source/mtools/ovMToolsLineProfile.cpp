/*
 * Reads the grey values under a line, thresholds them, collects the sections with their statistics
 * and lays these out as lines, ticks and a graph. The usual path is sample, then analyse on its
 * values, then appendSectionLines with the result and the sample count. The section indices refer
 * to positions in the sample list, so result and count must come from the same samples. No state
 * is kept between calls; the logging category only controls the trace.
 */
#include "mtools/ovMToolsLineProfile.h"

#include <QLoggingCategory>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

// The analysis runs on every pointer move of a dragged line: its trace stays off unless asked for
// (QT_LOGGING_RULES="orvi.mtools.profile.debug=true").
Q_LOGGING_CATEGORY(lcLineProfile, "orvi.mtools.profile", QtWarningMsg)

namespace ovMToolsLineProfile {

namespace {
Statistics statisticsOf(const cv::Mat& row)
{
    Statistics s;
    if (row.empty())
        return s;
    double lo = 0.0;
    double hi = 0.0;
    cv::minMaxLoc(row, &lo, &hi);
    cv::Scalar mean;
    cv::Scalar dev;
    cv::meanStdDev(row, mean, dev);
    s.minimum = static_cast<float>(lo);
    s.maximum = static_cast<float>(hi);
    s.mean = static_cast<float>(mean[0]);
    s.stdDev = static_cast<float>(dev[0]);
    return s;
}
} // namespace

QList<double> sample(const cv::Mat& image, double x0, double y0, double x1, double y1)
{
    QList<double> values;
    if (image.empty() || image.type() != CV_8UC1)
        return values;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return values;
    // Flooring and the range test stay in double, because casting a NaN or a value too large for
    // int is undefined; the casts follow only once both ends are known to be inside.
    const double fx0 = std::floor(x0), fy0 = std::floor(y0), fx1 = std::floor(x1), fy1 = std::floor(y1);
    auto inside = [&image](double x, double y) { return x >= 0 && y >= 0 && x < image.cols && y < image.rows; };
    if (!inside(fx0, fy0) || !inside(fx1, fy1))
        return values;
    const cv::Point a(static_cast<int>(fx0), static_cast<int>(fy0));
    const cv::Point b(static_cast<int>(fx1), static_cast<int>(fy1));
    // The last argument keeps the order from a to b even when the line runs leftwards. An
    // 8-connected line from (0, 0) to (5, 2) gives 6 samples, one per step of the longer axis.
    cv::LineIterator it(image, a, b, 8, false);
    values.reserve(it.count);
    for (int i = 0; i < it.count; ++i, ++it)
        values.append(static_cast<double>(**it));
    qCDebug(lcLineProfile) << "profile :" << a.x << a.y << "," << b.x << b.y << "len =" << values.size();
    return values;
}

Result analyse(const QList<double>& samples, ThresholdMode mode, double manualLevel, bool above)
{
    Result r;
    const int n = samples.size();
    if (n <= 4)
        return r;
    cv::Mat a(1, n, CV_8UC1);
    double lo = 99999.0;
    double hi = 0.0;
    uchar* row = a.ptr<uchar>(0);
    for (int i = 0; i < n; ++i)
    {
        const double v = samples.at(i);
        row[i] = cv::saturate_cast<uchar>(static_cast<int>(v));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The thresholding below works in place on `a`, so the statistics need this copy of the grey
    // values.
    const cv::Mat raw = a.clone();
    const double range = hi - lo;
    if (range == 0.0)
        return r;
    r.analysed = true;
    r.minimum = lo;
    r.maximum = hi;

    // cv::threshold tests for strictly greater, so a sample equal to the level belongs to a
    // section only with the inverted polarity.
    const int polarity = above ? cv::THRESH_BINARY : cv::THRESH_BINARY_INV;
    if (mode == ThresholdMode::Manual)
    {
        r.threshold = manualLevel;
        cv::threshold(a, a, manualLevel, 255, polarity);
        qCDebug(lcLineProfile) << "th =" << manualLevel;
    }
    else if (mode == ThresholdMode::Otsu)
    {
        // The 128 is ignored with THRESH_OTSU; the computed level is the return value.
        r.threshold = cv::threshold(a, a, 128, 255, polarity | cv::THRESH_OTSU);
        qCDebug(lcLineProfile) << "OTSU value =" << r.threshold;
    }

    r.profile = statisticsOf(raw);

    bool opened = false;
    bool closed = false;
    int start = 0;
    int end = 0;
    const uchar* t = a.ptr<uchar>(0);
    // Both neighbours of i are read, hence the bounds 1 and n - 2. Samples 10, 10, 200, 200, 10,
    // 10 with a manual level of 100 become 0, 0, 255, 255, 0, 0: the run opens at i = 2, closes at
    // i = 3 and is stored as (2, 3).
    for (int i = 1; i <= n - 2; ++i)
    {
        if (t[i - 1] == 0 && t[i] == 255)
        {
            start = i;
            opened = true;
        }
        if (i == 1 && t[0] == 255)
        {
            start = 0;
            opened = true;
        }
        if (t[i] == 255 && t[i + 1] == 0)
        {
            end = i;
            closed = true;
        }
        if (i == n - 2 && t[n - 1] == 255)
        {
            end = n - 1;
            closed = true;
        }
        if (opened && closed)
        {
            r.sections.append(qMakePair(start, end));
            // colRange excludes its upper bound, while `end` is the last sample of the section.
            r.sectionStats.append(statisticsOf(raw.colRange(start, end + 1)));
            qCDebug(lcLineProfile) << "section" << r.sections.size() - 1 << ": starti=" << start << ", endi =" << end
                                   << ", len =" << end - start + 1;
            opened = false;
            closed = false;
        }
    }
    return r;
}

// Without samples the smallest value stays above the largest, so their difference is negative and
// unfit as a range for graph.
void valueRange(const QList<double>& samples, double* lo, double* hi)
{
    *lo = 99999.0;
    *hi = 0.0;
    for (double v : samples)
    {
        *lo = std::min(*lo, v);
        *hi = std::max(*hi, v);
    }
}

void appendSectionLines(const Result& result, int count, QPointF p0, QPointF p1, double tickArm, QList<QLineF>* lines,
                        QList<QLineF>* ticks)
{
    const double length = QLineF(p0, p1).length();
    const QPointF direction = length > 0.0 ? (p1 - p0) / length : QPointF();
    for (const QPair<int, int>& run : result.sections)
    {
        // Each sample covers an equal share of the line, so the end uses second + 1. Section (2,
        // 3) of 6 samples on a line of length 12 runs from 4 to 8.
        const QPointF a = p0 + direction * (run.first * length / count);
        const QPointF b = p0 + direction * ((run.second + 1) * length / count);
        const QLineF section(a, b);
        lines->append(section);
        QLineF arm(b, b + QPointF(tickArm, 0.0));
        // setAngle turns the arm around b and keeps its length, so the two turns give the tick's
        // ends on either side.
        arm.setAngle(section.angle() + 90.0);
        const QPointF t1 = arm.p2();
        arm.setAngle(section.angle() - 90.0);
        ticks->append(QLineF(t1, arm.p2()));
    }
}

QPolygonF graph(const QList<double>& samples, double minimum, double range, double left, double baseline, double height)
{
    const int n = samples.size();
    QPolygonF polygon;
    polygon.append(QPointF(left, baseline));
    // Samples stand one unit apart, and larger values get a smaller y. With minimum 10, range 190
    // and height 50, a sample of 200 lies 50 above the baseline. The range must not be 0, as it
    // divides.
    for (int i = 0; i < n; ++i)
        polygon.append(QPointF(left + i, baseline - (samples.at(i) - minimum) * height / range));
    polygon.append(QPointF(left + n - 1, baseline));
    return polygon;
}

} // namespace ovMToolsLineProfile
