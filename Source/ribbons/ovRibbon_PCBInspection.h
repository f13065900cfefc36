// The "PCB INSPECTION" tab of the ribbon: the operator's workbench for board inspection. It
// creates templates and robots, maps the chosen template onto the current board image and
// judges it (the robots' work on worker threads, with progress in the status bar and Escape or
// Stop to cancel), follows the current image and template, sets the display and role of the
// selected tools, and owns the tool-properties dock. It installs the board inspection as the
// image manager's hand-off, so remote requests and the command line's "-t" judge boards too.
#pragma once

#include "base/ovUserLevel.h"
#include "image/ovImage.h"
#include "ribbons/ovRibbonBase.h"

#include <QHash>
#include <QPointer>

#include <functional>

#include <opencv2/core.hpp>

class ovMTBase;
class ovSceneBase;
class ovbBoardInspection;
class ovbDialog_BatchTool;
class ovbDialog_Export;
class ovbDock_ToolProperties;
class ovbStatus_Detail;
class ovbStatus_Simple;
class ovbRobot;
class ovAnalystViewer;
class ovRibbon_VoidInspection;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class ovWindowEscape;
class QToolButton;

class ovRibbon_PCBInspection : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_PCBInspection(QWidget* parent = nullptr);
    ~ovRibbon_PCBInspection() override;

    bool inspectCurrentImage() override;

    ovImage* currentTemplate() const { return m_currentTemplate.data(); }
    ovImage* currentImage() const { return m_currentImage.data(); }
    ovbDock_ToolProperties* dock() const { return m_dock; }
    // Null once the display framework that holds them has gone.
    ovbStatus_Detail* trayDetail() const;
    ovbStatus_Simple* traySimple() const;
    // Whether the user has the tray records open (they are then kept, whichever tab is shown).
    bool trayRecordsOpen() const { return m_trayOpen; }
    ovAnalystViewer* statisticsViewer() const;
    ovbBoardInspection* boardInspection() const { return m_board; }
    // The void tab whose results Clear All removes; not owned, null: Clear All does nothing.
    void setVoidInspectionRibbon(ovRibbon_VoidInspection* voidTab);

    // The robot factories of the program (a new robot by type code; a copy of a robot).
    ovbRobot* createRobot(int typeCode) const;
    ovbRobot* cloneRobot(ovMTBase* source) const;

private:
    // The template Inspect and the line's boards are judged with, when the library selects none.
    void setCurrentTemplate(ovImage* templ);
    // What follows a board's judging from the tab's loading: the robot table, the tray record.
    void boardJudged(ovImage* image);

signals:
    void sigChangeTmplDir(QString folder);

public slots:
    void slotInspect();
    // The user's press of Inspect: judges the image on worker threads (a board is mapped with
    // the tab's template first) and returns at once. Not the line's road: a press while a run
    // goes on is refused rather than queued, and a picture whose pixels the robots cannot read
    // is left as it is, both told in the log.
    void inspectOnPress(ovImage* vimage);
    // Batch tool and exports (ovRibbon_PCBInspection_Batch.cpp).
    void slotStartAutoTestingTool();
    void slotExportToExcel();
    void slotExportImgsTemps();
    void slotExportSetting();
    // Shows or hides the statistics viewer.
    void slotShowStatistics();
    // The Statistics button is offered only in the image manager's debug mode; called whenever
    // that mode may have changed.
    void slotFollowDebugMode();
    void slotSetFocus();
    // Shows the tray records' detail panel when hidden and hides it when shown.
    void slotSwitchDeailStat();
    void slotSetReviewMode() {}
    bool mapROIsToCurrentImage();
    void slotClear();
    void slotCreateTemplate();
    void slotCreateTemplateFromCurrentImage();
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotAddRobot();
    void slotAddGrid() {}
    void slotSetInputFolder() {}
    void slotSetResultFolder() {}
    void slotAutoStart() {}
    void slotAutoPause() {}
    void slotAutoStop() {}
    void slotLoadImages();
    void slotLoadDoubleImage() {}
    void slotShowPropertiesPanel();
    void slotSetMTSelected(ovMTBase* tool) override;
    void slotTemplateSelectionChanged() override;
    void slotPreviewThreshold() {}
    void slotPreviewLandRange() {}
    void slotDockClosed() {}
    void slotFontUp();
    void slotFontDown();
    void slotFontColor();
    void slotFontSize(const QString& text);
    void slotShowInfo();
    void slotSetAsMask();
    void slotSetFixedView();
    void slotSetPreprocessingTool(const QString& role);
    void slotAdminPermissionChanges(USER_LEVEL level);
    // Stops a running inspection (Stop, Escape).
    void slotStopInspection();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi();
    // Load Image: a large picture is read beside the window, the template laid on it once read;
    // false when the picture is one the window reads at once.
    bool loadImageBesideWindow(const QString& file);
    // The image just loaded becomes the current image, with the template's settings and tools.
    void layTemplateOnLoaded(ovImage* image);
    void retranslateUi();
    // Enables New Template for an administrator only and says why it is off.
    void showTemplateRights();
    void buildMenus();
    QToolButton* robotButton(const QString& text, const QString& icon, bool withText);
    // Every button that adds a robot (the ribbon's own and the Add Tool menu's).
    QList<QToolButton*> robotButtons() const;
    // The template lock: true (and "Template is Locked." logged) when a tool lies on a template
    // and no administrator is logged in.
    bool lockedTemplateTool(const QList<ovMTBase*>& tools) const;
    void setFontColorButton(const QColor& colour);
    void setupBatchAndExport();
    void retranslateBatchAndExport();
    void slotInspectionMapping(ovImage* image);
    void slotInspectionStarted(ovImage* image, int robots);
    void slotInspectionProgress(int done, int total);
    void slotInspectionFinished(ovImage* image, bool judged, bool cancelled);

    QPointer<ovImage> m_currentTemplate;
    QPointer<ovImage> m_currentImage;
    ovbDock_ToolProperties* m_dock = nullptr;
    // Overlays of the display framework, which the closing window deletes before this tab: a
    // board judged after that finds them gone.
    QPointer<ovbStatus_Simple> m_traySimple;
    QPointer<ovbStatus_Detail> m_trayDetail;
    // The tray records were opened by the user: they are kept while open and shown while this
    // tab is, so another tab's work area is not covered by them.
    bool m_trayOpen = false;
    QPointer<ovAnalystViewer> m_statistics;
    ovbBoardInspection* m_board = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QMenu* m_addToolMenu = nullptr;
    QMenu* m_templateMenu = nullptr;
    QMenu* m_alignMenu = nullptr;
    QMenu* m_sizeMenu = nullptr;
    QPointer<ovRibbon_VoidInspection> m_voidTab;
    QPointer<ovWindowEscape> m_escape;
    QPointer<QProgressBar> m_statusProgress;

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* gb_boardSettings = nullptr;
    QToolButton* tb_createTemplate = nullptr;
    QToolButton* tb_alignmentSettings = nullptr;
    QGroupBox* gb_tools = nullptr;
    QToolButton* tb_addTool = nullptr;
    QFrame* line = nullptr;
    QToolButton* tb_arrange = nullptr;
    QToolButton* tb_sizes = nullptr;
    QGroupBox* gb_preprocessing = nullptr;
    QComboBox* cb_preprocessing = nullptr;
    QGroupBox* gb_manualInspection = nullptr;
    QToolButton* tb_semi = nullptr;
    QToolButton* tb_clear = nullptr;
    QToolButton* tb_stat = nullptr;
    QToolButton* tb_inspection = nullptr;
    QToolButton* tb_stop = nullptr;
    QProgressBar* pb_inspection = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QToolButton* tb_showProperties = nullptr;
    QCheckBox* cb_showID = nullptr;
    QCheckBox* cb_showName = nullptr;
    QCheckBox* cb_fixROI = nullptr;
    QCheckBox* cb_focus = nullptr;
    QComboBox* cb_focusType = nullptr;
    QCheckBox* cb_setMask = nullptr;
    QCheckBox* cb_review = nullptr;
    QCheckBox* cb_hideMTs = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QComboBox* cb_fontSize = nullptr;
    QToolButton* tb_fontUp = nullptr;
    QToolButton* tb_fontDown = nullptr;
    QToolButton* tb_fontColor = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_TemplateName = nullptr;
    QGroupBox* gb_auto = nullptr;
    QToolButton* tb_batch = nullptr;
    QToolButton* tb_settings = nullptr;
    QToolButton* tb_exportExcel = nullptr;
    QMenu* m_exportMenu = nullptr;
    QPointer<ovbDialog_BatchTool> m_batchTool;
    ovbDialog_Export* m_exportDialog = nullptr;
};
