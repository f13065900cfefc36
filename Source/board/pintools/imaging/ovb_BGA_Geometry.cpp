#include "board/pintools/imaging/ovb_BGA_Geometry.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The extent of one side: from the smaller to the larger coordinate.
void span(double position, double size, double& low, double& high)
{
    low = position;
    high = position;
    if (size < 0.0)
        low += size;
    else
        high += size;
}

// Equal within a relative 1e-12: edges of no real height do not cross a ray.
bool almostEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000.0 <= std::min(std::abs(a), std::abs(b));
}

// Adds the signed crossing of the edge p1-p2 with the ray from `point` to the left.
void crossing(const cv::Point2d& p1, const cv::Point2d& p2, const cv::Point2d& point, int& winding)
{
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    int direction = 1;
    if (almostEqual(y1, y2))
        return;
    if (y2 < y1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
        direction = -1;
    }
    const double y = point.y;
    if (y >= y1 && y < y2)
    {
        const double x = x1 + ((x2 - x1) / (y2 - y1)) * (y - y1);
        if (x <= point.x)
            winding += direction;
    }
}

double cross(const cv::Point2d& a, const cv::Point2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// Parameters (strictly between 0 and 1) at which the segment p-q meets the edges of the
// polygon: crossings, touching end points and the ends of shared stretches.
void splitPoints(const cv::Point2d& p, const cv::Point2d& q, const ovbOutline& polygon, std::vector<double>& ts)
{
    const cv::Point2d d = q - p;
    const double xLow = std::min(p.x, q.x), xHigh = std::max(p.x, q.x);
    const double yLow = std::min(p.y, q.y), yHigh = std::max(p.y, q.y);
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const cv::Point2d& a = polygon[i];
        const cv::Point2d& b = polygon[(i + 1) % n];
        if (std::max(a.x, b.x) < xLow || std::min(a.x, b.x) > xHigh || std::max(a.y, b.y) < yLow ||
            std::min(a.y, b.y) > yHigh)
            continue;
        const cv::Point2d e = b - a;
        const double denominator = cross(d, e);
        if (denominator != 0.0)
        {
            const double t = cross(a - p, e) / denominator;
            const double u = cross(a - p, d) / denominator;
            if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
                ts.push_back(t);
        }
        else if (cross(a - p, d) == 0.0)
        {
            const double length2 = d.dot(d);
            if (length2 <= 0.0)
                continue;
            const double ta = (a - p).dot(d) / length2;
            const double tb = (b - p).dot(d) / length2;
            if (ta > 0.0 && ta < 1.0)
                ts.push_back(ta);
            if (tb > 0.0 && tb < 1.0)
                ts.push_back(tb);
        }
    }
}

// The insides of a and b share an area exactly when a piece of some edge (between the points
// where any edge meets it) has that shared area on one of its sides: points a hair to either
// side of each piece's middle are tried in both polygons.
bool sharedSideOfEdges(const ovbOutline& a, const ovbOutline& b, const ovbOutline& edges)
{
    std::vector<double> ts;
    const size_t n = edges.size();
    for (size_t i = 0; i < n; ++i)
    {
        const cv::Point2d p = edges[i];
        const cv::Point2d q = edges[(i + 1) % n];
        if (p == q)
            continue;
        ts.assign({0.0, 1.0});
        splitPoints(p, q, a, ts);
        splitPoints(p, q, b, ts);
        std::sort(ts.begin(), ts.end());
        const cv::Point2d d = q - p;
        const double length = std::sqrt(d.dot(d));
        const cv::Point2d normal(-d.y / length * 1e-6, d.x / length * 1e-6);
        for (size_t j = 0; j + 1 < ts.size(); ++j)
        {
            if (ts[j + 1] <= ts[j])
                continue;
            const cv::Point2d middle = p + d * (0.5 * (ts[j] + ts[j + 1]));
            const cv::Point2d left = middle + normal;
            const cv::Point2d right = middle - normal;
            if ((ovbOutlineContains(a, left) && ovbOutlineContains(b, left)) ||
                (ovbOutlineContains(a, right) && ovbOutlineContains(b, right)))
                return true;
        }
    }
    return false;
}
} // namespace

bool ovbRectF::contains(const cv::Point2d& p) const
{
    double l, r, t, b;
    span(x, width, l, r);
    if (l == r || p.x < l || p.x > r)
        return false;
    span(y, height, t, b);
    if (t == b || p.y < t || p.y > b)
        return false;
    return true;
}

bool ovbRectF::contains(const ovbRectF& o) const
{
    double l1, r1, l2, r2;
    span(x, width, l1, r1);
    if (l1 == r1)
        return false;
    span(o.x, o.width, l2, r2);
    if (l2 == r2 || l2 < l1 || r2 > r1)
        return false;
    double t1, b1, t2, b2;
    span(y, height, t1, b1);
    if (t1 == b1)
        return false;
    span(o.y, o.height, t2, b2);
    if (t2 == b2 || t2 < t1 || b2 > b1)
        return false;
    return true;
}

bool ovbRectF::intersects(const ovbRectF& o) const
{
    double l1, r1, l2, r2;
    span(x, width, l1, r1);
    if (l1 == r1)
        return false;
    span(o.x, o.width, l2, r2);
    if (l2 == r2 || l1 >= r2 || l2 >= r1)
        return false;
    double t1, b1, t2, b2;
    span(y, height, t1, b1);
    if (t1 == b1)
        return false;
    span(o.y, o.height, t2, b2);
    if (t2 == b2 || t1 >= b2 || t2 >= b1)
        return false;
    return true;
}

void ovbOutlineExtremes(const ovbOutline& outline, cv::Point2d& low, cv::Point2d& high)
{
#if defined(__SSE2__)
    // x and y side by side. minpd(p, low) is p < low ? p : low and maxpd(p, high) is
    // p > high ? p : high, which is what std::min(low, p) and std::max(high, p) give, NaN and
    // signed zeros included.
    const double* v = reinterpret_cast<const double*>(outline.data());
    __m128d lo = _mm_loadu_pd(v), hi = lo;
    for (size_t i = 1; i < outline.size(); ++i)
    {
        const __m128d p = _mm_loadu_pd(v + 2 * i);
        lo = _mm_min_pd(p, lo);
        hi = _mm_max_pd(p, hi);
    }
    _mm_storeu_pd(&low.x, lo);
    _mm_storeu_pd(&high.x, hi);
#else
    low = high = outline.front();
    for (const cv::Point2d& p : outline)
    {
        low.x = std::min(low.x, p.x);
        high.x = std::max(high.x, p.x);
        low.y = std::min(low.y, p.y);
        high.y = std::max(high.y, p.y);
    }
#endif
}

ovbRectF ovbOutlineBox(const ovbOutline& outline)
{
    if (outline.empty())
        return ovbRectF();
    cv::Point2d low, high;
    ovbOutlineExtremes(outline, low, high);
    return ovbRectF(low.x, low.y, high.x - low.x, high.y - low.y);
}

bool ovbOutlineContains(const ovbOutline& outline, const cv::Point2d& point)
{
    if (outline.empty())
        return false;
    int winding = 0;
    for (size_t i = 1; i < outline.size(); ++i)
        crossing(outline[i - 1], outline[i], point, winding);
    if (outline.back() != outline.front())
        crossing(outline.back(), outline.front(), point, winding);
    return winding % 2 != 0;
}

bool ovbOutlinesOverlap(const ovbOutline& a, const ovbOutline& b)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    if (a == b)
        return true;
    if (!ovbOutlineBox(a).intersects(ovbOutlineBox(b)))
        return false;
    return sharedSideOfEdges(a, b, a) || sharedSideOfEdges(a, b, b);
}
