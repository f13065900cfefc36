// The outline of the object inside a box of a grey image: the box is smoothed, thresholded
// at Huang's fuzzy threshold of its darker grey levels plus an offset, the largest edge contour
// of the result is approximated by a polygon. The automatic rectangle keeps that polygon as
// the region that void inspection and the robots look at.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

struct ovObjectOutlineParams
{
    // Added to the automatic threshold.
    int thresholdOffset = 0;
    // Grey levels 0 .. rangeMax - 1 take part in choosing the threshold, so bright pixels do
    // not; values outside 1 .. 256 are clamped.
    int rangeMax = 200;
};

struct ovObjectOutlineResult
{
    // Closed polygon (the first point repeated at the end) in image pixel coordinates.
    std::vector<cv::Point> outline;
    // The box actually searched after clipping to the image.
    cv::Rect box;
    int threshold = 0;
};

enum class ovObjectOutlineStatus
{
    Ok,
    BadImage, // not 8-bit single-channel, or empty
    TooSmall, // the box, clipped to the image, is 4 pixels or less in a direction, or empty
    NotFound  // no contour, or one that approximates to 3 points or fewer
};

// `box` is in image coordinates (doubles, as a tool's rectangle is); it is clipped to the image
// with the right and bottom sides kept one pixel inside the image. On any status but Ok the
// result's outline is left empty.
[[nodiscard]] ovObjectOutlineStatus ovFitObjectOutline(const cv::Mat& image, const cv::Rect2d& box,
                                                       const ovObjectOutlineParams& params,
                                                       ovObjectOutlineResult& result);
