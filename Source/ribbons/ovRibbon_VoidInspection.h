// The VOID INSPECTION tab: the void parameters of the selected ROIs (smoothing, background
// flattening, threshold, contour indent, void size filter, black boundary), Inspect with
// progress and cancel, Clear, the defect layer's colours, the void definition dialog, and the
// export of the void results. Every ROI carries its own parameters; the tab writes its controls
// onto the selected ROIs after each edit and onto each new ROI, and the inspection reads them
// from the ROIs alone.
//
// The tab introduces itself to the void hand-off of board inspection (ovInspectionVoid) and
// drives the process-wide void inspector. Templates are changed only while an administrator is
// logged in.
#pragma once

#include "board/engine/ovVoidAdapter.h"
#include "mtbase/ovHeldTools.h"
#include "ribbons/ovRibbonBase.h"
#include "void/ovVoidParameters.h"

#include <QColor>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

#include "base/ovUserLevel.h"
#include "void/ovVoidInspector.h"

class ovDockBase;
class ovVoidEditor;
class ovImage;
class ovMTBase;
class ovSceneProcessingBase;
class ovvDialog_VoidDefinition;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressDialog;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QVBoxLayout;

class ovRibbon_VoidInspection : public ovRibbonBase, public ovVoidInspectionTarget
{
    Q_OBJECT
public:
    explicit ovRibbon_VoidInspection(QWidget* parent = nullptr);
    ~ovRibbon_VoidInspection() override;

    // The remembered panel ("REM_Defect_..." keys), read at start-up and written at close.
    void loadRememberedSettings();
    void saveRememberedSettings();
    void restoreSettings() override { loadRememberedSettings(); }
    void saveSettings() override { saveRememberedSettings(); }

    // Inspects every ROI of the processing image and waits for the result (the command line's
    // "-t"): true when the tab had an image to inspect.
    bool inspectCurrentImage() override;
    // Inspects every ROI of the image, which must be the processing image, on a worker with the
    // window free (after an inspection running now, if any) and without a progress box; `done`
    // follows on the window's thread with true once its voids are written, false when they were
    // not (nothing to inspect with, the image changed or closed, the inspection stopped).
    void inspectImageAside(ovImage* image, std::function<void(bool completed)> done);
    // True while an inspection started by Inspect is measuring.
    bool isInspecting() const { return static_cast<bool>(m_run); }

    // --- the hand-off of board inspection
    void applyParametersToROI(QObject* roi) override;
    void applyLayerColorsToImage(int option = 0) override;
    void inspectROI(QObject* roi, bool insidePins) override;
    void inspectAllROIs(const QList<QObject*>& rois, int option) override;
    void clearVoidResults() override;
    void refreshDisplayedImage() override;
    void updateDefectLayer() override;

    // --- the panel
    void showROIParameters(ovMTBase* tool);
    void setDefectColor(const QColor& colour);
    void setNonDefectColor(const QColor& colour);
    QColor defectColor() const { return m_defectColour; }
    QColor nonDefectColor() const { return m_nonDefectColour; }
    void blockParameterSignals(bool block);
    void restoreDefaultParameters();
    // The edit step: checks, writes the panel onto every selected ROI, rewrites a template,
    // and inspects when asked. False (logged) when nothing was written.
    bool applyParametersToSelectedROIs(bool inspectAfter);
    bool isVoidFilterRangeValid() const;
    void refreshVoidFilterBoxes();
    void loadLayerColorsFromImage(QObject* image);
    double pixelAreaToCalibrated(double pixels) const;
    // The panel's values as written onto ROIs.
    ovVoidSettings currentSettings() const;
    QString heldFilterMin() const { return m_filterMin; }
    QString heldFilterMax() const { return m_filterMax; }
    // The black boundary as ROIs get it: the box shows, takes and chooses whole pixels (its unit
    // label says "px"), so its number goes onto ROIs as it is, in base 10; "--" stays.
    QString blackBoundaryPixelText() const;
    // A calibrated template whose void-filter bounds were never converted (an older file) gets
    // them in square pixels once; its filter-size flag records it and its file is rewritten.
    void convertTemplateVoidFilters(ovImage* templ);
    // Colours closer than this (squared RGB distance) cannot tell voids from the rest.
    static bool coloursTooClose(const QColor& a, const QColor& b);
    // Keeps the decimal digits and, where fractions are allowed, the first point of a typed
    // number ("-" and "--" stay).
    static QString filterTypedNumber(const QString& text, bool fractions = true);

    ovvDialog_VoidDefinition* definitionDialog() const { return m_dialog.get(); }
    QAction* exportAction(const QString& objectName) const;

    // The file an export writes, chosen by the caller (tests give one instead of the dialog).
    void setExportFileChooser(
        std::function<QString(const QString& caption, const QString& start, const QString& filter)> chooser);

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* gb_mt = nullptr;
    QLabel* label_id = nullptr;
    QCheckBox* cb_setEntireAsVoidMask = nullptr;
    QCheckBox* cb_setEntireAsVoid = nullptr;
    QCheckBox* cb_setSegmentAsVoid = nullptr;
    QGroupBox* gb_smooth = nullptr;
    QSpinBox* spin_smoothSize = nullptr;
    QSpinBox* spin_smoothIteration = nullptr;
    QCheckBox* cb_defectIsWhite = nullptr;
    QGroupBox* gb_useBGFlatten = nullptr;
    QComboBox* cb_algorithm = nullptr;
    QSpinBox* spin_bgFlatting = nullptr;
    QSpinBox* spin_bgFlattingFrom = nullptr;
    QSpinBox* spin_bgFlattingTo = nullptr;
    QGroupBox* gb_useGlobalThresholding = nullptr;
    QRadioButton* rb_fixedThreshold = nullptr;
    QSpinBox* spin_thLower = nullptr;
    QRadioButton* rb_autoThreshold = nullptr;
    QDoubleSpinBox* spin_thresholdOffset = nullptr;
    QGroupBox* gb_useContourIndent = nullptr;
    QSpinBox* spin_indentThickness = nullptr;
    QCheckBox* cb_autoContourIndent = nullptr;
    QGroupBox* gb_useDefectFilter = nullptr;
    QComboBox* cb_maxSize = nullptr;
    QComboBox* cb_minSize = nullptr;
    QLabel* lb_maxSize_2 = nullptr;
    QLabel* lb_minSize_2 = nullptr;
    QGroupBox* gb_verifyROI = nullptr;
    QDoubleSpinBox* spin_meanMin = nullptr;
    QDoubleSpinBox* spin_meanMax = nullptr;
    QGroupBox* gb_useBlackBoundary = nullptr;
    QComboBox* cb_blackBoundary = nullptr;
    QToolButton* tb_inspect = nullptr;
    QToolButton* tb_batch = nullptr;
    QToolButton* tb_clear = nullptr;
    QToolButton* tb_editor = nullptr;
    QToolButton* tb_eraseRegion = nullptr;
    QToolButton* tb_defectColor = nullptr;
    QSpinBox* spin_defectAlpha = nullptr;
    QToolButton* tb_nondefectColor = nullptr;
    QSpinBox* spin_nondefectAlpha = nullptr;
    QCheckBox* cb_infoSum = nullptr;
    QCheckBox* cb_voidLabel = nullptr;
    QCheckBox* cb_defectLayerShowEdge = nullptr;
    QToolButton* tb_statistics = nullptr;
    QToolButton* tb_defectSettings = nullptr;
    QToolButton* tb_createTemplate = nullptr;
    QToolButton* tb_restore = nullptr;
    QToolButton* tb_settingsAlignment = nullptr;
    QToolButton* tb_exportExcel = nullptr;

signals:
    void sigChangeTmplDir(QString folder);
    void sigClearDefects();
    // An inspection started by Inspect has ended: completed, or cancelled / abandoned.
    void sigInspectionFinished(bool completed);

public slots:
    // Keeps the statistics button in step with the void statistics dock.
    void slotDockVisibleChanged(ovDockBase* dock, bool visible);
    void slotInspect();
    void slotApplyAndInspect();
    void slotClear(ovSceneProcessingBase* bas, bool fromPCB);
    void slotClear(ovSceneProcessingBase* bas);
    void slotClear();
    void slotAdminPermissionChanges(USER_LEVEL level);
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotAddMeasurementTools(QList<ovMTBase*> tools) override;
    void slotAddMeasurementTool(ovMTBase* tool) override;
    void slotSetMTSelected(ovMTBase* tool) override;
    // Hovering over a void shows its frame and label; leaving it hides them unless it is selected.
    void slotSceneMouseMoved(ovSceneBase* scene, QGraphicsSceneMouseEvent* event) override;
    // A left click toggles the selection of the voids under it, or, in erase mode, marks the
    // void under it as no void and inspects again.
    void slotSceneMouseReleased(ovSceneBase* scene, QGraphicsSceneMouseEvent* event) override;
    void slotSceneKeyPressEvent(ovSceneBase* scene, QKeyEvent* event) override;
    void slotTemplateApplied() override {}
    void slotTemplateSelectionChanged() override;
    void slotUpdateCalibrationInfo();
    void slotParameterChangedAndInspect();
    void slotParameterChangedNotInspect();
    void slotChangeDefectColor();
    void slotChangeNonDefectColor();
    void slotChangeLayerParameters();
    void slotSetDefectSettings();
    void slotAlignmentSettings();
    void slotShowVoidLabels();
    void slotRestoreParameters();
    void slotSetAsMaskTool();
    void slotSetEntireAsVoidTool();
    void slotSetSegmentedAsVoidTool();
    void slotChangedComboBoxValue();
    void slotVoidFilterEditTextChanged(const QString& text);
    void slotExportToExcel();
    // Opens the column choice of the exports.
    void slotExportSetting();
    void slotShowSumInfo();
    // Erase mode follows tb_eraseRegion: the cross cursor while it is checked.
    void slotRemoveVoidRegion();
    // The one selected ROI's picture smoothed and, when it flattens, flattened (not kept).
    void slotPreviewFlattening();
    // A template gets its own alignment settings when it has none, and its file is rewritten.
    void slotUseImageAlignment();
    // The picture the window/level histogram gets after a change of the control of that object
    // name: the one selected ROI smoothed, flattened for the flattening controls; empty for other
    // controls, with no or several ROIs selected, or while the histogram is hidden.
    cv::Mat histogramPreview(const QString& changedControl);
    // Stops the running inspection after the ROI being measured.
    void slotCancelInspection();
    // The manual void editor: opened on the current image; its edited void mask judges the
    // image's void ROIs again.
    void slotVoidEditing();
    void slotFinishVoidEditing(cv::Mat& mask);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

public:
    ovVoidEditor* voidEditor() const { return m_voidEditor; }

private:
    ovVoidEditor* m_voidEditor = nullptr;
    void setupUi();
    void retranslateUi();
    void connectParameterSignals();
    QList<QWidget*> parameterWidgets() const;
    QList<QGroupBox*> parameterGroups() const;
    void setParameterGroupsEnabled(bool enabled);
    bool isAdministrator() const;
    bool templateLocked() const;
    void endEraseMode();
    void chooseColour(bool defect);
    void setMaskUsage(int bit, QCheckBox* box);
    QList<ovMTBase*> toolsToInspect() const;
    void startInspection(bool wait);
    void finishInspection();
    void syncInspector();
    void rewriteTemplate();

    QColor m_defectColour = QColor(Qt::red);
    QColor m_nonDefectColour = QColor(Qt::green);
    ovHeldTools m_selected;
    // The last scene position over the image, in image pixels.
    QPointF m_lastMousePos;
    std::unique_ptr<ovvDialog_VoidDefinition> m_dialog;
    QHash<QString, QAction*> m_actions;
    QMenu* m_inspectMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    double m_calibrationPixels = 1.0;
    double m_calibrationTarget = 1.0;
    QString m_calibrationUnit = QStringLiteral("Pixels");
    QString m_filterMin = QStringLiteral("1");
    QString m_filterMax = QStringLiteral("--");
    QPointer<ovImage> m_connectedImage;

    // The running inspection.
    std::shared_ptr<ovVoidInspector::Run> m_run;
    QFutureWatcher<void> m_watcher;
    QPointer<QProgressDialog> m_progress;
    QTimer* m_progressTimer = nullptr;
    qint64 m_runStarted = 0;
    bool m_inspectAgain = false;
    // The inspection started now is a line's: no progress box holds the window for it.
    bool m_quietRun = false;
    std::function<QString(const QString&, const QString&, const QString&)> m_chooseFile;
};
