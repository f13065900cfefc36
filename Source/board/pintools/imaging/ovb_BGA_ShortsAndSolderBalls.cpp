// The checks between the balls of a ball grid array: bridges of solder joining pins (shorts),
// run over the blobs on OpenCV's threads, and stray solder balls in the region.

#include "board/pintools/imaging/ovb_BGA_Judgement.h"
#include "board/pintools/imaging/ovb_BGA_Judgement_p.h"

#include "board/engine/imaging/ovGreyTransforms.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovMaximaFinder.h"
#include "board/engine/imaging/ovSpreadWork.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace ovbBGAInternal;

namespace {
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
    // Top and bottom edge of each ordered pin's rectangle (a positive height): a blob's
    // neighbourhood that does not span them cannot hold the rectangle.
    std::vector<double> tops;
    std::vector<double> bottoms;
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
        tops.reserve(order.size());
        bottoms.reserve(order.size());
        for (int p : order)
        {
            const ovbRectF& r = pins[static_cast<size_t>(p)].referenceRect;
            lefts.push_back(r.left());
            tops.push_back(r.y);
            bottoms.push_back(r.y + r.height);
        }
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
        const double nearTop = near.y;
        const double nearBottom = near.y + near.height;
        for (auto it = first; it != m_index.lefts.end() && *it <= near.right(); ++it)
        {
            const size_t k = static_cast<size_t>(it - m_index.lefts.begin());
            if (m_index.tops[k] < nearTop || m_index.bottoms[k] > nearBottom)
                continue;
            consider(m_index.order[k]);
        }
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
} // namespace

namespace ovbBGAInternal {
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
    // The blobs in fixed groups, taken by the threads as they come free.
    const int count = static_cast<int>(blobs.size());
    const int groups = std::min(count, 64);
    ovSpreadWork(groups, [&](const auto& take) {
        for (int g; (g = take()) >= 0;)
            body(cv::Range(static_cast<int>(static_cast<long long>(count) * g / groups),
                           static_cast<int>(static_cast<long long>(count) * (g + 1) / groups)));
    });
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
} // namespace ovbBGAInternal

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
