// Real numbers as template and tool files keep them.
#pragma once

#include <QLocale>
#include <QString>

// The shortest text that reads back as the same double, so that a tool read from its file lies,
// and measures, exactly where it was saved.
inline QString ovStoredNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
