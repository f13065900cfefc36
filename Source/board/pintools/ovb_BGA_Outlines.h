// Outer outlines of the blobs of a segmented image, for the BGA checks that only read a blob's
// outline, area and box: the same blobs, areas and order as ovBlobResult, without the label
// image that its filling and grey statistics need.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

struct ovbBallOutline
{
    // Outer contour area minus the areas of its holes (polygon areas).
    double area = 0.0;
    cv::Rect boundingBox;
    std::vector<cv::Point> outerContour;
    // Raster-first pixel; the outlines are ordered by it.
    cv::Point firstPixel;
};

// Every 8-connected region of pixels other than `background` in an 8-bit single-channel
// image. False for another type or when OpenCV refuses the image (no outlines then).
bool ovbBallOutlines(const cv::Mat& image, int background, std::vector<ovbBallOutline>& outlines);

// Index of the outline of the largest area (the first of equal areas); -1 without outlines.
int ovbLargestOutline(const std::vector<ovbBallOutline>& outlines);
