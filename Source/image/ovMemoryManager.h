#pragma once

#include <QtGlobal>

// The one place that measures the program's memory and knows its guard: the image manager
// refuses imports once the process has grown past the guard, and the readers of pictures
// refuse a picture that would take it past the guard before they allocate its pixels.
class ovMemoryManager
{
public:
    // The resident set of the program's own process in whole KiB; 0 when it cannot be
    // read, so a failed query never blocks an import.
    static int processMemoryKB();

    // The resident size in KiB past which no more pictures are loaded: the setting
    // "OVSETTING_MemoryGuardKB", 1300000 when it is missing or not a positive number.
    static int guardKB();

    // Bytes a picture being read may still take before the process passes the guard, given
    // the process's resident size in KiB; never negative.
    static qint64 allowanceBytes(int residentKB);
    static qint64 allowanceBytes() { return allowanceBytes(processMemoryKB()); }
};
