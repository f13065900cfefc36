// The memory guard of a test. A test that is not about memory runs under a guard that cannot bite
// (set for every test of the layers that read pictures, before main), so that its answers never
// depend on what the process happens to hold (a sanitizer keeps freed memory for long); a test
// about memory sets the guard it means.
#pragma once

#include "base/ovSettings.h"
#include "image/ovMemoryManager.h"

#include <QString>
#include <QVariant>

namespace ovTest {
// Far above any picture a test reads, and still a figure the settings can hold.
constexpr int kGuardThatCannotBiteKB = 1 << 30;
// The guard ORVI goes by when its settings name none.
constexpr int kShippedGuardKB = 1300000;

// For a test about memory: the guard as shipped wherever the settings name none.
inline void guardAsShipped()
{
    ovMemoryManager::setGuardWhenUnsetKB(kShippedGuardKB);
}

// The guard set in the settings, as a user sets it, for as long as this lives; what was there
// before is put back.
class MemoryGuard
{
public:
    explicit MemoryGuard(int kb)
    {
        ovSettings* settings = ovSettings::instance();
        m_before = settings->value(QString::fromLatin1(kKey));
        settings->setValue(QString::fromLatin1(kKey), kb);
        // Read on the window's thread, which hands the figure to the workers.
        ovMemoryManager::guardKB();
    }
    ~MemoryGuard()
    {
        ovSettings* settings = ovSettings::instance();
        if (m_before.isValid())
            settings->setValue(QString::fromLatin1(kKey), m_before);
        else
            settings->remove(QString::fromLatin1(kKey));
        ovMemoryManager::guardKB();
    }
    MemoryGuard(const MemoryGuard&) = delete;
    MemoryGuard& operator=(const MemoryGuard&) = delete;

private:
    static constexpr const char* kKey = "OVSETTING_MemoryGuardKB";
    QVariant m_before;
};
} // namespace ovTest
