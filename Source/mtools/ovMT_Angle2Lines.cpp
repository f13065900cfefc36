/*
 * Measures the angle between two separately drawn lines and lets the user draw, reshape and drag
 * them. Each of two presses adds both ends of a line, the move handler drags the second end, and
 * the release after the second line appends the two derived points and finishes the tool. After a
 * change the derived points must be updated before updateInfoText, which computes the arms and the
 * arc from them. Painting uses those stored arms and that arc and computes nothing itself, so a
 * skipped update shows an old angle.
 */
#include "mtools/ovMT_Angle2Lines.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_Angle2Lines> registrar(ovMT_Angle2Lines::kTypeId, true);

// A press this close to a line of a finished tool drags that line alone.
constexpr double kLineReach = 5.0;
// The position in this list is the index in m_points: four line ends, then the box centre and the
// vertex.
const char* const kKeys[6] = {"P1", "P2", "P3", "P4", "P5", "P6"};
} // namespace

ovMT_Angle2Lines::ovMT_Angle2Lines()
{
    setTypeName(QStringLiteral("Angle_2Lines"));
    setTypeId(kTypeId);
}

ovMT_Angle2Lines::ovMT_Angle2Lines(const ovMT_Angle2Lines& other) : ovMT_AngleBase(other)
{
    // The base constructor copies points and labels but not the arms or the arc, so they are
    // worked out again here from the copied points. It cannot be left to the base constructor,
    // where a virtual call would not reach this class.
    updateInfoText();
}

double ovMT_Angle2Lines::length1() const
{
    if (!isFinished() || m_points.size() < 2)
        return 0.0;
    return QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
}

double ovMT_Angle2Lines::length2() const
{
    if (!isFinished() || m_points.size() < 4)
        return 0.0;
    return QLineF(m_points.at(2)->pos(), m_points.at(3)->pos()).length();
}

void ovMT_Angle2Lines::arms(QLineF* first, QLineF* second) const
{
    // The vertex is read from point 5, so callers must have checked that six points exist and that
    // the vertex is up to date.
    const QPointF v = m_points.at(5)->pos();
    *first = ovMToolsAngleArc::armTowards(v, m_points.at(0)->pos(), m_points.at(1)->pos());
    *second = ovMToolsAngleArc::armTowards(v, m_points.at(2)->pos(), m_points.at(3)->pos());
}

double ovMT_Angle2Lines::angle() const
{
    if (!isFinished() || m_points.size() < 6)
        return 0.0;
    QLineF first;
    QLineF second;
    arms(&first, &second);
    return ovMToolsAngleArc::arcBetween(first, second).angle;
}

void ovMT_Angle2Lines::updateDerivedPoints()
{
    if (m_points.size() < 6)
        return;
    m_points.at(4)->setPos(pointsBoundingRect().center());
    const QLineF a(m_points.at(0)->pos(), m_points.at(1)->pos());
    const QLineF b(m_points.at(2)->pos(), m_points.at(3)->pos());
    // The crossing may lie outside both drawn lines: (0,0)-(10,0) and (20,-5)-(20,5) meet at
    // (20,0), which QLineF reports as an unbounded intersection, and it is accepted.
    QPointF crossing;
    // Parallel (or degenerate) lines have no vertex: the last one stays.
    if (a.length() > 0.0 && b.length() > 0.0 && a.intersects(b, &crossing) != QLineF::NoIntersection)
        m_points.at(5)->setPos(crossing);
}

double ovMT_Angle2Lines::distanceFromLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    // A line whose ends coincide has no direction: the distance is the one to its point.
    if (a == b)
        return QLineF(p, a).length();
    double d = 0.0;
    ovMTBase::distanceToLine(p, a, b, &d);
    return d;
}

void ovMT_Angle2Lines::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    clearPoints();
    // The points are created in index order, line ends first, because the rest of the class finds
    // them by index.
    for (int i = 0; i < 4; ++i)
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Derived);
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Derived);
    // Labels are created only when absent, so loading into a tool that already has them adds no
    // duplicates.
    if (!m_firstLengthLabel)
        m_firstLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    if (!m_secondLengthLabel)
        m_secondLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    if (!m_angleLabel)
        m_angleLabel = addAnnotation(QStringLiteral("ang = "), false);
    // The derived points are read as stored and not recomputed. For parallel lines the stored
    // vertex is the sole record of where the angle was measured.
    for (int i = 0; i < 6; ++i)
    {
        // A missing or malformed point stays at the origin.
        QPointF p;
        if (ovMToolsCommon::readPoint(attributes.namedItem(QLatin1String(kKeys[i])).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    setFinished();
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Angle2Lines::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    // Six points, so the box centre and the vertex are saved with the line ends.
    addPointAttributes(map, 6);
    return map;
}

void ovMT_Angle2Lines::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QMap<QString, double> ovMT_Angle2Lines::results()
{
    QMap<QString, double> map;
    map.insert(QStringLiteral("Line1 Length"), m_firstArm.length());
    map.insert(QStringLiteral("Line2 Length"), m_secondArm.length());
    return map;
}

void ovMT_Angle2Lines::updateInfoText()
{
    ovMTBase::updateInfoText();
    const int n = m_points.size();
    if (m_firstLengthLabel && n >= 2)
        placeLengthLabel(m_firstLengthLabel, 0, 1);
    if (m_secondLengthLabel && n >= 4)
        placeLengthLabel(m_secondLengthLabel, 2, 3);
    if (m_angleLabel && n >= 6)
    {
        // Both length labels are placed by now, which placeAngleLabel needs in order to steer
        // clear of them. The text is set before placing because the label's size depends on it.
        arms(&m_firstArm, &m_secondArm);
        m_arc = ovMToolsAngleArc::arcBetween(m_firstArm, m_secondArm);
        m_angleLabel->setPlainText(QString::number(m_arc.angle, 'f', qMax(0, precision())));
        placeAngleLabel(m_points.at(5)->pos());
    }
}

void ovMT_Angle2Lines::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    const int n = m_points.size();
    if (n == 2)
    {
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
    }
    else if (n >= 4)
    {
        // The arms are drawn with the handle pen, then the tool's own pen is restored for the arc
        // and the two lines. Points arrive in pairs while drawing, so a count of 3 does not occur.
        applyHandlePen(painter);
        painter->drawLine(m_firstArm);
        painter->drawLine(m_secondArm);
        applyPenAndBrush(painter);
        painter->setBrush(Qt::NoBrush);
        // QPainter counts arcs in whole sixteenths of a degree: a span of 90 degrees is 1440.
        painter->drawArc(m_arc.rect, static_cast<int>(m_arc.start16), static_cast<int>(m_arc.span16));
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
        painter->drawLine(m_points.at(2)->pos(), m_points.at(3)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Angle2Lines::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        if (m_points.size() < 4)
        {
            prepareGeometryChange();
            // Both ends start at the press position, so the line has no length until the pointer
            // moves.
            addPoint(event->pos(), ovMTPoint::Vertex);
            addPoint(event->pos(), ovMTPoint::Vertex);
            if (m_points.size() == 2 && !m_firstLengthLabel)
                m_firstLengthLabel = addAnnotation(QStringLiteral("len = "), false);
            if (m_points.size() == 4 && !m_secondLengthLabel)
                m_secondLengthLabel = addAnnotation(QStringLiteral("len = "), false);
        }
    }
    else if (m_points.size() >= 4)
    {
        const QPointF p = event->pos();
        // The distances are taken once, at the press, and the move handler keeps using them. The
        // choice of line therefore cannot switch in the middle of a drag.
        m_firstLineDistance = distanceFromLine(p, m_points.at(0)->pos(), m_points.at(1)->pos());
        m_secondLineDistance = distanceFromLine(p, m_points.at(2)->pos(), m_points.at(3)->pos());
    }
    updateInfoText();
    ovMTBase::mousePressEvent(event);
}

void ovMT_Angle2Lines::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const int n = m_points.size();
    // The second end of the line being drawn follows the pointer.
    if (!isFinished() && (n == 2 || n == 4))
        m_pickedIndex = n - 1;
    // A whole line is dragged only when no single point is picked, so handles take precedence over
    // the line under them.
    if (event->buttons() == Qt::LeftButton && isFinished() && m_pickedIndex == -1 && n >= 4 &&
        (m_firstLineDistance < kLineReach || m_secondLineDistance < kLineReach))
    {
        if (isMovable() && !ovMToolsCommon::templateLocked(this))
        {
            // Both pointer positions are mapped into item coordinates before subtracting, since
            // the points are moved in those.
            const QPointF d = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
            // When both lines are within reach the first one wins: distances of 4 and 2 still
            // select points 0 and 1.
            const int first = m_firstLineDistance < kLineReach ? 0 : 2;
            prepareGeometryChange();
            m_points.at(first)->moveBy(d.x(), d.y());
            m_points.at(first + 1)->moveBy(d.x(), d.y());
        }
        else
        {
            // The base reports the refusal.
            ovMTBase::mouseMoveEvent(event);
        }
    }
    else
    {
        ovMTBase::mouseMoveEvent(event);
    }
    // This comes before updateInfoText, which measures the angle at the vertex set here.
    if (isFinished())
        updateDerivedPoints();
    updateInfoText();
    prepareGeometryChange();
    updateScene();
}

void ovMT_Angle2Lines::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The release after the first line finds two points and goes straight to the base; only the
    // one with four points completes the tool.
    if (!isFinished() && m_points.size() == 4)
    {
        prepareGeometryChange();
        // Both derived points start at the release position. If the lines are parallel,
        // updateDerivedPoints finds no crossing and the vertex stays here.
        addPoint(event->pos(), ovMTPoint::Derived);
        addPoint(event->pos(), ovMTPoint::Derived);
        if (!m_angleLabel)
            m_angleLabel = addAnnotation(QStringLiteral("ang = "), false);
        setFinished();
        updateDerivedPoints();
        updateInfoText();
        update();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}
