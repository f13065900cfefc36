// The rectangle robot: construction, corners and their dragging, drawing and the robot's
// attributes in the template file. The inspection is in ovb_Rect_Inspection.cpp.

#include "board/chiptools/ovb_Rect.h"

#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
// Registers the rectangle robot and keeps its shape in four corner handles, which drawing, copying
// and template loading each place in their own way. Corner 2 lies opposite corner 0, and the
// width, the height and the drawn outline are worked out from the handles whenever they are asked
// for. Saving and loading share the RP_ keys, one per corner. Painting measures nothing: it reads
// the result properties and direction lines that the last inspection left on the robot.
const ovRobotRegistrar<ovb_Rect> g_registrar(RobotRect, true);

constexpr int kCorners = 4;

QPen dottedPen(const QColor& colour, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    return QPen(QBrush(colour), width, Qt::DotLine, cap, join);
}
} // namespace

ovb_Rect::ovb_Rect() : ovbRobot()
{
    setTypeId(RobotRect);
    setTypeName(QStringLiteral("KardoRectangle"));
}

// setupAt has to create the corners before copyHandlesFrom runs. The geometry problem travels
// along, so a copy of a robot with an unreadable corner is refused by the inspection too.
ovb_Rect::ovb_Rect(const ovb_Rect& other) : ovbRobot(other), m_geometryProblem(other.m_geometryProblem)
{
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
}

ovb_Rect::~ovb_Rect()
{
    angleLines.clear();
}

void ovb_Rect::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // Reading a template and copying both set the robot up after the drawing did: the robot
    // has its four corners once.
    if (!m_points.isEmpty())
        return;
    // All corners start on the same point, so a new robot has width and height 0 until a corner is
    // dragged or positions are read.
    for (int i = 0; i < kCorners; ++i)
        addPoint(pos, ovMTPoint::Vertex);
    setSectionCount(1);
}

// Corners 0 and 1 share a horizontal side. The absolute value covers a rectangle drawn from right
// to left: x = 50 and x = 20 give 30.
double ovb_Rect::width() const
{
    if (m_points.size() < 2)
        return 0.0;
    return qAbs(m_points.at(1)->x() - m_points.at(0)->x());
}

// Corners 1 and 2 share a vertical side, hence the need for three corners; with fewer the height
// is 0.
double ovb_Rect::height() const
{
    if (m_points.size() < 3)
        return 0.0;
    return qAbs(m_points.at(2)->y() - m_points.at(1)->y());
}

// --- template file

QMap<QString, ovAttribute> ovb_Rect::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    for (int i = 0; i < m_points.size(); ++i)
    {
        const QString name = QStringLiteral("RP_%1").arg(i);
        map.insert(name, ovAttribute(ovbParameterReader::pointText(m_points.at(i)->pos()), true, false, name));
    }
    return map;
}

void ovb_Rect::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovbRobot::fromXml(attributes, element);
    // A robot may be read again, and a problem of the earlier reading must not condemn good
    // corners.
    m_geometryProblem.clear();
    for (int i = 0; i < kCorners && i < m_points.size(); ++i)
    {
        const QString name = QStringLiteral("RP_%1").arg(i);
        const QString text = attributes.namedItem(name).nodeValue();
        QPointF p;
        if (ovbParameterReader::pointFromText(text, p))
            m_points.at(i)->setPos(p);
        else if (m_geometryProblem.isEmpty())
            // The corner stays where setting the robot up put it; the inspection refuses the
            // robot rather than judging a region nobody drew.
            m_geometryProblem = QStringLiteral("corner %1 = \"%2\" is no position").arg(name, text);
    }
}

// --- editing

void ovb_Rect::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // While the robot is still being drawn the mouse pulls corner 2, whichever handle was picked
    // before.
    if (!isFinished())
        setPickedIndex(2);
    // buttons() holds the whole set of pressed buttons, so left and right held together do not
    // drag either.
    if (event->buttons() != Qt::LeftButton)
        return;
    ovMTBase::mouseMoveEvent(event);
    const int h = pickedIndex();
    if (h >= 0 && h < kCorners && m_points.size() >= kCorners)
    {
        prepareGeometryChange();
        followDraggedCorner(h);
    }
    update();
}

void ovb_Rect::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    prepareGeometryChange();
    update();
    ovbRobot::mouseReleaseEvent(event);
}

// --- drawing

void ovb_Rect::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() < kCorners)
        return;
    applyPenAndBrush(painter);
    painter->drawRect(QRectF(m_points.at(0)->pos(), QSizeF(m_points.at(2)->x() - m_points.at(0)->x(),
                                                           m_points.at(2)->y() - m_points.at(0)->y())));

    // The boxes of the last inspection are in region coordinates.
    const QRectF roi = ovbInspection::instance()->robotRoiRect(this, NoUseExtraBoundary);
    // The shift that brings a box from region coordinates into item coordinates, in which the
    // painter draws.
    const QPointF origin = mapFromParent(roi.topLeft());
    const double half = penWidth() * 0.5;
    if (property("CheckSideOverhang").toBool() || property("CheckEndOverhang").toBool())
    {
        painter->setPen(dottedPen(Qt::cyan, half, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        const QRect box(property("ChipBoundingRect_TempX").toInt(), property("ChipBoundingRect_TempY").toInt(),
                        property("ChipBoundingRect_TempW").toInt(), property("ChipBoundingRect_TempH").toInt());
        painter->drawRect(QRectF(box).translated(origin));
    }
    if (property("CheckBoundary").toBool())
    {
        const QRect box(property("CheckBoundaryRectX").toInt(), property("CheckBoundaryRectY").toInt(),
                        property("CheckBoundaryRectW").toInt(), property("CheckBoundaryRectH").toInt());
        // Properties that were never set read as 0 and give an empty box, so nothing is drawn
        // before a boundary was measured.
        if (!box.isEmpty())
        {
            painter->setPen(dottedPen(borderColor(), half, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(box).translated(origin));
        }
    }
    if (property("CheckAngle").toBool() && !angleLines.isEmpty())
    {
        const int reference =
            property("UseBaseAngle").toBool() ? property("BaseAngle").toInt() : property("AngleInTemplate").toInt();
        const int angle = property("AngleInImage").toInt();
        // With reference 90, measured angle 84 and an allowed offset of 5, the difference 6
        // exceeds 5 and the line turns red; at exactly 5 it keeps the border colour.
        const bool off = qAbs(reference - angle) > property("AngleOffset").toInt();
        painter->setPen(off ? dottedPen(Qt::red, penWidth(), Qt::SquareCap, Qt::BevelJoin)
                            : dottedPen(borderColor(), half, Qt::SquareCap, Qt::BevelJoin));
        const QLineF line = angleLines.first();
        painter->drawLine(line);
        applyHandlePen(painter);
        QFont font = infoFont();
        // A font sized in pixels reports a point size of -1, which cannot be scaled.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() / 1.5);
        painter->setFont(font);
        // The values fill the lowest free placeholder in turn, so angle 84 and reference 90 read
        // "84°/90°".
        painter->drawText(line.center(),
                          QStringLiteral("%1%4/%2%3").arg(angle).arg(reference).arg(QChar(0x00B0)).arg(QChar(0x00B0)));
    }
    ovbRobot::paint(painter, option, widget);
}
