#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// Starts the system's companion programs: the update checker at every start, the folder
// watcher and the remote-control test client on key shortcuts. Each is started by its
// absolute path in the program's own folder, with its arguments handed over as a list
// (never through a shell), so a program of the same name elsewhere on the search path or
// in the working folder is never run. Starts never wait and never read what the program
// writes; a missing program fails quietly.
class ovSidePrograms
{
public:
    // Product name and version handed to the update checker.
    static QString updaterProductName() { return QStringLiteral("ORVI-Kardo"); }

    static QString updaterName() { return QStringLiteral("ovAutoUpdater"); }
    static QString folderWatcherName() { return QStringLiteral("ovDirectoryWatcher"); }
    static QString testClientName() { return QStringLiteral("ovUDPClient"); }
    static QString crashReporterName() { return QStringLiteral("ovErrorReport"); }

    // The folder the programs are taken from: the program's own folder unless a test set another.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
    // Absolute path of a companion program.
    static QString programPath(const QString& name);

    // "ORVI-Kardo", "2", "7" and the build number, in this order.
    static QStringList updaterArguments(int buildNumber);

    // The update checker lives until the process ends; the other two are children of `parent`.
    static bool startUpdateChecker(int buildNumber);
    static bool startFolderWatcher(QObject* parent);
    static bool startTestClient(QObject* parent);

    // Replaces the real start (tests count starts without running anything); an empty
    // function restores it.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments, QObject* parent)>;
    static void setStarter(const Starter& starter);

private:
    static bool start(const QString& name, const QStringList& arguments, QObject* parent);
};
