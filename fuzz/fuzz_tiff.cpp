// The 16-bit grey TIFF reader on the input held in memory.
#include "ovFuzzSupport.h"

#include "image/ovTiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    cv::Mat grey;
    // The memory guard as a tight budget: a picture past it is refused before it is allocated.
    (void)ovTiffFile::readGrey16(ovFuzz::bytes(data, size), grey, qint64(64) << 20);
    return 0;
}
