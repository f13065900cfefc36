#pragma once

#include "mtools/ovMT_Line.h"

// A line whose ends move only up and down; it shows the line's profile display.
class ovMT_LineVertical : public ovMT_Line
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 18;

    ovMT_LineVertical();
    ovMT_LineVertical(const ovMT_LineVertical& other);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};
