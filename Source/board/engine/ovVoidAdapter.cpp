/*
 * Hands void-inspection requests to the ribbon registered through setRibbon. The forwarders fetch
 * it from target() right before use, and a null result ends the request with false and a log line.
 * clearDefectLayer goes around the ribbon to the main view's scene, and the slot turns a signal
 * from an ROI into an inspectROI call.
 */
#include "board/engine/ovVoidAdapter.h"

#include "base/ovLog.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneProcessingBase.h"

ovInspectionVoid* ovInspectionVoid::instance()
{
    // Built at the first call. Being on the heap, it is not destroyed along with the static
    // objects at program exit.
    static ovInspectionVoid* adapter = new ovInspectionVoid;
    return adapter;
}

bool ovInspectionVoid::setRibbon(QObject* ribbon)
{
    if (!ribbon)
    {
        m_ribbonObject.clear();
        m_ribbon = nullptr;
        return true;
    }
    // The target interface is no QObject, so this casts across to the ribbon's other base class.
    // After a refusal the ribbon registered earlier stays connected.
    auto* target = dynamic_cast<ovVoidInspectionTarget*>(ribbon);
    if (!target)
        return false;
    // Both members refer to the same object and must change together: the QPointer notices its
    // destruction, the plain pointer carries the calls.
    m_ribbonObject = ribbon;
    m_ribbon = target;
    return true;
}

bool ovInspectionVoid::hasRibbon() const
{
    // m_ribbon keeps its old address after the ribbon is destroyed; only the QPointer turns null.
    return m_ribbon && !m_ribbonObject.isNull();
}

ovVoidInspectionTarget* ovInspectionVoid::target(const char* request) const
{
    // The ribbon introduces itself when it is built; a request before that (or after it is
    // gone) must not reach a dangling ribbon.
    if (hasRibbon())
        return m_ribbon;
    ovLog::log(QStringLiteral("Void inspection is not available (%1): the void inspection tab is not loaded.")
                   .arg(QLatin1String(request)),
               2);
    return nullptr;
}

namespace {
bool refuseMissing(const char* request)
{
    ovLog::log(QStringLiteral("Void inspection (%1): no robot or ROI was given.").arg(QLatin1String(request)), 2);
    return false;
}
} // namespace

bool ovInspectionVoid::writeVoidParameters(QObject* roi)
{
    // Tested before the ribbon, so when both are missing the log names the missing robot or ROI.
    if (!roi)
        return refuseMissing("parameters");
    ovVoidInspectionTarget* ribbon = target("parameters");
    if (!ribbon)
        return false;
    ribbon->applyParametersToROI(roi);
    return true;
}

bool ovInspectionVoid::applyLayerColors(int option)
{
    ovVoidInspectionTarget* ribbon = target("layer colours");
    if (!ribbon)
        return false;
    ribbon->applyLayerColorsToImage(option);
    return true;
}

bool ovInspectionVoid::updateDefectLayer()
{
    ovVoidInspectionTarget* ribbon = target("defect layer");
    if (!ribbon)
        return false;
    ribbon->updateDefectLayer();
    return true;
}

bool ovInspectionVoid::inspectROI(QObject* roi, bool insidePins)
{
    if (!roi)
        return refuseMissing("inspection");
    ovVoidInspectionTarget* ribbon = target("inspection");
    if (!ribbon)
        return false;
    ribbon->inspectROI(roi, insidePins);
    // True means the request was handed over; the ribbon's method returns nothing, so it tells
    // nothing about the verdict.
    return true;
}

bool ovInspectionVoid::inspectAllROIs(const QList<QObject*>& rois, int option)
{
    ovVoidInspectionTarget* ribbon = target("inspection");
    if (!ribbon)
        return false;
    // A robot deleted while its pointer waited in the list is left out rather than handed on.
    QList<QObject*> present;
    for (QObject* roi : rois)
        if (roi)
            present << roi;
    // The list is forwarded even when no entry is left, and the result is still true.
    ribbon->inspectAllROIs(present, option);
    return true;
}

bool ovInspectionVoid::clearVoidResults()
{
    ovVoidInspectionTarget* ribbon = target("clear results");
    if (!ribbon)
        return false;
    ribbon->clearVoidResults();
    return true;
}

bool ovInspectionVoid::refreshDisplayedImage()
{
    ovVoidInspectionTarget* ribbon = target("refresh");
    if (!ribbon)
        return false;
    ribbon->refreshDisplayedImage();
    return true;
}

bool ovInspectionVoid::clearDefectLayer()
{
    // Asking for the framework would build one; without it there is no layer to clear.
    if (!ovCore_DisplayFramework::exists())
        return false;
    auto* scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene());
    // The cast also gives null when the main view shows a scene of another class.
    if (!scene)
        return false;
    scene->slotClearDefectLayer();
    return true;
}

void ovInspectionVoid::slotProcessVoidInspection()
{
    // sender() is set only while a signal is being delivered, so a plain call of this slot does
    // nothing.
    QObject* roi = sender();
    if (!roi)
        return;
    // A sender without this property yields an invalid QVariant, which reads as false.
    inspectROI(roi, roi->property("IsInspectVoidsInsidePins").toBool());
}
