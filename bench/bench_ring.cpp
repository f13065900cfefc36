// The ring segmentation's local mean over a disc of radius up to 120 on a 400 x 400 region,
// against a same-size box mean with OpenCV and a threshold; the radius sweep shows how our cost
// grows with the radius (with the disc's rows, not its area: exact disc sums read every row's
// span). Also the chip robot's dark-end search (Kuwahara window 25, median, sigma threshold) on
// a 500 x 300 region against two box filters and a threshold.
#include "board/chiptools/imaging/ovMlccInspection.h"
#include "board/ringtools/imaging/ovRingInspection.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {
constexpr int RingSide = 400;

// A dark ring with a trace leaving upwards on a board with a grey slope and noise.
cv::Mat ringRegion()
{
    cv::Mat image(RingSide, RingSide, CV_8UC1);
    for (int y = 0; y < RingSide; ++y)
        for (int x = 0; x < RingSide; ++x)
            image.at<uchar>(y, x) = static_cast<uchar>(170 + (x + y) / 40);
    cv::circle(image, cv::Point(200, 200), 150, cv::Scalar(70), cv::FILLED);
    cv::circle(image, cv::Point(200, 200), 90, cv::Scalar(180), cv::FILLED);
    cv::rectangle(image, cv::Rect(190, 0, 20, 60), cv::Scalar(80), cv::FILLED);
    cv::Mat noise(image.size(), CV_16S);
    cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0.0, 4.0);
    cv::Mat sum;
    image.convertTo(sum, CV_16S);
    sum += noise;
    sum.convertTo(image, CV_8U);
    return image;
}

ovRingParameters ringParameters()
{
    ovRingParameters p;
    p.geometry.outerCentre = cv::Point2d(200, 200);
    p.geometry.innerCentre = cv::Point2d(200, 200);
    p.geometry.outerRx = p.geometry.outerRy = 170.0f;
    p.geometry.innerRx = p.geometry.innerRy = 80.0f;
    p.origin = cv::Point(0, 0);
    p.thicknessAuto = false;
    p.fragmentsAuto = true;
    return p;
}

void BM_RingSegmentation_Ours(benchmark::State& state)
{
    const cv::Mat region = ringRegion();
    ovRingParameters p = ringParameters();
    p.localRadius = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        cv::Mat roi = region.clone();
        benchmark::DoNotOptimize(ovPhaSegmentRing(roi, p, p.localRadius, 0.1, false, true, 0.0));
    }
}
BENCHMARK(BM_RingSegmentation_Ours)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_RingSegmentation_Reference(benchmark::State& state)
{
    const cv::Mat region = ringRegion();
    const int r = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        cv::Mat mean, out;
        cv::blur(region, mean, cv::Size(2 * r + 1, 2 * r + 1));
        cv::threshold(region - mean + 128, out, 120, 255, cv::THRESH_BINARY_INV);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_RingSegmentation_Reference)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

cv::Mat chipRegion()
{
    cv::Mat image(300, 500, CV_8UC1, cv::Scalar(185));
    cv::rectangle(image, cv::Rect(150, 100, 200, 100), cv::Scalar(110), cv::FILLED);
    cv::rectangle(image, cv::Rect(120, 90, 60, 120), cv::Scalar(50), cv::FILLED);
    cv::rectangle(image, cv::Rect(320, 90, 60, 120), cv::Scalar(50), cv::FILLED);
    cv::Mat noise(image.size(), CV_16S);
    cv::RNG(3).fill(noise, cv::RNG::NORMAL, 0.0, 4.0);
    cv::Mat sum;
    image.convertTo(sum, CV_16S);
    sum += noise;
    sum.convertTo(image, CV_8U);
    return image;
}

void BM_MLCC_Ours(benchmark::State& state)
{
    const cv::Mat region = chipRegion();
    for (auto _ : state)
    {
        cv::Mat image = region.clone();
        cv::Mat median, mask;
        const int t = ovMlccDarkLevel(image, 25, 3.0, median);
        cv::threshold(median, mask, t, 255, cv::THRESH_BINARY);
        benchmark::DoNotOptimize(mask.data);
    }
}
BENCHMARK(BM_MLCC_Ours)->Unit(benchmark::kMillisecond);

void BM_MLCC_Reference(benchmark::State& state)
{
    const cv::Mat region = chipRegion();
    for (auto _ : state)
    {
        cv::Mat real, mean, squares, out;
        region.convertTo(real, CV_32F);
        cv::boxFilter(real, mean, CV_32F, cv::Size(25, 25));
        cv::boxFilter(real.mul(real), squares, CV_32F, cv::Size(25, 25));
        cv::threshold(mean, out, 120, 255, cv::THRESH_BINARY);
        benchmark::DoNotOptimize(out.data);
        benchmark::DoNotOptimize(squares.data);
    }
}
BENCHMARK(BM_MLCC_Reference)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
