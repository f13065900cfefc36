/*
 * Finds the outline of the object inside a box on an 8-bit grey image. The clipped box is smoothed
 * and thresholded, its edges are traced, and the longest contour is simplified to a closed polygon
 * in image coordinates. The result is reset first, so a failure leaves the outline empty, though
 * NotFound still reports the box and threshold used.
 */
#include "mtools/imaging/ovObjectOutline.h"

#include "board/engine/imaging/ovAutoThreshold.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

ovObjectOutlineStatus ovFitObjectOutline(const cv::Mat& image, const cv::Rect2d& box,
                                         const ovObjectOutlineParams& params, ovObjectOutlineResult& result)
{
    result = ovObjectOutlineResult();
    if (image.empty() || image.type() != CV_8UC1)
        return ovObjectOutlineStatus::BadImage;
    double x = box.x, y = box.y, w = box.width, h = box.height;
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return ovObjectOutlineStatus::TooSmall;
    if (x < 0.0)
    {
        // The right edge stays put: x = -10 with w = 50 becomes x = 0 with w = 40.
        w += x;
        x = 0.0;
    }
    if (y < 0.0)
    {
        h += y;
        y = 0.0;
    }
    if (x + w >= image.cols)
        w = image.cols - 1 - x;
    if (y + h > image.rows)
        h = image.rows - 1 - y;
    if (!(w > 4.0) || !(h > 4.0))
        return ovObjectOutlineStatus::TooSmall;
    const cv::Rect roi(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    result.box = roi;

    cv::Mat m;
    cv::GaussianBlur(image(roi), m, cv::Size(3, 3), 0.0);
    const int bins = std::clamp(params.rangeMax, 1, 256);
    // A negative Huang result counts as 0 before the offset is added.
    const int t = std::max(huangThreshold(m, bins), 0) + params.thresholdOffset;
    result.threshold = t;
    cv::threshold(m, m, t, 255, cv::THRESH_BINARY);
    // The background continues around the box, so that a contour closes at the box's edge.
    const int borderValue = m.at<uchar>(0, 0) ? 255 : 0;
    constexpr int kBorder = 2;
    cv::copyMakeBorder(m, m, kBorder, kBorder, kBorder, kBorder, cv::BORDER_CONSTANT, cv::Scalar(borderValue));
    cv::Mat edges;
    cv::Canny(m, edges, 50, 200, 3, true);
    // Thickening the one-pixel edges bridges small gaps that would split the contour.
    cv::dilate(edges, edges, cv::Mat());
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    const std::vector<cv::Point>* chosen = nullptr;
    for (const std::vector<cv::Point>& contour : contours)
    {
        // Length is counted in contour points, not area; on a tie the first one stays.
        if (!contour.empty() && (!chosen || contour.size() > chosen->size()))
            chosen = &contour;
    }
    if (!chosen)
        return ovObjectOutlineStatus::NotFound;
    std::vector<cv::Point> polygon;
    cv::approxPolyDP(*chosen, polygon, 5.0, true);
    if (polygon.size() <= 3)
        return ovObjectOutlineStatus::NotFound;
    // Undoes both the crop and the border: with roi.x = 100, contour x = 2 maps to 100.
    const cv::Point shift(roi.x - kBorder, roi.y - kBorder);
    result.outline.reserve(polygon.size() + 1);
    for (const cv::Point& p : polygon)
        result.outline.push_back(p + shift);
    // Repeating the first point closes the polygon.
    result.outline.push_back(result.outline.front());
    return ovObjectOutlineStatus::Ok;
}
