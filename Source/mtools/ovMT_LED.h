#pragma once

#include "mtools/ovMT_Rectangle.h"

#include <QPen>

// The LED tool: the LED's body as a rectangle box (corners, centre, rotation handle as the
// rectangle's) and around it a reference frame of four points (7 to 10) that the user drags
// on their own; void inspection cuts its working image out of that frame. No labels.
class ovMT_LED : public ovMT_Rectangle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 26;
    static constexpr int kReferenceKind = ovMTPoint::ToolSpecific;

    ovMT_LED();
    ovMT_LED(const ovMT_LED& other);

    // The frame's rectangle in image coordinates (bounding box of the turned frame).
    QRectF cornerRect() const;

    void setupAt(QPointF pos) override;
    void geometryChanged() override;
    void updateInfoText() override {}
    void movePointBy(int index, double dx, double dy) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void hideLabels();
    QPen m_framePen;
};
