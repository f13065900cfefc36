/*
 * Collects the inspection values that ROI tools carry as dynamic properties into plain rows of
 * variants, and turns such rows into CSV text or a workbook. table() does all the reading of
 * images and tools; the two writers see only the finished Table, so column order and blanks are
 * decided in one place. Both writers gather the complete file contents in memory and send them
 * through a QSaveFile, so a failure on the way returns before the target is replaced. Nothing is
 * kept between calls.
 */
#include "ribbons/ovVoidResultExport.h"

#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovSaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {
// A free function has no class context for translation, so the context is named here. Lookup
// happens at each call, so headings and results come out in the language installed at export time.
QString tr(const char* text)
{
    return QCoreApplication::translate("ovVoidResultExport", text);
}

bool isVoidRoi(const ovMTBase* tool)
{
    return tool && !tool->isOverlayItem() && tool->isClosedShape() && tool->usage() == MT_USAGE_VOID_INSPECTION;
}

// A property that is missing or not numeric gives an empty text cell instead of 0, so an absent
// value cannot be read as a measured zero.
QVariant number(const QObject* o, const char* name)
{
    bool ok = false;
    const double v = o->property(name).toDouble(&ok);
    return ok ? QVariant(v) : QVariant(QString());
}

// Doubles get up to 10 significant digits: 12.5 stays "12.5", while 12345678901 becomes
// "1.23456789e+10". QString::number always writes a decimal point, so a number never brings in a
// comma that would need quoting.
QString cellText(const QVariant& cell)
{
    if (cell.type() == QVariant::Double)
        return QString::number(cell.toDouble(), 'g', 10);
    return cell.toString();
}
} // namespace

namespace ovVoidResultExport {
Table table(const QList<ovImage*>& images)
{
    Table t;
    // Rows are matched to these 13 titles by position only: four identifying cells, seven measured
    // ones, then unit and time. A column added here needs its cell at the same place in both
    // branches below.
    t.header = QStringList{tr("Image"),
                           tr("ROI ID"),
                           tr("ROI Name"),
                           tr("Result"),
                           tr("Voids"),
                           tr("Total Void Ratio (%)"),
                           tr("Biggest Void Ratio (%)"),
                           tr("Total Void Area"),
                           tr("Biggest Void Area"),
                           tr("Biggest Void Dia."),
                           tr("ROI Area"),
                           tr("Unit"),
                           tr("Inspected")};
    for (ovImage* image : images)
    {
        if (!image)
            continue;
        const QString path = image->fullPath().isEmpty() ? image->name() : image->fullPath();
        const QString unit = image->caliTargetUnitShort();
        for (ovMTBase* tool : image->measurementTools())
        {
            if (!isVoidRoi(tool))
                continue;
            QVariantList row;
            const bool inspected = tool->property("IsInspect").toBool();
            QString result = tr("Not inspected");
            if (inspected)
                result = tool->property("IsDefect").toBool() ? tr("NG") : tr("GOOD");
            row << path << tool->id() << tool->name() << result;
            if (inspected)
            {
                // The ratios are held as fractions and exported as percentages: 0.125 becomes
                // 12.5.
                const double total = tool->property("DefectTotalRatio").toDouble();
                const double biggest = tool->property("DefectMaxAreaRatio").toDouble();
                row << tool->property("DefectNumber").toInt() << 100.0 * total << 100.0 * biggest
                    << image->calibratedArea(tool->property("DefectTotalArea").toDouble())
                    << number(tool, "MaxDefectArea") << number(tool, "MaxDefectDia")
                    << image->calibratedArea(tool->property("MTTotalPixelCount").toDouble());
            }
            else
            {
                // Seven blanks stand in for the measured cells, so that unit and time stay under
                // their titles.
                for (int i = 0; i < 7; ++i)
                    row << QString();
            }
            row << unit << image->property("Time_InspectionFinished").toString();
            t.rows << row;
        }
    }
    return t;
}

QString csvLine(const QVariantList& cells)
{
    QStringList out;
    for (const QVariant& cell : cells)
    {
        QString text = cellText(cell);
        // The cell a "b", c is written as "a ""b"", c"; text without these characters goes out
        // unquoted.
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
            text.contains(QLatin1Char('\r')))
            text = QLatin1Char('"') + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        out << text;
    }
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool writeCsv(const Table& table, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    QVariantList header;
    for (const QString& title : table.header)
        header << title;
    QByteArray bytes = csvLine(header).toUtf8();
    for (const QVariantList& row : table.rows)
        bytes += csvLine(row).toUtf8();
    // A short write counts as failure too, and the commit is tried only after all bytes were
    // accepted.
    if (file.write(bytes) != bytes.size() || !ovCommitSaveFile(file))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeXlsx(const Table& table, const QString& path, QString* error)
{
    // The workbook is made in a private folder first; the target is replaced only when the
    // whole workbook was written.
    QTemporaryDir scratch;
    if (!scratch.isValid())
    {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QByteArray temporary = QFile::encodeName(scratch.filePath(QStringLiteral("results.xlsx")));
    lxw_workbook* book = workbook_new(temporary.constData());
    if (!book)
    {
        if (error)
            *error = tr("The workbook could not be created.");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Void Results");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < table.header.size(); ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.header.at(c).toUtf8().constData(), bold);
    for (int r = 0; r < table.rows.size(); ++r)
    {
        const QVariantList& row = table.rows.at(r);
        for (int c = 0; c < row.size(); ++c)
        {
            const QVariant& cell = row.at(c);
            // Sheet row 0 holds the titles, so table row 0 goes to sheet row 1.
            const auto R = static_cast<lxw_row_t>(r + 1);
            const auto C = static_cast<lxw_col_t>(c);
            // Empty texts are not written at all, which leaves those cells truly blank.
            if (cell.type() == QVariant::Double || cell.type() == QVariant::Int)
                worksheet_write_number(sheet, R, C, cell.toDouble(), nullptr);
            else if (!cell.toString().isEmpty())
                worksheet_write_string(sheet, R, C, cell.toString().toUtf8().constData(), nullptr);
        }
    }
    worksheet_set_column(sheet, 0, 0, 40, nullptr);
    // Closing is what writes the file, and it frees the workbook even when it fails: book, sheet
    // and bold must not be used after this call.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
    {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    // Declared after scratch, so it is destroyed first and the file is closed before the folder is
    // removed.
    QFile made(QFile::decodeName(temporary));
    if (!made.open(QIODevice::ReadOnly))
    {
        if (error)
            *error = made.errorString();
        return false;
    }
    const QByteArray bytes = made.readAll();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !ovCommitSaveFile(file))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace ovVoidResultExport
