// The tool properties dock following the image manager and the selection: the robot table of
// the processing image, the parameter panel of the selected tool, the template updates of edited
// tools and focusing the tools of one type.

#include "docks/ovbDock_ToolProperties.h"
#include "docks/ovbDock_ToolProperties_p.h"

#include "board/engine/ovPinManager.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/engine/ovbTemplateLearning.h"
#include "board/panels/ovbLibrary.h"
#include "board/panels/ovbParaPanel.h"
#include "board/panels/ovbPara_Info.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace ovbToolPropertiesPrivate;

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
        const QString templ = image->templateState().usingTemplate;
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
    m_tableView->reset();
    focusOnToolType(image);
    // The image comes back with the tools it had selected (their handles show, and so do the
    // property bar and the usage dock): its rows, panel and previews show them here too. They
    // were judged when they were selected; showing them again judges nothing.
    followSelection(false);
}

void ovbDock_ToolProperties::slotRemoveVImage(ovImage* image)
{
    if (!image || image != m_currentImage)
        return;
    m_robotTableModel->removeImage(image);
    m_robotDelegate->setImage(nullptr);
    m_selectedRobots.clear();
    m_selectedTools.clear();
    m_selectedForms.clear();
    m_currentRobot = nullptr;
    clearPreviews();
    m_currentImage = nullptr;
    // Nothing of the image's robots stays on show or takes an edit.
    m_infoPanel->setRobot(nullptr);
    groupBox_3->setEnabled(false);
    showParameterPanel();
    m_tableView->reset();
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

void ovbDock_ToolProperties::slotRemoveMeasurementTools(QList<ovMTBase*> tools)
{
    // The boards that lose a robot: one that was NG for it alone is GOOD once it is gone.
    QList<QPointer<ovImage>> boards;
    for (ovMTBase* tool : tools)
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        ovImage* image = robot ? robot->image() : nullptr;
        if (image && !boards.contains(image))
            boards.append(image);
    }
    // The tools are announced before they leave their image's list: the table is read again
    // once they are gone, or it would keep a row for each of them, and a shown robot that went
    // (inspected again, Clear All, deleted) leaves the panel and the previews.
    QTimer::singleShot(0, this, [this, boards] {
        for (const QPointer<ovImage>& board : boards)
            updateVerdictAfterRemoval(board.data());
        refreshRobotTable();
        followSelection(false);
    });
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
    // After a template's inspection the run has saved what its robot learnt, in that robot's
    // element and only when it changed: the whole file is not written again for it.
    if (sender() == ovbInspection::instance() && ovbTemplateLearning::isFinishingRun())
        return;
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
    followSelection(true);
}

void ovbDock_ToolProperties::slotHeldToolDeleted()
{
    followSelection(false);
}

void ovbDock_ToolProperties::followSelection(bool judge)
{
    const bool hadRobots = !m_selectedRobots.isEmpty();
    m_selectedRobots.clear();
    m_selectedTools.clear();

    // Rows read the tools live; a reset here (not after the selection) keeps the rows selected.
    m_robotTableModel->refresh();
    QItemSelectionModel* selection = m_tableView->selectionModel();
    const bool blocked = selection->blockSignals(true);
    selection->clearSelection();
    // The one list of what is selected: the selected tools of the image worked on.
    QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (!m_currentImage)
        tools.clear();
    for (ovMTBase* tool : tools)
    {
        // A held tool deleted behind the dock's back (its image removed, say) is let go at once;
        // queued, since the image lists it until its deletion is done.
        connect(tool, &QObject::destroyed, this, &ovbDock_ToolProperties::slotHeldToolDeleted,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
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
            saveChangedForms();
        if (m_selectedTools.size() == 1)
            groupBox_3->setEnabled(true);
        // The panel of a robot no longer selected goes: with nothing selected no panel is
        // placed, so nothing shows or edits a robot that was let go or deleted.
        showParameterPanel();
        if (m_selectedTools.size() == 1)
        {
            slotUpdateOriginalImage();
            slotUpdateInspectionImage();
        }
        return;
    }
    groupBox_3->setEnabled(true);
    if (m_selectedRobots.size() > 1)
    {
        // The panel shown stays: its edits go to every selected robot it serves.
        rememberSelectedForms();
        return;
    }

    ovbRobot* robot = m_selectedRobots.first().data();
    m_currentRobot = robot;
    m_library->setSelectedRobot(robot);
    robot->update();
    showParameterPanel();
    // The robot is judged as it is now, then the panel shows that judgement.
    if (judge)
        inspectRobot(robot, true);
    rememberSelectedForms();
    m_infoPanel->setRobot(robot);
    m_infoPanel->setEnabled(true);
    slotUpdateOriginalImage();
    slotUpdateInspectionImage();
    if (judge)
    {
        if (ovImage* image = robot->image())
            updateImageVerdict(image);
    }
    m_tableView->viewport()->update();
}

void ovbDock_ToolProperties::rememberSelectedForms()
{
    m_selectedForms.clear();
    if (!m_currentImage || !m_currentImage->isTemplate())
        return;
    for (const QPointer<ovbRobot>& robot : qAsConst(m_selectedRobots))
        if (robot)
            m_selectedForms.append({robot, ovbTemplateLearning::judgedForm(robot.data())});
}

void ovbDock_ToolProperties::saveChangedForms()
{
    // Only a robot whose judging values changed while it was selected, and nothing saved that
    // change, is written: selecting and letting go of robots leaves the file as it is.
    const QList<QPair<QPointer<ovbRobot>, QByteArray>> forms = m_selectedForms;
    m_selectedForms.clear();
    for (const auto& form : forms)
    {
        ovbRobot* robot = form.first.data();
        if (robot && robot->image() == m_currentImage.data() && ovbTemplateLearning::judgedForm(robot) != form.second)
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(robot);
    }
}

void ovbDock_ToolProperties::relearnMovedRobot(ovMTBase* tool)
{
    // A selected robot of a template dragged or moved by the keys learns where it now lies, and
    // what it learnt reaches the file with its new place.
    for (auto& form : m_selectedForms)
    {
        ovbRobot* robot = form.first.data();
        if (!robot || robot != tool || ovbTemplateLearning::judgedForm(robot) == form.second)
            continue;
        ovbTemplateLearning::relearn({robot});
        form.second = ovbTemplateLearning::judgedForm(robot);
        return;
    }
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
        fitPanelWidth();
        placed->show();
    }
    else
    {
        m_panelLayout->setEnabled(false);
    }
    for (QGraphicsTextItem* label : qAsConst(m_sectionLabels))
        label->setPlainText(QStringLiteral("0"));
    fitPanelBox();
}

void ovbDock_ToolProperties::fitPanelBox()
{
    // The splitter keeps the room a panel once took: after a tall panel (a chip's) an empty or
    // shorter one left a blank block above the robot table, which the splitter squeezed to a
    // few rows. The panel box gets what its panel asks for and the table, which stretches, the
    // rest; the previews keep their share.
    QList<int> sizes = m_mainSplitter->sizes();
    if (sizes.size() != 3 || sizes.at(1) + sizes.at(2) <= 0)
        return;
    m_panelLayout->invalidate();
    const QSize wanted = groupBox_3->sizeHint().expandedTo(groupBox_3->minimumSizeHint());
    const int panel = m_mainSplitter->orientation() == Qt::Vertical ? wanted.height() : wanted.width();
    const int shared = sizes.at(1) + sizes.at(2);
    sizes[1] = panel;
    sizes[2] = qMax(0, shared - panel);
    m_mainSplitter->setSizes(sizes);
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
