// The main window after start-up: scene switches, the panels that take the work area's
// place, window state, drops and the window-wide key shortcuts.

#include "shell/ovMainWindow.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_SceneManagement.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneBase.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

ovSceneBase* ovMainWindow::currentScene() const
{
    return m_currentScene.data();
}

ovSceneBase* ovMainWindow::previousScene() const
{
    return m_previousScene.data();
}

void ovMainWindow::slotSwitchScene(ovSceneBase* scene)
{
    if (!scene || !ovCore_DisplayFramework::exists())
        return;
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    m_previousScene = framework->mainViewScene();
    if (m_previousScene)
    {
        m_previousScene->deactivateScene();
        for (QDockWidget* dock : m_previousScene->dockWidgets())
            if (dock)
                removeDockWidget(dock);
    }
    m_currentScene = scene;
    scene->activateScene();
    framework->showScene(scene);
    for (QDockWidget* dock : scene->dockWidgets())
    {
        if (!dock)
            continue;
        const auto area = Qt::DockWidgetArea(dock->property("DockWidgetArea").toInt());
        const auto orientation = Qt::Orientation(dock->property("Orientation").toInt());
        addDockWidget(area, dock, orientation);
        dock->show();
    }
    scene->fitSceneRectToView();
}

void ovMainWindow::slotSwitchScene(QString name)
{
    for (ovSceneBase* scene : *ovCore_SceneManagement::instance()->scenes())
    {
        if (scene->sceneName() == name)
        {
            slotSwitchScene(scene);
            return;
        }
    }
}

void ovMainWindow::slotSetWindowState(Qt::WindowState state)
{
    setWindowState(state);
    m_settings->setWindowState(int(state));
    if (state == Qt::WindowFullScreen)
        raise();
}

ovDock_Templates* ovMainWindow::templatesDock() const
{
    return m_templatesDock.data();
}

void ovMainWindow::slotChangeTmplDir(QString folder)
{
    if (m_templatesDock)
        m_templatesDock->changeTemplateDir(folder);
}

void ovMainWindow::setPrintPanels(QWidget* printImages, QWidget* imageReport)
{
    m_printPanel = printImages;
    m_reportPanel = imageReport;
    for (QWidget* panel : {printImages, imageReport})
    {
        if (!panel)
            continue;
        panel->hide();
        if (panel->metaObject()->indexOfSignal("sigCancelPrint()") >= 0)
            connect(panel, SIGNAL(sigCancelPrint()), this,
                    panel == printImages ? SLOT(slotPrintImages()) : SLOT(slotReportImages()), Qt::UniqueConnection);
    }
}

void ovMainWindow::setLibraryWidget(QWidget* library)
{
    m_libraryWidget = library;
}

void ovMainWindow::slotPrintImages()
{
    togglePanel(m_printPanel, m_reportPanel);
}

void ovMainWindow::slotReportImages()
{
    togglePanel(m_reportPanel, m_printPanel);
}

void ovMainWindow::setMTDockShown(QDockWidget* dock, bool shown)
{
    if (ovCore_DisplayFramework::exists())
        ovCore_DisplayFramework::instance()->setDockPanelVisible(dock->objectName(), shown);
    else
        dock->setVisible(shown);
}

void ovMainWindow::togglePanel(QWidget* panel, QWidget* other)
{
    if (!panel)
    {
        ovLog::log(tr("Printing and reports are not available."), 2);
        return;
    }
    QDockWidget* reportDock = m_docks.size() > 2 ? m_docks.at(2).dock.data() : nullptr;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (panel->isHidden())
    {
        // The panel's own cancel while it is closed already.
        if (sender() == panel)
            return;
        if (ovImage* image = manager->processingImage())
            setProperty("BeforePrintingImageName", image->name());
        // From the other panel straight to this one, the dock was hidden by the other already.
        const bool fromOther = other && other->isVisible();
        if (fromOther)
            other->hide();
        // The measurement tools dock goes first: the panel is then shared out the room it keeps,
        // not first squeezed to a strip above the dock.
        // Hidden through the display framework, so VIEW's "MT Info" follows; it comes back with
        // the work area when it was shown before.
        if (reportDock)
        {
            if (!fromOther)
                m_mtDockBeforePanel =
                    reportDock->isVisible() || m_settings->value(QStringLiteral("REM_View_MTs")).toBool();
            setMTDockShown(reportDock, false);
        }
        m_workSplitter->hide();
        m_mainSplitter->addWidget(panel);
        // Never left a strip by the splitter: the panel keeps at least the height it asks.
        m_mainSplitter->setCollapsible(m_mainSplitter->indexOf(panel), false);
        panel->show();
        return;
    }

    panel->hide();
    m_mainSplitter->addWidget(m_workSplitter);
    m_workSplitter->show();
    QCoreApplication::processEvents();
    if (reportDock && m_mtDockBeforePanel)
        setMTDockShown(reportDock, true);
    m_mtDockBeforePanel = false;
    if (ovImage* image = manager->findImageByName(property("BeforePrintingImageName").toString()))
        if (ovCore_DisplayFramework::exists())
            ovCore_DisplayFramework::instance()->mainView()->showImage(image);
    setProperty("BeforePrintingImageName", QString());
}

void ovMainWindow::slotSwitchToLibrary(bool on)
{
    if (on)
    {
        if (m_propertyBar)
            m_propertyBar->hide();
        m_workSplitter->hide();
        statusBar()->hide();
        if (m_libraryWidget)
        {
            m_mainSplitter->addWidget(m_libraryWidget);
            if (m_libraryWidget->isHidden())
                m_libraryWidget->show();
        }
        m_libraryShown = true;
    }
    else
    {
        if (m_libraryWidget)
            m_libraryWidget->hide();
        statusBar()->show();
        showDockWidgets();
        if (m_propertyBar)
            m_mainSplitter->addWidget(m_propertyBar);
        m_mainSplitter->addWidget(m_workSplitter);
        if (m_propertyBar)
            m_propertyBar->show();
        m_workSplitter->show();
        m_libraryShown = false;
    }
    if (m_topRibbon)
        m_topRibbon->resetLogoIcon();
}

void ovMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void ovMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void ovMainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void ovMainWindow::dropEvent(QDropEvent* event)
{
    QMainWindow::dropEvent(event);
    if (ovCore_DisplayFramework::exists())
        ovCore_DisplayFramework::instance()->handleDrop(event);
}

void ovMainWindow::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool alt = modifiers == Qt::AltModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const int key = event->key();
    ovCore_DisplayFramework* framework =
        ovCore_DisplayFramework::exists() ? ovCore_DisplayFramework::instance() : nullptr;

    if (key >= Qt::Key_0 && key <= Qt::Key_8)
    {
        if (alt && framework)
            framework->setDisplayLayout(key - Qt::Key_0);
        return;
    }
    switch (key)
    {
    case Qt::Key_B:
    case Qt::Key_F:
    case Qt::Key_M:
        if (alt && m_topRibbon)
        {
            const char* tab = key == Qt::Key_B ? "BGA DETECTION" : key == Qt::Key_F ? "FILE" : "MEASURE";
            m_topRibbon->switchToTab(QString::fromLatin1(tab));
        }
        break;
    case Qt::Key_L:
        if (framework)
            framework->toggleLogPanel();
        break;
    case Qt::Key_Q: {
        // The views stop taking the mouse once the end is prepared, so that happens only after
        // the quit question was answered with Ok (in closeEvent); No leaves everything working.
        const QScopedValueRollback<bool> fromKey(m_quitFromKey, true);
        close();
        break;
    }
    case Qt::Key_Escape:
    case Qt::Key_Pause:
        if (m_currentScene && m_currentScene->handlesKey(event))
            QCoreApplication::sendEvent(m_currentScene, event);
        else if (m_currentScene)
            slotSwitchScene(m_previousScene.data());
        break;
    case Qt::Key_F1:
        if (alt)
        {
            ovCore_ImageManager* manager = ovCore_ImageManager::instance();
            manager->setDebugMode(!manager->isDebugMode());
            // The PCB tab offers its Statistics button only in debug mode.
            if (auto* pcb = qobject_cast<ovRibbon_PCBInspection*>(m_ribbonTabs.value(QStringLiteral("PCB INSPECTION"))))
                pcb->slotFollowDebugMode();
        }
        break;
    case Qt::Key_F2:
        if (alt && framework)
            framework->slotSwitchMouseWheelBehavior(-1);
        else if (ctrl)
            ovSidePrograms::startFolderWatcher(this);
        break;
    case Qt::Key_F3:
        ovSidePrograms::startTestClient(this);
        break;
    case Qt::Key_F10:
        if (windowState() & Qt::WindowFullScreen)
        {
            setWindowState(Qt::WindowNoState);
            m_settings->setWindowState(0);
        }
        else
        {
            setWindowState(Qt::WindowFullScreen);
            m_settings->setWindowState(4);
            raise();
        }
        break;
    default:
        break;
    }
}

void ovMainWindow::slotQuitAsked()
{
    if (m_closed)
        return;
    // A modal dialog runs an event loop of its own under the window: it is dismissed, and the
    // window closed once that loop has returned. One that does not go is closed over after a few
    // turns.
    constexpr int kDismissals = 5;
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
    {
        if (m_dismissedForQuit < kDismissals)
        {
            ++m_dismissedForQuit;
            dialog->reject();
            QTimer::singleShot(0, this, &ovMainWindow::slotQuitAsked);
            return;
        }
    }
    const QScopedValueRollback<bool> asked(m_quitAsked, true);
    close();
}
