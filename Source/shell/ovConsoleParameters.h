#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reading of a command line handed to the main window: the arguments of one program start,
// each followed by ";" (or the single word "raise" from a second start).
//
// A lone argument is a file to open, unless it is "-h", "/?" or "-v"; other options count only
// when at least two arguments were given. The scan looks at every part in turn, values included.
namespace ovConsoleParameters {
enum class Action
{
    Run,         // carry out the option list
    Raise,       // bring the window to the front only
    ShowVersion, // the version box, then the program ends
    ShowUsage    // the usage text on standard output, then the program ends
};

using Option = QPair<QString, QString>;

struct Command
{
    Action action = Action::Run;
    QStringList parts;     // the text split at ";", empty parts kept
    QList<Option> options; // in command-line order
};

Command parse(const QString& text);

// The usage text, one entry per line.
QStringList usageLines();

// A pixel size for "-c", "-xp" or "-yp": true with the value when the text is a number above 0.
bool readPixelSize(const QString& text, double* value);
} // namespace ovConsoleParameters
