#include "ovMainWindow.h"

#include "shell/ovLog.h"
#include "shell/ovSettings.h"
#include "shell/ovStatusBar.h"
#include "shell/ovStyles.h"

ovMainWindow* ovMainWindow::instance()
{
    static ovMainWindow* window = new ovMainWindow;
    return window;
}

ovMainWindow::ovMainWindow()
{
    ovSettings::instance();
    setStatusBar(ovStatusBar::instance());
    setStyleSheet(ovStyles::windowStyle());
    connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, &ovMainWindow::slotShowLogInfo);
    setWindowTitle(QStringLiteral("ORVI - Kardo"));
    resize(1280, 800);
}

void ovMainWindow::slotShowLogInfo(QString message, int level)
{
    ovStatusBar::instance()->showLogMessage(message, level);
}

int ovMainWindow::slotProcessConsoleParameters(QString parameters)
{
    if (parameters == QLatin1String("raise"))
    {
        showNormal();
        raise();
        activateWindow();
        return 0;
    }
    return 0;
}
