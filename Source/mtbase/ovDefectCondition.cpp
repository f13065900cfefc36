#include "mtbase/ovDefectCondition.h"

namespace {
struct Keys
{
    const char* use;
    const char* min;
    const char* max;
};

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
        // QString::toDouble gives 0 for missing or unreadable text.
        condition.minimum[m] = element.attribute(prefix + minKey(m)).toDouble();
        condition.maximum[m] = element.attribute(prefix + maxKey(m)).toDouble();
    }
    return condition;
}

bool ovDefectCondition::operator==(const ovDefectCondition& other) const
{
    for (int m = 0; m < MeasureCount; ++m)
    {
        if (use[m] != other.use[m] || minimum[m] != other.minimum[m] || maximum[m] != other.maximum[m])
            return false;
    }
    return true;
}
