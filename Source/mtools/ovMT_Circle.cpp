/*
 * Measures a circle or ellipse held as an upright box: point 0 is the centre, 1 to 4 the corners
 * clockwise from the left top, and 5 the rotation handle at the middle of the top edge. Setting a
 * size goes from centre and radii to corners through placeCorners(); dragging goes from corners
 * back to the centre through rederive(). Both end in cornersChanged(), where a derived tool can
 * update its own points. Radii are computed from the corners on each call. A press sets up the
 * points, moves pull a corner, and the release finishes the drawing, after which masks become
 * available.
 */
#include "mtools/ovMT_Circle.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Circle> registrar(ovMT_Circle::kTypeId, true);

// The size a circle gets from a click without a drag.
constexpr double kDefaultRadius = 100.0;

// Listed in point order, so entry i names point i in both reading and writing. The rotation handle
// has no entry because it is derived from the corners.
const char* const kCornerKeys[] = {"CenterPoint", "LeftTop", "RightTop", "RightBottom", "LeftBottom"};

QPointF middle(const QPointF& a, const QPointF& b)
{
    return (a + b) * 0.5;
}
} // namespace

ovMT_Circle::ovMT_Circle()
{
    setTypeName(QStringLiteral("Circle"));
    setTypeId(kTypeId);
    setRegion(true);
}

ovMT_Circle::ovMT_Circle(const ovMT_Circle& other) : ovMTBase(other)
{
    // The mode is copied before setCircle(), which may run setupAt(), and that reads the mode to
    // decide whether a second radius label is made.
    m_ellipseMode = other.m_ellipseMode;
    const double angle = other.rotationAngle();
    // The base copy keeps the source's angle: turning to twice of it turns the copy by the
    // source's angle, after which the source's angle is what the copy stores.
    setCircle(other.centerPosInParent().x(), other.centerPosInParent().y(), other.radiusX(), other.radiusY(),
              2.0 * angle);
    m_rotationAngle = angle;
    if (m_radiusLabel && other.m_radiusLabel)
        m_radiusLabel->setVisible(other.m_radiusLabel->isVisible());
    if (m_secondRadiusLabel && other.m_secondRadiusLabel)
        m_secondRadiusLabel->setVisible(other.m_secondRadiusLabel->isVisible());
}

double ovMT_Circle::radiusX() const
{
    if (m_points.size() < 3)
        return 0.0;
    // The absolute value keeps the radius from going negative once corners 1 and 2 have been moved
    // past each other.
    return std::fabs(m_points.at(2)->x() - m_points.at(1)->x()) / 2.0;
}

double ovMT_Circle::radiusY() const
{
    if (m_points.size() < 4)
        return 0.0;
    return std::fabs(m_points.at(3)->y() - m_points.at(2)->y()) / 2.0;
}

// Expects point 0 to lie at c already and does not move it. A centre of (50, 50) with radii 20 and
// 10 gives the corners (30, 40), (70, 40), (70, 60) and (30, 60), and the rotation handle at (50,
// 40).
void ovMT_Circle::placeCorners(const QPointF& c, double rx, double ry)
{
    if (m_points.size() < 6)
        return;
    // Qt needs this call before the points change, or its scene index keeps working with the old
    // bounds.
    prepareGeometryChange();
    m_points.at(1)->setPos(c.x() - rx, c.y() - ry);
    m_points.at(2)->setPos(c.x() + rx, c.y() - ry);
    m_points.at(3)->setPos(c.x() + rx, c.y() + ry);
    m_points.at(4)->setPos(c.x() - rx, c.y() + ry);
    m_points.at(5)->setPos(middle(m_points.at(1)->pos(), m_points.at(2)->pos()));
    cornersChanged();
}

// Takes the corners as given and puts the centre at the middle of the diagonal from 1 to 3. Code
// that moves single corners has to run this afterwards, or centre and rotation handle stay behind.
void ovMT_Circle::rederive()
{
    if (m_points.size() < 6)
        return;
    prepareGeometryChange();
    m_points.at(0)->setPos(middle(m_points.at(1)->pos(), m_points.at(3)->pos()));
    m_points.at(5)->setPos(middle(m_points.at(1)->pos(), m_points.at(2)->pos()));
    cornersChanged();
}

void ovMT_Circle::setRadii(double rx, double ry)
{
    if (m_points.size() < 6)
        return;
    placeCorners(m_points.at(0)->pos(), rx, ry);
    updateInfoText();
    update();
    updateScene();
    notifyChanged();
}

void ovMT_Circle::setCircle(double cx, double cy, double rx, double ry, double angle)
{
    // An item not yet drawn goes through set-up and finishing first, so that its points and labels
    // exist; a finished one is only moved, resized and turned.
    if (!isFinished())
    {
        setupAt(QPointF(cx, cy));
        setFinished();
        emit sigDrawingFinished();
    }
    if (m_points.size() < 6)
        return;
    m_points.at(0)->setPos(cx, cy);
    placeCorners(QPointF(cx, cy), rx, ry);
    ovMTBase::setRotationAngle(angle);
    updateInfoText();
    update();
    updateScene();
    notifyChanged();
}

void ovMT_Circle::setupAt(QPointF pos)
{
    ovMTBase::setupAt(pos);
    prepareGeometryChange();
    // The points are rebuilt on each set-up, and the order of the calls below fixes the indices
    // the other methods use. The labels are made once and then reused.
    clearPoints();
    setCenterPoint(addPoint(pos, ovMTPoint::Center));
    for (int i = 0; i < 4; ++i)
        addPoint(pos, ovMTPoint::Vertex);
    setRotationHandle(addPoint(pos, ovMTPoint::RotationHandle));
    if (!m_radiusLabel)
        m_radiusLabel = addAnnotation(QStringLiteral("R = "), false);
    if (m_ellipseMode == 1)
    {
        if (!m_secondRadiusLabel)
            m_secondRadiusLabel = addAnnotation(QStringLiteral("rH = "), false);
        m_radiusLabel->setPrefix(QStringLiteral("rW = "));
    }
}

void ovMT_Circle::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    if (m_points.size() < 6)
        return;
    for (int i = 0; i < 5; ++i)
    {
        QPointF p;
        // A missing or broken entry leaves that point where the set-up put it.
        if (ovMToolsCommon::readPoint(attributes.namedItem(QLatin1String(kCornerKeys[i])).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    m_points.at(5)->setPos(middle(m_points.at(1)->pos(), m_points.at(2)->pos()));
    cornersChanged();
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Circle::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    for (int i = 0; i < 5 && i < m_points.size(); ++i)
    {
        const QString key = QLatin1String(kCornerKeys[i]);
        map.insert(key, ovAttribute(ovMToolsCommon::pointText(m_points.at(i)->pos()), true, false, key));
    }
    return map;
}

void ovMT_Circle::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QMap<QString, double> ovMT_Circle::results()
{
    QMap<QString, double> values;
    if (m_points.size() < 6)
        return values;
    // Width and height lose their fractions before the area is taken, so this area can differ from
    // area(). A box of 10.7 x 10.2 reports 10, 10 and 78, while area() gives about 85.7.
    const double w = std::trunc(m_points.at(2)->x() - m_points.at(1)->x());
    const double h = std::trunc(m_points.at(4)->y() - m_points.at(1)->y());
    values.insert(QStringLiteral("Width"), w);
    values.insert(QStringLiteral("Height"), h);
    // The ellipse inscribed in a W x H box covers pi W H / 4.
    values.insert(QStringLiteral("Area"), std::trunc(ovMToolsCommon::kPi * w * h / 4.0));
    return values;
}

double ovMT_Circle::area() const
{
    return ovMToolsCommon::kPi * radiusX() * radiusY();
}

void ovMT_Circle::setWidth(double w)
{
    const double r = w / 2.0;
    // With type id 6 the other radius keeps its value; otherwise both follow, so that a width of
    // 80 makes both radii 40. setHeight() works the same way.
    setRadii(r, typeId() == 6 ? radiusY() : r);
}

void ovMT_Circle::setHeight(double h)
{
    const double r = h / 2.0;
    setRadii(typeId() == 6 ? radiusX() : r, r);
}

void ovMT_Circle::updateInfoText()
{
    ovMTBase::updateInfoText();
    if (!m_radiusLabel || m_points.isEmpty())
        return;
    const QPointF c = m_points.at(0)->pos();
    const double rx = radiusX();
    // The text is set before the label is measured, because the height used for placing it above
    // the radius depends on the text.
    m_radiusLabel->setPlainText(ovMToolsCommon::lengthLabel(image(), rx, precision()));
    const double h = m_radiusLabel->boundingRect().height();
    ovMToolsCommon::placeLabel(m_radiusLabel, QPointF(c.x() + rx / 2.0, c.y()), isFinished(),
                               QPointF(c.x() + rx / 2.0 + 10.0, c.y() - h - 10.0));
    if (m_ellipseMode == 1 && m_secondRadiusLabel)
    {
        const double ry = radiusY();
        m_secondRadiusLabel->setPlainText(ovMToolsCommon::lengthLabel(image(), ry, precision()));
        const QRectF box = m_secondRadiusLabel->boundingRect();
        ovMToolsCommon::placeLabel(m_secondRadiusLabel, QPointF(c.x(), c.y() - ry / 2.0), isFinished(),
                                   QPointF(c.x() - box.width() - 10.0, c.y() - ry / 2.0 - box.height() - 10.0));
    }
}

// Copies the boxed mask into one of the image's full size. A finished circle wholly outside the
// image gives an all-zero mask here, whereas regionMaskInBox() returns an empty matrix; an
// unfinished circle or empty image gives an empty matrix in both.
cv::Mat ovMT_Circle::regionMask(cv::Mat image)
{
    if (image.empty() || !isFinished() || m_points.size() < 6)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(image.rows, image.cols, CV_8UC1);
    cv::Rect box;
    const cv::Mat inside = regionMaskInBox(image, &box);
    if (!inside.empty())
        inside.copyTo(mask(box));
    return mask;
}

cv::Mat ovMT_Circle::regionMaskInBox(const cv::Mat& image, cv::Rect* box)
{
    if (box)
        *box = cv::Rect();
    if (image.empty() || !isFinished() || m_points.size() < 6)
        return cv::Mat();
    const QPointF c = centerPosInParent();
    const double cx = c.x();
    const double cy = c.y();
    const double rx = radiusX();
    const double ry = radiusY();
    if (cy + ry < 0.0 || cx + rx < 0.0 || cy - ry >= image.rows || cx - rx >= image.cols)
        return cv::Mat();
    const bool round = rx == ry;
    // A circle is tested over its own square, an ellipse over the square of its longer radius.
    const double reachX = round ? rx : std::max(rx, ry);
    const double reachY = round ? ry : std::max(rx, ry);
    // Rotation can swing the longer radius in any direction, hence the square reach. The range is
    // clipped to the image, with i1 and j1 exclusive: a centre row of 50 with reach 20 in an image
    // of 60 rows covers rows 30 to 59.
    const int i0 = std::max(0, static_cast<int>(std::trunc(cy - reachY)));
    const int j0 = std::max(0, static_cast<int>(std::trunc(cx - reachX)));
    const int i1 = static_cast<int>(std::min<double>(image.rows, std::ceil(cy + reachY)));
    const int j1 = static_cast<int>(std::min<double>(image.cols, std::ceil(cx + reachX)));
    if (i1 <= i0 || j1 <= j0)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(i1 - i0, j1 - j0, CV_8UC1);
    if (round)
    {
        // A circle looks the same at any rotation, so this branch ignores the angle and compares
        // squared distances with the squared radius.
        const double limit = std::fabs(rx * ry);
        for (int i = i0; i < i1; ++i)
        {
            uchar* row = mask.ptr<uchar>(i - i0);
            const double dy2 = (i - cy) * (i - cy);
            for (int j = j0; j < j1; ++j)
            {
                if (dy2 + (j - cx) * (j - cx) <= limit)
                    row[j - j0] = 255;
            }
        }
    }
    else
    {
        const double a = rotationAngle() * ovMToolsCommon::kPi / 180.0;
        const double ca = std::cos(a);
        const double sa = std::sin(a);
        for (int i = i0; i < i1; ++i)
        {
            uchar* row = mask.ptr<uchar>(i - i0);
            const double dy = i - cy;
            for (int j = j0; j < j1; ++j)
            {
                const double dx = j - cx;
                // Turns the pixel's offset into the ellipse's own axes, u along rx and v along ry;
                // the sign of v is lost in the square. At 90 degrees with radii 10 and 5, a pixel
                // 8 below the centre has u = 8 and v = 0, giving 0.64, inside; one 8 to the right
                // has v = 8, giving 2.56, outside.
                const double u = ca * dx + sa * dy;
                const double v = sa * dx - ca * dy;
                if (v * v / (ry * ry) + u * u / (rx * rx) <= 1.0)
                    row[j - j0] = 255;
            }
        }
    }
    // The box tells the caller where the mask belongs: its first pixel is column j0, row i0 of the
    // image.
    if (box)
        *box = cv::Rect(j0, i0, j1 - j0, i1 - i0);
    return mask;
}

// Index 0 moves the whole item. A corner takes its two neighbours along on the edges they share,
// so the box stays upright and the opposite corner stays put: moving corner 1 by (5, 3) shifts
// point 2 by 3 in y and point 4 by 5 in x.
void ovMT_Circle::movePointBy(int index, double dx, double dy)
{
    if (index < 0 || index >= m_points.size())
        return;
    if (index == 0)
    {
        moveItemBy(dx, dy);
    }
    else if (index <= 4 && m_points.size() >= 6)
    {
        prepareGeometryChange();
        m_points.at(index)->moveBy(dx, dy);
        switch (index)
        {
        case 1:
            m_points.at(2)->moveBy(0.0, dy);
            m_points.at(4)->moveBy(dx, 0.0);
            break;
        case 2:
            m_points.at(1)->moveBy(0.0, dy);
            m_points.at(3)->moveBy(dx, 0.0);
            break;
        case 3:
            m_points.at(2)->moveBy(dx, 0.0);
            m_points.at(4)->moveBy(0.0, dy);
            break;
        default:
            m_points.at(1)->moveBy(dx, 0.0);
            m_points.at(3)->moveBy(0.0, dy);
            break;
        }
    }
    rederive();
    updateInfoText();
    update();
}

void ovMT_Circle::notifyChanged()
{
    // Without points there is no geometry to report, so changes made before set-up stay silent.
    if (!m_points.isEmpty())
        ovMTBase::notifyChanged();
}

QRectF ovMT_Circle::boundingRect() const
{
    const QRectF rect = ovMTBase::boundingRect();
    if (isFinished())
        return rect;
    // Qt offers mouse events to an item only within its shape, by default the bounding rectangle,
    // so an item being drawn has to cover the drawing area to receive the first press.
    return rect.united(ovMToolsCommon::drawingArea(this));
}

void ovMT_Circle::paintCircle(QPainter* painter)
{
    if (m_points.size() < 6)
        return;
    applyPenAndBrush(painter);
    painter->drawEllipse(QRectF(m_points.at(1)->pos(), m_points.at(3)->pos()));
    applyTextPen(painter);
    const QPointF c = m_points.at(0)->pos();
    // The radius lines run right and, in mode 1, up from the centre; updateInfoText() anchors the
    // labels at their middles.
    painter->drawLine(c, QPointF(c.x() + radiusX(), c.y()));
    if (m_ellipseMode == 1)
        painter->drawLine(c, QPointF(c.x(), c.y() - radiusY()));
}

void ovMT_Circle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintCircle(painter);
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Circle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
        setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovMT_Circle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The drag of a circle being drawn pulls its right-bottom corner.
    if (!isFinished())
        m_pickedIndex = 3;
    dragCorner(event);
}

void ovMT_Circle::dragCorner(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseMoveEvent(event);
    if (event->buttons() != Qt::LeftButton || m_points.size() < 6)
        return;
    // The base has refused the move: the corners stay as well.
    if (isFinished() && (!isMovable() || ovMToolsCommon::templateLocked(this)))
        return;
    const int c = m_pickedIndex;
    if (c < 1 || c > 4)
    {
        // The whole circle moved: its radius labels go along with it.
        updateInfoText();
        return;
    }
    // Gives the diagonally opposite corner: 1 and 3 map to each other, as do 2 and 4. A drawing
    // pulls corner 3, so corner 1, not the centre, is handed over as the opposite one.
    const int o = (c + 1) % 4 + 1;
    const QPointF at = mapFromScene(event->scenePos());
    QPointF corners[4];
    ovMToolsCommon::dragBoxCorner(c, m_points.at(o)->pos(), at,
                                  m_ellipseMode == 0 || event->modifiers() == Qt::ShiftModifier, corners);
    prepareGeometryChange();
    for (int k = 0; k < 4; ++k)
        m_points.at(k + 1)->setPos(corners[k]);
    // The new corners shift the middle, so the centre has to follow before the labels, which are
    // placed relative to it.
    rederive();
    updateInfoText();
    updateScene();
}

void ovMT_Circle::finishDrawing()
{
    rederive();
    setFinished();
    updateInfoText();
    prepareGeometryChange();
    update();
    // The signal goes out last, when centre, finished state and texts are up to date for its
    // listeners.
    emit sigDrawingFinished();
}

void ovMT_Circle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() >= 6)
    {
        // A click without a drag leaves a box without size: it gets the default size around
        // the clicked centre.
        const QPointF d = m_points.at(2)->pos() - m_points.at(0)->pos();
        // Both differences must vanish, so a drag along one axis only still counts as a drag. A
        // click at (50, 50) ends with corners from (-50, -50) to (150, 150).
        if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
            placeCorners(m_points.at(0)->pos(), kDefaultRadius, kDefaultRadius);
        finishDrawing();
    }
    ovMTBase::mouseReleaseEvent(event);
}
