/*
 * Holds what the robot types share: parameters and measurements per section, the verdict with its
 * text and border colour, and the four corner handles with their mouse drawing. An inspection
 * leaves defect flags, evaluate() turns them into a verdict, and updateResultColour() settles the
 * colour; failInspection() and markNotInspected() are the ways out when no proper verdict exists.
 * These paths share the flags, the hand-set mark and the not-inspected mark, which have to be
 * changed before the colour is updated. The section count must be set before values are written
 * per section, because the setters drop sections that do not exist. The handles run from corner 0
 * at the origin along the width to 1, then to the opposite corner 2 and back to 3, and the
 * geometry code relies on that order.
 */
#include "board/engine/ovbRobot.h"
#include "board/engine/ovbReportText.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>

#include "base/ovLog.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace {
// The result text tests the bits in this order: "RoundnessError" before "Disconnected".
struct FlagName
{
    int bit;
    const char* name;
};

// The table order is the order of the words in the result text. Two different bits share the word
// SolderBall, so the text alone cannot tell them apart, and with both set the word appears twice.
// The macro leaves the English string as it is and only registers it for translation under the
// context that shownResultText() looks up.
const FlagName kFlagNames[] = {
    {DefectMissing, QT_TRANSLATE_NOOP("ovbRobot", "Missing")},
    {DefectTilt, QT_TRANSLATE_NOOP("ovbRobot", "Tilt")},
    {DefectManhattan, QT_TRANSLATE_NOOP("ovbRobot", "Manhattan")},
    {DefectShort, QT_TRANSLATE_NOOP("ovbRobot", "Short")},
    {DefectLessLead, QT_TRANSLATE_NOOP("ovbRobot", "LessLead")},
    {DefectOverLead, QT_TRANSLATE_NOOP("ovbRobot", "OverLead")},
    {DefectNoBridge, QT_TRANSLATE_NOOP("ovbRobot", "NoBridge")},
    {DefectShapeError, QT_TRANSLATE_NOOP("ovbRobot", "ShapeError")},
    {DefectCountError, QT_TRANSLATE_NOOP("ovbRobot", "CountError")},
    {DefectRoundnessError, QT_TRANSLATE_NOOP("ovbRobot", "RoundnessError")},
    {DefectDisconnected, QT_TRANSLATE_NOOP("ovbRobot", "Disconnected")},
    {DefectSolderBallRing, QT_TRANSLATE_NOOP("ovbRobot", "SolderBall")},
    {DefectSideOverhang, QT_TRANSLATE_NOOP("ovbRobot", "SideOvHa")},
    {DefectEndOverhang, QT_TRANSLATE_NOOP("ovbRobot", "EndOvHa")},
    {DefectMoro, QT_TRANSLATE_NOOP("ovbRobot", "Moro")},
    {DefectLength, QT_TRANSLATE_NOOP("ovbRobot", "Length")},
    {DefectEdge, QT_TRANSLATE_NOOP("ovbRobot", "Edge")},
    {DefectSolderBall, QT_TRANSLATE_NOOP("ovbRobot", "SolderBall")},
    {DefectVoid, QT_TRANSLATE_NOOP("ovbRobot", "Void")},
    {DefectBoundary, QT_TRANSLATE_NOOP("ovbRobot", "Boundary")},
    {DefectWrongChip, QT_TRANSLATE_NOOP("ovbRobot", "WrongChip")},
};

// A click without dragging while drawing gives a rectangle of this size.
constexpr double kClickWidth = 200.0;
constexpr double kClickHeight = 100.0;
} // namespace

// One section exists from the start, so section 0 can be written at once; all its values are 0
// until defaults or a template fill them.
ovbRobot::ovbRobot() : ovMTBase()
{
    initRobot();
    setSectionCount(1);
}

void ovbRobot::initRobot()
{
    // A robot whose mask usage is switched off falls back to void inspection, not to no usage.
    setRegion(true);
    m_showInfoAnnotation = false;
    setUsage(0);
}

// Takes over parameters and reference values but not the result: the measured vectors start at 0
// and the defect flags are cleared. Fields are copied one by one, so a parameter added to the
// class has to be added here as well or copies lose it.
ovbRobot::ovbRobot(const ovbRobot& other) : ovMTBase(other)
{
    setRegion(other.isRegion());
    m_showInfoAnnotation = other.m_showInfoAnnotation;

    LandCountMinSize = other.LandCountMinSize;
    IsInspectSize = other.IsInspectSize;
    IsInspectVolume = other.IsInspectVolume;
    IsInspectCount = other.IsInspectCount;
    IsInspectRoundness = other.IsInspectRoundness;
    IsInspectTilt = other.IsInspectTilt;
    IsInspectShort = other.IsInspectShort;
    IsInspectSolderBall = other.IsInspectSolderBall;
    CheckFilter = other.CheckFilter;
    FilterMin = other.FilterMin;
    FilterMax = other.FilterMax;
    SolderBallMinSize = other.SolderBallMinSize;
    TiltMaxmimumAngle = other.TiltMaxmimumAngle;
    for (int i = 0; i < 4; ++i)
        ContourBounding[i] = other.ContourBounding[i];
    LandRoundness = other.LandRoundness;
    IsUseSmoothing = other.IsUseSmoothing;
    SmoothingIteration = other.SmoothingIteration;
    SmoothingKernel = other.SmoothingKernel;
    IsUseAutoThresholding = other.IsUseAutoThresholding;
    AutoThresholdingSigma = other.AutoThresholdingSigma;
    IsUseAreaRatio = other.IsUseAreaRatio;
    IsUseVolumeRatio = other.IsUseVolumeRatio;
    NoUseExtraBoundary = other.NoUseExtraBoundary;
    IsShowInfo = other.IsShowInfo;
    IsUseSigma = other.IsUseSigma;
    ThresholdOffset = other.ThresholdOffset;

    m_defectFlags = 0;
    // Good only as a starting value; evaluated stays false until the copy itself has been judged.
    resultGood = true;
    pixmapShown = false;
    evaluated = false;
    resultSetByUser = false;

    const int n = qMax(1, other.sectionCount());
    // Must come before the loop, which writes with plain indexing into the vectors sized here. A
    // source without sections still gives a copy with one, and the second loop condition then
    // stops it from copying anything.
    setSectionCount(n);
    for (int i = 0; i < n && i < other.sectionCount(); ++i)
    {
        ParaThresholdValue[i] = valueAt(other.ParaThresholdValue, i);
        ParaLandAreaMin[i] = valueAt(other.ParaLandAreaMin, i);
        ParaLandAreaMax[i] = valueAt(other.ParaLandAreaMax, i);
        ParaLandVolumeMin[i] = valueAt(other.ParaLandVolumeMin, i);
        ParaLandVolumeMax[i] = valueAt(other.ParaLandVolumeMax, i);
        ParaLandArea[i] = valueAt(other.ParaLandArea, i);
        ParaLandVolume[i] = valueAt(other.ParaLandVolume, i);
        LandCount[i] = valueAt(other.LandCount, i);
    }

    parameterInitialised = true;
    setFinished();
}

ovbRobot::~ovbRobot() = default;

// --- sections

int ovbRobot::valueAt(const QVector<int>& values, int section)
{
    // An unknown section reads as 0 instead of failing, so a caller cannot tell a missing section
    // from a stored 0.
    return section >= 0 && section < values.size() ? values.at(section) : 0;
}

void ovbRobot::setValueAt(QVector<int>& values, int value, int section)
{
    if (section >= 0 && section < values.size())
        values[section] = value;
}

// Keeps all the per-section vectors at the same length, and a new one has to join this list. Going
// from 1 to 3 sections keeps section 0 and appends two sections of zeros; going back to 1 discards
// the values of the other two. Counts below 1 become 1.
void ovbRobot::setSectionCount(int n)
{
    if (n < 1)
        n = 1;
    for (QVector<int>* v : {&ParaThresholdValue, &measuredThreshold, &ParaLandAreaMin, &ParaLandAreaMax,
                            &ParaLandVolumeMin, &ParaLandVolumeMax, &ParaLandArea, &m_measuredLandArea, &ParaLandVolume,
                            &m_measuredLandVolume, &LandCount, &m_measuredLandCount})
        v->resize(n); // new entries are value-initialised to 0
}

void ovbRobot::setThreshold(int value, int section)
{
    setValueAt(ParaThresholdValue, value, section);
}

void ovbRobot::setLandArea(int value, int section)
{
    setValueAt(ParaLandArea, value, section);
}

void ovbRobot::setMeasuredLandArea(int value, int section)
{
    setValueAt(m_measuredLandArea, value, section);
}

void ovbRobot::setLandCount(int value, int section)
{
    setValueAt(LandCount, value, section);
}

void ovbRobot::setMeasuredLandCount(int value, int section)
{
    setValueAt(m_measuredLandCount, value, section);
}

// The whole robot counts as one rectangle here, whatever the section count.
QList<QRectF> ovbRobot::sectionRects() const
{
    return QList<QRectF>{pointsRectInParent()};
}

int ovbRobot::threshold(int section) const
{
    return valueAt(ParaThresholdValue, section);
}

// The result is never 0, so it can serve as the divisor of a ratio. The price is that an unset
// reference, a missing section and a true area of 1 all read as 1. The measured area and both
// volumes follow the same rule.
int ovbRobot::landArea(int section) const
{
    const int v = valueAt(ParaLandArea, section);
    return v == 0 ? 1 : v;
}

int ovbRobot::measuredLandArea(int section) const
{
    const int v = valueAt(m_measuredLandArea, section);
    return v == 0 ? 1 : v;
}

// Counts are returned as stored: here 0 is a meaningful value and is not raised to 1 as areas and
// volumes are.
int ovbRobot::landCount(int section) const
{
    return valueAt(LandCount, section);
}

int ovbRobot::measuredLandCount(int section) const
{
    return valueAt(m_measuredLandCount, section);
}

int ovbRobot::landVolume(int section) const
{
    const int v = valueAt(ParaLandVolume, section);
    return v == 0 ? 1 : v;
}

int ovbRobot::measuredLandVolume(int section) const
{
    const int v = valueAt(m_measuredLandVolume, section);
    return v == 0 ? 1 : v;
}

// --- result

QString ovbRobot::resultTextForFlags(int flags)
{
    // The words follow the table and not the order in which the defects were found: short and
    // missing together give "Missing|Short".
    if (flags == 0)
        return QStringLiteral("GOOD");
    QString text;
    for (const FlagName& f : kFlagNames)
    {
        if (flags & f.bit)
        {
            text += QLatin1String(f.name);
            text += QLatin1Char('|');
        }
    }
    // Removes the separator after the last word. Flags with no bit in the table leave the text
    // empty, and chopping that is harmless.
    text.chop(1);
    return text;
}

QString ovbRobot::shownResultText(const QString& stored)
{
    // The words of the stored result ("GOOD", "Missing|Short", "Not Inspected") are codes that
    // reports, files and peers read; only what is shown is put into the interface language.
    static const char* const kOtherWords[] = {QT_TRANSLATE_NOOP("ovbRobot", "GOOD"),
                                              QT_TRANSLATE_NOOP("ovbRobot", "Not Inspected")};
    // The array exists only so that the two words are collected for translation; nothing reads it
    // at run time.
    Q_UNUSED(kOtherWords);
    QStringList words = stored.split(QLatin1Char('|'));
    for (QString& word : words)
    {
        // The bytes are held in a named variable because translate() receives a bare pointer into
        // them. A word without a translation comes back unchanged.
        const QByteArray source = word.toUtf8();
        word = QCoreApplication::translate("ovbRobot", source.constData());
    }
    return words.join(QLatin1Char('|'));
}

QString ovbRobot::resultText() const
{
    // Has to be asked first: markNotInspected() clears the flags, and flags of 0 would read as
    // "GOOD".
    if (m_notInspected)
        return notInspectedText();
    return resultTextForFlags(defectFlags());
}

// The mark is set before evaluate(), which would otherwise derive the verdict from the flags
// again. The flags themselves stay, so a robot accepted by hand still lists its defects in
// resultText().
void ovbRobot::setResult(bool good)
{
    resultSetByUser = true;
    resultGood = good;
    evaluate();
}

void ovbRobot::evaluate()
{
    evaluated = true;
    // Cleared before the colour update, which would otherwise paint the robot grey and set its
    // verdict back to false.
    m_notInspected = false;
    if (!resultSetByUser)
        resultGood = m_defectFlags == 0;
    updateResultColour();
}

void ovbRobot::failInspection(const QString& reason)
{
    m_notInspected = false;
    m_inspectionError = reason;
    // Without any flag, updateResultColour() would take a robot with no hand-set result for good
    // and turn the failure green. Defects already found are kept.
    if (m_defectFlags == 0)
        m_defectFlags = DefectMissing;
    evaluated = false;
    resultGood = false;
    updateResultColour();
}

// Drops everything that belongs to an earlier inspection, including a hand-set result, the report
// and the image, so that nothing old is shown as current. The reason is kept in the same field as
// an inspection error.
void ovbRobot::markNotInspected(const QString& reason)
{
    m_defectFlags = 0;
    evaluated = false;
    resultGood = false;
    resultSetByUser = false;
    m_notInspected = true;
    reportText.clear();
    m_inspectionImage.release();
    m_inspectionError = reason;
    // Grey: neither the green of a good robot nor the red of a defect.
    setBorderColor(QColor(Qt::gray), false);
    update();
}

// Name and reason are filled in by one two-argument call, so a percent sign followed by a digit in
// the robot's name is not mistaken for the place of the reason.
void ovbRobot::failInspectionLogged(const QString& reason)
{
    failInspection(reason);
    // The status bar shows the kind and the reason in the interface language; the robot keeps
    // the English reason (reports and peers read it).
    ovLog::log(tr("%1 [%2] %3: %4").arg(shownTypeName(typeName())).arg(id()).arg(name(), ovbShownReportText(reason)),
               2);
}

// Runs the whole job on the calling thread. The compute step may be absent, but finish is called
// untested, so makeInspectionJob() has to supply it. An exception from compute passes to the
// caller and finish is then skipped.
bool ovbRobot::runInspectionJob()
{
    ovbInspectionJob job;
    makeInspectionJob(job);
    if (job.compute)
        job.compute();
    return job.finish();
}

// Does more than colour: it also rewrites resultGood, except for a hand-set result. The order of
// the tests is the precedence: not inspected, then set by hand, then the flags.
void ovbRobot::updateResultColour()
{
    QColor border;
    if (m_notInspected)
    {
        // Showing the robot must not turn the missing verdict into a GOOD one.
        resultGood = false;
        border = QColor(Qt::gray);
    }
    else if (resultSetByUser)
    {
        // The hand-set result stands until the next inspection; the border marks it.
        border = QColor(Qt::yellow);
    }
    else if (m_defectFlags == 0)
    {
        resultGood = true;
        evaluationNote.clear();
        border = QColor(Qt::green);
    }
    else
    {
        resultGood = false;
        border = QColor(Qt::red);
    }
    setBorderColor(border, false);
    // Alpha is 0, so the fill is fully transparent and the image below stays visible.
    setFillColor(QColor(255, 0, 0, 0), false);
}

// --- overlay pixmap

void ovbRobot::setPixmap(const QPixmap& pixmap)
{
    // The pixmap is stored even while hidden; a repaint is requested only if it is on show.
    overlayPixmap = pixmap;
    if (pixmapShown)
        update();
}

// --- geometry

void ovbRobot::setupAt(QPointF pos)
{
    ovMTBase::setupAt(pos);
}

cv::Mat ovbRobot::regionMask(cv::Mat)
{
    // The base class has no mask of its own and answers with an empty matrix, which callers must
    // expect.
    return cv::Mat();
}

QRectF ovbRobot::boundingRect() const
{
    // Decorations drawn outside the handles have to lie inside this rectangle, or the scene would
    // leave remnants of them when the robot moves.
    return ovMTBase::boundingRect().united(decorationRect());
}

bool ovbRobot::event(QEvent* event)
{
    // A dynamic property has no setter that could announce the change, so it is caught here. The
    // type test must stand first, since the cast is valid only for that event.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "AdditionalShowInfo")
        prepareGeometryChange();
    return ovMTBase::event(event);
}

QPainterPath ovbRobot::shape() const
{
    // A robot kind with its own extent keeps it for picking too.
    const QRectF own = boundingRect();
    const QRectF robot = ovMTBase::boundingRect();
    QPainterPath path;
    // When the extent is just the robot plus its decorations, only the robot's own rectangle can
    // be picked, so a click on a decoration reaches what lies beneath. Any other extent comes from
    // a subclass and is used whole.
    path.addRect(own == robot.united(decorationRect()) ? robot : own);
    return path;
}

void ovbRobot::setWidth(double w)
{
    if (m_points.size() < 3)
        return;
    // Corner 0 stays in place and corners 1 and 2 move: with corner 0 at x = 10 and a width of 50,
    // both go to x = 60.
    const double x = m_points.at(0)->x() + w;
    // The handles and frame drawn at the old edge are repainted away, not only the new area.
    prepareGeometryChange();
    m_points.at(1)->setPos(x, m_points.at(1)->y());
    m_points.at(2)->setPos(x, m_points.at(2)->y());
    geometryChanged();
}

// Corners 2 and 3 carry the lower edge, so all four handles are needed here, where setWidth()
// manages with three.
void ovbRobot::setHeight(double h)
{
    if (m_points.size() < 4)
        return;
    const double y = m_points.at(0)->y() + h;
    prepareGeometryChange();
    m_points.at(2)->setPos(m_points.at(2)->x(), y);
    m_points.at(3)->setPos(m_points.at(3)->x(), y);
    geometryChanged();
}

void ovbRobot::setRect(double x, double y, double width, double height, bool notify)
{
    // A robot still being drawn is set up and marked finished first; otherwise the next mouse
    // release would treat it as a drawing and could resize it.
    if (!isFinished())
    {
        setupAt(QPointF(x, y));
        geometryChanged();
        setFinished();
    }
    if (m_points.size() >= 4)
    {
        prepareGeometryChange();
        m_points.at(0)->setPos(x, y);
        m_points.at(1)->setPos(x + width, y);
        m_points.at(2)->setPos(x + width, y + height);
        m_points.at(3)->setPos(x, y + height);
    }
    geometryChanged();
    // Callers that place many robots or react to this signal themselves can pass false to keep it
    // silent.
    if (notify)
        emit sigUpdateItemProperty(this);
}

// Copies only as many handles as both robots have, and moves them without announcing a geometry
// change; that is left to the caller.
void ovbRobot::copyHandlesFrom(const ovbRobot& other)
{
    const QList<ovMTPoint*> source = other.points();
    const int n = qMin(source.size(), m_points.size());
    for (int i = 0; i < n; ++i)
        m_points.at(i)->setPos(source.at(i)->pos());
}

// --- drawing with the mouse

void ovbRobot::followDraggedCorner(int corner)
{
    if (corner < 0 || corner > 3 || m_points.size() < 4)
        return;
    const QPointF c = m_points.at(corner)->pos();
    // The neighbour before the corner shares its y for corners 0 and 2 and its x for 1 and 3.
    ovMTPoint* previous = m_points.at((corner + 3) % 4);
    ovMTPoint* next = m_points.at((corner + 1) % 4);
    // The corner opposite the dragged one stays fixed and the two neighbours follow to keep the
    // shape rectangular. Dragging corner 2 to (80, 60) gives corner 3 the y of 60 and corner 1 the
    // x of 80; for corners 1 and 3 the roles of the neighbours are swapped.
    if (corner % 2 == 0)
    {
        next->setPos(next->x(), c.y());
        previous->setPos(c.x(), previous->y());
    }
    else
    {
        previous->setPos(previous->x(), c.y());
        next->setPos(c.x(), next->y());
    }
}

void ovbRobot::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The first press starts the drawing, and the setup comes before the base class handles the
    // press so that it works on a robot already in position.
    if (!isFinished())
        setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovbRobot::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        if (m_points.size() >= 4)
        {
            const QPointF p0 = m_points.at(0)->pos();
            const QPointF r = event->pos();
            // Counts as a click only if the pointer is still at corner 0 on both axes. A click at
            // (30, 40) then gives a rectangle reaching to (230, 140); a drag along one axis alone
            // is left as drawn.
            if (std::fabs(r.x() - p0.x()) <= 1e-12 && std::fabs(r.y() - p0.y()) <= 1e-12)
            {
                prepareGeometryChange();
                m_points.at(1)->setPos(p0 + QPointF(kClickWidth, 0.0));
                m_points.at(2)->setPos(p0 + QPointF(kClickWidth, kClickHeight));
                m_points.at(3)->setPos(p0 + QPointF(0.0, kClickHeight));
            }
        }
        updateInfoText();
        // Marked finished before the signal goes out, so receivers find a completed robot with its
        // final geometry.
        setFinished();
        geometryChanged();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}
