// Intensity registration of 1024 x 1024 16-bit board views: our engine against OpenCV's ECC
// (affine motion, coarse to fine over the same pyramid levels). Both report the largest error at
// the template's corners against the known map (counter "corner_px").
//
// The "_Ours" cases measure what template alignment runs: it reads the score and the matrix only,
// so the engine's full-size output image (the source resampled into the target's frame) is
// switched off. "_Ours_WithOutput" adds that resampling, for callers that want the picture.
#include "core/registration/ovRegistrationFrames.h"
#include "core/registration/ovTurboRegistration.h"

#include "../tests/registration/ovRegTestBoard.h"

#include "benchEccReference.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace {
struct Pair
{
    cv::Mat image;
    cv::Mat templ;
    cv::Mat truth;
};

const Pair& boardPair(int reduction)
{
    static const ovRegTest::ovBoardPair full =
        ovRegTest::makeBoardPair(1024, 2.0, 1.02, 0.01, cv::Point2d(7.5, -5.25), 250.0, 11);
    static Pair pairs[3];
    Pair& p = pairs[reduction == 1 ? 0 : (reduction == 2 ? 1 : 2)];
    if (p.image.empty())
    {
        if (reduction == 1)
        {
            p.image = full.image16;
            p.templ = full.templ16;
        }
        else
        {
            const cv::Size size(1024 / reduction, 1024 / reduction);
            cv::resize(full.image16, p.image, size, 0, 0, cv::INTER_LINEAR);
            cv::resize(full.templ16, p.templ, size, 0, 0, cv::INTER_LINEAR);
        }
        p.truth = full.truth;
    }
    return p;
}

std::vector<cv::Point2d> corners()
{
    return {{0, 0}, {1023, 0}, {0, 1023}, {1023, 1023}};
}

void runOurs(benchmark::State& state, int reduction, bool withOutput)
{
    const Pair& p = boardPair(reduction);
    double error = 0.0;
    for (auto _ : state)
    {
        ovTurboRegistration engine(6);
        engine.setOutputWanted(withOutput);
        engine.setSourceImage(p.image);
        engine.setTargetImage(p.templ);
        benchmark::DoNotOptimize(engine.run());
        if (!engine.isValid())
        {
            state.SkipWithError("registration failed");
            return;
        }
        const cv::Mat found = ovScaleTransform(ovEngineMatrixToTransform(engine.matrix()), reduction);
        error = ovTransformDistance(found, p.truth, corners());
    }
    state.counters["corner_px"] = error;
}

// ECC coarse to fine: the same levels our engine optimises (the coarsest of at least 24 pixels
// up to half of the input), each level starting from the one before.
void runReference(benchmark::State& state, int reduction)
{
    const Pair& p = boardPair(reduction);
    double error = 0.0;
    for (auto _ : state)
    {
        cv::Mat found;
        if (!eccPyramidAffine(p.image, p.templ, found))
        {
            state.SkipWithError("ECC did not converge");
            return;
        }
        error = ovTransformDistance(ovScaleTransform(found, reduction), p.truth, corners());
    }
    state.counters["corner_px"] = error;
}
} // namespace

static void BM_Affine1024_Ours(benchmark::State& state)
{
    runOurs(state, 1, false);
}
static void BM_Affine1024_Ours_WithOutput(benchmark::State& state)
{
    runOurs(state, 1, true);
}
static void BM_Affine1024_Reference(benchmark::State& state)
{
    runReference(state, 1);
}
// The default alignment speed: both images halved first.
static void BM_AffineHalved_Ours(benchmark::State& state)
{
    runOurs(state, 2, false);
}
static void BM_AffineHalved_Ours_WithOutput(benchmark::State& state)
{
    runOurs(state, 2, true);
}
static void BM_AffineHalved_Reference(benchmark::State& state)
{
    runReference(state, 2);
}
BENCHMARK(BM_Affine1024_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Affine1024_Ours_WithOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Affine1024_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffineHalved_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffineHalved_Ours_WithOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffineHalved_Reference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
