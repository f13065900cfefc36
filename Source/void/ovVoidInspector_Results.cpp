// What void inspection writes back: the voids and result properties of a judged ROI or ball,
// the ROI's NG texts and colours, the "No Object" mark of an empty LED, and the results of the
// two kinds of grouping tools.

#include "void/ovVoidInspector.h"

#include "base/ovLog.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QSet>

#include <opencv2/imgproc.hpp>

// Results travel as dynamic properties on the tools and pins: judgeAndWrite reads the limits and
// TotalArea, has ovVoidJudge measure the mask and stores the outcome through writeJudgement, and
// later steps read it back by name. updateNGTexts therefore has to run after the judgement it
// describes. updateVoidGroups merges the voids of inspected ROIs into one mask per group and sends
// it down the same path, while updateEvaluationGroups only combines the IsDefect flags its ROIs
// already carry. Both need the ROIs inspected first. clampRect and templateBackgroundROI stand
// apart and cut a tool's rectangle out of the template's pixels.
Q_DECLARE_LOGGING_CATEGORY(lcVoid)

namespace {
// Looks a text up in one fixed translation context. The QT_TRANSLATE_NOOP marks in this code name
// the same context, because a text registered under another one would not be found and would
// appear untranslated.
QString voidText(const char* text)
{
    return QCoreApplication::translate("ovRibbon_VoidInspection", text);
}

// Each text ends in a space so that writeJudgement can join several without a separator: a void
// marked for width and area gets "Width Area ". A mark without a case adds nothing.
QString markText(ovVoidNgMark mark)
{
    switch (mark)
    {
    case MarkWidth:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Width "));
    case MarkHeight:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Height "));
    case MarkArea:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Area "));
    case MarkDiameter:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Dia. "));
    case MarkLargestArea:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "MaxVoid "));
    case MarkLargestDiameter:
        return voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "MaxDia. "));
    }
    return QString();
}

// An ROI belongs to a group when its centre does, so one that overlaps the border is placed by its
// middle. The right and bottom of a QRect are the last pixels inside it, and the halves are cut to
// whole pixels: left 10 and right 19 give 14. A centre on the group's edge pixels counts as
// inside.
bool isMember(const QRect& group, const QRect& r)
{
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    return group.contains(centre);
}

void showGroupResult(ovMTBase* g, const QColor& colour, const QString& info)
{
    g->setBorderColor(colour, false);
    g->setInfoTextColor(colour, false);
    g->setProperty("AdditionalShowInfo", info);
    g->setShowAnnotation(false, false);
    g->update();
}
} // namespace

bool ovVoidInspector::measureAndJudgeVoids(ovMTBase* roi, const cv::Mat& voidImage, const QPoint& origin, QObject* pin)
{
    return judgeAndWrite(roi, voidImage, origin, pin, nullptr);
}

// Returns true only for an ROI that was judged and found defective. False covers a good result as
// well as the early exits, on which matches stays as the caller passed it.
bool ovVoidInspector::judgeAndWrite(ovMTBase* roi, const cv::Mat& voidImage, const QPoint& origin, QObject* pin,
                                    std::vector<std::array<bool, VoidCriterionCount>>* matches)
{
    if (!roi || !m_image)
        return false;
    const cv::Size size = m_image->mat8().size();
    // An image too small to hold an ROI is not judged at all: GOOD, nothing written.
    if (size.width < 3 || size.height < 3)
        return false;
    ovVoidJudgeParameters parameters;
    QString error;
    // Clearing IsInspect makes the grouping methods count this ROI as not inspected, so they do
    // not take over results left from an earlier run.
    if (!ovVoidParameters::readJudge(roi, parameters, &error))
    {
        roi->setProperty("IsInspect", false);
        ovLog::log(tr("Void inspection of %1 skipped: %2").arg(roi->name(), error), 2);
        return false;
    }
    // With a pin, the reference area is the pin's own TotalArea, while the diameter still comes
    // from the ROI's shape. TotalArea has to be written before this call, since a property that
    // was not set reads as 0.
    const QObject* areaSource = pin ? pin : roi;
    const double area = areaSource->property("TotalArea").toDouble();
    const double diameter = ovVoidShapes::diameter(ovVoidParameters::shapeOf(roi));
    ovVoidJudgement judgement;
    // The number handed over continues after the voids the ROI already holds, so that judging
    // several pins into one ROI does not start again at 1: with 3 voids present it is 4.
    if (ovVoidJudge::measureAndJudge(voidImage, cv::Point(origin.x(), origin.y()), area, diameter,
                                     roi->voids().size() + 1, parameters, judgement) != ovVoidJudge::Status::Ok)
        return false;
    writeJudgement(roi, pin ? pin : roi, judgement, pin);
    if (matches)
        *matches = judgement.matches;
    return judgement.defective;
}

// With a pin, the measured properties go to the pin, and the ROI receives the voids, the condition
// results and, on a defect, the flag. Voids and condition results are added to those already
// there, so a caller has to clear both before judging the same ROI anew, as updateVoidGroups does
// for its groups.
void ovVoidInspector::writeJudgement(ovMTBase* roi, QObject* target, const ovVoidJudgement& j, QObject* pin)
{
    // An ID of -1 marks voids that were judged without a pin.
    const int pinId = pin ? pin->property("ID").toInt() : -1;
    for (const ovVoidFound& found : j.voids)
    {
        auto* v = new ovVoid(roi);
        v->setNumber(found.number);
        v->setArea(found.area);
        v->setDiameter(found.diameter);
        v->setAreaRatio(found.areaRatio);
        if (found.hasDiameterRatio)
            v->setDiameterRatio(found.diameterRatio);
        QString text;
        for (ovVoidNgMark mark : found.marks)
            text += markText(mark);
        v->setNgText(text);
        v->setNG(found.ng);
        v->setMask(found.mask);
        v->setPinId(pinId);
        v->setRect(found.rect.x, found.rect.y, found.rect.width, found.rect.height);
        roi->addVoid(v);
    }
    for (bool result : j.conditionResults)
        roi->addConditionResult(result);
    if (lcVoid().isDebugEnabled())
        qCDebug(lcVoid).noquote() << QString::fromStdString(ovVoidJudge::describe(j));

    target->setProperty("DefectTotalArea", j.totalArea);
    target->setProperty("DefectTotalRatio", j.totalRatio);
    target->setProperty("DefectVoidDiaRatio", j.diameterRatio);
    target->setProperty("DefectNumber", j.count);
    // Only the largest area and the largest diameter pass through the image's calibration here;
    // the other values are stored as the judgement holds them.
    target->setProperty("MaxDefectArea", m_image ? m_image->calibratedArea(j.largestArea) : j.largestArea);
    target->setProperty("MaxDefectDia", m_image ? m_image->calibratedLength(j.largestDiameter) : j.largestDiameter);
    target->setProperty("DefectMaxAreaRatio", j.largestAreaRatio);
    target->setProperty("DefectMaxDiaRatio", j.largestDiameterRatio);
    target->setProperty("MTTotalPixelCount", j.roiArea);
    target->setProperty("TotalDiameter", j.totalDiameter);
    target->setProperty("IsDefect", j.defective);
    target->setProperty("IsInspect", true);
    target->setProperty("IsMissed", false);
    // A defective pin also marks its ROI. A good pin leaves the ROI's flag alone, so a defect
    // found on one pin is not wiped out by the next one.
    if (pin && j.defective)
    {
        // The bit is added with OR to keep the other status flags of the ball. A pin object of
        // another class has no such flags and is passed over.
        if (auto* ball = qobject_cast<ovPin*>(pin))
            ball->statusFlags |= DefectVoid;
        roi->setProperty("IsDefect", true);
    }
}

// Records a missing object without any voids being measured. IsMissed sets the case apart from a
// void defect, since writeJudgement sets that flag to false. IsInspect is true, so the grouping
// methods treat the ROI as inspected, and evaluation groups take over its defect.
void ovVoidInspector::markNoObject(ovMTBase* roi, double difference)
{
    ovTextItem_Annotation* item = ovVoidParameters::voidAnnotation(roi);
    item->setPlainText(QStringLiteral("No Object, grayDiff:") + QString::number(difference, 'f', roi->precision()));
    roi->setBorderColor(m_colours.defect, true);
    item->setDefaultTextColor(m_colours.defect);
    roi->setProperty("IsDefect", true);
    roi->setProperty("IsInspect", true);
    roi->setProperty("IsMissed", true);
    roi->setProperty("ngStrType", QStringLiteral("No Object"));
}

// Here matches is indexed by condition first and by criterion second. It may be shorter than the
// list of conditions, or empty when the judgement ended early; the missing entries then read as
// GOOD.
void ovVoidInspector::updateNGTexts(ovMTBase* roi, bool defective,
                                    const std::vector<std::array<bool, VoidCriterionCount>>& matches)
{
    if (!roi)
        return;
    ovTextItem_Annotation* item = ovVoidParameters::voidAnnotation(roi);
    // The type is emptied first so that an ROI that now passes does not keep "Void" or "No Object"
    // from an earlier inspection.
    roi->setProperty("ngStrType", QString());
    const QColor colour = defective ? m_colours.defect : m_colours.nonDefect;
    roi->setBorderColor(colour, true);
    // The text is laid out again on every change of colour or text: an ROI inspected again
    // with the same outcome keeps its layout.
    if (item->defaultTextColor() != colour)
        item->setDefaultTextColor(colour);
    if (defective)
        roi->setProperty("ngStrType", QStringLiteral("Void"));

    const int p = roi->precision();
    // Ratios are stored as fractions: 0.1234 with a precision of 1 is shown as 12.3.
    auto percent = [&](const char* name) { return QString::number(roi->property(name).toDouble() * 100.0, 'f', p); };
    auto text = [&](const char* name) { return roi->property(name).toString(); };
    QString out;
    int lines = 1;
    // One or more conditions list their criteria one condition to a line, and 0 shows the labels
    // switched on for the ROI. A negative count matches neither branch and leaves the text empty.
    const int n = roi->property("DefectConditionCount").toInt();
    qCDebug(lcVoid) << "conditionCnt :" << n;
    if (n >= 1)
    {
        const QList<ovDefectCondition*> conditions = roi->defectConditions();
        // A count above the records held shows the records there are.
        const int shown = qMin(n, conditions.size());
        for (int k = 0; k < shown; ++k)
        {
            const ovDefectCondition* c = conditions.at(k);
            if (k > 0)
                out += QLatin1Char('\n');
            out += voidText(QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Condition %1 : ")).arg(k + 1);
            // The table is indexed by the criterion itself, so VoidWidth, VoidHeight, VoidArea and
            // VoidDiameter have to keep the values 0 to 3 in this order. The entries are only
            // marked for translation here and are translated on use, so the static table does not
            // fix a language.
            static const char* const names[4] = {QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Width = "),
                                                 QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Height = "),
                                                 QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Area = "),
                                                 QT_TRANSLATE_NOOP("ovRibbon_VoidInspection", "Dia. = ")};
            for (int j = 0; j < VoidCriterionCount; ++j)
            {
                if (!c->use[j])
                    continue;
                const bool ng =
                    static_cast<size_t>(k) < matches.size() && matches[static_cast<size_t>(k)][static_cast<size_t>(j)];
                // The first four criteria apply to single voids, so only their verdict is shown.
                // The others describe the ROI as a whole and show the measured value.
                switch (j)
                {
                case VoidWidth:
                case VoidHeight:
                case VoidArea:
                case VoidDiameter:
                    out += voidText(names[j]) + (ng ? QStringLiteral("NG  ") : QStringLiteral("GOOD  "));
                    break;
                case VoidCount:
                    out += text("DefectLabelCount") + QStringLiteral("%1  ").arg(roi->voids().size());
                    break;
                case LargestAreaRatio:
                    out += text("DefectLabelBiggestArea") + percent("DefectMaxAreaRatio") + QStringLiteral("%  ");
                    break;
                case LargestDiameterRatio:
                    out += text("DefectLabelBiggestDia") + percent("DefectMaxDiaRatio") + QStringLiteral("%  ");
                    break;
                case TotalAreaRatio:
                    out += text("DefectLabelVoidsArea") + percent("DefectTotalRatio") + QStringLiteral("%  ");
                    break;
                case DiameterRatio:
                    out += text("DefectLabelVoidsDia") + percent("DefectVoidDiaRatio") + QStringLiteral("%");
                    break;
                default:
                    break;
                }
            }
        }
        // One line more than the text has is reserved, which keeps a gap between the text and the
        // ROI.
        lines = 1 + shown;
    }
    else if (n == 0)
    {
        QStringList parts;
        if (roi->property("DefectUseLabelCount").toBool())
            parts << text("DefectLabelCount") + QStringLiteral("%1").arg(roi->voids().size());
        if (roi->property("DefectUseLabelBiggestArea").toBool())
            parts << text("DefectLabelBiggestArea") + percent("DefectMaxAreaRatio") + QStringLiteral("%");
        if (roi->property("DefectUseLabelBiggestDia").toBool())
            parts << text("DefectLabelBiggestDia") + percent("DefectMaxDiaRatio") + QStringLiteral("%");
        if (roi->property("DefectUseLabelVoidsArea").toBool())
            parts << text("DefectLabelVoidsArea") + percent("DefectTotalRatio") + QStringLiteral("%");
        if (roi->property("DefectUseLabelVoidsDia").toBool())
            parts << text("DefectLabelVoidsDia") + percent("DefectVoidDiaRatio") + QStringLiteral("%");
        out = parts.join(QLatin1Char('\n'));
        lines = 1 + parts.size();
    }
    const QPointF offset = roi->annotationOffset();
    const QRectF vertices = roi->pointsBoundingRect();
    // An offset of -9999 in both directions means that the text has no position of its own. It
    // then goes above the ROI, by its line count and a tenth more: a font height of 20 and 3 lines
    // lift it by 66. Otherwise the offset is subtracted from the top left corner, so a positive
    // one moves the text left and up.
    if (offset.x() == -9999.0 && offset.y() == -9999.0)
    {
        const double h = QFontMetricsF(item->font()).height();
        item->setPos(vertices.left(), vertices.top() - h * lines * 1.1);
    }
    else
    {
        item->setPos(vertices.left() - offset.x(), vertices.top() - offset.y());
    }
    if (item->toPlainText() != out)
        item->setPlainText(out);
}

// --- rectangles and the template background of LED ROIs

QRect ovVoidInspector::clampRect(int x1, int y1, int x2, int y2) const
{
    // All four values are inclusive pixel positions. Reversed corners are refused here, before
    // limiting could change them.
    if (!m_image || x1 > x2 || y1 > y2)
        return QRect();
    const cv::Size size = m_image->mat8().size();
    x1 = qMax(x1, 0);
    y1 = qMax(y1, 0);
    x2 = qMin(x2, size.width - 1);
    y2 = qMin(y2, size.height - 1);
    // A rectangle wholly outside the image ends up reversed by the limits: in an image 10 wide, x
    // from 12 to 15 becomes 12 to 9, a width of -2. One that is partly inside is cut, so -5 to 4
    // becomes 0 to 4.
    if (x2 - x1 + 1 <= 0 || y2 - y1 + 1 <= 0)
        return QRect();
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The rectangle is reported before the template is looked up, so rect can be valid although the
// returned picture is empty. Callers have to test the picture itself.
cv::Mat ovVoidInspector::templateBackgroundROI(const ovMTBase* led, QRect* rect) const
{
    if (!led || !m_image)
        return cv::Mat();
    // The rounded right and bottom edges are taken as pixels that belong to the rectangle: an
    // outline from 10.0 to 20.0 gives 11 columns.
    const QRectF corners = led->outlinePolygon().boundingRect();
    const QRect R =
        clampRect(qRound(corners.left()), qRound(corners.top()), qRound(corners.right()), qRound(corners.bottom()));
    if (rect)
        *rect = R;
    if (!R.isValid())
        return cv::Mat();
    ovImage* source = nullptr;
    if (m_image->kind() == ovImage::KindTemplate)
    {
        source = m_image;
    }
    else
    {
        // Read (or given its pixels back) when the library had only listed it.
        source = ovCore_ImageManager::instance()->usableTemplate(m_image->templateState().usingTemplate);
        // Without a usable template, an ordinary image serves as its own background. Other kinds
        // of image yield an empty result.
        if (!source && m_image->kind() == ovImage::KindImage)
            source = m_image;
    }
    if (!source)
        return cv::Mat();
    const cv::Mat& pixels = source->mat8();
    // The rectangle was limited to the processing image; the template may be smaller.
    if (R.right() >= pixels.cols || R.bottom() >= pixels.rows)
        return cv::Mat();
    // The clone gives the caller pixels of its own, so changing them does not alter the template.
    return pixels(cv::Rect(R.x(), R.y(), R.width(), R.height())).clone();
}

// --- grouping tools

void ovVoidInspector::updateVoidGroups()
{
    if (!m_image)
        return;
    const QList<ovMTBase*> tools = toolsOfImage();
    const cv::Size size = m_image->mat8().size();
    // Collects the ROIs taken into a group. Their own defect flags are left out of the image's
    // verdict at the end, where the group's result stands in for them.
    QSet<ovMTBase*> members;
    bool anyGroup = false;
    bool groupsDefective = false;
    for (ovMTBase* g : tools)
    {
        if (g->usage() != MT_USAGE_VOID_RESULTS_GROUPING)
            continue;
        anyGroup = true;
        g->setProperty("IsInspect", true);
        g->setProperty("IsDefect", false);
        // The group's old voids and condition results go first because judgeAndWrite adds to what
        // is there and numbers new voids after the existing ones.
        g->deleteVoids();
        g->clearConditionResults();
        const QRect G = roiBoundingRect(g, 0);
        ovVoidParameters::voidAnnotation(g)->setVisible(true);
        cv::Mat groupMask = cv::Mat::zeros(size, CV_8UC1);
        computeRoiArea(g);
        int count = 0;
        int notInspected = 0;
        double total = 0.0;
        for (ovMTBase* r : tools)
        {
            if (r->usage() != MT_USAGE_VOID_INSPECTION)
                continue;
            // This test comes before the one for membership, so notInspected counts ROIs of the
            // whole image and not just those inside this group.
            if (!r->property("IsInspect").toBool())
            {
                ++notInspected;
                continue;
            }
            if (!G.isValid() || !isMember(G, roiBoundingRect(r, 0)))
                continue;
            r->setGroup(g->id(), g->usage());
            members.insert(r);
            const cv::Rect image(0, 0, size.width, size.height);
            for (ovVoid* v : r->voids())
            {
                const cv::Mat& mask = v->mask();
                if (mask.empty())
                    continue;
                const cv::Point at(qRound(v->x()), qRound(v->y()));
                // A void reaching over the border is cut to the image, and the same part is taken
                // from its mask. A mask 10 wide at x = -3 is placed at 0 with a width of 7, and
                // its columns from 3 on are used.
                const cv::Rect placed = cv::Rect(at, mask.size()) & image;
                if (placed.empty())
                    continue;
                // Overlapping rectangles must not erase each other's pixels.
                cv::Mat target = groupMask(placed);
                // The target is a view into groupMask and already has the right size, so the
                // result is written straight into the group's mask. This holds for masks of one
                // 8-bit channel.
                cv::max(target, mask(placed - at), target);
            }
            // From here on the voids are shown by the group alone. They are removed only after
            // their masks were merged, and the ROIs have to be inspected again before another run
            // can merge them.
            r->deleteVoids();
            ovVoidParameters::voidAnnotation(r)->setVisible(false);
            total += r->property("TotalArea").toDouble();
            ++count;
        }
        // The ratios can refer to the summed area of the member ROIs instead of the group's own.
        // This has to be settled before judgeAndWrite, which reads TotalArea.
        if (g->property("GROUP1_BasedOnGroupingArea").toBool())
            g->setProperty("TotalArea", total);
        bool defective = false;
        std::vector<std::array<bool, VoidCriterionCount>> matches;
        if (G.isValid())
        {
            cv::Mat crop;
            // Mask pixels above 1 become 1 and the rest 0, so 255 turns into 1. The crop starts at
            // the group's corner, which is why that corner is passed on as the origin. G has to
            // lie inside the image, as OpenCV throws on a crop beyond it.
            cv::threshold(groupMask(cv::Rect(G.x(), G.y(), G.width(), G.height())), crop, 1, 1, cv::THRESH_BINARY);
            defective = judgeAndWrite(g, crop, G.topLeft(), nullptr, &matches);
        }
        updateNGTexts(g, defective, matches);
        groupsDefective = groupsDefective || defective;
        if (count == 0)
            showGroupResult(g, QColor(Qt::cyan),
                            notInspected == 0 ? QStringLiteral("NO ROIs") : QStringLiteral("Not Inspected"));
        else
            showGroupResult(g, defective ? QColor(Qt::red) : QColor(Qt::green),
                            defective ? QStringLiteral("NG") : QStringLiteral("GOOD"));
    }
    // Without a void group the image's verdict is left as it was.
    if (!anyGroup)
        return;
    // The image is defective when a group is, or an ROI outside every group.
    bool defective = groupsDefective;
    // A defective ROI inside a group does not count by itself: its voids may be too few for the
    // group's limits, and then the image stays good.
    for (ovMTBase* r : tools)
        if (r->usage() == MT_USAGE_VOID_INSPECTION && !members.contains(r) && r->property("IsDefect").toBool())
            defective = true;
    m_image->setVoidDefective(defective);
}

// Combines finished verdicts without measuring anything: one defective ROI makes the group
// defective. The ROIs keep their voids and texts, and the image's own verdict is not touched.
void ovVoidInspector::updateEvaluationGroups()
{
    if (!m_image)
        return;
    const QList<ovMTBase*> tools = toolsOfImage();
    for (ovMTBase* g : tools)
    {
        if (g->usage() != MT_USAGE_MT_EVALUATION_GROUPING)
            continue;
        g->setProperty("IsInspect", true);
        g->setProperty("IsDefect", false);
        const QRect G = roiBoundingRect(g, 0);
        int count = 0;
        int notInspected = 0;
        bool defective = false;
        for (ovMTBase* r : tools)
        {
            if (r->usage() != MT_USAGE_VOID_INSPECTION)
                continue;
            if (!r->property("IsInspect").toBool())
            {
                ++notInspected;
                continue;
            }
            if (!G.isValid() || !isMember(G, roiBoundingRect(r, 0)))
                continue;
            r->setGroup(g->id(), g->usage());
            ++count;
            defective = defective || r->property("IsDefect").toBool();
        }
        // An empty group keeps the IsDefect value of false set above and is shown in cyan, apart
        // from the red and green of a real verdict.
        if (count == 0)
        {
            showGroupResult(g, QColor(Qt::cyan),
                            notInspected == 0 ? QStringLiteral("NO Object") : QStringLiteral("Not Inspected"));
            continue;
        }
        g->setProperty("IsDefect", defective);
        showGroupResult(g, defective ? QColor(Qt::red) : QColor(Qt::green),
                        defective ? QStringLiteral("NG") : QStringLiteral("GOOD"));
    }
}
