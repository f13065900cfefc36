/*
 * Finds flaw pixels inside a polygon of a grey image, working on an 8-bit copy. The copy first
 * yields the edge band and the bright-pixel mask, then it is blurred, its background is removed,
 * and what lies between the two thresholds is grouped into blobs. The hidden mask is applied last,
 * so it limits what is shown but not the area that is summed. The result is reset on entry, and a
 * failure at the background or blob step leaves the mask and the polygon's area already filled in.
 */
#include "mtools/imaging/ovWheelDefects.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
// Kernels and radii beyond these come only from a damaged parameter.
constexpr int kMaxGaussian = 255;
constexpr int kMaxPadding = 1000;
} // namespace

ovWheelDefectStatus ovFindWheelDefects(const cv::Mat& region, const std::vector<cv::Point2f>& polygon,
                                       const ovWheelDefectParams& params, ovWheelDefectResult& result)
{
    result = ovWheelDefectResult();
    if (region.empty() || region.channels() != 1 || (region.depth() != CV_8U && region.depth() != CV_16U))
        return ovWheelDefectStatus::BadImage;
    if (polygon.size() < 3)
        return ovWheelDefectStatus::BadPolygon;
    if (params.gaussian < 0 || params.gaussian > kMaxGaussian || params.edgePaddingThickness < 0 ||
        params.edgePaddingThickness > kMaxPadding || params.edgePaddingIntensity < 0 ||
        params.backgroundRestraint < 0 || params.backgroundRestraint > ovBackgroundSubtracter::MaximumRadius)
        return ovWheelDefectStatus::BadParameter;

    cv::Mat grey;
    if (region.depth() == CV_16U)
    {
        double lo = 0.0, hi = 0.0;
        cv::minMaxLoc(region, &lo, &hi);
        // The lowest value maps to 0 and the highest to 255: in a range of 1000 to 5000, 2000
        // becomes 64. A flat region has no range to divide by and becomes 0 throughout.
        const double scale = hi > lo ? 255.0 / (hi - lo) : 0.0;
        region.convertTo(grey, CV_8U, scale, -lo * scale);
    }
    else
    {
        // The blur below writes into grey, so sharing the pixels would change the caller's region.
        grey = region.clone();
    }

    cv::Mat edges;
    cv::Canny(grey, edges, params.edgePaddingIntensity, 3.0 * params.edgePaddingIntensity, 3, false);
    if (params.edgePaddingThickness > 0)
        cv::dilate(edges, edges, cv::Mat(), cv::Point(-1, -1), params.edgePaddingThickness);

    // Inside the polygon, its border included, as the per-pixel signed-distance test says.
    cv::Mat inside = cv::Mat::zeros(grey.size(), CV_8UC1);
    std::vector<cv::Point> corners;
    corners.reserve(polygon.size());
    for (const cv::Point2f& p : polygon)
        corners.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    cv::fillPoly(inside, std::vector<std::vector<cv::Point>>{corners}, cv::Scalar(255), cv::LINE_8);
    result.roiArea = cv::countNonZero(inside);

    // The order matters: everything starts hidden, the polygon is opened, then edges and bright
    // pixels are closed again. The bright test has to read grey before the blur alters it.
    result.hidden = cv::Mat(grey.size(), CV_8UC1, cv::Scalar(255));
    result.hidden.setTo(cv::Scalar(0), inside);
    result.hidden.setTo(cv::Scalar(255), edges);
    if (params.hideBright)
        result.hidden.setTo(cv::Scalar(255), grey >= 250);

    // A size of 4 becomes 5, and 0 becomes 1, a one-pixel kernel that leaves the image as it is.
    const int k = params.gaussian % 2 == 0 ? params.gaussian + 1 : params.gaussian;
    cv::GaussianBlur(grey, grey, cv::Size(k, k), k, 0.0);
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    if (!subtracter.subtractBackground(grey, background, params.backgroundRestraint, 0, 255))
        return ovWheelDefectStatus::BadParameter;

    cv::Mat flaws;
    // With thresholds 20 and 200, this zeroes 201 and above, and the next call turns 21 to 200
    // into 1 and the rest into 0.
    cv::threshold(grey, flaws, params.thresholdUpper, 255, cv::THRESH_TOZERO_INV);
    cv::threshold(flaws, flaws, params.thresholdLower, 1, cv::THRESH_BINARY);
    // Blobs outside the polygon are no flaws of this region.
    flaws.setTo(cv::Scalar(0), inside == 0);

    ovBlobResult blobs;
    if (!blobs.build(flaws, 0))
        return ovWheelDefectStatus::BadImage;
    for (int i = 0; i < blobs.count(); ++i)
    {
        const ovBlob* blob = blobs.blob(i);
        if (blob->boundingBox.width <= 0 || blob->boundingBox.height <= 0)
            continue;
        (void)blobs.fill(i, flaws, cv::Scalar(255));
        result.defectArea += static_cast<int>(blob->area);
    }
    // Filled blobs hold 255 while skipped ones still hold 1, so the comparison drops the latter.
    // Hiding comes after the areas are summed, so defectArea can exceed the pixels set here.
    result.defects = (flaws == 255) & (result.hidden == 0);
    return ovWheelDefectStatus::Ok;
}
