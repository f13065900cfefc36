/*
 * Keeps at most one fault per store key in a sorted map held by a single shared object. Setting
 * and clearing emit the change signal only when an entry was really altered; faults() and
 * current() read the map back.
 */
#include "base/ovStoreFaults.h"

ovStoreFaults* ovStoreFaults::instance()
{
    // Lives until the process ends, as the stores that report to it.
    static ovStoreFaults* faults = new ovStoreFaults;
    return faults;
}

void ovStoreFaults::set(const QString& key, const ovStoreFault& fault)
{
    ovStoreFaults* self = instance();
    // The zero characters keep the parts apart, so "ab" with "c" does not compare equal to "a"
    // with "bc". The texts are made now, so the same fault set again after a language change
    // counts as changed.
    const QString shown = (fault.notice ? fault.notice() : QString()) + QChar(0) +
                          (fault.cause ? fault.cause() : QString()) + QChar(0) + fault.detail;
    const auto found = self->m_faults.constFind(key);
    if (found != self->m_faults.constEnd() && found->shown == shown)
        return;
    self->m_faults.insert(key, {fault, shown});
    emit self->sigStoreFaultsChanged();
}

void ovStoreFaults::clear(const QString& key)
{
    ovStoreFaults* self = instance();
    if (self->m_faults.remove(key) > 0)
        emit self->sigStoreFaultsChanged();
}

void ovStoreFaults::set(const QString& key, const QString& text)
{
    if (text.isEmpty())
        clear(key);
    else
        set(key, ovStoreFault{[text] { return text; }, {}, QString()});
}

QList<ovStoreFault> ovStoreFaults::faults()
{
    QList<ovStoreFault> all;
    for (const Entry& entry : qAsConst(instance()->m_faults))
        all << entry.fault;
    return all;
}

QStringList ovStoreFaults::current()
{
    QStringList notices;
    for (const Entry& entry : qAsConst(instance()->m_faults))
        notices << (entry.fault.notice ? entry.fault.notice() : QString());
    return notices;
}
