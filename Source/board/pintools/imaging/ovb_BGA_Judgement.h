// The judgement of a ball grid array on the 8-bit pixels of its region: the balls are
// segmented, the global offset of the array measured (on an inspected image), each ball
// searched in the window of its pin and measured (area, volume, height), checked against the
// pin's limits and the template, and the whole array checked for overhang, stray solder balls
// and bridges (shorts). On a template the balls become the references.
//
// The robot reads its parameters and pins once into the structs below, calls ovbJudgeBGA and
// writes the result back; nothing here knows of robots, pins or the scene. The per-ball work runs
// on OpenCV's threads and gives the same result on one thread as on many.
#pragma once

#include "board/pintools/imaging/ovb_BGA_Geometry.h"
#include "board/pintools/imaging/ovb_BGA_Outlines.h"
#include "board/pintools/imaging/ovb_BGA_Segmentation.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Defect bits of the array and of a ball: the values the robots' results use.
namespace ovbBGADefect {
enum : int
{
    Missing = 0x1,
    Short = 0x8,
    LessLead = 0x10,
    OverLead = 0x20,
    ShapeError = 0x80,
    SideOverhang = 0x2000,
    EndOverhang = 0x4000,
    SolderBall = 0x40000
};
} // namespace ovbBGADefect

enum class ovbBGAStatus
{
    Ok,
    InvalidImage,     // an image is empty, not 8-bit single-channel, or the two differ in size
    NoRegion,         // the region is under 10 px wide or high, or lies outside the image
    RegionOutOfRange, // the region's mean grey is below 10 or above 250: nothing to inspect there
    DamagedParameter, // a parameter of the robot or of a pin cannot be used (see the message)
    NoWindow          // no pin has a search window inside the region: every ball is missing
};

// Everything the inspection reads of the robot. Names in comments are the template's.
struct ovbBGAParameters
{
    ovbBallSegmentation segmentation;
    int pinShape = 1;              // "PinShape": 0 fits a circle to each ball
    int backgroundLimit = 200;     // "ThresholdRangeMax": background pixels darker than this count
    int heightReferenceMethod = 0; // "HeightReferenceMethod": 0 mean background of all windows, else each window's own
    int heightMethod = 0;          // "HeightInspectionMethod": 0 median, 1 highest, 2 mean height, else 0
    bool checkHeight = false;      // "IsCheckHeight"
    bool inspectSize = false;      // "IsInspectSize"
    bool useAreaRatio = false;     // "IsUseAreaRatio": area limits in percent of the reference
    bool inspectVolume = false;    // "IsInspectVolume"
    bool useVolumeRatio = false;   // "IsUseVolumeRatio"
    bool checkSideOverhang = false;
    bool checkEndOverhang = false;
    int sideOverhang = 0; // largest allowed, pixels
    int endOverhang = 0;
    bool checkVolumeSigma = false; // "CheckVolumeSigma": balls far below the array's mean volume ratio
    double volumeSigma = 0.0;
    // Template references.
    bool useAreaBase = false;           // "UseAreaBase"
    bool useHeightBase = false;         // "UseHeightBase"
    bool averageHeightAsTarget = false; // "AverageHeightAsTarget"
    double heightBase = 0.0;            // "HeightBase"
    // Stray solder balls: by blobs of a local threshold, or by grey maxima ("UseMaxima").
    bool inspectSolderBalls = false;
    bool solderByMaxima = false;
    int maximaTolerance = 15; // "MaximaTol": 5 or less checks nothing
    int solderBallMinSize = 0;
    bool inspectShorts = false;
    // Threads of the short check; 0 keeps OpenCV's setting.
    int shortThreads = 0;
};

// What the inspection reads of one pin, in image coordinates.
struct ovbBGAPin
{
    int id = 0;
    ovbRectF box;         // the pin's rectangle grown by its margins: where its ball is searched
    ovbOutline reference; // the template ball's outline (index 1)
    // The outline found by the last inspection (index 0); only the overhang check and the
    // maxima search for solder balls look at it, and it may stay empty without them.
    ovbOutline current;
    bool checkBounding = false;
    bool checkShort = false;
    bool checkHeight = false;   // the volume is area times mean height
    bool useBaseArea = false;   // area ratios against the base area, else the reference area
    bool useBaseHeight = false; // template volume from the base height
    double areaMin = 0.0, areaMax = 0.0;
    double volumeMin = 0.0, volumeMax = 0.0;
    double heightMin = 0.0, heightMax = 0.0;
    double heightReference = 0.0; // subtracted from every height ("SolderBKReference")
    double referenceArea = 0.0;   // index 1
    double baseArea = 0.0;        // index 2
    double referenceVolume = 0.0; // index 1
    double baseHeight = 0.0;      // index 2
};

// The whole input of one run.
struct ovbBGAInput
{
    bool onTemplate = false;
    ovbRectF region;      // the inspected rectangle in image coordinates
    cv::Point heldOffset; // the robot's global offset: kept on a template, where none is measured
    ovbBGAParameters parameters;
    std::vector<ovbBGAPin> pins;
    // Rectangles (region coordinates) where no solder ball is looked for.
    std::vector<ovbRectF> solderExclusions;
};

// A finding of a ball, in the order found; the robot turns it into the text of its remark.
struct ovbBGARemark
{
    enum Kind
    {
        BoundingError,  // no search window
        NoObject,       // nothing in the window
        NoObjectPoints, // an outline of `count` points only
        ShapeError,     // the ball touches its window's border
        Missing,        // no area or no volume
        Area,           // the area figure
        LessLead,
        OverLead,
        Volume,         // the volume figures
        VolumeTarget,   // the reference volume (`value`)
        VolumeBelowMin, // the absolute lower limit (`value`) not reached
        VolumeAboveMax, // the absolute upper limit (`value`) passed
        HeightBelowMin, // height `height` below the limit `value` (target `target`)
        HeightAboveMax,
        VolumeStatistic // far below the array's mean volume ratio
    };
    Kind kind = Missing;
    int count = 0;
    double value = 0.0;
    double height = 0.0;
    double target = 0.0;
};

enum class ovbBallSearch
{
    NoWindow,
    NoObject,
    TooFewPoints,
    Found
};

struct ovbBGABall
{
    ovbBallSearch search = ovbBallSearch::NoWindow;
    std::vector<cv::Point> outline; // window coordinates
    cv::Point2d outlineOffset;      // added to the outline's points gives image coordinates
    bool hasCircle = false;         // fitted when asked for and the ball is not elongated
    cv::Point2d circleCentre;
    double circleRadius = 0.0;
    // Figures of a found ball.
    int area = 0;
    double volume = 0.0; // the stored volume: area times mean height, or the sum of heights
    int height = 0;      // by the height method
    bool measured = false;
    int flags = 0;       // defect bits
    bool failed = false; // a check of the ball's own failed (shorts and the statistic aside)
    std::vector<ovbBGARemark> remarks;
    // Height of the pin's target and of this ball, for the height line of the log.
    bool logHeight = false;
    double targetHeight = 0.0;
    // Template only: the reference volume, and whether the base area is given to the pin.
    bool hasReferenceVolume = false;
    double referenceVolume = 0.0;
    bool receivesAreaBase = false;
    bool inShort = false;
};

// A stray blob judged as a solder ball: its area (plus the border the threshold eats) and roundness.
struct ovbSolderSpeck
{
    double size = 0.0;
    double roundness = 0.0;
};

// A blob that joins two or more checked pins: their indices and its outline (image coordinates).
struct ovbBGAShort
{
    std::vector<int> pins;
    ovbOutline outline;
};

struct ovbBGAResult
{
    ovbBGAStatus status = ovbBGAStatus::Ok;
    std::string message; // why a parameter is damaged
    int flags = 0;       // defect bits of the array
    bool offsetMeasured = false;
    cv::Point offset; // the global offset used (measured on an image, held on a template)
    std::vector<ovbBGABall> balls;
    // Overhang of the array, pixels, when checked.
    bool sideOverhangMeasured = false;
    int sideOverhang = 0;
    bool endOverhangMeasured = false;
    int endOverhang = 0;
    // The volume statistic, when checked.
    bool volumeStatistic = false;
    double volumeMean = 0.0;
    double volumeDeviation = 0.0;
    // Template references.
    bool areaBaseSet = false;
    double areaBase = 0.0;
    bool heightTargetSet = false;
    double heightTarget = 0.0;
    // Solder balls (specks listed by the blob check only).
    bool solderChecked = false;
    bool solderListed = false;
    bool solderBallFound = false; // a speck of the blob check matched
    std::vector<ovbSolderSpeck> possibleSpecks;
    std::vector<ovbSolderSpeck> matchedSpecks;
    bool shortsChecked = false;
    std::vector<ovbBGAShort> shorts;
    long long shortMilliseconds = 0; // time of the short check
};

// Checks what the run will use; DamagedParameter with a message naming the value (and the
// pin) when something is not a number or outside what the routines can work with.
[[nodiscard]] ovbBGAStatus ovbCheckBGAInput(const ovbBGAInput& input, std::string& message);
// The same for the robot's own values only (no pins): empty when usable, else the message.
std::string ovbCheckBGAParameters(const ovbBGAInput& input);

// The mean grey of the region (cut of an 8-bit image) decides whether it is inspected.
[[nodiscard]] ovbBGAStatus ovbCheckBGARegion(const cv::Mat& region);
// The same, copying the region into `copy` as it is read (whatever the outcome, except for an
// empty region or one of another type); `copy` keeps its buffer when that has the region's
// size and type, and must not overlap the region otherwise.
[[nodiscard]] ovbBGAStatus ovbCheckBGARegion(const cv::Mat& region, cv::Mat& copy);

// The judgement. `raw` is the region cut from the 8-bit image; `segmented` holds the same
// region of the prepared image (areas of other tools whitened) and is segmented in place, then
// stray solder balls are marked black in it. Both must have the same size. The result's status
// is also returned; on DamagedParameter, InvalidImage and NoRegion nothing is written to
// `segmented` and the result holds no balls; on NoWindow only the offset is set.
[[nodiscard]] ovbBGAStatus ovbJudgeBGA(const cv::Mat& raw, cv::Mat& segmented, const ovbBGAInput& input,
                                       ovbBGAResult& result);
// The same with the prepared region given apart (`prepared`, left unchanged, the size of `raw`):
// `segmented` receives its segmentation, in its own buffer when that has the region's size and
// type and nobody else holds it (the caller's part), without a copy of the region beforehand.
[[nodiscard]] ovbBGAStatus ovbJudgeBGA(const cv::Mat& raw, const cv::Mat& prepared, cv::Mat& segmented,
                                       const ovbBGAInput& input, ovbBGAResult& result);

// The search window of a pin's box in the region's coordinates, shifted by the offset;
// empty when under a pixel wide or high. The region is cut as `regionCols` x `regionRows`.
cv::Rect ovbBGAWindow(const ovbRectF& box, const ovbRectF& region, const cv::Point& offset, int regionCols,
                      int regionRows);

// The short check alone on a segmented region whose blobs are already found (by runs, in
// order): blobs that touch the reference outlines of two or more checked pins. The pins'
// reference outlines are compared at template positions (the blobs shifted back by the offset).
std::vector<ovbBGAShort> ovbFindShorts(const cv::Mat& segmented, const std::vector<ovbRunComponent>& blobs,
                                       const ovbRectF& region, const cv::Point& offset,
                                       const std::vector<ovbBGAPin>& pins, int threads);

// The overhang of the array against the template from the truncated outlines of all pins, for
// the checks the parameters ask for: figures and flags go to the result. A wide array has its
// side overhang vertical and its end overhang horizontal, an upright one the reverse.
void ovbCheckOverhang(const std::vector<const ovbOutline*>& current, const std::vector<const ovbOutline*>& reference,
                      const ovbBGAParameters& parameters, ovbBGAResult& result);

// The buffer itself when it has the size and type and nobody else holds it, else a new one of
// them that `buffer` then keeps (a ball array's region is a few megabytes, faulted in anew on
// every run otherwise); its pixels are left as they are. Returns the buffer.
cv::Mat ovbReuse(cv::Mat& buffer, const cv::Size& size, int type);
