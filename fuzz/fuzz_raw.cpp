// Headless RAW files: the size taken from a file name and the pixels read against it. The
// first bytes choose the name's size and the type; the rest is the file.
#include "ovFuzzSupport.h"

#include "image/ovRawFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    if (size < 4)
        return 0;
    // Names as a user's files may carry them, from the input itself.
    const QString name = QString::fromLatin1(reinterpret_cast<const char*>(data), int(std::min<size_t>(size, 24)));
    int width = 0, height = 0;
    (void)ovRawFile::sizeFromName(name, width, height);

    const int w = 1 + data[0] % 64;
    const int h = 1 + data[1] % 64;
    const int type = data[2] % 3; // 2 is no type
    const QByteArray body = ovFuzz::bytes(data + 4, size - 4);
    const QString path = ovFuzz::writeScratch(QStringLiteral("scan_det_%1x%2.raw").arg(w).arg(h), body);
    cv::Mat pixels;
    QString error;
    (void)ovRawFile::readNamed(path, pixels, &error);
    (void)ovRawFile::readSized(path, w, h, type, pixels);
    (void)ovRawFile::readSized(path, int(data[3]) * 1000, h, type, pixels);
    return 0;
}
