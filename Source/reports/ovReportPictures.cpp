#include "reports/ovReportPictures.h"

#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"

#include <QGraphicsScene>
#include <QPainter>

#include <memory>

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

    // An image on show is drawn as its view shows it. One that no view shows is drawn in a
    // scene of its own for the moment, so its tools and robots come out as they would on
    // screen; tools not yet attached to its picture are attached for the moment too.
    QGraphicsScene* scene = item->scene();
    std::unique_ptr<QGraphicsScene> own;
    QList<ovMTBase*> attached;
    if (!scene)
    {
        own = std::make_unique<QGraphicsScene>();
        own->addItem(item);
        for (ovMTBase* tool : image->measurementTools())
        {
            if (tool && !tool->parentItem() && !tool->scene())
            {
                tool->setParentItem(item);
                attached << tool;
            }
        }
        scene = own.get();
    }

    QPixmap shot(size);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), item->sceneBoundingRect(), Qt::KeepAspectRatio);
    }

    if (own)
    {
        // The picture, its tools and robots are the image's: the scene must not delete them.
        own->removeItem(item);
        for (ovMTBase* tool : qAsConst(attached))
            tool->setParentItem(nullptr);
    }
    return shot;
}
