/*
 * Lets a picture whose pixels are held without a pixmap keep its place in the scene. While the
 * pixmap is null and the held size valid, bounds, shape, hit test and painting follow that size;
 * otherwise they fall through to QGraphicsPixmapItem. All four ask spansHeldPixels(), so they
 * cannot disagree.
 */
#include "image/ovPixmapItem_Image.h"

#include <QPainter>
#include <QPainterPath>

ovPixmapItem_Image::ovPixmapItem_Image(const QPixmap& pixmap) : QObject(nullptr), QGraphicsPixmapItem(pixmap, nullptr)
{
    setAcceptHoverEvents(true);
}

void ovPixmapItem_Image::setHeldSize(const QSize& size)
{
    if (size == m_heldSize)
        return;
    // Has to come before the size changes: the scene still needs the old bounds, which
    // boundingRect() returns until then.
    prepareGeometryChange();
    m_heldSize = size;
}

QRectF ovPixmapItem_Image::boundingRect() const
{
    if (spansHeldPixels())
        return QRectF(QPointF(0, 0), QSizeF(m_heldSize));
    return QGraphicsPixmapItem::boundingRect();
}

QPainterPath ovPixmapItem_Image::shape() const
{
    if (!spansHeldPixels())
        return QGraphicsPixmapItem::shape();
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool ovPixmapItem_Image::contains(const QPointF& point) const
{
    if (spansHeldPixels())
        return boundingRect().contains(point);
    return QGraphicsPixmapItem::contains(point);
}

void ovPixmapItem_Image::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!spansHeldPixels())
    {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    // No picture: only where the pixels lie.
    QPen frame(Qt::gray);
    // Cosmetic, so the frame keeps its width on screen at any zoom.
    frame.setCosmetic(true);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

void ovPixmapItem_Image::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}

void ovPixmapItem_Image::hoverMoveEvent(QGraphicsSceneHoverEvent*) {}

void ovPixmapItem_Image::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}
