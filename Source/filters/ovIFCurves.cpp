/*
 * Lets the user shape a tone curve over the image's grey histogram and maps the source through it.
 * The item keeps its control points in item coordinates; a change to them goes through
 * updateCurve, which sorts them and samples the spline that is drawn and that clicks are tested
 * against. applyCurve then turns the points into grey values, writes the parameter text and hands
 * them to the panel, which stores them for compute. In the other direction the panel's spin boxes,
 * presets and Auto button call back into the item. The item gets its size when the panel is shown
 * or resized, so the first curve is placed in showEvent.
 */
#include "filters/ovIFCurves.h"

#include "filters/imaging/ovFilterOps.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {
double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Stable, so points with the same x keep their order. Sorting changes indices: m_hovered and
// m_selected stay right only if the order did not change or they are looked up again.
void sortByX(QVector<QPointF>& points)
{
    std::stable_sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
}
} // namespace

ovIFItem_Curves::ovIFItem_Curves()
{
    // Without this Qt sends no hover events and hoverMoveEvent would not run.
    setAcceptHoverEvents(true);
    // Needed for dragging points, not for moving the item: the base press handler ignores the
    // press of an item that is neither selectable nor movable, and an item that ignores the press
    // gets no move or release. mouseMoveEvent does not call the base, so the item itself stays in
    // place.
    setFlag(QGraphicsItem::ItemIsMovable, true);
}

// The grey value at the right and top edge of the editor. An empty image has depth CV_8U and so
// gives 255.
double ovIFItem_Curves::depthMaximum() const
{
    return m_image.depth() == CV_16U ? 65535.0 : 255.0;
}

void ovIFItem_Curves::setImage(const cv::Mat& pixels)
{
    // A copied cv::Mat shares its pixels; the clone keeps the histogram and the automatic curve
    // independent of later writes to the caller's image.
    m_image = pixels.clone();
    if (!m_image.empty())
        updateHistogram();
}

void ovIFItem_Curves::setRect(const QRectF& rect)
{
    // Must come before m_rect changes, because boundingRect returns m_rect and the scene has to be
    // told while the old area is still known.
    prepareGeometryChange();
    m_rect = rect;
    if (!m_image.empty())
        updateHistogram();
}

// Builds the outline as 256 bin points between two floor points that close the polygon. It is
// cleared first, so an unsupported pixel type, or a 16-bit image with a single value, ends with no
// outline and paint leaves it out.
void ovIFItem_Curves::updateHistogram()
{
    m_histogram.clear();
    const double w = m_rect.width(), h = m_rect.height();
    cv::Mat grey;
    bool wide = false;
    // The upper bound of calcHist is exclusive: 256 lets the value 255 be counted. For 16-bit
    // images it becomes the maximum plus one, so with a maximum of 4095 each of the 256 bins
    // covers 16 values.
    float top = 256.0f;
    switch (m_image.type())
    {
    case CV_8UC1:
        grey = m_image;
        break;
    case CV_8UC3:
        cv::cvtColor(m_image, grey, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(m_image, grey, cv::COLOR_BGRA2GRAY);
        break;
    case CV_16UC1:
    case CV_16SC1: {
        double lo = 0, hi = 0;
        cv::minMaxLoc(m_image, &lo, &hi);
        if (!(lo < hi))
            return;
        grey = m_image;
        wide = true;
        top = static_cast<float>(hi) + 1.0f; // the maximum itself is counted
        break;
    }
    default:
        return;
    }
    const int bins = 256;
    const float range[] = {0.0f, top};
    const float* ranges[] = {range};
    const int channels[] = {0};
    cv::Mat hist;
    cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, &bins, ranges);
    float m = 0.0f;
    // The two bins at either end are left out of the scale, so that large black or white areas do
    // not press the rest of the outline flat. Those bins can therefore rise above the height of a
    // full bin.
    for (int i = 2; i <= 253; ++i)
        m = std::max(m, hist.at<float>(i));
    if (m <= 0.0f)
        m = 1.0f; // no counts in the middle bins: an outline at the floor, never a division by 0
    // An 8-bit outline uses the lower half of the editor, a 16-bit one nearly the full height.
    // With h = 200, a full 8-bit bin lies at y = 100, a half-full one at 150 and an empty one at
    // 200; for 16 bits full is 0 and empty is 195.
    const double floor = wide ? h - 5.0 : h;
    m_histogram << QPointF(0, floor);
    for (int i = 0; i < bins; ++i)
    {
        const double f = 1.0 - hist.at<float>(i) / m;
        const double y = wide ? f * floor : f * h / 2.0 + h / 2.0;
        m_histogram << QPointF(i * w / 256.0, y);
    }
    m_histogram << QPointF(w, floor);
    update();
}

// Appends to the points instead of replacing them, so it is meant for one call, guarded by
// isInitialised. It does not call applyCurve: placing the first curve neither writes a parameter
// text nor hands points to the panel.
void ovIFItem_Curves::initCurve(const QPointF& p1, const QPointF& p2)
{
    m_points << p1 << p2;
    m_initialised = true;
    updateCurve();
    update();
}

// Returns the leftmost point less than 5 units away, since the points are kept sorted, or -1. The
// index holds until points are added, removed or reordered.
int ovIFItem_Curves::pointAt(const QPointF& position) const
{
    for (int i = 0; i < m_points.size(); ++i)
        if (distance(m_points[i], position) < 5.0)
            return i;
    return -1;
}

// Rebuilds m_samples at whole x positions: level up to the first point, a cubic spline between the
// points, level again to the right edge. Call it after a change to m_points, as both drawing and
// clicking on the curve use the samples.
void ovIFItem_Curves::updateCurve()
{
    if (m_points.isEmpty())
        return;
    sortByX(m_points);
    std::vector<cv::Point2d> sorted;
    for (const QPointF& p : m_points)
        sorted.emplace_back(p.x(), p.y());
    const std::vector<double> s = ovFilterOps::splineSecondDerivatives(sorted);
    const int n = m_points.size();
    m_samples.clear();
    for (int x = 0; x < m_points.first().x(); ++x)
        m_samples << QPointF(x, m_points.first().y());
    for (int a = 0; a + 1 < n; ++a)
    {
        const double xa = m_points[a].x(), xb = m_points[a + 1].x();
        const double h = xb - xa;
        // Two points at the same x span no interval; skipping them avoids a division by zero.
        if (!(h > 0.0))
            continue;
        // The start is truncated, so where two pieces join at x = 10.5 both give a sample at x =
        // 10.
        for (int x = static_cast<int>(xa); x < xb; ++x)
        {
            // A and B are the weights of the left and right point. Halfway between points 10 apart
            // both are 0.5, and y is the mean of the two heights minus 6.25 * (s[a] + s[a + 1]).
            const double B = (x - xa) / h, A = 1.0 - B;
            double y = A * m_points[a].y() + B * m_points[a + 1].y() +
                       ((A * A * A - A) * s[a] + (B * B * B - B) * s[a + 1]) * h * h / 6.0;
            // A spline can swing beyond its control points; the clamp keeps the curve inside the
            // editor.
            y = std::min(std::max(y, 0.0), m_rect.height());
            m_samples << QPointF(x, y);
        }
    }
    for (int x = static_cast<int>(m_points.last().x()); x < m_rect.width(); ++x)
        m_samples << QPointF(x, m_points.last().y());
}

// y grows downwards while the output grows upwards, hence the 1 - y / height. For 8 bits and a
// rectangle at x = 1, 510 wide and 200 high, the point (256, 50) becomes input 127.5 and output
// 191.25.
std::vector<cv::Point2d> ovIFItem_Curves::valuePoints() const
{
    const double M = depthMaximum();
    std::vector<cv::Point2d> out;
    for (const QPointF& p : m_points)
        out.emplace_back((p.x() - m_rect.x()) * M / m_rect.width(), (1.0 - p.y() / m_rect.height()) * M);
    return out;
}

// Refuses fewer than two points and depths other than unsigned 8 or 16 bits, leaving the previous
// text and result as they are. The text is written before the panel updates, so parameterText
// already describes the new curve by then.
void ovIFItem_Curves::applyCurve()
{
    if (m_points.size() < 2 || (m_image.depth() != CV_8U && m_image.depth() != CV_16U))
        return;
    const std::vector<cv::Point2d> points = valuePoints();
    m_parameterText.clear();
    // Input and output alternate, with a comma after each number: a straight 8-bit curve reads
    // "0,0,255,255,". The text has six significant digits, while the panel gets the unrounded
    // points.
    for (const cv::Point2d& p : points)
        m_parameterText += QStringLiteral("%1,%2,").arg(QString::number(p.x, 'g', 6), QString::number(p.y, 'g', 6));
    if (m_panel)
        m_panel->applyPoints(points);
}

// Stretches the contrast with a straight line from the darkest value at output 0 to the brightest
// at full output. For an 8-bit image with values 51 to 204 and a width of 500, the points lie at x
// = 100 and x = 400. Without an image no points are left and applyCurve returns early.
void ovIFItem_Curves::autoCurve()
{
    m_points.clear();
    if (!m_image.empty())
    {
        double lo = 0, hi = 0;
        // minMaxLoc takes a single channel; reshape(1) lays the channels side by side without
        // copying, so the extremes are taken over all of them.
        cv::minMaxLoc(m_image.reshape(1), &lo, &hi);
        const double M = m_image.depth() == CV_16U ? 65535.0 : 255.0;
        m_points << QPointF(m_rect.width() * lo / M, m_rect.height()) << QPointF(m_rect.width() * hi / M, 0);
        // A flat image has one value: keep the two ends apart so that the curve stays a function.
        if (!(m_points[1].x() > m_points[0].x()))
            m_points[1].setX(m_points[0].x() + 1.0);
    }
    updateCurve();
    update();
    applyCurve();
}

// Expects the untranslated name that the combo box keeps as item data. Points are replaced, not
// merged, so manual edits are lost.
void ovIFItem_Curves::setPreset(const QString& text)
{
    if (text == QLatin1String("Default"))
    {
        autoCurve();
        return;
    }
    m_points.clear();
    // Heights are measured from the top: 0.4 * h in the middle is an output of 0.6, or 153 of 255,
    // and so lighter; 0.6 * h gives 102. "Negative" starts at the top and falls to the bottom.
    const double w = m_rect.width(), h = m_rect.height();
    if (text == QLatin1String("Lighter"))
        m_points << QPointF(0, h) << QPointF(w / 2, 0.4 * h) << QPointF(w, 0);
    else if (text == QLatin1String("Darker"))
        m_points << QPointF(0, h) << QPointF(w / 2, 0.6 * h) << QPointF(w, 0);
    else if (text == QLatin1String("Negative"))
        m_points << QPointF(0, 0) << QPointF(w, h);
    else if (text == QLatin1String("Increase Contrast"))
        m_points << QPointF(0, h) << QPointF(w / 8, 15 * h / 16) << QPointF(7 * w / 8, h / 16)
                 << QPointF(19 * w / 20, h / 40) << QPointF(w, 0);
    else if (text == QLatin1String("Medium Contrast"))
        m_points << QPointF(0, h) << QPointF(w / 4, h - 0.7 * h / 4) << QPointF(3 * w / 4, h / 4) << QPointF(w, 0);
    else if (text == QLatin1String("Strong Contrast"))
        m_points << QPointF(0, h) << QPointF(w / 4, h - 0.7 * h / 4) << QPointF(2 * w / 3, h / 3)
                 << QPointF(3 * w / 4, 0.8 * h / 4) << QPointF(w, 0);
    // The old indices belong to the points just replaced.
    m_hovered = m_selected = -1;
    updateCurve();
    update();
    applyCurve();
}

// Writes the selected point into the spin boxes, truncated to whole grey values. setSpinValues
// blocks their signals, so this does not move the point again.
void ovIFItem_Curves::showSelectedPoint()
{
    if (m_selected < 0 || m_selected >= m_points.size() || !m_panel)
        return;
    const double M = depthMaximum();
    const QPointF p = m_points[m_selected];
    m_panel->setSpinValues(static_cast<int>(p.x() * M / m_rect.width()),
                           static_cast<int>((1.0 - p.y() / m_rect.height()) * M));
}

// Moves the selected point sideways but stops one unit short of its neighbours, so the sort in
// updateCurve keeps the point at its index. For 8 bits and a width of 510, the value 100 asks for
// x = 200; with the next point at 150 it ends at 149.
void ovIFItem_Curves::setSelectedIntensity(int value)
{
    if (m_selected < 0 || m_selected >= m_points.size())
        return;
    double x = value * m_rect.width() / depthMaximum();
    if (m_selected + 1 < m_points.size() && x >= m_points[m_selected + 1].x())
        x = m_points[m_selected + 1].x() - 1;
    if (x >= m_rect.width())
        x = m_rect.width() - 1;
    if (x < 0)
        x = 0;
    // The left neighbour is checked last and so overrides the limits before it.
    if (m_selected > 0 && m_points[m_selected - 1].x() >= x)
        x = m_points[m_selected - 1].x() + 1;
    m_points[m_selected].setX(x);
    updateCurve();
    update();
    applyCurve();
}

// The spin box accepts values above the image's maximum; they give a negative y, which is cut to
// the top edge. With 8 bits and a height of 200, 51 lands at y = 160 and 300 at y = 0.
void ovIFItem_Curves::setSelectedOutput(int value)
{
    if (m_selected < 0 || m_selected >= m_points.size())
        return;
    const double M = m_image.type() == CV_16UC1 ? 65535.0 : 255.0;
    double y = (1.0 - value / M) * m_rect.height();
    if (y < 0)
        y = 0;
    if (y >= m_rect.height())
        y = m_rect.height() - 1;
    m_points[m_selected].setY(y);
    updateCurve();
    update();
    applyCurve();
}

// Changes the highlight but not m_selected, so the spin boxes keep editing the point chosen last.
void ovIFItem_Curves::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = pointAt(event->pos());
    update();
}

// Selects the point under the cursor or, on a free stretch of the curve, inserts one at the first
// sample within reach. The filter runs on release, not here.
void ovIFItem_Curves::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mousePressEvent(event);
    const QPointF at = event->pos();
    m_hovered = m_selected = pointAt(at);
    if (m_selected >= 0)
    {
        showSelectedPoint();
        return;
    }
    for (const QPointF& sample : m_samples)
    {
        if (distance(sample, at) < 5.0)
        {
            // Never a second point at an x already taken: the curve must stay a function.
            for (const QPointF& p : m_points)
                if (p.x() == sample.x())
                    return;
            m_points << sample;
            sortByX(m_points);
            // The sort may have moved the new point, so its index is looked up. No older point was
            // within reach of the press, so the lookup finds the new one.
            m_hovered = m_selected = pointAt(at);
            showSelectedPoint();
            break;
        }
    }
    update();
}

void ovIFItem_Curves::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // buttons() holds every pressed button, so a drag with a second button down is ignored too.
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPointF change = event->scenePos() - event->lastScenePos();
    const int n = m_points.size();
    const int a = m_hovered;
    if (a >= 0 && a < n)
    {
        m_points[a] += change;
        // An inner point dragged to within one unit of a neighbour, or past it, is removed; this
        // is how points are deleted. With a neighbour at 100, a point brought to 100.5 goes. An
        // end point has the move undone instead, so the curve keeps both ends.
        if (a > 0 && a < n - 1 &&
            (m_points[a - 1].x() >= m_points[a].x() - 1 || m_points[a + 1].x() <= m_points[a].x() + 1))
        {
            m_points.remove(a);
            // If the neighbour is within reach of the cursor, the drag goes on with it; otherwise
            // this is -1 and further moves change nothing.
            m_hovered = m_selected = pointAt(event->pos());
        }
        else if ((a == 0 && n > 1 && m_points[1].x() <= m_points[0].x() + 1) ||
                 (a == n - 1 && n > 1 && m_points[n - 2].x() >= m_points[n - 1].x() - 1))
            m_points[a] -= change;
        for (QPointF& p : m_points)
        {
            p.setX(std::min(std::max(p.x(), 0.0), m_rect.width() - 1));
            p.setY(std::min(std::max(p.y(), 0.0), m_rect.height() - 1));
        }
    }
    // applyCurve is left to the release: mapping the whole image at each mouse move would slow the
    // drag.
    m_selected = m_hovered;
    updateCurve();
    showSelectedPoint();
    update();
}

void ovIFItem_Curves::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    updateCurve();
    // The highlight goes, but m_selected stays, so the point can still be set through the spin
    // boxes.
    m_hovered = -1;
    applyCurve();
    update();
}

void ovIFItem_Curves::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Until initCurve has run there is no curve and perhaps no real size, as m_rect starts at a
    // 5000 x 5000 placeholder.
    if (!m_initialised)
        return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::HighQualityAntialiasing);
    const double w = m_rect.width(), h = m_rect.height();
    if (!m_histogram.isEmpty())
    {
        painter->setBrush(QColor(0, 0, 0, 64));
        painter->setPen(QColor(0, 0, 0, 64));
        painter->drawPolygon(m_histogram, Qt::OddEvenFill);
    }
    QPen pen(Qt::lightGray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    // The diagonal is the unchanged image, drawn for comparison.
    painter->drawLine(QPointF(0, h), QPointF(w, 0));
    if (m_hovered >= 0 && m_hovered < m_points.size())
    {
        pen.setColor(Qt::gray);
        painter->setPen(pen);
        const int x = static_cast<int>(m_points[m_hovered].x()), y = static_cast<int>(m_points[m_hovered].y());
        painter->drawLine(0, y, static_cast<int>(w), y);
        painter->drawLine(x, 0, x, static_cast<int>(h));
    }
    if (m_points.size() >= 2)
    {
        QPainterPath path(QPointF(0, m_points.first().y()));
        for (const QPointF& s : m_samples)
            path.lineTo(s);
        path.lineTo(w, m_points.last().y());
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::darkGray, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawPath(path);
    }
    for (int i = 0; i < m_points.size(); ++i)
    {
        const bool hot = i == m_hovered;
        painter->setBrush(hot ? Qt::red : Qt::green);
        const double r = hot ? 6 : 4;
        painter->drawEllipse(m_points[i], r, r);
    }
}

// --- panel

ovIFPara_Curves::ovIFPara_Curves(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    // A name already set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovIFPara_Curves"));
    setWindowTitle(tr("Curves"));
    resize(600, 400);
    setMinimumSize(600, 400);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    cb_presets = new QComboBox(this);
    cb_presets->setObjectName(QStringLiteral("cb_presets"));
    const QString line(32, QLatin1Char('-'));
    // The untranslated text is kept as item data: presets are chosen by it in every language.
    const QList<QPair<QString, QString>> presets = {
        {QStringLiteral("Default"), tr("Default")},
        {line, line},
        {QStringLiteral("Lighter"), tr("Lighter")},
        {QStringLiteral("Darker"), tr("Darker")},
        {QStringLiteral("Negative"), tr("Negative")},
        {QStringLiteral("Increase Contrast"), tr("Increase Contrast")},
        {QStringLiteral("Medium Contrast"), tr("Medium Contrast")},
        {QStringLiteral("Strong Contrast"), tr("Strong Contrast")},
        {line, line},
        {QStringLiteral("Custom"), tr("Custom")},
    };
    // Filled before the connection below is made: adding the first entry changes the current
    // index, which would otherwise start a preset.
    for (const auto& p : presets)
        cb_presets->addItem(p.second, p.first);
    btn_auto = new QPushButton(tr("Auto"), this);
    btn_auto->setObjectName(QStringLiteral("btn_auto"));
    graphicsView = new QGraphicsView(this);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* side = new QGridLayout();
    side->setObjectName(QStringLiteral("gridLayout_2"));
    side->setSpacing(6);
    spin_intensity = new QSpinBox(this);
    spin_intensity->setObjectName(QStringLiteral("spin_intensity"));
    // Wide enough for 16-bit values; the item cuts what lies beyond its own range.
    spin_intensity->setRange(0, 99999);
    spin_output = new QSpinBox(this);
    spin_output->setObjectName(QStringLiteral("spin_output"));
    spin_output->setRange(0, 99999);
    side->addWidget(new QLabel(tr("Intensity :"), this), 0, 0);
    side->addWidget(spin_intensity, 0, 1);
    side->addWidget(new QLabel(tr("Output : "), this), 1, 0);
    side->addWidget(spin_output, 1, 1);
    side->setRowStretch(2, 1);
    grid->addWidget(cb_presets, 0, 0);
    grid->addWidget(btn_auto, 0, 1);
    grid->addWidget(graphicsView, 1, 0);
    grid->addLayout(side, 1, 1);

    m_scene = new QGraphicsScene(this);
    graphicsView->setScene(m_scene);
    m_item = new ovIFItem_Curves();
    m_scene->addItem(m_item);
    m_item->setImage(sourceImage());
    m_item->setPanel(this);
    // Both spin boxes share a slot, which tells them apart by sender().
    connect(spin_intensity, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFPara_Curves::slotChangeValues);
    connect(spin_output, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFPara_Curves::slotChangeValues);
    connect(btn_auto, &QPushButton::clicked, this, &ovIFPara_Curves::slotAuto);
    connect(cb_presets, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotChangePreset(cb_presets->itemData(index).toString()); });
}

// Leaves a small margin so that the scene fits the view without scrolling: a view of 605 x 405
// gives 600 x 400. The lower limit of 10 keeps the width and height, which the item divides by,
// above zero.
void ovIFPara_Curves::fitItem()
{
    const QRectF r(1, 1, std::max(10, graphicsView->width() - 5), std::max(10, graphicsView->height() - 5));
    m_scene->setSceneRect(r);
    m_item->setRect(r);
}

void ovIFPara_Curves::resizeEvent(QResizeEvent* event)
{
    ovIFParaBase::resizeEvent(event);
    fitItem();
}

void ovIFPara_Curves::showEvent(QShowEvent* event)
{
    ovIFParaBase::showEvent(event);
    fitItem();
    // The editor's size is known once the panel is shown: an identity curve, placed once (a later
    // show keeps the user's points).
    if (!m_item->isInitialised())
        m_item->initCurve(QPointF(1, m_item->boundingRect().height()), QPointF(m_item->boundingRect().width(), 1));
}

// Unblocked, setValue would come back through slotChangeValues, shift the point to the truncated
// value and run the filter in the middle of a drag.
void ovIFPara_Curves::setSpinValues(int intensity, int output)
{
    const QSignalBlocker b1(spin_intensity), b2(spin_output);
    spin_intensity->setValue(intensity);
    spin_output->setValue(output);
}

// Works through a signal only; called directly, sender() matches neither box and nothing happens.
void ovIFPara_Curves::slotChangeValues()
{
    if (sender() == spin_intensity)
        m_item->setSelectedIntensity(spin_intensity->value());
    else if (sender() == spin_output)
        m_item->setSelectedOutput(spin_output->value());
}

void ovIFPara_Curves::slotAuto()
{
    m_item->autoCurve();
}

void ovIFPara_Curves::slotChangePreset(const QString& text)
{
    m_item->setPreset(text);
}

void ovIFPara_Curves::applyPoints(const std::vector<cv::Point2d>& points)
{
    // Stored first, because compute reads the points from here.
    m_valuePoints = points;
    updateNow();
}

bool ovIFPara_Curves::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::curves(source, result, m_valuePoints) == ovFilterOps::Status::Ok;
}
