#pragma once

#include "mtools/ovMT_Polygon.h"

#include <QElapsedTimer>
#include <QPainterPath>

// A chain of cubic Bezier segments drawn the way a pen tool does: each click places an anchor
// with two tangent handles, dragging right after the click pulls the tangent, a double click
// ends the drawing. Points: 0 the centre, then per anchor its incoming handle, the anchor and
// its outgoing handle (the last anchor has none once drawn). Region, area and outline are the
// polygon's of the anchors.
class ovMT_Spline : public ovMT_Polygon
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 9;
    static constexpr int kHandleKind = 0x040;

    ovMT_Spline();
    ovMT_Spline(const ovMT_Spline& other);

    // Length of `polyline` from its start up to the vertex equal to `vertex` plus the distance
    // on to `point`; the whole length when `point` is null, 0 when `vertex` is null.
    static double outlineLengthTo(const QPolygonF& polyline, const QPointF& point, const QPointF& vertex);

    // The Bezier path of the anchors and handles, and that path flattened.
    QPainterPath path() const { return m_path; }
    QPolygonF outline() const { return m_outline; }
    QPointF nearestOutlinePoint() const { return m_nearestOutlinePoint; }
    bool pressNearCurve() const { return m_pressNearCurve; }
    bool isCompleted() const { return m_completed; }

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Rebuilds the path and its outline; with a painter also draws the tangent lines of a
    // selected spline.
    void rebuildPath(QPainter* tangents);

    QPainterPath m_path;
    QPolygonF m_outline;
    QElapsedTimer m_lastPress;
    QPointF m_nearestOutlinePoint;
    QPointF m_pressPathPoint;
    double m_pressPathPercent = 0.0;
    bool m_pressNearCurve = false;
    bool m_completed = false;
    bool m_lockReported = false;
};
