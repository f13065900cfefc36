// The image work of the manual void editor: the void mask of its overlay, the connected eraser
// and the paint bucket's region growing. The overlay is the editor's 32-bit premultiplied ARGB
// picture; a pixel is a void exactly where its alpha is not 0.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ovVoidEdit {
// 1 where the overlay's alpha (byte 3 of each 4-byte pixel, CV_8UC4) is not 0, 0 elsewhere;
// empty for an empty or non-CV_8UC4 overlay.
cv::Mat voidMask(const cv::Mat& overlay);

// The connected eraser: clears (all four bytes 0) the void, 8-connected, that holds the seed
// pixel, which is the middle point of the stroke. The stroke was painted opaque on the overlay, so
// that void holds the stroke and every void it touched; a void that only surrounds the stroke
// (a ring or a U around it) does not touch the seed and stays. Returns the number of pixels
// cleared; 0 when the seed lies off the overlay or on no void.
[[nodiscard]] int eraseConnectedVoid(cv::Mat& overlay, const std::vector<cv::Point>& stroke);

struct GrowParameters
{
    int radius = 5;      // of the seed disk whose grey values set the band
    double factor = 1.0; // band half-width in standard deviations of the seed disk
};

// The paint bucket: smooths the 8-bit image (3x3 Gaussian, sigma 3), takes mean and deviation of
// the seed disk and grows from the seed over 8-connected pixels whose smoothed value lies within
// mean +- factor x deviation. Returns an 8-bit mask (1 = region, the seed always included) of the
// image's size; all 0 when the seed lies outside the image; empty for an image that is not 8-bit
// single-channel.
cv::Mat growRegion(const cv::Mat& image8, cv::Point seed, const GrowParameters& parameters);
} // namespace ovVoidEdit
