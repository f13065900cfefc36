// Inspection of a two-terminal chip (capacitor, resistor, inductor) seen from above: the two
// solder lands and the chip body between them. The MLCC robot reads its parameters once into
// ovMlccParameters, calls ovInspectMlcc on the grey region around the chip, writes the results
// back and later judges them with ovJudgeMlcc. The automatic placement of the body while the
// robot is drawn is ovPlaceMlccBody. Nothing here touches Qt or a graphics item.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Defect bits of the chip checks; the values are those of the robots' result flags.
namespace ovMlccDefect {
constexpr int Missing = 0x1;
constexpr int Manhattan = 0x4;
constexpr int LessLead = 0x10;
constexpr int OverLead = 0x20;
constexpr int SideOverhang = 0x2000;
constexpr int EndOverhang = 0x4000;
constexpr int Moro = 0x8000;
constexpr int Length = 0x10000;
constexpr int Edge = 0x20000;
constexpr int Boundary = 0x100000;
constexpr int WrongChip = 0x200000;
} // namespace ovMlccDefect

enum class ovMlccStatus
{
    Ok,           // measured; the defect bits so far are in the result
    BadImage,     // the region is empty or not 8-bit single-channel
    BadGeometry,  // fewer than three sections, body outside the region or a land of 3 px or less
    BadParameter, // a parameter lies outside its range (ovMlccResult::message names it)
    UniformRegion // mean grey below 10 or above 250 (defect Missing)
};

// One measured quantity (area or volume) of both lands and what it is judged against.
struct ovMlccLandLimits
{
    bool check = false;
    bool ratio = true;     // limits in percent of the reference instead of absolute values
    int min[2] = {30, 30}; // land 1, land 3
    int max[2] = {200, 200};
    int reference[2] = {0, 0}; // learnt per land on the template; 0: never learnt
    bool useBase = false;      // one common reference for both lands
    int base = 0;
};

struct ovMlccParameters
{
    bool onTemplate = false;
    bool horizontal = true; // chip axis; land 1 left (top), land 3 right (bottom)
    bool resistorChip = false;
    int id = 0; // robot ID for the log lines

    // Land 1, body and land 3 in region coordinates (the region's top-left pixel is (0, 0)).
    cv::Rect2d land1;
    cv::Rect2d body;
    cv::Rect2d land3;

    bool smoothing = true;
    int smoothingKernel = 3; // made odd
    int smoothingSigma = 3;  // made odd
    int thresholdOffset = 0;

    ovMlccLandLimits area;
    ovMlccLandLimits volume;
    int thresholdValue[2] = {50, 50}; // shown in the report only

    bool checkEdge = false;
    int edgeWeight = 1;

    bool checkBoundary = true;
    int boundaryOffset = 6;
    bool checkEndOverhang = true;
    int endOverhangOffset = 6;
    bool checkSideOverhang = true;
    int sideOverhangOffset = 6;
    bool checkLength = true;
    bool useBaseLength = false;
    int baseLength = 0;
    int lengthOffsetMin = -6;
    int lengthOffsetMax = 6;
    // Learnt on the template ("ChipBoundingRect_Temp*", "ChipsetLength_Temp").
    bool hasTemplateBox = false;
    cv::Rect templateBox;
    bool hasTemplateLength = false;
    int templateLength = 0;

    bool checkMoro = false;
    bool checkManhattan = true;
    bool manhattanSensitivitySet = false;
    int manhattanSensitivity = 5;

    bool checkWrongPart = false;
    int wrongPartSegRadius = 0; // k in percent of the resistor's local threshold; 0: 10
    int wrongPartMaxWidth = 0;
    bool processingWrongPart = false;
};

struct ovMlccResult
{
    ovMlccStatus status = ovMlccStatus::BadImage;
    std::string message;
    int defects = 0;
    std::string report; // overhang, bounding-rectangle and length lines
    std::vector<std::string> log;

    cv::Mat region; // smoothed grey region
    cv::Mat binary; // 0 = dark (solder, metal), 255 = background
    cv::Mat masked; // binary with the body painted 255
    // The image the robot shows as its result: the masked image, or the wrong-part
    // segmentation when that was asked for.
    cv::Mat resultImage;

    bool boundaryChecked = false;
    cv::Rect boundaryRect;
    bool chipFound = false; // a usable blob gave the chip box (not stored otherwise)
    cv::Rect chipBox;       // width and height one more than covered (as learnt)
    int length = 0;
    bool overhangMeasured = false;
    int endOverhang = 0;
    int sideOverhang = 0;
    cv::Rect2d body; // the body rectangle after re-centring (region coordinates)

    bool manhattanSensitivityDefaulted = false; // it was unset and is now 5
    bool moroChecked = false;
    float moroDepth[2] = {0.0f, 0.0f};

    bool present[2] = {false, false};
    double innerValue[2] = {0.0, 0.0};
    double outerValue[2] = {0.0, 0.0};
    bool areaMeasured = false;
    int area[2] = {0, 0};
    bool volumeMeasured = false;
    int volume[2] = {0, 0};

    bool wrongPartChecked = false;
    // What could not be judged for want of a template value ("template chip box"...).
    std::vector<std::string> missingReferences;
};

const char* ovMlccStatusText(ovMlccStatus status);

// Checks the parameters against their limits; on failure `problem` names the parameter.
[[nodiscard]] bool ovCheckMlccParameters(const ovMlccParameters& p, std::string& problem);

// Inspects the chip in `greyRegion` (8-bit single-channel, the robot's rectangle grown by 20 px,
// cut from the image's working copy; not changed). Returns Ok when the measurements ran; the
// judgement of the stored measurements is ovJudgeMlcc.
[[nodiscard]] ovMlccStatus ovInspectMlcc(const cv::Mat& greyRegion, const ovMlccParameters& p, ovMlccResult& r);

// What the judgement needs of the last inspection.
struct ovMlccMeasurements
{
    bool present[2] = {false, false};
    double innerValue[2] = {0.0, 0.0};
    double outerValue[2] = {0.0, 0.0};
    int area[2] = {0, 0};
    int volume[2] = {0, 0};
    float moroDepth[2] = {0.0f, 0.0f};
};

struct ovMlccJudgement
{
    int defects = 0;
    std::string report; // edge lines
    // A limit in percent of a reference that was never learnt cannot be judged.
    std::vector<std::string> missingReferences;
};

// The defect bits that the measurements give (Moro, edge, resistor presence, area, volume).
// On a template nothing is judged.
ovMlccJudgement ovJudgeMlcc(const ovMlccParameters& p, const ovMlccMeasurements& m);

// Land presence and contrast (inner and outer value) of one land. `landBinary` is changed
// (small blobs and inner samples painted 255). Rectangles in region coordinates; `landTopLeft`
// is where the land's images start.
struct ovMlccPresence
{
    bool present = true;
    double inner = 0.0;
    double outer = 0.0;
    int innerSamples = 0;
    int outerSamples = 0;
};
ovMlccPresence ovMeasureLandPresence(const cv::Mat& landGrey, cv::Mat& landBinary, cv::Point landTopLeft,
                                     const cv::Rect2d& body, bool horizontal, bool resistorChip);
// Sum of |160 - g|^3 / 655360 over the pixels where `landMasked` is 0.
double ovMlccLandVolume(const cv::Mat& landGrey, const cv::Mat& landMasked);

// The grey level that parts a chip's dark ends from the board: Kuwahara filter of the window in
// place on `image`, its median (aperture 3) into `median`, and the level the sigma search finds
// on the filtered image. -1 when none (thresholding at it leaves everything background).
int ovMlccDarkLevel(cv::Mat& image, int kuwaharaWindow, double sigma, cv::Mat& median);

// Automatic placement of the body rectangle while a chip robot is drawn.
struct ovMlccPlacement
{
    bool found = false; // two or more blobs: the fields below are valid
    int blobCount = 0;
    int scale = 5;
    bool horizontal = true;
    bool resistorChip = false;
    // Body corners relative to the drawn rectangle's top-left corner, resistor widening included.
    cv::Point2d topLeft, topRight, bottomRight, bottomLeft;
    // Half the body's width and height before the widening.
    double halfWidth = 0.0;
    double halfHeight = 0.0;
};
ovMlccPlacement ovPlaceMlccBody(const cv::Mat& drawnRegion);
