#pragma once

#include <QList>
#include <QRect>

// The frames of the desktop's visible top-level windows in global screen coordinates, topmost
// first, for the screen capture's click-on-a-window selection. Read from the window manager's
// stacking list on X11; empty elsewhere (Wayland, offscreen), where a region is dragged.
namespace ovWindowList {
QList<QRect> visibleWindows();
}
