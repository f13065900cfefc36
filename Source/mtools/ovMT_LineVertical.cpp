/*
 * Implements the up-down line: the constructor sets its type name and id, and the mouse move
 * passes ovMT_Line::constrainedMove true for both vertical and withProfile.
 */
#include "mtools/ovMT_LineVertical.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_LineVertical> registrar(ovMT_LineVertical::kTypeId, true);
}

ovMT_LineVertical::ovMT_LineVertical()
{
    setTypeName(QStringLiteral("VerticalLine"));
    setTypeId(kTypeId);
}

ovMT_LineVertical::ovMT_LineVertical(const ovMT_LineVertical& other) : ovMT_Line(other) {}

void ovMT_LineVertical::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, true, true);
}
