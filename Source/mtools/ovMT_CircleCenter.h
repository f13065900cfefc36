#pragma once

#include "mtools/ovMT_Circle.h"

// The circle drawn from its centre: the press fixes the centre and the drag sets the radius.
class ovMT_CircleCenter : public ovMT_Circle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 14;

    ovMT_CircleCenter();
    ovMT_CircleCenter(const ovMT_CircleCenter& other);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};
