// The thread that reads a line's boards (and looks through the files of a request's import) held
// at a gate: what is given to it after the gate waits in its queue until the gate opens, however
// fast or slow the machine is, so a test sees the window while a board is read without any timing.
#pragma once

#include "ovLogCatcher.h"
#include "ovPoolGate.h"

#include "core/ovCore_BoardJudging.h"

namespace ovTest {

class ReadGate : public QueueGate
{
public:
    // One more job waiting at the gate on the read thread.
    void hold() { holdOn(ovCore_BoardJudging::readPool()); }
};

// The window has taken the request of that number and carried it out up to its read (a request
// is logged as it is taken, and runs to its read before the event loop turns again).
inline bool requestTaken(const ovLogCatcher& log, quint16 id)
{
    return log.hasPrefix(QStringLiteral("[UDP]: Received new package...[%1]").arg(id), 0);
}

} // namespace ovTest
