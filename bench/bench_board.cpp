// A whole board inspection: a 2048 x 2048 16-bit board turned and shifted against its template,
// with one 400-ball BGA, 100 rectangle lands and 20 MLCC chips, template mapping included
// (alignment, copies of the robots, every robot judged on all cores), against the same board's
// alignment alone (registration and warp). And template application on a 2048 x 2048 16-bit
// pair (rigid pre-alignment, registration, warp, tools copied) against OpenCV's ECC (affine,
// coarse to fine) and warpAffine of the same pair; both report the largest error at the image
// corners against the known map ("corner_px").
#include "board/chiptools/ovb_MLCC.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "core/registration/ovAlignment.h"
#include "core/registration/ovRegistrationFrames.h"
#include "image/ovImage.h"
#include "mtbase/ovMTPoint.h"

#include "../tests/pcb/pcbTestBoard.h"
#include "../tests/registration/ovRegTestBoard.h"

#include "benchBoardTemplate.h"
#include "benchEccReference.h"
#include "benchQtMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

using namespace ovAlignmentKeys;

namespace {
constexpr int Side = 2048;

// The three groups keep clear of each other and of the edges. Twenty balls at pitch 40 span 760
// pixels from the origin at 140, up to 900, and the lands start at x 1000 and end at 1940. The
// lands' last row ends at y 976, above the first chips at 1150. Check these sums again when Side,
// the pitch or a count changes.
pcbTest::Layout bigBoard()
{
    pcbTest::Layout l;
    l.size = Side;
    l.sixteenBit = true;
    l.seed = 21;
    l.bgaRows = 20;
    l.bgaCols = 20;
    l.pitch = 40;
    l.bgaOrigin = cv::Point(140, 140);
    l.ballRadius = 10;
    // 100 lands in a 10 x 10 grid right of the BGA, 20 chips in two rows below it.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            l.lands.push_back(cv::Rect(1000 + c * 100, 150 + r * 90, 40, 16));
    // k % 10 is the column and k / 10 the row: chip 13 is in column 3 of row 1, at (600, 1350).
    for (int k = 0; k < 20; ++k)
        l.chips.push_back(cv::Rect(150 + (k % 10) * 150, 1150 + (k / 10) * 200, 60, 24));
    return l;
}

// Template, robots and turned board, made once and shared by both board benchmarks. The layout is
// a member initialiser, so it is complete before the constructor body draws from it.
struct BoardSetup
{
    pcbTest::Layout layout = bigBoard();
    ovImage* templ = nullptr;
    cv::Mat board16;

    BoardSetup()
    {
        ovCore_ImageManager* m = ovCore_ImageManager::instance();
        templ = new ovImage(pcbTest::templateView(layout), QStringLiteral("BenchBoard"));
        m->registerTemplate(templ);
        benchBoard::setAlignment(templ, false);
        benchBoard::addBgaAndLands(templ, layout);
        for (const cv::Rect& chip : layout.chips)
        {
            auto* robot = static_cast<ovb_MLCC*>(ovRobotFactory::instance()->createRobot(RobotMLCC));
            ovRobotFactory::applyDefaultsOnce(robot);
            // Six pixels of margin on each side: the 60 x 24 chip at (150, 1150) gets a 72 x 36
            // rectangle at (144, 1144).
            robot->setRect(chip.x - 6, chip.y - 6, chip.width + 12, chip.height + 12, false);
            benchBoard::addTool(templ, robot);
            // Judged once on the template itself, here in the setup, so that this run is in no
            // timing.
            ovbInspection::instance()->inspectRobot(robot, false);
        }
        board16 = pcbTest::boardView(layout, 1.5, cv::Point2d(9.0, -6.5));
    }
};

// Built on the first call, not during static initialisation, so the singletons the constructor
// uses are first asked for once main is running. The object is never deleted, so no destructor of
// it runs at exit.
BoardSetup& boardSetup()
{
    static BoardSetup* setup = new BoardSetup;
    return *setup;
}

// Only inspectNow is timed; making the board image and removing it happen while the clock is
// paused.
void BM_BoardInspection_Ours(benchmark::State& state)
{
    BoardSetup& s = boardSetup();
    ovbBoardInspection inspection;
    inspection.setTemplate(s.templ);
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    int robots = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The clone gives each iteration its own pixels, so nothing done to one board can reach
        // the next through board16.
        ovImage* board = m->newImageFromMat(s.board16.clone(), QStringLiteral("bench board"), QString());
        state.ResumeTiming();
        const bool judged = inspection.inspectNow(board, true);
        state.PauseTiming();
        if (!judged || board->statusFlags() != 0)
        {
            // SkipWithError does not end a range-for loop by itself, hence the return.
            state.SkipWithError("the board was not judged");
            return;
        }
        // Read before the board is removed. With the tools listed at the top it comes to 121: 1
        // BGA, 100 lands and 20 chips.
        robots = board->measurementTools().size();
        m->slotRemoveVImage(board);
        state.ResumeTiming();
    }
    state.counters["robots"] = robots;
}

// Calls the alignment directly, with no robots. The 8-bit pictures and the parameters are prepared
// before the loop, so their cost is not in the time.
void BM_BoardInspection_Reference(benchmark::State& state)
{
    BoardSetup& s = boardSetup();
    cv::Mat template8 = s.templ->mat8().clone();
    // A local image that is not registered with the manager: it supplies the 8-bit copy and
    // carries the template's alignment settings for reading the parameters.
    ovImage probe(s.board16.clone(), QStringLiteral("probe"));
    const cv::Mat image8 = probe.mat8().clone();
    ovCore_ImageManager::instance()->copyAlignmentSettings(&probe, s.templ);
    const ovAlignmentParams params =
        ovAlignmentSettings::fromObject(&probe).params(QRect(0, 0, template8.cols, template8.rows));
    for (auto _ : state)
    {
        // A new result each time, so no iteration starts with the warped picture of the one
        // before.
        ovAlignmentResult result;
        const ovAlignmentStatus status = ovAlignToTemplate(image8, template8, params, result, s.board16);
        if (status != ovAlignmentStatus::Ok)
        {
            state.SkipWithError("alignment failed");
            return;
        }
        benchmark::DoNotOptimize(result.warped.data);
    }
}

// --- template application

struct ApplySetup
{
    // Holds both 16-bit pictures and, in truth, the map that the corner errors are measured
    // against.
    ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(Side, 2.0, 1.0, 0.0, cv::Point2d(11.5, -7.25), 250.0, 5);
    ovImage* templ = nullptr;

    ApplySetup()
    {
        ovCore_ImageManager* m = ovCore_ImageManager::instance();
        templ = new ovImage(pair.templ16.clone(), QStringLiteral("BenchApply"));
        m->registerTemplate(templ);
        benchBoard::setAlignment(templ, true);
        // The benchmark checks for exactly 20 tools after applying, so change both counts
        // together. The last tool runs from x 1810 to 1850, inside the picture.
        for (int i = 0; i < 20; ++i)
        {
            ovMTBase* mt = m->createMeasurementTool(templ, ovCore_MTFactory::kGenericTypeId);
            mt->addPoint(QPointF(100 + 90 * i, 300), ovMTPoint::Vertex);
            mt->addPoint(QPointF(140 + 90 * i, 330), ovMTPoint::Vertex);
        }
    }
};

ApplySetup& applySetup()
{
    static ApplySetup* setup = new ApplySetup;
    return *setup;
}

// Corner pixels have coordinates 0 and 2047, hence Side - 1.
std::vector<cv::Point2d> corners()
{
    return {{0, 0}, {Side - 1.0, 0}, {0, Side - 1.0}, {Side - 1.0, Side - 1.0}};
}

void BM_TemplateApply_Ours(benchmark::State& state)
{
    ApplySetup& s = applySetup();
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    double error = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ovImage* image = m->newImageFromMat(s.pair.image16.clone(), QStringLiteral("bench apply"), QString());
        // applyTemplate is given only the template's name, so the image to work on has to be made
        // the current one first.
        m->setProcessingImage(image, false);
        state.ResumeTiming();
        m->applyTemplate(s.templ->name());
        state.PauseTiming();
        if (image->statusFlags() != 0 || image->measurementTools().size() != 20)
        {
            state.SkipWithError("template not applied");
            return;
        }
        cv::Mat stored;
        bool imageToTemplate = false;
        m->lastAlignmentTransform(stored, imageToTemplate);
        // The stored matrix may run either way. It is inverted when it maps image to template, so
        // that found always maps template to image, as the ECC matrix does, and both are compared
        // with the same truth.
        const cv::Mat found = imageToTemplate ? ovInvertTransform(stored) : stored;
        error = ovTransformDistance(found, s.pair.truth, corners());
        m->slotRemoveVImage(image);
        state.ResumeTiming();
    }
    state.counters["corner_px"] = error;
}

void BM_TemplateApply_Reference(benchmark::State& state)
{
    ApplySetup& s = applySetup();
    double error = 0.0;
    for (auto _ : state)
    {
        cv::Mat found;
        if (!eccPyramidAffine(s.pair.image16, s.pair.templ16, found))
        {
            state.SkipWithError("ECC did not converge");
            return;
        }
        cv::Mat aligned;
        // found already maps template positions to image positions, which is what warpAffine looks
        // up for each output pixel. Without WARP_INVERSE_MAP it would invert the matrix first and
        // shift the picture the wrong way.
        cv::warpAffine(s.pair.image16, aligned, found, s.pair.image16.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT, cv::Scalar(0));
        benchmark::DoNotOptimize(aligned.data);
        error = ovTransformDistance(found, s.pair.truth, corners());
    }
    state.counters["corner_px"] = error;
}

// Real time, because the work is spread over several threads and the default CPU time counts the
// main thread alone.
BENCHMARK(BM_BoardInspection_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardInspection_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TemplateApply_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TemplateApply_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
