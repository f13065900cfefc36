/*
 * Filters a single-channel 8-bit, 16-bit or float image in place over a disc-shaped neighbourhood:
 * minimum, maximum, mean, variance, median, outlier replacement, and the open and close pairs.
 * rank checks the arguments, turns the radius into a table of row extents and runs one or two
 * passes. Each pass splits the rows into bands that run in parallel, all reading the same
 * unfiltered image and writing a second one, which is copied back before the next pass starts.
 * Inside a band, image rows become padded float rows in a ring cache, one output row is computed
 * from them, and that row is converted back to the pixel type.
 */
#include "board/engine/ovRankFilter.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {
// Sliding histogram for the median of integer images: fine bins grouped in coarse bins so
// that finding the middle value costs two short scans.
class SlidingHistogram
{
public:
    // One coarse bin covers 2^coarseShift fine bins: 256 levels with shift 4 give 16 values per
    // coarse bin. Values passed to add and remove must be whole numbers in 0 to levels - 1, as
    // they index the bins directly.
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
        // Skips whole coarse bins, then fine bins, while the rank lies beyond them. With 3, 3, 20,
        // 21, 40, 50, 60, 70, 80, shift 4 and k = 4, coarse bins 0 and 1 hold two values each, so
        // the fine scan starts at 32 and stops at 40. k must be below the number of values held,
        // or the scan has nothing to stop it.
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
    // g restarts at each block's left edge and h at its right edge, so g[j] covers the block up to
    // j and h[j] covers it from j on. The last block may be shorter than L.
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
    // The window of x is e[x .. x + 2d], which touches at most two blocks: h[x] covers its part in
    // the first and g[x + 2d] the rest. With d = 1 and x = 1 the window is e[1 .. 3]; h[1] gives
    // e[1 .. 2] and g[3] gives e[3].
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
    // What the bands of one pass share. The pointers are borrowed, so both images and the kernel
    // must outlive the pass, and src must not change while bands run.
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

    // Sizes the buffers for one filter type, so a band can only serve the pass it was built with.
    // Only the working buffers that this type reads are allocated.
    explicit RankBand(const Pass& pass) : m_pass(pass)
    {
        const cv::Mat& image = *pass.src;
        m_width = image.cols;
        m_height = image.rows;
        m_depth = image.depth();
        // Reads the layout makeKernel writes: left and right extent for each of the H disc rows,
        // then the pixel count at 2H, then the row radius as the last entry.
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
                // The test for a == m_R must come first: the next index would then hit the row
                // radius stored behind the extents. For radius 2 the half widths outwards are 2,
                // 2, 1, which gives the runs (1, 2) and (2, 1).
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

    // Filters rows y0 up to but not including y1. The cache is refilled from the first row the
    // disc can reach, so one band object can serve several row ranges in turn.
    void run(int y0, int y1)
    {
        int loaded = std::max(y0 - m_R, 0) - 1; // last image row converted into the cache
        for (int y = y0; y < y1; ++y)
        {
            const int need = std::min(y + m_R, m_height - 1);
            // With R = 2 and y0 = 100 this loads rows 98 to 102, and each later row needs one
            // more. Row 103 goes to slot 103 % 5 = 3 and overwrites row 98, which has just left
            // the disc.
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
    // Points at column 0 of disc row i, with i = m_R being the centre row. Indices from -m_R to
    // m_width + m_R - 1 are valid thanks to the padding, so the filters need no edge tests.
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
            // p[j] is the sum of the j padded values before position j, so the leading zero lets a
            // span starting at the left edge use the same difference as the others.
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
            // The minimum is found as the negated maximum of the negated values, so the sign has
            // to be turned back here.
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
            // The extremes must be ready first, because discMedians compares against them. They
            // stay multiplied by the sign, as that comparison expects.
            discExtreme(m_extreme.data());
            discMedians(y, true);
            break;
        }
    }

    // Largest sign * value over the disc around every pixel of the row.
    void discExtreme(float* out)
    {
        const float sign = m_pass.sign;
        // Starts at the left padding, because the horizontal step below needs column values up to
        // m_R places outside the row.
        const float* centre = line(m_R) - m_R;
        float* column = m_column.data();
        for (int j = 0; j < m_lineLength; ++j)
            column[j] = sign * centre[j];
        int reached = 0; // disc rows |dy| <= reached are in `column`
        bool first = true;
        // Each rectangle contains the rows of the one before, so the column extremes only grow and
        // no disc row is read twice. The largest value over all the rectangles is the extreme over
        // the disc.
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
            // The row's sum over x - d to x + d is p[x + R + d + 1] - p[x + R - d]. With R = 2, d
            // = 1 and x = 0 that is p[4] - p[1], the padded values 1 to 3, which are columns -1 to
            // 1.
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
            // Population variance from the two sums. Five pixels 100, 0, 0, 0, 0 give (10000 -
            // 10000 / 5) / 5 = 1600. For integer images the cap is the largest pixel value of the
            // pass's input, so with a maximum of 100 the result becomes 100.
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
        // Every disc row has an odd width and the number of rows is odd, so m_N is odd and this
        // rank is the exact middle: 4 for 9 pixels.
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
            // Reorders the buffer, which does no harm because it is gathered afresh for each
            // pixel.
            std::nth_element(m_medianBuffer.begin(), m_medianBuffer.begin() + half, m_medianBuffer.end());
            return m_medianBuffer[static_cast<size_t>(half)];
        };
        (void)y;
        const float sign = m_pass.sign;
        for (int x = 0; x < m_width; ++x)
        {
            if (m_histogram)
            {
                // The whole disc is counted only at the first pixel. Each later step drops the
                // pixel that leaves on the left of every disc row and adds the one that enters on
                // the right. This has to happen even where no median is asked for, since the next
                // step builds on it.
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
            // A pixel is replaced only if the median differs from it by more than the threshold in
            // the direction of the sign. With sign 1, threshold 50 and value 10 the limit is 60: a
            // median of 80 replaces it, one of 60 does not.
            const float limit = static_cast<float>(sign * v + m_pass.threshold);
            // The median can't exceed the disc's extreme, so when even the extreme is within the
            // limit the costly median search is skipped.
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
            // Takes out exactly the disc of the last column, which is what the histogram still
            // holds. A leftover count would shift the ranks of the following rows.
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
            // Adding 0.5 and truncating rounds halves up, so 2.5 becomes 3. saturate_cast alone
            // would round halves to the even neighbour and give 2.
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
    // Near the edges several entries name the same slot: with R = 2 and y = 0 the disc rows map to
    // image rows 0, 0, 0, 1, 2.
    std::vector<int> m_line; // cache slot of each disc row for the current output row
    std::vector<float> m_outRow;
    std::vector<double> m_prefix, m_prefixSq, m_acc, m_accSq;
    std::vector<std::pair<int, int>> m_runs; // (last |dy| of the rectangle, its half width)
    // m_column holds the vertical extremes including the padding, m_extreme the signed disc
    // extremes for outliers, and m_span one further rectangle before it is merged. m_g and m_h are
    // scratch space kept to avoid allocating for every row.
    std::vector<float> m_column, m_extreme, m_span, m_g, m_h;
    std::vector<float> m_medianBuffer;
    std::unique_ptr<SlidingHistogram> m_histogram;
};
} // namespace

// Builds the disc as a left and right extent per row, from top to bottom, followed by the pixel
// count and the row radius. Radius 2 gives half widths 1, 2, 2, 2, 1 and 21 pixels. Even radius 0
// gives a five-pixel cross, so the row radius is at least 1.
std::vector<int> ovRankFilter::makeKernel(double radius)
{
    // Without these steps radius 1.5 would give the same 9 pixels as radius 1, and 2.5 the same 21
    // as radius 2. Raised to 1.75 and 2.85 they give 13 and 29 pixels.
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
        // R * R never exceeds r2, so the root is never taken of a negative number. The small
        // addend guards the truncation when the root is a whole number.
        const int dx = dy == 0 ? R : static_cast<int>(std::sqrt(r2 - dy * dy + 1e-10));
        kernel[2 * (dy + R)] = -dx;
        kernel[2 * (dy + R) + 1] = dx;
        n += 2 * dx + 1;
    }
    kernel[2 * H] = n;
    kernel[2 * H + 1] = R;
    return kernel;
}

// Returns false before touching the image when the format, radius or filter type is not supported.
// Otherwise the caller's pixels are overwritten with the result.
bool ovRankFilter::rank(cv::Mat& image, double radius, int filterType, int whichOutliers, float threshold)
{
    if (image.empty() || image.dims != 2 || image.channels() != 1)
        return false;
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F)
        return false;
    // The sign of the radius does not matter, since makeKernel squares it.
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
    // The order of the two passes is the filter: minimum first removes bright spots smaller than
    // the disc, while maximum first, as in Close, removes dark ones. The second pass works on the
    // result of the first.
    case Open:
        filterPass(image, kernel, Minimum, -1.0f);
        filterPass(image, kernel, Maximum, 1.0f);
        break;
    case Close:
        filterPass(image, kernel, Maximum, 1.0f);
        filterPass(image, kernel, Minimum, -1.0f);
        break;
    case Outliers:
        // 1 selects sign 1, which replaces pixels darker than their median; any other value
        // replaces brighter ones.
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
    RankBand::Pass pass;
    pass.filterType = filterType;
    pass.sign = sign;
    pass.threshold = m_threshold;
    pass.kernel = &kernel;
    // Float images keep the FLT_MAX default of the cap.
    if (image.depth() != CV_32F)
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
    const int R = kernel.back();
    // Each band has to load up to 2R rows beyond its own, so very thin bands would spend their
    // time on reloading. 1000 rows with R = 5 allow 1000 / 32 = 31 bands, if the thread limit
    // permits.
    const int minBand = std::max(32, 2 * R);
    const int bands = std::max(1, std::min(image.rows / minBand, 4 * std::max(1, cv::getNumThreads())));
    const int rows = image.rows;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& r) {
        RankBand band(pass);
        // The end of band b is computed like the start of band b + 1, so the bands cover every row
        // once without gaps. The product is formed in 64 bits so that it can't overflow an int.
        for (int b = r.start; b < r.end; ++b)
            band.run(static_cast<int>(static_cast<long long>(rows) * b / bands),
                     static_cast<int>(static_cast<long long>(rows) * (b + 1) / bands));
    });
    out.copyTo(image);
}
