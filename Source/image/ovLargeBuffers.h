#pragma once

#include <opencv2/core.hpp>

// Memory for whole pictures (decoded pixels, the display picture, its grey). A picture of a
// detector is tens of megabytes, and fresh memory is handed to the program one small page at a
// time: filling it costs a fault every 4 KB, on some machines more than decoding the file does.
// Buffers of this allocator from a few megabytes on are placed and advised so that the kernel
// can back them with large pages instead; smaller ones are ordinary OpenCV buffers. The bytes
// are the same either way, and the buffer is freed as any matrix is, when its last user lets it
// go (from any thread).
namespace ovLargeBuffers {
// The allocator, alive for the whole program; matrices made through it share it.
cv::MatAllocator* allocator();
// Makes `mat` of that size and type through the allocator, unless it already is of that size
// and type (then it is kept, as cv::Mat::create keeps it).
void create(cv::Mat& mat, int rows, int cols, int type);
} // namespace ovLargeBuffers
