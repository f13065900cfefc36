// The robot's parameters as attributes of its element in a template file.

#include "board/engine/ovbRobot.h"
#include "mtbase/ovStoredNumber.h"

namespace {
// The name goes into the attribute itself as well as being its key in the map that toAttributes
// builds.
ovAttribute entry(const QString& name, const QString& value)
{
    return ovAttribute(value, true, false, name);
}

// Joins the sections in order, so 10, 0 and 25 become "10_0_25", and an empty vector gives an
// empty text. The underscore cannot occur in a whole number, not even a negative one, so readList
// can split at it.
QString listText(const QVector<int>& values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (int v : values)
        parts.append(QString::number(v));
    return parts.join(QLatin1Char('_'));
}

// Writes the one form that boolFromText takes as true, "1"; a word such as "true" would be read
// back as false.
QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The text has to stay readable for realFromText, which expects a point as the decimal sign.
QString realText(double value)
{
    return ovStoredNumber(value);
}

// A text that is empty, not a whole number ("12.5") or too large for an int gives 0. A missing
// attribute arrives as an empty text, so it sets the member to 0 and does not keep its initial
// value.
int intFromText(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// True only for a number equal to 1: "0", "2", "true" and an empty text all give false. The
// comparison stands first because the toInt call in it is what sets ok.
bool boolFromText(const QString& text)
{
    bool ok = false;
    return text.toInt(&ok) == 1 && ok;
}

// An unreadable text gives 0.0, and so does "0,5" with its decimal comma.
double realFromText(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok); // QString::toDouble reads the C locale
    return ok ? v : 0.0;
}

// Entries beyond the robot's sections are ignored: the section count comes from the robot
// type, and a list from a foreign file must not grow or overrun the vectors.
void readList(const QString& text, QVector<int>& values)
{
    // Empty parts are kept so that the later values stay with their sections: "5__7" reads as 5,
    // 0, 7. An empty text still splits into one empty part, which sets the first section to 0.
    const QStringList parts = text.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    // A list shorter than the section count changes only the leading sections; the others keep the
    // values they had.
    const int n = qMin(parts.size(), values.size());
    for (int i = 0; i < n; ++i)
        values[i] = intFromText(parts.at(i));
}
} // namespace

// Starts from the base class's attributes, and insert() replaces an entry of the same name, so the
// robot's value wins. Each name must match the one fromXml reads, since a renamed attribute would
// load as missing.
QMap<QString, ovAttribute> ovbRobot::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    auto add = [&map](const QString& name, const QString& value) { map.insert(name, entry(name, value)); };

    add(QStringLiteral("ParaLandAreaMin"), listText(ParaLandAreaMin));
    add(QStringLiteral("ParaLandAreaMax"), listText(ParaLandAreaMax));
    add(QStringLiteral("ParaLandArea"), listText(ParaLandArea));
    add(QStringLiteral("ParaLandVolumeMin"), listText(ParaLandVolumeMin));
    add(QStringLiteral("ParaLandVolumeMax"), listText(ParaLandVolumeMax));
    add(QStringLiteral("ParaLandVolume"), listText(ParaLandVolume));
    add(QStringLiteral("ParaThresholdValue"), listText(ParaThresholdValue));
    add(QStringLiteral("LandCount"), listText(LandCount));
    add(QStringLiteral("LandCountMinSize"), QString::number(LandCountMinSize));
    // The one entry here that is inspection state and not a parameter; the GOOD/NG result and the
    // defect flags are not added to the map.
    add(QStringLiteral("Evaluated"), boolText(evaluated));
    add(QStringLiteral("IsInspectSize"), boolText(IsInspectSize));
    add(QStringLiteral("IsInspectVolume"), boolText(IsInspectVolume));
    add(QStringLiteral("IsInspectCount"), boolText(IsInspectCount));
    add(QStringLiteral("IsUseSmoothing"), boolText(IsUseSmoothing));
    add(QStringLiteral("SmoothingIteration"), QString::number(SmoothingIteration));
    add(QStringLiteral("SmoothingKernel"), QString::number(SmoothingKernel));
    add(QStringLiteral("IsUseAutoThresholding"), boolText(IsUseAutoThresholding));
    add(QStringLiteral("AutoThresholdingSigma"), realText(AutoThresholdingSigma));
    add(QStringLiteral("IsUseSigma"), boolText(IsUseSigma));
    add(QStringLiteral("IsInspectRoundness"), boolText(IsInspectRoundness));
    add(QStringLiteral("LandRoundness"), realText(LandRoundness));
    add(QStringLiteral("IsInspectTilt"), boolText(IsInspectTilt));
    add(QStringLiteral("TiltMaxmimumAngle"), QString::number(TiltMaxmimumAngle));
    add(QStringLiteral("IsUseAreaRatio"), boolText(IsUseAreaRatio));
    add(QStringLiteral("IsUseVolumeRatio"), boolText(IsUseVolumeRatio));
    add(QStringLiteral("IsShowInfo"), boolText(IsShowInfo));
    add(QStringLiteral("IsInspectShort"), boolText(IsInspectShort));
    add(QStringLiteral("IsInspectSolderBall"), boolText(IsInspectSolderBall));
    add(QStringLiteral("SolderBallMinSize"), QString::number(SolderBallMinSize));
    add(QStringLiteral("ThresholdOffset"), QString::number(ThresholdOffset));
    // arg() writes a double with six significant digits, so 1234.567 is stored as 1234.57. It uses
    // the C locale here, which realFromText can read.
    add(QStringLiteral("ContourBounding"), QStringLiteral("%1_%2_%3_%4")
                                               .arg(ContourBounding[0])
                                               .arg(ContourBounding[1])
                                               .arg(ContourBounding[2])
                                               .arg(ContourBounding[3]));
    add(QStringLiteral("CheckFilter"), boolText(CheckFilter));
    add(QStringLiteral("FilterMin"), QString::number(FilterMin));
    add(QStringLiteral("FilterMax"), QString::number(FilterMax));
    add(QStringLiteral("NoUseExtraBoundary"), boolText(NoUseExtraBoundary));
    return map;
}

// The section count must be set before this runs, because readList fills the vectors only up to
// their present size and drops a list whose vector is empty.
void ovbRobot::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    // An absent attribute yields a null node, whose value is an empty text; the readers above turn
    // that into 0 or false.
    auto value = [&attributes](const char* key) { return attributes.namedItem(QLatin1String(key)).nodeValue(); };

    readList(value("ParaLandArea"), ParaLandArea);
    readList(value("ParaLandVolume"), ParaLandVolume);
    readList(value("ParaLandAreaMin"), ParaLandAreaMin);
    readList(value("ParaLandAreaMax"), ParaLandAreaMax);
    readList(value("ParaLandVolumeMin"), ParaLandVolumeMin);
    readList(value("ParaLandVolumeMax"), ParaLandVolumeMax);
    readList(value("ParaThresholdValue"), ParaThresholdValue);
    readList(value("LandCount"), LandCount);
    LandCountMinSize = intFromText(value("LandCountMinSize"));
    evaluated = boolFromText(value("Evaluated"));
    IsInspectSize = boolFromText(value("IsInspectSize"));
    IsInspectVolume = boolFromText(value("IsInspectVolume"));
    IsInspectCount = boolFromText(value("IsInspectCount"));
    IsInspectShort = boolFromText(value("IsInspectShort"));
    IsInspectSolderBall = boolFromText(value("IsInspectSolderBall"));
    SolderBallMinSize = intFromText(value("SolderBallMinSize"));
    IsUseSmoothing = boolFromText(value("IsUseSmoothing"));
    SmoothingIteration = intFromText(value("SmoothingIteration"));
    SmoothingKernel = intFromText(value("SmoothingKernel"));
    IsUseAutoThresholding = boolFromText(value("IsUseAutoThresholding"));
    AutoThresholdingSigma = realFromText(value("AutoThresholdingSigma"));
    IsInspectRoundness = boolFromText(value("IsInspectRoundness"));
    LandRoundness = realFromText(value("LandRoundness"));
    IsInspectTilt = boolFromText(value("IsInspectTilt"));
    TiltMaxmimumAngle = intFromText(value("TiltMaxmimumAngle"));
    IsUseAreaRatio = boolFromText(value("IsUseAreaRatio"));
    IsUseVolumeRatio = boolFromText(value("IsUseVolumeRatio"));
    IsShowInfo = boolFromText(value("IsShowInfo"));
    IsUseSigma = boolFromText(value("IsUseSigma"));
    ThresholdOffset = intFromText(value("ThresholdOffset"));
    const QStringList bounds = value("ContourBounding").split(QLatin1Char('_'), Qt::KeepEmptyParts);
    // The box is taken only with exactly four parts; a missing attribute or "10_20_30" leaves the
    // old values. Among four parts, an unreadable one becomes 0.0.
    if (bounds.size() == 4)
    {
        for (int i = 0; i < 4; ++i)
            ContourBounding[i] = realFromText(bounds.at(i));
    }
    CheckFilter = boolFromText(value("CheckFilter"));
    FilterMin = intFromText(value("FilterMin"));
    FilterMax = intFromText(value("FilterMax"));
    NoUseExtraBoundary = boolFromText(value("NoUseExtraBoundary"));

    // Set after each load, however many of the attributes were present; isParameterInitialised()
    // reports it.
    parameterInitialised = true;
}
