/*
 * A text item that belongs to a parent tool and ends its own editing when the focus leaves it.
 * Keys and hover moves go through Qt's handling first; the signals come last, so a connected slot
 * sees the text and the flags as they are afterwards.
 */
#include "mtools/ovTextItem_Text.h"

#include "mtbase/ovMTBase.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextCursor>

ovTextItem_Text::ovTextItem_Text(const QString& text, QGraphicsItem* parent) : QGraphicsTextItem(text, parent) {}

// One of the three flags is enough, so text that can only be selected counts as being edited too.
bool ovTextItem_Text::isEditing() const
{
    return textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
}

void ovTextItem_Text::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QGraphicsItem* tool = parentItem();
    if (tool && tool->isSelected())
        painter->setPen(QPen(QBrush(Qt::yellow), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    // Drawn before the text, so the glyphs lie over the frame.
    painter->drawRect(boundingRect());
    QGraphicsTextItem::paint(painter, option, widget);
}

void ovTextItem_Text::keyPressEvent(QKeyEvent* event)
{
    QGraphicsTextItem::keyPressEvent(event);
    emit sigKeyPressed();
}

void ovTextItem_Text::focusOutEvent(QFocusEvent* event)
{
    // A context menu of the editor takes the focus for a moment; the edit goes on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    // Cleared before sigEditFinished, so isEditing() is already false in its slots.
    setTextInteractionFlags(Qt::NoTextInteraction);
    QGraphicsTextItem::focusOutEvent(event);
    emit sigEditFinished();
}

void ovTextItem_Text::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsTextItem::hoverMoveEvent(event);
    // A parent of another type gives null, and the event is not passed on.
    if (auto* tool = dynamic_cast<ovMTBase*>(parentItem()))
        if (QGraphicsScene* s = scene())
            s->sendEvent(tool, event);
}

void ovTextItem_Text::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseMoveEvent(event);
}

void ovTextItem_Text::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}
