#include "board/pintools/imaging/ovb_BGA_Outlines.h"

#include "board/engine/imaging/ovSpreadWork.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Machines with AVX-512 compare a row's 64 columns at once (chosen when the program runs).
#if defined(__SSE2__) && defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define OV_BGA_AVX512 1
#include <immintrin.h>
#else
#define OV_BGA_AVX512 0
#endif

bool ovbBallOutlines(const cv::Mat& image, int background, std::vector<ovbBallOutline>& outlines)
{
    outlines.clear();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1)
        return false;
    try
    {
        const cv::Mat foreground = image != background;
        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        // Two levels: outer borders of the 8-connected objects and the borders of their holes.
        cv::findContours(foreground, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
        outlines.reserve(contours.size());
        for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        {
            if (hierarchy[i][3] >= 0)
                continue;
            ovbBallOutline b;
            b.area = cv::moments(contours[i], false).m00;
            for (int h = hierarchy[i][2]; h >= 0; h = hierarchy[h][0])
                b.area -= cv::moments(contours[h], false).m00;
            b.outerContour = std::move(contours[i]);
            b.boundingBox = cv::boundingRect(b.outerContour);
            b.firstPixel = *std::min_element(
                b.outerContour.begin(), b.outerContour.end(),
                [](const cv::Point& p, const cv::Point& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); });
            outlines.push_back(std::move(b));
        }
        std::sort(outlines.begin(), outlines.end(), [](const ovbBallOutline& a, const ovbBallOutline& b) {
            return a.firstPixel.y < b.firstPixel.y ||
                   (a.firstPixel.y == b.firstPixel.y && a.firstPixel.x < b.firstPixel.x);
        });
    }
    catch (const cv::Exception&)
    {
        outlines.clear();
        return false;
    }
    return true;
}

int ovbLargestOutline(const std::vector<ovbBallOutline>& outlines)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(outlines.size()); ++i)
        if (best < 0 || outlines[static_cast<size_t>(i)].area > outlines[static_cast<size_t>(best)].area)
            best = i;
    return best;
}

namespace {
int findRoot(std::vector<int>& parent, int i)
{
    while (parent[static_cast<size_t>(i)] != i)
    {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}

// Outer border of the blob in a 0/1 buffer with a zero frame, started at its raster-first
// pixel. This is the border following of cv::findContours for an outer border: the first
// neighbour is searched clockwise from the left, then each step searches counter-clockwise
// from the direction after the one it came from, and every visited pixel is written
// (no approximation). The tracing stops when it leaves the start pixel towards its first
// neighbour again.
void traceOuterBorder(const unsigned char* start, int step, cv::Point pt, std::vector<cv::Point>& contour)
{
    static const int codeX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int codeY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int deltas[16];
    for (int k = 0; k < 8; ++k)
    {
        deltas[k] = codeY[k] * step + codeX[k];
        deltas[k + 8] = deltas[k];
    }
    const unsigned char* i0 = start;
    int s = 4;
    const int first = 4;
    const unsigned char* i1 = nullptr;
    do
    {
        s = (s - 1) & 7;
        i1 = i0 + deltas[s];
    } while (*i1 == 0 && s != first);
    if (s == first) // a single pixel
    {
        contour.push_back(pt);
        return;
    }
    const unsigned char* i3 = i0;
    for (;;)
    {
        const unsigned char* i4 = i3;
        while (s < 15)
        {
            i4 = i3 + deltas[++s];
            if (*i4 != 0)
                break;
        }
        s &= 7;
        contour.push_back(pt);
        pt.x += codeX[s];
        pt.y += codeY[s];
        if (i4 == i0 && i3 == i1)
            break;
        i3 = i4;
        s = (s + 4) & 7;
    }
}

#if !defined(__SSE2__)
// Columns from x on that hold `value` (same) or do not (!same), eight at a time where it can.
inline int skipEqual(const uchar* row, int x, int cols, uchar value)
{
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    while (x + 8 <= cols)
    {
        std::uint64_t w;
        std::memcpy(&w, row + x, 8);
        if (w != pattern)
            break;
        x += 8;
    }
    while (x < cols && row[x] == value)
        ++x;
    return x;
}

inline int skipOther(const uchar* row, int x, int cols, uchar value)
{
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    while (x + 8 <= cols)
    {
        std::uint64_t w;
        std::memcpy(&w, row + x, 8);
        const std::uint64_t v = w ^ pattern; // a zero byte where the value is
        if (((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0)
            break;
        x += 8;
    }
    while (x < cols && row[x] != value)
        ++x;
    return x;
}
#endif

#if defined(__SSE2__)
// The foreground (pixels other than `bg`) of a row as bit masks of 64 columns each, bits past
// the row's end clear.
void foregroundMasksSse2(const uchar* row, int cols, uchar bg, std::uint64_t* masks)
{
    const __m128i bgv = _mm_set1_epi8(static_cast<char>(bg));
    for (int base = 0; base < cols; base += 64)
    {
        const int n = std::min(64, cols - base);
        std::uint64_t fg = 0;
        int c = 0;
        for (; c + 16 <= n; c += 16)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base + c));
            const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bgv)));
            fg |= static_cast<std::uint64_t>(~m & 0xFFFFu) << c;
        }
        if (c < n)
        {
            if (cols >= 16)
            {
                // The last sixteen columns of the row, of which the tail is the end.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + cols - 16));
                const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bgv)));
                const int skip = (base + c) - (cols - 16);
                fg |= (static_cast<std::uint64_t>(~m & 0xFFFFu) >> skip) << c;
            }
            else
            {
                for (; c < n; ++c)
                    if (row[base + c] != bg)
                        fg |= std::uint64_t(1) << c;
            }
        }
        masks[base / 64] = fg;
    }
}

#if OV_BGA_AVX512
// The same with one comparison per 64 columns; the masked load of the row's end reads nothing
// past it.
__attribute__((target("avx512f,avx512bw"))) void foregroundMasksAvx512(const uchar* row, int cols, uchar bg,
                                                                       std::uint64_t* masks)
{
    const __m512i bgv = _mm512_set1_epi8(static_cast<char>(bg));
    int base = 0;
    for (; base + 64 <= cols; base += 64)
        masks[base / 64] = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(row + base), bgv);
    if (base < cols)
    {
        const __mmask64 valid = ~std::uint64_t(0) >> (64 - (cols - base));
        masks[base / 64] = _mm512_mask_cmpneq_epi8_mask(valid, _mm512_maskz_loadu_epi8(valid, row + base), bgv);
    }
}
#endif

using ForegroundMasks = void (*)(const uchar*, int, uchar, std::uint64_t*);

ForegroundMasks chooseForegroundMasks()
{
#if OV_BGA_AVX512
    if (__builtin_cpu_supports("avx512bw"))
        return foregroundMasksAvx512;
#endif
    return foregroundMasksSse2;
}
#endif

// The runs of foreground of one row, in column order, handed to add(begin, end). `masks`
// holds a row's worth of 64-column words.
template <class Add> void rowRuns(const uchar* row, int cols, uchar bg, std::uint64_t* masks, const Add& add)
{
#if defined(__SSE2__)
    static const ForegroundMasks foregroundMasks = chooseForegroundMasks();
    // Sixty-four columns at a time as a bit mask of the foreground; runs are read off its
    // edges and may go on from one mask into the next.
    foregroundMasks(row, cols, bg, masks);
    int open = -1;
    for (int base = 0; base < cols; base += 64)
    {
        const int n = std::min(64, cols - base);
        const std::uint64_t fg = masks[base / 64];
        const std::uint64_t valid = n == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << n) - 1);
        int pos = 0;
        while (pos < n)
        {
            const std::uint64_t from = ~std::uint64_t(0) << pos;
            if (open >= 0)
            {
                const std::uint64_t zeros = ~fg & valid & from;
                if (!zeros)
                    break;
                const int e = __builtin_ctzll(zeros);
                add(open, base + e - 1);
                open = -1;
                pos = e;
            }
            else
            {
                const std::uint64_t ones = fg & from;
                if (!ones)
                    break;
                const int b = __builtin_ctzll(ones);
                open = base + b;
                pos = b;
            }
        }
    }
    if (open >= 0)
        add(open, cols - 1);
#else
    (void)masks;
    int x = 0;
    while (x < cols)
    {
        x = skipEqual(row, x, cols, bg);
        if (x >= cols)
            break;
        const int begin = x;
        x = skipOther(row, x, cols, bg);
        add(begin, x - 1);
    }
#endif
}

// Joins the runs of row y (from rowStart[y] up to `end`) with the runs of the row above that
// touch them (diagonal contact included); the later root goes under the earlier one.
void joinRow(int y, int end, const std::vector<ovbWindowScratch::Run>& runs, const std::vector<int>& rowStart,
             std::vector<int>& parent, int& components)
{
    // Two-pointer walk over this row's runs and the previous row's runs.
    int a = rowStart[static_cast<size_t>(y - 1)];
    const int aEnd = rowStart[static_cast<size_t>(y)];
    for (int b = aEnd; b < end; ++b)
    {
        const auto& cur = runs[static_cast<size_t>(b)];
        while (a < aEnd && runs[static_cast<size_t>(a)].end < cur.begin - 1)
            ++a;
        for (int j = a; j < aEnd && runs[static_cast<size_t>(j)].begin <= cur.end + 1; ++j)
        {
            const int ra = findRoot(parent, j);
            const int rb = findRoot(parent, b);
            if (ra != rb)
            {
                parent[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
                --components;
            }
        }
    }
}

// Runs of foreground per row, joined with the runs of the row above that touch them
// (diagonal contact included). The root of every blob is its first run in raster order.
// Returns the number of blobs.
int labelRuns(const cv::Mat& image, uchar bg, ovbWindowScratch& scratch)
{
    auto& runs = scratch.runs;
    auto& rowStart = scratch.rowStart;
    auto& parent = scratch.parent;
    runs.clear();
    rowStart.assign(static_cast<size_t>(image.rows) + 1, 0);
    parent.clear();
    int components = 0;
    const int cols = image.cols;
    scratch.masks.resize(static_cast<size_t>(cols + 63) / 64);
    std::uint64_t* masks = scratch.masks.data();
    for (int y = 0; y < image.rows; ++y)
    {
        rowStart[static_cast<size_t>(y)] = static_cast<int>(runs.size());
        rowRuns(image.ptr<uchar>(y), cols, bg, masks, [&](int begin, int end) {
            runs.push_back({y, begin, end});
            parent.push_back(static_cast<int>(runs.size()) - 1);
            ++components;
        });
        if (y > 0)
            joinRow(y, static_cast<int>(runs.size()), runs, rowStart, parent, components);
    }
    rowStart[static_cast<size_t>(image.rows)] = static_cast<int>(runs.size());
    return components;
}

// The same for a whole region: the runs of bands of rows are read side by side, then joined
// row by row in the same order as above, which gives the same roots.
int labelRunsInBands(const cv::Mat& image, uchar bg, ovbWindowScratch& scratch)
{
    constexpr int MinimumBand = 32;
    const int threads = cv::getNumThreads();
    if (threads < 2 || image.rows < 2 * MinimumBand)
        return labelRuns(image, bg, scratch);
    const int rows = image.rows;
    const int cols = image.cols;
    const int bands = std::min(2 * threads, rows / MinimumBand);
    std::vector<std::vector<ovbWindowScratch::Run>> found(static_cast<size_t>(bands));
    ovSpreadWork(bands, [&](const auto& take) {
        std::vector<std::uint64_t> masks(static_cast<size_t>(cols + 63) / 64);
        for (int band; (band = take()) >= 0;)
        {
            std::vector<ovbWindowScratch::Run>& out = found[static_cast<size_t>(band)];
            const int y0 = static_cast<int>(static_cast<long long>(rows) * band / bands);
            const int y1 = static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands);
            for (int y = y0; y < y1; ++y)
                rowRuns(image.ptr<uchar>(y), cols, bg, masks.data(), [&](int begin, int end) {
                    out.push_back({y, begin, end});
                });
        }
    });
    auto& runs = scratch.runs;
    auto& rowStart = scratch.rowStart;
    auto& parent = scratch.parent;
    runs.clear();
    for (const std::vector<ovbWindowScratch::Run>& band : found)
        runs.insert(runs.end(), band.begin(), band.end());
    const int count = static_cast<int>(runs.size());
    rowStart.assign(static_cast<size_t>(rows) + 1, 0);
    for (int r = 0, y = 0; y <= rows; ++y)
    {
        while (r < count && runs[static_cast<size_t>(r)].row < y)
            ++r;
        rowStart[static_cast<size_t>(y)] = r;
    }
    parent.resize(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        parent[static_cast<size_t>(r)] = r;
    int components = count;
    for (int y = 1; y < rows; ++y)
        joinRow(y, rowStart[static_cast<size_t>(y + 1)], runs, rowStart, parent, components);
    return components;
}
} // namespace

namespace {
// Outline of the one blob made of these runs (raster order): its box with a frame of
// background copied into a 0/1 buffer and traced from its first pixel.
void traceRuns(const ovbWindowScratch::Run* runs, size_t count, std::vector<unsigned char>& padded,
               std::vector<cv::Point>& contour)
{
    contour.clear();
    if (count == 0)
        return;
    int x0 = INT_MAX, x1 = INT_MIN;
    for (size_t i = 0; i < count; ++i)
    {
        x0 = std::min(x0, runs[i].begin);
        x1 = std::max(x1, runs[i].end);
    }
    const int y0 = runs[0].row;
    const int y1 = runs[count - 1].row;
    const int step = (x1 - x0 + 1) + 2;
    const int height = (y1 - y0 + 1) + 2;
    padded.assign(static_cast<size_t>(step) * static_cast<size_t>(height), 0);
    unsigned char* buffer = padded.data();
    for (size_t i = 0; i < count; ++i)
    {
        const auto& r = runs[i];
        unsigned char* row = buffer + static_cast<size_t>(r.row - y0 + 1) * static_cast<size_t>(step);
        std::fill(row + (r.begin - x0 + 1), row + (r.end - x0 + 2), static_cast<unsigned char>(1));
    }
    const unsigned char* start = buffer + static_cast<size_t>(step) + (runs[0].begin - x0 + 1);
    contour.reserve(static_cast<size_t>(2 * (step + height)));
    traceOuterBorder(start, step, cv::Point(runs[0].begin, runs[0].row), contour);
}
} // namespace

bool ovbRunComponents(const cv::Mat& image, int background, std::vector<ovbRunComponent>& components,
                      ovbWindowScratch& scratch)
{
    components.clear();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1 || background < 0 || background > 255)
        return false;
    labelRunsInBands(image, static_cast<uchar>(background), scratch);
    auto& parent = scratch.parent;
    std::vector<int>& index = scratch.componentOf;
    index.assign(scratch.runs.size(), -1);
    for (int r = 0; r < static_cast<int>(scratch.runs.size()); ++r)
    {
        const auto& run = scratch.runs[static_cast<size_t>(r)];
        const int root = findRoot(parent, r);
        // A root is its blob's first run, so its entry is set before any other run of the blob
        // is reached; the entries of the other runs are never read as roots and take the run's
        // own blob.
        const int c0 = index[static_cast<size_t>(root)];
        if (c0 < 0)
        {
            const int c = static_cast<int>(components.size());
            index[static_cast<size_t>(r)] = c;
            ovbRunComponent component;
            component.firstPixel = cv::Point(run.begin, run.row);
            component.box = cv::Rect(run.begin, run.row, run.end - run.begin + 1, 1);
            components.push_back(component);
            continue;
        }
        index[static_cast<size_t>(r)] = c0;
        cv::Rect& box = components[static_cast<size_t>(c0)].box;
        const int x0 = std::min(box.x, run.begin);
        const int x1 = std::max(box.x + box.width - 1, run.end);
        box.x = x0;
        box.width = x1 - x0 + 1;
        box.height = run.row - box.y + 1;
    }
    return true;
}

ovbWindowBlobs ovbSingleOutline(const cv::Mat& window, int background, std::vector<cv::Point>& contour,
                                ovbWindowScratch& scratch)
{
    contour.clear();
    if (window.empty())
        return ovbWindowBlobs::None;
    if (window.type() != CV_8UC1)
        return ovbWindowBlobs::Refused;
    if (background < 0 || background > 255)
    {
        // Every pixel differs from such a background: the window is one blob.
        // Rare enough to be left to the general path.
        return ovbWindowBlobs::Several;
    }
    const auto& runs = scratch.runs;
    const int components = labelRuns(window, static_cast<uchar>(background), scratch);
    if (components == 0)
        return ovbWindowBlobs::None;
    if (components > 1)
        return ovbWindowBlobs::Several;

    traceRuns(runs.data(), runs.size(), scratch.padded, contour);
    return ovbWindowBlobs::One;
}

bool ovbRoiBlobs::build(const cv::Mat& image, int background)
{
    m_image = cv::Mat();
    m_components.clear();
    if (!ovbRunComponents(image, background, m_components, m_scratch))
        return false;
    m_image = image;
    m_background = background;

    // The runs grouped by blob, each group in raster order.
    const auto& runs = m_scratch.runs;
    const size_t count = m_components.size();
    m_first.assign(count + 1, 0);
    for (size_t r = 0; r < runs.size(); ++r)
        ++m_first[static_cast<size_t>(m_scratch.componentOf[r]) + 1];
    for (size_t c = 0; c < count; ++c)
        m_first[c + 1] += m_first[c];
    m_runs.resize(runs.size());
    std::vector<int> fill(m_first.begin(), m_first.end() - 1);
    for (size_t r = 0; r < runs.size(); ++r)
        m_runs[static_cast<size_t>(fill[static_cast<size_t>(m_scratch.componentOf[r])]++)] = runs[r];
    m_contours.assign(count, {});
    m_traced.reset(new std::atomic<unsigned char>[count]);
    for (size_t c = 0; c < count; ++c)
        m_traced[c].store(0, std::memory_order_relaxed);

    // Blobs by the cells of a coarse grid their boxes overlap.
    m_gridCols = (image.cols + CellSize - 1) / CellSize;
    m_gridRows = (image.rows + CellSize - 1) / CellSize;
    m_cellFirst.assign(static_cast<size_t>(m_gridCols) * static_cast<size_t>(m_gridRows) + 1, 0);
    auto forCells = [this](const cv::Rect& box, auto&& visit) {
        for (int gy = box.y / CellSize; gy <= (box.y + box.height - 1) / CellSize; ++gy)
            for (int gx = box.x / CellSize; gx <= (box.x + box.width - 1) / CellSize; ++gx)
                visit(static_cast<size_t>(gy) * static_cast<size_t>(m_gridCols) + static_cast<size_t>(gx));
    };
    for (const ovbRunComponent& c : m_components)
        forCells(c.box, [this](size_t cell) { ++m_cellFirst[cell + 1]; });
    for (size_t i = 1; i < m_cellFirst.size(); ++i)
        m_cellFirst[i] += m_cellFirst[i - 1];
    m_cellBlobs.resize(static_cast<size_t>(m_cellFirst.back()));
    std::vector<int> next(m_cellFirst.begin(), m_cellFirst.end() - 1);
    for (int c = 0; c < static_cast<int>(count); ++c)
        forCells(m_components[static_cast<size_t>(c)].box,
                 [&](size_t cell) { m_cellBlobs[static_cast<size_t>(next[cell]++)] = c; });
    return true;
}

ovbWindowBlobs ovbRoiBlobs::find(const cv::Rect& window, std::vector<cv::Point>& contour,
                                 std::vector<ovbWindowScratch::Run>& runs)
{
    return find(window, contour, runs, m_windowScratch);
}

int ovbRoiBlobs::meeting(const cv::Rect& win, int& found) const
{
    // Only whether there are none, one or more counts, so a blob listed in several cells is
    // told apart from a second one by its index.
    found = -1;
    int meeting = 0;
    for (int gy = win.y / CellSize; gy <= (win.y + win.height - 1) / CellSize && meeting < 2; ++gy)
    {
        for (int gx = win.x / CellSize; gx <= (win.x + win.width - 1) / CellSize && meeting < 2; ++gx)
        {
            const size_t cell = static_cast<size_t>(gy) * static_cast<size_t>(m_gridCols) + static_cast<size_t>(gx);
            for (int i = m_cellFirst[cell]; i < m_cellFirst[cell + 1]; ++i)
            {
                const int c = m_cellBlobs[static_cast<size_t>(i)];
                if (c == found || (m_components[static_cast<size_t>(c)].box & win).empty())
                    continue;
                found = c;
                if (++meeting > 1)
                    break;
            }
        }
    }
    return meeting;
}

const std::vector<cv::Point>& ovbRoiBlobs::sharedOutline(size_t c, ovbWindowScratch& scratch,
                                                         std::vector<cv::Point>& own)
{
    const ovbWindowScratch::Run* blobRuns = m_runs.data() + m_first[c];
    const size_t runCount = static_cast<size_t>(m_first[c + 1] - m_first[c]);
    unsigned char state = m_traced[c].load(std::memory_order_acquire);
    if (state == 0 && m_traced[c].compare_exchange_strong(state, 1, std::memory_order_acq_rel))
    {
        traceRuns(blobRuns, runCount, scratch.padded, m_contours[c]);
        m_traced[c].store(2, std::memory_order_release);
        state = 2;
    }
    if (state == 2)
        return m_contours[c];
    // Another thread is tracing it right now: the same outline, traced here too.
    traceRuns(blobRuns, runCount, scratch.padded, own);
    return own;
}

bool ovbRoiBlobs::findWhole(const cv::Rect& window, cv::Rect& box, size_t& points, ovbWindowScratch& scratch)
{
    const cv::Rect win = window & cv::Rect(0, 0, m_image.cols, m_image.rows);
    if (m_image.empty() || win.empty())
        return false;
    int found = -1;
    if (meeting(win, found) != 1)
        return false;
    const cv::Rect blobBox = m_components[static_cast<size_t>(found)].box;
    if ((blobBox & win) != blobBox)
        return false;
    std::vector<cv::Point> own;
    const std::vector<cv::Point>& outline = sharedOutline(static_cast<size_t>(found), scratch, own);
    points = outline.size();
    box = cv::boundingRect(outline) - win.tl();
    return true;
}

ovbWindowBlobs ovbRoiBlobs::find(const cv::Rect& window, std::vector<cv::Point>& contour,
                                 std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch)
{
    contour.clear();
    runs.clear();
    const cv::Rect win = window & cv::Rect(0, 0, m_image.cols, m_image.rows);
    if (m_image.empty() || win.empty())
        return ovbWindowBlobs::None;
    // The blobs whose boxes meet the window.
    int found = -1;
    const int meets = meeting(win, found);
    if (meets == 0)
        return ovbWindowBlobs::None;
    const cv::Rect box = meets == 1 ? m_components[static_cast<size_t>(found)].box : cv::Rect();
    if (meets == 1 && (box & win) == box)
    {
        // The window holds this blob whole and nothing else: its outline is the blob's own.
        const size_t c = static_cast<size_t>(found);
        std::vector<cv::Point> own;
        const std::vector<cv::Point>& outline = sharedOutline(c, scratch, own);
        contour.resize(outline.size());
        const cv::Point shift = win.tl();
        for (size_t i = 0; i < outline.size(); ++i)
            contour[i] = outline[i] - shift;
        runs.assign(m_runs.data() + m_first[c], m_runs.data() + m_first[c + 1]);
        return ovbWindowBlobs::One;
    }
    // A blob cut by the window, or several: the window on its own decides.
    const ovbWindowBlobs kind = ovbSingleOutline(m_image(win), m_background, contour, scratch);
    runs = scratch.runs;
    for (auto& r : runs)
    {
        r.row += win.y;
        r.begin += win.x;
        r.end += win.x;
    }
    return kind;
}
