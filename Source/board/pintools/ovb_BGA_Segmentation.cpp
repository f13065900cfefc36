// Ball segmentation of the BGA robot, the preparation of the whole-image working copy and the
// building of the pins from the balls found on a template.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/ovEngineDebug.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/engine/ovToolMask.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
// A radius read from a template file sizes the filter's caches: keep it within what a ROI
// can use.
int boundedRadius(int radius, const cv::Mat& roi)
{
    const int limit = qMax(1, qMin(qMax(roi.cols, roi.rows), static_cast<int>(ovRankFilter::MaximumRadius)));
    return qBound(1, radius, limit);
}

cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}

cv::Mat scaledTo8Bit(const cv::Mat& values)
{
    double maxValue = 0.0;
    cv::minMaxLoc(values, nullptr, &maxValue);
    cv::Mat out;
    cv::convertScaleAbs(values, out, maxValue != 0.0 ? 255.0 / maxValue : 0.0);
    return out;
}
} // namespace

void ovb_BGA::segmentBalls(cv::Mat& S)
{
    if (S.empty() || S.type() != CV_8UC1)
        return;

    if (!property("UseGlobalThresholding").toBool())
    {
        const int radius = boundedRadius(property("IBRadius").toInt(), S);
        phaSegment(S, radius, radius / 100.0, 0.0, 0.0, 0.0, false, false, true, property("IBP1").toDouble());
        cv::bitwise_not(S, S);
        ovEngineDebug::show(QStringLiteral("bga_inhomo"), S);
    }
    else
    {
        // Each filter writes into the other buffer: OpenCV's filters copy their source first
        // when asked to work in place, and the Kuwahara filter has to read the unfiltered image.
        cv::Mat work;
        cv::medianBlur(S, work, 3);
        ovEngineDebug::show(QStringLiteral("mat_roi_gray_0"), work);
        int levels = property("ThresholdRangeMax").toInt();
        if (levels < 10)
            levels = 255;

        if (property("RemoveBackground").toBool())
        {
            cv::Mat inv;
            cv::bitwise_not(work, inv);
            ovEngineDebug::show(QStringLiteral("mat_roi_inv_0"), inv);
            const bool partial = property("PartialBoard").toBool();
            cv::Mat F;
            inv.convertTo(F, CV_32F, 1.0, 0.0);
            cv::Mat A = F.clone();
            cv::Mat B = F.clone();
            int r = property("RemoveBackgroundRadius").toInt();
            if (r < 2 || r > 200)
            {
                setProperty("RemoveBackgroundRadius", 8);
                r = 8;
            }
            ovRankFilter filter;
            // Three passes of the same disc filter widen its effect.
            for (int pass = 0; pass < 3; ++pass)
            {
                if (!partial)
                    filter.rank(A, r, ovRankFilter::Minimum, 0, 50.0f);
                else
                    filter.rank(B, r, ovRankFilter::Maximum, 0, 50.0f);
            }
            cv::Mat G;
            if (!partial)
            {
                G = F - A;
            }
            else
            {
                cv::Scalar m, s;
                cv::meanStdDev(A, m, s);
                qCDebug(lcEngine) << "mean = " << m[0] << ", stddev = " << s[0];
                const double limit = m[0] + s[0];
                G = cv::Mat(F.size(), CV_32F, cv::Scalar(255.0));
                cv::Mat above = B > limit;
                cv::Mat diff = B - F;
                diff.copyTo(G, above);
            }
            if (ovEngineDebug::isDebugMode())
            {
                ovEngineDebug::show(QStringLiteral("mat_rankMax8_0"), scaledTo8Bit(B));
                ovEngineDebug::show(QStringLiteral("mat_rankMin8_0"), scaledTo8Bit(A));
            }
            cv::Mat E8 = scaledTo8Bit(G);
            if (!partial)
                cv::bitwise_not(E8, E8);
            ovEngineDebug::show(QStringLiteral("mat_rankMin_inv_\"removeBG\""), E8);
            cv::Scalar m2, s2;
            cv::meanStdDev(E8, m2, s2);
            cv::subtract(E8, cv::Scalar(m2[0] - 2.0 * s2[0]), E8);
            ovEngineDebug::show(QStringLiteral("mat_rankMin_inv_\"removeBG1\""), E8);
            levels = static_cast<int>(2.0 * s2[0]);
            // The corrected image takes the ROI's place; the result is written into it.
            S = E8;
            work = E8.clone();
        }

        if (IsUseSmoothing)
        {
            int k1 = SmoothingIteration;
            int k2 = SmoothingKernel;
            if (k1 % 2 == 0)
                ++k1;
            if (k2 % 2 == 0)
                ++k2;
            ovKuwaharaFilter::apply(work, S, k2);
            cv::GaussianBlur(S, work, cv::Size(5, 5), k1, 0);
        }
        ovEngineDebug::show(QStringLiteral("mat_roi_gray_\"beforeseg\""), work);
        const int t = huangThreshold(work, qBound(1, levels, 256));
        const int T = t + property("ThresholdOffset").toInt();
        cv::threshold(work, S, T, 255, cv::THRESH_BINARY);
        ovEngineDebug::show(QStringLiteral("mat_th_\"segmented\""), S);
    }

    if (property("FilterRemoveEdgePins").toBool())
        removeEdgeBalls(S);
}

void ovb_BGA::removeEdgeBalls(cv::Mat& segmented)
{
    // A ball goes when its bounding box comes within 1 px of the left or top border or within
    // 2 px of the right or bottom one, i.e. when one of its pixels lies in columns 0, 1,
    // cols - 3 .. cols - 1 or in the same rows. It goes with everything inside its outline: its
    // holes and whatever lies in them. Found by flood fills on a mark image with a free frame:
    // 1 object, 2 object of a ball at the border, 3 reached from outside the image.
    if (segmented.empty() || segmented.type() != CV_8UC1)
        return;
    const int rows = segmented.rows;
    const int cols = segmented.cols;
    try
    {
        cv::Mat marks(rows + 2, cols + 2, CV_8UC1, cv::Scalar(0));
        cv::Mat inner = marks(cv::Rect(1, 1, cols, rows));
        inner.setTo(1, segmented != 255);
        auto take = [&](int x, int y) {
            if (inner.at<uchar>(y, x) == 1)
                cv::floodFill(marks, cv::Point(x + 1, y + 1), cv::Scalar(2), nullptr, cv::Scalar(), cv::Scalar(), 8);
        };
        bool any = false;
        for (int y = 0; y < rows; ++y)
        {
            const bool band = y <= 1 || y >= rows - 3;
            const uchar* m = inner.ptr<uchar>(y);
            for (int x = 0; x < cols; ++x)
            {
                if (m[x] == 1 && (band || x <= 1 || x >= cols - 3))
                {
                    take(x, y);
                    any = true;
                }
                if (!band && x == 1 && cols - 3 > 2)
                    x = cols - 4; // the interior of a row is not in the band
            }
        }
        if (!any)
            return;
        // Everything that is not such a ball is open ground for the fill from outside; what
        // the fill cannot reach lies inside the outline of one.
        cv::Mat open = marks != 2;
        marks.setTo(0, open);
        cv::floodFill(marks, cv::Point(0, 0), cv::Scalar(3), nullptr, cv::Scalar(), cv::Scalar(), 4);
        segmented.setTo(255, inner != 3);
    }
    catch (const cv::Exception&)
    {
        return;
    }
}

void ovb_BGA::prepareMaskedImage(cv::Mat& W, ovImage* image)
{
    if (!image || W.empty())
        return;
    for (ovMTBase* tool : image->measurementTools())
    {
        if (!tool)
            continue;
        const int usage = tool->usage();
        const bool isBGA = tool->typeId() == RobotBGA;
        if ((usage & 0x2) && !isBGA)
        {
            tool->setProperty("UseContourIndent", false);
            const ovPixelRect pr = ovbRobot::pixelRectInImage(tool, image);
            const cv::Rect R(pr.left, pr.top, pr.right - pr.left + 1, pr.bottom - pr.top + 1);
            if (pr.isEmpty() || (R & cv::Rect(0, 0, W.cols, W.rows)) != R)
                continue;
            const cv::Mat mask = ovToolMask::maskForShape(R.size(), pr, ovbRobot::toolShape(tool), 0);
            if (mask.empty())
                continue;
            cv::Mat part = W(R);
            part.setTo(255, mask);
        }
        else if ((usage & 0x8) && isBGA)
        {
            auto* other = qobject_cast<ovb_BGA*>(tool);
            if (!other)
                continue;
            if (usage & 0x2)
                tool->setProperty("UseContourIndent", false);
            const ovPixelRect pr = ovbRobot::pixelRectInImage(tool, image);
            const cv::Rect R(pr.left, pr.top, pr.right - pr.left + 1, pr.bottom - pr.top + 1);
            if (pr.isEmpty() || (R & cv::Rect(0, 0, W.cols, W.rows)) != R)
                continue;
            cv::Mat part = W(R);
            cv::Mat Q = part.clone();
            other->segmentBalls(Q);
            ovBlobResult blobs;
            blobs.build(Q, 255);
            int sum = 0;
            for (int i = 0; i < blobs.count(); ++i)
            {
                double mean = 0.0;
                if (blobs.meanGrey(i, part, mean))
                    sum = static_cast<int>(sum + mean);
            }
            const int avg = blobs.count() > 0 ? sum / blobs.count() : 0;
            part.setTo(avg, Q == 0);
            ovEngineDebug::show(QStringLiteral("Masked Image"), W);
            other->setBorderColor(QColor(Qt::cyan), false);
            for (ovTextItem_Annotation* annotation : other->annotations())
                annotation->setVisible(false);
            other->update();
        }
    }
}

void ovb_BGA::createPins()
{
    ovImage* img = image();
    if (!img || img->kind() == ovImage::KindImage || pinsFromTemplate || !parameterInitialised)
        return;
    cv::Mat W = img->mat8().clone();
    if (W.empty())
        return;
    const QRectF R = inspectionRect(W);
    if (R.width() <= 0 || R.height() <= 0)
        return;
    cv::Mat W2 = W.clone();
    prepareMaskedImage(W2, img);
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, W2.cols, W2.rows);
    if (cut.empty())
        return;
    cv::Mat S = W2(cut).clone();
    if (S.empty())
        return;

    ovPinManager* manager = ovPinManager::instance();
    manager->removeAllPins(this);
    hoverPin = nullptr;
    segmentBalls(S);
    ovBlobResult blobs;
    blobs.build(S, 255);

    const double ox = std::ceil(R.x()) - 0.5;
    const double oy = std::ceil(R.y()) - 0.5;
    const bool onTemplate = img->kind() == ovImage::KindTemplate;
    const bool checkBoundary = property("IsCheckBoundary").toBool();

    for (int i = 0; i < blobs.count(); ++i)
    {
        const ovBlob* blob = blobs.blob(i);
        const double area = blob->area;
        if (area < 25.0)
            continue;
        if (CheckFilter && onTemplate && (area < FilterMin || area > FilterMax))
            continue;
        ovPin* pin = manager->createPin(this);
        const cv::Rect b = blob->boundingBox;
        int mw = 5, mh = 5;
        if (checkBoundary)
        {
            mw = property("CheckBoundarySizeWidth").toInt();
            mh = property("CheckBoundarySizeHeight").toInt();
            if (mw == 0)
                mw = 5;
            if (mh == 0)
                mh = 5;
        }
        pin->setBoundingRect(b.x + ox, b.y + oy, b.width, b.height);
        pin->setBoundingHeight(mh);
        pin->setBoundingWidth(mw);

        const std::vector<cv::Point>& points = blob->outerContour;
        if (points.size() < 6)
        {
            manager->removePin(pin, this);
            continue;
        }
        QVector<QPoint> contour;
        contour.reserve(static_cast<int>(points.size()));
        for (const cv::Point& p : points)
            contour.append(QPoint(p.x, p.y));
        pin->setContour(contour, 0, QPointF(ox, oy));
        if (onTemplate)
            pin->setContour(contour, 1, QPointF(ox, oy));

        if (property("PinShape").toInt() == 0)
        {
            // An elongated ball (often two merged balls) keeps its checks; it only gets no circle.
            const cv::RotatedRect e = cv::fitEllipse(points);
            const float q = e.size.width / e.size.height;
            if (!(q > 2.0f || q < 0.5f))
            {
                const double r = (e.size.width + e.size.height) * 0.25;
                pin->setCircle(e.center.x + ox, e.center.y + oy, r, r, 0);
                if (onTemplate)
                    pin->setCircle(e.center.x + ox, e.center.y + oy, r, r, 1);
            }
        }

        pin->setCheckArea(IsInspectSize);
        pin->setAreaSize(0.0, 0);
        pin->setUseBaseArea(property("UseAreaBase").toBool());
        pin->setAreaMin(ParaLandAreaMin.value(0));
        pin->setAreaMax(ParaLandAreaMax.value(0));
        pin->setAreaCompare(IsUseAreaRatio ? 0 : 1);
        pin->setCheckVolume(IsInspectVolume);
        pin->setVolumeSize(0.0, 0);
        pin->setUseBaseVolume(property("UseAreaBase").toBool() || property("UseHeightBase").toBool());
        pin->setVolumeMin(ParaLandVolumeMin.value(0));
        pin->setVolumeMax(ParaLandVolumeMax.value(0));
        pin->setCheckSolderHeight(property("IsCheckHeight").toBool());
        pin->setSolderHeight(0.0, 0);
        pin->setUseSolderBaseHeight(property("UseHeightBase").toBool());
        pin->setSolderHeightMin(property("MinHeightOffset").toDouble());
        pin->setSolderHeightMax(property("MaxHeightOffset").toDouble());
        pin->setSolderBKReference(property("HeightReference").toDouble());
        pin->setCheckShort(IsInspectShort);
        pin->setCheckBounding(checkBoundary);
        pin->setBoundingWidth(property("CheckBoundarySizeWidth").toInt());
        pin->setBoundingHeight(property("CheckBoundarySizeHeight").toInt());
        pin->setCheckSideOverhang(property("IsCheckSideOverhang").toBool());
        pin->setSideOverhang(property("SideOverhang").toInt());
        pin->setCheckEndOverhang(property("IsCheckEndOverhang").toBool());
        pin->setEndOverhang(property("EndOverhang").toInt());
        pin->setAreaSize(0.0, 2);
        pin->setVolumeSize(0.0, 2);
        pin->setCheckVoid(property("IsCheckVoid").toBool());
        pin->setVoidTotalMin(property("VoidMin").toDouble());
        pin->setVoidCompare(property("VoidCompare").toInt());
    }

    if (manager->isEditorVisible())
        manager->showEditor(this);
    update();
}
