#pragma once

#include <QString>

// A report of an inspection (a robot's `infoText`, its "TempInfo") as the interface shows it:
// its phrases in the interface language, the numbers, signs and layout as they stand. The
// report itself stays in English, as reports, files and peers read it.
QString ovbShownReportText(const QString& stored);
