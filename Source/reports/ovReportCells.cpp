#include "reports/ovReportCells.h"

namespace ovReportCells {
namespace {
bool needsQuotes(const QString& text)
{
    for (const QChar c : text)
    {
        const ushort u = c.unicode();
        if (u == ',' || u == '"' || u == '\r' || u == '\n')
            return true;
    }
    return false;
}

bool isFormulaStart(const QString& text)
{
    return !text.isEmpty() &&
           (text.at(0) == QLatin1Char('=') || text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('@'));
}
} // namespace

QString csvField(const QString& cell)
{
    if (!isFormulaStart(cell) && !needsQuotes(cell))
        return cell;
    QString text = cell;
    if (isFormulaStart(text))
        text.prepend(QLatin1Char('\''));
    if (!needsQuotes(text))
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void appendCsvLine(QString& to, const QStringList& cells)
{
    for (const QString& cell : cells)
    {
        if (isFormulaStart(cell) || needsQuotes(cell))
            to += csvField(cell);
        else
            to += cell;
        to += QLatin1Char(',');
    }
}

QString csvLine(const QStringList& cells)
{
    QString line;
    appendCsvLine(line, cells);
    return line;
}
} // namespace ovReportCells
