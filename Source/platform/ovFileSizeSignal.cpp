/*
 * Sets SIGXFSZ to be ignored for the whole process through sigaction().
 */
#include "platform/ovFileSizeSignal.h"

#include <csignal>

void ovIgnoreFileSizeSignal()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}
