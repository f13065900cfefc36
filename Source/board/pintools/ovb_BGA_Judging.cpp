// The BGA inspection as the robot runs it: its parameters and pins are read into the judgement's
// structs (and checked), the judgement runs on the region's pixels, and its result is written
// back to the pins and the robot with the texts of the report.

#include "board/pintools/ovb_BGA.h"

#include "base/ovLog.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/pintools/imaging/ovb_BGA_Judgement.h"
#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {
constexpr bool sameBit(int judgement, ovbDefectFlag robot)
{
    return judgement == static_cast<int>(robot);
}
static_assert(sameBit(ovbBGADefect::Missing, DefectMissing) && sameBit(ovbBGADefect::Short, DefectShort) &&
                  sameBit(ovbBGADefect::LessLead, DefectLessLead) && sameBit(ovbBGADefect::OverLead, DefectOverLead) &&
                  sameBit(ovbBGADefect::ShapeError, DefectShapeError) &&
                  sameBit(ovbBGADefect::SideOverhang, DefectSideOverhang) &&
                  sameBit(ovbBGADefect::EndOverhang, DefectEndOverhang) &&
                  sameBit(ovbBGADefect::SolderBall, DefectSolderBall),
              "the judgement's defect bits are the robots' flags");

QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}

// The text a finding adds to the pin's remark; `area` and `volume` give the pin's figures as
// stored then (its areaText(0) and volumeText(0)), asked only by the findings that show them.
template <typename Area, typename Volume>
void appendFinding(QString& remark, const ovbBGARemark& r, const Area& area, const Volume& volume)
{
    switch (r.kind)
    {
    case ovbBGARemark::BoundingError:
        remark += QLatin1String(" Bounding Error");
        return;
    case ovbBGARemark::NoObject:
        remark += QLatin1String(" No Object");
        return;
    case ovbBGARemark::NoObjectPoints:
        remark += QStringLiteral(" No Object [%1]").arg(r.count);
        return;
    case ovbBGARemark::ShapeError:
        remark += QLatin1String(" Shape Error");
        return;
    case ovbBGARemark::Missing:
        remark += QLatin1String(" Missing");
        return;
    case ovbBGARemark::Area:
        remark += QLatin1String(" area[");
        remark += area();
        remark += QLatin1Char(']');
        return;
    case ovbBGARemark::LessLead:
        remark += QLatin1String(" LessLead");
        return;
    case ovbBGARemark::OverLead:
        remark += QLatin1String(" OverLead");
        return;
    case ovbBGARemark::Volume:
        remark += QLatin1String(" vol[");
        remark += volume();
        remark += QLatin1String("] volSize[");
        remark += g6(r.value);
        remark += QLatin1String("] ");
        return;
    case ovbBGARemark::VolumeTarget:
        remark += QLatin1String(" volTarget[") + g6(r.value) + QLatin1Char(']');
        return;
    case ovbBGARemark::VolumeBelowMin:
        remark += QLatin1String(" volTargetMin[") + g6(r.value) + QLatin1String("] LessLead");
        return;
    case ovbBGARemark::VolumeAboveMax:
        remark += QLatin1String(" volTargetMax[") + g6(r.value) + QLatin1String("] OverLead");
        return;
    case ovbBGARemark::HeightBelowMin:
    case ovbBGARemark::HeightAboveMax: {
        const bool below = r.kind == ovbBGARemark::HeightBelowMin;
        remark += QLatin1String("\nHeight Target[") + g6(r.target) + QLatin1String("] Height[") + g6(r.height) +
                  QLatin1String("]") + (below ? QLatin1String(" Min[") : QLatin1String(" Max[")) + g6(r.value) +
                  (below ? QLatin1String("] LessLead") : QLatin1String("] OverLead"));
        return;
    }
    case ovbBGARemark::VolumeStatistic:
        remark += QLatin1String(" Volume statistic LessLead");
        return;
    }
}

QString heightLogText(const ovbBGABall& ball)
{
    return QStringLiteral("Height Target") + g6(ball.targetHeight) + QStringLiteral("Height") + g6(ball.height);
}

QString solderText(const ovbBGAResult& result)
{
    QString text;
    if (!result.solderListed)
        return text;
    auto line = [](size_t index, const ovbSolderSpeck& e) {
        return QStringLiteral("%1: size=%2%4, roundness=%3\n")
            .arg(index)
            .arg(QString::number(e.size, 'g', 6), QString::number(e.roundness, 'g', 6), QStringLiteral("px"));
    };
    if (!result.possibleSpecks.empty())
    {
        text += QStringLiteral("Possible Solder Balls:\n");
        for (size_t i = 0; i < result.possibleSpecks.size(); ++i)
            text += line(i, result.possibleSpecks[i]);
    }
    if (result.matchedSpecks.empty())
    {
        text += QStringLiteral("\nNo Solder Ball\n");
    }
    else
    {
        text += QStringLiteral("\nSize Matched Solder Balls:\n");
        for (size_t i = 0; i < result.matchedSpecks.size(); ++i)
            text += line(i, result.matchedSpecks[i]);
    }
    return text;
}
} // namespace

struct ovb_BGA::PreparedWrite
{
    struct Pin
    {
        // Read from the pin as the job was made.
        int id = 0;
        QString name;
        ovPin::FigureValues figures;
        // The found outline made ready to be stored, or the one the pin held as written when the
        // run began, found again point for point.
        ovPin::PreparedOutline outline;
        bool outlineMade = false;
        QPolygonF kept;
        QString remark;
        bool remarkMade = false;
        QString heightLog;
    };
    // Whether the pins' area (volume) figures were read, for the findings that show them.
    bool areaRead = false;
    bool volumeRead = false;
    std::vector<Pin> pins;
    // Every pin's remark on a line of its own, as the report shows them.
    QString pinReport;
    bool reportMade = false;

    void make(const ovbBGAResult& result, const std::vector<QPolygonF>& written);
    void makePin(const ovbBGABall& ball, const QPolygonF* writtenOutline, Pin& pin) const;
    void forgetRemarks()
    {
        for (Pin& pin : pins)
            pin.remarkMade = false;
        reportMade = false;
    }
};

void ovb_BGA::PreparedWrite::makePin(const ovbBGABall& ball, const QPolygonF* writtenOutline, Pin& pin) const
{
    const bool found = ball.search == ovbBallSearch::Found;
    if (found)
    {
        const QPointF offset(ball.outlineOffset.x, ball.outlineOffset.y);
        bool kept = false;
        if (writtenOutline && !writtenOutline->isEmpty() &&
            static_cast<size_t>(writtenOutline->size()) == ball.outline.size())
        {
            QPolygonF shifted(static_cast<int>(ball.outline.size()));
            QPointF* p = shifted.data();
            for (const cv::Point& q : ball.outline)
                *p++ = QPointF(q.x + offset.x(), q.y + offset.y());
            kept = ovPin::samePoints(shifted, *writtenOutline);
        }
        if (kept)
        {
            pin.kept = *writtenOutline;
        }
        else
        {
            ovPin::prepareOutline(ball.outline, offset, pin.outline);
            pin.outlineMade = true;
        }
    }
    if (ball.logHeight)
        pin.heightLog = heightLogText(ball);

    // A figure is shown as the pin holds it once the ball's values are written: known here for
    // the figures read, of a found ball on an image.
    for (const ovbBGARemark& finding : ball.remarks)
    {
        if ((finding.kind == ovbBGARemark::Area && !(found && areaRead)) ||
            (finding.kind == ovbBGARemark::Volume && !(found && volumeRead)))
            return;
    }
    QString& remark = pin.remark;
    remark = QString::number(pin.id);
    remark += QLatin1Char(':');
    remark += pin.name;
    const auto area = [&] { return ovPin::areaTextAfter(pin.figures, ball.area); };
    const auto volume = [&] { return ovPin::volumeTextAfter(pin.figures, ball.volume); };
    for (const ovbBGARemark& finding : ball.remarks)
        appendFinding(remark, finding, area, volume);
    pin.remarkMade = true;
}

void ovb_BGA::PreparedWrite::make(const ovbBGAResult& result, const std::vector<QPolygonF>& written)
{
    const size_t count = std::min(result.balls.size(), pins.size());
    cv::parallel_for_(
        cv::Range(0, static_cast<int>(count)),
        [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i)
            {
                const size_t at = static_cast<size_t>(i);
                makePin(result.balls[at], at < written.size() ? &written[at] : nullptr, pins[at]);
            }
        },
        8.0);
    if (count != pins.size())
        return;
    int length = 0;
    for (const Pin& pin : pins)
    {
        if (!pin.remarkMade)
            return;
        length += 1 + pin.remark.size();
    }
    pinReport.reserve(length);
    for (const Pin& pin : pins)
    {
        pinReport += QLatin1Char('\n');
        pinReport += pin.remark;
    }
    reportMade = true;
}

ovbRectF ovb_BGA::toRect(const QRectF& r)
{
    return ovbRectF(r.x(), r.y(), r.width(), r.height());
}

ovbOutline ovb_BGA::toOutline(const QPolygonF& polygon)
{
    // Both points are two doubles, x then y: the outline is the polygon's bytes.
    static_assert(sizeof(QPointF) == sizeof(cv::Point2d) && std::is_trivially_copyable<QPointF>::value,
                  "points copied as bytes");
    ovbOutline outline(static_cast<size_t>(polygon.size()));
    if (!polygon.isEmpty())
        std::memcpy(static_cast<void*>(outline.data()), polygon.constData(), outline.size() * sizeof(cv::Point2d));
    return outline;
}

namespace {
// The values of a pin a run reads beyond its place, switches and template outline (readPin);
// the others stay as a new ovbBGAPin has them.
struct PinFields
{
    bool current = false;
    bool checkShort = false;
    bool areaBase = false;
    bool areaLimits = false;
    bool volume = false;
    bool baseHeight = false;
    bool heightLimits = false;
    bool useBaseHeight = false;
};

PinFields fieldsRead(const ovbBGAParameters& p, bool onTemplate)
{
    PinFields f;
    // Parsing a stored outline is the dearest read of a pin (a robot copied onto a new image
    // reads its texts afresh): the last found outline only when a check looks at it.
    f.current = p.checkSideOverhang || p.checkEndOverhang || (!onTemplate && p.inspectSolderBalls && p.solderByMaxima);
    f.checkShort = p.inspectShorts;
    f.areaBase = onTemplate || (p.inspectSize && p.useAreaRatio);
    f.areaLimits = !onTemplate && p.inspectSize;
    f.volume = !onTemplate && p.inspectVolume;
    f.baseHeight = onTemplate || p.checkHeight;
    f.heightLimits = !onTemplate && p.checkHeight;
    f.useBaseHeight = onTemplate;
    return f;
}

// Reads the values of `f` (all of them in a snapshot) into `in`.
void readFields(ovPin* pin, const PinFields& f, ovbBGAPin& in)
{
    in.checkBounding = pin->checkBounding();
    in.checkHeight = pin->checkSolderHeight();
    in.heightReference = pin->solderBKReference();
    if (f.checkShort)
        in.checkShort = pin->checkShort();
    if (f.areaBase)
    {
        in.useBaseArea = pin->useBaseArea();
        in.referenceArea = pin->areaSize(1);
        in.baseArea = pin->areaSize(2);
    }
    if (f.areaLimits)
    {
        in.areaMin = pin->areaMin();
        in.areaMax = pin->areaMax();
    }
    if (f.volume)
    {
        in.volumeMin = pin->volumeMin();
        in.volumeMax = pin->volumeMax();
        in.referenceVolume = pin->volumeSize(1);
    }
    if (f.baseHeight)
        in.baseHeight = pin->solderHeight(2);
    if (f.heightLimits)
    {
        in.heightMin = pin->solderHeightMin();
        in.heightMax = pin->solderHeightMax();
    }
    if (f.useBaseHeight)
        in.useBaseHeight = pin->useSolderBaseHeight();
}

// Of a pin's values all read, those `f` reads but the last found outline; the others as a new
// ovbBGAPin has them.
ovbBGAPin selectFields(ovbBGAPin& all, const PinFields& f)
{
    ovbBGAPin in;
    in.id = all.id;
    in.box = all.box;
    in.reference = std::move(all.reference);
    in.checkBounding = all.checkBounding;
    in.checkHeight = all.checkHeight;
    in.heightReference = all.heightReference;
    if (f.checkShort)
        in.checkShort = all.checkShort;
    if (f.areaBase)
    {
        in.useBaseArea = all.useBaseArea;
        in.referenceArea = all.referenceArea;
        in.baseArea = all.baseArea;
    }
    if (f.areaLimits)
    {
        in.areaMin = all.areaMin;
        in.areaMax = all.areaMax;
    }
    if (f.volume)
    {
        in.volumeMin = all.volumeMin;
        in.volumeMax = all.volumeMax;
        in.referenceVolume = all.referenceVolume;
    }
    if (f.baseHeight)
        in.baseHeight = all.baseHeight;
    if (f.heightLimits)
    {
        in.heightMin = all.heightMin;
        in.heightMax = all.heightMax;
    }
    if (f.useBaseHeight)
        in.useBaseHeight = all.useBaseHeight;
    return in;
}
} // namespace

ovbBGAPin ovb_BGA::readPin(ovPin* pin, const ovbBGAParameters& p, bool onTemplate, ReadOutline* kept)
{
    // Each value only when the run looks at it: a ball array reads hundreds of pins per run.
    const PinFields f = fieldsRead(p, onTemplate);
    ovbBGAPin in;
    in.id = pin->id();
    in.box = toRect(pin->boundingRect());
    const QPolygonF reference = pin->contour(1);
    // Points shared with the kept source are that source's very points: any change of the pin's
    // outline gives it points of its own.
    if (kept && !reference.isEmpty() && reference.constData() == kept->source.constData() &&
        kept->outline.size() == static_cast<size_t>(reference.size()))
        in.reference = std::move(kept->outline);
    else
        in.reference = toOutline(reference);
    if (kept)
    {
        kept->source = reference;
        kept->outline = ovbOutline();
    }
    if (f.current)
        in.current = toOutline(pin->contour(0));
    readFields(pin, f, in);
    return in;
}

struct ovb_BGA::PinSnapshot
{
    QList<ovPin*> pins;
    std::vector<quint32> changes;
    std::vector<ovbBGAPin> values;
    // The points each template outline was read from, and each last found outline (made an
    // outline of the judgement only when a check looks at it).
    std::vector<QPolygonF> references;
    std::vector<QPolygonF> currents;
    std::vector<int> ids;
    std::vector<QString> names;
    std::vector<ovPin::FigureValues> figures;

    bool holds(const QList<ovPin*>& now) const
    {
        if (now != pins)
            return false;
        for (int i = 0; i < now.size(); ++i)
            if (now.at(i)->changeCount() != changes[static_cast<size_t>(i)])
                return false;
        return true;
    }
};

void ovb_BGA::snapshotPins()
{
    m_pinSnapshot.reset();
    // Changes are seen through the pins' change events, which need the application object.
    if (!QCoreApplication::instance())
        return;
    auto snapshot = std::make_shared<PinSnapshot>();
    snapshot->pins = pinList();
    const size_t count = static_cast<size_t>(snapshot->pins.size());
    snapshot->changes.reserve(count);
    snapshot->values.resize(count);
    snapshot->references.reserve(count);
    snapshot->currents.reserve(count);
    snapshot->ids.reserve(count);
    snapshot->names.reserve(count);
    snapshot->figures.reserve(count);
    PinFields all;
    all.checkShort = all.areaBase = all.areaLimits = all.volume = all.baseHeight = all.heightLimits =
        all.useBaseHeight = true;
    for (size_t i = 0; i < count; ++i)
    {
        ovPin* pin = snapshot->pins.at(static_cast<int>(i));
        ovbBGAPin& in = snapshot->values[i];
        in.id = pin->id();
        in.box = toRect(pin->boundingRect());
        snapshot->references.push_back(pin->contour(1));
        in.reference = toOutline(snapshot->references.back());
        snapshot->currents.push_back(pin->contour(0));
        readFields(pin, all, in);
        snapshot->ids.push_back(in.id);
        snapshot->names.push_back(pin->name());
        snapshot->figures.push_back(pin->figureValues(true, true));
        snapshot->changes.push_back(pin->changeCount());
    }
    m_pinSnapshot = std::move(snapshot);
}

bool ovb_BGA::readInput(ovbBGAInput& in, const QList<ovPin*>& pins, const QRectF& R, bool onTemplate,
                        PinSnapshot* snapshot)
{
    in.onTemplate = onTemplate;
    in.region = toRect(R);
    in.heldOffset = cv::Point(globalPinOffset.x(), globalPinOffset.y());
    ovbBGAParameters& p = in.parameters;
    p.segmentation = readSegmentation();
    p.pinShape = property("PinShape").toInt();
    p.backgroundLimit = property("ThresholdRangeMax").toInt();
    p.heightReferenceMethod = property("HeightReferenceMethod").toInt();
    p.heightMethod = property("HeightInspectionMethod").toInt();
    p.checkHeight = property("IsCheckHeight").toBool();
    p.inspectSize = IsInspectSize;
    p.useAreaRatio = IsUseAreaRatio;
    p.inspectVolume = IsInspectVolume;
    p.useVolumeRatio = IsUseVolumeRatio;
    p.checkSideOverhang = property("IsCheckSideOverhang").toBool();
    p.checkEndOverhang = property("IsCheckEndOverhang").toBool();
    p.sideOverhang = property("SideOverhang").toInt();
    p.endOverhang = property("EndOverhang").toInt();
    p.checkVolumeSigma = property("CheckVolumeSigma").toBool();
    p.volumeSigma = property("VolumeSigma").toDouble();
    p.useAreaBase = property("UseAreaBase").toBool();
    p.useHeightBase = property("UseHeightBase").toBool();
    p.averageHeightAsTarget = property("AverageHeightAsTarget").toBool();
    p.heightBase = property("HeightBase").toDouble();
    p.inspectSolderBalls = IsInspectSolderBall;
    p.solderByMaxima = property("UseMaxima").toBool();
    p.maximaTolerance = property("MaximaTol").toInt();
    p.solderBallMinSize = SolderBallMinSize;
    p.inspectShorts = IsInspectShort;
    p.shortThreads = shortCheckThreads();

    in.pins.reserve(static_cast<size_t>(pins.size()));
    m_readOutlines.resize(static_cast<size_t>(pins.size()));
    if (snapshot)
    {
        const PinFields f = fieldsRead(p, onTemplate);
        for (size_t i = 0; i < m_readOutlines.size(); ++i)
        {
            in.pins.push_back(selectFields(snapshot->values[i], f));
            if (f.current)
                in.pins.back().current = toOutline(snapshot->currents[i]);
            m_readOutlines[i].source = snapshot->references[i];
            m_readOutlines[i].outline = ovbOutline();
        }
    }
    else
    {
        for (int i = 0; i < pins.size(); ++i)
            in.pins.push_back(readPin(pins.at(i), p, onTemplate, &m_readOutlines[static_cast<size_t>(i)]));
    }

    // Rectangle tools without usage exclude their area from the solder-ball check.
    if (IsInspectSolderBall)
    {
        if (ovImage* img = image())
        {
            for (ovMTBase* tool : img->measurementTools())
            {
                if (!tool || tool == this || tool->typeId() != 4 || tool->usage() != 0)
                    continue;
                const QRectF rect = tool->pointsRectInParent();
                if (R.contains(rect.center()))
                    in.solderExclusions.push_back(toRect(rect.translated(-R.x(), -R.y())));
            }
        }
    }

    // The robot's own values are checked here, before any work; the pins' values with the
    // judgement, which checks its whole input anyway.
    const std::string message = ovbCheckBGAParameters(in);
    if (message.empty())
        return true;
    reportDamage(message);
    return false;
}

void ovb_BGA::reportDamage(const std::string& message)
{
    ovbInspection::instance()->reportError(
        this, QStringLiteral("Damaged parameter: %1").arg(QString::fromStdString(message)));
}

bool ovb_BGA::inspect()
{
    return runInspectionJob();
}

bool ovb_BGA::makeInspectionJob(ovbInspectionJob& job)
{
    job = ovbInspectionJob{nullptr, [] { return false; }};
    ovImage* img = image();
    if (!img)
        return true;
    m_defectFlags = 0;
    const bool onTemplate = img->kind() == ovImage::KindTemplate;
    const cv::Mat mat8 = img->mat8();
    if (mat8.empty() || mat8.type() != CV_8UC1)
        return true;

    // --- preparation
    const QRectF R = inspectionRect(mat8);
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, mat8.cols, mat8.rows);
    if (R.width() <= 0 || R.height() <= 0 || cut.empty())
        return true;
    // The region is copied as its grey level is checked: into the spare buffer, as the robot's
    // region image still holds the other one.
    cv::Mat raw = ovbReuse(m_roiSpare, cut.size(), CV_8UC1);
    if (ovbCheckBGARegion(mat8(cut), raw) != ovbBGAStatus::Ok)
        return true;
    struct Work
    {
        ovbBGAInput input;
        cv::Mat raw;
        cv::Mat prepared; // the region to segment, read only
        cv::Mat seg;
        ovbBGAResult result;
        ovbBGAStatus status = ovbBGAStatus::Ok;
        PreparedWrite write;
        // The pins as the job was made, each with its count of changes then.
        QList<ovPin*> pins;
        std::vector<quint32> pinChanges;
        // Each pin's outline as written last (shared copies), empty where none is known: the same
        // outline found again keeps its text.
        std::vector<QPolygonF> written;
        // The points each pin's template outline was read from, for handing it back.
        std::vector<QPolygonF> referenceSources;
    };
    auto work = std::make_shared<Work>();
    const QList<ovPin*> pins = pinList();
    // What was read of the pins when the robot was copied serves one run, while they are unchanged.
    std::shared_ptr<PinSnapshot> snapshot = std::move(m_pinSnapshot);
    if (snapshot && !snapshot->holds(pins))
        snapshot.reset();
    if (!readInput(work->input, pins, R, onTemplate, snapshot.get()))
        return true;
    work->referenceSources.reserve(m_readOutlines.size());
    for (const ReadOutline& read : m_readOutlines)
        work->referenceSources.push_back(read.source);

    setRoiImage(cv::Mat()); // replaced below by the copy just made
    // The buffers are the job's while it runs: a second inspection meanwhile finds them held and
    // takes new ones.
    work->raw = raw;
    std::swap(m_roiBuffer, m_roiSpare);
    // Copied only when a tool changes it.
    cv::Mat prepared = mat8;
    for (ovMTBase* tool : img->measurementTools())
    {
        if (!tool)
            continue;
        const int usage = tool->usage();
        if ((usage & 0x2) || ((usage & 0x8) && tool->typeId() == RobotBGA))
        {
            prepared = mat8.clone();
            prepareMaskedImage(prepared, img);
            break;
        }
    }
    setRoiImage(work->raw); // nothing writes into the raw region
    // Without masked areas the region to segment is the raw one; a masked copy is the job's own.
    work->prepared = prepared.data == mat8.data ? work->raw : prepared(cut);
    // The segmentation image of the last run is still held as the inspection image.
    work->seg = ovbReuse(m_segSpare, cut.size(), CV_8UC1);
    std::swap(m_segBuffer, m_segSpare);
    const int pinCount = pins.size();
    work->written.resize(static_cast<size_t>(pinCount));
    // What the remarks show of the pins, read now for making them with the judgement. The
    // figures are shown on images only (the template's are written as the remarks are made).
    PreparedWrite& write = work->write;
    write.areaRead = !onTemplate && work->input.parameters.inspectSize;
    write.volumeRead = !onTemplate && work->input.parameters.inspectVolume;
    write.pins.resize(static_cast<size_t>(pinCount));
    work->pins = pins;
    work->pinChanges.resize(static_cast<size_t>(pinCount));
    for (int i = 0; i < pinCount; ++i)
    {
        ovPin* pin = pins.at(i);
        const size_t at = static_cast<size_t>(i);
        pin->writtenContour(onTemplate ? 1 : 0, work->written[at]);
        PreparedWrite::Pin& w = write.pins[at];
        if (snapshot)
        {
            w.id = snapshot->ids[at];
            w.name = std::move(snapshot->names[at]);
            w.figures = std::move(snapshot->figures[at]);
        }
        else
        {
            w.id = pin->id();
            w.name = pin->name();
            if (write.areaRead || write.volumeRead)
                w.figures = pin->figureValues(write.areaRead, write.volumeRead);
        }
        work->pinChanges[at] = pin->changeCount();
    }

    job.compute = [work] {
        work->status = ovbJudgeBGA(work->raw, work->prepared, work->seg, work->input, work->result);
        if (work->status != ovbBGAStatus::Ok)
            return;
        // Writing the result happens on the GUI thread: what it writes is made here, beside the
        // judgement, on every core.
        work->write.make(work->result, work->written);
    };
    job.finish = [this, work, pinCount] {
        const QList<ovPin*> now = pinList();
        // Pins edited while the balls were judged: the findings belong to pins that are gone.
        if (now.size() != pinCount)
        {
            failInspection(QStringLiteral("the pins changed during the inspection"));
            return false;
        }
        // Pins changed meanwhile (or others in their places): the remarks are made of them as
        // they are now.
        bool unchanged = now == work->pins;
        for (int i = 0; unchanged && i < pinCount; ++i)
            unchanged = now.at(i)->changeCount() == work->pinChanges[static_cast<size_t>(i)];
        if (!unchanged)
            work->write.forgetRemarks();
        // Results of earlier images must not survive into this one's reports.
        for (ovPin* pin : now)
            pin->statusFlags = 0;
        setInspectionImage(work->seg);
        const bool written = writeResult(work->status, work->result, work->input, now, work->write);
        // The outlines read go back with the points they were read from.
        if (m_readOutlines.size() == work->referenceSources.size() &&
            work->input.pins.size() == work->referenceSources.size())
        {
            for (size_t i = 0; i < m_readOutlines.size(); ++i)
            {
                m_readOutlines[i].source = work->referenceSources[i];
                m_readOutlines[i].outline = std::move(work->input.pins[i].reference);
            }
        }
        return written;
    };
    return true;
}

bool ovb_BGA::writeResult(ovbBGAStatus status, const ovbBGAResult& result, const ovbBGAInput& input,
                          const QList<ovPin*>& pins, PreparedWrite& prepared)
{
    const bool onTemplate = input.onTemplate;
    const int k = onTemplate ? 1 : 0;
    if (result.offsetMeasured)
        globalPinOffset = QPoint(result.offset.x, result.offset.y);
    m_defectFlags |= result.flags;
    if (status == ovbBGAStatus::DamagedParameter)
    {
        reportDamage(result.message);
        return false;
    }
    if (status != ovbBGAStatus::Ok)
    {
        if (status == ovbBGAStatus::NoWindow)
            for (ovPin* pin : pins)
                pin->setPinStatus(0);
        return false;
    }

    // --- each pin's figures and findings, in pin order
    for (int i = 0; i < pins.size(); ++i)
    {
        ovPin* pin = pins.at(i);
        const size_t at = static_cast<size_t>(i);
        const ovbBGABall& ball = result.balls[at];
        PreparedWrite::Pin* made = at < prepared.pins.size() ? &prepared.pins[at] : nullptr;
        const bool remarkMade = made && made->remarkMade;
        QString& remark = pin->remark;
        if (remarkMade)
        {
            remark = made->remark;
        }
        else
        {
            remark = QString::number(pin->id());
            remark += QLatin1Char(':');
            remark += pin->name();
        }
        if (ball.search != ovbBallSearch::Found)
        {
            pin->setAreaSize(0.0, k);
            pin->setVolumeSize(0.0, k);
        }
        else
        {
            const QPointF offset(ball.outlineOffset.x, ball.outlineOffset.y);
            if (made && made->outlineMade)
                pin->setContour(made->outline, k);
            else if (!made || !pin->keepWrittenContour(k, made->kept, offset))
                pin->setContour(ball.outline, k, offset);
            if (ball.hasCircle)
                pin->setCircle(ball.circleCentre.x, ball.circleCentre.y, ball.circleRadius, ball.circleRadius, k);
            if (onTemplate)
                pin->setSolderHeight(ball.height, 1);
            pin->setSolderHeight(ball.height, 0);
            pin->setAreaSize(ball.area, 0);
            pin->setVolumeSize(ball.volume, 0);
            if (onTemplate)
            {
                // The template's own volume is its reference, set with the others further on.
                pin->setVolumeSize(0.0, 1);
                pin->setAreaSize(ball.area, 1);
            }
        }
        if (!remarkMade)
            for (const ovbBGARemark& finding : ball.remarks)
                appendFinding(
                    remark, finding, [pin] { return pin->areaText(0); }, [pin] { return pin->volumeText(0); });
        pin->statusFlags |= ball.flags;
        if (ball.logHeight)
            ovLog::log(made ? made->heightLog : heightLogText(ball), 0);
        pin->setPinStatus(ball.failed ? 2 : 0);
    }

    writeOverhang(result);
    if (result.volumeStatistic)
        ovLog::log(
            QStringLiteral("BGA vol mean: %1, BGA vol std: %2").arg(g6(result.volumeMean), g6(result.volumeDeviation)),
            0);

    // --- reference values of a template
    if (onTemplate)
    {
        for (int i = 0; i < pins.size() && result.areaBaseSet; ++i)
        {
            if (!result.balls[static_cast<size_t>(i)].receivesAreaBase)
                continue;
            setProperty("AreaBaseSize", result.areaBase);
            pins.at(i)->setAreaSize(result.areaBase, 2);
        }
        if (result.heightTargetSet)
        {
            setProperty("HeightTarget", result.heightTarget);
            for (ovPin* pin : pins)
                pin->setSolderTargetHeight(result.heightTarget);
            setProperty("AverageHeightAsTarget", false);
        }
        const bool storeBase = input.parameters.useHeightBase || input.parameters.useAreaBase;
        for (int i = 0; i < pins.size(); ++i)
        {
            const ovbBGABall& ball = result.balls[static_cast<size_t>(i)];
            if (!ball.hasReferenceVolume)
                continue;
            pins.at(i)->setVolumeSize(ball.referenceVolume, 1);
            if (storeBase)
                pins.at(i)->setVolumeSize(ball.referenceVolume, 2);
        }
    }

    solderBallFound = result.solderBallFound;
    if (result.shortsChecked)
        writeShorts(result.shorts, pins);
    ovLog::log(QStringLiteral("short Inspection time: %1 ms").arg(result.shortMilliseconds), 0);

    // Void results are inspected on request by the void inspection.
    QElapsedTimer timer;
    timer.start();
    for (ovTextItem_Annotation* annotation : annotations())
        if (annotation->property("Usage").toString() == QLatin1String("DefectRatio"))
            annotation->setVisible(false);
    ovLog::log(QStringLiteral("BGA Void Inspection time: %1 ms").arg(timer.elapsed()), 0);

    // --- result and report
    evaluate();
    QString report = infoText();
    if (prepared.reportMade)
    {
        report += prepared.pinReport;
    }
    else
    {
        for (ovPin* pin : pins)
            report += QLatin1Char('\n') + pin->remark;
    }
    report += QLatin1Char('\n') + solderText(result);
    setProperty("TempInfo", report);
    return true;
}
