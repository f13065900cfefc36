// The manual void editor's connected eraser on a 3000 x 3000 overlay with 2,000 voids: the work
// of one stroke's release, against labelling the whole overlay's voids as a reference.
#include "void/imaging/ovVoidEditTools.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

namespace {
cv::Mat makeOverlay()
{
    cv::Mat o(3000, 3000, CV_8UC4, cv::Scalar::all(0));
    for (int i = 0; i < 2000; ++i)
        cv::circle(o, {30 + (i % 50) * 59, 30 + (i / 50) * 73}, 12, cv::Scalar(204, 241, 203, 255), -1);
    return o;
}

void BM_ConnectedEraserRelease_Ours(benchmark::State& state)
{
    const cv::Mat original = makeOverlay();
    cv::Mat o;
    for (auto _ : state)
    {
        state.PauseTiming();
        original.copyTo(o);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ovVoidEdit::eraseConnectedVoid(o, {{28, 30}, {30, 30}, {32, 30}}));
    }
}

void BM_ConnectedEraserRelease_Reference(benchmark::State& state)
{
    const cv::Mat original = makeOverlay();
    for (auto _ : state)
    {
        cv::Mat labels;
        benchmark::DoNotOptimize(cv::connectedComponents(ovVoidEdit::voidMask(original), labels, 8));
    }
}
} // namespace

BENCHMARK(BM_ConnectedEraserRelease_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectedEraserRelease_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
