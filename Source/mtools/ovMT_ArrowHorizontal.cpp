/*
 * Registers the arrow under type id 31 and passes false to its base, which then compares x for the
 * sign.
 */
#include "mtools/ovMT_ArrowHorizontal.h"

#include "core/ovCore_MTFactory.h"

namespace {
ovMTRegistrar<ovMT_ArrowHorizontal> registrar(ovMT_ArrowHorizontal::kTypeId, true);
}

ovMT_ArrowHorizontal::ovMT_ArrowHorizontal() : ovMT_AxisArrow(false)
{
    setTypeName(QStringLiteral("Arrow_Hor"));
    setTypeId(kTypeId);
}

ovMT_ArrowHorizontal::ovMT_ArrowHorizontal(const ovMT_ArrowHorizontal& other) : ovMT_AxisArrow(other) {}
