/*
 * Turns the inherited line tool into a ruler by narrowing its drag and adding guides: mouse moves
 * go to constrainedMove, and paint draws the segment, then the guides, and ends in ovMTBase
 * directly.
 */
#include "mtools/ovMT_RulerHorizontal.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_RulerHorizontal> registrar(ovMT_RulerHorizontal::kTypeId, true);
}

ovMT_RulerHorizontal::ovMT_RulerHorizontal()
{
    setTypeName(QStringLiteral("Ruler_Hor"));
    setTypeId(kTypeId);
}

ovMT_RulerHorizontal::ovMT_RulerHorizontal(const ovMT_RulerHorizontal& other) : ovMT_Line(other) {}

void ovMT_RulerHorizontal::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, false, false);
}

void ovMT_RulerHorizontal::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintSegment(painter);
    paintGuides(painter, false);
    ovMTBase::paint(painter, option, widget);
}
