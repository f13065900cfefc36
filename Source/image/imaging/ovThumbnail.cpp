/*
 * Scales pixels to a thumbnail after checking them, and reports bad input as a status instead of
 * throwing it.
 */
#include "image/imaging/ovThumbnail.h"

#include <algorithm>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace ovThumbnail {

Result make(const Params& params)
{
    Result result;
    const cv::Mat& pixels = params.pixels;
    if (pixels.empty())
        return result;
    if (params.box.width <= 0 || params.box.height <= 0)
    {
        result.status = Status::InvalidSize;
        return result;
    }
    const int type = pixels.type();
    if (type != CV_8UC1 && type != CV_16UC1 && type != CV_16SC1 && type != CV_8UC3 && type != CV_8UC4)
    {
        result.status = Status::UnsupportedType;
        return result;
    }
    cv::Size size = params.box;
    if (params.keepAspect)
    {
        // Whichever side of the box the pixels fill, the other shortened in their proportions.
        const long long across = static_cast<long long>(params.box.height) * pixels.cols / pixels.rows;
        // Pixels of 4000 x 2000 in a box of 100 x 100 give 200 across, too wide, so the width
        // becomes 100 and the height 100 * 2000 / 4000 = 50.
        if (across <= params.box.width)
            size = cv::Size(static_cast<int>(across), params.box.height);
        else
            size = cv::Size(params.box.width,
                            static_cast<int>(static_cast<long long>(params.box.width) * pixels.rows / pixels.cols));
        // The division rounds down: 5000 x 10 pixels in that box would get height 0, which
        // cv::resize refuses.
        size.width = std::max(size.width, 1);
        size.height = std::max(size.height, 1);
    }
    // Taken before the averaging, which would flatten single extreme pixels.
    if (pixels.depth() != CV_8U)
        cv::minMaxLoc(pixels.reshape(1), &result.min, &result.max);
    cv::resize(pixels, result.small, size, 0.0, 0.0, cv::INTER_AREA);
    result.status = Status::Ok;
    return result;
}
} // namespace ovThumbnail
