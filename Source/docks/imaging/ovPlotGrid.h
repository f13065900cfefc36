#pragma once

#include <vector>

#include <opencv2/core.hpp>

// The grey values behind the 3-D surface plot: one copy of the 8-bit image as doubles, stored
// column by column so that column x is a contiguous run of rows (the layout the surface reads),
// with column pointers for the whole image and for a region, which point into the same copy.
struct ovPlotGrid
{
    enum class Status
    {
        Ok,
        EmptyInput,
        UnsupportedType
    };

    int columns = 0;
    int rows = 0;
    std::vector<double> values;
    std::vector<double*> columnPointers;

    // The region inside the image (empty when none or too small), and its column pointers.
    cv::Rect region;
    std::vector<double*> regionPointers;

    // Builds from an 8-bit one-channel image; `roi` (may be null) is clamped as the plot asks:
    // left and top raised to 0, the last column and row left out, and dropped when narrower or
    // lower than 5 pixels.
    [[nodiscard]] Status build(const cv::Mat& gray8, const cv::Rect2d* roi);
    // 255 - v for every value (the region sees it too, sharing the copy).
    void invert();
    void clear();
    bool hasRegion() const { return !regionPointers.empty(); }
    // Bytes held by the copy and its pointer tables.
    size_t bytes() const;
};
