/*
 * Turns pointer positions into rectangles and offsets for the capture overlay, using only the
 * arguments and no stored state. A drag first becomes a region, later pointer positions are
 * classified against it, and the resulting handle code tells the resize which sides to move. Right
 * and bottom are computed as left + width and top + height, because QRect::right() and bottom()
 * give one less.
 */
#include "acquisition/ovScreenCaptureGeometry.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace ovScreenCaptureGeometry {
// A press at (50,40) released at (20,90) gives x 20, y 40, width 30, height 50. A click without
// movement gives an empty rectangle.
QRect selection(const QPoint& press, const QPoint& release)
{
    return QRect(std::min(press.x(), release.x()), std::min(press.y(), release.y()), std::abs(release.x() - press.x()),
                 std::abs(release.y() - press.y()));
}

// With tolerance 3 and a region from x 10 to 110, x 13 to 107 can be inside, below 8 or above 112
// is outside, and 8 to 12 or 108 to 112 is an edge band.
int handleAt(const QRect& region, const QPoint& p, int tolerance)
{
    const int left = region.x();
    const int top = region.y();
    const int right = region.x() + region.width();
    const int bottom = region.y() + region.height();
    if (p.x() >= left + tolerance && p.x() <= right - tolerance && p.y() >= top + tolerance &&
        p.y() <= bottom - tolerance)
        return Inside;
    if (p.x() < left - (tolerance - 1) || p.x() > right + (tolerance - 1) || p.y() < top - (tolerance - 1) ||
        p.y() > bottom + (tolerance - 1))
        return Outside;
    const bool nearLeft = std::abs(p.x() - left) < tolerance;
    const bool nearRight = std::abs(p.x() - right) < tolerance;
    const bool nearTop = std::abs(p.y() - top) < tolerance;
    const bool nearBottom = std::abs(p.y() - bottom) < tolerance;
    // Corners go before edges, since a corner point is near two sides. In a tiny region several
    // corners can match and the first test wins.
    if (nearLeft && nearTop)
        return TopLeft;
    if (nearRight && nearBottom)
        return BottomRight;
    if (nearRight && nearTop)
        return TopRight;
    if (nearLeft && nearBottom)
        return BottomLeft;
    if (nearLeft)
        return LeftEdge;
    if (nearRight)
        return RightEdge;
    if (nearTop)
        return TopEdge;
    return BottomEdge;
}

// Dragging the right edge of a region from x 10 to 110 over to x 4 gives x 4, width 6.
QRect resized(const QRect& start, int handle, const QPoint& p)
{
    int left = start.x();
    int top = start.y();
    int right = start.x() + start.width();
    int bottom = start.y() + start.height();
    if (handle == LeftEdge || handle == TopLeft || handle == BottomLeft)
        left = p.x();
    if (handle == RightEdge || handle == TopRight || handle == BottomRight)
        right = p.x();
    if (handle == TopEdge || handle == TopLeft || handle == TopRight)
        top = p.y();
    if (handle == BottomEdge || handle == BottomLeft || handle == BottomRight)
        bottom = p.y();
    return QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

QPoint clampedOffset(const QRect& region, const QPoint& offset, const QSize& overlay)
{
    const int right = region.x() + region.width();
    const int bottom = region.y() + region.height();
    int dx = offset.x();
    int dy = offset.y();
    // On an 800 pixel wide overlay, a region from 700 to 750 may move by -700 to +49.
    dx = std::max(dx, -region.x());
    dx = std::min(dx, overlay.width() - 1 - right);
    dy = std::max(dy, -region.y());
    dy = std::min(dy, overlay.height() - 1 - bottom);
    return QPoint(dx, dy);
}

QPoint menuPosition(const QRect& region, const QSize& menu, const QSize& overlay)
{
    const int x = std::max(0, region.x() + region.width() - menu.width());
    const int bottom = region.y() + region.height();
    // Below the region is preferred, then above, else the overlay's top. With overlay height 600
    // and menu height 28, a bottom at 500 gives y 508.
    int y = 0;
    if (bottom + menu.height() + kMenuGap < overlay.height())
        y = bottom + kMenuGap;
    else if (region.y() - (menu.height() + kMenuGap) > 0)
        y = region.y() - (menu.height() + kMenuGap);
    return QPoint(x, y);
}

// "shot.PNG" stays as it is, while "shot.v2" becomes "shot.v2.png".
QString pngFileName(const QString& chosen)
{
    if (QFileInfo(chosen).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".png");
}
} // namespace ovScreenCaptureGeometry
