/*
 * Ties a ribbon tab to the one image manager: the constructor makes the connections, and the
 * manager's signals then arrive in virtual slots that a derived tab may override. The only state
 * kept is the pointer to the image being processed. It starts null and the constructor does not
 * ask the manager for it, so it stays null until an image is next announced.
 */
#include "ribbons/ovRibbonBase.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "views/ovSceneBase.h"

ovRibbonBase::ovRibbonBase(QWidget* parent) : QWidget(parent)
{
    // The slots are virtual, so these connections reach a derived tab's overrides once the
    // derived object is complete.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovRibbonBase::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovRibbonBase::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTools, this, &ovRibbonBase::slotAddMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTool, this, &ovRibbonBase::slotAddMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigMTSelected, this, &ovRibbonBase::slotSetMTSelected);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTool, this, &ovRibbonBase::slotRemoveMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTools, this, &ovRibbonBase::slotRemoveMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigTemplateApplied, this, &ovRibbonBase::slotTemplateApplied);
    connect(manager, &ovCore_ImageManager::sigTemplateSelectionChanged, this,
            &ovRibbonBase::slotTemplateSelectionChanged);
    connect(manager, &ovCore_ImageManager::sigSceneMousePressed, this, &ovRibbonBase::slotSceneMousePressed);
    connect(manager, &ovCore_ImageManager::sigSceneMouseMoved, this, &ovRibbonBase::slotSceneMouseMoved);
    connect(manager, &ovCore_ImageManager::sigSceneMouseReleased, this, &ovRibbonBase::slotSceneMouseReleased);
    connect(manager, &ovCore_ImageManager::sigSceneKeyPressEvent, this, &ovRibbonBase::slotSceneKeyPressEvent);
}

ovRibbonBase::~ovRibbonBase() = default;

// Keeps a bare pointer without taking ownership; slotRemoveVImage() is what clears it again.
void ovRibbonBase::slotSetProcessingImage(ovImage* image)
{
    m_processingImage = image;
}

void ovRibbonBase::slotRemoveVImage(ovImage* image)
{
    // The removed image need not be the one being processed, so the pointer is dropped only on a
    // match; otherwise it would be left dangling or lost for no reason.
    if (image == m_processingImage)
        m_processingImage = nullptr;
}
