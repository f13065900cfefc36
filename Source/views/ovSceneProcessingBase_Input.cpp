// Drawing of new tools and the pointer, wheel and key handling of the processing scene.

#include "views/ovSceneProcessingBase.h"

#include "core/ovCore_DrawnTools.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTParaDlg.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtbase/ovUndo_MTBase.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovPixelPreviewBase.h"
#include "views/ovViewsHooks.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QUndoStack>

namespace {
// Yields null for any scene item that is not a tool, such as the image itself or a label, so every
// loop over mixed items here tests the result before using it.
ovMTBase* asTool(QGraphicsItem* item)
{
    return dynamic_cast<ovMTBase*>(item);
}

// Undo and redo move, resize and bring back tools: on a template only for an administrator.
bool lockedUndo(const ovImage* img)
{
    // True means blocked: the callers run undo or redo only when this gives false.
    return ovTemplateLock::refuse(img);
}

// Hands a pointer event to an item in the item's own coordinates, as the scene's dispatch does.
void deliver(QGraphicsItem* item, QGraphicsSceneMouseEvent* event)
{
    // One event is often handed to several items in turn and then to the base class. Each item
    // needs the position in its own coordinates, so the incoming values are kept here and put back
    // after the call. The scene positions are left untouched, which is why they can serve as the
    // source for every mapping.
    const QPointF pos = event->pos();
    const QPointF lastPos = event->lastPos();
    event->setPos(item->mapFromScene(event->scenePos()));
    event->setLastPos(item->mapFromScene(event->lastScenePos()));
    // An item that belongs to no scene gets nothing, but the positions are still restored below.
    if (QGraphicsScene* scene = item->scene())
        scene->sendEvent(item, event);
    event->setPos(pos);
    event->setLastPos(lastPos);
}

// The automatic rectangle, the one tool with a parameter panel.
constexpr int kAutoRectTypeId = 25;
} // namespace

// --- drawing

ovMTBase* ovSceneProcessingBase::slotDrawMeasurementTool(int type)
{
    // m_drawing is set only after startDrawing() returns, because the cancelDrawing() call inside
    // it must still see whether an earlier tool was unfinished. A null tool leaves m_drawing
    // false.
    ovMTBase* tool = startDrawing(type);
    m_drawing = tool && !tool->isFinished();
    // A tool that is complete as soon as it is made is one of the image's tools at once.
    if (tool && !m_drawing)
        ovDrawnTools::admit(tool);
    return tool;
}

// Returns null when there is no image or no tool could be made. Without an image, the finished
// signal is sent with the previous type and any drawing under way is left alone. When the tool
// cannot be made, the earlier drawing has already been canceled and m_drawingType stays 0.
ovMTBase* ovSceneProcessingBase::startDrawing(int type)
{
    ovPixmapItem_Image* item = imageItem();
    if (!item)
    {
        emit sigMTDrawingFinished(m_drawingType, false);
        return nullptr;
    }
    // The comparison has to come before m_drawingType is reset. Asking for type 25 while a 25 is
    // being drawn passes false, and asking for another type passes true; that flag travels on in
    // sigMTDrawingFinished.
    cancelDrawing(type != m_drawingType);
    clearSelection();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->clearMTSelection();
    m_drawingType = 0;
    // Not one of the image's tools until it is drawn: a tool picked and never drawn is judged,
    // listed, answered, exported and copied nowhere.
    ovMTBase* tool = ovDrawnTools::begin(image(), type);
    // Stored before the null check, so that a failed start also drops the pointer to the previous
    // tool.
    m_drawingTool = tool;
    if (!tool)
        return nullptr;
    if (ovViewsHooks::applyInfoSettings)
        ovViewsHooks::applyInfoSettings(tool);
    tool->setGridHelper(grid());
    // The unique connection keeps slotDrawingFinished() from running twice for one signal if the
    // same tool is ever connected again.
    connect(tool, &ovMTBase::sigDrawingFinished, this, &ovSceneProcessingBase::slotDrawingFinished,
            Qt::UniqueConnection);
    tool->setParentItem(item);
    m_drawingType = type;
    // The new tool is already a child of the image item and counts itself, unless it follows the
    // scene mouse. With two ordinary tools present the count is 3 and the new one gets Z value
    // 103.
    int count = 0;
    for (QGraphicsItem* child : item->childItems())
    {
        ovMTBase* mt = asTool(child);
        if (mt && !mt->followsSceneMouse())
            ++count;
    }
    tool->setZValue(100 + count);
    return tool;
}

// Admits the tool and ends the drawing state, but leaves m_drawingTool set: if the press completed
// the tool, mouseReleaseEvent() still needs the pointer to deliver the matching release.
void ovSceneProcessingBase::slotDrawingFinished()
{
    // The drawing hint in the status bar ends with the drawing.
    if (ovMTBase* tool = m_drawingTool.data())
    {
        ovLog::instance()->showLogInfo(tr("[Scene] %1 drawn").arg(tool->typeName()), 1);
        ovDrawnTools::admit(tool);
    }
    m_drawing = false;
    emit sigMTDrawingFinished(m_drawingType, false);
}

void ovSceneProcessingBase::slotRemoveDrawingMT()
{
    cancelDrawing(true);
}

// Throws away the unfinished tool. It acts only while m_drawing is set, so Escape, Delete or a
// right click cannot remove a tool that is already complete. finishDrawing is merely passed on to
// the listeners of the signal.
void ovSceneProcessingBase::cancelDrawing(bool finishDrawing)
{
    if (!m_drawing)
        return;
    ovLog::instance()->showLogInfo(tr("[Scene] Drawing canceled"), 1);
    // Cleared before the signal goes out, so a listener that calls back into cancelDrawing()
    // returns at once instead of deleting the tool a second time.
    m_drawing = false;
    emit sigMTDrawingFinished(m_drawingType, finishDrawing);
    if (ovMTBase* tool = m_drawingTool.data())
    {
        // Disconnected before the tool is taken apart; a finish signal sent during that could
        // otherwise admit a tool that is about to be deleted.
        disconnect(tool, &ovMTBase::sigDrawingFinished, this, &ovSceneProcessingBase::slotDrawingFinished);
        detachItem(tool);
        ovCore_ImageManager::instance()->deleteMeasurementTool(tool);
    }
    m_drawingTool = nullptr;
    m_drawingType = 0;
    slotShowPixelPreview(false);
    // Sent with the current rectangle, so whatever is connected reacts although the scene has not
    // changed size.
    emit sceneRectChanged(sceneRect());
}

// --- routing helpers

bool ovSceneProcessingBase::anyEditingText() const
{
    for (ovMTBase* mt : selectedMTs())
        if (mt->isEditingText())
            return true;
    return false;
}

// True means the event is used up and the caller must stop. The middle button is let through so
// that the image can still be panned during void editing. Press and release pass the button that
// changed, while move passes the buttons held, so a move with middle and left held together goes
// to the editor.
bool ovSceneProcessingBase::routeToVoidEditor(QGraphicsSceneMouseEvent* event, Qt::MouseButtons buttons, int kind)
{
    if (!m_voidEditing || buttons == Qt::MiddleButton)
        return false;
    ovPixmapItem_Image* item = imageItem();
    if (!item)
        return false;
    for (QGraphicsItem* child : item->childItems())
    {
        ovMTBase* mt = asTool(child);
        if (!mt || !mt->followsSceneMouse() || !mt->isVisible())
            continue;
        Q_UNUSED(kind)
        deliver(mt, event);
        // Only the first visible tool that follows the scene mouse receives the event.
        return true;
    }
    // With no such tool the event is still swallowed, so that ordinary tools cannot be selected or
    // moved while voids are edited.
    return true;
}

// The point is mapped into the item first, so the test stays right after the image has been
// panned.
bool ovSceneProcessingBase::pressOnImage(const QPointF& scenePos) const
{
    const ovPixmapItem_Image* item = imageItem();
    return item && item->boundingRect().contains(item->mapFromScene(scenePos));
}

bool ovSceneProcessingBase::editingAllowed() const
{
    return ovCore_DisplayFramework::instance()->isEditingAllowed();
}

// Gives null when no selected tool lies under the point. The items come topmost first and only a
// strictly higher Z value replaces the candidate, so of two tools with equal Z values the upper
// one wins.
ovMTBase* ovSceneProcessingBase::topSelectedToolAt(const QPointF& scenePos) const
{
    ovMTBase* best = nullptr;
    for (QGraphicsItem* it : items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder))
    {
        ovMTBase* mt = asTool(it);
        if (!mt || !mt->isSelected())
            continue;
        if (!best || mt->zValue() > best->zValue())
            best = mt;
    }
    return best;
}

void ovSceneProcessingBase::warnTooManyTools()
{
    // The limit is written out in this text and not taken from kMaxTools, so a change to one needs
    // a change to the other.
    ovCore_ImageManager::instance()->peers()->warningBox(
        tr("Measurement Tools"),
        tr("Too many measurement tools in a image.\nORVI supports maximum 2560 measurement tools in an image"));
}

// --- mouse

void ovSceneProcessingBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // While a text is being edited, the mouse and key handlers that start with this check go
    // straight to Qt's own handling. This keeps tool shortcuts, dragging and drawing from acting
    // on input meant for the text.
    if (anyEditingText())
    {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    if (routeToVoidEditor(event, event->button(), 0))
        return;
    m_duplicatedThisDrag = false;
    // Taken before the press reaches any tool, so it holds the geometry from before the edit;
    // mouseReleaseEvent() compares against it. During drawing there is no snapshot and therefore
    // no move step.
    if (event->button() == Qt::LeftButton && !m_drawing)
        takeGeometrySnapshot();
    m_drawingToolPressed = false;
    if (event->button() == Qt::LeftButton && m_drawing && m_drawingTool && pressOnImage(event->scenePos()))
    {
        // The tool being drawn takes the press wherever it falls on the image, whatever it
        // covers so far: robots and measurement tools build themselves from it, and no tool
        // underneath gets selected instead.
        deliver(m_drawingTool.data(), event);
        event->accept();
        // Remembered separately from m_drawing, which the press just delivered may have cleared by
        // completing the tool.
        m_drawingToolPressed = true;
        ovCore_ImageManager::instance()->emitSceneMousePressed(this, event);
    }
    else
    {
        ovSceneBase::mousePressEvent(event);
    }

    m_pixelPreview->setPos(event->scenePos() + QPointF(30, 30));
    // The comparison is exact: Alt alone makes the preview faint, while Ctrl+Alt leaves it at full
    // opacity.
    m_pixelPreview->setPreviewOpacity(event->modifiers() == Qt::AltModifier ? 0.3 : 1.0);
    updatePixelPreview(event);

    // Stays true if no ordinary tool lies under the pointer. mouseMoveEvent() then does not drag
    // the selected tools, so a drag begun on bare image leaves them in place.
    m_pressedOnEmpty = true;
    ovMTBase* handleTool = nullptr;
    const QList<QGraphicsItem*> under = items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* it : under)
    {
        ovMTBase* mt = asTool(it);
        if (!mt)
            continue;
        if (!mt->followsSceneMouse())
            m_pressedOnEmpty = false;
        // Read after the press has been delivered. The walk runs from top to bottom and
        // overwrites, so if several tools report a picked index the lowest of them is kept.
        if (mt->pickedIndex() >= 0)
            handleTool = mt;
    }
    if (handleTool)
    {
        // The press may have selected a tool lying over the one whose handle was picked.
        // Everything selected under the pointer is released first, then the tool with the handle
        // is selected.
        for (QGraphicsItem* it : under)
            if (it->isSelected())
                it->setSelected(false);
        ovCore_ImageManager::instance()->selectMeasurementTool(handleTool, true, true);
    }
}

void ovSceneProcessingBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (anyEditingText())
    {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    if (routeToVoidEditor(event, event->buttons(), 1))
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // During a remote task a move does nothing further: no preview, hover, panning or dragging.
    if (manager->isRemoteTaskRunning())
        return;

    m_pixelPreview->setPreviewOpacity(event->modifiers() == Qt::AltModifier ? 0.3 : 1.0);
    updatePixelPreview(event);

    if (m_drawing && m_drawingTool)
    {
        // Panning works in the middle of a drawing too, but only with the middle button held
        // alone. The new position is also written to the image, so that image and item agree.
        if (event->buttons() == Qt::MiddleButton)
        {
            if (ovPixmapItem_Image* item = imageItem())
            {
                item->setPos(item->pos() + event->scenePos() - event->lastScenePos());
                image()->setScenePos(item->pos().x(), item->pos().y());
            }
        }
        else
        {
            m_drawingTool->mouseMoveWhileDrawing(event);
        }
        m_pixelPreview->show();
        // Other tools get neither hover nor drag events while one is being drawn, and the base
        // class does not see the move.
        return;
    }

    ovImage* img = image();
    // A Ctrl drag copies the selection once per press: m_duplicatedThisDrag is cleared by the
    // press and set here. The copies end up selected and the originals not, so the following moves
    // of the same drag carry the copies.
    if (img && event->modifiers() == Qt::ControlModifier && event->buttons() == Qt::LeftButton && !m_duplicatedThisDrag)
    {
        const QList<ovMTBase*> selected = selectedMTs();
        // Copies on a locked template would be inspected although its file never gets them.
        if (!selected.isEmpty() && ovTemplateLock::refuse(img))
        {
            // Settles the question for this drag, so later moves do not ask the lock again.
            m_duplicatedThisDrag = true;
            return;
        }
        // Reaching kMaxTools exactly is allowed; only a total above it is refused, and then
        // nothing is copied at all.
        if (selected.size() + img->measurementTools().size() > kMaxTools)
        {
            warnTooManyTools();
            return;
        }
        for (ovMTBase* mt : selected)
        {
            ovMTBase* copy = manager->duplicateMeasurementTool(mt, nullptr);
            // The original loses its selection even when no copy could be made, so it is not
            // dragged along with the copies.
            mt->setItemSelected(false);
            if (!copy)
                continue;
            copy->setMovable(true);
            copy->setItemSelected(true);
        }
        m_duplicatedThisDrag = true;
        if (img->isTemplate())
            manager->slotUpdateTemplateFile(img);
        return;
    }

    if (event->buttons() == Qt::MiddleButton && !manager->isBlockSceneTranslation())
    {
        if (ovPixmapItem_Image* item = imageItem())
        {
            item->setPos(item->pos() + event->scenePos() - event->lastScenePos());
            img->setScenePos(item->pos().x(), item->pos().y());
        }
    }

    if (img)
    {
        // Looked up once per move and used for the hover test of both the image's tools and the
        // overlay items.
        const QList<QGraphicsItem*> under = items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
        // A tool handed the move may take others away with it; those drop out of the walk.
        const ovHeldTools tools = img->measurementTools();
        for (ovMTBase* mt : tools)
        {
            if (event->buttons() == Qt::NoButton)
            {
                // Tools outside the pointer are told as well, so that a hover state set earlier
                // can end.
                const bool inside = under.contains(mt);
                mt->setHoverPosition(inside, event->scenePos());
                if (inside && event->modifiers() == Qt::AltModifier)
                {
                    const QPointF p = mt->mapFromScene(event->scenePos()) - mt->pointsRectInParent().topLeft();
                    ovLog::instance()->showLogInfo(QStringLiteral("MT Point: (%1,%2)").arg(p.x()).arg(p.y()), 3);
                }
                continue;
            }
            // Each selected tool gets the move, not just the one pressed, which lets a whole
            // selection move together.
            if (!m_pressedOnEmpty && mt->isSelected())
                deliver(mt, event);
            // Annotations and void labels go by their own selection, whether or not their tool is
            // selected and wherever the press fell.
            for (ovTextItem_Annotation* annotation : mt->annotations())
                if (annotation->isSelected())
                    deliver(annotation, event);
            for (ovVoid* v : mt->voids())
                if (QGraphicsItem* label = v->labelItem())
                    if (v->isSelected())
                        deliver(label, event);
        }
        // The overlay items are kept in a list of their own and need the same hover and drag
        // handling. Here a selected item is moved without regard to m_pressedOnEmpty.
        for (ovMTBase* mt : m_overlayItems)
        {
            if (event->buttons() == Qt::NoButton)
                mt->setHoverPosition(under.contains(mt), event->scenePos());
            else if (mt->isSelected())
                deliver(mt, event);
        }
    }
    ovSceneBase::mouseMoveEvent(event);
}

void ovSceneProcessingBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (anyEditingText())
    {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    if (routeToVoidEditor(event, event->button(), 2))
        return;
    m_pixelPreview->setPreviewOpacity(1.0);
    // Compared before the release is delivered, so the undo step covers what the press and the
    // moves changed. A click that moved nothing adds no step.
    if (event->button() == Qt::LeftButton)
        pushGeometryChanges(tr("Move MT"), false);
    // The hook is optional. It receives null both when nothing is selected and when the selection
    // lies away from the pointer.
    if (event->button() == Qt::LeftButton && ovViewsHooks::setReferenceTool)
        ovViewsHooks::setReferenceTool(selectedMTs().isEmpty() ? nullptr : topSelectedToolAt(event->scenePos()));
    if (event->button() == Qt::RightButton)
    {
        // During a drawing the right button only cancels; the context menu needs another click.
        if (m_drawing)
            cancelDrawing(true);
        else
            showContextMenu(event->scenePos(), event->screenPos());
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Copied before the flag is reset, so the flag is ready for the next press even if the tool
    // has gone in the meantime.
    const bool toDrawingTool = event->button() == Qt::LeftButton && m_drawingToolPressed;
    if (event->button() == Qt::LeftButton)
        m_drawingToolPressed = false;
    if (toDrawingTool && m_drawingTool)
    {
        // The release ends the drag that the press started on the tool being drawn, also when
        // that press already completed it.
        deliver(m_drawingTool.data(), event);
        event->accept();
        manager->emitSceneMouseReleased(this, event);
    }
    else
    {
        ovSceneBase::mouseReleaseEvent(event);
    }
    if (event->button() == Qt::LeftButton)
    {
        manager->clearMTSelection();
        update(sceneRect());
    }
    else if (event->button() == Qt::MiddleButton)
    {
        manager->clearMTSelection();
    }
}

void ovSceneProcessingBase::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drawing && m_drawingTool && pressOnImage(event->scenePos()))
    {
        // The double click that ends a polyline belongs to the tool being drawn. Its first press
        // went to the tool directly, so the scene would not count the tool as the last grabber
        // and would turn the double click into a plain press.
        deliver(m_drawingTool.data(), event);
        event->accept();
        // Makes the release that follows the double click go to the same tool, even if the double
        // click completed it.
        m_drawingToolPressed = true;
        return;
    }
    const QList<ovMTBase*> selected = selectedMTs();
    // The lock is asked last, so it is consulted only when exactly one automatic rectangle is
    // selected. The panel is given its tool before it is shown.
    if (selected.size() == 1 && selected.first()->typeId() == kAutoRectTypeId &&
        !ovTemplateLock::refuse(selected.first()->image()))
    {
        ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
        if (view)
        {
            ovMTParaDlg* dock = view->parameterDock();
            dock->setMeasurementTool(selected.first());
            dock->move(view->mapFromParent(event->scenePos().toPoint()));
            dock->show();
        }
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void ovSceneProcessingBase::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // One tool with DisableWheel anywhere under the pointer is enough, even if others cover it. A
    // tool without that property reads as false.
    for (QGraphicsItem* it : items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder))
    {
        ovMTBase* mt = asTool(it);
        if (mt && mt->property("DisableWheel").toBool())
        {
            QGraphicsScene::wheelEvent(event);
            return;
        }
    }
    if (property("MouseWheel_SwitchImage").toInt() == 1)
    {
        // A delta of -120 goes to the next image and +120 to the previous one; zero counts as
        // next.
        if (event->delta() <= 0)
            ovCore_ImageManager::instance()->slotNextVImage();
        else
            ovCore_ImageManager::instance()->slotPreviousVImage();
        return;
    }
    ovSceneBase::wheelEvent(event);
    for (ovMTBase* mt : selectedMTs())
        mt->geometryChanged();
}

// --- keys

void ovSceneProcessingBase::keyPressEvent(QKeyEvent* event)
{
    if (anyEditingText())
    {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    // The base class sees the key first, and the selection is read only afterwards, so the
    // shortcuts act on whatever selection it leaves.
    ovSceneBase::keyPressEvent(event);
    // True for Ctrl alone. Ctrl+Shift+Z therefore fails this test and reaches the separate redo
    // branch below.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    const QList<ovMTBase*> selected = selectedMTs();
    const bool one = selected.size() == 1;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    switch (event->key())
    {
    case Qt::Key_Escape:
        cancelDrawing(true);
        break;
    case Qt::Key_Delete:
        // An unfinished tool is discarded through cancelDrawing() before the selected tools are
        // removed.
        cancelDrawing(true);
        slotRemoveSelectedMTs();
        break;
    case Qt::Key_A:
        if (ctrl && imageItem())
        {
            for (ovMTBase* mt : childMTs(0))
                mt->setItemSelected(true);
            manager->clearMTSelection();
        }
        break;
    case Qt::Key_B:
        if (ctrl && one)
            slotSendBackward();
        break;
    case Qt::Key_C:
        if (ctrl)
            slotCopySelectedMTs();
        break;
    case Qt::Key_F:
        // Plain F fits a single selected region, while Ctrl+F raises a single selected tool of any
        // kind.
        if (event->modifiers() == Qt::NoModifier && one && selected.first()->isRegion())
            autoFitTool(selected.first());
        else if (ctrl && one)
            slotBringForward();
        break;
    case Qt::Key_K:
        if (ctrl && one)
            slotSendToBack();
        break;
    case Qt::Key_R:
        if (ctrl && one)
            slotBringToFront();
        break;
    case Qt::Key_U:
        ovLog::instance()->showLogInfo(tr("memory usage : %1").arg(ovMemoryManager::processMemoryKB()), 0);
        break;
    case Qt::Key_V:
        if (ctrl)
            slotPasteMTs();
        break;
    case Qt::Key_X:
        if (ctrl)
            slotRemoveSelectedMTs();
        break;
    case Qt::Key_Z:
        // Takes back the last move, resize, turn or deletion of tools on this image; with Shift
        // it does it again, as Ctrl+Y does. On a locked template neither changes its tools.
        if (ctrl && image() && !m_drawing && !lockedUndo(image()))
            ovUndoTools::undo(image()->undoStack());
        else if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && image() && !m_drawing &&
                 !lockedUndo(image()))
            ovUndoTools::redo(image()->undoStack());
        break;
    // The lock is asked last, so a Ctrl+Y that could do nothing anyway, without an image or during
    // a drawing, never reaches it.
    case Qt::Key_Y:
        if (ctrl && image() && !m_drawing && !lockedUndo(image()))
            ovUndoTools::redo(image()->undoStack());
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The arrows have two roles: with nothing selected, Left and Up show the previous image
        // and Right and Down the next; otherwise they nudge the selected tools.
        if (selected.isEmpty())
        {
            if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
                manager->slotPreviousVImage();
            else
                manager->slotNextVImage();
        }
        else
        {
            // The tool's own key handler moves its points by exactly one image pixel; moving the
            // item as well would make every press a two-pixel step.
            takeGeometrySnapshot();
            // Tools that are not movable stay selected but do not receive the key.
            for (ovMTBase* mt : selected)
                if (mt->isMovable())
                    sendEvent(mt, event);
            // Marked as mergeable, unlike the step pushed for a mouse drag, since a nudge consists
            // of many small key presses.
            pushGeometryChanges(tr("Move MT"), true);
        }
        break;
    case Qt::Key_Shift:
        setShiftTransparent(true);
        break;
    default:
        break;
    }
}

void ovSceneProcessingBase::keyReleaseEvent(QKeyEvent* event)
{
    if (anyEditingText())
    {
        QGraphicsScene::keyReleaseEvent(event);
        return;
    }
    switch (event->key())
    {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // A held key produces repeated releases as well; only the real one, when the key is let
        // go, counts as the end of the nudge.
        if (!event->isAutoRepeat())
            ovCore_ImageManager::instance()->clearMTSelection();
        break;
    case Qt::Key_Shift:
        setShiftTransparent(false);
        update(sceneRect());
        break;
    default:
        break;
    }
    ovSceneBase::keyReleaseEvent(event);
}

// --- undo of hand edits

void ovSceneProcessingBase::takeGeometrySnapshot()
{
    // Any older snapshot is dropped first, so without an image the list is left empty. Guarded
    // pointers are stored because a tool may be deleted before the comparison.
    m_geometrySnapshot.clear();
    ovImage* img = image();
    if (!img)
        return;
    for (ovMTBase* mt : img->measurementTools())
        m_geometrySnapshot.append({QPointer<ovMTBase>(mt), mt->geometry()});
}

// Turns the difference between the snapshot and the present geometry into one undo step. If three
// tools were recorded and since then one was moved, one deleted and one left alone, the step holds
// a single change.
void ovSceneProcessingBase::pushGeometryChanges(const QString& text, bool mergeable)
{
    ovImage* img = image();
    QList<ovUndo_MTMoved::Change> changes;
    for (const auto& entry : qAsConst(m_geometrySnapshot))
    {
        ovMTBase* mt = entry.first.data();
        // Tools that were deleted or now belong to another image are left out, as this image's
        // undo stack must not act on them.
        if (!mt || !img || mt->image() != img)
            continue;
        const ovMTBase::Geometry now = mt->geometry();
        if (now != entry.second)
            changes.append({entry.first, entry.second, now});
    }
    // Emptied after use, so a second call without a new snapshot cannot record the same edit
    // again.
    m_geometrySnapshot.clear();
    // Changes exist only if there is an image, so img is valid here. The stack takes ownership of
    // the command and calls its redo() at once, which must therefore be harmless on tools already
    // in their new place.
    if (!changes.isEmpty())
        img->undoStack()->push(new ovUndo_MTMoved(text, changes, mergeable));
}
