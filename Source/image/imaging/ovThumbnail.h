#pragma once

#include <opencv2/core/mat.hpp>

// The small picture of an image, made the one way wherever one is shown: the image library's
// tiles, the glance at a template in the templates dock, a picture's preview in a file dialog.
// The pixels are averaged down by area, so a large detector picture keeps its texture rather than
// a sample of its rows, and the window it is first shown with is taken from every pixel before
// they are made small.
namespace ovThumbnail {
enum class Status
{
    Ok,
    EmptyInput,
    InvalidSize,
    UnsupportedType
};

struct Params
{
    // 8UC1, 16UC1, 16SC1, 8UC3 or 8UC4 (a picture already drawn, BGRA).
    cv::Mat pixels;
    // The size asked for, in pixels.
    cv::Size box;
    // True: as large as fits inside the box with the pixels' proportions (at least 1 x 1);
    // false: the box itself, the proportions ignored.
    bool keepAspect = false;
};

struct Result
{
    Status status = Status::EmptyInput;
    // The pixels averaged down to the thumbnail's size, of their own type.
    cv::Mat small;
    // The window the picture is first shown with: the full 8-bit range, or the data range of
    // deeper samples.
    double min = 0.0;
    double max = 255.0;
};

Result make(const Params& params);
} // namespace ovThumbnail
