/*
 * Draws histograms as filled curves and lets the pointer read a bin or stretch the vertical scale.
 * The value setters turn bin counts into polygons in widget pixels, so painting only draws ready
 * shapes, and a new size or scale means building them again. Moving the pointer composes a readout
 * text that paintEvent shows beside it, while dragging with the left button changes m_maxValue.
 * The setters use the scale in force when they are called, so setMaxValue belongs before them.
 */
#include "docks/ovWidget_DockHistogram.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ovWidget_DockHistogram::ovWidget_DockHistogram(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(150);
    // Without tracking, move events would arrive only while a button is held, and the readout
    // would not follow a hovering pointer.
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

ovWidget_DockHistogram::~ovWidget_DockHistogram() = default;

// The outline runs from the bottom left corner over one point per bin to the bottom right corner,
// so the fill reaches the baseline. With w = 200, h = 150 and maximum = 255, bin 128 of 256
// holding 51 lands at x = 100, y = (1 - 0.2) * 150 = 120. A value above the maximum gets a
// negative y and runs off the top edge.
QPolygonF ovWidget_DockHistogram::curvePolygon(const QList<double>& values, int w, int h, double maximum)
{
    QPolygonF polygon;
    // No values: nothing to draw, not even the baseline.
    if (maximum == 0.0 || values.isEmpty())
        return polygon;
    const int n = values.size();
    polygon.reserve(n + 2);
    polygon.append(QPointF(0, h));
    for (int i = 0; i < n; ++i)
        polygon.append(QPointF(w * i / n, (1.0 - values.at(i) / maximum) * h));
    polygon.append(QPointF(w, h));
    return polygon;
}

void ovWidget_DockHistogram::setRedValues(const QList<double>& values)
{
    m_red = values;
    m_redPolygon = curvePolygon(m_red, width(), height(), m_maxValue);
}

void ovWidget_DockHistogram::setGreenValues(const QList<double>& values)
{
    m_green = values;
    m_greenPolygon = curvePolygon(m_green, width(), height(), m_maxValue);
}

void ovWidget_DockHistogram::setBlueValues(const QList<double>& values)
{
    m_blue = values;
    m_bluePolygon = curvePolygon(m_blue, width(), height(), m_maxValue);
}

void ovWidget_DockHistogram::setGrayValues(const QList<double>& values)
{
    m_grey = values;
    m_greyPolygon = curvePolygon(m_grey, width(), height(), m_maxValue);
}

void ovWidget_DockHistogram::rebuild()
{
    if (m_greyMode)
        m_greyPolygon = curvePolygon(m_grey, width(), height(), m_maxValue);
    else
    {
        m_redPolygon = curvePolygon(m_red, width(), height(), m_maxValue);
        m_greenPolygon = curvePolygon(m_green, width(), height(), m_maxValue);
        m_bluePolygon = curvePolygon(m_blue, width(), height(), m_maxValue);
    }
}

void ovWidget_DockHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    auto pen = [](const QColor& colour) { return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); };
    if (m_greyMode)
    {
        painter.setPen(pen(Qt::gray));
        painter.setBrush(QColor(0, 0, 0, 80));
        painter.drawPolygon(m_greyPolygon);
    }
    else
    {
        // Alpha 80 lets the curves drawn earlier show through the later ones where they overlap.
        painter.setPen(pen(Qt::red));
        painter.setBrush(QColor(255, 0, 0, 80));
        painter.drawPolygon(m_redPolygon);
        painter.setPen(pen(Qt::green));
        painter.setBrush(QColor(0, 255, 0, 80));
        painter.drawPolygon(m_greenPolygon);
        painter.setPen(pen(Qt::blue));
        painter.setBrush(QColor(0, 0, 255, 80));
        painter.drawPolygon(m_bluePolygon);
    }
    if (!m_readout.isEmpty())
    {
        painter.setPen(pen(Qt::yellow));
        const int px = static_cast<int>(m_pointer.x());
        // Right of the middle the text goes to the left of the pointer, so it does not run off the
        // right edge.
        const int x = px > width() / 2 ? px - 10 - painter.fontMetrics().horizontalAdvance(m_readout) : px + 10;
        painter.drawText(x, static_cast<int>(m_pointer.y()), m_readout);
        painter.setPen(pen(Qt::darkGray));
        painter.drawLine(px, 0, px, height());
    }
    painter.setPen(pen(Qt::darkGray));
    // The last curve's brush would otherwise fill the whole widget along with the frame.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void ovWidget_DockHistogram::mousePressEvent(QMouseEvent* event)
{
    m_dragOrigin = event->localPos();
    setCursor(Qt::ClosedHandCursor);
}

void ovWidget_DockHistogram::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::OpenHandCursor);
}

void ovWidget_DockHistogram::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    if (event->buttons() == Qt::LeftButton)
    {
        // Only the direction since the last move counts, not the distance: a step down turns 255
        // into 257.55 and flattens the curve, a step up turns it into 252.45 and raises it.
        if (pos.y() > m_dragOrigin.y())
            m_maxValue *= 1.01;
        else if (pos.y() < m_dragOrigin.y())
            m_maxValue *= 0.99;
        m_maxValue = std::clamp(m_maxValue, 10.0, 9999999.0);
        rebuild();
        m_dragOrigin = pos;
        m_pointer = QPointF(event->pos());
        update();
        return;
    }
    const int w = std::max(1, width());
    // Maps the pointer to a bin by its share of the width: with 256 bins and 200 pixels, x = 50
    // gives bin 64. An empty list gives 0, which inside() refuses.
    auto indexIn = [&](const QList<double>& values) { return static_cast<int>(values.size() * pos.x() / w); };
    auto inside = [](const QList<double>& values, int index) { return index >= 0 && index < values.size(); };
    if (m_greyMode)
    {
        const int i = indexIn(m_grey);
        if (!inside(m_grey, i))
        {
            m_readout.clear();
            return;
        }
        m_readout = QStringLiteral("I[%1],Count[%2]").arg(i).arg(m_grey.at(i));
    }
    else
    {
        const int r = indexIn(m_red);
        const int g = indexIn(m_green);
        const int b = indexIn(m_blue);
        if (!inside(m_red, r) || !inside(m_green, g) || !inside(m_blue, b))
        {
            m_readout.clear();
            return;
        }
        m_readout = QStringLiteral("R[%1,%2],G[%3,%4],B[%5,%6]")
                        .arg(r)
                        .arg(m_red.at(r))
                        .arg(g)
                        .arg(m_green.at(g))
                        .arg(b)
                        .arg(m_blue.at(b));
    }
    m_pointer = QPointF(event->pos());
    update();
}

void ovWidget_DockHistogram::leaveEvent(QEvent*)
{
    m_readout.clear();
    update();
}

void ovWidget_DockHistogram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
    update();
}
