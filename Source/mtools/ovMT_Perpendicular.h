#pragma once

#include "mtbase/ovMTBase.h"

#include <QList>

class ovTextItem_Annotation;

// Perpendicular distances of any number of points from a base line: points 0 and 1 span the
// line, every further point is measured, with its distance as a percentage of the line's length.
class ovMT_Perpendicular : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 15;

    ovMT_Perpendicular();
    ovMT_Perpendicular(const ovMT_Perpendicular& other);

    QList<ovTextItem_Annotation*> distanceLabels() const { return m_distanceLabels; }
    ovTextItem_Annotation* baseLabel() const { return m_baseLabel; }
    // Distance of measured point `index` (2 and up) from the base line, pixels; -1 without it.
    double distanceOf(int index) const;

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void updateInfoText() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void addMeasuredPoint(const QPointF& pos);
    QPointF footOf(int index) const;

    QList<ovTextItem_Annotation*> m_distanceLabels;
    ovTextItem_Annotation* m_baseLabel = nullptr;
    bool m_warned = false;
};
