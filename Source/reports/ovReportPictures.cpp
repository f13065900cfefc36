#include "reports/ovReportPictures.h"

#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"

#include <QGraphicsScene>
#include <QPainter>

QPixmap ovReportPictures::render(ovImage* image, const QSize& bound)
{
    if (!image)
        return QPixmap();
    ovPixmapItem_Image* item = image->existingPixmapItem();
    if (!item || item->pixmap().isNull())
        item = image->pixmapItem();
    if (!item || item->pixmap().isNull())
        return QPixmap();
    const QSize full = item->pixmap().size();
    const QSize size = bound.isValid() && (full.width() > bound.width() || full.height() > bound.height())
                           ? full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                           : full;
    QPixmap shot(size);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (QGraphicsScene* scene = item->scene())
        scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), item->sceneBoundingRect(), Qt::KeepAspectRatio);
    else
        painter.drawPixmap(QRect(QPoint(0, 0), size), item->pixmap());
    return shot;
}
