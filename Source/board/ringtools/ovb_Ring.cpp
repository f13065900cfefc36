/*
 * Turns eight draggable handles into the two ellipses, the fragment points and the parameters of a
 * ring inspection, and shows the outcome. makeInspectionJob reads the robot and the image up
 * front; its compute step runs ovInspectRing on data of its own, and its finish step copies the
 * result into the robot, evaluates it and hands over the mask. The geometry relies on the handle
 * order, 0 to 3 outer and 4 to 7 inner, clockwise from top-left. ringPoints holds inner and outer
 * points in pairs, which paint matches by index with fragmentResults and fragmentMeanGrey.
 */
#include "board/ringtools/ovb_Ring.h"

#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "base/ovLog.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <memory>

// finish copies ovRingResult::defects into m_defectFlags without translating it, so the bits have
// to agree; a mismatch stops the build here.
static_assert(ovRingDefect::Missing == DefectMissing && ovRingDefect::Disconnected == DefectDisconnected &&
                  ovRingDefect::SolderBall == DefectSolderBall,
              "the ring checks set the robots' defect bits");

namespace {
const ovRobotRegistrar<ovb_Ring> g_registrar(RobotRing, true);

// Where a line through a and b meets the ellipse (c, rx, ry); single precision as the drawing
// has always been computed. False, both points (0, 0), when it does not.
bool lineEllipse(const QPointF& a, const QPointF& b, const QPointF& c, float rx, float ry, QPointF& first,
                 QPointF& second)
{
    // Cleared before anything can return, so a caller that ignores the return value, as
    // computeRingPoints does, still reads defined points.
    first = second = QPointF();
    const float cx = c.x(), cy = c.y();
    const float rx2 = rx * rx, ry2 = ry * ry;
    // A vertical line has no finite slope, so x is fixed and the ellipse equation is solved for y
    // instead.
    if (std::fabs(b.x() - a.x()) < 1e-9)
    {
        const float x1 = a.x();
        const float A = rx2;
        const float B = -2 * rx2 * cy;
        const float C = rx2 * cy * cy + ry2 * (x1 - cx) * (x1 - cx) - rx2 * ry2;
        const float d = B * B - 4 * A * C;
        // Written as a negated comparison so that a NaN discriminant is refused as well. A tangent
        // line, where d is 0, also counts as no hit.
        if (!(d > 0) || A == 0)
            return false;
        first = QPointF(x1, (-B + std::sqrt(d)) / (2 * A));
        second = QPointF(x1, (-B - std::sqrt(d)) / (2 * A));
        return true;
    }
    // With y = s * x + t put into the ellipse equation, what remains is a quadratic in x. A is
    // positive here, so the first point has the larger x.
    const float s = (b.y() - a.y()) / (b.x() - a.x());
    const float t = a.y() - s * a.x();
    const float A = rx2 * s * s + ry2;
    const float B = 2 * rx2 * s * t - 2 * rx2 * s * cy - 2 * ry2 * cx;
    const float C = ry2 * cx * cx + rx2 * t * t - 2 * rx2 * t * cy + rx2 * cy * cy - rx2 * ry2;
    const float d = B * B - 4 * A * C;
    if (!(d > 0) || A == 0)
        return false;
    const float x1 = (-B + std::sqrt(d)) / (2 * A);
    const float x2 = (-B - std::sqrt(d)) / (2 * A);
    first = QPointF(x1, s * x1 + t);
    second = QPointF(x2, s * x2 + t);
    return true;
}
} // namespace

ovb_Ring::ovb_Ring() : ovbRobot()
{
    setTypeId(RobotRing);
    setTypeName(QStringLiteral("KardoRing"));
    setSectionCount(2);
}

ovb_Ring::ovb_Ring(const ovb_Ring& other) : ovbRobot(other)
{
    // The handles have to exist before positions are copied onto them. setFinished comes last;
    // from then on geometryChanged no longer derives the inner rectangle from the outer one.
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
    setFinished();
}

ovb_Ring::~ovb_Ring() = default;

void ovb_Ring::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // A second call adds no handles, so the count stays at PointCount and the indexes keep their
    // meaning.
    if (!m_points.isEmpty())
        return;
    for (int i = 0; i < PointCount; ++i)
        addPoint(pos, ovMTPoint::Vertex);
}

// --- geometry

QPointF ovb_Ring::centre() const
{
    if (m_points.size() < PointCount)
        return QPointF();
    // Handles 4 and 5 give the horizontal extent, 5 and 6 the vertical one. Corners (10, 10), (30,
    // 10) and (30, 50) give the centre (20, 30) before mapping, with half-axes 10 and 20.
    const QPointF p4 = m_points.at(4)->pos(), p5 = m_points.at(5)->pos(), p6 = m_points.at(6)->pos();
    return mapToParent(QPointF((p4.x() + p5.x()) / 2, (p5.y() + p6.y()) / 2));
}

float ovb_Ring::radius() const
{
    return m_points.size() < PointCount ? 0.0f : float(std::fabs(m_points.at(4)->x() - m_points.at(5)->x()) / 2);
}

float ovb_Ring::radiusY() const
{
    return m_points.size() < PointCount ? 0.0f : float(std::fabs(m_points.at(5)->y() - m_points.at(6)->y()) / 2);
}

QPointF ovb_Ring::outerCentre() const
{
    if (m_points.size() < PointCount)
        return QPointF();
    const QPointF p0 = m_points.at(0)->pos(), p1 = m_points.at(1)->pos(), p2 = m_points.at(2)->pos();
    return mapToParent(QPointF((p0.x() + p1.x()) / 2, (p1.y() + p2.y()) / 2));
}

float ovb_Ring::outerRadiusX() const
{
    return m_points.size() < PointCount ? 0.0f : float(std::fabs(m_points.at(0)->x() - m_points.at(1)->x()) / 2);
}

float ovb_Ring::outerRadiusY() const
{
    return m_points.size() < PointCount ? 0.0f : float(std::fabs(m_points.at(1)->y() - m_points.at(2)->y()) / 2);
}

ovRingGeometry ovb_Ring::geometry() const
{
    ovRingGeometry g;
    const QPointF ci = centre(), co = outerCentre();
    g.innerCentre = cv::Point2d(ci.x(), ci.y());
    g.innerRx = radius();
    g.innerRy = radiusY();
    g.outerCentre = cv::Point2d(co.x(), co.y());
    g.outerRx = outerRadiusX();
    g.outerRy = outerRadiusY();
    return g;
}

bool ovb_Ring::resetFragments()
{
    // A negative count becomes an empty list, and the loop bound keeps a damaged, huge count from
    // filling memory.
    const int n = qMax(0, LandCount.value(0));
    fragmentResults = QList<int>();
    for (int i = 0; i < n && i <= ovRingLimits::MaxFragments; ++i)
        fragmentResults.append(0);
    return true;
}

void ovb_Ring::setLandCount(int value, int section)
{
    // resetFragments and computeRingPoints both read LandCount, so they follow the base call. An
    // unfinished ring gets its points from geometryChanged while it is drawn.
    ovbRobot::setLandCount(value, section);
    resetFragments();
    if (isFinished())
        computeRingPoints();
}

void ovb_Ring::computeRingPoints()
{
    // Emptied first: with missing handles or a count out of range the list stays empty, and paint
    // then draws no fragments.
    ringPoints.clear();
    if (m_points.size() < PointCount)
        return;
    const int n = LandCount.value(0);
    if (n < 1 || n > ovRingLimits::MaxFragments)
        return;
    const QPointF p0 = m_points.at(0)->pos(), p1 = m_points.at(1)->pos(), p2 = m_points.at(2)->pos(),
                  p3 = m_points.at(3)->pos();
    const QPointF p4 = m_points.at(4)->pos(), p5 = m_points.at(5)->pos(), p6 = m_points.at(6)->pos(),
                  p7 = m_points.at(7)->pos();
    // Centres are taken from diagonal corners and stay in item coordinates, unlike centre() and
    // outerCentre(), because paint uses the points directly.
    const QPointF ci((p4.x() + p6.x()) / 2, (p4.y() + p6.y()) / 2);
    const QPointF co((p0.x() + p2.x()) / 2, (p0.y() + p2.y()) / 2);
    const float rxi = std::fabs(p4.x() - p5.x()) / 2, ryi = std::fabs(p4.y() - p7.y()) / 2;
    const float rxo = std::fabs(p0.x() - p1.x()) / 2, ryo = std::fabs(p0.y() - p3.y()) / 2;
    for (int k = 0; k < n; ++k)
    {
        // Start angle in whole degrees, rounded down: with 7 fragments the second starts at 360 /
        // 7 = 51. Beyond 360 fragments, neighbours can share an angle.
        const int A = k * 360 / n;
        QPointF inner, outer;
        // On a vertical ray both intersections have the same x, so the left or right choice below
        // could not tell them apart. Image y grows downwards, hence 90 degrees takes the upper
        // points.
        if (A == 90 || A == 270)
        {
            const float dx = ci.x() - co.x();
            // Half the height of the outer ellipse at the inner centre's x. With rxo and ryo 50
            // and dx 30 it is sqrt(0.64 * 2500) = 40. The clamp avoids the root of a negative
            // number when the inner centre lies beyond the outer ellipse sideways.
            const float root = rxo > 0 ? std::sqrt(std::max(0.0f, (1 - dx * dx / (rxo * rxo)) * ryo * ryo)) : 0.0f;
            inner = QPointF(ci.x(), A == 90 ? p4.y() : p7.y());
            outer = QPointF(ci.x(), A == 90 ? co.y() - root : co.y() + root);
        }
        else
        {
            // Only the direction of this line matters, not its length of 100, since lineEllipse
            // extends it both ways. Of the two hits, the one with the larger x belongs to rays
            // pointing right, the other to rays pointing left.
            const QLineF line = QLineF::fromPolar(100, A).translated(ci);
            const bool right = A < 90 || A > 270;
            QPointF a, b;
            lineEllipse(line.p1(), line.p2(), ci, rxi, ryi, a, b);
            inner = (a.x() > b.x()) == right ? a : b;
            lineEllipse(line.p1(), line.p2(), co, rxo, ryo, a, b);
            outer = (a.x() > b.x()) == right ? a : b;
        }
        ringPoints << inner << outer;
    }
    ovLog::log(tr("ring points : %1").arg(ringPoints.size()), 0);
}

void ovb_Ring::geometryChanged()
{
    ovbRobot::geometryChanged();
    // Only a ring still being drawn gets its inner rectangle placed automatically; once finished,
    // the inner handles keep the position they were given.
    if (isFinished() || m_points.size() < PointCount)
        return;
    const QPointF p0 = m_points.at(0)->pos(), p1 = m_points.at(1)->pos(), p2 = m_points.at(2)->pos(),
                  p3 = m_points.at(3)->pos();
    // The inner rectangle is the middle third. An outer one of 90 x 60 gives insets of 30 and 20
    // and so an inner one of 30 x 20.
    const double w = (p1.x() - p0.x()) / 3;
    const double h = (p2.y() - p1.y()) / 3;
    m_points.at(4)->setPos(p0 + QPointF(w, h));
    m_points.at(5)->setPos(p1 + QPointF(-w, h));
    m_points.at(6)->setPos(p2 + QPointF(-w, -h));
    m_points.at(7)->setPos(p3 + QPointF(w, -h));
    computeRingPoints();
}

// --- template file

QMap<QString, ovAttribute> ovb_Ring::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    for (int i = 0; i < m_points.size(); ++i)
    {
        const QString name = QStringLiteral("RP_%1").arg(i);
        map.insert(name, ovAttribute(ovbParameterReader::pointText(m_points.at(i)->pos()), true, false, name));
    }
    return map;
}

void ovb_Ring::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovbRobot::fromXml(attributes, element);
    // A value that is no position leaves the handle where it is.
    QString badName;
    QString badValue;
    ovbParameterReader::readHandles(attributes, m_points, &badName, &badValue);
}

// --- inspection

bool ovb_Ring::readParameters(ovRingParameters& p, const QPoint& origin, QString& problem) const
{
    ovbParameterReader read(this);
    // Reset first, so that a reused structure carries over no exclusions or other values from an
    // earlier reading.
    p = ovRingParameters();
    p.geometry = geometry();
    p.origin = cv::Point(origin.x(), origin.y());
    if (m_points.size() >= PointCount)
    {
        const QPointF p0 = m_points.at(0)->pos(), p1 = m_points.at(1)->pos(), p2 = m_points.at(2)->pos();
        const QPointF p4 = m_points.at(4)->pos(), p5 = m_points.at(5)->pos(), p6 = m_points.at(6)->pos();
        // Measured from the outer top-left corner, as the region's row and column indexes are.
        // With the outer rectangle from 0 to 90 and the inner from 30 to 60, top and left are 15,
        // right and bottom 75.
        p.gapTop = (p4.y() - p0.y()) / 2;
        p.gapRight = (p1.x() + p5.x()) / 2 - p0.x();
        p.gapBottom = (p2.y() + p6.y()) / 2 - p0.y();
        p.gapLeft = (p4.x() - p0.x()) / 2;
    }
    p.fragments = LandCount.value(0);
    p.kuwaharaWindow = SmoothingKernel;
    p.medianWindow = SmoothingIteration;
    p.thicknessAuto = read.flag("ThicknessAuto");
    p.fragmentsAuto = read.flag("FragmentsAuto");
    p.fineOffset = read.real("FineOffset");
    // Slot 0 of ParaLandAreaMin carries the radius and slot 1 the sensitivity. In automatic mode
    // the stored radius is replaced by 120, so adaptation does not continue from the value finish
    // wrote back last time.
    p.localRadius = ParaLandAreaMin.value(0);
    if (p.thicknessAuto)
        p.localRadius = 120;
    p.sensitivity = ParaLandAreaMin.value(1);
    p.checkContinuity = read.flag("CheckContinuity");
    p.continuityWindow = read.integer("ContinuityWindow");
    p.continuityDiff = read.integer("ContinuityDiff");
    p.ignoreVoids = read.flag("IgnoreVoids");
    p.ignoreVoidsBy = read.integer("IgnoreVoidsBy");
    p.inspectSolderBall = IsInspectSolderBall;
    p.solderBallMinSize = SolderBallMinSize;
    std::string outOfRange;
    // Ranges are checked only when the values could be read, so a reading problem is reported
    // rather than a range error that follows from it.
    if (read.ok() && !ovCheckRingParameters(p, outOfRange))
        read.reject(QString::fromStdString(outOfRange));
    problem = read.problem();
    return read.ok();
}

void ovb_Ring::fail(const QString& reason)
{
    reportText += QStringLiteral("[inspection failed]\n - %1\n").arg(reason);
    failInspectionLogged(reason);
}

bool ovb_Ring::inspect()
{
    return runInspectionJob();
}

bool ovb_Ring::makeInspectionJob(ovbInspectionJob& job)
{
    // Every early return below leaves this default job: nothing to compute, and a finish that
    // answers false, so a ring that cannot be measured does not pass.
    job = ovbInspectionJob{nullptr, [] { return false; }};
    m_defectFlags = 0;
    reportText.clear();
    setInspectionError(QString());
    ovImage* img = image();
    if (!img || m_points.size() < PointCount)
        return true;
    const cv::Mat& working = img->mat8();
    if (working.empty())
        return true;
    const QRectF roiF = ovbInspection::instance()->robotRoiRect(this, false);
    const QRect roi(int(roiF.x()), int(roiF.y()), int(roiF.width()), int(roiF.height()));
    if (roi.width() <= 0 || roi.height() <= 0)
        return true;
    struct Work
    {
        ovRingParameters p;
        cv::Mat grey;
        ovRingResult r;
        ovRingStatus status = ovRingStatus::Ok;
    };
    // Both closures share ownership, so the data lives as long as either needs it. compute
    // captures only this block and never the robot, whose members are left to finish.
    auto work = std::make_shared<Work>();
    // A copy of its own: the image may change while a worker measures the region.
    work->grey = ovbEngineRoutines::roiImage(working, cv::Rect2d(roi.x(), roi.y(), roi.width(), roi.height()));
    if (work->grey.empty())
        return true;
    setRoiImage(work->grey.clone());

    QString problem;
    if (!readParameters(work->p, roi.topLeft(), problem))
    {
        fail(QStringLiteral("parameter error, %1").arg(problem));
        return true;
    }
    // Solder balls under a rectangle tool that is no mask are not searched for.
    for (const ovMTBase* tool : img->measurementTools())
    {
        const auto* rect = qobject_cast<const ovMT_Rectangle*>(tool);
        if (!rect || rect->usage() == 64)
            continue;
        const QRectF r = rect->rect().normalized();
        // The centre decides, so a rectangle may stick out of the region. With the region at x =
        // 100, a left edge at 95 becomes -5.
        if (!QRectF(roi).contains(r.center()))
            continue;
        work->p.exclusions.emplace_back(int(r.x()) - roi.x(), int(r.y()) - roi.y(), int(r.width()), int(r.height()));
    }

    job.compute = [work] { work->status = ovInspectRing(work->grey, work->p, work->r); };
    job.finish = [this, work] {
        const ovRingParameters& p = work->p;
        const ovRingResult& r = work->r;
        for (const std::string& line : r.log)
            ovLog::log(QString::fromStdString(line), 0);
        if (work->status != ovRingStatus::Ok)
        {
            // Not judged: the robot must not keep an earlier GOOD.
            m_defectFlags = r.defects;
            // The defects are stored even on this path: a uniform region still shows Missing
            // although evaluate is not reached.
            fail(QString::fromStdString(r.message));
            return false;
        }
        setRoiImage(r.preprocessed);
        if (p.thicknessAuto)
            setValueAt(ParaLandAreaMin, r.localRadius, 0);
        // Written only when it changed. Unlike the radius, this value is the starting point of the
        // next inspection, because readParameters always reads it from the slot.
        if (p.fragmentsAuto && r.sensitivity != ParaLandAreaMin.value(1))
            setValueAt(ParaLandAreaMin, r.sensitivity, 1);

        fragmentPixelCounts = QList<int>(r.fragmentPixelCounts.begin(), r.fragmentPixelCounts.end());
        fragmentResults = QList<int>(r.fragmentResults.begin(), r.fragmentResults.end());
        fragmentMeanGrey.clear();
        for (const auto& [k, v] : r.fragmentMeanGrey)
            fragmentMeanGrey.insert(k, v);
        possibleBallSizes = QList<double>(r.possibleBallSizes.begin(), r.possibleBallSizes.end());
        matchedBallSizes = QList<double>(r.matchedBallSizes.begin(), r.matchedBallSizes.end());
        reportText = QString::fromStdString(r.report);
        m_defectFlags = r.defects;
        // The flags and fragment lists are already stored when the points are rebuilt and evaluate
        // runs, and evaluate precedes isResultGood, whose answer is returned.
        computeRingPoints();
        evaluate();
        setProperty("TempInfo", reportText);
        setInspectionImage(r.mask.clone());
        return isResultGood();
    };
    return true;
}

// --- drawing and dragging

void ovb_Ring::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() < PointCount)
        return;
    // Pen widths below are divided by the scale to look the same at any zoom; a scale of zero or
    // less would break that division.
    const double scale = viewScale() > 0 ? viewScale() : 1.0;
    QPen grey(Qt::gray, penWidth(), Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    if (isSelected())
    {
        painter->setPen(grey);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m_points.at(4)->pos(), m_points.at(6)->pos()));
    }
    applyPenAndBrush(painter);
    painter->drawEllipse(QRectF(m_points.at(0)->pos(), m_points.at(2)->pos()));
    painter->drawEllipse(QRectF(m_points.at(4)->pos(), m_points.at(6)->pos()));
    if (image() && !ringPoints.isEmpty())
    {
        const QPointF co((m_points.at(0)->x() + m_points.at(2)->x()) / 2,
                         (m_points.at(0)->y() + m_points.at(2)->y()) / 2);
        const QRectF outer(m_points.at(0)->pos(), m_points.at(2)->pos());
        const bool showGrey = property("CheckContinuity").toBool();
        for (int i = 0; 2 * i + 1 < ringPoints.size(); ++i)
        {
            painter->setPen(QPen(Qt::yellow, 1 / scale, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::yellow);
            const QPointF outerPoint = ringPoints.at(2 * i + 1);
            // Zero means no solder was counted, and a negative entry was marked by the continuity
            // check. The size test matters because points and results are refilled at different
            // moments.
            if (evaluated && i < fragmentResults.size() && fragmentResults.at(i) <= 0)
            {
                painter->setPen(QPen(Qt::red, qMax(6 / scale, 2.0), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                const int start = int(QLineF(co, outerPoint).angle() * 16);
                // Qt measures arcs in sixteenths of a degree. Each fragment has two points, so 120
                // fragments give 720 / 240 = 3 degrees, or 48 units.
                const int span = 720 / int(ringPoints.size()) * 16;
                painter->drawArc(outer, start, span);
                painter->setPen(QPen(Qt::cyan, 2 / scale, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            }
            if (showGrey)
            {
                QFont font = infoFont();
                font.setPointSizeF(qMax(1 / scale, 0.1));
                painter->setFont(font);
                painter->drawText(outerPoint, QStringLiteral("%1").arg(fragmentMeanGrey.value(i, 0)));
            }
        }
    }
    ovbRobot::paint(painter, option, widget);
}

void ovb_Ring::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    // While the ring is drawn, the mouse always pulls the outer bottom-right corner.
    if (!isFinished())
        setPickedIndex(2);
    if (event->buttons() != Qt::LeftButton)
        return;
    const int h = pickedIndex();
    ovMTBase::mouseMoveEvent(event);
    if (h < 0 || h >= PointCount || m_points.size() < PointCount)
    {
        update();
        return;
    }
    // For each handle, the two adjacent corners of its own rectangle; the opposite corner stays
    // put during a drag.
    static const int neighbours[8][2] = {{1, 3}, {0, 2}, {1, 3}, {0, 2}, {5, 7}, {4, 6}, {5, 7}, {4, 6}};
    const QPointF c = m_points.at(h)->pos();
    prepareGeometryChange();
    for (int n : neighbours[h])
    {
        // A neighbour in the same row takes the dragged y, the other the dragged x, which keeps
        // the rectangle axis-aligned. Dragging 2 sets the y of 3 and the x of 1.
        const bool sameRow = (h % 4 < 2) == (n % 4 < 2);
        const QPointF q = m_points.at(n)->pos();
        m_points.at(n)->setPos(sameRow ? QPointF(q.x(), c.y()) : QPointF(c.x(), q.y()));
    }
    if (h < 4)
        geometryChanged();
    update();
}
