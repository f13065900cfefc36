// The import of a picture file as the image list does it: the file is read lazily by the
// image, through the one-pass JPEG, PNG and TIFF decoders, OpenCV's other decoders, the 16-bit
// TIFF reader, DCMTK for whatever holds DICOM (by content, under any of these names) or the RAW
// reader. The first byte chooses the file's extension, the rest is the file.
#include "ovFuzzSupport.h"

#include "image/ovImage.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    if (size < 1)
        return 0;
    static const char* const suffixes[] = {"tif", "png", "bmp", "jpg", "gif", "pgm", "raw", "xpm"};
    const QString suffix = QString::fromLatin1(suffixes[data[0] % 8]);
    const QString name = suffix == QLatin1String("raw") ? QStringLiteral("scan_det_32x16.raw")
                                                         : QStringLiteral("picture.") + suffix;
    const QString path = ovFuzz::writeScratch(name, ovFuzz::bytes(data + 1, size - 1));
    std::unique_ptr<ovImage> image(new ovImage(path));
    if (image->reloadFromFile())
        (void)image->mat8();
    return 0;
}
