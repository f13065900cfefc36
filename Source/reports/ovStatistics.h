// The board result export: the item table of every image (and, when chosen, the void table of
// every BGA robot) written to a CSV file or an .xls workbook. Both formats take the same lines of
// cells from the board report format object, in the same order. The VOID INSPECTION tab's export
// adds the measurement-tool table and the void table of each image in the columns of the
// measurement report format.
#pragma once

#include "reports/ovReportCells.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QIODevice;
class ovImage;
class ovXlsWorkbook;

class ovStatistics : public QObject
{
    Q_OBJECT
public:
    static ovStatistics* instance();

    // What an export writes of each image. The board tables follow the board report format
    // (ovMTBoardReportFormat); the tool tables are the measurement-tool table and, when its
    // "Void Property Setting" is ticked, the void table of every tool, in the columns chosen in the
    // measurement report format (ovMTReportFormat), as the inspection report prints them.
    enum class Tables
    {
        Board,
        BoardAndTools
    };

    // Told how many images are done of how many; answering false stops the export, which then
    // leaves any earlier file of that name untouched and fails with the text "Cancelled".
    using Progress = std::function<bool(int done, int total)>;

    // Each writes the whole file or nothing: an earlier file stays as it was when the export
    // fails or is cancelled. The result says whether the file was written; `error` (when given)
    // holds the reason otherwise. Nothing is shown to the user here.
    bool writeCsv(const QList<ovImage*>& images, const QString& fileName, QString* error = nullptr,
                  const Progress& progress = Progress(), Tables tables = Tables::Board);
    bool writeExcel(const QList<ovImage*>& images, const QString& fileName, QString* error = nullptr,
                    const Progress& progress = Progress(), Tables tables = Tables::Board);

    // The exports as the ribbons use them: a failure is shown in a message box and logged.
    bool exportToCSV(const QList<ovImage*>& images, QString fileName, Tables tables = Tables::Board);
    bool exportToExcel(const QList<ovImage*>& images, QString fileName, Tables tables = Tables::Board);

    // Writes the CSV text to the device; false when cancelled or a write failed.
    bool writeCsvTo(QIODevice& out, const QList<ovImage*>& images, bool* cancelled = nullptr,
                    const Progress& progress = Progress(), Tables tables = Tables::Board);
    // The whole CSV text (what writeCsv writes), for the callers that want it in memory.
    QByteArray csvBytes(const QList<ovImage*>& images, bool* cancelled = nullptr, const Progress& progress = Progress(),
                        Tables tables = Tables::Board);
    // Fills the workbook's sheet "PCB" (added in front); false, with the reason, when the
    // format's row limit is reached.
    bool fillWorkbook(ovXlsWorkbook& book, const QList<ovImage*>& images, QString* error = nullptr,
                      const Progress& progress = Progress(), Tables tables = Tables::Board);

private:
    ovStatistics() = default;
    // A file in the template folder is never written, whatever road named it (said in the log).
    static bool refusesTemplateFolder(const QString& fileName, QString* error);
    bool interactiveExport(bool csv, const QList<ovImage*>& images, const QString& fileName, Tables tables);
};
