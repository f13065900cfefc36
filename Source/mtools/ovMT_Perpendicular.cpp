#include "mtools/ovMT_Perpendicular.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"
#include "base/ovLog.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Perpendicular> registrar(ovMT_Perpendicular::kTypeId, true);

// A click without a drag gives a base line of this length, to the right.
constexpr double kDefaultLength = 200.0;
} // namespace

ovMT_Perpendicular::ovMT_Perpendicular()
{
    setTypeName(QStringLiteral("Perpendicular"));
    setTypeId(kTypeId);
}

ovMT_Perpendicular::ovMT_Perpendicular(const ovMT_Perpendicular& other) : ovMTBase(other)
{
    for (const ovMTPoint* point : other.m_points)
    {
        ovMTPoint* copy = addPoint(point->pos(), point->kind());
        copy->setLabelRatios(point->labelRatioX(), point->labelRatioY());
    }
    for (int i = 2; i < m_points.size(); ++i)
        m_distanceLabels.append(addAnnotation(QStringLiteral("Len = "), false));
    m_baseLabel = addAnnotation(QString(), false);
    setFinished();
    updateInfoText();
}

void ovMT_Perpendicular::addMeasuredPoint(const QPointF& pos)
{
    prepareGeometryChange();
    addPoint(pos, ovMTPoint::Vertex);
    m_distanceLabels.append(addAnnotation(QStringLiteral("Len = "), false));
}

QPointF ovMT_Perpendicular::footOf(int index) const
{
    if (m_points.size() < 2 || index < 0 || index >= m_points.size())
        return QPointF();
    return ovMToolsCommon::perpendicularFoot(m_points.at(index)->pos(), m_points.at(0)->pos(), m_points.at(1)->pos());
}

double ovMT_Perpendicular::distanceOf(int index) const
{
    if (index < 2 || index >= m_points.size())
        return -1.0;
    return QLineF(m_points.at(index)->pos(), footOf(index)).length();
}

void ovMT_Perpendicular::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    const QStringList parts = attributes.namedItem(QStringLiteral("Points")).nodeValue().split(QLatin1Char('_'));
    // Only the pairs that are there are read, whatever the count says.
    const int n = qBound(0, parts.value(0).toInt(), (parts.size() - 1) / 2);
    prepareGeometryChange();
    for (int j = 0; j < n; ++j)
        addPoint(boundedPoint(parts.at(2 * j + 1).toDouble(), parts.at(2 * j + 2).toDouble()), ovMTPoint::Vertex);
    for (int i = 2; i < n; ++i)
        m_distanceLabels.append(addAnnotation(QStringLiteral("Len = "), false));
    if (!m_baseLabel)
        m_baseLabel = addAnnotation(QString(), false);
    setFinished();
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Perpendicular::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    QString value = QStringLiteral("%1_").arg(m_points.size());
    for (const ovMTPoint* point : qAsConst(m_points))
        value += QStringLiteral("%1_%2_").arg(point->x()).arg(point->y());
    const QString key = QStringLiteral("Points");
    map.insert(key, ovAttribute(value, true, false, key));
    return map;
}

void ovMT_Perpendicular::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

void ovMT_Perpendicular::updateInfoText()
{
    ovMTBase::updateInfoText();
    if (m_points.size() < 2 || !image())
        return;
    const int precision = qMax(0, this->precision());
    const bool finished = isFinished();
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.at(1)->pos();
    const double length = QLineF(a, b).length();
    const QPointF m = (a + b) * 0.5;
    if (!m_baseLabel)
        m_baseLabel = addAnnotation(tr("Len = "), false);
    m_baseLabel->setPlainText(ovMToolsCommon::lengthWithUnit(image(), length, precision));
    m_baseLabel->setToolTip(tr("Length of the base line"));
    ovMToolsCommon::placeLabel(m_baseLabel, m, finished, m + QPointF(10.0, 10.0));
    for (int i = 2; i < m_points.size() && i - 2 < m_distanceLabels.size(); ++i)
    {
        ovTextItem_Annotation* label = m_distanceLabels.at(i - 2);
        const QPointF p = m_points.at(i)->pos();
        const double d = distanceOf(i);
        QString text = ovMToolsCommon::lengthWithUnit(image(), d, precision, QString());
        // A base line without length gives no ratio.
        if (length > 0.0)
            text += QStringLiteral(",%1%").arg(QString::number(d / length * 100.0, 'f', precision));
        label->setPlainText(text);
        const QRectF box = label->boundingRect();
        ovMToolsCommon::placeLabel(label, p, finished,
                                   QPointF(p.x() + 10.0 - box.width() / 2.0, p.y() - box.height() - 10.0));
    }
}

QRectF ovMT_Perpendicular::boundingRect() const
{
    if (!isFinished())
        return ovMTBase::boundingRect().united(ovMToolsCommon::drawingArea(this));
    QRectF rect = ovMTBase::boundingRect();
    // The dashed lines end on the base line's extension, which may lie outside the points.
    const double grow = pickedHandleRadius() / viewScale() + penWidth();
    for (int i = 2; i < m_points.size(); ++i)
    {
        const QPointF f = footOf(i);
        rect = rect.united(QRectF(f.x() - grow, f.y() - grow, 2.0 * grow, 2.0 * grow));
    }
    return rect;
}

void ovMT_Perpendicular::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    const int n = m_points.size();
    if (n > 1)
    {
        const QPointF a = m_points.at(0)->pos();
        const QPointF b = m_points.at(1)->pos();
        painter->drawLine(a, b);
        int guided = -1;
        if (!isFinished() && n > 2)
            guided = n - 1;
        else if (m_pickedIndex >= 2 && m_pickedIndex < n)
            guided = m_pickedIndex;
        if (guided >= 2)
        {
            const QPointF shift = m_points.at(guided)->pos() - footOf(guided);
            painter->setPen(QPen(QBrush(Qt::green), 0.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawLine(a + shift, b + shift);
        }
        if (n > 2)
        {
            painter->setPen(QPen(QBrush(borderColor()), penWidth() / 2.0, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
            for (int i = 2; i < n; ++i)
                painter->drawLine(m_points.at(i)->pos(), footOf(i));
        }
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Perpendicular::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_warned = false;
    if (!isFinished())
    {
        prepareGeometryChange();
        if (m_points.isEmpty())
        {
            addPoint(event->pos(), ovMTPoint::Vertex);
            addPoint(event->pos(), ovMTPoint::Vertex);
        }
        else
        {
            addMeasuredPoint(event->pos());
        }
    }
    ovMTBase::mousePressEvent(event);
}

void ovMT_Perpendicular::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() == 2)
        m_pickedIndex = 1;
    if (m_pickedIndex >= 0 && m_pickedIndex < m_points.size())
    {
        ovMTBase::mouseMoveEvent(event);
        updateInfoText();
        prepareGeometryChange();
        update();
        return;
    }
    // Only a drag is refused; a pointer merely passing over the tool is not.
    if (event->buttons() == Qt::LeftButton && !m_warned)
    {
        ovLog::instance()->showLogInfo(tr("This tool doesn't support moving, you can only move hover points."), 2);
        m_warned = true;
    }
}

void ovMT_Perpendicular::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseReleaseEvent(event);
    if (!isFinished() && m_points.size() == 2)
    {
        const QPointF d = m_points.at(1)->pos() - m_points.at(0)->pos();
        if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
        {
            prepareGeometryChange();
            m_points.at(1)->setPos(m_points.at(0)->x() + kDefaultLength, m_points.at(0)->y());
        }
    }
    updateInfoText();
}

void ovMT_Perpendicular::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        // The double click's first press has added its measured point already.
        setFinished();
        update();
        emit sigDrawingFinished();
        updateInfoText();
        return;
    }
    const int s = m_pickedIndex;
    if (s > 1 && s < m_points.size() && m_points.size() > 2)
    {
        prepareGeometryChange();
        delete m_points.takeAt(s);
        for (int i = s; i < m_points.size(); ++i)
            m_points.at(i)->setIndex(i);
        if (s - 2 < m_distanceLabels.size())
        {
            ovTextItem_Annotation* label = m_distanceLabels.takeAt(s - 2);
            m_annotations.removeAll(label);
            delete label;
        }
        m_pickedIndex = -1;
        updateInfoText();
        update();
        notifyChanged();
        return;
    }
    if (s < 0)
    {
        addMeasuredPoint(event->pos());
        update();
        updateInfoText();
        notifyChanged();
        return;
    }
    updateInfoText();
}
