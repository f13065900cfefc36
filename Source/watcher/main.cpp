/*
 * Opens the folder watcher as a single instance: a second start only sends "raise" to the one
 * already running and ends.
 */
#include "platform/ovFileSizeSignal.h"
#include "platform/ovSingleInstance.h"
#include "watcher/ovDirectoryWatcher.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ovIgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORVI"));
    QCoreApplication::setApplicationName(QStringLiteral("ORVI_DirectoryWatcher"));
    ovSingleInstance instance(ovSingleInstance::defaultKey());
    if (instance.isRunning())
    {
        (void)instance.sendMessage(QStringLiteral("raise"), 5000);
        return 0;
    }
    ovDirectoryWatcher dialog;
    // The receiving slot acts on the exact word "raise" alone and drops other messages.
    QObject::connect(&instance, &ovSingleInstance::sigMessageReceived, &dialog,
                     &ovDirectoryWatcher::slotProcessConsoleParameters);
    // Shown after connecting, so an early message finds its receiver.
    dialog.show();
    return app.exec();
}
