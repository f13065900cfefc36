/*
 * Keeps an outline fitted to the object inside a rectangle the user draws. Setting an image or
 * releasing the mouse runs fitToObject, which passes the box in image coordinates to
 * ovFitObjectOutline and stores the polygon that paint, the double click test and the outline
 * getters use. The base's seven points are cut down to the four corners and the centre, and since
 * the base skips its geometry update and drawing below seven points, both are done here.
 */
#include "mtools/ovMT_RectAuto.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovMTParaDlg.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/imaging/ovObjectOutline.h"
#include "mtools/ovMTPara_RectAuto.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_RectAuto> registrar(ovMT_RectAuto::kTypeId, true);

// The parameter dock hosts this panel for a selected automatic rectangle.
const bool panelRegistered = [] {
    // Initialising the constant runs the outer lambda once during static initialisation; the value
    // it returns has no other use.
    ovMTParaDlg::registerPanel(ovMT_RectAuto::kTypeId, [](ovMTBase* tool, QWidget* parent) -> ovMTParaBase* {
        auto* panel = new ovMTPara_RectAuto(parent);
        panel->setMeasurementTool(tool);
        return panel;
    });
    return true;
}();

QPointF middle(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2.0;
}
} // namespace

ovMT_RectAuto::ovMT_RectAuto()
{
    setTypeName(QStringLiteral("AutoRectangle"));
    setTypeId(kTypeId);
}

ovMT_RectAuto::ovMT_RectAuto(const ovMT_RectAuto& other) : ovMT_Rectangle(other)
{
    // The base's copy constructor calls its own setupAt, not the override here, so the copy
    // arrives with the rotation points and they must be removed again. The fitted outline is not
    // copied and stays empty until the next fit.
    dropRotation();
}

void ovMT_RectAuto::dropRotation()
{
    if (widthLabel())
        widthLabel()->setVisible(false);
    if (heightLabel())
        heightLabel()->setVisible(false);
    // The handle is forgotten before its point is deleted, so no dangling pointer remains.
    setRotationHandle(nullptr);
    // The higher index goes first, because taking 5 out would move 6 into its place. With five
    // points or fewer nothing is deleted, so repeated calls do no harm.
    for (int index : {6, 5})
    {
        if (index < m_points.size())
            delete m_points.takeAt(index);
    }
}

void ovMT_RectAuto::setupAt(QPointF pos)
{
    ovMT_Rectangle::setupAt(pos);
    dropRotation();
}

void ovMT_RectAuto::setImage(ovImage* image)
{
    ovMT_Rectangle::setImage(image);
    // The fit reads the image, so it has to follow the base's setter.
    fitToObject();
}

void ovMT_RectAuto::geometryChanged()
{
    // Only the centre follows the corners here. The outline is not refitted, so during a drag it
    // stays as it was until the mouse is released.
    if (centerPoint() && m_points.size() >= 5)
        m_points.at(4)->setPos(middle(m_points.at(0)->pos(), m_points.at(2)->pos()));
    updateInfoText();
    prepareGeometryChange();
    update();
}

QRectF ovMT_RectAuto::pointsRectInParent() const
{
    return m_fittedOutline.isEmpty() ? QRectF() : m_fittedOutline.boundingRect();
}

void ovMT_RectAuto::fitToObject()
{
    ovImage* img = image();
    if (!img)
        return;
    const QRectF box = mapToParent(pointsBoundingRect()).boundingRect();
    // A tool without corners has the base's sentinel rectangle, which is no box to search.
    if (box.width() <= 0.0 || box.height() <= 0.0 || (box.x() < 0.0 && box.width() > 99999.0))
        return;
    ovObjectOutlineParams params;
    bool ok = false;
    // An unset property fails the conversion and gets the default, 0 here and 200 for the range; a
    // property explicitly set to 0 is used as 0.
    const int offset = property(kThresholdOffset).toInt(&ok);
    params.thresholdOffset = ok ? offset : 0;
    const int range = property(kRangeMax).toInt(&ok);
    params.rangeMax = ok ? range : 200;
    ovObjectOutlineResult result;
    if (ovFitObjectOutline(img->mat8(), cv::Rect2d(box.x(), box.y(), box.width(), box.height()), params, result) !=
        ovObjectOutlineStatus::Ok)
        return;
    prepareGeometryChange();
    m_fittedOutline.clear();
    for (const cv::Point& p : result.outline)
        m_fittedOutline << QPointF(p.x, p.y);
    update();
}

void ovMT_RectAuto::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    ovMT_Rectangle::mouseReleaseEvent(event);
    // The base has by now finished a new box, including the default size for a plain click, so the
    // fit works on the final corners.
    fitToObject();
}

void ovMT_RectAuto::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // An empty outline contains no point, so before the first successful fit double clicks are
    // ignored.
    if (m_fittedOutline.containsPoint(event->pos(), Qt::OddEvenFill))
        ovMT_Rectangle::mouseDoubleClickEvent(event);
}

void ovMT_RectAuto::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() >= 3)
    {
        QPen box(Qt::blue, 2.0, Qt::DashDotLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(box);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m_points.at(0)->pos(), m_points.at(2)->pos()));
    }
    if (!m_fittedOutline.isEmpty())
    {
        applyPenAndBrush(painter);
        painter->drawPolygon(m_fittedOutline, Qt::OddEvenFill);
    }
    setHoverTrackingEnabled(false);
    // Goes past ovMT_Rectangle straight to the common base, as the box has been drawn above in its
    // own style.
    ovMTBase::paint(painter, option, widget);
}
