#include "image/ovMemoryManager.h"

#include "base/ovExecutor.h"
#include "base/ovSettings.h"
#include "platform/ovProcessMemory.h"
#include "platform/ovTrace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include <malloc.h>

namespace {
const char* const kMemoryGuardKey = "OVSETTING_MemoryGuardKB";
constexpr int kDefaultMemoryGuardKB = 1300000;

std::atomic<int> g_guardWhenUnsetKB{kDefaultMemoryGuardKB};
// The guard as the window's thread read it last (0 before it read any): what every other thread
// goes by.
std::atomic<int> g_guardReadKB{0};

// The one allowance every decode draws from.
struct Ledger
{
    std::mutex mutex;
    std::condition_variable changed;
    qint64 reserved = 0;
    int waiting = 0;
};
Ledger& ledger()
{
    static Ledger one;
    return one;
}
std::mutex g_watchLock;
std::function<void(qint64)> g_reservationWatch;

// How often a decode waiting for its turn looks whether it was given up.
constexpr std::chrono::milliseconds kGiveUpLook(50);

thread_local int t_refusals = 0;
// The explanations of the latest refusals, each with its number in t_refusals.
thread_local QList<QPair<int, QString>> t_explanations;
constexpr int kKeptExplanations = 16;

// Below this many bytes a buffer is freed where it is let go: the kernel returns it at once.
constexpr size_t kReleasedAsideFromBytes = 4u << 20;

// The buffers handed to the release thread and not yet freed.
struct PendingReleases
{
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
};
PendingReleases& pendingReleases()
{
    static PendingReleases pending;
    return pending;
}

std::shared_ptr<ovWorkPool> makeReleasePool()
{
    // One at a time: freeing is bound by the kernel, and more threads would only take cores
    // from the window. What is queued when the program ends is still freed: the memory's
    // measures wait for it.
    return ovExecutor::instance()->makePool(QStringLiteral("memory release"), 1, ovExecutor::Stage::Memory,
                                            ovWorkPool::Queued::Finish);
}

// In the unit of the guard itself, so that what a picture needs, what is left and the limit
// read as one sum. Rounded up, without overflowing for the largest claims a header can make.
QString kilobytes(qint64 bytes)
{
    return QString::number(bytes / 1024 + (bytes % 1024 ? 1 : 0));
}
} // namespace

int ovMemoryManager::processMemoryKB()
{
    {
        PendingReleases& pending = pendingReleases();
        std::unique_lock<std::mutex> lock(pending.mutex);
        pending.done.wait(lock, [&pending] { return pending.count == 0; });
    }
    const long long kb = ovProcessResidentKB();
    if (kb < 0)
    {
        qCDebug(ovTrace) << "failed GetProcessMemoryInfo";
        return 0;
    }
    return kb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(kb);
}

ovWorkPool* ovMemoryManager::releasePool()
{
    // Never destroyed: the executor ends it with the program.
    static const std::shared_ptr<ovWorkPool> pool = makeReleasePool();
    return pool.get();
}

void ovMemoryManager::releaseAside(cv::Mat& buffer)
{
    // Held elsewhere too (the grey of 8-bit pixels is the pixels): dropping the reference frees
    // nothing.
    if (buffer.empty() || buffer.total() * buffer.elemSize() < kReleasedAsideFromBytes || !buffer.u ||
        buffer.u->refcount > 1)
    {
        buffer.release();
        return;
    }
    PendingReleases& pending = pendingReleases();
    {
        std::lock_guard<std::mutex> lock(pending.mutex);
        ++pending.count;
    }
    // The job holds its own reference, taken before the caller's is dropped, and the only one
    // of this side (copies of the job hold none): the buffer is freed there, or by whoever else
    // holds the last reference.
    auto* held = new cv::Mat(buffer);
    buffer.release();
    const auto release = [held, &pending] {
        delete held;
        std::lock_guard<std::mutex> lock(pending.mutex);
        --pending.count;
        pending.done.notify_all();
    };
    // Once the program ends no thread takes it: it is freed here.
    if (!releasePool()->start(release))
        release();
}

int ovMemoryManager::guardKB()
{
    const int unset = g_guardWhenUnsetKB.load();
    // The settings are the window's: QSettings is not safe from two threads at once.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
    {
        const int read = g_guardReadKB.load();
        return read > 0 ? read : unset;
    }
    bool ok = false;
    const int value = ovSettings::instance()->value(QLatin1String(kMemoryGuardKey), unset).toInt(&ok);
    const int guard = ok && value > 0 ? value : unset;
    g_guardReadKB.store(guard);
    return guard;
}

void ovMemoryManager::setGuardWhenUnsetKB(int kb)
{
    g_guardWhenUnsetKB.store(kb > 0 ? kb : kDefaultMemoryGuardKB);
    // What the workers go by is read again: at once on the window's thread, else with its next look.
    g_guardReadKB.store(0);
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        guardKB();
}

qint64 ovMemoryManager::allowanceBytes(int residentKB)
{
    return std::max<qint64>(0, (qint64(guardKB()) - std::max(0, residentKB)) * 1024);
}

ovMemoryManager::Reservation& ovMemoryManager::Reservation::operator=(Reservation&& other) noexcept
{
    if (this != &other)
    {
        release();
        m_bytes = other.m_bytes;
        other.m_bytes = 0;
    }
    return *this;
}

void ovMemoryManager::Reservation::release()
{
    if (m_bytes == 0)
        return;
    Ledger& book = ledger();
    {
        std::lock_guard<std::mutex> lock(book.mutex);
        book.reserved -= m_bytes;
    }
    m_bytes = 0;
    book.changed.notify_all();
}

ovMemoryManager::Reserved ovMemoryManager::reserve(qint64 bytes, qint64 cap, Reservation& reservation, qint64* left,
                                                   const std::atomic<bool>* givenUp)
{
    reservation.release();
    bytes = std::max<qint64>(0, bytes);
    Ledger& book = ledger();
    const qint64 guardBytes = qint64(guardKB()) * 1024;
    for (;;)
    {
        // Measured before the books are looked at: what the others reserve meanwhile is counted
        // below, what they allocated meanwhile at worst twice.
        const qint64 residentBytes = qint64(std::max(0, processMemoryKB())) * 1024;
        std::unique_lock<std::mutex> lock(book.mutex);
        const qint64 free = std::max<qint64>(0, guardBytes - residentBytes - book.reserved);
        const qint64 available = std::min(std::max<qint64>(0, cap), free);
        if (left)
            *left = available;
        if (bytes <= available)
        {
            book.reserved += bytes;
            reservation.m_bytes = bytes;
            lock.unlock();
            std::function<void(qint64)> watch;
            {
                std::lock_guard<std::mutex> hold(g_watchLock);
                watch = g_reservationWatch;
            }
            if (watch && bytes > 0)
                watch(bytes);
            return Reserved::Yes;
        }
        // Nothing to wait for: no other decode holds memory that it gives back.
        if (bytes > cap || book.reserved == 0)
            return Reserved::TooLarge;
        if (givenUp && givenUp->load())
            return Reserved::GivenUp;
        ++book.waiting;
        const qint64 before = book.reserved;
        book.changed.wait_for(lock, kGiveUpLook,
                              [&] { return book.reserved != before || (givenUp && givenUp->load()); });
        --book.waiting;
    }
}

qint64 ovMemoryManager::reservedBytes()
{
    Ledger& book = ledger();
    std::lock_guard<std::mutex> lock(book.mutex);
    return book.reserved;
}

void ovMemoryManager::setReservationWatch(std::function<void(qint64)> watch)
{
    std::lock_guard<std::mutex> hold(g_watchLock);
    g_reservationWatch = std::move(watch);
}

int ovMemoryManager::waitingDecodes()
{
    Ledger& book = ledger();
    std::lock_guard<std::mutex> lock(book.mutex);
    return book.waiting;
}

QString ovMemoryManager::pictureRefusal(int width, int height, qint64 bytes, qint64 allowance)
{
    if (bytes <= allowance)
        return QString();
    // Removing images helps only a picture that fits below the limit at all.
    if (bytes > qint64(guardKB()) * 1024)
        return QCoreApplication::translate("ovMemoryManager",
                                           "its %1 x %2 pixels need %3 KB, more than the memory limit of %4 KB: it "
                                           "cannot be opened")
            .arg(width)
            .arg(height)
            .arg(kilobytes(bytes))
            .arg(guardKB());
    return QCoreApplication::translate("ovMemoryManager",
                                       "its %1 x %2 pixels need %3 KB, more than the %4 KB left below the memory "
                                       "limit of %5 KB: remove images first")
        .arg(width)
        .arg(height)
        .arg(kilobytes(bytes), kilobytes(std::max<qint64>(0, allowance)))
        .arg(guardKB());
}

QString ovMemoryManager::importRefusal(int residentKB)
{
    if (residentKB <= guardKB())
        return QString();
    return QCoreApplication::translate("ovMemoryManager",
                                       "ORVI uses %1 KB of memory, more than its limit of %2 KB: remove images first")
        .arg(residentKB)
        .arg(guardKB());
}

int ovMemoryManager::refusals()
{
    return t_refusals;
}

void ovMemoryManager::noteRefusal(const QString& explanation)
{
    ++t_refusals;
    if (explanation.isEmpty())
        return;
    t_explanations.append({t_refusals, explanation});
    while (t_explanations.size() > kKeptExplanations)
        t_explanations.removeFirst();
}

QStringList ovMemoryManager::explanationsSince(int count)
{
    QStringList out;
    for (const auto& e : qAsConst(t_explanations))
        if (e.first > count)
            out << e.second;
    return out;
}

void ovMemoryManager::returnLargeBlocksWhenFreed()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // glibc raises its mapping threshold to the size of every mapped block freed: after the first
    // picture is let go, blocks of its size come from the heap, whose pages stay with the process
    // when freed, and the resident size never falls back however much is released. A fixed
    // threshold keeps every block from 512 KiB up (a picture or a copy of one) in a mapping of its
    // own; smaller ones, which come and go by the thousand during an inspection, stay on the heap.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
}

void ovMemoryManager::trimFreedMemory()
{
    malloc_trim(0);
}
