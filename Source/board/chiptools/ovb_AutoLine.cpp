/*
 * Samples the image's grey values along a drawn line, splits the profile at a threshold into
 * sections and judges the longest section against two length limits. Points 0 and 1 are the ends
 * of the line, points 2 and 3 the threshold line in the plot beneath it. analyse() is the common
 * path: dragging and double-clicking reach it through findSections(), inspect() calls it directly,
 * and it fills the section lists that boundingRect() and paint() use. The line must be finished
 * before it yields a profile. The threshold is automatic unless the last move dragged its handle.
 */
#include "board/chiptools/ovb_AutoLine.h"

#include "board/chiptools/imaging/ovLandJudgement.h"
#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "mtools/ovMToolsCommon.h"
#include "base/ovLog.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLoggingCategory>
#include <QPainter>

#include <cmath>

// With QtWarningMsg as the lowest enabled level, the debug line in inspect() stays silent until
// logging rules switch it on.
Q_LOGGING_CATEGORY(lcAutoLine, "orvi.board.autoline", QtWarningMsg)

namespace {
const ovRobotRegistrar<ovb_AutoLine> g_registrar(RobotAutoLine, false);

// Index of the end of the threshold line that the mouse may drag; point 2, the other end, follows
// it.
constexpr int kThresholdHandle = 3;
// Half the length of the tick across the end of a section.
constexpr double kTickArm = 10.0;

QPen squarePen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

ovb_AutoLine::ovb_AutoLine() : ovbRobot()
{
    setTypeId(RobotAutoLine);
    setTypeName(QStringLiteral("iAutoLine"));
    m_showInfoBounding = false;
    // A scan line encloses no region: its double-click toggles the sections instead of
    // plotting the region in 3-D.
    setRegion(false);
}

// The polarity and the geometry problem are carried over, but no found sections; those come from a
// new analyse(). setupAt() provides the points before copyHandlesFrom(), and setFinished() is
// needed because lineProfile() gives nothing for an unfinished line.
ovb_AutoLine::ovb_AutoLine(const ovb_AutoLine& other)
    : ovbRobot(other), darkSections(other.darkSections), m_geometryProblem(other.m_geometryProblem)
{
    m_showInfoBounding = false;
    setRegion(false);
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
    setFinished();
}

ovb_AutoLine::~ovb_AutoLine() = default;

void ovb_AutoLine::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // An existing line keeps its points, and also its drag state and picked handle.
    if (!m_points.isEmpty())
        return;
    // Points 2 and 3 are the threshold line of the plot, no vertices of the robot.
    addPoint(pos, ovMTPoint::Vertex);
    addPoint(pos, ovMTPoint::Vertex);
    addPoint(pos, ovMTPoint::Hidden);
    addPoint(pos, ovMTPoint::Hidden);
    dragged = false;
    // Both ends start on one spot, and the following drag pulls the second one.
    setPickedIndex(1);
}

// --- template file

QMap<QString, ovAttribute> ovb_AutoLine::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    if (m_points.size() >= 2)
    {
        // Names count from one: point 0 is "P1" and point 1 is "P2". The threshold line is not
        // written here; an automatic analysis places it anew.
        for (int i = 0; i < 2; ++i)
        {
            const QString name = QStringLiteral("P%1").arg(i + 1);
            map.insert(name, ovAttribute(ovbParameterReader::pointText(m_points.at(i)->pos()), true, false, name));
        }
    }
    return map;
}

void ovb_AutoLine::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovbRobot::fromXml(attributes, element);
    m_geometryProblem.clear();
    // A missing attribute reads as an empty text, which is no position, so a template without "P2"
    // is marked as damaged as well. The affected end stays where it was, and the first problem is
    // kept for inspect() to report.
    for (int i = 0; i < 2 && i < m_points.size(); ++i)
    {
        const QString name = QStringLiteral("P%1").arg(i + 1);
        const QString text = attributes.namedItem(name).nodeValue();
        QPointF p;
        if (ovbParameterReader::pointFromText(text, p))
            m_points.at(i)->setPos(p);
        else if (m_geometryProblem.isEmpty())
            m_geometryProblem = QStringLiteral("end %1 = \"%2\" is no position").arg(name, text);
    }
    geometryChanged();
    // A line read from a template needs no drawing, and lineProfile() requires the finished state.
    setFinished();
}

// --- profile and sections

QList<double> ovb_AutoLine::lineProfile(cv::Mat image)
{
    // An empty list means there is nothing to sample; analyse() treats it like a profile that is
    // too short.
    if (image.empty() || !isFinished() || m_points.size() < 2)
        return QList<double>();
    // The ends are item coordinates, while the image is sampled in the parent's.
    const QPointF a = mapToParent(m_points.at(0)->pos());
    const QPointF b = mapToParent(m_points.at(1)->pos());
    return ovMToolsLineProfile::sample(image, a.x(), a.y(), b.x(), b.y());
}

void ovb_AutoLine::findSections()
{
    // Until the line has been dragged, the profile is analysed without a threshold.
    analyse(dragged);
}

void ovb_AutoLine::analyse(bool binarise)
{
    // Returning here leaves earlier results in place, whereas the returns after the clearing below
    // leave the lists empty. inspect() therefore checks the number of points itself.
    if (!image() || m_points.size() < 4)
        return;
    profilePolygon.clear();
    sectionLines.clear();
    sectionTicks.clear();
    sectionStats.clear();
    const QList<double> profile = lineProfile(image()->mat8());
    const int n = profile.size();
    if (n < 5)
        return;
    double lo = 0.0;
    double hi = 0.0;
    ovMToolsLineProfile::valueRange(profile, &lo, &hi);
    const double range = hi - lo;
    // A flat profile has no contrast to split, and the range is a divisor further down.
    if (range == 0.0)
        return;
    const QRectF box = pointsBoundingRect();
    // The plot hangs below the line: y grows downwards, so larger grey values lie at smaller y,
    // above the baseline.
    const double left = box.left();
    const double baseline = box.bottom() + PlotBaseline;

    using Mode = ovMToolsLineProfile::ThresholdMode;
    // inspect() asks for binarising, so it uses a threshold set by hand if there is one and
    // otherwise the Otsu threshold.
    const Mode mode = !binarise ? Mode::None : (manualThreshold ? Mode::Manual : Mode::Otsu);
    // Turns the handle's height into a grey value. With lo = 50 and hi = 250, a handle half of
    // PlotHeight above the baseline gives 0.5 * 200 + 50 = 150.
    const double manualLevel = (baseline - m_points.at(kThresholdHandle)->y()) * range / PlotHeight + lo;
    const ovMToolsLineProfile::Result r = ovMToolsLineProfile::analyse(profile, mode, manualLevel, !darkSections);
    if (!r.analysed)
        return;
    // Stores the manual level as its distance from the mean in standard deviations: level 150,
    // mean 120 and deviation 20 give 1.5. A zero deviation is left out because it is the divisor.
    if (mode == Mode::Manual && r.profile.stdDev > 0.0f)
    {
        setProperty("PI_Sigma", (manualLevel - r.profile.mean) / r.profile.stdDev);
        ovLog::log(tr("th : %1, PI_Sigma : %2").arg(manualLevel).arg(property("PI_Sigma").toDouble()), 2);
    }
    else if (mode == Mode::Otsu)
    {
        // The inverse of the manual level: threshold 150 in the range 50 to 250 lands half of
        // PlotHeight above the baseline. In manual mode the line is not moved, since its position
        // is the input.
        const double y = baseline - (r.threshold - lo) * PlotHeight / range;
        m_points.at(2)->setPos(left, y);
        m_points.at(kThresholdHandle)->setPos(left + n - 1, y);
    }
    profileMin = r.profile.minimum;
    profileMax = r.profile.maximum;
    profileMean = r.profile.mean;
    profileStdDev = r.profile.stdDev;

    // These get the unmapped item positions, unlike the sampling, so paint() can draw the results
    // directly.
    ovMToolsLineProfile::appendSectionLines(r, n, m_points.at(0)->pos(), m_points.at(1)->pos(), kTickArm, &sectionLines,
                                            &sectionTicks);
    for (const ovMToolsLineProfile::Statistics& stats : r.sectionStats)
        sectionStats.append(stats);
    profilePolygon = ovMToolsLineProfile::graph(profile, lo, range, left, baseline, PlotHeight);
}

// --- inspection

void ovb_AutoLine::fail(const QString& reason)
{
    reportText = QStringLiteral("[inspection failed]\n - %1\n").arg(reason);
    failInspectionLogged(reason);
}

// Returns whether the line could be judged, not whether it is good: a length out of range sets
// DefectLength and still returns true. Report, flags and error are cleared first, so nothing from
// the previous run remains after an early return.
bool ovb_AutoLine::inspect()
{
    reportText.clear();
    m_defectFlags = 0;
    setInspectionError(QString());
    if (!image())
        return false;
    // Checked before measuring, since a damaged end kept its old position and would give a
    // believable but wrong length.
    if (!m_geometryProblem.isEmpty())
    {
        fail(QStringLiteral("parameter error, %1").arg(m_geometryProblem));
        return false;
    }
    ovbParameterReader read(this);
    // Both limits are read before ok() is asked, as the reader keeps the first problem. An unset
    // limit is no problem and reads as 0.
    const double minLength = read.real("PI_minLength");
    const double maxLength = read.real("PI_maxLength");
    if (!read.ok())
    {
        fail(QStringLiteral("parameter error, %1").arg(read.problem()));
        return false;
    }
    // analyse() would return silently in these cases, so they are turned into a stated failure
    // here.
    if (m_points.size() < 4 || !isFinished())
    {
        fail(QStringLiteral("the scan line is not drawn"));
        return false;
    }

    // A copied or freshly read robot has no sections until it is analysed: the inspection
    // analyses the line itself instead of judging whatever an earlier drag left.
    analyse(true);
    std::vector<double> lengths;
    lengths.reserve(static_cast<size_t>(sectionLines.size()));
    for (const QLineF& line : qAsConst(sectionLines))
        lengths.push_back(line.length());
    const ovLongestSection longest = ovJudgeLongestSection(lengths, minLength, maxLength);
    longestLength = longest.length;
    // An index below 0 stands for no section and is stored as 0, so 0 does not prove that a
    // section exists; paint() checks it against the list.
    longestIndex = std::max(0, longest.index);
    if (longest.index >= 0)
        qCDebug(lcAutoLine, "i: %d, len: %lf", longest.index, longest.length);

    if (imageKind() == ovImage::KindTemplate)
        ovbInspection::instance()->emitUpdateTemplate();
    if (!longest.inRange)
        m_defectFlags |= DefectLength;
    evaluate();
    return true;
}

// --- mouse

void ovb_AutoLine::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // While the line is being drawn, its second end follows the mouse.
    if (!isFinished())
        setPickedIndex(1);
    ovMTBase::mouseMoveEvent(event);
    // From now on findSections() works with a threshold. The manual one is dropped on each move
    // and set again below only if its own handle is being dragged, so moving an end of the line
    // returns to the automatic threshold.
    dragged = true;
    manualThreshold = false;
    if (event->buttons() == Qt::LeftButton && m_points.size() >= 4)
    {
        if (pickedIndex() == kThresholdHandle)
        {
            manualThreshold = true;
            const double bottom = pointsBoundingRect().bottom();
            // A handle dragged below the baseline is put one unit under it, which is a level just
            // below the lowest grey value. There is no limit upwards.
            if (m_points.at(kThresholdHandle)->y() > bottom + PlotBaseline)
                m_points.at(kThresholdHandle)->setPos(m_points.at(kThresholdHandle)->x(), bottom + PlotBaseline + 1.0);
            // Keeps the threshold line horizontal.
            m_points.at(2)->setPos(m_points.at(2)->x(), m_points.at(kThresholdHandle)->y());
        }
        findSections();
        geometryChanged();
        prepareGeometryChange();
    }
    if (scene())
        updateScene();
}

void ovb_AutoLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The first release ends the drawing. The state is set before the signal goes out, so a
    // connected slot already sees a finished line.
    if (!isFinished())
    {
        if (!m_points.isEmpty())
        {
            const QPointF d = event->pos() - m_points.at(0)->pos();
            // Practically zero distance from the first end means a click without a drag.
            if (std::fabs(d.x()) <= 1e-12 && std::fabs(d.y()) <= 1e-12)
                geometryChanged();
        }
        setFinished();
        updateInfoText();
        update();
        emit sigDrawingFinished();
    }
    // Not the robot base's handler: a click makes no default rectangle of a line.
    ovMTBase::mouseReleaseEvent(event);
}

void ovb_AutoLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseDoubleClickEvent(event);
    // analyse() passes the inverted flag on, so the next analysis looks for sections of the other
    // polarity.
    darkSections = !darkSections;
    if (event->button() == Qt::LeftButton)
    {
        findSections();
        updateScene();
    }
}

// --- drawing

QRectF ovb_AutoLine::boundingRect() const
{
    QRectF rect = ovMTBase::boundingRect();
    // The plot and its labels are painted only for a selected line, so just then the rectangle
    // grows.
    if (isSelected() && m_points.size() >= 4)
    {
        // Room for the plot below the line and for its labels.
        const double lineHeight = QFontMetricsF(infoFont()).height();
        const double scan = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
        const double threshold = QLineF(m_points.at(2)->pos(), m_points.at(3)->pos()).length();
        // The line count must match the rows in paint(): the summary takes row 1 and section k,
        // counted from 0, row k + 2. Three sections end at row 4 and get room for five.
        rect.setHeight(rect.height() + 60.0 + (sectionLines.size() + 2) * lineHeight);
        // At least 40 text heights for the labels: a scan of 200 asks for 215, but a text height
        // of 12 makes it 480.
        rect.setWidth(std::max(15.0 + std::max(scan, threshold), 40.0 * lineHeight));
    }
    return rect;
}

void ovb_AutoLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() >= 4)
    {
        applyPenAndBrush(painter);
        QPen pen = painter->pen();
        pen.setColor(Qt::green);
        painter->setPen(pen);
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());

        if (isSelected() && !profilePolygon.isEmpty())
        {
            const double pw = penWidth();
            const QRectF box = pointsBoundingRect();
            const double left = box.left();
            const double baseline = box.bottom() + PlotBaseline;
            painter->setPen(squarePen(Qt::cyan, pw * 0.5));
            painter->setBrush(QColor(0, 255, 255, 96));
            painter->drawPolygon(profilePolygon, Qt::OddEvenFill);
            painter->setPen(squarePen(Qt::red, pw));
            painter->drawLine(m_points.at(2)->pos(), m_points.at(kThresholdHandle)->pos());

            const double angle = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).angle();
            // Near an axis the guide rectangle would only hide the line.
            const bool nearAxis =
                angle < 5.0 || angle > 355.0 || (angle > 85.0 && angle < 95.0) || (angle > 265.0 && angle < 275.0);
            // Set anew on each paint of the plot: at 3 or 92 degrees tracking is off, at 45
            // degrees it is on.
            setHoverTrackingEnabled(!nearAxis);

            const ovImage* img = image();
            const QString unit = ovMToolsCommon::unitText(img);
            const int precision = qMax(0, this->precision());
            applyTextPen(painter);
            const QPen textPen = painter->pen();
            const double h = QFontMetricsF(painter->font()).height();
            // Draws the text in black, shifted by 0.03 text heights, then again on top in the text
            // colour, to stay legible over the image. `row` counts text heights below the
            // baseline.
            auto shadowed = [&](const QString& text, double row) {
                painter->setPen(QPen(Qt::black));
                painter->drawText(QPointF(left + 0.03 * h, baseline + (row + 0.03) * h), text);
                painter->setPen(textPen);
                painter->drawText(QPointF(left, baseline + row * h), text);
            };
            const double scan = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).length();
            // Arguments go by marker number and not by place: the degree sign is passed last as %8
            // but stands right after the angle.
            shadowed(QStringLiteral("angle = %1%8, len = %2 %3, (%4, %5), [%6, %7]")
                         .arg(QString::number(angle, 'f', precision))
                         .arg(QString::number(ovMToolsCommon::lengthValue(img, scan), 'f', precision))
                         .arg(unit)
                         .arg(QString::number(profileMin, 'f', 0))
                         .arg(QString::number(profileMax, 'f', 0))
                         .arg(QString::number(profileMean, 'f', precision))
                         .arg(QString::number(profileStdDev, 'f', precision))
                         .arg(QChar(0x00B0)),
                     1.0);

            painter->setRenderHint(QPainter::HighQualityAntialiasing, true);
            // longestIndex dates from the last inspect(), and a drag since then may have left
            // fewer sections.
            const bool longestValid = longestIndex >= 0 && longestIndex < sectionLines.size();
            // The three lists are read with the same index, so the shortest one ends the loop.
            for (int k = 0; k < sectionLines.size() && k < sectionStats.size() && k < sectionTicks.size(); ++k)
            {
                const QLineF& section = sectionLines.at(k);
                if (longestValid && section == sectionLines.at(longestIndex))
                {
                    // The previous round left the opacity at 0.5 for its tick; the longest section
                    // is drawn in full.
                    painter->setOpacity(1.0);
                    painter->setPen(squarePen(Qt::red, pw));
                    painter->drawLine(section);
                }
                const ovMToolsLineProfile::Statistics& s = sectionStats.at(k);
                shadowed(QStringLiteral("section %1: len = %2 %3, (%4, %5), [%6, %7]")
                             .arg(k + 1)
                             .arg(QString::number(ovMToolsCommon::lengthValue(img, section.length()), 'f', precision))
                             .arg(unit)
                             .arg(QString::number(s.minimum, 'f', 0))
                             .arg(QString::number(s.maximum, 'f', 0))
                             .arg(QString::number(s.mean, 'f', precision))
                             .arg(QString::number(s.stdDev, 'f', precision)),
                         k + 2.0);
                painter->setOpacity(0.5);
                painter->setPen(squarePen(Qt::yellow, pw * 0.25, Qt::DotLine));
                painter->drawLine(sectionTicks.at(k));
            }
            // Restores full opacity for the handle and for the base's painting afterwards.
            painter->setOpacity(1.0);
            painter->setPen(QPen(Qt::red));
            painter->setBrush(Qt::red);
            // Dividing by the view scale offsets the zoom: a radius of 6 at scale 2 becomes 3 item
            // units.
            const double r = (pickedIndex() == kThresholdHandle ? pickedHandleRadius() : handleRadius()) / viewScale();
            painter->drawEllipse(m_points.at(kThresholdHandle)->pos(), r, r);
        }
    }
    ovbRobot::paint(painter, option, widget);
}
