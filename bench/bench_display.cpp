// Showing a picture: 8-bit grey, 16-bit grey and 8-bit colour read from a file and shown as the
// window shows a new image (the pixels, the picture the pixmap shows, the 8-bit copy), then a new
// display window and back, as a window drag does. Each run reports the peak of the resident set
// it grew by, in bytes a pixel, beside its time. The reference is the rendering as it was before
// the picture shared one buffer with the pixmap (benchRenderReference.h), on pixels read the same
// way; the window drags and the brightness change compare the rendering alone.
#include "benchIsolatedMain.h"
#include "benchRenderReference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <opencv2/imgcodecs.hpp>

#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "platform/ovProcessMemory.h"

namespace {
constexpr int Side = 4000;

enum class Kind
{
    Grey8,
    Grey16,
    Colour
};

int typeOf(Kind kind)
{
    switch (kind)
    {
    case Kind::Grey8:
        return CV_8UC1;
    case Kind::Grey16:
        return CV_16UC1;
    case Kind::Colour:
        return CV_8UC3;
    }
    return CV_8UC1;
}

// Noise over the whole range of the kind: no decoder or table gets away with less.
const cv::Mat& pixelsOf(Kind kind)
{
    static std::map<Kind, cv::Mat> made;
    cv::Mat& pixels = made[kind];
    if (pixels.empty())
    {
        pixels.create(Side, Side, typeOf(kind));
        cv::randu(pixels, 0, kind == Kind::Grey16 ? 65536 : 256);
    }
    return pixels;
}

QString fileOf(Kind kind)
{
    static QTemporaryDir folder;
    static std::map<Kind, QString> written;
    QString& path = written[kind];
    if (path.isEmpty())
    {
        path = folder.path() + QStringLiteral("/picture%1.png").arg(int(kind));
        cv::imwrite(QFile::encodeName(path).toStdString(), pixelsOf(kind), {cv::IMWRITE_PNG_COMPRESSION, 1});
    }
    return path;
}

// The growth of the resident set's peak from its construction on. Memory freed before is given
// back to the system first, so that what the run takes is counted even where the allocator
// would have found it among its free pages.
class PeakMeter
{
public:
    PeakMeter()
    {
        malloc_trim(0);
        ovResetPeakResident();
        m_start = ovProcessResidentKB();
    }
    double growthBytes() const { return double(ovProcessPeakResidentKB() - m_start) * 1024.0; }

private:
    long long m_start = 0;
};

void reportPeak(benchmark::State& state, double peakBytes)
{
    state.counters["peak_bytes_per_pixel"] = peakBytes / (double(Side) * Side);
}

// Runs `show` for each iteration under the peak meter, timed; the picture it returns is let go
// of outside the timing, as a shown picture outlives its showing.
template <class Show> void measureShowing(benchmark::State& state, Show show)
{
    double peak = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            const PeakMeter meter;
            state.ResumeTiming();
            const std::shared_ptr<void> shown = show();
            state.PauseTiming();
            peak = std::max(peak, meter.growthBytes());
        }
        state.ResumeTiming();
    }
    reportPeak(state, peak);
}

// From the file to the picture on screen and the 8-bit copy, then a window of a quarter to three
// quarters of the data range and back.
void showOurs(benchmark::State& state, Kind kind)
{
    const QString path = fileOf(kind);
    measureShowing(state, [&path] {
        auto image = std::make_shared<ovImage>(path);
        image->refreshDisplay();
        double max = 0.0, min = 0.0;
        image->dataRange(max, min);
        image->setDisplayWindow(min + (max - min) / 4, max - (max - min) / 4);
        image->setDisplayWindow(min, max);
        benchmark::DoNotOptimize(image->pixmap().cacheKey());
        benchmark::DoNotOptimize(image->mat8().data);
        return image;
    });
}

void showReference(benchmark::State& state, Kind kind)
{
    const QString path = fileOf(kind);
    measureShowing(state, [&path] {
        // Read as the image reads it (its header when it is listed, then the header again and the
        // pixels when it is shown), so that the pair differs in the showing alone.
        benchmark::DoNotOptimize(ovImageHeader::readFile(path).width);
        auto picture = std::make_shared<renderReference::Picture>();
        renderReference::show(*picture, ovImage::readPictureFile(path, std::numeric_limits<qint64>::max()));
        const double min = picture->min, max = picture->max;
        renderReference::setWindow(*picture, min + (max - min) / 4, max - (max - min) / 4);
        renderReference::setWindow(*picture, min, max);
        benchmark::DoNotOptimize(picture->pixmap.cacheKey());
        benchmark::DoNotOptimize(picture->grey.data);
        return picture;
    });
}

// The kinds of picture, by the names of their cases.
const std::pair<std::string, Kind> kKinds[] = {
    {"8BitGrey", Kind::Grey8}, {"16BitGrey", Kind::Grey16}, {"Colour", Kind::Colour}};
// Each kind of picture, ours and the reference, under the names the comparison pairs
// (BM_<Case><Kind>_Ours, BM_<Case><Kind>_Reference).
int registerCases(const std::string& name, void (*ours)(benchmark::State&, Kind),
                  void (*reference)(benchmark::State&, Kind))
{
    for (const auto& [kindName, kind] : kKinds)
    {
        benchmark::RegisterBenchmark(("BM_" + name + kindName + "_Ours").c_str(), ours, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_" + name + kindName + "_Reference").c_str(), reference, kind)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
[[maybe_unused]] const int kShowCases = registerCases("Show", showOurs, showReference);

// The windows of a drag across the data range: 20 steps, each narrower from both ends.
std::vector<std::pair<double, double>> dragWindows(double min, double max)
{
    std::vector<std::pair<double, double>> windows;
    for (int i = 0; i < 20; ++i)
    {
        const double cut = (max - min) * i / 50.0;
        windows.emplace_back(min + cut, max - cut);
    }
    return windows;
}

void dragOurs(benchmark::State& state, Kind kind)
{
    ovImage image(pixelsOf(kind), QStringLiteral("drag"));
    image.mat8();
    double max = 0.0, min = 0.0;
    image.dataRange(max, min);
    const auto windows = dragWindows(min, max);
    for (auto _ : state)
    {
        for (const auto& w : windows)
            image.setDisplayWindow(w.first, w.second);
        benchmark::DoNotOptimize(image.pixmap().cacheKey());
    }
}

void dragReference(benchmark::State& state, Kind kind)
{
    renderReference::Picture picture;
    renderReference::show(picture, pixelsOf(kind));
    const auto windows = dragWindows(picture.min, picture.max);
    for (auto _ : state)
    {
        for (const auto& w : windows)
            renderReference::setWindow(picture, w.first, w.second);
        benchmark::DoNotOptimize(picture.pixmap.cacheKey());
    }
}

[[maybe_unused]] const int kWindowDragCases = registerCases("WindowDrag", dragOurs, dragReference);

// Brightness, contrast and gamma set on a shown 16-bit picture: the picture and the 8-bit copy
// follow them.
void BM_Adjust16BitGrey_Ours(benchmark::State& state)
{
    ovImage image(pixelsOf(Kind::Grey16), QStringLiteral("adjust"));
    image.mat8();
    int step = 0;
    for (auto _ : state)
    {
        image.setBrightnessContrastGamma(float(100 * (step % 3)), 1.2f, 0.8f, true);
        ++step;
        benchmark::DoNotOptimize(image.mat8().data);
    }
}
BENCHMARK(BM_Adjust16BitGrey_Ours)->Unit(benchmark::kMillisecond);

void BM_Adjust16BitGrey_Reference(benchmark::State& state)
{
    renderReference::Picture picture;
    renderReference::show(picture, pixelsOf(Kind::Grey16));
    int step = 0;
    for (auto _ : state)
    {
        renderReference::setAdjustments(picture, float(100 * (step % 3)), 1.2f, 0.8f);
        ++step;
        benchmark::DoNotOptimize(picture.grey.data);
    }
}
BENCHMARK(BM_Adjust16BitGrey_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
