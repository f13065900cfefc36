#pragma once

#include <QObject>
#include <QThread>

// Objects of the window's thread (pictures, template holds, a line's request) are made and
// destroyed on that thread only: a worker that lets one go last destroys it beside the window
// that still reads it. The checks below say so where it matters; each costs one comparison of
// thread pointers. A fault is fatal in debug and sanitizer builds (the tests' builds), so that it
// cannot pass unseen; a release build logs it and goes on.
namespace ovThreadAffinity {
// A fault found: logged as critical with what, where and on which threads; fatal in debug and
// sanitizer builds unless a test turned that off to count faults instead.
void fault(const char* what, const QThread* owner, const char* file, int line);
// How many faults were found since the program started (or the count was reset).
int faults();
void resetFaults();
void setFatal(bool fatal);
bool isFatal();
// The window's thread: the application's; none (nothing checked) while no application exists, as a
// tool or test without one has no window to share a thread with.
QThread* windowThread();
inline bool onThread(const QThread* owner)
{
    return !owner || QThread::currentThread() == owner;
}
} // namespace ovThreadAffinity

// The object is used on the thread it belongs to; `what` names the use in the fault.
#define ovAssertOwnerThread(obj, what)                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        const QObject* ovOwned_ = (obj);                                                                               \
        if (ovOwned_ && !ovThreadAffinity::onThread(ovOwned_->thread()))                                               \
            ovThreadAffinity::fault(what, ovOwned_->thread(), __FILE__, __LINE__);                                     \
    } while (false)
// The code runs on the window's thread.
#define ovAssertWindowThread(what)                                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        QThread* ovWindow_ = ovThreadAffinity::windowThread();                                                         \
        if (!ovThreadAffinity::onThread(ovWindow_))                                                                    \
            ovThreadAffinity::fault(what, ovWindow_, __FILE__, __LINE__);                                              \
    } while (false)
