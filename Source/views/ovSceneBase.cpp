/*
 * Holds one image's pixmap item in a graphics scene and manages its zoom, position and
 * replacement. The image owns the item, so the scene takes it out before clearing or destroying
 * itself and reaches it through liveItem(). Zoom and position are written back to the image, and
 * slotSetProcessingImage() reads them when that image returns. Input events are passed to the
 * image manager, which announces them to the rest of the program.
 */
#include "views/ovSceneBase.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "platform/ovTrace.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QtMath>

namespace
{
bool nearZero(const QPointF& p)
{
    return qAbs(p.x()) < 1e-12 && qAbs(p.y()) < 1e-12;
}
} // namespace

ovSceneBase::ovSceneBase(const QString& name, const QString& label) : QGraphicsScene(nullptr), m_name(name), m_label(label)
{
    applyBackground();
}

ovSceneBase::~ovSceneBase()
{
    // The image owns its item (and the tools below it): the scene must not delete it with its
    // own items.
    if (ovPixmapItem_Image* item = liveItem())
    {
        if (item->scene() == this)
            removeItem(item);
    }
}

ovImage* ovSceneBase::image() const
{
    return m_image.data();
}

ovPixmapItem_Image* ovSceneBase::imageItem() const
{
    return liveItem();
}

// The raw item pointer is good only as long as its image lives. The guarded image pointer turns
// null on deletion, and the item then counts as gone as well.
ovPixmapItem_Image* ovSceneBase::liveItem() const
{
    return m_image ? m_imageItem : nullptr;
}

void ovSceneBase::forgetImage()
{
    m_image = nullptr;
    m_imageItem = nullptr;
}

void ovSceneBase::applySceneRect(const QRectF& rect)
{
    QGraphicsScene::setSceneRect(rect);
}

// ImageRescaled marks an image the user has zoomed; it keeps its zoom, while others are fitted to
// the new rectangle.
void ovSceneBase::setSceneRectFromView(const QRect& rect)
{
    applySceneRect(rect);
    if (liveItem() && !m_image->property("ImageRescaled").toBool())
        fitImageToScene();
}

void ovSceneBase::resizeScene(QResizeEvent* event)
{
    if (!event)
        return;
    applySceneRect(QRectF(0, 0, event->size().width(), event->size().height()));
    if (liveItem() && !m_image->property("ImageRescaled").toBool())
        fitImageToScene();
}

void ovSceneBase::applyBackground()
{
    setBackgroundBrush(ovStyles::sceneBackgroundBrush());
}

// As a child of the image item, a tool moves and zooms with the image. Without an image it becomes
// a top-level item of the scene.
void ovSceneBase::attachItem(QGraphicsItem* item)
{
    if (!item)
        return;
    if (ovPixmapItem_Image* parent = liveItem())
        item->setParentItem(parent);
    else
        addItem(item);
}

// removeItem() deletes nothing: the caller owns the item afterwards.
void ovSceneBase::detachItem(QGraphicsItem* item)
{
    if (item && item->scene())
        item->scene()->removeItem(item);
}

void ovSceneBase::clearScene()
{
    // The image item is the image's: take it out before clear() deletes what the scene holds.
    if (ovPixmapItem_Image* item = liveItem())
    {
        if (item->scene() == this)
            removeItem(item);
    }
    forgetImage();
    QGraphicsScene::clear();
}

// One step is a factor of 1.2, with a floor of 0.02 and no upper limit. Results between 0.9 and
// 1.1 snap to 1, so 0.85 steps in to 1.02 and becomes 1. A step out from 1 gives 0.83, clear of
// the snap.
double ovSceneBase::steppedZoom(double zoom, bool in)
{
    zoom = in ? zoom * 1.2 : zoom / 1.2;
    if (zoom <= 0.02)
        zoom = 0.02;
    if (zoom > 0.9 && zoom < 1.1)
        zoom = 1.0;
    return zoom;
}

// Scales the item and shifts it so that the scene point "fixed" stays over the same image point.
// With the left edge at 0, the point at 40 and zoom going from 1 to 1.2, f is 0.2 and the item
// moves by -8: 48 - 8 is 40 again.
void ovSceneBase::zoomAround(double newZoom, const QPointF& fixed)
{
    ovPixmapItem_Image* item = liveItem();
    if (!item)
        return;
    const QRectF before = item->sceneBoundingRect();
    m_zoom = newZoom;
    item->setScale(m_zoom);
    const QRectF after = item->sceneBoundingRect();
    // An item without width would divide by zero.
    if (before.width() > 0.0)
    {
        const double f = after.width() / before.width() - 1.0;
        item->setPos(item->pos() + QPointF(-(fixed.x() - before.left()) * f, -(fixed.y() - before.top()) * f));
    }
    m_image->setScenePos(item->pos().x(), item->pos().y());
    m_image->setScaled(m_zoom);
}

void ovSceneBase::zoomToActualSize()
{
    ovPixmapItem_Image* item = liveItem();
    if (!item)
        return;
    // The item keeps its position, so its origin stays put rather than the centre of the view.
    m_zoom = 1.0;
    item->setScale(1.0);
    m_image->setScaled(1.0);
    update(sceneRect());
}

void ovSceneBase::zoomIn()
{
    if (!liveItem())
        return;
    zoomAround(steppedZoom(m_zoom, true), sceneRect().center());
    update(sceneRect());
}

void ovSceneBase::zoomOut()
{
    if (!liveItem())
        return;
    zoomAround(steppedZoom(m_zoom, false), sceneRect().center());
    update(sceneRect());
}

// Puts the given image point at the scene's origin: (100, 50) at scale 2 places the item at (-200,
// -100). The scale is taken as given, without the steps or floor of steppedZoom().
void ovSceneBase::setZoom(double scale, const QPointF& imagePoint)
{
    ovPixmapItem_Image* item = liveItem();
    if (!item)
        return;
    m_zoom = scale;
    item->setScale(scale);
    item->setPos(-imagePoint.x() * scale, -imagePoint.y() * scale);
    m_image->setScenePos(item->pos().x(), item->pos().y());
    m_image->setScaled(scale);
}

// Records zoom and position as properties of the scene, not of the image, so the next image shown
// can take them over.
void ovSceneBase::setFixedView(bool on)
{
    ovPixmapItem_Image* item = liveItem();
    if (!item)
        return;
    setProperty("FixedView", on);
    setProperty("FixedView_Scale", m_zoom);
    setProperty("FixedView_Position", item->pos());
    qCDebug(ovTrace) << "Fixed ROI " << on;
    qCDebug(ovTrace) << "Fixed ROI scale = " << m_zoom;
    qCDebug(ovTrace) << "Fixed ROI position = " << item->pos();
}

// Called after pointer moves and wheel turns, so a fixed view follows what the user last set.
void ovSceneBase::refreshFixedViewRecord()
{
    ovPixmapItem_Image* item = liveItem();
    if (!item || !property("FixedView").toBool())
        return;
    setProperty("FixedView_Scale", m_zoom);
    setProperty("FixedView_Position", item->pos());
}

ovMTBase* ovSceneBase::slotDrawMeasurementTool(int)
{
    return nullptr;
}

// Swaps the shown image; null leaves the scene without one. A scene with no view does nothing,
// since centring below needs the first view's frame.
void ovSceneBase::slotSetProcessingImage(ovImage* img)
{
    if (views().isEmpty())
        return;
    ovPixmapItem_Image* current = liveItem();
    // Showing the same image again keeps its zoom and position.
    if (img && img == m_image && current && img->existingPixmapItem() == current)
        img->setProperty("_bUpdateSceneSize", false);
    if (current && current->scene() == this)
    {
        // Taken out, not deleted, because the former image still owns it.
        removeItem(current);
        emit sceneRectChanged(sceneRect());
    }
    forgetImage();
    if (!img)
        return;

    ovPixmapItem_Image* item = img->pixmapItem();
    if (!item)
        return;
    addItem(item);
    m_image = img;
    m_imageItem = item;

    if (img->property("_bUpdateSceneSize").toBool())
        fitImageToScene();
    else
        m_zoom = img->scaled();

    if (property("FixedView").toBool())
    {
        item->setScale(property("FixedView_Scale").toDouble());
        item->setPos(property("FixedView_Position").toPointF());
        img->setScenePos(item->pos().x(), item->pos().y());
        img->setScaled(m_zoom);
        return;
    }
    const QPointF stored(img->scenePosX(), img->scenePosY());
    // A stored position of (0, 0) means none was saved. The item is then centred by its unscaled
    // size: 100 wide in a frame of 400 goes to x 150.
    if (nearZero(stored))
    {
        const QRectF frame = views().first()->frameRect();
        const QRectF bounds = item->boundingRect();
        item->setPos(frame.width() * 0.5 - bounds.width() * 0.5, frame.height() * 0.5 - bounds.height() * 0.5);
    }
    else
    {
        item->setPos(stored);
    }
    item->setScale(img->scaled());
}

// Requests for an image other than the one shown are ignored.
void ovSceneBase::slotRemoveVImage(ovImage* img)
{
    if (!img || img != m_image)
        return;
    if (m_imageItem && m_imageItem->scene() == this)
        removeItem(m_imageItem);
    forgetImage();
    emit sceneRectChanged(sceneRect());
}

void ovSceneBase::keyPressEvent(QKeyEvent* event)
{
    QGraphicsScene::keyPressEvent(event);
    ovCore_ImageManager::instance()->emitSceneKeyPressEvent(this, event);
}

void ovSceneBase::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsScene::keyReleaseEvent(event);
}

void ovSceneBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    ovCore_ImageManager::instance()->emitSceneMousePressed(this, event);
}

void ovSceneBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // QGraphicsScene's own handler is not called here, so this class itself moves no grabbed item;
    // listeners get the event through the manager.
    ovCore_ImageManager::instance()->emitSceneMouseMoved(this, event);
    refreshFixedViewRecord();
}

void ovSceneBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    ovCore_ImageManager::instance()->emitSceneMouseReleased(this, event);
}

void ovSceneBase::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsScene::wheelEvent(event);
    ovCore_ImageManager::instance()->emitSceneWheelEvent(this, event);
    // Listeners have had the event by now; the block stops just the zoom.
    if (ovCore_ImageManager::instance()->isBlockSceneZoom())
        return;
    ovPixmapItem_Image* item = liveItem();
    if (!item)
        return;
    zoomAround(steppedZoom(m_zoom, event->delta() > 0), event->scenePos());
    const double gap = sceneRect().height() - item->sceneBoundingRect().height();
    // An image that still fills the height to within 50 pixels counts as fitted and is fitted
    // again on resize. In a scene 400 high, an image 370 high leaves 30 and is not marked; one 200
    // high is.
    m_image->setProperty("ImageRescaled", !(gap >= 0.0 && gap < 50.0));
    update(sceneRect());
    refreshFixedViewRecord();
}
