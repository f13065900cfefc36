#include "image/ovMemoryManager.h"

#include "base/ovExecutor.h"
#include "base/ovSettings.h"
#include "platform/ovProcessMemory.h"
#include "platform/ovTrace.h"

#include <QCoreApplication>
#include <QDebug>

#include <opencv2/core.hpp>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

#include <malloc.h>

namespace {
const char* const kMemoryGuardKey = "OVSETTING_MemoryGuardKB";
constexpr int kDefaultMemoryGuardKB = 1300000;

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
    bool ok = false;
    const int value = ovSettings::instance()->value(QLatin1String(kMemoryGuardKey), kDefaultMemoryGuardKB).toInt(&ok);
    return ok && value > 0 ? value : kDefaultMemoryGuardKB;
}

qint64 ovMemoryManager::allowanceBytes(int residentKB)
{
    return std::max<qint64>(0, (qint64(guardKB()) - std::max(0, residentKB)) * 1024);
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
