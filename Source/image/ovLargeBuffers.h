#pragma once

#include <opencv2/core.hpp>

// Memory for whole pictures (decoded pixels, the display picture, its grey). A picture of a
// detector is tens of megabytes, and fresh memory is handed to the program one small page at a
// time: filling it costs a fault every 4 KB, on some machines more than decoding the file does.
// Buffers of this allocator from a few megabytes on are mappings of their own, advised so that
// the kernel can back their whole large pages with large pages; they weigh what the picture
// weighs (no rounding up to a large page) and go back to the system as soon as the last user
// lets them go (from any thread). Smaller ones, and every buffer while the program has put an
// allocator of its own in OpenCV's place, come from OpenCV's allocator. The bytes are the same
// either way.
namespace ovLargeBuffers {
// The allocator, alive for the whole program; matrices made through it share it.
cv::MatAllocator* allocator();
// Makes `mat` of that size and type through the allocator, unless it already is of that size
// and type (then it is kept, as cv::Mat::create keeps it).
void create(cv::Mat& mat, int rows, int cols, int type);
} // namespace ovLargeBuffers
