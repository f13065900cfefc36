/*
 * Moves void settings and layer colours between plain structs and the dynamic properties of Qt
 * objects. The two writeTo methods store the values under fixed property names, and the functions
 * of the namespace read those and related properties back into the structs of the imaging layer.
 * Data flows one way per call: read collects shape, preparation and border values, then ends with
 * readJudge and returns its result. A property that was never set reads as 0 or off, so reading
 * seldom fails; a missing ROI in read and an unreadable bound of a switched-on void filter are the
 * cases that do.
 */
#include "void/ovVoidParameters.h"

#include "board/engine/ovbRobot.h"

#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QVariant>

#include <cmath>

// The names are a contract with the readers below: a name changed here alone would make its reader
// fall back to 0 or false without any message. A null ROI is ignored.
void ovVoidSettings::writeTo(QObject* roi) const
{
    if (!roi)
        return;
    roi->setProperty("HasInspectionParameters", true);
    roi->setProperty("SmoothSize", smoothSize);
    roi->setProperty("SmoothIteration", smoothIteration);
    roi->setProperty("DefectIsWhite", defectIsWhite);
    roi->setProperty("UseBGFlattening", useFlattening);
    roi->setProperty("BGFlatteningAlgorithm", flattenAlgorithm);
    roi->setProperty("BGFlatteningRadius", flattenRadius);
    roi->setProperty("BGFlatteningFrom", flattenFrom);
    roi->setProperty("BGFlatteningTo", flattenTo);
    roi->setProperty("ThresholdLower", threshold);
    roi->setProperty("ThresholdAuto", thresholdAuto);
    roi->setProperty("Void_ThresholdOffset", thresholdOffset);
    roi->setProperty("UseContourIndent", useContourIndent);
    roi->setProperty("IndentThickness", indentThickness);
    roi->setProperty("UseAutoContourIndent", useAutoContourIndent);
    roi->setProperty("VI_VOIDFILTER_Enabled", useVoidFilter);
    // The filter bounds stay text, because "--" stands for an open side; filterBound turns them
    // into numbers when the ROI is read.
    roi->setProperty("VI_VOIDFILTER_MIN", voidFilterMin);
    roi->setProperty("VI_VOIDFILTER_MAX", voidFilterMax);
    roi->setProperty("UseVerifyROI", useVerifyROI);
    roi->setProperty("VerifyROIMeanmin", verifyMeanMin);
    roi->setProperty("VerifyROIMeanmax", verifyMeanMax);
    roi->setProperty("UseBlackBoundary", useBlackBoundary);
    // Text as well; blackBoundaryPixels converts it, so "4" becomes 4.
    roi->setProperty("BlackBoundaryPixel", blackBoundaryPixel);
}

// Red, green and blue come from the QColor, but the alpha comes from its own field; an alpha set
// inside the QColor is not written.
void ovVoidLayerColours::writeTo(QObject* image) const
{
    if (!image)
        return;
    image->setProperty("DefectLayerColorR", defect.red());
    image->setProperty("DefectLayerColorG", defect.green());
    image->setProperty("DefectLayerColorB", defect.blue());
    image->setProperty("DefectLayerColorA", defectAlpha);
    image->setProperty("NonDefectLayerColorR", nonDefect.red());
    image->setProperty("NonDefectLayerColorG", nonDefect.green());
    image->setProperty("NonDefectLayerColorB", nonDefect.blue());
    image->setProperty("NonDefectLayerColorA", nonDefectAlpha);
    image->setProperty("DefectLayerShowEdge", showEdge);
}

namespace ovVoidParameters {
namespace {
cv::Point2d point(const QPointF& p)
{
    return cv::Point2d(p.x(), p.y());
}

// An unset property gives an invalid QVariant, whose toBool is false, so an ROI without parameters
// reads as having the option off.
bool flag(const QObject* o, const char* name)
{
    return o->property(name).toBool();
}

// An unset property and a text that is no whole number both read 0, without a message.
int whole(const QObject* o, const char* name)
{
    return o->property(name).toInt();
}

// A bound of the single condition: "--" opens the side, any other text is read as a number
// (a text that is no number reads 0, as templates have always read it).
ovVoidBound legacyBound(const QObject* o, const char* name)
{
    // An unset property arrives as UnknownType and takes the number path: it becomes a bound at 0,
    // not an open side.
    const QVariant v = o->property(name);
    // A number is never "--": only other values are turned into text to be compared, which
    // for a number would format it.
    switch (v.userType())
    {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        if (v.toString() == QLatin1String("--"))
            return ovVoidBound();
        break;
    }
    return ovVoidBound::at(v.toDouble());
}

// Both bounds are read even when the range is not in use, so whoever judges with it has to look at
// `use` first.
ovVoidRange legacyRange(const QObject* o, const char* use, const char* lower, const char* upper)
{
    ovVoidRange r;
    r.use = flag(o, use);
    r.lower = legacyBound(o, lower);
    r.upper = legacyBound(o, upper);
    return r;
}

// Stricter than legacyBound: after trimming, only "--" opens the side, and an empty or unreadable
// text fails. On failure `out` keeps its earlier value.
bool filterBound(const QObject* o, const char* name, ovVoidBound& out, QString* error)
{
    const QString text = o->property(name).toString().trimmed();
    if (text == QLatin1String("--"))
    {
        out = ovVoidBound();
        return true;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
    {
        // `error` may be null. The three texts go into one arg call, which replaces all markers in
        // one pass, so a "%1" inside the user's text is not taken for a marker.
        if (error)
            *error = QCoreApplication::translate("ovRibbon_VoidInspection",
                                                 "The void filter bound %1 of %2 is not a number: \"%3\".")
                         .arg(QLatin1String(name),
                              o->objectName().isEmpty() ? QStringLiteral("the ROI") : o->objectName(), text);
        return false;
    }
    out = ovVoidBound::at(v);
    return true;
}
} // namespace

// Copies the geometry field by field into the types of the imaging layer. read turns away a null
// ROI before it calls this function.
ovVoidShape shapeOf(const ovMTBase* tool)
{
    // Read as the board inspection's tool masks read it, so both see the same region.
    const ovToolShape read = ovbRobot::toolShape(tool);
    ovVoidShape shape;
    shape.typeId = read.typeId;
    shape.vertexRect =
        cv::Rect2d(read.handleRect.x(), read.handleRect.y(), read.handleRect.width(), read.handleRect.height());
    for (const QPointF& p : read.outline)
        shape.outline.push_back(point(p));
    shape.centre = point(read.centre);
    shape.radiusX = read.radiusX;
    shape.radiusY = read.radiusY;
    shape.centre2 = point(read.centre2);
    shape.radius2 = read.radius2;
    shape.arcStart = point(read.arcStart);
    shape.arcEnd = point(read.arcEnd);
    shape.rotationDeg = read.rotationDeg;
    return shape;
}

// Goes through text, so a number with a fraction such as "4.5" reads 0 too: toInt on text accepts
// whole numbers only. A null ROI gives 0.
int blackBoundaryPixels(const QObject* roi)
{
    return roi ? roi->property("BlackBoundaryPixel").toString().trimmed().toInt() : 0;
}

// Joins switch and thickness in one number, while read passes the two on separately.
int indentOf(const QObject* roi)
{
    return roi && flag(roi, "UseContourIndent") ? whole(roi, "IndentThickness") : 0;
}

// A null ROI yields the defaults of the struct; a real ROI overwrites each default, with 0 or
// false where a property is not set.
ovVoidPreparation preparationOf(const QObject* roi)
{
    ovVoidPreparation p;
    if (!roi)
        return p;
    p.smoothSize = whole(roi, "SmoothSize");
    // The names differ here: the number stored as "SmoothIteration" is handed on as the sigma.
    p.smoothSigma = whole(roi, "SmoothIteration");
    p.defectIsWhite = flag(roi, "DefectIsWhite");
    p.useFlattening = flag(roi, "UseBGFlattening");
    p.flattenAlgorithm = whole(roi, "BGFlatteningAlgorithm");
    p.flattenRadius = whole(roi, "BGFlatteningRadius");
    p.flattenFrom = whole(roi, "BGFlatteningFrom");
    p.flattenTo = whole(roi, "BGFlatteningTo");
    p.threshold = whole(roi, "ThresholdLower");
    p.thresholdAuto = flag(roi, "ThresholdAuto");
    // Read as a double, since the offset has fractions; its default is 0.5.
    p.thresholdOffset = roi->property("Void_ThresholdOffset").toDouble();
    return p;
}

// A null ROI counts as success with default parameters. On false, `out` may hold the filter switch
// and the lower bound while the marks and conditions are still empty, so it must not be used.
bool readJudge(const ovMTBase* roi, ovVoidJudgeParameters& out, QString* error)
{
    out = ovVoidJudgeParameters();
    if (!roi)
        return true;
    out.filterEnabled = flag(roi, "VI_VOIDFILTER_Enabled");
    // The bounds are parsed only while the filter is on, so leftover text in a disabled filter
    // does not stop the inspection. Evaluation ends at the first bad bound, and the error names
    // that one.
    if (out.filterEnabled && (!filterBound(roi, "VI_VOIDFILTER_MIN", out.filterMin, error) ||
                              !filterBound(roi, "VI_VOIDFILTER_MAX", out.filterMax, error)))
        return false;
    for (const QPointF& mark : roi->voidMarks())
        out.removedPoints.push_back(point(mark));
    // The count comes from a property and the conditions from the tool's list; code that changes
    // the list has to bring the property along.
    out.conditionCount = whole(roi, "DefectConditionCount");
    for (const ovDefectCondition* c : roi->defectConditions())
    {
        ovVoidCondition condition;
        // Copied by position: measure j of the tool's record must mean the same as criterion j of
        // the imaging layer, so both orders have to change together.
        for (int j = 0; j < VoidCriterionCount; ++j)
        {
            condition.use[static_cast<size_t>(j)] = c->use[j];
            condition.lower[static_cast<size_t>(j)] = c->minimum[j];
            condition.upper[static_cast<size_t>(j)] = c->maximum[j];
        }
        out.conditions.push_back(condition);
    }
    // The single condition is filled in even when the ROI has a list of conditions; choosing
    // between them is left to the reader of `out`.
    ovVoidLegacyCondition& l = out.legacy;
    l.width = legacyRange(roi, "DefectUseWidth", "DefectMinWidth", "DefectMaxWidth");
    l.height = legacyRange(roi, "DefectUseHeight", "DefectMinHeight", "DefectMaxHeight");
    l.area = legacyRange(roi, "DefectUseArea", "DefectMinArea", "DefectMaxArea");
    l.diameter = legacyRange(roi, "DefectUseDia", "DefectMinDia", "DefectMaxDia");
    l.useCount = flag(roi, "DefectUseTotalVoidsCount");
    // The count limits are plain whole numbers, so a stored "--" becomes 0 here and not an open
    // side.
    l.countMin = whole(roi, "DefectMinVoidsCount");
    l.countMax = whole(roi, "DefectMaxVoidsCount");
    l.totalRatio = legacyRange(roi, "DefectUseTotalDefectRatioInROI", "DefectTotalDefectMinRatioInROI",
                               "DefectTotalDefectMaxRatioInROI");
    l.diameterRatio = legacyRange(roi, "DefectUseVoidDiameterRatioInROI", "DefectVoidDiameterMinRatioInROI",
                                  "DefectVoidDiameterMaxRatioInROI");
    l.largestAreaRatio = legacyRange(roi, "DefectUseMaxDefectRatioInROI", "DefectMaxDefectMinRatioInROI",
                                     "DefectMaxDefectMaxRatioInROI");
    l.largestDiameterRatio = legacyRange(roi, "DefectUseMaxVoidDiaRatioInROI", "DefectMaxVoidDiaMinRatioInROI",
                                         "DefectMaxVoidDiaMaxRatioInROI");
    return true;
}

// Unlike readJudge, this returns false for a null ROI, and leaves `error` untouched then. When
// readJudge fails, the shape and preparation are already filled in, so callers must go by the
// return value.
bool read(const ovMTBase* roi, ovVoidRoiParameters& out, QString* error)
{
    out = ovVoidRoiParameters();
    if (!roi)
        return false;
    out.shape = shapeOf(roi);
    out.preparation = preparationOf(roi);
    out.useContourIndent = flag(roi, "UseContourIndent");
    out.indentThickness = whole(roi, "IndentThickness");
    out.useBlackBoundary = flag(roi, "UseBlackBoundary");
    out.blackBoundary = blackBoundaryPixels(roi);
    return readJudge(roi, out.judge, error);
}

ovTextItem_Annotation* voidAnnotation(ovMTBase* roi)
{
    if (!roi)
        return nullptr;
    ovTextItem_Annotation* item = nullptr;
    const QVariant usage(QStringLiteral("VoidAnnotations"));
    for (ovTextItem_Annotation* annotation : roi->annotations())
        if (annotation->property("Usage") == usage)
            item = annotation;
    if (!item)
    {
        // The "Usage" mark is set right after creation; it is what lets the next call find this
        // item and not add a second one.
        item = roi->addAnnotation(QString(), false);
        item->setProperty("Usage", usage);
        const QRectF vertices = roi->pointsBoundingRect();
        const double h = QFontMetricsF(item->font()).height();
        // Placed 2.2 text heights above the rectangle: with a height of 10 the offset is 22. The
        // position is set at creation only, so an item moved later stays where it is.
        item->setPos(vertices.left(), vertices.top() - 2.2 * h);
    }
    item->setVisible(true);
    return item;
}
} // namespace ovVoidParameters
