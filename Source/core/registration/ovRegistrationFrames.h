#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Frame arithmetic around a registration: where an alignment region is cut from an image, and how
// a transformation found on reduced or cropped copies maps the full images. All matrices are 2x3
// CV_64F, rows {a b tx; c d ty}, mapping (x, y) to (a x + b y + tx, c x + d y + ty).

// The crop that an alignment region gives on an image: the region (its last column x + width - 1,
// its last row y + height - 1) clipped to the image on every side, losing the image's last column
// and row as the alignment always has. A region without width or height (empty, or negative
// sizes) gives the whole image. Returns false when the clipped crop is narrower or lower than
// `minimum` pixels (nothing is then worth registering).
bool ovClipAlignmentRegion(const cv::Rect& region, const cv::Size& imageSize, cv::Rect& crop, int minimum = 10);

// A map found between two copies reduced by `factor` (cv::resize to size / factor), expressed
// between the full-size images, with pixel centres lined up (a reduced pixel u covers full pixels
// around factor * u + (factor - 1) / 2).
cv::Mat ovScaleTransform(const cv::Mat& reduced, double factor);

// A map found between two crops that start at `origin` in both images (cropped after, or without,
// a reduction by `factor`), expressed between the full-size images.
cv::Mat ovCropTransformToFull(const cv::Mat& cropped, double factor, const cv::Point2d& origin);

// outer after inner: p -> outer(inner(p)).
cv::Mat ovComposeTransforms(const cv::Mat& outer, const cv::Mat& inner);

// The inverse map; empty when the matrix is singular.
cv::Mat ovInvertTransform(const cv::Mat& m);

// Engine rows {t0, a1, a2}, {t1, b1, b2} in the {a b tx; c d ty} layout used here.
cv::Mat ovEngineMatrixToTransform(const cv::Mat& engine);

// Largest distance between the images of `points` under two maps.
double ovTransformDistance(const cv::Mat& a, const cv::Mat& b, const std::vector<cv::Point2d>& points);
