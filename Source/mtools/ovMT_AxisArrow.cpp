/*
 * Draws a line with two barbs at point 1; m_vertical, set at construction, picks the drag axis,
 * the guides and the coordinate that decides the length's sign.
 */
#include "mtools/ovMT_AxisArrow.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ovMT_AxisArrow::ovMT_AxisArrow(bool vertical) : m_vertical(vertical) {}

ovMT_AxisArrow::ovMT_AxisArrow(const ovMT_AxisArrow& other) : ovMT_Line(other), m_vertical(other.m_vertical) {}

void ovMT_AxisArrow::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, m_vertical, false);
}

double ovMT_AxisArrow::labelLength() const
{
    const double l = length();
    const bool backwards = m_vertical ? startPoint().y() > endPoint().y() : startPoint().x() > endPoint().x();
    return backwards ? -l : l;
}

void ovMT_AxisArrow::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintSegment(painter);
    if (m_points.size() >= 2 && m_points.at(0)->pos() != m_points.at(1)->pos())
    {
        // The barb line runs from the tip back towards the tail, so turning it 30 degrees each way
        // gives both strokes. Coinciding ends would give no direction.
        QLineF barb(m_points.at(1)->pos(), m_points.at(0)->pos());
        barb.setLength(25.0);
        const double back = barb.angle();
        barb.setAngle(back + 30.0);
        painter->drawLine(barb);
        barb.setAngle(back - 30.0);
        painter->drawLine(barb);
    }
    paintGuides(painter, m_vertical);
    ovMTBase::paint(painter, option, widget);
}
