#pragma once

#include "mtools/ovMT_Circle.h"

// The ellipse: a circle whose two radii are free; its box stays square only while Shift alone
// is held. Two labels, "rW = " and "rH = ".
class ovMT_Ellipse : public ovMT_Circle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 6;

    ovMT_Ellipse();
    ovMT_Ellipse(const ovMT_Ellipse& other);
};
