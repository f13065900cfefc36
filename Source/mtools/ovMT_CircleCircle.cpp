/*
 * Measures two circles and the distance between their centres. Presses collect rim points, and the
 * release after each third one replaces them by a centre and four corners, so the number of points
 * doubles as the drawing state. Once the tool is finished, the corners are the primary data: drags
 * move corners, and rederive() then computes the centres and the distance handle from them. Radii,
 * areas and label texts are calculated from the points whenever they are needed. Saving and
 * loading go point by point, under the keys P0 to P10.
 */
#include "mtools/ovMT_CircleCircle.h"

#include "base/ovLog.h"
#include "core/ovCore_MTFactory.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
ovMTRegistrar<ovMT_CircleCircle> registrar(ovMT_CircleCircle::kTypeId, true);

constexpr int kPointCount = 11;
// The kinds follow the point order, and setupAt() creates one point for each entry, so an index
// here is also an index into m_points.
const int kKinds[kPointCount] = {ovMTPoint::Center, ovMTPoint::Vertex, ovMTPoint::Vertex, ovMTPoint::Vertex,
                                 ovMTPoint::Vertex, ovMTPoint::Center, ovMTPoint::Vertex, ovMTPoint::Vertex,
                                 ovMTPoint::Vertex, ovMTPoint::Vertex, ovMTPoint::Center};

QPointF middle(const QPointF& a, const QPointF& b)
{
    return (a + b) * 0.5;
}
} // namespace

ovMT_CircleCircle::ovMT_CircleCircle()
{
    setTypeName(QStringLiteral("Circle2Circle"));
    setTypeId(kTypeId);
    setRegion(true);
    setHoverTrackingEnabled(false);
}

// The copy builds its own points and labels through setupAt() and then takes over the positions. A
// source still being drawn has fewer points, and those it lacks stay at the origin. It may also
// lack labels, which is why the visibility copy checks both pointers.
ovMT_CircleCircle::ovMT_CircleCircle(const ovMT_CircleCircle& other) : ovMTBase(other)
{
    setHoverTrackingEnabled(false);
    setupAt(QPointF(0.0, 0.0));
    setPos(other.pos());
    for (int i = 0; i < kPointCount && i < other.m_points.size(); ++i)
        m_points.at(i)->setPos(other.m_points.at(i)->pos());
    auto copyVisibility = [](ovTextItem_Annotation* mine, const ovTextItem_Annotation* theirs) {
        if (mine && theirs)
            mine->setVisible(theirs->isVisible());
    };
    copyVisibility(m_firstRadiusLabel, other.m_firstRadiusLabel);
    copyVisibility(m_secondRadiusLabel, other.m_secondRadiusLabel);
    copyVisibility(m_distanceLabel, other.m_distanceLabel);
    setFinished();
    updateInfoText();
}

// Half the width of the first square, taken from its two top corners: x values 40 and 100 give 30.
// The absolute value keeps the result positive when a drag has swapped left and right.
double ovMT_CircleCircle::radius1() const
{
    if (m_points.size() < 3)
        return 0.0;
    return std::fabs(m_points.at(2)->x() - m_points.at(1)->x()) / 2.0;
}

double ovMT_CircleCircle::radius2() const
{
    // The second radius stays 0 until point 10 exists, as before that the points from 5 onwards
    // are still raw rim clicks.
    if (m_points.size() <= 10)
        return 0.0;
    return std::fabs(m_points.at(7)->x() - m_points.at(6)->x()) / 2.0;
}

double ovMT_CircleCircle::centerDistance() const
{
    // This is 0 while drawing, so a label filled in before setFinished() can't show the real
    // distance yet.
    if (!isFinished() || m_points.size() < 6)
        return 0.0;
    return QLineF(m_points.at(0)->pos(), m_points.at(5)->pos()).length();
}

// Points are held in item coordinates, while this result is in the parent's. An unfinished tool
// gives (0, 0), which a caller can't tell from a real centre there, so check isFinished() first.
QPointF ovMT_CircleCircle::center1() const
{
    if (!isFinished() || m_points.size() < kPointCount)
        return QPointF(0.0, 0.0);
    return mapToParent(m_points.at(0)->pos());
}

QPointF ovMT_CircleCircle::center2() const
{
    if (!isFinished() || m_points.size() < kPointCount)
        return QPointF(0.0, 0.0);
    return mapToParent(m_points.at(5)->pos());
}

// Creates the complete, finished tool at once with all points at the origin; the given position is
// ignored, and the caller places the points afterwards. A finished tool is left untouched, so its
// points can't be reset this way.
void ovMT_CircleCircle::setupAt(QPointF pos)
{
    Q_UNUSED(pos)
    if (isFinished())
        return;
    prepareGeometryChange();
    clearPoints();
    for (int kind : kKinds)
        addPoint(QPointF(0.0, 0.0), kind);
    // Labels are created only where they are still null, so those made during drawing are kept.
    if (!m_secondRadiusLabel)
        m_secondRadiusLabel = addAnnotation(QStringLiteral("R2 = "), false);
    if (!m_distanceLabel)
        m_distanceLabel = addAnnotation(QStringLiteral("Len = "), false);
    if (!m_firstRadiusLabel)
        m_firstRadiusLabel = addAnnotation(QStringLiteral("R1 = "), false);
    setFinished();
}

// Only points that already exist are moved here; the loop creates none. Labels are refreshed last,
// since their texts and places depend on the loaded positions.
void ovMT_CircleCircle::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    for (int i = 0; i < kPointCount && i < m_points.size(); ++i)
    {
        QPointF p;
        // A missing or broken entry leaves that point at the origin.
        if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("P%1").arg(i)).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_CircleCircle::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    // The corners are stored along with the centres because the radii aren't saved on their own:
    // they come back from the corner positions.
    for (int i = 0; i < m_points.size(); ++i)
    {
        const QString key = QStringLiteral("P%1").arg(i);
        map.insert(key, ovAttribute(ovMToolsCommon::pointText(m_points.at(i)->pos()), true, false, key));
    }
    return map;
}

void ovMT_CircleCircle::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

void ovMT_CircleCircle::setRotationAngle(double angle)
{
    Q_UNUSED(angle)
}

double ovMT_CircleCircle::area() const
{
    const double pi = ovMToolsCommon::kPi;
    // The two discs are simply added, so an overlap counts twice. Radii 3 and 4 give 25 pi, about
    // 78.5.
    return pi * radius1() * radius1() + pi * radius2() * radius2();
}

// Refreshes the label texts and their places. The first radius needs only five points, so it can
// be shown while the second circle is still being clicked; the other two labels wait for the full
// set of eleven.
void ovMT_CircleCircle::updateInfoText()
{
    ovMTBase::updateInfoText();
    const bool finished = isFinished();
    auto place = [&](ovTextItem_Annotation* label, double value, const QPointF& anchor, const QPointF& drawingPos) {
        label->setPlainText(ovMToolsCommon::lengthLabel(image(), value, precision()));
        ovMToolsCommon::placeLabel(label, anchor, finished, drawingPos);
    };
    if (m_firstRadiusLabel && m_points.size() >= 5)
    {
        const QPointF c = m_points.at(0)->pos();
        const double r = radius1();
        const double h = m_firstRadiusLabel->boundingRect().height();
        // The anchor is the middle of the radius line that paint() draws to the right: centre x
        // 100 and radius 40 give x 120, and the drawing position starts 10 further right.
        const QPointF anchor(c.x() + r / 2.0, c.y());
        place(m_firstRadiusLabel, r, anchor, QPointF(anchor.x() + 10.0, c.y() - h - 10.0));
    }
    if (m_secondRadiusLabel && m_points.size() >= kPointCount)
    {
        const QPointF c = m_points.at(5)->pos();
        const double r = radius2();
        const double h = m_secondRadiusLabel->boundingRect().height();
        const QPointF anchor(c.x() + r / 2.0, c.y());
        place(m_secondRadiusLabel, r, anchor, QPointF(anchor.x() + 10.0, c.y() - h - 10.0));
    }
    if (m_distanceLabel && m_points.size() >= kPointCount)
    {
        const QPointF m = m_points.at(10)->pos();
        const double h = m_distanceLabel->boundingRect().height();
        place(m_distanceLabel, centerDistance(), m, QPointF(m.x() + 10.0, m.y() - h - 10.0));
    }
}

QRectF ovMT_CircleCircle::boundingRect() const
{
    if (isFinished())
        return ovMTBase::boundingRect();
    // Qt expects an item to paint inside this rectangle, so during drawing it is widened beyond
    // the base one by the drawing area.
    return ovMTBase::boundingRect().united(ovMToolsCommon::drawingArea(this));
}

void ovMT_CircleCircle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const int n = m_points.size();
    // Takes the index of a centre, 0 or 5. The corners one and three places after it lie
    // diagonally opposite, so they span the square that holds the ellipse.
    auto circle = [&](int centre, double r) {
        applyPenAndBrush(painter);
        painter->drawEllipse(QRectF(m_points.at(centre + 1)->pos(), m_points.at(centre + 3)->pos()));
        applyTextPen(painter);
        const QPointF c = m_points.at(centre)->pos();
        painter->drawLine(c, QPointF(c.x() + r, c.y()));
    };
    if (n == 5)
    {
        circle(0, radius1());
        applyGuidePen(painter);
        painter->drawRect(QRectF(m_points.at(1)->pos(), m_points.at(3)->pos()));
    }
    else if (isFinished() && n >= kPointCount)
    {
        circle(0, radius1());
        circle(5, radius2());
        applyHandlePen(painter);
        painter->drawLine(m_points.at(0)->pos(), m_points.at(5)->pos());
        if (isSelected() || isHoverTracking())
        {
            applyGuidePen(painter);
            painter->drawRect(QRectF(m_points.at(1)->pos(), m_points.at(3)->pos()));
            painter->drawRect(QRectF(m_points.at(6)->pos(), m_points.at(8)->pos()));
        }
    }
    if (!isFinished())
    {
        // The rim points of the circle being clicked.
        applyHandlePen(painter);
        const double r = handleRadius() / viewScale();
        // With five or more points the first circle is already built, so crosses are drawn only
        // for clicks from index 5 on.
        const int first = n >= 5 ? 5 : 0;
        for (int i = first; i < n; ++i)
        {
            const QPointF p = m_points.at(i)->pos();
            painter->drawLine(p - QPointF(r, 0.0), p + QPointF(r, 0.0));
            painter->drawLine(p - QPointF(0.0, r), p + QPointF(0.0, r));
        }
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_CircleCircle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Cleared on each press so that a locked tool reports itself once per drag and not on every
    // move.
    m_lockReported = false;
    // The count runs 1, 2, 3, becomes 5 on release, then runs 6, 7, 8 and becomes 11. A new point
    // is a plain rim click until the release handler converts it.
    if (!isFinished() && m_points.size() < kPointCount)
    {
        prepareGeometryChange();
        addPoint(event->pos(), ovMTPoint::Vertex);
    }
    ovMTBase::mousePressEvent(event);
}

// Only moves points: the five from `first` on must exist before the call. Centre (50, 50) with
// radius 20 puts the corners at (30, 30), (70, 30), (70, 70) and (30, 70).
void ovMT_CircleCircle::buildCircle(int first, const QPointF& a, const QPointF& b, const QPointF& c)
{
    QPointF centre;
    double r = 0.0;
    if (!ovMToolsCommon::circleThroughPoints(a, b, c, &centre, &r))
        ovLog::instance()->showLogInfo(tr("[Circle] The three points lie on one line: no circle goes through them."),
                                       2);
    m_points.at(first)->setPos(centre);
    m_points.at(first + 1)->setPos(centre.x() - r, centre.y() - r);
    m_points.at(first + 2)->setPos(centre.x() + r, centre.y() - r);
    m_points.at(first + 3)->setPos(centre.x() + r, centre.y() + r);
    m_points.at(first + 4)->setPos(centre.x() - r, centre.y() + r);
}

void ovMT_CircleCircle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() == 3)
    {
        // The positions are saved before clearPoints() discards the clicked points.
        const QPointF a = m_points.at(0)->pos();
        const QPointF b = m_points.at(1)->pos();
        const QPointF c = m_points.at(2)->pos();
        prepareGeometryChange();
        clearPoints();
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Center);
        for (int i = 0; i < 4; ++i)
            addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
        if (!m_firstRadiusLabel)
            m_firstRadiusLabel = addAnnotation(QStringLiteral("R1 = "), false);
        buildCircle(0, a, b, c);
        updateInfoText();
    }
    else if (!isFinished() && m_points.size() == 8)
    {
        const QPointF a = m_points.at(5)->pos();
        const QPointF b = m_points.at(6)->pos();
        const QPointF c = m_points.at(7)->pos();
        prepareGeometryChange();
        // The three clicks at 5 to 7 are reused: the first turns into the centre, and three new
        // points bring the total to eleven with the same kinds as in kKinds.
        m_points.at(5)->setKind(ovMTPoint::Center);
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Center);
        if (!m_secondRadiusLabel)
            m_secondRadiusLabel = addAnnotation(QStringLiteral("R2 = "), false);
        if (!m_distanceLabel)
            m_distanceLabel = addAnnotation(QStringLiteral("Len = "), false);
        buildCircle(5, a, b, c);
        // The distance handle depends on both centres, so it is set after buildCircle() has placed
        // the second one.
        m_points.at(10)->setPos(middle(m_points.at(0)->pos(), m_points.at(5)->pos()));
        // The new labels take their places beside their lines before they follow them.
        updateInfoText();
        setFinished();
        // The second refresh is needed because centerDistance() gives 0 until setFinished() has
        // run.
        updateInfoText();
        update();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_CircleCircle::squareFromCorner(int corner, const QPointF& at)
{
    // Corners of one circle: base + 1 .. base + 4 with base 0 or 5.
    const int base = corner <= 4 ? 0 : 5;
    const int c = corner - base;
    // Gives the diagonally opposite corner: 1 and 3 pair up, as do 2 and 4. Dragging point 8 means
    // base 5 and corner 3, so o is 1 and point 6 is the opposite one.
    const int o = (c + 1) % 4 + 1;
    QPointF corners[4];
    ovMToolsCommon::dragBoxCorner(c, m_points.at(base + o)->pos(), at, true, corners);
    for (int k = 0; k < 4; ++k)
        m_points.at(base + k + 1)->setPos(corners[k]);
}

// Restores the derived points after corners have moved. Point 10 comes last because it uses the
// two centres just calculated.
void ovMT_CircleCircle::rederive()
{
    m_points.at(0)->setPos(middle(m_points.at(1)->pos(), m_points.at(3)->pos()));
    m_points.at(5)->setPos(middle(m_points.at(6)->pos(), m_points.at(8)->pos()));
    m_points.at(10)->setPos(middle(m_points.at(0)->pos(), m_points.at(5)->pos()));
}

void ovMT_CircleCircle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Drawing goes by clicks alone, so moves matter only for a finished tool dragged with the left
    // button.
    if (event->buttons() != Qt::LeftButton || !isFinished() || m_points.size() < kPointCount)
        return;
    if (!isMovable() || ovMToolsCommon::templateLocked(this))
    {
        if (!m_lockReported)
            ovLog::instance()->showLogInfo(isMovable() ? tr("Template is Locked.")
                                                       : tr("MT is not movable. Right click on it to see the "
                                                            "\"Movable\" option"),
                                           2);
        m_lockReported = true;
        return;
    }
    const QPointF now = mapFromScene(event->scenePos());
    // Both positions are mapped into item coordinates, the system in which the points are moved.
    const QPointF d = now - mapFromScene(event->lastScenePos());
    const int s = m_pickedIndex;
    auto shift = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            m_points.at(i)->moveBy(d.x(), d.y());
    };
    prepareGeometryChange();
    if (s == 0 || s == 5)
    {
        // Shifting the four corners is enough, as rederive() brings the centre after them.
        shift(s + 1, s + 4);
    }
    else if ((s >= 1 && s <= 4) || (s >= 6 && s <= 9))
    {
        squareFromCorner(s, now);
    }
    else if (s == 10)
    {
        // Dragging the distance handle moves both circles together, so radii and distance stay as
        // they are.
        shift(0, 10);
    }
    else if (s < 0)
    {
        // With no point picked, the square under the pointer decides, not the disc inside it.
        // Where both squares overlap the first circle wins, and outside both nothing moves.
        // normalized() is needed because contains() would misjudge a box whose corners have been
        // swapped.
        if (QRectF(m_points.at(1)->pos(), m_points.at(3)->pos()).normalized().contains(now))
            shift(0, 4);
        else if (QRectF(m_points.at(6)->pos(), m_points.at(8)->pos()).normalized().contains(now))
            shift(5, 9);
        else
            return;
    }
    rederive();
    updateInfoText();
    update();
    updateScene();
}
