// The previews of the tool properties dock: the template's and the inspected image's picture of
// the selected robot, with its sections, labels and threshold preview.

#include "docks/ovbDock_ToolProperties.h"
#include "docks/ovbDock_ToolProperties_p.h"

#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPreview.h"
#include "image/ovImage.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPen>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace ovbToolPropertiesPrivate;

namespace {
// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3, where a plain cast would give 2
// and -2.
int nearest(double v)
{
    return static_cast<int>(std::lround(v));
}

// Cuts a box down to the picture in whole pixels. A box wholly outside comes back with a zero or
// negative width or height, so the caller has to test the size before copying, as
// slotUpdateOriginalImage does.
QRect clampedRect(const QRectF& r, const cv::Mat& picture)
{
    int left = static_cast<int>(r.left());
    int top = static_cast<int>(r.top());
    int width = static_cast<int>(r.width());
    int height = static_cast<int>(r.height());
    // What is cut off on the left also comes off the width, or the right edge would move: left -15
    // with width 60 becomes left 0 with width 45.
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    if (top < 0)
    {
        height += top;
        top = 0;
    }
    // The box ends before the last column: with 100 columns, left 90 and width 40 the width
    // becomes 9, covering columns 90 to 98. The left edge must be settled first, since it enters
    // both the test and the new width.
    if (left + width >= picture.cols)
        width = picture.cols - 1 - left;
    if (top + height >= picture.rows)
        height = picture.rows - 1 - top;
    return QRect(left, top, width, height);
}
} // namespace

// --- previews

cv::Mat ovbDock_ToolProperties::previewSample(const cv::Mat& region) const
{
    // A box larger than the view is coloured at the size the view shows it, in the screen's own
    // pixels, so that judging a robot again after each key or drag costs what the dock shows; the
    // pixel viewer, which enlarges the preview, gets the finer sample while it is open.
    int side = kPreviewSide;
    auto* preview = qobject_cast<ovbPreview_ToolProperties*>(m_inspectionScene);
    if (!preview || !preview->pixelViewer()->isVisible())
    {
        const QRectF shown = m_inspectionScene->sceneRect();
        // The scene rectangle is in logical pixels, so a view 300 wide at ratio 2 asks for 600
        // before the clamp. updateSceneRect has to run first, or the size is that of an earlier
        // layout.
        const double ratio = gv_inspection->devicePixelRatioF();
        side = std::clamp(int(std::ceil(std::max(shown.width(), shown.height()) * ratio)), int(kPreviewLeast),
                          int(kPreviewSide));
    }
    const int longer = std::max(region.cols, region.rows);
    // A small enough region comes back sharing its pixels with the caller's picture, so the result
    // is for reading, not writing.
    if (region.empty() || longer <= side)
        return region;
    // One factor for both sides keeps the proportions: 3000 x 600 with a side of 600 gives 0.2 and
    // 600 x 120. A 3000 x 2 strip would round to no rows, hence the floor of 1.
    const double f = double(side) / longer;
    cv::Mat sampled;
    // Nearest neighbour copies existing values. Blending would mix 0 and 255 into values between
    // them, which colourPreview could paint green.
    cv::resize(region, sampled,
               cv::Size(std::max(1, int(std::lround(region.cols * f))), std::max(1, int(std::lround(region.rows * f)))),
               0.0, 0.0, cv::INTER_NEAREST);
    return sampled;
}

// Mask value 0 becomes red, 1 to 199 green, and from 200 up the grey picture shows through. An
// empty mask, or one that is not 8-bit single-channel, gives a null image, which showPreview
// treats as nothing to show.
QImage ovbDock_ToolProperties::colourPreview(const cv::Mat& mask, const cv::Mat& grey)
{
    if (mask.empty() || mask.type() != CV_8UC1)
        return QImage();
    // Opaque: the window takes the picture as it is, without converting or copying it.
    QImage out(mask.cols, mask.rows, QImage::Format_RGB32);
    const bool hasGrey = !grey.empty() && grey.type() == CV_8UC1;
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* m = mask.ptr<uchar>(y);
        // Mask and grey picture are matched from their top left corners. Where the grey picture is
        // missing or ends sooner, a plain 128 stands in for it.
        const uchar* g = hasGrey && y < grey.rows ? grey.ptr<uchar>(y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.cols; ++x)
        {
            if (m[x] == 0)
                line[x] = qRgb(196, 0, 0);
            else if (m[x] < 200)
                line[x] = qRgb(0, 128, 0);
            else
            {
                const int v = g && x < grey.cols ? g[x] : 128;
                line[x] = qRgb(v, v, v);
            }
        }
    }
    return out;
}

void ovbDock_ToolProperties::updateSceneRect()
{
    const QRectF t = QRectF(gv_original->frameRect()).adjusted(2, 2, -4, -4);
    const QRectF i = QRectF(gv_inspection->frameRect()).adjusted(2, 2, -4, -4);
    // The adjustment takes 6 off each dimension, so a frame 300 wide gives a scene 294 wide. The
    // floor of 1 avoids a null rectangle, for which Qt would use the bounds of the scene's items
    // instead.
    m_templateScene->setSceneRect(QRectF(2, 2, qMax(1.0, t.width()), qMax(1.0, t.height())));
    m_inspectionScene->setSceneRect(QRectF(2, 2, qMax(1.0, i.width()), qMax(1.0, i.height())));
}

QPixmap ovbDock_ToolProperties::templatePreview() const
{
    return m_templateItem->pixmap();
}

// The pixmap may be a sample of the selected box, so its size is not necessarily the box's size in
// image pixels.
QPixmap ovbDock_ToolProperties::inspectionPreview() const
{
    return m_inspectionItem->pixmap();
}

// Going through showPreview also tells the pixel viewer. Label texts and frame pens are kept, just
// hidden.
void ovbDock_ToolProperties::clearPreviews()
{
    showPreview(QPixmap(), 0);
    showPreview(QPixmap(), 1);
    for (QGraphicsRectItem* frame : qAsConst(m_sectionFrames))
        frame->hide();
    for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
        label->hide();
}

void ovbDock_ToolProperties::slotUpdateOriginalImage()
{
    updateSceneRect();
    QPixmap preview;
    if (m_selectedTools.size() == 1 && m_selectedTools.first() && m_currentImage)
    {
        const QRect r = clampedRect(m_selectedTools.first()->pointsRectInParent().adjusted(-20, -20, 20, 20),
                                    m_currentImage->mat8());
        // With 20 pixels added on each side even a line without width has a box 40 wide, so a size
        // below 10 means that most of it lies outside the picture. The preview then stays as it
        // was.
        if (r.width() < 10 || r.height() < 10)
            return;
        if (m_currentTemplate)
            preview = m_currentTemplate->pixmap().copy(r);
    }
    else if (m_selectedRobots.size() == 1 && m_selectedRobots.first())
    {
        ovbRobot* robot = m_selectedRobots.first().data();
        const QRect r = ovbInspection::instance()->robotRoiRect(robot, false).toRect();
        ovImage* image = robot->image();
        // A template's robot is shown from the image worked on, another image's robot from the
        // same box of the current template. Without that picture the pixmap stays null and the
        // preview is emptied.
        if (image && image->isTemplate())
        {
            if (m_currentImage)
                preview = m_currentImage->pixmap().copy(r);
        }
        else
        {
            robot->originalRect();
            if (m_currentTemplate)
                preview = m_currentTemplate->pixmap().copy(r);
        }
    }
    showPreview(preview, 0);
}

void ovbDock_ToolProperties::slotUpdateInspectionImage()
{
    if (!m_currentImage)
        return;
    updateSceneRect();
    cv::Mat mask;
    cv::Mat grey;
    QRect rect;
    ovbRobot* robot = m_selectedRobots.size() == 1 ? m_selectedRobots.first().data() : nullptr;
    if (robot)
    {
        // Read, not copied: the preview is drawn from them at once.
        mask = robot->inspectionImage();
        grey = robot->roiImage();
        rect = ovbInspection::instance()->robotRoiRect(robot, false).toRect();
    }
    else if (m_selectedTools.size() == 1 && m_selectedTools.first())
    {
        const cv::Mat& picture = m_currentImage->mat8();
        const QRectF r = m_selectedTools.first()->pointsRectInParent().adjusted(-20, -20, 20, 20);
        const int left = qMax(0, static_cast<int>(r.left()));
        const int top = qMax(0, static_cast<int>(r.top()));
        const int right = qMin(picture.cols - 1, static_cast<int>(r.right()));
        const int bottom = qMin(picture.rows - 1, static_cast<int>(r.bottom()));
        // This constructor counts both corners as inside the box, hence the limits of cols - 1 and
        // rows - 1: left 0 and right 99 make a width of 100.
        rect = QRect(QPoint(left, top), QPoint(right, bottom));
        if (rect.width() < 10 || rect.height() < 10)
            return;
        // The dock shows the tool's box in a few hundred pixels: a box of a large picture is
        // sampled down to that before it is drawn, so that a click or a key on a long line costs
        // what the preview shows, not what the box holds.
        const cv::Rect cut =
            cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()) & cv::Rect(0, 0, picture.cols, picture.rows);
        if (cut.empty())
            return;
        grey = previewSample(picture(cut));
        // A mask of 255 throughout makes colourPreview show the plain grey picture. It is made
        // after the sampling so that both sizes agree.
        mask = cv::Mat(grey.rows, grey.cols, CV_8UC1, cv::Scalar(255));
    }
    else
    {
        return;
    }
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return;
    // A robot without an inspection image gets an empty preview, but its labels are still updated
    // below.
    if (mask.empty())
    {
        showPreview(QPixmap(), 1);
    }
    else
    {
        if (grey.empty())
        {
            // Only read: the preview is coloured from it at once.
            const cv::Mat& picture = m_currentImage->mat8();
            // The intersection is needed because OpenCV throws for a region that reaches outside
            // the picture.
            const cv::Rect cut =
                cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()) & cv::Rect(0, 0, picture.cols, picture.rows);
            if (!cut.empty())
                grey = picture(cut);
        }
        // A robot's box on a large picture is coloured at the size the preview draws it, both
        // pictures sampled alike, so that judging the robot again after each key or drag costs
        // what the dock shows.
        const cv::Mat shownMask = previewSample(mask);
        // Must be set before showPreview, which places the label with it: a mask 3000 wide sampled
        // to 600 gives 0.2.
        m_inspectionPreviewScale = double(shownMask.cols) / mask.cols;
        if (!grey.empty() && shownMask.cols != mask.cols)
        {
            cv::Mat sampled;
            // Scaled by the mask's factor and not through previewSample, which would derive a
            // factor from the grey picture's own size and could put the two out of step.
            cv::resize(grey, sampled,
                       cv::Size(std::max(1, int(std::lround(grey.cols * m_inspectionPreviewScale))),
                                std::max(1, int(std::lround(grey.rows * m_inspectionPreviewScale)))),
                       0.0, 0.0, cv::INTER_NEAREST);
            grey = sampled;
        }
        showPreview(QPixmap::fromImage(colourPreview(shownMask, grey)), 1);
    }
    if (robot)
        updateRobotLabels(robot);
}

void ovbDock_ToolProperties::showPreview(const QPixmap& pixmap, int which)
{
    updateSceneRect();
    QGraphicsScene* scene = which == 0 ? m_templateScene : m_inspectionScene;
    QGraphicsPixmapItem* item = which == 0 ? m_templateItem : m_inspectionItem;
    item->setPixmap(pixmap);
    const double W = scene->sceneRect().width();
    const double H = scene->sceneRect().height();
    const double w = qMax(1, pixmap.width());
    const double h = qMax(1, pixmap.height());
    // Takes the smaller of W / w and H / h, so the whole picture fits. A 600 x 100 pixmap in a 300
    // x 200 scene compares 30000 with 120000, gets 0.5 and is drawn 300 x 50, centred with 75 free
    // above and below.
    const double s = (h * W < w * H) ? W / w : H / h;
    const double ox = (W - w * s) * 0.5 + scene->sceneRect().left();
    const double oy = (H - h * s) * 0.5 + scene->sceneRect().top();
    item->setScale(s);
    item->setPos(ox, oy);
    // The large pixel viewer, when open, shows what the dock now shows.
    if (auto* preview = qobject_cast<ovbPreview_ToolProperties*>(scene))
        preview->pictureChanged();

    auto hideOverlay = [this] {
        for (QGraphicsRectItem* frame : qAsConst(m_sectionFrames))
            frame->hide();
        for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
            label->hide();
    };
    if (pixmap.isNull())
    {
        // This hides the inspection overlay even when the template preview is the empty one, so
        // slotUpdateInspectionImage has to run after slotUpdateOriginalImage, as followSelection
        // does.
        hideOverlay();
        return;
    }
    if (which == 0)
        return;
    // A one-box robot uses just frame 0, so frames 1 and 2 of a robot shown before would otherwise
    // stay visible.
    hideOverlay();
    if (m_selectedRobots.size() != 1 || !m_selectedRobots.first())
        return;
    ovbRobot* robot = m_selectedRobots.first().data();
    const QRect robotRect = robot->pointsRectInParent().toRect();
    const QList<QRectF> sections = robot->sectionRects();
    const int type = robot->typeId();
    if (type == RobotRect || type == RobotPolygon || type == RobotAutoLine)
    {
        m_sectionFrames[0]->setRect(ox, oy, w * s, h * s);
        m_sectionFrames[0]->show();
        const QRect first = sections.isEmpty() ? robotRect : sections.first().toRect();
        // Image pixels to the preview's: the preview may be a sample of the box.
        const double p = s * m_inspectionPreviewScale;
        m_sectionLabels[0]->setPos(static_cast<int>((first.left() - robotRect.left()) * p + ox),
                                   static_cast<int>((first.top() - robotRect.top()) * p + oy));
        m_sectionLabels[0]->show();
    }
    else if ((type == Robot3Sections || type == RobotMLCC) && sections.size() >= 3 && robotRect.width() > 0 &&
             robotRect.height() > 0)
    {
        // These ratios come from the drawn size and the robot's full box, so the sampling factor
        // is already contained in them.
        const double sx = w * s / robotRect.width();
        const double sy = h * s / robotRect.height();
        const auto* chip = qobject_cast<const ovb_3Sections*>(robot);
        const bool horizontal = !chip || chip->isHorizontal();
        for (int i = 0; i < 3; ++i)
        {
            // RobotMLCC shows its two end sections; the middle frame and label stay hidden.
            if (i == 1 && type != Robot3Sections)
                continue;
            const QRectF& sec = sections[i];
            const double x = (sec.left() - robotRect.left()) * sx + ox;
            const double y = (sec.top() - robotRect.top()) * sy + oy;
            QRectF frame(x, y, nearest(sec.width() * sx) - 1, nearest(sec.height() * sy) - 1);
            // The middle frame is drawn 2 pixels in at both ends along the chip's axis, clear of
            // its neighbours: 60 wide at x 50 runs from 52 to 108.
            if (i == 1)
                frame = horizontal ? QRectF(x + 2, y, nearest(sec.width() * sx - 4), nearest(sec.height() * sy) - 1)
                                   : QRectF(x, y + 2, nearest(sec.width() * sx) - 1, nearest(sec.height() * sy - 4));
            m_sectionFrames[i]->setRect(frame);
            m_sectionFrames[i]->show();
            m_sectionLabels[i]->setPos(x, y);
            m_sectionLabels[i]->show();
        }
    }
}

void ovbDock_ToolProperties::updateRobotLabels(ovbRobot* robot)
{
    if (!robot)
        return;
    // With both checks on the text reads like 120(vol=35); with neither it is empty.
    auto textOf = [robot](int section) {
        QString text;
        if (robot->IsInspectSize)
            text += QStringLiteral("%1").arg(robot->measuredLandArea(section));
        if (robot->IsInspectVolume)
            text += QStringLiteral("(vol=%1)").arg(robot->measuredLandVolume(section));
        return text;
    };
    const int type = robot->typeId();
    if (type == RobotRect || type == RobotRing)
    {
        m_sectionLabels[0]->setPlainText(textOf(0));
        m_sectionFrames[0]->setPen(sectionPen(robot->isResultGood()));
    }
    else if (type == Robot3Sections || type == RobotMLCC)
    {
        // Each section's pen follows its own area limits here, not the robot's overall result.
        for (int i = 0; i < 3; ++i)
        {
            m_sectionLabels[i]->setPlainText(textOf(i));
            double value = robot->measuredLandArea(i);
            // An area of 0 counts as 1 in the comparison below, while the label still shows the
            // measured 0.
            if (value == 0)
                value = 1;
            // The limits are then percentages: 150 measured on a land of 200 gives 75. The floor
            // of 1 avoids dividing by zero.
            if (robot->IsUseAreaRatio)
                value = value * 100.0 / qMax(1, robot->landArea(i));
            const bool bad = robot->IsInspectSize &&
                             (value > robot->ParaLandAreaMax.value(i) || value < robot->ParaLandAreaMin.value(i));
            m_sectionFrames[i]->setPen(sectionPen(!bad));
        }
    }
}

void ovbDock_ToolProperties::updateRobotThresholdPreview(ovbRobot* robot)
{
    if (!robot)
        return;
    // Judging comes first, since it is what brings the inspection image read next up to date.
    inspectRobot(robot, false);
    const cv::Mat mask = robot->inspectionImage();
    if (mask.empty() || mask.type() != CV_8UC1)
        return;
    // Unlike the dock's preview this overlay keeps the mask's full size and has alpha: pixels of 0
    // get a red about a quarter opaque, the rest let the image show through.
    QImage overlay(mask.cols, mask.rows, QImage::Format_ARGB32);
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* m = mask.ptr<uchar>(y);
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        for (int x = 0; x < mask.cols; ++x)
            line[x] = m[x] == 0 ? qRgba(255, 0, 0, 64) : qRgba(0, 0, 0, 0);
    }
    robot->setPixmap(QPixmap::fromImage(overlay));
}
