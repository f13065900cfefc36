#pragma once

#include "mtools/ovMT_Line.h"

// A ruler whose ends move only left and right, marked by vertical guide lines down the image.
class ovMT_RulerHorizontal : public ovMT_Line
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 21;

    ovMT_RulerHorizontal();
    ovMT_RulerHorizontal(const ovMT_RulerHorizontal& other);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
