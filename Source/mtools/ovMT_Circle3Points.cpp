/*
 * Builds a circle from three clicks on its rim. Each press while drawing adds one rim point; the
 * release that finds three of them swaps them for the six-point layout of ovMT_Circle and ends the
 * drawing. From then on painting and corner drags go through the base circle's code.
 */
#include "mtools/ovMT_Circle3Points.h"

#include "core/ovCore_MTFactory.h"
#include "mtools/ovMToolsCommon.h"
#include "base/ovLog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_Circle3Points> registrar(ovMT_Circle3Points::kTypeId, true);
}

ovMT_Circle3Points::ovMT_Circle3Points()
{
    setTypeName(QStringLiteral("Circle_3Points"));
    setTypeId(kTypeId);
}

ovMT_Circle3Points::ovMT_Circle3Points(const ovMT_Circle3Points& other) : ovMT_Circle(other) {}

void ovMT_Circle3Points::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Six points mean the circle is built; with fewer, only the clicked rim points can be shown.
    if (m_points.size() == 6)
    {
        paintCircle(painter);
    }
    else if (!isFinished())
    {
        // The rim points clicked so far, so the user sees where the next one should go.
        applyHandlePen(painter);
        // Dividing by the view scale shortens the cross arms in item units as the view is
        // magnified.
        const double r = handleRadius() / viewScale();
        for (const ovMTPoint* point : qAsConst(m_points))
        {
            painter->drawLine(point->pos() - QPointF(r, 0.0), point->pos() + QPointF(r, 0.0));
            painter->drawLine(point->pos() - QPointF(0.0, r), point->pos() + QPointF(0.0, r));
        }
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Circle3Points::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() < 3)
    {
        prepareGeometryChange();
        addPoint(event->pos(), ovMTPoint::Vertex);
    }
    ovMTBase::mousePressEvent(event);
}

void ovMT_Circle3Points::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Nothing follows the pointer between clicks, since the circle is only known at the third one.
    if (!isFinished())
        return;
    dragCorner(event);
}

void ovMT_Circle3Points::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() == 3)
    {
        // The rim positions are copied out first, because after setupAt the same indices stand for
        // the centre and corners.
        const QPointF a = m_points.at(0)->pos();
        const QPointF b = m_points.at(1)->pos();
        const QPointF c = m_points.at(2)->pos();
        setupAt(QPointF(0.0, 0.0));
        QPointF centre;
        double r = 0.0;
        if (!ovMToolsCommon::circleThroughPoints(a, b, c, &centre, &r))
            ovLog::instance()->showLogInfo(
                tr("[Circle] The three points lie on one line: no circle goes through them."), 2);
        m_points.at(0)->setPos(centre);
        placeCorners(centre, r, r);
        finishDrawing();
    }
    ovMTBase::mouseReleaseEvent(event);
}
