// Inspection of ring-shaped solder joints (the annular fillet round a through-hole lead): the
// band between an outer and an inner ellipse is segmented against a local mean, divided into
// equal angular fragments whose solder pixels are counted, checked for continuity, and the
// inner hole is searched for solder balls. The ring robot reads its parameters into
// ovRingParameters, calls ovInspectRing on the grey region and writes ovRingResult back.
// Nothing here touches Qt or a graphics item.
#pragma once

#include <opencv2/core.hpp>

#include <map>
#include <string>
#include <vector>

namespace ovRingDefect {
constexpr int Missing = 0x1;
constexpr int Disconnected = 0x200;
constexpr int SolderBall = 0x40000;
} // namespace ovRingDefect

// The two ellipses in image coordinates. The tests take integer pixel positions and a margin
// in whole pixels, in single precision.
struct ovRingGeometry
{
    cv::Point2d innerCentre;
    float innerRx = 0.0f;
    float innerRy = 0.0f;
    cv::Point2d outerCentre;
    float outerRx = 0.0f;
    float outerRy = 0.0f;

    bool insideInnerEllipse(int x, int y, int margin) const;
    bool outsideOuterEllipse(int x, int y, int margin) const;
    // Inside the outer ellipse grown by the margin and outside the inner one shrunk by it; a
    // negative margin narrows the band on both sides.
    bool inRingBand(int x, int y, int margin) const;
};

// Largest accepted counts and sizes; beyond them a value can only come from a damaged template.
namespace ovRingLimits {
constexpr int MaxFragments = 3600;
constexpr int MaxRadius = 1000;
constexpr int MaxWindow = 99;
} // namespace ovRingLimits

struct ovRingParameters
{
    ovRingGeometry geometry;
    cv::Point origin; // image position of the region's top-left pixel
    // Where the conductor scan stops at the latest, as region row or column indexes: half way
    // between the outer and the inner rectangle on each side.
    double gapTop = 0.0;
    double gapRight = 0.0;
    double gapBottom = 0.0;
    double gapLeft = 0.0;

    int fragments = 120;
    int kuwaharaWindow = 0; // 0: none
    int medianWindow = 0;   // 0: none
    bool thicknessAuto = true;
    bool fragmentsAuto = true;
    double fineOffset = 0.0;
    int localRadius = 120; // radius of the local mean
    int sensitivity = 10;  // k in percent
    bool checkContinuity = false;
    int continuityWindow = 3;
    int continuityDiff = 6;
    bool ignoreVoids = false;
    int ignoreVoidsBy = 0; // 0: background flattening, else sharpening
    bool inspectSolderBall = false;
    int solderBallMinSize = 16;
    // Regions where solder balls are not looked for (region coordinates).
    std::vector<cv::Rect> exclusions;
};

enum class ovRingStatus
{
    Ok,
    BadImage,     // empty or not 8-bit single-channel
    BadParameter, // ovRingResult::message names it
    UniformRegion // mean grey below 10 or above 250 (defect Missing)
};

struct ovRingResult
{
    ovRingStatus status = ovRingStatus::BadImage;
    std::string message;
    int defects = 0;
    std::string report;
    std::vector<std::string> log;

    cv::Mat preprocessed;
    cv::Mat mask; // 0 solder (1: void filled as solder), 255 elsewhere
    int entrySide = 0;
    int entryPosition = 0;
    int localRadius = 120; // the adapted parameters, to be written back
    int sensitivity = 10;

    std::vector<int> fragmentPixelCounts;
    // Pixel count per fragment; the continuity check negates the fragments it marks.
    std::vector<int> fragmentResults;
    std::map<int, int> fragmentMeanGrey;

    std::vector<double> possibleBallSizes;
    std::vector<double> possibleBallRoundness;
    std::vector<double> matchedBallSizes;
    std::vector<double> matchedBallRoundness;
};

[[nodiscard]] bool ovCheckRingParameters(const ovRingParameters& p, std::string& problem);

// The side where a conductor enters the region (0 none, 1 top, 2 right, 3 bottom, 4 left);
// paints the scanned lines in `grey` and gives the line where the scan stopped. Adds Missing
// to `defects` when the outside is bright all round and the ring band is no darker than it.
int ovDetectRingEntrySide(cv::Mat& grey, const ovRingParameters& p, int& position, int& defects,
                          std::vector<std::string>* log = nullptr);

// Local-mean threshold over a disc of `radius` (rank-filter mean, whose cost does not grow with
// the disc's area). Dark pixels become 255 (0 when inverted). With `adapt` the sensitivity k
// is tuned from the segmented pixels' statistics. Returns 100 k truncated, or -1 for a region
// under 10 x 10 or not 8-bit single-channel (left unchanged).
int ovPhaSegmentRing(cv::Mat& roi, const ovRingParameters& p, int radius, double k, bool invert, bool adapt,
                     double fineOffset, std::vector<std::string>* log = nullptr);

// The band mask of a preprocessed region (modified): solder 0, everything else 255. Writes the
// entry side and the adapted radius and sensitivity into the result.
cv::Mat ovSegmentRing(cv::Mat& grey, const ovRingParameters& p, ovRingResult& r);

// Marks fragments brighter than both darker neighbourhoods, or next to empty ones, by negating
// their entry in `results`.
void ovRingContinuity(const std::map<int, int>& meanGrey, int window, int diff, std::vector<int>& results);

// The whole inspection of the raw grey region (8-bit single-channel; not changed).
[[nodiscard]] ovRingStatus ovInspectRing(const cv::Mat& rawRegion, const ovRingParameters& p, ovRingResult& r);
