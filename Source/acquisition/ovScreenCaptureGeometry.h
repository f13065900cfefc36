#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The region arithmetic of the screen capture overlay, in overlay pixels. A region's right and
// bottom (left + width, top + height) lie just outside it.
namespace ovScreenCaptureGeometry {
constexpr int kTolerance = 3;
constexpr int kMenuGap = 8;

enum Handle
{
    Inside = -1,
    Outside = -2,
    LeftEdge = 0,
    RightEdge = 1,
    TopEdge = 2,
    BottomEdge = 3,
    TopLeft = 4,
    BottomLeft = 5,
    TopRight = 6,
    BottomRight = 7
};

// The rectangle between a press and a release point in any drag direction.
QRect selection(const QPoint& press, const QPoint& release);
// Where the pointer lies relative to the region: well inside, well outside, or on a handle.
int handleAt(const QRect& region, const QPoint& pointer, int tolerance = kTolerance);
// The region with the grabbed edges moved to the pointer, normalised.
QRect resized(const QRect& start, int handle, const QPoint& pointer);
// The move offset limited so the region stays on an overlay of `overlay` size.
QPoint clampedOffset(const QRect& region, const QPoint& offset, const QSize& overlay);
// Top-left corner of the floating menu next to the region (shown position).
QPoint menuPosition(const QRect& region, const QSize& menu, const QSize& overlay);
// The file a chosen save name is written to: ".png" added unless the name ends with it.
QString pngFileName(const QString& chosen);
} // namespace ovScreenCaptureGeometry
