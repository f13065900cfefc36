// Measuring one pin's window of a ball grid array: the mean grey of its background, the
// search for its ball, the ball's outline, fitted circle and histogram of grey values.

#include "board/pintools/imaging/ovb_BGA_Judgement.h"
#include "board/pintools/imaging/ovb_BGA_Judgement_p.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {
// The outline of the blob of the largest area in a window (the first of equal areas).
bool largestBall(const cv::Mat& window, std::vector<cv::Point>& ball)
{
    std::vector<ovbBallOutline> outlines;
    if (!ovbBallOutlines(window, 255, outlines))
        return false;
    const int index = ovbLargestOutline(outlines);
    if (index < 0)
        return false;
    ball = std::move(outlines[static_cast<size_t>(index)].outerContour);
    return true;
}

// Sum and count of the grey values below `threshold` of a window's background (255 in the
// segmentation). Sixteen pixels at a time: the taken grey values and the taken marks are summed
// by absolute differences against zero, the rest of a row one by one.
void backgroundSum(const cv::Mat& seg, const cv::Mat& raw, const cv::Rect& win, int threshold, long long& sum,
                   int& count)
{
    sum = 0;
    count = 0;
    if (threshold <= 0)
        return;
    const uchar limit = static_cast<uchar>(std::min(threshold, 256) - 1); // raw < T  <=>  raw <= T - 1
#if defined(__SSE2__)
    const __m128i white = _mm_set1_epi8(static_cast<char>(255));
    const __m128i limits = _mm_set1_epi8(static_cast<char>(limit));
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes16 = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i sums = zero, counts = zero; // two 64-bit lanes each
#endif
    for (int y = win.y; y < win.y + win.height; ++y)
    {
        const uchar* s = seg.ptr<uchar>(y) + win.x;
        const uchar* g = raw.ptr<uchar>(y) + win.x;
        int x = 0;
#if defined(__SSE2__)
        // The window's rows lie a region row apart, too far for the processor to fetch them
        // ahead by itself: the row a few below is asked for now.
        if (y + 6 < win.y + win.height)
        {
            const size_t ahead = 6 * seg.step[0];
            const size_t aheadRaw = 6 * raw.step[0];
            _mm_prefetch(reinterpret_cast<const char*>(s) + ahead, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(s) + ahead + win.width - 1, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(g) + aheadRaw, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(g) + aheadRaw + win.width - 1, _MM_HINT_T0);
        }
        for (; x + 16 <= win.width; x += 16)
        {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i gv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + x));
            // g <= limit  <=>  max(g, limit) == limit
            const __m128i take =
                _mm_and_si128(_mm_cmpeq_epi8(sv, white), _mm_cmpeq_epi8(_mm_max_epu8(gv, limits), limits));
            sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(gv, take), zero));
            counts = _mm_add_epi64(counts, _mm_sad_epu8(_mm_and_si128(take, ones), zero));
        }
        if (x < win.width && win.width >= 16)
        {
            // The row's last sixteen pixels, of which those not summed yet.
            const int rest = win.width - x;
            const int last = win.width - 16;
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + last));
            const __m128i gv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + last));
            const __m128i fresh = _mm_cmpgt_epi8(lanes16, _mm_set1_epi8(static_cast<char>(15 - rest)));
            const __m128i take = _mm_and_si128(
                fresh, _mm_and_si128(_mm_cmpeq_epi8(sv, white), _mm_cmpeq_epi8(_mm_max_epu8(gv, limits), limits)));
            sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(gv, take), zero));
            counts = _mm_add_epi64(counts, _mm_sad_epu8(_mm_and_si128(take, ones), zero));
            x = win.width;
        }
#endif
        unsigned rowSum = 0, rowCount = 0;
        for (; x < win.width; ++x)
        {
            const uchar take = static_cast<uchar>(-(s[x] == 255) & -(g[x] <= limit)); // 0 or 255
            rowSum += static_cast<unsigned>(g[x] & take);
            rowCount += static_cast<unsigned>(take & 1);
        }
        sum += rowSum;
        count += static_cast<int>(rowCount);
    }
#if defined(__SSE2__)
    alignas(16) long long lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
    sum += lanes[0] + lanes[1];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    count += static_cast<int>(lanes[0] + lanes[1]);
#endif
}
} // namespace

namespace ovbBGAInternal {
// The outline of a window's ball through the blobs of the whole segmented region labelled
// once; `runs` receives the window's foreground runs in region coordinates. Safe on several
// threads at once, each with its own `scratch`.
bool findBall(ovbRoiBlobs& blobs, const cv::Mat& segmented, const cv::Rect& win, std::vector<cv::Point>& ball,
              std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch)
{
    switch (blobs.find(win, ball, runs, scratch))
    {
    case ovbWindowBlobs::None:
    case ovbWindowBlobs::Refused:
        return false;
    case ovbWindowBlobs::One:
        return true;
    case ovbWindowBlobs::Several:
        break;
    }
    return largestBall(segmented(win), ball);
}

bool findBallBox(ovbRoiBlobs& blobs, const cv::Mat& segmented, const cv::Rect& win, cv::Rect& box, size_t& points,
                 std::vector<cv::Point>& ball, std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch)
{
    if (blobs.findWhole(win, box, points, scratch))
        return true;
    if (!findBall(blobs, segmented, win, ball, runs, scratch))
        return false;
    points = ball.size();
    box = ball.empty() ? cv::Rect() : cv::boundingRect(ball);
    return true;
}

bool touchesBorder(const cv::Mat& window)
{
    if (window.empty())
        return false;
    const int last = window.rows - 1;
    for (int x = 0; x < window.cols; ++x)
        if (window.at<uchar>(0, x) == 0 || window.at<uchar>(last, x) == 0)
            return true;
    for (int y = 0; y < window.rows; ++y)
        if (window.at<uchar>(y, 0) == 0 || window.at<uchar>(y, window.cols - 1) == 0)
            return true;
    return false;
}

void measurePin(PinMeasure& pm, const cv::Mat& seg, const cv::Mat& raw, const ovbRectF& R, const cv::Rect& win, int T,
                int shape, ovbRoiBlobs& roiBlobs, ovbWindowScratch& scratch, std::vector<ovbWindowScratch::Run>& runs)
{
    pm.win = win;
    std::fill(std::begin(pm.hist), std::end(pm.hist), 0u);
    if (win.empty())
    {
        pm.ball = ovbBallSearch::NoWindow;
        return;
    }
    // Mean grey of the window's background pixels darker than T, summed and scaled as cv::mean
    // does (by the reciprocal of the count) so that the value stays the same.
    long long sum = 0;
    int count = 0;
    backgroundSum(seg, raw, win, T, sum, count);
    pm.background = count > 0 ? static_cast<double>(sum) * (1.0 / count) : 0.0;

    if (!findBall(roiBlobs, seg, win, pm.points, runs, scratch) || pm.points.empty())
    {
        pm.ball = ovbBallSearch::NoObject;
        return;
    }
    if (pm.points.size() < 6)
    {
        pm.ball = ovbBallSearch::TooFewPoints;
        return;
    }
    pm.ball = ovbBallSearch::Found;
    pm.contourOffset = cv::Point2d(std::ceil(R.x) + win.x - 0.5, std::ceil(R.y) + win.y - 0.5);
    if (shape == 0)
    {
        const cv::RotatedRect e = cv::fitEllipse(pm.points);
        const double q = e.size.width / e.size.height;
        if (q > 0.5 && q < 2.0)
        {
            pm.hasCircle = true;
            pm.circleX = e.center.x + pm.contourOffset.x;
            pm.circleY = e.center.y + pm.contourOffset.y;
            pm.circleR = (e.size.width + e.size.height) * 0.25;
        }
    }
    pm.touchesBorder = touchesBorder(seg(win));
    // The ball pixels (0) lie in the runs of pixels other than 255 that the search of this
    // window has just collected (region coordinates); only those are visited. Four histograms
    // taking the columns in turn, so that neighbours of equal grey do not wait on each other.
    unsigned* hist = pm.hist;
    unsigned more[3][256] = {};
    for (const ovbWindowScratch::Run& run : runs)
    {
        const uchar* s = seg.ptr<uchar>(run.row);
        const uchar* g = raw.ptr<uchar>(run.row);
        int x = run.begin;
        for (; x + 3 <= run.end; x += 4)
        {
            hist[g[x]] += static_cast<unsigned>(s[x] == 0);
            more[0][g[x + 1]] += static_cast<unsigned>(s[x + 1] == 0);
            more[1][g[x + 2]] += static_cast<unsigned>(s[x + 2] == 0);
            more[2][g[x + 3]] += static_cast<unsigned>(s[x + 3] == 0);
        }
        for (; x <= run.end; ++x)
            hist[g[x]] += static_cast<unsigned>(s[x] == 0);
    }
    for (int g = 0; g < 256; ++g)
        hist[g] += more[0][g] + more[1][g] + more[2][g];
}
} // namespace ovbBGAInternal
