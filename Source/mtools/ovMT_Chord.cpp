/*
 * Cuts a circle with a horizontal chord, using the inherited box plus one handle, point 6, on the
 * box's right edge. Dragging the handle changes its ratios, and from them follow the start and
 * span angles that painting, area, label and arc points read. When the circle changes its corners
 * it calls cornersChanged(), which puts the handle back on the edge from its ratios. Ratios and
 * angles are separate state: both are copied, saved and loaded, and only a handle drag computes
 * the angles.
 */
#include "mtools/ovMT_Chord.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Chord> registrar(ovMT_Chord::kTypeId, true);
constexpr int kHandle = 6;
} // namespace

ovMT_Chord::ovMT_Chord()
{
    setTypeName(QStringLiteral("Chord"));
    setTypeId(kTypeId);
    // The angle, area and arc code takes radiusX() for the whole circle, so the chord relies on
    // both radii being equal.
    setEllipseMode(0);
}

ovMT_Chord::ovMT_Chord(const ovMT_Chord& other) : ovMT_Circle(other)
{
    m_startAngle = other.m_startAngle;
    m_spanAngle = other.m_spanAngle;
    // Virtual calls made while the base copy is being built reach ovMT_Circle's own versions, so
    // the handle and the angle label do not exist yet and are added here.
    ovMTPoint* handle = addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    if (other.m_points.size() > kHandle)
        handle->setLabelRatios(other.m_points.at(kHandle)->labelRatioX(), other.m_points.at(kHandle)->labelRatioY());
    // The copy's corners lie in image coordinates: the handle follows from its ratios.
    placeHandle();
    m_angleLabel = addAnnotation(QStringLiteral("Angle = "), false);
    if (other.m_angleLabel)
        m_angleLabel->setVisible(other.m_angleLabel->isVisible());
    updateInfoText();
}

void ovMT_Chord::setupAt(QPointF pos)
{
    ovMT_Circle::setupAt(pos);
    // The circle's set-up lays out points 0 to 5, so the handle appended next gets index 6, the
    // value of kHandle.
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    placeHandle();
    if (!m_angleLabel)
        m_angleLabel = addAnnotation(QStringLiteral("Angle = "), false);
}

void ovMT_Chord::placeHandle()
{
    if (m_points.size() <= kHandle)
        return;
    ovMTPoint* handle = m_points.at(kHandle);
    const QPointF top = m_points.at(2)->pos();
    const QPointF bottom = m_points.at(3)->pos();
    // With the edge running from y 100 to y 300, a ratio of 0.75 puts the handle at 0.75 * 100 +
    // 0.25 * 300 = 150.
    handle->setPos(handle->labelRatioX() * top.x() + (1.0 - handle->labelRatioX()) * bottom.x(),
                   handle->labelRatioY() * top.y() + (1.0 - handle->labelRatioY()) * bottom.y());
}

void ovMT_Chord::cornersChanged()
{
    placeHandle();
}

QPointF ovMT_Chord::pointOnCircle(double angle16, double length) const
{
    if (m_points.isEmpty())
        return QPointF();
    const double a = angle16 / 16.0 * ovMToolsCommon::kPi / 180.0;
    const QPointF c = m_points.at(0)->pos();
    // Qt's angles turn counter-clockwise on the screen, where y grows downwards.
    return QPointF(c.x() + length * std::cos(a), c.y() - length * std::sin(a));
}

QPointF ovMT_Chord::arcStartPoint() const
{
    return mapToParent(pointOnCircle(m_startAngle, radiusX()));
}

QPointF ovMT_Chord::arcEndPoint() const
{
    return mapToParent(pointOnCircle(m_startAngle + m_spanAngle, radiusX()));
}

// Takes the sector under the arc and corrects it by the triangle between centre and chord: cut off
// up to 180 degrees, added beyond. The shift by 180 keeps the sine, and so the triangle, from
// going negative. With radius 100, a span of 90 degrees gives 7854 - 5000 = 2854 and 270 degrees
// gives 23562 + 5000 = 28562; together they make the full circle.
double ovMT_Chord::area() const
{
    const double pi = ovMToolsCommon::kPi;
    const double r = radiusX();
    const double b = m_spanAngle / 16.0;
    const double s = std::sin((b >= 180.0 ? b - 180.0 : b) * pi / 180.0);
    const double sector = b * pi / 180.0 * r * r / 2.0;
    const double triangle = r * r / 2.0 * s;
    return b <= 180.0 ? sector - triangle : sector + triangle;
}

void ovMT_Chord::movePointBy(int index, double dx, double dy)
{
    // The circle's version shifts nothing for index 6; the handle returns to the spot its ratios
    // give.
    ovMT_Circle::movePointBy(index, dx, dy);
    placeHandle();
}

void ovMT_Chord::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMT_Circle::fromXml(attributes, element);
    if (m_points.size() <= kHandle)
        return;
    auto value = [&attributes](const char* key) { return attributes.namedItem(QLatin1String(key)).nodeValue(); };
    ovMTPoint* handle = m_points.at(kHandle);
    QPointF p;
    if (ovMToolsCommon::readPoint(value("ChordPoint"), &p))
        handle->setPos(static_cast<float>(p.x()), static_cast<float>(p.y()));
    bool ok = false;
    // A value is replaced only if its entry parses as a number. Ratios are clamped to the edge,
    // angles taken as stored.
    const double rx = value("ChordRatioX").toDouble(&ok);
    if (ok)
        handle->setLabelRatioX(qBound(0.0, rx, 1.0));
    const double ry = value("ChordRatioY").toDouble(&ok);
    if (ok)
        handle->setLabelRatioY(qBound(0.0, ry, 1.0));
    const double start = value("StartAngle").toDouble(&ok);
    if (ok)
        m_startAngle = start;
    const double span = value("SpanAngle").toDouble(&ok);
    if (ok)
        m_spanAngle = span;
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Chord::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMT_Circle::toAttributes();
    auto add = [&map](const QString& key, const QString& value) {
        map.insert(key, ovAttribute(value, true, false, key));
    };
    if (m_points.size() > kHandle)
    {
        const ovMTPoint* handle = m_points.at(kHandle);
        add(QStringLiteral("ChordPoint"), ovMToolsCommon::pointText(handle->pos()));
        add(QStringLiteral("ChordRatioX"), QStringLiteral("%1").arg(handle->labelRatioX()));
        add(QStringLiteral("ChordRatioY"), QStringLiteral("%1").arg(handle->labelRatioY()));
    }
    add(QStringLiteral("StartAngle"), QStringLiteral("%1").arg(m_startAngle));
    add(QStringLiteral("SpanAngle"), QStringLiteral("%1").arg(m_spanAngle));
    return map;
}

void ovMT_Chord::updateInfoText()
{
    ovMT_Circle::updateInfoText();
    if (!m_angleLabel || m_points.isEmpty())
        return;
    const int p = qMax(0, precision());
    // The second number is the span, not the end angle: a fresh chord with precision 0 reads
    // [0~180].
    m_angleLabel->setPlainText(QStringLiteral("[%1~%2]")
                                   .arg(QString::number(m_startAngle / 16.0, 'f', p))
                                   .arg(QString::number(m_spanAngle / 16.0, 'f', p)));
    const QPointF anchor = pointOnCircle(m_startAngle + m_spanAngle, radiusX() / 2.0);
    const QRectF box = m_angleLabel->boundingRect();
    ovMToolsCommon::placeLabel(m_angleLabel, anchor, isFinished(),
                               QPointF(anchor.x() - box.width() - 10.0, anchor.y() - box.height() - 10.0));
}

void ovMT_Chord::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() > kHandle)
    {
        const QPointF c = m_points.at(0)->pos();
        const double r = radiusX();
        applyTextPen(painter);
        painter->drawLine(c, QPointF(c.x() + r, c.y()));
        painter->drawLine(c, pointOnCircle(m_startAngle + m_spanAngle, r));
        applyPenAndBrush(painter);
        // drawChord() takes whole sixteenths of a degree, so the fractions of both angles are
        // dropped.
        painter->drawChord(QRectF(m_points.at(1)->pos(), m_points.at(3)->pos()), static_cast<int>(m_startAngle),
                           static_cast<int>(m_spanAngle));
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Chord::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ovMT_Circle::mouseMoveEvent(event);
    if (event->buttons() != Qt::LeftButton || m_points.size() <= kHandle)
        return;
    // The circle's handler does not report a refused move, so the test is repeated; without it a
    // locked chord would still change its angles.
    if (isFinished() && (!isMovable() || ovMToolsCommon::templateLocked(this)))
        return;
    if (m_pickedIndex == kHandle)
    {
        const QPoint last = mapFromScene(event->lastScenePos()).toPoint();
        const QPoint now = mapFromScene(event->scenePos()).toPoint();
        const double dy = now.y() - last.y();
        const double edge = m_points.at(3)->y() - m_points.at(2)->y();
        // A box without height has no edge to slide the handle on.
        if (edge != 0.0)
        {
            ovMTPoint* handle = m_points.at(kHandle);
            const double ratio = qBound(0.0, handle->labelRatioY() - dy / edge, 1.0);
            handle->setLabelRatios(ratio, ratio);
            const double w = (m_points.at(2)->x() - m_points.at(1)->x()) / 2.0;
            // The start angle is that of the line from the centre to the handle, and the span
            // mirrors it about the vertical, 1440 sixteenths being 90 degrees. In a box 200 wide
            // and high, a drag of 20 down from ratio 0.5 gives 0.4, then atan2(-20, 100), about
            // -11.3 degrees, and a span near 202.6.
            const double a = std::atan2((handle->labelRatioX() - 0.5) * edge, w);
            m_startAngle = a * 180.0 * 16.0 / ovMToolsCommon::kPi;
            m_spanAngle = (1440.0 - m_startAngle) * 2.0;
        }
    }
    if (m_pickedIndex >= 0)
    {
        prepareGeometryChange();
        placeHandle();
        updateInfoText();
        updateScene();
    }
}
