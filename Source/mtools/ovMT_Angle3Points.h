#pragma once

#include "mtools/ovMT_AngleBase.h"

// The angle at a clicked vertex (point 1) between the legs to points 0 and 2, measured between
// the arms from the vertex to the middles of the legs. Point 3 is the centre of the box of the
// three points once the tool has been moved.
class ovMT_Angle3Points : public ovMT_AngleBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 16;

    ovMT_Angle3Points();
    ovMT_Angle3Points(const ovMT_Angle3Points& other);

    // Degrees between the arms, 0 to 180; 0 while the tool is being drawn.
    double angle() const;
    double length1() const;
    double length2() const;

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
    ovMToolsAngleArc::Arc computeArc() const;
};
