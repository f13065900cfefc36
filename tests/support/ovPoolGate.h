// Every thread of the shared pool, where boards are aligned and their robots judged, held at a
// gate: what is given to the pool after it waits until the gate opens, however fast or slow the
// machine is, so a test sees the window while a board is judged without any timing.
#pragma once

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace ovTest {

// Every thread of the shared pool, where boards are aligned and their robots judged, held at a
// gate until release(): work given to the pool meanwhile waits in its queue.
class PoolGate
{
public:
    PoolGate() = default;
    PoolGate(const PoolGate&) = delete;
    PoolGate& operator=(const PoolGate&) = delete;
    ~PoolGate() { release(); }

    // True once every thread of the pool waits at the gate (within `timeoutMs`, a bound that only
    // ends a test that would otherwise wait for ever).
    bool hold(int timeoutMs = 180000)
    {
        holdQueued();
        return QTest::qWaitFor([this] { return m_started->available() >= m_held; }, timeoutMs);
    }
    // The gate's jobs given to the pool without waiting for them to start (from within a signal
    // of the window's thread, say): work given to the pool after this waits behind them.
    void holdQueued()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int count = pool->maxThreadCount();
        m_held += count;
        for (int i = 0; i < count; ++i)
        {
            std::shared_ptr<QSemaphore> gate = m_gate;
            std::shared_ptr<QSemaphore> started = m_started;
            pool->start([gate, started] {
                started->release();
                gate->acquire();
            });
        }
    }
    void release()
    {
        m_gate->release(m_held);
        m_started->acquire(std::min(m_started->available(), m_held));
        m_held = 0;
    }
    bool isHeld() const { return m_held > 0; }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    int m_held = 0;
};

// Jobs held at a gate on a pool of one thread (or any pool whose queue a test stops) until
// release(): what is given to the pool after them waits in its queue until the gate opens.
class QueueGate
{
public:
    QueueGate() = default;
    QueueGate(const QueueGate&) = delete;
    QueueGate& operator=(const QueueGate&) = delete;
    ~QueueGate() { release(); }

    // One more job waiting at the gate on `pool`.
    template <class Pool> void holdOn(Pool* pool)
    {
        // The job keeps the gate alive: it may start after the fixture is gone.
        std::shared_ptr<QSemaphore> gate = m_gate;
        pool->start([gate] { gate->acquire(); });
        ++m_held;
    }
    // Opens the gate for every job held.
    void release()
    {
        m_gate->release(m_held);
        m_held = 0;
    }
    bool isHeld() const { return m_held > 0; }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    int m_held = 0;
};
} // namespace ovTest
