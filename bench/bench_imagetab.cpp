// The IMAGE tab's window/level drag on a detector-sized 16-bit image: 200 slider steps, each
// rendered as the image document renders it for the display, next to the plain OpenCV way of
// windowing (a linear scale of the 16-bit data to 8 bits plus a table on the 8-bit copy). And the
// MEASURE tab changing the precision of 2,000 selected tools.
#include <QApplication>
#include <QSpinBox>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"
#include "ribbons/ovRibbon_Measurement.h"
#include "ribbons/ovWindowLevel.h"

namespace {
constexpr int Side = 3072;
constexpr int Steps = 200;
// The highest value in the test data, 2^14 - 1; the pixels use only the lower quarter of the
// 16-bit range.
constexpr double DataMax = 16383.0;

const cv::Mat& detectorImage()
{
    static cv::Mat image;
    if (image.empty())
    {
        image.create(Side, Side, CV_16UC1);
        // The upper bound of randu is exclusive, so the + 1 is what lets 16383 itself be drawn.
        cv::randu(image, 0, DataMax + 1);
        // Random data need not contain its limits. These two pixels make the lowest value exactly
        // 0 and the highest exactly 16383.
        image.at<ushort>(0, 0) = 0;
        image.at<ushort>(0, 1) = static_cast<ushort>(DataMax);
    }
    return image;
}

// The windows a drag of the window slider across its range passes through.
std::vector<ovWindowLevel::Window> dragWindows()
{
    std::vector<ovWindowLevel::Window> windows;
    ovWindowLevel::Window w{0.0, DataMax};
    const int resolution = ovWindowLevel::resolution(0.0, DataMax, w);
    for (int i = 0; i < Steps; ++i)
    {
        // Spreads the steps over the slider while staying off both ends. With a resolution of
        // 1002, step 0 gives 1, step 100 gives 501 and step 199 gives 996.
        const int v = 1 + (i * (resolution - 2)) / Steps;
        // Each window is derived from the one before, as in a real drag, so the order of the steps
        // matters.
        w = ovWindowLevel::windowForWindowSlider(v, resolution, 0.0, DataMax, w);
        windows.push_back(w);
    }
    return windows;
}

// One pass is the whole drag, so the time reported must be divided by 200 to get a single step.
// The windows are worked out before the loop and cost nothing here.
void BM_WindowLevel_Ours(benchmark::State& state)
{
    ovImage image(detectorImage(), QStringLiteral("detector"));
    image.resetDisplayWindow();
    const std::vector<ovWindowLevel::Window> windows = dragWindows();
    for (auto _ : state)
    {
        for (const ovWindowLevel::Window& w : windows)
            image.setDisplayWindow(w.min, w.max);
        benchmark::DoNotOptimize(image.displayBuffer().data);
    }
}
BENCHMARK(BM_WindowLevel_Ours)->Unit(benchmark::kMillisecond);

void BM_WindowLevel_Reference(benchmark::State& state)
{
    const cv::Mat& src = detectorImage();
    cv::Mat copy8;
    // The 8-bit copy does not depend on the window, so it is made once, outside the timing.
    src.convertTo(copy8, CV_8U, 255.0 / DataMax);
    const std::vector<ovWindowLevel::Window> windows = dragWindows();
    cv::Mat scaled, mapped;
    cv::Mat lut(1, 256, CV_8UC1);
    for (auto _ : state)
    {
        for (const ovWindowLevel::Window& w : windows)
        {
            // The lower limit of 1 on the width avoids a division by zero for an empty window.
            const double alpha = 255.0 / std::max(1.0, w.width());
            cv::convertScaleAbs(src, scaled, alpha, -w.min * alpha);
            // Takes the 8-bit index back to data units and then windows it. For the window 4000 to
            // 12000, alpha is 255 / 8000; index 128 stands for about 8223.6 and maps to 135.
            // Values outside the window are clipped to 0 or 255.
            for (int i = 0; i < 256; ++i)
                lut.at<uchar>(i) = cv::saturate_cast<uchar>((i * DataMax / 255.0 - w.min) * alpha);
            cv::LUT(copy8, lut, mapped);
            benchmark::DoNotOptimize(scaled.data);
            benchmark::DoNotOptimize(mapped.data);
        }
    }
}
BENCHMARK(BM_WindowLevel_Reference)->Unit(benchmark::kMillisecond);

void BM_PrecisionChange_Ours(benchmark::State& state)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* image = new ovImage(cv::Mat(256, 256, CV_8UC1, cv::Scalar(100)), QStringLiteral("tools"));
    manager->registerImage(image);
    manager->setProcessingImage(image);
    image->pixmapItem();
    const QList<ovMTBase*> tools = manager->createMeasurementTools(image, ovCore_MTFactory::kGenericTypeId, 2000);
    for (ovMTBase* tool : tools)
    {
        tool->addPoint(QPointF(1, 1), ovMTPoint::Vertex);
        tool->addPoint(QPointF(20, 10), ovMTPoint::Vertex);
        // Selected before the tab is built, since the precision change is meant to reach the
        // selected tools.
        tool->setSelected(true);
    }
    ovRibbon_Measurement tab;
    int precision = 0;
    for (auto _ : state)
    {
        // Runs 1, 2, 3, 4 and then 1 again. Consecutive passes thus always set a different value,
        // which matters because a spin box sends no change signal when its value stays the same.
        precision = precision == 4 ? 1 : precision + 1;
        tab.spin_infoPrecision->setValue(precision);
        benchmark::DoNotOptimize(tools.first()->precision());
    }
    // Read before the images are removed in the next step; it shows how many tools the change
    // applied to.
    state.counters["tools"] = static_cast<double>(manager->selectedMTs().size());
    manager->slotRemoveAllVImages();
}
BENCHMARK(BM_PrecisionChange_Ours)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is
    // constructed. With the offscreen one the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
