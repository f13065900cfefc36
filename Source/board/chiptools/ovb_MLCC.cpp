/*
 * Turns a two-terminal chip robot's handles and settings into one measuring job, then judges what
 * that job measured. sectionRects feeds readParameters, makeInspectionJob packs the parameters and
 * a region image into a shared block, its compute step fills the block, and its finish step calls
 * storeResults before evaluate. Members such as land1Present and properties such as
 * ConvexHullMaxDistance1 carry the measurements to evaluate, so a robot can be judged again
 * without being measured again. While the rectangle is still being drawn, geometryChanged searches
 * the image for the body and refits the handles.
 */
#include "board/chiptools/ovb_MLCC.h"

#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <memory>

// Defect words from the chip checks go straight into m_defectFlags by assignment or OR. If a bit
// differed between the two sets, the robot would show the wrong defect, so a mismatch stops the
// build.
static_assert(ovMlccDefect::Missing == DefectMissing && ovMlccDefect::Manhattan == DefectManhattan &&
                  ovMlccDefect::LessLead == DefectLessLead && ovMlccDefect::OverLead == DefectOverLead &&
                  ovMlccDefect::SideOverhang == DefectSideOverhang && ovMlccDefect::EndOverhang == DefectEndOverhang &&
                  ovMlccDefect::Moro == DefectMoro && ovMlccDefect::Length == DefectLength &&
                  ovMlccDefect::Edge == DefectEdge && ovMlccDefect::Boundary == DefectBoundary &&
                  ovMlccDefect::WrongChip == DefectWrongChip,
              "the chip checks set the robots' defect bits");

namespace {
const ovRobotRegistrar<ovb_MLCC> g_registrar(RobotMLCC, true);

// A negative size is flipped to a positive one over the same area: x 30 with width -10 becomes x
// 20 with width 10.
QRectF normalised(const QRectF& r)
{
    return r.normalized();
}

// Moves an image rectangle into the pixel frame of the region that starts at origin. With origin
// (100, 50), a 40 x 20 rectangle at (130, 80) lands at (30, 30). Normalising comes first because a
// handle dragged past its opposite gives a negative size.
cv::Rect2d toCv(const QRectF& r, const QPointF& origin)
{
    const QRectF n = normalised(r).translated(-origin);
    return cv::Rect2d(n.x(), n.y(), n.width(), n.height());
}

QStringList listOf(const std::vector<std::string>& items)
{
    QStringList parts;
    for (const std::string& item : items)
        parts << QString::fromStdString(item);
    return parts;
}
} // namespace

ovb_MLCC::ovb_MLCC() : ovb_3Sections()
{
    setTypeId(RobotMLCC);
    setTypeName(QStringLiteral("KardoMLCC"));
}

// The results of the last inspection and its report are not taken over: land1Present and its
// companions start at their defaults, so a copy has to be inspected for itself.
ovb_MLCC::ovb_MLCC(const ovb_MLCC& other) : ovb_3Sections(other)
{
    setTypeId(RobotMLCC);
    setTypeName(QStringLiteral("KardoMLCC"));
}

ovb_MLCC::~ovb_MLCC() = default;

// --- geometry

QList<QRectF> ovb_MLCC::sectionRects() const
{
    // The order is fixed: land 1, body, land 3. readParameters picks them by index. Without a full
    // set of handles the list is empty, so callers check its size first.
    QList<QRectF> rects;
    if (m_points.size() < PointCount)
        return rects;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    // Maps both corners to image coordinates and keeps the signed difference as the size, which is
    // negative when b lies left of or above a. toCv straightens that out later.
    auto span = [this](const QPointF& a, const QPointF& b) {
        const QPointF ma = mapToParent(a);
        const QPointF mb = mapToParent(b);
        return QRectF(ma, QSizeF(mb.x() - ma.x(), mb.y() - ma.y()));
    };
    // The lands meet in the middle of the outer rectangle and the body overlaps them; it is not
    // cut out. For a horizontal chip from (0, 0) to (90, 30), xMid is 45, land 1 covers x 0 to 45
    // and land 3 covers 45 to 90.
    const double xMid = (p0.x() + p1.x()) / 2;
    const double yMid = (p1.y() + p2.y()) / 2;
    if (NSection_Horizontal)
        rects << span(p0, QPointF(xMid, p2.y())) << span(m_points.at(4)->pos(), m_points.at(6)->pos())
              << span(QPointF(xMid, p0.y()), p2);
    else
        rects << span(p0, QPointF(p1.x(), yMid)) << span(m_points.at(4)->pos(), m_points.at(6)->pos())
              << span(QPointF(p0.x(), yMid), p2);
    return rects;
}

void ovb_MLCC::placeBodyAtThirds()
{
    if (m_points.size() < PointCount)
        return;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    const double W = width();
    const double H = height();
    // Qt needs this call before the handles move, or the scene would keep using the item's old
    // bounds. With W = 90, H = 30 and p0 at (0, 0), the body then runs from (30, 10) to (60, 20).
    prepareGeometryChange();
    m_points.at(4)->setPos(p0.x() + W / 3, p0.y() + H / 3);
    m_points.at(5)->setPos(p0.x() + 2 * W / 3, p0.y() + H / 3);
    m_points.at(6)->setPos(p0.x() + 2 * W / 3, p2.y() - H / 3);
    m_points.at(7)->setPos(p0.x() + W / 3, p2.y() - H / 3);
}

void ovb_MLCC::setHorizontal(bool horizontal)
{
    // Setting the same direction again must not throw away a body that was fitted or dragged by
    // hand.
    if (horizontal == NSection_Horizontal)
        return;
    NSection_Horizontal = horizontal;
    // The earlier verdict was reached with the lands split along the other axis, so it no longer
    // counts.
    evaluated = false;
    placeBodyAtThirds();
    update();
}

void ovb_MLCC::setBodyRect(const QRectF& rect)
{
    if (m_points.size() < PointCount)
        return;
    prepareGeometryChange();
    // The handles are stored in the robot's own coordinates, hence the mapping back from the image
    // for each corner.
    m_points.at(4)->setPos(mapFromParent(rect.topLeft()));
    m_points.at(5)->setPos(mapFromParent(rect.topRight()));
    m_points.at(6)->setPos(mapFromParent(rect.bottomRight()));
    m_points.at(7)->setPos(mapFromParent(rect.bottomLeft()));
    update();
}

void ovb_MLCC::geometryChanged()
{
    ovb_3Sections::geometryChanged();
    // The search runs only while the robot is being drawn. Once it is finished, a change of
    // geometry leaves the body where the user put it.
    if (isFinished() || m_points.size() < PointCount || !image())
        return;
    const QPointF p0 = mapToParent(m_points.at(0)->pos());
    const QPointF p2 = mapToParent(m_points.at(2)->pos());
    const double w = p2.x() - p0.x();
    const double h = p2.y() - p0.y();
    // Also turns away a rectangle dragged up or to the left, whose w or h is negative.
    if (w <= 5 || h <= 5)
        return;
    const cv::Mat& grey = image()->mat8();
    const cv::Rect drawn(static_cast<int>(p0.x()), static_cast<int>(p0.y()), static_cast<int>(w), static_cast<int>(h));
    // A rectangle reaching beyond the image is not searched: what lies outside has no pixels.
    if (grey.empty() || (drawn & cv::Rect(0, 0, grey.cols, grey.rows)) != drawn)
        return;
    // The sub-image shares its pixels with the grey image, and the corners found are relative to
    // the drawn rectangle, which is why p0 is added to them below.
    const ovMlccPlacement found = ovPlaceMlccBody(grey(drawn));
    if (!found.found)
    {
        // With no body found, the drawn outer rectangle stays and the body gets a neutral start
        // position to be dragged from.
        placeBodyAtThirds();
        update();
        return;
    }
    NSection_Horizontal = found.horizontal;
    NSection_IsRChip = found.resistorChip;
    auto at = [&p0, this](const cv::Point2d& v) { return mapFromParent(p0 + QPointF(v.x, v.y)); };
    prepareGeometryChange();
    const QPointF b4 = at(found.topLeft), b5 = at(found.topRight), b6 = at(found.bottomRight),
                  b7 = at(found.bottomLeft);
    m_points.at(4)->setPos(b4);
    m_points.at(5)->setPos(b5);
    m_points.at(6)->setPos(b6);
    m_points.at(7)->setPos(b7);
    // The outer rectangle is rebuilt around the body that was found, replacing the one the user
    // drew. These two values are the margins beside and above it.
    const double bw = found.halfWidth;
    const double bh = found.halfHeight;
    // A chip that is not a resistor gets 2 more on each side across its axis. For a horizontal one
    // with margins 20 and 10 and body corner (50, 40), tx is 0 and ty is 2, so handle 0 goes to
    // (30, 28).
    const double tx = found.resistorChip || found.horizontal ? 0.0 : 2.0;
    const double ty = !found.resistorChip && found.horizontal ? 2.0 : 0.0;
    m_points.at(0)->setPos(b4.x() - bw - tx, b4.y() - bh - ty);
    m_points.at(1)->setPos(b5.x() + bw + tx, b5.y() - bh - ty);
    m_points.at(2)->setPos(b6.x() + bw + tx, b6.y() + bh + ty);
    m_points.at(3)->setPos(b7.x() - bw - tx, b7.y() + bh + ty);
    update();
}

// --- inspection

bool ovb_MLCC::readParameters(ovMlccParameters& p, const QPointF& origin, QString& problem) const
{
    // The reader gathers problems while all values are read, and the outcome is asked for once at
    // the end. A geometry problem noted earlier is enough to reject the whole set.
    ovbParameterReader read(this);
    if (!m_geometryProblem.isEmpty())
        read.reject(m_geometryProblem);
    // Starting from defaults keeps values from an earlier use of p out. The three boxes stay at
    // their defaults when the handles are incomplete.
    p = ovMlccParameters();
    p.onTemplate = imageKind() == ovImage::KindTemplate;
    p.horizontal = NSection_Horizontal;
    p.resistorChip = NSection_IsRChip;
    p.id = id();
    const QList<QRectF> sections = sectionRects();
    if (sections.size() >= 3)
    {
        p.land1 = toCv(sections.at(0), origin);
        p.body = toCv(sections.at(1), origin);
        p.land3 = toCv(sections.at(2), origin);
    }
    p.smoothing = IsUseSmoothing;
    p.smoothingKernel = SmoothingKernel;
    p.smoothingSigma = SmoothingIteration;
    p.thresholdOffset = ThresholdOffset;

    // The robot's lists have one entry per section, 0 to 2, while the limits know only the two
    // lands. Land index 1 therefore reads section 2, and the body's entry is skipped. A list that
    // is too short yields 0 instead of an access past its end.
    auto limits = [this](ovMlccLandLimits& l, const QVector<int>& mins, const QVector<int>& maxs,
                         const QVector<int>& refs) {
        for (int i = 0; i < 2; ++i)
        {
            const int section = i == 0 ? 0 : 2;
            l.min[i] = mins.value(section);
            l.max[i] = maxs.value(section);
            l.reference[i] = refs.value(section);
        }
    };
    p.area.check = IsInspectSize;
    p.area.ratio = IsUseAreaRatio;
    limits(p.area, ParaLandAreaMin, ParaLandAreaMax, ParaLandArea);
    p.area.useBase = isUseAreaBase;
    p.area.base = AreaBase;
    p.volume.check = IsInspectVolume;
    p.volume.ratio = IsUseVolumeRatio;
    limits(p.volume, ParaLandVolumeMin, ParaLandVolumeMax, ParaLandVolume);
    p.volume.useBase = isUseVolumeBase;
    p.volume.base = VolumeBase;
    // Only the distance between the measured and the set level is passed on: 130 and 110 against a
    // setting of 120 both give 10.
    p.thresholdValue[0] = std::abs(measuredThresholdAt(0) - ParaThresholdValue.value(0));
    p.thresholdValue[1] = std::abs(measuredThresholdAt(2) - ParaThresholdValue.value(2));
    p.checkEdge = IsCheckEdge;
    p.edgeWeight = EdgeWeight;

    p.checkBoundary = read.flag("CheckBoundary");
    p.boundaryOffset = read.integer("BoundaryOffset");
    p.checkEndOverhang = read.flag("CheckEndOverhang");
    p.endOverhangOffset = read.integer("EndOverhangOffset");
    p.checkSideOverhang = read.flag("CheckSideOverhang");
    p.sideOverhangOffset = read.integer("SideOverhangOffset");
    p.checkLength = read.flag("CheckLength");
    p.useBaseLength = read.flag("UseBaseLength");
    p.baseLength = read.integer("BaseLength");
    p.lengthOffsetMax = read.integer("LengthOffsetMax");
    p.lengthOffsetMin = read.integer("LengthOffsetMin");
    p.templateBox = cv::Rect(read.integer("ChipBoundingRect_TempX"), read.integer("ChipBoundingRect_TempY"),
                             read.integer("ChipBoundingRect_TempW"), read.integer("ChipBoundingRect_TempH"));
    // These values are written by storeResults when the template is inspected. Until then the
    // width property is not set, and the box must not be used as a reference.
    p.hasTemplateBox = read.isSet("ChipBoundingRect_TempW") && p.templateBox.width > 0 && p.templateBox.height > 0;
    p.templateLength = read.integer("ChipsetLength_Temp");
    p.hasTemplateLength = p.templateLength > 0;

    p.checkMoro = read.flag("CheckMoro");
    p.checkManhattan = read.flag("CheckManhattan");
    // Whether the value was set is passed on beside the fallback of 5, so that the inspection can
    // report that it used the default and storeResults can write the 5 back.
    p.manhattanSensitivitySet = read.isSet("ManhattanSensitivity");
    p.manhattanSensitivity = read.integer("ManhattanSensitivity", 5);

    p.checkWrongPart = read.flag("CheckWrongPart");
    p.wrongPartSegRadius = read.integer("CheckWrongPartSegRadius");
    p.wrongPartMaxWidth = read.integer("CheckWrongPartMaxWidth");
    p.processingWrongPart = read.flag("Processing_CheckWrongPart");

    std::string outOfRange;
    // Ranges are looked at only when every value could be read, so a damaged value is reported as
    // such and not as one out of range.
    if (read.ok() && !ovCheckMlccParameters(p, outOfRange))
        read.reject(QString::fromStdString(outOfRange));
    problem = read.problem();
    return read.ok();
}

void ovb_MLCC::fail(const QString& reason)
{
    // The lines of the measurement stay in front of the reason, so the user still sees how far the
    // inspection got.
    reportText = m_inspectionReport + QStringLiteral("[inspection failed]\n - %1\n").arg(reason);
    failInspectionLogged(reason);
}

bool ovb_MLCC::inspect()
{
    return runInspectionJob();
}

bool ovb_MLCC::makeInspectionJob(ovbInspectionJob& job)
{
    // This empty job is what the caller gets on each early return below: nothing to compute, and a
    // finish that reports failure. The function itself returns true on every path.
    job = ovbInspectionJob{nullptr, [] { return false; }};
    ovImage* img = image();
    if (!img || m_points.size() < PointCount)
        return true;
    const cv::Mat& working = img->mat8();
    if (working.empty())
        return true;
    const QRectF roi = ovbInspection::instance()->robotRoiRect(this, false);
    if (roi.width() <= 0 || roi.height() <= 0)
        return true;
    // Cut to whole pixels, as paint does when it puts the boundary rectangle back: a region at x
    // 100.7 counts from 100 in both places.
    const QPointF origin(static_cast<int>(roi.x()), static_cast<int>(roi.y()));

    // Cleared before the parameters are read, so that a parameter error does not leave the defects
    // or report of an earlier run standing.
    m_defectFlags = 0;
    reportText.clear();
    m_inspectionReport.clear();
    setInspectionError(QString());

    struct Work
    {
        ovMlccParameters p;
        cv::Mat grey;
        ovMlccResult r;
        ovMlccStatus status = ovMlccStatus::Ok;
    };
    // Both steps hold the block, so it lives until the later one is released, even after this
    // function has returned.
    auto work = std::make_shared<Work>();
    QString problem;
    if (!readParameters(work->p, origin, problem))
    {
        fail(QStringLiteral("parameter error, %1").arg(problem));
        return true;
    }
    // A copy of its own: the image may change while a worker measures the region.
    work->grey = ovbEngineRoutines::roiImage(working, cv::Rect2d(roi.x(), roi.y(), roi.width(), roi.height()));
    setRoiImage(work->grey);

    // Captures only the shared block and not the robot, so the step can run on a worker while the
    // robot is in use. Whatever touches the robot belongs in finish.
    job.compute = [work] { work->status = ovInspectMlcc(work->grey, work->p, work->r); };
    job.finish = [this, work] {
        const ovMlccParameters& p = work->p;
        const ovMlccResult& r = work->r;
        for (const std::string& line : r.log)
            ovLog::log(QString::fromStdString(line), 0);
        if (work->status != ovMlccStatus::Ok)
        {
            // Nothing was measured: the robot must not keep an earlier GOOD.
            m_defectFlags = r.defects;
            fail(QString::fromStdString(r.message));
            return false;
        }
        // Must come before evaluate, which reads the members and properties written here. On the
        // template it also sets the references, so the robot is judged against its fresh values.
        storeResults(p, r);
        // Assigned, not added: the measuring step sets the base and evaluate then adds the bits of
        // the judgement.
        m_defectFlags = r.defects;
        m_inspectionReport = QString::fromStdString(r.report);
        if (p.onTemplate)
            ovbInspection::instance()->emitUpdateTemplate();
        if (!r.missingReferences.empty())
        {
            // Without a reference the limits have nothing to compare with, so the robot fails here
            // and evaluate is not reached.
            fail(QStringLiteral("no template reference for %1: inspect the template first")
                     .arg(listOf(r.missingReferences).join(QStringLiteral(", "))));
            return false;
        }
        evaluate();
        return isEvaluated() && isResultGood();
    };
    return true;
}

void ovb_MLCC::storeResults(const ovMlccParameters& p, const ovMlccResult& r)
{
    // Each group is written only when it was measured; otherwise its earlier properties remain. On
    // the template image the same numbers also become the references for later inspections.
    if (r.boundaryChecked)
    {
        setProperty("CheckBoundaryRectX", r.boundaryRect.x);
        setProperty("CheckBoundaryRectY", r.boundaryRect.y);
        setProperty("CheckBoundaryRectW", r.boundaryRect.width);
        setProperty("CheckBoundaryRectH", r.boundaryRect.height);
    }
    if (r.chipFound)
    {
        setProperty("ChipBoundingRectX", r.chipBox.x);
        setProperty("ChipBoundingRectY", r.chipBox.y);
        setProperty("ChipBoundingRectW", r.chipBox.width);
        setProperty("ChipBoundingRectH", r.chipBox.height);
        setProperty("ChipsetLength", r.length);
        if (p.onTemplate)
        {
            setProperty("ChipsetLength_Temp", r.length);
            // With UseBaseLength on, the base length is the user's own setting and the template
            // must not overwrite it.
            if (!p.useBaseLength)
                setProperty("BaseLength", r.length);
            setProperty("ChipBoundingRect_TempX", r.chipBox.x);
            setProperty("ChipBoundingRect_TempY", r.chipBox.y);
            setProperty("ChipBoundingRect_TempW", r.chipBox.width);
            setProperty("ChipBoundingRect_TempH", r.chipBox.height);
        }
    }
    if (r.overhangMeasured)
    {
        setProperty("EndOverhang", r.endOverhang);
        setProperty("SideOverhang", r.sideOverhang);
    }
    if (r.manhattanSensitivityDefaulted)
        setProperty("ManhattanSensitivity", 5);
    if (r.moroChecked)
    {
        setProperty("ConvexHullMaxDistance1", r.moroDepth[0]);
        setProperty("ConvexHullMaxDistance3", r.moroDepth[1]);
    }
    land1Present = r.present[0];
    land3Present = r.present[1];
    land1InnerValue = r.innerValue[0];
    land3InnerValue = r.innerValue[1];
    land1OuterValue = r.outerValue[0];
    land3OuterValue = r.outerValue[1];
    for (int i = 0; i < 2; ++i)
    {
        // The result arrays hold the two lands as 0 and 1, the robot's lists as sections 0 and 2.
        const int section = i == 0 ? 0 : 2;
        if (r.areaMeasured)
        {
            setMeasuredLandArea(r.area[i], section);
            if (p.onTemplate)
                setValueAt(ParaLandArea, r.area[i], section);
        }
        if (r.volumeMeasured)
        {
            setMeasuredLandVolume(r.volume[i], section);
            if (p.onTemplate)
                setValueAt(ParaLandVolume, r.volume[i], section);
        }
    }
    // Has to follow the loop, which has just stored both references. The base is their mean with
    // the fraction dropped: 1201 and 1300 give 1250.
    if (p.onTemplate && r.areaMeasured && isUseAreaBase)
        AreaBase = static_cast<int>((ParaLandArea.value(2) + ParaLandArea.value(0)) * 0.5);
    if (p.onTemplate && r.volumeMeasured && isUseVolumeBase)
        VolumeBase = static_cast<int>((ParaLandVolume.value(2) + ParaLandVolume.value(0)) * 0.5);
    // The clone has pixels of its own, so the image kept by the robot does not depend on the job's
    // block.
    setInspectionImage(r.resultImage.clone());
}

void ovb_MLCC::evaluate()
{
    ovMlccParameters p;
    QString problem;
    // With a zero origin the boxes come out in image coordinates. The judgement's measured values
    // are filled in below from what storeResults kept.
    readParameters(p, QPointF(), problem);
    ovMlccMeasurements m;
    m.present[0] = land1Present;
    m.present[1] = land3Present;
    m.innerValue[0] = land1InnerValue;
    m.innerValue[1] = land3InnerValue;
    m.outerValue[0] = land1OuterValue;
    m.outerValue[1] = land3OuterValue;
    m.area[0] = measuredLandAreaValue(0);
    m.area[1] = measuredLandAreaValue(2);
    m.volume[0] = measuredLandVolumeValue(0);
    m.volume[1] = measuredLandVolumeValue(2);
    ovbParameterReader read(this);
    m.moroDepth[0] = static_cast<float>(read.real("ConvexHullMaxDistance1"));
    m.moroDepth[1] = static_cast<float>(read.real("ConvexHullMaxDistance3"));
    const ovMlccJudgement j = ovJudgeMlcc(p, m);
    // Added to the existing bits, because defects found while measuring must survive a judgement
    // that does not set them again.
    m_defectFlags |= j.defects;
    // Moro is judged only from this evaluation's depths.
    if (p.checkMoro && !(j.defects & DefectMoro))
        m_defectFlags &= ~DefectMoro;
    reportText = m_inspectionReport + QString::fromStdString(j.report);
    if (!j.missingReferences.empty())
    {
        // fail builds the text anew from m_inspectionReport, so the judgement lines added just
        // above give way to the reason.
        fail(QStringLiteral("no template reference for %1: inspect the template first")
                 .arg(listOf(j.missingReferences).join(QStringLiteral(", "))));
        return;
    }
    // Comes last, when the defect bits and the report are complete.
    ovb_3Sections::evaluate();
}

// --- drawing and dragging

void ovb_MLCC::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() < PointCount)
        return;
    const QPen halfPen = [this]() {
        QPen pen(Qt::DotLine);
        pen.setWidthF(penWidth() / 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }();
    if (property("CheckBoundary").toBool() && !NSection_IsRChip)
    {
        const int w = property("CheckBoundaryRectW").toInt();
        const int h = property("CheckBoundaryRectH").toInt();
        // Until a boundary check has stored a rectangle both sizes read as 0, and nothing is
        // drawn.
        if (w >= 1 && h >= 1 && image())
        {
            const QRectF roi = ovbInspection::instance()->robotRoiRect(this, false);
            const QPointF corner(static_cast<int>(roi.x()) + property("CheckBoundaryRectX").toInt(),
                                 static_cast<int>(roi.y()) + property("CheckBoundaryRectY").toInt());
            QPen pen = halfPen;
            pen.setColor(borderColor());
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(mapFromParent(corner), QSizeF(w, h)));
        }
    }
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    applyPenAndBrush(painter);
    painter->drawRect(QRectF(p0, p2));
    QPen cyan = halfPen;
    cyan.setColor(Qt::cyan);
    painter->setPen(cyan);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(m_points.at(4)->pos(), m_points.at(6)->pos()));
    // The same middle that sectionRects uses, so the line shows where land 1 ends and land 3
    // begins.
    if (NSection_Horizontal)
    {
        const double x = (p0.x() + p1.x()) / 2;
        painter->drawLine(QPointF(x, p0.y()), QPointF(x, p2.y()));
    }
    else
    {
        const double y = (p1.y() + p2.y()) / 2;
        painter->drawLine(QPointF(p0.x(), y), QPointF(p2.x(), y));
    }
    ovbRobot::paint(painter, option, widget);
}

void ovb_MLCC::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_points.isEmpty())
        return;
    // Handle 2 is opposite handle 0, so dragging it spans the new rectangle.
    if (!isFinished())
        setPickedIndex(2);
    if (event->buttons() != Qt::LeftButton)
        return;
    // The base moves the picked handle first; the neighbours are then aligned to its new position.
    ovMTBase::mouseMoveEvent(event);
    const int h = pickedIndex();
    if (h < 0 || h >= PointCount || m_points.size() < PointCount)
        return;
    // The two neighbours of the moved corner keep its rectangle axis-aligned.
    static const int neighbours[8][2] = {{1, 3}, {0, 2}, {1, 3}, {0, 2}, {5, 7}, {4, 6}, {5, 7}, {4, 6}};
    const QPointF c = m_points.at(h)->pos();
    prepareGeometryChange();
    // If handle 0 moves to (5, 8), handle 1 takes y 8 and handle 3 takes x 5. Body handles 4 to 7
    // follow the same pattern through h % 4, and neither rectangle moves the other.
    for (int n : neighbours[h])
    {
        // The neighbour on the same row takes the y, the one in the same column the x.
        const bool sameRow = (h % 4 < 2) == (n % 4 < 2);
        const QPointF q = m_points.at(n)->pos();
        m_points.at(n)->setPos(sameRow ? QPointF(q.x(), c.y()) : QPointF(c.x(), q.y()));
    }
    update();
}

void ovb_MLCC::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Must run before the base handler, which ends the drawing: geometryChanged searches for the
    // body only while the robot is unfinished.
    if (!isFinished())
        geometryChanged();
    ovbRobot::mouseReleaseEvent(event);
}
