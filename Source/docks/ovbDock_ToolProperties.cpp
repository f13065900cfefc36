#include "docks/ovbDock_ToolProperties.h"

#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovPinManager.h"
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
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QDateTime>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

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

int nearest(double v)
{
    return static_cast<int>(std::lround(v));
}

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
} // namespace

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

    m_mainSplitter = new QSplitter(Qt::Vertical, m_content);
    m_mainSplitter->addWidget(m_previewSplitter);
    m_mainSplitter->addWidget(groupBox_3);
    m_mainSplitter->addWidget(tabWidget);
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 0);
    m_mainSplitter->setStretchFactor(2, 1);
    m_mainSplitter->setContentsMargins(0, 0, 0, 0);
    verticalLayout_4->addWidget(m_mainSplitter);
    setWidget(m_content);
    setStyleSheet(QLatin1String(kStyle));
    setMinimumWidth(520);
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
    const bool wide = m_tableView->width() > 300;
    m_tableView->setColumnWidth(0, wide ? 40 : 25);
    m_tableView->setColumnWidth(1, wide ? 140 : 80);
    slotUpdateOriginalImage();
    slotUpdateInspectionImage();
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
    bool ng = false;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (ovbBoardInspection::isJudged(robot) && robot->isEvaluated() && ovbBoardInspection::isRobotNG(robot))
            ng = true;
        else if (ovbBoardInspection::isJudged(robot) && !robot->isEvaluated() && robot->defectFlags() != 0)
            ng = true;
    }
    image->setInspected(true);
    image->setNG(ng);
    image->setProperty("Time_InspectionFinished",
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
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
}

// --- following the image manager

void ovbDock_ToolProperties::slotSetProcessingImage(ovImage* image)
{
    m_currentImage = image;
    m_currentRobot = nullptr;
    m_selectedTools.clear();
    if (image)
    {
        m_selectedRobots.clear();
        clearPreviews();
        groupBox_3->setEnabled(false);
        m_robotTableModel->setImage(image);
        m_robotDelegate->setImage(image);
        const QString templ = image->property("UsingTemplate").toString();
        if (!image->isTemplate() && !templ.isEmpty())
        {
            // Only when it is not the selection already: selecting announces a change.
            const QList<ovImage*> selected = ovCore_ImageManager::instance()->selectedTemplates();
            if (selected.size() != 1 || selected.first()->name() != templ)
                ovCore_ImageManager::instance()->selectTemplate(templ);
        }
        showParameterPanel();
    }
    m_infoPanel->setRobot(nullptr);
    focusOnToolType(image);
    m_tableView->reset();
}

void ovbDock_ToolProperties::slotRemoveVImage(ovImage* image)
{
    if (!image || image != m_currentImage)
        return;
    m_robotTableModel->removeImage(image);
    m_robotDelegate->setImage(nullptr);
    m_selectedRobots.clear();
    m_selectedTools.clear();
    m_currentRobot = nullptr;
    clearPreviews();
    m_currentImage = nullptr;
}

void ovbDock_ToolProperties::slotTemplateSelectionChanged()
{
    const QList<ovImage*> selected = ovCore_ImageManager::instance()->selectedTemplates();
    m_currentTemplate = selected.size() == 1 ? selected.first() : nullptr;
}

void ovbDock_ToolProperties::slotAddMeasurementTools(ovMTBase*)
{
    refreshRobotTable();
}

void ovbDock_ToolProperties::slotRemoveMeasurementTools(QList<ovMTBase*>)
{
    // The tools are announced before they leave their image's list: the table is read again
    // once they are gone, or it would keep a row for each of them.
    QTimer::singleShot(0, this, &ovbDock_ToolProperties::refreshRobotTable);
}

QList<ovbRobot*> ovbDock_ToolProperties::selectedRobots() const
{
    QList<ovbRobot*> out;
    for (const QPointer<ovbRobot>& robot : m_selectedRobots)
        if (robot)
            out.append(robot.data());
    return out;
}

QList<ovMTBase*> ovbDock_ToolProperties::selectedTools() const
{
    QList<ovMTBase*> out;
    for (const QPointer<ovMTBase>& tool : m_selectedTools)
        if (tool)
            out.append(tool.data());
    return out;
}

ovbParaPanel* ovbDock_ToolProperties::parameterPanel(int typeId) const
{
    for (ovbParaPanel* panel : m_parameterPanels)
        if (panel->servesType(typeId))
            return panel;
    return nullptr;
}

ovbParaPanel* ovbDock_ToolProperties::toolPanel(const ovMTBase* tool) const
{
    for (ovbParaPanel* panel : m_parameterPanels)
        if (panel->serves(tool))
            return panel;
    return nullptr;
}

void ovbDock_ToolProperties::saveEditedTools(const QList<ovMTBase*>& tools)
{
    if (!m_currentImage || !m_currentImage->isTemplate() || tools.isEmpty())
        return;
    // One edited tool replaces only its own element in the template file; several rewrite the
    // file once.
    if (tools.size() == 1)
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(tools.first());
    else
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_currentImage.data());
}

void ovbDock_ToolProperties::slotEditRobotPins()
{
    const QList<ovbRobot*> robots = selectedRobots();
    if (robots.size() == 1)
        ovPinManager::instance()->showEditor(robots.first());
}

void ovbDock_ToolProperties::slotUpdateTemplate()
{
    if (m_currentImage && m_currentImage->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_currentImage.data());
}

void ovbDock_ToolProperties::slotAdminPermissionChanges(USER_LEVEL)
{
    if (m_currentPanel)
        m_currentPanel->setEnabled(m_currentPanel == m_infoPanel || isAdministrator());
}

// --- selection

void ovbDock_ToolProperties::slotSetMTSelected(ovMTBase*)
{
    const bool hadRobots = !m_selectedRobots.isEmpty();
    m_selectedRobots.clear();
    m_selectedTools.clear();

    // Rows read the tools live; a reset here (not after the selection) keeps the rows selected.
    m_robotTableModel->refresh();
    QItemSelectionModel* selection = m_tableView->selectionModel();
    const bool blocked = selection->blockSignals(true);
    selection->clearSelection();
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    for (ovMTBase* tool : tools)
    {
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
        {
            m_selectedRobots.append(robot);
            const QString id = QString::number(robot->id());
            for (int row = 0; row < m_robotTableModel->rowCount(); ++row)
            {
                const QModelIndex index = m_robotTableModel->index(row, 0);
                if (index.data().toString() != id)
                    continue;
                selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                m_tableView->scrollTo(index);
            }
        }
        else
        {
            m_selectedTools.append(tool);
        }
    }
    m_tableView->viewport()->update();
    selection->blockSignals(blocked);

    if (m_selectedRobots.isEmpty())
    {
        clearPreviews();
        m_infoPanel->setRobot(nullptr);
        groupBox_3->setEnabled(false);
        m_currentRobot = nullptr;
        if (hadRobots && m_currentImage && m_currentImage->isTemplate())
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(m_currentImage.data());
        if (m_selectedTools.size() == 1)
        {
            groupBox_3->setEnabled(true);
            showParameterPanel();
            slotUpdateOriginalImage();
            slotUpdateInspectionImage();
        }
        return;
    }
    groupBox_3->setEnabled(true);
    if (m_selectedRobots.size() > 1)
        return;

    ovbRobot* robot = m_selectedRobots.first().data();
    m_currentRobot = robot;
    m_library->setSelectedRobot(robot);
    robot->update();
    showParameterPanel();
    // The robot is judged as it is now, then the panel shows that judgement.
    inspectRobot(robot, true);
    m_infoPanel->setRobot(robot);
    m_infoPanel->setEnabled(true);
    slotUpdateOriginalImage();
    slotUpdateInspectionImage();
    if (ovImage* image = robot->image())
        updateImageVerdict(image);
    m_tableView->viewport()->update();
}

void ovbDock_ToolProperties::slotTableViewSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (!m_currentImage)
        return;
    QSet<QString> ids;
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedIndexes())
        ids.insert(index.sibling(index.row(), 0).data().toString());
    for (ovMTBase* tool : m_currentImage->measurementTools())
        tool->setItemSelected(ids.contains(QString::number(tool->id())));
    ovCore_ImageManager::instance()->clearMTSelection();
}

void ovbDock_ToolProperties::showParameterPanel()
{
    if (m_currentPanel)
    {
        m_panelLayout->removeWidget(m_currentPanel);
        m_currentPanel->hide();
        m_currentPanel = nullptr;
    }
    QWidget* placed = nullptr;
    ovMTBase* loaded = nullptr;
    if (m_selectedTools.size() == 1 && toolPanel(m_selectedTools.first().data()))
    {
        // A single mask or overlapping tool shows its own panel, even beside a selected robot.
        loaded = m_selectedTools.first().data();
        placed = toolPanel(loaded);
    }
    else if (m_currentImage && m_currentRobot)
    {
        // An ordinary image shows results, not parameters; its robots' parameters are those of the
        // template and are edited there (or here in the debug mode).
        const bool parameters = m_currentImage->isTemplate() || ovCore_ImageManager::instance()->isDebugMode();
        loaded = m_currentRobot.data();
        placed = parameters ? toolPanel(loaded) : nullptr;
        if (!placed)
        {
            placed = m_infoPanel;
            loaded = nullptr;
        }
    }
    else if (m_selectedTools.size() == 1)
    {
        placed = m_infoPanel;
    }
    if (placed)
    {
        m_panelLayout->setEnabled(true);
        m_currentPanel = placed;
        m_panelLayout->addWidget(placed);
        if (auto* panel = qobject_cast<ovbParaPanel*>(placed))
            panel->setRobot(loaded);
        // Parameters are visible for everyone and editable only by an administrator; the
        // information panel edits nothing and stays readable.
        placed->setEnabled(placed == m_infoPanel || isAdministrator());
        placed->show();
    }
    else
    {
        m_panelLayout->setEnabled(false);
    }
    for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
        label->setPlainText(QStringLiteral("0"));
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

// --- focus

void ovbDock_ToolProperties::focusOnToolType(ovImage* image)
{
    if (!image || !property("SetFocus").toBool())
        return;
    static const QHash<QString, int> types{
        {QStringLiteral("MIC"), RobotRing},         {QStringLiteral("QFP"), RobotQFP},
        {QStringLiteral("USB"), RobotNSections},    {QStringLiteral("BGA"), RobotBGA},
        {QStringLiteral("R/L"), RobotMLCC},         {QStringLiteral("RECT"), RobotRect},
        {QStringLiteral("AUTOLINE"), RobotAutoLine}};
    const auto type = types.constFind(property("SetFocusType").toString());
    if (type == types.constEnd())
        return;
    int robots = 0;
    ovbRobot* lastRobot = nullptr;
    ovbRobot* lastOfType = nullptr;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (!robot)
            continue;
        ++robots;
        lastRobot = robot;
        if (robot->typeId() == type.value())
            lastOfType = robot;
    }
    ovbRobot* target = robots == 1 ? lastRobot : lastOfType;
    if (!target)
        return;
    if (ovCore_DisplayFramework::exists())
    {
        if (QGraphicsView* view = ovCore_DisplayFramework::instance()->activeView())
        {
            const QRectF r = target->pointsRectInParent();
            // Half the robot's size as margin on every side.
            view->fitInView(target->mapRectToScene(target->mapRectFromParent(
                                r.adjusted(-r.width() / 2, -r.height() / 2, r.width() / 2, r.height() / 2))),
                            Qt::KeepAspectRatio);
        }
    }
    ovCore_ImageManager::instance()->selectMeasurementTool(target, true, false);
}

// --- previews

QImage ovbDock_ToolProperties::colourPreview(const cv::Mat& mask, const cv::Mat& grey)
{
    if (mask.empty() || mask.type() != CV_8UC1)
        return QImage();
    QImage out(mask.cols, mask.rows, QImage::Format_ARGB32);
    const bool hasGrey = !grey.empty() && grey.type() == CV_8UC1;
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* m = mask.ptr<uchar>(y);
        const uchar* g = hasGrey && y < grey.rows ? grey.ptr<uchar>(y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.cols; ++x)
        {
            if (m[x] == 0)
                line[x] = qRgb(196, 0, 0);
            else if (m[x] < 200)
                line[x] = qRgb(0, 128, 0);
            else
            {
                const int v = g && x < grey.cols ? g[x] : 128;
                line[x] = qRgb(v, v, v);
            }
        }
    }
    return out;
}

void ovbDock_ToolProperties::updateSceneRect()
{
    const QRectF t = QRectF(gv_original->frameRect()).adjusted(2, 2, -4, -4);
    const QRectF i = QRectF(gv_inspection->frameRect()).adjusted(2, 2, -4, -4);
    m_templateScene->setSceneRect(QRectF(2, 2, qMax(1.0, t.width()), qMax(1.0, t.height())));
    m_inspectionScene->setSceneRect(QRectF(2, 2, qMax(1.0, i.width()), qMax(1.0, i.height())));
}

QPixmap ovbDock_ToolProperties::templatePreview() const
{
    return m_templateItem->pixmap();
}

QPixmap ovbDock_ToolProperties::inspectionPreview() const
{
    return m_inspectionItem->pixmap();
}

void ovbDock_ToolProperties::clearPreviews()
{
    showPreview(QPixmap(), 0);
    showPreview(QPixmap(), 1);
    for (QGraphicsRectItem* frame : qAsConst(m_sectionFrames))
        frame->hide();
    for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
        label->hide();
}

namespace {
QRect clampedRect(const QRectF& r, const cv::Mat& picture)
{
    int left = static_cast<int>(r.left());
    int top = static_cast<int>(r.top());
    int width = static_cast<int>(r.width());
    int height = static_cast<int>(r.height());
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    if (top < 0)
    {
        height += top;
        top = 0;
    }
    if (left + width >= picture.cols)
        width = picture.cols - 1 - left;
    if (top + height >= picture.rows)
        height = picture.rows - 1 - top;
    return QRect(left, top, width, height);
}
} // namespace

void ovbDock_ToolProperties::slotUpdateOriginalImage()
{
    updateSceneRect();
    QPixmap preview;
    if (m_selectedTools.size() == 1 && m_selectedTools.first() && m_currentImage)
    {
        const QRect r = clampedRect(m_selectedTools.first()->pointsRectInParent().adjusted(-20, -20, 20, 20),
                                    m_currentImage->mat8());
        if (r.width() < 10 || r.height() < 10)
            return;
        if (m_currentTemplate)
            preview = m_currentTemplate->pixmap().copy(r);
    }
    else if (m_selectedRobots.size() == 1 && m_selectedRobots.first())
    {
        ovbRobot* robot = m_selectedRobots.first().data();
        const QRect r = ovbInspection::instance()->robotRoiRect(robot, false).toRect();
        ovImage* image = robot->image();
        if (image && image->isTemplate())
        {
            if (m_currentImage)
                preview = m_currentImage->pixmap().copy(r);
        }
        else
        {
            robot->originalRect();
            if (m_currentTemplate)
                preview = m_currentTemplate->pixmap().copy(r);
        }
    }
    showPreview(preview, 0);
}

void ovbDock_ToolProperties::slotUpdateInspectionImage()
{
    if (!m_currentImage)
        return;
    cv::Mat mask;
    cv::Mat grey;
    QRect rect;
    ovbRobot* robot = m_selectedRobots.size() == 1 ? m_selectedRobots.first().data() : nullptr;
    if (robot)
    {
        mask = robot->inspectionImage().clone();
        grey = robot->roiImage().clone();
        rect = ovbInspection::instance()->robotRoiRect(robot, false).toRect();
    }
    else if (m_selectedTools.size() == 1 && m_selectedTools.first())
    {
        const cv::Mat& picture = m_currentImage->mat8();
        const QRectF r = m_selectedTools.first()->pointsRectInParent().adjusted(-20, -20, 20, 20);
        const int left = qMax(0, static_cast<int>(r.left()));
        const int top = qMax(0, static_cast<int>(r.top()));
        const int right = qMin(picture.cols - 1, static_cast<int>(r.right()));
        const int bottom = qMin(picture.rows - 1, static_cast<int>(r.bottom()));
        rect = QRect(QPoint(left, top), QPoint(right, bottom));
        if (rect.width() < 10 || rect.height() < 10)
            return;
        mask = cv::Mat(rect.height(), rect.width(), CV_8UC1, cv::Scalar(255));
    }
    else
    {
        return;
    }
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return;
    if (mask.empty())
    {
        showPreview(QPixmap(), 1);
    }
    else
    {
        if (grey.empty())
        {
            const cv::Mat& picture = m_currentImage->mat8();
            const cv::Rect cut =
                cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()) & cv::Rect(0, 0, picture.cols, picture.rows);
            if (!cut.empty())
                grey = picture(cut).clone();
        }
        showPreview(QPixmap::fromImage(colourPreview(mask, grey)), 1);
    }
    if (robot)
        updateRobotLabels(robot);
}

void ovbDock_ToolProperties::showPreview(const QPixmap& pixmap, int which)
{
    updateSceneRect();
    QGraphicsScene* scene = which == 0 ? m_templateScene : m_inspectionScene;
    QGraphicsPixmapItem* item = which == 0 ? m_templateItem : m_inspectionItem;
    item->setPixmap(pixmap);
    const double W = scene->sceneRect().width();
    const double H = scene->sceneRect().height();
    const double w = qMax(1, pixmap.width());
    const double h = qMax(1, pixmap.height());
    const double s = (h * W < w * H) ? W / w : H / h;
    const double ox = (W - w * s) * 0.5 + scene->sceneRect().left();
    const double oy = (H - h * s) * 0.5 + scene->sceneRect().top();
    item->setScale(s);
    item->setPos(ox, oy);

    auto hideOverlay = [this] {
        for (QGraphicsRectItem* frame : qAsConst(m_sectionFrames))
            frame->hide();
        for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
            label->hide();
    };
    if (pixmap.isNull())
    {
        hideOverlay();
        return;
    }
    if (which == 0)
        return;
    hideOverlay();
    if (m_selectedRobots.size() != 1 || !m_selectedRobots.first())
        return;
    ovbRobot* robot = m_selectedRobots.first().data();
    const QRect robotRect = robot->pointsRectInParent().toRect();
    const QList<QRectF> sections = robot->sectionRects();
    const int type = robot->typeId();
    if (type == RobotRect || type == RobotPolygon || type == RobotAutoLine)
    {
        m_sectionFrames[0]->setRect(ox, oy, w * s, h * s);
        m_sectionFrames[0]->show();
        const QRect first = sections.isEmpty() ? robotRect : sections.first().toRect();
        m_sectionLabels[0]->setPos(static_cast<int>((first.left() - robotRect.left()) * s + ox),
                                   static_cast<int>((first.top() - robotRect.top()) * s + oy));
        m_sectionLabels[0]->show();
    }
    else if ((type == Robot3Sections || type == RobotMLCC) && sections.size() >= 3 && robotRect.width() > 0 &&
             robotRect.height() > 0)
    {
        const double sx = w * s / robotRect.width();
        const double sy = h * s / robotRect.height();
        const auto* chip = qobject_cast<const ovb_3Sections*>(robot);
        const bool horizontal = !chip || chip->isHorizontal();
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1 && type != Robot3Sections)
                continue;
            const QRectF& sec = sections[i];
            const double x = (sec.left() - robotRect.left()) * sx + ox;
            const double y = (sec.top() - robotRect.top()) * sy + oy;
            QRectF frame(x, y, nearest(sec.width() * sx) - 1, nearest(sec.height() * sy) - 1);
            if (i == 1)
                frame = horizontal ? QRectF(x + 2, y, nearest(sec.width() * sx - 4), nearest(sec.height() * sy) - 1)
                                   : QRectF(x, y + 2, nearest(sec.width() * sx) - 1, nearest(sec.height() * sy - 4));
            m_sectionFrames[i]->setRect(frame);
            m_sectionFrames[i]->show();
            m_sectionLabels[i]->setPos(x, y);
            m_sectionLabels[i]->show();
        }
    }
}

void ovbDock_ToolProperties::updateRobotLabels(ovbRobot* robot)
{
    if (!robot)
        return;
    auto textOf = [robot](int section) {
        QString text;
        if (robot->IsInspectSize)
            text += QStringLiteral("%1").arg(robot->measuredLandArea(section));
        if (robot->IsInspectVolume)
            text += QStringLiteral("(vol=%1)").arg(robot->measuredLandVolume(section));
        return text;
    };
    const int type = robot->typeId();
    if (type == RobotRect || type == RobotRing)
    {
        m_sectionLabels[0]->setPlainText(textOf(0));
        m_sectionFrames[0]->setPen(sectionPen(robot->isResultGood()));
    }
    else if (type == Robot3Sections || type == RobotMLCC)
    {
        for (int i = 0; i < 3; ++i)
        {
            m_sectionLabels[i]->setPlainText(textOf(i));
            double value = robot->measuredLandArea(i);
            if (value == 0)
                value = 1;
            if (robot->IsUseAreaRatio)
                value = value * 100.0 / qMax(1, robot->landArea(i));
            const bool bad = robot->IsInspectSize &&
                             (value > robot->ParaLandAreaMax.value(i) || value < robot->ParaLandAreaMin.value(i));
            m_sectionFrames[i]->setPen(sectionPen(!bad));
        }
    }
}

void ovbDock_ToolProperties::updateRobotThresholdPreview(ovbRobot* robot)
{
    if (!robot)
        return;
    inspectRobot(robot, false);
    const cv::Mat mask = robot->inspectionImage();
    if (mask.empty() || mask.type() != CV_8UC1)
        return;
    QImage overlay(mask.cols, mask.rows, QImage::Format_ARGB32);
    for (int y = 0; y < mask.rows; ++y)
    {
        const uchar* m = mask.ptr<uchar>(y);
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        for (int x = 0; x < mask.cols; ++x)
            line[x] = m[x] == 0 ? qRgba(255, 0, 0, 64) : qRgba(0, 0, 0, 0);
    }
    robot->setPixmap(QPixmap::fromImage(overlay));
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
