#include "base/ovScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
int fitSpan(int start, int length, int before, int after, int roomStart, int roomLength)
{
    // The frame's far edge first, then its near edge: a frame longer than the room keeps its
    // start (the title bar) inside.
    start = std::min(start, roomStart + roomLength - after - length);
    return std::max(start, roomStart + before);
}
} // namespace

QRect ovFitIntoRoom(const QRect& geometry, const QMargins& frame, const QRect& room, const QSize& minimum)
{
    const int width =
        std::max(minimum.width(), std::min(geometry.width(), room.width() - frame.left() - frame.right()));
    const int height =
        std::max(minimum.height(), std::min(geometry.height(), room.height() - frame.top() - frame.bottom()));
    const int x = fitSpan(geometry.x(), width, frame.left(), frame.right(), room.x(), room.width());
    const int y = fitSpan(geometry.y(), height, frame.top(), frame.bottom(), room.y(), room.height());
    return QRect(x, y, width, height);
}

void ovFitWindowIntoScreen(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (frame.isNull())
    {
        // Not framed yet (or never, on a platform without a window manager): room for a title bar
        // and borders as window managers usually draw them.
        const int border = 4;
        const int title = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 24) + border;
        frame = QMargins(border, title, border, border);
    }
    const QRect fitted = ovFitIntoRoom(inner, frame, screen->availableGeometry(),
                                       window->minimumSizeHint().expandedTo(window->minimumSize()));
    if (fitted.size() != inner.size())
        window->resize(fitted.size());
    // A move places the frame's corner.
    const QPoint corner = fitted.topLeft() - QPoint(frame.left(), frame.top());
    if (corner != outer.topLeft())
        window->move(corner);
}
