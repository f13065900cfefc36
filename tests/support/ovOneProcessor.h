// Pins the process to one processor, for tests that read the resident set from /proc.
#pragma once

#include <sched.h>

namespace ovTest {
// The kernel counts a process's resident pages on each processor apart and adds a processor's
// count to the process's total only once it passes a batch of max(32, 2 x processors) pages, so
// the resident set and its peak read from /proc are short or long by up to a batch on every
// processor a thread of it ran on: tens of megabytes on a machine of many processors. With every
// thread on one processor (set before the first thread starts) a reading is off by one batch at
// most. False when the process could not be pinned.
inline bool runOnOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof one, &one) == 0;
    }
    return false;
}
} // namespace ovTest
