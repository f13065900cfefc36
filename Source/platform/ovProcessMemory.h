#pragma once

// Resident set of this process in KiB (the "VmRSS" line of /proc/self/status),
// or -1 when it cannot be read.
long long ovProcessResidentKB();

// The highest resident set since the start or the last ovResetPeakResident(), in KiB (the
// "VmHWM" line), or -1 when it cannot be read.
long long ovProcessPeakResidentKB();

// Starts the peak afresh at the current resident set; false where the system does not allow it.
bool ovResetPeakResident();
