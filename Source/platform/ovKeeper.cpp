/*
 * Keeps one shared timer for all registered stores. Stores register callbacks through add, wake
 * starts the ticking, and each tick runs retryNow, which stops the timer after a pass that found
 * nothing still waiting.
 */
#include "platform/ovKeeper.h"

#include <QTimer>

ovKeeper* ovKeeper::instance()
{
    // Needed by every store until the process ends.
    static ovKeeper* keeper = new ovKeeper();
    return keeper;
}

ovKeeper::ovKeeper()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kRetryMs);
    connect(m_timer, &QTimer::timeout, this, &ovKeeper::retryNow);
}

void ovKeeper::add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry)
{
    add(owner, std::move(hasWaiting), std::move(retry), nullptr);
}

void ovKeeper::add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry,
                   std::function<bool()> unkept)
{
    m_stores.append(Store{owner, std::move(hasWaiting), std::move(retry), std::move(unkept)});
}

void ovKeeper::wake()
{
    // Starting a running timer would restart its interval, so frequent wakes could put the retry
    // off again and again.
    if (!m_timer->isActive())
        m_timer->start();
}

bool ovKeeper::isRunning() const
{
    return m_timer->isActive();
}

bool ovKeeper::holdsUnkept() const
{
    for (const Store& s : m_stores)
        if (s.owner && s.unkept && s.unkept())
            return true;
    return false;
}

void ovKeeper::retryNow()
{
    if (m_retrying)
        return;
    m_retrying = true;
    bool waiting = false;
    // A copy: a retry may make or end a store.
    const QList<Store> stores = m_stores;
    for (const Store& s : stores)
    {
        // The owner is checked first: once it is gone, its callbacks may reach into a destroyed
        // store.
        if (!s.owner || !s.hasWaiting())
            continue;
        s.retry();
        // Asked again after the retry, which may have written everything or ended the owner.
        waiting = waiting || (s.owner && s.hasWaiting());
    }
    // Backwards, so a removal does not shift entries still to be checked.
    for (int i = m_stores.size() - 1; i >= 0; --i)
        if (!m_stores.at(i).owner)
            m_stores.removeAt(i);
    m_retrying = false;
    if (!waiting)
        m_timer->stop();
}
