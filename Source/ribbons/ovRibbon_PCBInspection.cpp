/*
 * Builds the PCB inspection tab and turns its controls into calls on the image manager, the board
 * inspection and the properties dock. A press on Inspect passes through inspectOnPress to m_board,
 * whose signals come back to drive the progress bars, buttons, log lines and robot table.
 * m_currentTemplate and m_currentImage are the shared state: the slots that follow the manager and
 * the template library set them, and loading, mapping and inspecting read them. Edits to selected
 * tools pass lockedTemplateTool first and end by telling the dock. The constructor needs the form
 * before the board, dock and menus, because it connects to the form's widgets.
 */
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbonHelpers.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovImagaePreprocessor.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbStatus.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTManager.h"
#include "core/ovCore_PictureShowing.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystViewer.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTUsage.h"
#include "platform/ovRegularFile.h"
#include "platform/ovTrace.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovWindowEscape.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneBase.h"
#include "views/ovSceneProcessingBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
// Dark text on the light grey (the window's light text there read as disabled).
const char* const kLightMenu = "QMenu{background-color:#ABABAB;border:1px solid black;color:#101010;}"
                               "QMenu::item{background-color:transparent;color:#101010;}"
                               "QMenu::item:selected{background-color:#654321;color:#FFFFFF;}"
                               "QMenu::item:disabled{color:#6A6A6A;}";
// The QToolButton rules are for the robot buttons that the Add Tool menu holds as embedded
// widgets; the QMenu rules alone would not reach them.
const char* const kDarkMenu = "QMenu{background-color:#404040;border:1px solid black;}"
                              "QMenu::item:selected{background-color:#654321;}"
                              "QToolButton{background-color:transparent;font-weight:bold;color:lightgrey;}"
                              "QToolButton:hover{color:#654321;}";

// One row describes one robot kind for both places that offer it: the small grid in the ribbon,
// built in setupUi, and the Add Tool menu, built in buildMenus. A new row appears in the menu by
// itself, and in the grid too if it has a cell.
struct RobotEntry
{
    // English and marked for translation under this class's context, so robotButton and
    // changeEvent can pass it to tr() at run time. It is also the lookup key, so changing it here
    // changes what robotTypeOfText accepts.
    const char* text;
    const char* icon;
    // The code handed to slotDrawMeasurementTool. It must not be 0, because slotAddRobot takes 0
    // as "no such robot".
    int type;
    int gridRow; // -1: not in the small grid
    int gridColumn;
};
// The English names select the robot (a button keeps its own as kRobotKey) and are what the
// buttons show in every language: they are the robots' kind names, as the templates and the
// results call them.
const RobotEntry kRobots[] = {
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "General (Rectangle)"), ":/ORVI/Icons/board/robot_rectangle.svg",
     RobotRect, 0, 0},
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "R/L Chip"), ":/ORVI/Icons/board/robot_mlcch.svg", RobotMLCC, 0, 1},
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "N-Section Chip"), ":/ORVI/Icons/board/robot_nsections.svg",
     RobotNSections, -1, -1},
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "Ring"), ":/ORVI/Icons/board/robot_ring.svg", RobotRing, 0, 2},
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "BGA/Pins"), ":/ORVI/Icons/board/robot_bga.svg", RobotBGA, 1, 0},
    {QT_TRANSLATE_NOOP("ovRibbon_PCBInspection", "QFP/QFN"), ":/ORVI/Icons/board/robot_qfp.svg", RobotQFP, 1, 1},
};
// Name of the dynamic property that holds a button's English kind name. Having this property is
// also what makes robotButtons count a tool button as a robot button.
const char* const kRobotKey = "RobotKey";

// Turns an English kind name into its robot type code. The comparison is exact, so a translated
// label or a different spacing gives 0.
int robotTypeOfText(const QString& text)
{
    for (const RobotEntry& e : kRobots)
        if (text == QLatin1String(e.text))
            return e.type;
    // The two three-section names are not rows of kRobots, so they get no button here. Both give
    // the same type; slotAddRobot tells them apart again by the text and sets the orientation
    // afterwards.
    if (text == QLatin1String("3-Section Chip (Hor)") || text == QLatin1String("3-Section Chip (Ver)"))
        return Robot3Sections;
    // 0 means unknown, and slotAddRobot then draws nothing.
    return 0;
}

// Asks the user database afresh at each call instead of keeping a copy, so a change of rights
// counts from the next click on.
bool isAdministrator()
{
    return ovUserDatabase::instance()->isAdministrator();
}

void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

// Makes an auto-raised button with its text under the icon. The object name matters beyond
// styling, since widgets can be looked up by it. An empty icon path leaves the button without an
// icon.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& icon, int iconSize = 32)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    if (!icon.isEmpty())
        b->setIcon(QIcon(icon));
    b->setIconSize(QSize(iconSize, iconSize));
    return b;
}

// Makes a group box with a tight grid and hands the grid back through the reference. The box owns
// its layout, so callers may reuse one pointer for box after box, as setupUi does.
QGroupBox* group(QWidget* parent, const QString& name, QGridLayout*& grid)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    grid = new QGridLayout(box);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 2, 4, 2);
    return box;
}
} // namespace

// Order matters here: setupUi makes the widgets, then come the board inspection and the dock, and
// only then the connections whose slots use them. The call of slotAdminPermissionChanges at the
// end sets the first enabled state, once the menu actions exist.
ovRibbon_PCBInspection::ovRibbon_PCBInspection(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    label_TemplateName->setStyleSheet(
        QStringLiteral("QLabel{background-color:rgb(128,0,0); color:rgb(255,255,255); font: 12pt \"Arial Black\"}"));
    // Shows opaque cyan on the button as the starting colour; slotSetMTSelected replaces it with
    // the colour of a single selected tool.
    setFontColorButton(QColor(0, 255, 255, 255));
    // Alignment settings belong to a chosen template, so the button waits until
    // slotTemplateSelectionChanged finds a selection.
    tb_alignmentSettings->setEnabled(false);

    // Owned by the tab as its QObject parent. It therefore lives until after the destructor body
    // has run, which cancels it, waits for it and abandons its queue.
    m_board = new ovbBoardInspection(this);
    connect(m_board, &ovbBoardInspection::sigMapping, this, &ovRibbon_PCBInspection::slotInspectionMapping);
    connect(m_board, &ovbBoardInspection::sigStarted, this, &ovRibbon_PCBInspection::slotInspectionStarted);
    connect(m_board, &ovbBoardInspection::sigProgress, this, &ovRibbon_PCBInspection::slotInspectionProgress);
    connect(m_board, &ovbBoardInspection::sigFinished, this, &ovRibbon_PCBInspection::slotInspectionFinished);
    // Every board judged, whoever asks, takes the board inspection's one road.
    ovCore_ImageManager::instance()->setBoardInspector(m_board);
    // The board inspection owns the queue of boards; the tab shows what each verdict changes.
    connect(m_board, &ovbBoardInspection::sigBoardJudged, this, &ovRibbon_PCBInspection::boardJudged);

    // The dock waits, hidden, in the main window that holds this tab until Properties shows it.
    m_dock = new ovbDock_ToolProperties(this);
    m_dock->hide();
    connect(m_dock, &ovbDock_ToolProperties::sigClosed, this, &ovRibbon_PCBInspection::slotDockClosed);
    // Walks up from the tab to find the main window that holds it. If the tab was built without
    // such a parent, the first QMainWindow among the top-level widgets is taken instead; with
    // neither, the dock is simply not added to a window.
    QMainWindow* window = nullptr;
    for (QWidget* w = parentWidget(); w && !window; w = w->parentWidget())
        window = qobject_cast<QMainWindow*>(w);
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        if (!window)
            window = qobject_cast<QMainWindow*>(top);
    }
    if (window)
        window->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    // Whether the user left the dock open is remembered like the other docks (the main window
    // shows it again at the next start). Only while the window is up: starting and closing the
    // program show and hide docks without the user.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this] {
        // A floating dock is its own window, so its parent is asked instead; a docked one answers
        // with the main window. Either way top is the window whose visibility tells a user's
        // action from start and shutdown.
        QWidget* top = m_dock->window() == m_dock ? m_dock->parentWidget() : m_dock->window();
        // Stores isHidden() and not the signal's flag: a dock lying behind another tab is reported
        // as not visible though the user never closed it, and it must still count as open.
        if (top && top->isVisible())
            ovSettings::instance()->setValue(QStringLiteral("REM_View_ToolProperties"), !m_dock->isHidden());
    });

    // The tray records float over the image display, hidden until asked for.
    m_traySimple = new ovbStatus_Simple(this);
    m_trayDetail = new ovbStatus_Detail(this);
    // The detail panel is given the compact one so the two can work together; both must exist
    // before this call.
    m_trayDetail->setSimplePanel(m_traySimple);
    // Without a display framework there is no image view to float over, and the panels just stay
    // hidden with the tab.
    if (ovCore_DisplayFramework::exists())
    {
        ovCore_DisplayFramework::instance()->addOverlayWidget(m_traySimple);
        ovCore_DisplayFramework::instance()->addOverlayWidget(m_trayDetail);
    }
    m_traySimple->hide();
    m_trayDetail->hide();
    connect(m_traySimple.data(), &ovbStatus_Simple::sigShowDetail, this, &ovRibbon_PCBInspection::slotSwitchDeailStat);
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigBoardVerdictChanged, m_trayDetail.data(),
            &ovbStatus_Detail::slotBoardVerdictChanged);

    // The statistics: the remote control's hand-offs reach the collector, and the viewer waits
    // hidden at the bottom of the main window (it prunes the database to the keep period now).
    ovAnalyst::installHandOffs();
    // Made without a parent, so nothing else deletes it by ownership at this point; the destructor
    // hands it to deleteLater.
    m_statistics = new ovAnalystViewer();

    // The buttons and check boxes are wired to clicked, which setChecked does not emit. Ticking a
    // box from code, as slotSetMTSelected does, therefore cannot write back to the tools.
    connect(tb_showProperties, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotShowPropertiesPanel);
    connect(tb_createTemplate, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotCreateTemplate);
    connect(tb_alignmentSettings, &QToolButton::clicked, ovCore_ImageManager::instance(),
            &ovCore_ImageManager::slotAlignmentSettings);
    connect(tb_fontUp, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotFontUp);
    connect(tb_fontDown, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotFontDown);
    connect(tb_fontColor, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotFontColor);
    connect(cb_showID, &QCheckBox::clicked, this, &ovRibbon_PCBInspection::slotShowInfo);
    connect(cb_showName, &QCheckBox::clicked, this, &ovRibbon_PCBInspection::slotShowInfo);
    connect(cb_setMask, &QCheckBox::clicked, this, &ovRibbon_PCBInspection::slotSetAsMask);
    // textActivated comes from the user's choice or Enter, not from setEditText, so showing a
    // tool's size in the box does not run slotFontSize.
    connect(cb_fontSize, &QComboBox::textActivated, this, &ovRibbon_PCBInspection::slotFontSize);
    connect(cb_fixROI, &QCheckBox::clicked, this, &ovRibbon_PCBInspection::slotSetFixedView);
    connect(tb_clear, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotClear);
    connect(cb_preprocessing, &QComboBox::textActivated, this, &ovRibbon_PCBInspection::slotSetPreprocessingTool);
    connect(cb_focus, &QCheckBox::clicked, this, &ovRibbon_PCBInspection::slotSetFocus);
    // Unlike clicked, currentIndexChanged also fires for changes made by code. setupUi has already
    // filled the box by now, so adding the first item, which moves the index from -1 to 0, does
    // not reach slotSetFocus before the dock and board exist.
    connect(cb_focusType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovRibbon_PCBInspection::slotSetFocus);
    cb_review->hide();

    buildMenus();
    // Runs after buildMenus and before the first slotAdminPermissionChanges. The matching
    // retranslateBatchAndExport is called from changeEvent, not from retranslateUi, because
    // setupUi runs retranslateUi before this part of the form is built.
    setupBatchAndExport();
    connect(tb_semi, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotLoadImages);
    connect(tb_inspection, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotInspect);
    connect(tb_stop, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotStopInspection);
    gb_preprocessing->hide();

    connect(ovUserDatabase::instance(), &ovUserDatabase::sigAdminPerssionChanged, this,
            &ovRibbon_PCBInspection::slotAdminPermissionChanges);
    // The argument carries nothing: the slot ignores it and asks the user database itself.
    slotAdminPermissionChanges(USER_LEVEL_NONE);
}

// Takes the tab out of the shared managers first, so no new board arrives while the running
// inspection is being stopped. Each pointer is reset only if it still names this tab's object, so
// that another tab which has taken the place is left alone.
ovRibbon_PCBInspection::~ovRibbon_PCBInspection()
{
    // The board inspection is not handed boards once the tab goes; a running inspection is
    // stopped and written back.
    if (ovCore_ImageManager::instance()->boardInspector() == m_board)
        ovCore_ImageManager::instance()->setBoardInspector(nullptr);
    // cancel only asks the run to stop; waitForFinished then holds the destructor until it has,
    // since the worker may still be using the board and its images.
    m_board->cancel();
    m_board->waitForFinished();
    // Boards that waited for that inspection are not judged: their requests are told so.
    m_board->abandonWaiting();
    if (ovCore_ImageManager::instance()->pcbInspectionRibbon() == this)
        ovCore_ImageManager::instance()->setPcbInspectionRibbon(nullptr);
    delete m_batchTool.data(); // a top-level window without parent
    // Deleting the dock can hide it and emit its signals. Cutting them off first keeps
    // slotDockClosed and the visibility handler from running on a tab that is half destroyed.
    if (m_dock)
        m_dock->disconnect(this);
    delete m_dock;
    if (m_statistics)
        m_statistics->deleteLater();
    // The menus were created without a parent and QToolButton::setMenu does not take ownership, so
    // they are deleted by hand.
    delete m_addToolMenu;
    delete m_alignMenu;
    delete m_sizeMenu;
    delete m_templateMenu;
}

// --- the form

void ovRibbon_PCBInspection::setupUi()
{
    // Builds the form in code, group by group from left to right. The object names are part of the
    // contract, because some widgets are found again by name. It runs before the board, dock and
    // menus exist, so nothing called from here may use them.
    setObjectName(QStringLiteral("ovRibbon_PCBInspection"));
    resize(1674, 87);
    setMinimumWidth(200);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(9, 0, 0, 0);

    // One pointer serves each group in turn: group() points it at the new box's grid, so the
    // addWidget calls must come before the next group() call.
    QGridLayout* grid = nullptr;
    gb_boardSettings = group(this, QStringLiteral("gb_boardSettings"), grid);
    tb_createTemplate = toolButton(gb_boardSettings, QStringLiteral("tb_createTemplate"), ":/ORVI/Icons/template.svg");
    tb_createTemplate->setPopupMode(QToolButton::MenuButtonPopup);
    tb_alignmentSettings = toolButton(gb_boardSettings, QStringLiteral("tb_alignmentSettings"),
                                      ":/ORVI/Icons/FatCow_Icons32x32/images_flickr.svg");
    grid->addWidget(tb_createTemplate, 0, 0);
    grid->addWidget(tb_alignmentSettings, 0, 1);
    horizontalLayout->addWidget(gb_boardSettings);

    gb_tools = group(this, QStringLiteral("gb_tools"), grid);
    tb_addTool = toolButton(gb_tools, QStringLiteral("tb_addTool"), ":/ORVI/Icons/mt_rectangle.png");
    tb_addTool->setPopupMode(QToolButton::InstantPopup);
    grid->addWidget(tb_addTool, 0, 0, 2, 1);
    auto* small = new QGridLayout;
    small->setObjectName(QStringLiteral("gridLayout"));
    small->setSpacing(2);
    for (const RobotEntry& e : kRobots)
    {
        // A row of -1 keeps a kind out of the small grid; N-Section Chip is such a kind and is
        // offered in the Add Tool menu alone.
        if (e.gridRow < 0)
            continue;
        // robotButton returns a button without a parent; it becomes a child of gb_tools when the
        // small layout is added to the group's grid.
        small->addWidget(robotButton(QLatin1String(e.text), QLatin1String(e.icon), false), e.gridRow, e.gridColumn);
    }
    grid->addLayout(small, 0, 1, 2, 1);
    line = new QFrame(gb_tools);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 2, 2, 1);
    tb_arrange = toolButton(gb_tools, QStringLiteral("tb_arrange"), ":/ORVI/Icons/arrange.png");
    tb_arrange->setPopupMode(QToolButton::InstantPopup);
    tb_sizes = toolButton(gb_tools, QStringLiteral("tb_sizes"), ":/ORVI/Icons/align/sizes.png");
    tb_sizes->setPopupMode(QToolButton::InstantPopup);
    grid->addWidget(tb_arrange, 0, 3, 2, 1);
    grid->addWidget(tb_sizes, 0, 4, 2, 1);
    horizontalLayout->addWidget(gb_tools);

    gb_preprocessing = group(this, QStringLiteral("gb_preprocessing"), grid);
    auto* setAs = new QLabel(gb_preprocessing);
    // This label has no member of its own; retranslateUi finds it by this name inside
    // gb_preprocessing.
    setAs->setObjectName(QStringLiteral("label"));
    cb_preprocessing = new QComboBox(gb_preprocessing);
    cb_preprocessing->setObjectName(QStringLiteral("cb_preprocessing"));
    // These texts stay English because they are data: slotSetPreprocessingTool stores the chosen
    // one in the tool and compares it with "Mask Tool", and slotSetMTSelected uses the stored text
    // to pick the item again.
    cb_preprocessing->addItems({QStringLiteral("None"), QStringLiteral("Mask Tool"), QStringLiteral("Overlapping Tool"),
                                QStringLiteral("Non-Inspection Area")});
    grid->addWidget(setAs, 0, 0);
    grid->addWidget(cb_preprocessing, 1, 0);
    horizontalLayout->addWidget(gb_preprocessing);

    gb_manualInspection = group(this, QStringLiteral("gb_manualInspection"), grid);
    tb_semi = toolButton(gb_manualInspection, QStringLiteral("tb_semi"), ":/ORVI/Icons/import_files.png");
    tb_clear = toolButton(gb_manualInspection, QStringLiteral("tb_clear"), ":/ORVI/Icons/clear32_gray.svg");
    tb_inspection = toolButton(gb_manualInspection, QStringLiteral("tb_inspection"), ":/ORVI/Icons/board/semi32.svg");
    tb_stop = new QToolButton(gb_manualInspection);
    tb_stop->setObjectName(QStringLiteral("tb_stop"));
    // Stop works only during a run: slotInspectionStarted enables it and slotInspectionFinished
    // disables it again.
    tb_stop->setEnabled(false);
    pb_inspection = new QProgressBar(gb_manualInspection);
    pb_inspection->setObjectName(QStringLiteral("pb_inspection"));
    pb_inspection->setMaximumWidth(90);
    pb_inspection->setTextVisible(true);
    pb_inspection->setValue(0);
    grid->addWidget(tb_semi, 0, 0, 2, 1);
    grid->addWidget(tb_clear, 0, 1, 2, 1);
    grid->addWidget(tb_inspection, 0, 2, 2, 1);
    grid->addWidget(pb_inspection, 0, 3);
    grid->addWidget(tb_stop, 1, 3);
    horizontalLayout->addWidget(gb_manualInspection);

    groupBox_2 = group(this, QStringLiteral("groupBox_2"), grid);
    tb_showProperties =
        toolButton(groupBox_2, QStringLiteral("tb_showProperties"), ":/ORVI/Icons/board/properties_panel.svg");
    cb_showID = new QCheckBox(groupBox_2);
    cb_showID->setObjectName(QStringLiteral("cb_showID"));
    cb_showName = new QCheckBox(groupBox_2);
    cb_showName->setObjectName(QStringLiteral("cb_showName"));
    cb_fixROI = new QCheckBox(groupBox_2);
    cb_fixROI->setObjectName(QStringLiteral("cb_fixROI"));
    cb_focus = new QCheckBox(groupBox_2);
    cb_focus->setObjectName(QStringLiteral("cb_focus"));
    cb_focusType = new QComboBox(groupBox_2);
    cb_focusType->setObjectName(QStringLiteral("cb_focusType"));
    // The item data names the kind to the dock; the texts are the kinds' own codes ("ImageView"
    // is also the folder name automatic loading looks for), never translated.
    for (const char* kind : {"MIC", "QFP", "BGA", "RECT", "R/L", "USB", "ImageView"})
        cb_focusType->addItem(QLatin1String(kind), QLatin1String(kind));
    cb_setMask = new QCheckBox(groupBox_2);
    cb_setMask->setObjectName(QStringLiteral("cb_setMask"));
    cb_review = new QCheckBox(groupBox_2);
    cb_review->setObjectName(QStringLiteral("cb_review"));
    cb_hideMTs = new QCheckBox(groupBox_2);
    cb_hideMTs->setObjectName(QStringLiteral("cb_hideMTs"));
    cb_hideMTs->hide();
    grid->addWidget(tb_showProperties, 0, 0, 3, 1);
    grid->addWidget(cb_showID, 0, 1);
    grid->addWidget(cb_showName, 1, 1);
    grid->addWidget(cb_setMask, 2, 1);
    grid->addWidget(cb_fixROI, 0, 2);
    grid->addWidget(cb_focus, 1, 2);
    grid->addWidget(cb_focusType, 2, 2);
    horizontalLayout->addWidget(groupBox_2);

    groupBox_3 = group(this, QStringLiteral("groupBox_3"), grid);
    cb_fontSize = new QComboBox(groupBox_3);
    cb_fontSize->setObjectName(QStringLiteral("cb_fontSize"));
    cb_fontSize->setEditable(true);
    cb_fontSize->setMaxVisibleItems(20);
    // The user may type a size that is not listed, such as 11; it is applied but does not grow the
    // list.
    cb_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char* size : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "14", "16", "20", "28", "40"})
        cb_fontSize->addItem(QLatin1String(size));
    tb_fontUp = toolButton(groupBox_3, QStringLiteral("tb_fontUp"), ":/ORVI/Icons/font_up.svg", 16);
    tb_fontUp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb_fontDown = toolButton(groupBox_3, QStringLiteral("tb_fontDown"), ":/ORVI/Icons/font_down.svg", 12);
    tb_fontDown->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb_fontColor = new QToolButton(groupBox_3);
    tb_fontColor->setObjectName(QStringLiteral("tb_fontColor"));
    grid->addWidget(cb_fontSize, 0, 0, 1, 2);
    grid->addWidget(tb_fontUp, 1, 0);
    grid->addWidget(tb_fontDown, 1, 1);
    grid->addWidget(tb_fontColor, 0, 2, 2, 1);
    horizontalLayout->addWidget(groupBox_3);

    groupBox = group(this, QStringLiteral("groupBox"), grid);
    label_TemplateName = new QLabel(groupBox);
    label_TemplateName->setObjectName(QStringLiteral("label_TemplateName"));
    label_TemplateName->setFrameShape(QFrame::NoFrame);
    label_TemplateName->setMargin(10);
    grid->addWidget(label_TemplateName, 0, 0);
    horizontalLayout->addWidget(groupBox);
    // The stretch takes the spare width, so the groups keep to the left instead of spreading out.
    horizontalLayout->addStretch(1);
    // Comes last because it writes to widgets made all through this method.
    retranslateUi();
}

// Sets the texts of the form and is safe to run again: setupUi calls it once, and changeEvent at
// each language change. On the first run neither the menus nor the batch controls exist, so their
// texts are handled elsewhere.
void ovRibbon_PCBInspection::retranslateUi()
{
    gb_boardSettings->setTitle(tr("Template"));
    tb_createTemplate->setText(tr("New Template"));
    // The tooltip of New Template depends on the user's rights, so it is set there and not among
    // the plain texts here.
    showTemplateRights();
    tb_alignmentSettings->setText(tr("Alignment"));
    tb_alignmentSettings->setToolTip(tr("Alignment Settings for Template"));
    gb_tools->setTitle(tr("Chip Tools"));
    tb_addTool->setText(tr("Add Tool"));
    tb_addTool->setToolTip(tr("Add PCB Inspection Tool"));
    // Must follow the setText calls above, as the button is fitted to the text it has at that
    // moment.
    ovRibbonHelpers::fitMenuButton(tb_createTemplate);
    ovRibbonHelpers::fitMenuButton(tb_addTool);
    tb_arrange->setText(tr("Arranges"));
    tb_arrange->setToolTip(tr("Adjust Arranges of Selected MTs"));
    tb_sizes->setText(tr("Sizes"));
    tb_sizes->setToolTip(tr("Adjust Sizes of Selected MTs"));
    gb_preprocessing->setTitle(tr("Preprocessing Tool"));
    if (auto* setAs = gb_preprocessing->findChild<QLabel*>(QStringLiteral("label")))
        setAs->setText(tr("Set MT As:"));
    gb_manualInspection->setTitle(tr("Inspection"));
    tb_semi->setText(tr("Load Image"));
    tb_semi->setToolTip(tr("Load an Image with Current Selected Template"));
    tb_clear->setText(tr("Clear All"));
    tb_inspection->setText(tr("Inspect"));
    tb_inspection->setToolTip(tr("Inspect Current Image with Selected Template"));
    tb_stop->setText(tr("Stop"));
    tb_stop->setToolTip(tr("Stop the running inspection (Esc)"));
    groupBox_2->setTitle(tr("View"));
    tb_showProperties->setText(tr("Properties"));
    tb_showProperties->setToolTip(tr("Show PCB Properties (Dock Panel)"));
    cb_showID->setText(tr("ID"));
    cb_showID->setToolTip(tr("Show Tool ID"));
    cb_showName->setText(tr("Name"));
    cb_showName->setToolTip(tr("Show Tool Name"));
    cb_fixROI->setText(tr("Fix ViewPort"));
    cb_fixROI->setToolTip(tr("Fix Current Viewport Size"));
    cb_focus->setText(tr("Focus"));
    cb_focus->setToolTip(tr("Focus On A Selected Tool Type"));
    cb_setMask->setText(tr("Set as Mask"));
    cb_setMask->setToolTip(tr("Set Selected MT as Mask Tool"));
    cb_review->setText(tr("Review"));
    cb_hideMTs->setText(tr("Hide MTs"));
    groupBox_3->setTitle(tr("Font"));
    cb_fontSize->setToolTip(tr("Set the Charactor Font Size of Selected MT"));
    tb_fontUp->setToolTip(tr("Increase Font Size of Selected Tools"));
    tb_fontDown->setToolTip(tr("Decrease Font Size of Selected Tools"));
    groupBox->setTitle(tr("Current Template"));
    // A language change must not wipe the name of the chosen template, so the placeholder is
    // translated only while there is none.
    if (!m_currentTemplate)
        label_TemplateName->setText(tr("(Empty)"));
    label_TemplateName->setToolTip(tr("Current Selected Template"));
}

// Makes a button for one robot kind, with text for the menu or as a bare icon for the grid. The
// button has no parent yet; the caller must put it into a layout or a widget action, which then
// owns it.
QToolButton* ovRibbon_PCBInspection::robotButton(const QString& text, const QString& icon, bool withText)
{
    auto* b = new QToolButton;
    // The English kind name picks the robot; the button shows it in the interface language.
    b->setProperty(kRobotKey, text);
    // A lookup at run time: it finds the translation because the same literal is marked in kRobots
    // under this class's context. Without a translation, tr returns the English name.
    b->setText(tr(text.toUtf8().constData()));
    b->setToolTip(b->text());
    b->setIcon(QIcon(icon));
    b->setAutoRaise(true);
    if (withText)
    {
        b->setIconSize(QSize(32, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    else
    {
        b->setIconSize(QSize(24, 18));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // All robot buttons share one slot, which finds out through sender() which of them was
    // pressed.
    connect(b, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotAddRobot);
    return b;
}

// Collects the robot buttons from both places without duplicates. The grid's buttons are children
// of the tab, but the menu has no parent, so findChildren cannot see the ones inside it and they
// are reached through their widget actions.
QList<QToolButton*> ovRibbon_PCBInspection::robotButtons() const
{
    QList<QToolButton*> found;
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->property(kRobotKey).isValid())
            found << b;
    if (m_addToolMenu)
        for (QAction* action : m_addToolMenu->actions())
            if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
                if (auto* b = qobject_cast<QToolButton*>(widgetAction->defaultWidget()))
                    if (b->property(kRobotKey).isValid() && !found.contains(b))
                        found << b;
    return found;
}

// Builds the four drop-down menus and hangs them on their buttons. Actions are filed in m_actions
// under their English text, so changeEvent can translate them again and showTemplateRights can
// find one by name.
void ovRibbon_PCBInspection::buildMenus()
{
    m_templateMenu = new QMenu;
    m_templateMenu->setStyleSheet(QLatin1String(kLightMenu));
    QAction* fromImage =
        m_templateMenu->addAction(QIcon(QStringLiteral(":/ORVI/Icons/template.svg")), tr("From Current Image"));
    connect(fromImage, &QAction::triggered, this, &ovRibbon_PCBInspection::slotCreateTemplateFromCurrentImage);
    m_actions.insert(QStringLiteral("From Current Image"), fromImage);
    m_menus.insert(QStringLiteral("From Current Image"), m_templateMenu);
    tb_createTemplate->setMenu(m_templateMenu);
    ovRibbonHelpers::fitMenuButton(tb_createTemplate);

    // The arrange and size menus line up and size the selected tools against the reference
    // tool (the one last clicked) through the process's tool arranger.
    ovCore_MTManager* arranger = ovCore_MTManager::instance();
    // One menu line: the English text, the icon and the arranger's slot. A null text stands for a
    // separator, and the other two fields are then not read.
    struct ArrangeEntry
    {
        const char* text;
        const char* icon;
        void (ovCore_MTManager::*slot)();
    };
    // Fills a menu from such a list. The actions call the arranger directly, so the tab takes no
    // part in aligning or sizing and lockedTemplateTool is not asked here.
    const auto addEntries = [this, arranger](QMenu* menu, std::initializer_list<ArrangeEntry> entries) {
        for (const ArrangeEntry& e : entries)
        {
            if (!e.text)
            {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QIcon(QLatin1String(e.icon)), tr(e.text));
            connect(action, &QAction::triggered, arranger, e.slot);
            // The key must stay the untranslated text, since changeEvent passes it to tr() again
            // for the next language. Two entries with the same text would overwrite each other,
            // leaving one untranslated.
            m_actions.insert(QLatin1String(e.text), action);
        }
    };
    m_alignMenu = new QMenu;
    m_alignMenu->setStyleSheet(QLatin1String(kLightMenu));
    addEntries(
        m_alignMenu,
        {{QT_TR_NOOP("Align Left"), ":/ORVI/Icons/align/align_lefts.gif", &ovCore_MTManager::slotMTAlignLeft},
         {QT_TR_NOOP("Align Center"), ":/ORVI/Icons/align/align_horizontal_centers.gif",
          &ovCore_MTManager::slotMTAlignCenter},
         {QT_TR_NOOP("Align Right"), ":/ORVI/Icons/align/align_rights.gif", &ovCore_MTManager::slotMTAlignRight},
         {nullptr, nullptr, nullptr},
         {QT_TR_NOOP("Align Top"), ":/ORVI/Icons/align/align_tops.gif", &ovCore_MTManager::slotMTAlignTop},
         {QT_TR_NOOP("Align Middle"), ":/ORVI/Icons/align/align_vertical_centers.gif",
          &ovCore_MTManager::slotMTAlignMiddle},
         {QT_TR_NOOP("Align Bottom"), ":/ORVI/Icons/align/align_bottoms.gif", &ovCore_MTManager::slotMTAlignBottom},
         {nullptr, nullptr, nullptr},
         {QT_TR_NOOP("Distribute Horizontally"), ":/ORVI/Icons/align/distribute_horizontal_spacing.gif",
          &ovCore_MTManager::slotMTDistributeHorizontally},
         {QT_TR_NOOP("Distribute Vertically"), ":/ORVI/Icons/align/distribute_vertical_spacing.gif",
          &ovCore_MTManager::slotMTDistributeVertically}});
    tb_arrange->setMenu(m_alignMenu);
    m_sizeMenu = new QMenu;
    m_sizeMenu->setStyleSheet(QLatin1String(kLightMenu));
    addEntries(
        m_sizeMenu,
        {{QT_TR_NOOP("Same Width"), ":/ORVI/Icons/align/same_width.png", &ovCore_MTManager::slotMTSetSameWidth},
         {QT_TR_NOOP("Same Height"), ":/ORVI/Icons/align/same_height.png", &ovCore_MTManager::slotMTSetSameHeight},
         {QT_TR_NOOP("Same Size"), ":/ORVI/Icons/align/same_size.png", &ovCore_MTManager::slotMTSetSameSize}});
    tb_sizes->setMenu(m_sizeMenu);

    m_addToolMenu = new QMenu;
    m_addToolMenu->setStyleSheet(QLatin1String(kDarkMenu));
    const int n = int(sizeof(kRobots) / sizeof(kRobots[0]));
    for (int i = 0; i < n; ++i)
    {
        // A widget action puts a real button in the menu. Clicking that button does not trigger
        // the action or close the menu, which is why slotAddRobot hides the menu itself.
        auto* action = new QWidgetAction(m_addToolMenu);
        QToolButton* b = robotButton(QLatin1String(kRobots[i].text), QLatin1String(kRobots[i].icon), true);
        // One wide button is enough: the menu is as wide as its widest entry.
        if (i == 0)
            b->setMinimumWidth(220);
        action->setDefaultWidget(b);
        m_addToolMenu->addAction(action);
        // Separators go between entries only: six robots get five.
        if (i + 1 < n)
            m_addToolMenu->addSeparator();
    }
    tb_addTool->setMenu(m_addToolMenu);
    ovRibbonHelpers::fitMenuButton(tb_addTool);
}

// Translates the tab again when the language changes while it is open. Actions, menus and robot
// buttons are translated from their stored English keys, never from the text they show, because
// translating a text that is already translated would find nothing.
void ovRibbon_PCBInspection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        retranslateBatchAndExport();
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
            it.value()->setText(tr(it.key().toUtf8().constData()));
        for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it)
            it.value()->setTitle(tr(it.key().toUtf8().constData()));
        // The robot buttons show their kind in the language; their key stays the English name.
        for (QToolButton* b : robotButtons())
        {
            b->setText(tr(b->property(kRobotKey).toString().toUtf8().constData()));
            b->setToolTip(b->text());
        }
        // The button was fitted in retranslateUi already; this repeats it after the robot buttons
        // in its menu have got their new texts.
        if (tb_addTool)
            ovRibbonHelpers::fitMenuButton(tb_addTool);
    }
    // The event is passed on for every type, so the base widget still handles fonts, styles and
    // the rest.
    QWidget::changeEvent(event);
}

// --- robots

ovbRobot* ovRibbon_PCBInspection::createRobot(int typeCode) const
{
    // Creates a robot from its type code through the shared factory, without drawing it on an
    // image; slotAddRobot does not take this way.
    return ovRobotFactory::instance()->createRobot(typeCode);
}

ovbRobot* ovRibbon_PCBInspection::cloneRobot(ovMTBase* source) const
{
    return ovRobotFactory::instance()->cloneRobot(source);
}

void ovRibbon_PCBInspection::slotAddRobot()
{
    // The robot goes onto the image of the main view: a template needs an administrator.
    if (!isAdministrator() && ovCore_DisplayFramework::exists())
    {
        ovSceneBase* scene = ovCore_DisplayFramework::instance()->mainViewScene();
        // Only a template in the main view is locked. On a board image anyone may add robots, and
        // with no scene or no image the check lets the call pass.
        if (scene && scene->image() && scene->image()->isTemplate())
        {
            logInfo(tr("Template is Locked."), 2);
            return;
        }
    }
    m_addToolMenu->hide();
    // Works only as the target of a button's signal: called directly, sender() is null and nothing
    // is drawn.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    // A button made elsewhere (the three-section chips) is named by its text.
    const QString key = button->property(kRobotKey).isValid() ? button->property(kRobotKey).toString() : button->text();
    const int type = robotTypeOfText(key);
    if (!type || !ovCore_DisplayFramework::exists())
        return;
    // The framework makes the tool on the main view and returns null when it cannot, in which case
    // there is nothing to set up.
    ovMTBase* tool = ovCore_DisplayFramework::instance()->slotDrawMeasurementTool(type, MT_USAGE_PCB_INSPECTION);
    if (!tool)
        return;
    if (key == QLatin1String("3-Section Chip (Ver)"))
    {
        // The orientation is the robot's member, which its drawing, inspection and file all read.
        if (auto* chip = qobject_cast<ovb_3Sections*>(tool))
            chip->setHorizontal(false);
    }
    // Comes after the orientation is set, so the defaults are applied to a chip that already lies
    // the right way.
    ovRobotFactory::applyDefaultsOnce(tool);
}

// --- inspection

bool ovRibbon_PCBInspection::mapROIsToCurrentImage()
{
    // Lays the current template's tools on the current image and tells whether that worked;
    // layTemplateOnLoaded copies the calibration only on true.
    return m_board->mapTemplate(m_currentImage.data(), m_currentTemplate.data());
}

bool ovRibbon_PCBInspection::inspectCurrentImage()
{
    // False means there was nothing to inspect. True says only that slotInspect was called: it may
    // still refuse, for example because a run is going on.
    if (!m_currentImage && !processingImage())
        return false;
    slotInspect();
    return true;
}

void ovRibbon_PCBInspection::slotInspect()
{
    // The board image comes first. While a template is shown, slotSetProcessingImage has cleared
    // m_currentImage, so the second branch takes the template itself and it is judged as it is.
    if (m_currentImage)
        inspectOnPress(m_currentImage.data());
    else if (ovImage* image = ovCore_ImageManager::instance()->processingImage())
        inspectOnPress(image);
}

void ovRibbon_PCBInspection::inspectOnPress(ovImage* vimage)
{
    if (!vimage)
        return;
    // One run at a time: a second press is refused with a message and does not queue or restart
    // anything.
    if (m_board->isRunning())
    {
        logInfo(tr("An inspection is running: press Stop or Esc first."), 1);
        return;
    }
    if (vimage->holdsUndrawnPixels())
    {
        // The robots judge 8- and 16-bit grey; held pixels give them none.
        logInfo(
            tr("[Inspection] %1 is not inspected: robots work on 8- and 16-bit grey and 8-bit colour pictures (%2).")
                .arg(vimage->name(), vimage->heldNote()),
            2);
        return;
    }
    // A press of Inspect maps the template afresh (the copies of the last mapping are replaced,
    // measurements drawn by hand stay); a template is judged as it is.
    const bool remap = !vimage->isTemplate();
    // Set again right before the start, so the run uses the template this tab shows now, which may
    // be none.
    m_board->setTemplate(m_currentTemplate.data());
    m_board->start(vimage, remap);
}

void ovRibbon_PCBInspection::slotStopInspection()
{
    // Serves the Stop button and Escape alike. It only asks for the stop; the buttons change back
    // when sigFinished arrives.
    m_board->cancel();
}

// Puts the tab into its running state. It may run twice for one board: first from
// slotInspectionMapping with 0 robots, then with the real number when the robots start, which also
// ends the busy display.
void ovRibbon_PCBInspection::slotInspectionStarted(ovImage*, int robots)
{
    tb_inspection->setEnabled(false);
    tb_stop->setEnabled(true);
    // QProgressBar shows a range of 0 to 0 as busy without end, so a board without robots gets 0
    // to 1 instead. With 12 robots the range is 0 to 12 and each step is one robot.
    pb_inspection->setRange(0, qMax(1, robots));
    pb_inspection->setValue(0);
    // Made once, at the first run, when the tab already sits in its final window; later runs only
    // switch it on and off.
    if (!m_escape && window())
    {
        // Escape stops the run whatever has the focus, the view included (its own Escape would
        // otherwise share the key with a window shortcut, and neither would fire).
        m_escape = new ovWindowEscape(window(), this);
        connect(m_escape, &ovWindowEscape::sigEscape, this, &ovRibbon_PCBInspection::slotStopInspection);
    }
    if (m_escape)
        m_escape->setEnabled(true);
    // The second bar needs a main window's status bar. In any other window m_statusProgress stays
    // null, and the other slots test for that.
    if (auto* main = qobject_cast<QMainWindow*>(window()))
    {
        if (!m_statusProgress)
        {
            m_statusProgress = new QProgressBar(main->statusBar());
            m_statusProgress->setObjectName(QStringLiteral("pb_boardInspection"));
            m_statusProgress->setMaximumWidth(220);
            // Within the bar's line of text: a taller bar would shrink the view above it and
            // rescale the picture at the first inspection.
            m_statusProgress->setMaximumHeight(main->statusBar()->fontMetrics().height());
            main->statusBar()->addPermanentWidget(m_statusProgress);
        }
        m_statusProgress->setFormat(tr("Inspecting %v / %m robots"));
        m_statusProgress->setRange(0, qMax(1, robots));
        m_statusProgress->setValue(0);
        m_statusProgress->show();
    }
}

void ovRibbon_PCBInspection::slotInspectionMapping(ovImage* image)
{
    // The registration reports no steps: both bars run busy until the robots start.
    slotInspectionStarted(image, 0);
    pb_inspection->setRange(0, 0);
    if (m_statusProgress)
    {
        m_statusProgress->setRange(0, 0);
        m_statusProgress->setFormat(tr("Aligning to the template"));
    }
}

void ovRibbon_PCBInspection::slotInspectionProgress(int done, int)
{
    // done is the number of robots finished, not a percentage, and fits the range set at the
    // start: 5 of 12 shows as 5.
    pb_inspection->setValue(done);
    if (m_statusProgress)
        m_statusProgress->setValue(done);
}

ovAnalystViewer* ovRibbon_PCBInspection::statisticsViewer() const
{
    return m_statistics.data();
}

void ovRibbon_PCBInspection::slotShowStatistics()
{
    // Toggles the viewer: the same command that shows it hides it again.
    if (m_statistics)
        m_statistics->setVisible(!m_statistics->isVisible());
}

namespace {
void traceRecords(ovImage* image, ovbDock_ToolProperties* dock)
{
    // A developer trace of what the window tells about the inspected board, for the random
    // walk to hold against the line's replies: the image's robots (and any not drawn to the
    // end), the rows of the robot table and the word on the image when it is shown.
    if (!image || !ovTrace().isDebugEnabled())
        return;
    // Counts the inspection robots among the image's tools and those not finished; other
    // measurements are skipped. Five tools of which three are robots, one unfinished, give tools=5
    // robots=3 unfinished=1.
    int robots = 0;
    int unfinished = 0;
    for (ovMTBase* tool : image->measurementTools())
    {
        if (!tool->isInspectionRobot())
            continue;
        ++robots;
        unfinished += tool->isFinished() ? 0 : 1;
    }
    // "-" means the dock shows another image or has no table, so that it is not mistaken for an
    // empty table, which gives 0.
    QString rows = QStringLiteral("-");
    if (dock && dock->currentImage() == image)
        if (auto* table = dock->findChild<QAbstractItemView*>(QStringLiteral("tableView")))
            rows = QString::number(table->model() ? table->model()->rowCount() : 0);
    // "-" means the main view does not show this image; an empty banner means that it does but the
    // word is hidden.
    QString banner = QStringLiteral("-");
    if (ovCore_DisplayFramework::exists())
        if (auto* scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene()))
            if (scene->image() == image)
                banner = scene->statusTextItem()->isVisible() ? scene->statusTextItem()->toPlainText() : QString();
    qCDebug(ovTrace).noquote() << QStringLiteral("[records] %1 tools=%2 robots=%3 unfinished=%4 rows=%5 verdict=%6 "
                                                 "status=%7 banner=%8")
                                      .arg(image->fileName())
                                      .arg(image->measurementTools().size())
                                      .arg(robots)
                                      .arg(unfinished)
                                      .arg(rows)
                                      .arg(image->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD"))
                                      .arg(image->statusFlags())
                                      .arg(banner);
}
} // namespace

// Undoes the running state first, before looking at the image, so the buttons recover even when
// the run ends without one. After that it logs why a board was not judged and refreshes the dock.
void ovRibbon_PCBInspection::slotInspectionFinished(ovImage* image, bool judged, bool cancelled)
{
    tb_inspection->setEnabled(true);
    tb_stop->setEnabled(false);
    if (m_escape)
        m_escape->setEnabled(false);
    if (m_statusProgress)
        m_statusProgress->hide();
    // Fills the bar however the run ended, so a stopped run of 5 out of 12 does not stay at 5.
    pb_inspection->setValue(pb_inspection->maximum());
    if (!image)
        return;
    // The statistics take the loaded boards as one tray when the line ends its run (remote
    // "Auto Inspection Stopped"), not board by board: a board inspected again is counted once.
    if (cancelled)
        logInfo(tr("[Inspection] %1: stopped, the board is not judged").arg(image->name()), 1);
    else if (!judged && (image->statusFlags() & ovImage::StatusDarkOrWhite))
        logInfo(tr("[Inspection] %1: No Object").arg(image->name()), 2);
    else if (!judged && (image->statusFlags() & ovImage::StatusAlignmentError))
        logInfo(tr("[Inspection] %1: Alignment Error").arg(image->name()), 2);
    // Only the board this tab is working on moves the dock's focus; a board judged for someone
    // else must not change what the user is looking at.
    if (image == m_currentImage)
        m_dock->focusOnToolType(image);
    m_dock->refreshRobotTable();
    // Comes after the refresh, so the row count it writes belongs to the finished board.
    traceRecords(image, m_dock);
}

// --- loading

// The tray panels float over the images while this tab is open: the compact line's button is the
// way to the tray records, which come and go with the tab while they are open.
void ovRibbon_PCBInspection::showEvent(QShowEvent* event)
{
    // Brings the panels back when the tab is opened. isHidden() asks whether a panel was hidden on
    // purpose, so after a mere minimise, where hideEvent left the panels alone, nothing is shown
    // again and the overlay is not laid out anew.
    ovRibbonBase::showEvent(event);
    bool shown = false;
    if (m_traySimple && m_traySimple->isHidden())
    {
        m_traySimple->show();
        shown = true;
    }
    // m_trayOpen remembers the user's wish while another tab is open, so the records come back
    // only if they were open before.
    if (m_trayDetail && m_trayOpen && m_trayDetail->isHidden())
    {
        m_trayDetail->show();
        shown = true;
    }
    if (shown && ovCore_DisplayFramework::exists())
        ovCore_DisplayFramework::instance()->layoutOverlayWidgets();
}

void ovRibbon_PCBInspection::hideEvent(QHideEvent* event)
{
    // Hides both panels with the tab but leaves m_trayOpen as it is, which is what lets showEvent
    // restore them.
    ovRibbonBase::hideEvent(event);
    // A minimised window hides its tabs too (spontaneously): the panels stay as they are.
    if (event->spontaneous())
        return;
    if (m_traySimple)
        m_traySimple->hide();
    if (m_trayDetail)
        m_trayDetail->hide();
}

ovbStatus_Detail* ovRibbon_PCBInspection::trayDetail() const
{
    return m_trayDetail.data();
}

ovbStatus_Simple* ovRibbon_PCBInspection::traySimple() const
{
    return m_traySimple.data();
}

void ovRibbon_PCBInspection::slotSwitchDeailStat()
{
    if (!m_trayDetail || !m_traySimple)
        return;
    // The wish is flipped first and the panel follows it, but only while the tab is visible. If
    // the tab is hidden, the flag alone changes and showEvent shows the panel later.
    m_trayOpen = !m_trayOpen;
    m_trayDetail->setVisible(m_trayOpen && isVisible());
    m_traySimple->setDetailShown(m_trayOpen);
    if (ovCore_DisplayFramework::exists())
        ovCore_DisplayFramework::instance()->layoutOverlayWidgets();
}

void ovRibbon_PCBInspection::setCurrentTemplate(ovImage* templ)
{
    // The one place where the current template changes, so the tab and the board inspection cannot
    // disagree about it. Null is allowed and means no template. The label is not touched here;
    // callers that need it set it themselves.
    m_currentTemplate = templ;
    // The board inspection judges a line's boards with it when the library selects none.
    m_board->setTemplate(templ);
}

void ovRibbon_PCBInspection::boardJudged(ovImage* image)
{
    // Runs for each board judged, also for one that came from elsewhere than this tab, so it
    // refreshes the table and does not touch the current image or template.
    m_dock->refreshRobotTable();
    // A board the template could not be mapped onto was not inspected: it gets no frame in the
    // tray record.
    const bool mapped = !(image->statusFlags() & ovImage::StatusAlignmentError);
    // The records are kept while the user has them open, also while another tab is looked at.
    if (mapped && image->isInspected() && m_trayDetail && m_trayOpen)
        m_trayDetail->addInspectedImage(image);
}

void ovRibbon_PCBInspection::slotLoadImages()
{
    // Loads one board picture and lays the current template on it. The checks run from cheap to
    // costly: template, file choice, kind of file, then reading. The reading is first offered to
    // the reader beside the window; only if that declines is the file read here, which blocks the
    // window.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!m_currentTemplate)
    {
        manager->peers()->warningBox(tr("Choose a Template"), tr("Please choose a Template first..."));
        return;
    }
    ovSettings* settings = ovSettings::instance();
    const QStringList files = manager->peers()->openFileNames(
        tr("Select one or more files to open"), settings->lastDir(ovSettings::LastDirImage),
        tr("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif *.raw)"));
    if (files.isEmpty())
        return;
    // The dialog lets the user pick several files but this command takes exactly one; two or more
    // are refused as a whole and the last folder is not updated.
    if (files.size() > 1)
    {
        manager->peers()->warningBox(
            tr("Image Number Error"),
            tr("Images Number is NOT EQUAL to \"%1\", Please check the setting again.").arg(1));
        return;
    }
    const QString file = files.first();
    // Remembered before the file is read, so the next dialog opens in this folder even if the
    // picture turns out to be unreadable.
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(file).absolutePath());
    // The template may have gone while the dialog was open (a line's request removed it).
    if (!m_currentTemplate)
        return;
    // A picture refused for memory is told in a box, as File > Load tells it.
    const ovCore_ImageManager::MemoryRefusalBox refusals(manager);
    // A pipe named here would block the reader, and the whole window with it.
    const ovRegularFile::Error kind = ovRegularFile::check(file);
    if (kind != ovRegularFile::Error::None)
    {
        logInfo(ovRegularFile::message(file, kind), 2);
        return;
    }
    // True means the reader has taken the job and its callback will do the rest. Going on here
    // would load the picture twice.
    if (loadImageBesideWindow(file))
        return;
    cv::Mat mat;
    if (!ovbBoardInspection::readImageAsGray(file, mat))
    {
        logInfo(tr("Image not loaded [%1]: its pixels cannot be read").arg(file), 2);
        return;
    }
    // The pixels come without a file behind them, so the path is set on the image separately,
    // before the template is laid on it.
    ovImage* image = manager->newImageFromMat(mat, QFileInfo(file).fileName(), file);
    if (!image)
        return;
    image->setFullPath(file);
    layTemplateOnLoaded(image);
}

bool ovRibbon_PCBInspection::loadImageBesideWindow(const QString& file)
{
    // The picture is read, and drawn, beside the window by the reader every import uses; until
    // then it belongs to no list, so a user who moves on (shows another image, removes images,
    // picks another template) simply gives it up, and nothing is laid on anything.
    auto reading = std::make_shared<std::unique_ptr<ovImage>>(std::make_unique<ovImage>(file));
    // The state at the time of the press, kept as guarded pointers that turn null if the object is
    // deleted while the file is read. The callback compares them with the state it finds then.
    const QPointer<ovImage> templ = m_currentTemplate;
    // What was shown at the press: the user who shows another image, picks a template or removes
    // the images meanwhile has moved on.
    const QPointer<ovImage> shown = ovCore_ImageManager::instance()->processingImage();
    // A null guarded pointer can mean "nothing was shown" or "it has been deleted since". This
    // flag keeps the two apart: false with null is the unchanged empty view, true with null means
    // the image is gone.
    const bool anyShown = shown;
    const QPointer<ovRibbon_PCBInspection> self(this);
    // The holder is shared because a std::function has to be copyable and a unique_ptr is not. The
    // copy in the callback also keeps the picture alive while it is being read.
    auto afterRead = [self, reading, templ, shown, anyShown, file](bool read) {
        // Takes the picture out of the shared holder at once, so each early return below deletes
        // it.
        std::unique_ptr<ovImage> picture = std::move(*reading);
        if (!self || !picture)
            return;
        // Comparing the two pointers is not enough: if the shown image was removed and the view is
        // now empty, both are null and look equal. The first test catches that case.
        const bool movedOn = (anyShown && !shown) || ovCore_ImageManager::instance()->processingImage() != shown.data();
        if (!read || movedOn || !templ || self->m_currentTemplate != templ)
        {
            logInfo(tr("Image not loaded [%1]: another image or template was chosen, or the images removed, while it "
                       "was read")
                        .arg(file),
                    1);
            return;
        }
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        // Made anew because the one in slotLoadImages ended with that call, long before this
        // callback runs.
        const ovCore_ImageManager::MemoryRefusalBox refusals(manager);
        const cv::Mat pixels = picture->originalMat();
        if (pixels.empty() || !ovImage::isDrawnType(pixels.type()))
        {
            logInfo(tr("Image not loaded [%1]: its pixels cannot be read").arg(file), 2);
            return;
        }
        ovImage* image = nullptr;
        if (pixels.channels() == 1)
        {
            // Grey already, and drawn beside the window: the picture read is the image, as the
            // copy the window's own read gives would be.
            image = picture.release();
            image->setId(manager->uuidForPath(QString()));
            manager->registerImage(image);
        }
        else
        {
            // Colour pictures are inspected as their grey, made here from what was read.
            cv::Mat grey;
            if (!ovbBoardInspection::greyOf(pixels, grey))
                return;
            picture.reset();
            image = manager->newImageFromMat(grey, QFileInfo(file).fileName(), file);
            if (!image)
                return;
            image->setFullPath(file);
        }
        self->layTemplateOnLoaded(image);
    };
    // The raw pointer stays valid because afterRead holds a share of its owner. The false that
    // reports a refusal sends slotLoadImages to its own reading.
    return ovCore_PictureShowing::instance()->readAside(reading->get(), ovMemoryManager::allowanceBytes(), afterRead);
}

void ovRibbon_PCBInspection::layTemplateOnLoaded(ovImage* image)
{
    // The last step of both ways of loading. The caller must have checked that there is a current
    // template, since it is used here without a test.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_currentImage = image;
    // The single-side settings live in dynamic properties of the template. They are copied before
    // the image is added, so whatever reacts to the new image finds them in place.
    if (m_currentTemplate->property("HasSingleSideSettings").toBool())
    {
        image->setProperty("HasSingleSideSettings", true);
        for (const char* key : {"SS_Voltage", "SS_ShieldHeight", "SS_ShieldBorder"})
            image->setProperty(key, m_currentTemplate->property(key));
    }
    manager->addImage(image, false);
    // Set again because adding an image can lead to slotSetProcessingImage, which changes
    // m_currentImage; the mapping below must work on the loaded picture.
    m_currentImage = image;
    // The template's calibration is taken over only when its tools could be mapped; otherwise the
    // image keeps its own.
    if (mapROIsToCurrentImage())
        image->copyCalibration(m_currentTemplate.data(), true);
}

// --- following the image manager

void ovRibbon_PCBInspection::slotSetProcessingImage(ovImage* image)
{
    // Follows what the main view shows. A template becomes the current template and clears the
    // current image; a board becomes the current image and leaves the template alone. Null changes
    // neither.
    ovRibbonBase::slotSetProcessingImage(image);
    if (image)
    {
        if (image->isTemplate())
        {
            setCurrentTemplate(image);
            m_currentImage = nullptr;
            label_TemplateName->setText(image->name());
            ovImagaePreprocessor(image).process();
        }
        else
        {
            // A board already inspected is preprocessed again when the user comes back to it, but
            // not when the same image is announced twice.
            if (image != m_currentImage && image->isInspected())
                ovImagaePreprocessor(image).process();
            m_currentImage = image;
        }
    }
    // Both follow the shown image: the debug button may have to come or go, and a user without
    // rights gets the tool groups on a board but not on a template.
    slotFollowDebugMode();
    slotAdminPermissionChanges(USER_LEVEL_NONE);
}

void ovRibbon_PCBInspection::slotFollowDebugMode()
{
    tb_stat->setVisible(ovCore_ImageManager::instance()->isDebugMode());
}

void ovRibbon_PCBInspection::slotRemoveVImage(ovImage* image)
{
    // Lets go of the removed image before the base class handles the removal, so nothing that
    // follows finds it as current.
    if (image == m_currentImage)
        m_currentImage = nullptr;
    // The null test matters: with no current template, a null image would otherwise compare equal
    // and reset the label for nothing.
    if (image && image == m_currentTemplate)
    {
        setCurrentTemplate(nullptr);
        // A template that was unloaded (closed, or the library switched to another folder)
        // is no longer named as the current one.
        label_TemplateName->setText(tr("(Empty)"));
    }
    ovRibbonBase::slotRemoveVImage(image);
}

void ovRibbon_PCBInspection::slotTemplateSelectionChanged()
{
    // Follows the selection in the template library. When several templates are selected the first
    // one counts, for inspecting as well as for the label.
    const QList<ovImage*> selected = ovCore_ImageManager::instance()->selectedTemplates();
    if (selected.isEmpty())
    {
        // A click on a group row of the library chooses no template: Inspect then has none, and
        // the label says so instead of naming the one chosen before.
        setCurrentTemplate(nullptr);
        tb_alignmentSettings->setEnabled(false);
        label_TemplateName->setText(tr("(Empty)"));
    }
    else
    {
        tb_alignmentSettings->setEnabled(true);
        setCurrentTemplate(selected.first());
        label_TemplateName->setText(selected.first()->name());
    }
    slotAdminPermissionChanges(USER_LEVEL_NONE);
}

void ovRibbon_PCBInspection::slotAdminPermissionChanges(USER_LEVEL)
{
    // Administrators may always edit. Others may edit only while a board is the current image, so
    // an operator can change the tools on a board but finds these controls disabled when a
    // template is shown. lockedTemplateTool checks again at each edit.
    const bool on = isAdministrator() || (m_currentImage && !m_currentImage->isTemplate());
    for (QWidget* w :
         {static_cast<QWidget*>(gb_boardSettings), static_cast<QWidget*>(gb_tools),
          static_cast<QWidget*>(gb_preprocessing), static_cast<QWidget*>(cb_showName), static_cast<QWidget*>(cb_showID),
          static_cast<QWidget*>(cb_setMask), static_cast<QWidget*>(groupBox_3)})
        w->setEnabled(on);
    // Must come after the loop: the group may be enabled for an operator with a board open, yet
    // New Template inside it stays disabled without administrator rights.
    showTemplateRights();
}

void ovRibbon_PCBInspection::showTemplateRights()
{
    // A new template is a new file in the template folder, which only an administrator writes:
    // without the rights the command is not offered, and its tooltip says how to get them.
    const bool admin = isAdministrator();
    tb_createTemplate->setEnabled(admin);
    // The action is missing at the first call, which comes from setupUi before buildMenus has run,
    // hence the test.
    if (QAction* fromImage = m_actions.value(QStringLiteral("From Current Image")))
        fromImage->setEnabled(admin);
    tb_createTemplate->setToolTip(admin ? tr("Create a new Template")
                                        : tr("Creating a template needs administrator rights: unlock template "
                                             "editing in the Templates dock first."));
}

// --- templates

void ovRibbon_PCBInspection::slotCreateTemplate()
{
    // Checked here too, although the button is disabled without rights, because a slot can be
    // called by other ways than its button.
    if (!isAdministrator())
    {
        logInfo(tr("Template is Locked"), 2);
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovSettings* settings = ovSettings::instance();
    const QStringList files = manager->peers()->openFileNames(
        tr("Select one or more files to open"), settings->lastDir(ovSettings::LastDirImage),
        tr("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    if (files.isEmpty())
        return;
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(files.first()).absolutePath());
    // Makes one template per chosen file. A file that gives no template is passed over, and the
    // last one that succeeds becomes the current template.
    for (const QString& file : files)
    {
        ovImage source(file);
        source.refreshDisplay();
        // Put on the source before createTemplate is called, so the original file's path is there
        // when the template is made.
        source.setProperty("SourceImageName", file);
        if (ovImage* templ = manager->createTemplate(&source))
            setCurrentTemplate(templ);
    }
}

void ovRibbon_PCBInspection::slotCreateTemplateFromCurrentImage()
{
    // A new template is a new file in the template folder: administrators only.
    if (!isAdministrator())
    {
        logInfo(tr("Template is Locked."), 2);
        return;
    }
    if (!ovCore_DisplayFramework::exists())
        return;
    // "Current" here means the image in the main view, which need not be m_currentImage: a
    // template shown there can serve as the source too.
    ovSceneBase* scene = ovCore_DisplayFramework::instance()->mainViewScene();
    ovImage* image = scene ? scene->image() : nullptr;
    if (!image)
        return;
    if (ovImage* templ = ovCore_ImageManager::instance()->createTemplate(image))
        setCurrentTemplate(templ);
}

// --- selected tools

bool ovRibbon_PCBInspection::lockedTemplateTool(const QList<ovMTBase*>& tools) const
{
    // The gate before each edit of selected tools. A single template tool in the selection refuses
    // the whole edit, so a mixed selection is never changed halfway. An empty list passes, and the
    // caller's loop then has nothing to do.
    if (isAdministrator())
        return false;
    for (const ovMTBase* tool : tools)
    {
        if (tool && tool->imageKind() == ovImage::KindTemplate)
        {
            logInfo(tr("Template is Locked."), 2);
            return true;
        }
    }
    return false;
}

void ovRibbon_PCBInspection::setFontColorButton(const QColor& c)
{
    // Alpha is written as a number from 0 to 255 like the other parts, so opaque cyan becomes
    // rgba(0,255,255,255).
    tb_fontColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                    .arg(c.red())
                                    .arg(c.green())
                                    .arg(c.blue())
                                    .arg(c.alpha()));
}

void ovRibbon_PCBInspection::slotFontUp()
{
    // Each tool grows from its own size, so sizes 9 and 12 become 10 and 13 and keep their
    // difference. The box ends up showing the size of the last tool in the list.
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    for (ovMTBase* tool : tools)
    {
        const int size = tool->infoFont().pointSize() + 1;
        tool->setInfoFontSize(size);
        tool->update();
        // The former state is put back instead of a plain false, so a caller that had already
        // blocked the box keeps it blocked.
        const bool blocked = cb_fontSize->blockSignals(true);
        cb_fontSize->setEditText(QStringLiteral("%1").arg(size));
        cb_fontSize->blockSignals(blocked);
    }
    ovCore_ImageManager::instance()->updateActiveScene();
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotFontDown()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    for (ovMTBase* tool : tools)
    {
        int size = tool->infoFont().pointSize();
        // Stops at 2, the smallest size the list offers: 3 becomes 2, and 2 stays 2.
        if (size >= 3)
            size -= 1;
        tool->setInfoFontSize(size);
        tool->update();
        const bool blocked = cb_fontSize->blockSignals(true);
        cb_fontSize->setEditText(QStringLiteral("%1").arg(size));
        cb_fontSize->blockSignals(blocked);
    }
    ovCore_ImageManager::instance()->updateActiveScene();
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotFontSize(const QString& text)
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    // toInt gives 0 for text that is not a number, so "abc" ends up as 9, just like "1" or a
    // negative number, while "12" is taken as it is. Unlike the up and down buttons, this gives
    // the selected tools one common size.
    int size = text.toInt();
    if (size < 2)
        size = 9;
    for (ovMTBase* tool : tools)
    {
        tool->setInfoFontSize(size);
        tool->update();
    }
    ovCore_ImageManager::instance()->updateActiveScene();
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotFontColor()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    QColorDialog dialog(this);
    dialog.setOption(QColorDialog::ShowAlphaChannel, true);
    // Goes through the manager's peers so the dialog can be answered without a user. Cancelling
    // leaves both the button and the tools as they were.
    if (ovCore_ImageManager::instance()->peers()->execDialog(&dialog) != QDialog::Accepted)
        return;
    const QColor colour = dialog.selectedColor();
    setFontColorButton(colour);
    for (ovMTBase* tool : tools)
    {
        tool->setInfoTextColor(colour);
        tool->update();
    }
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotShowInfo()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    for (ovMTBase* tool : tools)
    {
        // A click on either box writes both settings to each selected tool. If the boxes show ID
        // on and Name off, ticking ID also turns the name off on tools that had it on.
        tool->setShowInfoId(cb_showID->isChecked(), false);
        tool->setShowInfoName(cb_showName->isChecked(), false);
        tool->update();
    }
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotSetAsMask()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    for (ovMTBase* tool : tools)
    {
        // 0x40 is the usage value this tab uses for a mask tool, and slotSetMTSelected compares
        // with the same value to tick the box. Unticking sets the usage to 0, whatever it was
        // before.
        tool->setUsage(cb_setMask->isChecked() ? 0x40 : 0);
        // Mask parameters are applied only when the tool becomes a mask; unticking the box does
        // not take them back.
        if (cb_setMask->isChecked())
            ovbInspection::instance()->applyDefaultMaskParameters(tool);
    }
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotSetPreprocessingTool(const QString& role)
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (lockedTemplateTool(tools))
        return;
    for (ovMTBase* tool : tools)
    {
        // Roles are given to tools of type 4 only; others in the selection are skipped, and
        // slotSetMTSelected reads the role under the same condition.
        if (tool->typeId() != 4)
            continue;
        // The role is kept as text because the usage number knows only mask or not: "Overlapping
        // Tool" and "Non-Inspection Area" both get usage 0 and differ in this property alone.
        tool->setProperty("MT_Usage", role);
        tool->setUsage(role == QLatin1String("Mask Tool") ? 0x40 : 0);
    }
    m_dock->slotSetMTSelected(nullptr);
    m_dock->slotUpdateTemplate();
}

void ovRibbon_PCBInspection::slotSetMTSelected(ovMTBase*)
{
    // Shows the settings of the selected tool in the tab. The argument is ignored; the manager's
    // selection decides, and with none or several tools selected the other controls keep what they
    // showed. The role is reset first, so that it does not stay from the tool before.
    cb_preprocessing->setCurrentText(QStringLiteral("None"));
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (tools.size() != 1)
        return;
    ovMTBase* tool = tools.first();
    // These four controls are filled below and must not write back to the tool. The list was keeps
    // their former blocking state in the same order, and the last loop restores it index by index.
    QList<QWidget*> quiet{cb_showID, cb_showName, cb_fontSize, cb_setMask};
    QList<bool> was;
    for (QWidget* w : quiet)
        was << w->blockSignals(true);
    setFontColorButton(tool->infoColor());
    cb_fontSize->setEditText(QString::number(tool->infoFont().pointSize()));
    cb_showID->setChecked(tool->showInfoId());
    cb_showName->setChecked(tool->showInfoName());
    cb_setMask->setChecked(tool->usage() == 0x40);
    // Selecting a mask on a template applies the template's mask tools again; the image is tested
    // because a tool may not be attached to one.
    if (tool->imageKind() == ovImage::KindTemplate && tool->usage() == 0x40 && tool->image())
        ovImagaePreprocessor(tool->image()).applyMaskTools();
    if (tool->typeId() == 4)
    {
        const QString role = tool->property("MT_Usage").toString();
        // A tool that never got a role has an empty property and shows as "None".
        cb_preprocessing->setCurrentText(role.isEmpty() ? QStringLiteral("None") : role);
    }
    for (int i = 0; i < quiet.size(); ++i)
        quiet[i]->blockSignals(was[i]);
}

// --- view

void ovRibbon_PCBInspection::slotSetFocus()
{
    // Hands the choice to the dock as dynamic properties, so these names must match what the dock
    // reads. The kind comes from the item data and not from the text shown.
    m_dock->setProperty("SetFocus", cb_focus->isChecked());
    m_dock->setProperty("SetFocusType", cb_focusType->currentData().toString());
    // True needs both the tick and the kind "ImageView"; unticking Focus or picking "QFP" switches
    // it off again.
    m_board->setReadsOriginalView(cb_focus->isChecked() &&
                                  cb_focusType->currentData().toString() == QLatin1String("ImageView"));
}

void ovRibbon_PCBInspection::slotSetFixedView()
{
    // Without a display framework or a main scene the tick has no effect, and it is not applied
    // later by itself.
    if (!ovCore_DisplayFramework::exists())
        return;
    if (ovSceneBase* scene = ovCore_DisplayFramework::instance()->mainViewScene())
        scene->setFixedView(cb_fixROI->isChecked());
}

void ovRibbon_PCBInspection::slotShowPropertiesPanel()
{
    // Shows the dock but never hides it; a second click while it is open does nothing.
    if (m_dock->isHidden())
        m_dock->show();
}

void ovRibbon_PCBInspection::setVoidInspectionRibbon(ovRibbon_VoidInspection* voidTab)
{
    // Keeps a link to the void tab for slotClear. The tab is not owned here, and without one Clear
    // does nothing.
    m_voidTab = voidTab;
}

void ovRibbon_PCBInspection::slotClear()
{
    // The void results of the image in the main view go; without a void tab there are none.
    if (!m_voidTab)
        return;
    ovSceneProcessingBase* scene = nullptr;
    // The scene stays null when there is no framework or the main view is of another kind, and the
    // void tab is called with that null.
    if (ovCore_DisplayFramework::exists())
        scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene());
    m_voidTab->slotClear(scene, true);
}
