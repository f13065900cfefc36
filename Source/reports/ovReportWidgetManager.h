// The one owner of the report widgets that several parts of the program share, each created
// hidden on first request and kept until the process ends.
#pragma once

#include <QList>

class ovImage;
class ovMTBoardReportFormat;

class ovReportWidgetManager
{
public:
    static ovReportWidgetManager* instance();

    ovMTBoardReportFormat* mtBoardReportFormat();

    void setReportImages(const QList<ovImage*>& images) { m_reportImages = images; }
    QList<ovImage*> reportImages() const { return m_reportImages; }

    // Hands the result exports to the image manager (report generation, remote command) and
    // lets the ribbons reach them; called once while the main window is built.
    static void installHandOffs();

private:
    ovReportWidgetManager() = default;
    ovMTBoardReportFormat* m_boardReportFormat = nullptr;
    QList<ovImage*> m_reportImages;
};
