// The main window's start-up sequence, frame, close and the events of the window itself.

#include "shell/ovMainWindow.h"

#include "acquisition/ovScreenCapture.h"
#include "base/ovCrashReporter.h"
#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "base/ovStyles.h"
#include "board/panels/ovbStatus.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_SceneManagement.h"
#include "core/ovCore_ViewshotCache.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovLibraryPeers.h"
#include "database/ovStoreFile.h"
#include "docks/ovDock_Histogram.h"
#include "docks/ovDock_ImageFilters.h"
#include "docks/ovDock_Images.h"
#include "docks/ovDock_MTReport.h"
#include "docks/ovDock_MTUsage.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovWidget_PixelPreview.h"
#include "docks/ovWidget_Plotting.h"
#include "docks/ovbDock_ToolProperties.h"
#include "mtbase/ovMTBase.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovWidget_ImageReport.h"
#include "reports/ovWidget_PrintImages.h"
#include "ribbons/ovRibbon_File.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovWidget_Measurements.h"
#include "shell/ovAssistantManager.h"
#include "shell/ovDebugImageWindows.h"
#include "shell/ovDialog_ImageProperty.h"
#include "shell/ovStatusBar.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneBase.h"
#include "views/ovViewsHooks.h"
#include "void/ovVoidInspector.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstdio>

namespace {
ovMainWindow::QuestionHook& questionHook()
{
    static ovMainWindow::QuestionHook hook;
    return hook;
}

ovMainWindow::NoticeHook& noticeHook()
{
    static ovMainWindow::NoticeHook hook;
    return hook;
}
} // namespace

ovMainWindow* ovMainWindow::instance()
{
    static ovMainWindow* window = new ovMainWindow;
    return window;
}

void ovMainWindow::setQuestionHook(const QuestionHook& hook)
{
    questionHook() = hook;
}

void ovMainWindow::setNoticeHook(const NoticeHook& hook)
{
    noticeHook() = hook;
}

void ovMainWindow::showNotice(const QString& text)
{
    if (noticeHook())
    {
        noticeHook()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("Message"), text, QMessageBox::Ok);
    box.exec();
}

QString ovMainWindow::versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(ovCore_ImageManager::versionMajor())
        .arg(ovCore_ImageManager::versionMinor())
        .arg(ovCore_ImageManager::buildNumber());
}

QString ovMainWindow::titleText()
{
    return QStringLiteral("ORVI - Kardo") +
           QStringLiteral(" (v%1.%2 built %3)")
               .arg(ovCore_ImageManager::versionMajor())
               .arg(ovCore_ImageManager::versionMinor())
               .arg(ovCore_ImageManager::buildNumber()) +
           QStringLiteral(" ");
}

ovMainWindow::ovMainWindow() : QMainWindow(nullptr)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_buildNumber = ovCore_ImageManager::buildNumber();
    m_settings = ovSettings::instance();
    setObjectName(QStringLiteral("ORVI"));
    ovSidePrograms::startUpdateChecker(m_buildNumber);
    setAttribute(Qt::WA_InputMethodEnabled);
    setStatusBar(ovStatusBar::instance());
    setupUi();
    setStyleSheet(QStringLiteral("QMainWindow::separator {width: 3px; height: 3px; background-color:rgb(42,42,42);}") +
                  ovStyles::windowStyle());
    // The window stays opaque: under X11 compositors a translucent main window shows the
    // desktop through every area no widget paints.
    m_styles = ovStyles::instance();
    statusBar()->showMessage(tr("Ready"));
    setAcceptDrops(true);

    // The result exports reach the report generation ("-g", remote command) through the image
    // manager.
    ovReportWidgetManager::installHandOffs();
    buildCentralArea();
    addOwnRibbonTabs();
    // The two panels live from start-up so that their cancel takes them away again.
    setPrintPanels(ovReportWidgetManager::instance()->printImagesWidget(),
                   ovReportWidgetManager::instance()->imageReportWidget());
    createDocks();
    // The FILE tab's "Capture Screen" and the Ctrl+1 shortcut start the capture overlay.
    ovRibbon_File::setScreenCaptureStarter(&ovScreenCapture::startShared);
    ovMTBase::setPropertyDialogRunner(&ovDialog_ImageProperty::runForTool);
    // The function debug mode shows the routines' intermediate images in windows of their own.
    ovDebugImageWindows::instance()->install();
    ovGraphicsView::setPlotFactory([](QWidget* view) { return new ovWidget_Plotting(view); });
    switchToStartScene();

    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    ovLog::instance()->showLogInfo(tr("[Release Version] %1 %2.%3 (Built %4 Time: %5)")
                                       .arg(QStringLiteral("ORVI - Kardo"))
                                       .arg(ovCore_ImageManager::versionMajor())
                                       .arg(ovCore_ImageManager::versionMinor())
                                       .arg(m_buildNumber)
                                       .arg(QLocale().toString(built, QLocale::ShortFormat)),
                                   1);

    const QByteArray geometry = m_settings->windowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);

    ovCrashReporter::install(ovCrashReporter::defaultDumpFolder(),
                             ovSidePrograms::programPath(ovSidePrograms::crashReporterName()));

    const QString title = titleText();
    setWindowTitle(title);
    m_settings->setValue(QStringLiteral("ORVI_Version"), title);

    m_topRibbon->restoreLastTab();
    m_topRibbon->switchToTab(m_settings->value(QStringLiteral("StartupTab")).toString());
    m_topRibbon->resetLogoIcon();
    if (auto* panel = qobject_cast<ovWidget_Measurements*>(m_measurementsPanel.data()))
        panel->loadDrawingMode();
    ovCore_ViewshotManager::instance();

    ovViewsHooks::showImageLoadingAssistant = [](const QString& folder) {
        ovAssistantManager::instance()->showImageLoadingAssistant(folder);
    };
    connectImageManager();
    // Void inspection follows the processing image from the start, so board inspection's void
    // requests find it before the void inspection tab exists.
    ovVoidInspector::instance();
    // What the settings store found wrong at start was said before anyone listened: it is said
    // again now that the status bar and the log panel hear it, in the interface language.
    for (const QString& notice : m_settings->startNotices())
        ovLog::log(notice, 2);
    Q_UNUSED(manager);
}

ovMainWindow::~ovMainWindow()
{
    saveFrameState();
    if (ovCore_DisplayFramework::exists())
        delete ovCore_DisplayFramework::instance();
    ovCore_SceneManagement::instance()->deleteAllScenes();
    ovCore_ViewshotManager::clearCacheFolder();
    deleteTopRibbon();
}

void ovMainWindow::deleteTopRibbon()
{
    // The image manager outlives the window: it must not keep reaching a deleted container.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (manager->topRibbon() == m_topRibbon.data())
        manager->setTopRibbon(nullptr);
    delete m_topRibbon.data();
    m_topRibbon = nullptr;
    m_ribbonTabs.clear();
}

void ovMainWindow::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovMainWindow"));
    resize(700, 500);
    setMinimumSize(650, 500);
    setWindowTitle(QStringLiteral("ORVI"));
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Icons/orvi_icon_original.png")));
    centralwidget = new QWidget(this);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    verticalLayout = new QVBoxLayout(centralwidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    setCentralWidget(centralwidget);
    QMetaObject::connectSlotsByName(this);
}

void ovMainWindow::buildCentralArea()
{
    m_mainSplitter = new QSplitter(Qt::Vertical, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_workSplitter = new QSplitter(Qt::Horizontal);
    m_workSplitter->setObjectName(QStringLiteral("workSplitter"));
    m_workSplitter->setStyleSheet(ovStyles::splitterHandleHeightStyle());
    m_mainSplitter->setStyleSheet(ovStyles::splitterHandleWidthStyle());

    // The scenes that the views build create their pixel preview through this.
    ovWidget_PixelPreview::install();
    m_topRibbon = new ovTopRibbon(this);
    m_topRibbon->setObjectName(QStringLiteral("topRibbon"));
    ovCore_ImageManager::instance()->setTopRibbon(m_topRibbon);
    addDockWidget(Qt::TopDockWidgetArea, m_topRibbon, Qt::Vertical);
    ovToolBar_MTProperty* propertyBar = ovToolBar_MTProperty::instance();
    propertyBar->setParent(this);
    propertyBar->show();
    m_propertyBar = propertyBar;
    m_measurementsPanel = new ovWidget_Measurements(m_workSplitter);
    m_measurementsPanel->show();

    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    // The image manager asks the image library for a loaded file's stored UUID and name.
    ovCore_ImageManager::instance()->setPeers(new ovLibraryPeers);
    // The image library window takes the display's place when the user switches to it.
    auto* library = ovDatabase_MainUI::create(ovDatabase::instance(), this);
    library->hide();
    setLibraryWidget(library);
    if (m_measurementsPanel)
        m_workSplitter->addWidget(m_measurementsPanel);
    m_workSplitter->addWidget(framework);
    for (int i = 0; i < m_workSplitter->count(); ++i)
    {
        m_workSplitter->setCollapsible(i, false);
        m_workSplitter->setStretchFactor(i, 0);
    }
    // The measurements panel keeps its width: the user cannot move the handle.
    for (int i = 0; i < m_workSplitter->count(); ++i)
        m_workSplitter->handle(i)->setEnabled(false);

    if (m_propertyBar)
        m_mainSplitter->addWidget(m_propertyBar);
    m_mainSplitter->addWidget(m_workSplitter);
    setCentralWidget(m_mainSplitter);
    centralwidget = nullptr;
    verticalLayout = nullptr;

    connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, &ovMainWindow::slotShowLogInfo);
}

void ovMainWindow::addOwnRibbonTabs()
{
    // The PCB inspection tab installs itself as the image manager's board hand-off.
    auto* pcb = new ovRibbon_PCBInspection(this);
    connect(pcb, &ovRibbon_PCBInspection::sigChangeTmplDir, this, &ovMainWindow::slotChangeTmplDir);
    addRibbonTab(QT_TR_NOOP("PCB INSPECTION"), pcb);
    // The VOID INSPECTION tab; the command line's "-t" finds it under that key and inspects
    // with it.
    auto* voidTab = new ovRibbon_VoidInspection(this);
    connect(voidTab, &ovRibbon_VoidInspection::sigChangeTmplDir, this, &ovMainWindow::slotChangeTmplDir);
    addRibbonTab(QT_TR_NOOP("VOID INSPECTION"), voidTab);
    // The PCB tab's Clear All removes the void results through the void tab.
    pcb->setVoidInspectionRibbon(voidTab);
    connect(m_topRibbon, &ovTopRibbon::sigChangeScene, this, QOverload<QString>::of(&ovMainWindow::slotSwitchScene));
}

void ovMainWindow::addRibbonTab(const char* name, QWidget* ribbon)
{
    if (!m_topRibbon || !ribbon || !name)
        return;
    const QString key = QString::fromLatin1(name);
    m_topRibbon->addRibbon(tr(name), ribbon, key);
    m_ribbonTabs.insert(key, ribbon);
}

void ovMainWindow::createDocks()
{
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    // Images, filters (images tabbed onto it), templates, histogram and usage docks go right,
    // the measurement-tool report dock to the bottom; each is registered with the display
    // framework, which docks it and follows its visibility.
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    auto* imagesDock = new ovDock_Images(this);
    framework->registerDockPanel(imagesDock, Qt::RightDockWidgetArea);
    m_templatesDock = new ovDock_Templates(this);
    framework->registerDockPanel(m_templatesDock, Qt::RightDockWidgetArea);
    ovCore_ImageManager::instance()->setTemplateDock(m_templatesDock);
    connect(m_templatesDock, &ovDock_Templates::sigTemplateLibraryBuilt, this, &ovMainWindow::slotRunPendingCommands);
    m_filtersDock = new ovDock_ImageFilters(this);
    framework->registerDockPanel(m_filtersDock, Qt::RightDockWidgetArea);
    // The filters share the image list's place, one tab each.
    tabifyDockWidget(imagesDock, m_filtersDock);
    auto* histogramDock = new ovDock_Histogram(this);
    framework->registerDockPanel(histogramDock, Qt::RightDockWidgetArea);
    auto* usageDock = new ovDock_MTUsage(this);
    framework->registerDockPanel(usageDock, Qt::RightDockWidgetArea);
    // The report format dialog reaches the measurement-tool dock through the image manager.
    auto* reportDock = new ovDock_MTReport(this);
    ovCore_ImageManager::instance()->setMTReportDock(reportDock);
    framework->registerDockPanel(reportDock, Qt::BottomDockWidgetArea);

    // The order in which showDockWidgets() restores them.
    m_docks = {{QStringLiteral("REM_View_Images"), imagesDock},
               {QStringLiteral("REM_View_Templates"), m_templatesDock.data()},
               {QStringLiteral("REM_View_MTs"), reportDock},
               {QStringLiteral("REM_View_Filters"), m_filtersDock.data()},
               {QStringLiteral("REM_View_MTUsage"), usageDock},
               {QStringLiteral("REM_View_Histogram"), histogramDock},
               // Made by the PCB INSPECTION tab, which remembers whether it was left open.
               {QStringLiteral("REM_View_ToolProperties"), findChild<ovbDock_ToolProperties*>()}};
    showDockWidgets();
}

void ovMainWindow::showDockWidgets()
{
    // All keys are read first: a dock that appears or goes makes the VIEW tab store its boxes,
    // which would overwrite the keys of the docks after it.
    QList<bool> shown;
    for (const DockEntry& entry : qAsConst(m_docks))
        shown.append(m_settings->value(entry.key).toBool());
    for (int i = 0; i < m_docks.size(); ++i)
        if (m_docks.at(i).dock)
            m_docks.at(i).dock->setVisible(shown.at(i));
}

void ovMainWindow::switchToStartScene()
{
    QList<ovSceneBase*>* scenes = ovCore_SceneManagement::instance()->scenes();
    bool switched = false;
    const QList<ovSceneBase*> registered = *scenes;
    for (ovSceneBase* scene : registered)
    {
        if (scene->sceneName() == QLatin1String("Welcome") || registered.size() == 1)
        {
            slotSwitchScene(scene);
            switched = true;
        }
        connect(scene, &ovSceneBase::sigSwitchScene, this, QOverload<QString>::of(&ovMainWindow::slotSwitchScene));
    }
    if (auto* panel = qobject_cast<ovWidget_Measurements*>(m_measurementsPanel.data()))
    {
        ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
        connect(panel, &ovWidget_Measurements::sigDrawMeasurementTool, framework,
                &ovCore_DisplayFramework::slotDrawMeasurementTool);
        connect(panel, &ovWidget_Measurements::sigRemoveDrawingMT, framework,
                &ovCore_DisplayFramework::slotRemoveDrawingMT);
        connect(framework, &ovCore_DisplayFramework::sigMTDrawingFinished, panel,
                &ovWidget_Measurements::slotMTDrawingFinished);
    }
    if (!switched)
        slotSwitchScene(QStringLiteral("File"));
}

void ovMainWindow::connectImageManager()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetWindowState, this, &ovMainWindow::slotSetWindowState);
    connect(manager, &ovCore_ImageManager::sigPrintImages, this, &ovMainWindow::slotPrintImages);
    connect(manager, &ovCore_ImageManager::sigReportImages, this, &ovMainWindow::slotReportImages);
    connect(manager, &ovCore_ImageManager::sigSwitchLibrary, this, &ovMainWindow::slotSwitchToLibrary);
}

void ovMainWindow::saveFrameState()
{
    m_settings->setWindowGeometry(saveGeometry());
    m_settings->setWindowState(int(windowState()));
    m_settings->setValue(QStringLiteral("IsRunning"), false);
}

void ovMainWindow::closeEvent(QCloseEvent* event)
{
    QString question = tr("Are you sure to quit ORVI?");
    // Results a database could not take yet: the user knows before quitting what waits for the next start.
    const QStringList unwritten = ovStoreFile::unwritten();
    if (!unwritten.isEmpty())
        question = unwritten.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + question;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (m_quitAsked)
    {
        ovLog::log(tr("ORVI was asked to end by the system or a script: it ends without asking."), 1);
    }
    else if (questionHook())
    {
        answer = questionHook()(question);
    }
    else
    {
        QMessageBox box(QMessageBox::Question, tr("Message"), question, QMessageBox::Ok | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        answer = QMessageBox::StandardButton(box.exec());
    }
    if (answer == QMessageBox::No)
    {
        event->ignore();
        return;
    }
    if (m_quitFromKey || m_quitAsked)
        ovCore_ImageManager::instance()->prepareQuit();
    m_closed = true;
    // The picture thread is stopped and waited for before the views and images it draws for go.
    ovCore_PictureShowing::instance()->stop();
    tellUnwritten();

    if (ovCore_DisplayFramework::exists())
        delete ovCore_DisplayFramework::instance();
    if (m_topRibbon)
        m_topRibbon->saveLastTab();
    ovReportWidgetManager::instance()->saveSettings();
    if (auto* panel = qobject_cast<ovWidget_Measurements*>(m_measurementsPanel.data()))
        panel->saveDrawingMode();
    if (auto* bar = qobject_cast<ovToolBar_MTProperty*>(m_propertyBar.data()))
        bar->saveSettings();
    // What the parts stored since is saved too, or kept with the rest for the next start.
    m_settings->sync();
    QMainWindow::closeEvent(event);
    saveFrameState();
    ovCore_SceneManagement::instance()->deleteAllScenes();
    m_currentScene = nullptr;
    m_previousScene = nullptr;
    deleteTopRibbon();
    // Then every worker left, in the executor's one order, once the tabs have stopped and waited
    // for their own: what waits is dropped, work in flight waited for. What is saved from here
    // on is written on this thread.
    ovExecutor::instance()->shutdown();
}

void ovMainWindow::tellUnwritten()
{
    // Whatever could not be written yet is named before the program goes, with what becomes of
    // it: changed settings and tray records are kept for the next start where they can be.
    saveFrameState();
    m_settings->sync();
    QStringList unwritten;
    if (!m_settings->isSaved())
        unwritten << (m_settings->keptFile().isEmpty()
                          ? tr("the changed settings (%1), which are lost").arg(m_settings->store()->fileName())
                          : tr("the changed settings (%1), which are kept in %2 and saved at the next start")
                                .arg(m_settings->store()->fileName(), m_settings->keptFile()));
    for (const QString& file : ovbStatus_Detail::unsavedFilesOfAllPanels())
        unwritten << tr("the tray records %1, which are kept and written at the next start").arg(file);
    if (unwritten.isEmpty())
        return;
    const QString text =
        tr("Not everything could be written before ORVI ends: %1.").arg(unwritten.join(QStringLiteral("; ")));
    ovLog::log(text, 2);
    // An end asked by the system or a line's script has nobody to answer a box, and a box would
    // hold the program for good: what is unwritten stays kept as the stores keep it, and is said
    // on the error channel, which outlives the window.
    if (m_quitAsked)
    {
        std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
        return;
    }
    showNotice(text);
}

void ovMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_settings->setWindowGeometry(saveGeometry());
}

void ovMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        if (m_topRibbon)
            for (auto it = m_ribbonTabs.cbegin(); it != m_ribbonTabs.cend(); ++it)
                m_topRibbon->renameRibbon(it.value(), tr(it.key().toLatin1().constData()));
        for (ovSceneBase* scene : *ovCore_SceneManagement::instance()->scenes())
            scene->handleChangeEvent(event);
    }
    QMainWindow::changeEvent(event);
}

void ovMainWindow::slotShowLogInfo(QString message, int level)
{
    ovStatusBar::instance()->showLogMessage(message, level);
}
