#include "platform/ovProcessMemory.h"

#include <cstdio>
#include <cstring>

long long ovProcessResidentKB()
{
    // Plain stdio: this is also called where Qt's file layer would be too heavy.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long long kb = -1;
    while (std::fgets(line, sizeof(line), f))
    {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
        {
            if (std::sscanf(line + 6, "%lld", &kb) != 1)
                kb = -1;
            break;
        }
    }
    std::fclose(f);
    return kb;
}
