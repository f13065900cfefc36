// The context menu of the processing scene and the tool commands behind it: clipboard of tools,
// deletion, z order, auto fit, copying the pixels under a tool, recalibration, capture and the
// movable switch.

#include "views/ovSceneProcessingBase.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "core/Cvq.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_OutsideWrites.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovUndo_MTBase.h"
#include "platform/ovSaveFile.h"
#include "views/ovAutoFit.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovViewsHooks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QUndoStack>
#include <QtMath>

namespace {
// Builds the context menu once, fills it anew at each opening and carries out its commands.
// Actions are found by their untranslated text, and opening the menu also records the pointer in
// image coordinates, from which copy and paste work out their offset. Commands act on the selected
// tools of the shown image; those that add, remove or replace tools, and recalibration, first ask
// the template lock. The tool clipboard keeps pointers to the copied tools themselves, so removing
// tools empties it.
const char* const kMenuStyle = "QMenu {background-color:rgb(156,156,156);}";

// Gives null for an item that is no tool and for a null item, so callers can pass whatever a scene
// or parent chain returns.
ovMTBase* asTool(QGraphicsItem* item)
{
    return dynamic_cast<ovMTBase*>(item);
}

// The template lock (logged when it refuses): tools of a template change only for an
// administrator, in memory as in the file.
bool lockedTemplate(const ovImage* img)
{
    // True means the change is refused and the caller has to stop before it touches anything.
    return ovTemplateLock::refuse(img);
}

// Brings the template's file in line with the tools in memory; for null or an ordinary image it
// does nothing. Call it after the last change, so that the file gets the final state.
void rewriteTemplate(ovImage* img)
{
    if (img && img->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(img);
}

// The polygon tool takes its vertices through its own operation.
bool givePolygon(ovMTBase* tool, const QPolygonF& polygon)
{
    return tool && tool->setPolygon(polygon);
}

// The type id under which the image manager creates the polygon that autoFitTool puts in place of
// a tool.
constexpr int kPolygonTypeId = 11;
} // namespace

// Registers the action under its untranslated text, which showContextMenu uses to find it and
// handleChangeEvent to translate it again. The text must be unique among the actions, as a second
// insert replaces the first. Callers wrap it in QT_TRANSLATE_NOOP because the translation tools
// cannot collect it from tr with a variable.
QAction* ovSceneProcessingBase::makeAction(const char* text, QObject* parent)
{
    auto* action = new QAction(tr(text), parent);
    m_actionByText.insert(QString::fromLatin1(text), action);
    return action;
}

// Registers the menu like makeAction does, but in a hash of its own, so a menu and an action may
// both be called "Bring to Front". It has no parent and is deleted in the scene's destructor.
QMenu* ovSceneProcessingBase::makeMenu(const char* title)
{
    auto* menu = new QMenu(tr(title));
    menu->setStyleSheet(QLatin1String(kMenuStyle));
    m_menuByTitle.insert(QString::fromLatin1(title), menu);
    return menu;
}

// Creates and connects the actions once; all but the front and back entries are put into the menu
// only by showContextMenu. A text changed here must be changed there too, since that is the key it
// looks up.
void ovSceneProcessingBase::buildContextMenu()
{
    m_contextMenu = new QMenu;
    m_contextMenu->setStyleSheet(QLatin1String(kMenuStyle));
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Auto &Fit Shape"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotAutoFitMT);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Copy MT"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotCopySelectedMTs);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Paste MT"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotPasteMTs);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Copy ROI Image to Clipboard"), this),
            &QAction::triggered, this, &ovSceneProcessingBase::slotCopyROIImage2Clipboard);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Duplicate ROI Image"), this), &QAction::triggered,
            this, &ovSceneProcessingBase::slotDuplicateROIImage);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Delete MT"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotRemoveSelectedMTs);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Duplicate Image"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotDuplicateImage);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Remove Image"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotRemoveCurrentImage);
    m_frontMenu = makeMenu(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Bring to Front"));
    // The menu is the parent, so these actions are deleted with it; the other actions belong to
    // the scene.
    QAction* front = makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Bring to Front"), m_frontMenu);
    front->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    connect(front, &QAction::triggered, this, &ovSceneProcessingBase::slotBringToFront);
    QAction* forward = makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Bring Forward"), m_frontMenu);
    forward->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    connect(forward, &QAction::triggered, this, &ovSceneProcessingBase::slotBringForward);
    m_frontMenu->addAction(front);
    m_frontMenu->addAction(forward);
    m_backMenu = makeMenu(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Send to Back"));
    QAction* back = makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Send to Back"), m_backMenu);
    back->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_K));
    connect(back, &QAction::triggered, this, &ovSceneProcessingBase::slotSendToBack);
    QAction* backward = makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Send Backward"), m_backMenu);
    backward->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
    connect(backward, &QAction::triggered, this, &ovSceneProcessingBase::slotSendBackward);
    m_backMenu->addAction(back);
    m_backMenu->addAction(backward);
    m_selectionMenu = makeMenu(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Selection"));
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Calibration"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotRecalibrate);
    connect(makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Capture"), this), &QAction::triggered, this,
            &ovSceneProcessingBase::slotCaptureImage);
    QAction* movable = makeAction(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Movable"), this);
    movable->setCheckable(true);
    // triggered passes the new checked state on as the slot's argument.
    connect(movable, &QAction::triggered, this, &ovSceneProcessingBase::slotSetMTMovable);
}

// Rebuilds the menu for the tools under the pointer and the current selection, then opens it
// without waiting for a choice.
void ovSceneProcessingBase::showContextMenu(QPointF scenePos, QPointF screenPos)
{
    // Kept in image coordinates, so the paste offset does not depend on zoom or pan. Without an
    // image the last position stays.
    if (ovPixmapItem_Image* item = imageItem())
        m_menuPos = item->mapFromScene(scenePos);

    // An unknown text gives null, and the result is used unchecked below, so each text must be
    // spelled exactly as in buildContextMenu.
    auto act = [this](const char* text) { return m_actionByText.value(QString::fromLatin1(text)); };
    // clear deletes only actions the menu itself owns, such as the separators. The commands belong
    // to the scene or to the submenus and survive to be added again.
    m_contextMenu->clear();
    m_contextMenu->addMenu(m_selectionMenu);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Auto &Fit Shape"));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Copy MT"));
    m_contextMenu->addAction(act("Paste MT"));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Copy ROI Image to Clipboard"));
    m_contextMenu->addAction(act("Duplicate ROI Image"));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Delete MT"));
    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(m_frontMenu);
    m_contextMenu->addMenu(m_backMenu);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Duplicate Image"));
    m_contextMenu->addAction(act("Remove Image"));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Calibration"));
    m_contextMenu->addAction(act("Capture"));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(act("Movable"));
    m_contextMenu->addSeparator();

    // These entries are owned by the submenu, so clearing it deletes those of the last opening
    // together with their connections.
    m_selectionMenu->clear();
    // Descending order lists the topmost tool first, which lets the user reach a tool hidden under
    // others.
    for (QGraphicsItem* it : items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder))
    {
        ovMTBase* mt = asTool(it);
        if (!mt || mt->typeName().isEmpty())
            continue;
        QAction* entry = m_selectionMenu->addAction(QStringLiteral("%1\t%2").arg(mt->id()).arg(mt->typeName()));
        // slotSelectMT reads the id back from here, not from the shown text.
        entry->setData(mt->id());
        connect(entry, &QAction::triggered, this, &ovSceneProcessingBase::slotSelectMT);
    }
    m_selectionMenu->setEnabled(!m_selectionMenu->actions().isEmpty());

    const QList<ovMTBase*> selected = selectedMTs();
    const int n = selected.size();
    // Fitting and z order work on a single tool, so they need exactly one selected; the commands
    // in the loop below accept several.
    act("Auto &Fit Shape")->setEnabled(n == 1);
    m_frontMenu->setEnabled(n == 1);
    m_backMenu->setEnabled(n == 1);
    for (const char* text : {"Copy MT", "Copy ROI Image to Clipboard", "Duplicate ROI Image", "Delete MT", "Movable"})
        act(text)->setEnabled(n >= 1);
    if (n == 1)
    {
        QAction* movable = act("Movable");
        // The check mark only mirrors the tool here, so no signal may leave the action. The
        // earlier blocking state is put back afterwards.
        const bool blocked = movable->blockSignals(true);
        movable->setChecked(selected.first()->isMovable());
        movable->blockSignals(blocked);
    }
    ovImage* img = image();
    act("Paste MT")->setEnabled(!m_toolClipboard.isEmpty() && img);
    for (const char* text : {"Duplicate Image", "Remove Image", "Calibration", "Capture"})
        act(text)->setEnabled(img != nullptr);
    // Must follow the loop above, which enables the entry for any image.
    if (img && img->isTemplate())
        act("Remove Image")->setEnabled(false);

    // Offscreen (tests) a popup would stay open; the menu is only shown on a real screen.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_contextMenu->popup(screenPos.toPoint());
    // popup returns at once, so this still reaches the open menu. It switches the menu as a whole,
    // on top of the state of each entry.
    m_contextMenu->setEnabled(ovCore_DisplayFramework::instance()->isEditingAllowed());
}

void ovSceneProcessingBase::slotSelectMT()
{
    // The slot works only when an action's signal calls it; a direct call has no sender and does
    // nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int id = action->data().toInt();
    // Each tool in the scene is set, so the one with the chosen id becomes selected and the others
    // lose their selection.
    for (QGraphicsItem* it : items())
        if (ovMTBase* mt = asTool(it))
            mt->setItemSelected(mt->id() == id);
}

// --- tool clipboard

void ovSceneProcessingBase::slotCopySelectedMTs()
{
    // Stores the selected tools themselves; copies are made at each paste, so a tool changed in
    // between is pasted as it is then.
    m_toolClipboard = selectedMTs();
    // The offset of a later paste is measured from here.
    m_copyPos = m_menuPos;
}

// Duplicates the clipboard's tools onto the shown image, selects the copies in place of the
// sources and shifts them by the way the pointer went between the two menus.
void ovSceneProcessingBase::slotPasteMTs()
{
    ovImage* img = image();
    if (!img || m_toolClipboard.isEmpty() || lockedTemplate(img))
        return;
    // Counts the tools already there plus the new ones: 2550 with 10 pasted makes 2560 and passes,
    // with 11 nothing is pasted at all.
    if (m_toolClipboard.size() + img->measurementTools().size() > kMaxTools)
    {
        warnTooManyTools();
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QList<ovMTBase*> copies;
    const QList<ovMTBase*> sources = m_toolClipboard;
    // A tool that cannot be duplicated is left out and the others are still pasted.
    for (ovMTBase* mt : sources)
        if (ovMTBase* copy = manager->duplicateMeasurementTool(mt, img))
            copies.append(copy);
    m_pastePos = m_menuPos;
    for (ovMTBase* mt : sources)
        mt->setItemSelected(false);
    for (ovMTBase* copy : copies)
        copy->setItemSelected(true);
    for (ovMTBase* copy : copies)
    {
        // Copied with the menu at (100, 100) and pasted at (150, 120), each copy moves by (50,
        // 20), so the tools keep their places relative to each other.
        copy->setPos(copy->pos() + (m_pastePos - m_copyPos));
        copy->updateInfoText();
    }
    // Written once after all copies have their final position.
    rewriteTemplate(img);
}

// --- deletion

void ovSceneProcessingBase::slotRemoveSelectedMTs()
{
    // Comes first so that no half-drawn tool is in progress when the selection is read.
    cancelDrawing(false);
    if (imageItem())
    {
        QList<ovMTBase*> selected = selectedMTs();
        // Walks backwards because removeAt shifts the later entries. Tools whose text is being
        // edited and tools that follow the mouse are not deleted.
        for (int i = selected.size() - 1; i >= 0; --i)
            if (selected.at(i)->isEditingText() || selected.at(i)->followsSceneMouse())
                selected.removeAt(i);
        // A tool drawn as part of a selected one goes (and comes back) with it.
        QList<ovMTBase*> roots;
        for (ovMTBase* mt : qAsConst(selected))
        {
            bool partOfSelected = false;
            // Climbs the whole parent chain, so a tool several levels below a selected one is also
            // left to it. Listing both would remove the inner tool twice.
            for (QGraphicsItem* up = mt->parentItem(); up && !partOfSelected; up = up->parentItem())
                partOfSelected = selected.contains(asTool(up));
            if (!partOfSelected)
                roots.append(mt);
        }
        // The lock is asked only when there is something to delete, because a refusal is logged.
        // Refused, the selection and the clipboard stay as they are.
        if (!roots.isEmpty() && lockedTemplate(image()))
            return;
        if (!roots.isEmpty())
        {
            // Taken off the image by the command, which keeps them for Ctrl+Z and deletes them
            // when it is dropped with the image's undo history.
            auto* removal = new ovUndo_MTRemoved(tr("Delete MT"));
            removal->setTools(roots);
            removal->setArmed(true);
            // push runs the command's redo at once, so the tools must be set and the command armed
            // before. From here on the undo stack owns the command.
            image()->undoStack()->push(removal);
        }
        m_drawingTool = nullptr;
        m_drawingType = 0;
        ovCore_ImageManager::instance()->clearMTSelection();
        update(sceneRect());
    }
    // The clipboard may point to tools that were just removed.
    m_toolClipboard.clear();
}

// --- z order

ovMTBase* ovSceneProcessingBase::firstSelectedChild() const
{
    ovPixmapItem_Image* item = imageItem();
    if (!item)
        return nullptr;
    for (QGraphicsItem* child : item->childItems())
    {
        ovMTBase* mt = asTool(child);
        if (mt && mt->isSelected())
            return mt;
    }
    return nullptr;
}

// Trades places with a child exactly one z above: a tool at 101 and a child at 102 become 102 and
// 101. Without a child at that z nothing changes.
void ovSceneProcessingBase::slotBringForward()
{
    ovMTBase* tool = firstSelectedChild();
    if (!tool)
        return;
    for (QGraphicsItem* child : imageItem()->childItems())
    {
        if (child != tool && child->zValue() == tool->zValue() + 1)
        {
            child->setZValue(child->zValue() - 1);
            tool->setZValue(tool->zValue() + 1);
        }
    }
}

// The counterpart downwards: a tool at 102 and a child at 101 become 101 and 102.
void ovSceneProcessingBase::slotSendBackward()
{
    ovMTBase* tool = firstSelectedChild();
    if (!tool)
        return;
    for (QGraphicsItem* child : imageItem()->childItems())
    {
        if (child != tool && child->zValue() == tool->zValue() - 1)
        {
            // The child takes the tool's z before the tool is lowered; the other way round both
            // would end on the same value.
            child->setZValue(tool->zValue());
            tool->setZValue(tool->zValue() - 1);
        }
    }
}

// Moves the children above the tool down by one and gives the tool the place that became free.
// With the tool at 101 and others at 102 and 103, those become 101 and 102 and the tool gets 103.
void ovSceneProcessingBase::slotBringToFront()
{
    ovMTBase* tool = firstSelectedChild();
    if (!tool)
        return;
    const double z0 = std::trunc(tool->zValue());
    double top = z0;
    for (QGraphicsItem* child : imageItem()->childItems())
    {
        if (child != tool && child->zValue() > z0)
        {
            // Children come in ascending stacking order, so the last one seen sets the top. It
            // must be read before that child is lowered.
            top = std::trunc(child->zValue());
            child->setZValue(child->zValue() - 1);
        }
    }
    // With nothing above the tool, top is still the tool's own truncated z.
    tool->setZValue(top);
}

void ovSceneProcessingBase::slotSendToBack()
{
    ovMTBase* tool = firstSelectedChild();
    if (!tool)
        return;
    // Children below the tool make room by moving up one: tools at 101 and 102 under one at 103
    // become 102 and 103, and the tool takes 101.
    for (QGraphicsItem* child : imageItem()->childItems())
        if (child != tool && child->zValue() < tool->zValue())
            child->setZValue(child->zValue() + 1);
    tool->setZValue(101);
}

// --- auto fit

void ovSceneProcessingBase::slotAutoFitMT()
{
    const QList<ovMTBase*> selected = selectedMTs();
    if (selected.size() == 1)
        autoFitTool(selected.first());
}

// Looks for an outline in the pixels under the tool and replaces the tool by a polygon along it.
// The old tool is removed only after the polygon has taken the outline, so each earlier exit
// leaves it in place.
void ovSceneProcessingBase::autoFitTool(ovMTBase* tool)
{
    ovImage* img = image();
    if (!tool || !img || img->originalMat().empty() || lockedTemplate(img))
        return;
    const cv::Mat gray = tool->roiMat();
    if (gray.empty())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QPolygonF outline;
    cv::Mat framed;
    // The tool's rectangle is passed in the parent's coordinates, that is on the image, along with
    // the pixels.
    const ovAutoFit::Status status = ovAutoFit::fitOutline(gray, tool->pointsRectInParent(), outline, &framed);
    // The debug mode shows the region the outline was searched in.
    if (!framed.empty())
        ovImagingDiagnostics::show("mat_roi", framed);
    if (status != ovAutoFit::Ok)
        return;
    ovMTBase* polygon = manager->createMeasurementTool(img, kPolygonTypeId, false);
    if (!polygon)
        return;
    if (!givePolygon(polygon, outline))
    {
        // A polygon tool that cannot take the outline is no fit: leave the tool as it was.
        manager->deleteMeasurementTool(polygon);
        return;
    }
    if (ovViewsHooks::applyInfoSettings)
        ovViewsHooks::applyInfoSettings(polygon);
    // The name has to be read before the old tool is removed, as it may be deleted then.
    polygon->setName(tool->name());
    // The guarded pointer becomes null if the removal deletes the tool, which keeps the delete
    // below from running twice.
    QPointer<ovMTBase> old(tool);
    manager->removeMeasurementTool(tool);
    // Removal may only take the tool off its image (an undo command can keep it); nothing
    // keeps it here.
    if (old)
        delete old.data();
}

// --- pixels under a tool

void ovSceneProcessingBase::slotCopyROIImage2Clipboard()
{
    copyROIImage();
}

// Cuts the tool's bounding rectangle, not its exact shape, out of the image and puts it on the
// system clipboard. Most failures are logged; a wrong selection, a tool that is no region or no
// image just gives false.
bool ovSceneProcessingBase::copyROIImage()
{
    const QList<ovMTBase*> selected = selectedMTs();
    ovImage* img = image();
    if (selected.size() != 1 || !selected.first()->isRegion() || !img)
        return false;
    // The clipboard holds 8-bit pictures: 16-bit pixels go as the 8-bit working copy, the grey
    // the user sees.
    const int type = img->originalMat().type();
    const bool eightBit = type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4;
    const cv::Mat& pixels = eightBit ? img->originalMat() : img->mat8();
    if (pixels.empty())
    {
        ovLog::instance()->showLogInfo(tr("Copy ROI Image to Clipboard failed: the image has no pixels to copy."), 2);
        return false;
    }
    // Where the tool lies now on the image: a moved, pasted or rotated tool keeps its points in
    // its own coordinates.
    const QRectF r = selected.first()->pointsRectInParent();
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // The part beyond the edge comes off the size as well: x -10 with width 50 becomes x 0 with
    // width 40, so the right edge stays where it was. The same holds for y and height.
    if (x < 0)
    {
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        h += y;
        y = 0;
    }
    // OpenCV raises an error for a rectangle that leaves the matrix, so the far sides are limited
    // too. In 100 columns, x 80 with width 50 is cut to width 19.
    if (x + w > pixels.cols - 1)
        w = pixels.cols - 1 - x;
    if (y + h > pixels.rows - 1)
        h = pixels.rows - 1 - y;
    // Also catches a tool that lies wholly outside the image, whose width or height has become
    // negative by now.
    if (w < 5 || h < 5)
    {
        ovLog::instance()->showLogInfo(tr("MT Bounding is not valid"), 2);
        return false;
    }
    const cv::Rect rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    // The cloned matrix lives only until the end of this statement; copy gives the picture its own
    // pixels so that it cannot point into freed memory.
    const QImage picture = Cvq::cvMatToQImage(pixels(rect).clone()).copy();
    if (picture.isNull())
    {
        ovLog::instance()->showLogInfo(tr("Copy ROI Image to Clipboard failed: the pixel type cannot be copied."), 2);
        return false;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setPixmap(QPixmap::fromImage(picture));
    ovLog::instance()->showLogInfo(tr("Copy ROI Image to Clipboard...Succeed."), 1);
    return true;
}

void ovSceneProcessingBase::slotDuplicateROIImage()
{
    // Only a copy that reached the clipboard is duplicated; a failed copy has said why.
    if (!copyROIImage())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // The new image is recognised by the count having grown, and only then is success logged.
    const int images = manager->allImages().size();
    manager->slotNewImageFromClipboard();
    if (manager->allImages().size() > images)
        ovLog::instance()->showLogInfo(tr("Duplicate ROI Image to ORVI...Succeed."), 1);
}

// --- calibration

void ovSceneProcessingBase::slotRecalibrate()
{
    ovImage* img = image();
    if (!img)
    {
        ovLog::instance()->showLogInfo(tr("[Calibration] No image selected."), 2);
        return;
    }
    // A template's calibration is part of its file: it changes only where the file may be
    // written.
    if (lockedTemplate(img))
        return;
    for (QGraphicsItem* it : selectedItems())
    {
        ovMTBase* mt = asTool(it);
        if (!mt || !mt->isFinished())
            continue;
        ovDialog_Calibration dialog(nullptr);
        dialog.setImage(img);
        dialog.setImageGroupTitle(mt->typeName());
        dialog.setSourceValues(mt->results());
        ovViewsHooks::execDialog(&dialog);
        // One dialog per call: further selected tools are ignored and the image fallback below is
        // skipped.
        return;
    }
    if (imageItem())
    {
        ovDialog_Calibration dialog(nullptr);
        dialog.setImage(img);
        dialog.setImageGroupTitle(QStringLiteral("Image"));
        QMap<QString, double> values;
        values.insert(QStringLiteral("Width"), img->width());
        values.insert(QStringLiteral("Height"), img->height());
        dialog.setSourceValues(values);
        ovViewsHooks::execDialog(&dialog);
    }
}

// --- capture

void ovSceneProcessingBase::slotCaptureImage()
{
    ovImage* img = image();
    if (!img)
        return;
    ovSettings* settings = ovSettings::instance();
    const QString suggested = settings->lastDir(ovSettings::LastDirCapture) + QStringLiteral("/") + img->name() +
                              QStringLiteral("_Capture.png");
    QString file =
        ovViewsHooks::saveFileName(tr("Save Captured Image"), suggested, tr("Images (*.png *.xpm *.jpg *.bmp *.tif)"));
    if (file.isEmpty())
        return;
    // The suffix later picks the picture format, so a name without one becomes a png.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".png");
    // The name as it is written, its suffix added: the file dialog's "already exists" question
    // answered Yes gives no right to a template's files.
    if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Capture Image"), file); !refusal.isEmpty())
    {
        QMessageBox::warning(nullptr, tr("Capture Image"), refusal);
        return;
    }
    // Remembered once the target is accepted, even if rendering or writing then fails.
    settings->setLastDir(ovSettings::LastDirCapture, QFileInfo(file).absolutePath());
    const QPixmap pixmap = capturePixmap();
    if (pixmap.isNull())
    {
        ovLog::instance()->showLogInfo(QStringLiteral("[Capture Image] : No Image"), 4);
        return;
    }
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    QSaveFile out(file);
    // Saving goes to a device, from which Qt cannot tell the format, so it is passed on. A suffix
    // Qt cannot write makes save fail and ends in the message below.
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    // The order matters: the commit, which puts the file in place, is reached only after the whole
    // picture was encoded. Otherwise the QSaveFile is destroyed uncommitted and an existing target
    // keeps its content.
    if (!out.open(QIODevice::WriteOnly) || !pixmap.save(&out, format.constData()) || !ovCommitSaveFile(out))
    {
        ovLog::instance()->showLogInfo(QStringLiteral("[Capture Image] : Saving failed, Path = %1").arg(file), 2);
        return;
    }
    if (settings->value(QStringLiteral("OVSETTING_General_OpenImageAfterCaptureImage"), true).toBool())
        ovViewsHooks::openFile(file);
    ovLog::instance()->showLogInfo(QStringLiteral("[Capture Image]: Image Captured, Quality = X%1, Path = %2")
                                       .arg(static_cast<int>(settings->captureImageDefaultQuality()))
                                       .arg(file),
                                   4);
}

// Takes the selection from the image manager, not from this scene's selectedMTs, and gives all
// those tools the same state.
void ovSceneProcessingBase::slotSetMTMovable(bool on)
{
    for (ovMTBase* mt : ovCore_ImageManager::instance()->selectedMTs())
        mt->setMovable(on);
}
