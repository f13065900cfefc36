// The main window of a benchmark that drives the workstation through its window: made once for
// the whole run, sized as on a line's screen, its docks shown and every question it asks answered
// "OK", so that no dialog stops a run.
#pragma once

#include "shell/ovMainWindow.h"

#include <QMessageBox>
#include <QTest>

inline ovMainWindow* benchShownWindow()
{
    static ovMainWindow* shown = [] {
        ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
        ovMainWindow* made = ovMainWindow::instance();
        made->resize(1600, 900);
        made->showDockWidgets();
        made->show();
        if (!QTest::qWaitForWindowExposed(made))
            qWarning("the main window was not shown");
        return made;
    }();
    return shown;
}
