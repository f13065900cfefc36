/*
 * Writes a text report when the process gets a fatal signal, starts a helper program and passes
 * the signal on. The work is split in two: install() does whatever needs Qt or the heap and leaves
 * plain character arrays in one CrashState, and onFatalSignal() later reads those arrays and uses
 * raw system calls. The signal handlers are therefore set last, once paths, arguments and the
 * alternate stack are in place.
 */
#include "base/ovCrashReporter.h"

#include "base/ovSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
const int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

// Everything the handler needs, prepared outside it.
struct CrashState
{
    bool installed = false;
    // Raised by the first fatal signal and never lowered, so a fault while the report is being
    // written skips the report and goes straight to the hand-on.
    volatile sig_atomic_t handling = 0;
    struct sigaction previous[kSignalCount];
    char identifier[128] = {0};
    char reportPath[4096] = {0};
    char reporterPath[4096] = {0};
    char* reporterArgv[3] = {nullptr, nullptr, nullptr};
    void* stack = nullptr;
};

// Never deleted, so a crash during static destruction still finds it. The first call allocates,
// which is why install() makes it before any handler is set.
CrashState& state()
{
    static CrashState* s = new CrashState;
    return *s;
}

// Cuts text that is too long to size - 1 bytes and always ends it with a zero; size must be at
// least 1.
void copyText(char* target, size_t size, const QByteArray& text)
{
    const size_t n = std::min(size - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = 0;
}

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Digits come out lowest first and are then reversed: 26 in base 16 yields 'a', '1' and is written
// as 0x1a. The do loop makes zero print one digit. printf is avoided because it is not
// async-signal-safe.
void writeNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[32];
    int n = 0;
    do
    {
        const unsigned d = unsigned(value % base);
        digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value && n < 32);
    char out[34];
    int k = 0;
    if (base == 16)
    {
        out[k++] = '0';
        out[k++] = 'x';
    }
    while (n > 0)
        out[k++] = digits[--n];
    out[k] = 0;
    writeText(fd, out);
}

const char* signalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

int indexOf(int sig)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return -1;
}

// Does nothing when the program is absent or not executable. The child calls only execv and _exit,
// as little else is allowed after a fork in a threaded process; the parent does not wait for it.
void startReporter()
{
    CrashState& s = state();
    if (!s.reporterPath[0] || ::access(s.reporterPath, X_OK) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execv(s.reporterPath, s.reporterArgv);
        ::_exit(127);
    }
}

void onFatalSignal(int sig, siginfo_t* info, void* /*context*/)
{
    CrashState& s = state();
    const int index = indexOf(sig);
    if (!s.handling)
    {
        s.handling = 1;
        const int fd = ::open(s.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
        {
            writeText(fd, "ORVI crash report\nidentifier: ");
            writeText(fd, s.identifier);
            writeText(fd, "\nsignal: ");
            writeNumber(fd, (unsigned long long)sig, 10);
            writeText(fd, " ");
            writeText(fd, signalName(sig));
            writeText(fd, "\naddress: ");
            writeNumber(fd, (unsigned long long)(info ? (uintptr_t)info->si_addr : 0), 16);
            writeText(fd, "\nbacktrace:\n");
            void* frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
            // Started after the close, so the reporter finds the report fully written.
            startReporter();
        }
    }
    // Hand the signal on to the handler that was there before (the default one ends the
    // process). A fault raised by the processor repeats when the handler returns; a signal
    // sent by raise() or kill() is sent again.
    if (index >= 0)
        ::sigaction(sig, &s.previous[index], nullptr);
    else
        ::signal(sig, SIG_DFL);
    // A bad memory access has a positive si_code and repeats by itself. A signal sent with kill()
    // has code 0 and would be lost without this; it is blocked while its handler runs, so it
    // arrives on return.
    if (!info || info->si_code <= 0 || sig == SIGABRT)
        ::raise(sig);
}
} // namespace

QString ovCrashReporter::defaultDumpFolder()
{
    return ovSettings::dataDir() + QStringLiteral("/.ovdumps");
}

bool ovCrashReporter::install(const QString& dumpFolder, const QString& reporterPath)
{
    CrashState& s = state();
    QDir().mkpath(dumpFolder);
    QFile::setPermissions(dumpFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Made once per process, so a later call with another folder keeps the identifier already
    // handed out.
    if (!s.installed)
    {
        const QString identifier = QStringLiteral("ORVI-%1-%2")
                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                       .arg(QCoreApplication::applicationPid());
        copyText(s.identifier, sizeof(s.identifier), identifier.toUtf8());
    }
    copyText(s.reportPath, sizeof(s.reportPath),
             QFile::encodeName(QDir(dumpFolder).absoluteFilePath(QString::fromUtf8(s.identifier) + ".dmp")));
    copyText(s.reporterPath, sizeof(s.reporterPath), QFile::encodeName(reporterPath));
    s.reporterArgv[0] = s.reporterPath;
    s.reporterArgv[1] = s.identifier;
    s.reporterArgv[2] = nullptr;
    // Setting the handlers again would store onFatalSignal as its own predecessor, and the hand-on
    // would then never leave it.
    if (s.installed)
        return true;

    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // At least 64 KiB, so a SIGSTKSZ of 8192 gives 65536. The block is never freed, as the handler
    // may need it until the process ends. It lets the handler run even when the normal stack of
    // the installing thread has overflowed.
    const size_t stackSize = size_t(SIGSTKSZ) < 65536 ? 65536 : size_t(SIGSTKSZ);
    s.stack = ::operator new(stackSize);
    stack_t alternate;
    std::memset(&alternate, 0, sizeof(alternate));
    alternate.ss_sp = s.stack;
    alternate.ss_size = stackSize;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // No other signal is blocked during the handler, so a different fatal signal can interrupt it;
    // the handling flag covers that case.
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &s.previous[i]);
    s.installed = true;
    return true;
}

bool ovCrashReporter::isInstalled()
{
    return state().installed;
}

// Empty until install() has run.
QString ovCrashReporter::reportIdentifier()
{
    return QString::fromUtf8(state().identifier);
}

QString ovCrashReporter::reportPath()
{
    return QFile::decodeName(state().reportPath);
}
