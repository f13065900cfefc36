#pragma once

#include "mtools/ovMT_AxisArrow.h"

// An arrow whose ends move only left and right, with guide lines down the image; its length is negative when it points
// left.
class ovMT_ArrowHorizontal : public ovMT_AxisArrow
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 31;

    ovMT_ArrowHorizontal();
    ovMT_ArrowHorizontal(const ovMT_ArrowHorizontal& other);
};
