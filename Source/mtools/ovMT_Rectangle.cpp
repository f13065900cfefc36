/*
 * Implements a rectangle that can be drawn, resized, turned, saved and turned into a pixel mask.
 * Its state is a list of seven points in item coordinates: corners 0 to 3 in order round the box,
 * the centre at 4, the rotation handle at 5 and the handle's foot at 6. Whoever moves a corner
 * first brings its two neighbours into line and then calls geometryChanged, which derives points 4
 * to 6 and the labels from the corners. Masks are built from the centre, the side lengths and the
 * rotation angle. A subclass may drop points 5 and 6, which is why the code checks the list's
 * length before using an index.
 */
#include "mtools/ovMT_Rectangle.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Rectangle> registrar(ovMT_Rectangle::kTypeId, true);

// A click without a drag gives a box of this size.
constexpr double kDefaultWidth = 200.0;
constexpr double kDefaultHeight = 100.0;
// Length of the handle's arm before it is divided by the parent's scale.
constexpr double kHandleReach = 40.0;

QPointF middle(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2.0;
}
} // namespace

ovMT_Rectangle::ovMT_Rectangle()
{
    setTypeName(QStringLiteral("Rectangle"));
    setTypeId(kTypeId);
    setRegion(true);
}

ovMT_Rectangle::ovMT_Rectangle(const ovMT_Rectangle& other) : ovMTBase(other)
{
    setRegion(true);
    // During construction this call reaches this class's setupAt even for a subclass, so all seven
    // points are asked for here.
    setupAt(QPointF(0.0, 0.0));
    // Bounded by both lists, as the source may have only five points; geometryChanged at the end
    // places the handle and its foot.
    for (int i = 0; i < m_points.size() && i < other.m_points.size(); ++i)
        m_points.at(i)->setPos(other.m_points.at(i)->pos());
    // The corner positions are relative to the item, so the source's centre in parent coordinates
    // is needed to put the copy in the same place.
    if (other.centerPoint())
        moveCenterTo(other.mapToParent(other.centerPoint()->pos()));
    const double angle = other.rotationAngle();
    if (angle != 0.0)
    {
        // The base copied the angle without turning the item; turn it from 0.
        m_rotationAngle = 0.0;
        setRotationAngle(angle);
    }
    setFinished();
    // The visibility must be settled before geometryChanged, because updateInfoText leaves hidden
    // labels without text or place.
    if (m_widthLabel && other.m_widthLabel)
        m_widthLabel->setVisible(other.m_widthLabel->isVisible());
    if (m_heightLabel && other.m_heightLabel)
        m_heightLabel->setVisible(other.m_heightLabel->isVisible());
    geometryChanged();
}

void ovMT_Rectangle::setupAt(QPointF pos)
{
    // Existing points are kept, so repeated calls are harmless. All new points start on the same
    // spot, and the drag or setRect then spreads them.
    if (!m_points.isEmpty())
        return;
    prepareGeometryChange();
    for (int i = 0; i < 4; ++i)
        addPoint(pos, ovMTPoint::Vertex);
    setCenterPoint(addPoint(pos, ovMTPoint::Center));
    setRotationHandle(addPoint(pos, ovMTPoint::RotationHandle));
    addPoint(pos, ovMTPoint::Derived);
    if (!m_widthLabel)
        m_widthLabel = addAnnotation(QStringLiteral("W = "), false);
    if (!m_heightLabel)
        m_heightLabel = addAnnotation(QStringLiteral("H = "), false);
}

double ovMT_Rectangle::width() const
{
    if (m_points.size() < 3)
        return 0.0;
    // Measured between corners in item coordinates, so turning the item does not change it. The
    // absolute value covers a box dragged from right to left, where corner 1 lies left of corner
    // 0.
    return std::fabs(m_points.at(1)->x() - m_points.at(0)->x());
}

double ovMT_Rectangle::height() const
{
    if (m_points.size() < 4)
        return 0.0;
    return std::fabs(m_points.at(2)->y() - m_points.at(1)->y());
}

double ovMT_Rectangle::area() const
{
    return width() * height();
}

QMap<QString, double> ovMT_Rectangle::results()
{
    QMap<QString, double> map;
    map.insert(QStringLiteral("Width"), width());
    map.insert(QStringLiteral("Height"), height());
    map.insert(QStringLiteral("Area"), area());
    return map;
}

QRectF ovMT_Rectangle::rect() const
{
    if (m_points.size() < 3)
        return QRectF();
    // Not normalised: with corner 0 at x = 50 and corner 2 at x = 20 in the parent, the width is
    // -30.
    return QRectF(mapToParent(m_points.at(0)->pos()), mapToParent(m_points.at(2)->pos()));
}

void ovMT_Rectangle::setRect(double x, double y, double w, double h, bool notify)
{
    // A tool that was never drawn gets its points and counts as finished, so it can be created
    // from code alone. The coordinates are those of the item.
    if (!isFinished())
    {
        setupAt(QPointF(x, y));
        setFinished();
    }
    if (m_points.size() < 4)
        return;
    prepareGeometryChange();
    m_points.at(0)->setPos(x, y);
    m_points.at(1)->setPos(x + w, y);
    m_points.at(2)->setPos(x + w, y + h);
    m_points.at(3)->setPos(x, y + h);
    geometryChanged();
    if (notify)
        emit sigUpdateItemProperty(this);
}

void ovMT_Rectangle::geometryChanged()
{
    if (m_points.size() < 7)
        return;
    if (centerPoint())
        m_points.at(4)->setPos(middle(m_points.at(0)->pos(), m_points.at(2)->pos()));
    // Points 5 and 6 are derived from the top edge each time, so a position set on them elsewhere
    // lasts only until the next call.
    if (rotationHandle())
    {
        const QPointF foot = middle(m_points.at(0)->pos(), m_points.at(1)->pos());
        m_points.at(6)->setPos(foot);
        QLineF arm(foot, m_points.at(1)->pos());
        if (arm.length() > 0.0)
        {
            // Dividing by the parent's scale keeps the arm equally long on the parent's scale, and
            // the longer side caps it on small boxes. A 200 x 100 box at scale 2 gives min(20,
            // 200) = 20; a 10 x 6 box at scale 1 gives 10.
            const double s = parentItem() && parentItem()->scale() != 0.0 ? parentItem()->scale() : 1.0;
            // QLineF counts angles counter-clockwise, so 90 degrees points towards smaller y, away
            // from the edge and upwards in item coordinates.
            arm.setAngle(90.0);
            arm.setLength(std::min(kHandleReach / s, std::max(width(), height())));
            m_points.at(5)->setPos(arm.p2());
        }
        else
        {
            // A box without width has no edge direction to turn, so the handle rests on its foot.
            m_points.at(5)->setPos(foot);
        }
    }
    updateInfoText();
    prepareGeometryChange();
    update();
}

void ovMT_Rectangle::coupleCorners(int index)
{
    if (m_points.size() < 4)
        return;
    // The moved corner hands its y to the neighbour on the same horizontal edge and its x to the
    // one on the same vertical edge; the opposite corner stays. With corner 0 at (0, 0) and corner
    // 2 dragged to (120, 80), corner 1 becomes (120, 0) and corner 3 becomes (0, 80). Any index
    // but a corner's changes nothing.
    auto p = [this](int i) { return m_points.at(i); };
    switch (index)
    {
    case 0:
        p(1)->setPos(p(1)->x(), p(0)->y());
        p(3)->setPos(p(0)->x(), p(3)->y());
        break;
    case 1:
        p(0)->setPos(p(0)->x(), p(1)->y());
        p(2)->setPos(p(1)->x(), p(2)->y());
        break;
    case 2:
        p(1)->setPos(p(2)->x(), p(1)->y());
        p(3)->setPos(p(3)->x(), p(2)->y());
        break;
    case 3:
        p(0)->setPos(p(3)->x(), p(0)->y());
        p(2)->setPos(p(2)->x(), p(3)->y());
        break;
    default:
        break;
    }
}

void ovMT_Rectangle::movePointBy(int index, double dx, double dy)
{
    // The base moves the point itself; the neighbours below get only the matching part of the
    // shift. Moving corner 2 by (5, 3) shifts corner 1 by (5, 0) and corner 3 by (0, 3), so the
    // sides stay parallel to the item's axes.
    ovMTBase::movePointBy(index, dx, dy);
    if (index >= 0 && index < 4 && m_points.size() >= 4)
    {
        const int neighbour[4][2] = {{1, 3}, {0, 2}, {1, 3}, {0, 2}};
        // The neighbour on the same edge row takes dy, the one on the same column takes dx.
        const bool firstTakesY = index == 0 || index == 1;
        ovMTPoint* a = m_points.at(neighbour[index][0]);
        ovMTPoint* b = m_points.at(neighbour[index][1]);
        if (firstTakesY)
        {
            a->moveBy(0.0, dy);
            b->moveBy(dx, 0.0);
        }
        else
        {
            a->moveBy(dx, 0.0);
            b->moveBy(0.0, dy);
        }
    }
    geometryChanged();
    updateInfoText();
}

void ovMT_Rectangle::updateInfoText()
{
    ovMTBase::updateInfoText();
    if (m_points.size() < 4)
        return;
    const int p = precision();
    const bool finished = isFinished();
    if (m_widthLabel && m_widthLabel->isVisible())
    {
        // The text is set before the label's height is read, because the height depends on the
        // text and is used to place the label above the edge.
        m_widthLabel->setPlainText(ovMToolsCommon::lengthLabel(image(), width(), p));
        const QPointF a = middle(m_points.at(0)->pos(), m_points.at(1)->pos());
        const double h = m_widthLabel->boundingRect().height();
        ovMToolsCommon::placeLabel(m_widthLabel, a, finished,
                                   QPointF(m_points.at(0)->x() + width() / 2.0 + 10.0, m_points.at(0)->y() - h - 10.0));
    }
    if (m_heightLabel && m_heightLabel->isVisible())
    {
        m_heightLabel->setPlainText(ovMToolsCommon::lengthLabel(image(), height(), p));
        const QPointF b = middle(m_points.at(1)->pos(), m_points.at(2)->pos());
        const double h = m_heightLabel->boundingRect().height();
        ovMToolsCommon::placeLabel(
            m_heightLabel, b, finished,
            QPointF(m_points.at(1)->x() + 10.0, m_points.at(1)->y() + height() / 2.0 - h - 10.0));
    }
}

cv::Mat ovMT_Rectangle::regionMask(cv::Mat image)
{
    // Empty input or an unfinished tool gives an empty matrix, whereas a box lying off the image
    // gives a full-size mask of zeros. Callers can tell the two apart.
    if (image.empty() || !isFinished() || m_points.size() < 4)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(image.rows, image.cols, CV_8UC1);
    cv::Rect box;
    const cv::Mat inside = regionMaskInBox(image, &box);
    // mask(box) is a view of equal size and type, so the copy lands in the full mask without a new
    // allocation.
    if (!inside.empty())
        inside.copyTo(mask(box));
    return mask;
}

cv::Mat ovMT_Rectangle::regionMaskInBox(const cv::Mat& image, cv::Rect* box)
{
    // Cleared first, so after any early return the caller holds an empty box rather than an old
    // one.
    if (box)
        *box = cv::Rect();
    if (image.empty() || !isFinished() || m_points.size() < 4)
        return cv::Mat();
    const QPointF c = centerPosInParent();
    const double w = width();
    const double h = height();
    const double m = std::max(w, h);
    const double a = rotationAngle() * 3.141592653589793 / 180.0;
    if (c.y() + h < 0 || c.x() + w < 0 || c.y() - h >= image.rows || c.x() - w >= image.cols)
        return cv::Mat();
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    // The pixels tested are those of the square about the centre that holds the turned rectangle.
    const int y0 = std::max(0, static_cast<int>(c.y() - m));
    // Half the square's side is the longer side of the box, which exceeds half the diagonal at any
    // angle: for 200 x 100 that is 200 against about 112. Starts are clipped at 0.
    const int x0 = std::max(0, static_cast<int>(c.x() - m));
    // The ends are exclusive. They are capped while still double, so a very large box cannot
    // overflow the conversion to int.
    const int y1 = static_cast<int>(std::min<double>(image.rows, std::ceil(c.y() + m)));
    const int x1 = static_cast<int>(std::min<double>(image.cols, std::ceil(c.x() + m)));
    if (y1 <= y0 || x1 <= x0)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(y1 - y0, x1 - x0, CV_8UC1);
    for (int y = y0; y < y1; ++y)
    {
        uchar* row = mask.ptr<uchar>(y - y0);
        const double dy = y - c.y();
        for (int x = x0; x < x1; ++x)
        {
            const double dx = x - c.x();
            // Turns the pixel's offset back by the rotation angle, giving u along the width and v
            // along the height. For a 200 x 100 box at 90 degrees, the offset (0, 60) becomes u =
            // 60, v = 0 and is inside, while (60, 0) becomes u = 0, v = -60 and is outside.
            const double u = ca * dx + sa * dy;
            const double v = ca * dy - sa * dx;
            // The comparison is strict, so a pixel exactly on an edge stays out. A width of 4
            // centred on x = 10 marks columns 9 to 11; centred on 10.5 it marks 9 to 12. A box
            // without width or height marks nothing.
            if (-w / 2.0 < u && u < w / 2.0 && -h / 2.0 < v && v < h / 2.0)
                row[x - x0] = 255;
        }
    }
    // This is the clipped search square, not the tightest box round the marked pixels; it must be
    // used together with the returned mask.
    if (box)
        *box = cv::Rect(x0, y0, x1 - x0, y1 - y0);
    return mask;
}

QPolygonF ovMT_Rectangle::outlineInParent() const
{
    QPolygonF polygon;
    // Each corner is mapped by itself, so a turned box yields its turned outline. The first corner
    // is not repeated at the end.
    for (int i = 0; i < 4 && i < m_points.size(); ++i)
        polygon << mapToParent(m_points.at(i)->pos());
    return polygon;
}

void ovMT_Rectangle::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    // Four corners and the centre; the rotation handle's two points are not stored (and the
    // automatic rectangle has none).
    if (m_points.size() < 5)
        return;
    const char* const keys[4] = {"LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (int i = 0; i < 4; ++i)
    {
        // A missing or malformed corner stays at the origin.
        QPointF p;
        if (ovMToolsCommon::readPoint(attributes.namedItem(QLatin1String(keys[i])).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    // Brings the centre point to the middle of the corners just read, before the box is moved by
    // its centre.
    geometryChanged();
    // The text holds x and y joined by an underscore, as in 12.5_40. Empty parts are kept, so 12_
    // still splits in two but fails the number conversion, and the box stays where its corners put
    // it.
    const QStringList centre =
        attributes.namedItem(QStringLiteral("CenterPos")).nodeValue().split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (centre.size() == 2)
    {
        bool okX = false;
        bool okY = false;
        const double x = centre.at(0).toDouble(&okX);
        const double y = centre.at(1).toDouble(&okY);
        if (okX && okY)
            moveCenterTo(boundedPoint(x, y));
    }
    setFinished();
    // Needed a second time because the labels are placed differently once the tool is finished.
    geometryChanged();
}

QMap<QString, ovAttribute> ovMT_Rectangle::toAttributes()
{
    // The corners are written in item coordinates and the centre in parent coordinates, the same
    // split fromXml relies on. The base's map comes first so that a key inserted here replaces the
    // base's value.
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    auto add = [&map](const QString& key, const QString& value) {
        map.insert(key, ovAttribute(value, true, false, key));
    };
    if (m_points.size() >= 4)
    {
        add(QStringLiteral("LeftTop"), ovMToolsCommon::pointText(m_points.at(0)->pos()));
        add(QStringLiteral("RightTop"), ovMToolsCommon::pointText(m_points.at(1)->pos()));
        add(QStringLiteral("RightBottom"), ovMToolsCommon::pointText(m_points.at(2)->pos()));
        add(QStringLiteral("LeftBottom"), ovMToolsCommon::pointText(m_points.at(3)->pos()));
    }
    if (centerPoint())
        add(QStringLiteral("CenterPos"), ovMToolsCommon::pointText(centerPosInParent()));
    // The box's place comes from its corners and centre; an empty position is not applied.
    add(QStringLiteral("PositionToParent"), QString());
    return map;
}

void ovMT_Rectangle::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QRectF ovMT_Rectangle::boundingRect() const
{
    const QRectF rect = ovMTBase::boundingRect();
    if (isFinished())
        return rect;
    return rect.united(ovMToolsCommon::drawingArea(this));
}

void ovMT_Rectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() >= 7)
    {
        if (isSelected() && rotationHandle())
        {
            applyHandlePen(painter);
            painter->drawLine(m_points.at(5)->pos(), m_points.at(6)->pos());
        }
        applyPenAndBrush(painter);
        // Corner 0 need not be the top left one after a drag to the left or upwards, hence the
        // normalising.
        painter->drawRect(QRectF(m_points.at(0)->pos(), m_points.at(2)->pos()).normalized());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Rectangle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
        setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovMT_Rectangle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    // While drawing, the corner opposite the pressed one follows the mouse, whatever point was
    // picked before.
    if (!isFinished())
        m_pickedIndex = 2;
    ovMTBase::mouseMoveEvent(event);
    if (event->buttons() != Qt::LeftButton)
        return;
    // The base has just moved the picked point, and the neighbours are set from its new position.
    // Moves with no button, or with more than the left one held, stop before this.
    coupleCorners(m_pickedIndex);
    geometryChanged();
}

void ovMT_Rectangle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() >= 4)
    {
        const QPointF r(std::round(event->pos().x()), std::round(event->pos().y()));
        const QPointF d = r - m_points.at(0)->pos();
        // A release that rounds to corner 0 counts as a click without a drag. With corner 0 at
        // (30, 40) the other corners become (230, 40), (230, 140) and (30, 140).
        if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
        {
            const QPointF o = m_points.at(0)->pos();
            m_points.at(1)->setPos(o + QPointF(kDefaultWidth, 0.0));
            m_points.at(2)->setPos(o + QPointF(kDefaultWidth, kDefaultHeight));
            m_points.at(3)->setPos(o + QPointF(0.0, kDefaultHeight));
        }
        updateInfoText();
        setFinished();
        geometryChanged();
        // Sent once the box is finished and its derived points are in place, so listeners can read
        // the final geometry.
        emit sigDrawingFinished();
    }
    else
    {
        geometryChanged();
    }
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_Rectangle::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    ovMTBase::hoverMoveEvent(event);
}

void ovMT_Rectangle::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseDoubleClickEvent(event);
}
