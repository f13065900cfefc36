#pragma once

#include "mtools/ovMT_AxisArrow.h"

// An arrow whose ends move only up and down, with guide lines across the image; its length is negative when it points
// up.
class ovMT_ArrowVertical : public ovMT_AxisArrow
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 30;

    ovMT_ArrowVertical();
    ovMT_ArrowVertical(const ovMT_ArrowVertical& other);
};
