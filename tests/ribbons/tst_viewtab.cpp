// The VIEW tab: the dock check boxes follow and drive the docks and are stored at once, the
// first start hides the occasional docks, the layout buttons and the wheel choice reach the
// display framework.
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolButton>

#include "ribbons/ovRibbon_View.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneBase.h"

// Drives the VIEW tab against one real main window with six docks registered in the display
// framework. Each test creates its own tab, changes one side (a check box, a dock, a stored
// setting, a layout button or the wheel mode) and reads the result on the others. Window,
// framework and settings outlive the tabs, so dock visibility and REM_View keys carry over from
// test to test; the tests of the check boxes therefore set their own starting state first.
class tst_viewtab : public QObject
{
    Q_OBJECT
private:
    QMainWindow* window = nullptr;
    // The docks by object name, the same name the framework is asked for.
    QHash<QString, QDockWidget*> docks;

private slots:
    void initTestCase();
    void firstStartHidesOccasionalDocks();
    void boxesDriveDocks();
    void closedDockClearsBox();
    void restoreReadsStoredBoxes();
    void layoutButtons_data();
    void layoutButtons();
    void wheelChoice();
};

void tst_viewtab::initTestCase()
{
    window = new QMainWindow;
    // The main window takes ownership of its central widget, here the framework's single instance.
    window->setCentralWidget(ovCore_DisplayFramework::instance());
    for (const char* name : {"ovDock_Images", "ovDock_Templates", "ovDock_ImageFilters", "ovDock_Histogram",
                             "ovDock_MTReport", "ovDock_MTUsage"})
    {
        auto* dock = new QDockWidget(window);
        // Set before the dock is registered, since the dock is later addressed through the
        // framework by this name.
        dock->setObjectName(QString::fromLatin1(name));
        window->addDockWidget(Qt::RightDockWidgetArea, dock);
        ovCore_DisplayFramework::instance()->registerDockPanel(dock, Qt::RightDockWidgetArea);
        docks.insert(QString::fromLatin1(name), dock);
    }
    // isVisible is true only if the parent window is shown too, so without this the visibility
    // checks would fail for every dock.
    window->show();
}

void tst_viewtab::firstStartHidesOccasionalDocks()
{
    // An invalid value takes the place of the stored REM_View marker, which makes the next restore
    // a first start.
    ovSettings::instance()->setValue("REM_View", QVariant());
    // As the main window leaves them before the tab is restored: a missing key hides its dock.
    for (QDockWidget* dock : qAsConst(docks))
        dock->hide();
    ovRibbon_View tab;
    tab.restoreSettings();
    // The ticked boxes' docks come up, although their boxes were built ticked and never toggle.
    for (const char* name : {"ovDock_Images", "ovDock_Templates", "ovDock_MTUsage"})
        QVERIFY2(docks[name]->isVisible(), name);
    for (const char* key : {"REM_View_Images", "REM_View_Templates", "REM_View_MTUsage"})
        QVERIFY2(ovSettings::instance()->value(key).toBool(), key);
    QVERIFY(tab.cb_showImages->isChecked());
    QVERIFY(tab.cb_showTemplate->isChecked());
    QVERIFY(tab.cb_showMTUsage->isChecked());
    for (QCheckBox* box : {tab.cb_showMTs, tab.cb_showFilters, tab.cb_showHistogram, tab.cb_showDefects})
        QVERIFY(!box->isChecked());
    QVERIFY(docks["ovDock_MTReport"]->isHidden());
    QVERIFY(docks["ovDock_Histogram"]->isHidden());
    // The restore has set the marker, so the following start reads the stored boxes.
    QVERIFY(ovSettings::instance()->value("REM_View").toBool());
    QVERIFY(!ovSettings::instance()->value("REM_View_Defects").toBool());
}

void tst_viewtab::boxesDriveDocks()
{
    ovRibbon_View tab;
    // setChecked emits toggled only on a change. Unticking first makes sure that the next line is
    // a real change, whatever state the new tab started in.
    tab.cb_showHistogram->setChecked(false);
    tab.cb_showHistogram->setChecked(true);
    QVERIFY(docks["ovDock_Histogram"]->isVisible());
    QVERIFY(ovSettings::instance()->value("REM_View_Histogram").toBool());
    tab.cb_showHistogram->setChecked(false);
    QVERIFY(docks["ovDock_Histogram"]->isHidden());
    QVERIFY(!ovSettings::instance()->value("REM_View_Histogram").toBool());
}

void tst_viewtab::closedDockClearsBox()
{
    ovRibbon_View tab;
    // The same forced change as in boxesDriveDocks, so the dock is surely open before it is
    // closed.
    tab.cb_showMTUsage->setChecked(false);
    tab.cb_showMTUsage->setChecked(true);
    QVERIFY(docks["ovDock_MTUsage"]->isVisible());
    // Closed elsewhere (its own close button goes through the framework as well).
    ovCore_DisplayFramework::instance()->setDockPanelVisible(QStringLiteral("ovDock_MTUsage"), false);
    // The way back: hiding the dock unticks the box, and the new state is stored as well.
    QVERIFY(!tab.cb_showMTUsage->isChecked());
    QVERIFY(!ovSettings::instance()->value("REM_View_MTUsage").toBool());
}

void tst_viewtab::restoreReadsStoredBoxes()
{
    ovSettings* s = ovSettings::instance();
    // Marks this as a later start, so the restore takes the stored values and not the first-start
    // choice.
    s->setValue("REM_View", true);
    s->setValue("REM_View_Images", false);
    s->setValue("REM_View_MTs", true);
    // Three cases in one restore: Images stored as false, MTs as true, and Filters without a valid
    // value, which must come out unticked.
    s->setValue("REM_View_Filters", QVariant());
    ovRibbon_View tab;
    // Taken before the restore, because the dock may be in either state after the earlier tests;
    // only a change would be wrong.
    const bool imagesDock = docks["ovDock_Images"]->isVisible();
    tab.restoreSettings();
    QVERIFY(!tab.cb_showImages->isChecked());
    QVERIFY(tab.cb_showMTs->isChecked());
    QVERIFY(!tab.cb_showFilters->isChecked());
    // Restoring the boxes does not touch the docks.
    QCOMPARE(docks["ovDock_Images"]->isVisible(), imagesDock);
}

void tst_viewtab::layoutButtons_data()
{
    // The button column holds object names for findChild, which gives null for an unknown name, so
    // they must match the tab's buttons exactly.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("layout");
    QTest::newRow("single") << "tb_setDF1" << 1;
    QTest::newRow("left 1 right 2") << "tb_setDfL1R2" << 2;
    QTest::newRow("top 1 bottom 3") << "tb_setDFT1B3" << 3;
    QTest::newRow("left 1 right 1") << "tb_setDFL1R1" << 4;
    QTest::newRow("left 1 right 3") << "tb_setDFL1R3" << 5;
    QTest::newRow("two by two") << "tb_setDF2x2" << 6;
    QTest::newRow("top 1 bottom 1") << "tb_setDFT1B1" << 7;
}

void tst_viewtab::layoutButtons()
{
    QFETCH(QString, button);
    QFETCH(int, layout);
    ovRibbon_View tab;
    tab.findChild<QToolButton*>(button)->click();
    // The framework is asked and not the button, which shows that the click got through.
    QCOMPARE(ovCore_DisplayFramework::instance()->currentLayout(), layout);
}

void tst_viewtab::wheelChoice()
{
    ovRibbon_View tab;
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    ovSceneBase* scene = framework->mainViewScene();
    // The wheel mode is read from a property of the scene, so without a scene the test is skipped
    // and not failed.
    if (!scene)
        QSKIP("no scene in the main view");
    QCOMPARE(tab.cb_mouse->currentIndex(), 0);
    // Set on the framework, not in the combo box: the box has to follow, with the mode number as
    // its index.
    framework->slotSwitchMouseWheelBehavior(1);
    QCOMPARE(tab.cb_mouse->currentIndex(), 1);
    QVERIFY(scene->property("MouseWheel_SwitchImage").toBool());
    // Switching back checks the other direction and leaves the shared framework in mode 0, where
    // this test found it.
    framework->slotSwitchMouseWheelBehavior(0);
    QCOMPARE(tab.cb_mouse->currentIndex(), 0);
}

OV_TEST_MAIN(tst_viewtab)
#include "tst_viewtab.moc"
