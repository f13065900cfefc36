#pragma once

#include "base/ovLog.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>

// Records every line the log hub sends while it lives, for tests that check what was reported.
struct ovLogCatcher
{
    QStringList texts;
    QList<int> levels;
    QMetaObject::Connection connection;

    ovLogCatcher()
    {
        connection = QObject::connect(ovLog::instance(), &ovLog::sigShowLogInfo, [this](QString text, int level) {
            texts << text;
            levels << level;
        });
    }
    ~ovLogCatcher() { QObject::disconnect(connection); }
    ovLogCatcher(const ovLogCatcher&) = delete;
    ovLogCatcher& operator=(const ovLogCatcher&) = delete;

    // A line with exactly this text at this level.
    bool has(const QString& text, int level) const
    {
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i] == text && levels[i] == level)
                return true;
        return false;
    }
    // A line starting with this text at this level.
    bool hasPrefix(const QString& prefix, int level) const
    {
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(prefix) && levels[i] == level)
                return true;
        return false;
    }
};
