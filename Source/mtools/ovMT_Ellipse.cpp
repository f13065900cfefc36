/*
 * Sets up the circle tool with ellipse mode 1; all its behaviour comes from ovMT_Circle.
 */
#include "mtools/ovMT_Ellipse.h"

#include "core/ovCore_MTFactory.h"

namespace {
ovMTRegistrar<ovMT_Ellipse> registrar(ovMT_Ellipse::kTypeId, true);
}

ovMT_Ellipse::ovMT_Ellipse()
{
    setTypeName(QStringLiteral("Ellipse"));
    setTypeId(kTypeId);
    setEllipseMode(1);
}

ovMT_Ellipse::ovMT_Ellipse(const ovMT_Ellipse& other) : ovMT_Circle(other) {}
