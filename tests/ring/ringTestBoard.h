// Synthetic ring joints for the ring robot tests: a dark annulus of solder round a bright
// hole on a bright, slightly noisy board, with optional gaps, traces and balls. Only OpenCV.
#pragma once

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace ringTest {
struct Ring
{
    int side = 200;
    cv::Point centre{100, 100};
    int innerRadius = 33; // of the solder
    int outerRadius = 62;
    int solderGrey = 100;
    int background = 140;
    double noise = 3.0;
    unsigned seed = 1;
    // Gaps: [from, to] angles in degrees, counter-clockwise from 3 o'clock as on the screen.
    std::vector<std::pair<double, double>> gaps;
    bool solder = true;
};

inline cv::Point2d onScreen(cv::Point c, double radius, double degrees)
{
    const double a = degrees * CV_PI / 180.0;
    return cv::Point2d(c.x + radius * std::cos(a), c.y - radius * std::sin(a));
}

inline void addNoise(cv::Mat& image, double sigma, unsigned seed)
{
    if (sigma <= 0.0)
        return;
    cv::Mat noise(image.size(), CV_16S);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, sigma);
    cv::Mat sum;
    image.convertTo(sum, CV_16S);
    sum += noise;
    sum.convertTo(image, CV_8U);
}

inline cv::Mat drawRing(const Ring& r, bool withNoise = true)
{
    cv::Mat image(r.side, r.side, CV_8UC1, cv::Scalar(r.background));
    if (r.solder)
    {
        cv::circle(image, r.centre, r.outerRadius, cv::Scalar(r.solderGrey), cv::FILLED, cv::LINE_8);
        cv::circle(image, r.centre, r.innerRadius, cv::Scalar(r.background), cv::FILLED, cv::LINE_8);
    }
    for (const auto& gap : r.gaps)
    {
        std::vector<cv::Point> wedge{r.centre};
        for (double a = gap.first; a <= gap.second + 1e-9; a += 0.25)
        {
            const cv::Point2d q = onScreen(r.centre, r.outerRadius + 10, a);
            wedge.emplace_back(cvRound(q.x), cvRound(q.y));
        }
        cv::fillPoly(image, std::vector<std::vector<cv::Point>>{wedge}, cv::Scalar(r.background));
    }
    if (withNoise)
        addNoise(image, r.noise, r.seed);
    return image;
}
} // namespace ringTest
