/*
 * Drives the one main window of the program through a whole session: start-up, keys, scene
 * switches, drops, docks, command lines, the administrator password and the close at the end. Key
 * presses, events and slot calls go in; the tests then read the window, the shared managers and
 * the stored settings. Programs the window would start are recorded instead, and its quit question
 * is answered by a hook. The tests run in their declared order on the same window, and several use
 * a scene, a tab or a state that an earlier one left behind.
 */
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_SceneManagement.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovAssistantManager.h"
#include "shell/ovAssistant_ImageLoading.h"
#include "shell/ovMainWindow.h"
#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneBase.h"
#include "docks/ovDock_MTReport.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovbDock_ToolProperties.h"
#include "docks/ovTreeView_Templates.h"
#include <QStandardItem>
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Point.h"
#include "mtools/ovMT_Rectangle.h"
#include "ovLogCatcher.h"
#include "platform/ovIniFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <QDockWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>

namespace {
// One start of a side program as the window asked for it, kept by the starter set in initTestCase,
// which launches nothing.
struct Start
{
    QString program;
    QStringList arguments;
};
// Grows with each recorded start. The tests that count starts clear it when they are done, so that
// the next count begins at zero.
QList<Start> g_starts;

// A scene with a dock of its own that counts the language changes handed to it.
class DockScene : public ovSceneBase
{
public:
    // The name serves as both arguments of the base class, so "Other" is what the scene is looked
    // up and switched to by. The two properties say where the dock belongs;
    // sceneSwitchCarriesDocks expects it in the left area accordingly.
    explicit DockScene(const QString& name) : ovSceneBase(name, name)
    {
        dock = new QDockWidget(name);
        dock->setObjectName(name + QStringLiteral("Dock"));
        dock->setProperty("DockWidgetArea", int(Qt::LeftDockWidgetArea));
        dock->setProperty("Orientation", int(Qt::Vertical));
    }
    // The dock is given to the main window while the scene is shown and may be destroyed there
    // first. The QPointer is null by then, and deleting null does nothing.
    ~DockScene() override { delete dock.data(); }
    QList<QDockWidget*> dockWidgets() override { return {dock.data()}; }
    void handleChangeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++languageChanges;
    }
    QPointer<QDockWidget> dock;
    int languageChanges = 0;
};

// Translates one text of the main window's context, as a loaded translation file would.
class OneTextTranslator : public QTranslator
{
public:
    // Keeps the pointer to the source text, not a copy, so the text must outlive the translator.
    // kTestTab is a constant and does.
    OneTextTranslator(const char* source, const QString& translation) : m_source(source), m_translation(translation) {}
    // No translation file is loaded, so the base class would report itself empty.
    // installTranslator returns false for an empty translator and sends no language change, and
    // the retitling test would have nothing to see.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "ovMainWindow") == 0 && qstrcmp(sourceText, m_source) == 0)
            return m_translation;
        // A null string tells Qt that this translator doesn't know the text, and it goes on to the
        // next translator or the source text.
        return QString();
    }

private:
    const char* m_source;
    QString m_translation;
};

// Name of the tab that languageChangeRetitlesRecordedTabs adds. ribbonTabKeys and
// closeOkStoresState use the same tab later, so it stays in the ribbon.
const char* const kTestTab = "TEST TAB";

// Stands for the print-images and image-report panels of the reports.
class PanelStandIn : public QWidget
{
    Q_OBJECT
signals:
    void sigCancelPrint();
};

// Counts full days from midnight of 4 August 2012, local time, to the last change of the test's
// own executable. The division drops the started day: a file changed 216000 seconds after the
// origin, two and a half days, gives 2. A new build therefore moves the expected number without an
// edit here.
int expectedBuildNumber()
{
    const QDateTime origin(QDate(2012, 8, 4), QTime(0, 0), Qt::LocalTime);
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return int(origin.secsTo(built) / 86400);
}

// Writes a plain grey picture 40 pixels wide and 30 high and returns its path. The file format
// follows from the suffix of the name. An existing file of that name is replaced, so callers
// sharing a folder use different names.
QString writePng(const QString& folder, const QString& name, int grey)
{
    QImage image(40, 30, QImage::Format_Grayscale8);
    image.fill(grey);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// Copies the whole store into a map, so that two states can be compared key by key; a key added or
// removed shows up just like a changed value.
QMap<QString, QVariant> allSettings()
{
    QMap<QString, QVariant> values;
    QSettings* store = ovSettings::instance()->store();
    for (const QString& key : store->allKeys())
        values.insert(key, store->value(key));
    return values;
}
} // namespace

// The order of the slots is part of the test. sceneSwitchCarriesDocks leaves the scene "Other" for
// the two language tests, the second of these leaves the test tab for ribbonTabKeys, and
// closeOkStoresState must stay last because it takes down the ribbon, the display framework and
// the scenes.
class tst_mainwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStart();
    void layoutOfTheFrame();
    void displayLayoutKeys_data();
    void displayLayoutKeys();
    void sidePrograms();
    void logPanelDebugAndFullScreenKeys();
    void sceneSwitchCarriesDocks();
    void languageChangeReachesScenes();
    void languageChangeRetitlesRecordedTabs();
    void ribbonTabKeys_data();
    void ribbonTabKeys();
    void dropImportsAndShowsAssistant();
    void printAndReportPanels();
    void libraryTakesTheWorkArea();
    void templatesDockFollowsItsSetting();
    void measurementDockFollowsItsSetting();
    void toolPropertiesDockFollowsItsSetting();
    void choicesAreSavedWhileTheFileIsHeld_data();
    void choicesAreSavedWhileTheFileIsHeld();
    void commandLineAppliesTemplate();
    void firstAdministratorRightsSetThePassword();
    void quitKeyAsksAndNoKeepsEverything();
    void quitKeyNoKeepsTheViewsWorking();
    void statisticsButtonFollowsDebugMode();
    void closeOkStoresState();

private:
    ovMainWindow* m_window = nullptr;
    // Folder shared by the tests that write pictures. dropImportsAndShowsAssistant counts what is
    // in it, so a test placed before that one must not add pictures here.
    QString m_folder;
    // Questions the hook has answered; a test that counts them sets it to zero first.
    int m_questions = 0;
    // What the hook answers to the quit question. It starts as No, so a close before the last test
    // leaves the window open.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
};

void tst_mainwindow::initTestCase()
{
    // Returning true tells the caller that the program started. The starter has to be in place
    // before the window is created, because start-up already launches the update checker and
    // firstStart looks for that entry.
    ovSidePrograms::setStarter([](const QString& program, const QStringList& arguments, QObject*) {
        g_starts.append({program, arguments});
        return true;
    });
    // Replaces the message box, which would otherwise wait for a click. A question with another
    // text is answered Ok whatever m_answer says, so a changed quit text would close the window in
    // the tests that answer No and make them fail.
    ovMainWindow::setQuestionHook([this](const QString& text) {
        ++m_questions;
        // The question is the window's own text.
        if (text != QLatin1String("Are you sure to quit ORVI?"))
            return QMessageBox::Ok;
        return m_answer;
    });
    // The tab open at the last close comes back at start-up.
    ovSettings::instance()->setValue("LastToolbarTab", "FILE");
    // The first call of instance() builds the window, so the starter, the hook and the stored tab
    // above must be set before it.
    m_window = ovMainWindow::instance();
    m_folder = ovTest::makeTempFolder("images");
}

// Looks at the window in two steps: what construction alone has set up, and, after show(), what is
// visible on the screen. Visibility of children can only be tested in the second step, since
// isVisible() is false while the window itself is hidden. The start-up defaults checked here hold
// for a fresh store, so this test comes before those that change settings.
void tst_mainwindow::firstStart()
{
    QCOMPARE(m_window->size(), QSize(700, 500));
    QCOMPARE(m_window->minimumSize(), QSize(650, 500));
    const QString title = QStringLiteral("ORVI - Kardo (v2.7 built %1) ").arg(expectedBuildNumber());
    // The title ends with a blank, and it is compared and stored with it.
    QCOMPARE(m_window->windowTitle(), title);
    QCOMPARE(ovSettings::instance()->value("ORVI_Version").toString(), title);
    QCOMPARE(ovMainWindow::versionText(), QStringLiteral("2.7.%1").arg(expectedBuildNumber()));
    QCOMPARE(m_window->objectName(), QStringLiteral("ORVI"));
    QVERIFY(!m_window->windowIcon().isNull());
    QVERIFY(!m_window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(m_window->acceptDrops());

    // A fresh account shows only the everyday docks that the VIEW tab ticks on a first start;
    // the ribbon container is docked at the top.
    ovTopRibbon* ribbon = m_window->topRibbon();
    QVERIFY(ribbon);
    const QStringList everyday = {"ovDock_Images", "ovDock_Templates", "ovDock_MTUsage"};
    // findChildren looks through the whole tree below the window, so a dock added later is checked
    // as well and must start hidden or join the everyday list.
    for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
        if (dock != ribbon && !everyday.contains(dock->objectName()))
            QVERIFY2(dock->isHidden(), qPrintable(dock->objectName()));
    QCOMPARE(m_window->dockWidgetArea(ribbon), Qt::TopDockWidgetArea);
    QCOMPARE(ovCore_ImageManager::instance()->topRibbon(), ribbon);
    // The window's own tabs: PCB INSPECTION and VOID INSPECTION.
    QStringList own = m_window->ribbonTabs().keys();
    own.sort();
    QCOMPARE(own, QStringList({QStringLiteral("PCB INSPECTION"), QStringLiteral("VOID INSPECTION")}));

    // Only the processing scene is registered: start-up switches to it although it is not "Welcome".
    QList<ovSceneBase*>* scenes = ovCore_SceneManagement::instance()->scenes();
    QCOMPARE(scenes->size(), 1);
    QCOMPARE(m_window->currentScene(), scenes->first());
    QCOMPARE(ovCore_DisplayFramework::instance()->mainViewScene(), scenes->first());

    // The update checker was started once, by absolute path, with its four arguments.
    QCOMPARE(g_starts.size(), 1);
    QCOMPARE(g_starts.first().program, QCoreApplication::applicationDirPath() + "/ovAutoUpdater");
    QCOMPARE(g_starts.first().arguments, QStringList({"ORVI-Kardo", "2", "7", QString::number(expectedBuildNumber())}));
    // Emptied so that sidePrograms doesn't count the update checker's start.
    g_starts.clear();

    // The mark is true for as long as the program runs; closeOkStoresState checks that a confirmed
    // close sets it back to false.
    QVERIFY(ovSettings::instance()->value("IsRunning").toBool());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(ribbon->isVisible());
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("FILE"));
    QVERIFY(ribbon->ribbonByName("FILE")->isVisible());
    QVERIFY(!ribbon->logoButton()->icon().isNull());

    // The docks ticked in the VIEW tab are on screen from the first start on, as stored.
    QWidget* viewTab = ribbon->ribbonByName("VIEW");
    QVERIFY(viewTab);
    // Pairs the name of a box in the VIEW tab with the name of its dock. Box, dock and stored key
    // have to agree, so all three are checked for the same three docks.
    const QList<QPair<QString, QString>> ticked = {{"cb_showImages", "ovDock_Images"},
                                                   {"cb_showTemplate", "ovDock_Templates"},
                                                   {"cb_showMTUsage", "ovDock_MTUsage"}};
    for (const auto& entry : ticked)
    {
        auto* box = viewTab->findChild<QCheckBox*>(entry.first);
        QVERIFY2(box && box->isChecked(), qPrintable(entry.first));
        QDockWidget* dock = ovCore_DisplayFramework::instance()->dockPanel(entry.second);
        QVERIFY2(dock && dock->isVisible(), qPrintable(entry.second));
        QCOMPARE(dock->parentWidget(), static_cast<QWidget*>(m_window));
    }
    for (const char* key : {"REM_View_Images", "REM_View_Templates", "REM_View_MTUsage"})
        QVERIFY2(ovSettings::instance()->value(key).toBool(), key);
    for (const char* key : {"REM_View_MTs", "REM_View_Filters", "REM_View_Histogram"})
        QVERIFY2(!ovSettings::instance()->value(key).toBool(), key);
    for (const char* box : {"cb_showMTs", "cb_showFilters", "cb_showHistogram"})
        QVERIFY2(!viewTab->findChild<QCheckBox*>(box)->isChecked(), box);
    QVERIFY(ovCore_DisplayFramework::instance()->dockPanel("ovDock_Histogram")->isHidden());
}

// The window is built from two nested splitters: the vertical one is the central widget and holds
// the horizontal work splitter, which in turn holds the display framework. Panels that take over
// the work area later rely on this, as they hide the work splitter as a whole.
void tst_mainwindow::layoutOfTheFrame()
{
    QSplitter* main = m_window->mainSplitter();
    QSplitter* work = m_window->workSplitter();
    QCOMPARE(m_window->centralWidget(), main);
    QCOMPARE(main->orientation(), Qt::Vertical);
    QCOMPARE(work->orientation(), Qt::Horizontal);
    QVERIFY(main->indexOf(work) >= 0);
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    QCOMPARE(framework->parentWidget(), work);
    const int index = work->indexOf(framework);
    QVERIFY(!work->isCollapsible(index));
    // Handle 0 of a QSplitter is hidden and belongs to no gap, so the loop starts at 1. The
    // disabled handles keep the user from dragging the panels to another size.
    for (int i = 1; i < work->count(); ++i)
        QVERIFY(!work->handle(i)->isEnabled());
    QCOMPARE(m_window->statusBar()->currentMessage().isEmpty(), false);
}

void tst_mainwindow::displayLayoutKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("layout");
    QTest::newRow("Alt+5") << int(Qt::Key_5) << int(Qt::AltModifier) << 5;
    QTest::newRow("Alt+2") << int(Qt::Key_2) << int(Qt::AltModifier) << 2;
    // The test sets layout 1 before the key, so an expected 1 in this and the following rows means
    // that the key was ignored. Only Alt alone selects a layout; Ctrl together with Alt doesn't
    // count.
    QTest::newRow("plain 5") << int(Qt::Key_5) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+5") << int(Qt::Key_5) << int(Qt::ControlModifier) << 1;
    QTest::newRow("Ctrl+Alt+5") << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::AltModifier) << 1;
    // Layouts 0 and 8 would leave the image area empty.
    QTest::newRow("Alt+0") << int(Qt::Key_0) << int(Qt::AltModifier) << 1;
    QTest::newRow("Alt+8") << int(Qt::Key_8) << int(Qt::AltModifier) << 1;
}

void tst_mainwindow::displayLayoutKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, layout);
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    framework->setDisplayLayout(1);
    QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(framework->currentLayout(), layout);
    // A layout number alone doesn't show that something is on the screen, so the active view must
    // be visible too.
    QVERIFY(framework->activeView()->isVisible());
    // Later tests work with the active view and the main view, so each row leaves the single
    // layout behind.
    framework->setDisplayLayout(1);
}

// F3 starts its program with no modifier, with Shift and with Ctrl alike, whereas F2 needs Ctrl
// and nothing else. The starts are recorded synchronously, so they can be counted right after the
// key.
void tst_mainwindow::sidePrograms()
{
    g_starts.clear();
    QTest::keyClick(m_window, Qt::Key_F3);
    QTest::keyClick(m_window, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(m_window, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(g_starts.size(), 3);
    for (const Start& start : qAsConst(g_starts))
    {
        QCOMPARE(start.program, QCoreApplication::applicationDirPath() + "/ovUDPClient");
        QVERIFY(start.arguments.isEmpty());
    }
    g_starts.clear();
    QTest::keyClick(m_window, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(m_window, Qt::Key_F2);
    QCOMPARE(g_starts.size(), 0);
    QTest::keyClick(m_window, Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(g_starts.size(), 1);
    QCOMPARE(g_starts.first().program, QCoreApplication::applicationDirPath() + "/ovDirectoryWatcher");
    g_starts.clear();
}

// Each switch is thrown twice and compared with the state found at the beginning, so the test
// works from either state and leaves it unchanged for the tests after it.
void tst_mainwindow::logPanelDebugAndFullScreenKeys()
{
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    const bool shown = framework->isLogPanelShown();
    // The log panel listens to L with and without Shift, so the second press, without it, undoes
    // the first.
    QTest::keyClick(m_window, Qt::Key_L, Qt::ShiftModifier);
    QCOMPARE(framework->isLogPanelShown(), !shown);
    QTest::keyClick(m_window, Qt::Key_L);
    QCOMPARE(framework->isLogPanelShown(), shown);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const bool debug = manager->isDebugMode();
    // F1 without Alt must leave the debug mode alone; this is checked first, while the mode still
    // has its starting value.
    QTest::keyClick(m_window, Qt::Key_F1);
    QCOMPARE(manager->isDebugMode(), debug);
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QCOMPARE(manager->isDebugMode(), !debug);
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QCOMPARE(manager->isDebugMode(), debug);

    QTest::keyClick(m_window, Qt::Key_F10);
    QVERIFY(m_window->windowState() & Qt::WindowFullScreen);
    // The stored number is the value of Qt's window state: 4 is Qt::WindowFullScreen and 0 is
    // Qt::WindowNoState. A change made through slotSetWindowState is stored in the same form.
    QCOMPARE(ovSettings::instance()->value("WindowState").toInt(), 4);
    QTest::keyClick(m_window, Qt::Key_F10);
    QVERIFY(!(m_window->windowState() & Qt::WindowFullScreen));
    QCOMPARE(ovSettings::instance()->value("WindowState").toInt(), 0);

    m_window->slotSetWindowState(Qt::WindowMaximized);
    QCOMPARE(ovSettings::instance()->value("WindowState").toInt(), int(Qt::WindowMaximized));
    m_window->slotSetWindowState(Qt::WindowNoState);
    QCOMPARE(ovSettings::instance()->value("WindowState").toInt(), 0);
}

void tst_mainwindow::sceneSwitchCarriesDocks()
{
    QList<ovSceneBase*>* scenes = ovCore_SceneManagement::instance()->scenes();
    ovSceneBase* processing = scenes->first();
    // Appended to the shared list after start-up and left there. The language tests find it by
    // name, and the close at the end empties the list.
    auto* other = new DockScene(QStringLiteral("Other"));
    scenes->append(other);

    // Escape right after start-up: no scene was shown before the start scene.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(m_window->currentScene(), processing);

    // An unknown name must be ignored; switching to nothing would leave the window without a
    // scene.
    m_window->slotSwitchScene(QStringLiteral("no such scene"));
    QCOMPARE(m_window->currentScene(), processing);

    m_window->slotSwitchScene(QStringLiteral("Other"));
    QCOMPARE(m_window->currentScene(), other);
    QCOMPARE(m_window->previousScene(), processing);
    QCOMPARE(ovCore_DisplayFramework::instance()->mainViewScene(), other);
    // While a scene is shown its docks belong to the window, in the area their property names.
    // Leaving the scene takes them out again, after which dockWidgetArea returns NoDockWidgetArea.
    QCOMPARE(m_window->dockWidgetArea(other->dock), Qt::LeftDockWidgetArea);
    QVERIFY(other->dock->isVisible());

    // Escape goes back and takes the scene's dock away.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(m_window->currentScene(), processing);
    QCOMPARE(m_window->previousScene(), other);
    QCOMPARE(m_window->dockWidgetArea(other->dock), Qt::NoDockWidgetArea);
    QVERIFY(!other->dock->isVisible());

    // A scene registered at start-up asks for a switch by name.
    emit processing->sigSwitchScene(QStringLiteral("Other"));
    QCOMPARE(m_window->currentScene(), other);
    // Goes back through the overload that takes the scene itself, so that the next signal starts
    // from the processing scene and its switch can be seen.
    m_window->slotSwitchScene(processing);
    QCOMPARE(m_window->currentScene(), processing);
    // So does the ribbon container.
    emit m_window->topRibbon()->sigChangeScene(QStringLiteral("Other"));
    QCOMPARE(m_window->currentScene(), other);
    m_window->slotSwitchScene(processing);
    QCOMPARE(m_window->currentScene(), processing);
}

void tst_mainwindow::languageChangeReachesScenes()
{
    // Needs the scene that sceneSwitchCarriesDocks appended. The cast is unchecked and relies on
    // the name belonging to a DockScene; a null result stays null and is caught by the next check.
    auto* other = static_cast<DockScene*>(ovCore_SceneManagement::instance()->sceneByName("Other"));
    QVERIFY(other);
    const int before = other->languageChanges;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_window, &change);
    QCOMPARE(other->languageChanges, before + 1);
    // Qt delivers a font change through the same handler as a language change. The count must stay
    // where it was, so the window has to pass on the language change without passing on this one.
    QEvent font(QEvent::FontChange);
    QCoreApplication::sendEvent(m_window, &font);
    QCOMPARE(other->languageChanges, before + 1);
}

void tst_mainwindow::languageChangeRetitlesRecordedTabs()
{
    ovTopRibbon* ribbon = m_window->topRibbon();
    auto* tab = new QWidget;
    // The window records the tab under its untranslated name and hands it to the ribbon. That name
    // is the key for lookups, while the text on the button is its translation and changes with the
    // language.
    m_window->addRibbonTab(kTestTab, tab);
    QCOMPARE(m_window->ribbonTabs().value(kTestTab), tab);
    QCOMPARE(ribbon->ribbonByName(kTestTab), tab);
    QCOMPARE(ribbon->tabButton(kTestTab)->text(), QString(kTestTab));

    auto* other = static_cast<DockScene*>(ovCore_SceneManagement::instance()->sceneByName("Other"));
    const int before = other->languageChanges;
    OneTextTranslator translator(kTestTab, QStringLiteral("PR\u00dcF-TAB"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Takes the translator out when a check below returns early; otherwise the tab would keep its
    // translated text for the rest of the function's clean-up.
    auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    // The application posts the change to its windows.
    QTRY_COMPARE(ribbon->tabButton(kTestTab)->text(), QStringLiteral("PR\u00dcF-TAB"));
    // The tab is still found under its untranslated name, and the scenes heard the change too.
    QCOMPARE(ribbon->ribbonByName(kTestTab), tab);
    QVERIFY(other->languageChanges > before);

    // The guard is switched off so that the removal can be done here, where its result is checked
    // and the return to the old text can be waited for.
    uninstall.dismiss();
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(ribbon->tabButton(kTestTab)->text(), QString(kTestTab));
}

void tst_mainwindow::ribbonTabKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("open");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "FILE";
    // An expected test tab means that the key changed nothing, since ribbonTabKeys opens that tab
    // before it sends the key.
    QTest::newRow("plain F") << int(Qt::Key_F) << int(Qt::NoModifier) << kTestTab;
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier) << kTestTab;
    QTest::newRow("Ctrl+Alt+F") << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::AltModifier) << kTestTab;
    QTest::newRow("Alt+M") << int(Qt::Key_M) << int(Qt::AltModifier) << "MEASURE";
    // No "BGA DETECTION" tab is part of the program yet: the container opens FILE.
    QTest::newRow("Alt+B") << int(Qt::Key_B) << int(Qt::AltModifier) << "FILE";
}

// Each row starts on the test tab that languageChangeRetitlesRecordedTabs added. Without that tab
// the first comparison fails and the keys are not tried.
void tst_mainwindow::ribbonTabKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, open);
    ovTopRibbon* ribbon = m_window->topRibbon();
    ribbon->switchToTab(kTestTab);
    QCOMPARE(ribbon->openTabKey(), QString(kTestTab));
    QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ribbon->openTabKey(), open);
}

void tst_mainwindow::dropImportsAndShowsAssistant()
{
    const QString a = writePng(m_folder, "drop_a.png", 30);
    // This second file is not dropped. It lies beside the first one and has its suffix in
    // capitals, so the assistant reaches its count of 2 only if it lists the folder and ignores
    // the case of the suffix.
    writePng(m_folder, "drop_b.PNG", 60);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const int before = manager->allImages().size();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a)});
    // A drop is preceded by a drag-enter event, and the window has to accept that one with the
    // copy action before Qt would deliver a real drop.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &drop);

    QCOMPARE(manager->allImages().size(), before + 1);
    // One picture is imported although the folder holds two: the drop takes the file it was given,
    // and the assistant offers the others.
    QCOMPARE(manager->allImages().last()->fullPath(), a);
    const QList<ovAssistantBase*> assistants = ovAssistantManager::instance()->assistants();
    QCOMPARE(assistants.size(), 1);
    auto* loading = static_cast<ovAssistant_ImageLoading*>(assistants.first());
    QCOMPARE(loading->folder(), QFileInfo(a).absolutePath());
    QCOMPARE(loading->parentWidget(), ovCore_DisplayFramework::instance()->activeView());
    QCOMPARE(loading->listWidget->count(), 2);
    // Asks the assistant to close as its own button would. Its removal from the manager may come
    // after the signal returns, so the check waits for it.
    emit loading->sigQuit();
    QTRY_VERIFY(ovAssistantManager::instance()->assistants().isEmpty());
}

void tst_mainwindow::printAndReportPanels()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    const QList<ovImage*> images =
        manager->importImageFiles({writePng(m_folder, "print_a.png", 80), writePng(m_folder, "print_b.png", 120)});
    QCOMPARE(images.size(), 2);
    ovImage* a = images.at(0);
    ovImage* b = images.at(1);
    // The last file of an import becomes the current image, so b is what the panels must remember
    // and bring back.
    QCOMPARE(manager->processingImage(), b);

    auto* print = new PanelStandIn;
    auto* report = new PanelStandIn;
    m_window->setPrintPanels(print, report);

    // A cancel from the closed panel changes nothing.
    emit print->sigCancelPrint();
    QVERIFY(print->isHidden());
    QVERIFY(m_window->workSplitter()->isVisible());

    // The slot works as a switch: the first call opens the panel over the hidden work area, and a
    // call while it is open closes it again.
    m_window->slotReportImages();
    QVERIFY(report->isVisible());
    QVERIFY(m_window->workSplitter()->isHidden());
    // The print panel replaces the report panel.
    m_window->slotPrintImages();
    QVERIFY(print->isVisible());
    QVERIFY(report->isHidden());
    // The window remembers the image by name, not by pointer, so an image removed while a panel is
    // open can't be reached through a stale address. The name is emptied when the panel closes.
    QCOMPARE(m_window->property("BeforePrintingImageName").toString(), b->name());

    // Meanwhile another image is shown; closing brings back the one that was current.
    framework->mainView()->showImage(a);
    emit print->sigCancelPrint();
    QVERIFY(print->isHidden());
    QVERIFY(m_window->workSplitter()->isVisible());
    QCOMPARE(framework->mainView()->image(), b);
    QVERIFY(m_window->property("BeforePrintingImageName").toString().isEmpty());

    // When the kept image is gone by then, the main view stays as it is.
    m_window->slotReportImages();
    // Removes the remembered image while the report is open. What the main view shows after the
    // removal is noted first, because closing the panel must keep exactly that.
    manager->slotRemoveVImage(b);
    ovImage* shown = framework->mainView()->image();
    m_window->slotReportImages();
    QVERIFY(report->isHidden());
    QCOMPARE(framework->mainView()->image(), shown);
    manager->slotRemoveVImage(a);
    // The window is told to forget the panels before they are deleted, so that it holds no pointer
    // to them afterwards.
    m_window->setPrintPanels(nullptr, nullptr);
    delete print;
    delete report;
}

void tst_mainwindow::libraryTakesTheWorkArea()
{
    auto* library = new QWidget;
    m_window->setLibraryWidget(library);
    m_window->slotSwitchToLibrary(true);
    QVERIFY(m_window->isLibraryShown());
    QVERIFY(library->isVisible());
    QVERIFY(m_window->workSplitter()->isHidden());
    QVERIFY(m_window->statusBar()->isHidden());

    // A command line brings the work area back first.
    QCOMPARE(m_window->slotProcessConsoleParameters(QStringLiteral("-r;some;")), 0);
    QVERIFY(!m_window->isLibraryShown());
    QVERIFY(library->isHidden());
    QVERIFY(m_window->workSplitter()->isVisible());
    QVERIFY(m_window->statusBar()->isVisible());
    // The library took the work area's place, so the splitter must be back at its old position,
    // the last one of the main splitter, and not merely visible.
    QCOMPARE(m_window->mainSplitter()->indexOf(m_window->workSplitter()), m_window->mainSplitter()->count() - 1);
    // Withdrawn from the window before it is deleted, in the same order as the print panels.
    m_window->setLibraryWidget(nullptr);
    delete library;
}

void tst_mainwindow::templatesDockFollowsItsSetting()
{
    ovDock_Templates* dock = m_window->templatesDock();
    QVERIFY(dock);
    QCOMPARE(dock->parentWidget(), m_window);
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QCOMPARE(ovCore_ImageManager::instance()->templateDock(), dock);
    QCOMPARE(ovCore_DisplayFramework::instance()->dockPanel(QStringLiteral("ovDock_Templates")), dock);

    ovSettings* settings = ovSettings::instance();
    // The stored choice is shared with the later tests, so it is kept and written back at the end.
    const QVariant before = settings->value("REM_View_Templates");
    // Writing the setting alone doesn't move the dock; showDockWidgets reads the stored choice and
    // applies it, as at start-up.
    settings->setValue("REM_View_Templates", true);
    m_window->showDockWidgets();
    QVERIFY(dock->isVisible());
    settings->setValue("REM_View_Templates", false);
    m_window->showDockWidgets();
    QVERIFY(dock->isHidden());
    settings->setValue("REM_View_Templates", before);
}

void tst_mainwindow::measurementDockFollowsItsSetting()
{
    // One dock, in the bottom area, known to the image manager (for the report format dialog)
    // and to the display framework (for the VIEW tab's box).
    ovDock_MTReport* dock = ovCore_ImageManager::instance()->mtReportDock();
    QVERIFY(dock);
    // Exactly one such dock may exist, since the image manager and the display framework must both
    // point to the dock the user sees.
    QCOMPARE(m_window->findChildren<ovDock_MTReport*>().size(), 1);
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    QCOMPARE(ovCore_DisplayFramework::instance()->dockPanel(QStringLiteral("ovDock_MTReport")),
             static_cast<QDockWidget*>(dock));

    ovSettings* settings = ovSettings::instance();
    const QVariant before = settings->value("REM_View_MTs");
    settings->setValue("REM_View_MTs", true);
    m_window->showDockWidgets();
    QVERIFY(dock->isVisible());
    // The report panel takes the dock's place while it is open.
    auto* print = new PanelStandIn;
    auto* report = new PanelStandIn;
    m_window->setPrintPanels(print, report);
    // The first call opens the report and hides the dock, the second closes it. The dock comes
    // back because its setting is still true.
    m_window->slotReportImages();
    QVERIFY(dock->isHidden());
    m_window->slotReportImages();
    QVERIFY(dock->isVisible());
    m_window->setPrintPanels(nullptr, nullptr);
    delete print;
    delete report;
    settings->setValue("REM_View_MTs", false);
    m_window->showDockWidgets();
    QVERIFY(dock->isHidden());
    settings->setValue("REM_View_MTs", before);
}

// The tool-properties dock, opened from the PCB tab, comes back at the next start like the other
// docks; closed, it stays closed.
void tst_mainwindow::toolPropertiesDockFollowsItsSetting()
{
    auto* dock = m_window->findChild<ovbDock_ToolProperties*>();
    QVERIFY(dock);
    ovSettings* settings = ovSettings::instance();
    const QVariant before = settings->value("REM_View_ToolProperties");
    // Runs at the end of the function, also when a check fails and returns early, so the stored
    // choice and the docks on the screen go back together.
    const auto restore = qScopeGuard([&] {
        settings->setValue("REM_View_ToolProperties", before);
        m_window->showDockWidgets();
    });
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    auto* show = m_window->findChild<QToolButton*>(QStringLiteral("tb_showProperties"));
    QVERIFY(show);
    // Hidden first, because the click could otherwise find the dock already open and prove
    // nothing.
    dock->hide();
    QTest::mouseClick(show, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QCOMPARE(settings->value("REM_View_ToolProperties").toBool(), true);
    // Closed as the user would close it, which also stores the choice. The second half of the test
    // then writes the setting directly and looks at what showDockWidgets makes of it.
    dock->close();
    QTRY_VERIFY(dock->isHidden());
    QCOMPARE(settings->value("REM_View_ToolProperties").toBool(), false);

    // What the start does with the stored choice.
    settings->setValue("REM_View_ToolProperties", true);
    m_window->showDockWidgets();
    QVERIFY(dock->isVisible());
    settings->setValue("REM_View_ToolProperties", false);
    m_window->showDockWidgets();
    QVERIFY(dock->isHidden());
}

void tst_mainwindow::choicesAreSavedWhileTheFileIsHeld_data()
{
    QTest::addColumn<bool>("closedAndOpenedAgain");
    // Both rows end with the dock open. In the second one the choice goes true, false, true while
    // the save waits, so the file must end up with the last value and not with the one in between.
    QTest::newRow("dock opened") << false;
    QTest::newRow("dock opened, closed and opened again") << true;
}

// Another program holding the settings file's lock keeps a save waiting for as long as it holds
// it: the window goes on taking clicks meanwhile, and the last choice reaches the file once the
// lock is let go.
void tst_mainwindow::choicesAreSavedWhileTheFileIsHeld()
{
    QFETCH(bool, closedAndOpenedAgain);
    auto* dock = m_window->findChild<ovbDock_ToolProperties*>();
    QVERIFY(dock);
    ovSettings* settings = ovSettings::instance();
    const QString file = settings->store()->fileName();
    const QString key = QStringLiteral("REM_View_ToolProperties");
    const QVariant before = settings->value(key);
    const auto restore = qScopeGuard([&] {
        settings->setValue(key, before);
        m_window->showDockWidgets();
    });
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    auto* show = m_window->findChild<QToolButton*>(QStringLiteral("tb_showProperties"));
    QVERIFY(show);
    // Brings the file to a known false before the lock is taken. Without that, a true found at the
    // end could be left over from an earlier save.
    dock->close();
    settings->sync();
    QTRY_VERIFY(!ovIniFile::storedKeys(file).value(key).toBool());

    // Held by another program, while this one's event loop turns and its saver waits.
    QProcess holder;
    // A separate program takes the lock on the settings file's ".lock" neighbour and prints "held"
    // once it has it. Waiting for that word matters: a click before it could be saved at once, and
    // nothing would be waiting.
    holder.start(QStringLiteral(LOCK_HOLDER), {file + QStringLiteral(".lock")});
    QVERIFY(holder.waitForStarted(30000));
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    // The holder ends when its input is closed. This guard is declared after the one that restores
    // the setting and so runs before it, which means that the lock is gone by the time the old
    // choice is written back. On the normal way out the holder has ended already.
    const auto letGo = qScopeGuard([&holder] {
        holder.closeWriteChannel();
        holder.waitForFinished(30000);
    });
    QTest::mouseClick(show, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    // Proves that the save has begun and is stuck at the lock, so the checks that follow really
    // run during the wait.
    QTRY_VERIFY(settings->isSaving());
    // Reads are answered while the save waits for the lock.
    QCOMPARE(settings->value(key).toBool(), true);
    // The window answers the next clicks while the save waits.
    if (closedAndOpenedAgain)
    {
        dock->close();
        QTRY_VERIFY(dock->isHidden());
        QTest::mouseClick(show, Qt::LeftButton);
        QTRY_VERIFY(dock->isVisible());
    }
    // Looked up by text among the ribbon's buttons, and only a visible one is taken, because the
    // click needs a button that is on the screen.
    QAbstractButton* fileTab = nullptr;
    for (QAbstractButton* button : m_window->topRibbon()->findChildren<QAbstractButton*>())
        if (button->text() == QLatin1String("FILE") && button->isVisible())
            fileTab = button;
    QVERIFY(fileTab);
    QTest::mouseClick(fileTab, Qt::LeftButton);
    QTRY_VERIFY(fileTab->isChecked());
    QCOMPARE(settings->value(key).toBool(), true);
    // The old value is still in the file after all these clicks, which shows that the program has
    // not written past the other program's lock.
    QVERIFY(!ovIniFile::storedKeys(file).value(key).toBool());
    QVERIFY(settings->isSaving());

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);
    // The save goes on by itself once the lock is free, at a moment the test can't know, so it
    // polls the file with a generous limit. isSaved() then confirms that nothing is left to write.
    QTRY_VERIFY_WITH_TIMEOUT(ovIniFile::storedKeys(file).value(key).toBool(), 30000);
    QVERIFY(settings->isSaved());
}

void tst_mainwindow::commandLineAppliesTemplate()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovDock_Templates* dock = m_window->templatesDock();
    QVERIFY(dock);

    // A template folder holding "T1" with one point tool, handed over as the PCB tab does; the
    // template has the board's size, as a template mapped onto a board must.
    const QString folder = ovTest::makeTempFolder("tmpl");
    {
        // Lives in a block of its own, so the template image is gone before the command line runs
        // and T1 has to come from the file written here.
        ovImage templ(ovTest::makeRamp(30, 40, CV_8UC1, 20, 220), QStringLiteral("T1"));
        ovMTBase* tool = manager->createMeasurementTool(&templ, ovMT_Point::kTypeId);
        QVERIFY(tool);
        tool->setupAt(QPointF(12, 9));
        tool->setFinished();
        tool->setName(QStringLiteral("pin1"));
        QVERIFY(manager->writeTemplateFile(&templ, folder, QStringLiteral("T1"), true));
    }
    m_window->slotChangeTmplDir(folder);
    // The dock fills its tree some time after the folder change, so the command line has to wait
    // until T1 can be found.
    QTRY_VERIFY(dock->findTemplateItem(QStringLiteral("T1")));
    QCOMPARE(ovSettings::instance()->templateDir(), folder);

    ovLogCatcher log;
    const QString image = writePng(m_folder, "to_inspect.png", 90);
    // The template stands before the file in this line, yet the file must be opened first, because
    // a template needs an image to be applied to. The order of the arguments is therefore not the
    // order of the work.
    QCOMPARE(m_window->slotProcessConsoleParameters("-t;T1;-f;" + image + ";"), 0);
    // The file was imported first, then the template applied to it.
    ovImage* current = manager->processingImage();
    QVERIFY(current);
    QCOMPARE(current->fullPath(), image);
    // Judged by the board inspection's road where the window has one, its voids looked at once
    // it is.
    QTRY_VERIFY(current->isVoidInspected());
    QCOMPARE(current->templateState().usingTemplate, QStringLiteral("T1"));
    // One tool is expected, the point named "pin1" that was drawn on the template, now carried by
    // the board.
    QCOMPARE(current->measurementTools().size(), 1);
    QCOMPARE(current->measurementTools().first()->name(), QStringLiteral("pin1"));
    // The dock's tree shows the template selected.
    const QList<QStandardItem*> selected = dock->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(), QStringLiteral("T1"));
    // The VOID INSPECTION tab inspected the image after the template was applied.
    QVERIFY(current->isVoidInspected());
    QVERIFY(!log.has(QStringLiteral("No void inspection tab: T1 was applied without void inspection."), 0));

    // The image manager's own template selection reaches the dock's tree.
    dock->treeView()->clearSelection();
    QVERIFY(dock->selectedItems().isEmpty());
    QVERIFY(manager->selectTemplate(QStringLiteral("T1")));
    QCOMPARE(dock->selectedItems().size(), 1);
    QCOMPARE(dock->selectedItems().first()->text(), QStringLiteral("T1"));
    QVERIFY(!manager->selectTemplate(QStringLiteral("Nope")));

    // A name that is not in the library applies nothing.
    QCOMPARE(m_window->slotProcessConsoleParameters("-t;Nope;"), 0);
    QVERIFY(log.has(QStringLiteral("Template Nope is not in the template library"), 2));
    QCOMPARE(current->templateState().usingTemplate, QStringLiteral("T1"));
    QCOMPARE(current->measurementTools().size(), 1);
}

void tst_mainwindow::firstAdministratorRightsSetThePassword()
{
    // A new installation: no administrator password chosen yet, and no shared one to try.
    ovUserDatabase* users = ovUserDatabase::instance();
    // Earlier rights and an earlier password would hide the first-time dialog, so the user is
    // logged out and the stored password removed before anything else. With no password chosen, a
    // log-in must be refused whatever is typed.
    users->logOut();
    QVERIFY(ovUserDatabase::removeStore());
    QVERIFY(!users->hasPassword());
    QVERIFY(!users->logIn(QStringLiteral("7orv")));
    QVERIFY(!users->logIn(QStringLiteral("3kel058214")));

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovDock_Templates* dock = m_window->templatesDock();
    const QString folder = ovTest::makeTempFolder("firsttmpl");
    m_window->slotChangeTmplDir(folder);
    QTRY_VERIFY(dock->isLibraryReady());
    // The template is made from the current image, so there has to be one before the menu entry is
    // used.
    manager->importImageFiles({writePng(m_folder, "board_for_template.png", 120)});
    QTRY_VERIFY(manager->processingImage() &&
                manager->processingImage()->fullPath().endsWith(QLatin1String("board_for_template.png")));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    ovSettings::instance()->setValue("REM_View_Templates", true);
    m_window->showDockWidgets();
    QVERIFY(dock->isVisible());
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(pcb && pcb->isVisible());
    auto* newTemplate = pcb->findChild<QToolButton*>(QStringLiteral("tb_createTemplate"));
    QVERIFY(newTemplate && newTemplate->menu());
    // New Template > From Current Image, chosen from the button's menu.
    auto fromCurrentImage = [&]() {
        bool chosen = false;
        // Queued before showMenu(), which doesn't return until the menu is closed. The menu's own
        // event loop runs the timer, which finds the open menu and clicks the entry. For the same
        // reason the local flag captured by reference is still there when the timer fires.
        QTimer::singleShot(0, m_window, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("From Current Image"))
                {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                }
            // When the entry isn't found, the menu is closed by hand; otherwise showMenu() would
            // wait for good.
            if (!chosen)
                menu->close();
        });
        newTemplate->showMenu();
        return chosen;
    };
    const int templatesBefore = manager->templates().size();
    // Without the rights the command is not offered; its tooltip says where they are given.
    QVERIFY(!newTemplate->isEnabled());
    QVERIFY2(newTemplate->toolTip().contains(QLatin1String("administrator")), qPrintable(newTemplate->toolTip()));
    for (QAction* action : newTemplate->menu()->actions())
        QVERIFY(!action->isEnabled());
    QCOMPARE(manager->templates().size(), templatesBefore);

    // The lock asks for the first password: typed twice, first wrongly, then alike.
    struct Seen
    {
        QString title;
        QStringList notices;
        bool accepted = false;
    } seen;
    // Queued before the click on the lock, because the click returns only when the modal dialog it
    // opens is closed. The whole conversation with the dialog takes place inside this one
    // function.
    QTimer::singleShot(0, m_window, [&]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.title = dialog->windowTitle();
        auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("setPswNewPsw"));
        auto* confirmation = dialog->findChild<QLineEdit*>(QStringLiteral("setPswConfirm"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("setPswOK"));
        // A dialog without the two fields and the OK button is rejected, so that the click on the
        // lock returns and the checks below can report the difference.
        if (!typed || !confirmation || !ok || !typed->isVisible())
        {
            dialog->reject();
            return;
        }
        // Each refusal comes in a message box of its own over the dialog.
        auto answerBox = [&]() {
            QTimer::singleShot(0, m_window, [&]() {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                {
                    seen.notices << box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            });
        };
        // Three characters, typed alike in both fields, so the refusal can only be about the
        // minimum length of 4.
        QTest::keyClicks(typed, QStringLiteral("Ab1"));
        QTest::keyClicks(confirmation, QStringLiteral("Ab1"));
        answerBox();
        QTest::mouseClick(ok, Qt::LeftButton);
        typed->clear();
        confirmation->clear();
        // Long enough this time, but the confirmation differs in its last character, which leads
        // to the second refusal.
        QTest::keyClicks(typed, QStringLiteral("Bench#2026"));
        QTest::keyClicks(confirmation, QStringLiteral("Bench#2025"));
        answerBox();
        QTest::mouseClick(ok, Qt::LeftButton);
        // Only the confirmation is typed again. The first field must have kept its text through
        // the refusal, or the two would differ once more.
        confirmation->clear();
        QTest::keyClicks(confirmation, QStringLiteral("Bench#2026"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Read right after the third click, when OK has set the dialog's result. A refused entry
        // would leave it at something other than Accepted.
        seen.accepted = dialog->result() == QDialog::Accepted;
    });
    QTest::mouseClick(dock->lockButton(), Qt::LeftButton);
    QCOMPARE(seen.title, QStringLiteral("Set Administrator Password"));
    // The notices are kept in the order they appeared, so this comparison also proves that there
    // were two and that the third entry raised none.
    QCOMPARE(seen.notices,
             QStringList({QStringLiteral("Invalid password format! Please try again (minimum length is 4)."),
                          QStringLiteral("Two passwords do not match, please try again.")}));
    QVERIFY(seen.accepted);
    QVERIFY(users->isAdministrator());
    QCOMPARE(dock->lockButton()->toolTip(), QStringLiteral("Lock template editing"));
    QVERIFY(dock->gearButton()->isEnabled());

    // With the rights granted the same menu entry creates the template.
    QVERIFY(fromCurrentImage());
    QCOMPARE(manager->templates().size(), templatesBefore + 1);
    ovImage* created = manager->templates().last();
    // The new template must be in the list and also on disk, under its own name in the folder that
    // was set for this test.
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + created->name() + QStringLiteral(".xml")));

    // Locked again, the chosen password is asked for from now on.
    QTest::mouseClick(dock->lockButton(), Qt::LeftButton);
    QVERIFY(!users->isAdministrator());
    QVERIFY(users->hasPassword());
    QVERIFY(!users->logIn(QStringLiteral("3kel058214")));
    QVERIFY(users->logIn(QStringLiteral("Bench#2026")));
    // Leaves no administrator rights behind for the tests that follow.
    users->logOut();
    m_window->topRibbon()->switchToTab(QStringLiteral("FILE"));
}

void tst_mainwindow::quitKeyAsksAndNoKeepsEverything()
{
    // Set before the settings are copied, so the copy contains it and a close that had begun to
    // store its end state would show as a difference.
    ovSettings::instance()->setValue("IsRunning", true);
    m_answer = QMessageBox::No;
    m_questions = 0;
    const QMap<QString, QVariant> before = allSettings();
    // close() asks once and the hook answers No. The window must stay, and neither the settings
    // nor the display framework may have been touched.
    m_window->close();
    QCOMPARE(m_questions, 1);
    QVERIFY(m_window->isVisible());
    QCOMPARE(allSettings(), before);
    QVERIFY(ovCore_DisplayFramework::exists());

    // Q asks like any close; No prepares nothing for the end.
    QTest::keyClick(m_window, Qt::Key_Q);
    QCOMPARE(m_questions, 2);
    QVERIFY(m_window->isVisible());
    QCOMPARE(ovSettings::instance()->value("IsRunning").toBool(), true);
}

// Answers the real question box with No and then draws a rectangle with the mouse, to show that
// the views still handle input after the refused close and were not merely left on the screen.
void tst_mainwindow::quitKeyNoKeepsTheViewsWorking()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->importImageFiles({writePng(m_folder, "still_working.png", 150)});
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    ovGraphicsView* view = framework->activeView();
    QVERIFY(view);
    QTRY_VERIFY(view->image() && view->image()->fullPath().endsWith(QLatin1String("still_working.png")));
    ovImage* image = view->image();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    ovSettings::instance()->setValue("IsRunning", true);

    // The real question box, answered No as a person would.
    ovMainWindow::setQuestionHook(nullptr);
    // The later tests need the hook again, also when a check here returns early;
    // closeOkStoresState would otherwise wait at a real box.
    auto restoreHook = qScopeGuard([this]() {
        ovMainWindow::setQuestionHook([this](const QString& text) {
            ++m_questions;
            if (text != QLatin1String("Are you sure to quit ORVI?"))
                return QMessageBox::Ok;
            return m_answer;
        });
    });
    QString asked;
    // Queued before the key, because the box blocks inside the key press. Its text is stored and
    // compared afterwards, and an empty text means that no box came up.
    QTimer::singleShot(0, m_window, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    QTest::keyClick(m_window, Qt::Key_Q);
    QCOMPARE(asked, QStringLiteral("Are you sure to quit ORVI?"));
    QVERIFY(m_window->isVisible());
    QVERIFY(ovCore_DisplayFramework::exists());

    // The view still takes the mouse: a rectangle is drawn by a drag on its viewport.
    const int before = image->measurementTools().size();
    auto* box =
        qobject_cast<ovMT_Rectangle*>(framework->slotDrawMeasurementTool(ovMT_Rectangle::kTypeId, MT_USAGE_NONE));
    QVERIFY(box);
    QWidget* viewport = view->viewport();
    // Turns a position in image pixels into one on the viewport: the pixmap item maps it into the
    // scene, and the view maps the scene to its viewport with the current zoom and scroll.
    const auto at = [&](const QPointF& imagePos) {
        return view->mapFromScene(image->existingPixmapItem()->mapToScene(imagePos));
    };
    const QPoint from = at(QPointF(5, 5));
    const QPoint to = at(QPointF(30, 20));
    // Builds the mouse event by hand to control both button arguments. The first is the button
    // that caused the event, the second the buttons held after it: a press has left and left, a
    // move none and left, a release left and none.
    const auto send = [&](QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(box->isFinished());
    QCOMPARE(image->measurementTools().size(), before + 1);
    // The rectangle's corners are kept in image pixels.
    const QRectF drawn = box->rect().normalized();
    // The drag goes from (5, 5) to (30, 20), which makes 25 by 15 image pixels. Two pixels of
    // difference are allowed, because the positions on the viewport are whole numbers and lose a
    // little when they are mapped back.
    QVERIFY2(qAbs(drawn.width() - 25) <= 2 && qAbs(drawn.height() - 15) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    // Nothing of the program end was prepared.
    QCOMPARE(ovSettings::instance()->value("IsRunning").toBool(), true);
}

void tst_mainwindow::statisticsButtonFollowsDebugMode()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The tab has to be open: a button on a closed tab is not visible in either mode, and the test
    // couldn't tell the two apart.
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(pcb && pcb->isVisible());
    auto* statistics = pcb->findChild<QToolButton*>(QStringLiteral("tb_stat"));
    QVERIFY(statistics);
    QCOMPARE(statistics->text(), QStringLiteral("Statistics"));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Relies on the earlier tests having left the debug mode off, as
    // logPanelDebugAndFullScreenKeys does by pressing Alt+F1 twice.
    QVERIFY(!manager->isDebugMode());
    QVERIFY(!statistics->isVisible());

    // Alt+F1 switches the debug mode; the button comes and goes with it, on the open tab.
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(manager->isDebugMode());
    QVERIFY(statistics->isVisible());
    // A new current image keeps it while the mode lasts.
    manager->importImageFiles({writePng(m_folder, "debug_mode.png", 70)});
    QTRY_VERIFY(manager->processingImage() &&
                manager->processingImage()->fullPath().endsWith(QLatin1String("debug_mode.png")));
    QVERIFY(statistics->isVisible());
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(!manager->isDebugMode());
    QVERIFY(!statistics->isVisible());
    m_window->topRibbon()->switchToTab(QStringLiteral("FILE"));
}

// Confirms the close and checks both halves of it: what is stored for the next start, and what is
// taken down. It comes last because the ribbon, the display framework and the scenes are gone
// afterwards.
void tst_mainwindow::closeOkStoresState()
{
    ovSettings::instance()->setValue("IsRunning", true);
    // Emptied so that a geometry found after the close must have been written by it.
    ovSettings::instance()->setValue("WindowGeometry", QByteArray());
    m_answer = QMessageBox::Ok;
    // The open tab is stored by its untranslated name.
    m_window->topRibbon()->switchToTab(kTestTab);
    // Overwrites whatever the switch of tabs may have stored. The test tab's name can then get
    // into the setting only through the close itself.
    ovSettings::instance()->setValue("LastToolbarTab", "FILE");
    QVERIFY(m_window->close());
    QCOMPARE(ovSettings::instance()->value("LastToolbarTab").toString(), QString(kTestTab));
    QVERIFY(!m_window->topRibbon());
    QVERIFY(!ovCore_ImageManager::instance()->topRibbon());
    QVERIFY(m_window->ribbonTabs().isEmpty());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(ovSettings::instance()->value("IsRunning").toBool(), false);
    const QByteArray geometry = ovSettings::instance()->value("WindowGeometry").toByteArray();
    QVERIFY(!geometry.isEmpty());
    // The closed window still reports its geometry, and the stored bytes must be the same, so
    // nothing may move the window after they were saved.
    QCOMPARE(geometry, m_window->saveGeometry());
    QVERIFY(!ovCore_DisplayFramework::exists());
    QVERIFY(ovCore_SceneManagement::instance()->scenes()->isEmpty());
}

OV_TEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
