/*
 * Measures a line between two points and, while the line is selected, draws the pixel values along
 * it as a graph with a threshold and the sections found. Points 0 and 1 are the ends; 2 and 3 span
 * the threshold line, with 3 as its handle. The mouse handlers move points and choose the
 * threshold mode, analyzeProfile() stores graph, sections and statistics, and paintProfile() draws
 * from these. The ends read as (0,0) until setFinished(), so the label has to be refreshed after
 * it.
 */
#include "mtools/ovMT_Line.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Line> registrar(ovMT_Line::kTypeId, true);

// Pixels on both sides of the line that its mask covers.
constexpr double kMaskBand = 2.0;

QPen squarePen(const QColor& color, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

ovMT_Line::ovMT_Line()
{
    setTypeName(QStringLiteral("Line"));
    setTypeId(kTypeId);
    m_showInfoBounding = false;
}

ovMT_Line::ovMT_Line(const ovMT_Line& other) : ovMTBase(other)
{
    m_showInfoBounding = false;
    m_sectionsAbove = other.m_sectionsAbove;
    // Has to run before setFinished(), since it does nothing on a finished tool. It creates the
    // four points and the label that the lines below then adjust to the source, threshold points
    // included.
    setupAt(other.pos());
    setFinished();
    for (int i = 0; i < m_points.size() && i < other.m_points.size(); ++i)
        m_points.at(i)->setPos(other.m_points.at(i)->pos());
    m_pickedIndex = -1;
    if (m_lengthLabel && other.m_lengthLabel)
        m_lengthLabel->setVisible(other.m_lengthLabel->isVisible());
    updateInfoText();
}

QPointF ovMT_Line::startPoint() const
{
    return isFinished() && m_points.size() > 1 ? m_points.at(0)->pos() : QPointF();
}

QPointF ovMT_Line::endPoint() const
{
    return isFinished() && m_points.size() > 1 ? m_points.at(1)->pos() : QPointF();
}

// Both ends read as (0,0) before the tool is finished, which makes the length 0 until then. The
// value is a distance in item coordinates, with no unit applied.
double ovMT_Line::length() const
{
    return QLineF(startPoint(), endPoint()).length();
}

// The offset from start to end that a click without dragging gives. Types 18, 20 and 30 get an
// upright line, 19, 21 and 31 a level one, in step with the sizes that setWidth() and setHeight()
// refuse.
QPointF ovMT_Line::defaultExtent() const
{
    switch (typeId())
    {
    case 18:
        return QPointF(0.0, 50.0);
    case 19:
        return QPointF(50.0, 0.0);
    case 20:
    case 30:
        return QPointF(0.0, 25.0);
    case 21:
    case 31:
        return QPointF(25.0, 0.0);
    case 23:
        return QPointF(100.0, 50.0);
    default:
        return QPointF(50.0, 25.0);
    }
}

// A finished tool is left alone, so mousePressEvent() can call this without a check of its own.
// Both ends start on the same spot and point 1 is picked, so the drag that follows pulls the
// second end away from the first.
void ovMT_Line::setupAt(QPointF pos)
{
    if (isFinished())
        return;
    prepareGeometryChange();
    addPoint(pos, ovMTPoint::Vertex);
    addPoint(pos, ovMTPoint::Vertex);
    addPoint(pos, ovMTPoint::Hidden);
    addPoint(pos, ovMTPoint::Hidden);
    if (!m_lengthLabel)
        m_lengthLabel = addAnnotation(QStringLiteral("Len = "), false);
    // Until a mouse event sets this flag, analyzeProfile() works without a threshold.
    m_profileActive = false;
    m_pickedIndex = 1;
}

void ovMT_Line::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    if (m_points.size() < 2)
        return;
    // A missing or malformed end keeps the set-up's origin.
    QPointF p;
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("P1")).nodeValue(), &p))
        m_points.at(0)->setPos(p);
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("P2")).nodeValue(), &p))
        m_points.at(1)->setPos(p);
    geometryChanged();
    setFinished();
    // Needed again after setFinished(): the update through geometryChanged() may still have seen
    // both ends as (0,0).
    updateInfoText();
}

QMap<QString, ovAttribute> ovMT_Line::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    if (m_points.size() >= 2)
    {
        map.insert(QStringLiteral("P1"),
                   ovAttribute(ovMToolsCommon::pointText(m_points.at(0)->pos()), true, false, QStringLiteral("P1")));
        map.insert(QStringLiteral("P2"),
                   ovAttribute(ovMToolsCommon::pointText(m_points.at(1)->pos()), true, false, QStringLiteral("P2")));
    }
    return map;
}

void ovMT_Line::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

QMap<QString, double> ovMT_Line::results()
{
    QMap<QString, double> map;
    map.insert(QStringLiteral("Length"), length());
    return map;
}

// Drops the call for the upright types, which a width would tilt.
void ovMT_Line::setWidth(double w)
{
    const int t = typeId();
    if (t == 18 || t == 20 || t == 30)
        return;
    ovMTBase::setWidth(w);
}

// The counterpart for the level types, which a height would tilt.
void ovMT_Line::setHeight(double h)
{
    const int t = typeId();
    if (t == 19 || t == 21 || t == 31)
        return;
    ovMTBase::setHeight(h);
}

void ovMT_Line::geometryChanged()
{
    updateInfoText();
}

void ovMT_Line::updateInfoText()
{
    ovMTBase::updateInfoText();
    if (!m_lengthLabel)
        return;
    m_lengthLabel->setPlainText(ovMToolsCommon::lengthLabel(image(), labelLength(), precision()));
    const QPointF m = (startPoint() + endPoint()) / 2.0;
    const double h = m_lengthLabel->boundingRect().height();
    // The label's lower edge ends up 10 above the middle of the line: for a middle at (50,40) and
    // a label 20 high, the position is (60,10).
    ovMToolsCommon::placeLabel(m_lengthLabel, m, isFinished(), QPointF(m.x() + 10.0, m.y() - 10.0 - h));
}

// Marks the pixels near the line with 255. An empty Mat means that no mask could be made (no
// image, another pixel type, an unfinished line), while an all-zero mask means that the line
// covers no pixel.
cv::Mat ovMT_Line::regionMask(cv::Mat image)
{
    if (image.empty() || image.type() != CV_8UC1 || !isFinished() || m_points.size() < 2)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(image.rows, image.cols, CV_8UC1);
    // The points are in item coordinates and the pixels in the parent's, so a moved or turned tool
    // needs this mapping.
    const QPointF a = mapToParent(m_points.at(0)->pos());
    const QPointF b = mapToParent(m_points.at(1)->pos());
    // Ends that coincide span no line: no pixel is near it.
    if (QLineF(a, b).length() <= 0.0)
        return mask;
    // The box of the segment grown by the band, so that a level or upright line, whose box has
    // no height or width, still gets its band.
    const QRectF box = QRectF(a, b).normalized().adjusted(-kMaskBand, -kMaskBand, kMaskBand, kMaskBand);
    if (box.right() < 0 || box.bottom() < 0 || box.top() >= image.rows || box.left() >= image.cols)
        return mask;
    // The start is clipped here and the end in the loop conditions, so a line that runs off the
    // image does not index outside the mask.
    const int x0 = std::max(0, static_cast<int>(box.left()));
    const int y0 = std::max(0, static_cast<int>(box.top()));
    for (int y = y0; y < box.bottom() && y < image.rows; ++y)
    {
        uchar* row = mask.ptr<uchar>(y);
        for (int x = x0; x < box.right() && x < image.cols; ++x)
        {
            double d = 0.0;
            ovMTBase::distanceToLine(QPointF(x, y), a, b, &d);
            // The cast cuts off the fraction, so a distance of 1.99 counts and 2.0 does not. For a
            // level line at y = 10 the box starts at row 8, which is 2 away and stays out; between
            // the ends, rows 9, 10 and 11 are set.
            if (static_cast<long>(d) < kMaskBand)
                row[x] = 255;
        }
    }
    return mask;
}

// Samples the image between the mapped ends. The list is empty until the tool is finished, so
// analyzeProfile() yields no graph while the line is being drawn.
QList<double> ovMT_Line::lineProfile(cv::Mat image)
{
    if (!isFinished() || m_points.size() < 2)
        return QList<double>();
    const QPointF a = mapToParent(m_points.at(0)->pos());
    const QPointF b = mapToParent(m_points.at(1)->pos());
    return ovMToolsLineProfile::sample(image, a.x(), a.y(), b.x(), b.y());
}

void ovMT_Line::analyzeProfile()
{
    if (!image() || m_points.size() < 4)
        return;
    // Cleared ahead of the checks below, so a profile that is too short or flat leaves no old
    // results on screen. The graph is filled last: paintProfile() takes a non-empty one as the
    // sign that sections, ticks and statistics are there too.
    m_profileGraph.clear();
    m_sectionLines.clear();
    m_sectionTicks.clear();
    m_sectionStats.clear();
    const QList<double> p = lineProfile(image()->mat8());
    const int n = p.size();
    if (n <= 4)
        return;
    double lo = 0.0;
    double hi = 0.0;
    ovMToolsLineProfile::valueRange(p, &lo, &hi);
    const double range = hi - lo;
    // A flat profile has no range, and the scaling below divides by it.
    if (range == 0.0)
        return;
    const QRectF box = pointsBoundingRect();
    const double left = box.left();
    const double baseline = box.bottom() + kBaseline;

    using Mode = ovMToolsLineProfile::ThresholdMode;
    const Mode mode = !m_profileActive ? Mode::None : (m_manualThreshold ? Mode::Manual : Mode::Otsu);
    // Turns the handle's height above the baseline back into a pixel value, the full graph height
    // standing for the whole range. For values from 50 to 150, a handle halfway up gives 0.5 * 100
    // + 50 = 100.
    const double manualLevel = (baseline - m_points.at(3)->y()) * range / kGraphHeight + lo;
    const ovMToolsLineProfile::Result r = ovMToolsLineProfile::analyse(p, mode, manualLevel, m_sectionsAbove);
    if (!r.analysed)
        return;
    if (mode == Mode::Otsu)
    {
        // The inverse of the manual formula: it moves the threshold line to the computed level, so
        // a later drag of the handle starts from there. Each sample is one unit wide, hence n - 1
        // for the right end. In manual mode the points stay where the user put them.
        const double h = (r.threshold - lo) * kGraphHeight / range;
        m_points.at(2)->setPos(left, baseline - h);
        m_points.at(3)->setPos(left + n - 1, baseline - h);
    }
    m_profileStats = r.profile;

    ovMToolsLineProfile::appendSectionLines(r, n, m_points.at(0)->pos(), m_points.at(1)->pos(), 10.0, &m_sectionLines,
                                            &m_sectionTicks);
    for (const ovMToolsLineProfile::Statistics& stats : r.sectionStats)
        m_sectionStats.append(stats);
    m_profileGraph = ovMToolsLineProfile::graph(p, lo, range, left, baseline, kGraphHeight);
}

void ovMT_Line::pickPointAt(QPointF itemPos)
{
    ovMTBase::pickPointAt(itemPos);
    // paintProfile() chooses the handle's radius by the picked index, so a new pick needs a
    // repaint.
    if (m_pickedIndex >= 0)
        update();
}

QRectF ovMT_Line::boundingRect() const
{
    QRectF rect = ovMTBase::boundingRect();
    if (!isFinished())
        return rect.united(ovMToolsCommon::drawingArea(this));
    if (isSelected() && m_points.size() >= 4)
    {
        // Room for the profile below the line and its texts.
        const double lineHeight = QFontMetricsF(infoFont()).height();
        const double segment = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
        const double threshold = QLineF(m_points.at(2)->pos(), m_points.at(3)->pos()).length();
        // paintProfile() writes the summary on row 1 and section k, counted from 0, on row k + 2.
        // Three sections end on row 4, and the height grows by five text lines plus 60. Qt expects
        // all painting to stay inside this rectangle.
        rect.setHeight(rect.height() + 60.0 + (m_sectionLines.size() + 2) * lineHeight);
        rect.setWidth(std::max(15.0 + std::max(segment, threshold), 40.0 * lineHeight));
        // The handle can be dragged well above the line, so its surroundings are added separately.
        rect = rect.united(QRectF(m_points.at(3)->pos(), QSizeF(1.0, 1.0)).adjusted(-10, -10, 10, 10));
    }
    return rect;
}

void ovMT_Line::paintSegment(QPainter* painter)
{
    applyPenAndBrush(painter);
    if (m_points.size() >= 2)
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
}

void ovMT_Line::paintProfile(QPainter* painter)
{
    if (!isSelected() || m_profileGraph.isEmpty() || m_points.size() < 4)
        return;
    const double pw = penWidth();
    const QRectF box = pointsBoundingRect();
    const double left = box.left();
    const double baseline = box.bottom() + kBaseline;

    painter->setPen(squarePen(Qt::cyan, pw * 0.5));
    painter->setBrush(QColor(0, 255, 255, 96));
    painter->drawPolygon(m_profileGraph, Qt::OddEvenFill);
    painter->setPen(squarePen(Qt::red, pw));
    painter->drawLine(m_points.at(2)->pos(), m_points.at(3)->pos());

    const double angle = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).angle();
    // A line within 5 degrees of an axis gets no dashed box around it.
    const bool nearAxis =
        angle < 5.0 || angle > 355.0 || (angle > 85.0 && angle < 95.0) || (angle > 265.0 && angle < 275.0);
    setHoverTrackingEnabled(!nearAxis);
    applyTextPen(painter);
    const QPen textPen = painter->pen();
    const double h = QFontMetricsF(painter->font()).height();
    const ovImage* img = image();
    const double pixels = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
    const QString unit = ovMToolsCommon::unitText(img);
    const int p = qMax(0, precision());
    // Draws the text twice, first a black copy shifted by 3 % of the text height and then the real
    // one over it, which keeps it legible on a bright image. The row counts text lines below the
    // baseline. The text pen is saved beforehand because the painter's pen changes in between.
    auto shadowed = [&](const QString& text, double row) {
        painter->setPen(QPen(Qt::black));
        painter->drawText(QPointF(left + 0.03 * h, baseline + (row + 0.03) * h), text);
        painter->setPen(textPen);
        painter->drawText(QPointF(left, baseline + row * h), text);
    };
    // Each arg() fills the lowest marker left, so the degree sign, which is %8 although it stands
    // second in the text, has to be passed last.
    const QString summary = QStringLiteral("angle = %1%8, len = %2 %3, (%4, %5), [%6, %7]")
                                .arg(QString::number(angle, 'f', p))
                                .arg(QString::number(ovMToolsCommon::lengthValue(img, pixels), 'f', p))
                                .arg(unit)
                                .arg(QString::number(m_profileStats.minimum, 'f', 0))
                                .arg(QString::number(m_profileStats.maximum, 'f', 0))
                                .arg(QString::number(m_profileStats.mean, 'f', p))
                                .arg(QString::number(m_profileStats.stdDev, 'f', p))
                                .arg(QChar(0x00B0));
    shadowed(summary, 1.0);
    painter->setRenderHint(QPainter::HighQualityAntialiasing, true);
    for (int k = 0; k < m_sectionLines.size(); ++k)
    {
        // The previous round has left the opacity at 0.5 for its tick.
        painter->setOpacity(1.0);
        painter->setPen(squarePen(Qt::red, pw));
        painter->drawLine(m_sectionLines.at(k));
        // Lines, ticks and statistics are parallel lists: k has to name the same section in each,
        // and they must be equally long.
        const ovMToolsLineProfile::Statistics& s = m_sectionStats.at(k);
        const QString text =
            QStringLiteral("section %1: len = %2 %3, (%4, %5), [%6, %7]")
                .arg(k + 1)
                .arg(QString::number(ovMToolsCommon::lengthValue(img, m_sectionLines.at(k).length()), 'f', p))
                .arg(unit)
                .arg(QString::number(s.minimum, 'f', 0))
                .arg(QString::number(s.maximum, 'f', 0))
                .arg(QString::number(s.mean, 'f', p))
                .arg(QString::number(s.stdDev, 'f', p));
        shadowed(text, k + 2.0);
        painter->setOpacity(0.5);
        painter->setPen(squarePen(Qt::yellow, pw * 0.25, Qt::DotLine));
        painter->drawLine(m_sectionTicks.at(k));
    }
    painter->setOpacity(1.0);
    painter->setPen(QPen(Qt::red));
    painter->setBrush(Qt::red);
    // Dividing by the view scale keeps the handle's size on screen the same at every zoom.
    const double r = (m_pickedIndex == 3 ? pickedHandleRadius() : handleRadius()) / viewScale();
    painter->drawEllipse(m_points.at(3)->pos(), r, r);
}

void ovMT_Line::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintSegment(painter);
    paintProfile(painter);
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Line::clampThresholdHandle()
{
    if (m_points.size() < 4)
        return;
    const double bottom = pointsBoundingRect().bottom();
    // y grows downwards, so this catches a handle dragged below the baseline. Set one unit under
    // it, the handle gives analyzeProfile() the level lo - range / kGraphHeight, just below the
    // lowest value.
    if (m_points.at(3)->y() > bottom + kBaseline)
        m_points.at(3)->setPos(m_points.at(3)->x(), bottom + kBaseline + 1.0);
    // Point 2 takes over the handle's height, which keeps the threshold line level.
    m_points.at(2)->setPos(m_points.at(2)->x(), m_points.at(3)->y());
}

void ovMT_Line::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    setupAt(event->pos());
    m_profileActive = true;
    // Uses the point picked before the base handles this press. Grabbing the handle keeps its
    // level; a press elsewhere goes back to the computed threshold.
    m_manualThreshold = m_pickedIndex == 3;
    if (event->button() == Qt::LeftButton)
        analyzeProfile();
    ovMTBase::mousePressEvent(event);
}

void ovMT_Line::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Until the line is finished, the drag belongs to its second end.
    if (!isFinished())
        m_pickedIndex = 1;
    ovMTBase::mouseMoveEvent(event);
    m_profileActive = true;
    m_manualThreshold = false;
    if (event->buttons() == Qt::LeftButton)
    {
        if (m_pickedIndex == 3)
        {
            // Both steps have to precede analyzeProfile(), which reads the mode from the flag and
            // the manual level from point 3.
            m_manualThreshold = true;
            clampThresholdHandle();
        }
        analyzeProfile();
        geometryChanged();
        prepareGeometryChange();
    }
    updateScene();
}

void ovMT_Line::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() && m_points.size() >= 2)
    {
        const QPointF d = event->pos() - m_points.at(0)->pos();
        // A click without dragging leaves the cursor on the first end, so the line gets its
        // default extent: in the default case a click at (10,10) ends at (60,35).
        if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
        {
            prepareGeometryChange();
            m_points.at(1)->setPos(m_points.at(0)->pos() + defaultExtent());
            geometryChanged();
        }
        setFinished();
        updateInfoText();
        prepareGeometryChange();
        update();
        // Emitted once points, finished state and label are settled, so receivers find the
        // complete line.
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_Line::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseDoubleClickEvent(event);
    // The flag goes to analyse() and flips with any button, but only the left one recomputes at
    // once; after another button the change shows with the next analysis.
    m_sectionsAbove = !m_sectionsAbove;
    if (event->button() == Qt::LeftButton)
    {
        analyzeProfile();
        updateScene();
    }
}

// With vertical set, draws level lines through both ends across the parent's width, otherwise
// upright lines over its height. The extent comes from the parent, so without one nothing is
// drawn.
void ovMT_Line::paintGuides(QPainter* painter, bool vertical)
{
    if (m_points.size() < 2 || !parentItem())
        return;
    applyHandlePen(painter);
    const QRectF image = parentItem()->boundingRect();
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.at(1)->pos();
    if (vertical)
    {
        painter->drawLine(QPointF(0.0, a.y()), QPointF(image.width(), a.y()));
        painter->drawLine(QPointF(0.0, b.y()), QPointF(image.width(), b.y()));
    }
    else
    {
        painter->drawLine(QPointF(a.x(), 0.0), QPointF(a.x(), image.height()));
        painter->drawLine(QPointF(b.x(), 0.0), QPointF(b.x(), image.height()));
    }
}

// Moves an end along one axis only, y if vertical is set and x otherwise. With withProfile set, it
// also handles the threshold handle and recomputes the profile, as mouseMoveEvent() does.
void ovMT_Line::constrainedMove(QGraphicsSceneMouseEvent* event, bool vertical, bool withProfile)
{
    if (!isFinished())
        m_pickedIndex = 1;
    if (withProfile)
    {
        m_profileActive = true;
        m_manualThreshold = false;
    }
    if (event->buttons() == Qt::LeftButton && m_points.size() >= 4)
    {
        // Mapping both positions before subtracting cancels the item's offset but keeps its scale
        // and rotation: at scale 2, a scene move of 10 becomes 5 here.
        const QPointF d = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
        bool refused = false;
        if (m_pickedIndex == -1)
        {
            ovMTBase::mouseMoveEvent(event);
        }
        else if (m_pickedIndex == 0 || m_pickedIndex == 1)
        {
            // The base refuses drags of fixed tools and of tools on a locked template; so do the ends.
            refused = !isMovable() || (isFinished() && ovMToolsCommon::templateLocked(this));
            if (!refused)
            {
                // With vertical set and d = (4,7) the end moves by (0,7), so its x stays as it
                // was.
                prepareGeometryChange();
                if (vertical)
                    m_points.at(m_pickedIndex)->moveBy(0.0, d.y());
                else
                    m_points.at(m_pickedIndex)->moveBy(d.x(), 0.0);
            }
            else
            {
                ovMTBase::mouseMoveEvent(event);
            }
        }
        else if (m_pickedIndex == 3 && withProfile)
        {
            ovMTBase::mouseMoveEvent(event);
            m_manualThreshold = true;
            clampThresholdHandle();
        }
        if (withProfile)
        {
            analyzeProfile();
            geometryChanged();
            prepareGeometryChange();
        }
        else
        {
            geometryChanged();
        }
    }
    updateScene();
}
