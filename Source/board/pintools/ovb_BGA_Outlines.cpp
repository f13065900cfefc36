/*
 * Turns a segmented 8-bit image into one record per blob. A mask of the non-background pixels is
 * traced by OpenCV into a two-level contour tree, each outer contour has the areas of its holes
 * subtracted, and the records are sorted by their topmost, then leftmost pixel. The search for the
 * largest outline runs over that list and relies on its order to settle ties.
 */
#include "board/pintools/ovb_BGA_Outlines.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

bool ovbBallOutlines(const cv::Mat& image, int background, std::vector<ovbBallOutline>& outlines)
{
    outlines.clear();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1)
        return false;
    try
    {
        const cv::Mat foreground = image != background;
        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        // Two levels: outer borders of the 8-connected objects and the borders of their holes.
        cv::findContours(foreground, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
        outlines.reserve(contours.size());
        for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        {
            if (hierarchy[i][3] >= 0)
                continue;
            ovbBallOutline b;
            // The polygon runs through pixel centres, so a solid 3x3 block has area 4, not 9, and
            // a single pixel has 0.
            b.area = cv::moments(contours[i], false).m00;
            for (int h = hierarchy[i][2]; h >= 0; h = hierarchy[h][0])
                b.area -= cv::moments(contours[h], false).m00;
            // The move empties this entry, so it comes after the area is taken. Hole contours stay
            // in place for the loop above.
            b.outerContour = std::move(contours[i]);
            b.boundingBox = cv::boundingRect(b.outerContour);
            b.firstPixel = *std::min_element(
                b.outerContour.begin(), b.outerContour.end(),
                [](const cv::Point& p, const cv::Point& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); });
            outlines.push_back(std::move(b));
        }
        std::sort(outlines.begin(), outlines.end(), [](const ovbBallOutline& a, const ovbBallOutline& b) {
            return a.firstPixel.y < b.firstPixel.y || (a.firstPixel.y == b.firstPixel.y && a.firstPixel.x < b.firstPixel.x);
        });
    }
    catch (const cv::Exception&)
    {
        outlines.clear();
        return false;
    }
    return true;
}

int ovbLargestOutline(const std::vector<ovbBallOutline>& outlines)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(outlines.size()); ++i)
        if (best < 0 || outlines[static_cast<size_t>(i)].area > outlines[static_cast<size_t>(best)].area)
            best = i;
    return best;
}
