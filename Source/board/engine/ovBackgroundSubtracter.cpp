/*
 * Estimates an uneven background by rolling a ball under the grey surface and subtracts it from
 * the image in place. The ball's constructor picks a shrink factor from the radius; the blurred
 * image is reduced by that factor, rolled over, and enlarged again to give the background. An
 * optional mask, set beforehand and kept for later calls, marks pixels that must not hold the ball
 * down. Its size is checked against the image at subtraction, not when it is set.
 */
#include "board/engine/ovBackgroundSubtracter.h"

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>

ovRollingBall::ovRollingBall(int radius)
{
    int trim = 0;
    if (radius <= 10)
    {
        shrinkFactor = 1;
        trim = 24;
    }
    else if (radius <= 30)
    {
        shrinkFactor = 2;
        trim = 24;
    }
    else if (radius <= 200)
    {
        shrinkFactor = 4;
        trim = 32;
    }
    else
    {
        shrinkFactor = 8;
        trim = 40;
    }
    // The radius is scaled to the shrunk image. Radius 50 gives factor 4 and r = 12.5, and a trim
    // of 32 percent takes off 400 / 100 = 4, so v = 8.5. Exactly one half rounds down: halfWidth
    // is 8 and width 17. The lower limit of 1 also covers zero and negative radii.
    double r = static_cast<double>(radius) / shrinkFactor;
    if (r < 1.0)
        r = 1.0;
    const double r2 = r * r;
    const int xtrim = static_cast<int>(trim * r) / 100;
    const double v = r - xtrim;
    const double fl = std::floor(v);
    halfWidth = static_cast<int>(v - fl > 0.5 ? std::ceil(v) : fl);
    width = 2 * halfWidth + 1;
    heights.assign(static_cast<size_t>(width) * width, 0.0f);
    for (int y = 0; y < width; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const double dx = x - halfWidth;
            const double dy = y - halfWidth;
            // The height is the fourth root of t, flatter than a true sphere: for r = 12.5 it is
            // about 3.5 at the centre instead of 12.5. Points outside the ball get 0.
            const double t = r2 - dx * dx - dy * dy;
            heights[static_cast<size_t>(y) * width + x] = t > 0.0 ? static_cast<float>(std::sqrt(std::sqrt(t))) : 0.0f;
        }
    }
}

bool ovBackgroundSubtracter::setMask(const cv::Mat& mask)
{
    // A refused mask leaves the earlier one in force, so an empty matrix does not clear it. The
    // pixel value 255 means excluded.
    if (mask.empty() || mask.type() != CV_32FC1)
        return false;
    m_mask = mask.clone();
    return true;
}

namespace {
// Block maxima: each pixel of the small image is the largest of the s x s block it covers.
cv::Mat shrink(const cv::Mat& f, int s)
{
    // The division rounds up, so a partial block at the edge gets its own pixel: 10 columns with s
    // = 4 become 3, the last covering columns 8 and 9.
    const int sw = (f.cols + s - 1) / s;
    const int sh = (f.rows + s - 1) / s;
    cv::Mat g(sh, sw, CV_32F);
    for (int ys = 0; ys < sh; ++ys)
    {
        float* out = g.ptr<float>(ys);
        for (int xs = 0; xs < sw; ++xs)
            out[xs] = -FLT_MAX;
        for (int y = ys * s; y < std::min((ys + 1) * s, f.rows); ++y)
        {
            const float* in = f.ptr<float>(y);
            for (int xs = 0; xs < sw; ++xs)
            {
                const int xEnd = std::min((xs + 1) * s, f.cols);
                float m = out[xs];
                for (int x = xs * s; x < xEnd; ++x)
                    m = std::max(m, in[x]);
                out[xs] = m;
            }
        }
    }
    return g;
}

// Bilinear enlargement of the small background back to full size. A small image of one
// column or row has nothing to interpolate with: it is repeated.
void makeInterpolation(int length, int smallLength, int s, std::vector<int>& index, std::vector<float>& weight)
{
    index.resize(static_cast<size_t>(length));
    weight.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        // k is the small pixel to the left of i, held so that k + 1 exists where possible. With s
        // = 4 and i = 5, k = 0, the distance is 5.5 / 4 - 0.5 = 0.875 and the weight 0.125. Near
        // the ends the weight leaves 0 to 1 (1.375 at i = 0), which extends the slope of the outer
        // two pixels.
        int k = (i - s / 2) / s;
        if (k >= smallLength - 1)
            k = smallLength - 2;
        if (k < 0)
            k = 0;
        index[static_cast<size_t>(i)] = k;
        const float distance = (i + 0.5f) / s - (k + 0.5f);
        weight[static_cast<size_t>(i)] = 1.0f - distance;
    }
}

void enlarge(const cv::Mat& g, cv::Mat& f, int s)
{
    // f must already have its full size, which sets the output size; its old values are
    // overwritten.
    std::vector<int> xIndex, yIndex;
    std::vector<float> xWeight, yWeight;
    makeInterpolation(f.cols, g.cols, s, xIndex, xWeight);
    makeInterpolation(f.rows, g.rows, s, yIndex, yWeight);
    const int lastCol = g.cols - 1;
    const int lastRow = g.rows - 1;
    std::vector<float> line0(static_cast<size_t>(f.cols)), line1(static_cast<size_t>(f.cols));
    auto interpolateRow = [&](int row, std::vector<float>& line) {
        const float* p = g.ptr<float>(std::min(row, lastRow));
        for (int i = 0; i < f.cols; ++i)
        {
            const int k = xIndex[static_cast<size_t>(i)];
            const float w = xWeight[static_cast<size_t>(i)];
            line[static_cast<size_t>(i)] = p[k] * w + p[std::min(k + 1, lastCol)] * (1.0f - w);
        }
    };
    // Neighbouring rows often share k, so the two interpolated lines are rebuilt just when it
    // changes; -1 forces the first build.
    int current = -1;
    for (int j = 0; j < f.rows; ++j)
    {
        const int k = yIndex[static_cast<size_t>(j)];
        if (k != current)
        {
            interpolateRow(k, line0);
            interpolateRow(k + 1, line1);
            current = k;
        }
        const float wy = yWeight[static_cast<size_t>(j)];
        float* out = f.ptr<float>(j);
        for (int i = 0; i < f.cols; ++i)
            out[i] = line0[static_cast<size_t>(i)] * wy + line1[static_cast<size_t>(i)] * (1.0f - wy);
    }
}

void rollBall(cv::Mat& g, const cv::Mat& mask, const ovRollingBall& ball, int from, int to)
{
    const int W = g.cols;
    const int H = g.rows;
    const int r = ball.halfWidth;
    const int w = ball.width;
    const int xB = W >= 100 ? 1 : 0;
    const int yB = H >= 100 ? 1 : 0;
    const float* b = ball.heights.data();
    // A ring of w rows, indexed by row % w, holds the original heights, because g is overwritten
    // with the result while later ball positions still need them. The window spans exactly w = 2r
    // + 1 rows.
    std::vector<float> cache(static_cast<size_t>(w) * W);

    for (int y = -r; y < H + r; ++y)
    {
        const int next = y + r;
        if (next < H)
        {
            // The row entering the window is saved first and then set to the lowest float, so that
            // the maximum below starts from nothing. This has to precede the x loop, which already
            // writes to it.
            float* src = g.ptr<float>(next);
            std::copy(src, src + W, cache.begin() + static_cast<std::ptrdiff_t>(next % w) * W);
            std::fill(src, src + W, -FLT_MAX);
        }
        const int y0 = std::max(y - r, yB);
        const int y1 = std::min(y + r, H - 1 - yB);
        for (int x = -r; x < W + r; ++x)
        {
            const int x0 = std::max(x - r, xB);
            const int x1 = std::min(x + r, W - 1 - xB);
            float z = FLT_MAX;
            double sum = 0.0;
            int n = 0;
            for (int yp = y0; yp <= y1; ++yp)
            {
                const float* c = cache.data() + static_cast<size_t>(yp % w) * W;
                const float* bp = b + static_cast<size_t>(yp - y + r) * w;
                const float* m = mask.empty() ? nullptr : mask.ptr<float>(yp);
                for (int xp = x0; xp <= x1; ++xp)
                {
                    // An excluded pixel neither limits the ball nor enters the mean, but it still
                    // receives the ball's surface below.
                    if (m && m[xp] == 255.0f)
                        continue;
                    const float gv = c[xp];
                    z = std::min(z, gv - bp[xp - x + r]);
                    sum += gv;
                    ++n;
                }
            }
            const double mean = n > 0 ? sum / n : 256.0;
            // A ball that rises to the upper limit, or lies over a mean at or below the lower one,
            // is lifted to 255. A window without usable pixels has z = FLT_MAX and the mean 256
            // and is lifted as well. Since the output takes the maximum, one such position raises
            // all the pixels it covers.
            if (z >= to || mean <= from)
                z = 255.0f;
            for (int yp = y0; yp <= y1; ++yp)
            {
                float* out = g.ptr<float>(yp);
                const float* bp = b + static_cast<size_t>(yp - y + r) * w;
                // On a flat grey of 100 a ball 3.5 high stops at z = 96.5, and its top less 2
                // gives a background of 98.
                for (int xp = x0; xp <= x1; ++xp)
                    out[xp] = std::max(out[xp], z + bp[xp - x + r] - 2.0f);
            }
        }
    }
    // With a side of 100 or more the outer line was left out of the rolling and still holds the
    // lowest float, so it gets a background of 255.
    if (xB == 1)
    {
        for (int y = 0; y < H; ++y)
        {
            g.ptr<float>(y)[0] = 255.0f;
            g.ptr<float>(y)[W - 1] = 255.0f;
        }
    }
    if (yB == 1)
    {
        g.row(0).setTo(255.0f);
        g.row(H - 1).setTo(255.0f);
    }
}
} // namespace

void ovBackgroundSubtracter::estimateBackground(cv::Mat& f, const ovRollingBall& ball, int from, int to) const
{
    cv::GaussianBlur(f, f, cv::Size(3, 3), 0);
    const int s = ball.shrinkFactor;
    cv::Mat mask;
    if (!m_mask.empty())
    {
        if (s > 1)
        {
            // A shrunk mask pixel is 255 when any pixel of its block is.
            cv::Mat excluded = m_mask == 255.0f;
            cv::Mat excludedF;
            excluded.convertTo(excludedF, CV_32F);
            mask = shrink(excludedF, s);
        }
        else
        {
            mask = m_mask;
        }
    }
    if (s > 1)
    {
        cv::Mat g = shrink(f, s);
        rollBall(g, mask, ball, from, to);
        enlarge(g, f, s);
    }
    else
    {
        rollBall(f, mask, ball, from, to);
    }
}

bool ovBackgroundSubtracter::subtractBackground(cv::Mat& image, cv::Mat& background, int radius, int from, int to)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1 || radius > MaximumRadius)
        return false;
    if (!m_mask.empty() && m_mask.size() != image.size())
        return false;
    // An image this small counts as done: it stays as it is and background is not written.
    if (image.rows < 6 || image.cols < 6)
        return true;

    const ovRollingBall ball(radius);
    cv::Mat f;
    image.convertTo(f, CV_32F);
    estimateBackground(f, ball, from, to);
    // background must not share the image's pixels, as it is written before they are read for the
    // subtraction. The subtraction itself uses the unrounded floats in f.
    f.convertTo(background, CV_8U);
    for (int y = 0; y < image.rows; ++y)
    {
        uchar* p = image.ptr<uchar>(y);
        const float* bg = f.ptr<float>(y);
        for (int x = 0; x < image.cols; ++x)
        {
            // Adding 0.5 before truncation rounds to nearest: 200 over a background of 98.3 gives
            // 102.2, stored as 102. A pixel darker than its background becomes 0.
            float v = p[x] - bg[x] + 0.5f;
            if (v < 0.0f)
                v = 0.0f;
            else if (v > 255.0f)
                v = 255.0f;
            p[x] = static_cast<uchar>(v);
        }
    }
    return true;
}
