// The BGA inspection: on a template it measures every ball as the reference; on an inspected
// image it estimates the global offset of the balls, searches each ball in a window around its
// pin, measures area, volume and height and checks them against the pin's limits.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovPin.h"
#include "board/pintools/ovb_BGA_Outlines.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "platform/ovBlobs.h"
#include "shell/ovLog.h"

#include <QElapsedTimer>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}

// The outline of a window's ball: its blob of the largest area (the first of equal areas).
bool findBall(const cv::Mat& segmentedWindow, std::vector<cv::Point>& ball)
{
    std::vector<ovbBallOutline> outlines;
    if (!ovbBallOutlines(segmentedWindow, 255, outlines))
        return false;
    const int index = ovbLargestOutline(outlines);
    if (index < 0)
        return false;
    ball = std::move(outlines[static_cast<size_t>(index)].outerContour);
    return true;
}

cv::Point boxCentre(const std::vector<cv::Point>& points)
{
    const cv::Rect b = cv::boundingRect(points);
    return cv::Point(b.x + b.width / 2, b.y + b.height / 2);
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
} // namespace

cv::Rect ovb_BGA::pinWindow(ovPin* pin, const QRectF& R, const QPoint& offset, int roiCols, int roiRows) const
{
    const QRectF b = pin->boundingRect();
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
    if (!findBall(segmented(win), ball) || ball.size() < 6)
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
    cv::Mat rawRoi;
    if (R.width() > 0 && R.height() > 0 && !cut.empty())
        rawRoi = mat8(cut).clone();
    const double roiMean = rawRoi.empty() ? 0.0 : cv::mean(rawRoi)[0];
    if (roiMean < 10.0 || roiMean > 250.0)
        return false;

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
    cv::Mat seg = prepared(cut).clone();
    segmentBalls(seg);
    setInspectionImage(seg);
    ovEngineDebug::show(QStringLiteral("mat_roi"), seg);

    const QList<ovPin*> pins = pinList();
    // Results of earlier images must not survive into this one's reports.
    for (ovPin* pin : pins)
    {
        pin->statusFlags = 0;
        pin->setPinStatus(0);
    }
    // --- 2. global offset: only measured here; defects come from the measuring pass alone
    if (k != 1)
    {
        globalPinOffset = QPoint(0, 0);
        long long sx = 0, sy = 0;
        int n = 0;
        for (ovPin* pin : pins)
        {
            const cv::Rect win = pinWindow(pin, R, QPoint(0, 0), seg.cols, seg.rows);
            if (win.empty())
                continue;
            std::vector<cv::Point> ball;
            if (!findBall(seg(win), ball) || ball.size() < 6)
                continue;
            const std::vector<cv::Point> ref = truncatedPoints(pin->contour(1));
            if (ref.empty())
                continue;
            std::vector<cv::Point> found;
            found.reserve(ball.size());
            for (const cv::Point& p : ball)
                found.emplace_back(static_cast<int>(p.x + win.x + std::ceil(R.x()) - 0.5),
                                   static_cast<int>(p.y + win.y + std::ceil(R.y()) - 0.5));
            const cv::Point d = boxCentre(ref) - boxCentre(found);
            sx += d.x;
            sy += d.y;
            ++n;
        }
        if (n > 0)
            globalPinOffset = QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
        qCDebug(lcEngine) << "PINS_GLOBAL_OFFSET" << globalPinOffset;
    }
    const QPoint offset = globalPinOffset;

    // --- 3. background statistics
    const int T = property("ThresholdRangeMax").toInt();
    std::vector<double> background(static_cast<size_t>(pins.size()), 0.0);
    double backgroundSum = 0.0;
    int valid = 0;
    for (int i = 0; i < pins.size(); ++i)
    {
        const cv::Rect win = pinWindow(pins.at(i), R, offset, seg.cols, seg.rows);
        if (win.empty())
            continue;
        ++valid;
        // Mean grey of the window's background pixels darker than T, summed and scaled as
        // cv::mean does (by the reciprocal of the count) so that the value stays the same.
        long long sum = 0;
        int count = 0;
        for (int y = win.y; y < win.y + win.height; ++y)
        {
            const uchar* s = seg.ptr<uchar>(y);
            const uchar* g = raw.ptr<uchar>(y);
            for (int x = win.x; x < win.x + win.width; ++x)
            {
                if (s[x] == 255 && g[x] < T)
                {
                    sum += g[x];
                    ++count;
                }
            }
        }
        background[static_cast<size_t>(i)] = count > 0 ? static_cast<double>(sum) * (1.0 / count) : 0.0;
        backgroundSum += background[static_cast<size_t>(i)];
    }
    if (valid == 0)
    {
        m_defectFlags |= DefectMissing;
        return false;
    }
    const double B = backgroundSum / valid;
    ovEngineDebug::show(QStringLiteral("mat_roi"), seg);

    // --- 5./6. measurement and checks of each pin
    const int referenceMethod = property("HeightReferenceMethod").toInt();
    const int heightMethod = property("HeightInspectionMethod").toInt();
    const bool checkHeight = property("IsCheckHeight").toBool();
    const int shape = property("PinShape").toInt();
    std::vector<float> areaRatios(static_cast<size_t>(pins.size()), 0.0f);
    std::vector<float> volumeRatios(static_cast<size_t>(pins.size()), 0.0f);
    std::vector<char> measured(static_cast<size_t>(pins.size()), 0);
    std::vector<int> meanHeights(static_cast<size_t>(pins.size()), 0);
    std::vector<double> volumes(static_cast<size_t>(pins.size()), 0.0);
    double sumAreas = 0.0;
    double sumHeights = 0.0;

    auto fail = [this](ovPin* pin, int flag, const QString& text) {
        pin->setPinStatus(2);
        m_defectFlags |= flag;
        pin->statusFlags |= flag;
        pin->remark += text;
    };

    for (int i = 0; i < pins.size(); ++i)
    {
        ovPin* pin = pins.at(i);
        pin->remark = QStringLiteral("%1:%2").arg(pin->id()).arg(pin->name());
        pin->setPinStatus(0);
        pin->setAreaSize(0.0, k);
        pin->setVolumeSize(0.0, k);

        const cv::Rect win = pinWindow(pin, R, offset, seg.cols, seg.rows);
        if (win.empty())
        {
            fail(pin, DefectShapeError, QStringLiteral(" Bounding Error"));
            continue;
        }
        const cv::Mat segWin = seg(win);
        std::vector<cv::Point> ball;
        if (!findBall(segWin, ball) || ball.empty())
        {
            fail(pin, DefectMissing, QStringLiteral(" No Object"));
            continue;
        }
        if (ball.size() < 6)
        {
            fail(pin, DefectMissing, QStringLiteral(" No Object [%1]").arg(ball.size()));
            continue;
        }

        const QPointF contourOffset(std::ceil(R.x()) + win.x - 0.5, std::ceil(R.y()) + win.y - 0.5);
        QVector<QPoint> contour;
        contour.reserve(static_cast<int>(ball.size()));
        for (const cv::Point& p : ball)
            contour.append(QPoint(p.x, p.y));
        pin->setContour(contour, k, contourOffset);

        if (shape == 0)
        {
            const cv::RotatedRect e = cv::fitEllipse(ball);
            const double q = e.size.width / e.size.height;
            if (q > 0.5 && q < 2.0)
            {
                const double r = (e.size.width + e.size.height) * 0.25;
                pin->setCircle(e.center.x + contourOffset.x(), e.center.y + contourOffset.y(), r, r, k);
            }
        }

        if (pin->checkBounding() && touchesBorder(segWin))
            fail(pin, DefectShapeError, QStringLiteral(" Shape Error"));

        // Heights: depth of each ball pixel below the background level.
        const double G = referenceMethod == 0 ? B : background[static_cast<size_t>(i)];
        const double reference = pin->solderBKReference();
        std::vector<int> heights;
        heights.reserve(static_cast<size_t>(win.area()));
        double V = 0.0;
        long long intSum = 0;
        const cv::Mat rawWin = raw(win);
        for (int y = 0; y < win.height; ++y)
        {
            const uchar* s = segWin.ptr<uchar>(y);
            const uchar* g = rawWin.ptr<uchar>(y);
            for (int x = 0; x < win.width; ++x)
            {
                if (s[x] != 0)
                    continue;
                const int h = qMax(0, static_cast<int>(G - g[x] - reference));
                heights.push_back(h);
                intSum += h;
                V += h;
            }
        }
        int a = static_cast<int>(heights.size());
        const int m = a > 0 ? static_cast<int>(intSum / a) : 0;
        int H = 0;
        if (!heights.empty())
        {
            // Only one element of the sorted list is ever read: select it instead of sorting
            // every ball's pixels.
            switch (heightMethod)
            {
            case 0:
            {
                const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
                std::nth_element(heights.begin(), middle, heights.end());
                H = *middle;
                break;
            }
            case 1:
                H = *std::max_element(heights.begin(), heights.end());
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
        meanHeights[static_cast<size_t>(i)] = m;
        measured[static_cast<size_t>(i)] = 1;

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
        volumes[static_cast<size_t>(i)] = V;
        pin->setAreaSize(a, 0);
        pin->setVolumeSize(k == 0 && pin->checkSolderHeight() ? double(m) * a : V, 0);
        if (k == 1)
        {
            pin->setAreaSize(a, 1);
            continue;
        }

        if (IsInspectSize)
        {
            pin->remark += QStringLiteral(" area[") + pin->areaText(k) + QStringLiteral("]");
            double value = pin->areaSize(0);
            if (IsUseAreaRatio)
            {
                const float r = static_cast<float>(pin->areaRatio(k) * 100.0);
                areaRatios[static_cast<size_t>(i)] = r;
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
                volumeRatios[static_cast<size_t>(i)] = r;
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
            const QString target = QStringLiteral("\nHeight Target[") + g6(h2) + QStringLiteral("] Height[") + g6(h0) +
                                   QStringLiteral("]");
            if (pin->solderHeightMin() > h0)
                fail(pin, DefectLessLead,
                     target + QStringLiteral(" Min[") + g6(pin->solderHeightMin()) + QStringLiteral("] LessLead"));
            else if (h0 > pin->solderHeightMax())
                fail(pin, DefectOverLead,
                     target + QStringLiteral(" Max[") + g6(pin->solderHeightMax()) + QStringLiteral("] OverLead"));
            ovLog::log(QStringLiteral("Height Target") + g6(h2) + QStringLiteral("Height") + g6(h0), 0);
        }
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
        checkShorts(segmented, R);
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
