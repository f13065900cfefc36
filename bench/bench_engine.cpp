// Inspection engine image routines on a 2048 x 2048 board-sized image, each next to the
// closest OpenCV operation on the same image.
#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovRankFilter.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {
constexpr int Side = 2048;

// Solder balls on a board: dark discs on a sloped, noisy background.
const cv::Mat& boardImage(int depth)
{
    static cv::Mat images[2];
    cv::Mat& image = images[depth == CV_16U ? 1 : 0];
    if (image.empty())
    {
        cv::Mat f(Side, Side, CV_32F);
        for (int y = 0; y < Side; ++y)
        {
            float* p = f.ptr<float>(y);
            for (int x = 0; x < Side; ++x)
                p[x] = 150.0f + 40.0f * x / Side;
        }
        for (int cy = 40; cy < Side; cy += 80)
            for (int cx = 40; cx < Side; cx += 80)
                cv::circle(f, cv::Point(cx, cy), 25, cv::Scalar(60), cv::FILLED, cv::LINE_AA);
        cv::Mat noise(Side, Side, CV_32F);
        cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0.0, 6.0);
        f += noise;
        if (depth == CV_16U)
            f.convertTo(image, CV_16U, 256.0);
        else
            f.convertTo(image, CV_8U);
    }
    return image;
}

// The rank filter's own disc of the radius (its row extents), as a kernel for OpenCV.
cv::Mat disc(int radius)
{
    const std::vector<int> k = ovRankFilter::makeKernel(radius);
    const int R = k.back();
    cv::Mat mask(2 * R + 1, 2 * R + 1, CV_8U, cv::Scalar(0));
    for (int i = 0; i < 2 * R + 1; ++i)
        for (int dx = k[2 * i]; dx <= k[2 * i + 1]; ++dx)
            mask.at<uchar>(i, R + dx) = 1;
    return mask;
}

cv::Mat square(int radius)
{
    return cv::Mat::ones(2 * radius + 1, 2 * radius + 1, CV_8U);
}

void rankArgs(benchmark::internal::Benchmark* b)
{
    for (int depth : {CV_8U, CV_16U})
        for (int radius : {1, 2, 3, 5, 10, 50})
            b->Args({radius, depth});
    b->Unit(benchmark::kMillisecond);
}

// Our rank filter of the given kind on the board image (range 1: depth) with radius range 0.
// The filter works in place, so each repetition starts from a fresh copy of the board, made
// outside the timing: the references read the board and write a new image, which is what is
// timed here too (the filter's own output image and the hand-over to the caller included).
void rankOurs(benchmark::State& state, ovRankFilter::FilterType kind)
{
    const cv::Mat& src = boardImage(int(state.range(1)));
    ovRankFilter filter;
    cv::Mat image;
    for (auto _ : state)
    {
        state.PauseTiming();
        image = src.clone();
        state.ResumeTiming();
        filter.rank(image, double(state.range(0)), kind);
        benchmark::DoNotOptimize(image.data);
    }
}

// OpenCV's grey dilation or erosion with a kernel of the radius: the same disc for the
// reference of maximum and minimum, the square around it for the box baseline.
void morphologyReference(benchmark::State& state, cv::MorphTypes operation, bool discShaped)
{
    const cv::Mat& src = boardImage(int(state.range(1)));
    const cv::Mat kernel = discShaped ? disc(int(state.range(0))) : square(int(state.range(0)));
    for (auto _ : state)
    {
        cv::Mat image;
        if (operation == cv::MORPH_DILATE)
            cv::dilate(src, image, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        else
            cv::erode(src, image, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(image.data);
    }
}

void BM_RankMean_Ours(benchmark::State& state)
{
    rankOurs(state, ovRankFilter::Mean);
}
BENCHMARK(BM_RankMean_Ours)->Apply(rankArgs);

void BM_RankMean_Reference(benchmark::State& state)
{
    // The disc's mean as OpenCV's linear filter with the disc's weights.
    const cv::Mat& src = boardImage(int(state.range(1)));
    cv::Mat kernel;
    disc(int(state.range(0))).convertTo(kernel, CV_32F);
    kernel /= cv::sum(kernel)[0];
    for (auto _ : state)
    {
        cv::Mat image;
        cv::filter2D(src, image, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_RankMean_Reference)->Apply(rankArgs);

void BM_RankMean_BoxBaseline(benchmark::State& state)
{
    const cv::Mat& src = boardImage(int(state.range(1)));
    const int k = 2 * int(state.range(0)) + 1;
    for (auto _ : state)
    {
        cv::Mat image;
        cv::blur(src, image, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_RankMean_BoxBaseline)->Apply(rankArgs);

void BM_RankVariance_Ours(benchmark::State& state)
{
    rankOurs(state, ovRankFilter::Variance);
}
BENCHMARK(BM_RankVariance_Ours)->Apply(rankArgs);

void BM_RankVariance_Reference(benchmark::State& state)
{
    // Box mean of the values and of their squares, as a variance is built from them.
    const cv::Mat& src = boardImage(int(state.range(1)));
    const int k = 2 * int(state.range(0)) + 1;
    for (auto _ : state)
    {
        cv::Mat f, mean, sq;
        src.convertTo(f, CV_32F);
        cv::blur(f, mean, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::sqrBoxFilter(f, sq, -1, cv::Size(k, k), cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(sq.data);
    }
}
BENCHMARK(BM_RankVariance_Reference)->Apply(rankArgs);

void BM_RankMax_Ours(benchmark::State& state)
{
    rankOurs(state, ovRankFilter::Maximum);
}
BENCHMARK(BM_RankMax_Ours)->Apply(rankArgs);

void BM_RankMax_Reference(benchmark::State& state)
{
    morphologyReference(state, cv::MORPH_DILATE, true);
}
BENCHMARK(BM_RankMax_Reference)->Apply(rankArgs);

void BM_RankMax_BoxBaseline(benchmark::State& state)
{
    morphologyReference(state, cv::MORPH_DILATE, false);
}
BENCHMARK(BM_RankMax_BoxBaseline)->Apply(rankArgs);

void BM_RankMin_Ours(benchmark::State& state)
{
    rankOurs(state, ovRankFilter::Minimum);
}
BENCHMARK(BM_RankMin_Ours)->Apply(rankArgs);

void BM_RankMin_Reference(benchmark::State& state)
{
    morphologyReference(state, cv::MORPH_ERODE, true);
}
BENCHMARK(BM_RankMin_Reference)->Apply(rankArgs);

void BM_RankMin_BoxBaseline(benchmark::State& state)
{
    morphologyReference(state, cv::MORPH_ERODE, false);
}
BENCHMARK(BM_RankMin_BoxBaseline)->Apply(rankArgs);

void medianArgs(benchmark::internal::Benchmark* b)
{
    rankArgs(b);
}

void BM_RankMedian_Ours(benchmark::State& state)
{
    rankOurs(state, ovRankFilter::Median);
}
BENCHMARK(BM_RankMedian_Ours)->Apply(medianArgs);

void BM_RankMedian_Reference(benchmark::State& state)
{
    // OpenCV has no median over a disc: its square median over the square that holds the disc
    // (the same footprint at radius 1). For 16-bit pixels it only takes sides 3 and 5: larger
    // 16-bit cases run on the same picture scaled to 8 bits. It is also the box baseline.
    const int depth = int(state.range(1));
    const int k = 2 * int(state.range(0)) + 1;
    cv::Mat src = boardImage(depth);
    if (depth == CV_16U && k > 5)
        src.convertTo(src, CV_8U, 1.0 / 256.0);
    for (auto _ : state)
    {
        cv::Mat image;
        cv::medianBlur(src, image, k);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_RankMedian_Reference)->Apply(medianArgs);

void BM_RollingBall_Ours(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    ovBackgroundSubtracter subtracter;
    for (auto _ : state)
    {
        cv::Mat image = src.clone(), background;
        subtracter.subtractBackground(image, background, int(state.range(0)), 0, 255);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_RollingBall_Ours)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RollingBall_Reference(benchmark::State& state)
{
    // Black top-hat with a square of the ball's diameter (OpenCV's fast, separable case; an
    // elliptic kernel of this size takes minutes).
    const cv::Mat& src = boardImage(CV_8U);
    const int k = 2 * int(state.range(0)) + 1;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
    for (auto _ : state)
    {
        cv::Mat image;
        cv::morphologyEx(src, image, cv::MORPH_TOPHAT, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_RollingBall_Reference)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Kuwahara_Ours(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    for (auto _ : state)
    {
        cv::Mat image = src.clone();
        ovKuwaharaFilter filter(image, int(state.range(0)));
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_Kuwahara_Ours)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Kuwahara_Reference(benchmark::State& state)
{
    // Box means of the quadrant size: the statistics every Kuwahara window needs.
    const cv::Mat& src = boardImage(CV_8U);
    const int q = (int(state.range(0)) + 1) / 2;
    for (auto _ : state)
    {
        cv::Mat mean, sq;
        cv::boxFilter(src, mean, CV_32F, cv::Size(q, q));
        cv::sqrBoxFilter(src, sq, CV_32F, cv::Size(q, q));
        benchmark::DoNotOptimize(sq.data);
    }
}
BENCHMARK(BM_Kuwahara_Reference)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_LocalSegmentation_Ours(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    for (auto _ : state)
    {
        cv::Mat image = src.clone();
        phaSegmentSimple(image, int(state.range(0)), 0, 0, 0, 0, false);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_LocalSegmentation_Ours)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_LocalSegmentation_Reference(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    const int k = 2 * int(state.range(0)) + 1;
    for (auto _ : state)
    {
        cv::Mat image;
        cv::adaptiveThreshold(src, image, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, k, 5);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_LocalSegmentation_Reference)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_Sauvola_Ours(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    for (auto _ : state)
    {
        cv::Mat image = src.clone();
        sauvolaThreshold(image, 50, 0, 0, false);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_Sauvola_Ours)->Unit(benchmark::kMillisecond);

void BM_Sauvola_Reference(benchmark::State& state)
{
    const cv::Mat& src = boardImage(CV_8U);
    for (auto _ : state)
    {
        cv::Mat image;
        cv::adaptiveThreshold(src, image, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 101, 5);
        benchmark::DoNotOptimize(image.data);
    }
}
BENCHMARK(BM_Sauvola_Reference)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
