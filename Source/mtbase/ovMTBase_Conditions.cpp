// Void-defect conditions of a tool as attribute texts and sentences, and the pixel helpers
// that inspections and panels use on the tool's image.

#include "mtbase/ovMTBase.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovDefectCondition.h"

#include <QCoreApplication>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace {
// One entry of a lookup table: an attribute name that contains text belongs to measure, which is
// an index into the arrays of ovDefectCondition.
struct Match
{
    const char* text;
    int measure;
};

// Tells which array of a condition a name reads. FieldNone means nothing matched; measure is then
// -1 and must not be used as an index.
enum Field
{
    FieldUse,
    FieldMin,
    FieldMax,
    FieldNone
};

// Longer names first: "MaxVoidDiaRatio" and "VoidDiameterRatio" also contain "Dia".
const Match kUseMatches[] = {
    {"MaxDefectRatio", ovDefectCondition::MaxDefectRatio},
    {"MaxVoidDiaRatio", ovDefectCondition::MaxVoidDiaRatio},
    {"TotalDefectRatio", ovDefectCondition::TotalDefectRatio},
    {"VoidDiameterRatio", ovDefectCondition::VoidDiameterRatio},
    {"Width", ovDefectCondition::Width},
    {"Height", ovDefectCondition::Height},
    {"Area", ovDefectCondition::Area},
    {"Dia", ovDefectCondition::Dia},
    {"Count", ovDefectCondition::VoidsCount},
};

// For names with neither DefectUse nor InROI. The ratios are absent here because their limits are
// looked up in kRatioMatches.
const Match kMeasureMatches[] = {
    {"Width", ovDefectCondition::Width}, {"Height", ovDefectCondition::Height},    {"Area", ovDefectCondition::Area},
    {"Dia", ovDefectCondition::Dia},     {"Count", ovDefectCondition::VoidsCount},
};

// Carries the field as well, because here the matched text itself ends in Min or Max.
struct RatioMatch
{
    const char* text;
    int measure;
    Field field;
};

const RatioMatch kRatioMatches[] = {
    {"MaxDefectMin", ovDefectCondition::MaxDefectRatio, FieldMin},
    {"MaxDefectMax", ovDefectCondition::MaxDefectRatio, FieldMax},
    {"MaxVoidDiaMin", ovDefectCondition::MaxVoidDiaRatio, FieldMin},
    {"MaxVoidDiaMax", ovDefectCondition::MaxVoidDiaRatio, FieldMax},
    {"TotalDefectMin", ovDefectCondition::TotalDefectRatio, FieldMin},
    {"TotalDefectMax", ovDefectCondition::TotalDefectRatio, FieldMax},
    {"VoidDiameterMin", ovDefectCondition::VoidDiameterRatio, FieldMin},
    {"VoidDiameterMax", ovDefectCondition::VoidDiameterRatio, FieldMax},
};

// Which field of a condition an attribute name stands for.
void classify(const QString& key, int* measure, Field* field)
{
    *field = FieldNone;
    *measure = -1;
    // Tested first, so a name with DefectUse can only be a switch, whatever else it contains. The
    // search is case-sensitive and the first hit in table order wins: "DefectUseMaxVoidDiaRatio"
    // passes MaxDefectRatio, hits MaxVoidDiaRatio and does not get as far as "Dia".
    if (key.contains(QLatin1String("DefectUse")))
    {
        for (const Match& m : kUseMatches)
        {
            if (key.contains(QLatin1String(m.text)))
            {
                *measure = m.measure;
                *field = FieldUse;
                return;
            }
        }
        // An unknown switch stays FieldNone instead of being tried as a limit.
        return;
    }
    // Needs a full entry such as MaxVoidDiaMin. A plain measure together with InROI, such as
    // "InROIWidthMin", ends as FieldNone.
    if (key.contains(QLatin1String("InROI")))
    {
        for (const RatioMatch& m : kRatioMatches)
        {
            if (key.contains(QLatin1String(m.text)))
            {
                *measure = m.measure;
                *field = m.field;
                return;
            }
        }
        return;
    }
    for (const Match& m : kMeasureMatches)
    {
        // Without "Min" the name counts as the upper limit: "WidthMin" gives FieldMin, while
        // "WidthMax" and a bare "Width" both give FieldMax.
        if (key.contains(QLatin1String(m.text)))
        {
            *measure = m.measure;
            *field = key.contains(QLatin1String("Min")) ? FieldMin : FieldMax;
            return;
        }
    }
}

// Indexed by measure, so the order must follow the measures of ovDefectCondition, as must the
// units in conditionText(). The macro only marks the texts for translation; the lookup happens
// there. The open bracket is closed there too.
const char* const kLabels[ovDefectCondition::MeasureCount] = {
    QT_TRANSLATE_NOOP("ovMTBase", "Void Width ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Void Height ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Void Area ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Void Dia. ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Total Voids Count ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Biggest Void Area Ratio ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Biggest Void Dia. Ratio ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Total Voids Area Ratio ("),
    QT_TRANSLATE_NOOP("ovMTBase", "Total Voids Dia. Ratio ("),
};

// Formats with up to six significant digits and no trailing zeros: 0.50 becomes "0.5", 1234567
// becomes "1.23457e+06".
QString gText(double value)
{
    return QStringLiteral("%1").arg(value);
}
} // namespace

// Looks up each key in the condition at index and returns the values as text. An index out of
// range gives an empty map, and duplicate keys collapse into one entry.
QMap<QString, ovAttribute> ovMTBase::conditionValues(const QStringList& keys, int index) const
{
    QMap<QString, ovAttribute> values;
    if (index < 0 || index >= m_defectConditions.size())
        return values;
    const ovDefectCondition* condition = m_defectConditions.at(index);
    for (const QString& key : keys)
    {
        int measure = -1;
        Field field = FieldNone;
        // Whenever field is not FieldNone, measure comes from a table, so the cases below do not
        // index with -1.
        classify(key, &measure, &field);
        QString text;
        switch (field)
        {
        case FieldUse:
            text = condition->use[measure] ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case FieldMin:
            text = gText(condition->minimum[measure]);
            break;
        case FieldMax:
            text = gText(condition->maximum[measure]);
            break;
        case FieldNone:
            break;
        }
        // Unmatched keys are inserted too, with an empty text, so the result holds every key that
        // was asked for.
        values.insert(key, ovAttribute(text, true, false, key));
    }
    return values;
}

// Builds one sentence per condition by joining its switched-on measures. The result has the same
// length and order as m_defectConditions.
QStringList ovMTBase::conditionText() const
{
    // The units are those of the tool's own image; the processing image stands in for a tool
    // that lies on none.
    const ovImage* unitImage = m_image ? m_image.data() : ovCore_ImageManager::instance()->processingImage();
    const QString length = unitImage ? unitImage->caliTargetUnitShort() : QStringLiteral("px");
    // Same order as kLabels; both are read with the same index m below.
    const QString units[ovDefectCondition::MeasureCount] = {length,
                                                            length,
                                                            length + QChar(0x00B2),
                                                            length,
                                                            QStringLiteral(" "),
                                                            QStringLiteral("%"),
                                                            QStringLiteral("%"),
                                                            QStringLiteral("%"),
                                                            QStringLiteral("%")};

    QStringList sentences;
    for (const ovDefectCondition* condition : m_defectConditions)
    {
        QString text;
        bool appended = false;
        for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
        {
            if (!condition->use[m])
                continue;
            // The separator goes before every part but the first. Width 1 to 5 and Height 2 to 6
            // in px read "Void Width (1 px ~ 5 px) & Void Height (2 px ~ 6 px) ".
            if (appended)
                text += QStringLiteral("& ");
            text += QCoreApplication::translate("ovMTBase", kLabels[m]);
            // Records hold pixels; the sentence shows the unit it names.
            auto shown = [&](double v) {
                // A limit of -1 is shown as stored, since calibration would scale it into some
                // other number.
                if (v == -1.0 || !unitImage)
                    return v;
                if (m == ovDefectCondition::Area)
                    return unitImage->calibratedArea(v);
                if (m == ovDefectCondition::Width || m == ovDefectCondition::Height || m == ovDefectCondition::Dia)
                    return unitImage->calibratedLength(v);
                // Counts and ratios do not depend on the pixel size.
                return v;
            };
            // All four values go into one arg() call, which replaces in a single pass, so a "%"
            // unit cannot be taken for a place marker.
            text +=
                QStringLiteral("%1 %2 ~ %3 %4")
                    .arg(gText(shown(condition->minimum[m])), units[m], gText(shown(condition->maximum[m])), units[m]);
            text += m == ovDefectCondition::VoidsCount ? QStringLiteral(")") : QStringLiteral(") ");
            appended = true;
        }
        // A condition with no measure switched on adds an empty string, which keeps the indexes
        // aligned.
        sentences.append(text);
    }
    return sentences;
}

// Measures the upright bounding box of the points in the image, not the exact shape. On an early
// return the outputs keep their old values, so callers must preset them. Any pointer may be null.
void ovMTBase::roiStatistics(int* min, int* max, int* mean, int* stdDev) const
{
    if (!m_image)
        return;
    const cv::Mat& pixels = m_image->originalMat();
    if (pixels.empty())
        return;
    const QRectF r = pointsRectInParent();
    // First and last column are both included and clamped to the image. With x 10.5 and width 5,
    // c0 is 11 - 1 = 10 and c1 is 16 - 1 = 15, so six columns are read.
    const int c0 = qMax(int(std::ceil(r.x())) - 1, 0);
    const int c1 = qMin(int(std::ceil(r.x() + r.width())) - 1, pixels.cols - 1);
    const int r0 = qMax(int(std::ceil(r.y())) - 1, 0);
    const int r1 = qMin(int(std::ceil(r.y() + r.height())) - 1, pixels.rows - 1);
    // A box entirely outside the image ends here: starting at column 120 of a 100-column image
    // gives c0 = 120 and c1 = 99.
    if (c1 < c0 || r1 < r0)
        return;
    // A view on the image's own pixels, not a copy, so it must not be written to.
    cv::Mat region = pixels(cv::Rect(c0, r0, c1 - c0 + 1, r1 - r0 + 1));
    // Grey values are what the property bar shows: colour is reduced to grey first.
    cv::Mat grey;
    try
    {
        if (region.channels() == 3)
            cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
        else if (region.channels() == 4)
            cv::cvtColor(region, grey, cv::COLOR_BGRA2GRAY);
        else if (region.channels() == 1)
            grey = region;
        else
            return;
        cv::Scalar m, s;
        cv::meanStdDev(grey, m, s);
        double lo = 0.0, hi = 0.0;
        cv::minMaxLoc(grey, &lo, &hi);
        // Outputs are written only after all calculations have succeeded, so an exception changes
        // none of them. The casts cut off decimals: a mean of 127.9 is returned as 127.
        if (min)
            *min = int(lo);
        if (max)
            *max = int(hi);
        if (mean)
            *mean = int(m[0]);
        if (stdDev)
            *stdDev = int(s[0]);
    }
    catch (const cv::Exception&)
    {
        return;
    }
}

cv::Mat ovMTBase::regionMaskInBox(const cv::Mat& image, cv::Rect* box)
{
    // Tools that know their own box override this; the rest cut it from their whole mask.
    if (box)
        *box = cv::Rect();
    const cv::Mat whole = regionMask(image);
    if (whole.empty() || whole.type() != CV_8UC1)
        return cv::Mat();
    // For a mask this is the smallest box around its non-zero pixels, and it is empty when all are
    // zero. Pixel (0, 0) of the result is pixel (box->x, box->y) of the whole mask.
    const cv::Rect inside = cv::boundingRect(whole);
    if (inside.empty())
        return cv::Mat();
    if (box)
        *box = inside;
    // The clone owns just the cut-out, so the whole mask can be released.
    return whole(inside).clone();
}

// Returns the whole image in grey, not cropped to the tool. An empty matrix means no image or an
// unsupported format.
cv::Mat ovMTBase::roiMat() const
{
    if (!m_image || m_image->originalMat().empty())
        return cv::Mat();
    const cv::Mat& pixels = m_image->originalMat();
    cv::Mat result;
    switch (pixels.type())
    {
    case CV_8UC1:
        // Cloned so that callers can write to the result without changing the image.
        result = pixels.clone();
        break;
    case CV_8UC3:
        cv::cvtColor(pixels, result, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(pixels, result, cv::COLOR_BGRA2GRAY);
        break;
    default:
        // 16-bit X-ray images: the 8-bit working copy, the grey the user sees.
        if (!m_image->mat8().empty())
            result = m_image->mat8().clone();
        else
            ovLog::instance()->showLogInfo(tr("[BGA] Image format is not supported yet"), 2);
        break;
    }
    return result;
}
