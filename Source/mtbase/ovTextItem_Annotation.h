#pragma once

#include <QGraphicsTextItem>
#include <QPointF>
#include <QString>

// The annotation of a measurement tool: a movable child text of the tool that shows a
// caption ("W = ", "Void = ") followed by the value the tool writes as the plain text. The
// tool draws the leader line from its anchor in its own painting.
class ovTextItem_Annotation : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit ovTextItem_Annotation(QGraphicsItem* parent);

    // The point of the owning tool the leader starts from, in the tool's item coordinates.
    QPointF anchor() const { return m_anchor; }
    void setAnchor(const QPointF& anchor) { m_anchor = anchor; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString& prefix);
    // What is drawn: the caption followed by the plain text.
    QString displayText() const { return m_prefix + toPlainText(); }
    QGraphicsItem* owner() const { return m_owner; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF m_anchor;
    int m_reserved = 0;
    QString m_prefix;
    QGraphicsItem* m_owner = nullptr;
};
