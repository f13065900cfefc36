/*
 * Draws two parallel segments with movable chords between them, all kept in one list of points
 * addressed by index. Points 0 and 1 are the first segment, 2 and 3 the second, 4 the centre, 5
 * the rotation handle and 6 its foot; from 7 on, chords follow in pairs, the odd index on the
 * first segment and the even one on the second. The four ends and the chord ratios define the
 * shape, and updateDerivedPoints computes the other positions from them. A press creates the
 * points, moves drag them, the release finishes the drawing, and a double click adds or removes a
 * chord.
 */
#include "mtools/ovMT_ParaLine.h"

#include "core/ovCore_MTFactory.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_ParaLine> registrar(ovMT_ParaLine::kTypeId, false);

// The seven frame points plus the two ends of the chord that a new gauge starts with.
constexpr int kBasePoints = 9;
constexpr int kFirstChord = 7;
// Segments, centre, handle and foot: what remains when every chord is removed.
constexpr int kFramePoints = 7;
constexpr double kHandleReach = 40.0;
} // namespace

ovMT_ParaLine::ovMT_ParaLine()
{
    setTypeName(QStringLiteral("ParaLine"));
    setTypeId(kTypeId);
}

ovMT_ParaLine::ovMT_ParaLine(const ovMT_ParaLine& other) : ovMTBase(other)
{
    m_slope = other.m_slope;
    for (const ovMTPoint* point : other.m_points)
    {
        ovMTPoint* copy = addPoint(point->pos(), point->kind());
        // The ratios have to be copied too, because updateDerivedPoints below places the chord
        // ends by them and not by their copied positions.
        copy->setLabelRatios(point->labelRatioX(), point->labelRatioY());
    }
    if (m_points.size() >= kFramePoints)
    {
        // The copied points are new objects, so the centre and handle roles must be assigned
        // again, by their fixed indices.
        setCenterPoint(m_points.at(4));
        setRotationHandle(m_points.at(5));
    }
    setPos(other.pos());
    setTransform(other.transform());
    setFinished();
    updateDerivedPoints();
}

void ovMT_ParaLine::setupAt(QPointF pos)
{
    if (isFinished() || !m_points.isEmpty())
        return;
    prepareGeometryChange();
    // The order of these calls defines the indices used throughout: four ends, centre, handle,
    // foot, then one chord.
    for (int i = 0; i < 4; ++i)
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    setCenterPoint(addPoint(QPointF(0.0, 0.0), ovMTPoint::Center));
    setRotationHandle(addPoint(QPointF(0.0, 0.0), ovMTPoint::RotationHandle));
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Derived);
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    // The tool's origin goes under the press, so its points start there.
    setPos(mapToParent(pos));
    updateDerivedPoints();
}

// The ratio is the weight of the first end: 1 puts the point on `first`, 0 on `second`. Between x
// = 0 and x = 200, a ratio of 0.25 gives 0.25 * 0 + 0.75 * 200 = 150.
void ovMT_ParaLine::placeOnSegment(ovMTPoint* point, const QPointF& first, const QPointF& second)
{
    const double rx = point->labelRatioX();
    const double ry = point->labelRatioY();
    point->setPos(rx * first.x() + (1.0 - rx) * second.x(), ry * first.y() + (1.0 - ry) * second.y());
}

void ovMT_ParaLine::updateDerivedPoints()
{
    if (m_points.size() < kFramePoints)
        return;
    prepareGeometryChange();
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    const QPointF p3 = m_points.at(3)->pos();
    // The centre halves the diagonal from 0 to 3. With ends (0,0), (200,0), (0,100), (200,100) it
    // lies at (100,50), the handle at (100,-40) and the foot at (100,0).
    m_points.at(4)->setPos((p0 + p3) / 2.0);
    m_points.at(5)->setPos((p0.x() + p1.x()) / 2.0, (p0.y() + p1.y()) / 2.0 - kHandleReach);
    m_points.at(6)->setPos((p0 + p1) / 2.0);
    for (int i = kFirstChord; i + 1 < m_points.size(); i += 2)
    {
        placeOnSegment(m_points.at(i), p0, p1);
        placeOnSegment(m_points.at(i + 1), p2, p3);
    }
    update();
}

void ovMT_ParaLine::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    // Segments and chords; a file without them leaves the set-up's points at the origin.
    const QStringList parts = attributes.namedItem(QStringLiteral("Points")).nodeValue().split(QLatin1Char('_'));
    // The stored count is limited to the coordinate pairs present. Nine points written by
    // toAttributes split into 20 parts, the last one empty, and (20 - 1) / 2 is 9 again.
    const int n = qBound(0, parts.value(0).toInt(), (parts.size() - 1) / 2);
    if (n >= kFramePoints && m_points.size() >= kBasePoints)
    {
        prepareGeometryChange();
        const QStringList ratios =
            attributes.namedItem(QStringLiteral("ChordRatios")).nodeValue().split(QLatin1Char('_'), Qt::SkipEmptyParts);
        // Whole chords only.
        const int used = kFirstChord + ((n - kFirstChord) / 2) * 2;
        // Points from the set-up are reused, so the centre and handle stay the same objects. A
        // count of 10 gives used = 7 + 2 = 9, which drops the unpaired tenth point.
        for (int j = 0; j < used; ++j)
        {
            const QPointF p =
                boundedPoint(ovMToolsCommon::numberAt(parts, 2 * j + 1), ovMToolsCommon::numberAt(parts, 2 * j + 2));
            if (j < m_points.size())
                m_points.at(j)->setPos(p);
            else
                addPoint(p, ovMTPoint::Vertex);
        }
        // A gauge stored without chords has none.
        while (m_points.size() > used)
            delete m_points.takeLast();
        for (int k = 0; kFirstChord + 2 * k + 1 < m_points.size(); ++k)
        {
            // A missing, unreadable or non-finite ratio becomes 0.5, the middle; a finite one
            // outside 0 to 1 is clamped.
            bool ok = false;
            double r = ratios.value(k).toDouble(&ok);
            r = ok && std::isfinite(r) ? qBound(0.0, r, 1.0) : 0.5;
            m_points.at(kFirstChord + 2 * k)->setLabelRatios(r, r);
            m_points.at(kFirstChord + 2 * k + 1)->setLabelRatios(r, r);
        }
        // Overwrites the stored positions from index 4 on, so only the four ends and the ratios
        // count from the file.
        updateDerivedPoints();
    }
    setFinished();
}

QMap<QString, ovAttribute> ovMT_ParaLine::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    QString points = QStringLiteral("%1_").arg(m_points.size());
    for (const ovMTPoint* point : qAsConst(m_points))
        points += QStringLiteral("%1_%2_").arg(point->x()).arg(point->y());
    QString ratios;
    // One ratio per chord is enough, as both its ends carry the same value.
    for (int i = kFirstChord; i + 1 < m_points.size(); i += 2)
        ratios += QStringLiteral("%1_").arg(m_points.at(i)->labelRatioX());
    map.insert(QStringLiteral("Points"), ovAttribute(points, true, false, QStringLiteral("Points")));
    map.insert(QStringLiteral("ChordRatios"), ovAttribute(ratios, true, false, QStringLiteral("ChordRatios")));
    return map;
}

QRectF ovMT_ParaLine::boundingRect() const
{
    const QRectF rect = ovMTBase::boundingRect();
    if (isFinished())
        return rect;
    // While drawing, the points may all coincide, so the drawing area extends the rectangle beyond
    // them.
    return rect.united(ovMToolsCommon::drawingArea(this));
}

void ovMT_ParaLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() >= kFramePoints)
    {
        if (isHovered())
        {
            applyHandlePen(painter);
            // While the handle is the picked point the guide runs to the centre, otherwise to the
            // foot on the first segment.
            const int foot = m_pickedIndex == 5 ? 4 : 6;
            painter->drawLine(m_points.at(5)->pos(), m_points.at(foot)->pos());
        }
        applyPenAndBrush(painter);
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
        painter->drawLine(m_points.at(2)->pos(), m_points.at(3)->pos());
        for (int i = kFirstChord; i + 1 < m_points.size(); i += 2)
            painter->drawLine(m_points.at(i)->pos(), m_points.at(i + 1)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_ParaLine::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Comes first so that the points exist when the base handles the press; it does nothing once
    // there are points.
    setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovMT_ParaLine::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton || m_points.size() < kFramePoints)
        return;
    // Both positions are mapped before subtracting, which gives the step along the tool's own axes
    // even when it is turned.
    const QPointF d = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
    // Drawing is a drag of point 3 while point 0 stays at the origin.
    if (!isFinished())
        m_pickedIndex = 3;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    // The large constant stands in for an upright first segment, avoiding a division by zero and
    // selecting the y branch for chords below.
    m_slope = p1.x() == p0.x() ? 999999.0 : (p1.y() - p0.y()) / (p1.x() - p0.x());
    const int s = m_pickedIndex;
    // Ends and chords are moved here; the centre, the handle, the foot and an empty pick go to the
    // base class.
    const bool own = (s >= 0 && s <= 3) || s >= kFirstChord;
    // The base refuses and reports drags of fixed tools and of tools on a locked template.
    if (own && isFinished() && (!isMovable() || ovMToolsCommon::templateLocked(this)))
    {
        ovMTBase::mouseMoveEvent(event);
        return;
    }
    auto p = [this](int i) { return m_points.at(i); };
    if (s >= 0 && s <= 3)
    {
        prepareGeometryChange();
        // The two neighbours follow so that the ends stay a rectangle: moving point 3 to (200,100)
        // with point 0 at (0,0) sets point 1 to (200,0) and point 2 to (0,100).
        p(s)->moveBy(d.x(), d.y());
        switch (s)
        {
        case 0:
            p(1)->setPos(p(1)->x(), p(0)->y());
            p(2)->setPos(p(0)->x(), p(2)->y());
            break;
        case 1:
            p(0)->setPos(p(0)->x(), p(1)->y());
            p(3)->setPos(p(1)->x(), p(3)->y());
            break;
        case 2:
            p(0)->setPos(p(2)->x(), p(0)->y());
            p(3)->setPos(p(3)->x(), p(2)->y());
            break;
        default:
            p(1)->setPos(p(3)->x(), p(1)->y());
            p(2)->setPos(p(2)->x(), p(3)->y());
            break;
        }
        updateDerivedPoints();
    }
    else if (s >= kFirstChord && s < m_points.size())
    {
        // Either end drags the whole chord: a pick of 8 gives 7, the chord's first index.
        const int i = s % 2 == 1 ? s : s - 1;
        if (i + 1 >= m_points.size())
            return;
        double r = 0.0;
        // The ratio falls as the chord moves towards point 1. With ends at x = 0 and 200 and a
        // ratio of 0.5, a step of 20 gives 0.4, which moves the chord from x = 100 to 120. If
        // points 0 and 1 coincide, the ratio is left unchanged.
        if (m_slope < 1.0 && p1.x() != p0.x())
            r = p(i)->labelRatioX() - d.x() / (p1.x() - p0.x());
        else if (m_slope >= 1.0 && p1.y() != p0.y())
            r = p(i)->labelRatioY() - d.y() / (p1.y() - p0.y());
        else
            return;
        r = qBound(0.0, r, 1.0);
        p(i)->setLabelRatios(r, r);
        p(i + 1)->setLabelRatios(r, r);
        updateDerivedPoints();
    }
    else
    {
        ovMTBase::mouseMoveEvent(event);
        // Whatever the base moved, the centre, handle, foot and chords are put back where the four
        // ends and the ratios place them.
        updateDerivedPoints();
    }
}

void ovMT_ParaLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() >= kBasePoints)
    {
        const QPointF p1 = m_points.at(1)->pos();
        // Point 1 is still at the origin after a click without a drag, and also after a drag
        // straight up or down; both get the default size of 200 by 100.
        if (std::fabs(p1.x()) <= 1e-12 && std::fabs(p1.y()) <= 1e-12)
        {
            m_points.at(1)->setPos(200.0, 0.0);
            m_points.at(2)->setPos(0.0, 100.0);
            m_points.at(3)->setPos(200.0, 100.0);
        }
        setFinished();
        updateDerivedPoints();
        update();
        emit sigDrawingFinished();
    }
    notifyChanged();
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_ParaLine::addChordAt(const QPointF& itemPos)
{
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    const QPointF p3 = m_points.at(3)->pos();
    // The segments are level in the tool's own coordinates, so the chord across them under the
    // pointer is upright there, however the tool is turned on the image.
    const QLineF across(itemPos, itemPos + QPointF(0.0, 1.0));
    QPointF c;
    QPointF c2;
    // Only parallel lines yield NoIntersection, so a position beyond the segments' ends still adds
    // a chord, with its ratio clamped. For ends at x = 0 and 200, x = 50 gives a ratio of (200 -
    // 50) / 200 = 0.75.
    if (across.intersects(QLineF(p0, p1), &c) == QLineF::NoIntersection ||
        across.intersects(QLineF(p2, p3), &c2) == QLineF::NoIntersection)
        return;
    // Segments without extent have no place along them: the chord goes to their middle.
    const double r = p1.x() != p0.x() ? qBound(0.0, (p1.x() - c.x()) / (p1.x() - p0.x()), 1.0) : 0.5;
    prepareGeometryChange();
    // The end on the first segment is added first, which keeps it at the odd index of the pair.
    addPoint(c, ovMTPoint::Vertex)->setLabelRatios(r, r);
    addPoint(c2, ovMTPoint::Vertex)->setLabelRatios(r, r);
}

void ovMT_ParaLine::removeChordOf(int index)
{
    const int first = index % 2 == 1 ? index : index - 1;
    if (first < kFirstChord || first + 1 >= m_points.size())
        return;
    prepareGeometryChange();
    // The higher index goes first, so that the lower one is still valid for the second removal.
    delete m_points.takeAt(first + 1);
    delete m_points.takeAt(first);
    // Later chords move down by two and need new indices: removing pair 9 and 10 turns 11 and 12
    // into 9 and 10, which keeps odd and even ends in place.
    for (int i = first; i < m_points.size(); ++i)
        m_points.at(i)->setIndex(i);
    // The picked point no longer exists, and its index may now belong to another chord.
    m_pickedIndex = -1;
}

void ovMT_ParaLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_points.size() < kFramePoints)
        return;
    // With no point picked, the double click adds a chord; on a chord's end it removes that chord,
    // and on a frame point it leaves the points as they are.
    if (m_pickedIndex == -1)
    {
        addChordAt(event->pos());
    }
    else if (m_points.size() >= 8 && m_pickedIndex >= kFirstChord)
    {
        removeChordOf(m_pickedIndex);
    }
    update();
    notifyChanged();
}
