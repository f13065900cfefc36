/*
 * Builds the dock hidden on the first request, registers it and relays its sigShow as
 * sigDockVisibleChanged.
 */
#include "database/voidplot/ovPlotting.h"

#include "database/voidplot/ovDock_VoidPlotting.h"
#include "views/ovCore_DisplayFramework.h"

ovPlotting* ovPlotting::instance()
{
    static ovPlotting* single = new ovPlotting;
    return single;
}

void ovPlotting::slotSetVoidPlottingVisible(bool visible)
{
    // The guarded pointer reads null again once the dock is destroyed, so a later call builds and
    // registers a new one.
    if (!m_dock)
    {
        m_dock = new ovDock_VoidPlotting(nullptr);
        m_dock->hide();
        ovCore_DisplayFramework::instance()->registerDockPanel(m_dock, Qt::BottomDockWidgetArea);
        connect(m_dock, &ovDockBase::sigShow, this, &ovPlotting::slotSetDockVisible);
    }
    m_dock->setVisible(visible);
}

void ovPlotting::slotSetDockVisible(bool visible)
{
    emit sigDockVisibleChanged(m_dock, visible);
}

ovDock_VoidPlotting* ovPlotting::dock() const
{
    return m_dock;
}
