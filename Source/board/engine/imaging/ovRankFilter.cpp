#include "board/engine/imaging/ovRankFilter.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>
#include <memory>
#include <type_traits>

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

// out[x] = the extreme of in[x - d .. x + d] for x in [0, n); `in` must be readable d places
// before 0 and after n - 1. Van Herk / Gil-Werman: prefix and suffix extremes within blocks
// of 2d + 1, so the cost does not depend on d.
template <bool IsMax>
void slidingExtreme(const float* in, float* out, int n, int d, std::vector<float>& g, std::vector<float>& h)
{
    auto pick = [](float a, float b) { return IsMax ? std::max(a, b) : std::min(a, b); };
    if (d == 0)
    {
        std::copy(in, in + n, out);
        return;
    }
    const int L = 2 * d + 1;
    const int len = n + 2 * d; // the extended run e[0 .. len) = in[-d .. n + d)
    const float* e = in - d;
    g.resize(static_cast<size_t>(len));
    h.resize(static_cast<size_t>(len));
    for (int s = 0; s < len; s += L)
    {
        const int end = std::min(s + L, len);
        g[s] = e[s];
        for (int j = s + 1; j < end; ++j)
            g[j] = pick(g[j - 1], e[j]);
        h[end - 1] = e[end - 1];
        for (int j = end - 2; j >= s; --j)
            h[j] = pick(h[j + 1], e[j]);
    }
    const float* gp = g.data() + 2 * d;
    const float* hp = h.data();
    for (int x = 0; x < n; ++x)
        out[x] = pick(hp[x], gp[x]);
}

// One band of output rows of one pass. Each band keeps its own ring cache of padded float
// rows, so bands run side by side; they read the source image and write a separate one.
class RankBand
{
public:
    struct Pass
    {
        const cv::Mat* src = nullptr;
        cv::Mat* dst = nullptr;
        const std::vector<int>* kernel = nullptr;
        int filterType = 0;
        float sign = 1.0f;
        double cap = FLT_MAX;
        double threshold = 50.0;
    };

    explicit RankBand(const Pass& pass) : m_pass(pass)
    {
        const cv::Mat& image = *pass.src;
        m_width = image.cols;
        m_height = image.rows;
        m_depth = image.depth();
        m_R = pass.kernel->back();
        m_H = 2 * m_R + 1;
        m_N = (*pass.kernel)[static_cast<size_t>(2 * m_H)];
        m_lineLength = m_width + 2 * m_R;
        m_cache.resize(static_cast<size_t>(m_H) * m_lineLength);
        m_line.resize(static_cast<size_t>(m_H));
        m_outRow.resize(static_cast<size_t>(m_width));
        m_sums = pass.filterType == ovRankFilter::Mean || pass.filterType == ovRankFilter::Variance;
        if (m_sums)
        {
            m_prefix.resize(static_cast<size_t>(m_H) * (m_lineLength + 1));
            if (pass.filterType == ovRankFilter::Variance)
                m_prefixSq.resize(m_prefix.size());
            m_acc.resize(static_cast<size_t>(m_width));
            m_accSq.resize(static_cast<size_t>(m_width));
        }
        const bool extremes = pass.filterType == ovRankFilter::Minimum || pass.filterType == ovRankFilter::Maximum ||
                              pass.filterType == ovRankFilter::Outliers;
        if (extremes)
        {
            m_column.resize(static_cast<size_t>(m_lineLength));
            m_extreme.resize(static_cast<size_t>(m_width));
            m_span.resize(static_cast<size_t>(m_width));
            // Disc rows from the centre outwards have ever narrower extents; for each new
            // extent the rows up to the last one that reaches it form one rectangle.
            const std::vector<int>& k = *pass.kernel;
            for (int a = 0; a <= m_R; ++a)
            {
                const int d = k[static_cast<size_t>(2 * (m_R + a) + 1)];
                const bool lastOfRun = a == m_R || k[static_cast<size_t>(2 * (m_R + a + 1) + 1)] != d;
                if (lastOfRun)
                    m_runs.push_back({a, d});
            }
        }
        if (pass.filterType == ovRankFilter::Median || pass.filterType == ovRankFilter::Outliers)
        {
            if (m_depth == CV_8U)
                m_histogram.reset(new SlidingHistogram(256, 4));
            else if (m_depth == CV_16U)
                m_histogram.reset(new SlidingHistogram(65536, 8));
            else
                m_medianBuffer.resize(static_cast<size_t>(m_N));
        }
    }

    void run(int y0, int y1)
    {
        int loaded = std::max(y0 - m_R, 0) - 1; // last image row converted into the cache
        for (int y = y0; y < y1; ++y)
        {
            const int need = std::min(y + m_R, m_height - 1);
            while (loaded < need)
                loadRow(++loaded);
            // Rows outside the image repeat the first or last row.
            for (int i = 0; i < m_H; ++i)
                m_line[static_cast<size_t>(i)] = std::min(std::max(y + i - m_R, 0), m_height - 1) % m_H;
            filterRow(y);
            storeRow(y);
        }
    }

private:
    const float* line(int i) const { return m_cache.data() + static_cast<size_t>(m_line[i]) * m_lineLength + m_R; }

    // Converts image row v into its cache line, replicating the edge pixels into the padding.
    void loadRow(int v)
    {
        const int slot = v % m_H;
        float* dst = m_cache.data() + static_cast<size_t>(slot) * m_lineLength;
        float* mid = dst + m_R;
        const cv::Mat& image = *m_pass.src;
        if (m_depth == CV_8U)
        {
            const uchar* src = image.ptr<uchar>(v);
            for (int x = 0; x < m_width; ++x)
                mid[x] = src[x];
        }
        else if (m_depth == CV_16U)
        {
            const ushort* src = image.ptr<ushort>(v);
            for (int x = 0; x < m_width; ++x)
                mid[x] = src[x];
        }
        else
        {
            const float* src = image.ptr<float>(v);
            std::copy(src, src + m_width, mid);
        }
        std::fill(dst, mid, mid[0]);
        std::fill(mid + m_width, dst + m_lineLength, mid[m_width - 1]);
        if (m_sums)
        {
            // Running sums along the padded line: a disc row's sum is then one difference.
            // Values and squares (formed in single precision) accumulate in double, which
            // keeps them exact for integer pixels.
            double* p = m_prefix.data() + static_cast<size_t>(slot) * (m_lineLength + 1);
            p[0] = 0.0;
            for (int j = 0; j < m_lineLength; ++j)
                p[j + 1] = p[j] + dst[j];
            if (!m_prefixSq.empty())
            {
                double* q = m_prefixSq.data() + static_cast<size_t>(slot) * (m_lineLength + 1);
                q[0] = 0.0;
                for (int j = 0; j < m_lineLength; ++j)
                    q[j + 1] = q[j] + static_cast<double>(dst[j] * dst[j]);
            }
        }
    }

    void filterRow(int y)
    {
        switch (m_pass.filterType)
        {
        case ovRankFilter::Minimum:
        case ovRankFilter::Maximum:
            discExtreme(m_outRow.data());
            if (m_pass.sign < 0.0f)
                for (float& v : m_outRow)
                    v = -v;
            break;
        case ovRankFilter::Mean:
        case ovRankFilter::Variance:
            discSums();
            break;
        case ovRankFilter::Median:
            discMedians(y, false);
            break;
        default:
            discExtreme(m_extreme.data());
            discMedians(y, true);
            break;
        }
    }

    // Largest sign * value over the disc around every pixel of the row.
    void discExtreme(float* out)
    {
        const float sign = m_pass.sign;
        const float* centre = line(m_R) - m_R;
        float* column = m_column.data();
        for (int j = 0; j < m_lineLength; ++j)
            column[j] = sign * centre[j];
        int reached = 0; // disc rows |dy| <= reached are in `column`
        bool first = true;
        for (const auto& run : m_runs)
        {
            for (int a = reached + 1; a <= run.first; ++a)
            {
                const float* up = line(m_R - a) - m_R;
                const float* down = line(m_R + a) - m_R;
                for (int j = 0; j < m_lineLength; ++j)
                    column[j] = std::max(column[j], std::max(sign * up[j], sign * down[j]));
            }
            reached = run.first;
            float* target = first ? out : m_span.data();
            slidingExtreme<true>(column + m_R, target, m_width, run.second, m_g, m_h);
            if (!first)
                for (int x = 0; x < m_width; ++x)
                    out[x] = std::max(out[x], target[x]);
            first = false;
        }
    }

    void discSums()
    {
        const std::vector<int>& k = *m_pass.kernel;
        const size_t stride = static_cast<size_t>(m_lineLength) + 1;
        std::fill(m_acc.begin(), m_acc.end(), 0.0);
        const bool variance = m_pass.filterType == ovRankFilter::Variance;
        if (variance)
            std::fill(m_accSq.begin(), m_accSq.end(), 0.0);
        for (int i = 0; i < m_H; ++i)
        {
            const int d = k[static_cast<size_t>(2 * i + 1)];
            const size_t base = static_cast<size_t>(m_line[static_cast<size_t>(i)]) * stride;
            const double* p = m_prefix.data() + base;
            const double* hi = p + m_R + d + 1;
            const double* lo = p + m_R - d;
            double* acc = m_acc.data();
            for (int x = 0; x < m_width; ++x)
                acc[x] += hi[x] - lo[x];
            if (variance)
            {
                const double* q = m_prefixSq.data() + base;
                const double* qhi = q + m_R + d + 1;
                const double* qlo = q + m_R - d;
                double* accSq = m_accSq.data();
                for (int x = 0; x < m_width; ++x)
                    accSq[x] += qhi[x] - qlo[x];
            }
        }
        const double N = m_N;
        for (int x = 0; x < m_width; ++x)
        {
            const double sum = m_acc[static_cast<size_t>(x)];
            if (!variance)
            {
                m_outRow[static_cast<size_t>(x)] = static_cast<float>(sum / N);
                continue;
            }
            double var = (m_accSq[static_cast<size_t>(x)] - sum * sum / N) / N;
            if (var > m_pass.cap)
                var = m_pass.cap;
            m_outRow[static_cast<size_t>(x)] = static_cast<float>(var);
        }
    }

    // Median and outliers. Integer images keep a sliding histogram of the disc; float
    // images select the middle value of the gathered disc.
    void discMedians(int y, bool outliers)
    {
        const std::vector<int>& kv = *m_pass.kernel;
        const int* ext = kv.data();
        const int half = m_N / 2;
        auto medianAt = [&](int x) -> float {
            if (m_histogram)
                return static_cast<float>(m_histogram->nth(half));
            size_t n = 0;
            for (int i = 0; i < m_H; ++i)
            {
                const float* p = line(i);
                for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                    m_medianBuffer[n++] = p[c];
            }
            std::nth_element(m_medianBuffer.begin(), m_medianBuffer.begin() + half, m_medianBuffer.end());
            return m_medianBuffer[static_cast<size_t>(half)];
        };
        (void)y;
        const float sign = m_pass.sign;
        for (int x = 0; x < m_width; ++x)
        {
            if (m_histogram)
            {
                if (x == 0)
                {
                    for (int i = 0; i < m_H; ++i)
                        for (int c = ext[2 * i]; c <= ext[2 * i + 1]; ++c)
                            m_histogram->add(line(i)[c]);
                }
                else
                {
                    for (int i = 0; i < m_H; ++i)
                    {
                        const float* p = line(i);
                        m_histogram->remove(p[x - 1 + ext[2 * i]]);
                        m_histogram->add(p[x + ext[2 * i + 1]]);
                    }
                }
            }
            if (!outliers)
            {
                m_outRow[static_cast<size_t>(x)] = medianAt(x);
                continue;
            }
            float v = line(m_R)[x];
            const float limit = static_cast<float>(sign * v + m_pass.threshold);
            if (m_extreme[static_cast<size_t>(x)] > limit)
            {
                const float m = medianAt(x);
                if (sign * m > limit)
                    v = m;
            }
            m_outRow[static_cast<size_t>(x)] = v;
        }
        if (m_histogram)
        {
            // Leave the histogram empty for the next row.
            const int x = m_width - 1;
            for (int i = 0; i < m_H; ++i)
                for (int c = x + ext[2 * i]; c <= x + ext[2 * i + 1]; ++c)
                    m_histogram->remove(line(i)[c]);
        }
    }

    void storeRow(int y)
    {
        cv::Mat& image = *m_pass.dst;
        if (m_depth == CV_32F)
        {
            std::copy(m_outRow.begin(), m_outRow.end(), image.ptr<float>(y));
        }
        else if (m_depth == CV_8U)
        {
            uchar* dst = image.ptr<uchar>(y);
            for (int x = 0; x < m_width; ++x)
                dst[x] = cv::saturate_cast<uchar>(std::trunc(m_outRow[static_cast<size_t>(x)] + 0.5));
        }
        else
        {
            ushort* dst = image.ptr<ushort>(y);
            for (int x = 0; x < m_width; ++x)
                dst[x] = cv::saturate_cast<ushort>(std::trunc(m_outRow[static_cast<size_t>(x)] + 0.5));
        }
    }

    Pass m_pass;
    int m_width = 0, m_height = 0, m_depth = 0, m_R = 0, m_H = 0, m_N = 0, m_lineLength = 0;
    bool m_sums = false;
    std::vector<float> m_cache;
    std::vector<int> m_line; // cache slot of each disc row for the current output row
    std::vector<float> m_outRow;
    std::vector<double> m_prefix, m_prefixSq, m_acc, m_accSq;
    std::vector<std::pair<int, int>> m_runs; // (last |dy| of the rectangle, its half width)
    std::vector<float> m_column, m_extreme, m_span, m_g, m_h;
    std::vector<float> m_medianBuffer;
    std::unique_ptr<SlidingHistogram> m_histogram;
};

// The rows of a disc of radius R around the output row of a band of an integer image, each
// padded by R copies of its edge pixels on both sides and kept in a ring of 2R+1 lines, so every
// row is loaded once. Band supplies filterRow(T* out), which reads m_lines[0..2R] (each line
// points at the image's column 0).
template <typename T, typename Band, typename C = T> class PaddedDiscRows
{
public:
    PaddedDiscRows(const cv::Mat& src, cv::Mat& dst, int radius)
        : m_src(src), m_dst(dst), m_width(src.cols), m_height(src.rows), m_R(radius), m_H(2 * radius + 1),
          m_lineLength(src.cols + 2 * radius)
    {
        // Room for reads of a few values past the end of the last line (WideMedianBand).
        m_cache.resize(static_cast<size_t>(m_H) * m_lineLength + 16);
        m_lines.resize(static_cast<size_t>(m_H));
    }

    void run(int y0, int y1)
    {
        int loaded = std::max(y0 - m_R, 0) - 1;
        for (int y = y0; y < y1; ++y)
        {
            const int need = std::min(y + m_R, m_height - 1);
            while (loaded < need)
                loadRow(++loaded);
            for (int i = 0; i < m_H; ++i)
            {
                const int v = std::min(std::max(y + i - m_R, 0), m_height - 1);
                m_lines[static_cast<size_t>(i)] = m_cache.data() + static_cast<size_t>(v % m_H) * m_lineLength + m_R;
            }
            static_cast<Band*>(this)->filterRow(m_dst.ptr<T>(y));
        }
    }

protected:
    const cv::Mat& m_src;
    cv::Mat& m_dst;
    int m_width = 0, m_height = 0, m_R = 0, m_H = 0, m_lineLength = 0;
    std::vector<C> m_cache;
    std::vector<const C*> m_lines;

private:
    void loadRow(int v)
    {
        C* dst = m_cache.data() + static_cast<size_t>(v % m_H) * m_lineLength;
        const T* src = m_src.ptr<T>(v);
        std::fill(dst, dst + m_R, src[0]);
        std::copy(src, src + m_width, dst + m_R);
        std::fill(dst + m_R + m_width, dst + m_lineLength, src[m_width - 1]);
    }
};

// Median of integer images over the disc: a histogram of the disc follows the disc along the
// row (each disc row gives one value up and one down), and the median is tracked from the
// previous one with the count of values below it, so finding it costs a few steps instead of
// a scan from the bottom. 16-bit histograms also keep coarse bins of 256 levels that the
// tracking jumps over whole. A row may be taken up at any column.
template <typename T> class DiscHistogramMedian
{
public:
    static constexpr int Levels = std::is_same<T, uchar>::value ? 256 : 65536;
    static constexpr int Shift = 8; // coarse bins of 2^Shift levels (16-bit only)
    static constexpr bool Coarse = Levels > 256;

    explicit DiscHistogramMedian(const std::vector<int>& kernel)
    {
        m_H = 2 * kernel.back() + 1;
        m_N = kernel[static_cast<size_t>(2 * m_H)];
        m_hist.assign(Levels, 0);
        if (Coarse)
            m_coarse.assign(Levels >> Shift, 0);
        m_in.resize(static_cast<size_t>(m_H));
        m_out.resize(static_cast<size_t>(m_H));
        m_half.resize(static_cast<size_t>(m_H));
        for (int i = 0; i < m_H; ++i)
            m_half[static_cast<size_t>(i)] = kernel[static_cast<size_t>(2 * i + 1)];
    }

    // Medians of columns x0 .. width - 1 of the row whose disc rows are lines[0 .. 2R] (each
    // readable R places before column 0 and after the last one).
    void filterRow(const T* const* lines, T* out, int x0, int width)
    {
        const int H = m_H;
        const int half = m_N / 2;
        const int* ext = m_half.data();
        int* hist = m_hist.data();
        int* coarse = Coarse ? m_coarse.data() : nullptr;
        for (int i = 0; i < H; ++i)
        {
            for (int c = x0 - ext[i]; c <= x0 + ext[i]; ++c)
                add(lines[i][c]);
            m_in[static_cast<size_t>(i)] = lines[i] + ext[i];
            m_out[static_cast<size_t>(i)] = lines[i] - 1 - ext[i];
        }
        int med = 0;
        int below = 0;  // values of the disc under `med`
        int belowC = 0; // values under the first level of `med`'s coarse bin (16-bit)
        constexpr int Step = 1 << Shift;
        for (int x = x0; x < width; ++x)
        {
            if (x > x0)
            {
                int moved = 0, movedC = 0;
                const int cm = med >> Shift;
                const T* const* ins = m_in.data();
                const T* const* outs = m_out.data();
                for (int i = 0; i < H; ++i)
                {
                    const int out = outs[i][x];
                    const int in = ins[i][x];
                    --hist[out];
                    ++hist[in];
                    moved += (in < med) - (out < med);
                    if (Coarse)
                    {
                        --coarse[out >> Shift];
                        ++coarse[in >> Shift];
                        movedC += ((in >> Shift) < cm) - ((out >> Shift) < cm);
                    }
                }
                below += moved;
                belowC += movedC;
            }
            // The median is the value at rank `half`: below <= half < below + hist[med].
            if (Coarse)
            {
                int cm = med >> Shift;
                if (belowC > half)
                {
                    // In a lower coarse bin: find it, then come down from its top.
                    while (belowC > half)
                        belowC -= coarse[--cm];
                    med = (cm + 1) * Step;
                    below = belowC + coarse[cm];
                }
                else if (belowC + coarse[cm] <= half)
                {
                    while (belowC + coarse[cm] <= half)
                        belowC += coarse[cm++];
                    med = cm * Step;
                    below = belowC;
                }
            }
            while (below > half)
            {
                --med;
                below -= hist[med];
            }
            while (below + hist[med] <= half)
            {
                below += hist[med];
                ++med;
            }
            out[x] = static_cast<T>(med);
        }
        // Leave the histogram empty for the next row.
        const int x = width - 1;
        for (int i = 0; i < H; ++i)
            for (int c = x - ext[i]; c <= x + ext[i]; ++c)
                remove(lines[i][c]);
    }

private:
    void add(int v)
    {
        ++m_hist[static_cast<size_t>(v)];
        if (Coarse)
            ++m_coarse[static_cast<size_t>(v >> Shift)];
    }
    void remove(int v)
    {
        --m_hist[static_cast<size_t>(v)];
        if (Coarse)
            --m_coarse[static_cast<size_t>(v >> Shift)];
    }

    int m_H = 0, m_N = 0;
    std::vector<const T*> m_in, m_out; // where values enter and leave the disc rows
    std::vector<int> m_half;
    std::vector<int> m_hist, m_coarse;
};

template <typename T> class MedianBand : public PaddedDiscRows<T, MedianBand<T>>
{
    using Rows = PaddedDiscRows<T, MedianBand<T>>;
    friend Rows;

public:
    MedianBand(const cv::Mat& src, cv::Mat& dst, const std::vector<int>& kernel)
        : Rows(src, dst, kernel.back()), m_median(kernel)
    {}

private:
    void filterRow(T* out) { m_median.filterRow(this->m_lines.data(), out, 0, this->m_width); }

    DiscHistogramMedian<T> m_median;
};

// Median of 16-bit images over the disc. The fine histogram that the disc's edges update is
// kept only for a window of levels around the median (16384 of the 65536, in 16-bit counts), so
// it stays in the nearest cache; values outside the window go to spare bins that are never read.
// The median is tracked from the previous one within the window; when it leaves the window, the
// window is laid anew around it from the whole disc (through a coarse histogram of 256-level
// bins). A row whose median keeps leaving the window (values far apart taking turns at the
// middle) goes on with the full histogram (DiscHistogramMedian), so the cost never exceeds that
// of the full one by much. Discs of more points than a 16-bit count holds take the full
// histogram from the start.
//
// The values that enter and leave the disc at a step lie on 2R + 1 different lines; they are
// gathered eight steps at a time into rows of their own (eight lines by eight columns turned
// over in vector registers), so that each step finds them side by side: their window bins and
// how many of them lie under the median come from a few vector operations, leaving only the
// counting itself to single values.
template <typename T> class WideMedianBand : public PaddedDiscRows<T, WideMedianBand<T>, ushort>
{
    using Rows = PaddedDiscRows<T, WideMedianBand<T>, ushort>;
    using Rows::m_H;
    using Rows::m_lines;
    using Rows::m_width;
    friend Rows;

public:
    static constexpr int Shift = 8; // coarse bins of 256 levels
    static constexpr int Step = 1 << Shift;
    static constexpr int Bins = 65536 >> Shift;
    static constexpr int Span = 64 * Step; // levels under the fine window
    static constexpr int Spares = 8;       // spare bins for each direction
    static constexpr int Lanes = 8;        // 16-bit values in a vector register; steps gathered at once
    // 8-bit levels all lie in the window laid from level 0, where each value is its own bin.
    static constexpr bool Narrow = std::is_same<T, uchar>::value;

    static bool suits(const std::vector<int>& kernel) { return kernel[kernel.size() - 2] <= 65535; }

    WideMedianBand(const cv::Mat& src, cv::Mat& dst, const std::vector<int>& kernel)
        : Rows(src, dst, kernel.back()), m_kernel(kernel)
    {
        m_N = kernel[static_cast<size_t>(2 * m_H)];
        m_coarse.assign(Bins, 0);
        m_fine.assign(Span + 2 * Spares, 0);
        m_half.resize(static_cast<size_t>(m_H));
        for (int i = 0; i < m_H; ++i)
            m_half[static_cast<size_t>(i)] = kernel[static_cast<size_t>(2 * i + 1)];
        m_stride = (m_H + Lanes - 1) / Lanes * Lanes;
        // Lanes steps of entering and of leaving values, then of their bins.
        m_staged.assign(static_cast<size_t>(4 * Lanes) * m_stride, 0);
        // Disc rows past the last one read zeros, as many as a row has columns and a vector more.
        m_zeros.assign(static_cast<size_t>(m_width + 2 * Lanes), 0);
        m_entering.assign(static_cast<size_t>(m_stride), m_zeros.data());
        m_leaving.assign(static_cast<size_t>(m_stride), m_zeros.data());
        // Laying a window reads the whole disc once or twice, about as many values as the edges
        // of N / H pixels give; a row gives up the window when it lays more than one per four times
        // as many pixels.
        m_windowPixels = std::max(8, 4 * m_N / m_H);
    }

private:
    // Counts the disc around column x into the fine window from coarse bin `firstBin` on (and
    // into the coarse histogram too when asked).
    void fillWindow(int x, int firstBin, bool withCoarse)
    {
        m_first = firstBin * Step;
        int* coarse = m_coarse.data();
        ushort* fine = m_fine.data();
        if (withCoarse)
            std::fill(m_coarse.begin(), m_coarse.end(), 0);
        std::fill(m_fine.begin(), Narrow ? m_fine.begin() + 256 : m_fine.end(), 0);
        const unsigned first = static_cast<unsigned>(m_first);
        for (int i = 0; i < m_H; ++i)
        {
            const ushort* row = m_lines[static_cast<size_t>(i)] + x;
            const int e = m_half[static_cast<size_t>(i)];
            if (withCoarse)
                for (int c = -e; c <= e; ++c)
                {
                    ++coarse[row[c] >> Shift];
                    ++fine[std::min(static_cast<unsigned>(row[c]) - first, static_cast<unsigned>(Span))];
                }
            else
                for (int c = -e; c <= e; ++c)
                    ++fine[std::min(static_cast<unsigned>(row[c]) - first, static_cast<unsigned>(Span))];
        }
    }

    // The disc's median around column x from scratch, with a window laid around it: first the
    // one from coarse bin `guess` on, where the median is likely to be, and when it is not
    // there, one around the median's coarse bin.
    void layWindow(int x, int guess, int& med, int& below)
    {
        const int half = m_N / 2;
        constexpr int Width = Span / Step;
        fillWindow(x, std::min(std::max(guess, 0), Bins - Width), true);
        const int* coarse = m_coarse.data();
        int cm = 0, acc = 0;
        while (acc + coarse[cm] <= half)
            acc += coarse[cm++];
        if (cm * Step < m_first || cm * Step >= m_first + Span)
            fillWindow(x, std::min(std::max(cm - Width / 2, 0), Bins - Width), false);
        const ushort* f = m_fine.data() - m_first;
        med = cm * Step;
        below = acc;
        while (below + f[med] <= half)
            below += f[med++];
    }

    // Eight lines by eight 16-bit columns turned over: r[k] holds column k afterwards.
    static inline void transpose(__m128i* r)
    {
        const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
        const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
        const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
        const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
        const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
        const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
        const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
        const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
        r[0] = _mm_unpacklo_epi64(b0, b4);
        r[1] = _mm_unpackhi_epi64(b0, b4);
        r[2] = _mm_unpacklo_epi64(b1, b5);
        r[3] = _mm_unpackhi_epi64(b1, b5);
        r[4] = _mm_unpacklo_epi64(b2, b6);
        r[5] = _mm_unpackhi_epi64(b2, b6);
        r[6] = _mm_unpacklo_epi64(b3, b7);
        r[7] = _mm_unpackhi_epi64(b3, b7);
    }

    // The values entering and leaving the disc at steps x .. x + 7, each step's in a row of
    // m_stride, and their bins in the window (disc rows past the last one read zeros on both
    // sides, so they cancel and are never counted). Steps past the last column read up to seven
    // values past its line, which the row cache allows; they are never used.
    void stage(int x)
    {
        const int stride = m_stride;
        ushort* enter = m_staged.data();
        const __m128i firstV = _mm_set1_epi16(static_cast<short>(m_first));
        const __m128i spareIn = spareBins(0), spareOut = spareBins(Spares);
        for (int g = 0; g < stride; g += Lanes)
        {
            __m128i in[Lanes], out[Lanes];
#pragma GCC unroll 8
            for (int k = 0; k < Lanes; ++k)
            {
                in[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_entering[static_cast<size_t>(g + k)] + x));
                out[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_leaving[static_cast<size_t>(g + k)] + x));
            }
            transpose(in);
            transpose(out);
#pragma GCC unroll 8
            for (int j = 0; j < Lanes; ++j)
            {
                ushort* row = enter + j * stride + g;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row), in[j]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + Lanes * stride), out[j]);
                if (Narrow)
                    continue;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * Lanes * stride), bins(in[j], firstV, spareIn));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 3 * Lanes * stride), bins(out[j], firstV, spareOut));
            }
        }
    }

    // Each disc row of a group of eight has spare bins of its own for the values that enter
    // and leave: counts of one bin that follow each other wait for each other.
    static __m128i spareBins(int from)
    {
        static_assert(Spares == Lanes, "a spare bin for each lane");
        return _mm_add_epi16(_mm_set1_epi16(static_cast<short>(Span + from)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    }

    // Window bins of eight values. In 16 bits a value under the window wraps to at least
    // 65536 - first, which is at least Span as the window never reaches past the top level; the
    // smaller of that and the spare bin is then a spare bin too. min(a, b) of unsigned lanes is
    // a - (a -sat b).
    static __m128i bins(__m128i v, __m128i firstV, __m128i spare)
    {
        const __m128i d = _mm_sub_epi16(v, firstV);
        return _mm_sub_epi16(d, _mm_subs_epu16(d, spare));
    }

    // The bins of steps from..7 of the staged ones again, for a window laid anew.
    void restageBins(int from)
    {
        const int stride = m_stride;
        ushort* enter = m_staged.data();
        const __m128i firstV = _mm_set1_epi16(static_cast<short>(m_first));
        const __m128i spareIn = spareBins(0), spareOut = spareBins(Spares);
        for (int j = from; j < Lanes; ++j)
            for (int g = 0; g < stride; g += Lanes)
            {
                ushort* row = enter + j * stride + g;
                const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
                const __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + Lanes * stride));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 2 * Lanes * stride), bins(in, firstV, spareIn));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 3 * Lanes * stride), bins(out, firstV, spareOut));
            }
    }

    // Filters the row from column 0 on while the window serves; returns the column where it
    // gave up (the width when it did not).
    int windowRow(T* out)
    {
        const int H = m_H;
        const int half = m_N / 2;
        for (int i = 0; i < H; ++i)
        {
            const ushort* line = m_lines[static_cast<size_t>(i)];
            const int e = m_half[static_cast<size_t>(i)];
            m_entering[static_cast<size_t>(i)] = line + e;
            m_leaving[static_cast<size_t>(i)] = line - 1 - e;
        }
        // The row starts from a window around the median the last row started with.
        int med = 0, below = 0; // the median and the count of the disc's values under it
        constexpr int Width = Span / Step;
        layWindow(0, (m_rowStart >> Shift) - Width / 2, med, below);
        m_rowStart = med;
        out[0] = static_cast<T>(med);
        int windows = 1;
        ushort* fine = m_fine.data();
        const int stride = m_stride;
        const __m128i zero = _mm_setzero_si128();
        for (int x = 1; x < m_width; ++x)
        {
            const int j = (x - 1) % Lanes;
            if (j == 0)
                stage(x);
            const ushort* in = m_staged.data() + j * stride;
            const ushort* gone = in + Lanes * stride;
            const ushort* binIn = Narrow ? in : in + 2 * Lanes * stride;
            const ushort* binOut = Narrow ? gone : in + 3 * Lanes * stride;
            // (entering values under the median) - (leaving ones), per lane: v >= med where
            // med -sat v is zero, all ones, i.e. -1.
            const __m128i medV = _mm_set1_epi16(static_cast<short>(med));
            __m128i moved = zero;
            for (int g = 0; g < stride; g += Lanes)
            {
                const __m128i vi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + g));
                const __m128i vo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gone + g));
                moved = _mm_add_epi16(moved, _mm_cmpeq_epi16(_mm_subs_epu16(medV, vi), zero));
                moved = _mm_sub_epi16(moved, _mm_cmpeq_epi16(_mm_subs_epu16(medV, vo), zero));
            }
            __m128i sum = _mm_madd_epi16(moved, _mm_set1_epi16(1));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
            below += _mm_cvtsi128_si32(sum);
            int i = 0;
            for (; i + 4 <= H; i += 4)
            {
                --fine[binOut[i]];
                ++fine[binIn[i]];
                --fine[binOut[i + 1]];
                ++fine[binIn[i + 1]];
                --fine[binOut[i + 2]];
                ++fine[binIn[i + 2]];
                --fine[binOut[i + 3]];
                ++fine[binIn[i + 3]];
            }
            for (; i < H; ++i)
            {
                --fine[binOut[i]];
                ++fine[binIn[i]];
            }
            // The median is the value at rank `half`: below <= half < below + count(med).
            const ushort* f = fine - m_first;
            bool inside = true;
            while (below > half)
            {
                if (med == m_first)
                {
                    inside = false;
                    break;
                }
                --med;
                below -= f[med];
            }
            while (inside && below + f[med] <= half)
            {
                below += f[med];
                if (++med == m_first + Span)
                    inside = false;
            }
            if (!inside)
            {
                if (++windows > 1 + x / m_windowPixels)
                    return x;
                // The next window around where the median left this one.
                const int bin = m_first / Step;
                layWindow(x, (med == m_first ? bin - 1 : bin + Width) - Width / 2, med, below);
                restageBins(j + 1);
            }
            out[x] = static_cast<T>(med);
        }
        return m_width;
    }

    void filterRow(T* out)
    {
        int x = 0;
        if (m_fullRows > 0)
            --m_fullRows;
        else
            x = windowRow(out);
        if (x < m_width)
        {
            if (x > 0)
                m_fullRows = FullRowsBeforeRetry;
            if (!m_full)
                m_full = std::make_unique<DiscHistogramMedian<ushort>>(m_kernel);
            if constexpr (std::is_same<T, ushort>::value)
                m_full->filterRow(m_lines.data(), out, x, m_width);
            else
            {
                // 8-bit levels all lie in the window laid from level 0, so a row never gets
                // here; kept for the disc whose count would not fit.
                m_wideRow.resize(static_cast<size_t>(m_width));
                m_full->filterRow(m_lines.data(), m_wideRow.data(), x, m_width);
                for (int c = x; c < m_width; ++c)
                    out[c] = static_cast<T>(m_wideRow[static_cast<size_t>(c)]);
            }
        }
    }

    // Rows that take the full histogram after one gave up the window, before it is tried again.
    static constexpr int FullRowsBeforeRetry = 16;

    const std::vector<int>& m_kernel;
    std::unique_ptr<DiscHistogramMedian<ushort>> m_full; // made when a row first needs it
    int m_N = 0;
    int m_first = 0;    // the fine window's first level
    int m_rowStart = 0; // the median the last row started with
    int m_windowPixels = 0;
    int m_fullRows = 0;
    int m_stride = 0; // disc rows rounded up to whole vectors
    std::vector<int> m_half;
    std::vector<int> m_coarse;
    std::vector<ushort> m_fine;
    std::vector<ushort> m_staged; // values entering and leaving over eight steps, then their bins
    std::vector<ushort> m_zeros;
    std::vector<const ushort*> m_entering, m_leaving; // where values enter and leave the disc rows
    std::vector<ushort> m_wideRow;
};

// Median of small discs by a selection network: compare-exchange steps that leave the middle
// value of the disc's points on one wire, the same steps for every pixel, so a chunk of a row
// goes through each step at once in wide vectors with no branch. The steps are those of
// Batcher's odd-even merge sort on the next power of two, with the wires past the disc's
// points held at +infinity folded away and the steps that cannot reach the middle wire
// dropped: 91 steps for the 21 points of radius 2.
class MedianNetwork
{
public:
    struct Step
    {
        int lo, hi;          // rows of the buffer that receive the minimum and the maximum
        bool needLo, needHi; // whether each result is read later
    };

    explicit MedianNetwork(int n)
    {
        int size = 1;
        while (size < n)
            size <<= 1;
        std::vector<int> slot(static_cast<size_t>(size));
        std::vector<char> infinite(static_cast<size_t>(size));
        for (int w = 0; w < size; ++w)
        {
            slot[static_cast<size_t>(w)] = w;
            infinite[static_cast<size_t>(w)] = w >= n;
        }
        std::vector<Step> steps;
        auto compare = [&](int a, int b) {
            const size_t ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
            if (infinite[ub])
                return; // the minimum is a's value already, the maximum +infinity
            if (infinite[ua])
            {
                // b's value moves to a, +infinity to b: only the wires' names change.
                std::swap(slot[ua], slot[ub]);
                std::swap(infinite[ua], infinite[ub]);
                return;
            }
            steps.push_back({slot[ua], slot[ub], true, true});
        };
        for (int p = 1; p < size; p <<= 1)
            for (int k = p; k >= 1; k >>= 1)
                for (int j = k % p; j + k < size; j += 2 * k)
                    for (int i = 0; i < std::min(k, size - j - k); ++i)
                        if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                            compare(i + j, i + j + k);
        // The sorted values ascend along the wires, +infinity last: the middle one of the n
        // values is on wire n / 2. Walk back from it, keeping the steps whose results it needs.
        m_result = slot[static_cast<size_t>(n / 2)];
        std::vector<char> needed(static_cast<size_t>(size), 0);
        needed[static_cast<size_t>(m_result)] = 1;
        for (auto s = steps.rbegin(); s != steps.rend(); ++s)
        {
            Step step = *s;
            step.needLo = needed[static_cast<size_t>(step.lo)] != 0;
            step.needHi = needed[static_cast<size_t>(step.hi)] != 0;
            if (!step.needLo && !step.needHi)
                continue;
            needed[static_cast<size_t>(step.lo)] = needed[static_cast<size_t>(step.hi)] = 1;
            m_steps.push_back(step);
        }
        std::reverse(m_steps.begin(), m_steps.end());
    }

    const std::vector<Step>& steps() const { return m_steps; }
    int result() const { return m_result; }

private:
    std::vector<Step> m_steps;
    int m_result = 0;
};

// Disc sizes up to which the network beats the sliding histogram (radius 5 has 89 points).
constexpr int NetworkMedianUpToPoints = 128;

// 32-byte vectors of pixels for the network (one AVX2 register; two SSE2 ones elsewhere).
typedef uchar NetworkVector8 __attribute__((vector_size(32), aligned(32), may_alias));
typedef ushort NetworkVector16 __attribute__((vector_size(32), aligned(32), may_alias));
template <typename T> struct NetworkVectorOf;
template <> struct NetworkVectorOf<uchar>
{
    using type = NetworkVector8;
};
template <> struct NetworkVectorOf<ushort>
{
    using type = NetworkVector16;
};

// The steps over buffer rows of `stride` values (32-byte aligned, a whole number of vectors),
// for the first n values of each rounded up to whole vectors.
template <typename T>
inline __attribute__((always_inline)) void runNetworkT(const MedianNetwork::Step* steps, int count, T* buffer,
                                                       int stride, int n)
{
    using V = typename NetworkVectorOf<T>::type;
    constexpr int Lanes = static_cast<int>(32 / sizeof(T));
    const int vectors = (n + Lanes - 1) / Lanes;
    for (int s = 0; s < count; ++s)
    {
        const MedianNetwork::Step& step = steps[s];
        V* a = reinterpret_cast<V*>(buffer + static_cast<size_t>(step.lo) * stride);
        V* b = reinterpret_cast<V*>(buffer + static_cast<size_t>(step.hi) * stride);
        if (step.needLo && step.needHi)
            for (int i = 0; i < vectors; ++i)
            {
                const V x = a[i], y = b[i];
                a[i] = x < y ? x : y;
                b[i] = x < y ? y : x;
            }
        else if (step.needLo)
            for (int i = 0; i < vectors; ++i)
            {
                const V x = a[i], y = b[i];
                a[i] = x < y ? x : y;
            }
        else
            for (int i = 0; i < vectors; ++i)
            {
                const V x = a[i], y = b[i];
                b[i] = x < y ? y : x;
            }
    }
}

// Minimum and maximum are exact in any vector width: the widest the processor has is used.
__attribute__((target_clones("avx2", "default"))) void runNetwork(const MedianNetwork::Step* steps, int count,
                                                                  uchar* buffer, int stride, int n)
{
    runNetworkT(steps, count, buffer, stride, n);
}

__attribute__((target_clones("avx2", "default"))) void runNetwork(const MedianNetwork::Step* steps, int count,
                                                                  ushort* buffer, int stride, int n)
{
    runNetworkT(steps, count, buffer, stride, n);
}

// Disc medians of a band of rows of an integer image through the network: each chunk of an
// output row copies the disc's points, one buffer row per point, from padded lines.
template <typename T> class NetworkMedianBand : public PaddedDiscRows<T, NetworkMedianBand<T>>
{
    using Rows = PaddedDiscRows<T, NetworkMedianBand<T>>;
    friend Rows;
    using Rows::m_H;
    using Rows::m_lines;
    using Rows::m_width;

public:
    NetworkMedianBand(const cv::Mat& src, cv::Mat& dst, const std::vector<int>& kernel, const MedianNetwork& network)
        : Rows(src, dst, kernel.back()), m_network(network)
    {
        for (int i = 0; i < m_H; ++i)
            for (int dx = kernel[static_cast<size_t>(2 * i)]; dx <= kernel[static_cast<size_t>(2 * i + 1)]; ++dx)
                m_points.push_back({i, dx});
        // About 16 KB of buffer, a whole number of 32-byte vectors per row.
        const int points = static_cast<int>(m_points.size());
        m_chunk = std::max(32, (16384 / (points * static_cast<int>(sizeof(T)))) / 32 * 32);
        m_buffer.resize(static_cast<size_t>(points) * m_chunk + 32 / sizeof(T));
    }

private:
    void filterRow(T* out)
    {
        const int stride = m_chunk;
        const auto& steps = m_network.steps();
        for (int x0 = 0; x0 < m_width; x0 += m_chunk)
        {
            const int n = std::min(m_chunk, m_width - x0);
            T* const buffer = alignedBuffer();
            T* row = buffer;
            for (const auto& point : m_points)
            {
                const T* from = m_lines[static_cast<size_t>(point.first)] + x0 + point.second;
                std::copy(from, from + n, row);
                row += stride;
            }
            runNetwork(steps.data(), static_cast<int>(steps.size()), buffer, stride, n);
            const T* median = buffer + static_cast<size_t>(m_network.result()) * stride;
            std::copy(median, median + n, out + x0);
        }
    }

    T* alignedBuffer()
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(m_buffer.data());
        return m_buffer.data() + ((32 - at % 32) % 32) / sizeof(T);
    }

    const MedianNetwork& m_network;
    int m_chunk = 0;
    std::vector<T> m_buffer;
    std::vector<std::pair<int, int>> m_points; // (disc row, column offset) of every point
};

// Table values that are all integer multiples of one power of two 2^-shift, as integers.
struct FixedPointTable
{
    int shift = 0;
    double largest = 0.0; // largest magnitude, in units of 2^-shift
    int64_t values[256] = {};
};

bool toFixedPoint(const double* values, FixedPointTable& table)
{
    for (int shift = 0; shift <= 62; ++shift)
    {
        bool whole = true;
        double largest = 0.0;
        for (int g = 0; g < 256 && whole; ++g)
        {
            const double s = std::ldexp(values[g], shift);
            if (!(std::fabs(s) < 4611686018427387904.0)) // 2^62; also refuses NaN and infinities
                return false;
            whole = s == std::floor(s);
            largest = std::max(largest, std::fabs(s));
        }
        if (whole)
        {
            table.shift = shift;
            table.largest = largest;
            for (int g = 0; g < 256; ++g)
                table.values[g] = static_cast<int64_t>(std::ldexp(values[g], shift));
            return true;
        }
    }
    return false;
}

// Output rows taken together by the span sums.
constexpr int SpanRows = 4;

// 32-byte vectors of U (one AVX2 register; two SSE2 ones elsewhere), read and written at any
// address of a line.
typedef uint32_t SpanVector32 __attribute__((vector_size(32), aligned(4), may_alias));
typedef uint64_t SpanVector64 __attribute__((vector_size(32), aligned(8), may_alias));
typedef uint32_t SpanVector32Wide __attribute__((vector_size(64), aligned(4), may_alias));
typedef uint64_t SpanVector64Wide __attribute__((vector_size(64), aligned(8), may_alias));
template <typename U, int Bytes> struct SpanVectorOf;
template <> struct SpanVectorOf<uint32_t, 32>
{
    using type = SpanVector32;
};
template <> struct SpanVectorOf<uint64_t, 32>
{
    using type = SpanVector64;
};
template <> struct SpanVectorOf<uint32_t, 64>
{
    using type = SpanVector32Wide;
};
template <> struct SpanVectorOf<uint64_t, 64>
{
    using type = SpanVector64Wide;
};

// Disc sums of SpanRows consecutive output rows from running sums along the lines: output row
// k takes, over the disc rows i, lines[i + k][x + hi[i]] - lines[i + k][x + lo[i]]. Two vectors
// of pixels of every output row stay in registers (named, so that they are not kept in memory)
// while the disc rows add their spans, and each line serves the output rows one after the
// other while it is in the nearest cache.
template <typename U, int Bytes = 32>
inline __attribute__((always_inline)) void sumSpansT(const U* const* lines, const int* lo, const int* hi, int H,
                                                     int width, U* const* out)
{
    static_assert(SpanRows == 4, "four output rows at a time");
    constexpr int Lanes = static_cast<int>(Bytes / sizeof(U));
    using V = typename SpanVectorOf<U, Bytes>::type;
    int x = 0;
    for (; x + 2 * Lanes <= width; x += 2 * Lanes)
    {
        V a0 = {}, a1 = {}, b0 = {}, b1 = {}, c0 = {}, c1 = {}, d0 = {}, d1 = {};
        for (int i = 0; i < H; ++i)
        {
            const int l = lo[i] + x, h = hi[i] + x;
            const U* p = lines[i];
            a0 += *reinterpret_cast<const V*>(p + h) - *reinterpret_cast<const V*>(p + l);
            a1 += *reinterpret_cast<const V*>(p + h + Lanes) - *reinterpret_cast<const V*>(p + l + Lanes);
            p = lines[i + 1];
            b0 += *reinterpret_cast<const V*>(p + h) - *reinterpret_cast<const V*>(p + l);
            b1 += *reinterpret_cast<const V*>(p + h + Lanes) - *reinterpret_cast<const V*>(p + l + Lanes);
            p = lines[i + 2];
            c0 += *reinterpret_cast<const V*>(p + h) - *reinterpret_cast<const V*>(p + l);
            c1 += *reinterpret_cast<const V*>(p + h + Lanes) - *reinterpret_cast<const V*>(p + l + Lanes);
            p = lines[i + 3];
            d0 += *reinterpret_cast<const V*>(p + h) - *reinterpret_cast<const V*>(p + l);
            d1 += *reinterpret_cast<const V*>(p + h + Lanes) - *reinterpret_cast<const V*>(p + l + Lanes);
        }
        *reinterpret_cast<V*>(out[0] + x) = a0;
        *reinterpret_cast<V*>(out[0] + x + Lanes) = a1;
        *reinterpret_cast<V*>(out[1] + x) = b0;
        *reinterpret_cast<V*>(out[1] + x + Lanes) = b1;
        *reinterpret_cast<V*>(out[2] + x) = c0;
        *reinterpret_cast<V*>(out[2] + x + Lanes) = c1;
        *reinterpret_cast<V*>(out[3] + x) = d0;
        *reinterpret_cast<V*>(out[3] + x + Lanes) = d1;
    }
    for (; x < width; ++x)
        for (int k = 0; k < SpanRows; ++k)
        {
            U acc = 0;
            for (int i = 0; i < H; ++i)
                acc += lines[i + k][hi[i] + x] - lines[i + k][lo[i] + x];
            out[k][x] = acc;
        }
}

// Integer sums give the same result whatever the vector width, so the widest vectors are used
// that the processor has (64 bytes with AVX-512).
__attribute__((target_clones("avx2", "default"))) void
sumSpansNarrow(const uint32_t* const* lines, const int* lo, const int* hi, int H, int width, uint32_t* const* out)
{
    sumSpansT<uint32_t>(lines, lo, hi, H, width, out);
}

__attribute__((target_clones("avx2", "default"))) void
sumSpansNarrow(const uint64_t* const* lines, const int* lo, const int* hi, int H, int width, uint64_t* const* out)
{
    sumSpansT<uint64_t>(lines, lo, hi, H, width, out);
}

__attribute__((target("arch=x86-64-v4"))) void sumSpansWide(const uint32_t* const* lines, const int* lo, const int* hi,
                                                            int H, int width, uint32_t* const* out)
{
    sumSpansT<uint32_t, 64>(lines, lo, hi, H, width, out);
}

__attribute__((target("arch=x86-64-v4"))) void sumSpansWide(const uint64_t* const* lines, const int* lo, const int* hi,
                                                            int H, int width, uint64_t* const* out)
{
    sumSpansT<uint64_t, 64>(lines, lo, hi, H, width, out);
}

bool hasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("x86-64-v4");
    return wide;
}

template <typename U>
void sumSpans(const U* const* lines, const int* lo, const int* hi, int H, int width, U* const* out)
{
    if (hasWideVectors())
        sumSpansWide(lines, lo, hi, H, width, out);
    else
        sumSpansNarrow(lines, lo, hi, H, width, out);
}

// Means and variances of a row from its exact disc sums, with the float filter's own formulas:
// a division per value, which vector units do as exactly as scalar ones, so the processor's
// widest ones are used (no multiply-add is formed: each operation rounds as in the formulas).
template <typename U>
inline __attribute__((always_inline)) void momentsOfSumsT(const U* sums, const U* sumsSq, int width, double unit,
                                                          double unitSq, double N, float* mean, float* variance)
{
    using S = typename std::make_signed<U>::type;
    if (!sumsSq)
    {
        for (int x = 0; x < width; ++x)
            mean[x] = static_cast<float>(static_cast<double>(static_cast<S>(sums[x])) * unit / N);
        return;
    }
    for (int x = 0; x < width; ++x)
    {
        const double sum = static_cast<double>(static_cast<S>(sums[x])) * unit;
        mean[x] = static_cast<float>(sum / N);
        const double sq = static_cast<double>(static_cast<S>(sumsSq[x])) * unitSq;
        const double var = (sq - sum * sum / N) / N;
        variance[x] = static_cast<float>(var > FLT_MAX ? FLT_MAX : var);
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("fp-contract=off"))) void
momentsOfSums(const uint32_t* sums, const uint32_t* sumsSq, int width, double unit, double unitSq, double N,
              float* mean, float* variance)
{
    momentsOfSumsT<uint32_t>(sums, sumsSq, width, unit, unitSq, N, mean, variance);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("fp-contract=off"))) void
momentsOfSums(const uint64_t* sums, const uint64_t* sumsSq, int width, double unit, double unitSq, double N,
              float* mean, float* variance)
{
    momentsOfSumsT<uint64_t>(sums, sumsSq, width, unit, unitSq, N, mean, variance);
}

// Disc sums of table values (and of their squares) for a band of rows of an 8-bit image. The
// values are integers in units of a power of two, so the sums are exact in U (unsigned, so the
// running sums along a line may wrap: only their differences, which are small, are used) and
// equal to the exact double sums the float filter forms; the mean and variance follow from
// them with the float filter's own formulas.
template <typename U> class MomentBand
{
public:
    using S = typename std::make_signed<U>::type;

    // `values` null: 16-bit pixels, their own values (squares formed in single precision, as
    // the float filter forms them); `squares` then only says whether variances are wanted.
    MomentBand(const cv::Mat& image, const std::vector<int>& kernel, const FixedPointTable* values,
               const FixedPointTable* squares, const ovRankFilter::MomentRows& rowOut)
        : m_image(image), m_rowOut(rowOut), m_squared(squares != nullptr), m_wide(values == nullptr),
          m_buffers(threadBuffers().busy ? m_own : threadBuffers()), m_prefix(m_buffers.prefix),
          m_prefixSq(m_buffers.prefixSq), m_sum(m_buffers.sum), m_sumSq(m_buffers.sumSq), m_lines(m_buffers.lines),
          m_mean(m_buffers.mean), m_variance(m_buffers.variance)
    {
        m_buffers.busy = true;
        m_width = image.cols;
        m_height = image.rows;
        m_R = kernel.back();
        m_H = 2 * m_R + 1;
        m_slots = m_H + SpanRows - 1; // the lines of SpanRows output rows
        m_N = kernel[static_cast<size_t>(2 * m_H)];
        m_stride = m_width + 2 * m_R + 1;
        if (values)
        {
            m_unit = std::ldexp(1.0, -values->shift);
            for (int g = 0; g < 256; ++g)
                m_values[g] = static_cast<U>(values->values[g]);
        }
        if (squares && values)
        {
            m_unitSq = std::ldexp(1.0, -squares->shift);
            for (int g = 0; g < 256; ++g)
                m_squares[g] = static_cast<U>(squares->values[g]);
        }
        m_prefix.resize(static_cast<size_t>(m_slots) * m_stride);
        if (m_squared)
            m_prefixSq.resize(m_prefix.size());
        m_lo.resize(static_cast<size_t>(m_H));
        m_hi.resize(static_cast<size_t>(m_H));
        for (int i = 0; i < m_H; ++i)
        {
            const int d = kernel[static_cast<size_t>(2 * i + 1)];
            m_lo[static_cast<size_t>(i)] = m_R - d;
            m_hi[static_cast<size_t>(i)] = m_R + d + 1;
        }
        m_lines.resize(static_cast<size_t>(m_slots));
        m_sum.resize(static_cast<size_t>(SpanRows) * m_width);
        m_mean.resize(static_cast<size_t>(m_width));
        if (m_squared)
        {
            m_sumSq.resize(m_sum.size());
            m_variance.resize(static_cast<size_t>(m_width));
        }
    }

    ~MomentBand()
    {
        m_buffers.busy = false;
        // Keep a thread's buffers for the next call, unless a huge disc made them huge.
        const size_t keep = size_t(16) << 20;
        if ((m_prefix.capacity() + m_prefixSq.capacity()) * sizeof(U) > keep)
        {
            std::vector<U>().swap(m_prefix);
            std::vector<U>().swap(m_prefixSq);
        }
    }
    MomentBand(const MomentBand&) = delete;
    MomentBand& operator=(const MomentBand&) = delete;

    void run(int y0, int y1)
    {
        int loaded = std::max(y0 - m_R, 0) - 1;
        for (int y = y0; y < y1; y += SpanRows)
        {
            const int rows = std::min(SpanRows, y1 - y);
            const int need = std::min(y + rows - 1 + m_R, m_height - 1);
            while (loaded < need)
                loadRow(++loaded);
            // Rows past the band's end (at most SpanRows - 1) are summed too, over loaded lines,
            // and dropped.
            discSums(y, need, m_prefix.data(), m_sum.data());
            if (m_squared)
                discSums(y, need, m_prefixSq.data(), m_sumSq.data());
            const double N = m_N;
            for (int k = 0; k < rows; ++k)
            {
                const U* sums = m_sum.data() + static_cast<size_t>(k) * m_width;
                const U* sumsSq = m_squared ? m_sumSq.data() + static_cast<size_t>(k) * m_width : nullptr;
                if (m_sumsOut)
                {
                    if constexpr (std::is_same<U, uint32_t>::value)
                        (*m_sumsOut)(y + k, sums, sumsSq);
                    continue;
                }
                momentsOfSums(sums, sumsSq, m_width, m_unit, m_unitSq, N, m_mean.data(),
                              m_squared ? m_variance.data() : nullptr);
                m_rowOut(y + k, m_mean.data(), m_squared ? m_variance.data() : nullptr);
            }
        }
    }

private:
    void loadRow(int v)
    {
        const int slot = v % m_slots;
        if (m_wide)
        {
            const ushort* src = m_image.ptr<ushort>(v);
            fillPrefixWide<false>(src, m_prefix.data() + static_cast<size_t>(slot) * m_stride);
            if (m_squared)
                fillPrefixWide<true>(src, m_prefixSq.data() + static_cast<size_t>(slot) * m_stride);
            return;
        }
        const uchar* src = m_image.ptr<uchar>(v);
        fillPrefix(src, m_values, m_prefix.data() + static_cast<size_t>(slot) * m_stride);
        if (m_squared)
            fillPrefix(src, m_squares, m_prefixSq.data() + static_cast<size_t>(slot) * m_stride);
    }

    template <bool Squares> void fillPrefixWide(const ushort* src, U* p) const
    {
        auto value = [](ushort s) -> U {
            if (!Squares)
                return s;
            const float f = s;
            return static_cast<U>(f * f);
        };
        U acc = 0;
        *p++ = 0;
        const U first = value(src[0]);
        const U last = value(src[m_width - 1]);
        for (int j = 0; j < m_R; ++j)
            *p++ = (acc += first);
        for (int x = 0; x < m_width; ++x)
            *p++ = (acc += value(src[x]));
        for (int j = 0; j < m_R; ++j)
            *p++ = (acc += last);
    }

    // Running sums along the line with R replicated edge pixels on each side.
    void fillPrefix(const uchar* src, const U* table, U* p) const
    {
        U acc = 0;
        *p++ = 0;
        const U first = table[src[0]];
        const U last = table[src[m_width - 1]];
        for (int j = 0; j < m_R; ++j)
            *p++ = (acc += first);
        for (int x = 0; x < m_width; ++x)
            *p++ = (acc += table[src[x]]);
        for (int j = 0; j < m_R; ++j)
            *p++ = (acc += last);
    }

    // Sums of output rows y .. y + SpanRows - 1 into SpanRows rows of `out`; lines past `need`
    // (the last loaded one) stand in for those of dropped rows.
    void discSums(int y, int need, const U* prefix, U* out)
    {
        for (int j = 0; j < m_slots; ++j)
        {
            const int v = std::min(std::max(y + j - m_R, 0), need);
            m_lines[static_cast<size_t>(j)] = prefix + static_cast<size_t>(v % m_slots) * m_stride;
        }
        U* rows[SpanRows];
        for (int k = 0; k < SpanRows; ++k)
            rows[k] = out + static_cast<size_t>(k) * m_width;
        sumSpans(m_lines.data(), m_lo.data(), m_hi.data(), m_H, m_width, rows);
    }

    const cv::Mat& m_image;
    const ovRankFilter::MomentRows& m_rowOut;
    bool m_squared;
    bool m_wide;

public:
    // Receives the disc sums themselves instead of means and variances, when set.
    const ovRankFilter::LevelSumRows* m_sumsOut = nullptr;

private:
    int m_width = 0, m_height = 0, m_R = 0, m_H = 0, m_slots = 0, m_N = 0, m_stride = 0;
    double m_unit = 1.0, m_unitSq = 1.0;
    U m_values[256] = {}, m_squares[256] = {};
    std::vector<int> m_lo, m_hi;

    // The thread's buffers, kept from call to call: fresh ones for every call cost more in page
    // faults and clearing than the sums themselves on small regions. A band made while another
    // one is at work on the same thread (a row consumer calling back in) uses its own.
    struct Buffers
    {
        bool busy = false;
        std::vector<U> prefix, prefixSq, sum, sumSq;
        std::vector<const U*> lines;
        std::vector<float> mean, variance;
    };
    static Buffers& threadBuffers()
    {
        thread_local Buffers buffers;
        return buffers;
    }
    Buffers m_own;
    Buffers& m_buffers;
    std::vector<U>&m_prefix, &m_prefixSq, &m_sum, &m_sumSq;
    std::vector<const U*>& m_lines;
    std::vector<float>&m_mean, &m_variance;
};

// Bands of rows for a parallel pass: a few per thread, so a thread held up elsewhere does not
// hold up the whole image; each thread reuses its buffers over its bands. A band also reads the
// R rows above and below it, hence a least height per filter.
int bandCount(int rows, int minBand)
{
    const int threads = std::max(1, cv::getNumThreads());
    return std::max(1, std::min(rows / std::max(1, minBand), 2 * threads));
}
int bandHeight(int R)
{
    return std::max(16, R);
}
// The integer disc sums read 2R + 1 spans per row and pixel, against about one step for the
// running sums of each line a band reads: bands of 32 rows lose about a tenth to the lines
// around them, and keep every thread at work on large discs.
int momentBandHeight(int R)
{
    return std::max(16, std::min(R, 32));
}

// Rows 0..rows - 1 cut into `bands` bands, given to `stripes` stripes of work; `make` gives a
// band object (each stripe's own) whose run(y0, y1) filters rows y0..y1 - 1.
template <typename Make> void runBandsIn(int rows, int bands, int stripes, const Make& make)
{
    cv::parallel_for_(
        cv::Range(0, bands),
        [&](const cv::Range& r) {
            auto band = make();
            for (int b = r.start; b < r.end; ++b)
                band->run(static_cast<int>(static_cast<long long>(rows) * b / bands),
                          static_cast<int>(static_cast<long long>(rows) * (b + 1) / bands));
        },
        stripes);
}
// One stripe of bands per thread.
template <typename Make> void runBands(int rows, int minBand, const Make& make)
{
    const int bands = bandCount(rows, minBand);
    runBandsIn(rows, bands, std::min(bands, std::max(1, cv::getNumThreads())), make);
}
// Bands of `bandRows` rows handed out one at a time as threads come free, each with a band
// object of its own: for filters whose rows are independent and cost much more than loading
// the disc rows around a band, so that a thread held up elsewhere holds up no more than a band
// and every thread works to the end.
template <typename Make> void runSmallBands(int rows, int bandRows, const Make& make)
{
    const int bands = std::max(1, rows / std::max(1, bandRows));
    runBandsIn(rows, bands, bands, make);
}
// Disc means and variances of an 8-bit image through a table of values from exact integer
// sums; false, calling nothing, when the table's values do not allow exact sums.
bool exactDiscMoments(const cv::Mat& image, const std::vector<int>& kernel, const float* lut, bool withVariance,
                      const ovRankFilter::MomentRows& rowOut)
{
    const int R = kernel.back();
    const double N = kernel[kernel.size() - 2];
    double values[256], squares[256];
    for (int g = 0; g < 256; ++g)
    {
        values[g] = lut[g];
        squares[g] = static_cast<double>(lut[g] * lut[g]); // squared in single precision, as rank() does
    }
    // The float filter's double sums are exact when every partial sum along a padded line
    // and over the disc stays within 53 bits; the integer sums then give the same numbers.
    const double span = std::max(N, static_cast<double>(image.cols) + 2.0 * R + 1.0);
    const double exactLimit = 9007199254740992.0; // 2^53
    FixedPointTable fixedValues, fixedSquares;
    const bool exact =
        toFixedPoint(values, fixedValues) && span * fixedValues.largest < exactLimit &&
        (!withVariance || (toFixedPoint(squares, fixedSquares) && span * fixedSquares.largest < exactLimit));
    if (!exact)
        return false;
    const FixedPointTable* sq = withVariance ? &fixedSquares : nullptr;
    const double narrowLimit = 2147483648.0; // 2^31: disc sums fit 32 bits
    const bool narrow =
        N * fixedValues.largest < narrowLimit && (!withVariance || N * fixedSquares.largest < narrowLimit);
    if (narrow)
        runBands(image.rows, momentBandHeight(R),
                 [&]() { return std::make_unique<MomentBand<uint32_t>>(image, kernel, &fixedValues, sq, rowOut); });
    else
        runBands(image.rows, momentBandHeight(R),
                 [&]() { return std::make_unique<MomentBand<uint64_t>>(image, kernel, &fixedValues, sq, rowOut); });
    return true;
}

// Disc means and variances of a 16-bit image from exact integer sums of the pixels and of their
// squares (rounded to single precision as the float filter rounds them); false, calling nothing,
// for a line so long that the float filter's double sums would no longer be exact.
bool exactWideMoments(const cv::Mat& image, const std::vector<int>& kernel, bool withVariance,
                      const ovRankFilter::MomentRows& rowOut)
{
    const int R = kernel.back();
    const double N = kernel[kernel.size() - 2];
    const double span = std::max(N, static_cast<double>(image.cols) + 2.0 * R + 1.0);
    const double largest = withVariance ? 4294836225.0 : 65535.0; // 65535^2 is exact in float
    if (span * largest >= 9007199254740992.0)
        return false;
    FixedPointTable squaresWanted; // its contents play no part for 16-bit pixels
    const FixedPointTable* sq = withVariance ? &squaresWanted : nullptr;
    if (!withVariance && N * 65535.0 < 2147483648.0)
        runBands(image.rows, momentBandHeight(R),
                 [&]() { return std::make_unique<MomentBand<uint32_t>>(image, kernel, nullptr, sq, rowOut); });
    else
        runBands(image.rows, momentBandHeight(R),
                 [&]() { return std::make_unique<MomentBand<uint64_t>>(image, kernel, nullptr, sq, rowOut); });
    return true;
}

// Up to this disc size the rounded means of 8-bit images come from a table indexed by the disc's
// sum (255 N + 1 entries, small enough to stay in the nearer caches).
constexpr int MeanTableUpToPoints = 400;

// (2 sum + n) / 2n rounded down, by a 32-bit reciprocal of 2n; exact where checked.
inline __attribute__((always_inline)) uchar roundedQuotient(uint32_t sum, uint32_t n, uint32_t reciprocal)
{
    return static_cast<uchar>((static_cast<uint64_t>(2 * sum + n) * reciprocal) >> 32);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
roundedQuotients(const uint32_t* __restrict sums, int count, uint32_t n, uint32_t reciprocal, uchar* __restrict out)
{
    for (int x = 0; x < count; ++x)
        out[x] = roundedQuotient(sums[x], n, reciprocal);
}

// Disc means of an 8-bit image into `out`: the rounded mean is a function of the disc's exact
// integer sum alone, so a table of it, built with the float filter's own formulas, takes the
// place of a division and two conversions per pixel. False, writing nothing, where the sums
// would not be exact (see exactDiscMoments).
bool meanThroughTable(const cv::Mat& image, const std::vector<int>& kernel, cv::Mat& out)
{
    const int R = kernel.back();
    const int N = kernel[kernel.size() - 2];
    const double span = std::max(double(N), static_cast<double>(image.cols) + 2.0 * R + 1.0);
    if (span * 255.0 >= 9007199254740992.0 || N * 255.0 >= 2147483648.0)
        return false;
    std::vector<uchar> table(static_cast<size_t>(N) * 255 + 1);
    for (size_t sum = 0; sum < table.size(); ++sum)
    {
        const float mean = static_cast<float>(static_cast<double>(sum) * 1.0 / N);
        table[sum] = cv::saturate_cast<uchar>(std::trunc(mean + 0.5));
    }
    FixedPointTable levels;
    for (int g = 0; g < 256; ++g)
        levels.values[g] = g;
    levels.largest = 255.0;
    // The table is (2 S + N) / 2N rounded down where no mean lies near enough to a half for
    // single precision to round it across; that quotient is a multiplication and a shift, which
    // vector units do, where it gives the table's every entry.
    const uint32_t twiceN = 2u * static_cast<uint32_t>(N);
    const uint32_t reciprocal = static_cast<uint32_t>(((uint64_t(1) << 32) + twiceN - 1) / twiceN);
    bool byProduct = true;
    for (size_t sum = 0; sum < table.size() && byProduct; ++sum)
        byProduct = roundedQuotient(static_cast<uint32_t>(sum), static_cast<uint32_t>(N), reciprocal) == table[sum];
    const uchar* lookUp = table.data();
    const int cols = image.cols;
    const ovRankFilter::LevelSumRows rows = [&](int y, const uint32_t* sums, const uint32_t*) {
        uchar* dst = out.ptr<uchar>(y);
        if (byProduct)
        {
            roundedQuotients(sums, cols, static_cast<uint32_t>(N), reciprocal, dst);
            return;
        }
        for (int x = 0; x < cols; ++x)
            dst[x] = lookUp[sums[x]];
    };
    const ovRankFilter::MomentRows unused;
    runBands(image.rows, momentBandHeight(R), [&]() {
        auto band = std::make_unique<MomentBand<uint32_t>>(image, kernel, &levels, nullptr, unused);
        band->m_sumsOut = &rows;
        return band;
    });
    return true;
}

// Whether exactDiscMoments takes its exact integer path for this image, disc and table.
bool exactMomentsPossible(const cv::Mat& image, const std::vector<int>& kernel, const float* lut, bool withVariance)
{
    const int R = kernel.back();
    const double N = kernel[kernel.size() - 2];
    double values[256], squares[256];
    for (int g = 0; g < 256; ++g)
    {
        values[g] = lut[g];
        squares[g] = static_cast<double>(lut[g] * lut[g]);
    }
    const double span = std::max(N, static_cast<double>(image.cols) + 2.0 * R + 1.0);
    const double exactLimit = 9007199254740992.0;
    FixedPointTable fixedValues, fixedSquares;
    return toFixedPoint(values, fixedValues) && span * fixedValues.largest < exactLimit &&
           (!withVariance || (toFixedPoint(squares, fixedSquares) && span * fixedSquares.largest < exactLimit));
}

// A row of means or capped variances of integer pixels rounded as storeRow rounds them:
// trunc(v + 0.5), saturated. Means and variances from exact sums are finite and far inside the
// int range, where clamping the whole number before the conversion is the same saturation; in
// that form vector units do it.
template <typename T>
inline __attribute__((always_inline)) void roundLevelsT(const float* __restrict values, float cap, T* __restrict dst,
                                                        int count)
{
    constexpr double top = std::numeric_limits<T>::max();
    for (int x = 0; x < count; ++x)
    {
        const double whole = std::trunc(std::min(values[x], cap) + 0.5);
        dst[x] = static_cast<T>(static_cast<int>(std::min(std::max(whole, 0.0), top)));
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void roundLevels(const float* values, float cap,
                                                                                     uchar* dst, int count)
{
    roundLevelsT(values, cap, dst, count);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void roundLevels(const float* values, float cap,
                                                                                     ushort* dst, int count)
{
    roundLevelsT(values, cap, dst, count);
}

// The disc as a kernel for OpenCV's morphology and filters.
cv::Mat discMask(const std::vector<int>& kernel)
{
    const int R = kernel.back();
    cv::Mat mask(2 * R + 1, 2 * R + 1, CV_8U, cv::Scalar(0));
    for (int i = 0; i < 2 * R + 1; ++i)
        mask.row(i)
            .colRange(R + kernel[static_cast<size_t>(2 * i)], R + kernel[static_cast<size_t>(2 * i + 1)] + 1)
            .setTo(1);
    return mask;
}

// Up to this half size OpenCV's morphology, one vector step per disc point, is as quick as the
// row-run decomposition below, whose cost grows with the number of runs rather than points.
constexpr int MorphologyUpToR = 10;

// The filtered pixels take the place of the caller's: by handing over the new buffer when no
// one else can see the old one (a whole image owned by this header alone), by a copy otherwise.
void replacePixels(cv::Mat& image, cv::Mat& filtered)
{
    if (image.u && image.u->refcount == 1 && !image.isSubmatrix() && image.allocator == filtered.allocator &&
        filtered.isContinuous() && image.isContinuous())
        image = filtered;
    else
        filtered.copyTo(image);
}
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
    const int R = kernel.back();
    if ((filterType == Minimum || filterType == Maximum) && R <= MorphologyUpToR)
    {
        // Extremes are exact whoever takes them: OpenCV's morphology over the same disc, with
        // the same replicated edges (those of the image itself, also when it is a region of a
        // larger one).
        cv::Mat out;
        const int border = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
        if (sign < 0.0f)
            cv::erode(image, out, discMask(kernel), cv::Point(-1, -1), 1, border);
        else
            cv::dilate(image, out, discMask(kernel), cv::Point(-1, -1), 1, border);
        replacePixels(image, out);
        return;
    }
    if (filterType == Median && R == 1 && kernel[kernel.size() - 2] == 9)
    {
        // A disc of radius 1 fills its 3 x 3 square, OpenCV's own median (edges replicated).
        cv::Mat out;
        cv::medianBlur(image, out, 3);
        replacePixels(image, out);
        return;
    }
    RankBand::Pass pass;
    pass.filterType = filterType;
    pass.sign = sign;
    pass.threshold = m_threshold;
    pass.kernel = &kernel;
    // Only the variance is capped by the image's largest value.
    if (image.depth() != CV_32F && filterType == Variance)
    {
        double lo = 0, hi = 0;
        cv::minMaxLoc(image, &lo, &hi);
        pass.cap = hi;
    }
    // Bands of rows run in parallel, each reading the unfiltered image, so the result goes
    // to a second image that is copied back into the caller's pixels at the end.
    cv::Mat out(image.size(), image.type());
    pass.src = &image;
    pass.dst = &out;
    bool done = false;
    const int points = kernel[kernel.size() - 2];
    if (filterType == Mean && image.depth() == CV_8U && points <= MeanTableUpToPoints)
        done = meanThroughTable(image, kernel, out);
    if (!done && (filterType == Mean || filterType == Variance) && image.depth() == CV_8U)
    {
        // 8-bit sums are exact in integers: the levels themselves are the table.
        float levels[256];
        for (int g = 0; g < 256; ++g)
            levels[g] = static_cast<float>(g);
        const bool variance = filterType == Variance;
        const float cap = static_cast<float>(pass.cap); // a grey level, exact in float
        // Capping after the conversion to float gives the same value as before it, since the
        // cap is exact in float.
        done = exactDiscMoments(image, kernel, levels, variance, [&](int y, const float* mean, const float* var) {
            roundLevels(variance ? var : mean, variance ? cap : FLT_MAX, out.ptr<uchar>(y), image.cols);
        });
    }
    else if ((filterType == Mean || filterType == Variance) && image.depth() == CV_16U)
    {
        const bool variance = filterType == Variance;
        const float cap = static_cast<float>(pass.cap); // a 16-bit level, exact in float
        done = exactWideMoments(image, kernel, variance, [&](int y, const float* mean, const float* var) {
            roundLevels(variance ? var : mean, variance ? cap : FLT_MAX, out.ptr<ushort>(y), image.cols);
        });
    }
    if (!done)
    {
        if (filterType == Median && image.depth() != CV_32F && points <= NetworkMedianUpToPoints)
        {
            const MedianNetwork network(points);
            if (image.depth() == CV_8U)
                runBands(image.rows, bandHeight(R),
                         [&]() { return std::make_unique<NetworkMedianBand<uchar>>(image, out, kernel, network); });
            else
                runBands(image.rows, bandHeight(R),
                         [&]() { return std::make_unique<NetworkMedianBand<ushort>>(image, out, kernel, network); });
        }
        else if (filterType == Median && image.depth() == CV_8U && WideMedianBand<uchar>::suits(kernel))
            runSmallBands(image.rows, 32,
                          [&]() { return std::make_unique<WideMedianBand<uchar>>(image, out, kernel); });
        else if (filterType == Median && image.depth() == CV_8U)
            runBands(image.rows, bandHeight(R),
                     [&]() { return std::make_unique<MedianBand<uchar>>(image, out, kernel); });
        else if (filterType == Median && image.depth() == CV_16U && WideMedianBand<ushort>::suits(kernel))
            runSmallBands(image.rows, 32,
                          [&]() { return std::make_unique<WideMedianBand<ushort>>(image, out, kernel); });
        else if (filterType == Median && image.depth() == CV_16U)
            runBands(image.rows, bandHeight(R),
                     [&]() { return std::make_unique<MedianBand<ushort>>(image, out, kernel); });
        else
            runBands(image.rows, bandHeight(R), [&]() { return std::make_unique<RankBand>(pass); });
    }
    replacePixels(image, out);
}

bool ovRankFilter::discMoments(const cv::Mat& image, double radius, const float* lut, bool withVariance,
                               const MomentRows& rowOut)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1 || lut == nullptr || !rowOut)
        return false;
    if (!std::isfinite(radius) || std::fabs(radius) > MaximumRadius)
        return false;
    if (exactDiscMoments(image, makeKernel(radius), lut, withVariance, rowOut))
        return true;
    cv::Mat table(1, 256, CV_32F);
    std::copy(lut, lut + 256, table.ptr<float>());
    cv::Mat mean, variance;
    cv::LUT(image, table, mean);
    if (withVariance)
        variance = mean.clone();
    ovRankFilter filter;
    filter.rank(mean, radius, Mean);
    if (withVariance)
        filter.rank(variance, radius, Variance);
    for (int y = 0; y < image.rows; ++y)
        rowOut(y, mean.ptr<float>(y), withVariance ? variance.ptr<float>(y) : nullptr);
    return true;
}

bool ovRankFilter::discLevelSums(const cv::Mat& image, double radius, const LevelSumRows& rowOut, int* points)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1 || !rowOut)
        return false;
    if (!std::isfinite(radius) || std::fabs(radius) > MaximumRadius)
        return false;
    const std::vector<int> kernel = makeKernel(radius);
    const int N = kernel[kernel.size() - 2];
    if (static_cast<double>(N) * 255.0 * 255.0 >= 4294967296.0)
        return false;
    if (points)
        *points = N;
    FixedPointTable levels, squares;
    for (int g = 0; g < 256; ++g)
    {
        levels.values[g] = g;
        squares.values[g] = static_cast<int64_t>(g) * g;
    }
    levels.largest = 255.0;
    squares.largest = 65025.0;
    const int R = kernel.back();
    const MomentRows unused;
    runBands(image.rows, momentBandHeight(R), [&]() {
        auto band = std::make_unique<MomentBand<uint32_t>>(image, kernel, &levels, &squares, unused);
        band->m_sumsOut = &rowOut;
        return band;
    });
    return true;
}

bool ovRankFilter::discMomentsExact(const cv::Mat& image, double radius, const float* lut, bool withVariance)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1 || lut == nullptr)
        return false;
    if (!std::isfinite(radius) || std::fabs(radius) > MaximumRadius)
        return false;
    return exactMomentsPossible(image, makeKernel(radius), lut, withVariance);
}

void ovRankFilter::discMomentsAt(const cv::Mat& image, const std::vector<int>& kernel, const float* lut, int x, int y,
                                 float& mean, float& variance)
{
    // Every partial sum is a whole number of the table's finest unit and stays within 53 bits
    // (discMomentsExact), so plain double sums are exact in any order, as the integer sums are.
    const int R = kernel.back();
    double sum = 0.0, sumSq = 0.0;
    for (int i = 0; i < 2 * R + 1; ++i)
    {
        const uchar* row = image.ptr<uchar>(std::min(std::max(y + i - R, 0), image.rows - 1));
        for (int dx = kernel[static_cast<size_t>(2 * i)]; dx <= kernel[static_cast<size_t>(2 * i + 1)]; ++dx)
        {
            const float v = lut[row[std::min(std::max(x + dx, 0), image.cols - 1)]];
            sum += v;
            sumSq += static_cast<double>(v * v);
        }
    }
    const double N = kernel[kernel.size() - 2];
    // The formulas of momentsOfSums, rounding for rounding.
    mean = static_cast<float>(sum / N);
    const double var = (sumSq - sum * sum / N) / N;
    variance = static_cast<float>(var > FLT_MAX ? FLT_MAX : var);
}
