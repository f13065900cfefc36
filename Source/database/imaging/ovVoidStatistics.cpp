/*
 * Turns plain lists of numbers into figures for box plots, histograms, axis ticks and summaries.
 * The functions share no state and can be called in any order; those given an empty list return a
 * default-constructed result.
 */
#include "database/imaging/ovVoidStatistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <opencv2/core.hpp>

namespace ovVoidStatistics {

// Quartiles are picked by index from the sorted copy, without interpolation. For 1, 2, 3, 4, 100
// they are 2, 3 and 4, so the fences lie at -1 and 7: minimum is 1, maximum is cut to 7, and 100
// becomes an outlier while remaining the largest.
Box boxOf(std::vector<double> values)
{
    Box box;
    if (values.empty())
        return box;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    box.lowerQuartile = values[n / 4];
    box.median = values[n / 2];
    box.upperQuartile = values[(3 * n) / 4];
    const double iqr = box.upperQuartile - box.lowerQuartile;
    const double lowerFence = box.lowerQuartile - 1.5 * iqr;
    const double upperFence = box.upperQuartile + 1.5 * iqr;
    box.minimum = values.front() > lowerFence ? values.front() : lowerFence;
    box.maximum = upperFence > values.back() ? values.back() : upperFence;
    box.largest = values.back();
    for (double v : values)
        if (v < lowerFence || v > upperFence)
            box.outliers.push_back(v);
    return box;
}

Histogram histogramOf(std::vector<double> values)
{
    Histogram h;
    // NaN would break the ordering std::sort relies on, and infinity could not be converted to an
    // integer below.
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v) || v < 0; }),
                 values.end());
    if (values.empty())
        return h;
    std::sort(values.begin(), values.end());
    const long long bins = std::min<long long>(static_cast<long long>(values.size()), 50);
    const long long top = static_cast<long long>(values.back());
    // Integer division rounds down, and the lower bound of 1 avoids a zero width when the largest
    // value is below the bin count.
    const long long width = std::max<long long>(1, top / bins);
    std::map<long long, int> counts;
    // Pre-filling keeps empty bins in the output; higher keys appear only when a value falls
    // there.
    for (long long k = 1; k < bins; ++k)
        counts[k] = 0;
    // Bins are numbered from 1: with width 2, a value of 5 gives 3.5, hence bin 3, whose centre is
    // 5.
    for (double v : values)
        ++counts[static_cast<long long>(v / static_cast<double>(width) + 1.0)];
    h.width = static_cast<double>(width);
    for (const auto& entry : counts)
    {
        h.centres.push_back((static_cast<double>(entry.first) - 0.5) * h.width);
        h.counts.push_back(entry.second);
        h.maxCount = std::max(h.maxCount, static_cast<double>(entry.second));
    }
    h.xLow = -h.width;
    h.xHigh = static_cast<double>(top) + h.width;
    h.yLow = -std::floor(h.maxCount / 2.0);
    h.yHigh = h.maxCount + 10.0;
    return h;
}

Spread spreadOf(const std::vector<double>& values)
{
    Spread s;
    if (values.empty())
        return s;
    // The matrix header wraps the vector's memory without copying; the const_cast is acceptable
    // because the calls below only read it.
    const cv::Mat column(static_cast<int>(values.size()), 1, CV_64F, const_cast<double*>(values.data()));
    cv::minMaxIdx(column, &s.minimum, &s.maximum);
    cv::Scalar mean, stddev;
    cv::meanStdDev(column, mean, stddev);
    s.mean = mean[0];
    s.stddev = stddev[0];
    return s;
}

// A limit of 0.25 gives 0, 0.1 and 0.2; a negative limit gives no ticks.
std::vector<double> ratioTicks(double limit)
{
    std::vector<double> ticks;
    for (double v = 0.0; v <= limit; v += 0.1)
        ticks.push_back(v);
    return ticks;
}

Totals totalsOf(const std::vector<RoiRatio>& rois)
{
    Totals t;
    if (rois.empty())
        return t;
    // The set collapses repeated IDs: ROIs numbered 1, 1, 2 count as two, while their ratios are
    // averaged over three.
    std::set<int> ids;
    double area = 0.0, diameter = 0.0;
    for (const RoiRatio& roi : rois)
    {
        ids.insert(roi.id);
        area += roi.areaRatio;
        diameter += roi.diameterRatio;
    }
    t.distinctIds = static_cast<int>(ids.size());
    // Averaged over the ROIs that were summed: dividing by the distinct IDs instead would push
    // the mean above the largest ratio (past 100 %) when two ROIs share an ID.
    t.meanAreaRatio = area / static_cast<double>(rois.size());
    t.meanDiameterRatio = diameter / static_cast<double>(rois.size());
    return t;
}

} // namespace ovVoidStatistics
