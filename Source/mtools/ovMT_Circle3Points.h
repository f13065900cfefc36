#pragma once

#include "mtools/ovMT_Circle.h"

// The circle through three clicked points of its rim. Once built it is edited like the circle.
class ovMT_Circle3Points : public ovMT_Circle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 5;

    ovMT_Circle3Points();
    ovMT_Circle3Points(const ovMT_Circle3Points& other);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
