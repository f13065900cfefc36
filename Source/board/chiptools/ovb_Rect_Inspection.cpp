// The rectangle robot's inspection: its parameters read and checked once, the land judged by
// ovInspectLand on the robot's region, and the outcome written back as defect flags, measured
// values, template references, result properties and the report text.

#include "board/chiptools/ovb_Rect.h"

#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "board/engine/ovbInspection.h"
#include "image/ovImage.h"

#include <cmath>
#include <memory>

// Turns the robot's settings into one parameter set, has the land measured from a private copy of
// the grey pixels, and writes the outcome back to the robot. makeInspectionJob prepares everything
// that needs the robot, its compute step works only on shared data and so can run on a worker, and
// its finish step stores results, flags and report. What finish stores on a template is read again
// as reference by later inspections. Defect bits pass from the land result to the robot without
// translation, so both sets must agree bit for bit, which is checked here at compile time.
static_assert(ovLandDefect::Missing == DefectMissing && ovLandDefect::Tilt == DefectTilt &&
                  ovLandDefect::Short == DefectShort && ovLandDefect::LessLead == DefectLessLead &&
                  ovLandDefect::OverLead == DefectOverLead && ovLandDefect::CountError == DefectCountError &&
                  ovLandDefect::RoundnessError == DefectRoundnessError &&
                  ovLandDefect::SideOverhang == DefectSideOverhang && ovLandDefect::EndOverhang == DefectEndOverhang &&
                  ovLandDefect::Length == DefectLength && ovLandDefect::Boundary == DefectBoundary &&
                  ovLandDefect::WrongChip == DefectWrongChip,
              "the land checks set the robots' defect bits");

namespace {
// A real number as the report writes it (general format).
QString real(double value)
{
    // Six significant digits: 1234.5 stays "1234.5", while 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString listOf(const std::vector<std::string>& items)
{
    QStringList parts;
    for (const std::string& item : items)
        parts << QString::fromStdString(item);
    return parts.join(QStringLiteral(", "));
}
} // namespace

// Gathers the settings through one reader, which remembers whether any of them was refused, so the
// outcome is asked for once at the end. Several values are read only while their check is on, so
// that damage in an unused setting does not stop the robot.
bool ovb_Rect::readParameters(ovLandParameters& p, const QPointF& roiTopLeft, QString& problem) const
{
    ovbParameterReader read(this);
    if (!m_geometryProblem.isEmpty())
        read.reject(m_geometryProblem);

    // Starts from the defaults, since the branches below leave the fields of switched-off checks
    // untouched.
    p = ovLandParameters();
    p.onTemplate = imageKind() == ovImage::KindTemplate;

    p.smoothing = IsUseSmoothing;
    p.smoothingSize = SmoothingIteration;
    p.removeBackground = read.flag("RemoveBackground");
    if (p.removeBackground)
        p.backgroundRadius = read.integer("RemoveBackgroundTH");
    p.autoThreshold = IsUseAutoThresholding;
    p.autoThresholdSigma = AutoThresholdingSigma;
    // Fixed limits matter only without automatic thresholding; otherwise they are not even read.
    if (!p.autoThreshold)
    {
        p.thresholdFrom = read.integer("ThresholdFrom");
        p.thresholdTo = read.integer("ThresholdTo");
    }
    p.morphology = read.integer("Morph");
    p.morphologyIterations = read.integer("MorphSize");

    p.checkArea = IsInspectSize;
    p.areaRatio = IsUseAreaRatio;
    p.areaMin = ParaLandAreaMin.value(0);
    p.areaMax = ParaLandAreaMax.value(0);
    p.templateArea = ParaLandArea.value(0);
    p.useBaseArea = read.flag("UseBaseArea");
    if (p.checkArea && p.useBaseArea)
        p.baseArea = read.integer("BaseArea");

    p.checkVolume = IsInspectVolume;
    p.volumeRatio = IsUseVolumeRatio;
    p.volumeMin = ParaLandVolumeMin.value(0);
    p.volumeMax = ParaLandVolumeMax.value(0);
    p.templateVolume = ParaLandVolume.value(0);
    p.useBaseVolume = read.flag("UseBaseVolume");
    // Learnt as a real number: read as one, so that a stored "1234.5" does not read as 0.
    if (p.checkVolume && p.useBaseVolume)
        p.baseVolume = read.real("BaseVolume");

    p.checkCount = IsInspectCount;
    p.expectedCount = LandCount.value(0);
    p.countMinSize = LandCountMinSize;
    p.countAsShort = read.integer("CountErrorLabeling") != 0;

    p.checkBoundary = read.flag("CheckBoundary");
    p.boundaryOffset = read.integer("BoundaryOffset");

    p.checkEndOverhang = read.flag("CheckEndOverhang");
    p.endOverhangLimit = read.integer("EndOverhangOffset");
    p.checkSideOverhang = read.flag("CheckSideOverhang");
    p.sideOverhangLimit = read.integer("SideOverhangOffset");
    // On a template the box is about to be learnt, so an older one is not read as a reference.
    if (!p.onTemplate)
    {
        const bool boxSet = read.isSet("ChipBoundingRect_TempX") && read.isSet("ChipBoundingRect_TempY") &&
                            read.isSet("ChipBoundingRect_TempW") && read.isSet("ChipBoundingRect_TempH");
        p.templateBox = cv::Rect(read.integer("ChipBoundingRect_TempX"), read.integer("ChipBoundingRect_TempY"),
                                 read.integer("ChipBoundingRect_TempW"), read.integer("ChipBoundingRect_TempH"));
        // All four values must be present and the box must have an extent. A stored width of 0
        // therefore counts as no reference, and the report asks for the template to be inspected.
        p.hasTemplateBox = boxSet && p.templateBox.width > 0 && p.templateBox.height > 0;
        p.templateHorizontal = read.flag("IsHorizontal");
    }

    p.checkLength = read.flag("CheckLength");
    p.useBaseLength = read.flag("UseBaseLength");
    if (p.checkLength)
    {
        p.lengthOffsetMin = read.integer("LengthOffsetMin");
        p.lengthOffsetMax = read.integer("LengthOffsetMax");
        if (p.useBaseLength)
            p.baseLength = read.integer("BaseLength");
        p.templateLength = read.integer("ChipsetLength_Temp");
        // A length of 0 or less stands for "not learnt", because an absent property and a stored 0
        // are treated alike here.
        p.hasTemplateLength = p.templateLength > 0;
    }

    p.checkAngle = read.flag("CheckAngle");
    p.useBaseAngle = read.flag("UseBaseAngle");
    if (p.checkAngle)
    {
        p.angleOffset = read.integer("AngleOffset");
        if (p.useBaseAngle)
            p.baseAngle = read.integer("BaseAngle");
        // Unlike the length, 0 is a valid angle, so the presence of the property decides whether
        // there is a reference, not its value.
        p.hasTemplateAngle = read.isSet("AngleInTemplate");
        p.templateAngle = read.integer("AngleInTemplate");
        for (int i = 0; i < 4 && i < m_points.size(); ++i)
        {
            // From item coordinates through the parent's to the region's: a corner at (130, 70) in
            // the parent with the region starting at (110, 50) becomes (20, 20). storeResults
            // takes the opposite way for the direction lines.
            const QPointF c = mapToParent(m_points.at(i)->pos()) - roiTopLeft;
            p.robotCorners.emplace_back(c.x(), c.y());
        }
    }

    p.checkRoundness = IsInspectRoundness;
    p.minRoundness = LandRoundness;
    p.checkWrongPart = read.flag("CheckWrongPart");
    if (p.checkWrongPart)
        p.wrongPartMargin = read.integer("WrongPartValue");

    std::string outOfRange;
    // The ranges are checked only when every value could be read, so the first reading problem is
    // not followed by complaints about values that were never filled in.
    if (read.ok() && !ovCheckLandParameters(p, outOfRange))
        read.reject(QString::fromStdString(outOfRange));
    problem = read.problem();
    return read.ok();
}

// Replaces the report, putting the reason after whatever text the caller passes in. Callers that
// want defect flags kept from the measurement set them before calling.
void ovb_Rect::fail(const QString& reason, const QString& report)
{
    reportText = report + QStringLiteral("[inspection failed]\n - %1\n").arg(reason);
    failInspectionLogged(reason);
}

// Leaves the running to the base class, so that the steps of an inspection are written once, in
// makeInspectionJob.
bool ovb_Rect::inspect()
{
    return runInspectionJob();
}

// Prepares the inspection and returns true in every case; whether it succeeded is told by the
// job's finish step. The results of the previous run are cleared first, so an early return cannot
// leave an old verdict or old direction lines standing.
bool ovb_Rect::makeInspectionJob(ovbInspectionJob& job)
{
    reportText.clear();
    m_defectFlags = 0;
    angleLines.clear();
    setInspectionError(QString());
    const auto ended = [] { return false; };
    // The job for all early returns: nothing to compute, and a finish that reports failure. It is
    // replaced only once the pixels have been copied.
    job = ovbInspectionJob{nullptr, ended};

    // Without an image or four corners the job ends as failed with an empty report, since no
    // reason is recorded here.
    ovImage* img = image();
    if (!img || m_points.size() < 4)
        return true;
    // Corners that could not be read give a region nobody drew.
    if (!m_geometryProblem.isEmpty())
    {
        fail(QStringLiteral("parameter error, %1").arg(m_geometryProblem));
        return true;
    }
    const QRectF roi = ovbInspection::instance()->robotRoiRect(this, NoUseExtraBoundary);
    // Cut to whole pixels, as the measured boxes count from a pixel: a region starting at 12.7
    // gives 12. The same origin serves the corners going in and the direction lines coming out.
    const QPointF origin(static_cast<int>(roi.x()), static_cast<int>(roi.y()));
    struct Work
    {
        ovLandParameters p;
        cv::Mat grey;
        ovLandResult r;
        // A buffer of an earlier judgement for the segmented pixels, when one of this size is spare.
        cv::Mat spare;
        ovLandStatus status = ovLandStatus::Ok;
        QString report;
    };
    // Shared by both steps, so the data outlives this function and lasts until the last of them is
    // released.
    auto work = std::make_shared<Work>();
    QString problem;
    if (!readParameters(work->p, origin, problem))
    {
        fail(QStringLiteral("parameter error, %1").arg(problem));
        return true;
    }
    if (roi.width() <= 0 || roi.height() <= 0)
    {
        fail(QStringLiteral("the region lies outside the image or is under 10 pixels"));
        return true;
    }
    // A copy of its own: the image may change while a worker measures the region. The copy of
    // the last judgement is let go first, so that, when nothing else holds it, it takes the new
    // pixels, or waits among the spares for a box of its size (a drag that sizes the robot and
    // back).
    const cv::Rect2d box(roi.x(), roi.y(), roi.width(), roi.height());
    // The fraction is dropped, so a region 80.9 wide needs a buffer of 80 columns.
    const cv::Size size(static_cast<int>(box.width), static_cast<int>(box.height));
    cv::Mat previous = roiImage();
    // The robot's own reference must go before the test below, or the buffer would still count as
    // held by someone else.
    setRoiImage(cv::Mat());
    const bool fits = ovbEngineRoutines::isOwnBuffer(previous, size, CV_8UC1);
    // When the old buffer fits it is moved into reuse and previous becomes empty; otherwise
    // previous keeps the old pixels and reuse is a spare. The branches on fits further down depend
    // on this.
    cv::Mat reuse = fits ? std::move(previous) : ovbEngineRoutines::takeSpare(size, CV_8UC1);
    work->grey = ovbEngineRoutines::roiImage(img->mat8(), box, reuse);
    if (work->grey.empty())
    {
        // Nothing was written: the robot keeps the copy it had.
        setRoiImage(fits ? reuse : previous);
        if (!fits)
            ovbEngineRoutines::keepSpare(std::move(reuse));
        fail(QStringLiteral("the image has no grey pixels for the region"));
        return true;
    }
    reuse.release();
    // The old copy had another size or another holder, so it is offered to the spares instead of
    // being used now.
    if (!fits)
        ovbEngineRoutines::keepSpare(std::move(previous));
    setRoiImage(work->grey);
    work->spare = ovbEngineRoutines::takeSpare(size, CV_8UC1);

    // The report is written with the work: it reads only the parameters and the result.
    job.compute = [work] {
        work->status = ovInspectLand(work->grey, work->p, work->r, &work->spare);
        if (work->status == ovLandStatus::Ok)
            work->report = reportOf(work->p, work->r);
    };
    // Uses the robot again, so the robot must still exist when this step runs, and compute must
    // have ended before it. The order inside matters: images first, then stored values and flags,
    // and the verdict last.
    job.finish = [this, work, origin] {
        const ovLandParameters& p = work->p;
        const ovLandResult& r = work->r;
        // Done before the status is looked at, so that a failed measurement still shows what was
        // segmented, if anything was.
        if (!r.segmented.empty())
        {
            // The segmentation shown until now, held by nobody else, is kept for the next one.
            cv::Mat shown = inspectionImage();
            setInspectionImage(r.segmented);
            ovbEngineRoutines::keepSpare(std::move(shown));
        }
        ovbEngineRoutines::keepSpare(std::move(work->spare));
        if (work->status != ovLandStatus::Ok)
        {
            m_defectFlags = r.defects; // Missing when no land was found
            fail(QString::fromStdString(r.message));
            return false;
        }

        // Values are stored even if a reference turns out to be missing below; the measurement is
        // valid then, only the comparison is not.
        storeResults(p, r, origin);
        m_defectFlags = r.defects;
        if (p.onTemplate)
            ovbInspection::instance()->emitUpdateTemplate();
        // The checks that could be made keep their lines: the finished report is passed on and the
        // reason is added after it.
        if (!r.missingReferences.empty())
        {
            fail(QStringLiteral("no template reference for %1: inspect the template first")
                     .arg(listOf(r.missingReferences)),
                 work->report);
            return false;
        }
        reportText = work->report;
        // Comes last, when the measured values, flags and report of this run are all in place.
        evaluate();
        return true;
    };
    return true;
}

// Writes back only what was really checked, so the values of a switched-off check stay as they
// were. On a template the measurements also become the references. A base value follows the
// template only while it is not in use: with UseBaseArea off, an area of 1200 is stored as
// BaseArea too, while with it on the base value set earlier stays.
void ovb_Rect::storeResults(const ovLandParameters& p, const ovLandResult& r, const QPointF& roiTopLeft)
{
    const bool onTemplate = p.onTemplate;
    if (r.areaCheck.checked)
    {
        setMeasuredLandArea(r.area, 0);
        if (onTemplate)
        {
            setLandArea(r.area, 0);
            if (!p.useBaseArea)
                setProperty("BaseArea", r.area);
        }
    }
    if (r.volumeCheck.checked)
    {
        // Two forms of the volume are kept: volumeValue for the measured and template values, and
        // the real number for BaseVolume, which readParameters reads back as a real.
        setMeasuredLandVolume(r.volumeValue, 0);
        if (onTemplate)
        {
            setValueAt(ParaLandVolume, r.volumeValue, 0);
            if (!p.useBaseVolume)
                setProperty("BaseVolume", r.volume);
        }
    }
    if (r.countChecked)
        setMeasuredLandCount(r.count, 0);
    // The box is in region coordinates; paint shifts it to the region's place before drawing.
    if (r.boundaryChecked)
    {
        setProperty("CheckBoundaryRectX", r.boundaryBox.x);
        setProperty("CheckBoundaryRectY", r.boundaryBox.y);
        setProperty("CheckBoundaryRectW", r.boundaryBox.width);
        setProperty("CheckBoundaryRectH", r.boundaryBox.height);
    }

    // Stored whichever checks are on, so a template learns its land box even if the overhang
    // checks are switched on later.
    const cv::Rect& box = r.landBox;
    setProperty("ChipBoundingRectX", box.x);
    setProperty("ChipBoundingRectY", box.y);
    setProperty("ChipBoundingRectW", box.width);
    setProperty("ChipBoundingRectH", box.height);
    if (onTemplate)
    {
        setProperty("ChipBoundingRect_TempX", box.x);
        setProperty("ChipBoundingRect_TempY", box.y);
        setProperty("ChipBoundingRect_TempW", box.width);
        setProperty("ChipBoundingRect_TempH", box.height);
        // Strictly wider than high: 40 x 20 is horizontal, while 20 x 40 and a square are not.
        setProperty("IsHorizontal", box.width > box.height);
    }
    else if (r.overhangMeasured)
    {
        setProperty("EndOverhang", r.endOverhang);
        setProperty("SideOverhang", r.sideOverhang);
    }

    if (r.lengthCheck.checked)
    {
        setProperty("ChipsetLength", r.length);
        if (onTemplate)
        {
            setProperty("ChipsetLength_Temp", r.length);
            if (!p.useBaseLength)
                setProperty("BaseLength", r.length);
        }
    }

    if (r.angleChecked)
    {
        // A land without a measured direction leaves no angle behind for a later comparison.
        setProperty("AngleInImage", r.angleFound ? QVariant(r.angle) : QVariant());
        if (onTemplate)
        {
            setProperty("AngleInTemplate", r.angleFound ? QVariant(r.angle) : QVariant());
            // Without a direction there is no angle to learn, so the base angle keeps its value.
            if (r.angleFound && !p.useBaseAngle)
                setProperty("BaseAngle", r.angle);
        }
        for (const auto& line : r.angleLines)
        {
            const QPointF a = mapFromParent(roiTopLeft + QPointF(line.first.x, line.first.y));
            const QPointF b = mapFromParent(roiTopLeft + QPointF(line.second.x, line.second.y));
            // Appending relies on makeInspectionJob having emptied the list; otherwise lines of
            // earlier runs would pile up.
            angleLines.append(QLineF(a, b));
        }
    }
    if (r.roundnessChecked)
        measuredRoundness = r.roundness;
}

// Builds the text section by section, in a fixed order, for the checks that were carried out. It
// is static and takes all it needs as arguments, because compute calls it away from the robot. On
// a template the comparison lines are left out, as there is nothing to compare with yet.
QString ovb_Rect::reportOf(const ovLandParameters& p, const ovLandResult& r)
{
    QString text;
    const bool onTemplate = p.onTemplate;
    // Keeps its %1 open; each use fills in the name of the missing reference.
    const QString notLearnt = QStringLiteral(" - no template %1 to compare with: inspect the template first\n");

    if (r.areaCheck.checked)
    {
        const ovLandComparison& c = r.areaCheck;
        text += QStringLiteral("[check land area]\n");
        if (!onTemplate)
        {
            // A missing reference is tested first, since c.reference holds nothing worth printing
            // then.
            if (c.referenceMissing)
                text += notLearnt.arg(QStringLiteral("area"));
            else if (c.referenceFromBase)
                text += QStringLiteral(" - compare to base area = %1\n").arg(real(c.reference));
            else
                text += QStringLiteral(" - compare to template area = %1\n").arg(real(c.reference));
            if (p.areaRatio)
            {
                // A percent sign without a digit after it is plain text to arg(), so limits of 70
                // and 130 give "(70%, 130%)".
                text += QStringLiteral(" - defined area ratio (%1%, %2%)\n").arg(p.areaMin).arg(p.areaMax);
                if (c.judged)
                    text += QStringLiteral(" - current area value = %1, ratio = %2%\n").arg(r.area).arg(real(c.ratio));
                else
                    text += QStringLiteral(" - current area value = %1\n").arg(r.area);
            }
            else
            {
                text += QStringLiteral(" - defined area value (%1, %2)\n").arg(p.areaMin).arg(p.areaMax);
                text += QStringLiteral(" - current area value = %1\n").arg(r.area);
            }
        }
    }

    if (r.volumeCheck.checked)
    {
        const ovLandComparison& c = r.volumeCheck;
        text += QStringLiteral("[check land volume]\n");
        if (!onTemplate)
        {
            // Follows the area section, but with the limits and reference of the volume.
            if (c.referenceMissing)
                text += notLearnt.arg(QStringLiteral("volume"));
            else if (c.referenceFromBase)
                text += QStringLiteral(" - compare to base volume = %1\n").arg(real(c.reference));
            else
                text += QStringLiteral(" - compare template volume = %1\n").arg(real(c.reference));
            if (p.volumeRatio)
            {
                text += QStringLiteral(" - defined volume ratio (%1%, %2%)\n").arg(p.volumeMin).arg(p.volumeMax);
                // The ratio is printed only if a comparison took place; without a reference the
                // measured value stands alone.
                if (c.judged)
                    text += QStringLiteral(" - current volume value = %1, ratio = %2%\n")
                                .arg(r.volumeValue)
                                .arg(real(c.ratio));
                else
                    text += QStringLiteral(" - current volume value = %1\n").arg(r.volumeValue);
            }
            else
            {
                text += QStringLiteral(" - defined volume value (%1, %2)\n").arg(p.volumeMin).arg(p.volumeMax);
                text += QStringLiteral(" - current volume value = %1\n").arg(r.volumeValue);
            }
        }
    }

    if (!onTemplate && (p.checkEndOverhang || p.checkSideOverhang))
    {
        if (p.checkEndOverhang)
        {
            text += QStringLiteral("[check end overhang] \n");
            text += QStringLiteral("  - defined end overhang = %1\n").arg(p.endOverhangLimit);
            if (r.overhangMeasured)
                text += QStringLiteral("  - current end overhang = %1\n").arg(r.endOverhang);
        }
        if (p.checkSideOverhang)
        {
            text += QStringLiteral("[check side overhang]\n");
            text += QStringLiteral("  - defined side overhang = %1\n").arg(p.sideOverhangLimit);
            if (r.overhangMeasured)
                text += QStringLiteral("  - current side overhang = %1\n").arg(r.sideOverhang);
        }
        // Both overhangs are measured against the template's land box, so the two boxes, or the
        // note that one is missing, are printed once for both checks.
        if (r.overhangMeasured)
        {
            const cv::Rect& t = p.templateBox;
            const cv::Rect& b = r.landBox;
            text += QStringLiteral(" - defined bounding rect = (%1,%2,%3,%4)\n")
                        .arg(t.x)
                        .arg(t.y)
                        .arg(t.width)
                        .arg(t.height);
            text += QStringLiteral(" - current bounding rect = (%1,%2,%3,%4)\n")
                        .arg(b.x)
                        .arg(b.y)
                        .arg(b.width)
                        .arg(b.height);
        }
        else
        {
            text += notLearnt.arg(QStringLiteral("land box"));
        }
    }

    if (r.lengthCheck.checked)
    {
        const ovLandComparison& c = r.lengthCheck;
        text += QStringLiteral("[check length] \n");
        if (!onTemplate)
        {
            if (c.referenceMissing)
                text += notLearnt.arg(QStringLiteral("length"));
            else if (c.referenceFromBase)
                text += QStringLiteral(" - defined base length = %1\n").arg(c.reference);
            else
                text += QStringLiteral(" - defined template length = %1\n").arg(c.reference);
            // The measured length is printed even without a reference, so the operator sees what
            // was found.
            text += QStringLiteral(" - current length = %1\n").arg(r.length);
            text +=
                QStringLiteral(" - defined length offset = %1 ~ %2\n").arg(p.lengthOffsetMin).arg(p.lengthOffsetMax);
        }
    }

    if (r.angleChecked)
    {
        const ovLandComparison& c = r.angleCheck;
        text += QStringLiteral("[check angle]\n");
        // Tells apart a land with no clear direction and the lack of a land to measure, since both
        // leave the angle unset.
        if (r.angleFound)
            text += QStringLiteral("angle in image    = %1\n").arg(r.angle);
        else if (r.angleDirectionless)
            text += QStringLiteral("angle in image    = none (the land is about as long as wide)\n");
        else
            text += QStringLiteral("angle in image    = not measured (no land to take a direction from)\n");
        if (r.angleFound)
        {
            // The base angle takes precedence, even on a template. A template without one shows
            // the angle just measured, as that is the value storeResults makes its reference.
            if (p.useBaseAngle)
                text += QStringLiteral(" - defined base angle  = %1\n").arg(p.baseAngle);
            else if (onTemplate)
                text += QStringLiteral(" - defined template angle  = %1\n").arg(r.angle);
            else if (c.referenceMissing)
                text += notLearnt.arg(QStringLiteral("angle"));
            else
                text += QStringLiteral(" - defined template angle  = %1\n").arg(p.templateAngle);
            if (c.judged)
            {
                text += QStringLiteral(" - defined angle offset = %1\n").arg(p.angleOffset);
                // Shown without sign: reference 90 and measured 84 give 6, the same as 84 and 90.
                text += QStringLiteral(" - current angle offset = %1\n").arg(std::abs(c.reference - r.angle));
            }
        }
    }

    if (r.roundnessChecked)
    {
        text += QStringLiteral("[check land roundness]\n");
        text += QStringLiteral(" - current roundness : %1\n").arg(real(r.roundness));
        text += QStringLiteral(" - defined minimum roundness : %1\n").arg(real(p.minRoundness));
    }
    return text;
}
