#include "board/pintools/imaging/ovb_BGA_Judgement.h"

#include "board/engine/imaging/ovGreyTransforms.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovMaximaFinder.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {
// Coordinates and sizes beyond this are no pixel positions: only a damaged file holds them,
// and they would overflow the conversions to whole pixels.
constexpr double CoordinateLimit = 1.0e8;

// cv::mean of an 8-bit single-channel image: its sum is a whole number, exact in any order,
// scaled by the reciprocal of the count as cv::mean scales it. Rows are summed in place, so a
// view into the image needs no copy.
double greyMean(const cv::Mat& grey)
{
    unsigned long long sum = 0;
    for (int y = 0; y < grey.rows; ++y)
    {
        const uchar* row = grey.ptr<uchar>(y);
        unsigned rowSum = 0; // at most 255 per pixel: fits for rows below sixteen million pixels
        for (int x = 0; x < grey.cols; ++x)
            rowSum += row[x];
        sum += rowSum;
    }
    const double count = static_cast<double>(grey.total());
    return count > 0 ? static_cast<double>(sum) * (1.0 / count) : 0.0;
}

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

// Centre of the box of an outline's points truncated toward zero.
bool truncatedBoxCentre(const ovbOutline& outline, cv::Point& centre)
{
    if (outline.empty())
        return false;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const cv::Point2d& p : outline)
    {
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    centre = cv::Point(x0 + (x1 - x0 + 1) / 2, y0 + (y1 - y0 + 1) / 2);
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

// Sum and count of the grey values below `threshold` of a window's background (255 in the
// segmentation). Branch-free over each row, so that the compiler runs it on vectors.
void backgroundSum(const cv::Mat& seg, const cv::Mat& raw, const cv::Rect& win, int threshold, long long& sum,
                   int& count)
{
    sum = 0;
    count = 0;
    if (threshold <= 0)
        return;
    const uchar limit = static_cast<uchar>(std::min(threshold, 256) - 1); // raw < T  <=>  raw <= T - 1
    for (int y = win.y; y < win.y + win.height; ++y)
    {
        const uchar* s = seg.ptr<uchar>(y) + win.x;
        const uchar* g = raw.ptr<uchar>(y) + win.x;
        unsigned rowSum = 0, rowCount = 0;
        for (int x = 0; x < win.width; ++x)
        {
            const uchar take = static_cast<uchar>(-(s[x] == 255) & -(g[x] <= limit)); // 0 or 255
            rowSum += static_cast<unsigned>(g[x] & take);
            rowCount += static_cast<unsigned>(take & 1);
        }
        sum += rowSum;
        count += static_cast<int>(rowCount);
    }
}

// Everything measured of one pin's window before anything is judged.
struct PinMeasure
{
    cv::Rect win;
    double background = 0.0; // mean grey of the window's background below the threshold
    ovbBallSearch ball = ovbBallSearch::NoWindow;
    std::vector<cv::Point> points; // the ball's outline, window coordinates
    cv::Point2d contourOffset;
    bool hasCircle = false;
    double circleX = 0.0, circleY = 0.0, circleR = 0.0;
    bool touchesBorder = false;
    unsigned hist[256]; // grey values of the ball's pixels
};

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
    // window has just collected (region coordinates); only those are visited. Two histograms,
    // even and odd columns, so that neighbours of equal grey do not wait on each other.
    unsigned* hist = pm.hist;
    unsigned hist2[256] = {};
    for (const ovbWindowScratch::Run& run : runs)
    {
        const uchar* s = seg.ptr<uchar>(run.row);
        const uchar* g = raw.ptr<uchar>(run.row);
        int x = run.begin;
        for (; x < run.end; x += 2)
        {
            hist[g[x]] += static_cast<unsigned>(s[x] == 0);
            hist2[g[x + 1]] += static_cast<unsigned>(s[x + 1] == 0);
        }
        if (x == run.end)
            hist[g[x]] += static_cast<unsigned>(s[x] == 0);
    }
    for (int g = 0; g < 256; ++g)
        hist[g] += hist2[g];
}

// What the short check needs of a pin, taken before the loop so that the body only reads.
struct ShortPin
{
    bool check = false;
    const ovbOutline* reference = nullptr;
    ovbRectF referenceRect;
};

// Pins ordered by the left edge of their reference rectangle, so that a blob looks only at the
// pins whose rectangle can lie inside its neighbourhood. Pins whose edge is no number are
// looked at by every blob, as the rectangle tests decide for them.
struct PinIndex
{
    std::vector<double> lefts;
    std::vector<int> order;
    std::vector<int> odd;

    explicit PinIndex(const std::vector<ShortPin>& pins)
    {
        for (int p = 0; p < static_cast<int>(pins.size()); ++p)
        {
            const ShortPin& pin = pins[static_cast<size_t>(p)];
            if (!pin.check || pin.referenceRect.isEmpty())
                continue;
            if (std::isfinite(pin.referenceRect.left()) && std::isfinite(pin.referenceRect.width))
                order.push_back(p);
            else
                odd.push_back(p);
        }
        std::stable_sort(order.begin(), order.end(), [&pins](int a, int b) {
            return pins[static_cast<size_t>(a)].referenceRect.left() <
                   pins[static_cast<size_t>(b)].referenceRect.left();
        });
        lefts.reserve(order.size());
        for (int p : order)
            lefts.push_back(pins[static_cast<size_t>(p)].referenceRect.left());
    }
};

// One blob per index: each range writes only the findings of its own blobs, and the caller
// merges them in blob order, so the result does not depend on how the blobs are split.
class parallelShortInspectionBody : public cv::ParallelLoopBody
{
public:
    parallelShortInspectionBody(const std::vector<ShortPin>& pins, const PinIndex& index, const cv::Mat& segmented,
                                const std::vector<ovbRunComponent>& blobs, cv::Point2d origin, cv::Point2d shift,
                                std::vector<ovbBGAShort>& findings)
        : m_pins(pins), m_index(index), m_segmented(segmented), m_blobs(blobs), m_origin(origin), m_shift(shift),
          m_findings(findings)
    {}

    void operator()(const cv::Range& range) const override
    {
        std::vector<int> candidates;
        for (int i = range.start; i < range.end; ++i)
            inspectBlob(i, candidates);
    }

private:
    void inspectBlob(int index, std::vector<int>& candidates) const
    {
        const ovbRunComponent& blob = m_blobs[static_cast<size_t>(index)];
        const double ox = m_origin.x;
        const double oy = m_origin.y;
        const cv::Rect b = blob.box;
        // The balls lie shifted by the global offset; they are compared at template positions.
        const ovbRectF box = ovbRectF(b.x + ox, b.y + oy, b.width, b.height).translated(m_shift.x, m_shift.y);
        const ovbRectF near =
            ovbRectF(b.x - 2.0 * b.width + ox, b.y - 2.0 * b.height + oy, 5.0 * b.width, 5.0 * b.height)
                .translated(m_shift.x, m_shift.y);

        // A pin inside near has its left edge between near's left and right edges.
        candidates.clear();
        auto consider = [&](int p) {
            const ShortPin& pin = m_pins[static_cast<size_t>(p)];
            if (near.contains(pin.referenceRect) && box.intersects(pin.referenceRect))
                candidates.push_back(p);
        };
        const auto first = std::lower_bound(m_index.lefts.begin(), m_index.lefts.end(), near.left());
        for (auto it = first; it != m_index.lefts.end() && *it <= near.right(); ++it)
            consider(m_index.order[static_cast<size_t>(it - m_index.lefts.begin())]);
        for (int p : m_index.odd)
            consider(p);
        if (candidates.size() < 2)
            return;
        std::sort(candidates.begin(), candidates.end());

        // Only a blob near two pins needs its outline and area: the blobs of the box alone
        // give them, the blob being the one that starts at its first pixel.
        std::vector<ovbBallOutline> outlines;
        if (!ovbBallOutlines(m_segmented(b), 255, outlines))
            return;
        const cv::Point start = blob.firstPixel - b.tl();
        const ovbBallOutline* own = nullptr;
        for (const ovbBallOutline& o : outlines)
            if (o.firstPixel == start)
                own = &o;
        if (!own || own->area < 25.0)
            return;
        ovbOutline outline;
        ovbOutline atTemplate;
        outline.reserve(own->outerContour.size());
        atTemplate.reserve(own->outerContour.size());
        for (const cv::Point& p : own->outerContour)
        {
            const cv::Point2d q((p.x + b.x) + ox, (p.y + b.y) + oy);
            outline.push_back(q);
            atTemplate.emplace_back(q.x + m_shift.x, q.y + m_shift.y);
        }

        std::vector<int> touching;
        for (int p : candidates)
            if (ovbOutlinesOverlap(*m_pins[static_cast<size_t>(p)].reference, atTemplate))
                touching.push_back(p);
        if (touching.size() < 2)
            return;
        ovbBGAShort& finding = m_findings[static_cast<size_t>(index)];
        finding.pins = touching;
        finding.outline = std::move(outline);
    }

    const std::vector<ShortPin>& m_pins;
    const PinIndex& m_index;
    const cv::Mat& m_segmented;
    const std::vector<ovbRunComponent>& m_blobs;
    cv::Point2d m_origin;
    cv::Point2d m_shift;
    std::vector<ovbBGAShort>& m_findings;
};

// The short check over the pins with the given reference outlines.
std::vector<ovbBGAShort> findShorts(const cv::Mat& segmented, const std::vector<ovbRunComponent>& blobs,
                                    const ovbRectF& region, const cv::Point& offset, const std::vector<ovbBGAPin>& pins,
                                    const std::vector<const ovbOutline*>& references, int threads)
{
    std::vector<ShortPin> shortPins(pins.size());
    for (size_t p = 0; p < pins.size(); ++p)
    {
        shortPins[p].check = pins[p].checkShort;
        shortPins[p].reference = references[p];
        shortPins[p].referenceRect = ovbOutlineBox(*references[p]);
    }
    std::vector<ovbBGAShort> findings(blobs.size());
    const PinIndex index(shortPins);
    const parallelShortInspectionBody body(shortPins, index, segmented, blobs, cv::Point2d(region.x, region.y),
                                           cv::Point2d(offset.x, offset.y), findings);
    const int previous = cv::getNumThreads();
    if (threads > 0)
        cv::setNumThreads(threads);
    cv::parallel_for_(cv::Range(0, static_cast<int>(blobs.size())), body);
    if (threads > 0)
        cv::setNumThreads(previous);
    std::vector<ovbBGAShort> shorts;
    for (ovbBGAShort& finding : findings)
        if (finding.pins.size() >= 2)
            shorts.push_back(std::move(finding));
    return shorts;
}

// Stray solder balls in the raw region, marked black in `marks` (the segmented region).
// `current` are the outlines of the balls as this run leaves them.
void findSolderBalls(const cv::Mat& raw, cv::Mat& marks, const ovbBGAInput& input, const cv::Point& offset,
                     const std::vector<const ovbOutline*>& current, ovbBGAResult& result)
{
    const ovbBGAParameters& p = input.parameters;
    if (!p.inspectSolderBalls || raw.empty() || raw.type() != CV_8UC1)
        return;
    result.solderChecked = true;
    cv::Mat W = raw.clone();
    const ovbRectF& R = input.region;
    auto excluded = [&input](const cv::Point2d& point) {
        for (const ovbRectF& r : input.solderExclusions)
            if (r.contains(point))
                return true;
        return false;
    };
    // The balls lie shifted by the global offset from their pins.
    const double sx = -offset.x;
    const double sy = -offset.y;
    const bool canMark = !marks.empty() && marks.size() == W.size() && marks.type() == CV_8UC1;

    if (!p.solderByMaxima)
    {
        result.solderListed = true;
        phaSegmentSimple(W, 15, 0.12, 0.0, 0.0, 0.0, false);
        cv::bitwise_not(W, W);
        ovImagingDiagnostics::show("bga_solder", W);
        ovBlobResult blobs;
        blobs.build(W, 255);
        for (int i = 0; i < blobs.count(); ++i)
        {
            const ovBlob* blob = blobs.blob(i);
            const cv::Rect b = blob->boundingBox;
            const float hw = b.width * 0.5f;
            const float hh = b.height * 0.5f;
            const cv::Point2d c(b.x + hw, b.y + hh);
            if (blob->area == 0.0 || excluded(c))
                continue;
            const double size = blob->area + 8;
            // Specks cut by any side of the region are judged by none.
            if (!(b.x > 15 && b.y > 15 && b.x + b.width < W.cols - 15 && b.y + b.height < W.rows - 15))
                continue;
            const cv::Point2d imagePoint(b.x + R.x + hw, b.y + R.y + hh);
            bool onBall = false;
            for (const ovbBGAPin& pin : input.pins)
            {
                if (pin.box.translated(sx, sy).contains(imagePoint))
                {
                    onBall = true;
                    break;
                }
            }
            if (onBall)
                continue;
            cv::Mat M = cv::Mat::zeros(W.size(), W.type());
            blobs.fill(i, M, cv::Scalar(255));
            const double roundness = contourRoundness(ovbEngineRoutines::longestEdgeContour(M, 4));
            if (canMark)
                blobs.fill(i, marks, cv::Scalar(0));
            result.possibleSpecks.push_back({size, roundness});
            if (roundness > 0.7 && size >= p.solderBallMinSize)
            {
                result.matchedSpecks.push_back({size, roundness});
                result.flags |= ovbBGADefect::SolderBall;
                result.solderBallFound = true;
            }
        }
        return;
    }

    cv::Mat inverted;
    cv::bitwise_not(W, inverted);
    cv::Mat F;
    inverted.convertTo(F, CV_32F);
    if (p.maximaTolerance <= 5)
        return;
    ovMaximaFinder finder;
    const std::vector<cv::Point2f> maxima = finder.findMaxima(F.clone(), p.maximaTolerance);
    bool found = false;
    for (const cv::Point2f& m : maxima)
    {
        const cv::Point2d point(m.x, m.y);
        if (excluded(point))
            continue;
        // A maximum on a ball is the ball's darkest point, whatever shape the pins are drawn in.
        const cv::Point2d imagePoint(point.x + R.x, point.y + R.y);
        bool onBall = false;
        for (size_t i = 0; i < input.pins.size(); ++i)
        {
            if (input.pins[i].box.translated(sx, sy).contains(imagePoint) ||
                ovbOutlineContains(*current[i], imagePoint))
            {
                onBall = true;
                break;
            }
        }
        if (onBall)
            continue;
        found = true;
        if (!canMark)
            continue;
        const int i = static_cast<int>(m.x);
        const int j = static_cast<int>(m.y);
        const int offsets[9][2] = {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}};
        for (const auto& d : offsets)
        {
            const int x = i + d[0];
            const int y = j + d[1];
            if (x >= 0 && y >= 0 && x < marks.cols && y < marks.rows)
                marks.at<uchar>(y, x) = 0;
        }
    }
    if (found)
        result.flags |= ovbBGADefect::SolderBall;
}

std::string notUsable(const char* name, double value, int pin = -1)
{
    std::string text;
    if (pin >= 0)
        text = "pin " + std::to_string(pin) + ": ";
    return text + name + " " + ovImagingDiagnostics::number(value) + " cannot be used";
}

bool usableNumber(double value, double limit = CoordinateLimit)
{
    return std::isfinite(value) && std::abs(value) <= limit;
}

// Every coordinate a number within the limit, as the outlines of every ball are checked on
// every run: without its sign a double orders as its bit pattern, NaN above infinity above
// the limit, so adding (largest pattern - limit's pattern) carries into the top bit exactly
// for the values beyond. Whole-number steps the compiler runs on vectors.
bool usableOutline(const ovbOutline& outline)
{
    constexpr std::uint64_t magnitude = 0x7FFFFFFFFFFFFFFFull;
    std::uint64_t limitBits = 0;
    std::memcpy(&limitBits, &CoordinateLimit, sizeof limitBits);
    const std::uint64_t offset = magnitude - limitBits;
    const double* v = reinterpret_cast<const double*>(outline.data());
    const size_t n = 2 * outline.size();
    std::uint64_t beyond = 0;
    for (size_t i = 0; i < n; ++i)
    {
        std::uint64_t bits;
        std::memcpy(&bits, v + i, sizeof bits);
        beyond |= (bits & magnitude) + offset;
    }
    return (beyond >> 63) == 0;
}
} // namespace

cv::Mat ovbRefill(cv::Mat& buffer, const cv::Mat& source)
{
    const bool alone = !buffer.empty() && buffer.u && CV_XADD(&buffer.u->refcount, 0) == 1;
    if (alone && buffer.size() == source.size() && buffer.type() == source.type())
        source.copyTo(buffer);
    else
        buffer = source.clone();
    return buffer;
}

cv::Rect ovbBGAWindow(const ovbRectF& b, const ovbRectF& R, const cv::Point& offset, int roiCols, int roiRows)
{
    const int x0 = std::max(0, static_cast<int>(b.x - R.x - offset.x));
    const int y0 = std::max(0, static_cast<int>(b.y - R.y - offset.y));
    int w = static_cast<int>(b.width);
    int h = static_cast<int>(b.height);
    if (x0 + w >= R.width)
        w = static_cast<int>(R.width - x0 - 1.0);
    if (y0 + h >= R.height)
        h = static_cast<int>(R.height - y0 - 1.0);
    if (w < 1 || h < 1)
        return cv::Rect();
    // The region is cut with R truncated, which may be a pixel narrower than R.
    return cv::Rect(x0, y0, w, h) & cv::Rect(0, 0, roiCols, roiRows);
}

std::vector<ovbBGAShort> ovbFindShorts(const cv::Mat& segmented, const std::vector<ovbRunComponent>& blobs,
                                       const ovbRectF& region, const cv::Point& offset,
                                       const std::vector<ovbBGAPin>& pins, int threads)
{
    std::vector<const ovbOutline*> references;
    references.reserve(pins.size());
    for (const ovbBGAPin& pin : pins)
        references.push_back(&pin.reference);
    return findShorts(segmented, blobs, region, offset, pins, references, threads);
}

void ovbCheckOverhang(const std::vector<const ovbOutline*>& currentOutlines,
                      const std::vector<const ovbOutline*>& referenceOutlines, const ovbBGAParameters& p,
                      ovbBGAResult& result)
{
    if (!p.checkSideOverhang && !p.checkEndOverhang)
        return;
    std::vector<cv::Point> current, reference;
    for (const ovbOutline* outline : referenceOutlines)
        for (const cv::Point2d& q : *outline)
            reference.emplace_back(static_cast<int>(q.x), static_cast<int>(q.y));
    for (const ovbOutline* outline : currentOutlines)
        for (const cv::Point2d& q : *outline)
            current.emplace_back(static_cast<int>(q.x), static_cast<int>(q.y));
    const cv::Rect C = current.empty() ? cv::Rect() : cv::boundingRect(current);
    const cv::Rect T = reference.empty() ? cv::Rect() : cv::boundingRect(reference);
    const int dx = std::max(std::abs(T.x - C.x), std::abs((T.x + T.width) - (C.x + C.width)));
    const int dy = std::max(std::abs(T.y - C.y), std::abs((T.y + T.height) - (C.y + C.height)));
    const bool wide = T.width > T.height;
    if (p.checkSideOverhang)
    {
        result.sideOverhangMeasured = true;
        result.sideOverhang = wide ? dy : dx;
        if (result.sideOverhang > p.sideOverhang)
            result.flags |= ovbBGADefect::SideOverhang;
    }
    if (p.checkEndOverhang)
    {
        result.endOverhangMeasured = true;
        result.endOverhang = wide ? dx : dy;
        if (result.endOverhang > p.endOverhang)
            result.flags |= ovbBGADefect::EndOverhang;
    }
}

ovbBGAStatus ovbCheckBGARegion(const cv::Mat& region)
{
    if (region.empty() || region.type() != CV_8UC1)
        return ovbBGAStatus::NoRegion;
    const double mean = greyMean(region);
    if (mean < 10.0 || mean > 250.0)
        return ovbBGAStatus::RegionOutOfRange;
    return ovbBGAStatus::Ok;
}

std::string ovbCheckBGAParameters(const ovbBGAInput& input)
{
    const ovbBGAParameters& p = input.parameters;
    std::string message = p.segmentation.damage();
    if (!message.empty())
        return message;
    const ovbRectF& R = input.region;
    if (!usableNumber(R.x) || !usableNumber(R.y) || !usableNumber(R.width) || !usableNumber(R.height))
        return notUsable("region", !usableNumber(R.x)       ? R.x
                                   : !usableNumber(R.y)     ? R.y
                                   : !usableNumber(R.width) ? R.width
                                                            : R.height);
    if (p.checkVolumeSigma && !input.onTemplate && !std::isfinite(p.volumeSigma))
        return notUsable("VolumeSigma", p.volumeSigma);
    if (input.onTemplate && !std::isfinite(p.heightBase))
        return notUsable("HeightBase", p.heightBase);
    for (const ovbRectF& r : input.solderExclusions)
        if (!usableNumber(r.x) || !usableNumber(r.y) || !usableNumber(r.width) || !usableNumber(r.height))
            return notUsable("excluded rectangle", r.x);
    return std::string();
}

ovbBGAStatus ovbCheckBGAInput(const ovbBGAInput& input, std::string& message)
{
    message = ovbCheckBGAParameters(input);
    if (!message.empty())
        return ovbBGAStatus::DamagedParameter;
    for (const ovbBGAPin& pin : input.pins)
    {
        // Positions and the height reference become whole pixels and grey levels; limits and
        // references only need to be numbers.
        const struct
        {
            const char* name;
            double value;
            bool position;
        } values[] = {{"X", pin.box.x, true},
                      {"Y", pin.box.y, true},
                      {"W", pin.box.width, true},
                      {"H", pin.box.height, true},
                      {"SolderBKReference", pin.heightReference, true},
                      {"AreaMin", pin.areaMin, false},
                      {"AreaMax", pin.areaMax, false},
                      {"VolumeMin", pin.volumeMin, false},
                      {"VolumeMax", pin.volumeMax, false},
                      {"SolderHeightMin", pin.heightMin, false},
                      {"SolderHeightMax", pin.heightMax, false},
                      {"AreaSize1", pin.referenceArea, false},
                      {"AreaSize2", pin.baseArea, false},
                      {"VolumeSize1", pin.referenceVolume, false},
                      {"SolderHeight2", pin.baseHeight, false}};
        for (const auto& v : values)
        {
            if (v.position ? !usableNumber(v.value) : !std::isfinite(v.value))
            {
                message = notUsable(v.name, v.value, pin.id);
                return ovbBGAStatus::DamagedParameter;
            }
        }
        for (const ovbOutline* outline : {&pin.reference, &pin.current})
        {
            if (usableOutline(*outline))
                continue;
            for (const cv::Point2d& point : *outline)
            {
                if (!usableNumber(point.x) || !usableNumber(point.y))
                {
                    message = notUsable(outline == &pin.reference ? "Contour1" : "Contour0",
                                        usableNumber(point.x) ? point.y : point.x, pin.id);
                    return ovbBGAStatus::DamagedParameter;
                }
            }
        }
    }
    return ovbBGAStatus::Ok;
}

ovbBGAStatus ovbJudgeBGA(const cv::Mat& raw, cv::Mat& seg, const ovbBGAInput& input, ovbBGAResult& result)
{
    result = ovbBGAResult();
    if (raw.empty() || raw.type() != CV_8UC1 || seg.type() != CV_8UC1 || seg.size() != raw.size())
        return result.status = ovbBGAStatus::InvalidImage;
    if (ovbCheckBGAInput(input, result.message) != ovbBGAStatus::Ok)
        return result.status = ovbBGAStatus::DamagedParameter;
    const ovbRectF& R = input.region;
    if (R.width <= 0 || R.height <= 0)
        return result.status = ovbBGAStatus::NoRegion;
    const ovbBGAParameters& p = input.parameters;
    const bool onTemplate = input.onTemplate;

    // --- 1. segmentation
    ovbSegmentBalls(seg, p.segmentation);
    ovImagingDiagnostics::show("mat_roi", seg);

    const size_t P = input.pins.size();
    std::vector<cv::Point> refCentres(P);
    std::vector<char> hasRefCentre(P, 0);
    if (!onTemplate)
        for (size_t i = 0; i < P; ++i)
            hasRefCentre[i] = truncatedBoxCentre(input.pins[i].reference, refCentres[i]) ? 1 : 0;
    // Each ball is searched twice (offset and measurement): the region's blobs are labelled once.
    ovbRoiBlobs roiBlobs;
    roiBlobs.build(seg, 255);
    // Pins in fixed groups, so that every worker reuses its buffers over a group; the results
    // go to each pin's own slot and are combined in pin order, the same for any thread count.
    const double stripes = static_cast<double>(std::min<size_t>(P, 64));
    struct Worker
    {
        ovbWindowScratch scratch;
        std::vector<ovbWindowScratch::Run> runs;
        std::vector<cv::Point> ball;
    };

    // --- 2. global offset: only measured on an image; defects come from the measuring pass alone
    cv::Point offset = input.heldOffset;
    if (!onTemplate)
    {
        result.offsetMeasured = true;
        offset = cv::Point(0, 0);
        std::vector<cv::Point> deltas(P);
        std::vector<char> found(P, 0);
        // The found points are shifted by a half-integer and truncated toward zero, which keeps
        // their order, so the box of the shifted points is the shifted box of the ball.
        auto shifted = [](int v, double shift) { return static_cast<int>(v + shift); };
        cv::parallel_for_(
            cv::Range(0, static_cast<int>(P)),
            [&](const cv::Range& range) {
                Worker w;
                for (int j = range.start; j < range.end; ++j)
                {
                    const size_t i = static_cast<size_t>(j);
                    if (!hasRefCentre[i])
                        continue; // counted only with a reference centre
                    const cv::Rect win = ovbBGAWindow(input.pins[i].box, R, cv::Point(0, 0), seg.cols, seg.rows);
                    if (win.empty())
                        continue;
                    if (!findBall(roiBlobs, seg, win, w.ball, w.runs, w.scratch) || w.ball.size() < 6)
                        continue;
                    const cv::Rect b = cv::boundingRect(w.ball);
                    const double shiftX = win.x + std::ceil(R.x) - 0.5;
                    const double shiftY = win.y + std::ceil(R.y) - 0.5;
                    const int fx0 = shifted(b.x, shiftX), fx1 = shifted(b.x + b.width - 1, shiftX);
                    const int fy0 = shifted(b.y, shiftY), fy1 = shifted(b.y + b.height - 1, shiftY);
                    deltas[i] = refCentres[i] - cv::Point(fx0 + (fx1 - fx0 + 1) / 2, fy0 + (fy1 - fy0 + 1) / 2);
                    found[i] = 1;
                }
            },
            stripes);
        long long sx = 0, sy = 0;
        int n = 0;
        for (size_t i = 0; i < P; ++i)
        {
            if (!found[i])
                continue;
            sx += deltas[i].x;
            sy += deltas[i].y;
            ++n;
        }
        if (n > 0)
            offset = cv::Point(static_cast<int>(sx / n), static_cast<int>(sy / n));
        if (ovImagingDiagnostics::traceEnabled())
            ovImagingDiagnostics::trace("PINS_GLOBAL_OFFSET " + std::to_string(offset.x) + "," +
                                        std::to_string(offset.y));
    }
    result.offset = offset;

    // --- 3. background of each window and the search and measurement of its ball
    std::vector<PinMeasure> work(P);
    cv::parallel_for_(
        cv::Range(0, static_cast<int>(P)),
        [&](const cv::Range& range) {
            Worker w;
            for (int j = range.start; j < range.end; ++j)
            {
                const size_t i = static_cast<size_t>(j);
                measurePin(work[i], seg, raw, R, ovbBGAWindow(input.pins[i].box, R, offset, seg.cols, seg.rows),
                           p.backgroundLimit, p.pinShape, roiBlobs, w.scratch, w.runs);
            }
        },
        stripes);
    double backgroundTotal = 0.0;
    int valid = 0;
    for (const PinMeasure& m : work)
    {
        if (m.win.empty())
            continue;
        ++valid;
        backgroundTotal += m.background;
    }
    if (valid == 0)
    {
        result.flags |= ovbBGADefect::Missing;
        return result.status = ovbBGAStatus::NoWindow;
    }
    const double B = backgroundTotal / valid;
    ovImagingDiagnostics::show("mat_roi", seg);

    // --- 4. figures and checks of each ball, in pin order
    result.balls.resize(P);
    std::vector<float> volumeRatios(P, 0.0f);
    std::vector<int> meanHeights(P, 0);
    std::vector<double> volumes(P, 0.0);
    // The outlines as this run leaves them: the found ones replace the template's references
    // on a template and the last found ones on an image. Only the overhang, the short check of
    // a template and the maxima search for solder balls look at them.
    std::vector<ovbOutline> placed(P);
    const bool needPlaced = p.checkSideOverhang || p.checkEndOverhang || (onTemplate && p.inspectShorts) ||
                            (!onTemplate && p.inspectSolderBalls && p.solderByMaxima);
    double sumAreas = 0.0;
    double sumHeights = 0.0;

    for (size_t i = 0; i < P; ++i)
    {
        const ovbBGAPin& pin = input.pins[i];
        PinMeasure& pm = work[i];
        ovbBGABall& ball = result.balls[i];
        ball.search = pm.ball;
        auto fail = [&ball, &result](int flag, ovbBGARemark::Kind kind) -> ovbBGARemark& {
            ball.failed = true;
            ball.flags |= flag;
            result.flags |= flag;
            ball.remarks.push_back(ovbBGARemark());
            ball.remarks.back().kind = kind;
            return ball.remarks.back();
        };
        switch (pm.ball)
        {
        case ovbBallSearch::NoWindow:
            fail(ovbBGADefect::ShapeError, ovbBGARemark::BoundingError);
            continue;
        case ovbBallSearch::NoObject:
            fail(ovbBGADefect::Missing, ovbBGARemark::NoObject);
            continue;
        case ovbBallSearch::TooFewPoints:
            fail(ovbBGADefect::Missing, ovbBGARemark::NoObjectPoints).count = static_cast<int>(pm.points.size());
            continue;
        case ovbBallSearch::Found:
            break;
        }

        ball.outlineOffset = pm.contourOffset;
        ball.hasCircle = pm.hasCircle;
        ball.circleCentre = cv::Point2d(pm.circleX, pm.circleY);
        ball.circleRadius = pm.circleR;
        if (needPlaced)
        {
            placed[i].reserve(pm.points.size());
            for (const cv::Point& q : pm.points)
                placed[i].emplace_back(q.x + pm.contourOffset.x, q.y + pm.contourOffset.y);
        }
        ball.outline = std::move(pm.points);

        if (pin.checkBounding && pm.touchesBorder)
            fail(ovbBGADefect::ShapeError, ovbBGARemark::ShapeError);

        // Heights: depth of each ball pixel below the background level.
        const double G = p.heightReferenceMethod == 0 ? B : pm.background;
        const double reference = pin.heightReference;
        // The heights are a decreasing function of the grey value, so the histogram of the
        // ball's grey values gives their count, sum, median and highest value exactly.
        const unsigned* hist = pm.hist;
        auto heightOf = [G, reference](int grey) { return std::max(0, static_cast<int>(G - grey - reference)); };
        int a = 0;
        long long intSum = 0;
        int darkest = -1;
        for (int g = 0; g < 256; ++g)
        {
            if (hist[g] == 0)
                continue;
            if (darkest < 0)
                darkest = g;
            a += static_cast<int>(hist[g]);
            intSum += static_cast<long long>(hist[g]) * heightOf(g);
        }
        // Whole numbers well below 2^53: the sum in doubles is the integer sum.
        double V = static_cast<double>(intSum);
        const int m = a > 0 ? static_cast<int>(intSum / a) : 0;
        int H = 0;
        if (a > 0)
        {
            switch (p.heightMethod)
            {
            case 0: {
                // Element a/2 of the heights in ascending order: the brightest pixels first.
                const unsigned middle = static_cast<unsigned>(a / 2);
                unsigned seen = 0;
                for (int g = 255; g >= 0; --g)
                {
                    seen += hist[g];
                    if (seen > middle)
                    {
                        H = heightOf(g);
                        break;
                    }
                }
                break;
            }
            case 1:
                H = heightOf(darkest);
                break;
            case 2:
                H = m;
                break;
            default:
                H = 0;
                break;
            }
        }
        sumHeights += H;
        ball.height = H;
        meanHeights[i] = m;
        ball.measured = true;

        if (a == 0)
        {
            a = 1;
            fail(ovbBGADefect::Missing, ovbBGARemark::Missing);
        }
        if (V == 0.0)
        {
            V = 1.0;
            fail(ovbBGADefect::Missing, ovbBGARemark::Missing);
        }
        sumAreas += a;
        volumes[i] = V;
        ball.area = a;
        ball.volume = !onTemplate && pin.checkHeight ? double(m) * a : V;
        if (onTemplate)
            continue; // the template's own volume is its reference, set with the others further on

        if (p.inspectSize)
        {
            ball.remarks.push_back(ovbBGARemark());
            ball.remarks.back().kind = ovbBGARemark::Area;
            double value = a;
            if (p.useAreaRatio)
            {
                double base = pin.useBaseArea ? pin.baseArea : pin.referenceArea;
                if (base <= 0.0)
                    base = 100.0;
                value = static_cast<float>(a / base * 100.0);
            }
            if (pin.areaMin > value)
                fail(ovbBGADefect::LessLead, ovbBGARemark::LessLead);
            else if (value > pin.areaMax)
                fail(ovbBGADefect::OverLead, ovbBGARemark::OverLead);
        }
        if (p.inspectVolume)
        {
            ball.remarks.push_back(ovbBGARemark());
            ball.remarks.back().kind = ovbBGARemark::Volume;
            ball.remarks.back().value = ball.volume;
            if (p.useVolumeRatio)
            {
                double base = pin.referenceVolume;
                if (base <= 0.0)
                    base = 100.0;
                const float r = static_cast<float>(ball.volume / base * 100.0);
                volumeRatios[i] = r;
                ball.remarks.push_back(ovbBGARemark());
                ball.remarks.back().kind = ovbBGARemark::VolumeTarget;
                ball.remarks.back().value = pin.referenceVolume;
                if (pin.volumeMin > r)
                    fail(ovbBGADefect::LessLead, ovbBGARemark::LessLead);
                else if (r > pin.volumeMax)
                    fail(ovbBGADefect::OverLead, ovbBGARemark::OverLead);
            }
            else
            {
                const double value = ball.volume;
                if (pin.volumeMin > value)
                    fail(ovbBGADefect::LessLead, ovbBGARemark::VolumeBelowMin).value = pin.volumeMin;
                else if (value > pin.volumeMax)
                    fail(ovbBGADefect::OverLead, ovbBGARemark::VolumeAboveMax).value = pin.volumeMax;
            }
        }
        if (p.checkHeight)
        {
            const double h0 = H;
            const double h2 = pin.baseHeight;
            if (pin.heightMin > h0)
            {
                ovbBGARemark& r = fail(ovbBGADefect::LessLead, ovbBGARemark::HeightBelowMin);
                r.value = pin.heightMin;
                r.height = h0;
                r.target = h2;
            }
            else if (h0 > pin.heightMax)
            {
                ovbBGARemark& r = fail(ovbBGADefect::OverLead, ovbBGARemark::HeightAboveMax);
                r.value = pin.heightMax;
                r.height = h0;
                r.target = h2;
            }
            ball.logHeight = true;
            ball.targetHeight = h2;
        }
    }

    std::vector<const ovbOutline*> references(P), currents(P);
    for (size_t i = 0; i < P; ++i)
    {
        const bool found = result.balls[i].search == ovbBallSearch::Found;
        references[i] = onTemplate && found ? &placed[i] : &input.pins[i].reference;
        currents[i] = !onTemplate && found ? &placed[i] : &input.pins[i].current;
    }

    // --- 5. overhang of the whole array
    ovbCheckOverhang(currents, references, p, result);

    // --- 6. volume statistic over all balls
    if (!onTemplate && p.checkVolumeSigma && P > 0)
    {
        const cv::Mat ratios(1, static_cast<int>(P), CV_32F, volumeRatios.data());
        cv::Mat mask;
        ratios.convertTo(mask, CV_8U);
        cv::Scalar M, S;
        cv::meanStdDev(ratios, M, S, mask);
        for (size_t i = 0; i < P; ++i)
        {
            ovbBGABall& ball = result.balls[i];
            const double r = volumeRatios[i];
            if (mask.at<uchar>(0, static_cast<int>(i)) != 0 && M[0] != 0.0 && r / M[0] < 0.76 &&
                M[0] - p.volumeSigma * S[0] > r && !ball.failed)
            {
                // Not a failure of the ball's own checks: its status stays.
                ball.flags |= ovbBGADefect::LessLead;
                result.flags |= ovbBGADefect::LessLead;
                ball.remarks.push_back(ovbBGARemark());
                ball.remarks.back().kind = ovbBGARemark::VolumeStatistic;
            }
        }
        result.volumeStatistic = true;
        result.volumeMean = M[0];
        result.volumeDeviation = S[0];
    }

    // --- 7. reference values of a template
    if (onTemplate)
    {
        const double pins = static_cast<double>(std::max<size_t>(1, P));
        const double meanArea = sumAreas / pins;
        for (size_t i = 0; i < P && p.useAreaBase; ++i)
        {
            if (input.pins[i].baseArea != 0.0)
                continue;
            result.balls[i].receivesAreaBase = true;
            result.areaBaseSet = true;
            result.areaBase = meanArea;
        }
        if (p.averageHeightAsTarget)
        {
            result.heightTargetSet = true;
            result.heightTarget = sumHeights / pins;
        }
        for (size_t i = 0; i < P; ++i)
        {
            ovbBGABall& ball = result.balls[i];
            if (!ball.measured)
                continue;
            const ovbBGAPin& pin = input.pins[i];
            const double m = meanHeights[i];
            const double baseArea = ball.receivesAreaBase ? meanArea : pin.baseArea;
            const double Ab = baseArea != 0.0 ? baseArea : meanArea;
            const double Hb = pin.baseHeight != 0.0 ? pin.baseHeight : p.heightBase;
            double reference = volumes[i];
            if (pin.useBaseHeight)
                reference = pin.useBaseArea ? Hb * Ab : ball.area * Hb;
            else if (pin.checkHeight)
                reference = pin.useBaseArea ? Ab * m : ball.area * m;
            ball.hasReferenceVolume = true;
            ball.referenceVolume = reference;
        }
    }

    // --- 8. solder balls; they are marked in the segmentation, which the short check must
    // see unmarked
    const cv::Mat unmarked = p.inspectSolderBalls ? seg.clone() : seg;
    findSolderBalls(raw, seg, input, offset, currents, result);

    // --- 9. shorts, on the same segmentation of the same prepared region
    const auto started = std::chrono::steady_clock::now();
    if (p.inspectShorts)
    {
        result.shortsChecked = true;
        result.shorts = findShorts(unmarked, roiBlobs.components(), R, offset, input.pins, references, p.shortThreads);
        for (const ovbBGAShort& s : result.shorts)
            for (int pin : s.pins)
            {
                result.balls[static_cast<size_t>(pin)].inShort = true;
                result.balls[static_cast<size_t>(pin)].flags |= ovbBGADefect::Short;
            }
        if (!result.shorts.empty())
            result.flags |= ovbBGADefect::Short;
    }
    result.shortMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    return result.status;
}
