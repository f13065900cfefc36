// Display rendering of a detector-sized 16-bit image: the window rendering next to a plain
// OpenCV linear scale to 8 bits followed by the grey-to-BGRA conversion, and the
// brightness/contrast/gamma table.
#include "image/ovImageRendering.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {
// One image is 3072 x 3072 = 9,437,184 pixels, about 19 MB at 16 bits.
constexpr int Side = 3072;

const cv::Mat& detectorImage()
{
    static cv::Mat image;
    // Filled on the first call, then shared by the four benchmarks, so they must only read it. The
    // upper bound of randu is exclusive: values run from 0 to 16383.
    if (image.empty())
    {
        image.create(Side, Side, CV_16UC1);
        cv::randu(image, 0, 16384);
    }
    return image;
}

void BM_Render16U_Ours(benchmark::State& state)
{
    const cv::Mat& src = detectorImage();
    // Built before the loop, so its cost stays out of the timing.
    const std::vector<int> ramp = ovImageRender::windowLookup(1000, 12000);
    cv::Mat out;
    for (auto _ : state)
    {
        ovImageRender::renderWindow(src, 1000, 12000, ramp, out);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_Render16U_Ours)->Unit(benchmark::kMillisecond);

void BM_Render16U_Reference(benchmark::State& state)
{
    const cv::Mat& src = detectorImage();
    cv::Mat grey, out;
    for (auto _ : state)
    {
        // The window 1000 to 12000 holds 11001 values, hence the divisor. 1000 gives 0, 6500 gives
        // 128, and 12000 gives 255.98, which rounds to 256 and saturates to 255.
        src.convertTo(grey, CV_8U, 256.0 / 11001.0, -1000.0 * 256.0 / 11001.0);
        cv::cvtColor(grey, out, cv::COLOR_GRAY2BGRA);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_Render16U_Reference)->Unit(benchmark::kMillisecond);

void BM_Gamma16U_Ours(benchmark::State& state)
{
    const cv::Mat& src = detectorImage();
    cv::Mat out;
    for (auto _ : state)
    {
        ovImageRender::applyBrightnessContrastGamma(src, out, 100.0f, 1.2f, 0.8f);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_Gamma16U_Ours)->Unit(benchmark::kMillisecond);

void BM_Gamma16U_Reference(benchmark::State& state)
{
    const cv::Mat& src = detectorImage();
    cv::Mat f, out;
    for (auto _ : state)
    {
        src.convertTo(f, CV_32F, 1.0 / 65535.0);
        // Scaling to 0..1 first keeps 1 fixed under the power. A pixel of 16383 becomes 0.25^1.25
        // = 0.177, then about 14,000; a zero pixel ends at 100.
        cv::pow(f, 1.0 / 0.8, f);
        f.convertTo(out, CV_16U, 65535.0 * 1.2, 100.0);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_Gamma16U_Reference)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
