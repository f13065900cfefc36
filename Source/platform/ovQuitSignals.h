#pragma once

#include <QObject>

class QSocketNotifier;

// The ways a session or a line's script asks a program to end (SIGTERM, SIGINT, SIGHUP), heard on
// the event loop of the thread that made this object: the program then ends as when its window is
// closed, its work in flight stopped and waited for and what it holds written, instead of dying in
// the middle of a write. A second such signal, while the first is still being handled, ends the
// program at once (the system's default), so one that hangs can still be stopped.
// One object per process; a second one hears nothing.
class ovQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit ovQuitSignals(QObject* parent = nullptr);
    ~ovQuitSignals() override;

    // False when the signals could not be caught (another object has them, or no pipe was made):
    // they then end the program as the system does.
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // The signal that asked, once per signal received.
    void sigQuitAsked(int signalNumber);

private:
    void slotSignalArrived();

    QSocketNotifier* m_notifier = nullptr;
};
