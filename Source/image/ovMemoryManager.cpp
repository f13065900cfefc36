#include "image/ovMemoryManager.h"

#include "platform/ovProcessMemory.h"
#include "platform/ovTrace.h"

#include <QDebug>

#include <limits>

int ovMemoryManager::processMemoryKB()
{
    const long long kb = ovProcessResidentKB();
    if (kb < 0)
    {
        qCDebug(ovTrace) << "failed GetProcessMemoryInfo";
        return 0;
    }
    return kb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(kb);
}
