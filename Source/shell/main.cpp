// Entry of the main program ORVI: one instance per user; a second start hands its
// command line to the running one and ends.
#include "platform/ovFileSizeSignal.h"
#include "platform/ovSingleInstance.h"
#include "shell/ovMainWindow.h"
#include "shell/ovPasswordReset.h"
#include "base/ovSettings.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    ovIgnoreFileSizeSignal();
    // Recovery of a forgotten administrator password runs on the terminal, before any window
    // or single-instance hand-over, so it also works where no display is available.
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == ovPasswordReset::option())
    {
        QCoreApplication core(argc, argv);
        QTextStream in(stdin);
        QTextStream out(stdout);
        return ovPasswordReset::run(in, out);
    }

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
    // The window opens as it was left (maximised on a first start): the ribbon's tabs and groups
    // do not fit the window's own first-start size.
    const int state = ovSettings::instance()->windowState();
    if (state & Qt::WindowFullScreen)
        window->showFullScreen();
    else if (state & Qt::WindowMaximized)
    {
        // Also sized to the screen, for desktops whose window manager does not maximise.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
    }
    else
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
