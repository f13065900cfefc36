/*
 * Draws a body box with a separate frame around it, and ties the frame to the body only until
 * drawing ends. Points 0 to 6 come from the rectangle (corners, centre, rotation handle, foot of
 * the handle's arm); the frame is appended as 7 to 10, so the rectangle's points must be in place
 * first. geometryChanged() derives the centre, the arm and, while unfinished, the frame from the
 * corners. mouseMoveEvent() handles the frame corners itself and passes other drags to the
 * rectangle.
 */
#include "mtools/ovMT_LED.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_LED> registrar(ovMT_LED::kTypeId, true);

constexpr double kHandleReach = 40.0;

QPen framePen()
{
    QPen pen(Qt::yellow);
    pen.setStyle(Qt::DashLine);
    return pen;
}
} // namespace

ovMT_LED::ovMT_LED() : m_framePen(framePen())
{
    setTypeName(QStringLiteral("LED"));
    setTypeId(kTypeId);
}

ovMT_LED::ovMT_LED(const ovMT_LED& other) : ovMT_Rectangle(other), m_framePen(framePen())
{
    // The rectangle's copy has placed the body (7 points) at the source's centre; the frame
    // points follow with the same shift.
    const QPointF shift =
        centerPoint() && other.centerPoint() ? centerPoint()->pos() - other.centerPoint()->pos() : QPointF();
    // Virtual calls made while the rectangle's constructor runs do not reach the overrides of this
    // class, so no frame points exist yet and they are added here.
    for (int i = 7; i < other.points().size(); ++i)
        addPoint(other.points().at(i)->pos() + shift, kReferenceKind);
    hideLabels();
    setFinished();
}

void ovMT_LED::hideLabels()
{
    if (widthLabel())
        widthLabel()->setVisible(false);
    if (heightLabel())
        heightLabel()->setVisible(false);
}

// A tool that already has points is left alone, so the frame cannot be appended twice. The new
// points share one spot until geometryChanged() spreads them.
void ovMT_LED::setupAt(QPointF pos)
{
    if (!m_points.isEmpty())
        return;
    ovMT_Rectangle::setupAt(pos);
    for (int i = 0; i < 4; ++i)
        addPoint(pos, kReferenceKind);
    hideLabels();
}

// Picks the frame points by kind and takes their extremes in item coordinates, then maps the box.
// For an item turned by 45 degrees, a 10 by 10 frame gives an upright box of about 14.14 by 14.14.
QRectF ovMT_LED::cornerRect() const
{
    double minX = 999999.0, minY = 999999.0, maxX = -99999.0, maxY = -99999.0;
    for (const ovMTPoint* point : m_points)
    {
        if (point->kind() != kReferenceKind)
            continue;
        minX = std::min(minX, point->x());
        minY = std::min(minY, point->y());
        maxX = std::max(maxX, point->x());
        maxY = std::max(maxY, point->y());
    }
    return mapToParent(QRectF(minX, minY, maxX - minX, maxY - minY)).boundingRect();
}

void ovMT_LED::geometryChanged()
{
    if (m_points.isEmpty())
        return;
    // Corners 0 and 2 are opposite, so their mean is the centre whichever way the box was dragged.
    if (centerPoint() && m_points.size() > 4)
        m_points.at(4)->setPos((m_points.at(0)->pos() + m_points.at(2)->pos()) / 2.0);
    if (rotationHandle() && m_points.size() > 6)
    {
        const QPointF foot = (m_points.at(0)->pos() + m_points.at(1)->pos()) / 2.0;
        m_points.at(6)->setPos(foot);
        // Dividing by the parent's scale cancels it, so the arm keeps its length when the parent
        // is scaled; a zero scale counts as 1. With the foot at (50,20) and scale 2 the arm is 40
        // / 2 = 20 long, and the handle lands above the foot at (50,0).
        const double s = parentItem() && parentItem()->scale() != 0.0 ? parentItem()->scale() : 1.0;
        // Starts with unit length, because a null line has no direction that setAngle() and
        // setLength() could work on.
        QLineF arm(foot, foot + QPointF(1.0, 0.0));
        arm.setAngle(90.0);
        arm.setLength(kHandleReach / s);
        m_points.at(5)->setPos(arm.p2());
    }
    if (!isFinished() && m_points.size() >= 11)
    {
        // While drawn, the frame keeps a margin of a third of the body on every side.
        const double dx = m_points.at(1)->x() - m_points.at(0)->x();
        // dx and dy keep their signs, so the margin points outwards also for a box dragged left or
        // up. A body from (30,30) to (90,60) has dx = 60 and dy = 30, which puts the frame at
        // (10,20) to (110,70).
        const double dy = m_points.at(2)->y() - m_points.at(1)->y();
        m_points.at(7)->setPos(m_points.at(0)->pos() + QPointF(-dx / 3.0, -dy / 3.0));
        m_points.at(8)->setPos(m_points.at(1)->pos() + QPointF(dx / 3.0, -dy / 3.0));
        m_points.at(9)->setPos(m_points.at(2)->pos() + QPointF(dx / 3.0, dy / 3.0));
        m_points.at(10)->setPos(m_points.at(3)->pos() + QPointF(-dx / 3.0, dy / 3.0));
    }
    updateInfoText();
    prepareGeometryChange();
    update();
}

void ovMT_LED::movePointBy(int index, double dx, double dy)
{
    ovMT_Rectangle::movePointBy(index, dx, dy);
    geometryChanged();
}

void ovMT_LED::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    // While the box is drawn, the corner opposite the starting corner 0 is the one dragged.
    if (!isFinished())
        m_pickedIndex = 2;
    const int picked = m_pickedIndex;
    if (picked >= 7 && picked <= 10)
    {
        ovMTBase::mouseMoveEvent(event);
        if (event->buttons() != Qt::LeftButton || m_points.size() < 11)
            return;
        auto p = [this](int i) { return m_points.at(i); };
        // Dragging one frame corner carries the two neighbours that share its sides.
        switch (picked)
        {
        // With corner 7 dragged to (5,6), corner 8 takes y = 6 and corner 10 takes x = 5; corner
        // 9, diagonally opposite, stays.
        case 7:
            p(8)->setPos(p(8)->x(), p(7)->y());
            p(10)->setPos(p(7)->x(), p(10)->y());
            break;
        case 8:
            p(7)->setPos(p(7)->x(), p(8)->y());
            p(9)->setPos(p(8)->x(), p(9)->y());
            break;
        case 9:
            p(8)->setPos(p(9)->x(), p(8)->y());
            p(10)->setPos(p(10)->x(), p(9)->y());
            break;
        case 10:
            p(7)->setPos(p(10)->x(), p(7)->y());
            p(9)->setPos(p(9)->x(), p(10)->y());
            break;
        }
        prepareGeometryChange();
        update();
        return;
    }
    ovMT_Rectangle::mouseMoveEvent(event);
}

void ovMT_LED::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.isEmpty())
        return;
    if (isSelected() && rotationHandle() && m_points.size() > 6)
    {
        applyHandlePen(painter);
        painter->drawLine(m_points.at(5)->pos(), m_points.at(6)->pos());
    }
    applyPenAndBrush(painter);
    painter->drawRect(QRectF(m_points.at(0)->pos(), m_points.at(2)->pos()).normalized());
    if (m_points.size() >= 11)
    {
        QPen pen = m_framePen;
        // Keeps the line width steady on screen: width 1 at view scale 4 is drawn as 0.25. The
        // lower bound prevents a division by zero.
        pen.setWidthF(pen.widthF() / std::max(viewScale(), 1e-9));
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m_points.at(7)->pos(), m_points.at(9)->pos()).normalized());
    }
    ovMTBase::paint(painter, option, widget);
}

QMap<QString, ovAttribute> ovMT_LED::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMT_Rectangle::toAttributes();
    for (int i = 7; i < m_points.size(); ++i)
    {
        const QString key = QStringLiteral("RP_%1").arg(i);
        map.insert(key, ovAttribute(ovMToolsCommon::pointText(m_points.at(i)->pos()), true, false, key));
    }
    return map;
}

void ovMT_LED::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    // Loading only moves points that exist, so the body's seven and the frame's four must have
    // been set up before.
    if (m_points.size() < 11)
        return;
    const char* const keys[4] = {"LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    QPointF p;
    for (int i = 0; i < 4; ++i)
    {
        if (ovMToolsCommon::readPoint(attributes.namedItem(QLatin1String(keys[i])).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    // A missing or malformed frame point stays where the set-up put it.
    for (int i = 7; i < m_points.size(); ++i)
    {
        if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("RP_%1").arg(i)).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    geometryChanged();
    // Comes after the corners, and the centre derived from them, are in place; without a readable
    // CenterPos the box stays where its corners put it.
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("CenterPos")).nodeValue(), &p))
        moveCenterTo(boundedPoint(p.x(), p.y()));
    setFinished();
    geometryChanged();
}
