// Loading a 4000 x 3000 board picture through the one reader every file goes through (the
// regular-file check, the header weighed, the damage check that yields the pixels), next to
// OpenCV's own read of the same file alone. Grey boards as the detectors give them: 8-bit JPEG
// and PNG, 16-bit PNG, and 16-bit TIFF with LZW and without compression.
#include "benchIsolatedMain.h"
#include "image/ovImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <map>
#include <string>

namespace {
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr qint64 kAllowance = qint64(1) << 32;

// Balls on a board with the detector's noise: what the coders have to work on.
cv::Mat board(int depth)
{
    cv::Mat image(kHeight, kWidth, CV_32F);
    for (int y = 0; y < kHeight; ++y)
    {
        float* row = image.ptr<float>(y);
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0.55f + 0.25f * float(x) / kWidth - 0.1f * float(y) / kHeight;
    }
    for (int y = 60; y < kHeight; y += 120)
        for (int x = 60; x < kWidth; x += 120)
            cv::circle(image, cv::Point(x, y), 38, cv::Scalar(0.2), cv::FILLED, cv::LINE_AA);
    cv::Mat noise(image.size(), CV_32F);
    cv::randn(noise, 0.0, 0.012);
    image += noise;
    cv::Mat out;
    image.convertTo(out, depth == CV_16U ? CV_16U : CV_8U, depth == CV_16U ? 65535.0 : 255.0);
    return out;
}

// The files, written once for the whole run.
class Pictures
{
public:
    static const std::string& path(const std::string& kind)
    {
        static Pictures pictures;
        return pictures.m_paths.at(kind);
    }

private:
    Pictures()
    {
        const cv::Mat grey = board(CV_8U);
        const cv::Mat grey16 = board(CV_16U);
        write("jpeg8", ".jpg", grey, {cv::IMWRITE_JPEG_QUALITY, 95});
        write("png8", ".png", grey, {});
        write("png16", ".png", grey16, {});
        write("tiff16lzw", ".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 5});
        write("tiff16", ".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 1});
    }
    void write(const std::string& kind, const char* extension, const cv::Mat& pixels, const std::vector<int>& options)
    {
        const std::string path = QFile::encodeName(m_dir.path()).toStdString() + "/" + kind + extension;
        cv::imwrite(path, pixels, options);
        m_paths[kind] = path;
    }
    QTemporaryDir m_dir;
    std::map<std::string, std::string> m_paths;
};

void ours(benchmark::State& state, const std::string& kind)
{
    const QString path = QFile::decodeName(Pictures::path(kind).c_str());
    for (auto _ : state)
    {
        QString refusal;
        cv::Mat pixels = ovImage::readPictureFile(path, kAllowance, &refusal);
        if (pixels.empty())
            state.SkipWithError(qPrintable(refusal));
        benchmark::DoNotOptimize(pixels.data);
    }
}

void reference(benchmark::State& state, const std::string& kind)
{
    const std::string& path = Pictures::path(kind);
    for (auto _ : state)
    {
        cv::Mat pixels = cv::imread(path, cv::IMREAD_UNCHANGED);
        if (pixels.empty())
            state.SkipWithError("OpenCV read nothing");
        benchmark::DoNotOptimize(pixels.data);
    }
}

void BM_LoadJpeg8_Ours(benchmark::State& state)
{
    ours(state, "jpeg8");
}
void BM_LoadJpeg8_Reference(benchmark::State& state)
{
    reference(state, "jpeg8");
}
void BM_LoadPng8_Ours(benchmark::State& state)
{
    ours(state, "png8");
}
void BM_LoadPng8_Reference(benchmark::State& state)
{
    reference(state, "png8");
}
void BM_LoadPng16_Ours(benchmark::State& state)
{
    ours(state, "png16");
}
void BM_LoadPng16_Reference(benchmark::State& state)
{
    reference(state, "png16");
}
void BM_LoadTiff16Lzw_Ours(benchmark::State& state)
{
    ours(state, "tiff16lzw");
}
void BM_LoadTiff16Lzw_Reference(benchmark::State& state)
{
    reference(state, "tiff16lzw");
}
void BM_LoadTiff16Plain_Ours(benchmark::State& state)
{
    ours(state, "tiff16");
}
void BM_LoadTiff16Plain_Reference(benchmark::State& state)
{
    reference(state, "tiff16");
}
} // namespace

BENCHMARK(BM_LoadJpeg8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg8_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng8_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng16_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng16_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiff16Lzw_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiff16Lzw_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiff16Plain_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiff16Plain_Reference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
