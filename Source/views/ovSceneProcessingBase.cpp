// The processing scene: construction, showing and removing images, tools leaving the scene,
// the grid, overlay items, hiding the tools and rendering.

#include "views/ovSceneProcessingBase.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "mtbase/ovMTBase.h"
#include "views/ovPixelPreviewBase.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>

// Puts one image at a time on the scene and lends it the scene's own grid and defect layer as
// children of its pixmap item. Those helpers, and the overlay items other panels put there, are
// taken off before the item goes, because a dying item deletes its children. The image manager's
// signals drive the changes of image and the removal of tools; the base class keeps the image and
// item pointers, so steps that need the old item come before the base call. Rendering borrows the
// item, moving and scaling it for the picture and then putting it back.
ovSceneProcessingBase::ovSceneProcessingBase(const QString& name, const QString& label) : ovSceneBase(name, label)
{
    grid()->setGridVisible(false);

    // Neither text is put into the scene here, which is why the destructor asks for each one
    // whether a scene holds it.
    m_statusText = new QGraphicsTextItem;
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(2, 2);
    m_statusText->setGraphicsEffect(shadow);
    m_summaryText = new QGraphicsTextItem;

    // Called for its side effect: the layer is created on first use.
    defectLayer();

    m_pixelPreview = ovPixelPreviewBase::create();
    attachItem(m_pixelPreview);
    m_pixelPreview->setZValue(10001);
    m_pixelPreview->setPos(50, 50);
    m_pixelPreview->hide();

    buildContextMenu();

    // The manager's sigRemoveVImage is left out here, since activateScene and deactivateScene
    // switch that connection on and off.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigPreSetProcessingImage, this,
            &ovSceneProcessingBase::slotPreSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTool, this, &ovSceneProcessingBase::pslotRemoveMT);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTools, this, &ovSceneProcessingBase::pslotRemoveMTs);
    connect(manager, &ovCore_ImageManager::sigImageStatusChanged, this, &ovSceneProcessingBase::slotImageStatusChanged);
    connect(manager, &ovCore_ImageManager::sigShowPixelPreview, this, &ovSceneProcessingBase::slotShowPixelPreview);
    connect(manager, &ovCore_ImageManager::sigTempShowPixelPreview, this,
            &ovSceneProcessingBase::slotTempShowPixelPreview);
}

ovSceneProcessingBase::~ovSceneProcessingBase()
{
    // Grid and defect layer may lie on an image that outlives the scene.
    if (ovPixmapItem_Image* item = imageItem())
    {
        releaseHelpersFrom(item);
        releaseOverlaysFrom(item);
    }
    // Both are guarded pointers, null if the item already died with an image, and deleting null
    // does nothing.
    delete m_grid.data();
    delete m_defectLayer.data();
    // A text that lies in the scene is deleted by QGraphicsScene itself; one that was never added
    // has no other owner.
    if (!m_statusText->scene())
        delete m_statusText;
    if (!m_summaryText->scene())
        delete m_summaryText;
    // The four menus are created without a parent, so nothing else deletes them. The actions of
    // the front and back menus are their children and go with them.
    delete m_contextMenu;
    delete m_frontMenu;
    delete m_backMenu;
    delete m_selectionMenu;
}

// Returns the one grid and creates it when there is none, so callers never get null. A new grid
// takes over the visible flag only; its parent and area come from setGridVisible.
ovHelper_GridLines* ovSceneProcessingBase::grid() const
{
    // The grid is a child of an image while shown; should that image have taken it along when
    // it was deleted, a fresh one stands in.
    if (!m_grid)
    {
        m_grid = new ovHelper_GridLines;
        m_grid->setGridVisible(m_gridVisible);
    }
    return m_grid.data();
}

// Creates the layer on first use, and again if the last one was deleted along with an image. A new
// layer has no parent yet.
ovHelper_ImageLayer* ovSceneProcessingBase::defectLayer() const
{
    if (!m_defectLayer)
        m_defectLayer = new ovHelper_ImageLayer;
    return m_defectLayer.data();
}

// Takes the grid and the defect layer off the item, if they are its children, and leaves them
// without scene or parent but alive. Overlays go through releaseOverlaysFrom.
void ovSceneProcessingBase::releaseHelpersFrom(QGraphicsItem* item)
{
    if (!item)
        return;
    for (QGraphicsItem* helper :
         {static_cast<QGraphicsItem*>(m_grid.data()), static_cast<QGraphicsItem*>(m_defectLayer.data())})
    {
        if (helper && helper->parentItem() == item)
        {
            // removeItem gives ownership back to the caller; clearing the parent afterwards also
            // covers a helper whose item was in no scene.
            if (helper->scene())
                helper->scene()->removeItem(helper);
            helper->setParentItem(nullptr);
        }
    }
}

void ovSceneProcessingBase::releaseOverlaysFrom(QGraphicsItem* item)
{
    if (!item)
        return;
    // An overlay belongs to the panel that put it here; the image item would delete it along
    // with its children, behind the panel's back.
    for (ovMTBase* overlay : m_overlayItems.tools())
    {
        // An overlay that has since moved to another parent is not endangered by this item and
        // stays registered.
        if (overlay->parentItem() != item)
            continue;
        detachItem(overlay);
        overlay->setParentItem(nullptr);
        if (overlay->scene())
            overlay->scene()->removeItem(overlay);
        m_overlayItems.removeAll(overlay);
    }
}

void ovSceneProcessingBase::deactivateScene()
{
    // An inactive scene no longer hears of removed images through this connection.
    disconnect(m_removeImageConnection);
}

void ovSceneProcessingBase::activateScene()
{
    if (!views().isEmpty())
        applySceneRect(views().first()->rect());
    // Dropping the old connection first keeps a second activation from connecting twice, which
    // would run the slot twice for each removed image.
    disconnect(m_removeImageConnection);
    m_removeImageConnection = connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigRemoveVImage, this,
                                      &ovSceneProcessingBase::slotRemoveVImage);
}

void ovSceneProcessingBase::fitSceneRectToView()
{
    if (!views().isEmpty())
        applySceneRect(views().first()->rect());
}

// Claims Escape only while a tool is being drawn; otherwise the key is left to others.
bool ovSceneProcessingBase::handlesKey(QKeyEvent* event)
{
    return event && event->key() == Qt::Key_Escape && m_drawing;
}

void ovSceneProcessingBase::handleChangeEvent(QEvent* event)
{
    if (!event || event->type() != QEvent::LanguageChange)
        return;
    // The keys are the untranslated texts, so each language change translates from the source text
    // and not from the last translation. The context string must match the one used when the texts
    // were marked.
    for (auto it = m_actionByText.constBegin(); it != m_actionByText.constEnd(); ++it)
        it.value()->setText(QCoreApplication::translate("ovSceneProcessingBase", it.key().toUtf8().constData()));
    for (auto it = m_menuByTitle.constBegin(); it != m_menuByTitle.constEnd(); ++it)
        it.value()->setTitle(QCoreApplication::translate("ovSceneProcessingBase", it.key().toUtf8().constData()));
}

// Places the image either at the remembered fixed view or as large as fits the scene rectangle,
// then stores position and scale in the image.
void ovSceneProcessingBase::fitImageToScene()
{
    ovPixmapItem_Image* item = imageItem();
    if (!item)
        return;
    ovImage* img = image();
    if (property("FixedView").toBool())
    {
        item->setScale(property("FixedView_Scale").toDouble());
        item->setPos(property("FixedView_Position").toPointF());
    }
    else
    {
        const double W = img->width();
        const double H = img->height();
        const QRectF r = sceneRect();
        // An image without width or height would divide by zero below.
        if (W <= 0.0 || H <= 0.0)
            return;
        // Height left after the margins: a scene rectangle at y 0 with height 800 leaves 750.
        const double usable = r.height() - (25.0 - r.y()) - 25.0;
        const double sx = r.width() / W;
        const double sy = usable / H;
        // The smaller factor wins so that both sides fit. In a 1000 x 800 scene a 1000 x 1000
        // image gives sx 1.0 and sy 0.75, so it is scaled by 0.75 and centred at x 125; a 2000 x
        // 1000 image gives 0.5 and 0.75, so it fills the width at 0.5 and lies at y 125.
        if (sx > sy)
        {
            m_zoom = sy;
            item->setPos((r.width() - m_zoom * W) * 0.5, 35.0);
        }
        else
        {
            m_zoom = sx;
            item->setPos(0.0, (usable - m_zoom * H) * 0.5);
        }
        item->setScale(m_zoom);
    }
    img->setScenePos(item->pos().x(), item->pos().y());
    img->setScaled(m_zoom);
}

// Type 0 stands for every tool that does not follow the mouse; any other value selects by type id,
// tools following the mouse included. Only direct children of the image item are looked at.
QList<ovMTBase*> ovSceneProcessingBase::childMTs(int type) const
{
    QList<ovMTBase*> result;
    ovPixmapItem_Image* item = imageItem();
    if (!item)
        return result;
    for (QGraphicsItem* child : item->childItems())
    {
        ovMTBase* mt = dynamic_cast<ovMTBase*>(child);
        if (!mt)
            continue;
        if (type != 0 ? mt->typeId() == type : !mt->followsSceneMouse())
            result.append(mt);
    }
    return result;
}

// Lists direct children of the image item only, so a selected tool nested in another tool is not
// in the result.
QList<ovMTBase*> ovSceneProcessingBase::selectedMTs() const
{
    QList<ovMTBase*> result;
    ovPixmapItem_Image* item = imageItem();
    if (!item)
        return result;
    for (QGraphicsItem* child : item->childItems())
    {
        ovMTBase* mt = dynamic_cast<ovMTBase*>(child);
        if (mt && mt->isSelected())
            result.append(mt);
    }
    return result;
}

// Without a shown image the call does nothing, not even register the item. The list entry is what
// lets releaseOverlaysFrom rescue the item later.
void ovSceneProcessingBase::addOverlayItem(ovMTBase* item)
{
    if (!item || !imageItem())
        return;
    m_overlayItems.append(item);
    item->setParentItem(imageItem());
    item->setZValue(1000);
}

// Hands the item back without a parent and does not delete it; that stays with the caller.
void ovSceneProcessingBase::removeOverlayItem(ovMTBase* item)
{
    if (!item)
        return;
    detachItem(item);
    item->setParentItem(nullptr);
    m_overlayItems.removeOne(item);
    update(sceneRect());
}

void ovSceneProcessingBase::setGridVisible(bool on)
{
    // Recorded even when no image is shown; slotSetProcessingImage then applies it to the next
    // image.
    m_gridVisible = on;
    ovHelper_GridLines* g = grid();
    g->setGridVisible(on);
    ovPixmapItem_Image* item = imageItem();
    if (on && item)
    {
        g->setParentItem(item);
        g->setZValue(1);
        // The grid outlives a change of image, so its area must be set to the new size before it
        // is rebuilt.
        g->setAreaSize(image()->width(), image()->height());
        g->rebuildGrid();
    }
    else
    {
        g->update();
    }
}

void ovSceneProcessingBase::setShiftTransparent(bool on)
{
    ovImage* img = image();
    if (!img)
        return;
    // Kept on the image itself, so the state can be read from the image and not only from this
    // scene.
    img->setProperty("ShiftTransparent", on);
    for (ovMTBase* mt : img->measurementTools())
    {
        mt->setProperty("PreviousVisible", on);
        mt->setVisible(!on);
    }
}

// Draws image and tools into a pixmap of image size times scale: 100 x 50 at scale 2 gives 200 x
// 100. A null pixmap means there was no image, an empty one, or a scale below 1.
QPixmap ovSceneProcessingBase::renderToPixmap(int scale)
{
    ovImage* img = image();
    ovPixmapItem_Image* item = imageItem();
    if (!img || !item || scale <= 0 || img->width() <= 0 || img->height() <= 0)
        return QPixmap();
    const int w = img->width() * scale;
    const int h = img->height() * scale;
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    const QPointF savedPos = item->pos();
    const QRectF savedRect = sceneRect();
    // render gets an empty source rectangle and then takes the scene rectangle, so this must be
    // set to the picture's size first.
    applySceneRect(QRectF(0, 0, w, h));
    item->setScale(scale);
    item->setPos(0, 0);
    render(&painter, QRectF(0, 0, w, h), QRectF(), Qt::KeepAspectRatio);
    painter.end();
    // The live view uses the same item and rectangle, so both are put back before returning. The
    // scale comes from m_zoom, the position from the saved value.
    applySceneRect(savedRect);
    item->setScale(m_zoom);
    item->setPos(savedPos);
    return pixmap;
}

bool ovSceneProcessingBase::renderRows(QImage& picture, int top, int rows)
{
    ovImage* img = image();
    ovPixmapItem_Image* item = imageItem();
    if (!img || !item || picture.isNull() || picture.width() != img->width() || picture.height() != img->height())
        return false;
    // Rows beyond the picture are cut off: top 90 with 20 rows in a picture 100 high draws rows 90
    // to 99. A strip wholly outside counts as done, not as failed.
    const QRect strip = QRect(0, top, picture.width(), rows).intersected(picture.rect());
    if (strip.isEmpty())
        return true;
    QPainter painter(&picture);
    painter.fillRect(strip, Qt::black);
    // Laid out as renderToPixmap lays the scene out, for these rows only, and put back before the
    // view draws again.
    const QPointF savedPos = item->pos();
    const QRectF savedRect = sceneRect();
    applySceneRect(QRectF(0, 0, picture.width(), picture.height()));
    item->setScale(1);
    item->setPos(0, 0);
    // Source and target are the same rectangle, so the strip is drawn one to one and joins its
    // neighbours without a shift.
    render(&painter, QRectF(strip), QRectF(strip), Qt::IgnoreAspectRatio);
    painter.end();
    applySceneRect(savedRect);
    item->setScale(m_zoom);
    item->setPos(savedPos);
    return true;
}

QPixmap ovSceneProcessingBase::capturePixmap()
{
    return renderToPixmap(static_cast<int>(ovSettings::instance()->captureImageDefaultQuality()));
}

void ovSceneProcessingBase::slotSetProcessingImage(ovImage* img)
{
    // Grid and defect layer stay with the scene, not with the image that leaves it.
    if (imageItem() && (!img || img->existingPixmapItem() != imageItem()))
        releaseHelpersFrom(imageItem());
    // The base call sets the image and item that everything below asks for, so it follows the
    // release of the helpers and precedes the rest.
    ovSceneBase::slotSetProcessingImage(img);
    cancelDrawing(true);
    // Nothing more is set up unless the base class really took this image.
    if (!img || image() != img)
        return;
    if (m_gridVisible)
        setGridVisible(true);
    for (ovMTBase* mt : img->measurementTools())
        mt->setGridHelper(grid());
    // Without this flag the image keeps the position and zoom it has.
    if (img->property("_bUpdateSceneSize").toBool())
        fitImageToScene();
    for (ovMTBase* mt : img->measurementTools())
    {
        mt->updateInfoText();
        mt->update();
    }
    // The unique connection keeps an image that is shown repeatedly from calling the slot several
    // times per signal.
    connect(img, &ovImage::sigUpdateCalibrationInfo, this, &ovSceneProcessingBase::slotUpdateDefectLayer,
            Qt::UniqueConnection);
    if (img->isInspected())
    {
        showInspectionStatus();
    }
    else
    {
        m_statusText->hide();
        m_summaryText->hide();
    }
}

void ovSceneProcessingBase::slotPreSetProcessingImage(ovImage* img)
{
    // With a memory reading above 1300 the slot only repaints and leaves image and texts as they
    // are.
    const double mb = ovCore_ImageManager::instance()->logMemoryUsage(QString(), 0);
    if (mb > 1300.0)
    {
        update(sceneRect());
        return;
    }
    if (!img)
    {
        // The item stays on screen; only the scene's record of the image is dropped.
        if (imageItem())
            releaseHelpersFrom(imageItem());
        // Must come after the release, which needs the item that is forgotten here.
        forgetImage();
        m_statusText->hide();
        return;
    }
    if (!img->isInspected())
        m_statusText->hide();
    // Comes after the hiding above, so an image with status flags shows the text even when it is
    // not inspected.
    if (img->statusFlags() != 0)
        m_statusText->show();
    img->setProperty("isLoaded", true);
    update(sceneRect());
}

void ovSceneProcessingBase::slotRemoveVImage(ovImage* img)
{
    // Only the shown image can carry the helpers and overlays; for another image there is nothing
    // to take off.
    if (img && img == image())
    {
        releaseHelpersFrom(imageItem());
        releaseOverlaysFrom(imageItem());
    }
    cancelDrawing(true);
    // Tests the pointer and not defectLayer(), which would create a layer just to hide it.
    if (m_defectLayer)
    {
        detachItem(m_defectLayer);
        m_defectLayer->setParentItem(nullptr);
        m_defectLayer->hide();
    }
    m_drawingTool = nullptr;
    m_statusText->hide();
    m_summaryText->hide();
    // Runs last because the steps above still need the image and its item.
    ovSceneBase::slotRemoveVImage(img);
}

void ovSceneProcessingBase::slotRemoveCurrentImage()
{
    if (image())
        ovCore_ImageManager::instance()->slotRemoveVImage(image());
}

void ovSceneProcessingBase::slotDuplicateImage()
{
    ovCore_ImageManager::instance()->slotDuplicateImage();
}

// Takes one tool off the shown image without deleting it. The clean-up after the search runs even
// if the tool was not found there.
void ovSceneProcessingBase::pslotRemoveMT(ovMTBase* mt)
{
    ovPixmapItem_Image* item = imageItem();
    if (item && mt)
    {
        for (QGraphicsItem* child : item->childItems())
        {
            // Compares addresses only, so the children need no cast.
            if (child == static_cast<QGraphicsItem*>(mt))
            {
                detachItem(child);
                emit sceneRectChanged(sceneRect());
                if (mt == m_drawingTool)
                {
                    m_drawingTool = nullptr;
                    m_drawingType = 0;
                }
                break;
            }
        }
    }
    m_overlayItems.removeAll(mt);
    // The clipboard holds the tools themselves, not copies, so any removal empties it as a whole.
    m_toolClipboard.clear();
}

void ovSceneProcessingBase::pslotRemoveMTs(QList<ovMTBase*> mts)
{
    ovPixmapItem_Image* item = imageItem();
    if (item)
    {
        // The list is taken once before the loop, because detaching changes the item's children.
        const QList<QGraphicsItem*> children = item->childItems();
        for (QGraphicsItem* child : children)
        {
            ovMTBase* mt = dynamic_cast<ovMTBase*>(child);
            if (!mt || !mts.contains(mt))
                continue;
            detachItem(child);
            if (mt == m_drawingTool)
            {
                m_drawingTool = nullptr;
                m_drawingType = 0;
            }
        }
        // Sent once after the loop, however many tools were taken off.
        emit sceneRectChanged(sceneRect());
    }
    for (ovMTBase* mt : mts)
        m_overlayItems.removeAll(mt);
    m_toolClipboard.clear();
}
