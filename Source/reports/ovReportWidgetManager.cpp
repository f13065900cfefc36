#include "reports/ovReportWidgetManager.h"

#include "core/ovCore_ImageManager.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovStatistics.h"
#include "shell/ovLog.h"

ovReportWidgetManager* ovReportWidgetManager::instance()
{
    static ovReportWidgetManager* manager = new ovReportWidgetManager;
    return manager;
}

ovMTBoardReportFormat* ovReportWidgetManager::mtBoardReportFormat()
{
    if (!m_boardReportFormat)
    {
        m_boardReportFormat = new ovMTBoardReportFormat(nullptr);
        m_boardReportFormat->hide();
    }
    return m_boardReportFormat;
}

void ovReportWidgetManager::installHandOffs()
{
    auto& hooks = ovCore_ImageManager::handOffs();
    hooks.setReportImages = [](const QList<ovImage*>& images) { instance()->setReportImages(images); };
    // Report generation runs without anyone at the screen (console option, remote command): a
    // failure goes to the log and back to the caller, never into a message box.
    auto quiet = [](bool csv) {
        return [csv](const QList<ovImage*>& images, const QString& file) {
            QString error;
            const bool ok = csv ? ovStatistics::instance()->writeCsv(images, file, &error)
                                : ovStatistics::instance()->writeExcel(images, file, &error);
            if (!ok)
                ovLog::instance()->showLogInfo(QStringLiteral("Unable to save file %1: %2").arg(file, error), 2);
            return ok;
        };
    };
    hooks.exportCsv = quiet(true);
    hooks.exportExcel = quiet(false);
}
