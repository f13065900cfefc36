// The live-wire search on a 2048 x 2048 board picture: one full expansion from a seed (the
// work of every click of the tool), the preparation of the step terms, and the latency until
// a pixel 200 px from the seed can be traced while the expansion runs on a worker thread.
// The reference is OpenCV's distance transform of the same size, a floor for any pass over
// the whole image. Peak resident memory is reported as a counter.
#include "mtools/imaging/ovLiveWire.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {
constexpr int Side = 2048;

cv::Mat boardPicture()
{
    cv::Mat image(Side, Side, CV_8UC1);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            image.at<uchar>(y, x) = static_cast<uchar>(60 + (x + y) / 64);
    for (int k = 0; k < 12; ++k)
        cv::circle(image, cv::Point(170 * k + 120, 1024), 60 + 5 * k, cv::Scalar(200), 4);
    cv::rectangle(image, cv::Rect(300, 300, 1400, 500), cv::Scalar(150), 6);
    cv::Mat noise(image.size(), CV_16S);
    cv::RNG(3).fill(noise, cv::RNG::NORMAL, 0.0, 5.0);
    cv::Mat sum;
    image.convertTo(sum, CV_16S);
    sum += noise;
    sum.convertTo(image, CV_8U);
    return image;
}

const cv::Mat& picture()
{
    static const cv::Mat image = boardPicture();
    return image;
}

// Peak resident set of the process in MB (VmHWM).
double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

void BM_LiveWire_Ours(benchmark::State& state)
{
    ovLiveWireSearch search;
    if (search.prepare(picture()) != ovLiveWireStatus::Ok)
    {
        state.SkipWithError("prepare failed");
        return;
    }
    for (auto _ : state)
    {
        search.beginRun(cv::Point(1024, 1024));
        benchmark::DoNotOptimize(search.run());
    }
    state.counters["search_MB"] = static_cast<double>(search.memoryBytes()) / (1024.0 * 1024.0);
    state.counters["peak_heap_entries"] = static_cast<double>(search.peakHeapEntries());
    state.counters["peak_RSS_MB"] = peakResidentMb();
}
BENCHMARK(BM_LiveWire_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LiveWire_Reference(benchmark::State& state)
{
    cv::Mat binary = picture() > 128;
    cv::Mat distance;
    for (auto _ : state)
    {
        cv::distanceTransform(binary, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        benchmark::DoNotOptimize(distance.data);
    }
    state.counters["peak_RSS_MB"] = peakResidentMb();
}
BENCHMARK(BM_LiveWire_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LiveWire_Prepare(benchmark::State& state)
{
    for (auto _ : state)
    {
        ovLiveWireSearch search;
        benchmark::DoNotOptimize(search.prepare(picture()));
    }
}
BENCHMARK(BM_LiveWire_Prepare)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time from starting a run until the pixel 200 px from the seed can be traced, as the tool
// sees it on a mouse move.
void BM_LiveWire_Latency200px(benchmark::State& state)
{
    ovLiveWireSearch search;
    if (search.prepare(picture()) != ovLiveWireStatus::Ok)
    {
        state.SkipWithError("prepare failed");
        return;
    }
    const cv::Point seed(1024, 1024), target(1224, 1024);
    std::vector<cv::Point> path;
    for (auto _ : state)
    {
        search.beginRun(seed);
        const auto start = std::chrono::steady_clock::now();
        std::thread worker([&] { (void)search.run(); });
        while (search.tracePath(target, path) == 0)
            std::this_thread::yield();
        const auto end = std::chrono::steady_clock::now();
        search.cancel();
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_LiveWire_Latency200px)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace

BENCHMARK_MAIN();
