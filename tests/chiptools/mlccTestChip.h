// Synthetic two-terminal chips for the chip robot tests: two dark ends (terminations with
// their solder) joined by a lighter body, on a bright, slightly noisy board. Only OpenCV, so
// the tests of the imaging layer can use it too.
#pragma once

#include <opencv2/imgproc.hpp>

namespace mlccTest {
struct Chip
{
    cv::Point topLeft{30, 32}; // of the first end
    int endLength = 20;        // along the axis
    int bodyLength = 40;
    int across = 26;   // height of the ends (horizontal chip)
    int bodyInset = 3; // the body is this much narrower than the ends on each side
    int endGrey = 40;
    int bodyGrey = 90;
    bool firstEnd = true;
    bool secondEnd = true;
    bool horizontal = true;
};

inline cv::Rect firstEndRect(const Chip& c)
{
    return c.horizontal ? cv::Rect(c.topLeft.x, c.topLeft.y, c.endLength, c.across)
                        : cv::Rect(c.topLeft.x, c.topLeft.y, c.across, c.endLength);
}

inline cv::Rect bodyRect(const Chip& c)
{
    return c.horizontal ? cv::Rect(c.topLeft.x + c.endLength, c.topLeft.y + c.bodyInset, c.bodyLength,
                                   c.across - 2 * c.bodyInset)
                        : cv::Rect(c.topLeft.x + c.bodyInset, c.topLeft.y + c.endLength, c.across - 2 * c.bodyInset,
                                   c.bodyLength);
}

inline cv::Rect secondEndRect(const Chip& c)
{
    const int offset = c.endLength + c.bodyLength;
    return c.horizontal ? cv::Rect(c.topLeft.x + offset, c.topLeft.y, c.endLength, c.across)
                        : cv::Rect(c.topLeft.x, c.topLeft.y + offset, c.across, c.endLength);
}

inline void drawChip(cv::Mat& image, const Chip& c)
{
    cv::rectangle(image, bodyRect(c), cv::Scalar(c.bodyGrey), cv::FILLED);
    if (c.firstEnd)
        cv::rectangle(image, firstEndRect(c), cv::Scalar(c.endGrey), cv::FILLED);
    if (c.secondEnd)
        cv::rectangle(image, secondEndRect(c), cv::Scalar(c.endGrey), cv::FILLED);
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

inline cv::Mat board(int cols, int rows, const Chip& c, double noise = 2.0, unsigned seed = 1)
{
    cv::Mat image(rows, cols, CV_8UC1, cv::Scalar(190));
    drawChip(image, c);
    addNoise(image, noise, seed);
    return image;
}
} // namespace mlccTest
