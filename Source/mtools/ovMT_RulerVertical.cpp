/*
 * A copyable line tool whose mouse moves go through constrainedMove with its first flag true, the
 * same value paint passes to paintGuides; painting ends in ovMTBase once segment and guides are
 * down.
 */
#include "mtools/ovMT_RulerVertical.h"

#include "core/ovCore_MTFactory.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
ovMTRegistrar<ovMT_RulerVertical> registrar(ovMT_RulerVertical::kTypeId, true);
}

ovMT_RulerVertical::ovMT_RulerVertical()
{
    setTypeName(QStringLiteral("Ruler_Ver"));
    setTypeId(kTypeId);
}

ovMT_RulerVertical::ovMT_RulerVertical(const ovMT_RulerVertical& other) : ovMT_Line(other) {}

void ovMT_RulerVertical::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    constrainedMove(event, true, false);
}

void ovMT_RulerVertical::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintSegment(painter);
    paintGuides(painter, true);
    ovMTBase::paint(painter, option, widget);
}
