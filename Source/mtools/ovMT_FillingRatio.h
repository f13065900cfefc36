#pragma once

#include "mtbase/ovMTBase.h"

#include <QList>

class ovTextItem_Annotation;

// How far solder fills along a reference line: points 0 and 1 span the base line (0 % to
// 100 %), every further point is a level reached; its perpendicular foot on the base line gives
// the ratio |point 0 foot| / |base line| in percent, shown in a "Ratio = " label per point.
class ovMT_FillingRatio : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 27;
    // The base line a click without dragging gives.
    static constexpr double kDefaultLength = 100.0;

    ovMT_FillingRatio();
    ovMT_FillingRatio(const ovMT_FillingRatio& other);

    // Length of the base line once the tool is finished, else 0.
    double baseLength() const;
    // The ratio in percent of measured point `index` (2 and up); 0 for another index.
    double ratioAt(int index) const;
    QList<ovTextItem_Annotation*> ratioLabels() const { return m_ratioLabels; }

    void updateInfoText() override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The foot of the perpendicular from `p` onto the base line (as an infinite line).
    QPointF footOf(const QPointF& p) const;

    QList<ovTextItem_Annotation*> m_ratioLabels;
};
