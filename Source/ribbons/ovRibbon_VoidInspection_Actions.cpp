// What the VOID INSPECTION tab does on the image manager's signals and its own buttons: the
// processing image, new and selected tools, the scene's mouse and keys, the mask tools, the
// condition dialog, the manual void editor and the void statistics dock.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDockBase.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovMTBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "void/ovVoidEditorDialog.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

using namespace ovVoidTabHelpers;

// --- slots: images, tools and selection

void ovRibbon_VoidInspection::slotSetProcessingImage(ovImage* image)
{
    // Selecting the connected image again is a no-op, but a null image gets through even when
    // nothing is connected, so the base class still hears of it.
    if (image == m_connectedImage && image)
        return;
    ovRibbonBase::slotSetProcessingImage(image);
    // This must come before m_connectedImage is overwritten: it drops every connection from the
    // old image to the tab, so that a later calibration change there cannot replace the values of
    // the image now shown.
    if (m_connectedImage)
        disconnect(m_connectedImage, nullptr, this, nullptr);
    m_connectedImage = image;
    if (!image)
        return;
    // The calibration kept in the three m_calibration fields is carried over only when the setting
    // is on and the image is neither a template nor calibrated. A kept unit of "Pixels", in any
    // case, means there is nothing to carry over, and the filters are converted instead. The
    // calibration signal is connected further down, after this step.
    if (settings()->value(QStringLiteral("OVSETTINGS_USELASTCALIBRATION"), false).toBool() && !image->isTemplate() &&
        !image->isCalibrated() && m_calibrationUnit.compare(QLatin1String("Pixels"), Qt::CaseInsensitive) != 0)
        image->setCalibration(m_calibrationUnit, m_calibrationPixels, m_calibrationTarget, true);
    else
        convertTemplateVoidFilters(image);
    slotSetMTSelected(nullptr);
    // An image that already has defect settings brings its own layer colours into the tab; any
    // other image takes over the colours the tab has now.
    if (image->property("DefectDefined").toBool())
        loadLayerColorsFromImage(image);
    else
        applyLayerColorsToImage();
    // The box is set to match the image, which is not a choice by the user, so its signals are
    // held back meanwhile.
    blockParameterSignals(true);
    cb_infoSum->setChecked(image->templateState().showsSumInfo());
    blockParameterSignals(false);
    connect(image, &ovImage::sigUpdateCalibrationInfo, this, &ovRibbon_VoidInspection::slotUpdateCalibrationInfo,
            Qt::UniqueConnection);
    refreshVoidFilterBoxes();
    const QString templ = image->templateState().usingTemplate;
    // An image that was made with a template selects that template in the manager. A template
    // itself selects nothing here, whatever name its state holds.
    if (!image->isTemplate() && !templ.isEmpty())
        ovCore_ImageManager::instance()->selectTemplate(templ);
    tb_settingsAlignment->setEnabled(isAdministrator());
    tb_createTemplate->setEnabled(isAdministrator());
}

void ovRibbon_VoidInspection::slotRemoveVImage(ovImage* image)
{
    // A run in progress is only asked to stop. m_run stays set, and finishInspection() still has
    // to take it back and release it.
    if (image && image == m_connectedImage)
    {
        disconnect(image, nullptr, this, nullptr);
        m_connectedImage = nullptr;
        if (m_run)
            ovVoidInspector::cancelRun(*m_run);
    }
    ovRibbonBase::slotRemoveVImage(image);
    // The list holds plain pointers to tools, so it is emptied rather than left pointing at tools
    // of an image that is going away.
    m_selected.clear();
}

void ovRibbon_VoidInspection::slotUpdateCalibrationInfo()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    // These values are what slotSetProcessingImage() hands to the next uncalibrated image. For an
    // image without calibration the unit is stored as "Pixels", which is the value that turns the
    // carry-over off there.
    m_calibrationPixels = image->caliSourceValue();
    m_calibrationTarget = image->caliTargetValue();
    m_calibrationUnit = image->isCalibrated() ? image->caliTargetUnit() : QStringLiteral("Pixels");
    loadLayerColorsFromImage(image);
    refreshVoidFilterBoxes();
}

void ovRibbon_VoidInspection::slotAddMeasurementTools(QList<ovMTBase*> tools)
{
    for (ovMTBase* tool : tools)
        slotAddMeasurementTool(tool);
}

void ovRibbon_VoidInspection::slotAddMeasurementTool(ovMTBase* tool)
{
    // Voids are looked for inside an outline, so an open shape gets neither parameters nor
    // conditions.
    if (!tool || !tool->isClosedShape())
        return;
    // A tool of a locked template keeps what the template holds.
    const bool locked = tool->image() && tool->image()->isTemplate() && !isAdministrator();
    if (locked)
        return;
    // A tool that brings its own parameters keeps them. For any other the defaults are restored
    // first and applied second, so that it does not inherit what the previously selected tool left
    // in the tab.
    if (!tool->property("HasInspectionParameters").toBool())
    {
        restoreDefaultParameters();
        applyParametersToROI(tool);
    }
    if (!tool->property("DefectDefined").toBool())
        m_dialog->writeConditionProperties(tool, -1);
}

void ovRibbon_VoidInspection::slotSetMTSelected(ovMTBase*)
{
    // The argument is ignored and the selection is read from the manager, which is why
    // slotSetProcessingImage() can pass nullptr just to refresh the tab.
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    bool groupsEnabled = true, settingsEnabled = true, changed = false;
    if (m_selected.isEmpty())
    {
        groupsEnabled = false;
        settingsEnabled = false;
        label_id->setText(QString());
    }
    else if (m_selected.size() == 1)
    {
        ovMTBase* tool = m_selected.first();
        const int usage = tool->usage();
        // Usage is a set of bits. A tool that is wholly mask or wholly void has no use for the
        // inspection parameters, so their groups go off while gb_mt can stay on.
        // MT_USAGE_MASK_SEGMENTED_VOID is left out of the test because such a tool is still
        // segmented with these parameters.
        if (usage & (MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID))
            groupsEnabled = false;
        // An alignment tool takes no part in the void settings, so gb_mt is switched off as well.
        if (usage & MT_USAGE_IMAGE_ALIGNMENT)
        {
            groupsEnabled = false;
            settingsEnabled = false;
        }
        label_id->setText(QString::number(tool->id()));
        showROIParameters(tool);
    }
    else
    {
        label_id->setText(QStringLiteral("..."));
        // With several tools selected, the parameters shown are those of the last one in the list.
        showROIParameters(m_selected.last());
    }
    const bool locked = templateLocked();
    // Selected tools that have no conditions yet get them here, unless the template is locked. The
    // flag lets the template be rewritten once after the loop instead of once per tool.
    if (!locked)
    {
        for (ovMTBase* tool : qAsConst(m_selected))
        {
            if (!tool->property("DefectDefined").toBool())
            {
                m_dialog->writeConditionProperties(tool, -1);
                changed = true;
            }
        }
    }
    // An open dialog is refreshed only now, after the loop above, so that it reads conditions that
    // have just been written.
    if (m_dialog->isVisible())
    {
        m_dialog->initFromSelection();
        m_dialog->slotUpdateDialog();
    }
    // The lock overrides whatever the selection would have allowed.
    if (locked)
    {
        groupsEnabled = false;
        changed = false;
    }
    setParameterGroupsEnabled(groupsEnabled);
    if (changed)
        rewriteTemplate();
    const ovImage* image = processingImage();
    // Three things must hold: the user may edit, something is selected, and it is not a single
    // alignment tool. Without administrator rights an ordinary image passes the first test, while
    // a template or no image at all fails it.
    gb_mt->setEnabled((isAdministrator() || (image && !image->isTemplate())) && !m_selected.isEmpty() &&
                      settingsEnabled);
    tb_restore->setEnabled(!locked);
}

void ovRibbon_VoidInspection::slotTemplateSelectionChanged()
{
    tb_settingsAlignment->setEnabled(isAdministrator());
    tb_createTemplate->setEnabled(isAdministrator());
    // Restoring follows the template lock, whereas the two buttons above depend on the
    // administrator right alone.
    tb_restore->setEnabled(!templateLocked());
}

void ovRibbon_VoidInspection::slotAdminPermissionChanges(USER_LEVEL)
{
    const bool admin = isAdministrator();
    tb_settingsAlignment->setEnabled(admin);
    tb_createTemplate->setEnabled(admin);
    const ovImage* image = processingImage();
    // Losing the right closes the parameter groups at once if a template or no image is shown.
    // Gaining it does not open them here; slotSetMTSelected() decides that from the selection.
    if (!admin && (!image || image->isTemplate()))
        setParameterGroupsEnabled(false);
    tb_restore->setEnabled(!templateLocked());
}

void ovRibbon_VoidInspection::slotAlignmentSettings()
{
    // The settings of a template are opened only for an administrator.
    if (templateLocked())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    ovCore_ImageManager::instance()->slotAlignmentSettings();
}

void ovRibbon_VoidInspection::slotSceneMouseMoved(ovSceneBase*, QGraphicsSceneMouseEvent* event)
{
    // Hovering does nothing while cb_voidLabel is checked, or while a mouse button is held, so a
    // drag does not make frames flicker.
    ovImage* image = processingImage();
    if (!event || cb_voidLabel->isChecked() || !image || !image->existingPixmapItem() ||
        event->buttons() != Qt::NoButton)
        return;
    // The frames are kept in the picture's coordinates, so the scene position has to be mapped
    // before it can be compared with them.
    const QPointF pos = image->existingPixmapItem()->mapFromScene(event->scenePos());
    m_lastMousePos = pos;
    for (ovMTBase* tool : image->measurementTools())
    {
        for (ovVoid* v : tool->voids())
        {
            QGraphicsRectItem* frame = v->rectItem();
            VAnnotationTextItem2* label = v->labelItem();
            if (!frame || !label)
                continue;
            if (frame->rect().contains(pos))
            {
                // A hidden frame belongs to no scene. Giving it the tool's parent item puts it
                // into that item's scene, without which show() would display nothing.
                frame->setParentItem(tool->parentItem());
                label->setParentItems(tool->parentItem());
                frame->show();
                label->setVisible(true);
            }
            else if (!v->isSelected() && frame->isVisible())
            {
                // Clearing the parent alone would leave the frame in the scene as a top-level
                // item, so it is taken out first. A selected void does not get here and keeps its
                // frame after the pointer has left.
                if (frame->scene())
                    frame->scene()->removeItem(frame);
                frame->setParentItem(nullptr);
                label->setParentItems(nullptr);
                frame->hide();
                label->setVisible(false);
            }
        }
    }
}

void ovRibbon_VoidInspection::slotSceneMouseReleased(ovSceneBase*, QGraphicsSceneMouseEvent* event)
{
    ovImage* image = processingImage();
    if (!event || event->button() != Qt::LeftButton || !image || !image->existingPixmapItem())
        return;
    const QPointF pos = image->existingPixmapItem()->mapFromScene(event->scenePos());
    m_lastMousePos = pos;
    const bool erasing = tb_eraseRegion->isChecked();
    bool marked = false;
    for (ovMTBase* tool : image->measurementTools())
    {
        // The tool's bounding rectangle is tested first, which spares the walk through the voids
        // of tools that were not clicked.
        if (!tool->pointsRectInParent().contains(pos))
            continue;
        for (ovVoid* v : tool->voids())
        {
            // The rectangle is widened by one pixel to the right and bottom so that tiny voids can
            // be hit: one starting at x = 10 with width 5 answers up to 16 instead of 15.
            if (!v->rect().adjusted(0, 0, 1, 1).contains(pos))
                continue;
            if (!erasing)
            {
                // Outside erase mode a click toggles the void, and the loop goes on, so
                // overlapping voids under the pointer are all toggled.
                v->setSelected(!v->isSelected());
                continue;
            }
            // The judgement leaves out every void whose rectangle holds a mark.
            tool->addVoidMark(pos);
            marked = true;
            // One mark per tool is enough, as it counts for all voids of that tool lying under it.
            // The outer loop continues, so an overlapping tool gets a mark of its own.
            break;
        }
    }
    // The marks take effect at the next judgement, so one inspection is started after all tools
    // have been visited.
    if (marked)
        slotInspect();
}

void ovRibbon_VoidInspection::slotRemoveVoidRegion()
{
    // The cursor is set on the main view and on the tab itself, so it shows the mode in both
    // places.
    const Qt::CursorShape shape = tb_eraseRegion->isChecked() ? Qt::CrossCursor : Qt::ArrowCursor;
    if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
        ovCore_DisplayFramework::instance()->mainView()->setCursor(shape);
    setCursor(shape);
}

cv::Mat ovRibbon_VoidInspection::histogramPreview(const QString& changedControl)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // An empty matrix means there is no preview; it is returned when the histogram is hidden or
    // when the selection is not exactly one tool.
    if (!manager->isActiveViewHistogramVisible())
        return cv::Mat();
    const QList<ovMTBase*> tools = manager->selectedMTs();
    if (tools.size() != 1)
        return cv::Mat();
    // The changed control decides about flattening. Turning spin_bgFlatting previews with it even
    // if the group is unchecked, gb_useBGFlatten follows its own check state, and the smoothing
    // and polarity controls preview without it. Any other name gives no preview.
    bool flatten = false;
    if (changedControl == QLatin1String("spin_bgFlatting"))
        flatten = true;
    else if (changedControl == QLatin1String("gb_useBGFlatten"))
        flatten = gb_useBGFlatten->isChecked();
    else if (changedControl != QLatin1String("spin_smoothSize") &&
             changedControl != QLatin1String("spin_smoothIteration") &&
             changedControl != QLatin1String("cb_defectIsWhite"))
        return cv::Mat();
    syncInspector();
    return inspector()->previewROI(tools.first(), flatten);
}

void ovRibbon_VoidInspection::slotPreviewFlattening()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (!processingImage() || tools.size() != 1)
        return;
    // Flattening follows the tool's stored property here, not the group box, and the returned
    // picture is dropped.
    syncInspector();
    (void)inspector()->previewROI(tools.first(), tools.first()->property("UseBGFlattening").toBool());
}

void ovRibbon_VoidInspection::slotUseImageAlignment()
{
    ovImage* image = processingImage();
    if (!image || !image->isTemplate())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Alignment settings the template already has are kept. The template information is updated in
    // either case, after the copy, so that it can take in settings just added.
    if (!manager->hasAlignmentSettings(image))
        manager->copyAlignmentSettings(image, nullptr);
    manager->updateTemplateInfo(image);
}

void ovRibbon_VoidInspection::slotSceneKeyPressEvent(ovSceneBase*, QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Escape)
    {
        if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
            ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
        setCursor(Qt::ArrowCursor);
    }
}

// --- mask tools

void ovRibbon_VoidInspection::setMaskUsage(int bit, QCheckBox* box)
{
    const bool on = box->isChecked();
    const int maskBits = MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID | MT_USAGE_MASK_SEGMENTED_VOID;
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    if (on)
    {
        // The three mask boxes exclude one another. Signals are blocked because unchecking a box
        // would otherwise run its own slot and change the usage a second time.
        blockParameterSignals(true);
        for (QCheckBox* other : {cb_setEntireAsVoidMask, cb_setEntireAsVoid, cb_setSegmentAsVoid})
            if (other != box)
                other->setChecked(false);
        blockParameterSignals(false);
    }
    for (ovMTBase* tool : qAsConst(m_selected))
    {
        int usage = tool->usage();
        // Switching on replaces any other mask bit and keeps the rest: a tool with
        // MT_USAGE_MASK_VOID that becomes MT_USAGE_MASK_NO_VOID loses the first bit and gains the
        // second. Switching off removes only this box's bit, and a tool left with no usage falls
        // back to MT_USAGE_VOID_INSPECTION.
        usage = on ? ((usage & ~maskBits) | bit) : (usage & ~bit);
        tool->setUsage(usage == 0 ? MT_USAGE_VOID_INSPECTION : usage);
    }
    ovCore_ImageManager::instance()->updateActiveScene();
}

void ovRibbon_VoidInspection::slotSetAsMaskTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_NO_VOID, cb_setEntireAsVoidMask);
    // While the whole tool is a mask its parameters have no effect, so the groups are open only
    // when the box is unchecked.
    setParameterGroupsEnabled(!cb_setEntireAsVoidMask->isChecked());
    rewriteTemplate();
    slotInspect();
}

void ovRibbon_VoidInspection::slotSetEntireAsVoidTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_VOID, cb_setEntireAsVoid);
    setParameterGroupsEnabled(!cb_setEntireAsVoid->isChecked());
    rewriteTemplate();
    slotInspect();
}

void ovRibbon_VoidInspection::slotSetSegmentedAsVoidTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_SEGMENTED_VOID, cb_setSegmentAsVoid);
    // Segmentation still uses the parameters, so the groups stay open whether the box is on or
    // off.
    setParameterGroupsEnabled(true);
    slotInspect();
    rewriteTemplate();
}

// --- the condition dialog

void ovRibbon_VoidInspection::slotSetDefectSettings()
{
    // A dialog that is already open is only brought to the front; the selection checks and the
    // initialisation below are for opening it.
    if (m_dialog->isVisible())
    {
        if (!m_dialog->isActiveWindow())
            m_dialog->activateWindow();
    }
    else
    {
        const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
        if (selected.isEmpty())
        {
            QMessageBox::warning(nullptr, tr("No Selected MTs"), tr("Please select MT."));
            return;
        }
        // The dialog edits the selected tools together, which needs the same number of conditions
        // in each. Tools with 2 and 2 open it, tools with 2 and 3 get the message.
        const int count = selected.first()->defectConditions().size();
        for (ovMTBase* tool : selected)
        {
            if (tool->defectConditions().size() != count)
            {
                QMessageBox::warning(this, tr("Too much selection"), tr("Please select 1 MT."));
                return;
            }
        }
        m_dialog->initFromSelection();
        m_dialog->slotUpdateDialog();
        m_dialog->show();
    }
    // The lock is read again on both paths, since it may have changed while the dialog stayed
    // open.
    m_dialog->slotUpdateLock();
    const QRect frame = window()->geometry();
    QPoint at(frame.x() + frame.width() / 2, frame.y() + frame.height() / 4);
    // Beside the main window's middle, but never past the screen's edge: on a narrow screen the
    // dialog moves left and up until all of it can be seen.
    if (const QScreen* screen = window()->screen())
    {
        const QRect room = screen->availableGeometry();
        const QSize size = m_dialog->frameGeometry().size();
        // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919 a
        // dialog 700 wide that would start at 1400 is moved to 1920 - 700 = 1220. The outer qMax()
        // wins for a dialog wider than the screen, so its left edge stays visible.
        at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - size.width())));
        at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - size.height())));
    }
    m_dialog->move(at);
}

void ovRibbon_VoidInspection::slotVoidEditing()
{
    // The editor is created at first use and then kept, so its signals are connected only once. It
    // has no parent widget and is therefore a window of its own.
    if (!m_voidEditor)
    {
        m_voidEditor = new ovVoidEditor();
        connect(m_voidEditor, &ovVoidEditor::sigFinishVoidEditing, this,
                &ovRibbon_VoidInspection::slotFinishVoidEditing);
        connect(this, &ovRibbon_VoidInspection::sigClearDefects, m_voidEditor, &ovVoidEditor::slotClearDefect);
    }
    // The image is handed over at each opening because the editor outlives a change of image.
    m_voidEditor->setProcessingImage(ovCore_ImageManager::instance()->processingImage());
    m_voidEditor->showEditor();
}

void ovRibbon_VoidInspection::slotFinishVoidEditing(cv::Mat& mask)
{
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    // An empty mask is ignored, so the existing voids stay as they are.
    if (!image || mask.empty())
        return;
    syncInspector();
    // The image is handed to the inspector only if it holds a different one, as in
    // startInspection().
    if (inspector()->processingImage() != image)
        inspector()->setProcessingImage(image);
    inspector()->reinspectWithEditedVoidMask(mask);
}

void ovRibbon_VoidInspection::slotDockVisibleChanged(ovDockBase* dock, bool visible)
{
    if (!dock || dock->objectName() != QLatin1String("VoidPlotting"))
        return;
    // The button only mirrors the dock here. Without the blocker, setChecked() would send its
    // signals as if the user had pressed it.
    const QSignalBlocker blocker(tb_statistics);
    tb_statistics->setChecked(visible);
}
