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

protected:
    // Hover is accepted so that tools below the pointer get their hover events; the image
    // itself reacts to none.
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
};
