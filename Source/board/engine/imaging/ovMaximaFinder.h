// Local maxima of a float image that stand out from their surroundings by more than a
// tolerance (prominence), one point per maximum; maxima whose region touches the image
// border are left out.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

class ovMaximaFinder
{
public:
    // Column and row of each maximum, highest first. The image (single-channel 32-bit
    // float) is not changed; any other image gives an empty list.
    std::vector<cv::Point2f> findMaxima(const cv::Mat& image, int tolerance);
};
