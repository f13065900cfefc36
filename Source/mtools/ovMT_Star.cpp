/*
 * Keeps a five-pointed star as eleven points of which one tip determines the rest. A press lays
 * all points on one spot, a left drag lets the base handle the picked tip and then has
 * rebuildFromTip recompute the others, and the release finishes the drawing. Saving writes every
 * point, and loading first lays out the full set and then moves the points it finds values for.
 */
#include "mtools/ovMT_Star.h"

#include "core/ovCore_MTFactory.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {
// The star cannot be copied: a registration without a copy.
ovMTRegistrar<ovMT_Star> registrar(ovMT_Star::kTypeId, false);

// Centre and inner vertices are derived: bit 8 keeps the pointer off them.
constexpr int kCentreKind = ovMTPoint::Center | ovMTPoint::Derived | 0x2;
constexpr int kInnerKind = ovMTPoint::Derived | 0x2;
} // namespace

ovMT_Star::ovMT_Star()
{
    setTypeName(QStringLiteral("Star"));
    setTypeId(kTypeId);
}

void ovMT_Star::addStarPoints(const QPointF& pos)
{
    prepareGeometryChange();
    clearPoints();
    addPoint(pos, kCentreKind);
    for (int k = 0; k < 5; ++k)
    {
        addPoint(pos, ovMTPoint::Vertex);
        addPoint(pos, kInnerKind);
    }
}

// A star that already has its eleven points is left alone, so calling this again does not collapse
// placed points.
void ovMT_Star::setupAt(QPointF pos)
{
    if (m_points.size() != kPointCount)
        addStarPoints(pos);
}

// Neighbouring points are 36 degrees apart. The added 90 degrees fit QLineF's counterclockwise
// angle to sin for x and cos for y with y pointing down, so k equal to tip would give the tip
// itself. With the centre at (0,0) and tip 1 at (100,0), point 2 gets 126 degrees and radius 50,
// about (40.5,-29.4). Even or out-of-range indices change nothing.
void ovMT_Star::rebuildFromTip(int tip)
{
    if (m_points.size() < kPointCount || tip < 1 || tip > 9 || tip % 2 == 0)
        return;
    const QPointF c = m_points.at(0)->pos();
    const QLineF line(c, m_points.at(tip)->pos());
    const double length = line.length();
    const double base = (line.angle() + 90.0) * ovMToolsCommon::kPi / 180.0;
    auto place = [&](int k) {
        const double phi = base + (k - tip) * ovMToolsCommon::kPi / 5.0;
        const double r = k % 2 == 1 ? length : length / 2.0;
        m_points.at(k)->setPos(c.x() + r * std::sin(phi), c.y() + r * std::cos(phi));
    };
    prepareGeometryChange();
    for (int k = tip + 1; k <= 10; ++k)
        place(k);
    for (int k = tip - 1; k >= 1; --k)
        place(k);
}

void ovMT_Star::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mousePressEvent(event);
    if (!isFinished())
        addStarPoints(event->pos());
}

void ovMT_Star::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
    {
        ovMTBase::mouseMoveEvent(event);
        return;
    }
    // While drawing, the drag always works on tip 1, whatever the press picked.
    if (!isFinished())
        m_pickedIndex = 1;
    ovMTBase::mouseMoveEvent(event);
    if (isFinished() && (!isMovable() || ovMToolsCommon::templateLocked(this)))
        return;
    // Read after the base has handled the move, so the rebuild starts from the tip's current
    // place.
    const int a = m_pickedIndex;
    if (a >= 1 && a <= 9 && a % 2 == 1)
    {
        rebuildFromTip(a);
        update();
    }
}

void ovMT_Star::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        setFinished();
        update();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_Star::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseDoubleClickEvent(event);
}

void ovMT_Star::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    if (m_points.size() >= kPointCount)
    {
        QPolygonF star;
        for (int k = 1; k <= 10; ++k)
            star << m_points.at(k)->pos();
        painter->drawPolygon(star, Qt::OddEvenFill);
    }
    ovMTBase::paint(painter, option, widget);
}

QMap<QString, ovAttribute> ovMT_Star::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    QString value = QStringLiteral("%1_").arg(m_points.size());
    for (const ovMTPoint* point : qAsConst(m_points))
    {
        // Coordinates are saved rounded to whole units, inner vertices included.
        const QPoint p = point->pos().toPoint();
        value += QStringLiteral("%1_%2_").arg(double(p.x())).arg(double(p.y()));
    }
    const QString key = QStringLiteral("Points");
    map.insert(key, ovAttribute(value, true, false, key));
    return map;
}

void ovMT_Star::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    // All eleven points must exist before the loop below indexes them; those without a stored pair
    // stay at the origin.
    addStarPoints(QPointF(0.0, 0.0));
    const QStringList parts = attributes.namedItem(QStringLiteral("Points")).nodeValue().split(QLatin1Char('_'));
    // No more points than the star has, and only the pairs that are there.
    const int n = qBound(0, parts.value(0).toInt(), qMin(kPointCount, (parts.size() - 1) / 2));
    for (int k = 0; k < n; ++k)
        m_points.at(k)->setPos(boundedPoint(parts.at(1 + 2 * k).toDouble(), parts.at(2 + 2 * k).toDouble()));
    setFinished();
    update();
}

void ovMT_Star::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}
