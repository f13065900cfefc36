/*
 * Turns the geometry of a measuring tool into pixels. pixelRectInImage gives the tool's box in the
 * image, and its corner is the origin from which maskForShape shifts the outline, centres and arc
 * ends before it tests or fills the picture. The curved shapes and the polygon are decided pixel
 * by pixel through paint, while the rectangle is filled by OpenCV. maskImageForShape only
 * recolours that result for Qt.
 */
#include "board/engine/ovToolMask.h"

#include "board/engine/imaging/ovThinning.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace ovToolMask {
ovPixelRect pixelRectInImage(const QRectF& handleRect, int imageWidth, int imageHeight)
{
    // With x = 10.2 and width 5 the columns run from ceil(10.2) - 1 = 10 to ceil(15.2) - 1 = 15,
    // both included.
    ovPixelRect r;
    r.left = static_cast<int>(std::ceil(handleRect.x())) - 1;
    r.top = static_cast<int>(std::ceil(handleRect.y())) - 1;
    r.right = static_cast<int>(std::ceil(handleRect.x() + handleRect.width())) - 1;
    r.bottom = static_cast<int>(std::ceil(handleRect.y() + handleRect.height())) - 1;
    // Each edge is clipped on its own side only. A box wholly left of the image, say columns -21
    // to -16, becomes 0 to -16, so isEmpty() reports it.
    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
    if (r.right >= imageWidth)
        r.right = imageWidth - 1;
    if (r.bottom >= imageHeight)
        r.bottom = imageHeight - 1;
    return r;
}

namespace {
// A point of the tool as a pixel position inside the rectangle.
cv::Point pixelPosition(const QPointF& p, const ovPixelRect& rect)
{
    // Rounds as pixelRectInImage does, so a point on the box's unclipped left edge lands in column
    // 0. Where the box was clipped, the position can be negative.
    return cv::Point(static_cast<int>(std::ceil(p.x())) - 1 - rect.left,
                     static_cast<int>(std::ceil(p.y())) - 1 - rect.top);
}

cv::Point2f pixelPositionF(const QPointF& p, const ovPixelRect& rect)
{
    return cv::Point2f(static_cast<float>(std::ceil(p.x()) - 1 - rect.left),
                       static_cast<float>(std::ceil(p.y()) - 1 - rect.top));
}

// Writes only the pixels that pass the test, so the mask must be zeroed beforehand. The test
// receives mask coordinates, not image coordinates.
template <typename Inside> void paint(cv::Mat& mask, Inside inside)
{
    for (int y = 0; y < mask.rows; ++y)
    {
        uchar* p = mask.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x)
            if (inside(x, y))
                p[x] = 255;
    }
}

void paintPolygon(cv::Mat& mask, const ovToolShape& shape, const ovPixelRect& rect, int indent)
{
    std::vector<cv::Point2f> poly;
    for (const QPointF& p : shape.outline)
        poly.push_back(pixelPositionF(p, rect));
    if (poly.size() < 3)
        return;
    paint(mask, [&](int x, int y) {
        // The last argument asks for the signed distance to the outline: positive inside, 0 on it,
        // negative outside. With indent 3 a pixel 2 away from the outline is left out.
        const double d = cv::pointPolygonTest(poly, cv::Point2f(static_cast<float>(x), static_cast<float>(y)), true);
        return d >= 0 && d >= indent;
    });
}

void paintRectangle(cv::Mat& mask, const ovToolShape& shape, const ovPixelRect& rect, int indent)
{
    if (shape.outline.size() != 4)
        return;
    const QPointF p0 = shape.outline[0], p1 = shape.outline[1], p2 = shape.outline[2], p3 = shape.outline[3];
    // Both sides start at p0, so the outline must list the corners in order around the rectangle,
    // with p1 and p3 next to p0.
    QPointF u = p1 - p0, v = p3 - p0;
    const double lu = std::fabs(u.x()) + std::fabs(u.y());
    const double lv = std::fabs(v.x()) + std::fabs(v.y());
    if (lu <= 1e-9 || lv <= 1e-9)
        return;
    // The lengths are |x| + |y|, so an indent of 10 moves a corner 10 pixels along an upright side
    // and about 7 along one at 45 degrees.
    u /= lu;
    v /= lv;
    const QPointF q0 = p0 + indent * u + indent * v;
    const QPointF q1 = p1 - indent * u + indent * v;
    const QPointF q2 = p2 - indent * u - indent * v;
    const QPointF q3 = p3 + indent * u - indent * v;
    auto dot = [](const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); };
    // On an upright side from 0 to 10, indent 6 puts q0 at 6 and q1 at 4. The side now points
    // against u, and filling would paint a crossed-over quad.
    if (dot(u, q1 - q0) < 0 || dot(v, q3 - q0) < 0)
        return; // the band swallows the rectangle
    const cv::Point quad[4] = {pixelPosition(q0, rect), pixelPosition(q1, rect), pixelPosition(q2, rect),
                               pixelPosition(q3, rect)};
    cv::fillConvexPoly(mask, quad, 4, cv::Scalar(255), cv::LINE_8);
}
} // namespace

cv::Mat maskForShape(const cv::Size& size, const ovPixelRect& rect, const ovToolShape& shape, int indent)
{
    if (rect.isEmpty() || size.width <= 0 || size.height <= 0)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    switch (shape.typeId)
    {
    case Polygon:
    case LiveWire:
    case RectAuto:
        paintPolygon(mask, shape, rect, indent);
        break;
    case Rectangle:
    case LED:
        paintRectangle(mask, shape, rect, indent);
        break;
    case Circle:
    case Circle3Points:
    case CircleCenter: {
        const cv::Point c = pixelPosition(shape.centre, rect);
        const double r = shape.radiusX;
        paint(mask, [&](int x, int y) {
            const double d = std::hypot(x - c.x, y - c.y);
            // The first test keeps a negative indent from growing the circle beyond its radius.
            return d <= r && d <= r - indent;
        });
        break;
    }
    case CircleCircle: {
        const cv::Point c1 = pixelPosition(shape.centre, rect);
        const cv::Point c2 = pixelPosition(shape.centre2, rect);
        const double r1 = shape.radiusX, r2 = shape.radius2;
        paint(mask, [&](int x, int y) {
            const double d1 = std::hypot(x - c1.x, y - c1.y);
            const double d2 = std::hypot(x - c2.x, y - c2.y);
            // The union of both circles, each shrunk by itself. With radii 10 and 6 and indent 2,
            // a pixel at d1 = 9 stays only if d2 is at most 4, so no band is cut where the other
            // circle covers it deeply enough.
            return (d1 <= r1 || d2 < r2) && (d1 <= r1 - indent || d2 <= r2 - indent);
        });
        break;
    }
    case Chord: {
        const cv::Point c = pixelPosition(shape.centre, rect);
        const double R = shape.radiusX;
        const double ax = shape.arcStart.x() - rect.left, ay = shape.arcStart.y() - rect.top;
        const double bx = shape.arcEnd.x() - rect.left, by = shape.arcEnd.y() - rect.top;
        const double chord = std::hypot(bx - ax, by - ay);
        if (!(chord > 0))
            break;
        paint(mask, [&](int x, int y) {
            const double d = std::hypot(x - c.x, y - c.y);
            // Signed distance from the line through the arc ends. From (0, 0) to (10, 0), pixel
            // (5, 3) gives 30 / 10 = 3, the side below the line as y grows downwards. Swapping the
            // ends selects the other part of the circle.
            const double s = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / chord;
            return d <= R && s >= 0 && d <= R - indent && indent <= std::fabs(s);
        });
        break;
    }
    case Ellipse: {
        const double a = shape.radiusX, b = shape.radiusY;
        if (!(a > 0) || !(b > 0))
            break;
        const double theta = shape.rotationDeg * M_PI / 180.0;
        const double ct = std::cos(theta), st = std::sin(theta);
        const cv::Point c = pixelPosition(shape.centre, rect);
        const double ai = a - indent, bi = b - indent;
        paint(mask, [&](int x, int y) {
            const double dx = x - c.x, dy = y - c.y;
            // The offset along the ellipse's own axes. At 90 degrees n equals dy, so radiusX runs
            // along image y. The sign of m does not matter because only its square is used.
            const double n = ct * dx + st * dy;
            const double m = st * dx - ct * dy;
            if (n * n / (a * a) + m * m / (b * b) > 1)
                return false;
            // Negated so that a NaN is rejected too: when indent equals a radius, a pixel on the
            // axis gives 0 / 0.
            if (indent > 0 && !(n * n / (ai * ai) + m * m / (bi * bi) <= 1))
                return false;
            return true;
        });
        break;
    }
    default:
        break;
    }
    return mask;
}

QImage maskImageForShape(const cv::Size& size, const ovPixelRect& rect, const ovToolShape& shape, int indent)
{
    const cv::Mat mask = maskForShape(size, rect, shape, indent);
    if (mask.empty())
        return QImage();
    // A new QImage holds uninitialised pixels, so the loop has to write the black ones as well.
    QImage picture(mask.cols, mask.rows, QImage::Format_RGB32);
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* m = mask.ptr<uchar>(y);
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < mask.cols; ++x)
            line[x] = m[x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return picture;
}

bool thinning(cv::Mat& image)
{
    return ovThinning(image);
}
} // namespace ovToolMask
