/*
 * Traces the object in a region of a grey image and returns it as a closed polygon. The region is
 * clipped to the image, a copy of its pixels is reduced to two levels and traced, and the chosen
 * contour is thinned. The outline is emptied first and filled only on Ok, so a caller never gets a
 * partial one.
 */
#include "views/ovAutoFit.h"

#include <QLineF>

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace ovAutoFit
{
Status fitOutline(const cv::Mat& gray, const QRectF& region, QPolygonF& outline, cv::Mat* thresholded)
{
    outline.clear();
    if (gray.empty() || gray.type() != CV_8UC1)
        return EmptyInput;
    double x = region.x();
    double y = region.y();
    double w = region.width();
    double h = region.height();
    if (w <= 0.0 || h <= 0.0)
        return RegionOutside;
    if (x < 0.0)
    {
        // The right edge stays put: x = -10 with w = 50 becomes x = 0 with w = 40.
        w -= -x;
        x = 0.0;
    }
    if (y < 0.0)
    {
        h -= -y;
        y = 0.0;
    }
    if (x + w >= gray.cols)
        w = gray.cols - 1 - x;
    if (y + h > gray.rows)
        h = gray.rows - 1 - y;
    if (w <= 0.0 || h <= 0.0)
        return RegionOutside;
    const cv::Rect r(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    // The white frame needs two rows and columns on each side.
    if (r.width < 5 || r.height < 5 || (r & cv::Rect(0, 0, gray.cols, gray.rows)) != r)
        return RegionTooSmall;

    std::vector<std::vector<cv::Point>> contours;
    try
    {
        // Cloned because gray(r) shares the caller's pixels, which the steps below would
        // overwrite.
        cv::Mat roi = gray(r).clone();
        cv::medianBlur(roi, roi, 5);
        cv::threshold(roi, roi, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        roi.rowRange(0, 2).setTo(255);
        roi.rowRange(roi.rows - 2, roi.rows).setTo(255);
        roi.colRange(0, 2).setTo(255);
        roi.colRange(roi.cols - 2, roi.cols).setTo(255);
        if (thresholded)
            *thresholded = roi.clone();
        cv::Mat edges;
        cv::Canny(roi, edges, 50, 200, 3, true);
        cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    }
    catch (const cv::Exception&)
    {
        return EmptyInput;
    }
    // The object is the outline that encloses the most: a jagged trace or a noisy edge beside it
    // can have more contour points than its smooth edge, yet encloses next to nothing.
    int best = -1;
    // Starts below zero so that a contour enclosing no area can still be chosen.
    double bestArea = -1.0;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
    {
        if (contours[i].size() <= 100)
            continue;
        const double area = std::fabs(cv::contourArea(contours[i]));
        if (area > bestArea)
        {
            best = i;
            bestArea = area;
        }
    }
    if (best < 0)
        return NoOutline;

    QPolygonF polygon;
    const std::vector<cv::Point>& c = contours[best];
    // At least 101 contour points are left here, so the polygon starts with 11 or more.
    for (size_t i = 0; i < c.size(); i += 10)
        polygon.append(QPointF(c[i].x + x, c[i].y + y));
    int i = 2;
    // After a removal i stays, as the next point has moved into its place. The first two points
    // are never removed, so first() below is valid.
    while (i < polygon.size())
    {
        const QLineF a(polygon.at(i - 2), polygon.at(i - 1));
        const QLineF b(polygon.at(i - 1), polygon.at(i));
        if (b.angleTo(a) < 2.0)
            polygon.remove(i);
        else
            ++i;
    }
    polygon.append(polygon.first());
    outline = polygon;
    return Ok;
}
} // namespace ovAutoFit
