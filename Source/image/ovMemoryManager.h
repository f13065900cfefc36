#pragma once

// The one place that measures the program's memory; the image manager refuses imports
// once the process has grown past its limit.
class ovMemoryManager
{
public:
    // The resident set of the program's own process in whole KiB; 0 when it cannot be
    // read, so a failed query never blocks an import.
    static int processMemoryKB();
};
