#include "image/ovDicomFile.h"

#include <QFile>
#include <memory>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <opencv2/imgproc.hpp>

namespace ovDicomFile {
namespace {
// Uncompressed RGB straight from the data set: the monochrome renderer would otherwise take
// the interleaved samples for one channel.
Status readColour(DcmDataset* dataset, cv::Mat& pixels)
{
    Uint16 rows = 0, cols = 0, bitsAllocated = 0, planar = 0;
    OFString photometric;
    dataset->findAndGetUint16(DCM_Rows, rows);
    dataset->findAndGetUint16(DCM_Columns, cols);
    dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
    dataset->findAndGetUint16(DCM_PlanarConfiguration, planar);
    dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric);
    if (rows == 0 || cols == 0 || bitsAllocated != 8 || photometric != "RGB")
        return Unsupported;
    const Uint8* data = nullptr;
    unsigned long count = 0;
    if (dataset->findAndGetUint8Array(DCM_PixelData, data, &count).bad() || !data)
        return CannotRead;
    const unsigned long needed = static_cast<unsigned long>(rows) * cols * 3;
    if (count < needed)
        return CannotRead;
    cv::Mat rgb;
    if (planar == 0)
    {
        rgb = cv::Mat(rows, cols, CV_8UC3, const_cast<Uint8*>(data)).clone();
    }
    else
    {
        const size_t plane = static_cast<size_t>(rows) * cols;
        std::vector<cv::Mat> planes;
        for (int c = 0; c < 3; ++c)
            planes.emplace_back(rows, cols, CV_8UC1, const_cast<Uint8*>(data + c * plane));
        cv::merge(planes, rgb);
    }
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    pixels = bgr;
    return Ok;
}
} // namespace

Status read(const QString& path, cv::Mat& pixels)
{
    const QByteArray name = QFile::encodeName(path);
    {
        DcmFileFormat file;
        if (file.loadFile(name.constData()).bad())
            return CannotRead;
        Uint16 samples = 1;
        file.getDataset()->findAndGetUint16(DCM_SamplesPerPixel, samples);
        if (samples == 3)
            return readColour(file.getDataset(), pixels);
        if (samples != 1)
            return Unsupported;
    }
    std::unique_ptr<DicomImage> image(new DicomImage(name.constData(), 0, 0, 0));
    if (!image || image->getStatus() != EIS_Normal)
        return CannotRead;
    const unsigned long rows = image->getHeight();
    const unsigned long cols = image->getWidth();
    const int depth = image->getDepth();
    if (rows == 0 || cols == 0 || rows > 65535 || cols > 65535)
        return Unsupported;

    if (!image->isMonochrome())
        return Unsupported;
    if (depth <= 0 || depth > 16)
        return Unsupported;
    const int bits = depth;
    const void* data = image->getOutputData(bits, 0, 0);
    if (!data)
        return CannotRead;
    const unsigned long bytesPerSample = bits <= 8 ? 1 : 2;
    if (image->getOutputDataSize(bits) < rows * cols * bytesPerSample)
        return CannotRead;
    const int type = bits <= 8 ? CV_8UC1 : CV_16UC1;
    pixels = cv::Mat(static_cast<int>(rows), static_cast<int>(cols), type, const_cast<void*>(data)).clone();
    return Ok;
}
} // namespace ovDicomFile
