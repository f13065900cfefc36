// Synthetic leaded packages for the QFP and N-section tests: dark leads of known pitch, width
// and length on the four sides of a package, or dark sections in a row, on a lighter noisy
// board. Only OpenCV, so the tests of the imaging layer and the benchmark can use it too.
#pragma once

#include <opencv2/imgproc.hpp>

#include <map>
#include <set>

namespace qfpTest {
struct Package
{
    int cols = 400;
    int rows = 400;
    int background = 190;
    double noise = 4.0;
    unsigned seed = 1;
    int perSide = 8;
    int pitch = 20;
    int leadWidth = 8;
    int leadLength = 30;
    int body = 200; // side of the package body; leads start at its edge
    int grey = 50;
    int margin = 10;             // between the outer lead ends and the robot rectangle
    std::map<int, int> width;    // lead index -> its own width
    std::map<int, int> length;   // lead index -> its own length
    std::set<int> bridgedToNext; // lead index bridged by solder to the next lead of its side
    std::set<int> absent;        // lead indexes not drawn

    cv::Point centre() const { return cv::Point(cols / 2, rows / 2); }
    // Lead k (0-based) of side s (1 left, 2 right, 3 top, 4 bottom).
    static int index(int side, int k, int perSide) { return (side - 1) * perSide + k; }
    int index(int side, int k) const { return index(side, k, perSide); }

    cv::Rect lead(int side, int k) const
    {
        const int i = index(side, k);
        const int w = width.count(i) ? width.at(i) : leadWidth;
        const int l = length.count(i) ? length.at(i) : leadLength;
        const cv::Point c = centre();
        const int half = body / 2;
        const int along = -(perSide - 1) * pitch / 2 + k * pitch - w / 2;
        switch (side)
        {
        case 1:
            return cv::Rect(c.x - half - l, c.y + along, l, w);
        case 2:
            return cv::Rect(c.x + half, c.y + along, l, w);
        case 3:
            return cv::Rect(c.x + along, c.y - half - l, w, l);
        default:
            return cv::Rect(c.x + along, c.y + half, w, l);
        }
    }

    // The robot's rectangle around the package.
    cv::Rect2d robot() const
    {
        const cv::Point c = centre();
        const int reach = body / 2 + leadLength + margin;
        return cv::Rect2d(c.x - reach, c.y - reach, 2 * reach, 2 * reach);
    }

    cv::Mat draw(int type = CV_8UC1) const
    {
        cv::Mat board(rows, cols, CV_8UC1, cv::Scalar(background));
        for (int s = 1; s <= 4; ++s)
            for (int k = 0; k < perSide; ++k)
            {
                if (absent.count(index(s, k)))
                    continue;
                cv::rectangle(board, lead(s, k), cv::Scalar(grey), cv::FILLED);
                if (bridgedToNext.count(index(s, k)) && k + 1 < perSide)
                {
                    const cv::Rect a = lead(s, k), b = lead(s, k + 1);
                    const cv::Point pa(a.x + a.width / 2, a.y + a.height / 2);
                    const cv::Point pb(b.x + b.width / 2, b.y + b.height / 2);
                    cv::line(board, pa, pb, cv::Scalar(grey), 4);
                }
            }
        cv::Mat noise(rows, cols, CV_16SC1);
        cv::RNG rng(seed);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, noise_());
        cv::Mat out;
        board.convertTo(out, CV_16SC1);
        out += noise;
        if (type == CV_16UC1)
        {
            out.convertTo(out, CV_16UC1, 256.0);
            return out;
        }
        out.convertTo(out, CV_8UC1);
        return out;
    }

private:
    double noise_() const { return noise; }
};

// Dark sections in one row (along x when horizontal) on a light board.
struct Sections
{
    int cols = 240;
    int rows = 120;
    int background = 200;
    double noise = 3.0;
    unsigned seed = 3;
    bool horizontal = true;
    int count = 4;
    int pitch = 36;
    cv::Size size = cv::Size(12, 14); // of one section, along and across the row
    int grey = 40;
    std::set<int> bridgedToNext;
    std::set<int> absent;

    cv::Rect section(int i) const
    {
        const int along = 30 + i * pitch;
        return horizontal ? cv::Rect(along, rows / 2 - size.height / 2, size.width, size.height)
                          : cv::Rect(cols / 2 - size.height / 2, along, size.height, size.width);
    }
    // The robot rectangle over the row.
    cv::Rect2d robot() const
    {
        return horizontal ? cv::Rect2d(10, 30, cols - 20, rows - 60) : cv::Rect2d(30, 10, cols - 60, rows - 20);
    }
    cv::Mat draw() const
    {
        cv::Mat board(rows, cols, CV_8UC1, cv::Scalar(background));
        for (int i = 0; i < count; ++i)
        {
            if (absent.count(i))
                continue;
            cv::rectangle(board, section(i), cv::Scalar(grey), cv::FILLED);
            if (bridgedToNext.count(i) && i + 1 < count)
            {
                const cv::Rect a = section(i), b = section(i + 1);
                cv::line(board, (a.tl() + a.br()) / 2, (b.tl() + b.br()) / 2, cv::Scalar(grey), 4);
            }
        }
        cv::Mat n(rows, cols, CV_16SC1);
        cv::RNG rng(seed);
        rng.fill(n, cv::RNG::NORMAL, 0.0, noise);
        cv::Mat out;
        board.convertTo(out, CV_16SC1);
        out += n;
        out.convertTo(out, CV_8UC1);
        return out;
    }
};
} // namespace qfpTest
