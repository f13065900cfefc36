// The QFP robot: construction, handles, its attributes in the template file, the lead
// segmentation on a template and the inspection of the leads. Editing and drawing are in
// ovb_QFP_Editing.cpp.

#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_TemplateLock.h"
#include "mtbase/ovStoredNumber.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "board/chiptools/ovbParameterReader.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovPin_old.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QDomNamedNodeMap>

// The results' defect bits are copied into the robot's flags without translation, so the two sets
// must stay equal; a mismatch stops the build.
static_assert(ovLeadDefect::Missing == DefectMissing && ovLeadDefect::Short == DefectShort &&
                  ovLeadDefect::LessLead == DefectLessLead && ovLeadDefect::OverLead == DefectOverLead &&
                  ovLeadDefect::ShapeError == DefectShapeError && ovLeadDefect::CountError == DefectCountError,
              "the lead checks set the robots' defect bits");

namespace {
const ovRobotRegistrar<ovb_QFP> g_registrar(RobotQFP, true);

// Handles 0 to 3 are the corners of the robot and 4 to 7 those of its central mask. Functions
// below address them by these indices, and the template file stores them by index too.
constexpr int kCorners = 4;
constexpr int kPoints = 8;

QString numberText(double value)
{
    return ovStoredNumber(value);
}
} // namespace

ovb_QFP::ovb_QFP() : ovbRobot()
{
    setTypeId(RobotQFP);
    setTypeName(QStringLiteral("KardoQFP"));
    AutoThresholdingSigma = 8.0;
    setSectionCount(2);
}

// The handles are created first so that copyHandlesFrom has something to fill. Leads are copied
// through their text form, so a copy owns its own objects and carries what that text holds. The
// measured leads of the last inspection are not taken over.
ovb_QFP::ovb_QFP(const ovb_QFP& other) : ovbRobot(other)
{
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
    for (const ovPin_old* lead : other.leads)
    {
        auto* copy = new ovPin_old;
        copy->fromText(lead->toText());
        leads.append(copy);
    }
    useCentralMask = other.useCentralMask;
    // setupAt made the mask handles Derived, so their kind has to follow the copied switch.
    setMaskPointKinds(useCentralMask);
    IsShowInfo = other.IsShowInfo;
}

// The robot owns the objects in both lists, so they are deleted here and the pointers must not be
// kept elsewhere beyond its life.
ovb_QFP::~ovb_QFP()
{
    hoveredLead = nullptr;
    qDeleteAll(leads);
    leads.clear();
    clearMeasuredLeads();
}

void ovb_QFP::clearLeads()
{
    // Where the leads were painted is repainted without them.
    prepareGeometryChange();
    // The hovered lead is one of those about to be deleted, so the pointer goes first.
    hoveredLead = nullptr;
    qDeleteAll(leads);
    leads.clear();
}

void ovb_QFP::clearMeasuredLeads()
{
    qDeleteAll(measuredLeads);
    measuredLeads.clear();
}

// Appends a lead built from an imaging result. The bounding box includes the leads' rectangles, so
// the scene is told before the list grows. The returned pointer stays owned by the robot.
ovPin_old* ovb_QFP::addLead(const ovLead& lead)
{
    prepareGeometryChange();
    auto* pin = new ovPin_old;
    pin->rect = QRectF(lead.rect.x, lead.rect.y, lead.rect.width, lead.rect.height);
    pin->side = lead.side;
    pin->sigma = AutoThresholdingSigma;
    // Without a section the line stays null, which toLead reads back as hasSection = false.
    if (lead.hasSection)
        pin->sectionLine = QLineF(lead.sectionFrom.x, lead.sectionFrom.y, lead.sectionTo.x, lead.sectionTo.y);
    leads.append(pin);
    return pin;
}

// Leads are kept in the parent's coordinates, not the item's, so they are mapped back before they
// join the box. Whatever changes the lead list or a lead's rectangle changes this box too.
QRectF ovb_QFP::boundingRect() const
{
    QRectF r = ovbRobot::boundingRect();
    // An NG lead is drawn 2 px wider than the pen.
    const double grow = penWidth() + 3.0;
    for (const ovPin_old* lead : qAsConst(leads))
        r |= mapRectFromParent(lead->rect).adjusted(-grow, -grow, grow, grow);
    return r;
}

// The leads lie in parent coordinates and do not follow the item by themselves. They are shifted
// by the distance the handles really moved, measured before and after the base call, and not by dx
// and dy, so both stay together whatever the base class makes of the request. The three functions
// below work the same way.
void ovb_QFP::moveItemBy(double dx, double dy)
{
    const QPointF before = pointsRectInParent().topLeft();
    ovbRobot::moveItemBy(dx, dy);
    moveLeadsBy(pointsRectInParent().topLeft() - before);
}

void ovb_QFP::moveTopLeftTo(QPointF parentPos)
{
    const QPointF before = pointsRectInParent().topLeft();
    ovbRobot::moveTopLeftTo(parentPos);
    moveLeadsBy(pointsRectInParent().topLeft() - before);
}

void ovb_QFP::moveCenterTo(QPointF parentPos)
{
    const QPointF before = pointsRectInParent().topLeft();
    ovbRobot::moveCenterTo(parentPos);
    moveLeadsBy(pointsRectInParent().topLeft() - before);
}

void ovb_QFP::translatePoints(double dx, double dy)
{
    const QPointF before = pointsRectInParent().topLeft();
    ovbRobot::translatePoints(dx, dy);
    moveLeadsBy(pointsRectInParent().topLeft() - before);
}

// --- handles

void ovb_QFP::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // Reading a template and copying both set the robot up after the drawing did.
    if (!m_points.isEmpty())
        return;
    // The order of creation fixes the indices: corners first, then the mask handles. All start at
    // one spot and are spread out later.
    for (int i = 0; i < kCorners; ++i)
        addPoint(pos, ovMTPoint::Vertex);
    for (int i = 0; i < kCorners; ++i)
        addPoint(pos, ovMTPoint::Derived);
    setSectionCount(2);
}

void ovb_QFP::setRect(double x, double y, double w, double h, bool notify)
{
    // Must be read before the base call, since afterwards it no longer tells whether this call
    // placed the robot. One that was finished already keeps its mask handles where they are.
    const bool wasFinished = isFinished();
    ovbRobot::setRect(x, y, w, h, notify);
    // A robot placed in one step gets its central mask as a drawn one would.
    if (!wasFinished)
        placeMaskPoints();
}

// Corners 0 and 1 differ in x, corners 1 and 2 in y; width and height rest on that order. Until
// the corners exist both answer 1.
double ovb_QFP::width() const
{
    if (m_points.size() < 2)
        return 1.0;
    return qAbs(m_points.at(1)->x() - m_points.at(0)->x());
}

double ovb_QFP::height() const
{
    if (m_points.size() < 3)
        return 1.0;
    return qAbs(m_points.at(2)->y() - m_points.at(1)->y());
}

// Sets the mask to the middle half of the robot, reckoned from corner 0 as the top left and corner
// 2 as the bottom. With corner 0 at the origin and a size of 100 by 40, the handles stand at x 25
// and 75 and at y 10 and 30.
void ovb_QFP::placeMaskPoints()
{
    if (m_points.size() < kPoints)
        return;
    const double w = width(), h = height();
    const double x0 = m_points.at(0)->x(), y0 = m_points.at(0)->y(), y2 = m_points.at(2)->y();
    prepareGeometryChange();
    m_points.at(4)->setPos(x0 + w / 4, y0 + h / 4);
    m_points.at(5)->setPos(x0 + 3 * w / 4, y0 + h / 4);
    m_points.at(6)->setPos(x0 + 3 * w / 4, y2 - h / 4);
    m_points.at(7)->setPos(x0 + w / 4, y2 - h / 4);
}

void ovb_QFP::geometryChanged()
{
    ovbRobot::geometryChanged();
    // The mask follows the rectangle only while the robot is being drawn. Once it is finished, a
    // mask adjusted by hand would otherwise be reset at each change of geometry.
    if (!isFinished())
        placeMaskPoints();
}

// Turns the mask handles into vertices or back into derived points. The second limit lets it run
// before the handles exist.
void ovb_QFP::setMaskPointKinds(bool on)
{
    for (int i = kCorners; i < kPoints && i < m_points.size(); ++i)
        m_points.at(i)->setKind(on ? ovMTPoint::Vertex : ovMTPoint::Derived);
}

// Spanned by the opposite handles 4 and 6 alone; without the full set of handles it is a null
// rectangle.
QRectF ovb_QFP::maskRectInParent() const
{
    if (m_points.size() < kPoints)
        return QRectF();
    const QPointF p4 = mapToParent(m_points.at(4)->pos());
    const QPointF p6 = mapToParent(m_points.at(6)->pos());
    return QRectF(p4, p6);
}

// --- switches

bool ovb_QFP::use2Section() const
{
    ovbParameterReader read(this);
    return read.flag("Use2Section");
}

// The switch lives in a dynamic property, not in a member, and segment() reads it from there, so
// it is set first. Fixed leads are not searched again.
bool ovb_QFP::setUse2Section(bool on)
{
    setProperty("Use2Section", on);
    segment();
    update();
    return true;
}

bool ovb_QFP::setUseCentralMask(bool on)
{
    if (!isFinished())
        return false;
    setMaskPointKinds(on);
    // Stored before the new search, which passes this flag on to the imaging function.
    useCentralMask = on;
    segment();
    update();
    return true;
}

// Hiding deletes the leads' rectangle tools. Showing places them from the leads' rectangles again,
// so the lead and not the tool holds the lasting position.
void ovb_QFP::setPinItemsVisible(bool visible)
{
    for (ovPin_old* lead : qAsConst(leads))
    {
        if (!visible)
        {
            lead->deleteRectTool();
            continue;
        }
        lead->createRectTool(image(), ovMT_Rectangle::kTypeId);
        if (auto* tool = qobject_cast<ovMT_Rectangle*>(lead->rectTool))
            tool->setRect(lead->rect.x(), lead->rect.y(), lead->rect.width(), lead->rect.height(), false);
    }
}

void ovb_QFP::emitUpdateInspectionImage()
{
    ovbInspection::instance()->emitUpdateInspectionImage();
}

bool ovb_QFP::leadChangeAllowed() const
{
    return !ovTemplateLock::refuse(image());
}

void ovb_QFP::setCursorShape(Qt::CursorShape shape) const
{
    if (!ovCore_DisplayFramework::exists())
        return;
    if (ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView())
        view->viewport()->setCursor(shape);
}

// --- template file

QMap<QString, ovAttribute> ovb_QFP::toAttributes()
{
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    auto put = [&map](const QString& name, const QString& value) {
        map.insert(name, ovAttribute(value, true, false, name));
    };
    // A handle is written as its x and y joined by an underscore under "RP_" and its index;
    // fromXml takes both apart again.
    for (int i = 0; i < m_points.size(); ++i)
    {
        const QPointF p = m_points.at(i)->pos();
        put(QStringLiteral("RP_%1").arg(i), QStringLiteral("%1_%2").arg(numberText(p.x()), numberText(p.y())));
    }
    for (int i = 0; i < leads.size(); ++i)
        put(QStringLiteral("Pin_%1").arg(i), leads.at(i)->toText());
    put(QStringLiteral("PinCount"), QString::number(leads.size()));
    put(QStringLiteral("UseCentralMask"), useCentralMask ? QStringLiteral("1") : QStringLiteral("0"));
    put(QStringLiteral("Use2Section"), use2Section() ? QStringLiteral("1") : QStringLiteral("0"));
    return map;
}

// Restores the robot from a template file. The lead list is built to its final length first and
// then filled by index, so the attributes may come in any order. Entries with an unusable index
// are passed over, and a handle whose text does not parse keeps its position.
void ovb_QFP::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovbRobot::fromXml(attributes, element);
    // From here on segment() returns at once, including the call at the end of this function, so
    // the leads read from the file are not replaced by a new search.
    leadsFixed = true;
    clearLeads();
    clearMeasuredLeads();

    // The lead count comes from the file: it makes no more leads than the file describes.
    int described = 0;
    // "PinCount" itself is not counted, as it lacks the underscore.
    for (int i = 0; i < attributes.count(); ++i)
        if (attributes.item(i).nodeName().startsWith(QLatin1String("Pin_")))
            ++described;
    int count = attributes.namedItem(QStringLiteral("PinCount")).nodeValue().toInt();
    // A file that claims 500 leads but holds 12 gets 12. A negative or unreadable count passes
    // this test and simply makes none, since the loop below does not run.
    if (count > described || count > MaxLeads)
    {
        ovLog::log(QStringLiteral("%1 [%2]: \"PinCount\" %3 is more than the %4 leads stored; %5 read")
                       .arg(typeName())
                       .arg(id())
                       .arg(count)
                       .arg(described)
                       .arg(qMin(described, MaxLeads)),
                   2);
        count = qMin(described, MaxLeads);
    }
    // Placeholders: one whose number is missing from the file stays in its initial state.
    for (int i = 0; i < count; ++i)
        leads.append(new ovPin_old);

    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode node = attributes.item(i);
        const QString name = node.nodeName();
        if (name.startsWith(QLatin1String("RP_")))
        {
            bool ok = false;
            const int index = name.mid(3).toInt(&ok);
            if (!ok || index < 0 || index >= m_points.size())
                continue;
            QPointF p;
            if (ovbParameterReader::pointFromText(node.nodeValue(), p))
                m_points.at(index)->setPos(boundedPoint(p.x(), p.y()));
        }
        else if (name.startsWith(QLatin1String("Pin_")))
        {
            bool ok = false;
            const int index = name.mid(4).toInt(&ok);
            if (ok && index >= 0 && index < leads.size())
                leads.at(index)->fromText(node.nodeValue());
        }
    }
    const bool mask = attributes.namedItem(QStringLiteral("UseCentralMask")).nodeValue().toInt() != 0;
    useCentralMask = mask;
    setMaskPointKinds(mask);
    // A robot that never had the switch keeps it unset, so that its file reads back unchanged.
    const bool twoSection = attributes.namedItem(QStringLiteral("Use2Section")).nodeValue().toInt() != 0;
    if (twoSection || property("Use2Section").isValid())
        setProperty("Use2Section", twoSection);
    prepareGeometryChange();
    segment();
    update();
}

// --- segmentation and inspection

ovLeadThreshold ovb_QFP::readThreshold(ovbParameterReader& read) const
{
    // Problems are noted in the reader, not in the return value, so callers must test read.ok()
    // before they use the result. Only values in use are tested: the smoothing size with smoothing
    // on, the radius with a local threshold, the offset with a global one.
    ovLeadThreshold t;
    t.smoothing = IsUseSmoothing;
    t.smoothingSize = SmoothingIteration;
    t.local = read.flag("UseLocalThresholding");
    t.localRadius = read.integer("LocalRadius");
    // Stored as a percentage and used as a fraction: 35 becomes 0.35.
    t.localFragments = read.integer("LocalFragments") / 100.0;
    t.offset = read.integer("AutoThresholdOffset");
    if (t.smoothing && (t.smoothingSize < 0 || t.smoothingSize > ovLeadLimits::MaxSmoothingSize))
        read.reject(QStringLiteral("SmoothingIteration = %1 lies outside 0 to %2")
                        .arg(t.smoothingSize)
                        .arg(ovLeadLimits::MaxSmoothingSize));
    if (t.local && (t.localRadius < 1 || t.localRadius > ovLeadLimits::MaxLocalRadius))
        read.reject(QStringLiteral("LocalRadius = %1 lies outside 1 to %2")
                        .arg(t.localRadius)
                        .arg(ovLeadLimits::MaxLocalRadius));
    if (!t.local && qAbs(t.offset) > ovLeadLimits::MaxOffset)
        read.reject(QStringLiteral("AutoThresholdOffset = %1 lies outside -255 to 255").arg(t.offset));
    if (!t.local)
        t.localRadius = 25; // unused, kept valid
    // A size out of range passes unreported while smoothing is off, so it is replaced here as
    // well.
    if (!t.smoothing)
        t.smoothingSize = 3;
    return t;
}

// The counterpart of addLead. It also carries the area and volume values, inner and outer, which
// the imaging needs to compare with and addLead does not set.
ovLead ovb_QFP::toLead(const ovPin_old* pin)
{
    ovLead l;
    l.rect = cv::Rect2d(pin->rect.x(), pin->rect.y(), pin->rect.width(), pin->rect.height());
    l.side = pin->side;
    l.hasSection = !pin->sectionLine.isNull();
    l.sectionFrom = cv::Point2d(pin->sectionLine.x1(), pin->sectionLine.y1());
    l.sectionTo = cv::Point2d(pin->sectionLine.x2(), pin->sectionLine.y2());
    l.area = pin->area;
    l.volume = pin->volume;
    l.outerArea = pin->outerArea;
    l.outerVolume = pin->outerVolume;
    return l;
}

std::vector<ovLead> ovb_QFP::leadsForImaging() const
{
    std::vector<ovLead> out;
    out.reserve(leads.size());
    for (const ovPin_old* pin : leads)
        out.push_back(toLead(pin));
    return out;
}

// Searches the leads anew on a template, unless they are fixed. The old ones are cleared before
// the parameters are read, so a parameter error or a failed search leaves an empty list.
void ovb_QFP::segment()
{
    if (leadsFixed || !image() || imageKind() != ovImage::KindTemplate)
        return;
    clearLeads();
    ovbParameterReader read(this);
    ovQfpSegmentParameters p;
    const QRectF r = pointsRectInParent();
    p.region = cv::Rect2d(r.x(), r.y(), r.width(), r.height());
    p.threshold = readThreshold(read);
    p.centralMask = useCentralMask;
    const QRectF m = maskRectInParent();
    p.mask = cv::Rect2d(m.x(), m.y(), m.width(), m.height());
    p.twoSection = read.flag("Use2Section");
    // One test after the last read covers the threshold values and the switch together.
    if (!read.ok())
    {
        ovLog::log(QStringLiteral("%1 [%2]: no leads found, parameter error, %3")
                       .arg(typeName())
                       .arg(id())
                       .arg(read.problem()),
                   2);
        return;
    }
    ovQfpSegmentResult result;
    const ovLeadStatus status = ovSegmentQfpLeads(image()->mat8(), p, result);
    if (status != ovLeadStatus::Ok)
    {
        ovLog::log(QStringLiteral("%1 [%2]: no leads found, %3")
                       .arg(typeName())
                       .arg(id())
                       .arg(QString::fromUtf8(ovLeadStatusText(status))),
                   0);
        return;
    }
    for (const ovLead& lead : result.leads)
        addLead(lead);
    update();
}

// Puts the reason into the report and hands it on as a logged inspection failure. It does not end
// the inspection by itself; the callers return right after it.
void ovb_QFP::fail(const QString& reason)
{
    reportText = QStringLiteral("[inspection failed]\n - %1\n").arg(reason);
    failInspectionLogged(reason);
    update();
}

bool ovb_QFP::inspect()
{
    return runInspectionJob();
}

// Takes a snapshot of the region, parameters, limits and leads here, so that the measuring step
// needs nothing from the robot. The results of the last inspection are wiped first. The function
// answers true on each path: without an image or with a bad parameter, the job keeps its preset
// form, with no compute step and a finish step that answers false.
bool ovb_QFP::makeInspectionJob(ovbInspectionJob& job)
{
    job = ovbInspectionJob{nullptr, [] { return false; }};
    m_defectFlags = 0;
    reportText.clear();
    setInspectionError(QString());
    ovImage* img = image();
    if (!img)
        return true;

    struct Work
    {
        ovQfpInspectParameters p;
        cv::Mat image8;
        ovQfpInspectResult result;
        ovLeadStatus status = ovLeadStatus::Ok;
    };
    // Shared by both steps, so the parameters and the result survive from the measuring to the
    // writing back, wherever the job object is kept in between.
    auto work = std::make_shared<Work>();
    ovQfpInspectParameters& p = work->p;
    ovbParameterReader read(this);
    const QRectF r = pointsRectInParent();
    p.region = cv::Rect2d(r.x(), r.y(), r.width(), r.height());
    p.threshold = readThreshold(read);
    p.centralMask = useCentralMask;
    const QRectF m = maskRectInParent();
    p.mask = cv::Rect2d(m.x(), m.y(), m.width(), m.height());
    p.twoSection = read.flag("Use2Section");
    p.onTemplate = imageKind() == ovImage::KindTemplate;
    p.checkSize = IsInspectSize;
    p.checkVolume = IsInspectVolume;
    // On a template this stays off even if the switch is on.
    p.checkShort = IsInspectShort && imageKind() == ovImage::KindImage;
    p.areaRatio = IsUseAreaRatio;
    p.volumeRatio = IsUseVolumeRatio;
    // Two sets of limits are passed on whether or not two sections are in use.
    for (int i = 0; i < 2; ++i)
    {
        p.areaMin[i] = ParaLandAreaMin.value(i);
        p.areaMax[i] = ParaLandAreaMax.value(i);
        p.volumeMin[i] = ParaLandVolumeMin.value(i);
        p.volumeMax[i] = ParaLandVolumeMax.value(i);
    }
    p.checkBoundary = read.flag("IsCheckBoundary");
    p.boundaryOffset = read.integer("CheckBoundaryOffset");
    if (p.checkBoundary && (p.boundaryOffset < 0 || p.boundaryOffset > ovLeadLimits::MaxBoundaryOffset))
        read.reject(QStringLiteral("CheckBoundaryOffset = %1 lies outside 0 to %2")
                        .arg(p.boundaryOffset)
                        .arg(ovLeadLimits::MaxBoundaryOffset));
    // Clears an offset that was not tested because the check is off.
    if (!p.checkBoundary)
        p.boundaryOffset = 0;
    if (!read.ok())
    {
        // The failure is reported at once, as no compute step will run to report it.
        fail(QStringLiteral("parameter error, %1").arg(read.problem()));
        return true;
    }
    p.leads = leadsForImaging();
    // The image's pixels are shared, never written: a new picture replaces the matrix.
    work->image8 = img->mat8();

    // Captures only the shared block; adding the robot here would let the measuring read values
    // that are being edited.
    job.compute = [work] { work->status = ovInspectQfpLeads(work->image8, work->p, work->result); };
    job.finish = [this, work] { return writeResult(work->p, work->status, work->result); };
    return true;
}

// Decides whether a result may be written back, and reports the failure if not. The number of
// leads asked for, measured and now in the list must agree: if one of 20 leads is deleted
// meanwhile, 20 measurements meet 19 leads and are refused. storeMeasurements depends on this,
// because it indexes the measurements by lead number.
bool ovb_QFP::measurementStands(ovLeadStatus status, size_t askedCount, size_t measuredCount)
{
    if (status != ovLeadStatus::Ok)
    {
        fail(QString::fromUtf8(ovLeadStatusText(status)));
        return false;
    }
    // Leads edited while they were measured: the measurements belong to leads that are gone.
    if (measuredCount != static_cast<size_t>(leads.size()) || askedCount != measuredCount)
    {
        fail(QStringLiteral("the leads changed during the inspection"));
        return false;
    }
    return true;
}

// Keeps a measured copy of each lead and returns the number of NG ones. The values of the
// inspection go into the copies; the leads themselves take the NG mark, and area and volume only
// on a template, so measuring an inspected image does not overwrite what the template stored. The
// vector must hold at least as many entries as there are leads.
int ovb_QFP::storeMeasurements(const std::vector<ovLeadMeasurement>& measuredLeadValues, bool onTemplate, bool outer,
                               bool outerToTemplate)
{
    clearMeasuredLeads();
    int ngCount = 0;
    for (int i = 0; i < leads.size(); ++i)
    {
        ovPin_old* lead = leads.at(i);
        const ovLeadMeasurement& mr = measuredLeadValues[static_cast<size_t>(i)];
        auto* measured = new ovPin_old;
        // The copy starts from the lead's text, and the values measured now are then written over
        // it.
        measured->fromText(lead->toText());
        measured->volume = mr.volume;
        measured->area = mr.area;
        // Callers without an outer part pass false and get 0 here, whatever the measurement holds.
        measured->outerArea = outer ? mr.outerArea : 0;
        measured->outerVolume = outer ? mr.outerVolume : 0;
        measured->ng = mr.ng;
        measuredLeads.append(measured);
        lead->ng = mr.ng;
        ngCount += mr.ng ? 1 : 0;
        // A lead that could not be measured keeps its earlier template values.
        if (onTemplate && mr.measured)
        {
            lead->volume = mr.volume;
            lead->area = mr.area;
            if (outerToTemplate)
            {
                lead->outerVolume = mr.outerVolume;
                lead->outerArea = mr.outerArea;
            }
        }
    }
    return ngCount;
}

// Writes a finished measurement back. Nothing of it is stored before the lead counts have been
// found to agree, and a refusal answers false with the reason already reported.
bool ovb_QFP::writeResult(const ovQfpInspectParameters& p, ovLeadStatus status, const ovQfpInspectResult& result)
{
    if (!measurementStands(status, p.leads.size(), result.measured.size()))
        return false;
    setRoiImage(result.roi);
    setInspectionImage(result.segmented);
    // The outer values reach the template's leads only if two sections were in use when the job
    // was made, which is why the switch comes from the snapshot and not from the robot.
    const int ngCount = storeMeasurements(result.measured, p.onTemplate, true, p.twoSection);
    m_defectFlags = result.defects;
    reportText = QStringLiteral("[check leads]\n - leads = %1, NG = %2\n").arg(leads.size()).arg(ngCount);
    evaluate();
    // Only a template run changes the leads' stored areas and volumes, so only then is the
    // template announced as updated.
    if (p.onTemplate)
        ovbInspection::instance()->emitUpdateTemplate();
    update();
    return true;
}
