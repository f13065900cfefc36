#pragma once

#include <QObject>
#include <QPointer>

class ovDockBase;
class ovDock_VoidPlotting;

// Owner of the void statistics dock: creates it on first use, registers it in the bottom dock
// area and reports when the user shows or closes it.
class ovPlotting : public QObject
{
    Q_OBJECT
public:
    static ovPlotting* instance();
    // Null until first asked for (or after the main window that holds it was destroyed).
    ovDock_VoidPlotting* dock() const;

signals:
    void sigDockVisibleChanged(ovDockBase* dock, bool visible);

public slots:
    void slotSetVoidPlottingVisible(bool visible);
    void slotSetDockVisible(bool visible);

private:
    ovPlotting() = default;
    // The main window takes the dock as its child once registered, so the pointer is guarded.
    QPointer<ovDock_VoidPlotting> m_dock;
};
