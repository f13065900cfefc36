#include "base/ovStoreFaults.h"

ovStoreFaults* ovStoreFaults::instance()
{
    // Lives until the process ends, as the stores that report to it.
    static ovStoreFaults* faults = new ovStoreFaults;
    return faults;
}

void ovStoreFaults::set(const QString& key, const QString& text)
{
    ovStoreFaults* self = instance();
    if (self->m_faults.value(key) == text)
        return;
    if (text.isEmpty())
        self->m_faults.remove(key);
    else
        self->m_faults.insert(key, text);
    emit self->sigStoreFaultsChanged(self->m_faults.values());
}

QStringList ovStoreFaults::current()
{
    return instance()->m_faults.values();
}
