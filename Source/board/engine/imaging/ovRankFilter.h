// Rank filters over a digital disc: minimum, maximum, mean, variance, median, outlier
// removal, opening and closing. The disc slides along each row and its statistics are
// updated from the points that enter and leave, so the cost per pixel grows with the
// radius, not with the disc's area.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <vector>

class ovRankFilter
{
public:
    enum FilterType
    {
        Mean = 0,
        Minimum = 1,
        Maximum = 2,
        Variance = 3,
        Median = 4,
        Outliers = 5,
        Open = 8,
        Close = 9
    };

    // Radii beyond this are refused; they would only come from a damaged parameter and
    // would make the row cache as large as the image many times over.
    static constexpr double MaximumRadius = 1000.0;

    // Filters a single-channel 8-bit, 16-bit or float image in place. which-outliers and
    // threshold matter only for Outliers (1: dark outliers, otherwise bright ones).
    // Returns false, leaving the image untouched, for another image type, a radius that is
    // not finite or above MaximumRadius, or an unknown filter type. Other headers of the same
    // pixels and regions of a larger image see the result; a header that alone owns its whole
    // buffer may instead be handed a new buffer holding it, so pointers taken into the pixels
    // before the call are not to be used after it.
    bool rank(cv::Mat& image, double radius, int filterType, int whichOutliers = 0, float threshold = 50.0f);

    // Row extents of the disc for a radius: (-dx, +dx) for dy = -R..R, then the point
    // count N and R.
    static std::vector<int> makeKernel(double radius);

    // Receives one row of disc means and, when asked for, variances (otherwise null). It is
    // called once per image row, from several threads at once for different rows.
    using MomentRows = std::function<void(int y, const float* mean, const float* variance)>;

    // Mean and variance over the disc of an 8-bit single-channel image whose pixel value g
    // stands for lut[g] (256 floats), without building the float image: the values are those
    // rank() gives with Mean and Variance on the image converted through the table. Returns
    // false, calling nothing, for another image type or a radius rank() refuses.
    static bool discMoments(const cv::Mat& image, double radius, const float* lut, bool withVariance,
                            const MomentRows& rowOut);

    // Disc sums of the grey levels and of their squares of an 8-bit single-channel image, exact
    // in 32 bits, one row at a time (from several threads at once, for different rows); `points`
    // receives the disc's point count. False, calling nothing, for another image type, a radius
    // rank() refuses or a disc too large for 32-bit sums of squares.
    using LevelSumRows = std::function<void(int y, const uint32_t* sums, const uint32_t* squares)>;
    static bool discLevelSums(const cv::Mat& image, double radius, const LevelSumRows& rowOut, int* points = nullptr);

    // Whether discMoments forms its values from exact sums for this image, radius and table;
    // then discMomentsAt gives discMoments' mean and variance of the one pixel (x, y), to the bit.
    static bool discMomentsExact(const cv::Mat& image, double radius, const float* lut, bool withVariance);
    static void discMomentsAt(const cv::Mat& image, const std::vector<int>& kernel, const float* lut, int x, int y,
                              float& mean, float& variance);

private:
    void filterPass(cv::Mat& image, const std::vector<int>& kernel, int filterType, float sign);

    double m_threshold = 50.0;
};
