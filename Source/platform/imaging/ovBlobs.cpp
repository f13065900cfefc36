#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {
// Polygon moments of a contour; OpenCV already returns them for the positive orientation.
cv::Moments contourMoments(const std::vector<cv::Point>& contour)
{
    return cv::moments(contour, false);
}
} // namespace

bool ovBlobResult::build(const cv::Mat& image, int background)
{
    m_blobs.clear();
    m_labels.release();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1)
        return false;

    try
    {
        cv::Mat foreground = image != background;
        cv::connectedComponents(foreground, m_labels, 8, CV_32S);

        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        // Two levels: outer borders of the 8-connected objects and the borders of their holes.
        cv::findContours(foreground, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);

        for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        {
            if (hierarchy[i][3] >= 0)
                continue; // a hole: collected with its parent below
            ovBlob b;
            b.outerContour = contours[i];
            const cv::Moments outer = contourMoments(b.outerContour);
            b.m00 = outer.m00;
            b.m10 = outer.m10;
            b.m01 = outer.m01;
            for (int h = hierarchy[i][2]; h >= 0; h = hierarchy[h][0])
            {
                const cv::Moments hole = contourMoments(contours[h]);
                b.m00 -= hole.m00;
                b.m10 -= hole.m10;
                b.m01 -= hole.m01;
                b.holes.push_back(contours[h]);
            }
            b.area = b.m00;
            b.boundingBox = cv::boundingRect(b.outerContour);
            // The outer border starts at the raster-first pixel of its blob.
            b.firstPixel = *std::min_element(
                b.outerContour.begin(), b.outerContour.end(),
                [](const cv::Point& p, const cv::Point& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); });
            b.label = m_labels.at<int>(b.firstPixel);
            m_blobs.push_back(std::move(b));
        }
        std::sort(m_blobs.begin(), m_blobs.end(), [](const ovBlob& a, const ovBlob& b) {
            return a.firstPixel.y < b.firstPixel.y ||
                   (a.firstPixel.y == b.firstPixel.y && a.firstPixel.x < b.firstPixel.x);
        });
    }
    catch (const cv::Exception&)
    {
        m_blobs.clear();
        m_labels.release();
        return false;
    }
    return true;
}

const ovBlob* ovBlobResult::blob(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_blobs[static_cast<size_t>(index)];
}

int ovBlobResult::largestBlob() const
{
    int best = -1;
    for (int i = 0; i < count(); ++i)
        if (best < 0 || m_blobs[i].area > m_blobs[best].area)
            best = i;
    return best;
}

bool ovBlobResult::meanGrey(int index, const cv::Mat& grey, double& mean) const
{
    const ovBlob* b = blob(index);
    if (!b || grey.size() != m_labels.size() || grey.channels() != 1 ||
        (grey.depth() != CV_8U && grey.depth() != CV_16U && grey.depth() != CV_32F))
        return false;
    const cv::Rect box = b->boundingBox;
    cv::Mat mask = m_labels(box) == b->label;
    mean = cv::mean(grey(box), mask)[0];
    return true;
}

bool ovBlobResult::fill(int index, cv::Mat& target, const cv::Scalar& value, cv::Point offset, bool outerContour) const
{
    const ovBlob* b = blob(index);
    if (!b || target.empty() || target.dims != 2)
        return false;
    try
    {
        if (outerContour)
        {
            std::vector<std::vector<cv::Point>> polys{b->outerContour};
            cv::drawContours(target, polys, 0, value, cv::FILLED, cv::LINE_8, cv::noArray(), 0, offset);
            return true;
        }
        const cv::Rect box = b->boundingBox;
        const cv::Rect shifted = (box + offset) & cv::Rect(0, 0, target.cols, target.rows);
        if (shifted.empty())
            return true;
        const cv::Rect source = shifted - offset;
        cv::Mat mask = m_labels(source) == b->label;
        target(shifted).setTo(value, mask);
    }
    catch (const cv::Exception&)
    {
        return false;
    }
    return true;
}
