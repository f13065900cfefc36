#include "board/engine/imaging/ovBackgroundSubtracter.h"

#include <opencv2/imgproc.hpp>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
            const double t = r2 - dx * dx - dy * dy;
            heights[static_cast<size_t>(y) * width + x] = t > 0.0 ? static_cast<float>(std::sqrt(std::sqrt(t))) : 0.0f;
        }
    }
}

bool ovBackgroundSubtracter::setMask(const cv::Mat& mask)
{
    if (mask.empty() || mask.type() != CV_32FC1)
        return false;
    m_mask = mask.clone();
    return true;
}

// The min/max passes are built for AVX-512, AVX2 and the baseline alike where the compiler can
// dispatch between them at load time (not under the sanitizers, whose interceptors dislike
// ifuncs). They only add, subtract and compare, which round the same on every instruction set.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ORVI_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("fp-contract=off")))
#else
#define ORVI_CLONES
#endif

namespace {
// Full-size passes are cut into row bands for the worker threads only when the image is large
// enough to pay for them; small ROIs are already measured side by side.
constexpr double ParallelPixels = 256.0 * 1024.0;

template <typename Body> void forRows(int rows, double pixels, const Body& body)
{
    if (pixels >= ParallelPixels && rows > 1)
        cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range& r) { body(r.start, r.end); });
    else
        body(0, rows);
}

// Block maxima: each pixel of the small image is the largest of the s x s block it covers.
cv::Mat shrink(const cv::Mat& f, int s)
{
    const int sw = (f.cols + s - 1) / s;
    const int sh = (f.rows + s - 1) / s;
    cv::Mat g(sh, sw, CV_32F);
    forRows(sh, static_cast<double>(f.rows) * f.cols, [&](int begin, int end) {
        std::vector<float> column(static_cast<size_t>(f.cols));
        float* c = column.data();
        for (int ys = begin; ys < end; ++ys)
        {
            // The column maxima over the block's rows first, then the maxima across each block.
            const int y0 = ys * s;
            const int y1 = std::min(y0 + s, f.rows);
            std::copy(f.ptr<float>(y0), f.ptr<float>(y0) + f.cols, c);
            for (int y = y0 + 1; y < y1; ++y)
            {
                const float* in = f.ptr<float>(y);
                for (int x = 0; x < f.cols; ++x)
                    c[x] = std::max(c[x], in[x]);
            }
            float* out = g.ptr<float>(ys);
            for (int xs = 0; xs < sw; ++xs)
            {
                const int xEnd = std::min((xs + 1) * s, f.cols);
                float m = c[xs * s];
                for (int x = xs * s + 1; x < xEnd; ++x)
                    m = std::max(m, c[x]);
                out[xs] = m;
            }
        }
    });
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

// The interpolation is kept to the baseline instruction set: its products and sums must not
// be fused into one rounding.
void interpolateColumns(float* __restrict line, const float* __restrict p, const int* __restrict index,
                        const float* __restrict weight, int n, int lastCol)
{
    for (int i = 0; i < n; ++i)
    {
        const int k = index[i];
        const float w = weight[i];
        line[i] = p[k] * w + p[std::min(k + 1, lastCol)] * (1.0f - w);
    }
}

void interpolateRows(float* __restrict out, const float* __restrict l0, const float* __restrict l1, float wy, int n)
{
    const float wy1 = 1.0f - wy;
    for (int i = 0; i < n; ++i)
        out[i] = l0[i] * wy + l1[i] * wy1;
}

// The final subtraction of one row, rounded and clipped to 8 bits.
ORVI_CLONES void subtractRow(uchar* __restrict p, const float* __restrict bg, int n)
{
    for (int x = 0; x < n; ++x)
    {
        const float v = p[x] - bg[x] + 0.5f;
        p[x] = static_cast<uchar>(static_cast<int>(std::min(std::max(v, 0.0f), 255.0f)));
    }
}

// The background of one full-size row, in 8 bits into `background` and subtracted from `image`.
void finishRow(const float* bg, uchar* background, uchar* image, int n)
{
    const cv::Mat row(1, n, CV_32F, const_cast<float*>(bg));
    cv::Mat out(1, n, CV_8U, background);
    row.convertTo(out, CV_8U);
    subtractRow(image, bg, n);
}

// Enlarges the small background g by bilinear interpolation and subtracts it from the image
// row by row, with `background` receiving it in 8 bits: the full-size background only ever
// exists one row at a time.
void enlargeAndSubtract(const cv::Mat& g, int s, cv::Mat& image, cv::Mat& background)
{
    const int n = image.cols;
    std::vector<int> xIndex, yIndex;
    std::vector<float> xWeight, yWeight;
    makeInterpolation(n, g.cols, s, xIndex, xWeight);
    makeInterpolation(image.rows, g.rows, s, yIndex, yWeight);
    const int lastCol = g.cols - 1;
    const int lastRow = g.rows - 1;
    forRows(image.rows, static_cast<double>(image.rows) * n, [&](int begin, int end) {
        std::vector<float> line0(static_cast<size_t>(n)), line1(static_cast<size_t>(n)), bg(static_cast<size_t>(n));
        auto interpolateRow = [&](int row, std::vector<float>& line) {
            interpolateColumns(line.data(), g.ptr<float>(std::min(row, lastRow)), xIndex.data(), xWeight.data(), n,
                               lastCol);
        };
        int current = -1;
        for (int j = begin; j < end; ++j)
        {
            const int k = yIndex[static_cast<size_t>(j)];
            if (k != current)
            {
                // Moving down one small row, the lower line becomes the upper one.
                if (current >= 0 && k == current + 1)
                    line0.swap(line1);
                else
                    interpolateRow(k, line0);
                interpolateRow(k + 1, line1);
                current = k;
            }
            interpolateRows(bg.data(), line0.data(), line1.data(), yWeight[static_cast<size_t>(j)], n);
            finishRow(bg.data(), background.ptr<uchar>(j), image.ptr<uchar>(j), n);
        }
    });
}

// Elementwise minimum of two rows.
ORVI_CLONES void minRows(float* __restrict v, const float* __restrict a, const float* __restrict c, int n)
{
    for (int x = 0; x < n; ++x)
        v[x] = std::min(a[x], c[x]);
}

// Elementwise maximum of two rows.
ORVI_CLONES void maxRows(float* __restrict v, const float* __restrict a, const float* __restrict c, int n)
{
    for (int x = 0; x < n; ++x)
        v[x] = std::max(a[x], c[x]);
}

// The ball is symmetric about its centre row and column, so the cells (r - d, .) and (r + d, .)
// and then (., r - e) and (., r + e) share a height h. Rounding is monotonic, hence
// min(a - h, c - h) == min(a, c) - h and max(a + h, c + h) == max(a, c) + h exactly: the pairs
// are merged before the height is applied, with the same heights as cell by cell.
//
// The passes run in whole blocks of Block columns, so that short rows (small ROIs shrink to a
// few dozen columns) run as whole vectors without remainder loops; the rows they read and
// write are allocated with Block columns to spare and whatever the spare columns hold is never
// used. A block's heights stay in registers over all the ball's columns, in two interleaved
// chains so that each minimum or maximum need not wait for the one before.
constexpr int Block = 16;
typedef float BlockVector __attribute__((vector_size(Block * sizeof(float))));

// Keeps in `acc`, lane by lane, the better of it and `x` for the pass: the smaller for the
// erosion, the larger for the dilation; on equal or unordered lanes `acc` stays.
template <bool Dilate> inline __attribute__((always_inline)) void keepBetter(BlockVector& acc, const BlockVector& x)
{
    if constexpr (Dilate)
        acc = acc < x ? x : acc;
    else
        acc = x < acc ? x : acc;
}

// One pair of ball rows for a block row of `n` columns, erosion or dilation:
// out[X] = the better of out[X] and, over e = 0..r, of the better of v[X + r - e] and v[X + r + e],
// less (erosion) or plus (dilation) h[e].
template <bool Dilate>
inline __attribute__((always_inline)) void rollPairT(float* __restrict out, const float* __restrict v,
                                                     const float* __restrict h, int r, int n)
{
    const int blocks = (n + Block - 1) / Block;
    for (int k = 0; k < blocks; ++k)
    {
        const float* centre = v + k * Block + r;
        BlockVector acc0, acc1, a, c;
        std::memcpy(&acc0, out + k * Block, sizeof acc0);
        std::memcpy(&a, centre, sizeof a);
        a = Dilate ? a + h[0] : a - h[0];
        keepBetter<Dilate>(acc0, a);
        acc1 = acc0;
        int e = 1;
        for (; e + 1 <= r; e += 2)
        {
            std::memcpy(&a, centre - e, sizeof a);
            std::memcpy(&c, centre + e, sizeof c);
            keepBetter<Dilate>(a, c);
            a = Dilate ? a + h[e] : a - h[e];
            keepBetter<Dilate>(acc0, a);
            std::memcpy(&a, centre - e - 1, sizeof a);
            std::memcpy(&c, centre + e + 1, sizeof c);
            keepBetter<Dilate>(a, c);
            a = Dilate ? a + h[e + 1] : a - h[e + 1];
            keepBetter<Dilate>(acc1, a);
        }
        if (e <= r)
        {
            std::memcpy(&a, centre - e, sizeof a);
            std::memcpy(&c, centre + e, sizeof c);
            keepBetter<Dilate>(a, c);
            a = Dilate ? a + h[e] : a - h[e];
            keepBetter<Dilate>(acc0, a);
        }
        keepBetter<Dilate>(acc0, acc1);
        std::memcpy(out + k * Block, &acc0, sizeof acc0);
    }
}

// Erosion by one pair of ball rows: z[X] = min over e = 0..r of min(v[X + r - e], v[X + r + e]) - h[e],
// for X in [0, Zw), where v is the pair's row minimum (+infinity outside the image's columns).
ORVI_CLONES void erodePair(float* __restrict z, const float* __restrict v, const float* __restrict h, int r, int Zw)
{
    rollPairT<false>(z, v, h, r, Zw);
}

// Dilation by one pair of ball rows: t[x] = max over e = 0..r of max(v[x + r - e], v[x + r + e]) + h[e],
// where v is the pair's row maximum of contact heights (x + r is the column of ball centre x).
ORVI_CLONES void dilatePair(float* __restrict t, const float* __restrict v, const float* __restrict h, int r, int W)
{
    rollPairT<true>(t, v, h, r, W);
}

// The gate over one row of contact heights: the ball does not rest where it would sit at `to`
// or above, or over pixels whose mean is `from` or below (no pixel at all counts as 256). The
// window sums come from the integral rows s0/c0 above and s1/c1 below the window rows; the
// loop has no branches, so that it runs as vectors.
ORVI_CLONES void gateRow(float* __restrict z, const double* __restrict s0, const double* __restrict s1,
                         const int* __restrict c0, const int* __restrict c1, const int* __restrict start,
                         const int* __restrict end, int Zw, int from, int to)
{
    for (int X = 0; X < Zw; ++X)
    {
        const int xa = start[X];
        const int xb = end[X];
        const int n = c1[xb] - c1[xa] - c0[xb] + c0[xa];
        const double sum = s1[xb] - s1[xa] - s0[xb] + s0[xa];
        const double quotient = sum / (n > 0 ? n : 1);
        const double mean = n > 0 ? quotient : 256.0;
        const float height = z[X];
        z[X] = (height >= to || mean <= from) ? 255.0f : height;
    }
}

} // namespace

// The ball's contact height at every position is a grey-level erosion of the shrunk image
// by the ball, and the background it leaves is the dilation of those heights by the ball:
// both run as whole rows of vectorisable min/max passes, one per mirrored pair of ball rows,
// with the pixels that take no part (masked, or in the border frame) standing at +infinity. Window sums for
// the grey-value gate come from an integral image; the pixels are multiples of 1/16 there
// (a 3 x 3 Gaussian of whole grey values), so the sums are exact in double.
void ovBackgroundSubtracter::rollBall(cv::Mat& g, const cv::Mat& mask, const ovRollingBall& ball, int from, int to)
{
    const int W = g.cols;
    const int H = g.rows;
    const int r = ball.halfWidth;
    const int w = ball.width;
    const int xB = W >= 100 ? 1 : 0;
    const int yB = H >= 100 ? 1 : 0;
    const float* b = ball.heights.data();
    const float inf = std::numeric_limits<float>::infinity();

    // Taking part: inside the frame and not masked. P is the image with the pixels that take
    // no part at +infinity, `counted` the same at 0 for the window sums.
    cv::Mat part(H, W, CV_8U);
    cv::Mat P(H, W, CV_32F);
    cv::Mat counted(H, W, CV_32F);
    for (int y = 0; y < H; ++y)
    {
        const float* in = g.ptr<float>(y);
        const float* m = mask.empty() ? nullptr : mask.ptr<float>(y);
        uchar* pt = part.ptr<uchar>(y);
        float* pp = P.ptr<float>(y);
        float* pc = counted.ptr<float>(y);
        const bool rowInside = y >= yB && y < H - yB;
        for (int x = 0; x < W; ++x)
        {
            const bool taking = rowInside && x >= xB && x < W - xB;
            pt[x] = taking ? 1 : 0;
        }
        if (m)
            for (int x = 0; x < W; ++x)
                pt[x] = m[x] == 255.0f ? 0 : pt[x];
        for (int x = 0; x < W; ++x)
        {
            pp[x] = pt[x] ? in[x] : inf;
            pc[x] = pt[x] ? in[x] : 0.0f;
        }
    }

    const int pad = 2 * r;
    cv::Mat sums, counts;
    cv::integral(counted, sums, CV_64F);
    cv::integral(part, counts, CV_32S);

    // Contact heights for ball centres (x, y) in [-r, W + r) x [-r, H + r), stored at (x + r, y + r).
    const int Zw = W + 2 * r;
    const int Zh = H + 2 * r;
    // Block columns to spare on every row the passes read or write whole blocks of.
    cv::Mat Z(Zh, Zw + 2 * Block, CV_32F);
    const float* h = b + static_cast<size_t>(r) * w + r; // the centre row from its centre on
    // The columns [start, end) of the window under ball centre x = X - r.
    std::vector<int> windowStart(static_cast<size_t>(Zw)), windowEnd(static_cast<size_t>(Zw));
    for (int X = 0; X < Zw; ++X)
    {
        const int x = X - r;
        windowStart[static_cast<size_t>(X)] = std::min(std::max(x - r, 0), W);
        windowEnd[static_cast<size_t>(X)] = std::min(std::max(x + r + 1, 0), W);
    }
    const double work = static_cast<double>(Zw) * Zh * (r + 1) * (r + 1);
    forRows(Zh, work, [&](int begin, int end) {
        // The pair's row minimum, the image's columns from `pad` on; the columns around them
        // stay at +infinity.
        std::vector<float> pairRow(static_cast<size_t>(W + 2 * pad + 2 * Block), inf);
        float* pairImage = pairRow.data() + pad;
        for (int Y = begin; Y < end; ++Y)
        {
            float* z = Z.ptr<float>(Y);
            std::fill(z, z + Z.cols, inf);
            for (int d = 0; d <= r; ++d)
            {
                // Ball rows r -+ d over image rows y -+ d of centre row y = Y - r; rows and
                // columns beyond the image count as +infinity, which never lowers a contact
                // height, so they are not visited.
                const int above = Y - r - d, below = Y - r + d;
                const bool hasAbove = above >= 0 && above < H;
                const bool hasBelow = d > 0 && below >= 0 && below < H;
                if (hasAbove && hasBelow)
                    minRows(pairImage, P.ptr<float>(above), P.ptr<float>(below), W);
                else if (hasAbove || hasBelow)
                {
                    const float* row = P.ptr<float>(hasAbove ? above : below);
                    std::copy(row, row + W, pairImage);
                }
                else
                    continue;
                erodePair(z, pairRow.data(), h + static_cast<size_t>(d) * w, r, Zw);
            }
            // The gate: the ball does not rest where it would sit at `to` or above, or over
            // pixels whose mean is `from` or below.
            const int y = Y - r;
            const int ya = std::min(std::max(y - r, 0), H);
            const int yb = std::min(std::max(y + r + 1, 0), H);
            gateRow(z, sums.ptr<double>(ya), sums.ptr<double>(yb), counts.ptr<int>(ya), counts.ptr<int>(yb),
                    windowStart.data(), windowEnd.data(), Zw, from, to);
        }
    });

    // Every pixel of the frame is raised by each ball position whose window holds it.
    forRows(H, static_cast<double>(W) * H * (r + 1) * (r + 1), [&](int begin, int end) {
        std::vector<float> t(static_cast<size_t>(W + Block));
        std::vector<float> pairRow(static_cast<size_t>(Z.cols));
        for (int y = begin; y < end; ++y)
        {
            std::fill(t.begin(), t.end(), -inf);
            float* tp = t.data();
            for (int d = 0; d <= r; ++d)
            {
                // Ball row r - d over the contact heights of centre row y + d, row r + d of y - d.
                const float* v = Z.ptr<float>(y + r + d);
                if (d > 0)
                {
                    maxRows(pairRow.data(), v, Z.ptr<float>(y + r - d), Z.cols);
                    v = pairRow.data();
                }
                dilatePair(tp, v, h + static_cast<size_t>(d) * w, r, W);
            }
            float* out = g.ptr<float>(y);
            for (int x = 0; x < W; ++x)
                out[x] = tp[x] - 2.0f;
        }
    });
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
        // Left at the small scale: the caller enlarges it row by row as it subtracts.
        cv::Mat g = shrink(f, s);
        rollBall(g, mask, ball, from, to);
        f = g;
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
    if (image.rows < 6 || image.cols < 6)
        return true;

    const ovRollingBall ball(radius);
    cv::Mat f;
    image.convertTo(f, CV_32F);
    estimateBackground(f, ball, from, to);
    background.create(image.size(), CV_8U);
    if (ball.shrinkFactor > 1)
    {
        enlargeAndSubtract(f, ball.shrinkFactor, image, background);
    }
    else
    {
        forRows(image.rows, static_cast<double>(image.rows) * image.cols, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                finishRow(f.ptr<float>(y), background.ptr<uchar>(y), image.ptr<uchar>(y), image.cols);
        });
    }
    return true;
}
