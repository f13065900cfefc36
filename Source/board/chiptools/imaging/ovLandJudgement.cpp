/*
 * Turns stored numbers into verdicts, with no image involved. One function tests a land's area,
 * count and roundness independently and collects their defect bits; the other finds the longest of
 * several lengths and tests it against a range. Neither keeps state between calls.
 */
#include "board/chiptools/imaging/ovLandJudgement.h"

#include "board/chiptools/imaging/ovLandInspection.h"

#include <cstdint>

ovStoredLandVerdict ovJudgeStoredLand(const ovStoredLandValues& v)
{
    ovStoredLandVerdict verdict;
    // Without a template area the limits would both be 0 and every land would be OverLead.
    if (v.checkSize && v.templateArea != 0)
    {
        verdict.sizeJudged = true;
        const int64_t area = v.templateArea;
        // The product is formed in 64 bits, so a large area times its percentage cannot overflow;
        // area 200 with 50 and 200 percent gives limits 100 and 400.
        verdict.lowerArea = static_cast<float>(area * v.areaMinPercent) / 100.0f;
        verdict.upperArea = static_cast<float>(area * v.areaMaxPercent) / 100.0f;
        const double a = v.measuredArea;
        if (a < verdict.lowerArea)
        {
            if (v.measuredArea < ovStoredLandMissingArea)
                verdict.defects |= ovLandDefect::Missing;
            verdict.defects |= ovLandDefect::LessLead;
        }
        else if (a > verdict.upperArea)
        {
            verdict.defects |= ovLandDefect::OverLead;
        }
    }
    if (v.checkCount && !v.onTemplate && v.measuredCount != v.expectedCount)
        verdict.defects |= ovLandDefect::CountError;
    if (v.checkRoundness && v.minRoundness > v.measuredRoundness)
        verdict.defects |= ovLandDefect::RoundnessError;
    return verdict;
}

ovLongestSection ovJudgeLongestSection(const std::vector<double>& lengths, double minLength, double maxLength)
{
    ovLongestSection longest;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        // Strictly longer: the first of equal lengths stays.
        if (lengths[i] > longest.length)
        {
            longest.length = lengths[i];
            longest.index = static_cast<int>(i);
        }
    }
    // An empty list keeps length 0, which is in range when 0 lies between the limits.
    longest.inRange = !(minLength > longest.length) && !(longest.length > maxLength);
    return longest;
}
