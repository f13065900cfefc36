#pragma once

#include <QFuture>
#include <QFutureInterface>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

// A pool of worker threads made by the executor. It takes work until the program's end begins;
// from then on every start is refused (answered false, the work dropped unrun on the caller's
// thread), so that nothing new begins while the program goes. Its owner keeps it for as long as
// it gives it work; the executor ends it at quit, or its owner's destruction does.
class ovWorkPool
{
public:
    // What the program's end does with the work still queued when it comes.
    enum class Queued
    {
        Drop,   // dropped: nobody waits for it (reads, showings, checks)
        Finish, // run to its end: someone waits for it (buffers let go, settings written)
    };

    ~ovWorkPool();
    ovWorkPool(const ovWorkPool&) = delete;
    ovWorkPool& operator=(const ovWorkPool&) = delete;

    // False, the work not run, once the pool stopped taking work.
    bool start(std::function<void()> work, int priority = 0);
    // As start(), and also false when no thread is free now.
    bool tryStart(std::function<void()> work);
    // The work's result as a future; a cancelled future once the pool stopped taking work.
    template <typename Work> QFuture<std::invoke_result_t<Work>> run(Work work);
    // Called where a future of run() is taken back (after waiting for it, in its watcher's
    // finished): what its work wrote is then known to come before what the taker reads. The
    // future's own hand-back happens under Qt's locks, which ThreadSanitizer does not see into.
    template <typename Result> static void takenBack(const QFuture<Result>& future);
    // Queues `call` to `receiver`'s thread (dropped should the receiver be gone), from work: what
    // the work wrote before is then known to come before what the call reads. The queue is kept
    // under Qt's locks, which ThreadSanitizer does not see into.
    template <typename Call> static void handBack(QObject* receiver, Call call);

    void clear();
    bool waitForDone(int msecs = -1);
    int activeThreadCount() const;
    int maxThreadCount() const;
    bool isStopped() const;
    QString name() const { return m_name; }
    // Called when the program's end cancels the pool's work, on the thread that ends it: the
    // owner's flags that make the work in flight give up.
    void setCancel(std::function<void()> cancel);

private:
    friend class ovExecutor;
    ovWorkPool(const QString& name, int threads, Queued queued, QThreadPool* shared);
    void stopTaking();
    void cancel();
    void join();

    const QString m_name;
    const Queued m_queued;
    mutable QMutex m_mutex;
    bool m_stopped = false;
    // Owned unless it is Qt's global pool (which QtConcurrent also uses without naming a pool);
    // null once joined.
    QThreadPool* m_pool = nullptr;
    bool m_owned = true;
    std::function<void()> m_cancel;
};

// The one owner of every worker pool of the program. Pools are made here by name, each with its
// thread count, and all of them end at quit in one order:
//  1. every pool stops taking work, all at once (nothing new begins, whatever ends first);
//  2. each pool's queued work is dropped, unless its work is waited for (ovWorkPool::Queued), and
//     its owner's cancel is called, so that work in flight gives up where it can;
//  3. the pools are waited for in the order of their stage: work first (reads, judging,
//     showings, checks, the shared pool), then the stores' work, then the buffers let go, then
//     the settings' writer, so that what ends earlier may still hand its last write or buffer on;
//  4. every pool's threads are joined.
// A pool made after the end began refuses all work.
class ovExecutor
{
public:
    enum class Stage
    {
        Work = 0,
        Stores = 1,
        Memory = 2,
        Settings = 3,
    };

    // The program's executor. Tests make executors of their own to end them.
    static ovExecutor* instance();
    ovExecutor();
    ~ovExecutor();
    ovExecutor(const ovExecutor&) = delete;
    ovExecutor& operator=(const ovExecutor&) = delete;

    // A new pool; `threads` 0 takes one thread per core.
    std::shared_ptr<ovWorkPool> makePool(const QString& name, int threads, Stage stage,
                                         ovWorkPool::Queued queued = ovWorkPool::Queued::Drop);
    // Qt's global pool, the one QtConcurrent uses when no pool is named: the shared pool where
    // boards are aligned and their robots judged. Ended in the work stage; its queued work is
    // run, as futures wait on it. Work started through QtConcurrent::run without a pool is
    // ended with it but cannot be refused: start it through this object.
    ovWorkPool* shared();

    // Ends every pool in the order above; once only, later calls do nothing. Called on the
    // window's thread when the program ends.
    void shutdown();
    bool isShutDown() const;
    // The names of the pools ended, in the order they were waited for (the last shutdown).
    QStringList endedInOrder() const;

private:
    struct Entry
    {
        std::weak_ptr<ovWorkPool> pool;
        Stage stage;
    };
    mutable QMutex m_mutex;
    bool m_shutDown = false;
    std::vector<Entry> m_pools;
    std::shared_ptr<ovWorkPool> m_shared;
    QStringList m_ended;
};

template <typename Work> QFuture<std::invoke_result_t<Work>> ovWorkPool::run(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QFutureInterface<Result>>();
    promise->reportStarted();
    QFuture<Result> future = promise->future();
    // Work dropped unrun (refused, or cleared from the queue at quit) still ends its future, as
    // cancelled, so that nobody waits for it for ever.
    std::shared_ptr<void> ends(nullptr, [promise](void*) {
        if (!promise->isFinished())
        {
            promise->reportCanceled();
            promise->reportFinished();
        }
    });
    start([promise, ends, work = std::move(work)]() mutable {
        if (!promise->isCanceled())
        {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->reportResult(work());
        }
#if defined(__SANITIZE_THREAD__)
        // What the work wrote, before its future is seen finished (takenBack()).
        __tsan_release(&promise->mutex(0));
#endif
        promise->reportFinished();
    });
    return future;
}

template <typename Result> void ovWorkPool::takenBack(const QFuture<Result>& future)
{
#if defined(__SANITIZE_THREAD__)
    if constexpr (std::is_void_v<Result>)
    {
        // QFuture<void> keeps its interface private; it is that interface alone.
        static_assert(sizeof(QFuture<void>) == sizeof(QFutureInterfaceBase));
        __tsan_acquire(&reinterpret_cast<const QFutureInterfaceBase&>(future).mutex(0));
    }
    else
        __tsan_acquire(&future.d.mutex(0));
#else
    Q_UNUSED(future);
#endif
}

template <typename Call> void ovWorkPool::handBack(QObject* receiver, Call call)
{
#if defined(__SANITIZE_THREAD__)
    auto token = std::make_shared<char>(0);
    __tsan_release(token.get());
    QMetaObject::invokeMethod(
        receiver,
        [token, call = std::move(call)]() mutable {
            __tsan_acquire(token.get());
            call();
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
#endif
}
