#pragma once

#include <QString>

// Crash reporting of the main program. After a fatal signal (segmentation fault, bus error,
// illegal instruction, arithmetic fault, abort) a report with the signal, the faulting
// address and a backtrace is written into the dump folder, and the crash-report program
// beside ORVI, when it is there, is started with the report's identifier as its only
// argument. Then the signal goes on to whatever handled it before, so the process ends as
// it would have without us.
//
// The handler runs on an alternate stack and makes only async-signal-safe calls: every
// path, name and argument is prepared when the handler is installed.
class ovCrashReporter
{
public:
    // <data folder>/.ovdumps, private to the user.
    static QString defaultDumpFolder();

    // Creates the folder (owner-only; an existing folder is made owner-only too) and installs
    // the handler once per process; later calls only change the folder and the reporter.
    // The folder failing to be made is not fatal: the handler is installed all the same.
    static bool install(const QString& dumpFolder, const QString& reporterPath);

    static bool isInstalled();
    // The identifier the next report gets; the report file is <identifier>.dmp in the folder (a text report under the
    // name the crash-report program looks for).
    static QString reportIdentifier();
    static QString reportPath();
};
