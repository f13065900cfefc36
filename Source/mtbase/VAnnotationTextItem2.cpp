/*
 * Draws a text label and a dashed line that ties it to an anchor point. The line is a sibling of
 * the text, not its child, so changes of parent, visibility and position have to be repeated on
 * it. The setFont() and setVisible() here hide Qt's non-virtual ones to do that, so they must be
 * called through this type; a call through a QGraphicsItem pointer leaves the line as it was.
 */
#include "mtbase/VAnnotationTextItem2.h"

#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>

VAnnotationTextItem2::VAnnotationTextItem2(QGraphicsItem* parent)
    : QGraphicsTextItem(parent), m_leader(new QGraphicsLineItem(parent))
{
    m_leader->setZValue(3000);
}

VAnnotationTextItem2::~VAnnotationTextItem2()
{
    // Qt deletes child items along with an item, but the leader is a sibling, so the text has to
    // delete it.
    delete m_leader;
    m_leader = nullptr;
}

void VAnnotationTextItem2::setColor(const QColor& color)
{
    setDefaultTextColor(color);
    // Width 0 makes a cosmetic pen, which stays one pixel wide at any zoom.
    m_leader->setPen(QPen(QBrush(color), 0.0, Qt::DashLine));
}

void VAnnotationTextItem2::setFont(const QFont& font)
{
    QGraphicsTextItem::setFont(font);
    reroute();
}

void VAnnotationTextItem2::setPosition(double x, double y)
{
    setPos(x, y);
    reroute();
}

void VAnnotationTextItem2::setVisible(bool visible)
{
    QGraphicsTextItem::setVisible(visible);
    m_leader->setVisible(visible);
}

void VAnnotationTextItem2::setParentItems(QGraphicsItem* parent)
{
    if (!parent)
    {
        // Detaching must take the items out of a scene the old parent lay in.
        if (scene())
            scene()->removeItem(this);
        if (m_leader->scene())
            m_leader->scene()->removeItem(m_leader);
    }
    setParentItem(parent);
    m_leader->setParentItem(parent);
}

void VAnnotationTextItem2::reroute()
{
    // Each axis picks the far edge, the middle or the near edge of the box. With a box at x 10 and
    // 40 wide, an anchor at x 60 gives 50, at x 20 gives 30 and at x 5 gives 10.
    const QPointF a = m_anchor;
    const QPointF p = pos();
    const QSizeF size = boundingRect().size();
    QPointF e;
    if (a.x() > p.x() + size.width())
        e.setX(p.x() + size.width());
    else if (a.x() > p.x())
        e.setX(p.x() + size.width() * 0.5);
    else
        e.setX(p.x());
    if (a.y() > p.y() + size.height())
        e.setY(p.y() + size.height());
    else if (a.y() > p.y())
        e.setY(p.y() + size.height() * 0.5);
    else
        e.setY(p.y());
    m_leader->setLine(QLineF(a, e));
}

void VAnnotationTextItem2::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(font());
    const double h = QFontMetricsF(font()).height();
    const double d = 0.03 * h;
    // The black copy goes first, so that the yellow text covers it and leaves only a thin shadow.
    painter->setPen(Qt::black);
    painter->drawText(QPointF(d + 2.0, h + d), toPlainText());
    painter->setPen(Qt::yellow);
    painter->drawText(QPointF(2.0, h), toPlainText());
    painter->restore();
}

void VAnnotationTextItem2::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseMoveEvent(event);
    reroute();
    if (scene())
        scene()->update(scene()->sceneRect());
}

void VAnnotationTextItem2::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseDoubleClickEvent(event);
    setVisible(false);
}
