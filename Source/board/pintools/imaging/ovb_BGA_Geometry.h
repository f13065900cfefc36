// Plane geometry of the BGA judgement: rectangles and outlines in image coordinates (real
// numbers, as pins store them). The rectangle tests include their edges and treat a rectangle
// without width or height as containing nothing; outlines are closed polygons filled by the
// odd-even rule. Pins and templates were always judged with exactly these rules, so stored
// limits keep their meaning.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

// A rectangle of real coordinates; a negative width or height extends it to the left or up.
struct ovbRectF
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    ovbRectF() = default;
    ovbRectF(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double right() const { return x + width; }
    // No area: a width or height that is not positive.
    bool isEmpty() const { return !(width > 0.0 && height > 0.0); }
    ovbRectF translated(double dx, double dy) const { return ovbRectF(x + dx, y + dy, width, height); }
    // Edges included; false for a rectangle of zero width or height.
    bool contains(const cv::Point2d& p) const;
    // The other lies inside, edges included; false when either has zero width or height.
    bool contains(const ovbRectF& other) const;
    // The insides overlap: rectangles that only share an edge do not intersect.
    bool intersects(const ovbRectF& other) const;
    bool operator==(const ovbRectF& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

using ovbOutline = std::vector<cv::Point2d>;

// The smallest and largest x and y of a non-empty outline, compared as std::min and std::max
// compare (NaN and signed zeros included).
void ovbOutlineExtremes(const ovbOutline& outline, cv::Point2d& low, cv::Point2d& high);

// The box of the points (all zero for none).
ovbRectF ovbOutlineBox(const ovbOutline& outline);

// Whether the point lies inside the closed polygon by the odd-even rule, counting crossings of
// a ray to the left; edges of (almost) no height are skipped, and a point on a left or lower
// edge counts as inside, one on a right or upper edge as outside.
bool ovbOutlineContains(const ovbOutline& outline, const cv::Point2d& point);

// Whether the insides of two closed polygons (odd-even rule) share an area. Polygons that only
// touch along an edge or at a point share none; two identical polygons of two points or more
// always count as overlapping, even without area; a single point never overlaps.
bool ovbOutlinesOverlap(const ovbOutline& a, const ovbOutline& b);
