#pragma once

#include "mtools/ovMT_Line.h"

// A line whose ends move only left and right; it shows the line's profile display.
class ovMT_LineHorizontal : public ovMT_Line
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 19;

    ovMT_LineHorizontal();
    ovMT_LineHorizontal(const ovMT_LineHorizontal& other);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};
