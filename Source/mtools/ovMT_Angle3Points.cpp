/*
 * Measures the angle at the middle one of three clicked points and lets the user draw and edit it.
 * Each press adds one point, and the release after the third appends a derived point and finishes
 * the tool. Whatever moves a point must be followed by updateInfoText, which recomputes the arc
 * and places the labels; painting then draws the stored arc. Unlike the two-line tool, the vertex
 * is itself a clicked point, so no crossing has to be found.
 */
#include "mtools/ovMT_Angle3Points.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_Angle3Points> registrar(ovMT_Angle3Points::kTypeId, true);
const char* const kKeys[3] = {"P1", "P2", "P3"};
} // namespace

ovMT_Angle3Points::ovMT_Angle3Points()
{
    setTypeName(QStringLiteral("Angle_3Points"));
    setTypeId(kTypeId);
}

ovMT_Angle3Points::ovMT_Angle3Points(const ovMT_Angle3Points& other) : ovMT_AngleBase(other)
{
    // The base constructor copies the points and labels but not the arc, which is computed again
    // here.
    updateInfoText();
}

double ovMT_Angle3Points::length1() const
{
    if (!isFinished() || m_points.size() < 3)
        return 0.0;
    return QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
}

double ovMT_Angle3Points::length2() const
{
    if (!isFinished() || m_points.size() < 3)
        return 0.0;
    return QLineF(m_points.at(1)->pos(), m_points.at(2)->pos()).length();
}

ovMToolsAngleArc::Arc ovMT_Angle3Points::computeArc() const
{
    const QPointF v = m_points.at(1)->pos();
    // Halving the legs leaves the angle as it is and shortens only the arms. Points (10,0), (0,0)
    // and (0,10) give arms ending at (5,0) and (0,5), which are 90 degrees apart.
    const QLineF first(v, (m_points.at(0)->pos() + v) / 2.0);
    const QLineF second(v, (v + m_points.at(2)->pos()) / 2.0);
    return ovMToolsAngleArc::arcBetween(first, second);
}

double ovMT_Angle3Points::angle() const
{
    if (!isFinished() || m_points.size() < 3)
        return 0.0;
    return computeArc().angle;
}

void ovMT_Angle3Points::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    clearPoints();
    for (int i = 0; i < 3; ++i)
        addPoint(QPointF(0.0, 0.0), ovMTPoint::Vertex);
    // The fourth point is not saved, so it is created here and put on the vertex below. It moves
    // to the centre of the box at the first mouse move the finished tool handles.
    addPoint(QPointF(0.0, 0.0), ovMTPoint::Derived);
    if (!m_angleLabel)
        m_angleLabel = addAnnotation(QStringLiteral("ang = "), false);
    if (!m_firstLengthLabel)
        m_firstLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    if (!m_secondLengthLabel)
        m_secondLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    for (int i = 0; i < 3; ++i)
    {
        // A missing or malformed point stays at the origin.
        QPointF p;
        if (ovMToolsCommon::readPoint(attributes.namedItem(QLatin1String(kKeys[i])).nodeValue(), &p))
            m_points.at(i)->setPos(p);
    }
    m_points.at(3)->setPos(m_points.at(1)->pos());
    setFinished();
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Angle3Points::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    addPointAttributes(map, 3);
    return map;
}

void ovMT_Angle3Points::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QMap<QString, double> ovMT_Angle3Points::results()
{
    QMap<QString, double> map;
    // Both entries are present in every case. With fewer than three points both are 0, even when
    // the first leg already exists, and unlike length1 this does not wait for the tool to be
    // finished.
    const bool legs = m_points.size() >= 3;
    map.insert(QStringLiteral("Line1 Length"),
               legs ? QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length() : 0.0);
    map.insert(QStringLiteral("Line2 Length"),
               legs ? QLineF(m_points.at(1)->pos(), m_points.at(2)->pos()).length() : 0.0);
    return map;
}

void ovMT_Angle3Points::updateInfoText()
{
    ovMTBase::updateInfoText();
    // Each label is updated as soon as its points exist, so the lengths and the angle already show
    // while the tool is being drawn. The length labels go first because the angle label is placed
    // around them.
    const int n = m_points.size();
    if (m_firstLengthLabel && n >= 2)
        placeLengthLabel(m_firstLengthLabel, 0, 1);
    if (m_secondLengthLabel && n >= 3)
        placeLengthLabel(m_secondLengthLabel, 1, 2);
    if (m_angleLabel && n >= 3)
    {
        m_arc = computeArc();
        // The three-point angle keeps one decimal whatever the tool's precision.
        m_angleLabel->setPlainText(QString::number(m_arc.angle, 'f', 1));
        placeAngleLabel(m_points.at(1)->pos());
    }
}

void ovMT_Angle3Points::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    const int n = m_points.size();
    if (n == 2)
    {
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
    }
    else if (n >= 3)
    {
        // The arc was stored by updateInfoText at the third press, so it can be drawn before the
        // release finishes the tool.
        painter->setBrush(Qt::NoBrush);
        painter->drawArc(m_arc.rect, static_cast<int>(m_arc.start16), static_cast<int>(m_arc.span16));
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
        painter->drawLine(m_points.at(1)->pos(), m_points.at(2)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Angle3Points::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The limit of three keeps a further press from adding points before the release has finished
    // the tool.
    if (!isFinished() && m_points.size() < 3)
    {
        prepareGeometryChange();
        addPoint(event->pos(), ovMTPoint::Vertex);
        // The labels appear with the points they need: the first length at the second point, the
        // angle and the second length at the third.
        if (m_points.size() == 2 && !m_firstLengthLabel)
            m_firstLengthLabel = addAnnotation(QStringLiteral("len = "), false);
        if (m_points.size() == 3)
        {
            if (!m_angleLabel)
                m_angleLabel = addAnnotation(QStringLiteral("ang = "), false);
            if (!m_secondLengthLabel)
                m_secondLengthLabel = addAnnotation(QStringLiteral("len = "), false);
        }
    }
    updateInfoText();
    ovMTBase::mousePressEvent(event);
}

void ovMT_Angle3Points::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The point just clicked follows a drag of the tool being drawn.
    if (!isFinished() && !m_points.isEmpty())
        m_pickedIndex = event->buttons() == Qt::LeftButton ? m_points.size() - 1 : -1;
    ovMTBase::mouseMoveEvent(event);
    if (isFinished() && m_points.size() >= 4)
        m_points.at(3)->setPos(pointsBoundingRect().center());
    // The base has handled the move by now, so the labels and the arc follow the new positions.
    updateInfoText();
    prepareGeometryChange();
    updateScene();
}

void ovMT_Angle3Points::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() == 3)
    {
        // Finishing switches boundingRect from the whole drawing area to the tool's own box, and
        // Qt has to be told before that happens.
        prepareGeometryChange();
        // The derived point brings the count to four, which the move handler checks before it
        // recentres that point.
        addPoint(event->pos(), ovMTPoint::Derived);
        setFinished();
        updateInfoText();
        update();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}
