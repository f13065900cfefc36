/*
 * Inspects a solder ring in a grey image region and records a mask, pixel counts by angle, a text
 * report and defect flags. ovInspectRing drives the steps: it checks the input, smooths it, has
 * ovSegmentRing find the entry side and threshold the dark pixels, then measures contrast, fills
 * voids, counts fragments and searches for solder balls. The steps share one mask, in which 255 is
 * board and other values are solder, and pass results on in ovRingResult. Geometry tests take
 * image coordinates, so region columns and rows get p.origin added first. Step order matters,
 * because several steps overwrite the mask or the grey image.
 */
#include "board/ringtools/imaging/ovRingInspection.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/imaging/ovGreyTransforms.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {
namespace diag = ovImagingDiagnostics;

using diag::textf;

// How much darker than the board around it the solder must be to count as there.
constexpr double kMissingContrast = 5.0;

// The log is optional: with a null pointer the line still reaches the diagnostics output.
void note(std::vector<std::string>* log, const std::string& line)
{
    if (log)
        log->push_back(line);
    diag::logLine(line);
}

// Below 1 inside the ellipse, 1 on its edge, above 1 outside. With centre (50, 50), rx 20 and ry
// 10, the point (60, 50) gives 100 / 400 = 0.25 and (70, 50) gives exactly 1.
float ellipseValue(int x, int y, const cv::Point2d& c, float rx, float ry)
{
    const float dx = static_cast<float>(x - c.x);
    const float dy = static_cast<float>(y - c.y);
    return dx * dx / (rx * rx) + dy * dy / (ry * ry);
}

// Running totals for a mean and a population deviation, so pixels need not be stored. With no
// values added both results are 0, which callers rely on instead of testing the count.
struct Stats
{
    double sum = 0.0;
    double squares = 0.0;
    long count = 0;
    void add(double v)
    {
        sum += v;
        squares += v * v;
        ++count;
    }
    double mean() const { return count ? sum / count : 0.0; }
    double deviation() const
    {
        if (!count)
            return 0.0;
        const double m = mean();
        // Rounding can push the difference slightly below zero when the values are nearly equal;
        // the clamp keeps the square root from returning NaN.
        return std::sqrt(std::max(0.0, squares / count - m * m));
    }
};

// The quadrant of a region position: 1 above-left, 2 above-right, 3 below-right, 4 below-left,
// 0 on the middle row or column.
int quadrantOf(int row, int col, int rows, int cols)
{
    // Halves are integer divisions: with 10 rows the middle row is 5, so rows 0 to 4 are above it
    // and 6 to 9 below.
    const int hr = rows / 2, hc = cols / 2;
    if (row < hr && col < hc)
        return 1;
    if (row < hr && col > hc)
        return 2;
    if (row > hr && col > hc)
        return 3;
    if (row > hr && col < hc)
        return 4;
    return 0;
}

// Raises an even window size by one, 4 to 5, because a filter window needs a centre pixel and
// cv::medianBlur accepts odd sizes only.
int odd(int v)
{
    return v % 2 == 0 ? v + 1 : v;
}

// The angle of the line from c to (x, y) as a screen line measures it: degrees, counter-
// clockwise from 3 o'clock with y downwards, in [0, 360).
double screenAngle(const cv::Point2d& c, double x, double y)
{
    const double dx = x - c.x;
    const double dy = y - c.y;
    // dy is negated because rows grow downwards: a point straight above the centre has dy < 0 and
    // comes out as 90 degrees, one straight below as 270.
    double theta = std::atan2(-dy, dx) * 180.0 / CV_PI;
    if (theta < 0)
        theta += 360.0;
    // A tiny negative angle plus 360 can round to 360 itself, which would fall outside the
    // half-open range.
    if (std::fabs(theta - 360.0) < 1e-12)
        theta = 0.0;
    return theta;
}

// Compares the grey levels of the segmented solder, the board outside the outer ellipse and the
// area inside the inner one. The figures go into the report; the defect test uses only the outer
// and segment means. An outer mean of 120 with a solder mean of 117 differs by 3, below 5, and
// sets Missing.
void ringContrastStatistics(const cv::Mat& mask, const cv::Mat& grey, const ovRingParameters& p, ovRingResult& r)
{
    Stats segment, outer, inner;
    std::array<Stats, 5> quadrant;
    const ovRingGeometry& g = p.geometry;
    for (int row = 0; row < grey.rows; ++row)
        for (int col = 0; col < grey.cols; ++col)
        {
            const int x = col + p.origin.x, y = row + p.origin.y;
            const double v = grey.at<uchar>(row, col);
            if (g.inRingBand(x, y, 0) && mask.at<uchar>(row, col) != 255)
                segment.add(v);
            if (g.outsideOuterEllipse(x, y, 0))
            {
                outer.add(v);
                quadrant[quadrantOf(row, col, grey.rows, grey.cols)].add(v);
            }
            if (g.insideInnerEllipse(x, y, 0))
                inner.add(v);
        }
    r.report += textf("outer ms: %g,%g\n", outer.mean(), outer.deviation());
    r.report += textf("segme ms: %g,%g\n", segment.mean(), segment.deviation());
    r.report += textf("inner ms: %g,%g\n\n", inner.mean(), inner.deviation());
    for (int q = 1; q <= 4; ++q)
        r.report += textf("q%d: %g,%g\n", q, quadrant[q].mean(), quadrant[q].deviation());
    if (outer.mean() - segment.mean() < kMissingContrast)
        r.defects |= ovRingDefect::Missing;
}

// Marks bright regions inside the ring band as solder, so voids do not count as gaps. The blur
// works in place, and a cv::Mat passed by value still shares its pixels, so the caller has to hand
// over a clone.
void fillVoidsByBackground(cv::Mat raw, cv::Mat& mask, const ovRingParameters& p, int radius, double factor,
                           int minimumRegion)
{
    cv::GaussianBlur(raw, raw, cv::Size(3, 3), 3.0, 3.0, cv::BORDER_REFLECT_101);
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    subtracter.subtractBackground(raw, background, radius, 0, 255);
    cv::Scalar mean, deviation;
    cv::meanStdDev(raw, mean, deviation);
    // Adding 0.5 before the cast rounds to the nearest whole level: mean 40, deviation 12.3 and
    // factor 1 give 52.8, hence 52, and pixels of 53 and up become ones.
    const int T = static_cast<int>(mean[0] + factor * deviation[0] + 0.5);
    cv::Mat ones;
    cv::threshold(raw, ones, T, 1, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> regions;
    fillRegionsFromSeeds(ones, regions);
    for (const auto& region : regions)
    {
        // Regions with fewer pixels than the minimum are left as they are in the mask.
        if (static_cast<int>(region.size()) < minimumRegion)
            continue;
        // The margin of -8 shrinks the band by 8 pixels at both edges, so bright board beside the
        // ring is not turned into solder. Only board pixels change, and 1 counts as solder because
        // later steps compare with 255.
        for (const cv::Point& q : region)
            if (p.geometry.inRingBand(q.x + p.origin.x, q.y + p.origin.y, -8) && mask.at<uchar>(q) == 255)
                mask.at<uchar>(q) = 1;
    }
}

// The alternative void filler: it sharpens a blurred copy, thresholds it and fills compact bright
// blobs that lie within the ring band. The raw image stays unchanged, so no clone is needed here.
void fillVoidsBySharpening(const cv::Mat& raw, cv::Mat& mask, const ovRingParameters& p, double size, float weight)
{
    cv::Mat image;
    cv::GaussianBlur(raw, image, cv::Size(5, 5), 5.0, 5.0, cv::BORDER_REFLECT_101);
    unsharpMask(image, size, weight);
    diag::show("mat_unsharp_0", image);
    cv::Mat bright;
    // With THRESH_OTSU OpenCV chooses the threshold from the histogram and ignores the 0 passed
    // in.
    cv::threshold(image, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    diag::show("mat_unth_0", bright);
    ovBlobResult blobs;
    blobs.build(bright, 0);
    for (int i = 0; i < blobs.count(); ++i)
    {
        const ovBlob& b = *blobs.blob(i);
        if (b.area < 10)
            continue;
        const cv::Rect& box = b.boundingBox;
        // A box without height gets a huge ratio, so the elongation test below rejects it instead
        // of dividing by zero. A box 30 wide and 9 high has ratio 3.33 and is skipped too.
        const double ratio = box.height > 0 ? static_cast<double>(box.width) / box.height : 1e9;
        if (ratio > 3 || ratio < 0.33)
            continue;
        const cv::Point points[5] = {{box.x, box.y},
                                     {box.x + box.width, box.y + box.height},
                                     {box.x + box.width, box.y},
                                     {box.x, box.y + box.height},
                                     {box.x + box.width / 2, box.y + box.height / 2}};
        // The four box corners and the box middle must all lie in the band; a single one outside
        // leaves the blob unfilled. The test uses the bounding box, so it is stricter than testing
        // the blob's own pixels.
        bool inside = true;
        for (const cv::Point& q : points)
            inside = inside && p.geometry.inRingBand(q.x + p.origin.x, q.y + p.origin.y, 0);
        if (inside)
            blobs.fill(i, mask, cv::Scalar(1));
    }
    diag::show("mat_threshold_0", mask);
}

// Segments the raw image again, keeps what lies inside the inner ellipse and judges its blobs by
// size and roundness. It also draws candidates into the mask, so it has to run after the fragments
// are counted.
void searchSolderBalls(const cv::Mat& raw, cv::Mat& mask, const ovRingParameters& p, ovRingResult& r)
{
    cv::Mat inner;
    cv::GaussianBlur(raw, inner, cv::Size(3, 3), 5.0, 5.0, cv::BORDER_REFLECT_101);
    phaSegmentSimple(inner, 20, 0.05, 0.0, 0.0, 0.0, false);
    inner = 255 - inner;
    // Only the area inside the inner ellipse keeps its segmentation. The rest takes the value 255,
    // the same one given to blobs.build below, so the ring itself does not enter the search.
    for (int row = 0; row < inner.rows; ++row)
        for (int col = 0; col < inner.cols; ++col)
            if (!p.geometry.insideInnerEllipse(col + p.origin.x, row + p.origin.y, 0))
                inner.at<uchar>(row, col) = 255;
    diag::show("innter", inner);
    if (p.inspectSolderBall)
    {
        ovBlobResult blobs;
        blobs.build(inner, 255);
        for (int i = 0; i < blobs.count(); ++i)
        {
            const ovBlob& b = *blobs.blob(i);
            const cv::Point centre(b.boundingBox.x + b.boundingBox.width / 2,
                                   b.boundingBox.y + b.boundingBox.height / 2);
            if (b.area == 0.0)
                continue;
            // A blob is dropped when the middle of its bounding box lies in an exclusion
            // rectangle; mere overlap at the rim is not enough.
            bool excluded = false;
            for (const cv::Rect& e : p.exclusions)
                excluded = excluded || e.contains(centre);
            if (excluded)
                continue;
            const double size = b.area + 8;
            // The blob is drawn alone into an empty image so that the contour search cannot pick
            // up the outline of a neighbour.
            cv::Mat alone = cv::Mat::zeros(inner.size(), CV_8UC1);
            blobs.fill(i, alone, cv::Scalar(255));
            const std::vector<cv::Point> outline = ovbEngineRoutines::longestEdgeContour(alone, 4);
            const double roundness = contourRoundness(outline);
            // Drawn before the decision below, so the mask also shows candidates that are not
            // reported as solder balls.
            blobs.fill(i, mask, cv::Scalar(0));
            r.possibleBallSizes.push_back(size);
            r.possibleBallRoundness.push_back(roundness);
            // A round blob needs the minimum size, any other shape twice that. With a minimum of
            // 50, an area of 45 gives size 53: it matches at roundness 0.8 but not at 0.6, while
            // an area of 92 gives size 100 and matches whatever its shape.
            if ((roundness > 0.7 && size >= p.solderBallMinSize) || size >= 2.0 * p.solderBallMinSize)
            {
                r.matchedBallSizes.push_back(size);
                r.matchedBallRoundness.push_back(roundness);
                r.defects |= ovRingDefect::SolderBall;
            }
        }
    }
    const char* const squarePixels = "px\xC2\xB2";
    if (!r.possibleBallSizes.empty())
    {
        r.report += "Possible Solder Balls:\n";
        for (size_t i = 0; i < r.possibleBallSizes.size(); ++i)
            r.report += textf("%d: size=%g%s, roundness=%g\n", static_cast<int>(i), r.possibleBallSizes[i],
                              squarePixels, r.possibleBallRoundness[i]);
    }
    if (r.matchedBallSizes.empty())
    {
        r.report += "\nNo Solder Ball\n";
    }
    else
    {
        r.report += "\nSize Matched Solder Balls:\n";
        for (size_t i = 0; i < r.matchedBallSizes.size(); ++i)
            r.report += textf("%d: size=%g%s, roundness=%g\n", static_cast<int>(i), r.matchedBallSizes[i], squarePixels,
                              r.matchedBallRoundness[i]);
    }
}

// The columns [first, last] of a region row whose image positions are not outside the outer
// ellipse (margin 0), exactly as outsideOuterEllipse decides them; first > last when there are
// none. Along a row the ellipse value only grows with the distance from the centre column, so
// the columns inside form one run: its ends are estimated from the ellipse's row extent and
// then settled with the test itself, which leaves one or two tests per row instead of one
// per pixel. False when the ellipse is degenerate (the caller then tests every pixel).
bool outerEllipseRowExtent(const ovRingGeometry& g, const cv::Point& origin, int row, int& first, int& last)
{
    // Written as negated comparisons so that a NaN radius is refused as well.
    const float rx = g.outerRx, ry = g.outerRy;
    if (!(rx > 0.0f) || !(ry > 0.0f) || !std::isfinite(rx) || !std::isfinite(ry))
        return false;
    const int y = row + origin.y;
    auto inside = [&](int col) { return !g.outsideOuterEllipse(col + origin.x, y, 0); };
    const double centre = g.outerCentre.x - origin.x; // the centre column
    // The bound keeps the later casts to int within range.
    if (!std::isfinite(centre) || std::fabs(centre) > 1e8)
        return false;
    // The column nearest to the centre has the smallest value on the row.
    int middle = static_cast<int>(std::floor(centre));
    // Rounding down can pick the farther of two columns: for a centre at 10.8, column 10 is 0.8
    // away but column 11 only 0.2. Near the top or bottom of the ellipse, 11 may be the only
    // column inside.
    if (!inside(middle) && inside(middle + 1))
        ++middle;
    if (!inside(middle))
    {
        // An empty run is still a valid answer, so the result is true and the caller fills the
        // whole row.
        first = 1;
        last = 0;
        return true;
    }
    const double dy = (y - g.outerCentre.y) / ry;
    // Half the width of the ellipse on this row: with rx 30 and dy 0.6 it is 30 * 0.8 = 24, so a
    // centre at 50 gives columns 26 to 74. The clamp covers rows where rounding puts dy just past
    // 1.
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    if (!(half < 1e8))
        return false;
    // Including middle, which is known to be inside, guarantees that the shrinking loops below
    // come to a stop.
    first = std::min(middle, static_cast<int>(std::ceil(centre - half)));
    last = std::max(middle, static_cast<int>(std::floor(centre + half)));
    // These loops first widen and then narrow the estimate until both ends agree with
    // outsideOuterEllipse, which computes in float while the estimate uses double.
    while (inside(first - 1))
        --first;
    while (!inside(first))
        ++first;
    while (inside(last + 1))
        ++last;
    while (!inside(last))
        --last;
    return true;
}

// Working images of the ring segmentation, kept per thread from call to call: fresh ones cost
// more in page faults than the threshold passes themselves. A segmentation started while
// another one holds them on the same thread (from a diagnostics hook) uses images of its own.
class PhaWorkspace
{
public:
    // m_shared is settled before the body sets the flag. A nested workspace on the same thread
    // sees busy already true and falls back to its own members.
    PhaWorkspace() : m_shared(!kept().busy)
    {
        if (m_shared)
            kept().busy = true;
    }
    ~PhaWorkspace()
    {
        if (!m_shared)
            return;
        // Only the holder of the kept images clears the flag; a nested workspace has returned
        // above, so it cannot release images still in use.
        Kept& k = kept();
        k.busy = false;
        // Keep them for the next region unless an unusually large one made them large.
        if ((k.mean.total() + k.contrast.total()) * sizeof(float) > (size_t(16) << 20))
        {
            k.mean.release();
            k.contrast.release();
        }
    }
    // A copy would clear the busy flag, and perhaps release the images, while the first holder
    // still works with them.
    PhaWorkspace(const PhaWorkspace&) = delete;
    PhaWorkspace& operator=(const PhaWorkspace&) = delete;

    cv::Mat& mean() { return m_shared ? kept().mean : m_mean; }
    cv::Mat& contrast() { return m_shared ? kept().contrast : m_contrast; }

private:
    struct Kept
    {
        bool busy = false;
        cv::Mat mean, contrast;
    };
    static Kept& kept()
    {
        // One set of buffers per thread, so segmentations on different threads need no lock.
        thread_local Kept buffers;
        return buffers;
    }
    bool m_shared;
    cv::Mat m_mean, m_contrast;
};
} // namespace

// The comparison is strict, so a pixel exactly on the inner edge belongs to the band, matching the
// >= in inRingBand. A positive margin widens the ellipse.
bool ovRingGeometry::insideInnerEllipse(int x, int y, int margin) const
{
    return ellipseValue(x, y, innerCentre, innerRx + margin, innerRy + margin) < 1.0f;
}

// Strict as well: a pixel on the outer edge is not outside. A positive margin moves the edge
// outwards, so fewer pixels count as outside.
bool ovRingGeometry::outsideOuterEllipse(int x, int y, int margin) const
{
    return ellipseValue(x, y, outerCentre, outerRx + margin, outerRy + margin) > 1.0f;
}

// A positive margin widens the band at both edges, since it enlarges the outer ellipse and shrinks
// the inner one; a negative margin narrows it.
bool ovRingGeometry::inRingBand(int x, int y, int margin) const
{
    return ellipseValue(x, y, outerCentre, outerRx + margin, outerRy + margin) <= 1.0f &&
           ellipseValue(x, y, innerCentre, innerRx - margin, innerRy - margin) >= 1.0f;
}

// Checks run in order and stop at the first failure, whose text goes to problem if that is still
// empty. ovInspectRing calls this before using the parameters, because the code after it divides
// by the fragment count and the radii.
bool ovCheckRingParameters(const ovRingParameters& p, std::string& problem)
{
    auto within = [&problem](const char* name, double v, double lo, double hi) {
        // NaN fails both comparisons and is therefore rejected too.
        if (v >= lo && v <= hi)
            return true;
        if (problem.empty())
            problem = textf("%s = %g is outside %g..%g", name, v, lo, hi);
        return false;
    };
    // No fragment at all would make the fragment width a division by zero.
    bool ok = within("LandCount", p.fragments, 1, ovRingLimits::MaxFragments);
    ok = ok && within("radius of the local mean", p.localRadius, 1, ovRingLimits::MaxRadius);
    // The very low lower bounds let zero and negative windows through, because ovInspectRing takes
    // those to mean that the filter is off.
    ok = ok && within("SmoothingKernel", p.kuwaharaWindow, -1e9, ovRingLimits::MaxWindow);
    ok = ok && within("SmoothingIteration", p.medianWindow, -1e9, ovRingLimits::MaxWindow);
    ok = ok && within("sensitivity", p.sensitivity, -10000, 10000);
    ok = ok && within("FineOffset", p.fineOffset, -10000, 10000);
    const ovRingGeometry& g = p.geometry;
    ok = ok && within("outer radius", std::min(g.outerRx, g.outerRy), 1e-3, 1e6);
    return ok;
}

// Finds the side of the region whose surroundings vary most, walks from that border towards the
// middle and paints over the lines it passes. It returns 1 top, 2 right, 3 bottom, 4 left or 0 for
// none, and position receives the line where the walk stopped. The grey image is changed, so
// callers needing the unpainted one must keep a copy; defect bits are only added.
int ovDetectRingEntrySide(cv::Mat& grey, const ovRingParameters& p, int& position, int& defects,
                          std::vector<std::string>* log)
{
    position = 0;
    const ovRingGeometry& g = p.geometry;
    const int rows = grey.rows, cols = grey.cols;
    Stats all;
    Stats band;
    std::array<Stats, 5> quadrant;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
        {
            const int x = col + p.origin.x, y = row + p.origin.y;
            const double v = grey.at<uchar>(row, col);
            if (g.outsideOuterEllipse(x, y, 0))
            {
                all.add(v);
                quadrant[quadrantOf(row, col, rows, cols)].add(v);
            }
            else if (g.inRingBand(x, y, 0))
            {
                band.add(v);
            }
        }
    // A bright outside all round is the board of an empty place only while the band is no
    // darker: a sound ring on a light board (the usual X-ray picture) must not read as missing.
    const bool brightAllRound =
        quadrant[1].mean() > 150 && quadrant[2].mean() > 150 && quadrant[3].mean() > 150 && quadrant[4].mean() > 150;
    // With an outside mean of 203, a band mean of 200 is above 198 and reads as missing, while a
    // band mean of 120 does not.
    if (brightAllRound && band.mean() > all.mean() - kMissingContrast)
        defects |= ovRingDefect::Missing;
    // An almost even outside has no entry: side 0, position 0, and no line painted.
    if (all.deviation() < 6)
        return 0;

    std::array<double, 4> sd;
    // The floor of 4 also keeps the limit taken below at 4 or more, so a half line without
    // samples, whose deviation is 0, ends the walk.
    for (int q = 0; q < 4; ++q)
        sd[q] = std::max(4.0, quadrant[q + 1].deviation());
    std::array<double, 4> sorted = sd;
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    auto quadrantWith = [&sd](double v) {
        for (int q = 0; q < 4; ++q)
            if (sd[q] == v)
                return q + 1;
        return 0;
    };
    const int a = quadrantWith(sorted[0]);
    const int b = quadrantWith(sorted[1]);
    // The third largest quadrant deviation serves as the limit: a line counts as part of the entry
    // only while both its halves vary at least that much.
    const double limit = sorted[2];
    int side;
    // The two most varied quadrants name the side they share: 1 and 2 the top, 2 and 3 the right,
    // 1 and 4 the left, 3 and 4 the bottom. The diagonal pairs 1 with 3 and 2 with 4 share none
    // and also come out as left.
    if ((a == 1 || a == 2) && (b == 1 || b == 2))
        side = 1;
    else if ((a == 2 || a == 3) && (b == 2 || b == 3))
        side = 2;
    else if (a < 3 || b < 3)
        side = 4;
    else
        side = 3;

    const bool byRow = side == 1 || side == 3;
    const int middle = byRow ? rows / 2 : cols / 2;
    const int first = side == 1 || side == 4 ? 0 : (byRow ? rows - 1 : cols - 1);
    const int step = first == 0 ? 1 : -1;
    const int length = byRow ? cols : rows;
    // The value that stands if the walk reaches the middle without stopping.
    position = middle;
    for (int index = first; step > 0 ? index <= middle : index >= middle; index += step)
    {
        Stats half[2];
        for (int i = 0; i < length; ++i)
        {
            const int row = byRow ? index : i;
            const int col = byRow ? i : index;
            const int x = col + p.origin.x, y = row + p.origin.y;
            // Samples come only from the thin rim between the outer ellipse and the same ellipse
            // widened by 5, so neither the ring nor distant board affects them.
            if (!g.outsideOuterEllipse(x, y, 0) || g.outsideOuterEllipse(x, y, 5))
                continue;
            if (i < length / 2)
                half[0].add(grey.at<uchar>(row, col));
            else if (i > length / 2)
                half[1].add(grey.at<uchar>(row, col));
        }
        // Painted after the samples are read, and 15 levels brighter than the rim, so the
        // following segmentation is less likely to take the line for solder. The line on which the
        // walk stops is painted as well.
        const int paint = cv::saturate_cast<uchar>(static_cast<int>((half[0].mean() + half[1].mean()) / 2 + 15));
        if (byRow)
            grey.row(index).setTo(paint);
        else
            grey.col(index).setTo(paint);
        // The gap limits cap the walk: on side 1 with gapTop 12, rows 0 to 11 may continue and row
        // 12 ends it at the latest.
        bool withinGap = false;
        switch (side)
        {
        case 1:
            withinGap = index < p.gapTop;
            break;
        case 2:
            withinGap = index > p.gapRight;
            break;
        case 3:
            withinGap = index > p.gapBottom;
            break;
        default:
            withinGap = index < p.gapLeft;
            break;
        }
        if (!(half[0].deviation() >= limit && half[1].deviation() >= limit && withinGap))
        {
            position = index;
            break;
        }
    }
    note(log, textf("ring entry side %d at %d (limit %g)", side, position, limit));
    return side;
}

// Replaces the grey region by a two-level image, dark pixels 255 and light ones 0, or swapped with
// invert. It compares pixels with a local mean lowered by k and by local contrast, and with adapt
// it searches for k itself. The result is 100 times the final k, truncated, or -1 for an
// unsuitable region or a failed filter. After a filter failure the region already holds the
// shifted grey values.
int ovPhaSegmentRing(cv::Mat& roi, const ovRingParameters& p, int radius, double k, bool invert, bool adapt,
                     double fineOffset, std::vector<std::string>* log)
{
    if (roi.empty() || roi.type() != CV_8UC1 || roi.cols < 10 || roi.rows < 10)
        return -1;
    if (adapt || k == 0.0)
        k = 0.1;
    const ovRingGeometry& g = p.geometry;

    // Taken before anything is flattened. With a mean of 100.7, values from 111 up and pixels
    // outside the outer ellipse become 100, so bright spots and surroundings do not distort the
    // local means.
    const double mean0 = cv::mean(roi)[0];
    const uchar flat = cv::saturate_cast<uchar>(static_cast<int>(mean0));
    // v > mean0 + 10 for a whole v is v > floor(mean0 + 10).
    const double brightLimit = std::floor(mean0 + 10.0);
    const int bright = brightLimit > 255.0 ? 255 : static_cast<int>(brightLimit);
    for (int row = 0; row < roi.rows; ++row)
    {
        uchar* line = roi.ptr<uchar>(row);
        int first = 0, last = roi.cols - 1;
        if (!outerEllipseRowExtent(g, p.origin, row, first, last))
        {
            for (int col = 0; col < roi.cols; ++col)
                if (line[col] > bright || g.outsideOuterEllipse(col + p.origin.x, row + p.origin.y, 0))
                    line[col] = flat;
            continue;
        }
        // The run may extend past the region or lie wholly beside it; after clamping, the latter
        // shows as first > last and the whole row is flattened.
        first = std::max(first, 0);
        last = std::min(last, roi.cols - 1);
        if (first > last)
        {
            std::fill(line, line + roi.cols, flat);
            continue;
        }
        std::fill(line, line + first, flat);
        for (int col = first; col <= last; ++col)
            line[col] = line[col] > bright ? flat : line[col];
        std::fill(line + last + 1, line + roi.cols, flat);
    }
    diag::show("mat_\"pha_mean\"", roi);
    cv::Scalar m, s;
    cv::meanStdDev(roi, m, s);
    // Shifts the mean to 100 plus twice the deviation: mean 80 and deviation 15 add 50, giving
    // 130. Results saturate at 0 and 255, so the statistics are measured again afterwards.
    roi.convertTo(roi, CV_8U, 1.0, 100.0 - m[0] + 2.0 * s[0]);
    diag::show("mat_\"pha_+100\"", roi);
    cv::meanStdDev(roi, m, s);
    const double M = m[0], S = s[0];
    // The shifted region is read by the filters and by the threshold pass, which reads each
    // pixel before it writes its result there: no copy of it is needed.
    const cv::Mat& shifted = roi;

    float lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = static_cast<float>(i) / 255.0f;
    PhaWorkspace workspace;
    cv::Mat& A = workspace.mean();
    cv::Mat& B = workspace.contrast();
    A.create(roi.size(), CV_32F);
    B.create(roi.size(), CV_32F);
    // The mean over a disc of the given radius is the local brightness level; the variance over a
    // smaller disc of radius 5 below is the local contrast.
    const bool meanDone =
        ovRankFilter::discMoments(shifted, radius, lut, false, [&A](int y, const float* mean, const float*) {
            std::copy(mean, mean + A.cols, A.ptr<float>(y));
        });
    const bool varianceDone =
        ovRankFilter::discMoments(shifted, 5, lut, true, [&B](int y, const float*, const float* variance) {
            std::copy(variance, variance + B.cols, B.ptr<float>(y));
        });
    if (!meanDone || !varianceDone)
        return -1;
    double maxB = 0.0;
    cv::minMaxLoc(B, nullptr, &maxB);
    // Scales the contrast to 0..1. The fifth power below then leaves weak contrast almost without
    // effect: 0.5 lowers the factor by about 0.002, full contrast by 1/15, or 0.067.
    if (maxB > 0.0)
        B /= maxB;
    else
        B.setTo(0.0f); // a flat region has no local contrast
    // Dark where C <= (1 - k - B^5/15) A, i.e. C <= P - k A; P takes B's place.
    cv::Mat& P = B;
    for (int y = 0; y < roi.rows; ++y)
    {
        const float* a = A.ptr<float>(y);
        float* q = P.ptr<float>(y);
        for (int x = 0; x < roi.cols; ++x)
        {
            const float b = q[x];
            const float b2 = b * b;
            q[x] = (1.0f - b2 * b2 * b / 15.0f) * a[x];
        }
    }
    note(log, textf("msk: %g,%g,%g", M, S, 100 * k));

    const uchar darkValue = invert ? 0 : 255;
    const uchar lightValue = invert ? 255 : 0;
    // A pixel is dark for every k up to its own limit: C <= P - k A.
    auto isDark = [&lut](uchar c, float q, float a, float k) { return lut[c] <= q - k * a; };
    // X is (M - S) - (Mf - Sf), the gap between the region's level and that of its dark pixels.
    // With M 130, S 15, Mf 90 and Sf 8 it is 115 - 82 = 33.
    auto report = [&](double Mf, double Sf) {
        const double X = M - S - Mf + Sf;
        note(log, textf("msk1: %g,%g,%g", Mf, Sf, 100 * k));
        note(log, textf("msk1+: %g", Mf + Sf));
        note(log, textf("8: %g", X));
        return X;
    };
    // The segmentation at the current k, written into the region, and its dark pixels' statistics.
    auto pass = [&](double& Mf, double& Sf) {
        const float kf = static_cast<float>(k);
        long long n = 0, sum = 0, squares = 0;
        for (int y = 0; y < roi.rows; ++y)
        {
            const float* a = A.ptr<float>(y);
            const float* q = P.ptr<float>(y);
            uchar* line = roi.ptr<uchar>(y); // the shifted values in, the segmentation out
            for (int x = 0; x < roi.cols; ++x)
            {
                const uchar c = line[x];
                const bool d = isDark(c, q[x], a[x], kf);
                line[x] = d ? darkValue : lightValue;
                n += d;
                sum += d ? c : 0;
                squares += d ? c * c : 0;
            }
        }
        // Whole sums below 2^53 are exact in double too, so these are the sums a running double
        // total would give.
        Mf = n ? static_cast<double>(sum) / n : 0.0;
        Sf = n ? std::sqrt(std::max(0.0, static_cast<double>(squares) / n - Mf * Mf)) : 0.0;
    };
    double Mf = 0.0, Sf = 0.0;
    if (!adapt)
    {
        pass(Mf, Sf);
        report(Mf, Sf);
        diag::show("PHA", roi);
        return static_cast<int>(100 * k);
    }

    // The adaptive passes lower k by 0.01 at a time. Instead of segmenting the whole region once
    // per pass, every pixel is filed under the first pass that calls it dark; the statistics of
    // a pass are then sums over the files so far. The passes decide exactly as full ones would.
    std::vector<double> ks;
    // Repeated subtraction gives the steps 0.10, 0.09, 0.08 and so on with the rounding of a
    // running k.
    for (double kk = k; static_cast<int>(ks.size()) < PhaMaximumPasses; kk -= 0.01)
        ks.push_back(kk);
    const int n = static_cast<int>(ks.size());
    std::vector<float> kfs(ks.begin(), ks.end());
    const float firstK = kfs[0];
    // The extra slot n collects pixels that no pass calls dark; the statistics never reach it.
    std::vector<long long> count(n + 1, 0), sum(n + 1, 0), squares(n + 1, 0);
    for (int y = 0; y < roi.rows; ++y)
    {
        const float* a = A.ptr<float>(y);
        const float* q = P.ptr<float>(y);
        const uchar* c = shifted.ptr<uchar>(y);
        for (int x = 0; x < roi.cols; ++x)
        {
            // The passes that call a pixel dark are those from its first one on (k only falls).
            // With a positive mean that first pass is near (k0 - (P - C) / A) / 0.01; the test
            // itself then settles it, so the result is the one the test gives pass by pass.
            const float av = a[x], qv = q[x];
            const uchar cv = c[x];
            int j;
            if (av > 0.0f && std::isfinite(av) && std::isfinite(qv))
            {
                // If P - C is 0.0325 and A is 0.5, the pixel turns dark once k is at most 0.065.
                // The estimate is 3.5, so j becomes 4: k is 0.07 in pass 3, still too high, and
                // 0.06 in pass 4.
                const float estimate = (firstK - (qv - lut[cv]) / av) * 100.0f;
                j = estimate <= 0.0f ? 0 : (estimate >= n ? n : static_cast<int>(estimate) + 1);
                while (j > 0 && isDark(cv, qv, av, kfs[j - 1]))
                    --j;
                while (j < n && !isDark(cv, qv, av, kfs[j]))
                    ++j;
            }
            else
            {
                // A zero mean would make the estimate divide by zero. Bisection needs only that a
                // pixel once dark stays dark in later passes.
                int lo = 0, hi = n; // first pass in [lo, hi] that calls it dark; n: none
                while (lo < hi)
                {
                    const int mid = (lo + hi) / 2;
                    if (isDark(cv, qv, av, kfs[mid]))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                j = lo;
            }
            ++count[j];
            sum[j] += cv;
            squares[j] += static_cast<long long>(cv) * cv;
        }
    }
    long long nDark = 0, sumDark = 0, squaresDark = 0;
    // Adds to running totals, so it has to be called once per pass, in ascending order from 0.
    auto statsUpTo = [&](int j) {
        nDark += count[j];
        sumDark += sum[j];
        squaresDark += squares[j];
        Mf = nDark ? static_cast<double>(sumDark) / nDark : 0.0;
        Sf = nDark ? std::sqrt(std::max(0.0, static_cast<double>(squaresDark) / nDark - Mf * Mf)) : 0.0;
    };
    int j = 0;
    statsUpTo(0);
    double X = report(Mf, Sf);
    // A lower k takes in more pixels. The search goes on while the gap X exceeds the spread of the
    // dark pixels and passes remain.
    while (X > Sf && j + 1 < n)
    {
        ++j;
        k = ks[j];
        note(log, textf("k_value decreased to %g", 100 * k));
        statsUpTo(j);
        X = report(Mf, Sf);
    }
    if (!(X > Sf))
    {
        // Once the search has settled, k is corrected by the remaining gap and the caller's
        // offset: X = 4 with no offset adds 2.25 * 3 / 100 = 0.0675. The segmentation is then made
        // at that new k.
        k += (X / 2 + 0.25 + fineOffset) * 3 / 100;
        note(log, textf("k_value decreased to %g", 100 * k));
        pass(Mf, Sf);
        report(Mf, Sf);
    }
    else
    {
        pass(Mf, Sf); // the last pass's segmentation stands
    }
    diag::show("PHA", roi);
    return static_cast<int>(100 * k);
}

// Paints out the entry, segments what is left and returns a mask with solder 0 and board 255. It
// writes to grey, so ovInspectRing passes a clone. Entry side, position, the radius and
// sensitivity used and the log go into r.
cv::Mat ovSegmentRing(cv::Mat& grey, const ovRingParameters& p, ovRingResult& r)
{
    int position = 0;
    const int side = ovDetectRingEntrySide(grey, p, position, r.defects, &r.log);
    r.entrySide = side;
    r.entryPosition = position;
    // Side and position share one number in the log: side 2 at 30 reads 131102.
    note(&r.log, textf("ring direction = %d", side * 65536 + position));
    diag::show("mat_noborder_\"noborder\"", grey);
    cv::Mat mask = grey.clone();
    r.localRadius = p.thicknessAuto ? 120 : p.localRadius;
    r.sensitivity = p.sensitivity;
    const int k =
        ovPhaSegmentRing(mask, p, r.localRadius, p.sensitivity / 100.0, false, p.fragmentsAuto, p.fineOffset, &r.log);
    // When k was found adaptively, the result reports that value instead of the configured
    // sensitivity.
    if (p.fragmentsAuto && k != -1)
        r.sensitivity = k;
    diag::show("mat_threshold_\"pha\"", mask);
    // The segmentation marks dark pixels 255; inverting it gives the polarity later steps expect,
    // with 255 as board.
    mask = 255 - mask;
    const int rows = mask.rows, cols = mask.cols;
    // Both helpers clamp the range to the mask and do nothing if it ends up empty, so positions
    // near a border need no special care.
    auto blankRows = [&](int from, int to) {
        from = std::max(0, from);
        to = std::min(rows - 1, to);
        if (from <= to)
            mask.rowRange(from, to + 1).setTo(255);
    };
    auto blankCols = [&](int from, int to) {
        from = std::max(0, from);
        to = std::min(cols - 1, to);
        if (from <= to)
            mask.colRange(from, to + 1).setTo(255);
    };
    // The entry is cleared to board from its border to slightly beyond the stopping line: position
    // 12 on side 1 clears rows 0 to 13, position 80 on side 3 clears from row 78 down.
    switch (side)
    {
    case 1:
        blankRows(0, position + 1);
        break;
    case 2:
        blankCols(position - 2, cols - 1);
        break;
    case 3:
        blankRows(position - 2, rows - 1);
        break;
    case 4:
        blankCols(0, position + 1);
        break;
    default:
        break;
    }
    // A one-pixel frame of board is kept around the mask, whichever side was found.
    blankRows(0, 0);
    blankRows(rows - 1, rows - 1);
    blankCols(0, 0);
    blankCols(cols - 1, cols - 1);
    diag::show("mat_threshold_\"final\"", mask);
    return mask;
}

// Negates the results of fragments that lack a usable neighbour or stand out brighter than their
// surroundings, so the count stays readable beside the mark. Zero or negative settings select a
// window of 3 and a difference of 6.
void ovRingContinuity(const std::map<int, int>& meanGrey, int window, int diff, std::vector<int>& results)
{
    const int W = window > 0 ? window : 3;
    const int D = diff > 0 ? diff : 6;
    const int n = static_cast<int>(results.size());
    if (n == 0)
        return;
    std::vector<bool> marked(n, false);
    auto value = [&meanGrey](int index, int& v) {
        const auto it = meanGrey.find(index);
        if (it == meanGrey.end() || it->second <= 0)
            return false;
        v = it->second;
        return true;
    };
    for (int k = 0; k < n; ++k)
    {
        const auto own = meanGrey.find(k);
        const int m = own == meanGrey.end() ? 0 : own->second;
        std::vector<int> left, right;
        for (int d = 1; d <= W; ++d)
        {
            int v;
            // Indices wrap around the ring: with 36 fragments, the left neighbour of 0 is 35.
            // Adding n before the second modulo is needed because % keeps the sign in C++.
            if (value(((k - d) % n + n) % n, v))
                left.push_back(v);
            if (value((k + d) % n, v))
                right.push_back(v);
        }
        // One neighbour without a positive mean within the window is enough, so fragments beside a
        // gap are marked too.
        bool mark = static_cast<int>(left.size()) < W || static_cast<int>(right.size()) < W;
        if (!mark)
        {
            const auto [minL, maxL] = std::minmax_element(left.begin(), left.end());
            const auto [minR, maxR] = std::minmax_element(right.begin(), right.end());
            // With W 3 and D 6, left neighbours 80, 82, 84 and right ones 81, 83, 85, a mean of 88
            // is marked. A mean of 86 is only 5 above the lowest on the right and is not. W acts
            // here as a grey tolerance as well.
            mark = m >= *maxL - W && m >= *maxR - W && m - *minL >= D && m - *minR >= D;
        }
        marked[k] = mark;
    }
    for (int k = 0; k < n; ++k)
        if (marked[k])
            results[k] = -results[k];
}

// Runs the complete inspection and starts from a cleared result, so one object can be reused. The
// status says whether the inspection could be carried out; what it found is in the defect flags.
// Early returns leave the mask empty.
ovRingStatus ovInspectRing(const cv::Mat& rawRegion, const ovRingParameters& p, ovRingResult& r)
{
    r = ovRingResult();
    r.localRadius = p.localRadius;
    r.sensitivity = p.sensitivity;
    if (rawRegion.empty() || rawRegion.type() != CV_8UC1)
    {
        r.message = "the image has no grey pixels for the region";
        return r.status = ovRingStatus::BadImage;
    }
    if (!ovCheckRingParameters(p, r.message))
        return r.status = ovRingStatus::BadParameter;
    const double mean = cv::mean(rawRegion)[0];
    // A region this dark or bright has no usable contrast, so it is reported as missing without
    // segmentation.
    if (mean < 10.0 || mean > 250.0)
    {
        r.defects = ovRingDefect::Missing;
        r.message = "the region is too dark or too bright";
        return r.status = ovRingStatus::UniformRegion;
    }

    cv::Mat grey;
    cv::GaussianBlur(rawRegion, grey, cv::Size(3, 3), 3.0, 3.0, cv::BORDER_REFLECT_101);
    diag::show("mat_gray_\"gaussian\"", grey);
    if (p.kuwaharaWindow > 0)
    {
        ovKuwaharaFilter::apply(grey, odd(p.kuwaharaWindow));
        diag::show("mat_gray_\"kuwa\"", grey);
    }
    if (p.medianWindow > 0)
    {
        const int w = odd(p.medianWindow);
        if (w > 1)
            cv::medianBlur(grey, grey, w);
        diag::show("mat_gray_\"median\"", grey);
    }
    r.preprocessed = grey.clone();

    // ovSegmentRing paints over the entry, but the contrast and fragment means below must come
    // from the unpainted grey image.
    cv::Mat work = grey.clone();
    r.mask = ovSegmentRing(work, p, r);
    ringContrastStatistics(r.mask, grey, p, r);
    // Clears what was segmented before voids are filled and fragments counted.
    if (r.defects & ovRingDefect::Missing)
        r.mask.setTo(255);

    // Comes after the contrast statistics, so bright voids turned into solder do not raise the
    // solder mean.
    if (p.ignoreVoids)
    {
        if (p.ignoreVoidsBy == 0)
            fillVoidsByBackground(rawRegion.clone(), r.mask, p, 6, 1.0, 50);
        else
            fillVoidsBySharpening(rawRegion, r.mask, p, 25, 0.99f);
    }

    const int n = p.fragments;
    r.fragmentPixelCounts.assign(n, 0);
    std::vector<long> greySums(n, 0);
    const float width = 360.0f / static_cast<float>(n);
    const cv::Point2d& c = p.geometry.innerCentre;
    for (int row = 0; row < r.mask.rows; ++row)
        for (int col = 0; col < r.mask.cols; ++col)
        {
            uchar& v = r.mask.at<uchar>(row, col);
            if (v == 255)
                continue;
            const int x = col + p.origin.x, y = row + p.origin.y;
            // Solder outside the band is removed from the mask and counted in no fragment.
            if (!p.geometry.inRingBand(x, y, 0))
            {
                v = 255;
                continue;
            }
            const double angle = screenAngle(c, x, y);
            // Fragment k covers angles above k * width up to and including (k + 1) * width. With
            // 36 fragments of 10 degrees, 10 falls in fragment 0 and 10.5 in fragment 1; exactly 0
            // gives -1 and is not counted.
            const int k = static_cast<int>(std::ceil(angle / width) - 1);
            if (k >= 0 && k < n)
            {
                ++r.fragmentPixelCounts[k];
                greySums[k] += grey.at<uchar>(row, col);
            }
        }
    // A separate copy, so the continuity check can negate results while the pixel counts stay
    // intact.
    r.fragmentResults = r.fragmentPixelCounts;
    // Empty fragments get no entry, which avoids dividing by zero and lets ovRingContinuity see
    // them as missing neighbours.
    for (int k = 0; k < n; ++k)
        if (r.fragmentPixelCounts[k] > 0)
            r.fragmentMeanGrey[k] = static_cast<int>(greySums[k] / r.fragmentPixelCounts[k]);
    if (p.checkContinuity)
        ovRingContinuity(r.fragmentMeanGrey, p.continuityWindow, p.continuityDiff, r.fragmentResults);
    diag::show("th", r.mask);

    // Has to follow the fragment loop, which resets mask pixels outside the band and would erase
    // balls drawn inside the inner ellipse.
    searchSolderBalls(rawRegion, r.mask, p, r);
    // Below 1 covers both an empty fragment, 0, and one negated by the continuity check.
    for (int k = 0; k < n; ++k)
        if (r.fragmentResults[k] < 1)
            r.defects |= ovRingDefect::Disconnected;
    return r.status = ovRingStatus::Ok;
}
