#pragma once

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPixmap>

// The graphics item that shows an image's display pixmap. The image owns it; scenes only
// borrow it, and it is the parent item of every measurement tool on the image, so tool
// coordinates are image pixel coordinates.
class ovPixmapItem_Image : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    explicit ovPixmapItem_Image(const QPixmap& pixmap = QPixmap());

    // Pixels that are held but not drawn: without a pixmap the item still spans them (tools,
    // the pointer and the view's fitting go by its bounds) and draws only their frame.
    void setHeldSize(const QSize& size);
    QSize heldSize() const { return m_heldSize; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // Hover is accepted so that tools below the pointer get their hover events; the image
    // itself reacts to none.
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool spansHeldPixels() const { return pixmap().isNull() && m_heldSize.isValid(); }
    QSize m_heldSize;
};
