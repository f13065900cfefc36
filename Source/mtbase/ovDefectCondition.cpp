/*
 * Moves a void condition between its forms: attributes of an XML element, arrays in the record and
 * dynamic properties of a tool. The same key table serves reading and writing; only the prefix in
 * front of the key differs. Limits are numbers in the record and become short texts when written
 * as properties.
 */
#include "mtbase/ovDefectCondition.h"

#include <QObject>
#include <QVariant>

namespace {
struct Keys
{
    const char* use;
    const char* min;
    const char* max;
};

// Rows are looked up by Measure value, so their order must follow the enum. A swapped row would
// give one measure the limits of another, and a missing last row still compiles, with null names.
const Keys kKeys[ovDefectCondition::MeasureCount] = {
    {"UseWidth", "MinWidth", "MaxWidth"},
    {"UseHeight", "MinHeight", "MaxHeight"},
    {"UseArea", "MinArea", "MaxArea"},
    {"UseDia", "MinDia", "MaxDia"},
    {"UseTotalVoidsCount", "MinVoidsCount", "MaxVoidsCount"},
    {"UseMaxDefectRatioInROI", "MaxDefectMinRatioInROI", "MaxDefectMaxRatioInROI"},
    {"UseMaxVoidDiaRatioInROI", "MaxVoidDiaMinRatioInROI", "MaxVoidDiaMaxRatioInROI"},
    {"UseTotalDefectRatioInROI", "TotalDefectMinRatioInROI", "TotalDefectMaxRatioInROI"},
    {"UseVoidDiameterRatioInROI", "VoidDiameterMinRatioInROI", "VoidDiameterMaxRatioInROI"},
};

// MeasureCount itself is out of range; for such an index the key functions return a null string.
bool valid(int measure)
{
    return measure >= 0 && measure < ovDefectCondition::MeasureCount;
}
} // namespace

QString ovDefectCondition::useKey(int measure)
{
    return valid(measure) ? QLatin1String(kKeys[measure].use) : QString();
}

QString ovDefectCondition::minKey(int measure)
{
    return valid(measure) ? QLatin1String(kKeys[measure].min) : QString();
}

QString ovDefectCondition::maxKey(int measure)
{
    return valid(measure) ? QLatin1String(kKeys[measure].max) : QString();
}

ovDefectCondition ovDefectCondition::fromElement(const QDomElement& element)
{
    ovDefectCondition condition;
    const QString prefix = QStringLiteral("DPN_Defect");
    for (int m = 0; m < MeasureCount; ++m)
    {
        condition.use[m] = element.attribute(prefix + useKey(m)) == QLatin1String("true");
        // A limit that is missing or no number is open: read as 0 it would close the range at 0.
        bool ok = false;
        const double lower = element.attribute(prefix + minKey(m)).toDouble(&ok);
        condition.minimum[m] = ok ? lower : -1.0;
        const double upper = element.attribute(prefix + maxKey(m)).toDouble(&ok);
        condition.maximum[m] = ok ? upper : -1.0;
    }
    return condition;
}

QString ovDefectCondition::limitText(double value)
{
    // 1234.5678 becomes "1234.57", and 1234567 switches to exponent form, "1.23457e+06".
    return QString::number(value, 'g', 6);
}

void ovDefectCondition::writeProperties(QObject* tool) const
{
    if (!tool)
        return;
    const QString prefix = QStringLiteral("Defect");
    for (int m = 0; m < MeasureCount; ++m)
    {
        // setProperty() creates the property when the tool lacks it. The temporary byte array
        // lives until the call ends, so constData() stays valid.
        tool->setProperty((prefix + useKey(m)).toLatin1().constData(), use[m]);
        tool->setProperty((prefix + minKey(m)).toLatin1().constData(), limitText(minimum[m]));
        tool->setProperty((prefix + maxKey(m)).toLatin1().constData(), limitText(maximum[m]));
    }
}

bool ovDefectCondition::operator==(const ovDefectCondition& other) const
{
    for (int m = 0; m < MeasureCount; ++m)
    {
        // Limits compare exactly: 0.1234567 differs from the 0.123457 that its limit text holds.
        if (use[m] != other.use[m] || minimum[m] != other.minimum[m] || maximum[m] != other.maximum[m])
            return false;
    }
    return true;
}
