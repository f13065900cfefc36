/*
 * Reduces two arms to the smaller angle between them and to the square, start, span and middle of
 * its arc; a separate helper builds such an arm from a vertex and a line, and neither keeps state.
 */
#include "mtools/ovMToolsAngleArc.h"

#include <algorithm>

namespace ovMToolsAngleArc {

Arc arcBetween(const QLineF& firstArm, const QLineF& secondArm)
{
    Arc arc;
    const QPointF v = firstArm.p1();
    const double r = std::min(firstArm.length(), secondArm.length());
    arc.rect = QRectF(QPointF(v.x() - r, v.y() - r), QPointF(v.x() + r, v.y() + r));
    const double a1 = firstArm.angleTo(secondArm);
    const double a2 = secondArm.angleTo(firstArm);
    // Arms at 350 and 20 degrees give a1 = 30 and a2 = 330: the arc starts at the first arm with
    // start16 5600 and span16 480. Equal angles start at the second arm.
    arc.angle = std::min(a1, a2);
    arc.startsAtFirst = a1 < a2;
    const QLineF& startArm = arc.startsAtFirst ? firstArm : secondArm;
    arc.start16 = 16.0 * startArm.angle();
    arc.span16 = 16.0 * arc.angle;
    QLineF toMiddle(v, v + QPointF(r, 0.0));
    if (r > 0.0)
        toMiddle.setAngle(startArm.angle() + arc.angle / 2.0);
    arc.middle = r > 0.0 ? toMiddle.p2() : v;
    return arc;
}

QLineF armTowards(const QPointF& vertex, const QPointF& lineStart, const QPointF& lineEnd)
{
    const QPointF middle = (lineStart + lineEnd) / 2.0;
    QLineF arm(vertex, middle);
    if (arm.length() > 1e-9)
        return arm;
    const QLineF line(lineStart, lineEnd);
    if (line.length() <= 0.0)
        return QLineF(vertex, vertex);
    QLineF along(vertex, vertex + (lineEnd - lineStart));
    along.setLength(line.length() / 2.0);
    return along;
}

} // namespace ovMToolsAngleArc
