/*
 * Implements the left-right line: the constructor sets its type name and id, and the mouse move
 * passes ovMT_Line::constrainedMove vertical as false and withProfile as true.
 */
#include "mtools/ovMT_LineHorizontal.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_LineHorizontal> registrar(ovMT_LineHorizontal::kTypeId, true);
}

ovMT_LineHorizontal::ovMT_LineHorizontal()
{
    setTypeName(QStringLiteral("HorizontalLine"));
    setTypeId(kTypeId);
}

ovMT_LineHorizontal::ovMT_LineHorizontal(const ovMT_LineHorizontal& other) : ovMT_Line(other) {}

void ovMT_LineHorizontal::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, false, true);
}
