// Pictures of an image's size that start out all zero without being cleared: their memory comes
// zeroed from the system and is only mapped where it is first touched, so making one costs next to
// nothing however large the image. A mask or a result picture of which a run writes only the few
// places its ROIs cover never pays for the rest.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

namespace ovVoidZeroed {
// A continuous matrix of `size` and `type`, every element zero. Shared and released as any matrix.
cv::Mat matrix(const cv::Size& size, int type);

// `bytes` zeroed bytes to be given back with std::free, or null when they cannot be had.
void* bytes(size_t count);
} // namespace ovVoidZeroed
