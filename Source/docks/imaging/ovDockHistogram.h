#pragma once

#include <vector>

#include <opencv2/core.hpp>

// The histogram and statistics shown by the histogram dock: 256 bins per channel of an image,
// optionally restricted to a mask, with the grey range and the statistics inside the mask.
namespace ovDockHistogram {
constexpr int kBins = 256;

enum class Status
{
    Ok,
    EmptyInput,
    UnsupportedType,
    MaskMismatch
};

struct Result
{
    // One list of kBins counts per curve: one for a grey image, three for a colour image in
    // OpenCV's plane order (blue, green, red; a fourth plane is ignored).
    std::vector<std::vector<double>> counts;
    // Value range of the bins: [low, high). 8-bit data and colour images use [0, 256); 16-bit
    // and floating-point grey data the image's own [min, max + 1) so the brightest pixels are
    // counted and negative values of signed data are kept.
    double low = 0.0;
    double high = 256.0;
    // Smallest and largest bin count over every curve.
    double minCount = 0.0;
    double maxCount = 0.0;
    // Grey images only: the smallest and largest value inside the mask (equal to the range
    // ends' values when the mask covers every pixel); false when the mask selects no pixel.
    bool hasGreyRange = false;
    double minValue = 0.0;
    double maxValue = 0.0;
    // Mean and standard deviation of the first channel inside the mask.
    double mean = 0.0;
    double stdDev = 0.0;
};

// Histogram of `image` (8U, 16U, 16S, 32F or 64F with one channel; 8U with three or four
// channels) inside `mask` (empty: the whole image; else 8U of the image's size, non-zero
// selects). The bins of non-8-bit data follow OpenCV's calcHist with uniform ranges over the
// same range, so results agree with it bin for bin.
[[nodiscard]] Status compute(const cv::Mat& image, const cv::Mat& mask, Result& result);

// Only the kBins counts of one-channel `image` over [low, high) inside `mask`, mapped as
// calcHist maps them; what compute() uses for every grey image.
[[nodiscard]] Status bins(const cv::Mat& image, const cv::Mat& mask, double low, double high,
                          std::vector<double>& counts);

// Mean and standard deviation of a profile (population deviation, as meanStdDev).
void profileStatistics(const std::vector<double>& values, double& mean, double& stdDev);
} // namespace ovDockHistogram
