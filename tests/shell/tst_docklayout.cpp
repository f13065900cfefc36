// The docks, panels and dialogs the main window opens, on a laptop's 1366x768 screen and on the
// 1600x900 screen of the line, in every language and in English again after Korean: the tool properties dock with a
// robot of each kind selected on a template, the tray line under the view, the tool property dialog of the image list
// and the statistics viewer show every control whole or within reach of a scroll bar, overlap nothing and stay on the
// screen; and a robot drawn right after a robot kind was picked lands under the mouse, the view keeping its scale and
// place while the dock beside it changes its panel.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbStatus.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovUserManagerment.h"
#include "views/ovCore_DisplayFramework.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWheelEvent>

#include <opencv2/imgproc.hpp>

namespace {
const QSize kScreen(1600, 900);
// The screens every case runs on: the smallest the workstation is used on, and the line's.
const QList<QSize> kScreens = {QSize(1366, 768), QSize(1600, 900)};
const QList<QPair<const char*, const char*>> kLanguages = {{"English", "English"},
                                                           {"Korean", "Korean"},
                                                           {"Chinese", "Chinese"},
                                                           {"Japanese", "Japanese"},
                                                           {"English after Korean", "English"}};

struct RobotKind
{
    const char* entry; // in the Add Tool menu
    QPointF from;      // image pixels of the drag that draws it
    QPointF to;
};
// One robot of each kind on the template, apart from one another.
const RobotKind kKinds[] = {{"General (Rectangle)", {40, 40}, {200, 140}}, {"R/L Chip", {260, 40}, {420, 140}},
                            {"N-Section Chip", {480, 40}, {640, 140}},     {"Ring", {40, 200}, {200, 300}},
                            {"BGA/Pins", {260, 200}, {420, 300}},          {"QFP/QFN", {480, 200}, {640, 300}}};

cv::Mat board()
{
    cv::Mat pixels(720, 960, CV_8UC1, cv::Scalar(190));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            cv::circle(pixels, cv::Point(300 + 30 * c, 230 + 40 * r), 8, cv::Scalar(60), cv::FILLED);
    cv::rectangle(pixels, cv::Rect(300, 70, 60, 30), cv::Scalar(60), cv::FILLED);
    cv::rectangle(pixels, cv::Rect(520, 230, 80, 40), cv::Scalar(90), cv::FILLED);
    return pixels;
}

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class tst_docklayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRobotPanelWhole_data();
    void everyRobotPanelWhole();
    void everyDockWhole_data();
    void everyDockWhole();
    void toolPropertyDialogWhole_data();
    void toolPropertyDialogWhole();
    void statisticsViewerWhole_data();
    void statisticsViewerWhole();
    void voidGraphDockWhole_data();
    void voidGraphDockWhole();
    void reportPanelWhole_data();
    void reportPanelWhole();
    void dialogWhole_data();
    void dialogWhole();
    void robotLandsUnderTheMouse_data();
    void robotLandsUnderTheMouse();

private:
    void arrange(const QString& language, const QSize& screen = kScreen);
    QDockWidget* propertiesDock() const;
    // Selects the robot drawn for a kind by a click on its row of the robot table.
    bool selectRobot(const QString& entry);
    ovbRobot* robotOf(const QString& entry) const;

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
    QMap<QString, QPointer<ovbRobot>> m_robots;
};

void tst_docklayout::initTestCase()
{
    m_window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(layout::fillScreen(m_window, kScreen));
    const QString folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    const QString path = road::writePicture(folder, QStringLiteral("board.png"), board());
    QVERIFY(!path.isEmpty());
    road::importImage(path);
    QTRY_VERIFY(road::shownImageItem(road::mainView()));
    // A chip robot on the image itself, whose row the image list shows.
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("R/L Chip"));
    road::dragOnImage(road::mainView(), QPointF(800, 600), QPointF(920, 690));
    // The robots' parameter panels are shown on a template.
    QVERIFY(road::newTemplateFromCurrentImage(m_window, &m_passwords));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(propertiesDock()->isVisible());
    QVERIFY(layout::fillScreen(m_window, kScreen));
    QTest::qWait(50);
    ovGraphicsView* view = road::mainView();
    for (const RobotKind& kind : kKinds)
    {
        road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QLatin1String(kind.entry));
        road::dragOnImage(view, kind.from, kind.to);
        QApplication::processEvents();
        ovbRobot* drawn = nullptr;
        for (QGraphicsItem* item : view->items(road::viewportPoint(view, kind.from + QPointF(6, 6))))
            if (auto* robot = dynamic_cast<ovbRobot*>(item); robot && robot->isFinished() && !drawn)
                drawn = robot;
        QVERIFY2(drawn, kind.entry);
        m_robots.insert(QLatin1String(kind.entry), drawn);
    }
}

void tst_docklayout::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

QDockWidget* tst_docklayout::propertiesDock() const
{
    return m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
}

ovbRobot* tst_docklayout::robotOf(const QString& entry) const
{
    return m_robots.value(entry).data();
}

// The language chosen from the ribbon's menu, the window filling the screen, the PCB tab open
// with the tool properties dock.
void tst_docklayout::arrange(const QString& language, const QSize& screen)
{
    QAction* choice = m_window->topRibbon()->languageAction(language);
    QVERIFY(choice);
    if (!choice->isChecked())
        choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(layout::fillScreen(m_window, screen));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(pcb);
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QTRY_VERIFY(pcb->isVisible());
    if (!propertiesDock()->isVisible())
        QTest::mouseClick(pcb->findChild<QToolButton*>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(propertiesDock()->isVisible());
    QTRY_COMPARE(m_window->size(), screen);
    QTest::qWait(50);
}

bool tst_docklayout::selectRobot(const QString& entry)
{
    ovbRobot* robot = robotOf(entry);
    QTableView* table = road::robotTable();
    auto* model = table ? qobject_cast<ovbTableModel_DockProperty*>(table->model()) : nullptr;
    if (!robot || !model)
        return false;
    for (int row = 0; row < model->rowCount(); ++row)
    {
        if (model->index(row, ovbTableModel_DockProperty::ColumnId).data().toString() != QString::number(robot->id()))
            continue;
        // The table may lie below a tall panel: the user scrolls down to it first.
        if (auto* scroll = propertiesDock()->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(table);
        const QModelIndex index = model->index(row, 1);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
        QApplication::processEvents();
        return QTest::qWaitFor([robot] { return robot->isSelected(); }, 2000);
    }
    return false;
}

void tst_docklayout::everyRobotPanelWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : kScreens)
        for (const auto& language : kLanguages)
            for (const RobotKind& kind : kKinds)
                QTest::addRow("%s %s %dx%d", language.first, kind.entry, screen.width(), screen.height())
                    << QString::fromLatin1(language.second) << QString::fromLatin1(kind.entry) << screen;
}

// Each robot kind selected in turn: its panel, the previews and the robot table show every
// control whole or within reach of the dock's vertical scroll bar, the panel fits the dock's
// width (a sideways scroll hid a wide panel's right-hand buttons and boxes, which the reach of
// the scroll bars let pass), the dock keeps its width, and the tray line under the view stays
// whole.
void tst_docklayout::everyRobotPanelWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    QDockWidget* dock = propertiesDock();
    const int width = dock->width();
    QVERIFY(selectRobot(kind));
    QTest::qWait(100);
    QCoreApplication::processEvents();

    QStringList cut;
    if (dock->width() != width)
        cut << QStringLiteral("the dock went from %1 to %2 px wide").arg(width).arg(dock->width());
    const QRect onScreen(dock->mapTo(m_window, QPoint(0, 0)), dock->size());
    if (!m_window->rect().contains(onScreen))
        cut << QStringLiteral("the dock lies at %1 in a window of %2x%3")
                   .arg(rectText(onScreen))
                   .arg(m_window->width())
                   .arg(m_window->height());
    // The panel of the robot is the one shown.
    QWidget* panel = nullptr;
    for (QWidget* w : dock->findChildren<QWidget*>())
        if (w->isVisible() && w->inherits("ovbParaPanel"))
            panel = w;
    if (!panel)
        cut << QStringLiteral("no parameter panel is shown");
    // Across, the panel fits what the dock shows: no sideways scroll, every control within the
    // shown width and wide enough for its text (a spin box's value beside its arrows).
    auto* scroll = dock->findChild<QScrollArea*>(QStringLiteral("scrollArea_properties"));
    QVERIFY(scroll);
    QScrollBar* across = scroll->horizontalScrollBar();
    if (across->isVisible() && across->maximum() > 0)
        cut << QStringLiteral("the dock scrolls sideways by %1 px").arg(across->maximum());
    const int shownWidth = scroll->viewport()->width();
    for (QWidget* w : panel ? panel->findChildren<QWidget*>() : QList<QWidget*>())
    {
        if (!w->isVisible() || !layout::isControl(w) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const int left = w->mapTo(scroll->viewport(), QPoint(0, 0)).x();
        if (left < 0 || left + w->width() > shownWidth)
            cut << QStringLiteral("%1: from %2 to %3 px across, the dock shows %4")
                       .arg(layout::describe(w))
                       .arg(left)
                       .arg(left + w->width())
                       .arg(shownWidth);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        {
            auto* edit = spin->findChild<QLineEdit*>();
            const int text = spin->fontMetrics().horizontalAdvance(spin->text());
            if (edit && edit->width() < text + 4)
                cut << QStringLiteral("%1: \"%2\" needs %3 px, its box shows %4")
                           .arg(layout::describe(w), spin->text())
                           .arg(text + 4)
                           .arg(edit->width());
        }
    }
    for (const QString& c : layout::cutControls(dock, m_window))
        cut << QStringLiteral("dock: ") + c;
    for (const QString& c : layout::overlappedControls(dock))
        cut << QStringLiteral("dock: ") + c;
    // Nothing scrolls inside the scrolling dock: a scroll area of the panel's own took the
    // wheel from the dock, and the robot table scrolled sideways whenever the dock's vertical
    // bar took its width.
    for (QScrollArea* inner : panel ? panel->findChildren<QScrollArea*>() : QList<QScrollArea*>())
        if (inner->isVisible() &&
            (inner->verticalScrollBar()->maximum() > 0 || inner->horizontalScrollBar()->maximum() > 0))
            cut << QStringLiteral("the panel's scroll area %1 scrolls by %2 down and %3 across")
                       .arg(inner->objectName())
                       .arg(inner->verticalScrollBar()->maximum())
                       .arg(inner->horizontalScrollBar()->maximum());
    QTableView* table = road::robotTable();
    if (table && table->isVisible() && table->horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("the robot table scrolls sideways by %1 px in %2 px")
                   .arg(table->horizontalScrollBar()->maximum())
                   .arg(table->viewport()->width());
    // The wheel over the panel's lowest label scrolls the dock.
    QScrollBar* down = scroll->verticalScrollBar();
    QLabel* lowest = nullptr;
    for (QLabel* l : panel ? panel->findChildren<QLabel*>() : QList<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() &&
            (!lowest || l->mapTo(panel, QPoint(0, 0)).y() > lowest->mapTo(panel, QPoint(0, 0)).y()))
            lowest = l;
    if (lowest && down->isVisible() && down->maximum() > 0)
    {
        scroll->ensureWidgetVisible(lowest);
        QApplication::processEvents();
        const int before = down->value();
        // As the application hands on a wheel turned by hand: to the widget under the pointer,
        // then up its parents until one takes it.
        QPoint at = lowest->rect().center();
        const int step = before > 0 ? 120 : -120; // towards the other end
        for (QWidget* w = lowest; w; w = w->parentWidget())
        {
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted() || w->isWindow())
                break;
            at += w->pos();
        }
        QApplication::processEvents();
        if (down->value() == before)
            cut << QStringLiteral("the wheel over %1 left the dock at %2 of %3")
                       .arg(layout::describe(lowest))
                       .arg(before)
                       .arg(down->maximum());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QWidget* line = m_window->findChild<QWidget*>(QStringLiteral("ovbStatus_Simple"));
    QVERIFY(line && line->isVisible());
    QStringList trayCut;
    // The tray line shows the tray's name whole.
    if (auto* simple = qobject_cast<ovbStatus_Simple*>(line))
    {
        auto* name = simple->findChild<QLabel*>(QStringLiteral("lb_current"));
        if (name && name->text() != simple->currentTray())
            trayCut << QStringLiteral("tray line: \"%1\" shown as \"%2\"").arg(simple->currentTray(), name->text());
    }
    for (const QString& c : layout::cutControls(line, m_window))
        trayCut << QStringLiteral("tray line: ") + c;
    for (const QString& c : layout::overlappedControls(line))
        trayCut << QStringLiteral("tray line: ") + c;
    QVERIFY2(trayCut.isEmpty(), qPrintable(trayCut.join(QLatin1Char('\n'))));
}

void tst_docklayout::everyDockWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QSize>("screen");
    const QList<QPair<const char*, const char*>> docks = {
        {"cb_showImages", "ovDock_Images"}, {"cb_showTemplate", "ovDock_Templates"}, {"cb_showMTs", "ovDock_MTReport"}};
    for (const QSize& screen : kScreens)
        for (const auto& language : kLanguages)
            for (const auto& dock : docks)
                QTest::addRow("%s %s %dx%d", language.first, dock.second, screen.width(), screen.height())
                    << QString::fromLatin1(language.second) << QString::fromLatin1(dock.first)
                    << QString::fromLatin1(dock.second) << screen;
}

// Each dock of the VIEW tab opened beside the tool properties dock (a chip robot selected):
// the window stays on the screen, the tool properties dock keeps its width, and the opened dock
// shows its controls whole or within reach of a scroll bar.
void tst_docklayout::everyDockWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, box);
    QFETCH(QString, dock);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(selectRobot(QStringLiteral("R/L Chip")));
    QTest::qWait(50);
    const int width = propertiesDock()->width();
    QVERIFY(layout::setDockShown(m_window, qPrintable(box), qPrintable(dock), true));
    auto* opened = m_window->findChild<QDockWidget*>(dock);
    QVERIFY(opened);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    QStringList cut;
    if (m_window->size() != screen)
        cut << QStringLiteral("the window grew to %1x%2").arg(m_window->width()).arg(m_window->height());
    if (propertiesDock()->width() != width)
        cut << QStringLiteral("the tool properties dock went from %1 to %2 px wide")
                   .arg(width)
                   .arg(propertiesDock()->width());
    const QRect onScreen(opened->mapTo(m_window, QPoint(0, 0)), opened->size());
    if (!m_window->rect().contains(onScreen))
        cut << QStringLiteral("the dock lies at %1").arg(rectText(onScreen));
    for (const QString& c : layout::cutControls(opened, m_window))
        cut << c;
    for (const QString& c : layout::cutControls(propertiesDock(), m_window))
        cut << QStringLiteral("tool properties: ") + c;
    QVERIFY(layout::setDockShown(m_window, qPrintable(box), qPrintable(dock), false));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::toolPropertyDialogWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : kScreens)
        for (const auto& language : kLanguages)
            QTest::addRow("%s %dx%d", language.first, screen.width(), screen.height())
                << QString::fromLatin1(language.second) << screen;
}

// The image list's Properties on a robot's row: the dialog fits on the screen, its rows can be
// scrolled to, Save and Cancel are in sight.
void tst_docklayout::toolPropertyDialogWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    auto* tree = road::named<QTreeWidget>(QString(), road::named<QDockWidget>(QStringLiteral("ovDock_Images")));
    QVERIFY(tree);
    // The row of the chip robot drawn on the image (the template's robots are not listed there).
    QTreeWidgetItem* row = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->parent() && !row)
            row = *it;
    QVERIFY(row);
    tree->expandItem(row->parent());
    tree->scrollToItem(row);
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    // The menu's "Properties" opens the dialog; it is read while open, then cancelled.
    QStringList cut;
    bool seen = false;
    const QString properties = QCoreApplication::translate("ovTreeWidget_DockImages", "Properties");
    road::whenShown([&](QWidget* shown) { return road::clickMenuEntry(shown, properties); }, 5000);
    road::whenShown(
        [&](QWidget* shown) {
            if (!shown->inherits("ovDialog_ImageProperty"))
                return false;
            seen = true;
            QTest::qWait(50);
            const QRect available = shown->screen()->availableGeometry();
            const QRect whole(QPoint(0, 0), screen);
            if (shown->frameGeometry().height() > qMin(available.height(), whole.height()) ||
                shown->frameGeometry().width() > qMin(available.width(), whole.width()))
                cut << QStringLiteral("the dialog is %1x%2 on a screen of %3x%4")
                           .arg(shown->frameGeometry().width())
                           .arg(shown->frameGeometry().height())
                           .arg(qMin(available.width(), whole.width()))
                           .arg(qMin(available.height(), whole.height()));
            cut << layout::cutControls(shown, shown);
            cut << layout::overlappedControls(shown);
            auto* buttons = shown->findChild<QDialogButtonBox*>();
            if (!buttons || !buttons->button(QDialogButtonBox::Save) || !buttons->button(QDialogButtonBox::Cancel))
                cut << QStringLiteral("no Save and Cancel");
            else
            {
                for (QPushButton* b :
                     {buttons->button(QDialogButtonBox::Save), buttons->button(QDialogButtonBox::Cancel)})
                    if (!b->isVisible() || b->visibleRegion().boundingRect() != b->rect() ||
                        !shown->rect().contains(QRect(b->mapTo(shown, QPoint(0, 0)), b->size())))
                        cut << layout::describe(b) + QStringLiteral(" out of sight");
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            }
            return true;
        },
        10000);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &menu);
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::statisticsViewerWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const auto& language : kLanguages)
        for (const QSize& size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)})
            QTest::addRow("%s %dx%d", language.first, size.width(), size.height())
                << QString::fromLatin1(language.second) << size;
}

// The statistics viewer opened at the bottom beside the tool properties dock, with a tray in
// its table: the window stays on the screen, and the commands, the period, the table's
// captions and the summary read whole or within reach of a scroll bar.
void tst_docklayout::statisticsViewerWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    auto* pcb = qobject_cast<ovRibbon_PCBInspection*>(m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    QVERIFY(pcb);
    ovAnalystViewer* viewer = pcb->statisticsViewer();
    QVERIFY(viewer);
    // A tray of one group, as a day's inspection leaves it.
    // (Added once: the viewer's own list of groups does not know a tab added here.)
    bool added = false;
    for (int i = 0; i < viewer->tabWidget()->count(); ++i)
        added = added || viewer->tabWidget()->tabText(i) == QLatin1String("Line A");
    if (!viewer->tabOfGroup(QStringLiteral("Line A")) && !added)
    {
        GroupStatistics group;
        group.groupName = QStringLiteral("Line A");
        group.trayModuleCounts[12][1] = {0, 2, 1, 0, 1, 0, 0, 1, 0, 0};
        group.trayModuleCounts[12][2] = {0, 1, 0, 1, 0, 1, 1, 0, 1, 0};
        group.trayPeriods[12] = TrayPeriod{QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()};
        auto* tab = new ovAnalystViewTab;
        tab->addGroupStatistics(group);
        viewer->tabWidget()->addTab(tab, group.groupName);
    }
    // The PCB tab's statistics command (shown in the debug mode) opens it.
    if (!viewer->isVisible())
        pcb->slotShowStatistics();
    QTRY_VERIFY(viewer->isVisible());
    viewer->tabWidget()->setCurrentIndex(viewer->tabWidget()->count() - 1);
    QTest::qWait(100);
    QCoreApplication::processEvents();

    QStringList cut;
    if (m_window->size() != screen)
        cut << QStringLiteral("the window grew to %1x%2").arg(m_window->width()).arg(m_window->height());
    const QRect onScreen(viewer->mapTo(m_window, QPoint(0, 0)), viewer->size());
    if (!QRect(QPoint(0, 0), screen).contains(onScreen))
        cut << QStringLiteral("the viewer lies at %1").arg(rectText(onScreen));
    for (const QString& c : layout::cutControls(viewer, m_window))
        cut << c;
    for (const QString& c : layout::overlappedControls(viewer))
        cut << c;
    // The viewer fits its dock across: its commands are in sight without scrolling.
    if (auto* area = viewer->findChild<QScrollArea*>(); area && area->horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("the viewer scrolls sideways by %1 px").arg(area->horizontalScrollBar()->maximum());
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
    {
        const QRect at(b->mapTo(viewer, QPoint(0, 0)), b->size());
        if (b->isVisible() && (b->visibleRegion().boundingRect() != b->rect() || !viewer->rect().contains(at)))
            cut << QStringLiteral("%1: %2 of %3 px in sight at %4")
                       .arg(layout::describe(b))
                       .arg(b->visibleRegion().boundingRect().width())
                       .arg(b->width())
                       .arg(rectText(at));
    }
    // The dock's own title bar buttons, float and close.
    for (QAbstractButton* b : viewer->findChildren<QAbstractButton*>())
        if (b->parentWidget() == viewer && b->isVisible() &&
            !QRect(QPoint(0, 0), screen).contains(QRect(b->mapTo(m_window, QPoint(0, 0)), b->size())))
            cut << QStringLiteral("title bar button %1 off the screen").arg(b->objectName());
    for (QTableView* table : viewer->findChildren<QTableView*>())
    {
        if (!table->isVisible())
            continue;
        QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            if (header->sectionSize(c) < header->sectionSizeHint(c))
                cut << QStringLiteral("column \"%1\": %2 px wide, its caption needs %3")
                           .arg(table->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(header->sectionSize(c))
                           .arg(header->sectionSizeHint(c));
    }
    QTextEdit* summary = viewer->summary();
    if (summary->isVisible() && summary->lineWrapMode() == QTextEdit::NoWrap &&
        summary->document()->idealWidth() > summary->viewport()->width() &&
        !summary->horizontalScrollBar()->isVisible())
        cut << QStringLiteral("the summary's lines are cut");
    if (summary->viewport()->width() < summary->fontMetrics().horizontalAdvance(QStringLiteral("NoObject [0]")))
        cut << QStringLiteral("the summary is %1 px wide").arg(summary->viewport()->width());
    pcb->slotShowStatistics();
    QTRY_VERIFY(!viewer->isVisible());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::voidGraphDockWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : kScreens)
        for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
            QTest::addRow("%s %dx%d", language, screen.width(), screen.height())
                << QString::fromLatin1(language) << screen;
}

// The void graph dock opened from the VOID INSPECTION tab at the bottom, beside the tool
// properties dock: its choices and its Update button are in sight and whole.
void tst_docklayout::voidGraphDockWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    ovTopRibbon* ribbon = m_window->topRibbon();
    QWidget* voids = m_window->ribbonTabs().value(QStringLiteral("VOID INSPECTION"));
    QVERIFY(voids);
    for (const QString& tab : ribbon->tabNames())
        if (ribbon->ribbonByName(tab) == voids)
            QTest::mouseClick(ribbon->tabButton(tab), Qt::LeftButton);
    QTRY_VERIFY(voids->isVisible());
    auto* graphs = voids->findChild<QToolButton*>(QStringLiteral("tb_statistics"));
    QVERIFY(graphs);
    QDockWidget* dock = nullptr;
    const auto find = [&] {
        dock = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->inherits("ovDock_VoidPlotting"))
                dock = qobject_cast<QDockWidget*>(w);
        return dock && dock->isVisible();
    };
    if (!find())
        QTest::mouseClick(graphs, Qt::LeftButton);
    QTRY_VERIFY(find());
    QTRY_COMPARE(m_window->size(), screen);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    QStringList cut = layout::cutControls(dock, m_window);
    const QRect onScreen(dock->mapTo(m_window, QPoint(0, 0)), dock->size());
    if (!m_window->rect().contains(onScreen))
        cut << QStringLiteral("the dock lies at %1").arg(rectText(onScreen));
    QTest::mouseClick(graphs, Qt::LeftButton);
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::reportPanelWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("measurements");
    for (const QSize& screen : kScreens)
        for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
            for (bool measurements : {false, true})
                QTest::addRow("%s %dx%d%s", language, screen.width(), screen.height(),
                              measurements ? " measurement tools dock" : "")
                    << QString::fromLatin1(language) << screen << measurements;
}

// The image report opened from the FILE tab beside the tool properties dock, and with the
// measurement tools dock open under it: its cover texts read whole from their start, each cover
// field a whole line high and the description a few lines (or the settings column scrolls to
// them), and every other control is whole.
void tst_docklayout::reportPanelWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    QFETCH(bool, measurements);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", measurements));
    QToolButton* report = layout::showReportPanel(m_window);
    QVERIFY(report);
    QWidget* panel = m_window->findChild<QWidget*>(QStringLiteral("ovWidget_ImageReport"));
    QVERIFY(panel && panel->isVisible());
    QStringList cut = layout::settledCut(panel, m_window);
    for (const char* name : {"le_coverCompany", "le_coverTitle", "le_coverSubtitle", "le_coverName"})
        if (auto* edit = panel->findChild<QLineEdit*>(QLatin1String(name)); edit && edit->cursorPosition() != 0)
            cut << QStringLiteral("%1 shows \"%2\" from its character %3")
                       .arg(QLatin1String(name), edit->text())
                       .arg(edit->cursorPosition());
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(!panel->isVisible());
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", false));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::dialogWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : kScreens)
        for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
            for (const char* dialog :
                 {"calibration of a robot", "calibration of the picture", "settings", "log-in", "template folder"})
                QTest::addRow("%s %s %dx%d", language, dialog, screen.width(), screen.height())
                    << QString::fromLatin1(language) << QString::fromLatin1(dialog) << screen;
}

// What a dialog shows but cannot be read: a box without a title that keeps an empty band above
// its controls (the room of a title it does not have), and a box with nothing in it.
static QStringList emptyRoom(QWidget* dialog)
{
    QStringList out;
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
    {
        if (!box->isVisible())
            continue;
        int top = box->height();
        for (QWidget* child : box->findChildren<QWidget*>())
            if (child->isVisible() && child->parentWidget() == box)
                top = qMin(top, child->y());
        if (top == box->height())
            out << QStringLiteral("%1: an empty box").arg(layout::describe(box));
        // Its controls lie inside its frame, below its title.
        for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && layout::isControl(child) && !box->contentsRect().contains(child->geometry()))
                out << QStringLiteral("%1: %2 at %3,%4 %5x%6 outside its frame %7,%8 %9x%10")
                           .arg(layout::describe(box), layout::describe(child))
                           .arg(child->x())
                           .arg(child->y())
                           .arg(child->width())
                           .arg(child->height())
                           .arg(box->contentsRect().x())
                           .arg(box->contentsRect().y())
                           .arg(box->contentsRect().width())
                           .arg(box->contentsRect().height());
            else if (box->title().isEmpty() && top > 14)
                out << QStringLiteral("%1: its controls start %2 px below its top").arg(layout::describe(box)).arg(top);
    }
    return out;
}

// Each dialog the window opens over the dock, in each language: every control shows its text
// whole (a unit's name in its box, a calibration's source values), no box without a title keeps
// a band for one, and no box is empty (a robot has no measures to calibrate from).
void tst_docklayout::dialogWhole()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    QFETCH(QSize, screen);
    arrange(language, screen);
    if (QTest::currentTestFailed())
        return;
    ovTopRibbon* ribbon = m_window->topRibbon();
    QStringList cut;
    bool seen = false;
    const auto read = [&](QWidget* shown) {
        if (!qobject_cast<QDialog*>(shown) || qobject_cast<QMessageBox*>(shown))
            return false;
        seen = true;
        QTest::qWait(50);
        auto* tabs = shown->findChild<QTabWidget*>();
        if (tabs)
            if (QWidget* calibration = tabs->findChild<QWidget*>(QStringLiteral("tab_calibration")))
                tabs->setCurrentWidget(calibration);
        QTest::qWait(50);
        cut << layout::cutControls(shown, shown);
        cut << emptyRoom(shown);
        // The settings dialog's other tabs as well, each opened in turn.
        for (int i = 0; dialog == QLatin1String("settings") && tabs && i < tabs->count(); ++i)
        {
            if (i == tabs->currentIndex())
                continue;
            tabs->setCurrentIndex(i);
            // A tab shown for the first time is laid out at a later turn of the event loop.
            for (const QString& c : layout::settledCut(shown, shown) + emptyRoom(shown))
                cut << tabs->tabText(i) + QStringLiteral(": ") + c;
        }
        qobject_cast<QDialog*>(shown)->reject();
        return true;
    };
    if (dialog.startsWith(QLatin1String("calibration")))
    {
        if (dialog.endsWith(QLatin1String("robot")))
            QVERIFY(selectRobot(QStringLiteral("R/L Chip")));
        else
        {
            // A click on the board away from every robot selects none.
            road::clickOnImage(road::mainView(), QPointF(900, 60));
            QTRY_VERIFY(road::mainView()->scene()->selectedItems().isEmpty());
        }
        QString file;
        for (const QString& tab : ribbon->tabNames())
            if (ribbon->ribbonByName(tab)->findChild<QToolButton*>(QStringLiteral("tb_calibration")))
                file = tab;
        QVERIFY(!file.isEmpty());
        QTest::mouseClick(ribbon->tabButton(file), Qt::LeftButton);
        road::whenShown(read, 10000);
        QTest::mouseClick(ribbon->ribbonByName(file)->findChild<QToolButton*>(QStringLiteral("tb_calibration")),
                          Qt::LeftButton);
    }
    else if (dialog == QLatin1String("settings"))
    {
        road::whenShown(read, 10000);
        road::pickFromMenu(ribbon->findChild<QToolButton*>(QStringLiteral("tb_language")),
                           QCoreApplication::translate("ovTopRibbon", "Settings"));
    }
    else if (dialog == QLatin1String("log-in"))
    {
        ovUserManagerment login(m_window);
        road::whenShown(read, 10000);
        login.execLogIn();
        // The password answerer of the set-up may still be waiting and take the dialog first.
        if (!seen)
            login.execLogIn();
    }
    else
    {
        QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
        QToolButton* gear = nullptr;
        for (QToolButton* b :
             m_window->findChild<QDockWidget*>(QStringLiteral("ovDock_Templates"))->findChildren<QToolButton*>())
            if (b->toolTip() == QCoreApplication::translate("ovDock_Templates", "Template folder"))
                gear = b;
        QVERIFY(gear && gear->isEnabled());
        road::whenShown(read, 10000);
        QTest::mouseClick(gear, Qt::LeftButton);
    }
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_docklayout::robotLandsUnderTheMouse_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("picked");
    for (const char* selected : {"R/L Chip", "BGA/Pins"})
        for (const RobotKind& kind : kKinds)
            QTest::addRow("%s selected, %s picked", selected, kind.entry)
                << QString::fromLatin1(selected) << QString::fromLatin1(kind.entry);
}

// A robot selected (its panel in the dock), another kind picked from the Add Tool menu, then a
// drag on the view with the event loop running between the steps as it does under a hand: the
// view's scale and place stay, and the robot covers the image pixels that were under the press
// and the release.
void tst_docklayout::robotLandsUnderTheMouse()
{
    QFETCH(QString, selected);
    QFETCH(QString, picked);
    arrange(QStringLiteral("English"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(selectRobot(selected));
    QTest::qWait(100);
    ovGraphicsView* view = road::mainView();
    ovPixmapItem_Image* image = road::shownImageItem(view);
    QVERIFY(view && image);

    // A free place on the board, below the robots of every kind.
    static int drawn = 0;
    const QPointF from(40 + 130 * (drawn % 7), 380 + 150 * ((drawn / 7) % 2));
    const QPointF to = from + QPointF(100, 90);
    ++drawn;
    const QPoint press = road::viewportPoint(view, from);
    const QPoint release = road::viewportPoint(view, to);
    const QTransform before = view->viewportTransform();

    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), picked);
    QWidget* viewport = view->viewport();
    road::moveHeld(viewport, press, Qt::NoButton);
    QTest::qWait(30);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    const QPointF pressed = image->mapFromScene(view->mapToScene(press));
    QTest::qWait(30);
    for (int i = 1; i <= 6; ++i)
    {
        road::moveHeld(viewport, press + (release - press) * i / 6, Qt::LeftButton);
        QTest::qWait(30);
    }
    const QPointF released = image->mapFromScene(view->mapToScene(release));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, release);
    QTest::qWait(100);

    QVERIFY2(view->viewportTransform() == before,
             qPrintable(QStringLiteral("the view moved: scale %1 -> %2, offset %3,%4 -> %5,%6")
                            .arg(before.m11())
                            .arg(view->viewportTransform().m11())
                            .arg(before.dx())
                            .arg(before.dy())
                            .arg(view->viewportTransform().dx())
                            .arg(view->viewportTransform().dy())));
    ovbRobot* robot = nullptr;
    for (QGraphicsItem* item : view->items(release - (release - press) / 2))
        if (auto* r = dynamic_cast<ovbRobot*>(item); r && r->isFinished() && !m_robots.values().contains(r))
            robot = r;
    QVERIFY(robot);
    const QRectF wanted = QRectF(pressed, released).normalized();
    const QRectF got = robot->pointsRectInParent();
    QVERIFY2(qAbs(got.left() - wanted.left()) < 3 && qAbs(got.top() - wanted.top()) < 3 &&
                 qAbs(got.right() - wanted.right()) < 3 && qAbs(got.bottom() - wanted.bottom()) < 3,
             qPrintable(QStringLiteral("drawn at %1 under a drag over %2").arg(rectText(got), rectText(wanted))));
}

OV_TEST_MAIN(tst_docklayout)
#include "tst_docklayout.moc"
