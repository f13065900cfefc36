// The reference alignment of the benchmarks: OpenCV's ECC (affine) coarse to fine over the same
// levels our engine optimises (the coarsest of at least 24 pixels up to half of the input), each
// level starting from the one before. The transform found maps the template's frame onto the
// image at full size.
#pragma once

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <vector>

// False when ECC did not converge on some level.
inline bool eccPyramidAffine(const cv::Mat& image, const cv::Mat& templ, cv::Mat& found)
{
    std::vector<cv::Mat> images(1);
    std::vector<cv::Mat> templs(1);
    image.convertTo(images[0], CV_32F);
    templ.convertTo(templs[0], CV_32F);
    while (images.back().cols / 2 >= 24)
    {
        cv::Mat a;
        cv::Mat b;
        cv::pyrDown(images.back(), a);
        cv::pyrDown(templs.back(), b);
        images.push_back(a);
        templs.push_back(b);
    }
    cv::Mat warp = cv::Mat::eye(2, 3, CV_32F);
    const int coarsest = static_cast<int>(images.size()) - 1;
    for (int k = coarsest; k >= 1; --k)
    {
        if (k < coarsest)
        {
            warp.at<float>(0, 2) *= 2.0f;
            warp.at<float>(1, 2) *= 2.0f;
        }
        try
        {
            cv::findTransformECC(templs[static_cast<size_t>(k)], images[static_cast<size_t>(k)], warp,
                                 cv::MOTION_AFFINE,
                                 cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 50, 1e-4),
                                 cv::noArray(), 1);
        }
        catch (const cv::Exception&)
        {
            return false;
        }
    }
    warp.at<float>(0, 2) *= 2.0f;
    warp.at<float>(1, 2) *= 2.0f;
    warp.convertTo(found, CV_64F);
    return true;
}
