// Void measurement and judgement: the void pixels of one ROI (or one ball of a BGA robot) are
// split into 8-connected voids, each void is measured (area, width, height, diameter), the
// void filter and the user's erase marks drop some, and the ROI is judged against its NG
// conditions. Every ratio is compared with its bound in double precision, unrounded, and every
// bound includes its end value.
#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <string>
#include <vector>

// The nine criteria, in the order of the condition records.
enum ovVoidCriterion
{
    VoidWidth = 0,
    VoidHeight,
    VoidArea,
    VoidDiameter,
    VoidCount,
    LargestAreaRatio,
    LargestDiameterRatio,
    TotalAreaRatio,
    DiameterRatio,
    VoidCriterionCount
};

// What a void's NG text holds, in the order the judgement appends them.
enum ovVoidNgMark
{
    MarkWidth = 0,
    MarkHeight,
    MarkArea,
    MarkDiameter,
    MarkLargestArea,
    MarkLargestDiameter
};

// One side of a range; an open side accepts every value.
struct ovVoidBound
{
    bool open = true;
    double value = 0.0;

    static ovVoidBound at(double v) { return ovVoidBound{false, v}; }
};

// A checked range of the single-condition form: both sides inclusive.
struct ovVoidRange
{
    bool use = false;
    ovVoidBound lower;
    ovVoidBound upper;

    bool contains(double v) const { return (lower.open || lower.value <= v) && (upper.open || upper.value >= v); }
};

// The single condition of an ROI without a condition list. Ratios are in percent.
struct ovVoidLegacyCondition
{
    ovVoidRange width;
    ovVoidRange height;
    ovVoidRange area;
    ovVoidRange diameter;
    bool useCount = false;
    int countMin = 0;
    int countMax = 0;
    ovVoidRange totalRatio;
    ovVoidRange diameterRatio;
    ovVoidRange largestAreaRatio;
    ovVoidRange largestDiameterRatio;
};

// One record of an ROI's condition list: per criterion a use flag and bounds, -1 for an open side.
struct ovVoidCondition
{
    std::array<bool, VoidCriterionCount> use{};
    std::array<double, VoidCriterionCount> lower{};
    std::array<double, VoidCriterionCount> upper{};

    bool contains(int criterion, double v) const
    {
        const double lo = lower[static_cast<size_t>(criterion)];
        const double hi = upper[static_cast<size_t>(criterion)];
        return (lo == -1.0 || lo <= v) && (hi == -1.0 || hi >= v);
    }
};

struct ovVoidJudgeParameters
{
    // The void size filter in square pixels: a void larger than the maximum or smaller than
    // the minimum is dropped (a void equal to a bound stays).
    bool filterEnabled = false;
    ovVoidBound filterMin;
    ovVoidBound filterMax;
    // Image positions the user erased voids at: a void whose rectangle (borders included)
    // holds one of them is dropped.
    std::vector<cv::Point2d> removedPoints;
    // Above 0: judged against the condition list (as many records as it has, at most this
    // many); 0: against the single condition; below 0: nothing is judged and the ROI is GOOD.
    int conditionCount = 0;
    std::vector<ovVoidCondition> conditions;
    ovVoidLegacyCondition legacy;
};

// One void as measured and judged. Rectangle in image pixels.
struct ovVoidFound
{
    int number = 0;
    double area = 0.0;
    int width = 0;
    int height = 0;
    float diameter = 0.0f; // ceil of twice the radius of the smallest enclosing circle
    double areaRatio = 0.0;
    bool hasDiameterRatio = false;
    double diameterRatio = 0.0;
    cv::Rect rect;
    std::vector<ovVoidNgMark> marks; // the NG text, in order
    bool ng = false;
    // 8-bit picture of the rectangle: 255 on the void's pixels when NG, else 128; 0 elsewhere.
    cv::Mat mask;
};

struct ovVoidJudgement
{
    bool defective = false;
    std::vector<ovVoidFound> voids;
    double roiArea = 0.0;
    double roiDiameter = 0.0;
    int count = 0;
    double totalArea = 0.0;     // sum of the areas
    double totalDiameter = 0.0; // sum of the diameters
    double totalRatio = 0.0;    // sum of areas / ROI area (fraction)
    double diameterRatio = 0.0; // sum of diameters / ROI diameter (fraction)
    double largestAreaRatio = 0.0;
    double largestDiameterRatio = 0.0;
    double largestArea = 0.0;     // square pixels
    double largestDiameter = 0.0; // pixels
    // What the judgement appends to the ROI's condition results, in order.
    std::vector<bool> conditionResults;
    // Per judged condition record, which criteria matched (made the ROI NG).
    std::vector<std::array<bool, VoidCriterionCount>> matches;
};

// A region of a binary picture: its pixels (picture coordinates) in row-by-row order.
struct ovVoidRegion
{
    cv::Rect box;
    int first = 0; // index of its first pixel in ovVoidRegions::pixels
    int count = 0;
};

struct ovVoidRegions
{
    std::vector<ovVoidRegion> regions; // in the order a row-by-row scan meets their first pixel
    std::vector<cv::Point> pixels;
};

namespace ovVoidJudge {
enum class Status
{
    Ok,
    BadInput // not an 8-bit single-channel picture
};

// Labels the 8-connected regions of pixels whose value is exactly 1 (other values never start
// or join a region).
[[nodiscard]] Status labelRegions(const cv::Mat& binary, ovVoidRegions& out);

// Measures and judges the void picture (8-bit, 1 on void pixels) whose pixel (0, 0) is image
// pixel `origin`. `roiArea` and `roiDiameter` are the ROI's (the ball's area when a ball is
// judged); the voids are numbered from `firstNumber`. Ratios of an ROI of area 0 or diameter 0
// are 0, never undefined.
[[nodiscard]] Status measureAndJudge(const cv::Mat& voids, cv::Point origin, double roiArea, double roiDiameter,
                                     int firstNumber, const ovVoidJudgeParameters& parameters, ovVoidJudgement& out);

// The developer lines of a judgement ("count : 3", ...) for the diagnostics trace.
std::string describe(const ovVoidJudgement& judgement);
} // namespace ovVoidJudge
