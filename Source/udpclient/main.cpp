/*
 * Runs the client as one dialog on the stack, destroyed before the application object, so its
 * destructor can still save settings.
 */
#include "platform/ovFileSizeSignal.h"
#include "udpclient/ovUDPClient.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ovIgnoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KELM"));
    QApplication::setApplicationName(QStringLiteral("UDP Client"));
    ovUDPClient dialog;
    dialog.show();
    return application.exec();
}
