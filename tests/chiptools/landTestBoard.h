// Synthetic land boards for the land and chip robot tests: dark lands of known size, grey
// level and direction on a lighter, slightly noisy board. Only OpenCV, so the tests of the
// imaging layer can use it too.
#pragma once

#include <opencv2/imgproc.hpp>

#include <vector>

namespace landTest {
struct Land
{
    cv::Point centre;
    cv::Size size;      // along and across the land
    double angle = 0.0; // degrees, counter-clockwise as seen on the screen
    int grey = 60;
    int hole = 0;   // side of a bright square hole in the middle (0: none)
    int radius = 0; // a disc of this radius instead of a rectangle
};

struct Board
{
    int rows = 120;
    int cols = 160;
    int background = 190;
    double noise = 3.0;
    unsigned seed = 1;
    std::vector<Land> lands;
};

// A horizontal land of w x h pixels whose top-left pixel is (x, y).
inline Land landAt(int x, int y, int w, int h, int grey = 60)
{
    Land l;
    l.centre = cv::Point(x + w / 2, y + h / 2);
    l.size = cv::Size(w, h);
    l.grey = grey;
    return l;
}

inline void drawLand(cv::Mat& image, const Land& l)
{
    if (l.radius > 0)
    {
        cv::circle(image, l.centre, l.radius, cv::Scalar(l.grey), cv::FILLED, cv::LINE_8);
    }
    else if (l.angle == 0.0)
    {
        // Exactly w x h pixels.
        cv::rectangle(
            image, cv::Rect(l.centre.x - l.size.width / 2, l.centre.y - l.size.height / 2, l.size.width, l.size.height),
            cv::Scalar(l.grey), cv::FILLED);
    }
    else
    {
        const cv::RotatedRect r(cv::Point2f(l.centre), cv::Size2f(l.size), static_cast<float>(-l.angle));
        cv::Point2f corners[4];
        r.points(corners);
        std::vector<cv::Point> polygon;
        for (const cv::Point2f& c : corners)
            polygon.emplace_back(cvRound(c.x), cvRound(c.y));
        cv::fillConvexPoly(image, polygon, cv::Scalar(l.grey));
    }
    if (l.hole > 0)
        cv::rectangle(image, cv::Rect(l.centre.x - l.hole / 2, l.centre.y - l.hole / 2, l.hole, l.hole),
                      cv::Scalar(190), cv::FILLED);
}

inline cv::Mat draw(const Board& b)
{
    cv::Mat image(b.rows, b.cols, CV_8UC1, cv::Scalar(b.background));
    for (const Land& l : b.lands)
        drawLand(image, l);
    if (b.noise > 0.0)
    {
        cv::Mat noise(image.size(), CV_16S);
        cv::RNG rng(b.seed);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, b.noise);
        cv::Mat sum;
        image.convertTo(sum, CV_16S);
        sum += noise;
        sum.convertTo(image, CV_8U);
    }
    return image;
}
} // namespace landTest
