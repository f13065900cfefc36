// The VOID INSPECTION tab's inspection: Inspect with progress and cancel on a worker, the
// hand-off of board inspection for single ROIs, and Clear.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneProcessingBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

using namespace ovVoidTabHelpers;

// --- inspecting

QList<ovMTBase*> ovRibbon_VoidInspection::toolsToInspect() const
{
    // Overlay items are left out, and the image's own order of tools is kept. Without an image the
    // list is empty.
    QList<ovMTBase*> tools;
    if (ovImage* image = processingImage())
        for (ovMTBase* tool : image->measurementTools())
            if (!tool->isOverlayItem())
                tools << tool;
    return tools;
}

bool ovRibbon_VoidInspection::inspectCurrentImage()
{
    if (!processingImage())
        return false;
    // Waiting means that the run has been measured and written back when this returns. The result
    // true says only that there was an image, not that the inspection succeeded.
    startInspection(true);
    return true;
}

void ovRibbon_VoidInspection::inspectImageAside(ovImage* image, std::function<void(bool)> done)
{
    // The image may be deleted while this request waits for another run, so it is held by a
    // pointer that turns null.
    const QPointer<ovImage> target = image;
    if (m_run)
    {
        // After the inspection running now, from the event loop once it has been written back.
        auto after = std::make_shared<QMetaObject::Connection>();
        *after = connect(this, &ovRibbon_VoidInspection::sigInspectionFinished, this, [this, after, target, done] {
            // The connection is kept in shared storage so that the lambda can cut it itself and
            // fire once. The signal arrives in the middle of finishInspection(), hence the detour
            // through the event loop before a new run begins.
            disconnect(*after);
            QTimer::singleShot(0, this, [this, target, done] { inspectImageAside(target.data(), done); });
        });
        return;
    }
    // After a wait the user may have closed the image or moved to another one. The caller is still
    // answered, with false.
    if (!target || processingImage() != target.data())
    {
        ovLog::log(tr("[Void] The voids of %1 were not inspected: the image was closed or another one shown.")
                       .arg(target ? target->name() : QString()),
                   2);
        return done(false);
    }
    // startInspection() can finish before it returns, for instance when there are no tools, and
    // m_run is then just as empty as after a refusal. This flag tells the two cases apart, so that
    // done is not called twice.
    auto told = std::make_shared<bool>(false);
    auto finished = std::make_shared<QMetaObject::Connection>();
    // Told once the binary result picture the run wrote beside the window is in place too.
    *finished =
        connect(this, &ovRibbon_VoidInspection::sigInspectionFinished, this, [finished, told, done](bool completed) {
            disconnect(*finished);
            *told = true;
            inspector()->whenResultWritten([done, completed] { done(completed); });
        });
    // The flag suppresses the progress dialog. It is needed only during the call, because
    // startInspection() reads it before returning.
    m_quietRun = true;
    startInspection(false);
    m_quietRun = false;
    // Refused before it began (pixels no void is found in, a filter range that cannot be).
    if (!*told && !m_run)
    {
        // No signal will come for a refused start. If the connection stayed, the end of some later
        // inspection would call this done.
        disconnect(*finished);
        done(false);
    }
}

void ovRibbon_VoidInspection::slotInspect()
{
    startInspection(false);
}

void ovRibbon_VoidInspection::slotCancelInspection()
{
    // This only asks the run to stop; finishInspection() still releases it and reports the end.
    if (m_run)
        ovVoidInspector::cancelRun(*m_run);
}

void ovRibbon_VoidInspection::startInspection(bool wait)
{
    ovImage* image = processingImage();
    if (!image)
        return;
    if (image->holdsUndrawnPixels())
    {
        // Voids are found in 8- and 16-bit grey; held pixels give none.
        ovLog::log(
            tr("[Void] %1 is not inspected: voids are found in 8- and 16-bit grey and 8-bit colour pictures (%2).")
                .arg(image->name(), image->heldNote()),
            2);
        return;
    }
    if (m_run)
    {
        // A change made while the ROIs are measured is inspected right after.
        m_inspectAgain = true;
        if (!wait)
            return;
        // m_run has room for one run only. A waiting caller needs results for the present
        // parameters, so the old run is brought to its end and written back before the new one
        // begins.
        m_watcher.waitForFinished();
        finishInspection();
    }
    // The box is unchecked silently, so that its own slot does not run in the middle of the start.
    cb_voidLabel->blockSignals(true);
    cb_voidLabel->setChecked(false);
    cb_voidLabel->blockSignals(false);
    // Only the Inspect button ends erase mode. The inspection that slotSceneMouseReleased() starts
    // after a mark has another sender, so the user can go on erasing.
    if (sender() == tb_inspect)
        endEraseMode();
    if (!isVoidFilterRangeValid())
    {
        QMessageBox::warning(nullptr, tr("Invalid Input value"),
                             tr("Check Input value. Minimum value can't be higher than Maximum value."));
        // With a minimum of 100 and a maximum of 50, the maximum is set to 100, which makes the
        // range valid for the next attempt. This attempt ends without a run.
        cb_maxSize->setEditText(generalNumber(cb_minSize->currentText().toDouble()));
        return;
    }
    syncInspector();
    if (inspector()->processingImage() != image)
        inspector()->setProcessingImage(image);
    const QList<ovMTBase*> tools = toolsToInspect();
    // The old verdict is reset before measuring, so an earlier defect does not stand while the new
    // run is under way.
    image->setVoidInspected(true);
    image->setVoidDefective(false);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_runStarted = QDateTime::currentMSecsSinceEpoch();
    m_run = tools.isEmpty() ? nullptr : inspector()->beginRun(tools, true);
    // Having nothing to measure counts as a completed inspection: the same signals go out, so
    // listeners are not left waiting.
    if (!m_run)
    {
        manager->emitImageStatusChanged(image);
        manager->emitImageInspected(image);
        emit sigInspectionFinished(true);
        return;
    }
    if (wait)
    {
        // A waiting caller has the ROIs measured on its own thread, without a worker or a progress
        // dialog.
        ovVoidInspector::measureRun(*m_run);
        finishInspection();
        return;
    }
    // The worker holds its own share of the run, which therefore stays alive until measuring ends,
    // even if m_run is released earlier.
    std::shared_ptr<ovVoidInspector::Run> run = m_run;
    m_watcher.setFuture(ovExecutor::instance()->shared()->run([run] { ovVoidInspector::measureRun(*run); }));
    if (isVisible() && !m_quietRun)
    {
        m_progress =
            new QProgressDialog(tr("Inspecting voids..."), tr("Cancel"), 0, ovVoidInspector::runSize(*m_run), window());
        // The dialog appears only if the run is expected to last longer than 400 ms. Auto close
        // and reset are off so that it does not vanish at the last ROI, before the results are
        // written back; finishInspection() removes it.
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(400);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        connect(m_progress, &QProgressDialog::canceled, this, &ovRibbon_VoidInspection::slotCancelInspection);
        m_progressTimer->start();
    }
}

void ovRibbon_VoidInspection::finishInspection()
{
    // A second call for the same run finds m_run empty and does nothing.
    if (!m_run)
        return;
    ovWorkPool::takenBack(m_watcher.future());
    // The run is moved out of m_run before any signal is sent, so that a listener already sees the
    // tab as idle.
    std::shared_ptr<ovVoidInspector::Run> run = std::move(m_run);
    m_run.reset();
    m_progressTimer->stop();
    if (m_progress)
    {
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    ovImage* image = processingImage();
    const bool completed = inspector()->completeRun(*run, false, ovVoidInspector::ResultWrite::Aside);
    if (completed && image)
    {
        // The time counts from startInspection(), so it includes writing the results back and not
        // just the measuring.
        ovLog::log(tr("Void Inspection time: %1 ms").arg(QDateTime::currentMSecsSinceEpoch() - m_runStarted), 0);
        image->setProperty("Time_InspectionFinished",
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        refreshDisplayedImage();
        ovCore_ImageManager::instance()->emitImageInspected(image);
    }
    else if (ovVoidInspector::isCancelled(*run))
    {
        ovLog::log(tr("Void inspection cancelled: the ROIs were left without results."), 1);
    }
    // The signal is sent for cancelled runs too, with false; inspectImageAside() relies on that to
    // answer its caller.
    emit sigInspectionFinished(completed);
    // The request to inspect again is used up either way, but it is followed only after a
    // completed run. Otherwise Cancel would start the next inspection at once.
    if (m_inspectAgain)
    {
        m_inspectAgain = false;
        if (completed)
            QTimer::singleShot(0, this, &ovRibbon_VoidInspection::slotInspect);
    }
}

void ovRibbon_VoidInspection::slotApplyAndInspect()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> templates = manager->selectedTemplates();
    // Exactly one template must be selected, since with several it would be unclear which to
    // apply.
    if (templates.size() != 1 || !processingImage())
        return;
    QElapsedTimer timer;
    timer.start();
    // The template is applied first so that the inspection works on the tools and settings it
    // brings.
    manager->applyTemplate(templates.first()->name());
    ovLog::log(QStringLiteral("ZuruvazizoZer applyTemplate:: %1 ms").arg(timer.elapsed()), 0);
    timer.restart();
    slotInspect();
    ovLog::log(QStringLiteral("ZuruvazizoZer inspection:: %1 ms").arg(timer.elapsed()), 0);
}

// --- the hand-off: single ROIs and clearing

void ovRibbon_VoidInspection::inspectROI(QObject* roi, bool insidePins)
{
    // Single ROIs go straight to the inspector: m_run, the progress dialog and
    // sigInspectionFinished are not involved.
    syncInspector();
    inspector()->inspectROI(roi, insidePins);
}

void ovRibbon_VoidInspection::inspectAllROIs(const QList<QObject*>& rois, int option)
{
    syncInspector();
    inspector()->inspectAllROIs(rois, option);
}

void ovRibbon_VoidInspection::clearVoidResults()
{
    inspector()->clearVoidResults();
}

void ovRibbon_VoidInspection::slotClear()
{
    slotClear(nullptr, false);
}

void ovRibbon_VoidInspection::slotClear(ovSceneProcessingBase* bas)
{
    slotClear(bas, false);
}

void ovRibbon_VoidInspection::slotClear(ovSceneProcessingBase* bas, bool fromPCB)
{
    // A press on a button of the tab is told apart from a call by code or by a scene, because only
    // the former may wipe the results stored in the image.
    const bool fromWidget = sender() && sender()->isWidgetType();
    endEraseMode();
    // A run still measuring is cancelled and taken back first; otherwise its results could be
    // written after the clearing and reappear.
    if (m_run)
    {
        ovVoidInspector::cancelRun(*m_run);
        m_watcher.waitForFinished();
        finishInspection();
    }
    ovSceneProcessingBase* scene = bas;
    ovImage* image = processingImage();
    if (!scene && ovCore_DisplayFramework::exists())
        scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene());
    // A scene passed in brings its own image, which takes precedence over the processing image
    // even if it is null.
    if (bas)
        image = bas->image();
    if (scene)
        scene->slotClearDefectLayer();
    if (!image)
        return;
    // Calls from elsewhere clear just the drawn defect layer above; the flags, voids and tools of
    // the image stay.
    if (fromWidget || fromPCB)
    {
        image->setVoidInspected(false);
        image->setVoidDefective(false);
        // A tool deleted with its parent must not be visited again.
        QList<QPointer<ovMTBase>> tools;
        for (ovMTBase* tool : image->measurementTools())
            tools << tool;
        for (const QPointer<ovMTBase>& tool : qAsConst(tools))
        {
            if (!tool)
                continue;
            tool->resetVoidResults(m_nonDefectColour);
            const QVariant usage(QStringLiteral("VoidAnnotations"));
            // Only annotations marked as belonging to voids are hidden, so the user's own remain
            // visible.
            for (ovTextItem_Annotation* annotation : tool->annotations())
                if (annotation->property("Usage") == usage)
                    annotation->setVisible(false);
            tool->setProperty("AdditionalShowInfo", QString());
            tool->setProperty("IsDefect", false);
            // For an image of this kind the tools go too, which changes the image's own list and
            // is why the loop runs over a copy.
            if (image->kind() == ovImage::KindImage)
                ovCore_ImageManager::instance()->deleteMeasurementTool(tool);
        }
    }
    // The selection is read again because deleted tools must not remain in it.
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    emit image->sigDefectAreaChanged();
    // A void editor that has been opened is connected to this signal and clears its defects as
    // well.
    emit sigClearDefects();
}
