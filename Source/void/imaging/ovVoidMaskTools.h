// The defect mask of an image: one byte per pixel in which the mask tools overrule the void
// segmentation (codes in ovVoidRoi.h). These routines write a mask tool's codes into it.
#pragma once

#include "void/imaging/ovVoidRoi.h"
#include "void/imaging/ovVoidShape.h"

#include <opencv2/core.hpp>

namespace ovVoidMaskTools {
// A tool whose whole shape is void: code 1 over its filled shape, drawn in image pixels.
// Polygons (11) and live wires (28) fill their vertices truncated to whole pixels (3 or more);
// rectangles (4) fill `rectangle` truncated when it is at least 3 x 3; the circle family fills
// the circle of the rounded centre and truncated radius; the ellipse its rotated ellipse.
// Every other shape marks nothing, as does an empty mask.
void markEntireArea(cv::Mat& defectMask, const ovVoidShape& shape, const cv::Rect2d& rectangle);

// The segmentation of a mask tool: its picture (the rectangle of its vertices, no margin) is
// smoothed (inverted for dark voids), flattened by the local flattening when asked for, and
// thresholded; `bright` becomes 255 above the threshold and 0 elsewhere. Returns false when
// the rectangle or the picture is empty.
struct Segmentation
{
    ovVoidPixelRect rect;
    cv::Mat bright;
    int threshold = 0;
    bool thresholdComputed = false;
};
[[nodiscard]] bool segment(const cv::Mat& image, const ovVoidShape& shape, const ovVoidPreparation& preparation,
                           Segmentation& out);

// Code 1 where the segmentation is bright (segmented area as void).
void markSegmentedVoid(cv::Mat& defectMask, const Segmentation& segmentation);
// Code 2 where it is not (segmented area as no void), over the tool's whole rectangle.
void markSegmentedNoVoid(cv::Mat& defectMask, const Segmentation& segmentation);

// Code 255 on the tool's region (`indent` wide band left out) inside its rectangle. With
// `keepForced`, pixels already holding code 1 or 2 keep them.
void markExcluded(cv::Mat& defectMask, const ovVoidShape& shape, int indent, bool keepForced);
} // namespace ovVoidMaskTools
