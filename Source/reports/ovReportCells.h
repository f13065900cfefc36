// The cell model shared by the result exports: a table line is a list of cell texts, and one
// reported robot gives one or more lines. The CSV and the .xls writers both take these lists, so
// a comma, quote or line break inside a cell can never shift the columns of either file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

using ovReportLine = QStringList;
using ovReportLines = QList<QStringList>;

namespace ovReportCells {
// The text of a cell that has no value.
inline QString filler()
{
    return QStringLiteral("     -     ");
}

// A cell as it goes into a CSV file: quoted (with doubled quotes) only when it holds a comma,
// quote, CR or LF; a text that a spreadsheet program would run as a formula (leading "=", "+"
// or "@") gets a leading apostrophe. Every other cell stays byte for byte as it is, numbers such
// as "-12.3" included.
QString csvField(const QString& cell);
// The cells of one CSV line, each followed by "," (the last one too); no line end.
QString csvLine(const QStringList& cells);
void appendCsvLine(QString& to, const QStringList& cells);

// Texts of numbers exactly as QString::number gives them, written straight into one string: an
// export formats millions of them, and the locale machinery behind QString::number costs more
// than the rest of a cell's way into the file.
QString number(qint64 value);
// QString::number(value, 'f', decimals): the decimal text rounded half away from zero.
QString fixed(double value, int decimals);
// QString::number(value, 'g', 6).
QString general(double value);
} // namespace ovReportCells
