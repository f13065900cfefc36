#pragma once

#include <QPolygonF>
#include <QRectF>

#include <opencv2/core.hpp>

// Finds the outline of the object inside a region of an 8-bit grey image: median blur,
// Otsu threshold, a 2-pixel white frame, Canny edges, and of the contours with more than 100
// points the one that encloses the largest area. The outline comes back as every tenth contour point in
// image coordinates, with nearly straight runs (turns below 2 degrees) dropped and the first
// point repeated at the end.
namespace ovAutoFit
{
enum Status
{
    Ok = 0,
    EmptyInput,
    RegionOutside,
    RegionTooSmall,
    NoOutline
};

// `gray` is CV_8UC1 (it is not modified); `region` in its pixel coordinates.
// `thresholded`, when given, receives the framed two-level region the edges were taken from.
Status fitOutline(const cv::Mat& gray, const QRectF& region, QPolygonF& outline, cv::Mat* thresholded = nullptr);
} // namespace ovAutoFit
