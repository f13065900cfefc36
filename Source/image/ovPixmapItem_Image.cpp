#include "image/ovPixmapItem_Image.h"

ovPixmapItem_Image::ovPixmapItem_Image(const QPixmap& pixmap) : QObject(nullptr), QGraphicsPixmapItem(pixmap, nullptr)
{
    setAcceptHoverEvents(true);
}

void ovPixmapItem_Image::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}

void ovPixmapItem_Image::hoverMoveEvent(QGraphicsSceneHoverEvent*) {}

void ovPixmapItem_Image::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}
