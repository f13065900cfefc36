#pragma once

#include "mtools/ovMT_Circle.h"

// A circular segment: a circle cut by a horizontal chord whose height the user sets with a
// handle on the right edge of the circle's box (point 6). The handle keeps its place on that
// edge as ratios (1 the top corner, 0 the bottom corner). Angles in 1/16 degree, as Qt counts.
class ovMT_Chord : public ovMT_Circle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 13;

    ovMT_Chord();
    ovMT_Chord(const ovMT_Chord& other);

    double startAngle() const { return m_startAngle; }
    double spanAngle() const { return m_spanAngle; }
    ovTextItem_Annotation* angleLabel() const { return m_angleLabel; }
    // Where the arc begins and ends on the circle, in image coordinates.
    QPointF arcStartPoint() const;
    QPointF arcEndPoint() const;

    void setupAt(QPointF pos) override;
    double area() const override;
    void movePointBy(int index, double dx, double dy) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void updateInfoText() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void cornersChanged() override;

private:
    // The point on the circle at the angle (1/16 degree) and distance from the centre.
    QPointF pointOnCircle(double angle16, double length) const;
    void placeHandle();

    double m_startAngle = 0.0;
    double m_spanAngle = 2880.0;
    ovTextItem_Annotation* m_angleLabel = nullptr;
};
