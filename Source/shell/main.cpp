// Entry of the main program ORVI: one instance per user; a second start hands its
// command line to the running one and ends.
#include "platform/ovFileSizeSignal.h"
#include "platform/ovQuitSignals.h"
#include "platform/ovSingleInstance.h"
#include "shell/ovMainWindow.h"
#include "shell/ovPasswordReset.h"
#include "base/ovSettings.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The memory guard as the settings file holds it ("OVSETTING_MemoryGuardKB" among the general
// keys), read with the C library alone: nothing else has started yet.
long long savedGuardKB()
{
    constexpr long long kDefaultGuardKB = 1300000;
    char path[4096];
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config)
        std::snprintf(path, sizeof path, "%s/KELM/ORVI.conf", config);
    else if (home && *home)
        std::snprintf(path, sizeof path, "%s/.config/KELM/ORVI.conf", home);
    else
        return kDefaultGuardKB;
    // Opened without blocking and read only when it is a regular file: a FIFO put in its place
    // must not hold the start.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return kDefaultGuardKB;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return kDefaultGuardKB;
    }
    std::FILE* file = ::fdopen(fd, "r");
    if (!file)
    {
        ::close(fd);
        return kDefaultGuardKB;
    }
    long long guardKB = kDefaultGuardKB;
    bool general = true;
    char line[512];
    static const char key[] = "OVSETTING_MemoryGuardKB=";
    while (std::fgets(line, sizeof line, file))
    {
        if (line[0] == '[')
            general = std::strncmp(line, "[General]", 9) == 0;
        else if (general && std::strncmp(line, key, sizeof key - 1) == 0)
        {
            char* end = nullptr;
            const long long value = std::strtoll(line + sizeof key - 1, &end, 10);
            if (end != line + sizeof key - 1 && value > 0 && value <= (1LL << 40))
                guardKB = value;
        }
    }
    std::fclose(file);
    return guardKB;
}

// OpenCV's decoders refuse pictures past the image-size limits it reads from the environment
// once, as its library is loaded, before main() runs: so the program starts itself again, once,
// with the limits set from the memory guard. No picture that could be shown is past them (the
// cheapest pixel shown takes 6 bytes: one 8-bit sample, the display buffer and the grey copy),
// and a picture whose size no header tells is decoded only under them. Lower limits set in the
// environment stay.
void boundPictureDecoders(char** argv)
{
    const long long pixels = savedGuardKB() * 1024 / 6;
    const long long side = pixels < (1LL << 20) ? pixels : (1LL << 20);
    bool changed = false;
    const auto lower = [&changed](const char* name, long long value) {
        const char* set = std::getenv(name);
        const long long current = set ? std::strtoll(set, nullptr, 10) : 0;
        if (current > 0 && current <= value)
            return;
        char text[32];
        std::snprintf(text, sizeof text, "%lld", value);
        setenv(name, text, 1);
        changed = true;
    };
    lower("OPENCV_IO_MAX_IMAGE_PIXELS", pixels);
    lower("OPENCV_IO_MAX_IMAGE_WIDTH", side);
    lower("OPENCV_IO_MAX_IMAGE_HEIGHT", side);
    if (changed)
        execv("/proc/self/exe", argv); // returns only when it failed: the program runs on unbounded
}
} // namespace

int main(int argc, char** argv)
{
    ovIgnoreFileSizeSignal();
    boundPictureDecoders(argv);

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
    // A line's script or the session ends the program as the window's closing does.
    ovQuitSignals quitSignals;
    QObject::connect(&quitSignals, &ovQuitSignals::sigQuitAsked, window, &ovMainWindow::slotQuitAsked);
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
