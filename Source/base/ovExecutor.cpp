#include "base/ovExecutor.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>

namespace {
// Holds a pool's or the executor's lock. Qt's mutex takes a contended lock inside QtCore, which
// ThreadSanitizer does not see into: the lock is also told to it here, so that what one holder
// wrote is known to come before what the next one reads.
class Locked
{
public:
    explicit Locked(QMutex& mutex) : m_locker(&mutex), m_mutex(&mutex) { acquired(); }
    ~Locked() { released(); }
    void unlock()
    {
        released();
        m_locker.unlock();
    }

private:
    void acquired()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(m_mutex);
#endif
        m_held = true;
    }
    void released()
    {
        if (!m_held)
            return;
        m_held = false;
#if defined(__SANITIZE_THREAD__)
        __tsan_release(m_mutex);
#endif
    }
    QMutexLocker m_locker;
    QMutex* m_mutex;
    bool m_held = false;
};

// Work handed to a pool is queued and taken under Qt's own locks, inside a library that
// ThreadSanitizer does not see into: the hand-over is told to it here, so that what the giver
// wrote before starting the work is known to come before what the work reads.
std::function<void()> handedOver(std::function<void()> work)
{
#if defined(__SANITIZE_THREAD__)
    auto token = std::make_shared<char>(0);
    std::function<void()> handed = [token, work = std::move(work)] {
        __tsan_acquire(token.get());
        work();
    };
    // Once the work is wholly in place.
    __tsan_release(token.get());
    return handed;
#else
    return work;
#endif
}
} // namespace

ovWorkPool::ovWorkPool(const QString& name, int threads, Queued queued, QThreadPool* shared)
    : m_name(name), m_queued(queued)
{
    if (shared)
    {
        m_pool = shared;
        m_owned = false;
        return;
    }
    m_pool = new QThreadPool;
    m_pool->setObjectName(name);
    if (threads > 0)
        m_pool->setMaxThreadCount(threads);
}

ovWorkPool::~ovWorkPool()
{
    // The owner goes: its queued work with it, the work in flight waited for.
    QThreadPool* pool = nullptr;
    {
        Locked lock(m_mutex);
        m_stopped = true;
        pool = m_pool;
        m_pool = nullptr;
    }
    if (pool && m_owned)
    {
        if (m_queued == Queued::Drop)
            pool->clear();
        delete pool;
    }
}

bool ovWorkPool::start(std::function<void()> work, int priority)
{
    Locked lock(m_mutex);
    if (m_stopped || !m_pool)
    {
        lock.unlock();
        // Dropped here, outside the lock: what it held may start other work as it goes.
        work = nullptr;
        return false;
    }
    m_pool->start(handedOver(std::move(work)), priority);
    return true;
}

bool ovWorkPool::tryStart(std::function<void()> work)
{
    Locked lock(m_mutex);
    if (m_stopped || !m_pool || !m_pool->tryStart(handedOver(std::move(work))))
    {
        lock.unlock();
        work = nullptr;
        return false;
    }
    return true;
}

void ovWorkPool::clear()
{
    Locked lock(m_mutex);
    if (m_pool)
        m_pool->clear();
}

bool ovWorkPool::waitForDone(int msecs)
{
    QThreadPool* pool = nullptr;
    {
        Locked lock(m_mutex);
        pool = m_pool;
    }
    // Joined pools have nothing left to wait for; the wait itself holds no lock, so work that
    // ends may still give this pool more.
    return !pool || pool->waitForDone(msecs);
}

int ovWorkPool::activeThreadCount() const
{
    Locked lock(m_mutex);
    return m_pool ? m_pool->activeThreadCount() : 0;
}

int ovWorkPool::maxThreadCount() const
{
    Locked lock(m_mutex);
    return m_pool ? m_pool->maxThreadCount() : 0;
}

bool ovWorkPool::isStopped() const
{
    Locked lock(m_mutex);
    return m_stopped;
}

void ovWorkPool::setCancel(std::function<void()> cancel)
{
    Locked lock(m_mutex);
    m_cancel = std::move(cancel);
}

void ovWorkPool::stopTaking()
{
    Locked lock(m_mutex);
    m_stopped = true;
}

void ovWorkPool::cancel()
{
    std::function<void()> cancel;
    {
        Locked lock(m_mutex);
        if (m_pool && m_queued == Queued::Drop)
            m_pool->clear();
        cancel = m_cancel;
    }
    if (cancel)
        cancel();
}

void ovWorkPool::join()
{
    QThreadPool* pool = nullptr;
    {
        Locked lock(m_mutex);
        pool = m_pool;
        if (m_owned)
            m_pool = nullptr;
    }
    if (!pool)
        return;
    pool->waitForDone();
    // Deleting the pool joins its threads; Qt's global pool joins its own as the program ends.
    if (m_owned)
        delete pool;
}

ovExecutor::ovExecutor() = default;

ovExecutor::~ovExecutor()
{
    shutdown();
}

ovExecutor* ovExecutor::instance()
{
    // Never destroyed: pools made by objects that live until the process ends stay valid.
    static ovExecutor* executor = [] {
        auto* made = new ovExecutor;
        // Ended at the latest as the application object goes (its destructor's first step), before
        // anything a worker may still use is destroyed: a settings write or a thumbnail in flight
        // then ends while Qt and the program's statics still stand. The window ends it earlier, at
        // its close; a second call does nothing.
        qAddPostRoutine([] { ovExecutor::instance()->shutdown(); });
        return made;
    }();
    return executor;
}

std::shared_ptr<ovWorkPool> ovExecutor::makePool(const QString& name, int threads, Stage stage,
                                                 ovWorkPool::Queued queued)
{
    std::shared_ptr<ovWorkPool> pool(new ovWorkPool(name, threads, queued, nullptr));
    Locked lock(m_mutex);
    if (m_shutDown)
    {
        pool->stopTaking();
        return pool;
    }
    // Pools of owners that are gone are forgotten as new ones come.
    m_pools.erase(std::remove_if(m_pools.begin(), m_pools.end(), [](const Entry& e) { return e.pool.expired(); }),
                  m_pools.end());
    m_pools.push_back({pool, stage});
    return pool;
}

ovWorkPool* ovExecutor::shared()
{
    Locked lock(m_mutex);
    if (!m_shared)
    {
        // Its queued work runs to its end: futures of QtConcurrent and of the judging wait on it.
        m_shared.reset(
            new ovWorkPool(QStringLiteral("shared"), 0, ovWorkPool::Queued::Finish, QThreadPool::globalInstance()));
        if (m_shutDown)
            m_shared->stopTaking();
        else
            m_pools.push_back({m_shared, Stage::Work});
    }
    return m_shared.get();
}

void ovExecutor::shutdown()
{
    std::vector<std::pair<std::shared_ptr<ovWorkPool>, Stage>> pools;
    {
        Locked lock(m_mutex);
        if (m_shutDown)
            return;
        m_shutDown = true;
        for (const Entry& entry : m_pools)
            if (std::shared_ptr<ovWorkPool> pool = entry.pool.lock())
                pools.emplace_back(pool, entry.stage);
        m_pools.clear();
        m_ended.clear();
    }
    for (auto& entry : pools)
        entry.first->stopTaking();
    for (auto& entry : pools)
        entry.first->cancel();
    std::stable_sort(pools.begin(), pools.end(),
                     [](const auto& a, const auto& b) { return int(a.second) < int(b.second); });
    for (auto& entry : pools)
    {
        entry.first->join();
        Locked lock(m_mutex);
        m_ended << entry.first->name();
    }
}

bool ovExecutor::isShutDown() const
{
    Locked lock(m_mutex);
    return m_shutDown;
}

QStringList ovExecutor::endedInOrder() const
{
    Locked lock(m_mutex);
    return m_ended;
}
