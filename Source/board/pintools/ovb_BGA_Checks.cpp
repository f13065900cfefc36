// The BGA robot's checks over the whole ball array: bridges between balls (shorts), overhang
// of the array against the template, and stray solder balls.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/imaging/ovGreyTransforms.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovMaximaFinder.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbEngineRoutines.h"
#include "board/pintools/imaging/ovb_BGA_Outlines.h"
#include "image/ovImage.h"
#include "platform/imaging/ovBlobs.h"

#include <QAtomicInt>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
QAtomicInt g_shortThreads(0);

cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}

// What the loop body needs of a pin, taken before the loop so that the body only reads.
struct ShortPin
{
    bool check = false;
    QPolygonF reference;
    QRectF referenceRect;
};

// Findings of one blob: the pins it joins and its outline in image coordinates.
struct ShortFinding
{
    std::vector<int> pins;
    QPolygonF outline;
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
            if (std::isfinite(pin.referenceRect.left()) && std::isfinite(pin.referenceRect.width()))
                order.push_back(p);
            else
                odd.push_back(p);
        }
        std::stable_sort(order.begin(), order.end(), [&pins](int a, int b) {
            return pins[static_cast<size_t>(a)].referenceRect.left() < pins[static_cast<size_t>(b)].referenceRect.left();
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
                                const std::vector<ovbRunComponent>& blobs, QPointF origin, QPointF shift,
                                std::vector<ShortFinding>& findings)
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
        const double ox = m_origin.x();
        const double oy = m_origin.y();
        const cv::Rect b = blob.box;
        // The balls lie shifted by the global offset; they are compared at template positions.
        const QRectF box = QRectF(b.x + ox, b.y + oy, b.width, b.height).translated(m_shift);
        const QRectF near = QRectF(b.x - 2.0 * b.width + ox, b.y - 2.0 * b.height + oy, 5.0 * b.width, 5.0 * b.height)
                                .translated(m_shift);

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
        QPolygonF outline;
        outline.reserve(static_cast<int>(own->outerContour.size()));
        for (const cv::Point& p : own->outerContour)
            outline.append(QPointF(p.x + b.x + ox, p.y + b.y + oy));
        const QPolygonF atTemplate = outline.translated(m_shift);

        std::vector<int> touching;
        for (int p : candidates)
            if (!m_pins[static_cast<size_t>(p)].reference.intersected(atTemplate).isEmpty())
                touching.push_back(p);
        if (touching.size() < 2)
            return;
        ShortFinding& finding = m_findings[static_cast<size_t>(index)];
        finding.pins = touching;
        finding.outline = outline;
    }

    const std::vector<ShortPin>& m_pins;
    const PinIndex& m_index;
    const cv::Mat& m_segmented;
    const std::vector<ovbRunComponent>& m_blobs;
    QPointF m_origin;
    QPointF m_shift;
    std::vector<ShortFinding>& m_findings;
};
} // namespace

void ovb_BGA::setShortCheckThreads(int threads)
{
    g_shortThreads.storeRelaxed(qMax(0, threads));
}

void ovb_BGA::inspectShorts(cv::Mat image)
{
    if (image.empty() || image.type() != CV_8UC1)
        return;
    const QRectF R = inspectionRect(image);
    if (R.width() <= 0 || R.height() <= 0)
        return;
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, image.cols, image.rows);
    if (cut.empty())
        return;
    cv::Mat S = image(cut).clone();
    segmentBalls(S);
    checkShorts(S, R);
}

void ovb_BGA::checkShorts(const cv::Mat& S, const QRectF& R)
{
    std::vector<ovbRunComponent> blobs;
    ovbWindowScratch scratch;
    ovbRunComponents(S, 255, blobs, scratch);
    checkShorts(S, R, blobs);
}

void ovb_BGA::checkShorts(const cv::Mat& S, const QRectF& R, const std::vector<ovbRunComponent>& blobs)
{
    shortOutlines.clear();
    const int blobCount = static_cast<int>(blobs.size());

    const QList<ovPin*> pinsNow = pinList();
    std::vector<ShortPin> pins(static_cast<size_t>(pinsNow.size()));
    for (int p = 0; p < pinsNow.size(); ++p)
    {
        ovPin* pin = pinsNow.at(p);
        pin->primeContourCaches();
        ShortPin& entry = pins[static_cast<size_t>(p)];
        entry.check = pin->checkShort();
        entry.reference = pin->contour(1);
        entry.referenceRect = entry.reference.boundingRect();
    }

    std::vector<ShortFinding> findings(static_cast<size_t>(blobCount));
    const PinIndex index(pins);
    const parallelShortInspectionBody body(pins, index, S, blobs, R.topLeft(), QPointF(globalPinOffset), findings);
    const int threads = g_shortThreads.loadRelaxed();
    const int previous = cv::getNumThreads();
    if (threads > 0)
        cv::setNumThreads(threads);
    cv::parallel_for_(cv::Range(0, blobCount), body);
    if (threads > 0)
        cv::setNumThreads(previous);

    QList<ovPin*> shortPins;
    for (const ShortFinding& finding : findings)
    {
        if (finding.pins.size() < 2)
            continue;
        for (int p : finding.pins)
        {
            ovPin* pin = pinsNow.at(p);
            shortPins.append(pin);
            pin->statusFlags |= DefectShort;
            shortOutlines.append(finding.outline);
        }
        m_defectFlags |= DefectShort;
    }
    for (ovPin* pin : qAsConst(shortPins))
        pin->setPinStatus(2);
    update();
}

void ovb_BGA::inspectOverhang()
{
    const bool side = property("IsCheckSideOverhang").toBool();
    const bool end = property("IsCheckEndOverhang").toBool();
    if (!side && !end)
        return;
    std::vector<cv::Point> current, reference;
    for (ovPin* pin : pinList())
    {
        for (const QPointF& p : pin->contour(1))
            reference.emplace_back(static_cast<int>(p.x()), static_cast<int>(p.y()));
        for (const QPointF& p : pin->contour(0))
            current.emplace_back(static_cast<int>(p.x()), static_cast<int>(p.y()));
    }
    const cv::Rect C = current.empty() ? cv::Rect() : cv::boundingRect(current);
    const cv::Rect T = reference.empty() ? cv::Rect() : cv::boundingRect(reference);
    const int dx = qMax(qAbs(T.x - C.x), qAbs((T.x + T.width) - (C.x + C.width)));
    const int dy = qMax(qAbs(T.y - C.y), qAbs((T.y + T.height) - (C.y + C.height)));
    const bool wide = T.width > T.height;
    if (side)
    {
        const int value = wide ? dy : dx;
        setProperty("BGA_I_SIDEOVERHANG", value);
        if (value > property("SideOverhang").toInt())
            m_defectFlags |= DefectSideOverhang;
    }
    if (end)
    {
        const int value = wide ? dx : dy;
        setProperty("BGA_I_ENDOVERHANG", value);
        if (value > property("EndOverhang").toInt())
            m_defectFlags |= DefectEndOverhang;
    }
}

QString ovb_BGA::inspectSolderBalls(const cv::Mat& roi, const QRectF& R)
{
    QString text;
    solderBallFound = false;
    if (!IsInspectSolderBall || roi.empty() || roi.type() != CV_8UC1)
        return text;
    cv::Mat W = roi.clone();

    // Rectangle tools without usage exclude their area from the check.
    QList<QRectF> exclusions;
    if (ovImage* img = image())
    {
        for (ovMTBase* tool : img->measurementTools())
        {
            if (!tool || tool == this || tool->typeId() != 4 || tool->usage() != 0)
                continue;
            const QRectF rect = tool->pointsRectInParent();
            if (R.contains(rect.center()))
                exclusions.append(rect.translated(-R.x(), -R.y()));
        }
    }
    auto excluded = [&exclusions](const QPointF& p) {
        for (const QRectF& r : exclusions)
            if (r.contains(p))
                return true;
        return false;
    };
    const QList<ovPin*> pins = pinList();
    // The balls lie shifted by the global offset from their pins.
    const QPointF shift(-globalPinOffset.x(), -globalPinOffset.y());
    cv::Mat marks = inspectionImage();
    const bool canMark = !marks.empty() && marks.size() == W.size() && marks.type() == CV_8UC1;

    if (!property("UseMaxima").toBool())
    {
        phaSegmentSimple(W, 15, 0.12, 0.0, 0.0, 0.0, false);
        cv::bitwise_not(W, W);
        ovEngineDebug::show(QStringLiteral("bga_solder"), W);
        ovBlobResult blobs;
        blobs.build(W, 255);
        struct Entry
        {
            double size;
            double roundness;
        };
        QList<Entry> possible, matched;
        for (int i = 0; i < blobs.count(); ++i)
        {
            const ovBlob* blob = blobs.blob(i);
            const cv::Rect b = blob->boundingBox;
            const float hw = b.width * 0.5f;
            const float hh = b.height * 0.5f;
            const QPointF c(b.x + hw, b.y + hh);
            if (blob->area == 0.0 || excluded(c))
                continue;
            const double size = blob->area + 8;
            // Specks cut by any side of the ROI are judged by none.
            if (!(b.x > 15 && b.y > 15 && b.x + b.width < W.cols - 15 && b.y + b.height < W.rows - 15))
                continue;
            const QPointF imagePoint(b.x + R.x() + hw, b.y + R.y() + hh);
            bool onBall = false;
            for (ovPin* pin : pins)
            {
                if (pin->boundingRect().translated(shift).contains(imagePoint))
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
            possible.append({size, roundness});
            if (roundness > 0.7 && size >= SolderBallMinSize)
            {
                matched.append({size, roundness});
                m_defectFlags |= DefectSolderBall;
                solderBallFound = true;
            }
        }
        auto line = [](int index, const Entry& e) {
            return QStringLiteral("%1: size=%2%4, roundness=%3\n")
                .arg(index)
                .arg(QString::number(e.size, 'g', 6), QString::number(e.roundness, 'g', 6), QStringLiteral("px"));
        };
        if (!possible.isEmpty())
        {
            text += QStringLiteral("Possible Solder Balls:\n");
            for (int i = 0; i < possible.size(); ++i)
                text += line(i, possible.at(i));
        }
        if (matched.isEmpty())
        {
            text += QStringLiteral("\nNo Solder Ball\n");
        }
        else
        {
            text += QStringLiteral("\nSize Matched Solder Balls:\n");
            for (int i = 0; i < matched.size(); ++i)
                text += line(i, matched.at(i));
        }
        return text;
    }

    cv::Mat inverted;
    cv::bitwise_not(W, inverted);
    cv::Mat F;
    inverted.convertTo(F, CV_32F);
    const int tolerance = property("MaximaTol").toInt();
    if (tolerance <= 5)
        return text;
    ovMaximaFinder finder;
    const std::vector<cv::Point2f> maxima = finder.findMaxima(F.clone(), tolerance);
    bool found = false;
    for (const cv::Point2f& m : maxima)
    {
        const QPointF p(m.x, m.y);
        if (excluded(p))
            continue;
        // A maximum on a ball is the ball's darkest point, whatever shape the pins are drawn in.
        const QPointF imagePoint = p + R.topLeft();
        bool onBall = false;
        for (ovPin* pin : pins)
        {
            if (pin->boundingRect().translated(shift).contains(imagePoint) ||
                pin->contour(0).containsPoint(imagePoint, Qt::OddEvenFill))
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
        m_defectFlags |= DefectSolderBall;
    return text;
}
