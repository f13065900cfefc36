// The ribbons' Batch buttons: one batch window, opened again (its template strip refreshed)
// by the PCB INSPECTION tab and reached from the VOID INSPECTION tab too; the export menu.
#include "ovTestSupport.h"
#include "ribbonTestTools.h"

#include "board/batch/ovbDialog_BatchTool.h"
#include "board/batch/ovbDialog_Export.h"
#include "core/ovCore_ImageManager.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_VoidInspection.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace {
// Checks that the Batch buttons of two ribbons lead to a single window and that the export menu
// offers its expected entries. The helper collects batch windows from the application's top-level
// widgets, which include hidden ones, so a window that was merely hidden still counts and a second
// one would be noticed. One test clicks through both ribbons and then destroys them; the other
// reads the menu and triggers one entry twice.
QList<ovbDialog_BatchTool*> batchWindows()
{
    QList<ovbDialog_BatchTool*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
    {
        if (auto* d = qobject_cast<ovbDialog_BatchTool*>(w))
            out.append(d);
    }
    return out;
}
} // namespace

class tst_batchbuttons : public QObject
{
    Q_OBJECT
private slots:
    void oneBatchWindow();
    void exportMenu();
};

void tst_batchbuttons::oneBatchWindow()
{
    auto* pcb = new ovRibbon_PCBInspection(nullptr);
    auto* voidTab = new ovRibbon_VoidInspection(nullptr);
    QCOMPARE(ovCore_ImageManager::instance()->pcbInspectionRibbon(), pcb);
    auto* batch = pcb->findChild<QToolButton*>(QStringLiteral("tb_batch"));
    QVERIFY(batch && batch->isEnabled());
    batch->click();
    batch->click();
    QCOMPARE(batchWindows().size(), 1);
    ovbDialog_BatchTool* window = batchWindows().first();
    QVERIFY(window->isVisible());
    // Hidden here so that the visibility check after the other tab's click passes only if that
    // click shows the window again.
    window->hide();

    auto* voidBatch = voidTab->findChild<QToolButton*>(QStringLiteral("tb_batch"));
    QVERIFY(voidBatch && voidBatch->isEnabled());
    voidBatch->click();
    // The lists hold pointers, so the very same window object must come back.
    QCOMPARE(batchWindows(), QList<ovbDialog_BatchTool*>{window});
    QVERIFY(window->isVisible());

    delete voidTab;
    // With both ribbons gone no batch window may be left, and the manager must no longer hand out
    // the deleted ribbon.
    delete pcb;
    QVERIFY(batchWindows().isEmpty());
    QVERIFY(!ovCore_ImageManager::instance()->pcbInspectionRibbon());
}

void tst_batchbuttons::exportMenu()
{
    ovRibbon_PCBInspection pcb(nullptr);
    auto* exportButton = pcb.findChild<QToolButton*>(QStringLiteral("tb_exportExcel"));
    QVERIFY(exportButton && exportButton->menu());
    QStringList names;
    for (QAction* a : exportButton->menu()->actions())
    {
        if (!a->isSeparator())
            names << a->objectName() + QLatin1Char('=') + a->text();
    }
    QCOMPARE(names,
             (QStringList{"CSV,Selected=Export to CSV(Selected Image)", "CSV,All=Export to CSV(All Images)",
                          "Excel,Selected=Export to Excel(Selected Image)", "Excel,All=Export to Excel(All Images)",
                          "Images/Templates=Export Images/Templates", "Export Settings=Export Settings"}));
    // Images/Templates opens the export dialog once and keeps it.
    exportButton->menu()->actions().at(6)->trigger();
    auto* dialog = pcb.findChild<ovbDialog_Export*>();
    QVERIFY(dialog && dialog->isVisible());
    // Position 6 counts separators too: Images/Templates is the fifth named entry, so adding
    // anything before it shifts this index.
    exportButton->menu()->actions().at(6)->trigger();
    QCOMPARE(pcb.findChildren<ovbDialog_Export*>().size(), 1);
}

OV_TEST_MAIN(tst_batchbuttons)
#include "tst_batchbuttons.moc"
