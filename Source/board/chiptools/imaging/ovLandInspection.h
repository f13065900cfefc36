// Inspection of one solder land in a rectangle robot's region: segmentation of the dark land,
// then the land measurements (area, volume, count, roundness, wrong part) and the position and
// direction checks (boundary, overhang, length, angle) against the template's references.
//
// The robot reads its parameters once into ovLandParameters, calls ovInspectLand on the grey
// region of the image, and writes ovLandResult back (defect bits, measured values, learnt
// references on a template, report text). Nothing here touches Qt or a graphics item.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <utility>
#include <vector>

// Defect bits of the land checks; the values are those of the robots' result flags.
namespace ovLandDefect {
constexpr int Missing = 0x1;
constexpr int Tilt = 0x2;
constexpr int Short = 0x8;
constexpr int LessLead = 0x10;
constexpr int OverLead = 0x20;
constexpr int CountError = 0x100;
constexpr int RoundnessError = 0x400;
constexpr int SideOverhang = 0x2000;
constexpr int EndOverhang = 0x4000;
constexpr int Length = 0x10000;
constexpr int Boundary = 0x100000;
constexpr int WrongChip = 0x200000;
} // namespace ovLandDefect

enum class ovLandStatus
{
    Ok,            // segmented and measured; the defect bits are the verdict
    BadImage,      // the grey region is empty or not 8-bit single-channel
    BadParameter,  // a parameter lies outside its range (ovLandResult::message names it)
    UniformRegion, // mean grey below 10 or above 250: no land can be told from its board
    NoLand         // segmentation left no blob (defect Missing)
};

const char* ovLandStatusText(ovLandStatus status);

// Limits of the parameters. Values outside them only come from a damaged template or a typing
// slip; they are refused instead of making the filters allocate or run without bound.
namespace ovLandLimits {
constexpr int MaxSmoothingSize = 99;
constexpr int MaxBackgroundRadius = 1000;
constexpr int MaxMorphologyIterations = 100;
constexpr double MaxSigma = 255.0;
constexpr int MaxPercent = 100000;
constexpr int MaxPixels = 100000000;
constexpr int MaxOffset = 10000;
} // namespace ovLandLimits

struct ovLandParameters
{
    // A template inspection learns the references and judges only count, boundary, roundness
    // and wrong part.
    bool onTemplate = false;

    // --- segmentation: land pixels become 0, everything else 255
    bool smoothing = true;
    int smoothingSize = 3; // Gaussian side and sigma; an even side is made odd
    bool removeBackground = false;
    int backgroundRadius = 70; // rolling-ball radius
    bool autoThreshold = true;
    double autoThresholdSigma = 6.0;
    // Fixed range: grey values above `thresholdFrom` and up to `thresholdTo` are land.
    int thresholdFrom = 0;
    int thresholdTo = 0;
    int morphology = 0; // 0 none, 1 erosion, 2 dilation, 3 opening, 4 closing of the land
    int morphologyIterations = 0;

    // --- land area: pixels, or percent of the reference when areaRatio
    bool checkArea = false;
    bool areaRatio = true;
    int areaMin = 50;
    int areaMax = 200;
    int templateArea = 0; // learnt on the template; 0: never learnt
    bool useBaseArea = false;
    int baseArea = 0;

    // --- land volume: sum of (256 - grey)^2 / 16384 over the land
    bool checkVolume = false;
    bool volumeRatio = true;
    int volumeMin = 50;
    int volumeMax = 200;
    int templateVolume = 0;
    bool useBaseVolume = false;
    double baseVolume = 0.0;

    // --- land count: blobs larger than countMinSize
    bool checkCount = false;
    int expectedCount = 1;
    int countMinSize = 10;
    bool countAsShort = false; // a wrong count is Short instead of CountError

    // --- other blobs within boundaryOffset of the land box
    bool checkBoundary = false;
    int boundaryOffset = 6;

    // --- edge shifts of the land box against the template's
    bool checkEndOverhang = false;
    int endOverhangLimit = 6;
    bool checkSideOverhang = false;
    int sideOverhangLimit = 6;
    bool hasTemplateBox = false;
    cv::Rect templateBox;
    bool templateHorizontal = false;

    // --- longer side of the land box
    bool checkLength = false;
    bool useBaseLength = false;
    int baseLength = 0;
    bool hasTemplateLength = false;
    int templateLength = 0;
    int lengthOffsetMin = -6;
    int lengthOffsetMax = 6;

    // --- direction of the land, 0..90 degrees from the horizontal
    bool checkAngle = false;
    bool useBaseAngle = false;
    int baseAngle = 90;
    bool hasTemplateAngle = false;
    int templateAngle = 0;
    int angleOffset = 4;
    // The robot's corners in region coordinates, in drawing order; the direction lines are
    // clipped to the sides between them.
    std::vector<cv::Point2d> robotCorners;

    // --- roundness of the land's outline: 4 pi A / P^2
    bool checkRoundness = false;
    double minRoundness = 0.8;

    // --- a second dark part or a hole in the darkest part of the region
    bool checkWrongPart = false;
    int wrongPartMargin = 16; // grey margin above the region's minimum; 16 when not above 0
};

// One comparison of a measured value with its reference.
struct ovLandComparison
{
    bool checked = false;          // the check was switched on
    bool judged = false;           // compared (not on a template, reference known)
    bool referenceMissing = false; // no template value to compare with (never learnt)
    bool referenceFromBase = false;
    double reference = 0.0;
    double ratio = 0.0; // value * 100 / reference, with areaRatio / volumeRatio
};

struct ovLandResult
{
    ovLandStatus status = ovLandStatus::BadImage;
    std::string message;
    int defects = 0;

    double meanGrey = 0.0;
    // The level the sigma search chose; -1 when it found none (or the fixed range was used).
    int threshold = -1;
    // 0 for land, 255 elsewhere, as segmented (before thinning); holes of the wrong-part check
    // painted 128.
    cv::Mat segmented;
    int blobCount = 0;
    cv::Rect landBox; // of the largest blob (first of equal areas)

    int area = 0; // land pixels
    ovLandComparison areaCheck;
    double volume = 0.0; // real sum
    int volumeValue = 0; // truncated
    ovLandComparison volumeCheck;

    bool countChecked = false;
    int count = 0;

    bool boundaryChecked = false;
    cv::Rect boundaryBox; // land box grown by the offset

    bool overhangMeasured = false; // against a template box
    int endOverhang = 0;
    int sideOverhang = 0;

    int length = 0;
    ovLandComparison lengthCheck;

    bool angleChecked = false;
    bool angleFound = false;
    // The land is about as long as wide: it has no direction to judge.
    bool angleDirectionless = false;
    int angle = 0;
    ovLandComparison angleCheck;
    // Direction lines between two robot sides, region coordinates.
    std::vector<std::pair<cv::Point2d, cv::Point2d>> angleLines;

    bool roundnessChecked = false;
    double roundness = -1.0;

    bool wrongPartChecked = false;
    int wrongPartRegions = 0;
    int wrongPartHoles = 0;

    // What could not be judged for want of a template value ("land area", "template land box"...).
    std::vector<std::string> missingReferences;
};

// Checks the parameters against their limits; on failure `problem` names the parameter and
// its value. The robot calls it when it reads its parameters; ovInspectLand calls it again.
[[nodiscard]] bool ovCheckLandParameters(const ovLandParameters& p, std::string& problem);

// Inspects the land in `greyRegion` (8-bit single-channel, the robot's region cut from the
// image's working copy; it is not changed). Every status other than Ok leaves the defects 0
// except NoLand, which sets Missing.
// `reuse`, when given and holding a buffer nobody else shares of the region's size and type, is
// taken for the segmented pixels instead of a new one (it is then left empty); otherwise it is
// left as it was.
[[nodiscard]] ovLandStatus ovInspectLand(const cv::Mat& greyRegion, const ovLandParameters& p, ovLandResult& result,
                                         cv::Mat* reuse = nullptr);

// The acute angle (0..90, whole degrees, truncated) of the direction (dx, dy) in image
// coordinates (y down) with the horizontal.
int ovAcuteAngleOfDirection(double dx, double dy);
