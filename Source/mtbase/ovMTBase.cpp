/*
 * Holds what the measurement tools have in common: control points, labels, found voids,
 * conditions, style and overlays. Part of the state, such as usage and the movable switch, lives
 * in Qt dynamic properties, so it can be read by name and is copied with them. The tool owns its
 * points, labels, voids, marks, pins and conditions through plain pointers and deletes them
 * itself. Style setters store a value and end in afterStyleChange(), which redraws and signals
 * only when asked to.
 */
#include "mtbase/ovMTBase.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "base/ovLog.h"

#include <QGraphicsScene>
#include <cmath>
#include <QMetaObject>

namespace {
// Both hooks are shared by all tools. While the copier is null, copied tools get no pins, so it
// has to be registered before the first copy.
ovMTBase::PinCopier g_pinCopier = nullptr;
ovMTBase::PropertyDialogRunner g_propertyDialogRunner = nullptr;
} // namespace

void ovMTBase::setPinCopier(PinCopier copier)
{
    g_pinCopier = copier;
}

void ovMTBase::setPropertyDialogRunner(PropertyDialogRunner runner)
{
    g_propertyDialogRunner = runner;
}

ovMTBase::ovMTBase() : QObject(), QGraphicsItem()
{
    commonInit();
}

// Both constructors run this first, so a copy starts from the same defaults before it takes over
// the source's values.
void ovMTBase::commonInit()
{
    m_infoFont = QFont(QStringLiteral("Helvetica [Cronyx]"), 10);
    setProperty("VTYPE", QStringLiteral("VMT"));
    if (!property("MT_Movable").isValid())
        setProperty("MT_Movable", true);
    setFlags(ItemIsMovable | ItemIsSelectable);
}

// Copies settings, dynamic properties and pins. The id, image, control points, labels, voids,
// conditions and overlays are not taken over here.
ovMTBase::ovMTBase(const ovMTBase& other) : QObject(), QGraphicsItem()
{
    commonInit();
    m_isRegion = other.m_isRegion;
    setTypeName(other.m_typeName);
    // Must come before the colours and pen are copied: the image-alignment usage sets its own
    // style, which would otherwise replace the source's.
    setUsage(other.usage());
    m_typeId = other.m_typeId;
    m_name = other.m_name;
    m_rotationAngle = other.m_rotationAngle;
    m_penWidth = other.m_penWidth;
    m_fillColor = other.m_fillColor;
    m_borderColor = other.m_borderColor;
    m_penStyle = other.m_penStyle;
    m_showInfoId = other.m_showInfoId;
    m_showInfoCenter = other.m_showInfoCenter;
    m_showInfoName = other.m_showInfoName;
    m_showInfoBounding = other.m_showInfoBounding;
    setInfoFont(other.m_infoFont, false);
    setInfoTextColor(other.m_infoColor, false);
    setInfoFontSize(other.m_infoFont.pointSize(), false);
    m_precision = other.m_precision;
    updateInfoText();
    setShowAnnotation(other.isAnnotationShown(), false);
    // Runs after commonInit() and setUsage(), so the source's values win over the defaults stored
    // there, for example for "MT_Movable".
    for (const QByteArray& key : other.dynamicPropertyNames())
        setProperty(key.constData(), other.property(key.constData()));
    if (g_pinCopier)
    {
        // The copier gets a tool still under construction: its derived part does not exist yet, so
        // only base members may be used on it.
        for (QObject* pin : other.m_pins)
            g_pinCopier(pin, this);
    }
    m_annotationOffset = other.m_annotationOffset;
}

ovMTBase::~ovMTBase()
{
    qDeleteAll(m_points);
    m_points.clear();
    m_centerPoint = nullptr;
    m_rotationHandle = nullptr;
    qDeleteAll(m_ownedObjects);
    m_ownedObjects.clear();
    // The labels are child items of this tool. Deleting them here takes them off the child list
    // before Qt's own destructor walks it, and the list has to be emptied because
    // resetVoidResults() goes through it next.
    qDeleteAll(m_annotations);
    m_annotations.clear();
    // What the pin manager's removal does: voids first, then the pins.
    ovMTBase::resetVoidResults(Qt::green);
    qDeleteAll(m_pins);
    m_pins.clear();
    qDeleteAll(m_voids);
    m_voids.clear();
    qDeleteAll(m_voidMarks);
    m_voidMarks.clear();
    qDeleteAll(m_defectConditions);
    m_defectConditions.clear();
}

// --- identity

void ovMTBase::setId(int id)
{
    // The id can be drawn beside the tool, and Qt must be told before the bounding rectangle
    // changes.
    prepareGeometryChange();
    m_id = id;
    emit sigUpdateItemProperty(this);
}

void ovMTBase::setTypeName(const QString& name)
{
    m_typeName = name;
    setObjectName(name);
}

void ovMTBase::setName(const QString& name)
{
    prepareGeometryChange();
    m_name = name;
    updateActiveScene();
    emit sigUpdateItemProperty(this);
}

ovImage* ovMTBase::image() const
{
    return m_image.data();
}

int ovMTBase::imageKind() const
{
    return m_image ? m_image->kind() : -1;
}

void ovMTBase::setFinished()
{
    m_drawState = StateFinished;
    m_pickedIndex = -1;
}

void ovMTBase::setImage(ovImage* image)
{
    m_image = image;
}

void ovMTBase::setParentItem(QGraphicsItem* parent)
{
    QGraphicsItem::setParentItem(parent);
}

// --- usage, movable, group

int ovMTBase::usage() const
{
    const QVariant value = property("Enum_MT_Usage");
    // A tool whose usage was never set counts as void inspection; no usage has to be stored as an
    // explicit 0.
    return value.isValid() ? value.toInt() : MT_USAGE_VOID_INSPECTION;
}

void ovMTBase::setUsage(int usage)
{
    setProperty("Enum_MT_Usage", usage);
    if (usage == 0)
    {
        // Walks backwards, because removing an entry shifts the ones after it. Labels not marked
        // "Managed" stay.
        for (int i = m_annotations.size() - 1; i >= 0; --i)
        {
            ovTextItem_Annotation* annotation = m_annotations.at(i);
            if (annotation->property("Managed").toBool())
            {
                m_annotations.removeAt(i);
                delete annotation;
            }
        }
    }
    // Tested as a bit, so it also holds for combined usages. Leaving this usage later does not
    // bring the former style back.
    if (usage & MT_USAGE_IMAGE_ALIGNMENT)
    {
        m_fillColor = QColor(0, 0, 0, 0);
        m_borderColor = QColor(Qt::cyan);
        m_penStyle = Qt::DashDotLine;
        m_penWidth = 1.0;
    }
    // Hidden labels also change what isAnnotationShown() answers, since it reads the switch back
    // from their visibility.
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
        annotation->hide();
    update();
    notifyChanged();
}

bool ovMTBase::isMovable() const
{
    return property("MT_Movable").toBool();
}

void ovMTBase::setMovable(bool movable)
{
    // Sets the tool's own switch only; Qt's ItemIsMovable flag is not touched here.
    setProperty("MT_Movable", movable);
}

void ovMTBase::setGroup(int groupId, int groupUsage)
{
    setProperty("GroupID", groupId);
    setProperty("GroupUsage", groupUsage);
}

void ovMTBase::setMaskNoVoid(bool on)
{
    // Switching a mask off does not restore the earlier usage: a region goes back to void
    // inspection, any other tool to none.
    setUsage(on ? MT_USAGE_MASK_NO_VOID : (m_isRegion ? MT_USAGE_VOID_INSPECTION : MT_USAGE_NONE));
    setFillColor(QColor(255, 0, 0, 0), false);
}

void ovMTBase::setMaskVoid(bool on)
{
    setUsage(on ? MT_USAGE_MASK_VOID : (m_isRegion ? MT_USAGE_VOID_INSPECTION : MT_USAGE_NONE));
    m_rotationHandle = nullptr;
}

void ovMTBase::setMaskSegmentedVoid(bool on)
{
    setUsage(on ? MT_USAGE_MASK_SEGMENTED_VOID : (m_isRegion ? MT_USAGE_VOID_INSPECTION : MT_USAGE_NONE));
    m_rotationHandle = nullptr;
}

// --- control points

ovMTPoint* ovMTBase::addPoint(const QPointF& pos, int kind)
{
    auto* point = new ovMTPoint(pos, kind);
    // A point's index equals its place in m_points; insertPoint() renumbers from the new point on
    // to keep this true.
    point->setIndex(m_points.size());
    m_points.append(point);
    return point;
}

ovMTPoint* ovMTBase::insertPoint(int index, const QPointF& pos, int kind)
{
    // Inserts only in front of an existing point. An index equal to the size is refused with null,
    // so appending needs addPoint().
    if (index < 0 || index >= m_points.size())
        return nullptr;
    auto* point = new ovMTPoint(pos, kind);
    m_points.insert(index, point);
    for (int i = index; i < m_points.size(); ++i)
        m_points.at(i)->setIndex(i);
    return point;
}

void ovMTBase::clearPoints()
{
    // These refer to points about to be deleted, so they are reset together with the list.
    m_centerPoint = nullptr;
    m_rotationHandle = nullptr;
    m_pickedIndex = -1;
    qDeleteAll(m_points);
    m_points.clear();
}

bool ovMTBase::pointHasKind(int index, int bits) const
{
    // One shared bit is enough for a match. An index out of range, such as -1 for no picked point,
    // gives false.
    return index >= 0 && index < m_points.size() && (m_points.at(index)->kind() & bits) != 0;
}

QRectF ovMTBase::pointsBoundingRect() const
{
    bool any = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (const ovMTPoint* point : m_points)
    {
        // Unlike pointHasKind(), this wants exactly Vertex; a point with further bits does not
        // count.
        if (point->kind() != ovMTPoint::Vertex)
            continue;
        if (!any)
        {
            // The first vertex sets all four limits, since starting from 0 would stretch the
            // rectangle to the origin. Vertices (10, 20) and (30, 50) give a rectangle at (10,
            // 20), 20 wide and 30 high.
            minX = maxX = point->x();
            minY = maxY = point->y();
            any = true;
            continue;
        }
        minX = qMin(minX, point->x());
        minY = qMin(minY, point->y());
        maxX = qMax(maxX, point->x());
        maxY = qMax(maxY, point->y());
    }
    // Without vertices there is no size: a null rectangle rather than one of negative size,
    // which mirrored every resize computed from it.
    if (!any)
        return QRectF();
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF ovMTBase::pointsRectInParent() const
{
    // The mapped rectangle is a polygon when the tool is rotated, and its bounds are larger: a 100
    // by 100 square turned by 45 degrees gives about 141 by 141.
    return mapToParent(pointsBoundingRect()).boundingRect();
}

QRectF ovMTBase::originalRect()
{
    // Computed on first use and then kept, even when points move later. A zero width or height
    // counts as not yet known, so a flat tool is measured again on each call.
    if (m_originalRect.width() == 0.0 || m_originalRect.height() == 0.0)
        m_originalRect = pointsRectInParent();
    return m_originalRect;
}

double ovMTBase::width() const
{
    return pointsBoundingRect().width();
}

double ovMTBase::height() const
{
    return pointsBoundingRect().height();
}

QPointF ovMTBase::centerPosInParent() const
{
    if (!m_centerPoint)
        return QPointF(0.0, 0.0);
    return mapToParent(m_centerPoint->pos());
}

double ovMTBase::viewScale() const
{
    const QGraphicsItem* parent = parentItem();
    if (!parent)
        return 1.0;
    // A grandparent's scale is used in place of the parent's; the two are not multiplied.
    if (parent->parentItem())
        return parent->parentItem()->scale();
    return parent->scale();
}

// --- annotations

ovTextItem_Annotation* ovMTBase::addAnnotation(const QString& prefix, bool managed)
{
    auto* annotation = new ovTextItem_Annotation(this);
    annotation->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    annotation->setPrefix(prefix);
    annotation->setDefaultTextColor(m_infoColor);
    annotation->setFont(m_infoFont);
    // This mark decides whether setUsage(0) deletes the label.
    annotation->setProperty("Managed", managed);
    m_annotations.append(annotation);
    // New items start visible, so a label added while labels are switched off has to be hidden.
    if (!m_showInfoAnnotation)
        annotation->hide();
    return annotation;
}

bool ovMTBase::isAnnotationShown() const
{
    // Without annotations there is nothing to look at: the stored switch holds, so that asking
    // does not change what the tool's file gets.
    if (m_annotations.isEmpty())
        return m_showInfoAnnotation;
    // One hidden label is enough for false. The answer is stored even though the method is const,
    // so labels added afterwards start hidden too.
    bool all = true;
    for (const ovTextItem_Annotation* annotation : m_annotations)
    {
        if (!annotation->isVisible())
        {
            all = false;
            break;
        }
    }
    m_showInfoAnnotation = all;
    return m_showInfoAnnotation;
}

// --- voids and conditions

void ovMTBase::addVoid(ovVoid* v)
{
    if (!v)
        return;
    // The tool now owns the void. The same void must not be added twice, because the list would
    // then delete it twice.
    m_voids.append(v);
    connect(v, &ovVoid::sigSelectionChanged, this, &ovMTBase::sigDefectSelectionChanged);
}

void ovMTBase::deleteVoids()
{
    // Removes only the voids and their count; marks, ratio labels and result flags stay until
    // resetVoidResults().
    m_voidCount = 0;
    qDeleteAll(m_voids);
    m_voids.clear();
}

void ovMTBase::addVoidMark(const QPointF& imagePos)
{
    m_voidMarks.append(new QPointF(imagePos));
}

QList<QPointF> ovMTBase::voidMarks() const
{
    QList<QPointF> marks;
    for (const QPointF* mark : m_voidMarks)
        marks.append(*mark);
    return marks;
}

void ovMTBase::addDefectCondition(ovDefectCondition* condition)
{
    // Takes ownership. Duplicates are recognised by pointer, not by content, so two equal records
    // can both be listed.
    if (condition && !m_defectConditions.contains(condition))
        m_defectConditions.append(condition);
}

void ovMTBase::removeDefectCondition(int index)
{
    if (index < 0 || index >= m_defectConditions.size())
        return;
    delete m_defectConditions.takeAt(index);
}

void ovMTBase::resetVoidResults(const QColor& border)
{
    m_voidCount = 0;
    qDeleteAll(m_voids);
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        // The ratio labels are set back to zero rather than deleted, so they can show the next
        // result.
        if (annotation->property("Usage").toString() == QLatin1String("DefectRatio"))
        {
            annotation->setPrefix(QStringLiteral("Void = "));
            annotation->setPlainText(QStringLiteral("0.0%"));
        }
    }
    m_voids.clear();
    qDeleteAll(m_voidMarks);
    m_voidMarks.clear();
    // Both flags fall with the voids, so no old verdict outlives the results it came from.
    setProperty("IsInspect", false);
    setProperty("IsDefect", false);
    setBorderColor(border, false);
}

// --- style setters

void ovMTBase::updateScene()
{
    if (scene())
        scene()->update();
}

void ovMTBase::updateActiveScene()
{
    ovCore_ImageManager::instance()->updateActiveScene();
    // The tool's own scene also follows when no display framework shows it.
    if (scene())
        scene()->update(scene()->sceneRect());
}

void ovMTBase::afterStyleChange(bool notify)
{
    // Passing false lets a caller change several settings in a row without a redraw and signal for
    // each, as the copy constructor does.
    if (!notify)
        return;
    updateScene();
    emit sigUpdateItemProperty(this);
}

void ovMTBase::setPenWidth(double width, bool notify)
{
    prepareGeometryChange();
    m_penWidth = width;
    afterStyleChange(notify);
}

void ovMTBase::setFillColor(QColor color, bool notify)
{
    m_fillColor = color;
    afterStyleChange(notify);
}

void ovMTBase::setBorderColor(QColor color, bool notify)
{
    m_borderColor = color;
    afterStyleChange(notify);
}

void ovMTBase::setPenStyle(int style, bool notify)
{
    m_penStyle = style;
    afterStyleChange(notify);
}

void ovMTBase::setShowInfoId(bool show, bool notify)
{
    // What is drawn beside the tool changes its extent.
    prepareGeometryChange();
    m_showInfoId = show;
    afterStyleChange(notify);
}

void ovMTBase::setShowInfoName(bool show, bool notify)
{
    // What is drawn beside the tool changes its extent.
    prepareGeometryChange();
    m_showInfoName = show;
    afterStyleChange(notify);
}

void ovMTBase::setShowInfoCenter(bool show, bool notify)
{
    // What is drawn beside the tool changes its extent.
    prepareGeometryChange();
    m_showInfoCenter = show;
    afterStyleChange(notify);
}

void ovMTBase::setShowInfoBounding(bool show, bool notify)
{
    // What is drawn beside the tool changes its extent.
    prepareGeometryChange();
    m_showInfoBounding = show;
    afterStyleChange(notify);
}

void ovMTBase::setInfoFont(QFont font, bool notify)
{
    // What is drawn beside the tool changes its extent.
    prepareGeometryChange();
    m_infoFont = font;
    // Labels hold their own font, so the stored one alone would reach only labels added later.
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
        annotation->setFont(m_infoFont);
    afterStyleChange(notify);
}

void ovMTBase::setInfoTextColor(QColor color, bool notify)
{
    m_infoColor = color;
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
        annotation->setDefaultTextColor(m_infoColor);
    afterStyleChange(notify);
}

void ovMTBase::setInfoFontSize(int points, bool notify)
{
    prepareGeometryChange();
    // A font sized in pixels reports a point size of -1, which the copy constructor can pass on;
    // the font then keeps its size.
    if (points > 0)
        m_infoFont.setPointSize(points);
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
        annotation->setFont(m_infoFont);
    afterStyleChange(notify);
}

int ovMTBase::boundedPrecision(int precision)
{
    return qBound(0, precision, kMaxPrecision);
}

double ovMTBase::boundedCoordinate(double value)
{
    // NaN fails every ordered comparison, so qBound() cannot be relied on to catch it. Infinity
    // also becomes 0, not the nearest limit.
    if (!std::isfinite(value))
        return 0.0;
    return qBound(-kMaxCoordinate, value, kMaxCoordinate);
}

void ovMTBase::setPrecision(int precision, bool notify)
{
    m_precision = boundedPrecision(precision);
    // The text is refreshed after the new precision is stored, so that it can be built with it.
    updateInfoText();
    afterStyleChange(notify);
}

void ovMTBase::setShowAnnotation(bool show, bool notify)
{
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        // Void inspection shows and hides its own marked annotations.
        if (!annotation->property("Usage").isValid())
            annotation->setVisible(show);
        annotation->update();
    }
    // Kept even when there are no labels yet, because addAnnotation() follows it.
    m_showInfoAnnotation = show;
    update();
    afterStyleChange(notify);
}

void ovMTBase::notifyChanged()
{
    emit sigUpdateItemProperty(this);
}

// --- overlays

void ovMTBase::addOverlayPolygon(QPolygonF polygon, QColor color)
{
    // Polygons and colours are parallel lists matched by index, so an empty polygon is dropped
    // together with its colour.
    if (polygon.isEmpty())
        return;
    m_overlayPolygons.append(polygon);
    m_overlayColors.append(color);
}

void ovMTBase::clearOverlayPolygons()
{
    m_overlayPolygons.clear();
    m_overlayColors.clear();
}

// A second pair of lists under the same rule, which can be cleared without touching the first.
void ovMTBase::addOverlayPolygon2(QPolygonF polygon, QColor color)
{
    if (polygon.isEmpty())
        return;
    m_overlayPolygons2.append(polygon);
    m_overlayColors2.append(color);
}

void ovMTBase::clearOverlayPolygons2()
{
    m_overlayPolygons2.clear();
    m_overlayColors2.clear();
}

// --- slots

void ovMTBase::slotShowPropertyWindow()
{
    // Until a runner is registered, the slot does nothing.
    if (g_propertyDialogRunner)
        g_propertyDialogRunner(this);
}
