// The histogram dock on a detector-sized 16-bit image, whole and under a 1000x1000 mask: our
// bins (one counting pass, then a fold of the value table) against OpenCV's calcHist over the
// same range, and the dock's whole computation with its statistics.
#include "docks/imaging/ovDockHistogram.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {
constexpr int Side = 4096;

const cv::Mat& detectorImage()
{
    static cv::Mat image;
    if (image.empty())
    {
        image.create(Side, Side, CV_16UC1);
        cv::randu(image, 0, 16384);
    }
    return image;
}

const cv::Mat& maskFor(bool masked)
{
    static cv::Mat none;
    static cv::Mat mask;
    if (!masked)
        return none;
    if (mask.empty())
    {
        mask = cv::Mat::zeros(Side, Side, CV_8UC1);
        mask(cv::Rect(1500, 1500, 1000, 1000)).setTo(255);
    }
    return mask;
}

void BM_Histogram16_Ours(benchmark::State& state)
{
    const cv::Mat& image = detectorImage();
    const cv::Mat& mask = maskFor(state.range(0) != 0);
    std::vector<double> counts;
    for (auto _ : state)
    {
        double lo = 0, hi = 0;
        cv::minMaxIdx(image, &lo, &hi);
        if (ovDockHistogram::bins(image, mask, lo, hi + 1, counts) != ovDockHistogram::Status::Ok)
            state.SkipWithError("histogram failed");
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_Histogram16_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Histogram16_Reference(benchmark::State& state)
{
    const cv::Mat& image = detectorImage();
    const cv::Mat& mask = maskFor(state.range(0) != 0);
    cv::Mat hist;
    for (auto _ : state)
    {
        double lo = 0, hi = 0;
        cv::minMaxIdx(image, &lo, &hi);
        const int channels[] = {0};
        const int sizes[] = {256};
        const float range[] = {float(lo), float(hi + 1)};
        const float* ranges[] = {range};
        cv::calcHist(&image, 1, channels, mask, hist, 1, sizes, ranges, true, false);
        benchmark::DoNotOptimize(hist.data);
    }
}
BENCHMARK(BM_Histogram16_Reference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistogramDock16(benchmark::State& state)
{
    const cv::Mat& image = detectorImage();
    const cv::Mat& mask = maskFor(state.range(0) != 0);
    ovDockHistogram::Result result;
    for (auto _ : state)
    {
        if (ovDockHistogram::compute(image, mask, result) != ovDockHistogram::Status::Ok)
            state.SkipWithError("histogram failed");
        benchmark::DoNotOptimize(result.counts.data());
    }
}
BENCHMARK(BM_HistogramDock16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
