#include "platform/ovProcessMemory.h"

#include <cstdio>
#include <cstring>

namespace {
// One "<key>:" line of /proc/self/status in KiB, or -1.
long long statusKB(const char* key)
{
    // Plain stdio: this is also called where Qt's file layer would be too heavy.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    const std::size_t keyLength = std::strlen(key);
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof(line), f))
    {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
        {
            if (std::sscanf(line + keyLength + 1, "%lld", &kb) != 1)
                kb = -1;
            break;
        }
    }
    std::fclose(f);
    return kb;
}
} // namespace

long long ovProcessResidentKB()
{
    return statusKB("VmRSS");
}

long long ovProcessPeakResidentKB()
{
    return statusKB("VmHWM");
}

bool ovResetPeakResident()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}
