// Every thread of the shared pool, where boards are aligned and their robots judged, held at a
// gate: what is given to the pool after it waits until the gate opens, however fast or slow the
// machine is, so a test sees the window while a board is judged without any timing.
#pragma once

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace ovTest {

// Holds every thread of the shared pool until release() (or the end of the fixture).
class PoolGate
{
public:
    bool hold(int timeoutMs = 180000)
    {
        queue();
        return QTest::qWaitFor([this] { return m_started->available() == m_count; }, timeoutMs);
    }
    // The holding jobs queued without waiting for them to start: they take the threads as these
    // come free, before anything given to the pool after them.
    void queue()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int count = pool->maxThreadCount();
        for (int i = 0; i < count; ++i)
        {
            std::shared_ptr<QSemaphore> gate = m_gate;
            std::shared_ptr<QSemaphore> started = m_started;
            pool->start([gate, started] {
                started->release();
                gate->acquire();
            });
        }
        m_count += count;
    }
    void release()
    {
        m_gate->release(m_count);
        m_count = 0;
    }
    ~PoolGate() { release(); }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    int m_count = 0;
};
} // namespace ovTest
