#include "board/pintools/imaging/ovLeadInspection.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovLocalSegmentation.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

const char* ovLeadStatusText(ovLeadStatus status)
{
    switch (status)
    {
    case ovLeadStatus::Ok:
        return "ok";
    case ovLeadStatus::BadImage:
        return "the image has no 8-bit grey pixels";
    case ovLeadStatus::BadRegion:
        return "the region lies outside the image or is 5 pixels or less wide or high";
    case ovLeadStatus::UniformRegion:
        return "the region is nearly black or white (mean grey outside 10 to 250)";
    case ovLeadStatus::BadParameter:
        return "a parameter lies outside its range";
    }
    return "unknown";
}

// The smoothing passes run interleaved: a pass needs only its predecessor's bins up to one place
// to the right, so several passes run at once, each two bins behind the one before, and their
// divisions overlap instead of waiting on one another. Every bin still gets the same sums in the
// same order; passes computed past the first two-peaked one are dropped.
int ovLeadMinimumThreshold(const long long* levels, int bins)
{
    if (levels == nullptr || bins < 3 || bins > 65536)
        return -1;
    constexpr int Ahead = 8, Lag = 2, MaximumPasses = 10000;
    const int n = bins, last = bins - 2;
    std::vector<double> state(static_cast<size_t>(n) * (Ahead + 1), 0.0);
    double* row[Ahead + 1];
    for (int q = 0; q <= Ahead; ++q)
        row[q] = state.data() + static_cast<size_t>(q) * n;
    for (int g = 0; g < 256 && g <= bins - 2; ++g)
        row[0][g] = static_cast<double>(levels[g]);
    auto firstMinimum = [n](const double* a) {
        for (int i = 1; i <= n - 2; ++i)
            if (a[i - 1] > a[i] && a[i + 1] >= a[i])
                return i;
        return -1;
    };
    if (isBimodal(row[0], n))
        return firstMinimum(row[0]);
    // From `inner` to `outer` every pass works on a bin away from both ends.
    const int inner = 2 + (Ahead - 1) * Lag, outer = last - 1;
    for (int passes = 0;;)
    {
        for (int t = 1; t <= last + (Ahead - 1) * Lag; ++t)
        {
            if (t >= inner && t <= outer)
            {
                for (int q = 1; q <= Ahead; ++q)
                {
                    const int i = t - (q - 1) * Lag;
                    const double* o = row[q - 1];
                    double* a = row[q];
                    a[i] = (a[i - 1] + o[i] + o[i + 1]) / 3;
                }
                continue;
            }
            for (int q = 1; q <= Ahead; ++q)
            {
                const int i = t - (q - 1) * Lag;
                if (i < 1 || i > last)
                    continue;
                const double* o = row[q - 1];
                double* a = row[q];
                // Bin 0 is smoothed after the others, so bin 1 still sees its old value.
                a[i] = ((i == 1 ? o[0] : a[i - 1]) + o[i] + o[i + 1]) / 3;
                if (i == 1)
                    a[0] = (o[0] + a[1]) / 3;
                if (i == last)
                    a[n - 1] = (a[n - 2] + o[n - 1]) / 3;
            }
        }
        for (int q = 1; q <= Ahead; ++q)
        {
            ++passes;
            if (isBimodal(row[q], n))
                return firstMinimum(row[q]);
            if (passes >= MaximumPasses)
                return -1;
        }
        std::copy(row[Ahead], row[Ahead] + n, row[0]);
    }
}

namespace {
using ovImagingDiagnostics::logLine;
using ovImagingDiagnostics::number;

// The blobs of a two-valued region: every 8-connected set of pixels other than 255. Labels
// follow the raster order of each blob's first pixel, so the order is stable.
struct Blobs
{
    cv::Mat labels;
    cv::Mat stats;
    int count = 0; // without the background label 0

    explicit Blobs(const cv::Mat& segmented)
    {
        cv::Mat objects;
        cv::compare(segmented, 255, objects, cv::CMP_NE);
        cv::Mat centroids;
        count = cv::connectedComponentsWithStats(objects, labels, stats, centroids, 8, CV_32S) - 1;
    }
    // Blob i (0-based).
    double area(int i) const { return stats.at<int>(i + 1, cv::CC_STAT_AREA); }
    cv::Rect box(int i) const
    {
        return cv::Rect(stats.at<int>(i + 1, cv::CC_STAT_LEFT), stats.at<int>(i + 1, cv::CC_STAT_TOP),
                        stats.at<int>(i + 1, cv::CC_STAT_WIDTH), stats.at<int>(i + 1, cv::CC_STAT_HEIGHT));
    }
    // Paints the blobs whose `remove` entry is set with 255.
    void erase(cv::Mat& segmented, const std::vector<unsigned char>& remove) const
    {
        for (int y = 0; y < labels.rows; ++y)
        {
            const int* l = labels.ptr<int>(y);
            unsigned char* s = segmented.ptr<unsigned char>(y);
            for (int x = 0; x < labels.cols; ++x)
                if (l[x] > 0 && remove[l[x] - 1])
                    s[x] = 255;
        }
    }
};

// A header over part of a matrix that shares its pixels without counting a reference: leads are
// measured side by side, and counting on the one shared buffer would make the threads wait on
// one another. Valid while `m` is; a filter that reads past its border does not see `m` around it.
cv::Mat unownedPart(const cv::Mat& m, const cv::Rect& r)
{
    return cv::Mat(r.height, r.width, m.type(), const_cast<unsigned char*>(m.ptr<unsigned char>(r.y, r.x)), m.step);
}

bool isGrey8(const cv::Mat& image)
{
    return !image.empty() && image.type() == CV_8UC1;
}

bool thresholdValid(const ovLeadThreshold& t)
{
    return t.smoothingSize >= 0 && t.smoothingSize <= ovLeadLimits::MaxSmoothingSize && t.localRadius >= 1 &&
           t.localRadius <= ovLeadLimits::MaxLocalRadius && std::isfinite(t.localFragments) &&
           std::abs(t.localFragments) <= 10.0 && std::abs(t.offset) <= ovLeadLimits::MaxOffset;
}

// x >= 0, y >= 0, right and bottom inside the image (not touching its last column or row),
// more than 5 px wide and high.
bool regionFits(const cv::Rect2d& r, const cv::Mat& image)
{
    return r.x >= 0 && r.y >= 0 && r.x + r.width < image.cols && r.y + r.height < image.rows && r.width > 5 &&
           r.height > 5;
}

cv::Rect truncated(const cv::Rect2d& r)
{
    return cv::Rect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                    static_cast<int>(r.height));
}

void smooth(cv::Mat& roi, int size, bool sameSigmaY)
{
    const int k = size % 2 == 0 ? size + 1 : size;
    cv::GaussianBlur(roi, roi, cv::Size(k, k), k, sameSigmaY ? k : 0, cv::BORDER_REFLECT_101);
}

// The grey pixels of a region (smoothed when asked for, exactly as smooth() does on a copy of
// the region), their count per grey level and the mean of the unsmoothed pixels, made in one
// pass over bands of rows side by side. A band blurs its rows together with the rows around it
// that the kernel reaches, so the region's own edges are the only ones reflected.
struct PreparedRegion
{
    cv::Mat grey;
    long long levels[256] = {};
    double mean = 0.0;
};

void prepareRegion(const cv::Mat& image8, const cv::Rect& r, bool smoothing, int smoothingSize, bool sameSigmaY,
                   PreparedRegion& out)
{
    out.grey.create(r.size(), CV_8UC1);
    const int k = smoothingSize % 2 == 0 ? smoothingSize + 1 : smoothingSize;
    const int halo = smoothing ? k / 2 : 0;
    const int bands = std::max(1, std::min(2 * std::max(1, cv::getNumThreads()), r.height / 64));
    std::vector<long long> counts(static_cast<size_t>(bands) * 256, 0);
    std::vector<double> sums(static_cast<size_t>(bands), 0.0);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int b = range.start; b < range.end; ++b)
        {
            const int y0 = static_cast<int>(static_cast<long long>(r.height) * b / bands);
            const int y1 = static_cast<int>(static_cast<long long>(r.height) * (b + 1) / bands);
            const cv::Mat src = image8(cv::Rect(r.x, r.y + y0, r.width, y1 - y0));
            sums[static_cast<size_t>(b)] = cv::sum(src)[0]; // whole numbers: exact in any order
            cv::Mat dst = out.grey.rowRange(y0, y1);
            if (!smoothing)
            {
                src.copyTo(dst);
            }
            else
            {
                const int a0 = std::max(0, y0 - halo), a1 = std::min(r.height, y1 + halo);
                const cv::Mat wide = image8(cv::Rect(r.x, r.y + a0, r.width, a1 - a0));
                cv::Mat blurred;
                cv::GaussianBlur(wide, blurred, cv::Size(k, k), k, sameSigmaY ? k : 0,
                                 cv::BORDER_REFLECT_101 | cv::BORDER_ISOLATED);
                blurred.rowRange(y0 - a0, y1 - a0).copyTo(dst);
            }
            countGreyLevels(dst, counts.data() + static_cast<size_t>(b) * 256);
        }
    });
    double total = 0.0;
    for (int b = 0; b < bands; ++b)
    {
        total += sums[static_cast<size_t>(b)];
        for (int g = 0; g < 256; ++g)
            out.levels[g] += counts[static_cast<size_t>(b) * 256 + g];
    }
    // As cv::mean forms it: the exact sum times the reciprocal of the count.
    out.mean = total * (1.0 / (static_cast<double>(r.width) * r.height));
}

// 255 where src lies above `level`, else 0, as cv::threshold's binary mode gives it for any
// level, with `white` (inside src, may be empty) all 255: one pass over bands of rows side by
// side, the part that is whitened anyway left unread.
void thresholdAround(const cv::Mat& src, cv::Mat& dst, int level, const cv::Rect& white)
{
    // Every pixel lies above a negative level, none above 255 or more.
    const bool uniform = level < 0 || level >= 255;
    const unsigned char fill = level < 0 ? 255 : 0;
    const unsigned char cut = static_cast<unsigned char>(std::min(254, std::max(0, level)));
    auto binary = [&](const unsigned char* s, unsigned char* d, int from, int to) {
        if (uniform)
        {
            std::fill(d + from, d + to, fill);
            return;
        }
        for (int x = from; x < to; ++x)
            d[x] = s[x] > cut ? 255 : 0;
    };
    cv::parallel_for_(
        cv::Range(0, src.rows),
        [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
            {
                const unsigned char* s = src.ptr<unsigned char>(y);
                unsigned char* d = dst.ptr<unsigned char>(y);
                const bool across = y >= white.y && y < white.y + white.height;
                const int x0 = across ? white.x : src.cols, x1 = across ? white.x + white.width : src.cols;
                binary(s, d, 0, x0);
                std::fill(d + x0, d + x1, static_cast<unsigned char>(255));
                binary(s, d, x1, src.cols);
            }
        },
        std::max(1, src.rows / 64));
}

// Leads 0, background 255. The automatic global threshold takes Prewitt's minimum (histogram
// of `minimumBins` bins) when it lies above 10, then Huang's when that lies above 10 and below
// the level chosen so far; with neither every pixel becomes a lead. `levels`, when given, are
// the region's pixels counted per grey level. `white` (region pixels, may be empty) comes out
// all background.
cv::Mat binarise(const cv::Mat& roi, const ovLeadThreshold& t, int minimumBins, int& used,
                 const long long* levels = nullptr, const cv::Rect& white = cv::Rect())
{
    cv::Mat v;
    used = -1;
    if (t.local)
    {
        v = roi.clone();
        (void)phaSegmentSimple(v, t.localRadius, t.localFragments, 0.0, 0.0, 0.0, false);
        cv::bitwise_not(v, v);
        if (!white.empty())
            v(white).setTo(255);
        return v;
    }
    long long counted[256];
    if (!levels)
    {
        countGreyLevels(roi, counted);
        levels = counted;
    }
    // Both automatic levels at once, from the same count.
    int t1 = -1, t2 = -1;
    cv::parallel_for_(
        cv::Range(0, 2),
        [&](const cv::Range& range) {
            for (int j = range.start; j < range.end; ++j)
            {
                if (j == 0)
                    t1 = ovLeadMinimumThreshold(levels, minimumBins);
                else
                    t2 = huangThresholdOfLevels(levels, 256);
            }
        },
        2);
    int level = 255;
    if (t1 > 10 && t1 < 255)
    {
        logLine("QFP: Use minimum " + std::to_string(t1) + ", trian=255, offset = " + std::to_string(t.offset));
        level = t1;
    }
    if (t2 > 10 && t2 < level)
    {
        logLine("QFP: Use Huang " + std::to_string(t2));
        level = t2 + 1;
    }
    used = level + t.offset;
    v.create(roi.size(), CV_8UC1);
    thresholdAround(roi, v, level + t.offset, white);
    return v;
}

// The part of a cols x rows region in rows [top, bottom) and columns [left, right), empty when
// none is left.
cv::Rect partBetween(int cols, int rows, double left, double top, double right, double bottom)
{
    const int c0 = std::max(0, static_cast<int>(left));
    const int r0 = std::max(0, static_cast<int>(top));
    const int c1 = static_cast<int>(std::min<double>(cols, std::ceil(right)));
    const int r1 = static_cast<int>(std::min<double>(rows, std::ceil(bottom)));
    if (c1 > c0 && r1 > r0)
        return cv::Rect(c0, r0, c1 - c0, r1 - r0);
    return cv::Rect();
}

void whitenMask(cv::Mat& v, const cv::Rect2d& region, const cv::Rect2d& mask)
{
    // Rows from int(top - y) up to int(bottom - y), columns from int(left - x) up to int(right - x).
    const int c0 = std::max(0, static_cast<int>(mask.x - region.x));
    const int r0 = std::max(0, static_cast<int>(mask.y - region.y));
    const int c1 = std::min(v.cols, static_cast<int>(mask.x + mask.width - region.x));
    const int r1 = std::min(v.rows, static_cast<int>(mask.y + mask.height - region.y));
    if (c1 > c0 && r1 > r0)
        v(cv::Rect(c0, r0, c1 - c0, r1 - r0)).setTo(255);
}

// A lead rectangle that can be turned into pixel positions: a damaged template may hold any
// finite number.
bool saneRect(const cv::Rect2d& r)
{
    const double limit = 1e7;
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           std::abs(r.x) < limit && std::abs(r.y) < limit && r.width >= 0 && r.height >= 0 && r.width < limit &&
           r.height < limit;
}

bool containsPoint(const cv::Rect2d& r, double px, double py)
{
    return px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height;
}

cv::Point2d centreOf(const cv::Rect2d& r)
{
    return cv::Point2d(r.x + r.width / 2.0, r.y + r.height / 2.0);
}

cv::Rect2d unite(const cv::Rect2d& a, const cv::Rect2d& b)
{
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return cv::Rect2d(x0, y0, x1 - x0, y1 - y0);
}

// Neighbours along each side: the leads of the side in list order, sorted along the row.
std::vector<std::vector<int>> rowsBySide(const std::vector<ovLead>& leads)
{
    std::vector<std::vector<int>> rows(5);
    for (int i = 0; i < static_cast<int>(leads.size()); ++i)
        if (leads[i].side >= 1 && leads[i].side <= 4 && saneRect(leads[i].rect))
            rows[leads[i].side].push_back(i);
    for (int s = 1; s <= 4; ++s)
    {
        std::stable_sort(rows[s].begin(), rows[s].end(), [&](int a, int b) {
            return s <= 2 ? leads[a].rect.y < leads[b].rect.y : leads[a].rect.x < leads[b].rect.x;
        });
    }
    return rows;
}

// Whether the lines across the row (columns when alongX) strictly between positions a and b
// (part pixels) hold a run of at least five without an object pixel. The 5 x 5 edge operator
// then finds no edge in the run's middle line, so no edge contour can reach from a to b.
bool clearBandBetween(const cv::Mat& q, double a, double b, bool alongX)
{
    const int extent = alongX ? q.cols : q.rows;
    const int first = std::max(0, static_cast<int>(std::floor(std::min(a, b))) + 1);
    const int last = std::min(extent - 1, static_cast<int>(std::ceil(std::max(a, b))) - 1);
    if (last - first + 1 < 5)
        return false;
    // 255 where every pixel of the line is background (the lines' pixels ANDed together).
    std::vector<unsigned char> clear(static_cast<size_t>(extent), 255);
    if (alongX)
    {
        for (int y = 0; y < q.rows; ++y)
        {
            const unsigned char* row = q.ptr<unsigned char>(y);
            for (int x = first; x <= last; ++x)
                clear[x] &= row[x];
        }
    }
    else
    {
        for (int y = first; y <= last; ++y)
        {
            const unsigned char* row = q.ptr<unsigned char>(y);
            unsigned char all = 255;
            for (int x = 0; x < q.cols; ++x)
                all &= row[x];
            clear[y] = all;
        }
    }
    int run = 0;
    for (int i = first; i <= last; ++i)
    {
        run = clear[i] == 255 ? run + 1 : 0;
        if (run >= 5)
            return true;
    }
    return false;
}

// The outer edge contours of the part of a two-valued region that holds both leads of a pair,
// as far as one of them may reach from probe point pa to probe point pb (image positions).
// `origin` receives the image position of the part's top-left pixel; false when the pair's
// box lies outside the region (leads read from a template that no longer fit the robot).
bool pairContours(const cv::Mat& segmented, const cv::Rect2d& region, const cv::Rect2d& pair, const cv::Point2d& pa,
                  const cv::Point2d& pb, bool alongX, int side, int k, std::vector<std::vector<cv::Point>>& contours,
                  cv::Point2d& origin)
{
    contours.clear();
    const cv::Rect wanted(static_cast<int>(pair.x - region.x), static_cast<int>(pair.y - region.y),
                          static_cast<int>(pair.width), static_cast<int>(pair.height));
    const cv::Rect box = wanted & cv::Rect(0, 0, segmented.cols, segmented.rows);
    if (box.width < 3 || box.height < 3)
        return false;
    origin = cv::Point2d(pair.x + (box.x - wanted.x), pair.y + (box.y - wanted.y));
    const cv::Mat part = unownedPart(segmented, box);
    if (ovImagingDiagnostics::isDebugMode())
        ovImagingDiagnostics::show(std::to_string(side) + "_" + std::to_string(k), part);
    // Leads apart by a clear gap, the usual case, need no edge image.
    if (alongX ? clearBandBetween(part, pa.x - origin.x, pb.x - origin.x, true)
               : clearBandBetween(part, pa.y - origin.y, pb.y - origin.y, false))
        return true;
    // The edge operator reads past the part's border into the region, as a part of it.
    const cv::Mat q = segmented(box);
    cv::Mat edges;
    cv::Canny(q, edges, 50, 200, 5, false);
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    return true;
}

// Whether one of a pair's contours (part positions from `origin`, see pairContours), stretched
// across the pair's box `pair` along the row, covers both probe points: solder bridges the two
// leads. Rows on sides 1 and 2 run down the image; `lead` gives the strip's width across the row.
bool bridgesPair(const std::vector<std::vector<cv::Point>>& contours, const cv::Point2d& origin, const cv::Rect2d& pair,
                 const cv::Rect2d& lead, int side, const cv::Point2d& pa, const cv::Point2d& pb)
{
    for (const auto& contour : contours)
    {
        if (contour.size() < 25)
            continue;
        const cv::Rect b = cv::boundingRect(contour);
        const cv::Rect2d strip = side <= 2 ? cv::Rect2d(pair.x, origin.y + b.y, lead.width, b.height)
                                           : cv::Rect2d(origin.x + b.x, pair.y, b.width, lead.height);
        if (containsPoint(strip, pa.x, pa.y) && containsPoint(strip, pb.x, pb.y))
            return true;
    }
    return false;
}

// Runs body(i) for i in [0, count), on several threads; in the debug mode one after the other,
// so the images shown keep their order. The work of one index must not touch another's.
template <typename Body> void forEachIndex(int count, const Body& body)
{
    if (count <= 0)
        return;
    if (ovImagingDiagnostics::isDebugMode() || count < 16)
    {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            body(i);
    });
}

// Marks both leads of a bridged pair and the whole part with a short.
template <typename InspectResult> void markShort(InspectResult& result, int first, int second)
{
    for (int idx : {first, second})
    {
        result.measured[idx].ng = true;
        result.measured[idx].defects |= ovLeadDefect::Short;
    }
    result.defects |= ovLeadDefect::Short;
    result.shorts.emplace_back(first, second);
}
} // namespace

// --- QFP segmentation

ovLeadStatus ovSegmentQfpLeads(const cv::Mat& image8, const ovQfpSegmentParameters& p, ovQfpSegmentResult& result)
{
    result = ovQfpSegmentResult();
    if (!isGrey8(image8))
        return ovLeadStatus::BadImage;
    if (!thresholdValid(p.threshold))
        return ovLeadStatus::BadParameter;
    const cv::Rect2d& R = p.region;
    if (!regionFits(R, image8))
        return ovLeadStatus::BadRegion;

    PreparedRegion prepared;
    prepareRegion(image8, truncated(R), p.threshold.smoothing, p.threshold.smoothingSize, false, prepared);
    int used = -1;
    cv::Mat roi = binarise(prepared.grey, p.threshold, 220, used, prepared.levels);
    result.globalThreshold = used;
    if (p.centralMask)
        whitenMask(roi, R, p.mask);
    ovImagingDiagnostics::show("roi", roi);

    const Blobs blobs(roi);
    if (blobs.count == 0)
        return ovLeadStatus::Ok;
    double mean = 0.0;
    for (int i = 0; i < blobs.count; ++i)
        mean += blobs.area(i);
    mean /= blobs.count;

    const int cols = roi.cols, rows = roi.rows;
    std::vector<ovLead>& leads = result.leads;
    for (int i = 0; i < blobs.count; ++i)
    {
        const double area = blobs.area(i);
        if (area > 3.0 * mean || area < 25.0)
            continue;
        const cv::Rect b = blobs.box(i);
        if (b.width <= 5 || b.height <= 5)
            continue;
        ovLead lead;
        if (b.height < b.width)
        {
            if (b.x + b.width < cols / 2)
            {
                lead.side = ovLeadSide::Left;
                lead.rect = cv::Rect2d(R.x, R.y + b.y - 4, b.x + b.width + 4, b.height + 8);
            }
            else
            {
                lead.side = ovLeadSide::Right;
                lead.rect = cv::Rect2d(R.x + b.x - 4, R.y + b.y - 4, R.width - b.x + 4, b.height + 8);
            }
        }
        else if (b.y + b.height < rows / 2)
        {
            lead.side = ovLeadSide::Top;
            lead.rect = cv::Rect2d(R.x + b.x - 4, R.y, b.width + 8, b.y + b.height + 4);
        }
        else
        {
            lead.side = ovLeadSide::Bottom;
            lead.rect = cv::Rect2d(R.x + b.x - 4, R.y + b.y - 4, b.width + 8, R.height - b.y + 4);
        }
        // A lead broken by a void gives two blobs; the second one's box lies over the first.
        const cv::Point2d c = centreOf(lead.rect);
        const bool known = std::any_of(leads.begin(), leads.end(),
                                       [&](const ovLead& other) { return containsPoint(other.rect, c.x, c.y); });
        if (!known)
            leads.push_back(lead);
    }

    // Common inner end per side, all computed before any lead is stretched.
    double e1 = 0.0, e2 = 99999.0, e3 = 0.0, e4 = 99999.0;
    for (const ovLead& l : leads)
    {
        switch (l.side)
        {
        case ovLeadSide::Left:
            e1 = std::max(e1, l.rect.x + l.rect.width);
            break;
        case ovLeadSide::Right:
            e2 = std::min(e2, l.rect.x);
            break;
        case ovLeadSide::Top:
            e3 = std::max(e3, l.rect.y + l.rect.height);
            break;
        default:
            e4 = std::min(e4, l.rect.y);
            break;
        }
    }
    if (p.centralMask)
    {
        e1 = std::min(e1, p.mask.x);
        e2 = std::max(e2, p.mask.x + p.mask.width);
        e3 = std::min(e3, p.mask.y);
        e4 = std::max(e4, p.mask.y + p.mask.height);
    }
    e3 = std::min(e3, R.y + R.height);
    e4 = std::max(e4, R.y);
    e1 = std::min(e1, R.x + R.width);
    e2 = std::max(e2, R.x);

    for (ovLead& l : leads)
    {
        cv::Rect2d& r = l.rect;
        switch (l.side)
        {
        case ovLeadSide::Left:
            r.x = R.x;
            r.width = e1 - R.x;
            break;
        case ovLeadSide::Right:
            r.x = e2;
            r.width = R.x + R.width - e2;
            break;
        case ovLeadSide::Top:
            r.y = R.y;
            r.height = e3 - R.y;
            break;
        default:
            r.y = e4;
            r.height = R.y + R.height - e4;
            break;
        }
        if (l.side <= ovLeadSide::Right)
        {
            if (r.y < R.y)
            {
                r.height -= R.y - r.y;
                r.y = R.y;
            }
            if (r.y + r.height > R.y + R.height)
                r.height = R.y + R.height - r.y;
        }
        else
        {
            if (r.x < R.x)
            {
                r.width -= R.x - r.x;
                r.x = R.x;
            }
            if (r.x + r.width > R.x + R.width)
                r.width = R.x + R.width - r.x;
        }
        if (p.twoSection)
        {
            l.hasSection = true;
            if (l.side >= ovLeadSide::Top)
            {
                l.sectionFrom = cv::Point2d(r.x, r.y + r.height / 2.0);
                l.sectionTo = cv::Point2d(r.x + r.width, r.y + r.height / 2.0);
            }
            else
            {
                l.sectionFrom = cv::Point2d(r.x + r.width / 2.0, r.y);
                l.sectionTo = cv::Point2d(r.x + r.width / 2.0, r.y + r.height);
            }
        }
    }
    return ovLeadStatus::Ok;
}

// --- QFP inspection

namespace {
// The lead's value against its limits: absolute, or in percent of the reference.
int judge(double measured, double reference, bool ratio, int minimum, int maximum, bool lessAllowed = true)
{
    const double v = ratio ? measured * 100.0 / reference : measured;
    if (v < minimum)
        return lessAllowed ? ovLeadDefect::LessLead : 0;
    if (v > maximum)
        return ovLeadDefect::OverLead;
    return 0;
}

// First blob of at least 16 px in the lead's box grown by `offset` that touches the grown box's
// border: solder or another lead reaching into the lead's surroundings.
bool boundaryViolated(const cv::Mat& v, const cv::Rect2d& region, const cv::Rect2d& lead, int offset, int counter)
{
    const int left = std::max(0, static_cast<int>(lead.x - region.x - offset));
    const int top = std::max(0, static_cast<int>(lead.y - region.y - offset));
    int width = static_cast<int>(lead.width + 2.0 * offset);
    int height = static_cast<int>(lead.height + 2.0 * offset);
    if (left + width >= v.cols)
        width = v.cols - left - 1;
    if (top + height >= v.rows)
        height = v.rows - top - 1;
    if (width < 2 || height < 2)
        return false;
    const cv::Mat box = unownedPart(v, cv::Rect(left, top, width, height));
    // Only a blob with a pixel on the box's border can touch it: each one is grown from such a
    // pixel, 8-connected as the labelling joins them, until it is known to hold 16 pixels.
    const int w = box.cols, h = box.rows;
    std::vector<unsigned char> seen; // made on the first object pixel on the border
    std::vector<cv::Point> stack;
    auto reachesSixteen = [&](int x0, int y0) {
        if (box.at<unsigned char>(y0, x0) == 255)
            return false;
        if (seen.empty())
            seen.assign(static_cast<size_t>(w) * h, 0);
        if (seen[static_cast<size_t>(y0) * w + x0])
            return false;
        seen[static_cast<size_t>(y0) * w + x0] = 1;
        stack.assign(1, cv::Point(x0, y0));
        int size = 0;
        while (!stack.empty())
        {
            const cv::Point q = stack.back();
            stack.pop_back();
            if (++size >= 16)
                return true;
            for (int y = std::max(0, q.y - 1); y <= std::min(h - 1, q.y + 1); ++y)
            {
                const unsigned char* row = box.ptr<unsigned char>(y);
                unsigned char* mark = seen.data() + static_cast<size_t>(y) * w;
                for (int x = std::max(0, q.x - 1); x <= std::min(w - 1, q.x + 1); ++x)
                    if (row[x] != 255 && !mark[x])
                    {
                        mark[x] = 1;
                        stack.emplace_back(x, y);
                    }
            }
        }
        return false;
    };
    bool touched = false;
    for (int x = 0; x < w && !touched; ++x)
        touched = reachesSixteen(x, 0) || reachesSixteen(x, h - 1);
    for (int y = 1; y < h - 1 && !touched; ++y)
        touched = reachesSixteen(0, y) || reachesSixteen(w - 1, y);
    if (touched)
        ovImagingDiagnostics::show("pin_" + std::to_string(counter), box);
    return touched;
}

// 2^14: ovLeadPixelVolume gives whole numbers of 1 / VolumeUnit.
constexpr double VolumeUnit = 16384.0;

// The object pixels (0 in `pix`) of a lead's box and the sum of their volumes (`table` per grey
// level of `grey`), apart for the inner part (columns ix0 to ix1, rows iy0 to iy1) and the rest
// when the lead is split.
template <typename Sum>
void sumLeadPixels(const cv::Mat& pix, const cv::Mat& grey, const Sum* table, bool split, double ix0, double iy0,
                   double ix1, double iy1, Sum& area, Sum& volume, Sum& outerArea, Sum& outerVolume)
{
    for (int y = 0; y < pix.rows; ++y)
    {
        const unsigned char* pv = pix.ptr<unsigned char>(y);
        const unsigned char* pg = grey.ptr<unsigned char>(y);
        if (!split)
        {
            // Adding nothing for a background pixel leaves every sum as it is.
            for (int x = 0; x < pix.cols; ++x)
            {
                const Sum object = pv[x] == 0 ? 1 : 0;
                area += object;
                volume += object * table[pg[x]];
            }
            continue;
        }
        const bool rowInner = y >= iy0 && y <= iy1;
        for (int x = 0; x < pix.cols; ++x)
        {
            if (pv[x] != 0)
                continue;
            if (rowInner && x >= ix0 && x <= ix1)
            {
                area += 1;
                volume += table[pg[x]];
            }
            else
            {
                outerArea += 1;
                outerVolume += table[pg[x]];
            }
        }
    }
}
} // namespace

ovLeadStatus ovInspectQfpLeads(const cv::Mat& image8, const ovQfpInspectParameters& p, ovQfpInspectResult& result)
{
    result = ovQfpInspectResult();
    if (!isGrey8(image8))
        return ovLeadStatus::BadImage;
    if (!thresholdValid(p.threshold) || p.boundaryOffset < 0 || p.boundaryOffset > ovLeadLimits::MaxBoundaryOffset)
        return ovLeadStatus::BadParameter;
    const cv::Rect2d& R = p.region;
    if (!regionFits(R, image8))
        return ovLeadStatus::BadRegion;

    PreparedRegion prepared;
    prepareRegion(image8, truncated(R), p.threshold.smoothing, p.threshold.smoothingSize, false, prepared);
    if (prepared.mean < 10.0 || prepared.mean > 250.0)
        return ovLeadStatus::UniformRegion;
    const cv::Mat roi = prepared.grey;
    ovImagingDiagnostics::show("mat_gray", roi);

    // Off the template, the body between the rows of leads, grown from the region's centre to
    // their inner ends, comes out background.
    cv::Rect body;
    if (!p.onTemplate)
    {
        double left = R.x + R.width / 2.0, top = R.y + R.height / 2.0;
        double right = left + 1.0, bottom = top + 1.0;
        for (const ovLead& l : p.leads)
        {
            const cv::Rect2d& r = l.rect;
            if (!saneRect(r))
                continue;
            if (l.side == ovLeadSide::Left && r.x + r.width < left)
                left = r.x + r.width;
            else if (l.side == ovLeadSide::Right && r.x > right)
                right = r.x;
            else if (l.side == ovLeadSide::Top && r.y + r.height < top)
                top = r.y + r.height;
            else if (l.side == ovLeadSide::Bottom && r.y > bottom)
                bottom = r.y;
        }
        body = partBetween(roi.cols, roi.rows, static_cast<int>(left - R.x), static_cast<int>(top - R.y), right - R.x,
                           bottom - R.y);
    }
    cv::Mat v = binarise(roi, p.threshold, 256, result.globalThreshold, prepared.levels, body);
    if (p.onTemplate)
    {
        // Specks and the package body are no leads.
        const Blobs blobs(v);
        if (blobs.count > 0)
        {
            std::vector<double> areas(blobs.count);
            for (int i = 0; i < blobs.count; ++i)
                areas[i] = blobs.area(i);
            cv::Scalar m, s;
            cv::meanStdDev(areas, m, s);
            std::vector<unsigned char> remove(blobs.count, 0);
            for (int i = 0; i < blobs.count; ++i)
                remove[i] = areas[i] > 4.0 * m[0] + s[0] || areas[i] < 32.0;
            blobs.erase(v, remove);
        }
    }
    if (p.centralMask)
        whitenMask(v, R, p.mask);
    result.roi = roi;
    result.segmented = v;
    ovImagingDiagnostics::show("result", v);

    const int n = static_cast<int>(p.leads.size());
    result.measured.assign(n, ovLeadMeasurement());
    static const std::vector<double> volumes = [] {
        std::vector<double> t(256);
        for (int g = 0; g < 256; ++g)
            t[static_cast<size_t>(g)] = ovLeadPixelVolume(g);
        return t;
    }();
    static const std::vector<long long> volumeUnits = [] {
        std::vector<long long> t(256);
        for (int g = 0; g < 256; ++g)
            t[static_cast<size_t>(g)] = static_cast<long long>(ovLeadPixelVolume(g) * VolumeUnit);
        return t;
    }();
    // The box of each lead inside the region (empty when it is not measured) and the number its
    // boundary window is shown with, fixed before the leads are measured side by side.
    std::vector<cv::Rect> boxes(static_cast<size_t>(n));
    std::vector<int> windows(static_cast<size_t>(n), 0);
    int windowCounter = 0;
    for (int i = 0; i < n; ++i)
    {
        const cv::Rect2d& r = p.leads[i].rect;
        if (!saneRect(r) || !(r.width > 3 && r.height > 3) || static_cast<int>(R.width) < static_cast<int>(r.width) ||
            static_cast<int>(R.height) < static_cast<int>(r.height) || r.x < 0 || r.y < 0)
            continue;
        const int left = std::max(0, static_cast<int>(r.x - R.x));
        const int top = std::max(0, static_cast<int>(r.y - R.y));
        int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
        if (left + width > roi.cols)
            width = roi.cols - left;
        if (top + height > roi.rows)
            height = roi.rows - top;
        if (width <= 3 || height <= 3)
            continue;
        boxes[static_cast<size_t>(i)] = cv::Rect(left, top, width, height);
        if (p.checkBoundary)
            windows[static_cast<size_t>(i)] = windowCounter++;
    }
    // Neighbours along each side, for the short check.
    struct Pair
    {
        int side, k, a, b;
    };
    std::vector<Pair> pairs;
    if (p.checkShort && !p.onTemplate)
    {
        const auto rows = rowsBySide(p.leads);
        for (int s = 1; s <= 4; ++s)
            for (size_t k = 0; k + 1 < rows[s].size(); ++k)
                pairs.push_back({s, static_cast<int>(k), rows[s][k], rows[s][k + 1]});
    }
    std::vector<unsigned char> bridged(pairs.size(), 0);
    auto judgePair = [&](int j) {
        const Pair& pair = pairs[static_cast<size_t>(j)];
        const ovLead& A = p.leads[pair.a];
        const ovLead& B = p.leads[pair.b];
        const cv::Rect2d U = unite(A.rect, B.rect);
        const cv::Point2d ca = centreOf(A.rect), cb = centreOf(B.rect);
        std::vector<std::vector<cv::Point>> contours;
        cv::Point2d o;
        if (pairContours(v, R, U, ca, cb, pair.side >= 3, pair.side, pair.k, contours, o))
            bridged[static_cast<size_t>(j)] = bridgesPair(contours, o, U, A.rect, pair.side, ca, cb);
    };
    auto measureLead = [&](int i) {
        const ovLead& L = p.leads[i];
        ovLeadMeasurement& M = result.measured[i];
        const cv::Rect2d& r = L.rect;
        const cv::Rect box = boxes[static_cast<size_t>(i)];
        if (box.empty())
            return;
        M.measured = true;
        const int width = box.width, height = box.height;
        const cv::Mat g = unownedPart(roi, box), pix = unownedPart(v, box);

        const bool violation =
            p.checkBoundary && boundaryViolated(v, R, r, p.boundaryOffset, windows[static_cast<size_t>(i)]);

        // The inner part lies towards the body: right of a left-side lead's section line,
        // below a top-side lead's; a lead without a section line is all inner part.
        const bool split = p.twoSection && L.hasSection;
        double ix0 = 0, iy0 = 0, ix1 = r.width, iy1 = r.height;
        if (split)
        {
            if (L.side == ovLeadSide::Left || L.side == ovLeadSide::Top)
            {
                ix0 = L.sectionFrom.x - r.x;
                iy0 = L.sectionFrom.y - r.y;
            }
            else
            {
                ix1 = L.sectionTo.x - r.x;
                iy1 = L.sectionTo.y - r.y;
            }
        }
        double area = 0, volume = 0, outerArea = 0, outerVolume = 0;
        // A pixel's volume is a whole number of 2^-14 below 2^10, so a double holds every sum
        // of fewer than 2^29 of them exactly, in any order: summed as whole numbers of 2^-14
        // they come out the same.
        if (static_cast<long long>(width) * height < (1LL << 29))
        {
            long long n0 = 0, v0 = 0, n1 = 0, v1 = 0;
            sumLeadPixels(pix, g, volumeUnits.data(), split, ix0, iy0, ix1, iy1, n0, v0, n1, v1);
            area = static_cast<double>(n0);
            volume = static_cast<double>(v0) / VolumeUnit;
            outerArea = static_cast<double>(n1);
            outerVolume = static_cast<double>(v1) / VolumeUnit;
        }
        else
        {
            sumLeadPixels(pix, g, volumes.data(), split, ix0, iy0, ix1, iy1, area, volume, outerArea, outerVolume);
        }
        if (area == 0)
            area = 1;
        M.area = area;
        M.volume = std::trunc(volume / area);
        if (M.volume == 0)
            M.volume = 1;
        if (p.twoSection)
        {
            // The outer part's mean volume is its own sum over its own pixels.
            if (outerArea == 0)
                outerArea = 1;
            M.outerArea = outerArea;
            M.outerVolume = std::trunc(outerVolume / outerArea);
            if (M.outerVolume == 0)
                M.outerVolume = 1;
        }

        if (violation)
            M.defects |= ovLeadDefect::ShapeError;
        if (!p.onTemplate)
        {
            if (p.checkSize)
            {
                M.defects |= judge(M.area, L.area, p.areaRatio, p.areaMin[0], p.areaMax[0]);
                if (p.twoSection)
                    M.defects |= judge(M.outerArea, L.outerArea, p.areaRatio, p.areaMin[1], p.areaMax[1]);
            }
            if (p.checkVolume)
            {
                M.defects |= judge(M.volume, L.volume, p.volumeRatio, p.volumeMin[0], p.volumeMax[0]);
                if (p.twoSection)
                    M.defects |= judge(M.outerVolume, L.outerVolume, p.volumeRatio, p.volumeMin[1], p.volumeMax[1]);
            }
        }
        M.ng = M.defects != 0;
    };
    // Leads first, then pairs, as the images shown in the debug mode come.
    forEachIndex(n + static_cast<int>(pairs.size()), [&](int j) {
        if (j < n)
            measureLead(j);
        else
            judgePair(j - n);
    });
    for (const ovLeadMeasurement& M : result.measured)
        result.defects |= M.defects;
    // Marked in row order.
    for (size_t j = 0; j < pairs.size(); ++j)
        if (bridged[j])
            markShort(result, pairs[j].a, pairs[j].b);
    return ovLeadStatus::Ok;
}

// --- N sections

namespace {
bool sectionParametersValid(bool smoothing, int size, double range)
{
    return (!smoothing || (size >= 0 && size <= ovLeadLimits::MaxSmoothingSize)) && std::isfinite(range) && range > 0.0;
}

double populationDeviation(const std::vector<int>& values)
{
    if (values.empty())
        return 0.0;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double sum = 0.0;
    for (int v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / values.size());
}
} // namespace

ovLeadStatus ovSegmentNSections(const cv::Mat& image8, const ovNSectionSegmentParameters& p,
                                ovNSectionSegmentResult& result)
{
    result = ovNSectionSegmentResult();
    if (!isGrey8(image8))
        return ovLeadStatus::BadImage;
    if (!sectionParametersValid(p.smoothing, p.smoothingSize, p.sauvolaRange))
        return ovLeadStatus::BadParameter;
    const cv::Rect2d& R = p.region;
    // A region reaching past the right or bottom edge stops here as it does in the inspection.
    if (!regionFits(R, image8))
        return ovLeadStatus::BadRegion;

    cv::Mat roi = image8(truncated(R)).clone();
    if (p.smoothing)
        smooth(roi, p.smoothingSize, true);
    (void)sauvolaThreshold(roi, 50, 0.5, p.sauvolaRange, true);
    ovImagingDiagnostics::show("roi", roi);

    const Blobs blobs(roi);
    std::vector<unsigned char> remove(blobs.count, 0);
    std::vector<int> xs, ys;
    for (int i = 0; i < blobs.count; ++i)
    {
        const double area = blobs.area(i);
        if (area > 2000 || area < 16)
        {
            remove[i] = 1;
            continue;
        }
        if (area <= 200)
        {
            // Centroid from the pixel sums, truncated.
            const cv::Rect b = blobs.box(i);
            double sx = 0, sy = 0, n = 0;
            for (int y = b.y; y < b.y + b.height; ++y)
            {
                const int* l = blobs.labels.ptr<int>(y);
                for (int x = b.x; x < b.x + b.width; ++x)
                    if (l[x] == i + 1)
                    {
                        sx += x;
                        sy += y;
                        n += 1;
                    }
            }
            xs.push_back(static_cast<int>(sx / n));
            ys.push_back(static_cast<int>(sy / n));
        }
    }
    blobs.erase(roi, remove);
    result.countError = xs.size() < 2;
    result.horizontal = populationDeviation(xs) > populationDeviation(ys);

    cv::Mat edges;
    cv::Canny(roi, edges, 50, 200, 3, true);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    const int cols = roi.cols, rows = roi.rows;
    for (const auto& contour : contours)
    {
        if (contour.size() < 24)
            continue;
        const cv::Rect b = cv::boundingRect(contour);
        if (!(b.x > 1 && b.y > 1 && b.x + b.width < cols - 2 && b.y + b.height < rows - 2))
            continue;
        ovLead lead;
        if (result.horizontal)
        {
            if (b.width < 10 || b.width > cols / 3)
                continue;
            lead.side = ovLeadSide::Top;
            lead.rect = cv::Rect2d(R.x + b.x - 3, R.y, b.width + 6, R.height);
        }
        else
        {
            if (b.height < 10 || b.height > rows / 3)
                continue;
            lead.side = ovLeadSide::Left;
            lead.rect = cv::Rect2d(R.x, R.y + b.y - 3, R.width, b.height + 6);
        }
        result.leads.push_back(lead);
    }
    return ovLeadStatus::Ok;
}

ovLeadStatus ovInspectNSections(const cv::Mat& image8, const ovNSectionInspectParameters& p,
                                ovNSectionInspectResult& result)
{
    result = ovNSectionInspectResult();
    if (!isGrey8(image8))
        return ovLeadStatus::BadImage;
    if (!sectionParametersValid(p.smoothing, p.smoothingSize, p.sauvolaRange))
        return ovLeadStatus::BadParameter;
    const cv::Rect2d& R = p.region;
    if (!regionFits(R, image8))
        return ovLeadStatus::BadRegion;
    PreparedRegion prepared;
    prepareRegion(image8, truncated(R), p.smoothing, p.smoothingSize, true, prepared);
    if (prepared.mean < 10.0 || prepared.mean > 250.0)
        return ovLeadStatus::UniformRegion;
    cv::Mat roi = prepared.grey;
    (void)sauvolaThreshold(roi, 50, 0.5, p.sauvolaRange, true);

    const int cols = roi.cols, rows = roi.rows;
    const Blobs blobs(roi);
    if (blobs.count == 0)
        result.defects |= ovLeadDefect::Missing;
    std::vector<unsigned char> remove(blobs.count, 0);
    for (int i = 0; i < blobs.count; ++i)
    {
        const double area = blobs.area(i);
        const cv::Rect b = blobs.box(i);
        bool keep = area >= 16 && area <= 2000;
        if (p.horizontal)
            keep = keep && b.width >= 10 && b.width <= cols / 4 && b.y > 1 && b.y + b.height < rows - 2;
        else
            keep = keep && b.height >= 10 && b.height <= rows / 4 && b.x > 1 && b.x + b.width < cols - 2;
        remove[i] = !keep;
    }
    blobs.erase(roi, remove);
    result.segmented = roi;

    const int n = static_cast<int>(p.leads.size());
    result.measured.assign(n, ovLeadMeasurement());
    for (int i = 0; i < n; ++i)
    {
        const ovLead& L = p.leads[i];
        ovLeadMeasurement& M = result.measured[i];
        if (!saneRect(L.rect) || L.rect.width <= 3 || L.rect.height <= 3)
            continue;
        // A section may start a pixel before the region: its window is cut to the region.
        const cv::Rect wanted(static_cast<int>(L.rect.x - R.x), static_cast<int>(L.rect.y - R.y),
                              static_cast<int>(L.rect.width), static_cast<int>(L.rect.height));
        const cv::Rect window = wanted & cv::Rect(0, 0, cols, rows);
        M.measured = true;
        const int pixels = window.area() > 0 ? window.area() - cv::countNonZero(roi(window)) : 0;
        M.area = pixels == 0 ? 1 : pixels;
        const double volume = std::trunc(255.0 * pixels / 256.0);
        M.volume = volume == 0 ? 1 : volume;
        if (!p.onTemplate)
        {
            // A section without a single object pixel is missing, whatever the limits say.
            if (pixels == 0)
                M.defects |= ovLeadDefect::Missing;
            if (p.checkSize)
                M.defects |= judge(M.area, L.area, p.areaRatio, p.areaMin, p.areaMax, pixels > 0);
            if (p.checkVolume)
                M.defects |= judge(M.volume, L.volume, p.volumeRatio, p.volumeMin, p.volumeMax, pixels > 0);
        }
        M.ng = M.defects != 0;
        result.defects |= M.defects;
    }

    if (p.checkShort && !p.onTemplate)
    {
        const auto sideRows = rowsBySide(p.leads);
        for (int s = 1; s <= 4; ++s)
        {
            const std::vector<int>& row = sideRows[s];
            for (size_t k = 0; k + 1 < row.size(); ++k)
            {
                const ovLead& A = p.leads[row[k]];
                const ovLead& B = p.leads[row[k + 1]];
                const cv::Rect2d U = unite(A.rect, B.rect);
                const cv::Rect2d& a = A.rect;
                const cv::Rect2d& bb = B.rect;
                cv::Point2d pa, pb;
                if (p.horizontal)
                {
                    pa = cv::Point2d(a.x + 0.75 * a.width, a.y + 0.5 * a.height);
                    pb = cv::Point2d(bb.x + 0.5 * bb.width - 0.25 * a.width, bb.y + 0.5 * bb.height);
                }
                else
                {
                    pa = cv::Point2d(a.x + 0.5 * a.width, a.y + 0.75 * a.height);
                    pb = cv::Point2d(bb.x + 0.5 * bb.width, bb.y + 0.5 * bb.height - 0.25 * a.height);
                }
                std::vector<std::vector<cv::Point>> contours;
                cv::Point2d o;
                if (!pairContours(roi, R, U, pa, pb, s >= 3, s, static_cast<int>(k), contours, o))
                    continue;
                if (bridgesPair(contours, o, U, a, A.side, pa, pb))
                    markShort(result, row[k], row[k + 1]);
            }
        }
    }
    return ovLeadStatus::Ok;
}
