// Kuwahara smoothing of 8-bit single-channel images: each pixel takes the mean of the one of
// its four quadrant windows whose grey values spread least. Window statistics come from
// sliding integer sums, so the cost hardly depends on the window size; windows up to 8 wide
// take an integer path that makes the same choices as the float statistics.
#pragma once

#include <opencv2/core.hpp>

class ovKuwaharaFilter
{
public:
    // Filters the image in place with window size a (quadrant side (a + 1) / 2). Any image
    // that is not 8-bit single-channel, or a size below 1, leaves the image unchanged.
    ovKuwaharaFilter(cv::Mat& image, int windowSize);

    bool isApplied() const { return m_applied; }

    static bool apply(cv::Mat& image, int windowSize);
    // The same from `source` into `target` (made the source's size); a target that shares the
    // source's memory is filtered as in place. False, leaving the target untouched, for a
    // source that is not 8-bit single-channel or a size below 1.
    static bool apply(const cv::Mat& source, cv::Mat& target, int windowSize);

private:
    bool m_applied = false;
};
