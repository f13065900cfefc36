// The window's hold, as a benchmark measures it: how long the window's event loop was kept from
// turning while some work ran. Shared by every benchmark of a hold (BM_WindowHold_... and the
// line's judging), so that all report the same figure.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// How long the window's event loop is held while some work runs: a timer ticking every 2 ms
// notes the longest gap between its ticks from begin() until the work is done. Made with the
// benchmark's timing paused; begin() resumes it.
class HeldClock
{
public:
    explicit HeldClock(benchmark::State& state) : m_state(state)
    {
        m_tick.setInterval(2);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            if (!m_begun)
            {
                if (beforeBegin)
                    beforeBegin();
                return;
            }
            note();
        });
        m_tick.start();
    }
    // Run at each tick until begin() is called (by it, or by the case itself).
    std::function<void()> beforeBegin;

    void begin()
    {
        m_begun = true;
        m_state.ResumeTiming();
        m_clock.start();
    }
    bool begun() const { return m_begun; }
    // The longest stretch noted since the last call (or since begin()), in ms.
    qint64 takeLongestSinceMark()
    {
        note();
        const qint64 longest = m_sinceMark;
        m_sinceMark = 0;
        return longest;
    }
    // The median stretch between two turns of the event loop since begin(), in ms.
    double median() const
    {
        if (m_gaps.empty())
            return 0.0;
        std::vector<qint64> gaps = m_gaps;
        const auto middle = gaps.begin() + gaps.size() / 2;
        std::nth_element(gaps.begin(), middle, gaps.end());
        return double(*middle);
    }
    // Turns the event loop until `done` holds; the longest stretch it was held, in ms.
    double until(const std::function<bool()>& done)
    {
        while (!done())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        note();
        m_tick.stop();
        return double(m_longest);
    }

private:
    void note()
    {
        const qint64 now = m_clock.elapsed();
        if (m_begun)
            m_gaps.push_back(now - m_last);
        m_longest = std::max(m_longest, now - m_last);
        m_sinceMark = std::max(m_sinceMark, now - m_last);
        m_last = now;
    }

    benchmark::State& m_state;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_sinceMark = 0;
    std::vector<qint64> m_gaps;
    bool m_begun = false;
};
