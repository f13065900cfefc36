#include "docks/imaging/ovGreyHistogram.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace ovGreyHistogram {
namespace {
void count(const cv::Mat& grey, double low, double high, int bins, Result& result)
{
    const float range[] = {static_cast<float>(low), static_cast<float>(high)};
    const float* ranges[] = {range};
    const int channels[] = {0};
    cv::Mat hist;
    cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, &bins, ranges, true, false);
    result.counts.assign(hist.begin<float>(), hist.end<float>());
    result.low = low;
    result.high = high;
}

// The same counts as `count` over the whole picture, made from bands of rows counted side by side
// on OpenCV's threads, each band turned by `convert` into what is counted (the grey of colour,
// the float of signed samples; none for samples counted as they are): no converted copy of a
// large picture is held whole, and a large picture is not counted on one thread alone. A band of
// about a million pixels counts below 2^24 in every bin, so its float counts are exact and their
// sum is the whole picture's count, rounded to float once as calcHist rounds it.
template <typename Convert>
void countInBands(const cv::Mat& image, double low, double high, int bins, Result& result, Convert convert)
{
    const int bandRows = std::max(1, (1 << 20) / std::max(1, image.cols));
    const int bands = (image.rows + bandRows - 1) / bandRows;
    std::vector<Result> counted(static_cast<size_t>(bands));
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        cv::Mat converted;
        for (int b = range.start; b < range.end; ++b)
        {
            const cv::Mat band = image.rowRange(b * bandRows, std::min(image.rows, (b + 1) * bandRows));
            count(convert(band, converted), low, high, bins, counted[static_cast<size_t>(b)]);
        }
    });
    std::vector<double> totals(static_cast<size_t>(bins), 0.0);
    for (const Result& band : counted)
        for (size_t i = 0; i < totals.size(); ++i)
            totals[i] += band.counts[i];
    result.counts.resize(totals.size());
    for (size_t i = 0; i < totals.size(); ++i)
        result.counts[i] = static_cast<double>(static_cast<float>(totals[i]));
    result.low = low;
    result.high = high;
}

// Samples counted as they are.
const cv::Mat& asTheyAre(const cv::Mat& band, cv::Mat&)
{
    return band;
}

double peakOf(const std::vector<double>& counts)
{
    double inner = 0.0;
    const size_t n = counts.size();
    if (n > 4)
        inner = *std::max_element(counts.begin() + 2, counts.end() - 2);
    if (inner > 0.0)
        return inner;
    return counts.empty() ? 0.0 : *std::max_element(counts.begin(), counts.end());
}
} // namespace

Status compute(const cv::Mat& image, const Params& params, Result& result)
{
    result = Result();
    if (image.empty())
        return Status::EmptyInput;
    const int type = image.type();
    if (type == CV_8UC1)
    {
        countInBands(image, 0.0, 256.0, 256, result, asTheyAre);
    }
    else if (type == CV_8UC3 || type == CV_8UC4)
    {
        const int code = type == CV_8UC3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY;
        countInBands(image, 0.0, 256.0, 256, result, [code](const cv::Mat& band, cv::Mat& grey) -> const cv::Mat& {
            cv::cvtColor(band, grey, code);
            return grey;
        });
    }
    else if (type == CV_16UC1 || type == CV_16SC1)
    {
        double mn = 0.0, mx = 0.0;
        cv::minMaxIdx(image, &mn, &mx);
        const int bins = mx > mn ? std::max(1, params.bins) : 1;
        // calcHist counts 16-bit data through float bin edges; the upper edge one past the
        // maximum keeps the brightest pixels inside the last bin.
        const double low = mn - params.padding;
        const double high = mx + 1.0 + params.padding;
        if (type == CV_16SC1) // the histogram counter takes no signed 16-bit data
            countInBands(image, low, high, bins, result, [](const cv::Mat& band, cv::Mat& samples) -> const cv::Mat& {
                band.convertTo(samples, CV_32F);
                return samples;
            });
        else
            countInBands(image, low, high, bins, result, asTheyAre);
    }
    else
    {
        return Status::UnsupportedType;
    }
    result.peak = peakOf(result.counts);
    return Status::Ok;
}

std::vector<double> heights(const Result& result)
{
    std::vector<double> h;
    if (result.peak <= 0.0)
        return h;
    h.reserve(result.counts.size());
    for (double c : result.counts)
        h.push_back(c / result.peak);
    return h;
}
} // namespace ovGreyHistogram
