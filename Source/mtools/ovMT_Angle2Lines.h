#pragma once

#include "mtools/ovMT_AngleBase.h"

#include <QLineF>

// The angle between two separately drawn lines (points 0-1 and 2-3), measured at their
// intersection (point 5) between the arms that run from there to the middles of the lines.
// Point 4 is the centre of the lines' box.
class ovMT_Angle2Lines : public ovMT_AngleBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 17;

    ovMT_Angle2Lines();
    ovMT_Angle2Lines(const ovMT_Angle2Lines& other);

    // Degrees between the arms, 0 to 180; 0 while the tool is being drawn.
    double angle() const;
    // Lengths of the first and second line (not of the arms).
    double length1() const;
    double length2() const;
    QLineF firstArm() const { return m_firstArm; }
    QLineF secondArm() const { return m_secondArm; }
    // Point 4 to the centre of the lines' box, point 5 to their intersection (kept when they
    // are parallel).
    void updateDerivedPoints();

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QMap<QString, double> results() override;
    void updateInfoText() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The arms from the vertex towards the middles of the lines.
    void arms(QLineF* first, QLineF* second) const;
    static double distanceFromLine(const QPointF& p, const QPointF& a, const QPointF& b);

    QLineF m_firstArm;
    QLineF m_secondArm;
    double m_firstLineDistance = 10.0;
    double m_secondLineDistance = 10.0;
};
