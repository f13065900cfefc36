// Editing of a tool on the image: picking control points, dragging points and the whole tool
// (with grid snapping), rotation by the handle, arrow keys and the geometry operations that
// panels call.

#include "core/ovCore_TemplateLock.h"
#include "mtbase/ovMTBase.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMetaObject>

namespace {
bool isAdministrator()
{
    return ovUserDatabase::instance()->isAdministrator();
}

// The kinds of tools as the status bar names them in the interface language; the type name
// itself stays English (files and peers read it).
[[maybe_unused]] const char* const kShownTypeNames[] = {
    QT_TRANSLATE_NOOP("ovMTTypeName", "Angle_2Lines"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Angle_3Points"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Arrow"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Arrow_Hor"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Arrow_Ver"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "AutoRectangle"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Chord"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Circle"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Circle2Circle"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Circle_3Points"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Circle_Center"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Ellipse"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "FitPoints"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "GridLines"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "HorizontalLine"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "ImageLayer"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoBGA"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoChip"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoMLCC"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoNSection"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoPolygon"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoQFP"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoRectangle"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "KardoRing"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "LED"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Line"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "LiveWire"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "MTBase"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "ParaLine"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Perpendicular"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "PinGame"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Point"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Polygon"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Rectangle"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Ruler_Hor"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Ruler_Ver"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "SolderFill"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Spline"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Star"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "Text"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "VerticalLine"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "WPolygon"),
    QT_TRANSLATE_NOOP("ovMTTypeName", "iAutoLine"),
};

// A tool on a template may be changed only with administrator rights.
bool templateLocked(const ovMTBase* tool)
{
    return ovTemplateLock::isLocked(tool->image());
}
} // namespace

// The type name itself is the lookup key, so it must match an entry of kShownTypeNames exactly. A
// name without a translation comes back unchanged.
QString ovMTBase::shownTypeName(const QString& typeName)
{
    return QCoreApplication::translate("ovMTTypeName", typeName.toUtf8().constData());
}

// Does nothing for an unfinished tool or an unchanged state, so the status line reports real
// changes only.
void ovMTBase::setItemSelected(bool selected)
{
    if (!isFinished() || isSelected() == selected)
        return;
    setSelected(selected);
    ovLog::instance()->showLogInfo(selected ? tr("[MT] %1 selected").arg(shownTypeName(m_typeName))
                                            : tr("[MT] %1 deselected").arg(shownTypeName(m_typeName)),
                                   1);
}

// Picks a control point only while the tool is selected. The position is mapped to item
// coordinates first, because the points are stored in them.
void ovMTBase::setHoverPosition(bool inside, QPointF scenePos)
{
    m_pointerOver = inside;
    if (isSelected())
        pickPointAt(mapFromScene(scenePos));
    if (m_pointerOver)
    {
        if (parentItem())
            parentItem()->update();
        update();
    }
}

// Sets m_pickedIndex, which the press, move and release handlers then act on; -1 means that no
// point is picked.
void ovMTBase::pickPointAt(QPointF itemPos)
{
    // Without administrator rights nothing can be picked on a template, nor on a tool that has no
    // image.
    if (!isAdministrator() && (!m_image || m_image->isTemplate()))
    {
        m_pickedIndex = -1;
        return;
    }
    m_pickedIndex = -1;
    // Divided by the view scale so that the reach stays the same on screen: at scale 2 it is 5
    // item units, at scale 0.5 it is 20.
    const double reach = 10.0 / viewScale();
    for (int i = 0; i < m_points.size(); ++i)
    {
        const ovMTPoint* point = m_points.at(i);
        if (point->kind() & ovMTPoint::Derived)
            continue;
        // Tests a square around the point, not a circle. The loop runs on after a hit, so of
        // several points within reach the last one wins.
        if (qAbs(itemPos.x() - point->x()) < reach && qAbs(itemPos.y() - point->y()) < reach)
            m_pickedIndex = i;
    }
}

// While the tool is unfinished, the position is stored and the event goes through the normal drag
// code before a point is picked for the next move. A finished tool only repeats the pick at the
// stored position.
void ovMTBase::mouseMoveWhileDrawing(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        m_pressPos = mapFromScene(event->scenePos());
        mouseMoveEvent(event);
        updateScene();
    }
    pickPointAt(m_pressPos);
    update();
}

// The hover handlers only pass the event on; m_pickedIndex is updated through setHoverPosition().
void ovMTBase::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverEnterEvent(event);
}

void ovMTBase::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverMoveEvent(event);
}

void ovMTBase::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverLeaveEvent(event);
}

// Resets the state of one drag: the snapping remainder, the start threshold and the lock message.
// mouseMoveEvent() relies on these starting fresh with each press.
void ovMTBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mousePressEvent(event);
    m_dragOffsetX = 0.0;
    m_dragOffsetY = 0.0;
    m_dragStarted = false;
    m_lockReported = false;
    m_pressPos = event->pos();
    // Despite the name this is in item coordinates, so it can be compared directly with the mapped
    // cursor in mouseMoveEvent().
    m_pressScenePos = mapFromScene(event->scenePos());
    // While a point is held, its handle colours drop to a quarter of full opacity;
    // mouseReleaseEvent() restores them.
    if (m_pickedIndex != -1)
    {
        m_hoverTracking = false;
        m_handleFillColor.setAlpha(64);
        m_handlePenColor.setAlpha(64);
        emit sigTempShowPixelPreview(true);
    }
}

// Handles one step of a drag: the start threshold for a picked point, then rotation by the handle,
// then moving either one point or the whole tool, with or without grid snapping. The first two
// return early, so only the last reaches the code at the end.
void ovMTBase::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isMovable())
    {
        ovLog::instance()->showLogInfo(tr("MT is not movable. Right click on it to see the \"Movable\" option"), 2);
        return;
    }
    // Left must be the only button held; a drag with a second button down is ignored.
    if (event->buttons() != Qt::LeftButton || !(flags() & ItemIsMovable))
        return;
    if (templateLocked(this))
    {
        // Reported once per press, since a drag delivers many move events.
        if (!m_lockReported)
            ovLog::instance()->showLogInfo(tr("Template is Locked."), 2);
        m_lockReported = true;
        return;
    }

    // Both positions are mapped with the same transform, before anything below changes it, so
    // their difference is a step along the tool's own axes.
    const QPointF cur = mapFromScene(event->scenePos());
    const QPointF last = mapFromScene(event->lastScenePos());
    // m_pickedIndex may be set and still lie outside m_points, so each at() call below depends on
    // this check.
    const bool pickedValid = m_pickedIndex >= 0 && m_pickedIndex < m_points.size();

    // A picked point stays put until the cursor is more than 2 units from the press, counted as
    // |dx| + |dy|: (1, 1) is ignored, (2, 1) starts the drag. This keeps a plain click from
    // shifting the point. The point then jumps to the cursor, so this event's step must not be
    // added again.
    if (m_pickedIndex != -1 && !m_dragStarted)
    {
        const QPointF d = cur - m_pressScenePos;
        if (d.manhattanLength() <= 2.0)
            return;
        if (pickedValid)
            m_points.at(m_pickedIndex)->setPos(cur);
        m_dragStarted = true;
        return;
    }

    if (isFinished() && m_rotationHandle && m_rotationHandle->index() == m_pickedIndex)
    {
        // Without a centre there is nothing to turn about.
        if (!m_centerPoint)
            return;
        const QPointF c = m_centerPoint->pos();
        // angleTo() returns 0 to 360 degrees counter-clockwise, while QTransform turns clockwise
        // on screen, hence the subtraction. A clockwise turn of 10 degrees gives w = 350, which
        // becomes -10, and the new angle is 10 higher. Without the wrap the tool would spin
        // backwards by 350.
        double w = QLineF(c, last).angleTo(QLineF(c, cur));
        const double newAngle = m_rotationAngle - (w > 180.0 ? w - 360.0 : w);
        QTransform t = transform();
        // Shifting to the centre and back keeps the centre fixed. Only the difference is applied,
        // because the transform already contains the earlier rotation.
        t.translate(c.x(), c.y());
        t.rotate(newAngle - m_rotationAngle);
        t.translate(-c.x(), -c.y());
        setTransform(t);
        m_rotationAngle = newAngle;
        return;
    }

    // Movement that snapping holds back is kept here. In each event mx and my are what the tool
    // moves now, and the offsets are what is still owed to the cursor.
    m_dragOffsetX += cur.x() - last.x();
    m_dragOffsetY += cur.y() - last.y();

    double mx = 0.0;
    double my = 0.0;
    // Holding Alt alone turns snapping off. A tool without a centre has nothing to align to the
    // grid.
    const bool snapping = m_centerPoint && event->modifiers() != Qt::AltModifier && isFinished();
    const bool gridOn = m_gridHelper && m_gridHelper->isGridVisible();
    if (snapping && gridOn)
    {
        const double s = m_gridHelper->step();
        for (const ovMTPoint* point : qAsConst(m_points))
        {
            if (!(point->kind() & ovMTPoint::Center))
                continue;
            // Where the centre would be if it followed the cursor freely, in the parent's
            // coordinates, in which the grid dots are compared.
            const QPointF c = mapToParent(point->pos()) + QPointF(m_dragOffsetX, m_dragOffsetY);
            double lowX = 0.0;
            double lowY = 0.0;
            for (const QPointF* dot : m_gridHelper->dots())
            {
                // Finds the nearest dot coordinate below the centre on each axis separately; it
                // stays 0 if there is none.
                if (c.x() > dot->x() && dot->x() > lowX)
                    lowX = dot->x();
                if (c.y() > dot->y() && dot->y() > lowY)
                    lowY = dot->y();
            }
            const double dx = c.x() - lowX;
            // Example with s = 10 and the centre on 20: an offset of 3 gives dx = 3, so mx = 0 and
            // the 3 is kept. At offset 5, dx = 5 exceeds 4, so mx = 10 + 5 - 5 = 10 and the centre
            // lands on 30. The offset becomes -5, as the cursor is still at 25.
            if (dx > 0.4 * s)
            {
                mx = s + m_dragOffsetX - dx;
                m_dragOffsetX = dx - s;
            }
            else
            {
                mx = m_dragOffsetX - dx;
                m_dragOffsetX = dx;
            }
            const double dy = c.y() - lowY;
            if (dy > 0.4 * s)
            {
                my = s + m_dragOffsetY - dy;
                m_dragOffsetY = dy - s;
            }
            else
            {
                my = m_dragOffsetY - dy;
                m_dragOffsetY = dy;
            }
        }
    }
    else
    {
        // Free movement follows the cursor directly. Clearing the offsets prevents a leftover from
        // causing a jump when snapping starts again.
        mx = cur.x() - last.x();
        my = cur.y() - last.y();
        m_dragOffsetX = 0.0;
        m_dragOffsetY = 0.0;
    }

    // An unfinished tool moves only its picked point. A finished one moves as a whole when nothing
    // or its centre is picked, and any other pick moves that point alone.
    const bool singlePoint =
        !isFinished() || (m_pickedIndex != -1 && !(pickedValid && m_points.at(m_pickedIndex) == m_centerPoint));
    if (singlePoint)
    {
        // Derived points are not dragged by themselves. With no valid pick this branch does
        // nothing.
        if (pickedValid && !(m_points.at(m_pickedIndex)->kind() & ovMTPoint::Derived))
        {
            prepareGeometryChange();
            m_points.at(m_pickedIndex)->moveBy(mx, my);
            updateActiveScene();
        }
    }
    else
    {
        // Must come before the points change, because the scene still indexes the item by its old
        // bounding rectangle.
        prepareGeometryChange();
        for (ovMTPoint* point : qAsConst(m_points))
            point->moveBy(mx, my);
        // The drag shifts points and leaves pos() alone, so child items do not follow by
        // themselves. Each child tool handles the same event with its own checks and its own
        // snapping.
        for (QGraphicsItem* child : childItems())
        {
            if (auto* tool = dynamic_cast<ovMTBase*>(child))
                tool->mouseMoveEvent(event);
        }
        // Written through stored pointers, so every position must outlive its entry in this list.
        for (QPointF* linked : qAsConst(m_linkedPositions))
            *linked += QPointF(mx, my);
        for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
        {
            // Annotations without this property, or with it set to false, stay where they are
            // during a drag.
            if (annotation->property("Managed").toBool())
                annotation->setPos(annotation->pos() + QPointF(mx, my));
        }
        updateActiveScene();
    }

    if (event->modifiers() == Qt::NoModifier)
        ovCore_ImageManager::instance()->emitMouseMoved(this, event->pos());
}

// Ends what mousePressEvent() began. The preview is switched off even if no point was picked,
// while the handle colours are restored only after a pick.
void ovMTBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    m_releasePos = event->pos();
    if (m_pickedIndex != -1)
    {
        m_hoverTracking = true;
        m_handleFillColor.setAlpha(255);
        m_handlePenColor.setAlpha(255);
    }
    emit sigUpdateItemProperty(this);
    emit sigTempShowPixelPreview(false);
    prepareGeometryChange();
}

void ovMTBase::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    if (!isFinished())
        return;
    emit sigDoubleClicked(this);
    // Checked again because slots connected to the signal may already have run and changed the
    // tool.
    if (isFinished() && m_isRegion)
    {
        // The image manager's 3-D plot hand-off checks for OpenGL itself.
        const QList<QRectF> regions{pointsRectInParent()};
        ovCore_ImageManager::instance()->slotShow3DPlotting(regions);
    }
}

// Arrow keys move the whole tool by one image pixel. Other keys leave step null and only trigger
// the property update at the end.
void ovMTBase::keyPressEvent(QKeyEvent* event)
{
    QGraphicsItem::keyPressEvent(event);
    QPointF step;
    switch (event->key())
    {
    case Qt::Key_Left:
        step = QPointF(-1.0, 0.0);
        break;
    case Qt::Key_Up:
        step = QPointF(0.0, -1.0);
        break;
    case Qt::Key_Right:
        step = QPointF(1.0, 0.0);
        break;
    case Qt::Key_Down:
        step = QPointF(0.0, 1.0);
        break;
    default:
        break;
    }
    if (!step.isNull())
    {
        if (templateLocked(this))
        {
            ovLog::instance()->showLogInfo(tr("Template is Locked."), 2);
            return;
        }
        // One image pixel: the step is taken in the image's coordinates, so a rotated tool
        // still moves straight across the image.
        const QPointF itemStep = mapFromParent(step) - mapFromParent(QPointF(0.0, 0.0));
        // For a tool rotated by 90 degrees, the Right key's step (1, 0) becomes (0, -1) in item
        // coordinates, which the transform turns back into one pixel to the right.
        moveItemBy(itemStep.x(), itemStep.y());
    }
    emit sigUpdateItemProperty(this);
    prepareGeometryChange();
}

// --- geometry operations

void ovMTBase::moveItemBy(double dx, double dy)
{
    // Shifts points, annotations and their anchors together, whether managed or not. pos() and the
    // linked positions are not touched.
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
        point->moveBy(dx, dy);
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        annotation->setPos(annotation->pos() + QPointF(dx, dy));
        annotation->setAnchor(annotation->anchor() + QPointF(dx, dy));
    }
    updateScene();
}

// Shifts the points only; annotations stay in place, unlike in moveItemBy().
void ovMTBase::translatePoints(double dx, double dy)
{
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
        point->moveBy(dx, dy);
    update();
}

// An index out of range is ignored. Derived points are not excluded here, unlike when dragging.
void ovMTBase::movePointBy(int index, double dx, double dy)
{
    if (index < 0 || index >= m_points.size())
        return;
    prepareGeometryChange();
    m_points.at(index)->moveBy(dx, dy);
    updateScene();
}

void ovMTBase::moveCenterTo(QPointF parentPos)
{
    if (!m_centerPoint || !m_isRegion)
        return;
    // The target is mapped into item coordinates first, so the shift is also right for a rotated
    // tool. Without a centre, or for a tool that is not a region, nothing happens.
    const QPointF d = mapFromParent(parentPos) - m_centerPoint->pos();
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
        point->moveBy(d.x(), d.y());
    update();
}

void ovMTBase::moveTopLeftTo(QPointF parentPos)
{
    const QPointF d = parentPos - pointsRectInParent().topLeft();
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
        point->moveBy(d.x(), d.y());
    update();
}

void ovMTBase::setWidth(double w)
{
    const double current = pointsBoundingRect().width();
    // A tool without a size (no vertices, or all on one line) cannot be scaled to one.
    if (w == 0.0 || !m_centerPoint || !m_isRegion || current <= 0.0)
        return;
    // From width 20 to 40, k is 0.5, so a vertex 10 left of the centre ends 10 / 0.5 = 20 left of
    // it. A width of 0 is refused above because k would be infinite and all vertices would
    // collapse onto the centre line.
    const double k = current / w;
    const double cx = m_centerPoint->x();
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
    {
        // Only vertices are scaled, and only in x. geometryChanged() has to follow once all of
        // them have moved.
        if (point->kind() & ovMTPoint::Vertex)
            point->setPos(cx - (cx - point->x()) / k, point->y());
    }
    geometryChanged();
    update();
}

void ovMTBase::setHeight(double h)
{
    const double current = pointsBoundingRect().height();
    if (h == 0.0 || !m_centerPoint || !m_isRegion || current <= 0.0)
        return;
    // As in setWidth(), but along y: from height 30 to 15, k is 2 and a vertex 15 above the centre
    // ends 7.5 above it.
    const double k = current / h;
    const double cy = m_centerPoint->y();
    prepareGeometryChange();
    for (ovMTPoint* point : qAsConst(m_points))
    {
        if (point->kind() & ovMTPoint::Vertex)
            point->setPos(point->x(), cy - (cy - point->y()) / k);
    }
    geometryChanged();
    update();
}

// Takes an absolute angle but turns by the difference: from 30 to 45 the transform gets 15 more
// degrees. Without a centre only the number is stored and the transform stays as it is.
void ovMTBase::setRotationAngle(double angle)
{
    if (m_centerPoint)
    {
        const QPointF c = m_centerPoint->pos();
        QTransform t = transform();
        t.translate(c.x(), c.y());
        t.rotate(angle - m_rotationAngle);
        t.translate(-c.x(), -c.y());
        setTransform(t);
    }
    m_rotationAngle = angle;
}

// --- geometry snapshots for undo

bool ovMTBase::Geometry::operator==(const Geometry& other) const
{
    // Lists are compared element by element in order, so a different number of points also makes
    // two snapshots unequal.
    return points == other.points && linked == other.linked && annotations == other.annotations &&
           anchors == other.anchors && position == other.position && transform == other.transform &&
           rotation == other.rotation;
}

// Copies everything by value, including the targets of the linked pointers, so later edits do not
// alter the snapshot. Each annotation adds one position and one anchor, so both lists have the
// same length.
ovMTBase::Geometry ovMTBase::geometry() const
{
    Geometry g;
    for (const ovMTPoint* point : m_points)
        g.points.append(point->pos());
    for (const QPointF* linked : m_linkedPositions)
        g.linked.append(*linked);
    for (const ovTextItem_Annotation* annotation : m_annotations)
    {
        g.annotations.append(annotation->pos());
        g.anchors.append(annotation->anchor());
    }
    g.position = pos();
    g.transform = transform();
    g.rotation = m_rotationAngle;
    return g;
}

// Puts a snapshot back completely or not at all. Entries are matched by index and only the counts
// are checked, so the order of points, links and annotations must be the same as when it was
// taken.
void ovMTBase::restoreGeometry(const Geometry& g)
{
    // Points, links or annotations added or removed since the snapshot: the snapshot no longer
    // describes this tool.
    if (g.points.size() != m_points.size() || g.linked.size() != m_linkedPositions.size() ||
        g.annotations.size() != m_annotations.size())
        return;
    prepareGeometryChange();
    for (int i = 0; i < m_points.size(); ++i)
        m_points.at(i)->setPos(g.points.at(i));
    for (int i = 0; i < m_linkedPositions.size(); ++i)
        *m_linkedPositions.at(i) = g.linked.at(i);
    for (int i = 0; i < m_annotations.size(); ++i)
    {
        m_annotations.at(i)->setPos(g.annotations.at(i));
        m_annotations.at(i)->setAnchor(g.anchors.at(i));
    }
    setPos(g.position);
    setTransform(g.transform);
    // Set directly, since the restored transform already contains this rotation; going through
    // setRotationAngle() would turn the tool a second time.
    m_rotationAngle = g.rotation;
    // The follow-up calls come after every value is back, so they work on the complete old state
    // rather than a mixture.
    geometryChanged();
    updateInfoText();
    update();
    updateScene();
    notifyChanged();
}
