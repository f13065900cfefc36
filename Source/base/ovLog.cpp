#include "base/ovLog.h"

ovLog* ovLog::instance()
{
    // Lives until the process ends; never deleted so late emitters stay safe.
    static ovLog* hub = new ovLog;
    return hub;
}

int ovLog::showLogInfo(const QString& message, int level)
{
    emit sigShowLogInfo(message, level);
    return 0;
}
