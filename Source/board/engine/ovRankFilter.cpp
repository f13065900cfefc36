#include "board/engine/ovRankFilter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
// Sliding histogram for the median of integer images: fine bins grouped in coarse bins so
// that finding the middle value costs two short scans.
class SlidingHistogram
{
public:
    SlidingHistogram(int levels, int coarseShift)
        : m_shift(coarseShift), m_fine(static_cast<size_t>(levels), 0),
          m_coarse(static_cast<size_t>((levels >> coarseShift) + 1), 0)
    {}
    void add(float v)
    {
        const int i = static_cast<int>(v);
        ++m_fine[i];
        ++m_coarse[i >> m_shift];
    }
    void remove(float v)
    {
        const int i = static_cast<int>(v);
        --m_fine[i];
        --m_coarse[i >> m_shift];
    }
    // Value at 0-based rank `k` of the values held.
    int nth(int k) const
    {
        int c = 0;
        int acc = 0;
        while (acc + m_coarse[c] <= k)
            acc += m_coarse[c++];
        int i = c << m_shift;
        while (acc + m_fine[i] <= k)
            acc += m_fine[i++];
        return i;
    }

private:
    int m_shift;
    std::vector<int> m_fine;
    std::vector<int> m_coarse;
};
} // namespace

std::vector<int> ovRankFilter::makeKernel(double radius)
{
    if (radius >= 1.5 && radius < 1.75)
        radius = 1.75;
    else if (radius >= 2.5 && radius < 2.85)
        radius = 2.85;
    const int r2 = static_cast<int>(radius * radius) + 1;
    const int R = static_cast<int>(std::sqrt(r2 + 1e-10));
    const int H = 2 * R + 1;
    std::vector<int> kernel(static_cast<size_t>(2 * H + 2), 0);
    int n = 0;
    for (int dy = -R; dy <= R; ++dy)
    {
        const int dx = dy == 0 ? R : static_cast<int>(std::sqrt(r2 - dy * dy + 1e-10));
        kernel[2 * (dy + R)] = -dx;
        kernel[2 * (dy + R) + 1] = dx;
        n += 2 * dx + 1;
    }
    kernel[2 * H] = n;
    kernel[2 * H + 1] = R;
    return kernel;
}

bool ovRankFilter::rank(cv::Mat& image, double radius, int filterType, int whichOutliers, float threshold)
{
    if (image.empty() || image.dims != 2 || image.channels() != 1)
        return false;
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F)
        return false;
    if (!std::isfinite(radius) || std::fabs(radius) > MaximumRadius)
        return false;
    if (filterType < Mean || (filterType > Outliers && filterType != Open && filterType != Close))
        return false;

    m_threshold = threshold;
    const std::vector<int> kernel = makeKernel(radius);
    switch (filterType)
    {
    case Minimum:
        filterPass(image, kernel, Minimum, -1.0f);
        break;
    case Open:
        filterPass(image, kernel, Minimum, -1.0f);
        filterPass(image, kernel, Maximum, 1.0f);
        break;
    case Close:
        filterPass(image, kernel, Maximum, 1.0f);
        filterPass(image, kernel, Minimum, -1.0f);
        break;
    case Outliers:
        filterPass(image, kernel, Outliers, whichOutliers == 1 ? 1.0f : -1.0f);
        break;
    default:
        filterPass(image, kernel, filterType, 1.0f);
        break;
    }
    return true;
}

void ovRankFilter::filterPass(cv::Mat& image, const std::vector<int>& kernel, int filterType, float sign)
{
    const int width = image.cols;
    const int height = image.rows;
    const int R = kernel.back();
    const int H = 2 * R + 1;
    const int N = kernel[static_cast<size_t>(2 * H)];
    const int lineLength = width + 2 * R;
    const int depth = image.depth();
    const int half = N / 2;

    double cap = FLT_MAX;
    if (depth != CV_32F)
    {
        double lo = 0, hi = 0;
        cv::minMaxLoc(image, &lo, &hi);
        cap = hi;
    }

    std::vector<float> cache(static_cast<size_t>(H) * static_cast<size_t>(lineLength));
    std::vector<float> outRow(static_cast<size_t>(width));
    std::vector<const float*> line(static_cast<size_t>(H));
    std::vector<float> medianBuffer;
    std::unique_ptr<SlidingHistogram> histogram;
    const bool needsMedian = filterType == Median || filterType == Outliers;
    if (needsMedian)
    {
        if (depth == CV_8U)
            histogram.reset(new SlidingHistogram(256, 4));
        else if (depth == CV_16U)
            histogram.reset(new SlidingHistogram(65536, 8));
        else
            medianBuffer.resize(static_cast<size_t>(N));
    }

    // Converts image row v into its cache line, replicating the edge pixels into the padding.
    auto loadRow = [&](int v) {
        float* dst = cache.data() + static_cast<size_t>(v % H) * lineLength;
        float* mid = dst + R;
        if (depth == CV_8U)
        {
            const uchar* src = image.ptr<uchar>(v);
            for (int x = 0; x < width; ++x)
                mid[x] = src[x];
        }
        else if (depth == CV_16U)
        {
            const ushort* src = image.ptr<ushort>(v);
            for (int x = 0; x < width; ++x)
                mid[x] = src[x];
        }
        else
        {
            const float* src = image.ptr<float>(v);
            std::copy(src, src + width, mid);
        }
        std::fill(dst, mid, mid[0]);
        std::fill(mid + width, dst + lineLength, mid[width - 1]);
    };

    int loaded = -1; // last image row converted into the cache
    for (int y = 0; y < height; ++y)
    {
        const int need = std::min(y + R, height - 1);
        while (loaded < need)
            loadRow(++loaded);
        // Rows outside the image repeat the first or last row.
        for (int i = 0; i < H; ++i)
        {
            const int v = std::min(std::max(y + i - R, 0), height - 1);
            line[static_cast<size_t>(i)] = cache.data() + static_cast<size_t>(v % H) * lineLength + R;
        }
        const int* ext = kernel.data();

        if (filterType == Minimum || filterType == Maximum)
        {
            float maxv = -FLT_MAX;
            for (int x = 0; x < width; ++x)
            {
                if (x == 0 || R < 2)
                {
                    maxv = -FLT_MAX;
                    for (int i = 0; i < H; ++i)
                    {
                        const float* p = line[i];
                        for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                            maxv = std::max(maxv, sign * p[c]);
                    }
                }
                else
                {
                    float newMax = -FLT_MAX;
                    for (int i = 0; i < H; ++i)
                        newMax = std::max(newMax, sign * line[i][x + ext[2 * i + 1]]);
                    if (newMax >= maxv)
                    {
                        maxv = newMax;
                    }
                    else
                    {
                        float removedMax = -FLT_MAX;
                        for (int i = 0; i < H; ++i)
                            removedMax = std::max(removedMax, sign * line[i][x - 1 + ext[2 * i]]);
                        if (removedMax >= maxv)
                        {
                            // The extreme left the disc: look again over what stayed.
                            maxv = newMax;
                            for (int i = 0; i < H; ++i)
                            {
                                const float* p = line[i];
                                for (int c = x + ext[2 * i]; c < x + ext[2 * i + 1]; ++c)
                                    maxv = std::max(maxv, sign * p[c]);
                            }
                        }
                    }
                }
                outRow[x] = maxv * sign;
            }
        }
        else if (filterType == Mean || filterType == Variance)
        {
            double sum = 0.0, sum2 = 0.0;
            for (int x = 0; x < width; ++x)
            {
                if (x == 0 || R < 2)
                {
                    sum = 0.0;
                    sum2 = 0.0;
                    for (int i = 0; i < H; ++i)
                    {
                        const float* p = line[i];
                        for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                        {
                            const float v = p[c];
                            sum += v;
                            sum2 += v * v;
                        }
                    }
                }
                else
                {
                    for (int i = 0; i < H; ++i)
                    {
                        const float* p = line[i];
                        const float a = p[x - 1 + ext[2 * i]];
                        const float b = p[x + ext[2 * i + 1]];
                        sum -= a;
                        sum2 -= a * a;
                        sum += b;
                        sum2 += b * b;
                    }
                }
                if (filterType == Mean)
                {
                    outRow[x] = static_cast<float>(sum / N);
                }
                else
                {
                    double var = (sum2 - sum * sum / N) / N;
                    if (var > cap)
                        var = cap;
                    outRow[x] = static_cast<float>(var);
                }
            }
        }
        else
        {
            // Median and outliers. Integer images keep a sliding histogram of the disc; float
            // images select the middle value of the gathered disc.
            float maxv = -FLT_MAX;
            auto medianAt = [&](int x) -> float {
                if (histogram)
                    return static_cast<float>(histogram->nth(half));
                size_t k = 0;
                for (int i = 0; i < H; ++i)
                {
                    const float* p = line[i];
                    for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                        medianBuffer[k++] = p[c];
                }
                std::nth_element(medianBuffer.begin(), medianBuffer.begin() + half, medianBuffer.end());
                return medianBuffer[static_cast<size_t>(half)];
            };
            for (int x = 0; x < width; ++x)
            {
                if (histogram)
                {
                    if (x == 0)
                    {
                        for (int i = 0; i < H; ++i)
                            for (int c = ext[2 * i]; c <= ext[2 * i + 1]; ++c)
                                histogram->add(line[i][c]);
                    }
                    else
                    {
                        for (int i = 0; i < H; ++i)
                        {
                            histogram->remove(line[i][x - 1 + ext[2 * i]]);
                            histogram->add(line[i][x + ext[2 * i + 1]]);
                        }
                    }
                }
                if (filterType == Median)
                {
                    outRow[x] = medianAt(x);
                    continue;
                }
                maxv = -FLT_MAX;
                for (int i = 0; i < H; ++i)
                {
                    const float* p = line[i];
                    for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                        maxv = std::max(maxv, sign * p[c]);
                }
                float v = line[R][x];
                const float limit = static_cast<float>(sign * v + m_threshold);
                if (maxv > limit)
                {
                    const float m = medianAt(x);
                    if (sign * m > limit)
                        v = m;
                }
                outRow[x] = v;
            }
            if (histogram)
            {
                // Leave the histogram empty for the next row.
                const int x = width - 1;
                for (int i = 0; i < H; ++i)
                    for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                        histogram->remove(line[i][c]);
            }
        }

        if (depth == CV_32F)
        {
            std::copy(outRow.begin(), outRow.end(), image.ptr<float>(y));
        }
        else if (depth == CV_8U)
        {
            uchar* dst = image.ptr<uchar>(y);
            for (int x = 0; x < width; ++x)
                dst[x] = cv::saturate_cast<uchar>(std::trunc(outRow[x] + 0.5));
        }
        else
        {
            ushort* dst = image.ptr<ushort>(y);
            for (int x = 0; x < width; ++x)
                dst[x] = cv::saturate_cast<ushort>(std::trunc(outRow[x] + 0.5));
        }
    }
}
