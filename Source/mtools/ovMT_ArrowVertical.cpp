/*
 * Registers the arrow under type id 30 and passes true to its base, which then compares y instead.
 */
#include "mtools/ovMT_ArrowVertical.h"

#include "core/ovCore_MTFactory.h"

namespace {
ovMTRegistrar<ovMT_ArrowVertical> registrar(ovMT_ArrowVertical::kTypeId, true);
}

ovMT_ArrowVertical::ovMT_ArrowVertical() : ovMT_AxisArrow(true)
{
    setTypeName(QStringLiteral("Arrow_Ver"));
    setTypeId(kTypeId);
}

ovMT_ArrowVertical::ovMT_ArrowVertical(const ovMT_ArrowVertical& other) : ovMT_AxisArrow(other) {}
