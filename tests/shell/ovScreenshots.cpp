// Takes a picture of the main window with each ribbon tab open, in a chosen language, for
// looking at the layout on a given screen (scripts/screenshots.sh runs it under a virtual
// display): with the docks a first start shows (tabNN.png), with the bottom dock open as well
// (bottom-tabNN.png), and with the PCB tab's tool properties dock open at the left and a tool
// selected (left-*.png). Runs in a throw-away home, like the tests, so no real settings are
// touched.
//
//   ovScreenshots <output folder> [--start] [English|Korean|Chinese|Japanese [language switched to]]
// With --start the language is the one an earlier session stored, read when the window is built;
// without it the window starts in English and the language is chosen from the ribbon's menu.
// With a second language the batch tool, the void definition and the report panel are taken
// while the language changes under them (switched-*.png), then every picture in the new language.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovSidePrograms.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovDialog_ImageProperty.h"
#include "shell/ovMainWindow.h"
#include "shell/ovSettingsDialog.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QWidgetAction>

namespace {
void settle(int ms)
{
    QTest::qWait(ms);
}

bool save(QWidget* widget, const QString& path)
{
    const bool ok = widget->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << '\n';
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    ovTest::prepareEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
    {
        QTextStream(stderr) << "usage: ovScreenshots <output folder> [language [language switched to]]\n";
        return 2;
    }
    const QDir out(args.at(1));
    QDir().mkpath(out.absolutePath());
    QStringList rest = args.mid(2);
    const bool atStart = rest.removeAll(QStringLiteral("--start")) > 0;
    const QString language = rest.value(0, QStringLiteral("English"));
    if (atStart)
        ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), language);

    // No side programs (update checker, crash reporter) from a picture run.
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow* window = ovMainWindow::instance();
    // Without a window manager on the virtual display the window is given the whole screen
    // itself; with one, it is maximised as a user leaves it.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window->showMaximized();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    settle(500);
    ovTopRibbon* ribbon = window->topRibbon();
    if (!atStart && language != QLatin1String("English"))
    {
        QAction* action = ribbon->languageAction(language);
        if (!action)
        {
            QTextStream(stderr) << "unknown language " << language << '\n';
            return 2;
        }
        action->trigger();
        settle(300);
    }
    // A sample board in the view, so that the pictures show the view's bar and tools too.
    const QString sample =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/board_good.png"));
    if (QFileInfo::exists(sample))
        ovCore_ImageManager::instance()->importImageFiles({sample});
    settle(500);

    int failures = 0;
    // With a second language: the batch tool and the report panel opened in the first, then the
    // language changed while they are open ("switched-batch.png", "switched-report.png", "switched-voids.png").
    const QString switchedTo = rest.value(1);
    if (!switchedTo.isEmpty())
    {
        QAction* action = ribbon->languageAction(switchedTo);
        if (!action)
        {
            QTextStream(stderr) << "unknown language " << switchedTo << '\n';
            return 2;
        }
        auto* batch = new ovbDialog_BatchTool;
        batch->show();
        ovvDialog_VoidDefinition voids;
        voids.show();
        window->slotReportImages();
        // The void inspection tab open while the language changes.
        ribbon->switchToTab(QStringLiteral("VOID INSPECTION"));
        settle(800);
        action->trigger();
        settle(800);
        if (!save(batch, out.filePath(QStringLiteral("switched-batch.png"))))
            ++failures;
        batch->hide();
        if (!save(&voids, out.filePath(QStringLiteral("switched-voids.png"))))
            ++failures;
        voids.hide();
        settle(400);
        if (!save(window, out.filePath(QStringLiteral("switched-voidtab.png"))))
            ++failures;
        settle(300);
        if (!save(window, out.filePath(QStringLiteral("switched-report.png"))))
            ++failures;
        delete batch;
        window->slotReportImages();
        settle(300);
    }
    const QStringList tabs = ribbon->tabNames();
    const auto everyTab = [&](const QString& prefix) {
        for (int i = 0; i < tabs.size(); ++i)
        {
            ribbon->switchToTab(tabs.at(i));
            settle(400);
            if (!save(window, out.filePath(QStringLiteral("%1tab%2.png").arg(prefix).arg(i, 2, 10, QLatin1Char('0')))))
                ++failures;
        }
    };
    everyTab(QString());
    // The panels and dialogs whose texts have been cut on small screens.
    window->slotReportImages();
    settle(400);
    if (!save(window, out.filePath(QStringLiteral("report.png"))))
        ++failures;
    // The report command toggles the panel.
    const auto closeReport = [&] {
        window->slotReportImages();
        settle(200);
    };
    closeReport();

    // The bottom dock (the measurement tools' table) opened from its box on the VIEW tab.
    ribbon->switchToTab(QStringLiteral("VIEW"));
    settle(200);
    auto* bottomBox = window->findChild<QCheckBox*>(QStringLiteral("cb_showMTs"));
    auto* bottomDock = window->findChild<QDockWidget*>(QStringLiteral("ovDock_MTReport"));
    if (bottomBox && bottomDock)
    {
        for (int i = 0; i < 2 && !bottomDock->isVisible(); ++i)
        {
            bottomBox->click();
            settle(200);
        }
        everyTab(QStringLiteral("bottom-"));
        // The report panel above the measurement tools' table.
        window->slotReportImages();
        settle(400);
        if (!save(window, out.filePath(QStringLiteral("bottom-report.png"))))
            ++failures;
        closeReport();
        ribbon->switchToTab(QStringLiteral("VIEW"));
        settle(200);
        bottomBox->click();
        settle(200);
    }

    // The tool properties dock at the left, opened on the PCB tab, with a tool selected (the
    // property bar shows its place and size), then the report panel beside it.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (ovImage* image = manager->processingImage())
    {
        auto* rect = static_cast<ovMT_Rectangle*>(manager->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
        rect->setRect(40, 40, 200, 120, false);
        rect->setFinished();
        manager->selectMeasurementTools({rect}, true);
    }
    for (const QString& tab : tabs)
        if (window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")) == ribbon->ribbonByName(tab))
            ribbon->switchToTab(tab);
    settle(300);
    if (auto* properties = window->findChild<QToolButton*>(QStringLiteral("tb_showProperties")))
        properties->click();
    settle(500);
    everyTab(QStringLiteral("left-"));
    window->slotReportImages();
    settle(400);
    if (!save(window, out.filePath(QStringLiteral("left-report.png"))))
        ++failures;
    closeReport();
    // The tray records under the images, opened from the tray line.
    for (const QString& tab : tabs)
        if (window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")) == ribbon->ribbonByName(tab))
            ribbon->switchToTab(tab);
    settle(300);
    if (auto* open = window->findChild<QToolButton*>(QStringLiteral("tb_open")))
    {
        open->click();
        settle(400);
        if (!save(window, out.filePath(QStringLiteral("left-trayrecords.png"))))
            ++failures;
        open->click();
    }
    // A robot of each kind drawn on the board from the Add Tool menu and left selected, its
    // parameters in the dock (the debug mode shows them on an ordinary image as on a template).
    manager->setDebugMode(true);
    settle(200);
    ovGraphicsView* view = road::mainView();
    auto* addTool = window->findChild<QToolButton*>(QStringLiteral("tb_addTool"));
    ovPixmapItem_Image* shown = road::shownImageItem(view);
    QPointer<ovMTBase> chip;
    const struct
    {
        const char* entry;
        const char* file;
    } kinds[] = {{"General (Rectangle)", "general"},
                 {"R/L Chip", "chip"},
                 {"N-Section Chip", "nsections"},
                 {"Ring", "ring"},
                 {"BGA/Pins", "bga"},
                 {"QFP/QFN", "qfp"}};
    for (int i = 0; view && shown && addTool && addTool->menu() && i < int(sizeof(kinds) / sizeof(kinds[0])); ++i)
    {
        QToolButton* entry = nullptr;
        for (QAction* action : addTool->menu()->actions())
            if (auto* widget = qobject_cast<QWidgetAction*>(action))
                if (auto* button = qobject_cast<QToolButton*>(widget->defaultWidget());
                    button && button->property("RobotKey").toString() == QLatin1String(kinds[i].entry))
                    entry = button;
        if (!entry)
        {
            QTextStream(stdout) << "FAILED no Add Tool entry " << kinds[i].entry << '\n';
            ++failures;
            continue;
        }
        entry->click();
        settle(100);
        const QRectF board = shown->boundingRect();
        const QPointF from(board.width() * (0.1 + 0.13 * i), board.height() * 0.3);
        road::dragOnImage(view, from, from + QPointF(board.width() * 0.1, board.height() * 0.15));
        settle(800);
        for (QGraphicsItem* item : view->items(road::viewportPoint(view, from + QPointF(4, 4))))
            if (auto* tool = dynamic_cast<ovMTBase*>(item); tool && i == 1 && !chip)
                chip = tool;
        if (!save(window, out.filePath(QStringLiteral("left-robot-%1.png").arg(QLatin1String(kinds[i].file)))))
            ++failures;
    }
    if (chip)
    {
        manager->selectMeasurementTools({chip.data()}, true);
        settle(500);
        if (!save(window, out.filePath(QStringLiteral("left-robot-chip-again.png"))))
            ++failures;
        // The image list's Properties on the chip robot's row.
        ovDialog_ImageProperty dialog(window);
        dialog.showImageProperties(chip.data());
        dialog.show();
        settle(400);
        QTextStream(stdout) << "tool property dialog " << dialog.frameGeometry().width() << 'x'
                            << dialog.frameGeometry().height() << '\n';
        if (!save(&dialog, out.filePath(QStringLiteral("toolproperty.png"))))
            ++failures;
    }
    else
    {
        QTextStream(stdout) << "FAILED no chip robot drawn\n";
        ++failures;
    }
    // The statistics viewer at the bottom, with a tray of one group in its table.
    auto* pcb = qobject_cast<ovRibbon_PCBInspection*>(window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    if (ovAnalystViewer* viewer = pcb ? pcb->statisticsViewer() : nullptr)
    {
        GroupStatistics group;
        group.groupName = QStringLiteral("Line A");
        group.trayModuleCounts[12][1] = {0, 2, 1, 0, 1, 0, 0, 1, 0, 0};
        group.trayModuleCounts[12][2] = {0, 1, 0, 1, 0, 1, 1, 0, 1, 0};
        group.trayPeriods[12] = TrayPeriod{QDateTime::currentDateTime().addSecs(-3600), QDateTime::currentDateTime()};
        auto* tab = new ovAnalystViewTab;
        tab->addGroupStatistics(group);
        viewer->tabWidget()->addTab(tab, group.groupName);
        viewer->tabWidget()->setCurrentWidget(tab);
        pcb->slotShowStatistics();
        settle(600);
        if (!save(window, out.filePath(QStringLiteral("left-statistics.png"))))
            ++failures;
        pcb->slotShowStatistics();
        settle(200);
    }
    manager->setDebugMode(false);
    // The settings dialog, each of its tabs.
    {
        ovSettingsDialog dialog(nullptr);
        dialog.show();
        settle(400);
        for (int i = 0; dialog.tabWidget && i < dialog.tabWidget->count(); ++i)
        {
            dialog.tabWidget->setCurrentIndex(i);
            settle(200);
            if (!save(&dialog, out.filePath(QStringLiteral("settings-tab%1.png").arg(i))))
                ++failures;
        }
    }
    {
        ovbDialog_BatchTool batch;
        batch.show();
        settle(800);
        if (!save(&batch, out.filePath(QStringLiteral("batch.png"))))
            ++failures;
    }
    if (ovImage* image = ovCore_ImageManager::instance()->processingImage())
    {
        ovDialog_Calibration calibration(nullptr);
        calibration.setImage(image);
        calibration.setImageGroupTitle(QStringLiteral("Line"));
        calibration.setSourceValues({{QStringLiteral("Length"), 300.0}});
        calibration.show();
        settle(300);
        if (!save(&calibration, out.filePath(QStringLiteral("calibration_line.png"))))
            ++failures;
    }

    QTextStream(stdout) << "screen " << window->screen()->size().width() << 'x' << window->screen()->size().height()
                        << ", window " << window->width() << 'x' << window->height() << ", tabs: " << tabs.join(", ")
                        << '\n';
    return failures == 0 ? 0 : 1;
}
