// Grey-level transforms (gamma, sharpening, local mean removal, local contrast stretch,
// full-range rescale) and small shape measures shared by the robots, filters and the void
// editor. Routines that can meet an unsuitable image return false and leave it unchanged.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Gamma correction of 8- or 16-bit images by table. In automatic mode the gamma is chosen so
// that the image's mean maps to mid-grey and written back; an image whose mean is 0 or full
// scale has no such gamma and is copied unchanged with gamma left as it was. Source and
// destination may be the same matrix. False for another depth (nothing written).
bool autoGammaCorrect(const cv::Mat& source, cv::Mat& destination, double& gamma, bool automatic);
// (p - w * blur) / (1 - w) against a Gaussian blur of side trunc(size) and sigma size.
// False for an even side, a weight of 1 or an image that is not 8-bit single-channel.
bool unsharpMask(cv::Mat& image, double size, float weight);
// 1.5 * image - 0.5 * 5x5 Gaussian blur (sigma 5).
bool sharpenGaussian(cv::Mat& image);
// Removes the mean of a box window (one pixel up and left of centre) and re-centres on the
// middle of the image's range; the first row comes out white.
bool subtractLocalMean(cv::Mat& image, int rx, int ry, double unused);
// Stretches each pixel from the band mean +- k * sd of its window onto the image's range.
bool localContrastStretch(cv::Mat& image, int rx, int ry, double k);
// The same with sums taken over the whole image and only the window's area local.
bool localContrastStretchGlobal(cv::Mat& image, int rx, int ry, double k);
// Maps the source's minimum..maximum onto 0..255 (0..128 for signed 16-bit) into an already
// allocated destination of the same size and type.
bool rescaleToFullRange(const cv::Mat& source, cv::Mat& destination);
// 4 * pi * area / perimeter^2 of the closed polygon; -1 for fewer than 3 points, 0 for a
// polygon without length.
double contourRoundness(const std::vector<cv::Point>& points);
// Pixel lists of the 8-connected regions of value 1 in a 0/1 8-bit image, in scan order.
bool fillRegionsFromSeeds(const cv::Mat& image, std::vector<std::vector<cv::Point>>& regions);
