#pragma once

#include <QMainWindow>
#include <QString>

// The main window of ORVI. One instance, created on first use by the program entry.
class ovMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static ovMainWindow* instance();

public slots:
    // Shows a log-hub message in the status bar with its level's colours (levels 1, 2, 4).
    void slotShowLogInfo(QString message, int level);

    // Handles a command line handed over by the program entry or by a second start.
    // "raise" only brings the window to the front. Returns -1 when the program must end.
    int slotProcessConsoleParameters(QString parameters);

private:
    ovMainWindow();
};
