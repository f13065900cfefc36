/*
 * Writes the codes of drawn shapes into an image-sized defect mask, which later overrules the void
 * segmentation. A shape either marks its filled geometry directly, or its rectangle is prepared
 * and thresholded by segment, whose result goes to one of the two segmented markers; a third way
 * excludes the shape's region. The mask must have the size of the segmented image, because the
 * rectangle is reused unchanged. Codes overwrite one another, so the order of calls decides,
 * except where exclusion is told to keep forced pixels.
 */
#include "void/imaging/ovVoidMaskTools.h"

#include "void/imaging/ovVoidFlatten.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace ovVoidMaskTools {
namespace {
// Clamped first, since casting a double outside int's range is undefined; the cut goes toward
// zero, so 12.9 gives 12 and -0.7 gives 0.
int truncated(double v)
{
    return static_cast<int>(std::max(std::min(v, 1.0e8), -1.0e8));
}
int rounded(double v)
{
    return static_cast<int>(std::lround(std::max(std::min(v, 1.0e8), -1.0e8)));
}
} // namespace

void markEntireArea(cv::Mat& defectMask, const ovVoidShape& shape, const cv::Rect2d& rectangle)
{
    if (defectMask.empty())
        return;
    const cv::Scalar code(VoidMaskVoid);
    switch (shape.typeId)
    {
    case ovVoidShape::Polygon:
    case ovVoidShape::LiveWire: {
        if (shape.outline.size() < 3)
            return;
        std::vector<std::vector<cv::Point>> contour(1);
        for (const cv::Point2d& p : shape.outline)
            contour[0].emplace_back(truncated(p.x), truncated(p.y));
        cv::drawContours(defectMask, contour, 0, code, cv::FILLED, cv::LINE_8);
        return;
    }
    case ovVoidShape::Rectangle:
        if (rectangle.width >= 3 && rectangle.height >= 3)
            cv::rectangle(defectMask,
                          cv::Rect(truncated(rectangle.x), truncated(rectangle.y), truncated(rectangle.width),
                                   truncated(rectangle.height)),
                          code, cv::FILLED);
        return;
    case ovVoidShape::Circle:
    case ovVoidShape::Circle3Points:
    case ovVoidShape::CircleCenter: {
        // Radius 0 still marks the centre pixel; a negative one is kept away from OpenCV, which
        // throws on it.
        const int r = truncated(shape.radiusX);
        if (r >= 0)
            cv::circle(defectMask, cv::Point(rounded(shape.centre.x), rounded(shape.centre.y)), r, code, cv::FILLED,
                       cv::LINE_8);
        return;
    }
    case ovVoidShape::Ellipse: {
        const int a = truncated(shape.radiusX), b = truncated(shape.radiusY);
        if (a >= 0 && b >= 0)
            cv::ellipse(defectMask, cv::Point(rounded(shape.centre.x), rounded(shape.centre.y)), cv::Size(a, b),
                        shape.rotationDeg, 0.0, 360.0, code, cv::FILLED);
        return;
    }
    default:
        return;
    }
}

bool segment(const cv::Mat& image, const ovVoidShape& shape, const ovVoidPreparation& preparation, Segmentation& out)
{
    // Reset first, so that after a false return `bright` is empty and both segmented markers do
    // nothing.
    out = Segmentation();
    if (image.empty() || image.type() != CV_8UC1)
        return false;
    out.rect = ovVoidShapes::pixelRect(shape.vertexRect, 0, image.size());
    if (!out.rect.isValid())
        return false;
    // Cloned because smoothing works in place and a plain view would alter the caller's image.
    cv::Mat picture = image(out.rect.rect()).clone();
    if (picture.empty())
        return false;
    ovVoidRoi::smooth(picture, preparation);
    if (preparation.useFlattening)
    {
        const ovVoidFlatten::LocalParameters local{preparation.flattenFrom, preparation.flattenTo,
                                                   preparation.flattenRadius, 0};
        (void)ovVoidFlatten::flattenBackgroundLocal(picture, shape, cv::Point(out.rect.left, out.rect.top), local);
    }
    out.threshold = preparation.threshold;
    if (preparation.thresholdAuto)
    {
        out.threshold = ovVoidRoi::automaticThreshold(picture, preparation.thresholdOffset);
        out.thresholdComputed = true;
    }
    // Strictly above: at threshold 120 a pixel of 120 becomes 0 and one of 121 becomes 255.
    cv::threshold(picture, out.bright, out.threshold, 255, cv::THRESH_BINARY);
    return true;
}

void markSegmentedVoid(cv::Mat& defectMask, const Segmentation& s)
{
    if (defectMask.empty() || s.bright.empty())
        return;
    defectMask(s.rect.rect()).setTo(cv::Scalar(VoidMaskVoid), s.bright != 0);
}

void markSegmentedNoVoid(cv::Mat& defectMask, const Segmentation& s)
{
    if (defectMask.empty() || s.bright.empty())
        return;
    defectMask(s.rect.rect()).setTo(cv::Scalar(VoidMaskNoVoid), s.bright != 255);
}

void markExcluded(cv::Mat& defectMask, const ovVoidShape& shape, int indent, bool keepForced)
{
    if (defectMask.empty())
        return;
    const ovVoidPixelRect rect = ovVoidShapes::pixelRect(shape.vertexRect, 0, defectMask.size());
    if (!rect.isValid())
        return;
    cv::Mat region = ovVoidShapes::regionMask(shape, rect, indent);
    cv::Mat part = defectMask(rect.rect());
    // The comparisons yield 255 or 0, so the AND keeps the region's own value where the code is
    // neither 1 nor 2 and clears it elsewhere.
    if (keepForced)
        region &= (part != VoidMaskVoid) & (part != VoidMaskNoVoid);
    part.setTo(cv::Scalar(VoidMaskExcluded), region);
}
} // namespace ovVoidMaskTools
