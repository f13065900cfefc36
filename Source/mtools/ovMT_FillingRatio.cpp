/*
 * Measures how far along a base line a point lies, as a percentage. Points 0 and 1 span the base
 * line, and each later point is projected onto it at a right angle; the ratio is the distance from
 * point 0 to that foot divided by the base length. The first press and drag make the base line,
 * and the next press adds the measured point and finishes the tool. Every measured point i has its
 * label at i - 2.
 */
#include "mtools/ovMT_FillingRatio.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_FillingRatio> registrar(ovMT_FillingRatio::kTypeId, true);

const QString kRatioCaption = QStringLiteral("Ratio = ");
} // namespace

ovMT_FillingRatio::ovMT_FillingRatio()
{
    setTypeName(QStringLiteral("SolderFill"));
    setTypeId(kTypeId);
}

ovMT_FillingRatio::ovMT_FillingRatio(const ovMT_FillingRatio& other) : ovMTBase(other)
{
    for (const ovMTPoint* point : other.points())
        addPoint(point->pos(), point->kind());
    // One label per measured point, in the same order, keeps the i - 2 pairing that
    // updateInfoText() relies on.
    for (int i = 2; i < other.points().size(); ++i)
        m_ratioLabels << addAnnotation(kRatioCaption, false);
    setFinished();
    updateInfoText();
}

double ovMT_FillingRatio::baseLength() const
{
    if (!isFinished() || m_points.size() < 2)
        return 0.0;
    return QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
}

// Finds the foot of the perpendicular from p on the base line, extended past its ends where
// needed. Points 0 and 1 must exist.
QPointF ovMT_FillingRatio::footOf(const QPointF& p) const
{
    const QLineF base(m_points.at(0)->pos(), m_points.at(1)->pos());
    // The offset only gives the line some length, so that setAngle() has something to turn; its
    // direction is replaced at once.
    QLineF normal(p, p + QPointF(5.0, 5.0));
    normal.setAngle(base.angle() + 90.0);
    QPointF foot = p;
    // A base line of no length has no direction: the foot stays on the measured point.
    if (base.length() > 0.0)
        base.intersects(normal, &foot);
    return foot;
}

// For a base from (0, 0) to (100, 0) and a point at (30, 40), the foot is (30, 0) and the ratio
// 30. A foot beyond point 1 gives more than 100.
double ovMT_FillingRatio::ratioAt(int index) const
{
    if (index < 2 || index >= m_points.size())
        return 0.0;
    const double length = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
    // Written as a negation so that a NaN length also ends in 0 instead of a division.
    if (!(length > 0.0))
        return 0.0;
    return QLineF(m_points.at(0)->pos(), footOf(m_points.at(index)->pos())).length() / length * 100.0;
}

void ovMT_FillingRatio::updateInfoText()
{
    ovMTBase::updateInfoText();
    if (m_points.size() < 3)
        return;
    for (int i = 2; i < m_points.size() && i - 2 < m_ratioLabels.size(); ++i)
    {
        ovTextItem_Annotation* label = m_ratioLabels.at(i - 2);
        const QPointF p = m_points.at(i)->pos();
        const QPointF foot = footOf(p);
        label->setPlainText(QString::number(ratioAt(i), 'f', precision()) + QStringLiteral("%"));
        // The label sits halfway from point 0 to the measured point and its anchor halfway to the
        // foot: for (30, 40) over a horizontal base from the origin, (15, 20) and (15, 0).
        label->setPos((m_points.at(0)->pos() + p) / 2.0);
        label->setAnchor((m_points.at(0)->pos() + foot) / 2.0);
    }
}

QRectF ovMT_FillingRatio::boundingRect() const
{
    if (isFinished())
        return ovMTBase::boundingRect();
    return ovMTBase::boundingRect().united(ovMToolsCommon::drawingArea(this));
}

void ovMT_FillingRatio::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    if (m_points.size() >= 2)
    {
        QPen dashed(Qt::yellow, penWidth() / 2.0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(dashed);
        for (int i = 2; i < m_points.size(); ++i)
            painter->drawLine(m_points.at(i)->pos(), footOf(m_points.at(i)->pos()));
        // The base line is drawn after the dashed perpendiculars, so it stays on top where they
        // meet.
        applyPenAndBrush(painter);
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_FillingRatio::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        if (m_points.isEmpty())
        {
            // Both ends start at the same spot; the second is the one the drag then pulls away.
            addPoint(event->pos(), ovMTPoint::Vertex);
            addPoint(event->pos(), ovMTPoint::Vertex);
        }
        else if (m_points.size() == 2)
        {
            addPoint(event->pos(), ovMTPoint::Vertex);
            m_ratioLabels << addAnnotation(kRatioCaption, false);
            setFinished();
            prepareGeometryChange();
            update();
            emit sigDrawingFinished();
            updateInfoText();
        }
    }
    ovMTBase::mousePressEvent(event);
}

void ovMT_FillingRatio::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Selecting point 1 before the base handler runs makes it the end being dragged while the base
    // line is drawn.
    if (!isFinished() && m_points.size() == 2)
        m_pickedIndex = 1;
    ovMTBase::mouseMoveEvent(event);
    updateInfoText();
    prepareGeometryChange();
    update();
}

void ovMT_FillingRatio::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseReleaseEvent(event);
    if (!isFinished() && m_points.size() == 2)
    {
        const QPointF d = m_points.at(1)->pos() - m_points.at(0)->pos();
        // A click without a drag leaves both ends together, and such a base line has no direction
        // to project onto. It gets a default length to the right instead.
        if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
            m_points.at(1)->setPos(m_points.at(0)->pos() + QPointF(kDefaultLength, 0.0));
        update();
    }
}

// Qt sends the second press of a double click here, so a quick double click can't place the
// measured point by accident.
void ovMT_FillingRatio::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Q_UNUSED(event);
}

QMap<QString, ovAttribute> ovMT_FillingRatio::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    // The format is the count followed by x and y pairs, each ended by an underscore:
    // "3_0_0_100_0_30_40_".
    QString value = QStringLiteral("%1_").arg(m_points.size());
    for (const ovMTPoint* point : qAsConst(m_points))
        value += QStringLiteral("%1_%2_").arg(point->x()).arg(point->y());
    const QString key = QStringLiteral("Points");
    map.insert(key, ovAttribute(value, true, false, key));
    return map;
}

void ovMT_FillingRatio::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    clearPoints();
    const QStringList parts = attributes.namedItem(QStringLiteral("Points")).nodeValue().split(QLatin1Char('_'));
    // A count that announces more points than follow reads the complete pairs there are.
    const int n = qBound(0, parts.value(0).toInt(), (parts.size() - 1) / 2);
    for (int k = 0; k < n; ++k)
        addPoint(boundedPoint(parts.at(2 * k + 1).toDouble(), parts.at(2 * k + 2).toDouble()), ovMTPoint::Vertex);
    for (int k = 2; k < n; ++k)
        m_ratioLabels << addAnnotation(kRatioCaption, false);
    setFinished();
    updateInfoText();
}

void ovMT_FillingRatio::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}
