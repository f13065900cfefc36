// Tool regions as pixels: the integer rectangle a tool covers in its image, the white-on-black
// picture of the tool's inside (optionally without a band along its border) and the
// skeleton of a two-level image.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <opencv2/core.hpp>

// Inclusive corners in image pixels.
struct ovPixelRect
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool isEmpty() const { return left > right || top > bottom; }
};

// What the mask needs of a tool, in image coordinates, taken from the tool by its owner.
struct ovToolShape
{
    int typeId = 0;
    QRectF handleRect;      // bounding rectangle of the handles
    QPolygonF outline;      // polygon, live wire, automatic rectangle, rectangle, LED
    QPointF centre;         // circle family, chord, ellipse
    double radiusX = 0;     // circle family, chord, ellipse
    double radiusY = 0;     // ellipse
    QPointF centre2;        // two circles
    double radius2 = 0;     // two circles
    QPointF arcStart;       // chord
    QPointF arcEnd;         // chord
    double rotationDeg = 0; // ellipse
};

namespace ovToolMask {
// Tool type ids that have a shape here.
enum ShapeType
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

// ceil(c) - 1 on both edges, clipped to the image.
ovPixelRect pixelRectInImage(const QRectF& handleRect, int imageWidth, int imageHeight);

// 8-bit picture (255 inside, 0 outside) of `size`, pixel (x, y) being image pixel
// (rect.left + x, rect.top + y). An empty rect gives an empty matrix; an unknown type or a
// degenerate shape gives an all-black picture. `indent` leaves out a band along the border.
cv::Mat maskForShape(const cv::Size& size, const ovPixelRect& rect, const ovToolShape& shape, int indent);

// The same as a 32-bit RGB picture, white inside; null for an empty rect.
QImage maskImageForShape(const cv::Size& size, const ovPixelRect& rect, const ovToolShape& shape, int indent);

// Guo and Hall's two-subiteration thinning of a 0/255 8-bit image, in place. The outer
// three rows and columns are only rounded to 0 or 255. False for another image type.
bool thinning(cv::Mat& image);
} // namespace ovToolMask
