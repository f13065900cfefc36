/*
 * Turns a command line, joined with semicolons, into an action and a list of option and value
 * pairs. parse() first settles the bare word "raise" and the single argument, then walks the parts
 * from left to right. Values are passed on as text; only the calibration is calculated here, and
 * readPixelSize() lets the caller check a size later.
 */
#include "shell/ovConsoleParameters.h"

#include <cmath>

namespace ovConsoleParameters {
namespace {
bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}
} // namespace

Command parse(const QString& text)
{
    Command command;
    if (text == QLatin1String("raise"))
    {
        command.action = Action::Raise;
        return command;
    }
    // Empty parts must be kept: a single argument arrives as "a.png;" and is recognised below by
    // the empty second part.
    command.parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    const QStringList& parts = command.parts;

    if (parts.size() == 2 && parts.at(1).isEmpty())
    {
        // A script that asks "ORVI -h" or "ORVI -v" means the option, not a file of that name;
        // any other lone argument is a file to open.
        const QString& lone = parts.at(0);
        if (lone == QLatin1String("-h") || lone == QLatin1String("/?"))
            command.action = Action::ShowUsage;
        else if (lone == QLatin1String("-v"))
            command.action = Action::ShowVersion;
        else
            command.options.append({QStringLiteral("-f"), lone});
        return command;
    }

    static const QStringList paired = {QStringLiteral("-f"),  QStringLiteral("-t"), QStringLiteral("-xp"),
                                       QStringLiteral("-yp"), QStringLiteral("-p"), QStringLiteral("-g"),
                                       QStringLiteral("-r")};
    // Each part is tested in turn, values included; a part that matches no option is passed over.
    // A version or help request drops what was gathered before it: "-f;a.png;-v;" gives
    // ShowVersion with no options.
    for (int i = 0; i < parts.size(); ++i)
    {
        const QString& part = parts.at(i);
        const QString value = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        if (part == QLatin1String("-v"))
        {
            command.action = Action::ShowVersion;
            command.options.clear();
            return command;
        }
        if (part == QLatin1String("-h") || part == QLatin1String("/h") || part == QLatin1String("/?"))
        {
            command.action = Action::ShowUsage;
            command.options.clear();
            return command;
        }
        if (paired.contains(part))
        {
            command.options.append({part, value});
        }
        else if (part == QLatin1String("-c"))
        {
            // With two numbers the option becomes second divided by first: "-c;2;5;" yields "2.5".
            // With one, as in "-c;0.1;", the text goes on unchanged. A first value that is zero or
            // no number drops the option, which also rules out dividing by zero.
            double a = 0.0;
            if (!readNumber(value, &a) || a == 0.0)
                continue;
            double b = 0.0;
            if (i + 2 < parts.size() && readNumber(parts.at(i + 2), &b) && b != 0.0)
                command.options.append({part, QString::number(b / a)});
            else
                command.options.append({part, value});
        }
    }
    return command;
}

QStringList usageLines()
{
    return {QStringLiteral("ORVI.exe [-v] [-f filename] [-t template] [-c calibration] [-xp xpitch] [-yp ypitch]"),
            QStringLiteral("Parameter List:"),
            QStringLiteral("  -v                 show version"),
            QStringLiteral("  -h                 show help"),
            QStringLiteral("  -f   filename      open file"),
            QStringLiteral("  -t   template      inspect specified image with template"),
            QStringLiteral("  -c   calibration   specify calibration information"),
            QStringLiteral("  -xp  xpitch        specify x pitch information"),
            QStringLiteral("  -yp  ypitch        specify y pitch information")};
}

// Zero, negative, empty and non-finite texts return false and leave *value as it was, so the
// caller can preset a default.
bool readPixelSize(const QString& text, double* value)
{
    double v = 0.0;
    if (!readNumber(text, &v) || v <= 0.0)
        return false;
    *value = v;
    return true;
}
} // namespace ovConsoleParameters
