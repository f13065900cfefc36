// The remote control's "Add Image" (100) of a 4000 x 3000 board picture, answered by the running
// window as a line asks for it (the file checked, weighed, decoded, listed and shown, the reply
// built), next to OpenCV's read of the same file alone (DCMTK's plain read for DICOM): JPEG, 8-
// and 16-bit PNG, 16-bit TIFF with LZW and 16-bit DICOM. "read_bytes" is what the process read
// from files and sockets during one request (the kernel's count of bytes read, /proc/self/io),
// "file_bytes" the size of the file: a road that reads the file once reads little more than it.
#include "benchBoardPicture.h"
#include "benchIsolatedMain.h"
#include "benchShownWindow.h"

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
#include <string>
#include <utility>

namespace {

enum Kind
{
    Jpeg,
    Png8,
    Png16,
    TiffLzw16,
    Dicom16
};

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
        ok = cv::imwrite(name, benchBoard::picture(CV_8U), {cv::IMWRITE_JPEG_QUALITY, 95});
        break;
    case Png8:
        ok = cv::imwrite(name, benchBoard::picture(CV_8U));
        break;
    case Png16:
        ok = cv::imwrite(name, benchBoard::picture(CV_16U));
        break;
    case TiffLzw16:
        ok = cv::imwrite(name, benchBoard::picture(CV_16U), {cv::IMWRITE_TIFF_COMPRESSION, 5});
        break;
    case Dicom16:
        ok = writeDicom(path, benchBoard::picture(CV_16U));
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
    return benchShownWindow();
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

// The pairs, one a kind: the request answered, and the reference read of the same file.
const bool kRegistered = [] {
    const std::pair<const char*, Kind> kinds[] = {
        {"Jpeg", Jpeg}, {"Png8", Png8}, {"Png16", Png16}, {"TiffLzw16", TiffLzw16}, {"Dicom16", Dicom16}};
    for (const auto& [name, kind] : kinds)
    {
        const std::string stem = std::string("BM_Road100_") + name;
        benchmark::RegisterBenchmark((stem + "_Ours").c_str(), road100, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
        benchmark::RegisterBenchmark((stem + "_Reference").c_str(), reference, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
    }
    return true;
}();
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
