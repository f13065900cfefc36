// The 3-D surface plot of a detector-sized 16-bit image (6000 x 6000) that is open already (its
// 8-bit picture made when it was loaded): opening the plot (the plot's grid, the widget and,
// where OpenGL is available, the surface loaded and shown) and closing it again. Counters: the time to the first frame
// and the resident memory left after closing, against the resident memory before opening. Ours reduces the image to the
// plot's sample limit; the reference builds the full-resolution grid the surface used to get.
// Without an OpenGL context (the offscreen platform usually has none) the surface is neither
// loaded nor shown, and the figures cover the data preparation and the widget only ("gl" = 0).
#include "benchQtMain.h"

#include "docks/imaging/ovPlotGrid.h"
#include "docks/ovWidget_Plotting.h"
#include "image/ovImage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLContext>

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

namespace {
constexpr int Side = 6000;

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

ovImage& detectorImage()
{
    static std::unique_ptr<ovImage> image;
    if (!image)
    {
        cv::Mat pixels(Side, Side, CV_16UC1);
        cv::randu(pixels, 0, 16384);
        image = std::make_unique<ovImage>(pixels, QStringLiteral("detector"));
        image->mat8();
    }
    return *image;
}

bool haveGL()
{
    QOpenGLContext probe;
    return probe.create();
}

void BM_Plot3DOpenClose_Ours(benchmark::State& state)
{
    const bool gl = haveGL();
    ovImage& image = detectorImage();
    double firstFrameMs = 0.0;
    double keptMB = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        QCoreApplication::processEvents();
        const double before = residentMB();
        state.ResumeTiming();
        {
            QElapsedTimer clock;
            clock.start();
            auto plot = std::make_unique<ovWidget_Plotting>();
            plot->setROIs({});
            plot->setData(image.mat8());
            if (gl)
            {
                plot->updateData();
                plot->show();
                QCoreApplication::processEvents();
            }
            firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            benchmark::DoNotOptimize(plot->grid().values.data());
            plot->slotHide();
            plot.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.PauseTiming();
        keptMB = residentMB() - before;
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["rss_kept_MB"] = keptMB;
    state.counters["gl"] = gl ? 1 : 0;
}
BENCHMARK(BM_Plot3DOpenClose_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

// The full-resolution grid: every pixel of the 8-bit picture as a double, column by column,
// which the surface then copied again into vertices of its own.
void BM_Plot3DOpenClose_Reference(benchmark::State& state)
{
    const cv::Mat& gray8 = detectorImage().mat8();
    double firstFrameMs = 0.0;
    double peakMB = 0.0;
    for (auto _ : state)
    {
        const double before = residentMB();
        QElapsedTimer clock;
        clock.start();
        cv::Mat transposed;
        cv::transpose(gray8, transposed);
        std::vector<double> values(size_t(gray8.cols) * size_t(gray8.rows));
        cv::Mat view(gray8.cols, gray8.rows, CV_64F, values.data());
        transposed.convertTo(view, CV_64F);
        firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        peakMB = residentMB() - before;
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["grid_MB"] = peakMB;
}
BENCHMARK(BM_Plot3DOpenClose_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
