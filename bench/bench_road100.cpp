// The remote control's "Add Image" (100) of a 4000 x 3000 board picture, answered by the running
// window as a line asks for it (the file checked, weighed, decoded, listed and shown, the reply
// built), next to OpenCV's read of the same file alone (DCMTK's plain read for DICOM): JPEG, 8-
// and 16-bit PNG, 16-bit TIFF with LZW and 16-bit DICOM. "read_bytes" is what the process read
// from files and sockets during one request (the kernel's count of bytes read, /proc/self/io),
// "file_bytes" the size of the file: a road that reads the file once reads little more than it.
#include "benchIsolatedMain.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"
#include "shell/ovMainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <map>
#include <memory>

namespace {
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

enum Kind
{
    Jpeg,
    Png8,
    Png16,
    TiffLzw16,
    Dicom16
};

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
    image.convertTo(out, depth, depth == CV_16U ? 65535.0 : 255.0);
    return out;
}

bool writeDicom(const QString& path, const cv::Mat& grey16)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.100");
    ds->putAndInsertUint16(DCM_Rows, Uint16(grey16.rows));
    ds->putAndInsertUint16(DCM_Columns, Uint16(grey16.cols));
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_BitsAllocated, 16);
    ds->putAndInsertUint16(DCM_BitsStored, 16);
    ds->putAndInsertUint16(DCM_HighBit, 15);
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint16Array(DCM_PixelData, grey16.ptr<Uint16>(), unsigned(grey16.total()));
    return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

// The files, written once for the run.
QString pictureFile(Kind kind)
{
    static QTemporaryDir folder;
    static std::map<int, QString> written;
    const auto known = written.find(kind);
    if (known != written.end())
        return known->second;
    static const char* const names[] = {"board.jpg", "board8.png", "board16.png", "board16lzw.tif", "board16.dcm"};
    const QString path = folder.filePath(QString::fromLatin1(names[kind]));
    const std::string name = QFile::encodeName(path).toStdString();
    bool ok = false;
    switch (kind)
    {
    case Jpeg:
        ok = cv::imwrite(name, board(CV_8U), {cv::IMWRITE_JPEG_QUALITY, 95});
        break;
    case Png8:
        ok = cv::imwrite(name, board(CV_8U));
        break;
    case Png16:
        ok = cv::imwrite(name, board(CV_16U));
        break;
    case TiffLzw16:
        ok = cv::imwrite(name, board(CV_16U), {cv::IMWRITE_TIFF_COMPRESSION, 5});
        break;
    case Dicom16:
        ok = writeDicom(path, board(CV_16U));
        break;
    }
    written[kind] = ok ? path : QString();
    return written[kind];
}

// What the process has read so far, from files and sockets (read() and pread() alike).
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

ovMainWindow* window()
{
    static ovMainWindow* shown = nullptr;
    if (!shown)
    {
        ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
        shown = ovMainWindow::instance();
        shown->resize(1600, 900);
        shown->showDockWidgets();
        shown->show();
        QTest::qWaitForWindowExposed(shown);
    }
    return shown;
}

// 100 of the file, as the server carries it out: a request whose picture is read beside the
// window is carried on once it is shown. Each request finds no image of the file loaded.
void road100(benchmark::State& state, Kind kind)
{
    const QString path = pictureFile(kind);
    if (path.isEmpty())
        return state.SkipWithError("the picture file cannot be written");
    window();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovRemote::Request request;
    request.id = 1;
    request.command = ovRemote::AddImage;
    request.payload = ovRemote::encodePayload(path);
    request.length = request.payload.size();
    qint64 read = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager->slotRemoveAllVImages();
        QCoreApplication::processEvents();
        const qint64 before = bytesRead();
        state.ResumeTiming();
        VTask task(request);
        task.execute();
        bool resumed = false;
        while (!resumed)
        {
            if (!ovCore_PictureShowing::instance()->isShowing())
            {
                task.resume();
                resumed = true;
            }
            else
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.PauseTiming();
        read = bytesRead() - before;
        if (task.result() != ovRemote::Success || task.text().isEmpty())
            return state.SkipWithError("the request did not add the file");
        state.ResumeTiming();
    }
    state.counters["read_bytes"] = double(read);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

void reference(benchmark::State& state, Kind kind)
{
    const QString path = pictureFile(kind);
    if (path.isEmpty())
        return state.SkipWithError("the picture file cannot be written");
    const std::string name = QFile::encodeName(path).toStdString();
    qint64 read = 0;
    for (auto _ : state)
    {
        const qint64 before = bytesRead();
        if (kind == Dicom16)
        {
            DcmFileFormat file;
            if (file.loadFile(name.c_str()).bad())
                return state.SkipWithError("DCMTK cannot read the file");
            DicomImage image(&file, file.getDataset()->getOriginalXfer(), CIF_UsePartialAccessToPixelData, 0UL, 1UL);
            const void* pixels = image.getOutputData(16);
            if (!pixels)
                return state.SkipWithError("DCMTK gives no pixels");
            benchmark::DoNotOptimize(pixels);
        }
        else
        {
            const cv::Mat pixels = cv::imread(name, cv::IMREAD_UNCHANGED);
            if (pixels.empty())
                return state.SkipWithError("OpenCV cannot read the file");
            benchmark::DoNotOptimize(pixels.data);
        }
        read = bytesRead() - before;
    }
    state.counters["read_bytes"] = double(read);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

void BM_Road100_Jpeg_Ours(benchmark::State& state)
{
    road100(state, Jpeg);
}
void BM_Road100_Jpeg_Reference(benchmark::State& state)
{
    reference(state, Jpeg);
}
void BM_Road100_Png8_Ours(benchmark::State& state)
{
    road100(state, Png8);
}
void BM_Road100_Png8_Reference(benchmark::State& state)
{
    reference(state, Png8);
}
void BM_Road100_Png16_Ours(benchmark::State& state)
{
    road100(state, Png16);
}
void BM_Road100_Png16_Reference(benchmark::State& state)
{
    reference(state, Png16);
}
void BM_Road100_TiffLzw16_Ours(benchmark::State& state)
{
    road100(state, TiffLzw16);
}
void BM_Road100_TiffLzw16_Reference(benchmark::State& state)
{
    reference(state, TiffLzw16);
}
void BM_Road100_Dicom16_Ours(benchmark::State& state)
{
    road100(state, Dicom16);
}
void BM_Road100_Dicom16_Reference(benchmark::State& state)
{
    reference(state, Dicom16);
}
} // namespace

BENCHMARK(BM_Road100_Jpeg_Ours)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Jpeg_Reference)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Png8_Ours)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Png8_Reference)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Png16_Ours)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Png16_Reference)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_TiffLzw16_Ours)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_TiffLzw16_Reference)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Dicom16_Ours)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Road100_Dicom16_Reference)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
