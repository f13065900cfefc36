#include "mtools/ovMT_ArrowVertical.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_ArrowVertical> registrar(ovMT_ArrowVertical::kTypeId, true);
}

ovMT_ArrowVertical::ovMT_ArrowVertical()
{
    setTypeName(QStringLiteral("Arrow_Ver"));
    setTypeId(kTypeId);
}

ovMT_ArrowVertical::ovMT_ArrowVertical(const ovMT_ArrowVertical& other) : ovMT_Line(other) {}

void ovMT_ArrowVertical::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, true, false);
}

double ovMT_ArrowVertical::labelLength() const
{
    const double l = length();
    return startPoint().y() > endPoint().y() ? -l : l;
}

void ovMT_ArrowVertical::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintSegment(painter);
    if (m_points.size() >= 2 && m_points.at(0)->pos() != m_points.at(1)->pos())
    {
        QLineF barb(m_points.at(1)->pos(), m_points.at(0)->pos());
        barb.setLength(25.0);
        const double back = barb.angle();
        barb.setAngle(back + 30.0);
        painter->drawLine(barb);
        barb.setAngle(back - 30.0);
        painter->drawLine(barb);
    }
    paintGuides(painter, true);
    ovMTBase::paint(painter, option, widget);
}
