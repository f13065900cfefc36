// Loading a 4000 x 3000 board picture through the one reader every file goes through (the
// regular-file check, the header weighed, the damage check that yields the pixels), next to
// OpenCV's own read of the same file alone. Grey boards as the detectors give them: 8-bit JPEG
// and PNG, 16-bit PNG, and 16-bit TIFF with LZW, without compression and in tiles; and TIFF as
// other programs save them: 8-bit grey and colour with LZW.
#include "benchBoardPicture.h"
#include "benchIsolatedMain.h"
#include "image/ovImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <tiffio.h>

#include <map>
#include <string>

namespace {
using benchBoard::kHeight;
using benchBoard::kWidth;
// The cast to qint64 comes before the shift because shifting a 32-bit int by 32 places is
// undefined; the result is 4294967296. Each timed read in ours() passes it.
constexpr qint64 kAllowance = qint64(1) << 32;

// A 16-bit grey picture in LZW tiles of 256 x 256 with the horizontal predictor, as scanners of
// large boards write them.
void writeTiled16(const std::string& path, const cv::Mat& grey16)
{
    // Writes the tiles by hand through libtiff, left to right and top to bottom. All the tags have
    // to be set before the first tile goes out, since they fix the layout of the file.
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return;
    constexpr int side = 256;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, grey16.cols);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, grey16.rows);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The predictor tag belongs to the LZW codec, so libtiff knows it only once the compression
    // has been set; these two lines cannot change places.
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // Giving a tile size is what makes the file tiled instead of stripped. TIFF wants both sides
    // to be multiples of 16, which 256 is.
    TIFFSetField(t, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(t, TIFFTAG_TILELENGTH, side);
    // One buffer serves every tile. It is allocated in one continuous block of 256 x 256 x 2 =
    // 131072 bytes, the full tile TIFFWriteTile reads from it.
    cv::Mat tile(side, side, CV_16UC1);
    for (int y = 0; y < grey16.rows; y += side)
        for (int x = 0; x < grey16.cols; x += side)
        {
            // Tiles at the right and bottom edges are only partly covered by the picture; without
            // the clearing they would carry pixels of the tile before.
            tile.setTo(0);
            // Intersecting with the picture cuts the tile to what exists. At a width of 4000 the
            // last column starts at x = 3840 and is 160 pixels wide; at a height of 3000 the last
            // row starts at y = 2816 and is 184 high.
            const cv::Rect part = cv::Rect(x, y, side, side) & cv::Rect(0, 0, grey16.cols, grey16.rows);
            grey16(part).copyTo(tile(cv::Rect(0, 0, part.width, part.height)));
            TIFFWriteTile(t, tile.data, uint32_t(x), uint32_t(y), 0, 0);
        }
    // Closing writes the TIFF directory, without which the tiles cannot be found by a reader.
    TIFFClose(t);
}

// The files, written once for the whole run.
class Pictures
{
public:
    // The first call builds the object and so writes all the files; callers must make it before
    // their timed loop. An unknown kind throws std::out_of_range from at(). The reference stays
    // valid until exit, as the map is not changed after construction.
    static const std::string& path(const std::string& kind)
    {
        static Pictures pictures;
        return pictures.m_paths.at(kind);
    }

private:
    Pictures()
    {
        const cv::Mat grey = benchBoard::picture(CV_8U);
        const cv::Mat grey16 = benchBoard::picture(CV_16U);
        write("jpeg8", ".jpg", grey, {cv::IMWRITE_JPEG_QUALITY, 95});
        write("png8", ".png", grey, {});
        write("png16", ".png", grey16, {});
        // Options are pairs of parameter and value. The value is the TIFF compression code: 5 for
        // LZW, 1 for none.
        write("tiff16lzw", ".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 5});
        write("tiff16", ".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 1});
        write("tiff8lzw", ".tif", grey, {cv::IMWRITE_TIFF_COMPRESSION, 5});
        // The board in colour: grey with a tint that grows across it.
        cv::Mat colour;
        cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
        cv::Mat tint(grey.size(), CV_8UC1);
        // Integer division gives a step from 0 at the left to 39 at the right: at a width of 4000,
        // x = 2000 gives 20.
        for (int x = 0; x < kWidth; ++x)
            tint.col(x).setTo(x * 40 / kWidth);
        cv::Mat channels[3];
        cv::split(colour, channels);
        // OpenCV keeps colour as blue, green, red, so index 2 is red. The addition saturates at
        // 255 instead of wrapping round. With the red channel changed, the three channels are no
        // longer equal copies of the grey.
        channels[2] += tint;
        cv::merge(channels, 3, colour);
        write("tifflzwrgb", ".tif", colour, {cv::IMWRITE_TIFF_COMPRESSION, 5});
        const std::string tiled = QFile::encodeName(m_dir.path()).toStdString() + "/tiled16.tif";
        writeTiled16(tiled, grey16);
        m_paths["tiffTiled16"] = tiled;
    }
    // The kind is both the map key and the file name, so png8 and png16 can share an extension
    // without overwriting each other. A repeated kind would replace the earlier file and entry.
    void write(const std::string& kind, const char* extension, const cv::Mat& pixels, const std::vector<int>& options)
    {
        const std::string path = QFile::encodeName(m_dir.path()).toStdString() + "/" + kind + extension;
        cv::imwrite(path, pixels, options);
        m_paths[kind] = path;
    }
    // Owns the folder: the files are deleted with it when the static object is destroyed at exit.
    QTemporaryDir m_dir;
    std::map<std::string, std::string> m_paths;
};

// The path is looked up before the loop, which keeps the writing of the files out of the time.
// decodeName undoes the encodeName used when the path was stored.
void ours(benchmark::State& state, const std::string& kind)
{
    const QString path = QFile::decodeName(Pictures::path(kind).c_str());
    for (auto _ : state)
    {
        QString refusal;
        // The Mat lives inside the loop, so allocating and releasing the pixels is part of every
        // measured read. An empty result counts as a refusal, and its text becomes the error of
        // the benchmark.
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
        // IMREAD_UNCHANGED keeps the depth and channels of the file; the default mode would turn
        // the 16-bit grey boards into 8-bit colour and measure different work.
        cv::Mat pixels = cv::imread(path, cv::IMREAD_UNCHANGED);
        if (pixels.empty())
            state.SkipWithError("OpenCV read nothing");
        benchmark::DoNotOptimize(pixels.data);
    }
}

// BENCHMARK registers a function that takes only the state, so each of these wrappers fixes one
// kind. The two of a pair must name the same kind to be comparable.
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
void BM_LoadTiffLzw8_Ours(benchmark::State& state)
{
    ours(state, "tiff8lzw");
}
void BM_LoadTiffLzw8_Reference(benchmark::State& state)
{
    reference(state, "tiff8lzw");
}
void BM_LoadTiffLzwRgb_Ours(benchmark::State& state)
{
    ours(state, "tifflzwrgb");
}
void BM_LoadTiffLzwRgb_Reference(benchmark::State& state)
{
    reference(state, "tifflzwrgb");
}
// The one pair whose file comes from writeTiled16() and not from cv::imwrite.
void BM_LoadTiffTiled16_Ours(benchmark::State& state)
{
    ours(state, "tiffTiled16");
}
void BM_LoadTiffTiled16_Reference(benchmark::State& state)
{
    reference(state, "tiffTiled16");
}
} // namespace

// Registration order is run order, so each reference is listed right below the reader it is
// compared with. Without UseRealTime the library chooses the number of iterations by CPU time.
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
BENCHMARK(BM_LoadTiffLzw8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiffLzw8_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiffLzwRgb_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiffLzwRgb_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiffTiled16_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiffTiled16_Reference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
