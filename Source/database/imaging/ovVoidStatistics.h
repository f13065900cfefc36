#pragma once

#include <vector>

// Figures the void statistics dock draws and writes, computed from the void sizes and ratios
// that void inspection leaves on the ROIs. Sizes are taken as stored (pixels, square pixels).
namespace ovVoidStatistics {

// Five-number summary of one ROI's void sizes with Tukey fences at 1.5 IQR. Quartiles are
// taken at index n/4, n/2 and 3n/4 of the sorted values, without interpolation, so a box
// always sits on measured sizes. Whiskers end at the extreme value inside the fences, or at
// the fence itself; everything beyond a fence is an outlier. No values: all zero.
struct Box
{
    double minimum = 0.0;
    double lowerQuartile = 0.0;
    double median = 0.0;
    double upperQuartile = 0.0;
    double maximum = 0.0;
    double largest = 0.0;         // the largest value itself, for the chart's range
    std::vector<double> outliers; // ascending
};
[[nodiscard]] Box boxOf(std::vector<double> values);

// Histogram of void sizes. With n values there are min(n, 50) bins of integer width
// w = max(1, trunc(largest) / bins); bin k (k >= 1) counts the values in [(k-1)w, kw).
// Each bar is centred on its own bin, (k - 0.5)w, so a bar of width w covers exactly the sizes it
// counts; empty bins up to the last nominal one are kept as zero bars.
struct Histogram
{
    double width = 0.0;
    std::vector<double> centres;
    std::vector<double> counts;
    double maxCount = 0.0;
    double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    bool empty() const { return centres.empty(); }
};
[[nodiscard]] Histogram histogramOf(std::vector<double> values);

// Minimum, maximum, mean and population standard deviation; all zero without values.
struct Spread
{
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double stddev = 0.0;
};
[[nodiscard]] Spread spreadOf(const std::vector<double>& values);

// Tick positions of a ratio axis: 0, 0.1, 0.2 ... while not above `limit`.
[[nodiscard]] std::vector<double> ratioTicks(double limit);

// The inspected ROIs of one image with their area and diameter ratios (fractions of 1).
struct RoiRatio
{
    int id = 0;
    double areaRatio = 0.0;
    double diameterRatio = 0.0;
};
struct Totals
{
    int distinctIds = 0;        // ROIs counted once per ID
    double meanAreaRatio = 0.0; // mean over every inspected ROI, duplicates of an ID included
    double meanDiameterRatio = 0.0;
};
[[nodiscard]] Totals totalsOf(const std::vector<RoiRatio>& rois);

} // namespace ovVoidStatistics
