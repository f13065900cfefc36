// The dock base: the visibility signal that keeps the VIEW ribbon's check buttons in step,
// and the display name.
#include "ovTestSupport.h"

#include <QMainWindow>
#include <QSignalSpy>

#include "docks/ovDockBase.h"
#include "views/ovCore_DisplayFramework.h"

// Puts an ovDockBase into a shown QMainWindow and counts its sigShow emissions with QSignalSpy, so
// a missing signal fails as surely as a doubled one. Each slot builds its own dock and the class
// has no members, so the order of the slots does not matter. The last slot follows the same
// visibility change one step further, through the framework object the dock is registered with.
class tst_DockBase : public QObject
{
    Q_OBJECT
private slots:
    void showAndCloseEmitOnce();
    void displayName();
    void frameworkRelaysWithObjectName();
};

void tst_DockBase::showAndCloseEmitOnce()
{
    QMainWindow window;
    auto* dock = new ovDockBase(QStringLiteral("History"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    QSignalSpy spy(dock, &ovDockBase::sigShow);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(spy.count(), 1);
    // takeFirst() also empties the spy, so the next count starts from zero.
    QCOMPARE(spy.takeFirst().at(0).toBool(), true);

    // Already visible: Qt sends no second show event.
    dock->show();
    QCOMPARE(spy.count(), 0);

    // Hidden without a close event: nothing; shown again: true once more.
    dock->hide();
    QCOMPARE(spy.count(), 0);
    dock->show();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toBool(), true);

    QVERIFY(dock->close());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toBool(), false);
    QVERIFY(!dock->isVisible());
}

void tst_DockBase::displayName()
{
    ovDockBase dock;
    QCOMPARE(dock.displayName(), QString());
    dock.setDisplayName(QStringLiteral("MT Usage"));
    QCOMPARE(dock.displayName(), QStringLiteral("MT Usage"));
    QCOMPARE(dock.property("DisplayName").toString(), QStringLiteral("MT Usage"));
    dock.setProperty("DisplayName", QStringLiteral("MT Info"));
    // Had the property not been declared on the class, setProperty() would have stored a dynamic
    // one and displayName() would still return "MT Usage".
    QCOMPARE(dock.displayName(), QStringLiteral("MT Info"));
}

void tst_DockBase::frameworkRelaysWithObjectName()
{
    QMainWindow window;
    auto* dock = new ovDockBase(&window);
    dock->setObjectName(QStringLiteral("ovDock_Templates"));
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    framework->registerDockPanel(dock, Qt::RightDockWidgetArea);
    // Attached before the window is shown, so the first recorded entry is the showing of the dock.
    QSignalSpy spy(framework, &ovCore_DisplayFramework::sigDockPanelVisibleChanged);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dock->close();
    // A lower bound: extra relays in between are tolerated, as the checks below pin the first and
    // the last.
    QVERIFY(spy.count() >= 2);
    QCOMPARE(spy.first().at(0).toString(), QStringLiteral("ovDock_Templates"));
    QCOMPARE(spy.first().at(1).toBool(), true);
    QCOMPARE(spy.last().at(1).toBool(), false);
}

OV_TEST_MAIN(tst_DockBase)
#include "tst_dockbase.moc"
