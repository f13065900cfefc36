#pragma once

#include "mtools/ovMT_Line.h"

// An arrow whose ends move along one image axis only, with guide lines across the image; its
// length is negative when it points left (horizontal) or up (vertical).
class ovMT_AxisArrow : public ovMT_Line
{
    Q_OBJECT
public:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    explicit ovMT_AxisArrow(bool vertical);
    ovMT_AxisArrow(const ovMT_AxisArrow& other);

    double labelLength() const override;

private:
    bool m_vertical;
};
