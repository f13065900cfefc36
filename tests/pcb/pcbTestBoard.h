// Synthetic boards for the board-inspection tests and benchmark: one BGA, rectangular lands and
// optional two-terminal chips on a light board with vias and traces for the alignment, seen
// straight (the template) or turned and shifted (a board to inspect). Only OpenCV.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace pcbTest {
struct Layout
{
    int size = 400;
    bool sixteenBit = false;
    unsigned seed = 3;
    // The BGA: ball (0, 0) centred at bgaOrigin.
    int bgaRows = 5;
    int bgaCols = 5;
    int pitch = 40;
    cv::Point bgaOrigin = cv::Point(80, 80);
    int ballRadius = 9;
    // Lands, template coordinates.
    std::vector<cv::Rect> lands;
    // Two-terminal chips: the whole part (two dark ends and a lighter body between them).
    std::vector<cv::Rect> chips;
    // Left out of the drawn board (indexes into the balls in row order and into `lands`).
    std::vector<int> missingBalls;
    std::vector<int> missingLands;

    double background() const { return sixteenBit ? 42000.0 : 190.0; }
    double dark() const { return sixteenBit ? 12000.0 : 60.0; }
    double noise() const { return sixteenBit ? 500.0 : 3.0; }

    cv::Rect bgaRobotRect() const
    {
        return cv::Rect(bgaOrigin.x - pitch / 2, bgaOrigin.y - pitch / 2, bgaCols * pitch, bgaRows * pitch);
    }
    // A land's robot: the land with 20 px beside it and 22 px above and below.
    static cv::Rect landRobotRect(const cv::Rect& land)
    {
        return cv::Rect(land.x - 20, land.y - 22, land.width + 40, land.height + 44);
    }
};

// The standard small board of the tests: a 5 x 5 BGA and four lands.
inline Layout smallBoard()
{
    Layout l;
    l.lands = {cv::Rect(300, 60, 40, 16), cv::Rect(300, 150, 40, 16), cv::Rect(300, 240, 40, 16),
               cv::Rect(120, 320, 40, 16)};
    return l;
}

inline bool nearAny(const cv::Rect& r, const std::vector<cv::Rect>& keepOut)
{
    for (const cv::Rect& k : keepOut)
    {
        const cv::Rect grown(k.x - 8, k.y - 8, k.width + 16, k.height + 16);
        if ((grown & r).area() > 0)
            return true;
    }
    return false;
}

// The board in template coordinates on a canvas `pad` pixels larger on every side (CV_32F).
inline cv::Mat drawCanvas(const Layout& l, int pad)
{
    const int side = l.size + 2 * pad;
    cv::Mat canvas(side, side, CV_32F, cv::Scalar(l.background()));
    const cv::Point o(pad, pad);
    std::vector<cv::Rect> keepOut{l.bgaRobotRect()};
    for (const cv::Rect& land : l.lands)
        keepOut.push_back(Layout::landRobotRect(land));
    for (const cv::Rect& chip : l.chips)
        keepOut.push_back(Layout::landRobotRect(chip));

    // Vias and traces around the parts give the alignment something to hold on to.
    cv::RNG rng(l.seed);
    const int features = side * side / 1600;
    for (int i = 0; i < features; ++i)
    {
        const cv::Point c(rng.uniform(0, side), rng.uniform(0, side));
        const bool via = rng.uniform(0, 3) != 0;
        const int reach = via ? 5 : 40;
        const cv::Rect where(c.x - pad - reach, c.y - pad - reach, 2 * reach, 2 * reach);
        if (nearAny(where, keepOut))
            continue;
        const double grey = l.background() - (l.background() - l.dark()) * rng.uniform(0.3, 0.8);
        if (via)
            cv::circle(canvas, c, rng.uniform(2, 5), cv::Scalar(grey), cv::FILLED, cv::LINE_AA);
        else
            cv::line(canvas, c, c + cv::Point(rng.uniform(-reach, reach), rng.uniform(-reach, reach)), cv::Scalar(grey),
                     2, cv::LINE_AA);
    }

    int ball = 0;
    for (int r = 0; r < l.bgaRows; ++r)
    {
        for (int c = 0; c < l.bgaCols; ++c, ++ball)
        {
            if (std::find(l.missingBalls.begin(), l.missingBalls.end(), ball) != l.missingBalls.end())
                continue;
            cv::circle(canvas, o + l.bgaOrigin + cv::Point(c * l.pitch, r * l.pitch), l.ballRadius,
                       cv::Scalar(l.dark()), cv::FILLED, cv::LINE_8);
        }
    }
    for (int i = 0; i < static_cast<int>(l.lands.size()); ++i)
    {
        if (std::find(l.missingLands.begin(), l.missingLands.end(), i) != l.missingLands.end())
            continue;
        cv::Rect land = l.lands[static_cast<size_t>(i)];
        land.x += pad;
        land.y += pad;
        cv::rectangle(canvas, land, cv::Scalar(l.dark()), cv::FILLED);
    }
    for (cv::Rect chip : l.chips)
    {
        chip.x += pad;
        chip.y += pad;
        const int end = chip.width / 4;
        const double body = (l.background() + l.dark()) / 2.0;
        cv::rectangle(canvas, chip, cv::Scalar(body), cv::FILLED);
        cv::rectangle(canvas, cv::Rect(chip.x, chip.y, end, chip.height), cv::Scalar(l.dark()), cv::FILLED);
        cv::rectangle(canvas, cv::Rect(chip.x + chip.width - end, chip.y, end, chip.height), cv::Scalar(l.dark()),
                      cv::FILLED);
    }
    return canvas;
}

inline cv::Mat finish(const Layout& l, cv::Mat view, unsigned seed)
{
    cv::Mat noise(view.size(), CV_32F);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, l.noise());
    view += noise;
    cv::Mat out;
    view.convertTo(out, l.sixteenBit ? CV_16U : CV_8U);
    return out;
}

constexpr int kPad = 64;

// The board seen straight: the template's picture.
inline cv::Mat templateView(const Layout& l)
{
    const cv::Mat canvas = drawCanvas(l, kPad);
    return finish(l, canvas(cv::Rect(kPad, kPad, l.size, l.size)).clone(), l.seed + 1);
}

// The board turned by `degrees` (counter-clockwise on screen) about the view's centre and
// shifted by `shift`.
inline cv::Mat boardView(const Layout& l, double degrees, const cv::Point2d& shift)
{
    const cv::Mat canvas = drawCanvas(l, kPad);
    const double a = -degrees * CV_PI / 180.0;
    const cv::Point2d c((l.size - 1) / 2.0, (l.size - 1) / 2.0);
    // view q shows canvas point R (q - c) + c + shift + pad.
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const cv::Point2d t = c - cv::Point2d(ca * c.x - sa * c.y, sa * c.x + ca * c.y) + shift + cv::Point2d(kPad, kPad);
    const cv::Mat m = (cv::Mat_<double>(2, 3) << ca, -sa, t.x, sa, ca, t.y);
    cv::Mat view;
    cv::warpAffine(canvas, view, m, cv::Size(l.size, l.size), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    return finish(l, view, l.seed + 2);
}
} // namespace pcbTest
