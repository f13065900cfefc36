// A template's preprocessing script run on small 8-bit and 16-bit pictures.
#include "ovFuzzSupport.h"

#include "core/ovCore_ImageFilters.h"

// Takes the whole input as one UTF-8 script and runs it once per picture depth, dropping the
// result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    static const cv::Mat grey8 = [] {
        cv::Mat m(24, 32, CV_8UC1);
        cv::randu(m, 0, 256);
        return m;
    }();
    static const cv::Mat grey16 = [] {
        cv::Mat m(20, 18, CV_16UC1);
        cv::randu(m, 0, 65536);
        return m;
    }();
    for (const cv::Mat& source : {grey8, grey16})
    {
        // Copying a cv::Mat shares its pixels, so without the clone a script's changes could reach
        // the next input.
        cv::Mat pixels = source.clone();
        (void)ovImageFilters::runScript(pixels, script);
    }
    return 0;
}
