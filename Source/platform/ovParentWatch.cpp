#include "platform/ovParentWatch.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace ovParentWatch {
bool endWithParent()
{
    bool named = false;
    const qint64 expected = qEnvironmentVariableIntValue(qPrintable(variableName()), &named);
    const pid_t parent = named && expected > 1 ? pid_t(expected) : ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the request was made: the process was then handed to
    // another one and no signal will come.
    return parent > 1 && ::getppid() == parent;
}

void outliveParent()
{
    ::prctl(PR_SET_PDEATHSIG, 0);
}
} // namespace ovParentWatch
