// The histogram dock on a detector-sized 16-bit image, whole and under a 1000x1000 mask: our
// bins (one counting pass, then a fold of the value table) against OpenCV's calcHist over the
// same range, and the dock's whole computation with its statistics.
#include "docks/imaging/ovDockHistogram.h"
#include "docks/imaging/ovPlotGrid.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
constexpr int Side = 4096;

// Filled on the first call and then shared, so all histogram cases count the same pixels.
const cv::Mat& detectorImage()
{
    static cv::Mat image;
    if (image.empty())
    {
        image.create(Side, Side, CV_16UC1);
        // The upper bound of randu is exclusive: values run from 0 to 16383.
        cv::randu(image, 0, 16384);
    }
    return image;
}

// Without a mask this returns an empty matrix, which calcHist takes as "count every pixel". Both
// matrices are static, so the returned reference stays valid.
const cv::Mat& maskFor(bool masked)
{
    static cv::Mat none;
    static cv::Mat mask;
    if (!masked)
        return none;
    if (mask.empty())
    {
        mask = cv::Mat::zeros(Side, Side, CV_8UC1);
        // Rows and columns 1500 to 2499: one million of the 16.8 million pixels are counted.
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
        // The range comes from the whole image even when a mask is set. The reference does the
        // same inside its loop, so this pass weighs equally on both.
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
        // calcHist leaves out its upper bound, so hi + 1 keeps the brightest pixels in the last
        // bin. With values 0 to 16383 the 256 bins take 64 values each.
        const float range[] = {float(lo), float(hi + 1)};
        const float* ranges[] = {range};
        // The last two arguments ask for equal bins and no accumulation: hist is reused, but its
        // counts start from zero each time.
        cv::calcHist(&image, 1, channels, mask, hist, 1, sizes, ranges, true, false);
        benchmark::DoNotOptimize(hist.data);
    }
}
BENCHMARK(BM_Histogram16_Reference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// compute is handed no range, so unlike the two cases above there is no separate minimum and
// maximum pass here.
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

// The 3-D plot's data set-up at 2048 x 2048: one transposed copy into doubles with column
// pointers (ours, region sharing the copy), against an array per column filled pixel by pixel
// with a second array for the region.
const cv::Mat& plotImage()
{
    static cv::Mat image;
    if (image.empty())
    {
        image.create(2048, 2048, CV_8UC1);
        cv::randu(image, 0, 256);
    }
    return image;
}

void BM_PlotSetup_Ours(benchmark::State& state)
{
    const cv::Mat& image = plotImage();
    const cv::Rect2d roi(100, 100, 1000, 1000);
    // Lives outside the loop because its size is read after the last build.
    ovPlotGrid grid;
    for (auto _ : state)
    {
        if (grid.build(image, &roi) != ovPlotGrid::Status::Ok)
            state.SkipWithError("set-up failed");
        benchmark::DoNotOptimize(grid.values.data());
    }
    state.counters["MB"] = double(grid.bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlotSetup_Ours)->Unit(benchmark::kMillisecond);

void BM_PlotSetup_Reference(benchmark::State& state)
{
    const cv::Mat& image = plotImage();
    size_t bytes = 0;
    for (auto _ : state)
    {
        const int cols = image.cols, rows = image.rows;
        // The braces still choose the count constructor, as a size_t does not convert to a
        // unique_ptr: this makes cols null pointers, each filled below.
        std::vector<std::unique_ptr<double[]>> full{size_t(cols)};
        for (int x = 0; x < cols; ++x)
        {
            full[size_t(x)].reset(new double[size_t(rows)]);
            for (int y = 0; y < rows; ++y)
                full[size_t(x)][y] = image.at<uchar>(y, x);
        }
        std::vector<std::unique_ptr<double[]>> region{size_t(1000)};
        for (int x = 0; x < 1000; ++x)
        {
            region[size_t(x)].reset(new double[1000]);
            // The offset of 100 and the size of 1000 repeat the roi of BM_PlotSetup_Ours; keep
            // them equal, or the two cases copy different regions.
            for (int y = 0; y < 1000; ++y)
                region[size_t(x)][y] = image.at<uchar>(100 + y, 100 + x);
        }
        // Values plus column pointers: 5,194,304 doubles and 3048 pointers of 8 bytes make
        // 41,578,816 bytes, about 39.7 MB. Allocator overhead is not included.
        bytes = (size_t(cols) * rows + 1000 * 1000) * sizeof(double) + (size_t(cols) + 1000) * sizeof(double*);
        benchmark::DoNotOptimize(full.data());
        benchmark::DoNotOptimize(region.data());
    }
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlotSetup_Reference)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
