// Skeleton of a two-level image by Guo and Hall's two-subiteration thinning.
#pragma once

#include <opencv2/core.hpp>

// Thins the 255 region of a 0/255 8-bit single-channel image to a skeleton one pixel wide, in
// place. The image is first brought to 0/1 (value / 255, rounded), so other grey values become
// 0 or 255 as well. Only pixels at least three rows and columns inside the border are thinned;
// the outer band keeps its (rounded) values. The two subiterations repeat until a pass removes
// nothing. Only the pixels on the region's border are examined in each pass, so the cost
// follows the number of pixels removed rather than passes times image size; the skeleton is the
// one a full scan of every pass gives.
// Returns false, leaving the image untouched, for an empty image or one of another type.
[[nodiscard]] bool ovThinning(cv::Mat& image);
