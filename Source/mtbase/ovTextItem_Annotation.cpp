#include "mtbase/ovTextItem_Annotation.h"

#include "mtbase/ovMTBase.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

ovTextItem_Annotation::ovTextItem_Annotation(QGraphicsItem* parent) : QGraphicsTextItem(parent), m_owner(parent)
{
    Q_UNUSED(m_reserved);
}

void ovTextItem_Annotation::setPrefix(const QString& prefix)
{
    prepareGeometryChange();
    m_prefix = prefix;
    update();
}

QRectF ovTextItem_Annotation::boundingRect() const
{
    // Covers what paint draws: one line per "\n" part, baselines at k line heights, shadow
    // offset included.
    const QFontMetricsF metrics(font());
    const double h = metrics.height();
    const double d = 0.03 * h;
    const QStringList lines = displayText().split(QLatin1Char('\n'));
    double width = 0.0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return QRectF(0.0, 0.0, width + 4.0 + d, lines.size() * h + metrics.descent() + d + 1.0);
}

QPainterPath ovTextItem_Annotation::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ovTextItem_Annotation::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setFont(font());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const double h = QFontMetricsF(font()).height();
    const double d = 0.03 * h;
    const QStringList lines = displayText().split(QLatin1Char('\n'));
    for (int k = 1; k <= lines.size(); ++k)
    {
        const QString& line = lines.at(k - 1);
        painter->setPen(Qt::black);
        painter->drawText(QPointF(d + 2.0, k * h + d), line);
        painter->setPen(defaultTextColor());
        painter->drawText(QPointF(2.0, k * h), line);
    }
    if (isSelected())
    {
        QPen frame(Qt::white, 0.05, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
    painter->restore();
}

void ovTextItem_Annotation::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseMoveEvent(event);
    // The owner draws the leader line, so the whole scene follows the moved text.
    if (scene())
        scene()->update(scene()->sceneRect());
}

void ovTextItem_Annotation::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseReleaseEvent(event);
    auto* tool = dynamic_cast<ovMTBase*>(m_owner);
    if (!tool)
        return;
    tool->annotationMoved(this);
    // A click (no drag) on the text picks its tool: the text often lies over the tool's lines,
    // where the user clicks to select the tool. Only on release, so that dragging the text
    // moves the text alone.
    if (event->button() == Qt::LeftButton && event->scenePos() == event->buttonDownScenePos(Qt::LeftButton))
        tool->setItemSelected(true);
}

void ovTextItem_Annotation::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseDoubleClickEvent(event);
    hide();
}
