/*
 * Counts and reports code that runs on the wrong thread. The header's macros compare threads and
 * call fault() on a mismatch, which counts first, then builds the text and either aborts or logs
 * it. The counter and the fatal switch are atomic because fault() runs on whichever thread
 * strayed.
 */
#include "base/ovThreadAffinity.h"

#include <QCoreApplication>
#include <QDebug>

#include <atomic>

namespace {
std::atomic<int> g_faults{0};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(NDEBUG)
constexpr bool kFatalByDefault = true;
#else
constexpr bool kFatalByDefault = false;
#endif
std::atomic<bool> g_fatal{kFatalByDefault};

QString threadName(const QThread* thread)
{
    // Null is handled before the comparison below: without an application windowThread() is null
    // too, and a missing thread would be reported as the window's.
    if (!thread)
        return QStringLiteral("none");
    if (thread == ovThreadAffinity::windowThread())
        return QStringLiteral("the window's thread");
    const QString name = thread->objectName();
    // The address in hexadecimal tells apart threads that share a name or have none.
    return QStringLiteral("%1 (0x%2)")
        .arg(name.isEmpty() ? QStringLiteral("unnamed") : name)
        .arg(quintptr(thread), 0, 16);
}
} // namespace

void ovThreadAffinity::fault(const char* what, const QThread* owner, const char* file, int line)
{
    ++g_faults;
    const QString text = QStringLiteral("Thread affinity fault: %1 at %2:%3, owner thread %4, current thread %5")
                             .arg(QString::fromUtf8(what), QString::fromUtf8(file))
                             .arg(line)
                             .arg(threadName(owner), threadName(QThread::currentThread()));
    if (g_fatal)
        qFatal("%s", qPrintable(text));
    qCritical().noquote() << text;
}

int ovThreadAffinity::faults()
{
    return g_faults;
}

void ovThreadAffinity::resetFaults()
{
    g_faults = 0;
}

void ovThreadAffinity::setFatal(bool fatal)
{
    g_fatal = fatal;
}

bool ovThreadAffinity::isFatal()
{
    return g_fatal;
}

QThread* ovThreadAffinity::windowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}
