/*
 * Carries a process signal from the handler, where little may be done, to a Qt signal on the event
 * loop. The handler writes one byte to g_pipe[1], the notifier wakes on g_pipe[0], and the slot
 * emits once per byte read. Pipe and earlier handlers are globals because a signal handler is
 * given no object to work on.
 */
#include "platform/ovQuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes the signal's number into a pipe the event loop reads: nothing else is
// safe inside it.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

void onQuitSignal(int signalNumber)
{
    // write() may change errno under the interrupted code, which may be about to read it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0)
    {
        const ssize_t written = ::write(g_pipe[1], &byte, 1);
        (void)written; // a full pipe already holds a request to end
    }
    // The next one ends the program as the system would.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    errno = saved;
}
} // namespace

ovQuitSignals::ovQuitSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0)
        return;
    // Non-blocking at both ends: the handler must not wait on a full buffer, and the slot's read
    // loop ends when read() finds nothing left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
    {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ovQuitSignals::slotSignalArrived);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    {
        struct sigaction action = {};
        action.sa_handler = &onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

ovQuitSignals::~ovQuitSignals()
{
    // An object that installed nothing must leave the other one's handlers and pipe alone.
    if (!m_notifier)
        return;
    // The old handlers return before the descriptors close, so a late signal cannot write to a
    // closed or reused number.
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void ovQuitSignals::slotSignalArrived()
{
    unsigned char bytes[16];
    for (;;)
    {
        const ssize_t got = ::read(g_pipe[0], bytes, sizeof bytes);
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i)
            emit sigQuitAsked(bytes[i]);
    }
}
