// The dock in which an inspection engineer works on the robots of one image or template: the
// table of its robots with their results, the panel of the selected robot, and two previews of
// the selected robot's region (cut from the template, and from the image coloured by the last
// inspection's segmentation). It keeps the scene's and the table's selection in step, inspects
// a robot again whenever it becomes the single selected one, resets robot parameters, saves a
// template after robot edits, and zooms the main view onto a robot of a chosen type.
#pragma once

#include "base/ovUserLevel.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPanelHost.h"
#include "docks/ovDockBase.h"
#include "image/ovImage.h"

#include <QImage>
#include <QItemSelection>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

#include <opencv2/core.hpp>

class ovbPara_Alignment;
class ovbPara_Info;
class ovbParaPanel;
class ovbLibrary;
class ovbRobotDelegate;
class ovbTableModel_DockProperty;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;
class QGroupBox;
class QPropertyAnimation;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableView;
class QVBoxLayout;

class ovbDock_ToolProperties : public ovDockBase, public ovbPanelHost
{
    Q_OBJECT
    Q_PROPERTY(int AnimationValue READ animationValue WRITE setAnimationValue)
public:
    explicit ovbDock_ToolProperties(QWidget* parent = nullptr);
    ~ovbDock_ToolProperties() override;

    // One robot inspected with the failure rule: a robot whose inspection could not judge it is
    // NG with at least the "Missing" flag.
    bool inspectRobot(ovbRobot* robot, bool force) override;
    // What the parameter panels work on and how their edits are kept.
    QList<ovbRobot*> selectedRobots() const override;
    QList<ovMTBase*> selectedTools() const override;
    void saveEditedTools(const QList<ovMTBase*>& tools) override;
    void refreshInspectionImage() override { slotUpdateInspectionImage(); }
    // The parameter panel of a robot type code (null for a type without one).
    ovbParaPanel* parameterPanel(int typeId) const;
    ovbParaPanel* toolPanel(const ovMTBase* tool) const;
    ovbLibrary* library() const { return m_library; }
    // Zooms the main view onto a robot of the type chosen on the PCB tab ("SetFocus",
    // "SetFocusType" properties of this dock) and selects it.
    void focusOnToolType(ovImage* image);
    void refreshRobotTable();

    ovbRobot* currentRobot() const { return m_currentRobot.data(); }
    ovImage* currentImage() const { return m_currentImage.data(); }
    ovbTableModel_DockProperty* robotTableModel() const { return m_robotTableModel; }
    QTableView* tableView() const { return m_tableView; }
    QScrollArea* scrollArea() const { return m_scroll; }
    ovbPara_Info* infoPanel() const { return m_infoPanel; }
    // The two previews as shown (null pixmap when empty).
    QPixmap templatePreview() const;
    QPixmap inspectionPreview() const;

    // The inspection preview's colours: mask 0 dark red (not solder), 1..199 green, 200 and above
    // the grey picture's value. The grey picture is read only where it has pixels.
    static QImage colourPreview(const cv::Mat& mask, const cv::Mat& grey);
    // The longest side, in pixels, of a measurement tool's box as the preview draws it: at most
    // what the preview view shows on the screen, kPreviewSide while the pixel viewer is open, and
    // never less than kPreviewLeast.
    static constexpr int kPreviewSide = 1024;
    static constexpr int kPreviewLeast = 256;
    // A region of the picture as the preview draws it: itself, or sampled down to the side above.
    cv::Mat previewSample(const cv::Mat& region) const;

    int animationValue() const { return m_animationValue; }
    void setAnimationValue(int value);

signals:
    void sigClosed();

public slots:
    void slotUpdateTemplate();
    void slotUpdateOriginalImage();
    void slotUpdateInspectionImage();
    void slotSetProcessingImage(ovImage* image);
    void slotSetMTSelected(ovMTBase* tool);

private slots:
    void slotAddMeasurementTools(ovMTBase* tool);
    void slotRemoveMeasurementTools(QList<ovMTBase*> tools);
    void slotTemplateSelectionChanged();
    void slotRemoveVImage(ovImage* image);
    void slotFontSizeIncreased();
    void slotFontSizeDecreased();
    void slotRobotSizeIncreased();
    void slotRobotSizeDecreased();
    void updateRobotThresholdPreview(ovbRobot* robot);
    void slotTableViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void slotTopLevelChanged(bool floating);
    void updateSceneRect();
    void slotAnimationValueChanged(const QVariant& value);
    void slotAdminPermissionChanges(USER_LEVEL level);
    // A held robot or tool was deleted (its image removed, Clear All): show what is left.
    void slotHeldToolDeleted();

public slots:
    void slotResetRobotParameters();
    void slotInspectSelectedRobots();
    void slotEditRobotPins();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Reads the selection of the image worked on and shows it: the table's rows, the panel and
    // the previews; nothing when nothing is selected. `judge` inspects a single selected robot
    // again, as selecting it does.
    void followSelection(bool judge);
    void setupUi();
    void retranslateUi();
    void showParameterPanel();
    void fitPanelBox();
    // Lets the shown parameter panel arrange itself for the width the scroll area shows.
    void fitPanelWidth();
    void fitTableColumns();
    void rememberSelectedForms();
    void saveChangedForms();
    void relearnMovedRobot(ovMTBase* tool);
    void clearPreviews();
    void showPreview(const QPixmap& pixmap, int which);
    void updateRobotLabels(ovbRobot* robot);
    // The image's inspected flag, NG flag and stamp agree with its robots after one robot was
    // inspected on its own.
    void updateImageVerdict(ovImage* image);
    // The verdict of an inspected board whose robots were removed by hand (deleted, undone): an NG
    // robot gone may leave it GOOD.
    void updateVerdictAfterRemoval(ovImage* image);
    bool refusedOnTemplate(const QList<ovbRobot*>& robots) const;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QGroupBox* m_templateBox = nullptr;
    QGroupBox* m_inspectionBox = nullptr;
    QGraphicsView* gv_original = nullptr;
    QGraphicsView* gv_inspection = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QTableView* m_tableView = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_previewSplitter = nullptr;

    QGraphicsScene* m_templateScene = nullptr;
    QGraphicsScene* m_inspectionScene = nullptr;
    QGraphicsPixmapItem* m_templateItem = nullptr;
    QGraphicsPixmapItem* m_inspectionItem = nullptr;
    QList<QGraphicsTextItem*> m_sectionLabels;
    // Pixels of the inspection preview per pixel of the robot's box (below 1 when sampled).
    double m_inspectionPreviewScale = 1.0;
    QList<QGraphicsRectItem*> m_sectionFrames;

    ovbPara_Info* m_infoPanel = nullptr;
    ovbPara_Alignment* m_alignmentPanel = nullptr;
    QWidget* m_currentPanel = nullptr;
    QList<ovbParaPanel*> m_parameterPanels;
    ovbLibrary* m_library = nullptr;

    QList<QPointer<ovbRobot>> m_selectedRobots;
    // Of each robot selected on a template: what it judged with once the selection had
    // inspected it, so that letting it go saves only a change that nothing saved yet.
    QList<QPair<QPointer<ovbRobot>, QByteArray>> m_selectedForms;
    QList<QPointer<ovMTBase>> m_selectedTools;
    QPointer<ovbRobot> m_currentRobot;
    QPointer<ovImage> m_currentImage;
    QPointer<ovImage> m_currentTemplate;

    ovbTableModel_DockProperty* m_robotTableModel = nullptr;
    ovbRobotDelegate* m_robotDelegate = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    int m_animationValue = 0;
};
