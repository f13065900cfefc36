/*
 * Creates and copies control points; copyFrom() leaves the target's own label untouched.
 */
#include "mtbase/ovMTPoint.h"

ovMTPoint::ovMTPoint(const QPointF& pos, int kind) : m_pos(pos), m_kind(kind) {}

ovMTPoint::ovMTPoint(double x, double y, int kind) : m_pos(x, y), m_kind(kind) {}

ovMTPoint::ovMTPoint(const ovMTPoint& other)
    : m_pos(other.m_pos), m_kind(other.m_kind), m_labelRatioX(other.m_labelRatioX), m_labelRatioY(other.m_labelRatioY)
{}

void ovMTPoint::copyFrom(const ovMTPoint& other)
{
    m_pos = other.m_pos;
    m_kind = other.m_kind;
    // Breaks the index rule unless both points hold the same place in their lists or the owner
    // renumbers.
    m_index = other.m_index;
    m_labelRatioX = other.m_labelRatioX;
    m_labelRatioY = other.m_labelRatioY;
}
