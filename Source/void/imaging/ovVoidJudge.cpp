/*
 * Splits a binary picture into 8-connected regions, measures them, drops the filtered and erased
 * ones and decides from the configured conditions whether the ROI is NG. labelRegions runs first,
 * and measureAndJudge keeps its pixel list to the end because the masks are drawn last. The
 * judging stages build on one another: measures of the single voids, then totals and the largest
 * void, then the ROI-wide measures, then the lines that are met. Only after that do the NG marks
 * held back on the way reach the voids and choose their mask value.
 */
#include "void/imaging/ovVoidJudge.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ovVoidJudge {
namespace {
// The root of a provisional label, halving the path on the way.
int findRoot(std::vector<int>& parent, int l)
{
    // A root is its own parent, which ends the walk; parents are never larger than their children,
    // so there are no cycles.
    while (parent[static_cast<size_t>(l)] != l)
    {
        // Each step hangs the label on its grandparent. With the chain 4 -> 3 -> 2 -> 1, a search
        // from 4 links 4 to 2, goes on from 2 and returns 1, so the next search from 4 is shorter.
        int& p = parent[static_cast<size_t>(l)];
        p = parent[static_cast<size_t>(p)];
        l = p;
    }
    return l;
}

// Joins the sets of two labels under the smaller root: a set's root stays its first label.
int unite(std::vector<int>& parent, int a, int b)
{
    // Both labels are reduced to their roots first; linking a plain member would move only a part
    // of its set.
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    // After the swap `a` is the larger root, so the link points downwards. The region numbering in
    // labelRegions depends on this. Two labels of the same set end with a root linked to itself,
    // which changes nothing.
    if (a < b)
        std::swap(a, b);
    parent[static_cast<size_t>(a)] = b;
    return b;
}
} // namespace

Status labelRegions(const cv::Mat& binary, ovVoidRegions& out)
{
    // Cleared before the checks, so an empty or refused picture leaves no regions of an earlier
    // call behind.
    out.regions.clear();
    out.pixels.clear();
    // Tested before the type: an empty matrix of whatever type is a picture without regions, not
    // bad input.
    if (binary.empty())
        return Status::Ok;
    if (binary.type() != CV_8UC1)
        return Status::BadInput;
    // Two passes of 8-connected labelling. Provisional labels are handed out in scan order and a
    // set keeps its smallest label as its root, so a region's root is the label of the first pixel
    // a row-by-row scan meets, and the roots in increasing order are the regions in the order the
    // scan meets them.
    const int rows = binary.rows, cols = binary.cols;
    // Only the row above is looked at, so two rows of labels do; the labelled pixels are kept in
    // scan order, so that what follows visits them alone.
    std::vector<int> above(static_cast<size_t>(cols), 0), current(static_cast<size_t>(cols), 0);
    struct Hit
    {
        int x, y, label;
    };
    std::vector<Hit> hits;
    // Entry 0 is taken by the background, so real labels start at 1 and each label is its own
    // index in `parent`.
    std::vector<int> parent(1, 0);
    for (int y = 0; y < rows; ++y)
    {
        std::swap(above, current);
        const uchar* b = binary.ptr<uchar>(y);
        int* l = current.data();
        const int* up = y > 0 ? above.data() : nullptr;
        for (int x = 0; x < cols; ++x)
        {
            if (b[x] != 1)
            {
                // The swapped-in buffer still holds labels from two rows earlier. Without this 0
                // the next pixel and the row below would join a region that is not there.
                l[x] = 0;
                continue;
            }
            // Left, upper left, up and upper right are enough: the other four neighbours come
            // later in the scan and look back at this pixel themselves.
            int label = x > 0 ? l[x - 1] : 0;
            if (up)
            {
                const int n[3] = {x > 0 ? up[x - 1] : 0, up[x], x + 1 < cols ? up[x + 1] : 0};
                for (int k = 0; k < 3; ++k)
                {
                    if (n[k] == 0 || n[k] == label)
                        continue;
                    // The first labelled neighbour gives its label, a different one is merged with
                    // it. For the rows "1 0 1" and "0 1 0" the upper pixels get labels 1 and 2;
                    // the lower one takes 1 and then unites 2 with it, leaving one region of three
                    // pixels.
                    label = label == 0 ? n[k] : unite(parent, label, n[k]);
                }
            }
            if (label == 0)
            {
                label = static_cast<int>(parent.size());
                parent.push_back(label);
            }
            l[x] = label;
            // The label noted here may stop being a root when sets merge later, so it is resolved
            // only after the scan.
            hits.push_back(Hit{x, y, label});
        }
    }
    const int provisional = static_cast<int>(parent.size());
    // Only the background entry exists, so no pixel had the value 1.
    if (provisional <= 1)
        return Status::Ok;
    // Regions numbered by their roots in increasing order.
    std::vector<int> region(static_cast<size_t>(provisional), -1);
    int count = 0;
    // A root is no larger than its members, so its region number is already set when a member asks
    // for it. With parents {0, 1, 1, 3}, labels 1 and 2 become region 0, label 3 becomes region 1
    // and `count` ends at 2.
    for (int l = 1; l < provisional; ++l)
    {
        const int root = findRoot(parent, l);
        if (root == l)
            region[static_cast<size_t>(l)] = count++;
        else
            region[static_cast<size_t>(l)] = region[static_cast<size_t>(root)];
    }
    out.regions.resize(static_cast<size_t>(count));
    // The start values lie outside the picture, so a region's first pixel replaces them. No region
    // stays without pixels, since its root label was handed out to one.
    std::vector<int> left(static_cast<size_t>(count), cols), top(static_cast<size_t>(count), rows);
    std::vector<int> right(static_cast<size_t>(count), -1), bottom(static_cast<size_t>(count), -1);
    for (Hit& h : hits)
    {
        // From here on `label` holds the region index instead of the provisional label; the last
        // loop over the hits relies on it.
        h.label = region[static_cast<size_t>(h.label)];
        const size_t i = static_cast<size_t>(h.label);
        ++out.regions[i].count;
        left[i] = std::min(left[i], h.x);
        right[i] = std::max(right[i], h.x);
        top[i] = std::min(top[i], h.y);
        // The hits are in scan order, so y never falls and the last one seen is the bottom row.
        bottom[i] = h.y;
    }
    int total = 0;
    // The pixels are grouped by a counting sort: `next` is the write position of each region.
    // Counts of 3 and 2 give first = 0 and 3 and a total of 5. Hits are taken in scan order, so
    // each region's pixels keep that order.
    std::vector<int> next(static_cast<size_t>(count));
    for (size_t i = 0; i < out.regions.size(); ++i)
    {
        ovVoidRegion& r = out.regions[i];
        // `right` and `bottom` are the last columns and rows that belong to the region, hence the
        // + 1.
        r.box = cv::Rect(left[i], top[i], right[i] - left[i] + 1, bottom[i] - top[i] + 1);
        r.first = total;
        next[i] = total;
        total += r.count;
    }
    out.pixels.resize(static_cast<size_t>(total));
    for (const Hit& h : hits)
        out.pixels[static_cast<size_t>(next[static_cast<size_t>(h.label)]++)] = cv::Point(h.x, h.y);
    return Status::Ok;
}

namespace {
// The far side x + w is one past the last pixel column: a box at x = 10 of width 4 covers columns
// 10 to 13, yet a mark at 14.0 still hits it.
bool insideRect(const cv::Point2d& p, double x, double y, double w, double h)
{
    // Borders included, as a rectangle of real coordinates holds them.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

float enclosingDiameter(const cv::Point* pixels, int count)
{
    // This matrix is only a header over the caller's pixels and copies nothing; the cast serves
    // the constructor, and the circle search only reads them. `count` must be above 0, which the
    // caller checks.
    const cv::Mat points(count, 1, CV_32SC2, const_cast<cv::Point*>(pixels));
    cv::Point2f centre;
    float radius = 0.0f;
    cv::minEnclosingCircle(points, centre, radius);
    return std::ceil(2.0f * radius);
}
} // namespace

Status measureAndJudge(const cv::Mat& voids, cv::Point origin, double roiArea, double roiDiameter, int firstNumber,
                       const ovVoidJudgeParameters& p, ovVoidJudgement& out)
{
    // A BadInput return therefore leaves a fresh judgement that carries nothing but the two ROI
    // sizes.
    out = ovVoidJudgement();
    out.roiArea = roiArea;
    out.roiDiameter = roiDiameter;
    ovVoidRegions regions;
    if (labelRegions(voids, regions) != Status::Ok)
        return Status::BadInput;

    // With a negative count both flags are false: no record is judged, no line exists and the ROI
    // stays GOOD, but the voids are still measured, totalled and given masks.
    const bool withConditions = p.conditionCount > 0;
    const bool legacy = p.conditionCount == 0;
    // The smaller number wins, so a count of 5 with 3 records judges 3 and never reads past the
    // list.
    const size_t conditionsJudged =
        withConditions ? std::min(static_cast<size_t>(p.conditionCount), p.conditions.size()) : 0;
    out.matches.assign(conditionsJudged, std::array<bool, VoidCriterionCount>{});
    const bool hasDiameter = roiDiameter != 0.0;
    auto ratioOf = [](double value, double whole) { return whole != 0.0 ? value / whole : 0.0; };

    // A line of conditions is met when every measure it uses is met; the ROI is NG when one of
    // its lines is met. The NG marks of the voids are therefore kept back, each with the line it
    // belongs to (the single condition is line 0), until it is known which lines are met.
    std::vector<std::vector<std::pair<size_t, ovVoidNgMark>>> pendingMarks;
    std::array<bool, VoidCriterionCount> legacyMatch{};
    // Indices rather than pointers, because out.voids may move its elements while it grows; -1
    // means no void yet.
    int largest = -1;         // index in out.voids of the largest area
    int largestDiameter = -1; // of the largest diameter
    // out.voids, pendingMarks and `kept` grow together and share one index. The pointers stay
    // valid because `regions` is not changed after the labelling.
    std::vector<const ovVoidRegion*> kept;
    for (const ovVoidRegion& region : regions.regions)
    {
        const int W = region.box.width, H = region.box.height;
        if (W <= 0 || H <= 0 || region.count <= 0)
            continue;
        const double A = region.count;
        // The filter and the erase marks act before numbering and totals, so a dropped void counts
        // nowhere, not even towards the ROI-wide measures.
        if (p.filterEnabled)
        {
            if (!p.filterMax.open && A > p.filterMax.value)
                continue;
            if (!p.filterMin.open && p.filterMin.value > A)
                continue;
        }
        // The boxes are relative to the void picture, the erase marks to the image, so the box is
        // shifted by `origin` before they are compared.
        const double x = origin.x + region.box.x;
        const double y = origin.y + region.box.y;
        bool erased = false;
        for (const cv::Point2d& mark : p.removedPoints)
            if (insideRect(mark, x, y, W, H))
            {
                erased = true;
                break;
            }
        if (erased)
            continue;

        ovVoidFound v;
        // Numbers have no gaps: with firstNumber 1 and the second of three voids dropped, the
        // others become 1 and 2.
        v.number = firstNumber + static_cast<int>(out.voids.size());
        v.area = A;
        v.width = W;
        v.height = H;
        v.diameter = enclosingDiameter(regions.pixels.data() + region.first, region.count);
        v.areaRatio = ratioOf(A, roiArea);
        v.hasDiameterRatio = hasDiameter;
        v.diameterRatio = hasDiameter ? v.diameter / roiDiameter : 0.0;
        v.rect = cv::Rect(static_cast<int>(x), static_cast<int>(y), W, H);

        // The order is that of the first four values of ovVoidCriterion and ovVoidNgMark, so `j`
        // serves as measure, criterion and mark alike.
        const double measures[4] = {static_cast<double>(W), static_cast<double>(H), A, static_cast<double>(v.diameter)};
        std::vector<std::pair<size_t, ovVoidNgMark>> marks;
        if (legacy)
        {
            const ovVoidRange* ranges[4] = {&p.legacy.width, &p.legacy.height, &p.legacy.area, &p.legacy.diameter};
            for (int j = 0; j < 4; ++j)
            {
                if (!ranges[j]->use)
                    continue;
                const bool match = ranges[j]->contains(measures[j]);
                if (match)
                {
                    marks.emplace_back(0, static_cast<ovVoidNgMark>(j));
                    // One matching void is enough, and different voids may meet different
                    // measures: with width and area in use, one void in the width range and
                    // another in the area range together meet the line.
                    legacyMatch[static_cast<size_t>(j)] = true;
                }
                // The single condition records a result for each range in use, met or not; the
                // condition list below appends only the matches.
                out.conditionResults.push_back(match);
            }
        }
        else
        {
            for (size_t i = 0; i < conditionsJudged; ++i)
            {
                const ovVoidCondition& c = p.conditions[i];
                for (int j = 0; j < 4; ++j)
                {
                    if (!c.use[static_cast<size_t>(j)] || !c.contains(j, measures[j]))
                        continue;
                    out.matches[i][static_cast<size_t>(j)] = true;
                    marks.emplace_back(i, static_cast<ovVoidNgMark>(j));
                    out.conditionResults.push_back(true);
                }
            }
        }

        out.totalArea += A;
        out.totalDiameter += v.diameter;
        ++out.count;
        // The index is that of the void about to be appended, so this has to come before the
        // push_back. The strict comparisons let the first void win a tie.
        const int index = static_cast<int>(out.voids.size());
        if (largest < 0 || A > out.voids[static_cast<size_t>(largest)].area)
            largest = index;
        if (largestDiameter < 0 || v.diameter > out.voids[static_cast<size_t>(largestDiameter)].diameter)
            largestDiameter = index;
        out.voids.push_back(std::move(v));
        pendingMarks.push_back(std::move(marks));
        kept.push_back(&region);
    }

    // A total above 0 implies a kept void, so `largest` is a valid index here.
    if (roiArea > 0.0 && out.totalArea > 0.0)
    {
        out.totalRatio = out.totalArea / roiArea;
        out.largestAreaRatio = out.voids[static_cast<size_t>(largest)].area / roiArea;
    }
    if (hasDiameter)
        out.diameterRatio = out.totalDiameter / roiDiameter;
    if (largest >= 0)
        out.largestArea = out.voids[static_cast<size_t>(largest)].area;
    if (largestDiameter >= 0)
    {
        out.largestDiameter = out.voids[static_cast<size_t>(largestDiameter)].diameter;
        if (hasDiameter)
            out.largestDiameterRatio = out.largestDiameter / roiDiameter;
    }
    const bool anyVoid = !out.voids.empty();
    // These marks come after the void's own size marks. The index must not be -1, so both callers
    // check for a void first.
    auto markVoid = [&](size_t line, int index, ovVoidNgMark mark) {
        pendingMarks[static_cast<size_t>(index)].emplace_back(line, mark);
    };

    if (legacy)
    {
        const ovVoidLegacyCondition& c = p.legacy;
        if (c.useCount)
        {
            // The count is judged without voids too: a count of 0 matches a range of 0 to 0.
            const bool match = c.countMin <= out.count && out.count <= c.countMax;
            legacyMatch[VoidCount] = match;
            out.conditionResults.push_back(match);
        }
        if (c.totalRatio.use)
        {
            // Ratios are stored as fractions and the bounds are in percent: 50 void pixels in an
            // ROI of 1000 give 0.05, compared as 5.
            const bool match = c.totalRatio.contains(100.0 * out.totalRatio);
            legacyMatch[TotalAreaRatio] = match;
            out.conditionResults.push_back(match);
        }
        if (c.diameterRatio.use && hasDiameter)
        {
            const bool match = c.diameterRatio.contains(100.0 * out.diameterRatio);
            legacyMatch[DiameterRatio] = match;
            out.conditionResults.push_back(match);
        }
        if (c.largestAreaRatio.use && anyVoid)
        {
            const bool match = c.largestAreaRatio.contains(100.0 * out.largestAreaRatio);
            if (match)
            {
                legacyMatch[LargestAreaRatio] = true;
                markVoid(0, largest, MarkLargestArea);
            }
            out.conditionResults.push_back(match);
        }
        if (c.largestDiameterRatio.use && anyVoid && hasDiameter)
        {
            const bool match = c.largestDiameterRatio.contains(100.0 * out.largestDiameterRatio);
            if (match)
            {
                legacyMatch[LargestDiameterRatio] = true;
                markVoid(0, largestDiameter, MarkLargestDiameter);
            }
            out.conditionResults.push_back(match);
        }
    }
    else
    {
        // Indexed by ovVoidCriterion. The four zeros only fill the places of the per-void
        // measures, which the loop below skips by starting at VoidCount.
        const double values[VoidCriterionCount] = {0,
                                                   0,
                                                   0,
                                                   0,
                                                   static_cast<double>(out.count),
                                                   100.0 * out.largestAreaRatio,
                                                   100.0 * out.largestDiameterRatio,
                                                   100.0 * out.totalRatio,
                                                   100.0 * out.diameterRatio};
        for (size_t i = 0; i < conditionsJudged; ++i)
        {
            const ovVoidCondition& c = p.conditions[i];
            for (int j = VoidCount; j < VoidCriterionCount; ++j)
            {
                if (!c.use[static_cast<size_t>(j)])
                    continue;
                if ((j == LargestAreaRatio || j == LargestDiameterRatio) && !anyVoid)
                    continue;
                if ((j == LargestDiameterRatio || j == DiameterRatio) && !hasDiameter)
                    continue;
                if (!c.contains(j, values[j]))
                    continue;
                out.matches[i][static_cast<size_t>(j)] = true;
                out.conditionResults.push_back(true);
                if (j == LargestAreaRatio)
                    markVoid(i, largest, MarkLargestArea);
                else if (j == LargestDiameterRatio)
                    markVoid(i, largestDiameter, MarkLargestDiameter);
            }
        }
    }

    // Which lines are met: every used measure that can be judged must be met, and a line
    // without such a measure never is. The largest-void ratios cannot be judged without a void,
    // the diameter ratios not without the ROI's diameter; they then do not decide the line.
    auto judgeable = [&](int j) {
        // These exclusions must agree with the skips in the judging above. A measure skipped there
        // has no match, and counting it here would keep its line from ever being met.
        if ((j == LargestAreaRatio || j == LargestDiameterRatio) && !anyVoid)
            return false;
        if ((j == LargestDiameterRatio || j == DiameterRatio) && !hasDiameter)
            return false;
        return true;
    };
    std::vector<bool> lineMet;
    if (legacy)
    {
        const ovVoidLegacyCondition& c = p.legacy;
        const bool used[VoidCriterionCount] = {c.width.use,
                                               c.height.use,
                                               c.area.use,
                                               c.diameter.use,
                                               c.useCount,
                                               c.largestAreaRatio.use,
                                               c.largestDiameterRatio.use,
                                               c.totalRatio.use,
                                               c.diameterRatio.use};
        // `all` starts true, so `any` is needed to keep a line without judgeable measures from
        // being met. With an ROI diameter of 0, a line using the count and the diameter ratio is
        // decided by the count alone.
        bool any = false, all = true;
        for (int j = 0; j < VoidCriterionCount; ++j)
        {
            if (!used[j] || !judgeable(j))
                continue;
            any = true;
            all = all && legacyMatch[static_cast<size_t>(j)];
        }
        lineMet.push_back(any && all);
    }
    else
    {
        for (size_t i = 0; i < conditionsJudged; ++i)
        {
            bool any = false, all = true;
            for (int j = 0; j < VoidCriterionCount; ++j)
            {
                if (!p.conditions[i].use[static_cast<size_t>(j)] || !judgeable(j))
                    continue;
                any = true;
                all = all && out.matches[i][static_cast<size_t>(j)];
            }
            lineMet.push_back(any && all);
        }
    }
    // One met line suffices. conditionResults keeps its entries whichever lines are met.
    for (bool met : lineMet)
        out.defective = out.defective || met;
    // Only the measures of a met line made the ROI NG; the others are not reported as matched.
    for (size_t i = 0; i < out.matches.size() && !legacy; ++i)
        if (!lineMet[i])
            out.matches[i].fill(false);
    // The marks keep the order they were noted in, and a measure matched in two met lines puts its
    // mark on the void twice.
    for (size_t k = 0; k < out.voids.size(); ++k)
        for (const auto& mark : pendingMarks[k])
            if (mark.first < lineMet.size() && lineMet[mark.first])
                out.voids[k].marks.push_back(mark.second);

    // The masks, now that every void's NG text is final.
    for (size_t k = 0; k < out.voids.size(); ++k)
    {
        ovVoidFound& v = out.voids[k];
        const ovVoidRegion& region = *kept[k];
        v.ng = !v.marks.empty();
        // The layer drawing tells NG voids from the others by these two values, so they must
        // change together.
        const uchar value = v.ng ? 255 : 128;
        v.mask = cv::Mat::zeros(v.height, v.width, CV_8UC1);
        // These pixels and region.box are both relative to the void picture, while v.rect is in
        // image pixels and would not fit here. With a box at (10, 5), pixel (12, 6) lands in row
        // 1, column 2.
        const cv::Point* px = regions.pixels.data() + region.first;
        for (int i = 0; i < region.count; ++i)
            v.mask.at<uchar>(px[i].y - region.box.y, px[i].x - region.box.x) = value;
    }
    return Status::Ok;
}

std::string describe(const ovVoidJudgement& j)
{
    // One line per void, then a summary without a closing newline. The ratios are printed as
    // fractions, not in percent.
    std::ostringstream s;
    for (const ovVoidFound& v : j.voids)
        s << "id :" << v.number << " width : " << v.width << " height : " << v.height << " area : " << v.area
          << " diameter : " << v.diameter << '\n';
    s << "total void area() :" << j.totalArea << " count : " << j.count << " maxdefectratio : " << j.largestAreaRatio
      << " maxdefectdia : " << j.largestDiameterRatio << " totaldefectratio : " << j.totalRatio
      << " totaldefectdiaratio : " << j.diameterRatio;
    return s.str();
}
} // namespace ovVoidJudge
