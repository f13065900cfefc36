#include "mtools/ovMT_ArrowHorizontal.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_ArrowHorizontal> registrar(ovMT_ArrowHorizontal::kTypeId, true);
}

ovMT_ArrowHorizontal::ovMT_ArrowHorizontal()
{
    setTypeName(QStringLiteral("Arrow_Hor"));
    setTypeId(kTypeId);
}

ovMT_ArrowHorizontal::ovMT_ArrowHorizontal(const ovMT_ArrowHorizontal& other) : ovMT_Line(other) {}

void ovMT_ArrowHorizontal::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, false, false);
}

double ovMT_ArrowHorizontal::labelLength() const
{
    const double l = length();
    return startPoint().x() > endPoint().x() ? -l : l;
}

void ovMT_ArrowHorizontal::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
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
    paintGuides(painter, false);
    ovMTBase::paint(painter, option, widget);
}
