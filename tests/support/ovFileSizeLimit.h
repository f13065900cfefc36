// A limit on the size of the files this process may write, for tests of failed writes (a full
// disk): files larger than `bytes` cannot be written while it lives, whoever runs the test (also
// the administrator); a write past it fails instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

struct FileSizeLimit
{
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};
