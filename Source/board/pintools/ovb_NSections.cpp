/*
 * Finds the dark sections of a component on a template and measures them on an image, handing the
 * region, switches and limits to the imaging functions and keeping the outcome in the lead list of
 * the QFP base class. Segmentation runs at once and replaces that list. Inspection is split in
 * two: a compute step that works on a snapshot of the parameters and leads, and a finish step that
 * writes the measurements back if the list still fits them. The direction and the threshold range
 * are stored in the template file beside the base class's attributes.
 */
#include "board/pintools/ovb_NSections.h"

#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovPin_old.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

#include <QDomNamedNodeMap>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

namespace {
const ovRobotRegistrar<ovb_NSections> g_registrar(RobotNSections, true);
} // namespace

ovb_NSections::ovb_NSections() : ovb_QFP()
{
    setTypeId(RobotNSections);
    setTypeName(QStringLiteral("KardoNSection"));
}

ovb_NSections::ovb_NSections(const ovb_NSections& other)
    : ovb_QFP(other), IsHorizontal(other.IsHorizontal), sauvolaRange(other.sauvolaRange)
{}

ovb_NSections::~ovb_NSections() = default;

// Does nothing for fixed leads, without an image or away from a template. Past that test the old
// sections are cleared first, so a failed segmentation leaves the robot with none.
void ovb_NSections::segment()
{
    if (leadsFixed || !image() || imageKind() != ovImage::KindTemplate)
        return;
    clearLeads();
    ovNSectionSegmentParameters p;
    const QRectF r = pointsRectInParent();
    p.region = cv::Rect2d(r.x(), r.y(), r.width(), r.height());
    p.smoothing = IsUseSmoothing;
    p.smoothingSize = SmoothingIteration;
    p.sauvolaRange = sauvolaRange;
    ovNSectionSegmentResult result;
    const ovLeadStatus status = ovSegmentNSections(image()->mat8(), p, result);
    if (status != ovLeadStatus::Ok)
    {
        ovLog::log(QStringLiteral("%1 [%2]: no sections found, %3")
                       .arg(typeName())
                       .arg(id())
                       .arg(QString::fromUtf8(ovLeadStatusText(status))),
                   status == ovLeadStatus::BadParameter ? 2 : 0);
        return;
    }
    // A wrong number of sections flags the robot, but the sections found are still added below.
    if (result.countError)
    {
        addDefectFlags(DefectCountError);
        evaluate();
    }
    IsHorizontal = result.horizontal;
    for (const ovLead& lead : result.leads)
        addLead(lead);
    update();
}

bool ovb_NSections::inspect()
{
    return runInspectionJob();
}

// Answers true on both paths. Without an image the job keeps its preset form, with no compute step
// and a finish step that answers false.
bool ovb_NSections::makeInspectionJob(ovbInspectionJob& job)
{
    job = ovbInspectionJob{nullptr, [] { return false; }};
    ovImage* img = image();
    if (!img)
        return true;
    m_defectFlags = 0;
    reportText.clear();
    setInspectionError(QString());

    struct Work
    {
        ovNSectionInspectParameters p;
        cv::Mat image8;
        ovNSectionInspectResult result;
        ovLeadStatus status = ovLeadStatus::Ok;
    };
    // Both steps hold this block, so it lives until the last of them is gone. The compute step
    // captures nothing else and so does not touch the robot while it may be edited.
    auto work = std::make_shared<Work>();
    ovNSectionInspectParameters& p = work->p;
    const QRectF r = pointsRectInParent();
    p.region = cv::Rect2d(r.x(), r.y(), r.width(), r.height());
    p.smoothing = IsUseSmoothing;
    p.smoothingSize = SmoothingIteration;
    p.sauvolaRange = sauvolaRange;
    p.horizontal = IsHorizontal;
    p.onTemplate = imageKind() == ovImage::KindTemplate;
    p.checkSize = IsInspectSize;
    p.checkVolume = IsInspectVolume;
    // Bridges are looked for on an inspected image only, whatever the switch says on a template.
    p.checkShort = IsInspectShort && imageKind() == ovImage::KindImage;
    p.areaRatio = IsUseAreaRatio;
    p.volumeRatio = IsUseVolumeRatio;
    p.areaMin = ParaLandAreaMin.value(0);
    p.areaMax = ParaLandAreaMax.value(0);
    p.volumeMin = ParaLandVolumeMin.value(0);
    p.volumeMax = ParaLandVolumeMax.value(0);
    // This copy is what gets measured; its size is later compared with the current list to notice
    // an edit.
    p.leads = leadsForImaging();
    // The image's pixels are shared, never written: a new picture replaces the matrix.
    work->image8 = img->mat8();

    job.compute = [work] { work->status = ovInspectNSections(work->image8, work->p, work->result); };
    // The finish step captures the robot itself, which therefore has to outlive the job.
    job.finish = [this, work] { return writeSections(work->p, work->status, work->result); };
    return true;
}

bool ovb_NSections::writeSections(const ovNSectionInspectParameters& p, ovLeadStatus status,
                                  const ovNSectionInspectResult& result)
{
    // Sections edited while they were measured are refused: their measurements belong to nothing.
    if (!measurementStands(status, p.leads.size(), result.measured.size()))
        return false;
    setInspectionImage(result.segmented);
    // Sections have no outer part: the first false stores their outer area and volume as 0, the
    // second leaves those of the template alone.
    const int ngCount = storeMeasurements(result.measured, p.onTemplate, false, false);
    m_defectFlags = result.defects;
    reportText = QStringLiteral("[check sections]\n - sections = %1, NG = %2\n").arg(leads.size()).arg(ngCount);
    evaluate();
    update();
    return true;
}

// Returns a picture of the same size that shows the source inside the robot's turned rectangle and
// 255 elsewhere. An empty or non-8-bit image, or an unfinished robot, gives an empty matrix.
cv::Mat ovb_NSections::regionMask(cv::Mat image)
{
    if (image.empty() || !isFinished() || image.type() != CV_8UC1)
        return cv::Mat();
    cv::Mat result(image.size(), CV_8UC1, cv::Scalar(255));
    // The robot's own rectangle, turned by its rotation about its centre.
    const QPointF c = centerPosInParent();
    const double w = width(), h = height();
    if (c.y() + h < 0 || c.x() + w < 0 || c.y() - h >= image.rows || c.x() - w >= image.cols)
        return result;
    const double a = rotationAngle() * CV_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    // Half the diagonal is always shorter than the longer side, so this covers the rectangle at
    // any angle: 40 by 30 has a half diagonal of 25 and a reach of 40.
    const double reach = qMax(w, h);
    const int i0 = qMax(0, int(c.y() - reach)), j0 = qMax(0, int(c.x() - reach));
    for (int i = i0; i < c.y() + reach && i < image.rows; ++i)
    {
        const uchar* src = image.ptr<uchar>(i);
        uchar* dst = result.ptr<uchar>(i);
        for (int j = j0; j < c.x() + reach && j < image.cols; ++j)
        {
            const double dx = j - c.x(), dy = i - c.y();
            // Turns the pixel's offset back into the robot's own axes. At 90 degrees a pixel 5
            // below the centre gives u = 5 and v = 0, so it is tested against the width.
            const double u = dx * ca + dy * sa, v = dy * ca - dx * sa;
            // The borders are excluded: width 10 about x 20 keeps columns 16 to 24.
            if (-w / 2 < u && u < w / 2 && -h / 2 < v && v < h / 2)
                dst[j] = src[j];
        }
    }
    return result;
}

QMap<QString, ovAttribute> ovb_NSections::toAttributes()
{
    QMap<QString, ovAttribute> map = ovb_QFP::toAttributes();
    const QString horizontal = QStringLiteral("IsHorizontal");
    const QString range = QStringLiteral("ThresholdOffset");
    map.insert(horizontal,
               ovAttribute(IsHorizontal ? QStringLiteral("1") : QStringLiteral("0"), true, false, horizontal));
    // The range is stored under the name "ThresholdOffset", which fromXml reads back, with six
    // significant digits.
    map.insert(range, ovAttribute(QString::number(sauvolaRange, 'g', 6), true, false, range));
    return map;
}

void ovb_NSections::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    // The base call ends in segment(), which arrives in this class but returns at once because the
    // leads are fixed by then. The two attributes may therefore be read after it.
    ovb_QFP::fromXml(attributes, element);
    IsHorizontal = attributes.namedItem(QStringLiteral("IsHorizontal")).nodeValue().toInt() != 0;
    bool ok = false;
    const double range = attributes.namedItem(QStringLiteral("ThresholdOffset")).nodeValue().toDouble(&ok);
    // Missing, 0 or damaged: the Sauvola threshold's usual range.
    sauvolaRange = ok && std::isfinite(range) && range > 0 ? range : 128.0;
}

void ovb_NSections::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    ovb_QFP::mouseReleaseEvent(event);
    // Each release searches again after the base class has handled the event; with fixed leads
    // this changes nothing.
    segment();
}
