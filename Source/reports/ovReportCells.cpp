#include "reports/ovReportCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ovReportCells {
namespace {
bool needsQuotes(const QString& text)
{
    const QChar* c = text.constData();
    for (const QChar* end = c + text.size(); c != end; ++c)
    {
        const ushort u = c->unicode();
        // The four characters lie below '-': one comparison passes nearly every character.
        if (u < u'-' && (u == ',' || u == '"' || u == '\r' || u == '\n'))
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
    // Nearly every cell goes in as it is: the whole line is then copied in one go into room made
    // once. A line with a cell that needs quotes or an apostrophe takes the cell-by-cell way.
    int length = 0;
    for (const QString& cell : cells)
    {
        if (isFormulaStart(cell) || needsQuotes(cell))
        {
            for (const QString& each : cells)
            {
                to += csvField(each);
                to += QLatin1Char(',');
            }
            return;
        }
        length += int(cell.size()) + 1;
    }
    const int at = int(to.size());
    if (to.capacity() < at + length)
        to.reserve(std::max(at + length, 2 * int(to.capacity())));
    to.resize(at + length);
    QChar* out = to.data() + at;
    for (const QString& cell : cells)
    {
        std::memcpy(static_cast<void*>(out), cell.constData(), size_t(cell.size()) * sizeof(QChar));
        out += cell.size();
        *out++ = QLatin1Char(',');
    }
}

QString csvLine(const QStringList& cells)
{
    QString line;
    appendCsvLine(line, cells);
    return line;
}
} // namespace ovReportCells

namespace ovReportCells {
namespace {
// Writes the digits of `value` backwards ending at `end`; returns the first digit.
char16_t* writeDigits(char16_t* end, quint64 value)
{
    do
    {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    return end;
}

QString fromRange(const char16_t* begin, const char16_t* end)
{
    return QString(reinterpret_cast<const QChar*>(begin), int(end - begin));
}
} // namespace

QString number(qint64 value)
{
    char16_t buffer[24];
    char16_t* const end = buffer + 24;
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    char16_t* begin = writeDigits(end, magnitude);
    if (value < 0)
        *--begin = u'-';
    return fromRange(begin, end);
}

QString fixed(double value, int decimals)
{
    // The exact binary value, m * 2^e, rounded at the wanted decimal with whole-number
    // arithmetic; the rounding of ties away from zero is that of QString::number. Negative
    // values, huge values and long fractions take the general way.
    constexpr double Limit = 9007199254740992.0; // 2^53: below it the exponent is never positive
    if (!(value >= 0.0 && value < Limit) || std::signbit(value) || decimals < 0 || decimals > 9)
        return QString::number(value, 'f', decimals);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    const quint64 mantissa = biased ? (fraction | (quint64(1) << 52)) : fraction;
    const int shift = biased ? 1075 - biased : 1074;
    quint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * scale;
    unsigned __int128 rounded = 0;
    if (shift == 0)
        rounded = scaled;
    else if (shift < 100)
    {
        rounded = scaled >> shift;
        if ((scaled >> (shift - 1)) & 1u)
            ++rounded;
    }
    // else: below half of the last decimal, so it rounds to zero

    char16_t buffer[40];
    char16_t* const end = buffer + 40;
    char16_t* begin = end;
    if (decimals > 0)
    {
        quint64 part = quint64(rounded % scale);
        for (int i = 0; i < decimals; ++i)
        {
            *--begin = char16_t(u'0' + part % 10);
            part /= 10;
        }
        *--begin = u'.';
    }
    begin = writeDigits(begin, quint64(rounded / scale));
    return fromRange(begin, end);
}

QString general(double value)
{
    // Whole numbers of up to six digits read the same in the shortest form; every other value
    // (and -0) takes the general way.
    if (value > -1e6 && value < 1e6 && value == std::trunc(value) && !(value == 0.0 && std::signbit(value)))
        return number(qint64(value));
    return QString::number(value, 'g', 6);
}
} // namespace ovReportCells
