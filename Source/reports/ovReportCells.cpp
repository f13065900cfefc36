#include "reports/ovReportCells.h"

namespace ovReportCells {
QString csvField(const QString& cell)
{
    QString text = cell;
    if (!text.isEmpty() &&
        (text.at(0) == QLatin1Char('=') || text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('@')))
        text.prepend(QLatin1Char('\''));
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvLine(const QStringList& cells)
{
    QString line;
    for (const QString& cell : cells)
    {
        line += csvField(cell);
        line += QLatin1Char(',');
    }
    return line;
}
} // namespace ovReportCells
