// The BGA inspection: on a template it measures every ball as the reference; on an inspected
// image it estimates the global offset of the balls, searches each ball in a window around its
// pin, measures area, volume and height and checks them against the pin's limits.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovPin.h"
#include "board/pintools/imaging/ovb_BGA_Outlines.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "platform/imaging/ovBlobs.h"
#include "shell/ovLog.h"

#include <QElapsedTimer>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace {
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

// A copy of `source` in `buffer` when the buffer is held by nobody else (the inspection image
// and ROI of the last run are let go by then), else in a new buffer that `buffer` then keeps:
// a ball array's ROI is a few megabytes, faulted in anew on every run otherwise.
cv::Mat refilled(cv::Mat& buffer, const cv::Mat& source)
{
    const bool alone = !buffer.empty() && buffer.u && CV_XADD(&buffer.u->refcount, 0) == 1;
    if (alone && buffer.size() == source.size() && buffer.type() == source.type())
        source.copyTo(buffer);
    else
        buffer = source.clone();
    return buffer;
}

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

cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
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

// The outline of a window's ball: its blob of the largest area (the first of equal areas).
// A window almost always holds its ball alone; only then is the outline traced directly, and
// windows with several blobs take the general path that measures every blob's area.
bool findBall(const cv::Mat& segmentedWindow, std::vector<cv::Point>& ball, ovbWindowScratch& scratch)
{
    switch (ovbSingleOutline(segmentedWindow, 255, ball, scratch))
    {
    case ovbWindowBlobs::None:
    case ovbWindowBlobs::Refused:
        return false;
    case ovbWindowBlobs::One:
        return true;
    case ovbWindowBlobs::Several:
        break;
    }
    return largestBall(segmentedWindow, ball);
}

// The same for a window of the whole segmented ROI, through its blobs labelled once; `runs`
// receives the window's foreground runs in ROI coordinates. Safe on several threads at once,
// each with its own `scratch`.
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

cv::Point boxCentre(const std::vector<cv::Point>& points)
{
    const cv::Rect b = cv::boundingRect(points);
    return cv::Point(b.x + b.width / 2, b.y + b.height / 2);
}

// Centre of the box of a polygon's points truncated toward zero, as boxCentre of those points.
bool truncatedBoxCentre(const QPolygonF& polygon, cv::Point& centre)
{
    if (polygon.isEmpty())
        return false;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const QPointF& p : polygon)
    {
        const int x = static_cast<int>(p.x());
        const int y = static_cast<int>(p.y());
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    centre = cv::Point(x0 + (x1 - x0 + 1) / 2, y0 + (y1 - y0 + 1) / 2);
    return true;
}

std::vector<cv::Point> truncatedPoints(const QPolygonF& polygon)
{
    std::vector<cv::Point> points;
    points.reserve(static_cast<size_t>(polygon.size()));
    for (const QPointF& p : polygon)
        points.emplace_back(static_cast<int>(p.x()), static_cast<int>(p.y()));
    return points;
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

// Everything measured of one pin's window before anything is written to the pin.
struct PinMeasure
{
    enum Ball
    {
        NoWindow,
        NoObject,
        TooFewPoints,
        Found
    };
    cv::Rect win;
    double background = 0.0; // mean grey of the window's background below the threshold
    Ball ball = NoWindow;
    std::vector<cv::Point> points; // the ball's outline, window coordinates
    QPointF contourOffset;
    bool hasCircle = false;
    double circleX = 0.0, circleY = 0.0, circleR = 0.0;
    bool touchesBorder = false;
    unsigned hist[256]; // grey values of the ball's pixels
};

void measurePin(PinMeasure& pm, const cv::Mat& seg, const cv::Mat& raw, const QRectF& R, const cv::Rect& win, int T,
                int shape, ovbRoiBlobs& roiBlobs, ovbWindowScratch& scratch, std::vector<ovbWindowScratch::Run>& runs)
{
    pm.win = win;
    std::fill(std::begin(pm.hist), std::end(pm.hist), 0u);
    if (win.empty())
    {
        pm.ball = PinMeasure::NoWindow;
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
        pm.ball = PinMeasure::NoObject;
        return;
    }
    if (pm.points.size() < 6)
    {
        pm.ball = PinMeasure::TooFewPoints;
        return;
    }
    pm.ball = PinMeasure::Found;
    pm.contourOffset = QPointF(std::ceil(R.x()) + win.x - 0.5, std::ceil(R.y()) + win.y - 0.5);
    if (shape == 0)
    {
        const cv::RotatedRect e = cv::fitEllipse(pm.points);
        const double q = e.size.width / e.size.height;
        if (q > 0.5 && q < 2.0)
        {
            pm.hasCircle = true;
            pm.circleX = e.center.x + pm.contourOffset.x();
            pm.circleY = e.center.y + pm.contourOffset.y();
            pm.circleR = (e.size.width + e.size.height) * 0.25;
        }
    }
    pm.touchesBorder = touchesBorder(seg(win));
    // The ball pixels (0) lie in the runs of pixels other than 255 that the search of this
    // window has just collected (ROI coordinates); only those are visited. Two histograms,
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
} // namespace

cv::Rect ovb_BGA::pinWindow(ovPin* pin, const QRectF& R, const QPoint& offset, int roiCols, int roiRows) const
{
    return pinWindow(pin->boundingRect(), R, offset, roiCols, roiRows);
}

cv::Rect ovb_BGA::pinWindow(const QRectF& b, const QRectF& R, const QPoint& offset, int roiCols, int roiRows)
{
    const int x0 = qMax(0, static_cast<int>(b.x() - R.x() - offset.x()));
    const int y0 = qMax(0, static_cast<int>(b.y() - R.y() - offset.y()));
    int w = static_cast<int>(b.width());
    int h = static_cast<int>(b.height());
    if (x0 + w >= R.width())
        w = static_cast<int>(R.width() - x0 - 1.0);
    if (y0 + h >= R.height())
        h = static_cast<int>(R.height() - y0 - 1.0);
    if (w < 1 || h < 1)
        return cv::Rect();
    // The ROI is cut with R truncated, which may be a pixel narrower than R.
    return cv::Rect(x0, y0, w, h) & cv::Rect(0, 0, roiCols, roiRows);
}

QPointF ovb_BGA::measurePinOffset(ovPin* pin, const cv::Mat& segmented, const QRectF& R)
{
    const QPointF none(FLT_MIN, FLT_MIN);
    if (!pin)
        return none;
    const cv::Rect win = pinWindow(pin, R, QPoint(0, 0), segmented.cols, segmented.rows);
    if (win.empty())
        return none;
    std::vector<cv::Point> ball;
    ovbWindowScratch scratch;
    if (!findBall(segmented(win), ball, scratch) || ball.size() < 6)
        return none;
    QVector<QPoint> contour;
    for (const cv::Point& p : ball)
        contour.append(QPoint(p.x, p.y));
    pin->setContour(contour, 0, QPointF(std::ceil(R.x()) + win.x - 0.5, std::ceil(R.y()) + win.y - 0.5));
    const std::vector<cv::Point> ref = truncatedPoints(pin->contour(1));
    const std::vector<cv::Point> cur = truncatedPoints(pin->contour(0));
    if (ref.empty() || cur.empty())
        return none;
    const cv::Point d = boxCentre(ref) - boxCentre(cur);
    return QPointF(d.x, d.y);
}

bool ovb_BGA::inspect()
{
    ovImage* img = image();
    if (!img)
        return false;
    m_defectFlags = 0;
    const int k = img->kind() == ovImage::KindTemplate ? 1 : 0;
    const cv::Mat mat8 = img->mat8();
    if (mat8.empty() || mat8.type() != CV_8UC1)
        return false;

    // --- 1. preparation
    const QRectF R = inspectionRect(mat8);
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, mat8.cols, mat8.rows);
    const bool hasRoi = R.width() > 0 && R.height() > 0 && !cut.empty();
    const double roiMean = hasRoi ? greyMean(mat8(cut)) : 0.0;
    if (roiMean < 10.0 || roiMean > 250.0)
        return false;
    setRoiImage(cv::Mat()); // replaced below; a buffer nobody else holds is filled again
    const cv::Mat rawRoi = refilled(m_roiBuffer, mat8(cut));

    // Copied only when a tool changes it.
    cv::Mat prepared = mat8;
    for (ovMTBase* tool : img->measurementTools())
    {
        if (tool && ((tool->usage() & 0x2) || ((tool->usage() & 0x8) && tool->typeId() == RobotBGA)))
        {
            prepared = mat8.clone();
            prepareMaskedImage(prepared, img);
            break;
        }
    }
    setRoiImage(rawRoi); // nothing here writes into the raw ROI
    const cv::Mat raw = rawRoi; // kept for the statistics and the solder-ball check
    cv::Mat seg = refilled(m_segBuffer, prepared(cut));
    segmentBalls(seg);
    setInspectionImage(seg);
    ovEngineDebug::show(QStringLiteral("mat_roi"), seg);

    const QList<ovPin*> pins = pinList();
    const size_t P = static_cast<size_t>(pins.size());
    // Results of earlier images must not survive into this one's reports; the status of each pin
    // is written once, with its outcome, by the measuring pass below.
    for (ovPin* pin : pins)
        pin->statusFlags = 0;
    // Everything the per-pin work reads of a pin, read here on this thread: pin reads fill a
    // cache and must not run on the workers.
    std::vector<QRectF> boxes(P);
    std::vector<cv::Point> refCentres(P);
    std::vector<char> hasRefCentre(P, 0);
    for (size_t i = 0; i < P; ++i)
    {
        ovPin* pin = pins.at(static_cast<int>(i));
        boxes[i] = pin->boundingRect();
        if (k != 1)
            hasRefCentre[i] = truncatedBoxCentre(pin->contour(1), refCentres[i]) ? 1 : 0;
    }
    // Each ball is searched twice (offset and measurement): the ROI's blobs are labelled once.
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

    // --- 2. global offset: only measured here; defects come from the measuring pass alone
    if (k != 1)
    {
        globalPinOffset = QPoint(0, 0);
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
                    const cv::Rect win = pinWindow(boxes[i], R, QPoint(0, 0), seg.cols, seg.rows);
                    if (win.empty())
                        continue;
                    if (!findBall(roiBlobs, seg, win, w.ball, w.runs, w.scratch) || w.ball.size() < 6)
                        continue;
                    const cv::Rect b = cv::boundingRect(w.ball);
                    const double shiftX = win.x + std::ceil(R.x()) - 0.5;
                    const double shiftY = win.y + std::ceil(R.y()) - 0.5;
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
            globalPinOffset = QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
        qCDebug(lcEngine) << "PINS_GLOBAL_OFFSET" << globalPinOffset;
    }
    const QPoint offset = globalPinOffset;

    // --- 3./5. background of each window and the search and measurement of its ball
    const int T = property("ThresholdRangeMax").toInt();
    const int shape = property("PinShape").toInt();
    std::vector<PinMeasure> work(P);
    cv::parallel_for_(
        cv::Range(0, static_cast<int>(P)),
        [&](const cv::Range& range) {
            Worker w;
            for (int j = range.start; j < range.end; ++j)
                measurePin(work[static_cast<size_t>(j)], seg, raw, R,
                           pinWindow(boxes[static_cast<size_t>(j)], R, offset, seg.cols, seg.rows), T, shape,
                           roiBlobs, w.scratch, w.runs);
        },
        stripes);
    double backgroundSum = 0.0;
    int valid = 0;
    for (const PinMeasure& m : work)
    {
        if (m.win.empty())
            continue;
        ++valid;
        backgroundSum += m.background;
    }
    if (valid == 0)
    {
        for (ovPin* pin : pins)
            pin->setPinStatus(0);
        m_defectFlags |= DefectMissing;
        return false;
    }
    const double B = backgroundSum / valid;
    ovEngineDebug::show(QStringLiteral("mat_roi"), seg);

    // --- 5./6. results and checks of each pin, in pin order
    const int referenceMethod = property("HeightReferenceMethod").toInt();
    const int heightMethod = property("HeightInspectionMethod").toInt();
    const bool checkHeight = property("IsCheckHeight").toBool();
    std::vector<float> areaRatios(P, 0.0f);
    std::vector<float> volumeRatios(P, 0.0f);
    std::vector<char> measured(P, 0);
    std::vector<int> meanHeights(P, 0);
    std::vector<double> volumes(P, 0.0);
    double sumAreas = 0.0;
    double sumHeights = 0.0;

    bool failed = false; // of the pin at hand; its status is written once when it is done
    auto fail = [this, &failed](ovPin* pin, int flag, const QString& text) {
        failed = true;
        m_defectFlags |= flag;
        pin->statusFlags |= flag;
        pin->remark += text;
    };

    for (size_t i = 0; i < P; ++i)
    {
        ovPin* pin = pins.at(static_cast<int>(i));
        PinMeasure& pm = work[i];
        failed = false;
        pin->remark = QString::number(pin->id()) + QLatin1Char(':') + pin->name();
        // Only this pin's own checks raise its status.
        [&] {
            auto unmeasured = [&] {
                pin->setAreaSize(0.0, k);
                pin->setVolumeSize(0.0, k);
            };
            switch (pm.ball)
            {
            case PinMeasure::NoWindow:
                unmeasured();
                fail(pin, DefectShapeError, QStringLiteral(" Bounding Error"));
                return;
            case PinMeasure::NoObject:
                unmeasured();
                fail(pin, DefectMissing, QStringLiteral(" No Object"));
                return;
            case PinMeasure::TooFewPoints:
                unmeasured();
                fail(pin, DefectMissing, QStringLiteral(" No Object [%1]").arg(pm.points.size()));
                return;
            case PinMeasure::Found:
                break;
            }

            pin->setContour(pm.points, k, pm.contourOffset);
            if (pm.hasCircle)
                pin->setCircle(pm.circleX, pm.circleY, pm.circleR, pm.circleR, k);

            if (pin->checkBounding() && pm.touchesBorder)
                fail(pin, DefectShapeError, QStringLiteral(" Shape Error"));

            // Heights: depth of each ball pixel below the background level.
            const double G = referenceMethod == 0 ? B : pm.background;
            const double reference = pin->solderBKReference();
            // The heights are a decreasing function of the grey value, so the histogram of the
            // ball's grey values gives their count, sum, median and highest value exactly.
            const unsigned* hist = pm.hist;
            auto heightOf = [G, reference](int grey) { return qMax(0, static_cast<int>(G - grey - reference)); };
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
                switch (heightMethod)
                {
                case 0:
                {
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
            if (k == 1)
                pin->setSolderHeight(H, 1);
            pin->setSolderHeight(H, 0);
            meanHeights[i] = m;
            measured[i] = 1;

            if (a == 0)
            {
                a = 1;
                fail(pin, DefectMissing, QStringLiteral(" Missing"));
            }
            if (V == 0.0)
            {
                V = 1.0;
                fail(pin, DefectMissing, QStringLiteral(" Missing"));
            }
            sumAreas += a;
            volumes[i] = V;
            pin->setAreaSize(a, 0);
            pin->setVolumeSize(k == 0 && pin->checkSolderHeight() ? double(m) * a : V, 0);
            if (k == 1)
            {
                // The template's own volume is its reference, set with the others further on.
                pin->setVolumeSize(0.0, 1);
                pin->setAreaSize(a, 1);
                return;
            }

            if (IsInspectSize)
            {
                pin->remark += QStringLiteral(" area[") + pin->areaText(k) + QStringLiteral("]");
                double value = pin->areaSize(0);
                if (IsUseAreaRatio)
                {
                    const float r = static_cast<float>(pin->areaRatio(k) * 100.0);
                    areaRatios[i] = r;
                    value = r;
                }
                if (pin->areaMin() > value)
                    fail(pin, DefectLessLead, QStringLiteral(" LessLead"));
                else if (value > pin->areaMax())
                    fail(pin, DefectOverLead, QStringLiteral(" OverLead"));
            }
            if (IsInspectVolume)
            {
                pin->remark += QStringLiteral(" vol[") + pin->volumeText(k) + QStringLiteral("]") +
                               QStringLiteral(" volSize[") + g6(pin->volumeSize(k)) + QStringLiteral("] ");
                if (IsUseVolumeRatio)
                {
                    const float r = static_cast<float>(pin->volumeRatio(k) * 100.0);
                    volumeRatios[i] = r;
                    pin->remark += QStringLiteral(" volTarget[") + g6(pin->volumeSize(1)) + QStringLiteral("]");
                    if (pin->volumeMin() > r)
                        fail(pin, DefectLessLead, QStringLiteral(" LessLead"));
                    else if (r > pin->volumeMax())
                        fail(pin, DefectOverLead, QStringLiteral(" OverLead"));
                }
                else
                {
                    const double value = pin->volumeSize(0);
                    if (pin->volumeMin() > value)
                        fail(pin, DefectLessLead,
                             QStringLiteral(" volTargetMin[") + g6(pin->volumeMin()) + QStringLiteral("] LessLead"));
                    else if (value > pin->volumeMax())
                        fail(pin, DefectOverLead,
                             QStringLiteral(" volTargetMax[") + g6(pin->volumeMax()) + QStringLiteral("] OverLead"));
                }
            }
            if (checkHeight)
            {
                const double h0 = pin->solderHeight(0);
                const double h2 = pin->solderHeight(2);
                const QString target = QStringLiteral("\nHeight Target[") + g6(h2) + QStringLiteral("] Height[") +
                                       g6(h0) + QStringLiteral("]");
                if (pin->solderHeightMin() > h0)
                    fail(pin, DefectLessLead,
                         target + QStringLiteral(" Min[") + g6(pin->solderHeightMin()) + QStringLiteral("] LessLead"));
                else if (h0 > pin->solderHeightMax())
                    fail(pin, DefectOverLead,
                         target + QStringLiteral(" Max[") + g6(pin->solderHeightMax()) + QStringLiteral("] OverLead"));
                ovLog::log(QStringLiteral("Height Target") + g6(h2) + QStringLiteral("Height") + g6(h0), 0);
            }
        }();
        pin->setPinStatus(failed ? 2 : 0);
    }

    // --- 7. overhang
    inspectOverhang();

    // --- 8. volume statistic over all balls
    if (k == 0 && property("CheckVolumeSigma").toBool() && !pins.isEmpty())
    {
        const cv::Mat ratios(1, static_cast<int>(volumeRatios.size()), CV_32F, volumeRatios.data());
        cv::Mat mask;
        ratios.convertTo(mask, CV_8U);
        cv::Scalar M, S;
        cv::meanStdDev(ratios, M, S, mask);
        const double sigma = property("VolumeSigma").toDouble();
        for (int i = 0; i < pins.size(); ++i)
        {
            ovPin* pin = pins.at(i);
            const double r = volumeRatios[static_cast<size_t>(i)];
            if (mask.at<uchar>(0, i) != 0 && M[0] != 0.0 && r / M[0] < 0.76 && M[0] - sigma * S[0] > r &&
                pin->pinStatus() != 2)
                fail(pin, DefectLessLead, QStringLiteral(" Volume statistic LessLead"));
        }
        ovLog::log(QStringLiteral("BGA vol mean: %1, BGA vol std: %2").arg(g6(M[0]), g6(S[0])), 0);
    }

    // --- 9. reference values of a template
    if (k == 1)
    {
        const int P = qMax(1, pins.size());
        if (property("UseAreaBase").toBool())
        {
            for (ovPin* pin : pins)
            {
                if (pin->areaSize(2) != 0.0)
                    continue;
                const double A = sumAreas / P;
                setProperty("AreaBaseSize", A);
                pin->setAreaSize(A, 2);
            }
        }
        if (property("AverageHeightAsTarget").toBool())
        {
            const double target = sumHeights / P;
            setProperty("HeightTarget", target);
            for (ovPin* pin : pins)
                pin->setSolderTargetHeight(target);
            setProperty("AverageHeightAsTarget", false);
        }
        const bool storeBase = property("UseHeightBase").toBool() || property("UseAreaBase").toBool();
        for (int i = 0; i < pins.size(); ++i)
        {
            if (!measured[static_cast<size_t>(i)])
                continue;
            ovPin* pin = pins.at(i);
            const double m = meanHeights[static_cast<size_t>(i)];
            const double Ab = pin->areaSize(2) != 0.0 ? pin->areaSize(2) : sumAreas / P;
            const double Hb = pin->solderHeight(2) != 0.0 ? pin->solderHeight(2) : property("HeightBase").toDouble();
            double reference = volumes[static_cast<size_t>(i)];
            if (pin->useSolderBaseHeight())
                reference = pin->useBaseArea() ? Hb * Ab : pin->areaSize(0) * Hb;
            else if (pin->checkSolderHeight())
                reference = pin->useBaseArea() ? Ab * m : pin->areaSize(0) * m;
            pin->setVolumeSize(reference, 1);
            if (storeBase)
                pin->setVolumeSize(reference, 2);
        }
    }

    // --- 10. solder balls (they mark candidates in the segmented image)
    const cv::Mat segmented = IsInspectSolderBall ? seg.clone() : seg;
    const QString solderText = inspectSolderBalls(raw, R);

    // --- 11. shorts, on the same segmentation of the same prepared ROI
    QElapsedTimer timer;
    timer.start();
    if (IsInspectShort)
        checkShorts(segmented, R, roiBlobs.components()); // the blobs of seg, which segmented still is
    ovLog::log(QStringLiteral("short Inspection time: %1 ms").arg(timer.elapsed()), 0);

    // --- 12. void results are inspected on request by the void inspection
    timer.restart();
    for (ovTextItem_Annotation* annotation : annotations())
        if (annotation->property("Usage").toString() == QLatin1String("DefectRatio"))
            annotation->setVisible(false);
    ovLog::log(QStringLiteral("BGA Void Inspection time: %1 ms").arg(timer.elapsed()), 0);

    // --- 13. result and report
    evaluate();
    QString report = infoText();
    for (ovPin* pin : pins)
        report += QLatin1Char('\n') + pin->remark;
    report += QLatin1Char('\n') + solderText;
    setProperty("TempInfo", report);
    return true;
}
