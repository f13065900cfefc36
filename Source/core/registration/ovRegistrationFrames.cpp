#include "core/registration/ovRegistrationFrames.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

bool ovClipAlignmentRegion(const cv::Rect& region, const cv::Size& imageSize, cv::Rect& crop, int minimum)
{
    crop = cv::Rect(0, 0, imageSize.width, imageSize.height);
    if (region.width <= 0 || region.height <= 0)
        return crop.width >= minimum && crop.height >= minimum;
    // Clip on every side; the crop's origin is where the pixels really start, and every later
    // correction must use that origin, not the region's own corner off the image. The ends are
    // worked out in 64 bits, so that a region near the integer limits cannot wrap around.
    const long long left = std::max(region.x, 0);
    const long long top = std::max(region.y, 0);
    const long long right =
        std::min(static_cast<long long>(region.x) + region.width - 1, static_cast<long long>(imageSize.width) - 2);
    const long long bottom =
        std::min(static_cast<long long>(region.y) + region.height - 1, static_cast<long long>(imageSize.height) - 2);
    crop = cv::Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(0LL, right - left + 1)),
                    static_cast<int>(std::max(0LL, bottom - top + 1)));
    return crop.width >= minimum && crop.height >= minimum;
}

cv::Mat ovScaleTransform(const cv::Mat& reduced, double factor)
{
    return ovCropTransformToFull(reduced, factor, cv::Point2d(0, 0));
}

cv::Mat ovCropTransformToFull(const cv::Mat& cropped, double factor, const cv::Point2d& origin)
{
    // Full p = origin + c + factor u with c = (factor - 1) / 2, in both images, so
    // M_full(p) = A p + factor t + o' - A o' with o' = origin + c.
    cv::Mat m;
    cropped.convertTo(m, CV_64F);
    const double c = (factor - 1.0) / 2.0;
    const cv::Point2d o(origin.x + c, origin.y + c);
    cv::Mat full = m.clone();
    full.at<double>(0, 2) = factor * m.at<double>(0, 2) + o.x - (m.at<double>(0, 0) * o.x + m.at<double>(0, 1) * o.y);
    full.at<double>(1, 2) = factor * m.at<double>(1, 2) + o.y - (m.at<double>(1, 0) * o.x + m.at<double>(1, 1) * o.y);
    return full;
}

cv::Mat ovComposeTransforms(const cv::Mat& outer, const cv::Mat& inner)
{
    cv::Mat a = cv::Mat::eye(3, 3, CV_64F);
    cv::Mat b = cv::Mat::eye(3, 3, CV_64F);
    outer.convertTo(a.rowRange(0, 2), CV_64F);
    inner.convertTo(b.rowRange(0, 2), CV_64F);
    cv::Mat product = a * b;
    return product.rowRange(0, 2).clone();
}

cv::Mat ovInvertTransform(const cv::Mat& m)
{
    cv::Mat d;
    m.convertTo(d, CV_64F);
    const double det = d.at<double>(0, 0) * d.at<double>(1, 1) - d.at<double>(0, 1) * d.at<double>(1, 0);
    if (det == 0.0 || !std::isfinite(det))
        return cv::Mat();
    cv::Mat inverse;
    cv::invertAffineTransform(d, inverse);
    return inverse;
}

cv::Mat ovEngineMatrixToTransform(const cv::Mat& engine)
{
    if (engine.rows != 2 || engine.cols != 3)
        return cv::Mat();
    cv::Mat e;
    engine.convertTo(e, CV_64F);
    return (cv::Mat_<double>(2, 3) << e.at<double>(0, 1), e.at<double>(0, 2), e.at<double>(0, 0), e.at<double>(1, 1),
            e.at<double>(1, 2), e.at<double>(1, 0));
}

double ovTransformDistance(const cv::Mat& a, const cv::Mat& b, const std::vector<cv::Point2d>& points)
{
    double worst = 0.0;
    for (const cv::Point2d& p : points)
    {
        const cv::Point2d pa(a.at<double>(0, 0) * p.x + a.at<double>(0, 1) * p.y + a.at<double>(0, 2),
                             a.at<double>(1, 0) * p.x + a.at<double>(1, 1) * p.y + a.at<double>(1, 2));
        const cv::Point2d pb(b.at<double>(0, 0) * p.x + b.at<double>(0, 1) * p.y + b.at<double>(0, 2),
                             b.at<double>(1, 0) * p.x + b.at<double>(1, 1) * p.y + b.at<double>(1, 2));
        worst = std::max(worst, cv::norm(pa - pb));
    }
    return worst;
}
