/*
 * Draws and edits a chain of cubic Bezier segments kept as one flat point list. While drawing, a
 * press appends three points, moves pull the newest pair of handles, and a double click trims the
 * final handle and finishes the tool; from then on moves edit handles, anchors or the whole shape.
 * The point list is the source. The path and its flattened outline are derived from it by
 * rebuildPath, on each paint and on a press on a finished spline, so between those calls they can
 * lag behind the points.
 */
#include "mtools/ovMT_Spline.h"

#include "base/ovLog.h"
#include "board/engine/imaging/ovPolylineTree.h"
#include "core/ovCore_MTFactory.h"
#include "mtools/ovMToolsCommon.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QVector2D>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Spline> registrar(ovMT_Spline::kTypeId, true);

// The tolerance covers no more than rounding noise, so a vertex matches itself after a trip
// through cv::Point2d but not a close neighbour.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
}
} // namespace

ovMT_Spline::ovMT_Spline()
{
    setTypeName(QStringLiteral("Spline"));
    setTypeId(kTypeId);
}

// Only the polygon part is copied. Path, outline, press state and the completed flag start at
// their defaults, and the next paint rebuilds the curve from the points.
ovMT_Spline::ovMT_Spline(const ovMT_Spline& other) : ovMT_Polygon(other) {}

// Adds up edge lengths until a vertex matches, then adds the straight rest to the point. For
// (0,0), (10,0), (10,10) with vertex (10,0) and point (10,4) the result is 10 + 4 = 14. A vertex
// that is not on the polyline yields the whole length.
double ovMT_Spline::outlineLengthTo(const QPolygonF& polyline, const QPointF& point, const QPointF& vertex)
{
    if (point.isNull())
    {
        double total = 0.0;
        for (int i = 1; i < polyline.size(); ++i)
            total += QVector2D(polyline.at(i) - polyline.at(i - 1)).length();
        return total;
    }
    if (vertex.isNull())
        return 0.0;
    double length = 0.0;
    for (int i = 0; i < polyline.size(); ++i)
    {
        if (samePoint(polyline.at(i), vertex))
            return length + QLineF(polyline.at(i), point).length();
        if (i + 1 < polyline.size())
            length += QVector2D(polyline.at(i + 1) - polyline.at(i)).length();
    }
    return length;
}

// Index i runs over the incoming handles 4, 7, 10 and so on; i - 1 is the previous anchor's
// outgoing handle and i + 1 the anchor the segment ends on. With six points the path starts at
// point 2 and curves by 3 and 4 to 5. Fewer than three points hold no anchor and leave path and
// outline empty.
void ovMT_Spline::rebuildPath(QPainter* tangents)
{
    const int count = m_points.size();
    m_path = QPainterPath();
    m_outline.clear();
    if (count < 3)
        return;
    auto pos = [this](int i) { return m_points.at(i)->pos(); };
    if (tangents)
    {
        tangents->drawLine(pos(1), pos(2));
        if (count > 3)
            tangents->drawLine(pos(2), pos(3));
    }
    m_path.moveTo(pos(2));
    for (int i = 4; i < count; i += 3)
    {
        if (i < count - 1)
        {
            m_path.cubicTo(pos(i - 1), pos(i), pos(i + 1));
            if (tangents)
                tangents->drawLine(pos(i), pos(i + 1));
        }
        else
        {
            m_path.moveTo(pos(count > 5 ? 5 : 2));
            m_path.cubicTo(pos(i - 1), pos(i), pos(i));
        }
        if (i + 2 < count && tangents)
            tangents->drawLine(pos(i + 1), pos(i + 2));
    }
    m_outline = m_path.toFillPolygon();
}

void ovMT_Spline::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_lockReported = false;
    ovMTBase::mousePressEvent(event);
    const QPointF p = event->pos();
    if (isFinished())
    {
        rebuildPath(nullptr);
        ovPolylineTree tree;
        QPointF segmentStart;
        // The search starts on the curve as it is now, not where an earlier press found it:
        // the spline may have moved since.
        if (!m_outline.isEmpty())
            m_nearestOutlinePoint = m_outline.first();
        std::vector<cv::Point2d> outline;
        outline.reserve(m_outline.size());
        for (const QPointF& q : qAsConst(m_outline))
            outline.emplace_back(q.x(), q.y());
        if (tree.build(outline))
        {
            cv::Point2d nearest(m_nearestOutlinePoint.x(), m_nearestOutlinePoint.y()), start;
            tree.closestPoint(cv::Point2d(p.x(), p.y()), nearest, start);
            m_nearestOutlinePoint = QPointF(nearest.x, nearest.y);
            segmentStart = QPointF(start.x, start.y);
        }
        // A press within 5 units of the curve keeps mouseMoveEvent from dragging the whole shape.
        m_pressNearCurve = QLineF(p, m_nearestOutlinePoint).length() <= 5.0f;
        if (!m_nearestOutlinePoint.isNull() && !m_path.isEmpty())
        {
            const double length = outlineLengthTo(m_outline, m_nearestOutlinePoint, segmentStart);
            // The outline can be longer than the path because flattening adds a closing edge, so
            // the share is clamped to the range pointAtPercent accepts.
            m_pressPathPercent = qBound(0.0, m_path.percentAtLength(length), 1.0);
            m_pressPathPoint = m_path.pointAtPercent(m_pressPathPercent);
        }
    }
    // The press that a double click delivers first adds nothing.
    if (m_lastPress.isValid() && m_lastPress.elapsed() <= QApplication::doubleClickInterval())
    {
        // Restarting the timer means a run of quick presses stays ignored until a pause exceeds
        // the double-click interval.
        m_lastPress.restart();
        ovMTBase::mousePressEvent(event);
        return;
    }
    m_lastPress.start();
    if (!m_centerPoint)
        setCenterPoint(addPoint(p, ovMTPoint::Center));
    if (isFinished())
        return;
    prepareGeometryChange();
    // mouseMoveEvent and rebuildPath rely on this order. All three points start on the click, so
    // the handles have no length until a drag pulls them.
    addPoint(p, kHandleKind);
    addPoint(p, ovMTPoint::Vertex);
    addPoint(p, kHandleKind);
    update();
}

void ovMT_Spline::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF now = QPointF(mapFromScene(event->scenePos()).toPoint());
    const QPointF last = QPointF(mapFromScene(event->lastScenePos()).toPoint());
    const QPointF d = now - last;
    const int count = m_points.size();
    if (!isFinished())
    {
        if (event->buttons() == Qt::LeftButton && count >= 4)
        {
            // A symmetric tangent: the incoming handle mirrors the outgoing one.
            const QPointF anchor = m_points.at(count - 2)->pos();
            m_points.at(count - 1)->setPos(now);
            // With the anchor at (10,10) and the pointer at (14,12), the incoming handle lands on
            // (6,8).
            m_points.at(count - 3)->setPos(2.0 * anchor - now);
        }
    }
    else if (isMovable())
    {
        if (ovMToolsCommon::templateLocked(this))
        {
            if (event->buttons() == Qt::LeftButton && !m_lockReported)
                ovLog::instance()->showLogInfo(tr("Template is Locked."), 2);
            m_lockReported = true;
            return;
        }
        const int s = m_pickedIndex;
        const int kind = s >= 0 && s < count ? m_points.at(s)->kind() : -1;
        if (kind == kHandleKind)
        {
            m_points.at(s)->moveBy(d.x(), d.y());
            int anchor = -1;
            int sibling = -1;
            // A handle followed by another handle, or ending the list, is an outgoing one:
            // dragging point 3 pairs it with anchor 2 and sibling 1. Otherwise it is incoming:
            // point 4 belongs to anchor 5 and sibling 6. The last anchor's incoming handle has no
            // sibling and moves alone.
            if ((s + 1 < count && m_points.at(s + 1)->kind() == kHandleKind) || s == count - 1)
            {
                anchor = s - 1;
                sibling = s - 2;
            }
            else if (s + 2 < count)
            {
                anchor = s + 1;
                sibling = s + 2;
            }
            if (anchor >= 1 && sibling >= 1)
            {
                // The other handle of the anchor keeps its length and turns to the opposite side.
                const QPointF a = m_points.at(anchor)->pos();
                const double length = QLineF(a, m_points.at(sibling)->pos()).length();
                // With the anchor at (10,10), the dragged handle at (10,20) and a sibling length
                // of 5, the direction is (0,-1) and the sibling goes to (10,5). A handle lying on
                // its anchor gives no direction, so the sibling stays put.
                const QVector2D away = QVector2D(a - m_points.at(s)->pos()).normalized();
                if (!away.isNull())
                    m_points.at(sibling)->setPos(a + length * away.toPointF());
            }
        }
        else if (kind == ovMTPoint::Vertex)
        {
            m_points.at(s)->moveBy(d.x(), d.y());
            // Both handles travel with their anchor to keep the tangent; the last anchor may lack
            // the outgoing one.
            m_points.at(s - 1)->moveBy(d.x(), d.y());
            if (s + 1 < count)
                m_points.at(s + 1)->moveBy(d.x(), d.y());
        }
        else if (s < 0 && event->buttons() == Qt::LeftButton && !m_pressNearCurve)
        {
            for (ovMTPoint* point : qAsConst(m_points))
                point->moveBy(d.x(), d.y());
        }
    }
    prepareGeometryChange();
    update();
}

void ovMT_Spline::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressNearCurve = false;
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_Spline::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Qt's own handling hands the event to the press, whose guard lets it add nothing.
    QGraphicsItem::mouseDoubleClickEvent(event);
    if (isFinished())
        emit sigDoubleClicked(this);
    if (!isFinished())
    {
        prepareGeometryChange();
        if (m_points.size() > 1)
            delete m_points.takeLast();
        update();
        setFinished();
        emit sigDrawingFinished();
        // Set after the signal, so a directly connected slot still sees isCompleted() false.
        m_completed = true;
        return;
    }
    const int s = m_pickedIndex;
    if (s >= 1 && s < m_points.size() && m_points.at(s)->kind() == ovMTPoint::Vertex)
    {
        prepareGeometryChange();
        // Each removal shifts the later points down, so the same index takes the incoming handle,
        // the anchor and the outgoing handle in turn. At the last anchor the bound stops the loop
        // after two, which leaves the previous anchor's outgoing handle at the end of the list.
        for (int k = 0; k < 3; ++k)
        {
            if (s - 1 < m_points.size())
                removePointAt(s - 1);
        }
        if (parentItem())
            parentItem()->update();
        update();
        notifyChanged();
    }
}

void ovMT_Spline::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!m_points.isEmpty())
    {
        // The handle pen must be set before rebuildPath, which draws the tangent lines itself; the
        // curve's own pen follows.
        applyHandlePen(painter);
        rebuildPath(isSelected() ? painter : nullptr);
        applyPenAndBrush(painter);
        if (isFinished() && m_outline.size() > 1)
        {
            // The flattening closes the outline by repeating its first point.
            QPolygonF open = m_outline;
            open.removeLast();
            painter->drawPolyline(open);
        }
        if (m_nearestOutlinePoint.x() != 0.0 && m_nearestOutlinePoint.y() != 0.0)
        {
            painter->drawEllipse(m_nearestOutlinePoint, 3.0, 3.0);
            painter->drawEllipse(m_pressPathPoint, 4.0, 4.0);
        }
        if (isFinished() && !m_path.isEmpty())
        {
            double t = 0.0;
            for (int k = 0; k < 10; ++k)
            {
                t += 0.1;
                painter->drawEllipse(m_path.pointAtPercent(qMin(t, 1.0)), 3.0, 3.0);
            }
        }
    }
    ovMTBase::paint(painter, option, widget);
}

QMap<QString, ovAttribute> ovMT_Spline::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    // The centre at index 0 is left out of both count and triples, since fromXml makes its own.
    QString value = QStringLiteral("%1_").arg(qMax(0, m_points.size() - 1));
    for (int i = 1; i < m_points.size(); ++i)
    {
        const ovMTPoint* point = m_points.at(i);
        value += QStringLiteral("%1_%2_%3_").arg(point->x()).arg(point->y()).arg(point->kind());
    }
    const QString key = QStringLiteral("PolygonPoints");
    map.insert(key, ovAttribute(value, true, false, key));
    return map;
}

void ovMT_Spline::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    prepareGeometryChange();
    clearPoints();
    // For example "5_10_20_64_" splits into five parts, so (5 - 1) / 3 allows one triple although
    // the count says five. A missing attribute gives none.
    const QStringList parts = attributes.namedItem(QStringLiteral("PolygonPoints")).nodeValue().split(QLatin1Char('_'));
    // Only the triples that are there are read, whatever the count says.
    const int n = qBound(0, parts.value(0).toInt(), (parts.size() - 1) / 3);
    // The centre goes in first so that the stored points begin at index 1, as rebuildPath expects.
    setCenterPoint(addPoint(QPointF(0.0, 0.0), ovMTPoint::Center));
    for (int k = 0; k < n; ++k)
        addPoint(boundedPoint(parts.at(1 + 3 * k).toDouble(), parts.at(2 + 3 * k).toDouble()),
                 parts.at(3 + 3 * k).toInt());
    if (n > 0)
        m_centerPoint->setPos(m_points.at(1)->pos());
    setFinished();
    update();
}

void ovMT_Spline::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMT_Polygon::setAttributes(map);
}
