// DICOM files: the header is checked against the pixel data before one frame is decoded.
#include "ovFuzzSupport.h"

#include "image/ovDicomFile.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    static const bool quiet = [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        return true;
    }();
    (void)quiet;
    const QString path = ovFuzz::writeScratch(QStringLiteral("scan.dcm"), ovFuzz::bytes(data, size));
    cv::Mat pixels;
    (void)ovDicomFile::read(path, pixels, qint64(256) << 20);
    return 0;
}
