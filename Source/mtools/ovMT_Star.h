#pragma once

#include "mtools/ovMT_Polygon.h"

// A regular five-pointed star: press at the centre and drag to one tip. Point 0 is the centre,
// the odd points the tips, the even points the inner vertices at half the tip distance. Only
// the tips can be grabbed; dragging one turns and scales the whole star about its centre.
class ovMT_Star : public ovMT_Polygon
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 24;
    static constexpr int kPointCount = 11;

    ovMT_Star();

    // A star of one point: its eleven points at `pos`, as the press that starts drawing makes
    // it. Files, copies and the factory build a star this way before its points are placed, so
    // that what is written is always the full set of points and reads back unchanged.
    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    // Places the nine other points around the centre from tip `tip` (1, 3, 5, 7 or 9).
    void rebuildFromTip(int tip);

private:
    void addStarPoints(const QPointF& pos);
};
