#pragma once

// Resident set of this process in KiB (the "VmRSS" line of /proc/self/status),
// or -1 when it cannot be read.
long long ovProcessResidentKB();
