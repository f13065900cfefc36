/*
 * Keeps a robot whose outline is a list of vertices, stores and loads that list, and judges the
 * robot from values measured earlier. The order in m_points is the outline: neighbours are joined
 * by a side and the last vertex closes to the first, which painting, inserting and the "RP_" names
 * rely on. Loading a damaged outline still yields vertices, but leaves the reason in
 * m_geometryProblem. Double-clicks drive the editing: one ends the drawing, later ones remove or
 * insert a vertex.
 */
#include "board/chiptools/ovb_Polygon.h"

#include "base/ovLog.h"
#include "board/chiptools/imaging/ovLandInspection.h"
#include "board/chiptools/imaging/ovLandJudgement.h"
#include "board/chiptools/ovbParameterReader.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
const ovRobotRegistrar<ovb_Polygon> g_registrar(RobotPolygon, false);

// A double-click this near to a side inserts a vertex there.
constexpr double kInsertDistance = 10.0;
// With fewer than three vertices the outline would enclose no area, so removeVertex stops here.
constexpr int kMinimumVertices = 3;
} // namespace

ovb_Polygon::ovb_Polygon() : ovbRobot()
{
    setTypeId(RobotPolygon);
    setTypeName(QStringLiteral("KardoPolygon"));
}

ovb_Polygon::ovb_Polygon(const ovb_Polygon& other) : ovbRobot(other), m_geometryProblem(other.m_geometryProblem)
{
    // The copy makes handles of its own at the same positions and in the same order. It counts as
    // finished even if the other robot was still being drawn.
    for (const ovMTPoint* point : other.points())
        addPoint(point->pos(), ovMTPoint::Vertex);
    setFinished();
}

ovb_Polygon::~ovb_Polygon() = default;

void ovb_Polygon::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    addPoint(pos, ovMTPoint::Vertex);
}

QRectF ovb_Polygon::pointsBoundingRect() const
{
    QRectF rect = ovMTBase::pointsBoundingRect();
    if (isFinished() || m_points.isEmpty())
        return rect;
    // While drawing, the rubber band to the mouse is part of the robot.
    const QPointF p = m_pressPos;
    // Each edge moves outwards only. With vertices spanning x 0 to 50 and y 0 to 40 and the mouse
    // at (80, -10), the right edge goes to 80 and the top to -10. Without this the band would be
    // drawn outside the item's bounds.
    rect.setLeft(qMin(rect.left(), p.x()));
    rect.setTop(qMin(rect.top(), p.y()));
    rect.setRight(qMax(rect.right(), p.x()));
    rect.setBottom(qMax(rect.bottom(), p.y()));
    return rect;
}

// --- template file

QMap<QString, ovAttribute> ovb_Polygon::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    for (int i = 0; i < m_points.size(); ++i)
    {
        // The number in the name is the vertex's place in the outline; fromXml relies on it and on
        // the count below.
        const QString name = QStringLiteral("RP_%1").arg(i);
        map.insert(name, ovAttribute(ovbParameterReader::pointText(m_points.at(i)->pos()), true, false, name));
    }
    const QString count = QStringLiteral("PolygonPoints");
    map.insert(count, ovAttribute(QStringLiteral("%1").arg(m_points.size()), true, false, count));
    return map;
}

void ovb_Polygon::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    // The robot base reader sets the robot up with its first vertex.
    ovbRobot::fromXml(attributes, element);
    m_geometryProblem.clear();

    const QString countText = attributes.namedItem(QStringLiteral("PolygonPoints")).nodeValue();
    bool ok = false;
    int n = countText.toInt(&ok);
    if (!ok || n < 1 || n > MaximumVertices)
    {
        // A damaged count must not create millions of vertices: the "RP_" attributes tell
        // how many there are.
        int highest = -1;
        for (int i = 0; i < attributes.count(); ++i)
        {
            const QString name = attributes.item(i).nodeName();
            if (!name.startsWith(QLatin1String("RP_")))
                continue;
            bool isIndex = false;
            const int k = name.mid(3).toInt(&isIndex);
            // The largest index decides: with RP_0 to RP_4 present, highest is 4 and n becomes 5.
            // A gap in the numbering still counts, and the limit on k keeps n within
            // MaximumVertices.
            if (isIndex && k >= 0 && k < MaximumVertices)
                highest = qMax(highest, k);
        }
        // At least 1, because the base reader has already made the first vertex.
        n = qMax(1, highest + 1);
        m_geometryProblem = QStringLiteral("PolygonPoints = \"%1\" is no vertex count").arg(countText);
        ovLog::log(
            QStringLiteral("%1 [%2]: %3, %4 vertices read").arg(typeName()).arg(id()).arg(m_geometryProblem).arg(n), 2);
    }
    // Counts on from the vertices that exist. The new ones wait at (0, 0) for readHandles, which
    // needs the handles to be there before it can place them.
    for (int i = m_points.size(); i < n; ++i)
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);

    QString badName;
    QString badValue;
    ovbParameterReader::readHandles(attributes, m_points, &badName, &badValue);
    // The first problem is kept: a bad count is not replaced by a bad vertex that may follow from
    // it.
    if (!badName.isEmpty() && m_geometryProblem.isEmpty())
        m_geometryProblem = QStringLiteral("vertex %1 = \"%2\" is no position").arg(badName, badValue);
}

// --- judgement from the stored values

void ovb_Polygon::evaluate()
{
    m_defectFlags = 0;
    ovStoredLandValues v;
    v.checkSize = IsInspectSize;
    v.measuredArea = measuredLandAreaValue(0);
    v.templateArea = ParaLandArea.value(0);
    v.areaMinPercent = ParaLandAreaMin.value(0);
    v.areaMaxPercent = ParaLandAreaMax.value(0);
    v.checkCount = IsInspectCount;
    v.onTemplate = imageKind() == ovImage::KindTemplate;
    v.measuredCount = measuredLandCount(0);
    v.expectedCount = LandCount.value(0);
    v.checkRoundness = IsInspectRoundness;
    v.measuredRoundness = measuredRoundness;
    v.minRoundness = LandRoundness;

    // A comparison with NaN is false whatever the measured value, so such a limit could not judge
    // anything. The robot fails instead, with no defect bits set, and only when roundness is
    // checked at all.
    if (IsInspectRoundness && !std::isfinite(LandRoundness))
    {
        const QString reason = QStringLiteral("parameter error, LandRoundness is no finite number");
        failInspectionLogged(reason);
        return;
    }
    const ovStoredLandVerdict verdict = ovJudgeStoredLand(v);
    // Replaces the bits instead of adding to them, so evaluating again after a changed limit
    // leaves no old defect behind.
    m_defectFlags = verdict.defects;
    if (IsInspectSize)
    {
        // Evaluating again (a result set by hand) does not repeat the note.
        const QString note = QStringLiteral("Land Size = %1;").arg(v.measuredArea);
        if (!evaluationNote.endsWith(note))
            evaluationNote += note;
    }
    ovbRobot::evaluate();
}

QString ovb_Polygon::infoText() const
{
    QString text;
    if (IsInspectCount)
    {
        text += QStringLiteral("[check land count]\n");
        text += QStringLiteral("   - land count in template:  %1\n").arg(LandCount.value(0));
        text += QStringLiteral("   - land count in image:     %1\n").arg(measuredLandCount(0));
    }
    if (IsInspectSize)
    {
        text += QStringLiteral("[check land size]\n");
        text += QStringLiteral("   - threshold: %1").arg(ParaThresholdValue.value(0));
        text +=
            QStringLiteral("   - size range:  %1% ~ %2%").arg(ParaLandAreaMin.value(0)).arg(ParaLandAreaMax.value(0));
        // Each 0 counts as 1, so the text never divides by 0.
        const qint64 area = measuredLandAreaValue(0) == 0 ? 1 : measuredLandAreaValue(0);
        const qint64 reference = ParaLandArea.value(0) == 0 ? 1 : ParaLandArea.value(0);
        // Whole percent with the fraction dropped: 999 of 1000 shows 99%. The 64-bit type leaves
        // room for the factor 100, since an area of 30,000,000 times 100 no longer fits into 32
        // bits.
        text += QStringLiteral("   - land size:     %1%").arg(area * 100 / reference);
    }
    if (IsInspectRoundness)
    {
        text += QStringLiteral("[check land roundness]\n");
        text += QStringLiteral("   - current roundness : %1").arg(measuredRoundness);
        text += QStringLiteral("   - minimum roundness : %1").arg(LandRoundness);
    }
    return text;
}

// --- drawing and editing

void ovb_Polygon::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.isEmpty())
        return;
    applyPenAndBrush(painter);
    QPolygonF polygon;
    for (const ovMTPoint* p : m_points)
        if (p->kind() & ovMTPoint::Vertex)
            polygon << p->pos();
    if (isFinished())
    {
        painter->drawPolygon(polygon, Qt::OddEvenFill);
    }
    else
    {
        // Left open while drawing: the outline ends at the last vertex, and the line below leads
        // from there to the mouse.
        painter->drawPolyline(polygon);
        applyHandlePen(painter);
        painter->drawLine(m_points.last()->pos(), m_pressPos);
    }
    ovbRobot::paint(painter, option, widget);
}

void ovb_Polygon::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseMoveEvent(event);
}

void ovb_Polygon::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Not the robot base's handler: releasing the button neither ends the drawing nor makes
    // a default rectangle; a double-click ends it.
    ovMTBase::mouseReleaseEvent(event);
}

bool ovb_Polygon::removeVertex(int index)
{
    if (index < 0 || index >= m_points.size() || m_points.size() <= kMinimumVertices)
        return false;
    prepareGeometryChange();
    // Taken out of the list before it is deleted, so the list holds no dangling pointer.
    delete m_points.takeAt(index);
    // The handles behind the gap move up: after removing vertex 1 of 5, the old 2, 3 and 4 become
    // 1, 2 and 3.
    for (int i = index; i < m_points.size(); ++i)
        m_points.at(i)->setIndex(i);
    // The old index would now mean the following vertex, or lie past the end.
    setPickedIndex(-1);
    update();
    return true;
}

bool ovb_Polygon::insertVertexNear(const QPointF& p)
{
    const int n = m_points.size();
    if (n < 2)
        return false;
    // The first side that fits gets the vertex, even if a later side is nearer. The modulo
    // includes the closing side from the last vertex to the first.
    for (int i = 0; i < n; ++i)
    {
        const QPointF a = m_points.at(i)->pos();
        const QPointF b = m_points.at((i + 1) % n)->pos();
        // Two vertices on the same spot form no line to measure a distance from.
        if (a == b)
            continue;
        double d = 0.0;
        distanceToLine(p, a, b, &d);
        // Written as a negation so that a distance that is not a number is skipped as well.
        if (!(d < kInsertDistance))
            continue;
        // The click must lie beside the side, not beyond one of its ends.
        const bool betweenX = (a.x() < p.x() && p.x() < b.x()) || (b.x() < p.x() && p.x() < a.x());
        // One direction is enough, since a level or upright side has no extent in the other. For a
        // side from (0, 0) to (100, 0), a click at (50, 4) fits by x, while (105, 3) fits by
        // neither and is skipped.
        const bool betweenY = (a.y() < p.y() && p.y() < b.y()) || (b.y() < p.y() && p.y() < a.y());
        if (!betweenX && !betweenY)
            continue;
        prepareGeometryChange();
        // Placed between the side's two ends, so the outline keeps its order: a click on the side
        // from vertex 1 to 2 creates the new vertex 2.
        if (i + 1 < n)
            insertPoint(i + 1, p, ovMTPoint::Vertex);
        else
            addPoint(p, ovMTPoint::Vertex); // the closing side: after the last vertex
        update();
        return true;
    }
    return false;
}

void ovb_Polygon::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // The double-click that ends the drawing does nothing else; editing starts with the next one.
    if (!isFinished())
    {
        setFinished();
        update();
        emit sigDrawingFinished();
        return;
    }
    if (ovMToolsCommon::templateLocked(this))
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    const int picked = pickedIndex();
    // A picked vertex is removed, otherwise the click tries to insert one. Both return false when
    // nothing was done, for example at three vertices or far from a side, and then no change is
    // announced.
    const bool changed = picked >= 0 ? removeVertex(picked) : insertVertexNear(event->pos());
    if (changed)
        notifyChanged();
}
