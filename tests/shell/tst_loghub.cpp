/*
 * Sends texts with a level through ovLog and follows them to the main window's status bar and to
 * listeners connected to its signal, then compares the style sheets that ovStyles hands out. The
 * log is the starting point: one call carries a text and a level, and the level decides whether
 * the status bar shows the text and in which colours. The log, the window and the status bar are
 * shared instances, so a message left by one data row is still there when the next begins.
 */
#include "ovTestSupport.h"

#include "base/ovLog.h"
#include "shell/ovMainWindow.h"
#include "shell/ovStatusBar.h"
#include "base/ovStyles.h"

#include <QSignalSpy>

class tst_loghub : public QObject
{
    Q_OBJECT
private slots:
    void statusBarFollowsLevels_data();
    void statusBarFollowsLevels();
    void reachesEveryListener();
    void styleSheets();
};

void tst_loghub::statusBarFollowsLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("shown");
    // Levels 1, 2 and 4 reach the status bar with colours of their own. The rows marked false
    // carry an empty style because the test doesn't compare it for them.
    QTest::newRow("1 confirmation") << 1 << "background-color:rgb(36,36,36);color:rgb(255,255,255)" << true;
    QTest::newRow("2 refusal") << 2 << "background-color:rgb(128,0,0);color:rgb(255,255,255)" << true;
    QTest::newRow("4 capture") << 4 << "background-color:rgb(0,122,204); color:rgb(255,255,255)" << true;
    QTest::newRow("0 panel only") << 0 << "" << false;
    QTest::newRow("3 pointer") << 3 << "" << false;
    QTest::newRow("9 unknown") << 9 << "" << false;
}

void tst_loghub::statusBarFollowsLevels()
{
    QFETCH(int, level);
    QFETCH(QString, style);
    QFETCH(bool, shown);

    ovMainWindow* window = ovMainWindow::instance();
    QStatusBar* bar = window->statusBar();
    QCOMPARE(bar, static_cast<QStatusBar*>(ovStatusBar::instance()));

    // A known message at level 2 goes first, so that a level the bar ignores can be recognised:
    // the bar must still hold "before" and its dark red.
    ovLog::instance()->showLogInfo("before", 2);
    QCOMPARE(bar->styleSheet(), QString("background-color:rgb(128,0,0);color:rgb(255,255,255)"));

    const QString text = QString("message at level %1").arg(level);
    // The call returns 0 for the levels the status bar ignores as well, so the result doesn't tell
    // whether the text was shown.
    QCOMPARE(ovLog::instance()->showLogInfo(text, level), 0);
    if (shown)
    {
        QCOMPARE(bar->currentMessage(), text);
        QCOMPARE(bar->styleSheet(), style);
    }
    else
    {
        QCOMPARE(bar->currentMessage(), QString("before"));
        QCOMPARE(bar->styleSheet(), QString("background-color:rgb(128,0,0);color:rgb(255,255,255)"));
    }
}

void tst_loghub::reachesEveryListener()
{
    QSignalSpy a(ovLog::instance(), &ovLog::sigShowLogInfo);
    QSignalSpy b(ovLog::instance(), &ovLog::sigShowLogInfo);
    QStringList panel;
    auto conn = connect(ovLog::instance(), &ovLog::sigShowLogInfo, this,
                        [&panel](const QString& m, int level) { panel << QString("%1:%2").arg(level).arg(m); });
    ovLog::log("first", 1);
    ovLog::log("second", 3);
    disconnect(conn);
    QCOMPARE(a.count(), 2);
    QCOMPARE(b.count(), 2);
    // The first index picks the emission and the second its argument, so at(1).at(0) is the text
    // of the second message.
    QCOMPARE(a.at(1).at(0).toString(), QString("second"));
    QCOMPARE(a.at(1).at(1).toInt(), 3);
    // Delivered directly: the message is there before the call returns.
    QCOMPARE(panel, QStringList({"1:first", "3:second"}));
}

void tst_loghub::styleSheets()
{
    const QString window = ovStyles::windowStyle();
    QVERIFY(window.startsWith("* {font : 9pt \"Microsoft Yahei\" }"));
    QVERIFY(window.endsWith("QLineEdit:disabled {background-color:(0,0,0);} "));
    // The order of the parts matters as well as their content, since the sheet is compared as one
    // text.
    QCOMPARE(window, ovStyles::widgetStyle() + ovStyles::dockWidgetStyle() + ovStyles::windowTabStyle() +
                         ovStyles::groupBoxStyle() + ovStyles::sliderStyle() + ovStyles::doubleSpinBoxStyle() +
                         ovStyles::lineEditStyle());
    QVERIFY(ovStyles::dockWidgetStyle().contains("; \t\ttitlebar-close-icon: url(:/ORVI/Icons/close_window.png);"));
    QCOMPARE(ovStyles::dialogWidgetStyle(), ovStyles::widgetStyle());
    QCOMPARE(ovStyles::instance()->styleMode(), 1);
    const QBrush brush = ovStyles::sceneBackgroundBrush();
    QCOMPARE(brush.color(), QColor(29, 29, 29));
    QCOMPARE(brush.style(), Qt::Dense1Pattern);
    // The icons the dock style names are compiled in.
    QVERIFY(!QPixmap(":/ORVI/Icons/close_window.png").isNull());
    QVERIFY(!QPixmap(":/ORVI/Icons/restore_window.png").isNull());
}

OV_TEST_MAIN(tst_loghub)
#include "tst_loghub.moc"
