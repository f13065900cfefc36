#pragma once

#include <QObject>
#include <QString>

// The process-wide log hub. Any code reports a message with a level; the hub broadcasts
// it to whoever listens (the main window's status bar, the display framework's log panel).
// Levels used across the system: 1 confirmations, 2 refusals and errors, 3 pointer
// positions inside a tool, 4 capture results; 0 is for the log panel only.
class ovLog : public QObject
{
    Q_OBJECT
public:
    static ovLog* instance();

    // Emits sigShowLogInfo(message, level); always returns 0.
    int showLogInfo(const QString& message, int level);

    // Shorthand for ovLog::instance()->showLogInfo(message, level).
    static void log(const QString& message, int level) { instance()->showLogInfo(message, level); }

signals:
    void sigShowLogInfo(QString message, int level);
    void sigShowPopInfo(QString text);

private:
    ovLog() = default;
};
