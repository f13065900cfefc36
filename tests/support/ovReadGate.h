// The thread that reads a line's boards (and looks through the files of a request's import) held
// at a gate: what is given to it after the gate waits in its queue until the gate opens, however
// fast or slow the machine is, so a test sees the window while a board is read without any timing.
#pragma once

#include "ovLogCatcher.h"

#include "core/ovCore_BoardJudging.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace ovTest {

class ReadGate
{
public:
    ReadGate() = default;
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;
    ~ReadGate() { release(); }

    // One more job waiting at the gate on the read thread.
    void hold()
    {
        // The job keeps the gate alive: it may start after the fixture is gone.
        std::shared_ptr<QSemaphore> gate = m_gate;
        ovCore_BoardJudging::readPool()->start([gate] { gate->acquire(); });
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

// The window has taken the request of that number and carried it out up to its read (a request
// is logged as it is taken, and runs to its read before the event loop turns again).
inline bool requestTaken(const ovLogCatcher& log, quint16 id)
{
    return log.hasPrefix(QStringLiteral("[UDP]: Received new package...[%1]").arg(id), 0);
}

} // namespace ovTest
