#pragma once

#include "mtools/ovMT_Line.h"

// An arrow: the line with two barbs of 30 pixels at its tip (point 1), their ends in points 4
// and 5. It hides its length label and shows the line's profile display when selected.
class ovMT_Arrow : public ovMT_Line
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 23;

    ovMT_Arrow();
    ovMT_Arrow(const ovMT_Arrow& other);

    // Puts the barb ends 30 pixels from the tip, 45 degrees either side of the backward direction.
    void updateHead();

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void geometryChanged() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};
