/*
 * Gives the program one shared set of report panels and connects the image manager's export hooks
 * to them. Each panel getter builds its widget on the first call, hides it, and returns the same
 * one from then on. installHandOffs fills the hooks: the PDF ones store the image list in
 * m_reportImages and run the image report panel, the CSV and Excel ones go to ovStatistics. A
 * failure is logged, and the result is returned or passed to the callback.
 */
#include "reports/ovReportWidgetManager.h"

#include "platform/ovSaveFile.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovStatistics.h"
#include "reports/ovWidget_ImageReport.h"
#include "reports/ovWidget_PrintImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

ovReportWidgetManager* ovReportWidgetManager::instance()
{
    // Allocated and never deleted, so no destructor runs during static clean-up, when the
    // application object may already be gone.
    static ovReportWidgetManager* manager = new ovReportWidgetManager;
    return manager;
}

ovWidget_PrintImages* ovReportWidgetManager::printImagesWidget()
{
    if (!m_printImages)
    {
        m_printImages = new ovWidget_PrintImages(nullptr);
        m_printImages->hide();
    }
    return m_printImages;
}

ovWidget_ImageReport* ovReportWidgetManager::imageReportWidget()
{
    if (!m_imageReport)
    {
        m_imageReport = new ovWidget_ImageReport(nullptr);
        m_imageReport->hide();
    }
    return m_imageReport;
}

ovMTReportFormat* ovReportWidgetManager::mtReportFormat()
{
    if (!m_reportFormat)
    {
        m_reportFormat = new ovMTReportFormat(nullptr);
        m_reportFormat->hide();
    }
    return m_reportFormat;
}

void ovReportWidgetManager::saveSettings()
{
    // Tests the member itself: imageReportWidget() would build the panel just to save it.
    if (m_imageReport)
        m_imageReport->saveSettings();
}

bool ovReportWidgetManager::exportPdfReport(const QString& fileName, bool coverPage)
{
    ovWidget_ImageReport* panel = imageReportWidget();
    // Comes before the empty check, so the panel is told of an empty list too.
    panel->setImages(m_reportImages);
    if (m_reportImages.isEmpty())
        return false;
    return panel->exportPdf(fileName, coverPage);
}

void ovReportWidgetManager::exportPdfReportAside(const QList<ovImage*>& images, const QString& fileName,
                                                 std::function<void(bool)> done)
{
    setReportImages(images);
    ovWidget_ImageReport* panel = imageReportWidget();
    panel->setImages(m_reportImages);
    // With no images, done is called at once, before this function returns; otherwise the panel
    // takes it over. It must hold a function, since calling an empty std::function throws.
    if (m_reportImages.isEmpty())
        return done(false);
    panel->exportPdfAside(fileName, false, std::move(done));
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
        // csv is captured by value because the returned function outlives this call.
        return [csv](const QList<ovImage*>& images, const QString& file) {
            QString error;
            const bool ok = csv ? ovStatistics::instance()->writeCsv(images, file, &error)
                                : ovStatistics::instance()->writeExcel(images, file, &error);
            if (!ok)
                ovLog::instance()->showLogInfo(QStringLiteral("Unable to save file %1: %2").arg(file, error), 2);
            return ok;
        };
    };
    hooks.exportPdf = [](const QList<ovImage*>& images, const QString& file) {
        // Must come first: exportPdfReport takes its images from m_reportImages, not from an
        // argument.
        instance()->setReportImages(images);
        const bool ok = instance()->exportPdfReport(file, false);
        if (!ok)
            ovLog::instance()->showLogInfo(
                QCoreApplication::translate("ovReportWidgetManager",
                                            "The PDF report %1 could not be written whole; an earlier file of that "
                                            "name is kept as it was.")
                    .arg(file),
                2);
        return ok;
    };
    hooks.exportPdfAside = [](const QList<ovImage*>& images, const QString& file, std::function<void(bool)> done) {
        // file and done are captured by value, so they stay valid if the callback runs after the
        // hook has returned.
        instance()->exportPdfReportAside(images, file, [file, done](bool ok) {
            if (!ok)
                ovLog::instance()->showLogInfo(
                    QCoreApplication::translate("ovReportWidgetManager",
                                                "The PDF report %1 could not be written whole; an earlier file of "
                                                "that name is kept as it was.")
                        .arg(file),
                    2);
            done(ok);
        });
    };
    hooks.exportCsv = quiet(true);
    hooks.exportExcel = quiet(false);
}
