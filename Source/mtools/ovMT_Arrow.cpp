/*
 * Adds two barbs to the line tool, kept as derived points 4 and 5 behind the line's own four.
 * Set-up and copying append these points, and updateHead() recomputes them from points 0 and 1
 * when the geometry changes or a left-button drag goes on. Saving and loading carry them as P7 and
 * P8. Code that touches the barbs first checks for six points, since they exist only after set-up.
 */
#include "mtools/ovMT_Arrow.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Arrow> registrar(ovMT_Arrow::kTypeId, true);
constexpr double kBarb = 30.0;
} // namespace

ovMT_Arrow::ovMT_Arrow()
{
    setTypeName(QStringLiteral("Arrow"));
    setTypeId(kTypeId);
    setHoverTrackingEnabled(false);
}

ovMT_Arrow::ovMT_Arrow(const ovMT_Arrow& other) : ovMT_Line(other)
{
    setTypeName(QStringLiteral("Arrow"));
    // The copy gets its two extra points at a provisional position; the source's barb positions
    // replace it only when the source has all six points.
    addPoint(other.pos(), ovMTPoint::Derived);
    addPoint(other.pos(), ovMTPoint::Derived);
    if (other.m_points.size() == 6)
    {
        m_points.at(4)->setPos(other.m_points.at(4)->pos());
        m_points.at(5)->setPos(other.m_points.at(5)->pos());
    }
}

void ovMT_Arrow::setupAt(QPointF pos)
{
    if (isFinished())
        return;
    ovMT_Line::setupAt(pos);
    // Four points means the line has only its own, so a set-up that finds the barbs in place does
    // not append a second pair.
    if (m_points.size() == 4)
    {
        addPoint(pos, ovMTPoint::Derived);
        addPoint(pos, ovMTPoint::Derived);
    }
    if (m_lengthLabel)
        m_lengthLabel->setVisible(false);
    setShowInfoId(false, true);
    setShowInfoCenter(false, true);
}

void ovMT_Arrow::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMT_Line::fromXml(attributes, element);
    // The base reading shows every label by the file's flag; the arrow's stays hidden.
    if (m_lengthLabel)
        m_lengthLabel->setVisible(false);
    if (m_points.size() < 6)
        return;
    QPointF p;
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("P7")).nodeValue(), &p))
        m_points.at(4)->setPos(p);
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("P8")).nodeValue(), &p))
        m_points.at(5)->setPos(p);
}

QMap<QString, ovAttribute> ovMT_Arrow::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMT_Line::toAttributes();
    if (m_points.size() >= 6)
    {
        map.insert(QStringLiteral("P7"),
                   ovAttribute(ovMToolsCommon::pointText(m_points.at(4)->pos()), true, false, QStringLiteral("P7")));
        map.insert(QStringLiteral("P8"),
                   ovAttribute(ovMToolsCommon::pointText(m_points.at(5)->pos()), true, false, QStringLiteral("P8")));
    }
    return map;
}

void ovMT_Arrow::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

void ovMT_Arrow::geometryChanged()
{
    updateInfoText();
    updateHead();
}

void ovMT_Arrow::updateHead()
{
    if (m_points.size() < 6)
        return;
    const double x0 = m_points.at(0)->x(), y0 = m_points.at(0)->y();
    const double x1 = m_points.at(1)->x(), y1 = m_points.at(1)->y();
    double t = 0.0;
    // Equal x would divide by zero, so a vertical arrow gets its angle directly: plus 90 degrees
    // pointing down, minus 90 pointing up.
    if (x1 == x0)
        t = y1 >= y0 ? ovMToolsCommon::kPi / 2.0 : -ovMToolsCommon::kPi / 2.0;
    else
        t = std::atan((y1 - y0) / (x1 - x0));
    double a = 0.0;
    double b = 0.0;
    // atan() cannot tell left from right, so the branch picks the angles: 135 and 225 degrees for
    // a tip on the right, -45 and 45 for one on the left. With the tail at (0, 50) and the tip at
    // (100, 50), t is 0 and the ends land near (78.8, 28.8) and (78.8, 71.2).
    if (x1 >= x0)
    {
        a = 2.35619445 - t;
        b = 3.92699075 - t;
    }
    else
    {
        a = -0.78539815 - t;
        b = 0.78539815 - t;
    }
    prepareGeometryChange();
    m_points.at(4)->setPos(x1 + kBarb * std::cos(a), y1 - kBarb * std::sin(a));
    m_points.at(5)->setPos(x1 + kBarb * std::cos(b), y1 - kBarb * std::sin(b));
}

void ovMT_Arrow::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() >= 6)
    {
        applyPenAndBrush(painter);
        painter->drawLine(m_points.at(1)->pos(), m_points.at(4)->pos());
        painter->drawLine(m_points.at(1)->pos(), m_points.at(5)->pos());
    }
    ovMT_Line::paint(painter, option, widget);
}

void ovMT_Arrow::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ovMT_Line::mouseMoveEvent(event);
    if (event->buttons() == Qt::LeftButton)
    {
        updateHead();
        update();
    }
}
