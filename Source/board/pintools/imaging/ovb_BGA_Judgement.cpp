// The judgement of a ball grid array (ovbJudgeBGA) and the window and overhang figures it
// shares with the robot. The per-pin measurement, the short and solder-ball checks and the
// checks of the input are in the other ovb_BGA_*.cpp files of this folder.

#include "board/pintools/imaging/ovb_BGA_Judgement.h"
#include "board/pintools/imaging/ovb_BGA_Judgement_p.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovSpreadWork.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace ovbBGAInternal;

namespace {
// Centre of the box of an outline's points truncated toward zero. The points are numbers
// within the checked coordinate limit, and truncation keeps their order, so the box of the
// truncated points is the truncated box of the points: the box is taken on the reals, a point
// (x and y together) at a time.
bool truncatedBoxCentre(const ovbOutline& outline, cv::Point& centre)
{
    if (outline.empty())
        return false;
    cv::Point2d low, high;
    ovbOutlineExtremes(outline, low, high);
    const int x0 = static_cast<int>(low.x), y0 = static_cast<int>(low.y);
    const int x1 = static_cast<int>(high.x), y1 = static_cast<int>(high.y);
    centre = cv::Point(x0 + (x1 - x0 + 1) / 2, y0 + (y1 - y0 + 1) / 2);
    return true;
}

struct Worker
{
    ovbWindowScratch scratch;
    std::vector<ovbWindowScratch::Run> runs;
    std::vector<cv::Point> ball;
};

// Pins in fixed groups, handed out to the threads as they come free; each thread's buffers
// serve every group it takes. The results go to each pin's own slot and are combined in pin
// order, the same for any thread count.
template <class PinWork> void forEachPin(size_t P, const PinWork& work)
{
    const int groups = static_cast<int>(std::min<size_t>(P, 64));
    ovSpreadWork(groups, [&](const auto& take) {
        Worker w;
        for (int g; (g = take()) >= 0;)
            for (size_t i = P * static_cast<size_t>(g) / static_cast<size_t>(groups);
                 i < P * static_cast<size_t>(g + 1) / static_cast<size_t>(groups); ++i)
                work(w, i);
    });
}
} // namespace

cv::Mat ovbReuse(cv::Mat& buffer, const cv::Size& size, int type)
{
    const bool alone = !buffer.empty() && buffer.u && CV_XADD(&buffer.u->refcount, 0) == 1;
    if (!alone || buffer.size() != size || buffer.type() != type)
        buffer = cv::Mat(size, type);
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

ovbBGAStatus ovbJudgeBGA(const cv::Mat& raw, cv::Mat& seg, const ovbBGAInput& input, ovbBGAResult& result)
{
    return ovbJudgeBGA(raw, seg, seg, input, result);
}

ovbBGAStatus ovbJudgeBGA(const cv::Mat& raw, const cv::Mat& prepared, cv::Mat& seg, const ovbBGAInput& input,
                         ovbBGAResult& result)
{
    result = ovbBGAResult();
    if (raw.empty() || raw.type() != CV_8UC1 || prepared.type() != CV_8UC1 || prepared.size() != raw.size())
        return result.status = ovbBGAStatus::InvalidImage;
    if (ovbCheckBGAInput(input, result.message) != ovbBGAStatus::Ok)
        return result.status = ovbBGAStatus::DamagedParameter;
    const ovbRectF& R = input.region;
    if (R.width <= 0 || R.height <= 0)
        return result.status = ovbBGAStatus::NoRegion;
    const ovbBGAParameters& p = input.parameters;
    const bool onTemplate = input.onTemplate;

    // --- 1. segmentation
    ovbSegmentBalls(prepared, seg, p.segmentation);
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
        forEachPin(P, [&](Worker& w, size_t i) {
            if (!hasRefCentre[i])
                return; // counted only with a reference centre
            const cv::Rect win = ovbBGAWindow(input.pins[i].box, R, cv::Point(0, 0), seg.cols, seg.rows);
            if (win.empty())
                return;
            cv::Rect b;
            size_t points = 0;
            if (!findBallBox(roiBlobs, seg, win, b, points, w.ball, w.runs, w.scratch) || points < 6)
                return;
            const double shiftX = win.x + std::ceil(R.x) - 0.5;
            const double shiftY = win.y + std::ceil(R.y) - 0.5;
            const int fx0 = shifted(b.x, shiftX), fx1 = shifted(b.x + b.width - 1, shiftX);
            const int fy0 = shifted(b.y, shiftY), fy1 = shifted(b.y + b.height - 1, shiftY);
            deltas[i] = refCentres[i] - cv::Point(fx0 + (fx1 - fx0 + 1) / 2, fy0 + (fy1 - fy0 + 1) / 2);
            found[i] = 1;
        });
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
    forEachPin(P, [&](Worker& w, size_t i) {
        measurePin(work[i], seg, raw, R, ovbBGAWindow(input.pins[i].box, R, offset, seg.cols, seg.rows),
                   p.backgroundLimit, p.pinShape, roiBlobs, w.scratch, w.runs);
    });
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
    // Each ball's figures and checks touch only its own entries; the flags and sums over the
    // array are gathered afterwards, in pin order.
    auto judgeBall = [&](size_t i) {
        const ovbBGAPin& pin = input.pins[i];
        PinMeasure& pm = work[i];
        ovbBGABall& ball = result.balls[i];
        ball.search = pm.ball;
        auto fail = [&ball](int flag, ovbBGARemark::Kind kind) -> ovbBGARemark& {
            ball.failed = true;
            ball.flags |= flag;
            ball.remarks.push_back(ovbBGARemark());
            ball.remarks.back().kind = kind;
            return ball.remarks.back();
        };
        switch (pm.ball)
        {
        case ovbBallSearch::NoWindow:
            fail(ovbBGADefect::ShapeError, ovbBGARemark::BoundingError);
            return;
        case ovbBallSearch::NoObject:
            fail(ovbBGADefect::Missing, ovbBGARemark::NoObject);
            return;
        case ovbBallSearch::TooFewPoints:
            fail(ovbBGADefect::Missing, ovbBGARemark::NoObjectPoints).count = static_cast<int>(pm.points.size());
            return;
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
        // Only the levels from the darkest to the brightest ball pixel hold any.
        int darkest = 0;
        while (darkest < 256 && hist[darkest] == 0)
            ++darkest;
        int brightest = 255;
        while (brightest > darkest && hist[brightest] == 0)
            --brightest;
        int a = 0;
        long long intSum = 0;
        for (int g = darkest; g <= brightest; ++g)
        {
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
                for (int g = brightest; g >= darkest; --g)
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
        volumes[i] = V;
        ball.area = a;
        ball.volume = !onTemplate && pin.checkHeight ? double(m) * a : V;
        if (onTemplate)
            return; // the template's own volume is its reference, set with the others further on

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
    };
    forEachPin(P, [&](Worker&, size_t i) { judgeBall(i); });
    // Whole numbers well below 2^53: the sums are exact in any order.
    double sumAreas = 0.0;
    double sumHeights = 0.0;
    for (const ovbBGABall& ball : result.balls)
    {
        result.flags |= ball.flags;
        if (!ball.measured)
            continue;
        sumAreas += ball.area;
        sumHeights += ball.height;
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
