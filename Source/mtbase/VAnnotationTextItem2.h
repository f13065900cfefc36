#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsTextItem>
#include <QPointF>

class QGraphicsLineItem;

// A free-standing label with its own dashed leader line (the void results' labels). The
// leader lies beside the text under the same parent item and goes with the text.
class VAnnotationTextItem2 : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit VAnnotationTextItem2(QGraphicsItem* parent = nullptr);
    ~VAnnotationTextItem2() override;

    void setColor(const QColor& color);
    void setFont(const QFont& font);
    QPointF anchor() const { return m_anchor; }
    // Stores the anchor; the leader follows at the next re-route.
    void setAnchor(const QPointF& anchor) { m_anchor = anchor; }
    void setPosition(double x, double y);
    void setVisible(bool visible);
    // Puts the text and its leader under another parent item (null detaches both).
    void setParentItems(QGraphicsItem* parent);
    QGraphicsLineItem* leader() const { return m_leader; }
    // Points the leader from the anchor to the nearest edge or middle of the text box.
    void reroute();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF m_anchor;
    QGraphicsLineItem* m_leader = nullptr;
};
