#include "base/ovSidePrograms.h"
#include "platform/ovParentWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}

ovSidePrograms::Starter& starterOverride()
{
    static ovSidePrograms::Starter starter;
    return starter;
}

// Parentless programs stay reachable here until the process ends.
QList<QProcess*>& keptProcesses()
{
    static QList<QProcess*> processes;
    return processes;
}

bool realStart(const QString& program, const QStringList& arguments, QObject* parent)
{
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    auto* process = new QProcess(parent);
    // Nobody reads the companion's output; forwarding it keeps it from piling up in a buffer.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setProgram(program);
    process->setArguments(arguments);
    // The companion watches this process and ends with it (the update checker does).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ovParentWatch::variableName(), QString::number(QCoreApplication::applicationPid()));
    process->setProcessEnvironment(environment);
    // A companion without an owner is kept (not killed) while it runs; every companion is freed once
    // it has finished.
    if (!parent)
        keptProcesses().append(process);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process, [process] {
        keptProcesses().removeAll(process);
        process->deleteLater();
    });
    process->start(QIODevice::ReadWrite);
    return true;
}
} // namespace

QString ovSidePrograms::programFolder()
{
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void ovSidePrograms::setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString ovSidePrograms::programPath(const QString& name)
{
    return QDir(programFolder()).absoluteFilePath(name);
}

QStringList ovSidePrograms::updaterArguments(int buildNumber)
{
    return {updaterProductName(), QString::number(2), QString::number(7), QString::number(buildNumber)};
}

bool ovSidePrograms::startUpdateChecker(int buildNumber)
{
    return start(updaterName(), updaterArguments(buildNumber), nullptr);
}

bool ovSidePrograms::startFolderWatcher(QObject* parent)
{
    return start(folderWatcherName(), QStringList(), parent);
}

bool ovSidePrograms::startTestClient(QObject* parent)
{
    return start(testClientName(), QStringList(), parent);
}

void ovSidePrograms::setStarter(const Starter& starter)
{
    starterOverride() = starter;
}

bool ovSidePrograms::start(const QString& name, const QStringList& arguments, QObject* parent)
{
    const QString program = programPath(name);
    if (starterOverride())
        return starterOverride()(program, arguments, parent);
    return realStart(program, arguments, parent);
}
