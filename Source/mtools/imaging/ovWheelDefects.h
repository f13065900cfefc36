// Flaws inside a polygon of a wheel's X-ray image: pixels whose grey value, after blurring and
// rolling-ball background subtraction, lies between two thresholds, away from the strong edges
// of the part. The wheel polygon tool shows them as an overlay.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

struct ovWheelDefectParams
{
    // Iterations of the 3 x 3 dilation that widens the edge band.
    int edgePaddingThickness = 3;
    // Lower Canny threshold of the edge band (the upper one is three times it).
    int edgePaddingIntensity = 100;
    // Gaussian kernel size (an even size is made odd by adding 1) and its sigma.
    int gaussian = 3;
    // Radius of the rolling ball.
    int backgroundRestraint = 25;
    // A flaw pixel has thresholdLower < value <= thresholdUpper after the background is removed.
    int thresholdLower = 20;
    int thresholdUpper = 255;
    // Bright wheel pixels (250 and up) are never shown (the wheel image mode).
    bool hideBright = false;
};

struct ovWheelDefectResult
{
    // 255 where a flaw is shown: inside the polygon, off the edge band, not hidden as bright.
    cv::Mat defects;
    // 255 where nothing may be shown: outside the polygon, on the edge band, bright pixels.
    cv::Mat hidden;
    // Pixels inside the polygon.
    int roiArea = 0;
    // Summed area of the flaw blobs inside the polygon.
    int defectArea = 0;
};

enum class ovWheelDefectStatus
{
    Ok,
    BadImage,    // empty, or not 8-bit or 16-bit single-channel
    BadPolygon,  // fewer than three corners
    BadParameter // a size or radius out of range
};

// `region` is the part of the image under the polygon's bounding box; a 16-bit region is
// stretched to 8 bits over its own range first. `polygon` is in region coordinates. The region
// is not changed. Blobs outside the polygon count for nothing.
[[nodiscard]] ovWheelDefectStatus ovFindWheelDefects(const cv::Mat& region, const std::vector<cv::Point2f>& polygon,
                                                     const ovWheelDefectParams& params, ovWheelDefectResult& result);
