// Image routines of the inspection engine shared by the robots and the image preprocessor:
// a robot's region in image pixels, its region image, a threshold from the spread of the
// dark pixels, masked statistics, the longest edge contour, pixel counts, the largest blob
// and a valley threshold from the persistence of the histogram's extrema.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ovbEngineRoutines {
// The rectangle of a tool's handles (image pixels), grown by 20 px unless withoutMargin,
// clipped so that it never reaches the last column or row of an image of cols x rows.
// Empty (all zero) when narrower or lower than 10 px.
cv::Rect2d roiRect(const cv::Rect2d& handleRect, bool withoutMargin, int cols, int rows);

// Deep copy of the rectangle (values truncated) out of an 8-bit working matrix; empty when
// the matrix is empty or the rectangle has no area inside it.
cv::Mat roiImage(const cv::Mat& mat8, const cv::Rect2d& roi);
// Whether `m` is a whole, continuous buffer of that size and type that no other matrix shares:
// one that may be written over without anybody seeing it.
bool isOwnBuffer(const cv::Mat& m, cv::Size size, int type);
// A few spare buffers per thread for the box-sized matrices of a robot judged again at once
// (after a key, or a drag that sizes it and back): keepSpare holds an own buffer of at most
// 16 MiB, the oldest let go beyond four buffers or 32 MiB; takeSpare hands over one of that size
// and type (empty when none is kept).
void keepSpare(cv::Mat buffer);
cv::Mat takeSpare(cv::Size size, int type);

// The same copy, written into `reuse` when that holds a buffer nobody else shares of the same
// size and type (a robot judged again where it lies, or one pixel further), else a new one;
// `reuse` is left as it was when the result is empty.
cv::Mat roiImage(const cv::Mat& mat8, const cv::Rect2d& roi, cv::Mat& reuse);

// Lowest grey level 10..199 at which the pixels at or below it have a standard deviation
// above sigma (at least 30 of them); the image is then replaced by its binarisation at
// that level. -1, image unchanged, when none qualifies or the image is unsuitable (empty,
// under 5 x 5, not 8-bit 1- or 3-channel). With inPlace a single-channel image is binarised in
// its own buffer (a private working copy), else it is given a new one.
int autoThresholdBySigma(cv::Mat& image, double sigma, bool inPlace = false);

// Mean and population deviation of the 8-bit grey pixels where the 8-bit mask is 0; returns
// the count (mean and deviation untouched when 0, or when the matrices do not match).
int maskedMeanStdDev(const cv::Mat& grey, const cv::Mat& mask, double& mean, double& deviation);

// The outer contour with the most points (strictly more than minimumPoints) of the Canny
// edges (50, 200, aperture 5, L2) of an 8-bit image; empty when none.
std::vector<cv::Point> longestEdgeContour(const cv::Mat& image, unsigned minimumPoints);

// Pixels of an 8-bit single-channel image whose value differs from `value`; -1 for another type.
int countPixelsNotEqual(const cv::Mat& image, int value);

// Where a three-section chip's largest blob is cut to the section asked for.
enum class SectionCut
{
    None,      // not a three-section chip: only the largest blob is kept
    Vertical,  // sections one above the other
    Horizontal // sections side by side
};

// Keeps the largest blob (first of equal areas) of a binary image (objects not 255), paints
// every other blob 255 and, for a three-section chip, the part beyond the section's land.
// Returns the kept blob's area, 0 without blobs, -1 for an image that is not 8-bit
// single-channel.
double keepLargestBlob(cv::Mat& binary, int section, SectionCut cut);

// Edge point of the largest blob along the line through its centroid: horizontal sections
// take the row, vertical ones the column; section 0 the far end (right / bottom), section 2
// the near end (left / top), section 1 the centroid. Where the scan finds no object pixel
// the centroid coordinate stays. The extent is half the box's cross size on a template,
// else the box's length. False without a blob (or one without area).
bool largestBlobEdgePoint(const cv::Mat& binary, int section, bool horizontal, bool onTemplate, cv::Point& point,
                          int& extent);

// Threshold at the deepest valley below the lowest kept histogram peak (peaks: the maxima
// of the four most persistent extremum pairs, kept from minimumLevel + 5 on). 0 when none.
int histogramValleyThreshold(const cv::Mat& image, double minimumLevel);
} // namespace ovbEngineRoutines
