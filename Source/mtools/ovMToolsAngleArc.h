#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>

// The angle between two arms that leave one vertex, and the arc that shows it: what both angle
// tools measure and draw.
namespace ovMToolsAngleArc {

struct Arc
{
    // The smaller of the two directed angles between the arms, 0 to 180 degrees.
    double angle = 0.0;
    // Square around the vertex with the shorter arm as radius; start and span in 1/16 degree,
    // as QPainter::drawArc takes them.
    QRectF rect;
    double start16 = 0.0;
    double span16 = 0.0;
    // The middle of the arc, where the angle's label belongs.
    QPointF middle;
    // True when the arc starts at the first arm.
    bool startsAtFirst = true;
};

// The arms are lines from the vertex (their p1) to their ends.
Arc arcBetween(const QLineF& firstArm, const QLineF& secondArm);

// An arm from the vertex towards the middle of a line; when the vertex lies on that middle the
// arm has no direction, and the line's own direction (start to end) over half its length is
// taken instead, so lines crossing at their middles still show their angle.
QLineF armTowards(const QPointF& vertex, const QPointF& lineStart, const QPointF& lineEnd);

} // namespace ovMToolsAngleArc
