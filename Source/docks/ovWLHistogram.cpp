/*
 * Draws grey-level histograms in two strip widgets and turns mouse input on them into signals. In
 * both, the counts become heights and then a polygon in widget pixels, which paintEvent fills;
 * with an empty polygon nothing is painted. ovWLHistogram keeps its heights and window values so
 * that a resize can recompute the pixels, and its gestures only emit signals: the ramp moves when
 * setWindow is called. ovWLHistogramQuellan moves its own handles and converts between pixels and
 * grey values, so setRange has to follow updateHistogram, which resets the value bounds used for
 * that conversion.
 */
#include "docks/ovWLHistogram.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "docks/imaging/ovGreyHistogram.h"

namespace {
const int kBaselineGap = 5;

// The closed outline of the histogram heights across a strip of width w whose baseline is h.
QPolygonF outlineOf(const std::vector<double>& heights, double w, double h)
{
    QPolygonF outline;
    if (heights.empty())
        return outline;
    const double n = static_cast<double>(heights.size());
    // Starts and ends on the baseline so that the fill closes along it. Each bin sits at its left
    // edge: 4 bins over a width of 200 give x = 0, 50, 100 and 150, then the outline falls to
    // (200, h). A height of 1 reaches y = 0.
    outline << QPointF(0.0, h);
    for (size_t i = 0; i < heights.size(); ++i)
        outline << QPointF(static_cast<double>(i) * w / n, (1.0 - heights[i]) * h);
    outline << QPointF(w, h);
    return outline;
}

// Returns an empty list when the count fails and then leaves *origin untouched, so the caller sets
// a default first. origin may be null.
std::vector<double> heightsOf(const cv::Mat& image, double padding, double* origin)
{
    ovGreyHistogram::Params params;
    params.padding = padding;
    ovGreyHistogram::Result result;
    if (ovGreyHistogram::compute(image, params, result) != ovGreyHistogram::Status::Ok)
        return {};
    if (origin)
        *origin = result.low;
    return ovGreyHistogram::heights(result);
}
} // namespace

// --- ovWLHistogram

ovWLHistogram::ovWLHistogram(QWidget* parent) : QWidget(parent) {}

ovWLHistogram::~ovWLHistogram() = default;

void ovWLHistogram::updateHistogram(const cv::Mat& image)
{
    // The ramp is placed relative to m_origin but is not moved here; a later setWindow places it
    // against the new origin and requests the repaint.
    m_origin = 0.0;
    m_heights = heightsOf(image, 0.0, &m_origin);
    rebuildOutline();
}

void ovWLHistogram::updateHistogram(const ovGreyHistogram::Result& counted)
{
    m_origin = counted.low;
    m_heights = ovGreyHistogram::heights(counted);
    rebuildOutline();
}

void ovWLHistogram::rebuildOutline()
{
    m_outline = outlineOf(m_heights, width(), height() - kBaselineGap);
}

void ovWLHistogram::setWindow(double low, double high, double range)
{
    m_low = low;
    m_high = high;
    m_range = range;
    placeRamp();
    update();
}

void ovWLHistogram::placeRamp()
{
    // A uniform image has no range to spread the window over.
    m_hasRamp = m_range > 0.0 && std::isfinite(m_low) && std::isfinite(m_high);
    if (!m_hasRamp)
    {
        m_rampLow = m_rampHigh = QPointF();
        return;
    }
    const double w = width();
    const double h = height() - kBaselineGap;
    // Low lies on the baseline and high at the top edge. With w = 200, origin 100 and range 1000,
    // a window of 300 to 700 runs from x = 40 to x = 120.
    m_rampLow = QPointF(w * (m_low - m_origin) / m_range, h);
    m_rampHigh = QPointF(w * (m_high - m_origin) / m_range, 0.0);
}

void ovWLHistogram::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildOutline();
    placeRamp();
}

void ovWLHistogram::mousePressEvent(QMouseEvent* event)
{
    m_lastPos = event->localPos();
}

void ovWLHistogram::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    if (event->localPos().x() < m_lastPos.x())
        emit sigIncreaseLevel();
    else
        emit sigDecreaseLevel();
    m_lastPos = event->localPos();
}

void ovWLHistogram::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        emit sigIncreaseWindow();
    else
        emit sigDecreaseWindow();
}

void ovWLHistogram::paintEvent(QPaintEvent*)
{
    if (m_outline.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QColor(196, 196, 196));
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawPolygon(m_outline, Qt::OddEvenFill);
    if (!m_hasRamp)
        return;
    painter.setPen(Qt::red);
    painter.drawLine(m_rampLow, m_rampHigh);
    const double h = height() - kBaselineGap;
    // A 5-pixel tick on the baseline marks the x where the ramp reaches the top.
    painter.drawLine(QPointF(m_rampHigh.x(), h), QPointF(m_rampHigh.x(), h - 5.0));
}

// --- ovWLHistogramQuellan

ovWLHistogramQuellan::ovWLHistogramQuellan(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the resize cursor
    // would not appear on hover.
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
}

ovWLHistogramQuellan::~ovWLHistogramQuellan() = default;

void ovWLHistogramQuellan::updateHistogram(const cv::Mat& image)
{
    m_low = -1.0;
    m_high = -1.0;
    std::vector<double> heights;
    // Colour images are not shown by this strip.
    if (!image.empty() && image.channels() == 1)
        heights = heightsOf(image, image.depth() == CV_8U ? 0.0 : 1000.0, nullptr);
    m_outline = outlineOf(heights, width(), height() - kBaselineGap);
}

void ovWLHistogramQuellan::setRange(int kind, double a, double b)
{
    m_kind = kind;
    const double w = width();
    const double h = height() - kBaselineGap;
    if (kind == 0 && b > a)
    {
        m_low = a;
        m_high = b;
        m_min = QPointF(w * a / (b - a), h);
        m_max = QPointF(w * b / (b - a) - 1.0, h);
    }
    else if ((kind == 2 || kind == 3) && b - a + 2000.0 > 0.0)
    {
        // The handles start on the data limits, inside the margins. With a = 500, b = 2500 and w =
        // 400 the span is 4000, so they stand at x = 100 and 300 while the strip covers -500 to
        // 3500.
        m_min = QPointF(w * 1000.0 / (b - a + 2000.0), h);
        m_max = QPointF(w * (b - a + 1000.0) / (b - a + 2000.0), h);
        m_low = a - 1000.0;
        m_high = b + 1000.0;
    }
    update();
}

double ovWLHistogramQuellan::valueAt(double x) const
{
    const double w = width();
    if (w <= 0.0)
        return m_low;
    // For the example in setRange, x = 100 gives 100 * 4000 / 400 - 500 = 500. xOf is the inverse.
    const double value = x * (m_high - m_low) / w;
    return m_kind == 0 ? value : value + m_low;
}

double ovWLHistogramQuellan::xOf(double v) const
{
    const double span = m_high - m_low;
    if (span <= 0.0)
        return 0.0;
    return m_kind == 0 ? width() * v / span : width() * (v - m_low) / span;
}

// Leaves both arguments unchanged while no known kind is set, so callers initialise them.
void ovWLHistogramQuellan::valueRange(double& low, double& high) const
{
    if (m_kind == 0)
    {
        low = 0.0;
        high = m_high - m_low;
    }
    else if (m_kind == 2 || m_kind == 3)
    {
        low = m_low;
        high = m_high;
    }
}

void ovWLHistogramQuellan::setMinValue(double v)
{
    if (!hasKind())
    {
        emit sigSetMinMax(v, v);
        update();
        return;
    }
    const double x = xOf(v);
    // A value that would put the handle beyond the maximum is dropped without a signal.
    if (x > m_max.x())
        return;
    m_min = QPointF(x, height() - kBaselineGap);
    // Passes on v itself rather than converting it back from the pixel; the other end is read from
    // its handle.
    emit sigSetMinMax(v, valueAt(m_max.x()));
    update();
}

void ovWLHistogramQuellan::setMaxValue(double v)
{
    if (!hasKind())
    {
        emit sigSetMinMax(v, v);
        update();
        return;
    }
    const double x = xOf(v);
    if (x < m_min.x())
        return;
    m_max = QPointF(x, height() - kBaselineGap);
    emit sigSetMinMax(valueAt(m_min.x()), v);
    update();
}

void ovWLHistogramQuellan::emitHandles()
{
    emit sigSetMinMax(valueAt(m_min.x()), valueAt(m_max.x()));
    update();
}

void ovWLHistogramQuellan::mousePressEvent(QMouseEvent* event)
{
    const double x = event->localPos().x();
    if (event->buttons() != Qt::LeftButton || !hasKind() || x < 1.0 || x > width() - 1)
        return;
    // The nearer handle jumps to the pointer, and a tie moves the maximum. With handles at 100 and
    // 300, a press at 180 moves the minimum.
    if (std::abs(x - m_max.x()) > std::abs(x - m_min.x()))
        m_min.setX(x);
    else
        m_max.setX(x);
    emitHandles();
}

void ovWLHistogramQuellan::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->localPos().x();
    const bool nearHandle = std::abs(x - m_min.x()) < 5.0 || std::abs(x - m_max.x()) < 5.0;
    setCursor(nearHandle ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (event->buttons() != Qt::LeftButton || !hasKind() || x < 1.0 || x > width() - 1)
        return;
    // The handle is chosen anew on each move event; no grabbed handle is remembered.
    const bool minNearer = std::abs(x - m_max.x()) > std::abs(x - m_min.x());
    if (m_kind == 0)
    {
        if (minNearer)
            m_min.setX(x);
        else
            m_max.setX(x);
    }
    else if (minNearer)
    {
        // For kinds 2 and 3 a drag keeps the handles at least one pixel apart.
        if (x > m_max.x() - 1.0)
            return;
        m_min.setX(x);
    }
    else
    {
        if (x < m_min.x() + 1.0)
            return;
        m_max.setX(x);
    }
    emitHandles();
}

void ovWLHistogramQuellan::paintEvent(QPaintEvent*)
{
    if (m_outline.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QColor(196, 196, 196));
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawPolygon(m_outline, Qt::OddEvenFill);
    const double h = height() - kBaselineGap;
    painter.setPen(Qt::red);
    painter.drawLine(QPointF(m_min.x(), h), QPointF(m_min.x(), 0.0));
    painter.setPen(Qt::cyan);
    painter.drawLine(QPointF(m_max.x(), h), QPointF(m_max.x(), 0.0));
}
