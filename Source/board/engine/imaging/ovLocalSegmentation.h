// Local threshold segmentation of 8-bit single-channel regions of interest: each pixel is
// compared with a threshold from its own neighbourhood. With white objects set, pixels
// above their threshold become 255 and the rest 0; cleared, the reverse.
#pragma once

#include <opencv2/core.hpp>

// Adaptive mode lowers k by 0.01 per pass while the segmented pixels differ too much from
// the whole image; it stops after this many passes at the latest.
constexpr int PhaMaximumPasses = 200;

// The local threshold (1 - k - v^5/15) * m from the local mean m and normalised local
// variance v. Returns 100 * k (truncated), or -1 when the image is not 8-bit single-channel,
// is smaller than 10 x 10, or adaptive mode is asked for white objects (that combination
// has no end condition); the image is then left untouched.
int phaSegment(cv::Mat& image, int radius, double k, double unused1, double unused2, double unused3, bool whiteObjects,
               bool reserved, bool adaptive, double offset);
// The same on an image first clamped at its Huang threshold.
int phaSegmentHuang(cv::Mat& image, int radius, double k, double unused1, double unused2, double unused3,
                    bool whiteObjects, bool reserved, bool adaptive, double offset);
// Phansalkar's local threshold. Images under 25 x 25 are left as they are; false for an
// image that is not 8-bit single-channel.
bool phaSegmentSimple(cv::Mat& image, int radius, double k, double r, double p, double q, bool whiteObjects);
// Bernsen's threshold from the square window's minimum and maximum; false for an image
// that is not 8-bit single-channel.
bool bernsenThreshold(cv::Mat& image, int radius, double contrast, double unused, bool whiteObjects);
