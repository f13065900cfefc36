#pragma once

#include "mtbase/ovMTBase.h"

// Marks one position with a small cross: point 0 the position (the centre), points 1-4 the
// ends of the arms, 15 pixels to the left, right, top and bottom. A single click places it.
class ovMT_Point : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 1;
    static constexpr double kArm = 15.0;

    ovMT_Point();
    ovMT_Point(const ovMT_Point& other);

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void placeArms(const QPointF& centre);
};
