/*
 * Works out the dot positions of a grid once and draws the stored dots on each paint. The setters
 * for size, spacing and step change numbers only, so rebuildGrid() has to follow them before the
 * dots match.
 */
#include "mtbase/ovHelper_GridLines.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ovHelper_GridLines::ovHelper_GridLines()
{
    setFollowsSceneMouse(true);
    // Takes back the movable and selectable flags that the base constructor sets.
    setFlags(QGraphicsItem::GraphicsItemFlags());
    setTypeName(QStringLiteral("GridLines"));
}

ovHelper_GridLines::~ovHelper_GridLines()
{
    clearDots();
}

void ovHelper_GridLines::clearDots()
{
    qDeleteAll(m_dots);
    m_dots.clear();
}

void ovHelper_GridLines::setAreaSize(int width, int height)
{
    prepareGeometryChange();
    m_x = 0.0;
    m_y = 0.0;
    m_width = width;
    m_height = height;
    update();
}

void ovHelper_GridLines::setSpacing(int spacing)
{
    // Zero would divide by zero in rebuildGrid(), and a negative value would keep its loops from
    // ending.
    if (spacing > 0)
        m_spacing = spacing;
}

void ovHelper_GridLines::setStep(int step)
{
    if (step > 0)
        m_step = step;
}

void ovHelper_GridLines::rebuildGrid()
{
    clearDots();
    const int w = int(m_width);
    const int h = int(m_height);
    // The remainder is split between both sides, then rounded down to a step so that crossing
    // lines share dots. Width 1024 with spacing 50 and step 5 leaves 24, half is 12, and the lines
    // start at 10.
    int xOff = (w % m_spacing) / 2;
    xOff -= xOff % m_step;
    int yOff = (h % m_spacing) / 2;
    yOff -= yOff % m_step;
    for (int x = xOff; x < m_width; x += m_spacing)
    {
        for (int y = 0; y < m_height; y += m_step)
            m_dots.append(new QPointF(x, y));
    }
    for (int y = yOff; y < m_height; y += m_spacing)
    {
        for (int x = 0; x < m_width; x += m_step)
            m_dots.append(new QPointF(x, y));
    }
    update();
}

QRectF ovHelper_GridLines::boundingRect() const
{
    return QRectF(m_x, m_y, m_width, m_height);
}

void ovHelper_GridLines::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_visible)
        return;
    applyVertexHandlePen(painter);
    for (const QPointF* dot : qAsConst(m_dots))
        painter->drawPoint(*dot);
}

void ovHelper_GridLines::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // With neither flag set, Qt's handler ignores the press, which can then reach items below.
    QGraphicsItem::mousePressEvent(event);
}

void ovHelper_GridLines::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void ovHelper_GridLines::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}
