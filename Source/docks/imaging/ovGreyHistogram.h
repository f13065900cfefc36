#pragma once

#include <vector>

#include <opencv2/core.hpp>

// The grey-level histogram behind the window/level strips: bin counts over the image's grey
// range and the heights of the outline drawn from them.
namespace ovGreyHistogram {
enum class Status
{
    Ok,
    EmptyInput,
    UnsupportedType
};

struct Params
{
    int bins = 256;
    // Grey values added below the minimum and above the maximum of 16-bit data (the strip with
    // two handles leaves room to move them past the data).
    double padding = 0.0;
};

struct Result
{
    std::vector<double> counts;
    // The grey value at the left edge of the first bin and at the right edge of the last one.
    double low = 0.0;
    double high = 0.0;
    // The count that stands for the full height: the largest count of the bins away from both
    // ends (so a big black or white background does not flatten the rest), or the largest count
    // of all when those bins are empty.
    double peak = 0.0;
};

// 8-bit grey: 256 bins over 0..256. 8-bit colour (3 or 4 channels): the same on the grey
// conversion. 16-bit grey (unsigned or signed): `bins` bins over [min - padding, max + 1 +
// padding), so the brightest pixels are counted too; one bin when the image is uniform.
// Other types: UnsupportedType and an empty result.
[[nodiscard]] Status compute(const cv::Mat& image, const Params& params, Result& result);

// Heights from 0 (empty bin) to 1 (peak) of each bin; bins above the peak give more than 1.
// Empty when the result holds no counted pixel.
std::vector<double> heights(const Result& result);
} // namespace ovGreyHistogram
