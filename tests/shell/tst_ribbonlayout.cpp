// The ribbon tabs of the real main window on the screens the workstation is used on (a laptop's
// 1366x768, the line's 1600x900 and 1920x1080), in every language and in English again after
// Korean, with the docks a first start shows, with the bottom (measurement tools) dock open and
// with the tool properties dock open at the left: each tab opened from its button shows every
// control whole - no button, label, check box or combo box narrower or lower than it asks to be,
// none running past the ribbon's or the screen's edge unless the ribbon scrolls to it, no group
// title wider than its group - every tool of the column left of the view can be clicked, and the
// property bar above the view, the image report beside the docks and the tray records under the
// view show every control whole.
#include "windowLayout.h"

#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "base/ovUserDatabase.h"
#include "board/panels/ovbStatus.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "reports/ovWidget_ImageReport.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "views/ovCore_DisplayFramework.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

class tst_ribbonlayout : public QObject
{
    Q_OBJECT
private:
    ovMainWindow* m_window = nullptr;
    void arrange(const QString& language, const QSize& screen, bool bottomDock, bool leftDock);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControlWhole_data();
    void everyControlWhole();
    void trayRecordsWhole_data();
    void trayRecordsWhole();
    void closedRibbonShowsItsTabsWhole_data();
    void closedRibbonShowsItsTabsWhole();
};

void tst_ribbonlayout::initTestCase()
{
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    // Started in the language a CTest entry names (the one an earlier session stored), the
    // widths a start in it gives then changed by every live switch of the cases.
    if (const QString start = qEnvironmentVariable("ORVI_START_LANGUAGE"); !start.isEmpty())
        ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), start);
    m_window = ovMainWindow::instance();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    if (const QString start = qEnvironmentVariable("ORVI_START_LANGUAGE"); !start.isEmpty())
        QVERIFY(m_window->topRibbon()->languageAction(start)->isChecked());
    // An image in the view and a template with a long name, as a working session has them.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("images"));
    QImage image(60, 40, QImage::Format_Grayscale8);
    image.fill(90);
    const QString path = folder + QStringLiteral("/board_with_a_rather_long_file_name_from_the_line.png");
    QVERIFY(image.save(path));
    QCOMPARE(ovCore_ImageManager::instance()->importImageFiles({path}).size(), 1);
    // A rectangle selected on it.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* shown = manager->processingImage();
    QVERIFY(shown);
    auto* rect = static_cast<ovMT_Rectangle*>(manager->createMeasurementTool(shown, ovMT_Rectangle::kTypeId));
    QVERIFY(rect);
    rect->setRect(5, 5, 30, 20, false);
    rect->setFinished();
    manager->selectMeasurementTools({rect}, true);
    QCoreApplication::processEvents();
}

void tst_ribbonlayout::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

// The window as a case wants it: the language chosen from the ribbon's menu, the whole screen,
// the bottom dock opened or closed from its box on the VIEW tab, the PCB tab open and the tool
// properties dock opened from its button there or closed.
void tst_ribbonlayout::arrange(const QString& language, const QSize& screen, bool bottomDock, bool leftDock)
{
    ovTopRibbon* ribbon = m_window->topRibbon();
    QAction* choice = ribbon->languageAction(language);
    QVERIFY(choice);
    if (!choice->isChecked())
        choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY2(layout::fillScreen(m_window, screen),
             qPrintable(QStringLiteral("the window is %1x%2").arg(m_window->width()).arg(m_window->height())));
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", bottomDock));
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(pcb);
    for (const QString& tab : ribbon->tabNames())
        if (ribbon->ribbonByName(tab) == pcb && !ribbon->tabButton(tab)->isChecked())
            QTest::mouseClick(ribbon->tabButton(tab), Qt::LeftButton);
    QTRY_VERIFY(pcb->isVisible());
    auto* properties = m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(properties);
    if (leftDock && !properties->isVisible())
        QTest::mouseClick(pcb->findChild<QToolButton*>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    else if (!leftDock && properties->isVisible())
        properties->close();
    QTRY_COMPARE(properties->isVisible(), leftDock);
    QTRY_COMPARE(m_window->size(), screen);
    QTest::qWait(50);
}

void tst_ribbonlayout::everyControlWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("docks");
    // English again after Korean: the widths Korean texts took must not stay.
    const QList<QPair<const char*, const char*>> languages = {{"English", "English"},
                                                              {"Korean", "Korean"},
                                                              {"Chinese", "Chinese"},
                                                              {"Japanese", "Japanese"},
                                                              {"English after Korean", "English"}};
    for (const auto& language : languages)
        for (const QSize& size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)})
            for (const char* docks : {"first start", "bottom dock", "tool properties dock"})
                QTest::addRow("%s %dx%d %s", language.first, size.width(), size.height(), docks)
                    << QString::fromLatin1(language.second) << size << QString::fromLatin1(docks);
}

void tst_ribbonlayout::everyControlWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    QFETCH(QString, docks);
    ovTopRibbon* ribbon = m_window->topRibbon();
    arrange(language, screen, docks == QLatin1String("bottom dock"), docks == QLatin1String("tool properties dock"));
    if (QTest::currentTestFailed())
        return;

    QStringList cut;
    auto* scroll = ribbon->findChild<QScrollArea*>(QStringLiteral("sa_ribbon"));
    QVERIFY(scroll);
    for (const QString& tab : ribbon->tabNames())
    {
        QWidget* shown = ribbon->ribbonByName(tab);
        QPushButton* button = ribbon->tabButton(tab);
        QVERIFY(shown && button);
        if (!button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(shown->isVisible());
        QCoreApplication::processEvents();
        // A ribbon wider than the screen scrolls sideways to its end, its scroll bar in sight.
        QScrollBar* bar = scroll->horizontalScrollBar();
        const int hidden = shown->width() - scroll->viewport()->width();
        const QRect barOnScreen(bar->mapTo(m_window, QPoint(0, 0)), bar->size());
        if (hidden > 0 && (!bar->isVisible() || bar->maximum() < hidden || !m_window->rect().contains(barOnScreen)))
            cut << QStringLiteral("%1: the ribbon is %2 px wide in a window of %3 and scrolls %4 px")
                       .arg(tab)
                       .arg(shown->width())
                       .arg(m_window->width())
                       .arg(bar->isVisible() ? bar->maximum() : 0);
        for (const QString& c : layout::cutControls(shown, m_window))
            cut << tab + QStringLiteral(": ") + c;
    }
    for (const QString& c : layout::unreachableTools(m_window))
        cut << QStringLiteral("tool column: ") + c;

    // The bar above the view shows the selected rectangle's place and size.
    auto* bar = m_window->findChild<ovToolBar_MTProperty*>();
    QVERIFY(bar && bar->isVisible());
    QVERIFY(bar->frame_coords->isVisible());
    for (const QString& c : layout::cutControls(bar, m_window))
        cut << QStringLiteral("property bar: ") + c;

    // The image report beside the docks, opened from the FILE tab.
    QToolButton* report = layout::showReportPanel(m_window);
    QVERIFY(report);
    auto* panel = m_window->findChild<ovWidget_ImageReport*>();
    QVERIFY(panel && panel->isVisible());
    for (const QString& c : layout::settledCut(panel, m_window))
        cut << QStringLiteral("image report: ") + c;
    // The report command toggles the panel.
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(!panel->isVisible());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// What of the tray records panel cannot be read beyond its controls: a tab caption cut, scrolled
// out of sight or behind the tab bar's scroll arrows, a column caption of the table narrower
// than its text, a table too narrow to show its widest column whole when scrolled to it.
static QStringList cutTabsAndColumns(QWidget* root)
{
    QStringList cut;
    for (QTabBar* bar : root->findChildren<QTabBar*>())
    {
        if (!bar->isVisible())
            continue;
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisible())
                cut << QStringLiteral("tab bar %1: scroll arrows shown").arg(bar->parentWidget()->objectName());
        // The tabs draw their captions in bold.
        QFont bold = bar->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const QRect seen = bar->visibleRegion().boundingRect();
        for (int i = 0; i < bar->count(); ++i)
        {
            const QRect tab = bar->tabRect(i);
            const int text = metrics.horizontalAdvance(bar->tabText(i));
            if (!seen.contains(tab) || tab.width() < text)
                cut << QStringLiteral("tab \"%1\": at %2, %3 px wide for a caption of %4 px, %5 px of the bar in sight")
                           .arg(bar->tabText(i))
                           .arg(tab.x())
                           .arg(tab.width())
                           .arg(text)
                           .arg(seen.width());
        }
    }
    for (QTableView* table : root->findChildren<QTableView*>())
    {
        QHeaderView* header = table->horizontalHeader();
        if (!table->isVisible() || header->isHidden())
            continue;
        int widest = 0;
        for (int c = 0; c < header->count(); ++c)
        {
            if (header->isSectionHidden(c))
                continue;
            // A last column stretched over the rest asks only for its caption.
            const bool stretched = header->stretchLastSection() && c == header->logicalIndex(header->count() - 1);
            widest = qMax(widest, stretched ? header->sectionSizeHint(c) : header->sectionSize(c));
            if (header->sectionSize(c) < header->sectionSizeHint(c))
                cut << QStringLiteral("column \"%1\": %2 px wide, its caption needs %3")
                           .arg(table->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(header->sectionSize(c))
                           .arg(header->sectionSizeHint(c));
        }
        if (table->viewport()->width() < widest)
            cut << QStringLiteral("table %1: %2 px wide, its widest column %3")
                       .arg(table->objectName())
                       .arg(table->viewport()->width())
                       .arg(widest);
    }
    return cut;
}

void tst_ribbonlayout::trayRecordsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("leftDock");
    // The language the window shows before the case's own (the docks keep the widths it gave).
    QTest::addColumn<QString>("before");
    const QList<QPair<const char*, const char*>> languages = {{"English", "English"},
                                                              {"Korean", "Korean"},
                                                              {"Chinese", "Chinese"},
                                                              {"Japanese", "Japanese"},
                                                              {"English after Korean", "English"}};
    for (const auto& language : languages)
        for (const QSize& size : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)})
            for (bool left : {true, false})
                QTest::addRow("%s %dx%d %s", language.first, size.width(), size.height(),
                              left ? "tool properties dock" : "no left dock")
                    << QString::fromLatin1(language.second) << size << left
                    << QString::fromLatin1(qstrcmp(language.first, language.second) ? "Korean" : "");
}

// The tray records opened from the tray line's "Open" button under the images, the view at its
// narrowest (the tool properties dock open at the left of a 1366x768 screen, after a session in
// Korean whose docks took more of it) and wider: the line and the records panel fit in the view
// and every caption in them reads whole.
void tst_ribbonlayout::trayRecordsWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    QFETCH(bool, leftDock);
    QFETCH(QString, before);
    // The PCB tab shows the tray line; its properties button opens the dock at the left.
    if (!before.isEmpty())
        arrange(before, screen, false, leftDock);
    arrange(language, screen, false, leftDock);
    if (QTest::currentTestFailed())
        return;

    QWidget* line = m_window->findChild<QWidget*>(QStringLiteral("ovbStatus_Simple"));
    QWidget* records = m_window->findChild<QWidget*>(QStringLiteral("ovbStatus_Detail"));
    QVERIFY(line && records);
    QTRY_VERIFY(line->isVisible());
    if (!records->isVisible())
        QTest::mouseClick(line->findChild<QToolButton*>(QStringLiteral("tb_open")), Qt::LeftButton);
    QTRY_VERIFY(records->isVisible());
    QTRY_COMPARE(m_window->size(), screen);
    QTest::qWait(50);
    QCoreApplication::processEvents();

    QStringList cut;
    QWidget* view = ovCore_DisplayFramework::instance();
    for (QWidget* panel : {line, records})
    {
        const QRect at(panel->mapTo(view, QPoint(0, 0)), panel->size());
        if (!view->rect().contains(at))
            cut << QStringLiteral("%1: at %2,%3 %4x%5 in a view of %6x%7")
                       .arg(panel->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(view->width())
                       .arg(view->height());
        for (const QString& c : layout::cutControls(panel, m_window))
            cut << panel->objectName() + QStringLiteral(": ") + c;
    }
    for (const QString& c : cutTabsAndColumns(records))
        cut << QStringLiteral("ovbStatus_Detail: ") + c;
    // The line names the tray the records are of whole, however little room the captions leave.
    if (auto* simple = qobject_cast<ovbStatus_Simple*>(line))
    {
        auto* name = simple->findChild<QLabel*>(QStringLiteral("lb_current"));
        QVERIFY(name);
        if (name->text() != simple->currentTray() || !name->isVisible())
            cut << QStringLiteral("tray line: \"%1\" shown as \"%2\" in %3 px")
                       .arg(simple->currentTray(), name->text())
                       .arg(name->width());
    }
    // Closed again by its button, as the other cases expect the view.
    QTest::mouseClick(line->findChild<QToolButton*>(QStringLiteral("tb_open")), Qt::LeftButton);
    QTRY_VERIFY(!records->isVisible());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_ribbonlayout::closedRibbonShowsItsTabsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const char* language : {"English", "Korean"})
        for (const QSize& size : {QSize(1366, 768), QSize(1600, 900)})
            QTest::addRow("%s %dx%d", language, size.width(), size.height())
                << QString::fromLatin1(language) << size;
}

// A click on the open tab closes it: the row of tabs stays whole, with the logo and the settings
// button, and nothing of the window below covers it; a click on a tab opens its ribbon again.
void tst_ribbonlayout::closedRibbonShowsItsTabsWhole()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    ovTopRibbon* ribbon = m_window->topRibbon();
    arrange(language, screen, false, true);
    if (QTest::currentTestFailed())
        return;
    QWidget* pcb = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QString open;
    for (const QString& tab : ribbon->tabNames())
        if (ribbon->ribbonByName(tab) == pcb)
            open = tab;
    QTest::mouseClick(ribbon->tabButton(open), Qt::LeftButton);
    QTRY_VERIFY(!pcb->isVisible());
    QVERIFY(ribbon->openTabKey().isEmpty());
    QCoreApplication::processEvents();
    // Every button of the row in sight whole: the logo, the tabs and the settings button.
    QList<QAbstractButton*> row = {ribbon->findChild<QToolButton*>(QStringLiteral("tb_menu")),
                                   ribbon->findChild<QToolButton*>(QStringLiteral("tb_language"))};
    for (const QString& tab : ribbon->tabNames())
        row << ribbon->tabButton(tab);
    QStringList cut;
    for (QAbstractButton* button : row)
    {
        QVERIFY(button && button->isVisible());
        const QRect seen = button->visibleRegion().boundingRect();
        if (seen != button->rect())
            cut << QStringLiteral("\"%1\": %2x%3 px, %4x%5 in sight")
                       .arg(button->text().isEmpty() ? button->objectName() : button->text())
                       .arg(button->width())
                       .arg(button->height())
                       .arg(seen.width())
                       .arg(seen.height());
    }
    // The property bar follows right below the row, nothing in between.
    auto* bar = m_window->findChild<ovToolBar_MTProperty*>();
    QVERIFY(bar && bar->isVisible());
    const int rowEnd = ribbon->mapTo(m_window, QPoint(0, ribbon->height())).y();
    QVERIFY2(bar->mapTo(m_window, QPoint(0, 0)).y() - rowEnd < 10,
             qPrintable(QStringLiteral("row of tabs ends at %1, the property bar starts at %2")
                            .arg(rowEnd)
                            .arg(bar->mapTo(m_window, QPoint(0, 0)).y())));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    QTest::mouseClick(ribbon->tabButton(open), Qt::LeftButton);
    QTRY_VERIFY(pcb->isVisible());
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("PCB INSPECTION"));
    QVERIFY(ribbon->height() >= 121);
    const QStringList reopened = layout::settledCut(pcb, m_window);
    QVERIFY2(reopened.isEmpty(), qPrintable(reopened.join(QLatin1Char('\n'))));
}

OV_TEST_MAIN(tst_ribbonlayout)
#include "tst_ribbonlayout.moc"
