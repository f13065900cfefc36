#pragma once

#include "mtools/ovMT_Line.h"

// A ruler whose ends move only up and down, marked by horizontal guide lines across the image.
class ovMT_RulerVertical : public ovMT_Line
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 20;

    ovMT_RulerVertical();
    ovMT_RulerVertical(const ovMT_RulerVertical& other);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
