/*
 * Draws a circle outwards from a fixed centre: while the left button is held, the four corners are
 * set around point 0. Once finished, moves go to the corner drag of ovMT_Circle.
 */
#include "mtools/ovMT_CircleCenter.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>

namespace {
ovMTRegistrar<ovMT_CircleCenter> registrar(ovMT_CircleCenter::kTypeId, true);
}

ovMT_CircleCenter::ovMT_CircleCenter()
{
    setTypeName(QStringLiteral("Circle_Center"));
    setTypeId(kTypeId);
}

ovMT_CircleCenter::ovMT_CircleCenter(const ovMT_CircleCenter& other) : ovMT_Circle(other) {}

void ovMT_CircleCenter::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (isFinished())
    {
        dragCorner(event);
        return;
    }
    if (event->buttons() != Qt::LeftButton || m_points.size() < 6)
        return;
    const QPointF c = m_points.at(0)->pos();
    const QPointF at = mapFromScene(event->scenePos());
    // The smaller offset sets the radius: centre (100, 100) and pointer (130, 120) give 20, so the
    // corners run from (80, 80) to (120, 120).
    const double r = std::min(at.x() - c.x(), at.y() - c.y());
    prepareGeometryChange();
    m_points.at(1)->setPos(c.x() - r, c.y() - r);
    m_points.at(2)->setPos(c.x() + r, c.y() - r);
    m_points.at(3)->setPos(c.x() + r, c.y() + r);
    m_points.at(4)->setPos(c.x() - r, c.y() + r);
    updateInfoText();
    updateScene();
}
