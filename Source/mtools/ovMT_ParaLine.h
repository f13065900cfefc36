#pragma once

#include "mtbase/ovMTBase.h"

// A gauge of two parallel segments of equal extent (points 0-1 and 2-3, level in item
// coordinates; the tool turns as a whole) with chords straight across between them (points 7-8,
// 9-10, ...). Each chord point keeps its place along its segment in its two label ratios (1 the
// first end, 0 the second). Point 4 is the centre, 5 the rotation handle 40 pixels above the
// middle of the first segment (point 6).
class ovMT_ParaLine : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 8;

    ovMT_ParaLine();
    ovMT_ParaLine(const ovMT_ParaLine& other);

    // Centre, rotation handle, its foot and every chord from its ratio.
    void updateDerivedPoints();
    int chordCount() const { return m_points.size() > 8 ? (m_points.size() - 7) / 2 : 0; }
    double slope() const { return m_slope; }

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void addChordAt(const QPointF& itemPos);
    void removeChordOf(int index);
    // Places a chord point from its ratios between two segment ends.
    static void placeOnSegment(ovMTPoint* point, const QPointF& first, const QPointF& second);

    double m_slope = 1.0;
};
