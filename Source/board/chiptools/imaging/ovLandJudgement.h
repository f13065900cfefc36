// Judgements of the land robots that work on values alone: the polygon robot's verdict from its
// stored measurements, and the auto-line robot's verdict on the longest section of its line.
#pragma once

#include <vector>

// The measurements and limits a polygon robot keeps (section 0).
struct ovStoredLandValues
{
    bool checkSize = false;
    int measuredArea = 0;
    int templateArea = 0; // 0: never learnt, the size is not judged
    int areaMinPercent = 50;
    int areaMaxPercent = 200;
    bool checkCount = false;
    bool onTemplate = false; // the count is not judged on a template
    int measuredCount = 0;
    int expectedCount = 1;
    bool checkRoundness = false;
    double measuredRoundness = 0.0;
    double minRoundness = 0.8;
};

struct ovStoredLandVerdict
{
    int defects = 0; // ovLandDefect bits
    bool sizeJudged = false;
    double lowerArea = 0.0;
    double upperArea = 0.0;
};

// Size: below the lower limit LessLead (and Missing under 30 pixels), above the upper one
// OverLead; the limits are the template area times the percentages, in single precision.
// Count: CountError when the measured count differs (not on a template). Roundness:
// RoundnessError below the minimum.
ovStoredLandVerdict ovJudgeStoredLand(const ovStoredLandValues& values);

// A land of fewer pixels than this is also reported Missing by the stored-value judgement.
constexpr int ovStoredLandMissingArea = 30;

struct ovLongestSection
{
    int index = -1;      // of the first longest section; -1 without sections
    double length = 0.0; // 0 without sections
    bool inRange = false;
};

// The first of the longest sections and whether its length lies within [minLength, maxLength].
ovLongestSection ovJudgeLongestSection(const std::vector<double>& lengths, double minLength, double maxLength);
