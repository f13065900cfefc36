// A 4000 x 3000 board picture for the reading benchmarks: balls on a board with the detector's
// noise, what the coders have to work on, as 8- or 16-bit grey.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace benchBoard {
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

inline cv::Mat picture(int depth)
{
    cv::Mat image(kHeight, kWidth, CV_32F);
    for (int y = 0; y < kHeight; ++y)
    {
        float* row = image.ptr<float>(y);
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0.55f + 0.25f * float(x) / kWidth - 0.1f * float(y) / kHeight;
    }
    for (int y = 60; y < kHeight; y += 120)
        for (int x = 60; x < kWidth; x += 120)
            cv::circle(image, cv::Point(x, y), 38, cv::Scalar(0.2), cv::FILLED, cv::LINE_AA);
    cv::Mat noise(image.size(), CV_32F);
    cv::randn(noise, 0.0, 0.012);
    image += noise;
    cv::Mat out;
    image.convertTo(out, depth == CV_16U ? CV_16U : CV_8U, depth == CV_16U ? 65535.0 : 255.0);
    return out;
}
} // namespace benchBoard
