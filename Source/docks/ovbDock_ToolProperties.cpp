// The tool properties dock: its construction and layout, the inspection of the selected
// robots, the robots' font and size, and docking with its animation. Following the selection
// and the previews are in ovbDock_ToolProperties_Selection.cpp and _Previews.cpp.

#include "docks/ovbDock_ToolProperties.h"
#include "docks/ovbDock_ToolProperties_p.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbLibrary.h"
#include "board/panels/ovbPara_3Section.h"
#include "board/panels/ovbPara_BGA.h"
#include "board/panels/ovbPara_General.h"
#include "board/panels/ovbPara_Info.h"
#include "board/panels/ovbPara_QFP.h"
#include "board/panels/ovbPara_Ring.h"
#include "board/panels/ovbPara_Tools.h"
#include "board/panels/ovbPreview.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QDateTime>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QPen>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

using namespace ovbToolPropertiesPrivate;

namespace {
const char* const kStyle = "QWidget{background-color:rgb(36,36,36);}"
                           "QGroupBox{color:grey;font-size:7pt;}"
                           "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top center;}"
                           "QGroupBox::indicator:unchecked{background-color:#808080;}"
                           "QGroupBox::indicator:checked{background-color:#00A000;}"
                           "QTextEdit{border:1px solid #454545;background-color:#242424;color:#808080;}"
                           "QTabBar::tab{width:100px;font-weight:bold;background-color:rgb(28,28,28);color:grey;}"
                           "QTabBar::tab:hover{background-color:rgb(255,48,48);}"
                           "QTabBar::tab:selected{background-color:rgb(48,48,48);color:white;}"
                           "QSplitter::handle{height:4px;background-color:rgb(50,50,50);}"
                           "QTableView{border:0px;color:lightgrey;}"
                           "QHeaderView::section{background-color:rgb(64,64,64);color:lightgrey;}"
                           "QHeaderView::section:checked{background-color:grey;color:white;}";

// The dock's width. The main window gives a dock the width it asks for on every relayout until
// the user drags its edge, so a dock whose request followed the shown panel grew or shrank as
// the selection changed and the view beside it rescaled under the mouse; it asks for this width
// whatever it shows, and a panel that needs more scrolls.
const int kDockWidth = 520;
// The robot table keeps rows enough to pick from when a tall panel pushes it down the scroll.
const int kTableMinimumHeight = 160;

class PropertiesScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return QSize(kDockWidth, 24 * fontMetrics().height()); }
    // Called when the shown width changes: with the dock's width, and when the vertical bar
    // comes or goes.
    std::function<void()> widthChanged;

protected:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Resize && widthChanged)
            widthChanged();
        return QScrollArea::viewportEvent(event);
    }
};
} // namespace

namespace ovbToolPropertiesPrivate {
QPen sectionPen(bool good)
{
    QPen pen(good ? QColor(0, 255, 0) : QColor(255, 0, 0));
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

bool isAdministrator()
{
    return ovUserDatabase::instance()->isAdministrator();
}
} // namespace ovbToolPropertiesPrivate

ovbDock_ToolProperties::ovbDock_ToolProperties(QWidget* parent) : ovDockBase(parent)
{
    setupUi();
    m_infoPanel = new ovbPara_Info(groupBox_3);
    m_infoPanel->hide();
    m_alignmentPanel = new ovbPara_Alignment(groupBox_3);
    m_alignmentPanel->setDock(this);
    m_alignmentPanel->hide();
    auto* bgaPanel = new ovbPara_BGA(groupBox_3);
    connect(bgaPanel, &ovbPara_BGA::sigResetParameters, this, &ovbDock_ToolProperties::slotResetRobotParameters);
    connect(bgaPanel, &ovbPara_BGA::sigEditPins, this, &ovbDock_ToolProperties::slotEditRobotPins);
    connect(bgaPanel, &ovbPara_BGA::sigInspectSelectedRobots, this, &ovbDock_ToolProperties::slotInspectSelectedRobots);
    m_parameterPanels = {new ovbPara_General(groupBox_3),    new ovbPara_3Section(groupBox_3),
                         new ovbPara_Ring(groupBox_3),       bgaPanel,
                         new ovbPara_QFP(groupBox_3),        new ovbPara_NSections(groupBox_3),
                         new ovbPara_AutoLine(groupBox_3),   new ovbPara_Mask(groupBox_3),
                         new ovbPara_Overlapping(groupBox_3)};
    for (ovbParaPanel* panel : qAsConst(m_parameterPanels))
    {
        panel->setDock(this);
        panel->hide();
    }
    m_library = new ovbLibrary(tabWidget);
    tabWidget->addTab(m_library, tr("Library"));

    m_robotTableModel = new ovbTableModel_DockProperty(this);
    m_robotDelegate = new ovbRobotDelegate(m_tableView);
    m_tableView->setModel(m_robotTableModel);
    m_tableView->setItemDelegate(m_robotDelegate);

    m_animation = new QPropertyAnimation(this, "AnimationValue", this);
    connect(m_animation, &QPropertyAnimation::valueChanged, this, &ovbDock_ToolProperties::slotAnimationValueChanged);

    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ovbDock_ToolProperties::slotTableViewSelectionChanged);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovbDock_ToolProperties::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigTemplateSelectionChanged, this,
            &ovbDock_ToolProperties::slotTemplateSelectionChanged);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovbDock_ToolProperties::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigMTSelected, this, &ovbDock_ToolProperties::slotSetMTSelected);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTool, this,
            &ovbDock_ToolProperties::slotAddMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTools, this,
            &ovbDock_ToolProperties::slotRemoveMeasurementTools);
    // One tool leaves too: a robot whose drawing was cancelled, a tool deleted or cut.
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTool, this,
            [this](ovMTBase* tool) { slotRemoveMeasurementTools({tool}); });
    // A selected robot or tool moved or resized (dragged, arrow keys, the property bar) covers
    // other pixels: the template preview is cut again where it now lies.
    connect(manager, &ovCore_ImageManager::sigUpdateItemProperty, this, [this](ovMTBase* tool) {
        const bool shown =
            (m_selectedRobots.size() == 1 && m_selectedRobots.first().data() == tool) ||
            (m_selectedRobots.isEmpty() && m_selectedTools.size() == 1 && m_selectedTools.first().data() == tool);
        if (tool && shown)
            slotUpdateOriginalImage();
        relearnMovedRobot(tool);
    });
    connect(ovbInspection::instance(), &ovbInspection::sigUpdateTemplate, this,
            &ovbDock_ToolProperties::slotUpdateTemplate);
    connect(ovbInspection::instance(), &ovbInspection::sigUpdateInspectionImage, this,
            &ovbDock_ToolProperties::slotUpdateInspectionImage);
    connect(this, &QDockWidget::topLevelChanged, this, &ovbDock_ToolProperties::slotTopLevelChanged);
    connect(ovUserDatabase::instance(), &ovUserDatabase::sigAdminPerssionChanged, this,
            &ovbDock_ToolProperties::slotAdminPermissionChanges);
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, &ovbDock_ToolProperties::slotUpdateInspectionImage);
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, &ovbDock_ToolProperties::slotUpdateOriginalImage);
    connect(m_previewSplitter, &QSplitter::splitterMoved, this, &ovbDock_ToolProperties::slotUpdateInspectionImage);
    connect(m_previewSplitter, &QSplitter::splitterMoved, this, &ovbDock_ToolProperties::slotUpdateOriginalImage);
    groupBox_3->setEnabled(false);
}

ovbDock_ToolProperties::~ovbDock_ToolProperties() = default;

void ovbDock_ToolProperties::setupUi()
{
    setObjectName(QStringLiteral("ovbDock_ToolProperties"));
    resize(397, 663);
    setMinimumSize(200, 240);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("widget"));
    auto* verticalLayout_4 = new QVBoxLayout(m_content);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(1, 1, 1, 1);

    auto makeView = [this](QGroupBox* box, const QString& name, QGraphicsScene*& scene, QGraphicsPixmapItem*& item) {
        auto* layout = new QVBoxLayout(box);
        layout->setSpacing(2);
        layout->setContentsMargins(2, 9, 2, 2);
        auto* view = new QGraphicsView(box);
        view->setObjectName(name);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setMouseTracking(true);
        // Zoom, pan, grey read-out and the large pixel viewer on double-click.
        auto* preview = new ovbPreview_ToolProperties(this);
        scene = preview;
        scene->setBackgroundBrush(QColor(24, 24, 24));
        item = preview->pictureItem();
        view->setScene(scene);
        layout->addWidget(view);
        return view;
    };
    m_templateBox = new QGroupBox(m_content);
    m_templateBox->setObjectName(QStringLiteral("groupBox"));
    gv_original = makeView(m_templateBox, QStringLiteral("gv_original"), m_templateScene, m_templateItem);
    m_inspectionBox = new QGroupBox(m_content);
    m_inspectionBox->setObjectName(QStringLiteral("groupBox_2"));
    gv_inspection = makeView(m_inspectionBox, QStringLiteral("gv_inspection"), m_inspectionScene, m_inspectionItem);
    m_previewSplitter = new QSplitter(Qt::Horizontal);
    m_previewSplitter->addWidget(m_templateBox);
    m_previewSplitter->addWidget(m_inspectionBox);
    m_previewSplitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    for (int i = 0; i < 3; ++i)
    {
        auto* label = m_inspectionScene->addText(QStringLiteral("0"), QFont(QStringLiteral("Arial Black"), 10));
        label->setDefaultTextColor(QColor(0, 100, 0));
        label->hide();
        m_sectionLabels.append(label);
        auto* frame = m_inspectionScene->addRect(QRectF(), sectionPen(true));
        frame->hide();
        m_sectionFrames.append(frame);
    }

    groupBox_3 = new QGroupBox(m_content);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    groupBox_3->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_panelLayout = new QVBoxLayout(groupBox_3);
    m_panelLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_panelLayout->setSpacing(0);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);

    tabWidget = new QTabWidget(m_content);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setSpacing(2);
    tabLayout->setContentsMargins(2, 2, 2, 2);
    m_tableView = new QTableView(tab);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(18);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabLayout->addWidget(m_tableView);
    tabWidget->addTab(tab, QString());
    tabWidget->setCurrentIndex(0);
    tabWidget->setMinimumHeight(kTableMinimumHeight);

    m_mainSplitter = new QSplitter(Qt::Vertical, m_content);
    m_mainSplitter->addWidget(m_previewSplitter);
    m_mainSplitter->addWidget(groupBox_3);
    m_mainSplitter->addWidget(tabWidget);
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 0);
    m_mainSplitter->setStretchFactor(2, 1);
    m_mainSplitter->setContentsMargins(0, 0, 0, 0);
    verticalLayout_4->addWidget(m_mainSplitter);
    // A panel taller or wider than the dock (an R/L chip's on a 1600x900 screen) scrolls, and
    // the robot table stays reachable below it.
    auto* scroll = new PropertiesScrollArea(this);
    scroll->widthChanged = [this] { fitPanelWidth(); };
    m_scroll = scroll;
    m_scroll->setObjectName(QStringLiteral("scrollArea_properties"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_content);
    setWidget(m_scroll);
    setStyleSheet(QLatin1String(kStyle));
    setMinimumWidth(kDockWidth);
    retranslateUi();
}

void ovbDock_ToolProperties::retranslateUi()
{
    setWindowTitle(tr("Kardo Tool Properties"));
    m_templateBox->setTitle(tr("Template ROI"));
    m_inspectionBox->setTitle(tr("Current Image ROI"));
    tabWidget->setTabText(0, tr("Table"));
    if (m_library)
        tabWidget->setTabText(1, tr("Library"));
}

void ovbDock_ToolProperties::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovDockBase::changeEvent(event);
}

void ovbDock_ToolProperties::resizeEvent(QResizeEvent* event)
{
    ovDockBase::resizeEvent(event);
    fitTableColumns();
    slotUpdateOriginalImage();
    slotUpdateInspectionImage();
}

void ovbDock_ToolProperties::fitTableColumns()
{
    // Measured on the table as shown: the dock's vertical scroll bar narrows it without the
    // dock changing its width, and columns set for the wider table scrolled it sideways.
    QHeaderView* header = m_tableView->horizontalHeader();
    const bool wide = m_tableView->width() > 300;
    m_tableView->setColumnWidth(0, wide ? 40 : 25);
    m_tableView->setColumnWidth(1, wide ? 140 : 80);
    int fixed = 0;
    for (int c = 0; c + 1 < header->count(); ++c)
        fixed += header->sectionSize(c);
    const int room = m_tableView->viewport()->width();
    const int last = header->count() > 0 ? header->sectionSizeHint(header->count() - 1) : 0;
    if (header->count() > 2 && fixed + last > room)
    {
        // The name column gives way first, down to its caption.
        const int over = fixed + last - room;
        m_tableView->setColumnWidth(1, qMax(header->sectionSizeHint(1), header->sectionSize(1) - over));
    }
}

void ovbDock_ToolProperties::fitPanelWidth()
{
    fitTableColumns();
    auto* panel = qobject_cast<ovbPara_BGA*>(m_currentPanel);
    if (!panel || !m_scroll)
        return;
    // The panel box's frame and the content's margins take their part of the shown width.
    const int around = 2 + groupBox_3->width() - groupBox_3->contentsRect().width();
    panel->fitWidth(m_scroll->viewport()->width() - around);
}

// --- inspection

bool ovbDock_ToolProperties::inspectRobot(ovbRobot* robot, bool force)
{
    return ovbBoardInspection::inspectRobot(robot, force);
}

void ovbDock_ToolProperties::updateImageVerdict(ovImage* image)
{
    if (!image)
        return;
    bool unjudged = false;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (ovbBoardInspection::isJudged(robot) && robot->isNotInspected())
            unjudged = true;
    }
    bool ng = ovbBoardInspection::hasNGRobot(image);
    // A board with robots no inspection judged (not yet inspected, stopped, or waiting for its
    // alignment) gets no GOOD from the few judged by hand. One it already has a verdict for
    // turns NG when one of them is NG: the line, the table and the tray then tell the same.
    // An inspection still running takes the robot into the verdict it gives at its end.
    if (unjudged && !(image->isInspected() && ng))
        return;
    const bool wasInspected = image->isInspected();
    const bool wasNG = image->isNG();
    image->setInspected(true);
    const int flags = image->statusFlags();
    // A verdict the line gave by hand ("Manually set GOOD" 0x8, "Manually set NG" 0x10) is the
    // board's until a whole inspection judges it anew; robots looked at again do not overturn it.
    if (flags & 0x8)
        ng = false;
    else if (flags & 0x10)
        ng = true;
    // Robots judged by hand do not make a board good that the template could not be aligned to.
    image->setNG(ng || (flags & ovImage::StatusAlignmentError));
    image->setProperty("Time_InspectionFinished",
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->emitImageStatusChanged(image);
    // The tray record and the statistics counted the board under its earlier verdict.
    if (wasInspected && wasNG != image->isNG())
        manager->emitBoardVerdictChanged(image);
}

void ovbDock_ToolProperties::updateVerdictAfterRemoval(ovImage* image)
{
    // Only a board judged whole, all of whose robots are judged: robots removed while an
    // inspection replaces them (its copies not judged yet) leave the verdict to that inspection.
    // A board no template judged (no template, not aligned, no object) keeps its verdict, and so
    // does one left without any judged robot: there is nothing to judge it by.
    if (!image || image->isTemplate() || !image->isInspected() || ovbBoardInspection::cannotBeJudged(image))
        return;
    bool judged = false;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (!ovbBoardInspection::isJudged(robot))
            continue;
        if (robot->isNotInspected())
            return;
        judged = true;
    }
    if (judged)
        updateImageVerdict(image);
}

void ovbDock_ToolProperties::refreshRobotTable()
{
    m_robotTableModel->refresh();
}

void ovbDock_ToolProperties::slotInspectSelectedRobots()
{
    // Every selected robot, with the failure rule: a robot that cannot be judged is NG, never a
    // "Missing" that still reads GOOD.
    for (const QPointer<ovbRobot>& robot : qAsConst(m_selectedRobots))
    {
        if (robot)
            inspectRobot(robot.data(), true);
    }
    updateImageVerdict(m_currentImage.data());
    refreshRobotTable();
    slotUpdateInspectionImage();
}

bool ovbDock_ToolProperties::refusedOnTemplate(const QList<ovbRobot*>& robots) const
{
    if (isAdministrator())
        return false;
    for (const ovbRobot* robot : robots)
    {
        if (robot && robot->imageKind() == ovImage::KindTemplate)
        {
            ovLog::instance()->showLogInfo(tr("Template is Locked."), 2);
            return true;
        }
    }
    return false;
}

void ovbDock_ToolProperties::slotResetRobotParameters()
{
    QList<ovbRobot*> robots;
    for (const QPointer<ovbRobot>& robot : qAsConst(m_selectedRobots))
        if (robot)
            robots.append(robot.data());
    if (refusedOnTemplate(robots))
        return;
    for (ovbRobot* robot : robots)
        ovbInspection::instance()->applyDefaultParameters(robot);
    slotSetMTSelected(nullptr);
    // The defaults, and what the robots learnt with them, judge every board from now on.
    QList<ovMTBase*> reset;
    for (ovbRobot* robot : robots)
        reset.append(robot);
    saveEditedTools(reset);
}

// --- robot font and size

namespace {
QList<ovbRobot*> alive(const QList<QPointer<ovbRobot>>& robots)
{
    QList<ovbRobot*> out;
    for (const QPointer<ovbRobot>& robot : robots)
        if (robot)
            out.append(robot.data());
    return out;
}
} // namespace

void ovbDock_ToolProperties::slotFontSizeIncreased()
{
    const QList<ovbRobot*> robots = alive(m_selectedRobots);
    if (refusedOnTemplate(robots))
        return;
    for (ovbRobot* robot : robots)
        robot->setInfoFontSize(robot->infoFont().pointSize() + 1);
    slotUpdateTemplate();
}

void ovbDock_ToolProperties::slotFontSizeDecreased()
{
    const QList<ovbRobot*> robots = alive(m_selectedRobots);
    if (refusedOnTemplate(robots))
        return;
    for (ovbRobot* robot : robots)
        robot->setInfoFontSize(robot->infoFont().pointSize() - 1);
    slotUpdateTemplate();
}

void ovbDock_ToolProperties::slotRobotSizeIncreased()
{
    const QList<ovbRobot*> robots = alive(m_selectedRobots);
    if (refusedOnTemplate(robots))
        return;
    for (ovbRobot* robot : robots)
        robot->setWidth(robot->width() + 2);
    slotUpdateTemplate();
}

void ovbDock_ToolProperties::slotRobotSizeDecreased()
{
    const QList<ovbRobot*> robots = alive(m_selectedRobots);
    if (refusedOnTemplate(robots))
        return;
    for (ovbRobot* robot : robots)
        if (robot->width() > 2)
            robot->setWidth(robot->width() - 2);
    slotUpdateTemplate();
}

// --- docking and animation

void ovbDock_ToolProperties::slotTopLevelChanged(bool)
{
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
        area = window->dockWidgetArea(this);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
    {
        m_mainSplitter->setOrientation(Qt::Horizontal);
    }
    else
    {
        m_mainSplitter->setOrientation(Qt::Vertical);
        m_mainSplitter->setStretchFactor(0, 2);
    }
    updateSceneRect();
    slotUpdateOriginalImage();
    slotUpdateInspectionImage();
}

void ovbDock_ToolProperties::setAnimationValue(int value)
{
    m_animationValue = value;
}

void ovbDock_ToolProperties::slotAnimationValueChanged(const QVariant& value)
{
    if (!m_currentImage)
        return;
    const int v = value.toInt();
    const int frame = v <= 9 ? v : 19 - v;
    for (ovMTBase* tool : m_currentImage->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (robot && frame >= 0 && robot->animationFrames.size() > frame)
            robot->setPixmap(robot->animationFrames.at(frame));
    }
}
