// The hand-off from the robots' parameter panels to the void-inspection ribbon: one
// process-wide adapter that forwards each request to the ribbon once the ribbon has
// introduced itself.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// What the void-inspection ribbon offers to the rest of the program. The ribbon tab derives
// from it (next to its QObject base) and hands itself to ovInspectionVoid::setRibbon when it
// is built.
class ovVoidInspectionTarget
{
public:
    virtual ~ovVoidInspectionTarget() = default;
    // Writes the ribbon's current void parameters onto a robot or ROI as dynamic properties
    // ("HasInspectionParameters" among them).
    virtual void applyParametersToROI(QObject* roi) = 0;
    // Writes the defect and non-defect layer colours onto the processing image.
    virtual void applyLayerColorsToImage(int option) = 0;
    virtual void inspectROI(QObject* roi, bool insidePins) = 0;
    virtual void inspectAllROIs(const QList<QObject*>& rois, int option) = 0;
    virtual void clearVoidResults() = 0;
    virtual void refreshDisplayedImage() = 0;
    virtual void updateDefectLayer() = 0;
};

class ovInspectionVoid : public QObject
{
    Q_OBJECT
public:
    static ovInspectionVoid* instance();

    // The ribbon object must implement ovVoidInspectionTarget; anything else is refused
    // (false). Passing nullptr disconnects. The adapter forgets a ribbon that is destroyed.
    bool setRibbon(QObject* ribbon);
    bool hasRibbon() const;

    // Each forwarder returns false, with a line in the log, when no ribbon is connected or
    // the object to work on is missing; nothing is forwarded then.
    bool writeVoidParameters(QObject* roi);
    bool applyLayerColors(int option);
    bool updateDefectLayer();
    bool inspectROI(QObject* roi, bool insidePins);
    bool inspectAllROIs(const QList<QObject*>& rois, int option);
    bool clearVoidResults();
    bool refreshDisplayedImage();
    // Clears the defect layer of the main view's processing scene; needs no ribbon. False
    // when no processing scene is shown in the main view.
    bool clearDefectLayer();

public slots:
    // Inspects the sender as an ROI, inside its pins when the sender's
    // "IsInspectVoidsInsidePins" property is true.
    void slotProcessVoidInspection();

private:
    ovInspectionVoid() = default;
    ovVoidInspectionTarget* target(const char* request) const;

    QPointer<QObject> m_ribbonObject;
    ovVoidInspectionTarget* m_ribbon = nullptr;
};
