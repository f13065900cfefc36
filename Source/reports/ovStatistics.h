// The board result export: the item table of every image (and, when chosen, the void table of
// every BGA robot) written to a CSV file or an .xls workbook. Both formats take the same lines of
// cells from the board report format object, in the same order.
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

    // Told how many images are done of how many; answering false stops the export, which then
    // leaves any earlier file of that name untouched and fails with the text "Cancelled".
    using Progress = std::function<bool(int done, int total)>;

    // Each writes the whole file or nothing: an earlier file stays as it was when the export
    // fails or is cancelled. The result says whether the file was written; `error` (when given)
    // holds the reason otherwise. Nothing is shown to the user here.
    bool writeCsv(const QList<ovImage*>& images, const QString& fileName, QString* error = nullptr,
                  const Progress& progress = Progress());
    bool writeExcel(const QList<ovImage*>& images, const QString& fileName, QString* error = nullptr,
                    const Progress& progress = Progress());

    // The exports as the ribbons use them: a failure is shown in a message box and logged.
    bool exportToCSV(const QList<ovImage*>& images, QString fileName);
    bool exportToExcel(const QList<ovImage*>& images, QString fileName);

    // Writes the CSV text to the device; false when cancelled or a write failed.
    bool writeCsvTo(QIODevice& out, const QList<ovImage*>& images, bool* cancelled = nullptr,
                    const Progress& progress = Progress());
    // The whole CSV text (what writeCsv writes), for the callers that want it in memory.
    QByteArray csvBytes(const QList<ovImage*>& images, bool* cancelled = nullptr,
                        const Progress& progress = Progress());
    // Fills the workbook's sheet "PCB" (added in front); false, with the reason, when the
    // format's row limit is reached.
    bool fillWorkbook(ovXlsWorkbook& book, const QList<ovImage*>& images, QString* error = nullptr,
                      const Progress& progress = Progress());

private:
    ovStatistics() = default;
    bool interactiveExport(bool csv, const QList<ovImage*>& images, const QString& fileName);
};
