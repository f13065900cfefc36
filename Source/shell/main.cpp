// Entry of the main program ORVI: one instance per user; a second start hands its
// command line to the running one and ends.
#include "platform/ovSingleInstance.h"
#include "shell/ovMainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(ORVI);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString joined = ovSingleInstance::joinParameters(arguments);

    ovSingleInstance instance(ovSingleInstance::defaultKey());
    if (instance.isRunning())
        return instance.handOver(joined, 5000);

    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    ovMainWindow* window = ovMainWindow::instance();
    QObject::connect(&instance, &ovSingleInstance::sigMessageReceived, window,
                     &ovMainWindow::slotProcessConsoleParameters);
    window->show();
    if (!joined.isEmpty() && window->slotProcessConsoleParameters(joined) == -1)
        return 0;
    // Every hand-over also brings the window to the front, after the parameters were handled.
    QObject::connect(&instance, &ovSingleInstance::sigMessageReceived, window, [window] {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        window->activateWindow();
    });
    return app.exec();
}
