// The PCB INSPECTION tab's batch tool and export commands.
#include "ribbons/ovRibbon_PCBInspection.h"

#include "board/batch/ovbDialog_BatchTool.h"
#include "board/batch/ovbDialog_Export.h"
#include "core/ovCore_ImageManager.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

namespace {
// Builds a button with its look but no text; retranslateBatchAndExport supplies the words, so a
// language change needs no new button. The parent owns the button and also provides the style from
// which the fallback icon is drawn.
QToolButton* autoButton(QWidget* parent, const QString& name, const QString& icon, QStyle::StandardPixmap fallback)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // A QIcon made from a missing file raises no error and simply paints nothing, so the path is
    // tested first and a standard icon of the style stands in.
    b->setIcon(QFile::exists(icon) ? QIcon(icon) : parent->style()->standardIcon(fallback));
    b->setIconSize(QSize(32, 32));
    return b;
}
} // namespace

// Needs gb_manualInspection, groupBox and horizontalLayout to exist already, because it hangs its
// widgets on them. Buttons and menu entries are made without text and named at the end by
// retranslateBatchAndExport.
void ovRibbon_PCBInspection::setupBatchAndExport()
{
    // The batch run is a way of inspecting: it sits with Load Image and Inspect, followed by the
    // hidden settings button of that group.
    auto* inspection = qobject_cast<QGridLayout*>(gb_manualInspection->layout());
    tb_batch = autoButton(gb_manualInspection, QStringLiteral("tb_batch"),
                          QStringLiteral(":/ORVI/Icons/board/options32.svg"), QStyle::SP_FileDialogListView);
    tb_settings = autoButton(gb_manualInspection, QStringLiteral("tb_settings"),
                             QStringLiteral(":/ORVI/Icons/board/settings_48.svg"), QStyle::SP_FileDialogDetailedView);
    tb_settings->hide();
    // The cast gives null when the group has no grid layout; both buttons then still exist as
    // children of the group, so later code can use their pointers, but no layout places them.
    if (inspection)
    {
        inspection->addWidget(tb_batch, 0, 4, 2, 1);
        inspection->addWidget(tb_settings, 0, 5, 2, 1);
    }

    gb_auto = new QGroupBox(this);
    gb_auto->setObjectName(QStringLiteral("groupBox_4"));
    auto* grid = new QGridLayout(gb_auto);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 2, 4, 2);
    tb_exportExcel = autoButton(gb_auto, QStringLiteral("tb_exportExcel"),
                                QStringLiteral(":/ORVI/Icons/board/export.png"), QStyle::SP_DialogSaveButton);
    // The press opens the menu at once; the button has no clicked handler of its own, so the
    // choice is made entirely by the menu entries.
    tb_exportExcel->setPopupMode(QToolButton::InstantPopup);
    // The statistics viewer: shown only in the image manager's debug mode.
    tb_stat = autoButton(gb_auto, QStringLiteral("tb_stat"), QStringLiteral(":/ORVI/Icons/board/statistics_48.svg"),
                         QStyle::SP_FileDialogDetailedView);
    tb_stat->setVisible(ovCore_ImageManager::instance()->isDebugMode());
    grid->addWidget(tb_stat, 0, 0);
    grid->addWidget(tb_exportExcel, 0, 1);
    // The last group, after the template name, before the closing spacer.
    const int at = horizontalLayout->indexOf(groupBox);
    // indexOf returns -1 when groupBox is not in the layout, and the group is then appended at the
    // end. With groupBox at index 5, for example, it is inserted at 6, and whatever stood there
    // moves one place on.
    horizontalLayout->insertWidget(at < 0 ? horizontalLayout->count() : at + 1, gb_auto);

    m_exportMenu = new QMenu(tb_exportExcel);
    m_exportMenu->setObjectName(QStringLiteral("m_exportMenu"));
    // The object name given here is more than a label: slotExportToExcel reads the format and the
    // scope from it, so it must stay untranslated.
    auto add = [this](const char* name, auto slot) {
        QAction* a = m_exportMenu->addAction(QString());
        if (name)
            a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The order of the entries, separators included, is tied to the text table in
    // retranslateBatchAndExport. An entry added, moved or removed here needs the same change
    // there, or the entries after it get the wrong words.
    add("CSV,Selected", &ovRibbon_PCBInspection::slotExportToExcel);
    add("CSV,All", &ovRibbon_PCBInspection::slotExportToExcel);
    m_exportMenu->addSeparator();
    add("Excel,Selected", &ovRibbon_PCBInspection::slotExportToExcel);
    add("Excel,All", &ovRibbon_PCBInspection::slotExportToExcel);
    m_exportMenu->addSeparator();
    add("Images/Templates", &ovRibbon_PCBInspection::slotExportImgsTemps);
    m_exportMenu->addSeparator();
    add("Export Settings", &ovRibbon_PCBInspection::slotExportSetting);
    tb_exportExcel->setMenu(m_exportMenu);
    connect(tb_batch, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotStartAutoTestingTool);
    connect(tb_stat, &QToolButton::clicked, this, &ovRibbon_PCBInspection::slotShowStatistics);
    // Has to come after the menu is filled, since it names the entries that the menu holds at that
    // moment.
    retranslateBatchAndExport();
    // The void tab opens the same batch window through the manager.
    ovCore_ImageManager::instance()->setPcbInspectionRibbon(this);
}

void ovRibbon_PCBInspection::retranslateBatchAndExport()
{
    // gb_auto is null until setupBatchAndExport has run, so a call before that has nothing to
    // name.
    if (!gb_auto)
        return;
    gb_auto->setTitle(tr("Results"));
    tb_batch->setText(tr("Batch"));
    tb_batch->setToolTip(tr("Run Inline Simulation Tool"));
    tb_settings->setText(tr("Settings"));
    tb_stat->setText(tr("Statistics"));
    tb_stat->setToolTip(tr("Show Statistics Information"));
    tb_exportExcel->setText(tr("Export"));
    tb_exportExcel->setToolTip(tr("Export Report"));
    const QList<QAction*> actions = m_exportMenu->actions();
    // Matched to the menu by position, with null where a separator stands: index 2 is the first
    // separator and index 3 is "Excel,Selected". QT_TR_NOOP only marks the words for the
    // translation tools; the lookup is done by tr() in the loop.
    const char* texts[] = {QT_TR_NOOP("Export to CSV(Selected Image)"),
                           QT_TR_NOOP("Export to CSV(All Images)"),
                           nullptr,
                           QT_TR_NOOP("Export to Excel(Selected Image)"),
                           QT_TR_NOOP("Export to Excel(All Images)"),
                           nullptr,
                           QT_TR_NOOP("Export Images/Templates"),
                           nullptr,
                           QT_TR_NOOP("Export Settings")};
    for (int i = 0; i < actions.size() && i < int(sizeof(texts) / sizeof(texts[0])); ++i)
    {
        if (texts[i])
            actions.at(i)->setText(tr(texts[i]));
    }
}

// The window is kept between uses and its template thumbnails are reloaded when it is opened
// again. The QPointer turns null if the window is deleted, and the next press then builds a new
// one.
void ovRibbon_PCBInspection::slotStartAutoTestingTool()
{
    if (!m_batchTool)
    {
        m_batchTool = new ovbDialog_BatchTool(nullptr);
        // Connected only when the window is created; repeating it on each press would pass the
        // signal on several times for one change.
        connect(m_batchTool.data(), &ovbDialog_BatchTool::sigChangeTmplDirTestBoard, this,
                &ovRibbon_PCBInspection::sigChangeTmplDir);
    }
    else
    {
        m_batchTool->slotLoadTemplateThumbnails();
    }
    m_batchTool->show();
    m_batchTool->raise();
}

// Serves four menu entries and tells them apart by the sender's object name: "CSV,All" gives the
// CSV format and all images, "Excel,Selected" the Excel format and one image. A direct call has no
// sender and does nothing.
void ovRibbon_PCBInspection::slotExportToExcel()
{
    m_exportMenu->hide();
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString name = action->objectName();
    const bool csv = name.contains(QLatin1String("CSV"));
    if (!csv && !name.contains(QLatin1String("Excel")))
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovSettings* settings = ovSettings::instance();
    const QString proposed = settings->lastDir(ovSettings::LastDirImage) + QLatin1Char('/') +
                             (csv ? QStringLiteral("Board0.csv") : QStringLiteral("Board0.xls"));
    const QString file =
        QFileDialog::getSaveFileName(this, csv ? tr("Save to CSV File") : tr("Save to XLS File"), proposed,
                                     csv ? tr("CSV (*.csv)") : tr("XLS (*.xls)"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(csv ? QLatin1String("csv") : QLatin1String("xls")))
    {
        qDebug().noquote() << (csv ? QStringLiteral("(slotExportToExcel) Extension should be CSV.")
                                   : QStringLiteral("(slotExportToExcel) Extension should be XLS."));
        QMessageBox box(QMessageBox::Warning, tr("Export"),
                        csv ? tr("Extension should be CSV.") : tr("Extension should be XLS."), QMessageBox::Yes, this);
        manager->peers()->execDialog(&box);
        return;
    }
    QList<ovImage*> images;
    // "Selected" means the first selected image only, even when several are selected; with none
    // selected the list stays empty and the export ends below.
    if (name.contains(QLatin1String("All")))
        images = manager->allImages();
    else if (ovImage* first = manager->firstSelectedImage())
        images << first;
    if (images.isEmpty())
    {
        ovLog::instance()->showLogInfo(QStringLiteral("(slotExportToExcel) images count is 0"), 0);
        return;
    }
    // Remembered only once a file is chosen, its ending accepted and an image found, so a
    // cancelled or refused export leaves the proposed folder as it was.
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(file).absolutePath());
    // The statistics writers own the file formats; they are reached through the manager.
    const auto& writer = csv ? ovCore_ImageManager::handOffs().exportCsv : ovCore_ImageManager::handOffs().exportExcel;
    if (!writer)
    {
        ovLog::instance()->showLogInfo(tr("No report writer for %1 files is installed.").arg(csv ? "csv" : "xls"), 2);
        return;
    }
    // Only a failure is reported; a report that was written leaves no message from here.
    if (!writer(images, file))
        ovLog::instance()->showLogInfo(tr("The report %1 could not be written").arg(file), 2);
}

// The dialog is made on first use, belongs to this tab and is reused afterwards. A new dialog
// counts as hidden until shown, so the first call opens it too, while a call with the dialog
// already open changes nothing.
void ovRibbon_PCBInspection::slotExportImgsTemps()
{
    if (!m_exportDialog)
        m_exportDialog = new ovbDialog_Export(this);
    if (m_exportDialog->isHidden())
        m_exportDialog->showDialog();
}

void ovRibbon_PCBInspection::slotExportSetting()
{
    // The board export's column choice, kept by the report manager for every export.
    ovReportWidgetManager::instance()->mtBoardReportFormat()->exec();
}
