// The BGA robot's ball segmentation as it reads its parameters, the preparation of the
// whole-image working copy and the building of the pins from the balls found on a template.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/engine/ovToolMask.h"
#include "board/pintools/imaging/ovb_BGA_Segmentation.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
// Position and size are cut toward zero separately, so the right edge is not that of the source: x
// 10.7 with width 5.6 gives 10 and 5, an edge at 15 instead of 16.3. An x of -0.5 becomes 0.
cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}
} // namespace

// Gathers the parameters from the dynamic properties and the smoothing members. A property that
// was never set reads as 0 or false. Reading can also write: a background radius out of range is
// replaced in the robot itself, though only while global thresholding and background removal are
// both on, the case in which it is tested.
ovbBallSegmentation ovb_BGA::readSegmentation()
{
    ovbBallSegmentation s;
    s.globalThreshold = property("UseGlobalThresholding").toBool();
    s.localRadius = property("IBRadius").toInt();
    s.localOffset = property("IBP1").toDouble();
    s.levels = property("ThresholdRangeMax").toInt();
    s.thresholdOffset = property("ThresholdOffset").toInt();
    s.removeBackground = property("RemoveBackground").toBool();
    s.partialBoard = property("PartialBoard").toBool();
    s.backgroundRadius = property("RemoveBackgroundRadius").toInt();
    // A radius outside the usable range stands for the default, which the robot keeps from then on.
    if (s.globalThreshold && s.removeBackground &&
        (s.backgroundRadius < ovbBallSegmentation::MinimumBackgroundRadius ||
         s.backgroundRadius > ovbBallSegmentation::MaximumBackgroundRadius))
    {
        s.backgroundRadius = ovbBallSegmentation::DefaultBackgroundRadius;
        setProperty("RemoveBackgroundRadius", s.backgroundRadius);
    }
    s.smoothing = IsUseSmoothing;
    s.smoothingKernel = SmoothingKernel;
    s.smoothingIterations = SmoothingIteration;
    s.removeEdgeBalls = property("FilterRemoveEdgePins").toBool();
    return s;
}

// Segments S in place. On false, S still holds its grey values, since the type and the parameters
// are checked before the first write; callers rely on this to skip a robot or to keep their old
// pins. After true, the callers here read 255 as background.
bool ovb_BGA::segmentBalls(cv::Mat& S)
{
    if (S.empty() || S.type() != CV_8UC1)
        return false;
    const ovbBallSegmentation parameters = readSegmentation();
    const std::string damage = parameters.damage();
    if (!damage.empty())
    {
        reportDamage(damage);
        return false;
    }
    ovbSegmentBalls(S, parameters);
    return true;
}

void ovb_BGA::removeEdgeBalls(cv::Mat& segmented)
{
    ovbRemoveEdgeBalls(segmented);
}

// Paints into W what the other tools on the image ask for. A tool with usage bit 0x2 that is not a
// BGA robot has its shape filled with 255; a BGA robot with bit 0x8 has its balls flattened to
// their mean grey. The tools work one after another on the same W, so a later BGA robot segments
// what the earlier tools left there.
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
            // The edges of ovPixelRect are inclusive, hence the + 1: left 10 and right 14 make a
            // width of 5.
            const cv::Rect R(pr.left, pr.top, pr.right - pr.left + 1, pr.bottom - pr.top + 1);
            // A tool that is not wholly inside W is skipped, not clipped. Taking W(R) with a
            // rectangle that leaves the matrix would throw.
            if (pr.isEmpty() || (R & cv::Rect(0, 0, W.cols, W.rows)) != R)
                continue;
            const cv::Mat mask = ovToolMask::maskForShape(R.size(), pr, ovbRobot::toolShape(tool), 0);
            if (mask.empty())
                continue;
            // This is a view onto W, so filling it changes W itself.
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
            // Segmentation overwrites its input, and the greys in part are still needed for the
            // means below, so it gets a copy.
            cv::Mat Q = part.clone();
            if (!other->segmentBalls(Q))
                continue;
            ovBlobResult blobs;
            blobs.build(Q, 255);
            int sum = 0;
            for (int i = 0; i < blobs.count(); ++i)
            {
                double mean = 0.0;
                // Blobs without a mean add nothing to the sum but still count in the division
                // below. The sum is cut to a whole number at each step: two means of 100.6 give
                // 100, then 200, and an average of 100.
                if (blobs.meanGrey(i, part, mean))
                    sum = static_cast<int>(sum + mean);
            }
            const int avg = blobs.count() > 0 ? sum / blobs.count() : 0;
            // Only now is W changed, after the means were read from it. The pixels that the
            // segmentation set to 0 take the average.
            part.setTo(avg, Q == 0);
            ovEngineDebug::show(QStringLiteral("Masked Image"), W);
            // Reached only by a robot whose region was painted, so a skipped one keeps its border
            // colour and its annotations.
            other->setBorderColor(QColor(Qt::cyan), false);
            for (ovTextItem_Annotation* annotation : other->annotations())
                annotation->setVisible(false);
            other->update();
        }
    }
}

// Replaces the robot's pins by one pin per accepted blob. The image is copied, masked by the other
// tools, cut to the robot's rectangle and segmented; the old pins go only once that has succeeded,
// so the returns before it leave them as they were. Inspected images, pins taken from the template
// and a robot without initialised parameters are turned away at the start.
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
    // Clipping to the image keeps the cut valid for a robot that hangs over the edge: x -4 with
    // width 20 becomes x 0 with width 16.
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, W2.cols, W2.rows);
    if (cut.empty())
        return;
    cv::Mat S = W2(cut).clone();
    if (S.empty())
        return;

    // A damaged segmentation parameter leaves the pins as they are.
    if (!segmentBalls(S))
        return;
    ovPinManager* manager = ovPinManager::instance();
    manager->removeAllPins(this);
    // It may point to one of the pins just removed.
    hoverPin = nullptr;
    ovBlobResult blobs;
    blobs.build(S, 255);

    // Blob pixels are counted from the cut's corner; a pin point stands at its pixel's centre.
    // (Taken from the robot's corner with ceil() - 0.5, a robot starting on a whole pixel had
    // every ball one pixel up and left, and one partly off the image had them off by the part.)
    const double ox = cut.x + 0.5;
    // With a cut starting at y 20, blob row 3 stands at 23.5 in the image.
    const double oy = cut.y + 0.5;
    const bool onTemplate = img->kind() == ovImage::KindTemplate;
    const bool checkBoundary = property("IsCheckBoundary").toBool();

    for (int i = 0; i < blobs.count(); ++i)
    {
        const ovBlob* blob = blobs.blob(i);
        const double area = blob->area;
        // Smaller blobs are dropped whatever the filter settings say; the adjustable limits below
        // apply on a template only.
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
        // An ellipse fit needs at least five points, and this test runs whether or not a circle is
        // wanted. The pin already exists here, so it has to be taken back from the manager.
        if (points.size() < 6)
        {
            manager->removePin(pin, this);
            continue;
        }
        QVector<QPoint> contour;
        contour.reserve(static_cast<int>(points.size()));
        for (const cv::Point& p : points)
            contour.append(QPoint(p.x, p.y));
        // The points stay relative to the cut and the offset is handed over beside them. A
        // template fills index 1 as well as index 0, as with the circle below.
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
                // The ellipse sizes are full axes, so a quarter of their sum is the mean radius:
                // axes of 20 and 24 give 11.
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
        // The volume uses its base as soon as either the area or the height does.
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
        // Index 2 is cleared like index 0 above; index 1 is not touched here.
        pin->setAreaSize(0.0, 2);
        pin->setVolumeSize(0.0, 2);
        pin->setCheckVoid(property("IsCheckVoid").toBool());
        pin->setVoidTotalMin(property("VoidMin").toDouble());
        pin->setVoidCompare(property("VoidCompare").toInt());
    }

    // Done after the loop, so that an open editor shows the finished set of pins.
    if (manager->isEditorVisible())
        manager->showEditor(this);
    update();
}
