// The shape of a void-inspection ROI as plain geometry, and the pictures void inspection builds
// from it: the ROI's pixel rectangle, the region in which voids may be found (with the contour
// indent band left out), the pixels the void ratios are taken against and the ROI's diameter.
//
// Every picture is rasterised once per shape: filled polygons and whole row spans. Only the
// pixels close to a polygon's outline get an exact distance test, so a large ROI costs about as
// much as copying its rectangle.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Whole image pixels, both corners inclusive. Pixel (x, y) of a picture of this rectangle is
// image pixel (left + x, top + y).
struct ovVoidPixelRect
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool isValid() const { return left <= right && top <= bottom; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    cv::Size size() const { return isValid() ? cv::Size(width(), height()) : cv::Size(); }
    cv::Rect rect() const { return isValid() ? cv::Rect(left, top, width(), height()) : cv::Rect(); }
};

// What void inspection needs of a tool's geometry, in image coordinates.
struct ovVoidShape
{
    // Tool type ids that have a region.
    enum TypeId
    {
        Circle = 3,
        Rectangle = 4,
        Circle3Points = 5,
        Ellipse = 6,
        CircleCircle = 7,
        Polygon = 11,
        Chord = 13,
        CircleCenter = 14,
        RectAuto = 25,
        LED = 26,
        LiveWire = 28
    };
    enum Family
    {
        NoRegion,
        PolygonFamily,
        Quadrilateral,
        CircleFamily,
        TwoCircles,
        ChordFamily,
        EllipseFamily
    };

    int typeId = 0;
    cv::Rect2d vertexRect;            // rectangle of the shape's vertices
    std::vector<cv::Point2d> outline; // polygon, live wire, automatic rectangle, rectangle, LED
    cv::Point2d centre;               // circle family, chord, ellipse; first circle of two
    double radiusX = 0.0;             // circle family, chord, ellipse; first circle of two
    double radiusY = 0.0;             // ellipse
    cv::Point2d centre2;              // second circle of two
    double radius2 = 0.0;             // second circle of two
    cv::Point2d arcStart;             // chord: the line through these two points cuts the circle
    cv::Point2d arcEnd;
    double rotationDeg = 0.0; // ellipse

    Family family() const;
};

namespace ovVoidShapes {
// The vertex rectangle's pixels grown by `margin` on every side and limited to the image:
// left = ceil(x) - margin - 1, right = ceil(x + w) - 1 + margin, likewise for top and bottom.
// Invalid (left > right or top > bottom) when nothing of it lies in the image.
ovVoidPixelRect pixelRect(const cv::Rect2d& vertexRect, int margin, const cv::Size& imageSize);

// How the inner quadrilateral of an indented rectangle or LED is measured. The void region is
// indented by the Euclidean length of the sides; the board inspection's older tool masks
// measured them by their Manhattan length, which narrows the band on turned rectangles.
enum class SideLength
{
    Euclidean,
    Manhattan
};

// 8-bit picture of `rect`'s size: 255 where voids may be found (inside the shape and at least
// `indent` pixels from its outline), 0 elsewhere. Empty for an invalid rectangle; all 0 for a
// shape without a region or a degenerate one. A point (px, py) of the shape lies at local pixel
// (ceil(px) - 1 - left, ceil(py) - 1 - top).
cv::Mat regionMask(const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent,
                   SideLength sides = SideLength::Euclidean);

// The pixels the void ratios of the ROI are taken against: the whole shape for every family
// except the ellipse, whose indented ellipse counts when `indent` > 0. Returns their number
// (0 for an invalid rectangle) and, when asked for, their 0/255 picture of `rect`'s size.
int areaPixels(const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent, cv::Mat* mask = nullptr);

// The ROI diameter of the void ratios: polygons (11) and rectangles (4) the smallest enclosing
// circle of their vertices truncated to whole pixels (ceil of twice its radius), the circle
// family twice its radius, two circles twice the sum of their radii, every other shape 0.
double diameter(const ovVoidShape& shape);

// Fills the closed disc hypot(x - cx, y - cy) <= radius (open disc: < radius) of `mask`
// (8-bit) with `value`, row span by row span. Pixels outside the picture are skipped.
void fillDisc(cv::Mat& mask, cv::Point centre, double radius, bool open, uchar value);
} // namespace ovVoidShapes
