#include "board/engine/ovKuwaharaFilter.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include <cstdint>
#include <vector>

ovKuwaharaFilter::ovKuwaharaFilter(cv::Mat& image, int windowSize) : m_applied(apply(image, windowSize)) {}

bool ovKuwaharaFilter::apply(cv::Mat& image, int windowSize)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1 || windowSize < 1)
        return false;
    const int rows = image.rows;
    const int cols = image.cols;
    const int q = (windowSize + 1) / 2;
    const int b = (windowSize - 1) / 2;

    // Statistics of every window whose top-left corner runs over -b..rows-1 x -b..cols-1,
    // all from the unfiltered image; window (top, left) is stored at (top + b, left + b).
    // Column sums over the window's rows slide down the image and prefix sums along each
    // row give every window in constant time; integer sums keep them exact.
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
            uchar* out = image.ptr<uchar>(i);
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
    return true;
}
