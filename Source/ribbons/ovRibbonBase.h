#pragma once

#include <QList>
#include <QWidget>

class ovImage;
class ovMTBase;
class ovSceneBase;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

// The common base of every ribbon tab and of the tool property bar. Once constructed it
// already follows the image manager: each change of the processing image, of the tools, of
// the selection, of templates and each scene mouse or key event reaches one of the virtual
// slots below, whose base versions do nothing, so a tab overrides only what it cares about.
// The ribbon container calls restoreSettings() at start-up and saveSettings() at close.
class ovRibbonBase : public QWidget
{
    Q_OBJECT
public:
    explicit ovRibbonBase(QWidget* parent = nullptr);
    ~ovRibbonBase() override;

    virtual void saveSettings() {}
    virtual void restoreSettings() {}
    // Runs the tab's inspection on the current image, as its Inspect button does; false for a tab
    // that has no inspection.
    virtual bool inspectCurrentImage() { return false; }

    // The image the manager processes now, as last announced; null when it was removed.
    ovImage* processingImage() const { return m_processingImage; }

public slots:
    // Overrides call these base versions first, so processingImage() stays current.
    virtual void slotSetProcessingImage(ovImage* image);
    virtual void slotRemoveVImage(ovImage* image);
    virtual void slotAddMeasurementTools(QList<ovMTBase*> tools) {}
    virtual void slotAddMeasurementTool(ovMTBase* tool) {}
    virtual void slotRemoveMeasurementTool(ovMTBase* tool) {}
    virtual void slotRemoveMeasurementTools(QList<ovMTBase*> tools) {}
    virtual void slotSetMTSelected(ovMTBase* tool) {}
    virtual void slotSceneMousePressed(ovSceneBase* scene, QGraphicsSceneMouseEvent* event) {}
    virtual void slotSceneMouseMoved(ovSceneBase* scene, QGraphicsSceneMouseEvent* event) {}
    virtual void slotSceneMouseReleased(ovSceneBase* scene, QGraphicsSceneMouseEvent* event) {}
    virtual void slotSceneKeyPressEvent(ovSceneBase* scene, QKeyEvent* event) {}
    virtual void slotTemplateApplied() {}
    virtual void slotTemplateSelectionChanged() {}

private:
    ovImage* m_processingImage = nullptr;
};
