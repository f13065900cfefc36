#include "void/imaging/ovVoidShape.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

ovVoidShape::Family ovVoidShape::family() const
{
    switch (typeId)
    {
    case Polygon:
    case RectAuto:
    case LiveWire:
        return PolygonFamily;
    case Rectangle:
    case LED:
        return Quadrilateral;
    case Circle:
    case Circle3Points:
    case CircleCenter:
        return CircleFamily;
    case CircleCircle:
        return TwoCircles;
    case Chord:
        return ChordFamily;
    case Ellipse:
        return EllipseFamily;
    default:
        return NoRegion;
    }
}

namespace {
// Image coordinates far beyond any image are clamped before they become integers, so a damaged
// shape cannot overflow the pixel arithmetic.
constexpr double CoordinateLimit = 1.0e8;

int toPixel(double v)
{
    if (!(v > -CoordinateLimit))
        v = -CoordinateLimit;
    if (v > CoordinateLimit)
        v = CoordinateLimit;
    return static_cast<int>(std::ceil(v)) - 1;
}

cv::Point localPixel(const cv::Point2d& p, const ovVoidPixelRect& rect)
{
    return cv::Point(toPixel(p.x) - rect.left, toPixel(p.y) - rect.top);
}

// Largest k >= 0 for which inside(k) holds, inside being true up to some k and false beyond;
// -1 when it holds for no k. Starts at a close guess and walks at most `limit` steps.
template <typename Inside> int lastInside(double guess, int limit, Inside inside)
{
    int k = 0;
    if (guess > 0.0)
        k = guess >= limit ? limit : static_cast<int>(guess);
    if (!inside(k))
    {
        while (k >= 0 && !inside(k))
            --k;
        return k;
    }
    while (k < limit && inside(k + 1))
        ++k;
    return k;
}

void fillSpan(uchar* row, int cols, int x0, int x1, uchar value)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, cols - 1);
    if (x0 <= x1)
        std::memset(row + x0, value, static_cast<size_t>(x1 - x0 + 1));
}

// The interval of integer x in [minX, maxX] at which `inside` holds on a row where the inside
// is convex: roots r0 <= r1 of the row's quadratic bound it approximately (hasRoots false when
// the quadratic has none) and `vertex` is where the quadratic is smallest; the exact test then
// moves both ends to the last pixels inside.
template <typename Inside>
bool convexRowInterval(bool hasRoots, double r0, double r1, double vertex, int minX, int maxX, Inside inside, int& lo,
                       int& hi)
{
    auto clampX = [&](double v) {
        if (!(v > minX - 1.0))
            return minX - 1;
        if (v > maxX + 1.0)
            return maxX + 1;
        return static_cast<int>(v);
    };
    if (hasRoots)
    {
        lo = clampX(std::ceil(r0));
        hi = clampX(std::floor(r1));
        lo = std::max(lo, minX);
        hi = std::min(hi, maxX);
        while (lo <= hi && !inside(lo))
            ++lo;
        while (lo <= hi && !inside(hi))
            --hi;
    }
    else
    {
        lo = hi = maxX + 1;
    }
    if (lo > hi)
    {
        // Rounding may have hidden the one pixel at the tip of the shape.
        const int tip = clampX(std::floor(vertex + 0.5));
        if (tip < minX || tip > maxX || !inside(tip))
            return false;
        lo = hi = tip;
    }
    while (lo > minX && inside(lo - 1))
        --lo;
    while (hi < maxX && inside(hi + 1))
        ++hi;
    return true;
}

// The ellipse rule of the void region: (u/a)^2 + (w/b)^2 <= 1 with u, w the pixel's offsets from
// the centre turned by the ellipse's angle.
struct EllipseRule
{
    double a = 0.0;
    double b = 0.0;
    double ct = 1.0;
    double st = 0.0;

    bool inside(double dx, double dy) const
    {
        const double u = ct * dx + st * dy;
        const double w = st * dx - ct * dy;
        return u * u / (a * a) + w * w / (b * b) <= 1.0;
    }
    // Row dy of the ellipse: A dx^2 + B dx + C <= 0.
    bool row(double dy, double& r0, double& r1, double& vertex) const
    {
        const double A = ct * ct / (a * a) + st * st / (b * b);
        const double B = 2.0 * dy * ct * st * (1.0 / (a * a) - 1.0 / (b * b));
        const double C = dy * dy * (st * st / (a * a) + ct * ct / (b * b)) - 1.0;
        vertex = -B / (2.0 * A);
        const double d = B * B - 4.0 * A * C;
        if (!(d >= 0.0))
            return false;
        const double s = std::sqrt(d);
        r0 = (-B - s) / (2.0 * A);
        r1 = (-B + s) / (2.0 * A);
        return true;
    }
};

// Pixels of the ellipse rules `outer` and (when given) `inner` together, centre c in local pixels.
void fillEllipse(cv::Mat& mask, cv::Point c, const EllipseRule& outer, const EllipseRule* inner)
{
    const int maxX = mask.cols - 1;
    for (int y = 0; y < mask.rows; ++y)
    {
        const double dy = y - c.y;
        double r0 = 0.0, r1 = 0.0, vertex = 0.0;
        bool roots = outer.row(dy, r0, r1, vertex);
        int lo = 0, hi = -1;
        auto insideOuter = [&](int x) { return outer.inside(x - c.x, dy); };
        if (!convexRowInterval(roots, r0 + c.x, r1 + c.x, vertex + c.x, 0, maxX, insideOuter, lo, hi))
            continue;
        if (inner)
        {
            roots = inner->row(dy, r0, r1, vertex);
            int ilo = 0, ihi = -1;
            auto insideInner = [&](int x) { return inner->inside(x - c.x, dy); };
            if (!convexRowInterval(roots, r0 + c.x, r1 + c.x, vertex + c.x, 0, maxX, insideInner, ilo, ihi))
                continue;
            lo = std::max(lo, ilo);
            hi = std::min(hi, ihi);
        }
        fillSpan(mask.ptr<uchar>(y), mask.cols, lo, hi, 255);
    }
}

// The polygon rule of the void region: the signed distance to the closed outline (positive
// inside, OpenCV's point-to-polygon test) is at least 0 and at least `indent`. The filled
// polygon answers for every pixel more than a few pixels away from the outline; a band along
// the outline is tested exactly.
void fillPolygonRegion(cv::Mat& mask, const std::vector<cv::Point2f>& poly, int indent)
{
    if (poly.size() < 3)
        return;
    const int reach = std::max(indent, 0) + 3;
    const int bandWidth = 2 * reach + 1;
    auto exact = [&](int x, int y) {
        const double s = cv::pointPolygonTest(poly, cv::Point2f(static_cast<float>(x), static_cast<float>(y)), true);
        return s >= 0.0 && s >= indent;
    };
    if (bandWidth > 30000)
    {
        // An indent wider than any drawable band: every pixel is tested.
        for (int y = 0; y < mask.rows; ++y)
        {
            uchar* m = mask.ptr<uchar>(y);
            for (int x = 0; x < mask.cols; ++x)
                m[x] = exact(x, y) ? 255 : 0;
        }
        return;
    }
    std::vector<std::vector<cv::Point>> contour(1);
    for (const cv::Point2f& p : poly)
        contour[0].emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    cv::Mat band = cv::Mat::zeros(mask.size(), CV_8UC1);
    cv::polylines(band, contour, true, cv::Scalar(255), bandWidth, cv::LINE_8);
    // Away from the band a pixel inside lies more than `indent` pixels from the outline.
    cv::fillPoly(mask, contour, cv::Scalar(255), cv::LINE_8);
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* b = band.ptr<uchar>(y);
        uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x)
            if (b[x])
                m[x] = exact(x, y) ? 255 : 0;
    }
}

std::vector<cv::Point2f> localOutline(const ovVoidShape& shape, const ovVoidPixelRect& rect)
{
    std::vector<cv::Point2f> poly;
    poly.reserve(shape.outline.size());
    for (const cv::Point2d& p : shape.outline)
    {
        const cv::Point q = localPixel(p, rect);
        poly.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y));
    }
    return poly;
}

void fillQuadrilateral(cv::Mat& mask, const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent,
                       ovVoidShapes::SideLength sides)
{
    if (shape.outline.size() != 4)
        return;
    const cv::Point2d p0 = shape.outline[0], p1 = shape.outline[1], p2 = shape.outline[2], p3 = shape.outline[3];
    cv::Point2d u = p1 - p0;
    cv::Point2d v = p3 - p0;
    const bool euclid = sides == ovVoidShapes::SideLength::Euclidean;
    const double lu = euclid ? std::hypot(u.x, u.y) : std::fabs(u.x) + std::fabs(u.y);
    const double lv = euclid ? std::hypot(v.x, v.y) : std::fabs(v.x) + std::fabs(v.y);
    if (!(lu > 1e-9) || !(lv > 1e-9))
        return;
    u *= 1.0 / lu;
    v *= 1.0 / lv;
    const double t = indent;
    const cv::Point2d q0 = p0 + t * u + t * v;
    const cv::Point2d q1 = p1 - t * u + t * v;
    const cv::Point2d q2 = p2 - t * u - t * v;
    const cv::Point2d q3 = p3 + t * u - t * v;
    if (u.dot(q1 - q0) < 0.0 || v.dot(q3 - q0) < 0.0)
        return; // the band swallows the shape
    const cv::Point quad[4] = {localPixel(q0, rect), localPixel(q1, rect), localPixel(q2, rect), localPixel(q3, rect)};
    cv::fillConvexPoly(mask, quad, 4, cv::Scalar(255), cv::LINE_8);
}

// The chord's rule: within r (and r - indent) of the centre and on the inner side of the cutting
// line, at least `indent` away from it.
void fillChord(cv::Mat& mask, const ovVoidShape& shape, const ovVoidPixelRect& rect, double r, int indent)
{
    const cv::Point c = localPixel(shape.centre, rect);
    const double ax = shape.arcStart.x - rect.left, ay = shape.arcStart.y - rect.top;
    const double bx = shape.arcEnd.x - rect.left, by = shape.arcEnd.y - rect.top;
    const double length = std::hypot(bx - ax, by - ay);
    if (!(length > 0.0))
        return;
    cv::Mat disc = cv::Mat::zeros(mask.size(), CV_8UC1);
    ovVoidShapes::fillDisc(disc, c, r, false, 255);
    if (indent > 0)
    {
        cv::Mat inner = cv::Mat::zeros(mask.size(), CV_8UC1);
        ovVoidShapes::fillDisc(inner, c, r - indent, false, 255);
        disc &= inner;
    }
    const double t = indent;
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* d = disc.ptr<uchar>(y);
        uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x)
        {
            if (!d[x])
                continue;
            const double n = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length;
            if (n >= 0.0 && std::fabs(n) >= t)
                m[x] = 255;
        }
    }
}

// The region of every family, with `indent` (0 for the area of all families but the ellipse).
cv::Mat shapePicture(const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent, bool area,
                     ovVoidShapes::SideLength sides)
{
    cv::Mat mask = cv::Mat::zeros(rect.size(), CV_8UC1);
    switch (shape.family())
    {
    case ovVoidShape::PolygonFamily:
        fillPolygonRegion(mask, localOutline(shape, rect), area ? 0 : indent);
        break;
    case ovVoidShape::Quadrilateral:
        if (area)
        {
            if (shape.outline.size() >= 4)
            {
                const cv::Point quad[4] = {localPixel(shape.outline[0], rect), localPixel(shape.outline[1], rect),
                                           localPixel(shape.outline[2], rect), localPixel(shape.outline[3], rect)};
                cv::fillConvexPoly(mask, quad, 4, cv::Scalar(255), cv::LINE_8);
            }
        }
        else
        {
            fillQuadrilateral(mask, shape, rect, indent, sides);
        }
        break;
    case ovVoidShape::CircleFamily:
        ovVoidShapes::fillDisc(mask, localPixel(shape.centre, rect), shape.radiusX - (area ? 0 : indent), false, 255);
        break;
    case ovVoidShape::TwoCircles: {
        const cv::Point c1 = localPixel(shape.centre, rect);
        const cv::Point c2 = localPixel(shape.centre2, rect);
        const double r1 = shape.radiusX, r2 = shape.radius2;
        if (area)
        {
            ovVoidShapes::fillDisc(mask, c1, r1, false, 255);
            ovVoidShapes::fillDisc(mask, c2, r2, false, 255);
            break;
        }
        // Considered: in the first circle or strictly inside the second; white: at least the
        // indent inside either.
        cv::Mat considered = cv::Mat::zeros(mask.size(), CV_8UC1);
        ovVoidShapes::fillDisc(considered, c1, r1, false, 255);
        ovVoidShapes::fillDisc(considered, c2, r2, true, 255);
        ovVoidShapes::fillDisc(mask, c1, r1 - indent, false, 255);
        ovVoidShapes::fillDisc(mask, c2, r2 - indent, false, 255);
        mask &= considered;
        break;
    }
    case ovVoidShape::ChordFamily:
        fillChord(mask, shape, rect, shape.radiusX, area ? 0 : indent);
        break;
    case ovVoidShape::EllipseFamily: {
        const double a = shape.radiusX, b = shape.radiusY;
        if (!(a > 0.0) || !(b > 0.0))
            break;
        const double theta = shape.rotationDeg * M_PI / 180.0;
        EllipseRule outer{a, b, std::cos(theta), std::sin(theta)};
        EllipseRule inner{a - indent, b - indent, outer.ct, outer.st};
        const cv::Point c = localPixel(shape.centre, rect);
        if (indent <= 0)
        {
            fillEllipse(mask, c, outer, nullptr);
        }
        else if (inner.a != 0.0 && inner.b != 0.0)
        {
            // The area takes the inner ellipse alone; the region the pixels of both.
            if (area)
                fillEllipse(mask, c, inner, nullptr);
            else
                fillEllipse(mask, c, outer, &inner);
        }
        break;
    }
    case ovVoidShape::NoRegion:
        break;
    }
    return mask;
}
} // namespace

namespace ovVoidShapes {
ovVoidPixelRect pixelRect(const cv::Rect2d& vertexRect, int margin, const cv::Size& imageSize)
{
    ovVoidPixelRect r;
    const double x = vertexRect.x, y = vertexRect.y;
    const double x2 = vertexRect.x + vertexRect.width, y2 = vertexRect.y + vertexRect.height;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(x2) || !std::isfinite(y2) || imageSize.width <= 0 ||
        imageSize.height <= 0)
        return r;
    const long long m = margin;
    auto clampToInt = [](long long v) {
        return static_cast<int>(std::max<long long>(std::min<long long>(v, 1LL << 30), -(1LL << 30)));
    };
    r.left = clampToInt(static_cast<long long>(toPixel(x)) - m);
    r.top = clampToInt(static_cast<long long>(toPixel(y)) - m);
    r.right = clampToInt(static_cast<long long>(toPixel(x2)) + m);
    r.bottom = clampToInt(static_cast<long long>(toPixel(y2)) + m);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, imageSize.width - 1);
    r.bottom = std::min(r.bottom, imageSize.height - 1);
    return r;
}

cv::Mat regionMask(const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent, SideLength sides)
{
    if (!rect.isValid())
        return cv::Mat();
    return shapePicture(shape, rect, indent, false, sides);
}

int areaPixels(const ovVoidShape& shape, const ovVoidPixelRect& rect, int indent, cv::Mat* mask)
{
    if (!rect.isValid())
    {
        if (mask)
            mask->release();
        return 0;
    }
    // Only the ellipse's area follows the indent.
    const int t = shape.family() == ovVoidShape::EllipseFamily ? indent : 0;
    cv::Mat picture = shapePicture(shape, rect, t, true, SideLength::Euclidean);
    const int count = cv::countNonZero(picture);
    if (mask)
        *mask = picture;
    return count;
}

double diameter(const ovVoidShape& shape)
{
    switch (shape.typeId)
    {
    case ovVoidShape::Polygon:
    case ovVoidShape::Rectangle: {
        if (shape.outline.empty())
            return 0.0;
        std::vector<cv::Point> points;
        for (const cv::Point2d& p : shape.outline)
            points.emplace_back(static_cast<int>(std::max(std::min(p.x, CoordinateLimit), -CoordinateLimit)),
                                static_cast<int>(std::max(std::min(p.y, CoordinateLimit), -CoordinateLimit)));
        cv::Point2f centre;
        float radius = 0.0f;
        cv::minEnclosingCircle(points, centre, radius);
        return static_cast<double>(std::ceil(2.0f * radius));
    }
    case ovVoidShape::Circle:
    case ovVoidShape::Circle3Points:
    case ovVoidShape::CircleCenter:
        return 2.0 * shape.radiusX;
    case ovVoidShape::CircleCircle:
        return 2.0 * (shape.radiusX + shape.radius2);
    default:
        return 0.0;
    }
}

void fillDisc(cv::Mat& mask, cv::Point centre, double radius, bool open, uchar value)
{
    if (mask.empty() || !(radius >= 0.0))
        return;
    const int limit = mask.cols + std::abs(centre.x) + 2;
    for (int y = 0; y < mask.rows; ++y)
    {
        const double dy = static_cast<double>(y) - centre.y;
        if (std::fabs(dy) > radius + 1.0)
            continue;
        auto inside = [&](int k) {
            const double d = std::hypot(static_cast<double>(k), dy);
            return open ? d < radius : d <= radius;
        };
        const double h2 = radius * radius - dy * dy;
        const int k = lastInside(h2 > 0.0 ? std::sqrt(h2) : 0.0, limit, inside);
        if (k < 0)
            continue;
        const long long x0 = static_cast<long long>(centre.x) - k;
        const long long x1 = static_cast<long long>(centre.x) + k;
        if (x1 < 0 || x0 >= mask.cols)
            continue;
        fillSpan(mask.ptr<uchar>(y), mask.cols, static_cast<int>(std::max(x0, 0LL)),
                 static_cast<int>(std::min<long long>(x1, mask.cols - 1)), value);
    }
}
} // namespace ovVoidShapes
