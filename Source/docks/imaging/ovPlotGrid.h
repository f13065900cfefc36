#pragma once

#include <vector>

#include <opencv2/core.hpp>

// The grey values behind the 3-D surface plot: one copy of the 8-bit image as doubles, stored
// column by column so that column x is a contiguous run of rows (the layout the surface reads),
// with column pointers for the whole image and for a region. The surface keeps several doubles
// and a normal per sample, so a large image is averaged down to at most kMaxSamples a side
// (a screen shows no more); the region then gets a copy of its own at its own resolution.
struct ovPlotGrid
{
    static constexpr int kMaxSamples = 512;

    enum class Status
    {
        Ok,
        EmptyInput,
        UnsupportedType
    };

    // Samples of the whole image, and the image's own size in pixels (the plot's extent).
    int columns = 0;
    int rows = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<double> values;
    std::vector<double*> columnPointers;

    // The region inside the image in pixels (empty when none or too small), the number of its
    // samples and its column pointers (into `values`, or into `regionValues` when the whole
    // image was reduced).
    cv::Rect region;
    int regionColumns = 0;
    int regionRows = 0;
    std::vector<double> regionValues;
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
