/*
 * Does the pixel work behind manual void editing, with alpha as the only test for a void. The mask
 * and the eraser work on the four-channel overlay, and the eraser changes it in place. Region
 * growing reads a grey image instead and returns a separate mask, leaving its input untouched. The
 * functions share no state, and input of the wrong type yields an empty mask or a count of 0.
 */
#include "void/imaging/ovVoidEditTools.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <deque>

namespace ovVoidEdit {
cv::Mat voidMask(const cv::Mat& overlay)
{
    if (overlay.empty() || overlay.type() != CV_8UC4)
        return cv::Mat();
    cv::Mat alpha;
    cv::extractChannel(overlay, alpha, 3);
    cv::Mat mask;
    cv::compare(alpha, 0, mask, cv::CMP_NE);
    // compare() writes 255 for a hit; keeping only the lowest bit turns that into the promised 1.
    mask &= 1;
    return mask;
}

int eraseConnectedVoid(cv::Mat& overlay, const std::vector<cv::Point>& stroke)
{
    if (overlay.empty() || overlay.type() != CV_8UC4)
        return 0;
    // A stroke of 5 points takes index 2. An empty stroke falls back to the top left pixel.
    const cv::Point seed = stroke.empty() ? cv::Point(0, 0) : stroke[stroke.size() / 2];
    if (!cv::Rect(0, 0, overlay.cols, overlay.rows).contains(seed) || overlay.at<cv::Vec4b>(seed)[3] == 0)
        return 0;
    // A scan-line fill over the void's own pixels (8-connected), clearing them as it goes: the
    // work follows the size of the void, never that of the overlay.
    auto isVoid = [&overlay](int x, int y) { return overlay.ptr<cv::Vec4b>(y)[x][3] != 0; };
    const int w = overlay.cols, h = overlay.rows;
    int cleared = 0;
    std::vector<cv::Point> stack{seed};
    while (!stack.empty())
    {
        const cv::Point p = stack.back();
        stack.pop_back();
        // The same run can be pushed from more than one neighbouring run. If it has been cleared
        // meanwhile it is skipped, which keeps the count right and lets the loop end.
        if (!isVoid(p.x, p.y))
            continue;
        int x1 = p.x, x2 = p.x;
        while (x1 > 0 && isVoid(x1 - 1, p.y))
            --x1;
        while (x2 < w - 1 && isVoid(x2 + 1, p.y))
            ++x2;
        cv::Vec4b* row = overlay.ptr<cv::Vec4b>(p.y);
        for (int x = x1; x <= x2; ++x)
            row[x] = cv::Vec4b(0, 0, 0, 0);
        cleared += x2 - x1 + 1;
        for (int ny : {p.y - 1, p.y + 1})
        {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            // Looks one pixel past each end of the run to catch diagonal neighbours: a run over
            // columns 4 to 6 scans columns 3 to 7 of the rows above and below.
            for (int x = std::max(0, x1 - 1); x <= std::min(w - 1, x2 + 1); ++x)
            {
                const bool v = isVoid(x, ny);
                // One pixel per run is enough, since the run is widened to both sides when it is
                // popped.
                if (v && !inRun)
                    stack.emplace_back(x, ny);
                inRun = v;
            }
        }
    }
    return cleared;
}

cv::Mat growRegion(const cv::Mat& image8, cv::Point seed, const GrowParameters& parameters)
{
    if (image8.empty() || image8.type() != CV_8UC1)
        return cv::Mat();
    cv::Mat region = cv::Mat::zeros(image8.size(), CV_8UC1);
    if (!cv::Rect(0, 0, image8.cols, image8.rows).contains(seed))
        return region;
    cv::Mat smooth;
    cv::GaussianBlur(image8, smooth, cv::Size(3, 3), 3.0, 0.0, cv::BORDER_REFLECT_101);
    // A negative radius counts as 0, leaving the seed pixel alone in the disk. The seed always
    // passes the disk test, so n is at least 1 for the division.
    const int radius = std::max(0, parameters.radius);
    double n = 0, sum = 0, squares = 0;
    for (int y = std::max(0, seed.y - radius); y <= std::min(smooth.rows - 1, seed.y + radius); ++y)
    {
        const uchar* row = smooth.ptr<uchar>(y);
        for (int x = std::max(0, seed.x - radius); x <= std::min(smooth.cols - 1, seed.x + radius); ++x)
            if ((x - seed.x) * (x - seed.x) + (y - seed.y) * (y - seed.y) <= radius * radius)
            {
                n += 1;
                sum += row[x];
                squares += double(row[x]) * row[x];
            }
    }
    const double mean = sum / n;
    // Rounding can push the variance of an even area just below 0, and the root would then be NaN.
    // For equal shares of 90 and 110 the mean is 100 and the deviation 10, so factor 1 accepts 90
    // to 110.
    const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
    const double lower = mean - parameters.factor * deviation;
    const double upper = mean + parameters.factor * deviation;
    // The seed belongs to the region whatever its value; growth is bounded by the image.
    std::deque<cv::Point> queue{seed};
    region.at<uchar>(seed) = 1;
    static const int dx[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    static const int dy[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    while (!queue.empty())
    {
        const cv::Point p = queue.front();
        queue.pop_front();
        for (int k = 0; k < 8; ++k)
        {
            const int x = p.x + dx[k], y = p.y + dy[k];
            if (x < 0 || y < 0 || x >= smooth.cols || y >= smooth.rows || region.at<uchar>(y, x))
                continue;
            const double v = smooth.at<uchar>(y, x);
            if (v < lower || v > upper)
                continue;
            // Marked when queued, not when popped, so a pixel enters the queue only once.
            region.at<uchar>(y, x) = 1;
            queue.emplace_back(x, y);
        }
    }
    return region;
}
} // namespace ovVoidEdit
