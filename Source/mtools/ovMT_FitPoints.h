#pragma once

#include "mtbase/ovMTBase.h"

class ovTextItem_Annotation;

// Any number of clicked points with the straight line fitted through them (robust L12 fit),
// drawn across the points' bounding box, and its angle (0 to 180 degrees). Points 0 and 1 are
// the ends of the fitted line (derived), points 2 and up the clicked points.
class ovMT_FitPoints : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 22;

    ovMT_FitPoints();
    ovMT_FitPoints(const ovMT_FitPoints& other);

    // Fits the line through the data points (at least two) and updates the angle label.
    void refit();
    ovTextItem_Annotation* angleLabel() const { return m_angleLabel; }
    // The angle of the fitted line in degrees, 0 to 180.
    double angle() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF dataRect() const;

    ovTextItem_Annotation* m_angleLabel = nullptr;
};
