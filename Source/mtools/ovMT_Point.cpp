#include "mtools/ovMT_Point.h"

#include "core/ovCore_MTFactory.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_Point> registrar(ovMT_Point::kTypeId, true);
}

ovMT_Point::ovMT_Point()
{
    setTypeName(QStringLiteral("Point"));
    setTypeId(kTypeId);
}

ovMT_Point::ovMT_Point(const ovMT_Point& other) : ovMTBase(other)
{
    if (!other.points().isEmpty())
        setupAt(other.mapToParent(other.points().first()->pos()));
}

void ovMT_Point::placeArms(const QPointF& centre)
{
    if (m_points.size() < 5)
        return;
    m_points.at(0)->setPos(centre);
    m_points.at(1)->setPos(centre.x() - kArm, centre.y());
    m_points.at(2)->setPos(centre.x() + kArm, centre.y());
    m_points.at(3)->setPos(centre.x(), centre.y() - kArm);
    m_points.at(4)->setPos(centre.x(), centre.y() + kArm);
}

void ovMT_Point::setupAt(QPointF pos)
{
    if (isFinished())
        return;
    prepareGeometryChange();
    setCenterPoint(addPoint(pos, ovMTPoint::Center));
    for (int i = 0; i < 4; ++i)
        addPoint(pos, ovMTPoint::Vertex);
    placeArms(pos);
    setFinished();
    update();
    emit sigDrawingFinished();
}

void ovMT_Point::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    QPointF centre;
    // Without a readable position the cross stays where the set-up put it.
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("CenterPoint")).nodeValue(), &centre))
    {
        prepareGeometryChange();
        placeArms(centre);
    }
    update();
}

QMap<QString, ovAttribute> ovMT_Point::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    if (!m_points.isEmpty())
    {
        const QString key = QStringLiteral("CenterPoint");
        map.insert(key, ovAttribute(ovMToolsCommon::pointText(m_points.first()->pos()), true, false, key));
    }
    return map;
}

void ovMT_Point::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QRectF ovMT_Point::boundingRect() const
{
    const QRectF rect = ovMTBase::boundingRect();
    if (isFinished())
        return rect;
    return rect.united(ovMToolsCommon::drawingArea(this));
}

void ovMT_Point::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (isFinished() && m_points.size() >= 5)
    {
        applyHandlePen(painter);
        painter->drawLine(m_points.at(1)->pos(), m_points.at(2)->pos());
        painter->drawLine(m_points.at(3)->pos(), m_points.at(4)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Point::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovMT_Point::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The cross moves as a whole, never by one of its arms.
    m_pickedIndex = -1;
    ovMTBase::mouseMoveEvent(event);
    updateScene();
}
