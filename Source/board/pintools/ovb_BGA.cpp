// The BGA robot: construction, handles and mouse handling, pin editing, drawing and its
// attributes in the template file. The inspection, the ball segmentation and the checks live
// in ovb_BGA_*.cpp.

#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_TemplateLock.h"
#include "mtbase/ovStoredNumber.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QMetaObject>
#include <QPainter>

namespace {
const ovRobotRegistrar<ovb_BGA> g_registrar(RobotBGA, true);

QString numberText(double value)
{
    return ovStoredNumber(value);
}
} // namespace

ovb_BGA::ovb_BGA() : ovbRobot()
{
    setTypeId(RobotBGA);
    setTypeName(QStringLiteral("KardoBGA"));
    AutoThresholdingSigma = 10.0;
    setUsage(0);
}

ovb_BGA::ovb_BGA(const ovb_BGA& other) : ovbRobot(other)
{
    // The corners are made at a provisional (0, 0) before the other robot's handles are copied
    // onto this one. The pins are read last, for the next inspection of the copy.
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
    snapshotPins();
}

ovb_BGA::~ovb_BGA()
{
    shortOutlines.clear();
}

QList<ovPin*> ovb_BGA::pinList() const
{
    return ovPinManager::pinsOf(this);
}

void ovb_BGA::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // Reading a template element and copying both set the robot up; it has four corners once.
    if (!m_points.isEmpty())
        return;
    // All four corners start on one point, so the rectangle has no size until corner 2 is dragged.
    // The release handler recognises a plain click by this.
    for (int i = 0; i < 4; ++i)
        addPoint(pos, ovMTPoint::Vertex);
}

double ovb_BGA::width() const
{
    // Corners 0 and 1 span the horizontal side, 1 and 2 the vertical one. With (10, 20), (110, 20)
    // and (110, 70) the width is 100 and the height 50; the absolute value covers a rectangle
    // drawn leftwards or upwards.
    if (m_points.size() < 2)
        return 0.0;
    return qAbs(m_points.at(0)->x() - m_points.at(1)->x());
}

double ovb_BGA::height() const
{
    if (m_points.size() < 3)
        return 0.0;
    return qAbs(m_points.at(1)->y() - m_points.at(2)->y());
}

QRectF ovb_BGA::inspectionRect(const cv::Mat& image) const
{
    const QRectF r = pointsRectInParent();
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const int rows = image.rows;
    const int cols = image.cols;
    // The far edges are cut first, while x and y are still the original ones; moving a near edge
    // then shrinks the size by the same amount, so the far edge stays put. In an image of 100
    // columns and 80 rows, x -5, y 10, w 60, h 90 becomes x 2, y 10, w 53, h 68. An empty image
    // ends with a negative size and so gives the zero rectangle.
    if (y + h >= rows - 1)
        h = (rows - 2) - y;
    if (x + w >= cols - 1)
        w = (cols - 2) - x;
    if (x <= 1)
    {
        w = w - (2 - x);
        x = 2;
    }
    if (y <= 1)
    {
        h = h - (2 - y);
        y = 2;
    }
    if (w < 10 || h < 10)
        return QRectF(0, 0, 0, 0);
    return QRectF(x, y, w, h);
}

// --- template lock

bool ovb_BGA::templateChangeAllowed() const
{
    return !ovTemplateLock::refuse(image());
}

void ovb_BGA::rebuildPins()
{
    // fromXml and wheel edits set this flag; it is cleared first because the pins made next come
    // from the balls found, not from the template's stored values.
    pinsFromTemplate = false;
    createPins();
}

// --- mouse

void ovb_BGA::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // While pins are being numbered, a press must not pick a corner or start a move; the click
    // takes effect on release.
    if (pinEditing)
        return;
    ovbRobot::mousePressEvent(event);
}

void ovb_BGA::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // During the first drawing the corner diagonally opposite corner 0 follows the pointer.
    if (!isFinished())
        setPickedIndex(2);
    if (event->buttons() == Qt::LeftButton)
    {
        // A negative index means no corner is picked, and the tool base handles the move alone.
        // For a corner the base moves it first, then followDraggedCorner adjusts the others to it.
        const int h = pickedIndex();
        if (h < 0)
        {
            ovMTBase::mouseMoveEvent(event);
        }
        else if (h <= 3 && m_points.size() >= 4)
        {
            ovMTBase::mouseMoveEvent(event);
            prepareGeometryChange();
            followDraggedCorner(h);
        }
    }
    update();
    updateScene();
}

void ovb_BGA::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Read before the base's release, which can finish the robot; afterwards a first drawing could
    // no longer be told from a later edit.
    const bool drawing = !isFinished();
    if (drawing)
        rebuildPins();

    if (pinEditing)
    {
        // Each click on a pin hands out the next number, counting from the 1 set by setPinEditing.
        // A refused click uses up no number.
        if (hoverPin && templateChangeAllowed())
        {
            ovPinManager::instance()->setPinId(this, hoverPin, nextPinId);
            ++nextPinId;
            hoverPin->setProperty("PINEDIT", 1);
            update();
        }
        return;
    }

    // Any corner, the top-left one included, changes the rectangle the pins were built in.
    const int h = pickedIndex();
    const bool lockedTemplate = ovTemplateLock::isLocked(image());
    // isFinished() keeps a first drawing, whose pins were rebuilt above, from being segmented
    // twice. On a locked template the pins stay as they are, but the release still reaches the
    // base.
    if (h >= 0 && h <= 3 && isFinished() && !lockedTemplate)
    {
        rebuildPins();
        update();
    }
    // Corners 0 and 2 on the same point mean the pointer was not dragged. This must be tested
    // before the base's release gives the click a rectangle.
    const bool clicked = drawing && m_points.size() >= 4 && m_points.at(0)->pos() == m_points.at(2)->pos();
    ovbRobot::mouseReleaseEvent(event);
    if (clicked && isFinished())
    {
        // A click gets its rectangle only from the robot base's release: the balls are found
        // in it now, as they are in a dragged one, and the template learns them.
        rebuildPins();
        update();
        emit sigUpdateItemProperty(this);
    }
}

void ovb_BGA::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Q_UNUSED(event);
    if (!image() || imageKind() == ovImage::KindImage)
        return;
    if (!templateChangeAllowed())
        return;
    // Where boxes overlap, the last pin in the list is taken, which is also the one painted on
    // top; hovering picks the first.
    ovPin* last = nullptr;
    for (ovPin* pin : pinList())
        if (pin->boundingRect().contains(hoverPos))
            last = pin;
    if (last)
    {
        // The hover pointer is dropped before the pin is removed, so later wheel and release
        // events do not reach a removed pin.
        if (hoverPin == last)
            hoverPin = nullptr;
        ovPinManager::instance()->removePin(last, this);
        // The area base is the mean ball area: the next template inspection computes it anew.
        for (ovPin* pin : pinList())
            pin->setAreaSize(0.0, 2);
    }
    update();
}

void ovb_BGA::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!isSelected() || !hoverPin || imageKind() != ovImage::KindTemplate)
        return;
    // Touchpads send events without a vertical turn; they change nothing.
    if (event->orientation() != Qt::Vertical || event->delta() == 0)
        return;
    if (!templateChangeAllowed())
        return;
    pinsFromTemplate = true;
    // One event changes a size by one step however far the wheel turned: a delta of 240 gives +1,
    // a delta of -120 gives -1.
    const int step = event->delta() >= 1 ? 1 : -1;
    if (property("IsCheckBoundary").toBool())
    {
        // Alt+wheel is taken by several Linux desktops; Shift does the same.
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Control changes the width alone and wins if Alt or Shift is held too; Alt or Shift
        // changes the height alone, and no modifier changes both. Sizes stop at 0.
        if (mods & Qt::ControlModifier)
            hoverPin->setBoundingWidth(qMax(0, hoverPin->boundingWidth() + step));
        else if (mods & (Qt::AltModifier | Qt::ShiftModifier))
            hoverPin->setBoundingHeight(qMax(0, hoverPin->boundingHeight() + step));
        else
        {
            hoverPin->setBoundingWidth(qMax(0, hoverPin->boundingWidth() + step));
            hoverPin->setBoundingHeight(qMax(0, hoverPin->boundingHeight() + step));
        }
    }
    event->accept();
    update();
}

void ovb_BGA::setHoverPosition(bool inside, QPointF scenePos)
{
    if (inside)
    {
        // Pin boxes are compared in the robot's own coordinates, so the scene position is mapped
        // first. The stored position also serves double-clicks and the highlight in paint.
        hoverPos = mapFromScene(scenePos);
        hoverPin = nullptr;
        for (ovPin* pin : pinList())
        {
            if (pin->boundingRect().contains(hoverPos))
            {
                hoverPin = pin;
                break;
            }
        }
        // A switch of the pointer: the robot gets it once the wheel is first taken over.
        const bool disableWheel = isSelected() && hoverPin != nullptr;
        if (disableWheel != property("DisableWheel").toBool())
            setProperty("DisableWheel", disableWheel);
    }
    else
    {
        update();
    }
    ovMTBase::setHoverPosition(inside, scenePos);
}

// --- pin editing

void ovb_BGA::setPinEditing(bool on)
{
    pinEditing = on;
    ovCore_ImageManager::instance()->setBlockMTSelection(on);
    if (on)
    {
        // Each editing session numbers from 1 again and clears the marks, so the solid cyan
        // outlines show just the pins numbered in this session.
        nextPinId = 1;
        for (ovPin* pin : pinList())
            pin->setProperty("PINEDIT", 0);
    }
    else if (!ovTemplateLock::isLocked(image()))
    {
        // Stores the new numbers in the template file (the manager refuses a locked template).
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(this);
    }
    update();
}

void ovb_BGA::resetVoidResults(const QColor& border)
{
    ovMTBase::resetVoidResults(border);
    // The pins hold their own void ratios, which the tool base's reset is followed up with here.
    for (ovPin* pin : pinList())
        pin->setProperty("DefectTotalRatio", 0);
}

// --- drawing

void ovb_BGA::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() < 4)
        return;
    applyPenAndBrush(painter);
    const double w = penWidth();
    painter->drawRect(QRectF(m_points.at(0)->pos(), m_points.at(2)->pos()));

    const bool showPinT = property("ShowPinT").toBool();
    const bool showPin = property("ShowPin").toBool();
    const bool showId = property("ShowPinID").toBool();
    const int shape = property("PinShape").toInt();
    auto dashed = [](const QColor& c, double width) {
        QPen pen(c, width, Qt::DashLine);
        return pen;
    };
    // Index 1 is the outline shown by ShowPinT, index 0 the one coloured by the verdict. Shape 0
    // draws an ellipse from centre and radii (cx 50, rx 10 spans 40 to 60), shape 1 the contour;
    // any other value draws nothing.
    auto drawShape = [painter, shape](ovPin* pin, int index) {
        if (shape == 0)
        {
            double cx, cy, rx, ry;
            pin->circle(index, cx, cy, rx, ry);
            painter->drawEllipse(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry));
        }
        else if (shape == 1)
        {
            painter->drawPolygon(pin->contour(index));
        }
    };

    // A pin's colour tells its verdict only once an inspection has judged the robot: before that,
    // and on a board that could not be judged (not aligned, no object), its outline is neither
    // the green of a good ball nor the red of a defect, as the robot's own border.
    const bool judged = isEvaluated() && !isNotInspected();
    painter->setBrush(Qt::NoBrush);
    for (ovPin* pin : pinList())
    {
        if (showPinT)
        {
            painter->setPen(dashed(Qt::cyan, w * 0.5));
            drawShape(pin, 1);
        }
        painter->setFont(infoFont());
        const QRectF box = pin->boundingRect();
        const bool highlighted =
            box.contains(hoverPos) || pin->property("Selection").toBool() || pin->property("Checked").toInt() != 0;
        const bool pinNG = judged && pin->pinStatus() == 2;
        // Later choices override earlier ones: highlight yellow beats editing cyan, which beats
        // defect red, which beats green or gray. A defective pin just numbered is cyan, and yellow
        // while the pointer is on it.
        QPen outline = dashed(judged ? QColor(Qt::green) : QColor(Qt::gray), w);
        if (pinNG)
            outline = dashed(Qt::red, w);
        if (pinEditing && pin->property("PINEDIT").toInt() == 1)
            outline = QPen(Qt::cyan, 2 * w, Qt::SolidLine);
        if (highlighted)
            outline = dashed(Qt::yellow, w);
        painter->setPen(outline);
        if (showPin)
            drawShape(pin, 0);
        if (pin->checkBounding())
        {
            if (highlighted)
                painter->setPen(dashed(Qt::yellow, w));
            else if (pinNG)
                painter->setPen(dashed(Qt::red, w));
            else
                painter->setPen(dashed(Qt::cyan, w * 0.5));
            // The box is drawn shifted back by the common offset of the balls: with an offset of
            // (3, -2) it appears 3 to the left and 2 further down.
            painter->drawRect(box.translated(-globalPinOffset.x(), -globalPinOffset.y()));
        }
        QFont font = infoFont();
        // Labels are six points smaller than the info font but at least 1, since Qt accepts only
        // positive point sizes: 12 becomes 6, 5 becomes 1.
        font.setPointSizeF(qMax(1.0, font.pointSizeF() - 6));
        painter->setFont(font);
        QString label;
        if (showId)
            label = QStringLiteral("[%1]").arg(pin->id());
        if (IsShowInfo)
            label += pin->areaText(imageKind()) + pin->volumeText(imageKind());
        if (!label.isEmpty())
        {
            // The text is drawn twice, black and slightly shifted under green, so that it stays
            // readable on bright and dark image areas.
            painter->setPen(dashed(Qt::black, w));
            painter->drawText(box.topLeft() + QPointF(0.5, 0.5), label);
            painter->setPen(dashed(Qt::green, w));
            painter->drawText(box.topLeft(), label);
        }
    }
    painter->setPen(dashed(Qt::red, w));
    for (const QPolygonF& outline : qAsConst(shortOutlines))
        painter->drawPolygon(outline);
    ovbRobot::paint(painter, option, widget);
}

// --- template attributes

QMap<QString, ovAttribute> ovb_BGA::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    // Corner i is stored as RP_i with x and y joined by an underscore, the form fromXml splits
    // again.
    for (int i = 0; i < m_points.size(); ++i)
    {
        const QString name = QStringLiteral("RP_%1").arg(i);
        const QPointF p = m_points.at(i)->pos();
        map.insert(name,
                   ovAttribute(QStringLiteral("%1_%2").arg(numberText(p.x()), numberText(p.y())), true, false, name));
    }
    return map;
}

void ovb_BGA::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    // The base comes first because reading its part sets up the four corners; the loop below only
    // moves existing corners and skips an index beyond them.
    ovbRobot::fromXml(attributes, element);
    pinsFromTemplate = true;
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode node = attributes.item(i);
        const QString name = node.nodeName();
        if (!name.startsWith(QLatin1String("RP_")))
            continue;
        const int index = name.mid(3).toInt();
        if (index < 0 || index >= m_points.size())
            continue;
        // Empty parts are kept so that a missing number does not shift the other one: "_40" still
        // gives two parts, with x read as 0.
        const QStringList parts = node.nodeValue().split(QLatin1Char('_'), Qt::KeepEmptyParts);
        if (parts.size() < 2)
            continue;
        // Text that is no number reads as 0, and boundedPoint limits the position before it
        // reaches the corner.
        m_points.at(index)->setPos(boundedPoint(parts.at(0).toDouble(), parts.at(1).toDouble()));
    }
    prepareGeometryChange();
}
