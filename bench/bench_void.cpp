// Void inspection: 200 circle ROIs of radius 30 with 3 to 5 voids each on a 2048 x 2048 16-bit
// image with the tab's default parameters (smoothing, local flattening, automatic threshold),
// next to a minimal OpenCV pipeline per ROI (crop, Gaussian, threshold, connected components);
// one 1200 x 1200 ROI with about 2,000 voids and a noisy one with about 10,000; and the 400-ball
// board of the BGA benchmark inspected with the voids of every ball, next to that benchmark's
// minimal pipeline plus a threshold and connected components per ball.
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Rectangle.h"
#include "void/ovVoidInspector.h"

#include "benchQtMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <thread>

namespace {
constexpr int Side = 2048;

// hardware_concurrency() may return 0 when the count is unknown; the floor of 1 keeps
// setNumThreads() from being handed 0, which would switch OpenCV's threading off.
int allCores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The noise is added in float and converted back at the end, where values are rounded and clamped
// to 0..65535 rather than wrapping. A fixed seed gives the same noise in every run, so timings and
// void counts stay comparable.
cv::Mat addNoise(const cv::Mat& image, double sigma, unsigned seed)
{
    cv::Mat noise(image.size(), CV_32F), sum;
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, sigma);
    image.convertTo(sum, CV_32F);
    sum += noise;
    cv::Mat out;
    sum.convertTo(out, CV_16U);
    return out;
}

// The image's measurementTools() holds the ROIs this struct has to delete; `tools` lists the same
// pointers without owning them. `image` is declared first and so destroyed last, after the
// inspector that was given a pointer to it.
struct Roi
{
    std::unique_ptr<ovImage> image;
    QList<ovMTBase*> tools;
    ovVoidInspector inspector;
    int voids = 0;

    // Clears the list after deleting, so the image, destroyed after this body, is not left with
    // dangling pointers. The body dereferences `image`, which must therefore be set by then.
    ~Roi()
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
};

// 200 balls of radius 30 (dark solder on a bright board), each with 3 to 5 bright voids.
Roi& circles()
{
    // Built on the first call and never deleted, so ~Roi does not run for it at exit. The
    // benchmarks that call circles() share this one object, and any property changed on its tools
    // stays changed for the next.
    static Roi* s = [] {
        auto* r = new Roi;
        cv::Mat pixels(Side, Side, CV_16UC1, cv::Scalar(42000));
        cv::RNG rng(5);
        std::vector<cv::Point> centres;
        // The grid has 14 x 15 = 210 places; filling stops at 200, five balls into the last row.
        // The last column and row lie at 100 + 14 * 130 = 1920 and 100 + 13 * 140 = 1920, so a
        // ball of radius 30 stays inside the 2048 pixels.
        for (int row = 0; row < 14 && centres.size() < 200; ++row)
            for (int col = 0; col < 15 && centres.size() < 200; ++col)
                centres.emplace_back(100 + col * 130, 100 + row * 140);
        for (const cv::Point& c : centres)
        {
            cv::circle(pixels, c, 30, cv::Scalar(14000), cv::FILLED);
            // The upper bound of uniform() is excluded for integers: 0, 1 or 2 is added, giving 3
            // to 5 voids.
            const int n = 3 + static_cast<int>(rng.uniform(0, 3));
            for (int k = 0; k < n; ++k)
            {
                // Spreads the voids evenly round the ball with a little jitter. With five,
                // neighbours are at least 1.26 - 0.5 = 0.76 rad apart, about 10 pixels at distance
                // 14, so voids of radius 4 at most stay separate. They reach 14 + 4 = 18 pixels
                // out, well inside the radius of 30.
                const double a = k * 2.0 * M_PI / n + rng.uniform(0.0, 0.5);
                const cv::Point at =
                    c + cv::Point(static_cast<int>(14 * std::cos(a)), static_cast<int>(14 * std::sin(a)));
                cv::circle(pixels, at, 2 + static_cast<int>(rng.uniform(0, 3)), cv::Scalar(24000), cv::FILLED);
            }
        }
        r->image = std::make_unique<ovImage>(addNoise(pixels, 500, 3), QStringLiteral("rois"));
        // Asked for here so that any cost of a first call falls in the setup and not in a timed
        // loop.
        r->image->mat8();
        r->inspector.setProcessingImage(r->image.get());
        for (const cv::Point& c : centres)
        {
            auto* circle = new ovMT_Circle;
            // The drawn centre is a pixel index; adding 0.5 moves it to the middle of that pixel.
            circle->setCircle(c.x + 0.5, c.y + 0.5, 30, 30, 0);
            circle->setImage(r->image.get());
            if (!circle->isFinished())
                circle->setFinished();
            r->image->measurementTools().append(circle);
            r->inspector.applyParametersToROI(circle);
            r->tools << circle;
        }
        return r;
    }();
    return *s;
}

// Inspects the shared circles once per round; summing the voids is part of the timed work.
// setNumThreads() acts on the whole process and outlasts the benchmark, which is why each
// benchmark sets its own count first.
void runRois(benchmark::State& state, int threads)
{
    Roi& s = circles();
    cv::setNumThreads(threads);
    for (auto _ : state)
    {
        s.inspector.inspectRois(s.tools, true);
        int voids = 0;
        for (ovMTBase* tool : s.tools)
            voids += tool->voids().size();
        s.voids = voids;
        benchmark::DoNotOptimize(voids);
    }
    state.counters["rois"] = s.tools.size();
    state.counters["voids"] = s.voids;
}

void BM_VoidROI_Ours(benchmark::State& state)
{
    runRois(state, allCores());
}

// One thread, as in BM_VoidROI_Reference, so that the two compare without the effect of parallel
// work.
void BM_VoidROI_Ours_OneThread(benchmark::State& state)
{
    runRois(state, 1);
}

// The same without the background flattening, which the reference does not do.
void BM_VoidROI_Ours_NoFlattening(benchmark::State& state)
{
    // The switch is made on the shared tools, outside the timed loop, and must be undone
    // afterwards: BM_VoidROI_Ours_ImagingOnly is registered next and reads its parameters from the
    // same tools.
    for (ovMTBase* tool : circles().tools)
        tool->setProperty("UseBGFlattening", false);
    runRois(state, allCores());
    for (ovMTBase* tool : circles().tools)
        tool->setProperty("UseBGFlattening", true);
}

// The imaging layer alone on the same ROIs, one thread: what the measurement costs without the
// write-back of voids, texts and the defect layer.
void BM_VoidROI_Ours_ImagingOnly(benchmark::State& state)
{
    Roi& s = circles();
    cv::setNumThreads(1);
    // Parameters are read once, ahead of the timing. An error reported before the loop makes it
    // run no rounds at all, so ROIs with unread parameters are not measured.
    std::vector<ovVoidRoiParameters> parameters(static_cast<size_t>(s.tools.size()));
    for (int i = 0; i < s.tools.size(); ++i)
        if (!ovVoidParameters::read(s.tools.at(i), parameters[static_cast<size_t>(i)], nullptr))
            state.SkipWithError("parameters");
    const cv::Mat& grey = s.image->mat8();
    const cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8UC1);
    // One result object serves all ROIs, so its voids are counted before the next inspect() call
    // reuses it.
    ovVoidRoiResult result;
    int voids = 0;
    for (auto _ : state)
    {
        voids = 0;
        for (const ovVoidRoiParameters& p : parameters)
        {
            if (ovVoidRoi::inspect(grey, mask, p, result) != ovVoidRoi::Status::Ok)
                state.SkipWithError("inspection");
            voids += static_cast<int>(result.judgement.voids.size());
        }
        benchmark::DoNotOptimize(voids);
    }
    state.counters["voids"] = voids;
}

void BM_VoidROI_Reference(benchmark::State& state)
{
    Roi& s = circles();
    cv::setNumThreads(1);
    const cv::Mat& grey = s.image->mat8();
    cv::Mat blurred, binary, labels, stats, centroids;
    int voids = 0;
    for (auto _ : state)
    {
        voids = 0;
        for (ovMTBase* tool : s.tools)
        {
            const QRectF r = tool->pointsRectInParent();
            // Truncating the corner and adding 1 to the size covers edges that fall within a
            // pixel: a rectangle from 70.5 with width 60 becomes columns 70 to 130. The box is not
            // masked to the circle, so anything in its corners above the threshold is counted too.
            const cv::Rect box(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()) + 1,
                               static_cast<int>(r.height()) + 1);
            // The copy cuts the crop off from its surroundings; on a mere view, GaussianBlur would
            // take border pixels from the image around it.
            const cv::Mat crop = grey(box).clone();
            cv::GaussianBlur(crop, blurred, cv::Size(3, 3), 3);
            cv::threshold(blurred, binary, 90, 1, cv::THRESH_BINARY);
            // The returned count includes the background as label 0, hence the - 1.
            voids += cv::connectedComponentsWithStats(binary, labels, stats, centroids, 8) - 1;
        }
        benchmark::DoNotOptimize(voids);
    }
    state.counters["rois"] = s.tools.size();
    state.counters["voids"] = voids;
}

// One 1200 x 1200 rectangle ROI with `voids` small voids, noisy when asked for.
std::unique_ptr<Roi> largeRoi(int voids, bool noisy)
{
    auto r = std::make_unique<Roi>();
    cv::Mat pixels(1400, 1400, CV_16UC1, cv::Scalar(14000));
    cv::RNG rng(11);
    // Radii run from 1 to 3 and centres from 110 to 1289, so voids keep clear of the edges of the
    // ROI at 100 and 1300. Some overlap and merge, which leaves fewer separate voids than were
    // drawn.
    for (int k = 0; k < voids; ++k)
        cv::circle(pixels, cv::Point(rng.uniform(110, 1290), rng.uniform(110, 1290)), rng.uniform(1, 4),
                   cv::Scalar(26000), cv::FILLED);
    r->image = std::make_unique<ovImage>(addNoise(pixels, noisy ? 2500 : 400, 7), QStringLiteral("large"));
    r->image->mat8();
    r->inspector.setProcessingImage(r->image.get());
    auto* rect = new ovMT_Rectangle;
    rect->setRect(100, 100, 1200, 1200, false);
    rect->setImage(r->image.get());
    if (!rect->isFinished())
        rect->setFinished();
    r->image->measurementTools().append(rect);
    // Comes before the property changes below, so that the inspector's parameters do not replace
    // them.
    r->inspector.applyParametersToROI(rect);
    // A fixed threshold between solder and voids; on the noisy image, unsmoothed, the speckle
    // above it becomes voids too.
    rect->setProperty("ThresholdAuto", false);
    rect->setProperty("ThresholdLower", noisy ? 138 : 150);
    rect->setProperty("UseBGFlattening", false);
    if (noisy)
        rect->setProperty("SmoothSize", 0);
    r->tools << rect;
    return r;
}

// The argument selects the quiet (0) or the noisy (1) picture. The ROI belongs to this call and is
// rebuilt whenever the library calls the function again, outside the timed loop.
void BM_VoidLargeROI_Ours(benchmark::State& state)
{
    const bool noisy = state.range(0) != 0;
    std::unique_ptr<Roi> s = largeRoi(2200, noisy);
    cv::setNumThreads(allCores());
    for (auto _ : state)
    {
        s->inspector.inspectRois(s->tools, true);
        s->voids = s->tools.first()->voids().size();
        benchmark::DoNotOptimize(s->voids);
    }
    state.counters["voids"] = s->voids;
}

// --- the BGA board of the BGA benchmark, with a void in every ball

constexpr int Grid = 20;
constexpr int Pitch = 56;
constexpr int Radius = 17;
// Centre of the first ball, before any shift. The last one lies 19 * 56 = 1064 pixels further, at
// (1544, 1564).
const cv::Point Origin(480, 500);

// Void centres stray at most 6 pixels per axis and radii are 2 to 4, so a void ends within 8.5 + 4
// = 12.5 pixels of the ball's centre, inside its radius of 17. Positions and noise use different
// seeds.
cv::Mat boardImage(cv::Point shift, unsigned seed, bool withVoids)
{
    cv::Mat image(Side, Side, CV_16UC1, cv::Scalar(42000));
    cv::RNG rng(seed + 100);
    for (int r = 0; r < Grid; ++r)
        for (int c = 0; c < Grid; ++c)
        {
            const cv::Point centre = Origin + shift + cv::Point(c * Pitch, r * Pitch);
            cv::circle(image, centre, Radius, cv::Scalar(12000), cv::FILLED);
            if (withVoids)
                cv::circle(image, centre + cv::Point(rng.uniform(-6, 7), rng.uniform(-6, 7)), rng.uniform(2, 5),
                           cv::Scalar(20000), cv::FILLED);
        }
    return addNoise(image, 600.0, seed);
}

// Both robots are owned through the measurementTools() of their images and deleted by the
// destructor; the raw pointers here are shortcuts to them.
struct Board
{
    std::unique_ptr<ovImage> templ;
    std::unique_ptr<ovImage> board;
    ovb_BGA* templateRobot = nullptr;
    ovb_BGA* robot = nullptr;
    ovVoidInspector inspector;

    Board()
    {
        templ = std::make_unique<ovImage>(boardImage(cv::Point(), 1, false), QStringLiteral("template"));
        templ->markAsTemplate();
        templateRobot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
        ovRobotFactory::applyDefaultsOnce(templateRobot);
        // Starts half a pitch before the first centre, so each ball sits in the middle of its
        // 56-pixel cell: 452 + 1120 = 1572, which is 28 past the last column.
        templateRobot->setRect(Origin.x - Pitch / 2, Origin.y - Pitch / 2, Grid * Pitch, Grid * Pitch, false);
        templateRobot->setImage(templ.get());
        templ->measurementTools().append(templateRobot);
        templateRobot->createPins();
        ovbInspection::instance()->inspectRobot(templateRobot, false);

        board = std::make_unique<ovImage>(boardImage(cv::Point(3, -2), 2, true), QStringLiteral("board"));
        // Cloned only after the template has its pins and has been inspected. The board is shifted
        // by (3, -2) and has noise of its own, so the robot does not meet the template's exact
        // picture.
        robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->cloneRobot(templateRobot));
        robot->setImage(board.get());
        board->measurementTools().append(robot);
        board->mat8();
        inspector.setProcessingImage(board.get());
        inspector.applyParametersToROI(robot);
    }
    ~Board()
    {
        qDeleteAll(templ->measurementTools());
        templ->measurementTools().clear();
        qDeleteAll(board->measurementTools());
        board->measurementTools().clear();
    }
};

Board& bga()
{
    static Board* s = new Board;
    return *s;
}

void BM_BGAVoids_Ours(benchmark::State& state)
{
    Board& s = bga();
    cv::setNumThreads(allCores());
    // Without one pin for each of the 400 balls the timing would cover less work than the
    // reference, so the benchmark is skipped.
    if (s.robot->pinList().size() != Grid * Grid)
        state.SkipWithError("template pins");
    for (auto _ : state)
    {
        ovbInspection::instance()->inspectRobot(s.robot, false);
        s.inspector.inspectRoi(s.robot, true);
        benchmark::DoNotOptimize(s.robot->voids().size());
    }
    state.counters["balls"] = s.robot->pinList().size();
    state.counters["voids"] = s.robot->voids().size();
}

void BM_BGAVoids_Reference(benchmark::State& state)
{
    Board& s = bga();
    cv::setNumThreads(allCores());
    const QRectF r = s.robot->inspectionRect(s.board->mat8());
    const cv::Rect roi(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
    cv::Mat median, blurred, binary, ball, labels, stats, centroids;
    std::vector<std::vector<cv::Point>> contours;
    int voids = 0;
    for (auto _ : state)
    {
        const cv::Mat grey = s.board->mat8()(roi);
        cv::medianBlur(grey, median, 3);
        cv::GaussianBlur(median, blurred, cv::Size(5, 5), 3.0);
        // Otsu picks the level, so the 0 passed is ignored. The inversion turns the dark balls
        // into foreground, and RETR_EXTERNAL below then returns outer outlines only, leaving out
        // holes that voids make.
        cv::threshold(blurred, binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        cv::findContours(binary, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        voids = 0;
        for (const std::vector<cv::Point>& c : contours)
        {
            const cv::Rect box = cv::boundingRect(c);
            // The box is relative to `grey`, itself a view of the ROI, so it needs no offset. The
            // output goes to `ball`, leaving the board's shared picture untouched.
            cv::threshold(grey(box), ball, 90, 1, cv::THRESH_BINARY);
            voids += cv::connectedComponentsWithStats(ball, labels, stats, centroids, 8) - 1;
        }
        benchmark::DoNotOptimize(voids);
    }
    state.counters["balls"] = static_cast<double>(contours.size());
}

// Benchmarks run in the order registered here; the first to need a shared fixture builds it before
// its timed loop.
BENCHMARK(BM_VoidROI_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidROI_Ours_OneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidROI_Ours_NoFlattening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidROI_Ours_ImagingOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidROI_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoidLargeROI_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGAVoids_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BGAVoids_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
