// The image filters on a 4096 x 4096 16-bit board image: each operation against the plain OpenCV
// call it is defined by, and a live preview step (preview-sized source, one filter).
#include "filters/imaging/ovFilterOps.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {
// Made on the first call and shared by the cases. The fixed seed gives the same noise on every
// run, and the blur, whose zero size lets OpenCV derive the kernel from sigma 3, turns it into
// smooth structure with values between 2000 and 60000.
const cv::Mat& boardImage()
{
    static const cv::Mat image = [] {
        cv::Mat m(4096, 4096, CV_16UC1);
        cv::RNG rng(5);
        rng.fill(m, cv::RNG::UNIFORM, cv::Scalar(2000), cv::Scalar(60000));
        cv::GaussianBlur(m, m, cv::Size(0, 0), 3.0);
        return m;
    }();
    return image;
}

// Points in rising order of input that span the whole 16-bit range. The ends map to themselves,
// 16000 is lowered to 9000 and 40000 is raised to 52000, which makes the curve steeper in the
// middle.
const std::vector<cv::Point2d> kCurve = {{0, 0}, {16000, 9000}, {40000, 52000}, {65535, 65535}};

void BM_Gaussian99_Ours(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::gaussianBlur(boardImage(), out, 99, 99));
}
// Uses a 99 x 99 kernel with sigma 99; the final 0 makes the vertical sigma equal to the
// horizontal one.
void BM_Gaussian99_Reference(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        cv::GaussianBlur(boardImage(), out, cv::Size(99, 99), 99, 0);
}

void BM_Contrast_Ours(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::contrast(boardImage(), out, 1.37, -1200.5));
}
// The type -1 keeps 16 bits, and results are clipped to that range: 50000 gives 68500 - 1200.5 =
// 67299.5 and ends as 65535, while 500 would go negative and ends as 0.
void BM_Contrast_Reference(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        boardImage().convertTo(out, -1, 1.37, -1200.5);
}

void BM_Straighten_Ours(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::straighten(boardImage(), out, 12.3));
}
void BM_Straighten_Reference(benchmark::State& state)
{
    cv::Mat out;
    // Turns about the image centre and enlarges by 12.3 / 45 + 1, about 1.273. A square turned by
    // 12.3 degrees needs about 0.977 + 0.213 = 1.19 to cover its old frame, so no border zeros
    // show in the corners.
    const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(2048, 2048), 12.3, 12.3 / 45 + 1);
    for (auto _ : state)
        cv::warpAffine(boardImage(), out, m, boardImage().size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
}

void BM_Curves16_Ours(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::curves(boardImage(), out, kCurve));
}
// OpenCV's LUT takes 8-bit indices only; the plain form for 16 bits is a table walk per value.
void BM_Curves16_Reference(benchmark::State& state)
{
    cv::Mat table;
    (void)ovFilterOps::curveTable(kCurve, CV_16UC1, table);
    // The pixel value itself is the index, so row 0 must hold one entry for each of the 65536
    // possible values.
    const ushort* t = table.ptr<ushort>(0);
    cv::Mat out;
    for (auto _ : state)
    {
        out.create(boardImage().size(), CV_16UC1);
        // OpenCV may spread this walk over several threads. No lock is needed, because each call
        // writes only the output pixel at its own position, pos[0] being the row and pos[1] the
        // column.
        boardImage().forEach<ushort>([&](const ushort& v, const int* pos) { out.at<ushort>(pos[0], pos[1]) = t[v]; });
        benchmark::DoNotOptimize(out.data);
    }
}

// The argument 49 is a reach to each side, so the window is 2 * 49 + 1 = 99 wide, the kernel size
// the reference uses.
void BM_LocalThreshold99_Ours(benchmark::State& state)
{
    cv::Mat out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::localThreshold(boardImage(), out, 49));
}
// The window extremes alone, as the plain morphology calls give them.
void BM_LocalThreshold99_Reference(benchmark::State& state)
{
    cv::Mat lo, hi;
    const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(99, 99));
    for (auto _ : state)
    {
        cv::erode(boardImage(), lo, k);
        cv::dilate(boardImage(), hi, k);
    }
}

// One live preview step of the FILTERS tab: the preview-sized source is made once per panel, then
// every coalesced slider tick filters it.
void BM_PreviewStepGaussian_Ours(benchmark::State& state)
{
    cv::Mat preview, out;
    (void)ovFilterOps::previewSource(boardImage(), preview, 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::gaussianBlur(preview, out, 99, 99));
}
void BM_PreviewStepStraighten_Ours(benchmark::State& state)
{
    cv::Mat preview, out;
    (void)ovFilterOps::previewSource(boardImage(), preview, 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::straighten(preview, out, 12.3));
}
void BM_PreviewSource_Ours(benchmark::State& state)
{
    cv::Mat preview;
    for (auto _ : state)
        benchmark::DoNotOptimize(ovFilterOps::previewSource(boardImage(), preview, 1024));
}
} // namespace

BENCHMARK(BM_Gaussian99_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gaussian99_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contrast_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contrast_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Straighten_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Straighten_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curves16_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curves16_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalThreshold99_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalThreshold99_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStepGaussian_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStepStraighten_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewSource_Ours)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    // The cases call this function inside their timed loops, so without this call the first one to
    // run would pay for building the image.
    boardImage(); // made once, outside every measurement
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
