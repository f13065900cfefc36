// The one owner of the report widgets that several parts of the program share, each created
// hidden on first request and kept until the process ends.
#pragma once

#include <QList>

#include <functional>

class ovImage;
class ovMTBoardReportFormat;
class ovMTReportFormat;
class ovWidget_ImageReport;
class ovWidget_PrintImages;
class QString;

class ovReportWidgetManager
{
public:
    static ovReportWidgetManager* instance();

    ovWidget_PrintImages* printImagesWidget();
    ovWidget_ImageReport* imageReportWidget();
    ovMTReportFormat* mtReportFormat();
    ovMTBoardReportFormat* mtBoardReportFormat();
    // Stores the report panel's own settings; nothing when the panel was never built.
    void saveSettings();

    void setReportImages(const QList<ovImage*>& images) { m_reportImages = images; }
    QList<ovImage*> reportImages() const { return m_reportImages; }
    // The report of the report images as a PDF file. The pages are written beside the target
    // and moved over it only when complete, so a failed report leaves an earlier file as it
    // was. False when nothing could be written.
    bool exportPdfReport(const QString& fileName, bool coverPage);
    // The report of `images` written to fileName beside the window, without a cover page; `done`
    // is told whether the file was written.
    void exportPdfReportAside(const QList<ovImage*>& images, const QString& fileName, std::function<void(bool)> done);

    // Hands the result exports to the image manager (report generation, remote command) and
    // lets the ribbons reach them; called once while the main window is built.
    static void installHandOffs();

private:
    ovReportWidgetManager() = default;
    ovWidget_PrintImages* m_printImages = nullptr;
    ovWidget_ImageReport* m_imageReport = nullptr;
    ovMTReportFormat* m_reportFormat = nullptr;
    ovMTBoardReportFormat* m_boardReportFormat = nullptr;
    QList<ovImage*> m_reportImages;
};
