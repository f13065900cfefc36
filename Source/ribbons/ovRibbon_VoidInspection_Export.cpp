// The VOID INSPECTION tab's Results group: the export of the void results and its column
// choice.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovStatistics.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

using namespace ovVoidTabHelpers;

// --- export

void ovRibbon_VoidInspection::slotExportToExcel()
{
    m_exportMenu->hide();
    // The action's object name carries both choices: "CSV" or "Excel" for the format and "All" or
    // "Selected" for the images. A call that does not come from an action has an empty name and
    // ends at the format test.
    auto* action = qobject_cast<QAction*>(sender());
    const QString N = action ? action->objectName() : QString();
    QString filter, caption, defaultName, extension, message;
    if (N.contains(QLatin1String("CSV")))
    {
        filter = tr("CSV (*.csv)");
        caption = tr("Save to CSV File");
        defaultName = QStringLiteral("Board0.csv");
        extension = QStringLiteral("csv");
        message = tr("Extension should be CSV.");
    }
    else if (N.contains(QLatin1String("Excel")))
    {
        filter = tr("XLS (*.xls)");
        caption = tr("Save to XLS File");
        defaultName = QStringLiteral("Board0.xls");
        extension = QStringLiteral("xls");
        message = tr("Extension should be XLS.");
    }
    else
    {
        return;
    }
    ovSettings* s = settings();
    // The dialog opens in the folder of the last export, and an empty answer means that no file
    // was chosen.
    const QString file = m_chooseFile(caption, s->lastDir(0) + QLatin1Char('/') + defaultName, filter);
    if (file.isEmpty())
        return;
    // The extension is not added for the user: a name that does not end in it is refused with a
    // message, and nothing is written.
    if (!file.endsWith(extension))
    {
        ovLog::log(QStringLiteral("(slotExportToExcel) Extension should be %1.").arg(extension.toUpper()), 0);
        QMessageBox::information(nullptr, QString(), message, QMessageBox::Yes);
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QList<ovImage*> images;
    // "All" takes every image of the manager, while "Selected" exports just the first selected
    // one.
    if (N.contains(QLatin1String("All")))
        images = manager->allImages();
    else if (N.contains(QLatin1String("Selected")))
    {
        if (ovImage* first = manager->firstSelectedImage())
            images << first;
    }
    else
        return;
    if (images.isEmpty())
    {
        ovLog::log(QStringLiteral("(slotExportToExcel) images count is 0"), 0);
        return;
    }
    // The folder is remembered only at this point, so a cancelled, refused or empty export leaves
    // the previous one in place.
    s->setLastDir(0, QFileInfo(file).absolutePath());
    // The statistics export writes the file, in the board report's columns and the columns
    // chosen under Export Settings; it shows its own failures.
    ovStatistics* exporter = ovStatistics::instance();
    const auto tables = ovStatistics::Tables::BoardAndTools;
    // Only success is logged here.
    const bool written = extension == QLatin1String("csv") ? exporter->exportToCSV(images, file, tables)
                                                           : exporter->exportToExcel(images, file, tables);
    if (written)
        ovLog::log(tr("Void results written: %1").arg(QDir::toNativeSeparators(file)), 1);
}

void ovRibbon_VoidInspection::slotExportSetting()
{
    // exec() blocks until the column dialog is closed.
    ovReportWidgetManager::instance()->mtReportFormat()->exec();
}
