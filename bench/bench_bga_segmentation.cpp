// Ball segmentation of a BGA robot with its default parameters on the ROI of a 2048 x 2048
// 16-bit board with a 20 x 20 ball array, next to a minimal OpenCV pipeline over the same ROI
// (median 3, Gaussian 5 x 5, Otsu threshold). The stages (Kuwahara window 3, Huang threshold)
// and the removal of balls at the ROI border are timed on their own as well. Single-threaded.
#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "image/ovImage.h"

#include "benchQtMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
constexpr int Side = 2048;
constexpr int Grid = 20;
constexpr int Pitch = 56;
constexpr int Radius = 17;
const cv::Point Origin(480, 500);

cv::Mat boardImage()
{
    cv::Mat image(Side, Side, CV_16UC1, cv::Scalar(42000));
    for (int r = 0; r < Grid; ++r)
        for (int c = 0; c < Grid; ++c)
            cv::circle(image, Origin + cv::Point(c * Pitch, r * Pitch), Radius, cv::Scalar(12000), cv::FILLED);
    cv::Mat noise(image.size(), CV_32F);
    cv::RNG rng(2);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, 600.0);
    cv::Mat sum;
    image.convertTo(sum, CV_32F);
    sum += noise;
    sum.convertTo(image, CV_16U);
    return image;
}

struct Scene
{
    std::unique_ptr<ovImage> board;
    ovb_BGA* robot = nullptr;
    cv::Mat roi; // the 8-bit ROI as the inspection cuts it

    Scene()
    {
        board = std::make_unique<ovImage>(boardImage(), QStringLiteral("board"));
        robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
        ovRobotFactory::applyDefaultsOnce(robot);
        robot->setRect(Origin.x - Pitch / 2, Origin.y - Pitch / 2, Grid * Pitch, Grid * Pitch, false);
        robot->setImage(board.get());
        board->measurementTools().append(robot);
        const cv::Mat mat8 = board->mat8();
        const QRectF r = robot->inspectionRect(mat8);
        roi = mat8(cv::Rect(int(r.x()), int(r.y()), int(r.width()), int(r.height()))).clone();
    }
    ~Scene()
    {
        qDeleteAll(board->measurementTools());
        board->measurementTools().clear();
    }
};

Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

void BM_BGASegmentation_Ours(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    cv::Mat work;
    for (auto _ : state)
    {
        s.roi.copyTo(work); // the segmentation works in place
        s.robot->segmentBalls(work);
        benchmark::DoNotOptimize(work.data);
    }
    state.counters["ballPixels"] = static_cast<double>(work.total() - cv::countNonZero(work));
}

void BM_BGASegmentation_Reference(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    cv::Mat median, blurred, binary;
    for (auto _ : state)
    {
        cv::medianBlur(s.roi, median, 3);
        cv::GaussianBlur(median, blurred, cv::Size(5, 5), 3.0);
        cv::threshold(blurred, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        benchmark::DoNotOptimize(binary.data);
    }
    state.counters["ballPixels"] = static_cast<double>(binary.total() - cv::countNonZero(binary));
}

void BM_Kuwahara3_Ours(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    cv::Mat median, work;
    cv::medianBlur(s.roi, median, 3);
    for (auto _ : state)
    {
        median.copyTo(work);
        ovKuwaharaFilter::apply(work, 3);
        benchmark::DoNotOptimize(work.data);
    }
}

void BM_Huang200_Ours(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    cv::Mat smooth;
    cv::medianBlur(s.roi, smooth, 3);
    ovKuwaharaFilter::apply(smooth, 3);
    cv::GaussianBlur(smooth, smooth, cv::Size(5, 5), 3.0, 0);
    int t = 0;
    for (auto _ : state)
    {
        t = huangThreshold(smooth, 200);
        benchmark::DoNotOptimize(t);
    }
    state.counters["threshold"] = t;
}

// Removing the balls at the ROI border from the segmented ROI (off by default for a BGA).
void BM_RemoveEdgeBalls_Ours(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    cv::Mat segmented = s.roi.clone(), work;
    s.robot->segmentBalls(segmented);
    for (auto _ : state)
    {
        segmented.copyTo(work);
        s.robot->removeEdgeBalls(work);
        benchmark::DoNotOptimize(work.data);
    }
    state.counters["ballPixels"] = static_cast<double>(work.total() - cv::countNonZero(work));
}

BENCHMARK(BM_BGASegmentation_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGASegmentation_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kuwahara3_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Huang200_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveEdgeBalls_Ours)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
