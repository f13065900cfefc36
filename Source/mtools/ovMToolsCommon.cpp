/*
 * Turns pixel lengths into texts, positions labels, solves circle, box and perpendicular geometry,
 * fills polygons into masks and converts the number texts. Both label texts take their value and
 * unit from the same two functions, so they agree on what counts as calibrated. The functions hold
 * no state between calls; only placeLabel leaves some behind, an anchor and a property on the
 * label, which steer its next placement. Failure is reported through the return value, such as
 * false, -1 or a null rectangle.
 */
#include "mtools/ovMToolsCommon.h"
#include "core/ovCore_TemplateLock.h"

#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ovMToolsCommon {

namespace {
// Set on a label once a tool has placed it; before that its position means nothing.
const char* const kPlacedProperty = "MToolsLabelPlaced";

bool isCalibrated(const ovImage* image)
{
    return image && image->isCalibrated();
}

// Writes `rounded` only on success. The tolerance lets a crossing computed as 2.9999999999 count
// as pixel 3 despite rounding in the division.
bool nearInteger(double v, long* rounded)
{
    const double r = std::round(v);
    if (std::fabs(v - r) > 1e-9)
        return false;
    *rounded = static_cast<long>(r);
    return true;
}
} // namespace

double lengthValue(const ovImage* image, double pixels)
{
    return isCalibrated(image) ? image->calibratedLength(pixels) : pixels;
}

QString unitText(const ovImage* image)
{
    if (!isCalibrated(image))
        return QStringLiteral("px");
    // A calibrated image whose abbreviation is empty falls back to "px" too, so callers can append
    // the result without testing it.
    const QString unit = image->caliTargetUnitShort();
    return unit.isEmpty() ? QStringLiteral("px") : unit;
}

QString lengthLabel(const ovImage* image, double pixels, int precision)
{
    const QString number = QString::number(lengthValue(image, pixels), 'f', qMax(0, precision));
    if (!isCalibrated(image))
        return number;
    return QStringLiteral("%1 %2").arg(number, unitText(image));
}

QString lengthWithUnit(const ovImage* image, double pixels, int precision, const QString& separator)
{
    return QString::number(lengthValue(image, pixels), 'f', qMax(0, precision)) + separator + unitText(image);
}

void placeLabel(ovTextItem_Annotation* label, const QPointF& anchor, bool toolFinished, const QPointF& drawingPos)
{
    if (!label)
        return;
    // The shift needs the anchor of the previous call, so the position must be set before
    // setAnchor overwrites it. With the anchor going from (10, 10) to (15, 12), a label at (30, 5)
    // moves to (35, 7).
    if (!toolFinished || !label->property(kPlacedProperty).toBool())
        label->setPos(drawingPos);
    else
        label->setPos(label->pos() + anchor - label->anchor());
    label->setAnchor(anchor);
    label->setProperty(kPlacedProperty, true);
}

QRectF drawingArea(const QGraphicsItem* tool)
{
    if (!tool || !tool->parentItem())
        return QRectF();
    return tool->mapRectFromParent(tool->parentItem()->boundingRect());
}

bool templateLocked(const ovMTBase* tool)
{
    return tool && ovTemplateLock::isLocked(tool->image());
}

bool circleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c, QPointF* centre, double* radius)
{
    *centre = QPointF(0.0, 0.0);
    *radius = 0.0;
    // Relative to the first point, so large image coordinates keep their precision.
    const double bx = b.x() - a.x();
    const double by = b.y() - a.y();
    const double cx = c.x() - a.x();
    const double cy = c.y() - a.y();
    const double d = 2.0 * (bx * cy - by * cx);
    // The determinant grows with the square of the point distances, so the collinearity limit is
    // scaled the same way; the floor of 1.0 keeps it above zero for coincident points. The negated
    // comparison below also rejects NaN.
    const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy), 1.0});
    if (!(std::fabs(d) > 1e-9 * scale * scale))
        return false;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    // For (0, 0), (2, 0) and (0, 2), d is 8 and b2 and c2 are 4, so ux and uy are both 1 and the
    // radius is the square root of 2.
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    if (!std::isfinite(ux) || !std::isfinite(uy))
        return false;
    *centre = QPointF(a.x() + ux, a.y() + uy);
    *radius = std::sqrt(ux * ux + uy * uy);
    return true;
}

void dragBoxCorner(int corner, const QPointF& fixed, const QPointF& at, bool square, QPointF corners[4])
{
    const bool movingLeft = corner == 1 || corner == 4;
    const bool movingTop = corner == 1 || corner == 2;
    // Extents measured away from the fixed corner, positive while the box is not inside out.
    double dx = movingLeft ? fixed.x() - at.x() : at.x() - fixed.x();
    double dy = movingTop ? fixed.y() - at.y() : at.y() - fixed.y();
    if (square)
    {
        // With corner 3, the fixed corner at (0, 0) and the pointer at (10, 6), both extents
        // become 6. A negative extent wins over a positive one, so the square then turns inside
        // out along both axes.
        dx = std::min(dx, dy);
        dy = dx;
    }
    const double mx = movingLeft ? fixed.x() - dx : fixed.x() + dx;
    const double my = movingTop ? fixed.y() - dy : fixed.y() + dy;
    // An inside-out box keeps its roles, so left may exceed right and top may exceed bottom;
    // callers that need a normal rectangle must normalise it.
    const double left = movingLeft ? mx : fixed.x();
    const double right = movingLeft ? fixed.x() : mx;
    const double top = movingTop ? my : fixed.y();
    const double bottom = movingTop ? fixed.y() : my;
    corners[0] = QPointF(left, top);
    corners[1] = QPointF(right, top);
    corners[2] = QPointF(right, bottom);
    corners[3] = QPointF(left, bottom);
}

QPointF perpendicularFoot(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    if (!(len2 > 0.0))
        return a;
    // The factor is not clamped to 0..1, so the foot may lie beyond either end of the segment.
    const double t = QPointF::dotProduct(p - a, ab) / len2;
    return a + t * ab;
}

int fillPolygonMask(const QPolygonF& polygon, cv::Mat& mask)
{
    if (mask.type() != CV_8UC1)
        return -1;
    const int n = polygon.size();
    if (n == 0 || mask.empty())
        return 0;
    double minY = polygon.first().y();
    double maxY = minY;
    for (const QPointF& p : polygon)
    {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Rows are clipped to the mask here and columns in setRun, so a polygon may reach outside the
    // image.
    const int firstRow = std::max(0, static_cast<int>(std::ceil(minY)));
    const int lastRow = std::min(mask.rows - 1, static_cast<int>(std::floor(maxY)));
    int count = 0;
    std::vector<double> crossings;
    auto setRun = [&](uchar* row, long from, long to) {
        from = std::max<long>(from, 0);
        to = std::min<long>(to, mask.cols - 1);
        for (long j = from; j <= to; ++j)
        {
            // Border pixels, edges and inner runs overlap. Counting only pixels that change keeps
            // each from counting twice, but pixels already 255 before the call are not counted
            // either.
            if (row[j] != 255)
            {
                row[j] = 255;
                ++count;
            }
        }
    };
    for (int i = firstRow; i <= lastRow; ++i)
    {
        const double y = i;
        uchar* row = mask.ptr<uchar>(i);
        crossings.clear();
        for (int k = 0; k < n; ++k)
        {
            const QPointF& a = polygon.at(k);
            const QPointF& b = polygon.at((k + 1) % n);
            if (a.y() == b.y())
            {
                // A horizontal edge on this row is border: every pixel on it counts.
                if (a.y() == y)
                    setRun(row, static_cast<long>(std::ceil(std::min(a.x(), b.x()))),
                           static_cast<long>(std::floor(std::max(a.x(), b.x()))));
                continue;
            }
            if (y < std::min(a.y(), b.y()) || y > std::max(a.y(), b.y()))
                continue;
            const double x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            long onEdge = 0;
            // Border pixels are set apart from the crossings because the half-open rule below
            // skips an edge's end with the larger y. The tip (2, 4) of a diamond would otherwise
            // stay unset.
            if (nearInteger(x, &onEdge))
                setRun(row, onEdge, onEdge);
            // Half-open rule: a vertex counts for the edge that leaves it upwards only, so
            // each crossing of the row is counted once.
            if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
                crossings.push_back(x);
        }
        // Edges are visited in polygon order, so the crossings must be sorted before they are
        // paired. The diamond (2, 0), (4, 2), (2, 4), (0, 2) crosses row 1 at 3 and 1, which gives
        // the run 1 to 3.
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            setRun(row, static_cast<long>(std::ceil(crossings[k])), static_cast<long>(std::floor(crossings[k + 1])));
    }
    return count;
}

QString pointText(const QPointF& point)
{
    return QStringLiteral("%1_%2").arg(point.x()).arg(point.y());
}

bool readPoint(const QString& text, QPointF* point)
{
    const QStringList parts = text.split(QLatin1Char('_'));
    // Parts after the second are ignored. A part that is not a number reads as 0 and the result is
    // still true, unlike numberAt, which reports it.
    if (parts.size() < 2 || text.isEmpty())
        return false;
    *point = ovMTBase::boundedPoint(parts.at(0).toDouble(), parts.at(1).toDouble());
    return true;
}

double numberAt(const QStringList& parts, int index, bool* ok)
{
    if (index < 0 || index >= parts.size())
    {
        if (ok)
            *ok = false;
        return 0.0;
    }
    bool converted = false;
    // The flag is what separates a stored 0 from a missing or unreadable entry, since all of them
    // return 0.0.
    const double v = parts.at(index).toDouble(&converted);
    if (ok)
        *ok = converted;
    return converted ? v : 0.0;
}

} // namespace ovMToolsCommon
