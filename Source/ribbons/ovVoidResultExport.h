// The void results of images as a table (one row per void-inspection ROI) written to a CSV text
// file or an .xlsx workbook: what the VOID INSPECTION tab's Export menu writes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ovImage;

namespace ovVoidResultExport {
struct Table
{
    QStringList header;
    // Cells are texts or numbers (double, int); numbers stay numbers in a workbook.
    QList<QVariantList> rows;
};

// The rows of every void-inspection ROI (closed, usage "Void Inspection") of the images, in
// image and tool order. Areas and lengths are in each image's calibrated unit.
Table table(const QList<ovImage*>& images);

// Each writes the whole file or leaves an existing one as it was; false with `error` set when
// the file could not be written.
bool writeCsv(const Table& table, const QString& path, QString* error);
bool writeXlsx(const Table& table, const QString& path, QString* error);

// One CSV line: cells separated by commas, a cell holding a comma, a quote or a line break in
// quotes with its quotes doubled.
QString csvLine(const QVariantList& cells);
} // namespace ovVoidResultExport
