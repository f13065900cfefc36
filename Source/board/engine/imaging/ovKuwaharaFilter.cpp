#include "board/engine/imaging/ovKuwaharaFilter.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include <cstdint>
#include <type_traits>
#include <vector>

// The interior loops are plain row loops written for the vectoriser; machines with AVX2 get a
// second copy of them compiled for it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define OV_KUWAHARA_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#define OV_KUWAHARA_INLINE __attribute__((always_inline)) inline
#else
#define OV_KUWAHARA_CLONES
#define OV_KUWAHARA_INLINE inline
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Any window size: statistics of every window from sliding integer column sums, then the
// quadrant choice per pixel. Mean and spread are rounded to float exactly as below, and the
// fast paths must reproduce what this gives.
// `image` and `target` may be the same matrix: every window is summed before a pixel is written.
void filterAnyWindow(const cv::Mat& image, cv::Mat& target, int q, int b)
{
    const int rows = image.rows;
    const int cols = image.cols;
    // Window (top, left), top in -b..rows-1 and left in -b..cols-1, is stored at
    // (top + b, left + b).
    const int wr = rows + b;
    const int wc = cols + b;
    // Every entry is written below, so the buffers need no clearing.
    cv::Mat meanBuffer(wr, wc, CV_32F), spreadBuffer(wr, wc, CV_32F);
    float* mean = meanBuffer.ptr<float>();
    float* spread = spreadBuffer.ptr<float>();
    // Bands of window rows run side by side, each with its own column sums; a few bands per
    // thread, so the column sums are not rebuilt for every row.
    const double stripes = std::max(1, cv::getNumThreads()) * 4.0;
    cv::parallel_for_(cv::Range(0, wr), [&](const cv::Range& band) {
        std::vector<int64_t> colSum(static_cast<size_t>(cols), 0), colSq(static_cast<size_t>(cols), 0);
        std::vector<int64_t> prefixSum(static_cast<size_t>(cols) + 1, 0), prefixSq(static_cast<size_t>(cols) + 1, 0);
        // rows [held0, held1) are in the column sums
        int held0 = std::max(band.start - b, 0);
        int held1 = held0;
        for (int t = band.start; t < band.end; ++t)
        {
            const int top = t - b;
            const int y0 = std::max(top, 0);
            const int y1 = std::min(top + q, rows);
            for (; held1 < y1; ++held1)
            {
                const uchar* p = image.ptr<uchar>(held1);
                for (int x = 0; x < cols; ++x)
                {
                    colSum[x] += p[x];
                    colSq[x] += p[x] * p[x];
                }
            }
            for (; held0 < y0; ++held0)
            {
                const uchar* p = image.ptr<uchar>(held0);
                for (int x = 0; x < cols; ++x)
                {
                    colSum[x] -= p[x];
                    colSq[x] -= p[x] * p[x];
                }
            }
            for (int x = 0; x < cols; ++x)
            {
                prefixSum[x + 1] = prefixSum[x] + colSum[x];
                prefixSq[x + 1] = prefixSq[x] + colSq[x];
            }
            const int height = y1 - y0;
            for (int l = 0; l < wc; ++l)
            {
                const int left = l - b;
                const int x0 = std::max(left, 0);
                const int x1 = std::min(left + q, cols);
                const double n = static_cast<double>(height) * (x1 - x0);
                const double sum = static_cast<double>(prefixSum[x1] - prefixSum[x0]);
                const double sq = static_cast<double>(prefixSq[x1] - prefixSq[x0]);
                const size_t idx = static_cast<size_t>(t) * wc + l;
                mean[idx] = static_cast<float>(sum / n);
                spread[idx] = static_cast<float>(sq - sum * sum / n);
            }
        }
    }, stripes);

    cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range& band) {
        for (int i = band.start; i < band.end; ++i)
        {
            uchar* out = target.ptr<uchar>(i);
            for (int k = 0; k < cols; ++k)
            {
                // Quadrants in the order top-left, top-right, bottom-right, bottom-left; a later
                // one wins only with a strictly smaller spread.
                const size_t candidates[4] = {static_cast<size_t>(i) * wc + k, static_cast<size_t>(i) * wc + k + b,
                                              static_cast<size_t>(i + b) * wc + k + b,
                                              static_cast<size_t>(i + b) * wc + k};
                size_t best = candidates[0];
                for (int c = 1; c < 4; ++c)
                    if (spread[candidates[c]] < spread[best])
                        best = candidates[c];
                out[k] = static_cast<uchar>(static_cast<int>(mean[best] + 0.5f));
            }
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Small quadrants (side 2 to 4). Where all four quadrants of a pixel lie inside the image they
// hold the same number of pixels n, and the comparison of the float spreads
// float(sq - sum * sum / n) orders them exactly as the integers n * sq - sum * sum do, ties
// included: for n = 4 and n = 16 the float spread is exact (a multiple of 1/n far below 2^24),
// and for n = 9 two different integers give spreads at least 1/9 apart while the float
// rounding moves a spread under 146000 by less than 1/128. The mean rounds the same way: the
// fast rounding below is checked against the float one for every possible sum at compile time.
// Pixels with a clipped quadrant (within b of the border) take the statistics the general path
// gives, from direct sums.

constexpr int floatRoundedMean(int sum, int n)
{
    return static_cast<int>(static_cast<float>(static_cast<double>(sum) / n) + 0.5f);
}

template <int Q> constexpr int roundedMean(int sum)
{
    if constexpr (Q == 2)
        return (sum + 2) >> 2;
    else if constexpr (Q == 3)
        return ((2 * sum + 9) * 3641) >> 16; // (2 sum + 9) / 18 for 2 sum + 9 <= 4599
    else
        return (sum + 8) >> 4;
}

template <int Q> constexpr bool roundedMeanMatchesFloat()
{
    for (int s = 0; s <= 255 * Q * Q; ++s)
        if (roundedMean<Q>(s) != floatRoundedMean(s, Q * Q))
            return false;
    return true;
}
static_assert(roundedMeanMatchesFloat<2>() && roundedMeanMatchesFloat<3>() && roundedMeanMatchesFloat<4>(),
              "the integer mean rounding must give the float rounding for every sum");

// Pixel (i, k) with quadrants clipped by the border, from direct sums: mean and spread of each
// quadrant rounded to float as the general path has them.
template <int Q> uchar clippedPixel(const cv::Mat& src, int i, int k)
{
    constexpr int b = Q - 1;
    const int tops[4] = {i - b, i - b, i, i};
    const int lefts[4] = {k - b, k, k, k - b};
    int sums[4], counts[4];
    float spreads[4];
    for (int c = 0; c < 4; ++c)
    {
        const int y0 = std::max(tops[c], 0), y1 = std::min(tops[c] + Q, src.rows);
        const int x0 = std::max(lefts[c], 0), x1 = std::min(lefts[c] + Q, src.cols);
        int sum = 0, sq = 0; // at most 16 pixels
        for (int y = y0; y < y1; ++y)
        {
            const uchar* p = src.ptr<uchar>(y);
            for (int x = x0; x < x1; ++x)
            {
                sum += p[x];
                sq += p[x] * p[x];
            }
        }
        const int n = (y1 - y0) * (x1 - x0);
        const double s = sum;
        // Dividing by a power of two and multiplying by its inverse give the same double.
        const double squareShare = (n & (n - 1)) == 0 ? s * s * (1.0 / n) : s * s / n;
        spreads[c] = static_cast<float>(static_cast<double>(sq) - squareShare);
        sums[c] = sum;
        counts[c] = n;
    }
    // The choice is a coin toss on noisy images: selects, not branches.
    int best = 0;
    for (int c = 1; c < 4; ++c)
        best = spreads[c] < spreads[best] ? c : best;
    return static_cast<uchar>(static_cast<int>(static_cast<float>(static_cast<double>(sums[best]) / counts[best]) + 0.5f));
}

// Quadrant side 2: every clipped quadrant holds 1, 2 or 4 pixels, so the float spread is
// exactly (4 sq - (4 / n) sum^2) / 4 and the float mean sum / n is exact too; integers give the
// same choice and the same rounding.
template <> uchar clippedPixel<2>(const cv::Mat& src, int i, int k)
{
    // The 3 x 3 neighbourhood, cells outside the image counted with weight 0; no branches, as
    // the winner is a coin toss on noisy images.
    int v[3][3], w[3][3];
    for (int dy = 0; dy < 3; ++dy)
    {
        const int y = i - 1 + dy;
        const int rowInside = y >= 0 && y < src.rows;
        const uchar* p = src.ptr<uchar>(std::min(std::max(y, 0), src.rows - 1));
        for (int dx = 0; dx < 3; ++dx)
        {
            const int x = k - 1 + dx;
            const int inside = rowInside & (x >= 0 && x < src.cols);
            w[dy][dx] = inside;
            v[dy][dx] = inside * p[std::min(std::max(x, 0), src.cols - 1)];
        }
    }
    // Quadrants top-left, top-right, bottom-right, bottom-left by their top-left cell.
    const int top[4] = {0, 0, 1, 1};
    const int left[4] = {0, 1, 1, 0};
    int bestKey = 0, bestSum = 0, bestShift = 0;
    for (int c = 0; c < 4; ++c)
    {
        const int y = top[c], x = left[c];
        const int a = v[y][x], b = v[y][x + 1], d = v[y + 1][x], e = v[y + 1][x + 1];
        const int sum = a + b + d + e;
        const int sq = a * a + b * b + d * d + e * e;
        const int n = w[y][x] + w[y][x + 1] + w[y + 1][x] + w[y + 1][x + 1]; // 1, 2 or 4
        const int shift = n >> 1;                                            // log2(n)
        const int key = 4 * sq - ((sum * sum) << (2 - shift));
        const bool take = c == 0 || key < bestKey;
        bestKey = take ? key : bestKey;
        bestSum = take ? sum : bestSum;
        bestShift = take ? shift : bestShift;
    }
    // (2 sum + n) / (2 n)
    return static_cast<uchar>((2 * bestSum + (1 << bestShift)) >> (bestShift + 1));
}

// Whole rows outside [first, last) (the interior rows' ends go with the interior).
template <int Q> void clippedRows(const cv::Mat& src, cv::Mat& image, int first, int last)
{
    const int cols = image.cols;
    auto fill = [&](int from, int to) {
        for (int i = from; i < to; ++i)
        {
            uchar* out = image.ptr<uchar>(i);
            for (int k = 0; k < cols; ++k)
                out[k] = clippedPixel<Q>(src, i, k);
        }
    };
    fill(0, first);
    fill(last, image.rows);
}

// One row of full windows, top row `top`. A pixel's quadrants are windows x and x + b of the
// window row above it (top-left, top-right) and of the one at its own row (bottom-left,
// bottom-right). The first smallest spread in the order top-left, top-right, bottom-right,
// bottom-left is the smaller of the best pair above (left first on a tie) and the best pair
// below (right first on a tie), the pair above first on a tie. So each window row keeps, per
// pixel column x, its pair's smallest spread and the rounded mean of the pair's winner both ways.
template <int Q> struct WindowPairs
{
    int32_t* spread;   // min of the spreads of windows x and x + b
    int32_t* leftFirst;  // rounded mean of the winner when a tie goes to window x
    int32_t* rightFirst; // ... when a tie goes to window x + b
};

template <int Q>
OV_KUWAHARA_INLINE void windowRow(const cv::Mat& src, int top, int32_t* colSum, int32_t* colSq, int32_t* sums,
                                  int32_t* spreads, const WindowPairs<Q>& pairs)
{
    constexpr int b = Q - 1;
    const int cols = src.cols;
    const int count = cols - b;  // full windows in the row
    const int pixels = cols - 2 * b; // pixels with all four quadrants inside
    const uchar* r[Q];
    for (int j = 0; j < Q; ++j)
        r[j] = src.ptr<uchar>(top + j);
    for (int x = 0; x < cols; ++x)
    {
        int32_t s = 0, s2 = 0;
        for (int j = 0; j < Q; ++j)
        {
            const int32_t v = r[j][x];
            s += v;
            s2 += v * v;
        }
        colSum[x] = s;
        colSq[x] = s2;
    }
    for (int l = 0; l < count; ++l)
    {
        int32_t s = 0, s2 = 0;
        for (int c = 0; c < Q; ++c)
        {
            s += colSum[l + c];
            s2 += colSq[l + c];
        }
        sums[l] = s;
        spreads[l] = Q * Q * s2 - s * s;
    }
    int32_t* __restrict pairSpread = pairs.spread;
    int32_t* __restrict leftFirst = pairs.leftFirst;
    int32_t* __restrict rightFirst = pairs.rightFirst;
    const int32_t* __restrict windowSpread = spreads;
    const int32_t* __restrict windowSum = sums;
    for (int x = 0; x < pixels; ++x)
    {
        const int32_t a = windowSpread[x], c = windowSpread[x + b];
        const int32_t ma = roundedMean<Q>(windowSum[x]), mc = roundedMean<Q>(windowSum[x + b]);
        pairSpread[x] = a < c ? a : c;
        leftFirst[x] = c < a ? mc : ma;
        rightFirst[x] = a < c ? ma : mc;
    }
}

// Pixel rows [r0, r1), all at least b = Q - 1 from the top and bottom, columns b .. cols - b - 1.
template <int Q> OV_KUWAHARA_INLINE void interiorRows(const cv::Mat& src, cv::Mat& dst, int r0, int r1)
{
    constexpr int b = Q - 1;
    const size_t cols = static_cast<size_t>(src.cols);
    const size_t pixels = cols - 2 * b;
    // Column and window sums of the row being built, then the window pairs of tops i - b .. i
    // in a ring of Q rows.
    std::vector<int32_t> buffer(cols * 4 + pixels * 3 * Q);
    int32_t* colSum = buffer.data();
    int32_t* colSq = colSum + cols;
    int32_t* sums = colSq + cols;
    int32_t* spreads = sums + cols;
    WindowPairs<Q> ring[Q];
    for (int j = 0; j < Q; ++j)
    {
        int32_t* base = spreads + cols + pixels * 3 * j;
        ring[j] = {base, base + pixels, base + 2 * pixels};
    }
    for (int top = r0 - b; top < r0; ++top)
        windowRow<Q>(src, top, colSum, colSq, sums, spreads, ring[top % Q]);
    for (int i = r0; i < r1; ++i)
    {
        windowRow<Q>(src, i, colSum, colSq, sums, spreads, ring[i % Q]);
        const WindowPairs<Q>& up = ring[(i - b) % Q];
        const WindowPairs<Q>& down = ring[i % Q];
        uchar* __restrict out = dst.ptr<uchar>(i) + b;
        const int32_t* __restrict downSpread = down.spread;
        const int32_t* __restrict upSpread = up.spread;
        const int32_t* __restrict downMean = down.rightFirst;
        const int32_t* __restrict upMean = up.leftFirst;
        for (size_t x = 0; x < pixels; ++x)
        {
            const int32_t d = downSpread[x], u = upSpread[x], dm = downMean[x], um = upMean[x];
            out[x] = static_cast<uchar>(d < u ? dm : um);
        }
        // The row's ends, while its source rows are still in the cache.
        uchar* row = dst.ptr<uchar>(i);
        for (int k = 0; k < b; ++k)
        {
            row[k] = clippedPixel<Q>(src, i, k);
            row[cols - 1 - k] = clippedPixel<Q>(src, i, static_cast<int>(cols) - 1 - k);
        }
    }
}

// Quadrant side 2 in one pass per row: the column sums of the window row, then per pixel the
// two windows of its pair straight from them, the pixel's value against the pair above, and
// this row's pair kept as the pair above the next row. The choices and means are those of
// interiorRows<2>. The loops run in blocks of a fixed width, the last block moved back to end
// at the row's end: a block only writes what it computes from what it reads, so the pixels
// it shares with the block before come out the same, and no pixel goes the slow way.
constexpr int Block2 = 64;

// Sums of two pixels fit sixteen bits, and so does the square of one pixel.
OV_KUWAHARA_INLINE void columns2(const uchar* __restrict a, const uchar* __restrict b, int16_t* __restrict colSum,
                                 int32_t* __restrict colSq, int x0)
{
#pragma GCC ivdep
    for (int x = x0; x < x0 + Block2; ++x)
    {
        const uint16_t u = a[x], v = b[x];
        colSum[x] = static_cast<int16_t>(u + v);
        colSq[x] = static_cast<int32_t>(static_cast<uint16_t>(u * u)) + static_cast<uint16_t>(v * v);
    }
}

// The pairs of window row i for pixels x0 .. x0 + Block2 - 1: the pixels against the pair
// above (when `out`), and the pair kept for the row below.
template <bool Pixels>
OV_KUWAHARA_INLINE void pairs2(const int16_t* __restrict colSum, const int32_t* __restrict colSq,
                               const int32_t* __restrict upSpread, const int16_t* __restrict upMean,
                               int32_t* __restrict nextSpread, int16_t* __restrict nextMean, uchar* __restrict out, int x0)
{
#pragma GCC ivdep
    for (int x = x0; x < x0 + Block2; ++x)
    {
        const int16_t sa = static_cast<int16_t>(colSum[x] + colSum[x + 1]);
        const int16_t sc = static_cast<int16_t>(colSum[x + 1] + colSum[x + 2]);
        const int32_t a = 4 * (colSq[x] + colSq[x + 1]) - static_cast<int32_t>(sa) * sa;
        const int32_t c = 4 * (colSq[x + 1] + colSq[x + 2]) - static_cast<int32_t>(sc) * sc;
        const int32_t ma = roundedMean<2>(sa), mc = roundedMean<2>(sc);
        const int32_t d = a < c ? a : c;
        if (Pixels)
        {
            // Below: bottom-right (window x + 1) before bottom-left (window x) on a tie.
            const int32_t dm = a < c ? ma : mc;
            const int32_t u = upSpread[x], um = upMean[x];
            out[x] = static_cast<uchar>(d < u ? dm : um);
        }
        // Above the next row: top-left (window x) before top-right on a tie.
        nextSpread[x] = d;
        nextMean[x] = static_cast<int16_t>(c < a ? mc : ma);
    }
}

OV_KUWAHARA_CLONES void interiorRows2(const cv::Mat& src, cv::Mat& dst, int r0, int r1)
{
    const int cols = src.cols;
    const int pixels = cols - 2;
    if (pixels < Block2)
    {
        interiorRows<2>(src, dst, r0, r1);
        return;
    }
    std::vector<int16_t> small(static_cast<size_t>(cols) + static_cast<size_t>(pixels) * 2);
    std::vector<int32_t> large(static_cast<size_t>(cols) + static_cast<size_t>(pixels) * 2);
    int16_t* colSum = small.data();
    int32_t* colSq = large.data();
    // Of the pair above the row and of the row's own pair, taking turns: the smallest spread
    // and the mean of its winner, a tie going to the left window.
    int32_t* spreads[2] = {colSq + cols, colSq + cols + pixels};
    int16_t* means[2] = {colSum + cols, colSum + cols + pixels};
    auto columns = [&](int top) {
        const uchar* a = src.ptr<uchar>(top);
        const uchar* b = src.ptr<uchar>(top + 1);
        int x = 0;
        for (; x + Block2 <= cols; x += Block2)
            columns2(a, b, colSum, colSq, x);
        if (x < cols)
            columns2(a, b, colSum, colSq, cols - Block2);
    };
    auto row = [&](uchar* out, int turn, auto pixelsToo) {
        const int32_t* upSpread = spreads[turn];
        const int16_t* upMean = means[turn];
        int32_t* nextSpread = spreads[1 - turn];
        int16_t* nextMean = means[1 - turn];
        int x = 0;
        for (; x + Block2 <= pixels; x += Block2)
            pairs2<decltype(pixelsToo)::value>(colSum, colSq, upSpread, upMean, nextSpread, nextMean, out, x);
        if (x < pixels)
            pairs2<decltype(pixelsToo)::value>(colSum, colSq, upSpread, upMean, nextSpread, nextMean, out,
                                               pixels - Block2);
    };
    int turn = 0;
    columns(r0 - 1);
    row(nullptr, 1, std::false_type());
    for (int i = r0; i < r1; ++i)
    {
        columns(i);
        row(dst.ptr<uchar>(i) + 1, turn, std::true_type());
        turn = 1 - turn;
        uchar* line = dst.ptr<uchar>(i);
        line[0] = clippedPixel<2>(src, i, 0);
        line[cols - 1] = clippedPixel<2>(src, i, cols - 1);
    }
}

OV_KUWAHARA_CLONES void interiorRows3(const cv::Mat& src, cv::Mat& dst, int r0, int r1)
{
    interiorRows<3>(src, dst, r0, r1);
}
OV_KUWAHARA_CLONES void interiorRows4(const cv::Mat& src, cv::Mat& dst, int r0, int r1)
{
    interiorRows<4>(src, dst, r0, r1);
}

// Quadrant side 2, the first and last row of an image of at least three rows and columns,
// their end pixels aside: the quadrants that reach past the border hold one row of two
// pixels, the others two rows. Keys and means as clippedPixel<2> has them.
template <bool TopPair, bool BottomPair>
OV_KUWAHARA_INLINE void borderRow2(const uchar* __restrict t0, const uchar* __restrict t1, const uchar* __restrict b0,
                                   const uchar* __restrict b1, uchar* __restrict out, int cols)
{
    for (int k = 1; k < cols - 1; ++k)
    {
        int32_t sum[4], sq[4];
        // top-left, top-right, bottom-right, bottom-left
        const int lefts[4] = {k - 1, k, k, k - 1};
        for (int c = 0; c < 4; ++c)
        {
            const bool top = c < 2;
            const uchar* r0 = top ? t0 : b0;
            const uchar* r1 = top ? t1 : b1;
            const bool pair = top ? TopPair : BottomPair;
            const int32_t a = r0[lefts[c]], b = r0[lefts[c] + 1];
            int32_t s = a + b, q = a * a + b * b;
            if (pair)
            {
                const int32_t d = r1[lefts[c]], e = r1[lefts[c] + 1];
                s += d + e;
                q += d * d + e * e;
            }
            sum[c] = s;
            sq[c] = q;
        }
        int32_t bestKey = 0, bestSum = 0, bestShift = 0;
        for (int c = 0; c < 4; ++c)
        {
            const int32_t shift = (c < 2 ? TopPair : BottomPair) ? 2 : 1; // log2 of the pixel count
            const int32_t key = 4 * sq[c] - ((sum[c] * sum[c]) << (2 - shift));
            const bool take = c == 0 || key < bestKey;
            bestKey = take ? key : bestKey;
            bestSum = take ? sum[c] : bestSum;
            bestShift = take ? shift : bestShift;
        }
        out[k] = static_cast<uchar>((2 * bestSum + (1 << bestShift)) >> (bestShift + 1));
    }
}

OV_KUWAHARA_CLONES void borderRows2(const cv::Mat& src, cv::Mat& dst)
{
    const int rows = src.rows;
    const int cols = src.cols;
    borderRow2<false, true>(src.ptr<uchar>(0), nullptr, src.ptr<uchar>(0), src.ptr<uchar>(1), dst.ptr<uchar>(0), cols);
    borderRow2<true, false>(src.ptr<uchar>(rows - 2), src.ptr<uchar>(rows - 1), src.ptr<uchar>(rows - 1), nullptr,
                            dst.ptr<uchar>(rows - 1), cols);
    for (int i : {0, rows - 1})
    {
        uchar* row = dst.ptr<uchar>(i);
        row[0] = clippedPixel<2>(src, i, 0);
        row[cols - 1] = clippedPixel<2>(src, i, cols - 1);
    }
}

// `src` and `image` must not share memory.
void filterSmallWindow(const cv::Mat& src, cv::Mat& image, int q)
{
    const int b = q - 1;
    const int rows = image.rows;
    const int cols = image.cols;

    const bool interior = rows > 2 * b && cols > 2 * b;
    const int first = interior ? b : rows;
    const int last = interior ? rows - b : rows;
    if (interior)
    {
        const double stripes = std::max(1, cv::getNumThreads()) * 2.0;
        cv::parallel_for_(cv::Range(first, last), [&](const cv::Range& band) {
            if (q == 2)
                interiorRows2(src, image, band.start, band.end);
            else if (q == 3)
                interiorRows3(src, image, band.start, band.end);
            else
                interiorRows4(src, image, band.start, band.end);
        }, stripes);
    }
    // The rows whose quadrants reach out of the image at the top or bottom.
    if (q == 2 && interior)
        borderRows2(src, image);
    else if (q == 2)
        clippedRows<2>(src, image, first, last);
    else if (q == 3)
        clippedRows<3>(src, image, first, last);
    else
        clippedRows<4>(src, image, first, last);
}

} // namespace

ovKuwaharaFilter::ovKuwaharaFilter(cv::Mat& image, int windowSize) : m_applied(apply(image, windowSize)) {}

bool ovKuwaharaFilter::apply(cv::Mat& image, int windowSize)
{
    return apply(image, image, windowSize);
}

bool ovKuwaharaFilter::apply(const cv::Mat& source, cv::Mat& target, int windowSize)
{
    if (source.empty() || source.dims != 2 || source.type() != CV_8UC1 || windowSize < 1)
        return false;
    // A window reaching past the image on every side is clipped to the same pixels whatever
    // its size, so b beyond the image's larger side changes nothing. Bounding it keeps a
    // window size from a damaged template from sizing the window tables.
    const int b = static_cast<int>(std::min<long long>((static_cast<long long>(windowSize) - 1) / 2,
                                                       std::max(source.rows, source.cols)));
    const int q = b + 1;
    // Every window sees the unfiltered image: a target over the source's memory (the same
    // matrix, or views of one image) gets a copy of the source to read from.
    const bool shared = !target.empty() && target.datastart == source.datastart;
    const cv::Mat src = shared && q > 1 && q <= 4 ? source.clone() : source;
    target.create(source.size(), CV_8UC1);
    // Single-pixel quadrants all have spread 0, so the first
    // one (the pixel itself) always wins: the image stays as it is.
    if (q == 1)
    {
        if (target.data != source.data)
            (shared ? source.clone() : source).copyTo(target);
    }
    else if (q <= 4)
        filterSmallWindow(src, target, q);
    else if (shared && target.data != source.data)
        filterAnyWindow(source.clone(), target, q, b); // views of one image that are not the same
    else
        filterAnyWindow(source, target, q, b);
    return true;
}
