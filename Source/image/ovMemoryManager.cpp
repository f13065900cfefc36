#include "image/ovMemoryManager.h"

#include "platform/ovProcessMemory.h"
#include "base/ovSettings.h"
#include "platform/ovTrace.h"

#include <QDebug>

#include <algorithm>
#include <limits>

namespace
{
const char* const kMemoryGuardKey = "OVSETTING_MemoryGuardKB";
constexpr int kDefaultMemoryGuardKB = 1300000;
} // namespace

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

int ovMemoryManager::guardKB()
{
    bool ok = false;
    const int value = ovSettings::instance()->value(QLatin1String(kMemoryGuardKey), kDefaultMemoryGuardKB).toInt(&ok);
    return ok && value > 0 ? value : kDefaultMemoryGuardKB;
}

qint64 ovMemoryManager::allowanceBytes(int residentKB)
{
    return std::max<qint64>(0, (qint64(guardKB()) - std::max(0, residentKB)) * 1024);
}
