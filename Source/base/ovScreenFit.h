#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps a top-level window, its frame (title bar and borders) included, on the room its screen
// has for windows (the available geometry: less panels and docks of the desktop).

// The client geometry for a window now at `geometry` with `frame` margins: no larger than the
// room leaves (never below `minimum`) and moved so that the frame lies inside the room; where even
// the minimum does not fit, its top-left corner stays in the room (the title bar can be reached).
QRect ovFitIntoRoom(const QRect& geometry, const QMargins& frame, const QRect& room, const QSize& minimum);

// Fits a top-level window into its screen's available geometry. Before the window manager has
// framed it, a title bar and borders of a usual size are reckoned with.
void ovFitWindowIntoScreen(QWidget* window);
