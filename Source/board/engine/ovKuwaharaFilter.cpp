#include "board/engine/ovKuwaharaFilter.h"

#include <opencv2/imgproc.hpp>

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

    cv::Mat sums, squares;
    cv::integral(image, sums, squares, CV_64F, CV_64F);

    // Statistics of every window whose top-left corner runs over -b..rows-1 x -b..cols-1,
    // all from the unfiltered image; window (top, left) is stored at (top + b, left + b).
    const int wr = rows + b;
    const int wc = cols + b;
    std::vector<float> mean(static_cast<size_t>(wr) * wc), spread(static_cast<size_t>(wr) * wc);
    for (int t = 0; t < wr; ++t)
    {
        const int top = t - b;
        const int y0 = std::max(top, 0);
        const int y1 = std::min(top + q, rows);
        const double* s0 = sums.ptr<double>(y0);
        const double* s1 = sums.ptr<double>(y1);
        const double* q0 = squares.ptr<double>(y0);
        const double* q1 = squares.ptr<double>(y1);
        for (int l = 0; l < wc; ++l)
        {
            const int left = l - b;
            const int x0 = std::max(left, 0);
            const int x1 = std::min(left + q, cols);
            const double n = static_cast<double>(y1 - y0) * (x1 - x0);
            const double s = s1[x1] - s0[x1] - s1[x0] + s0[x0];
            const double s2 = q1[x1] - q0[x1] - q1[x0] + q0[x0];
            const size_t idx = static_cast<size_t>(t) * wc + l;
            mean[idx] = static_cast<float>(s / n);
            spread[idx] = static_cast<float>(s2 - s * s / n);
        }
    }

    for (int i = 0; i < rows; ++i)
    {
        uchar* out = image.ptr<uchar>(i);
        for (int k = 0; k < cols; ++k)
        {
            // Quadrants in the order top-left, top-right, bottom-right, bottom-left; a later
            // one wins only with a strictly smaller spread.
            const size_t candidates[4] = {static_cast<size_t>(i) * wc + k, static_cast<size_t>(i) * wc + k + b,
                                          static_cast<size_t>(i + b) * wc + k + b, static_cast<size_t>(i + b) * wc + k};
            size_t best = candidates[0];
            for (int c = 1; c < 4; ++c)
                if (spread[candidates[c]] < spread[best])
                    best = candidates[c];
            out[k] = static_cast<uchar>(static_cast<int>(mean[best] + 0.5f));
        }
    }
    return true;
}
