// The whole BGA inspection of a 2048 x 2048 16-bit board with a 20 x 20 ball array (400
// balls), template and image, next to a minimal OpenCV pipeline over the same region (median,
// Gaussian, threshold, contours). Single-threaded and with all cores.
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "image/ovImage.h"

#include "benchQtMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <thread>

namespace {
// A scene built once holds a template picture with its robot and a second, shifted picture with a
// clone of that robot. Both runners take the scene and a thread count: one repeats the clone's
// inspection, the other runs plain OpenCV steps over the rectangle that the clone reports. The
// four registered benchmarks are these two runners, each with one thread and with all cores.
constexpr int Side = 2048;
constexpr int Grid = 20;
constexpr int Pitch = 56;
constexpr int Radius = 17;
const cv::Point Origin(480, 500);

// Dark discs of 12000 on a ground of 42000, with Gaussian noise of deviation 600. The noise is
// added in float because half of it is negative, and the result is converted back to 16 bits
// afterwards. A fixed seed gives the same picture in each run.
cv::Mat boardImage(cv::Point shift, unsigned seed)
{
    cv::Mat image(Side, Side, CV_16UC1, cv::Scalar(42000));
    for (int r = 0; r < Grid; ++r)
        for (int c = 0; c < Grid; ++c)
            cv::circle(image, Origin + shift + cv::Point(c * Pitch, r * Pitch), Radius, cv::Scalar(12000), cv::FILLED);
    cv::Mat noise(image.size(), CV_32F);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, 600.0);
    cv::Mat sum;
    image.convertTo(sum, CV_32F);
    sum += noise;
    sum.convertTo(image, CV_16U);
    return image;
}

// Starts half a pitch before the first centre, at (452, 472), and is 1120 wide and high, so it
// ends half a pitch after the last centre, at (1572, 1592). A ball of radius 17 keeps 11 pixels to
// the edge, enough for the board's shift of (3, -2).
QRectF robotRect()
{
    return QRectF(Origin.x - Pitch / 2, Origin.y - Pitch / 2, Grid * Pitch, Grid * Pitch);
}

struct Scene
{
    std::unique_ptr<ovImage> templ;
    std::unique_ptr<ovImage> board;
    ovb_BGA* templateRobot = nullptr;
    ovb_BGA* robot = nullptr;

    Scene()
    {
        templ = std::make_unique<ovImage>(boardImage(cv::Point(), 1), QStringLiteral("template"));
        templ->markAsTemplate();
        templateRobot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
        ovRobotFactory::applyDefaultsOnce(templateRobot);
        const QRectF r = robotRect();
        templateRobot->setRect(r.x(), r.y(), r.width(), r.height(), false);
        templateRobot->setImage(templ.get());
        templ->measurementTools().append(templateRobot);
        templateRobot->createPins();
        // The template robot gets its rectangle, image and pins and is inspected before it is
        // cloned, so the clone is taken from a finished template.
        ovbInspection::instance()->inspectRobot(templateRobot, false);

        board = std::make_unique<ovImage>(boardImage(cv::Point(3, -2), 2), QStringLiteral("board"));
        robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->cloneRobot(templateRobot));
        robot->setImage(board.get());
        board->measurementTools().append(robot);
        // The 8-bit copy is asked for here, before any timing starts.
        board->mat8();
    }
    ~Scene()
    {
        qDeleteAll(templ->measurementTools());
        templ->measurementTools().clear();
        qDeleteAll(board->measurementTools());
        board->measurementTools().clear();
    }
};

Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

void runOurs(benchmark::State& state, int threads)
{
    Scene& s = scene();
    // The thread count is a process-wide OpenCV setting, so each runner sets its own and does not
    // inherit the previous benchmark's.
    cv::setNumThreads(threads);
    // The clone must have come with 400 pins. An error raised before the loop makes the loop run
    // no iterations.
    if (s.robot->pinList().size() != Grid * Grid)
        state.SkipWithError("template pins");
    for (auto _ : state)
    {
        const bool ok = ovbInspection::instance()->inspectRobot(s.robot, false);
        if (!ok || !s.robot->isResultGood())
            state.SkipWithError("inspection failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["balls"] = s.robot->pinList().size();
}

void runReference(benchmark::State& state, int threads)
{
    Scene& s = scene();
    cv::setNumThreads(threads);
    // Taking the rectangle from the robot keeps both pipelines on the same region; its coordinates
    // are cut to whole pixels.
    const QRectF r = s.robot->inspectionRect(s.board->mat8());
    const cv::Rect roi(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
    cv::Mat median, blurred, binary;
    std::vector<std::vector<cv::Point>> contours;
    for (auto _ : state)
    {
        // This is a view into the 8-bit picture, not a copy.
        const cv::Mat grey = s.board->mat8()(roi);
        cv::medianBlur(grey, median, 3);
        cv::GaussianBlur(median, blurred, cv::Size(5, 5), 3.0);
        // Inverted because contours are traced around non-zero pixels and the balls are the dark
        // part. Otsu picks the level, so the 0 passed as threshold is ignored.
        cv::threshold(blurred, binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        benchmark::DoNotOptimize(contours.data());
    }
    state.counters["balls"] = static_cast<double>(contours.size());
}

int allCores()
{
    // The standard library may report 0 when the core count is unknown, which becomes 1 here.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_BGA_Ours(benchmark::State& state)
{
    runOurs(state, 1);
}
void BM_BGA_Reference(benchmark::State& state)
{
    runReference(state, 1);
}
void BM_BGA_Ours_Threads(benchmark::State& state)
{
    runOurs(state, allCores());
}
void BM_BGA_Reference_Threads(benchmark::State& state)
{
    runReference(state, allCores());
}
BENCHMARK(BM_BGA_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGA_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGA_Ours_Threads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGA_Reference_Threads)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
