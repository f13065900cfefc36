// Void inspection of one ROI: the ROI's grey image is cut out of the image's 8-bit working
// copy, given its black border, repaired and flattened, smoothed, thresholded, masked by the
// ROI's region (contour indent included) and by the defect mask of the mask tools, and its voids
// are measured and judged, for the ROI as a whole or ball by ball for a BGA robot.
//
// Plain values in, plain values out: the caller reads the ROI's parameters into the parameter
// struct, calls ovVoidRoi::inspect (from any thread; it only reads its inputs) and writes the result
// back onto its ROI.
#pragma once

#include "void/imaging/ovVoidJudge.h"
#include "void/imaging/ovVoidShape.h"

#include <opencv2/core.hpp>

#include <vector>

// Codes of the defect mask (8-bit, one byte per image pixel) written by the mask tools.
enum ovVoidMaskCode : uchar
{
    VoidMaskNone = 0,      // the segmentation decides
    VoidMaskVoid = 1,      // the pixel is a void
    VoidMaskNoVoid = 2,    // the pixel is no void
    VoidMaskExcluded = 255 // the pixel is left out of the void search
};

// How an ROI's grey image is prepared and thresholded.
struct ovVoidPreparation
{
    int smoothSize = 0;         // Gaussian kernel (raised to odd); 0 or less: no blur
    int smoothSigma = 0;        // its sigma (raised to odd); 0 or less: no blur
    bool defectIsWhite = false; // voids brighter than the solder; false inverts the grey values
    bool useFlattening = false;
    int flattenAlgorithm = 0; // 0 local, 1 global, any other value none
    int flattenRadius = 0;
    int flattenFrom = 0;
    int flattenTo = 0;
    int threshold = 0; // fixed threshold: a pixel above it is a void
    bool thresholdAuto = false;
    double thresholdOffset = 0.0; // k of mean + k * deviation
};

// One ball of a BGA robot.
struct ovVoidPin
{
    int id = -1;
    std::vector<cv::Point2d> contour;       // the ball's outline, image coordinates
    std::vector<cv::Point2d> secondContour; // the outline its ratios refer to when ratioBasedOn is 1
    int ratioBasedOn = 0;
};

// What the ball-by-ball judgement gives for one ball.
struct ovVoidPinResult
{
    bool judged = false; // false: fewer than 6 outline points or outside the ROI's rectangle
    cv::Point offset;    // the ball's picture inside the ROI picture
    cv::Rect rect;       // the ball's picture in image pixels
    double area = 0.0;   // the ball's area (pixels its ratios refer to)
    int threshold = 0;
    ovVoidJudgement judgement;
};

// The grey levels that tell an LED ROI with its part from an empty one.
struct ovVoidVerification
{
    bool enabled = false;
    cv::Rect cornerRect;        // the LED's corner rectangle in image pixels, limited to the image
    cv::Mat templateBackground; // the reference picture under cornerRect (8-bit), empty when none
    double meanMin = 0.0;       // below this between voids and background: no object
    double meanMax = 0.0;       // above this between template and image background: no object
};

struct ovVoidRoiParameters
{
    ovVoidShape shape;
    ovVoidPreparation preparation;
    bool useContourIndent = false;
    int indentThickness = 0;
    bool useBlackBoundary = false; // acts on rectangles (type id 4) only
    int blackBoundary = 0;
    ovVoidVerification verification; // acts on LED ROIs (type id 26) only
    ovVoidJudgeParameters judge;
    // Ball by ball: each ball's picture is flattened (locally), thresholded and judged on its own.
    bool insidePins = false;
    std::vector<ovVoidPin> pins;
};

struct ovVoidRoiResult
{
    enum Outcome
    {
        Skipped,  // no rectangle in the image, an empty picture or one under 2 x 2 pixels
        NoObject, // the LED verification found no part: NG, not judged
        Judged
    };
    Outcome outcome = Skipped;
    ovVoidPixelRect rect; // the picture's rectangle in the image (the black border included)
    double roiArea = 0.0; // set from the ROI's own rectangle before the border is added
    bool areaMeasured = false;
    bool thresholdComputed = false; // the automatic threshold of the whole ROI
    int threshold = 0;
    double roiDiameter = 0.0;
    // The void pixels after masking (1), the rectangle's size; ball by ball, the balls' pixels.
    cv::Mat voidPixels;
    bool defective = false;
    double noObjectDifference = 0.0; // the grey difference that showed no object
    ovVoidJudgement judgement;       // the whole ROI
    std::vector<ovVoidPinResult> pins;
    double pinsVoidArea = 0.0; // sum of the judged balls' void areas
    double pinsArea = 0.0;     // sum of the judged balls' areas
    double pinsRatio = 0.0;    // their ratio, 0 when no ball was judged
};

namespace ovVoidRoi {
enum class Status
{
    Ok,      // inspected or skipped as the outcome says
    BadInput // the image is not 8-bit single-channel, or the defect mask has another size
};

// Inverts (dark voids, whether or not the picture is blurred) and blurs an ROI picture in place
// with one Gaussian of the (odd) kernel and sigma; a kernel or sigma of 0 or less blurs nothing.
void smooth(cv::Mat& picture, const ovVoidPreparation& preparation);

// mean + k * deviation of the picture (over the mask's non-zero pixels when given), truncated
// toward zero after adding 0.5.
int automaticThreshold(const cv::Mat& picture, double k, const cv::Mat& mask = cv::Mat());

// Applies the defect mask's part under the picture (same size) to a 0/1 void picture: 255 and
// the region's 0 clear a pixel, then 1 sets it and 2 clears it. `region` may be empty (no
// region test).
void applyOverrides(cv::Mat& voids, const cv::Mat& region, const cv::Mat& overrides);

// The whole inspection of one ROI on `image` (8-bit, one channel) with the defect mask of the
// image's size (may be empty: no overrides).
[[nodiscard]] Status inspect(const cv::Mat& image, const cv::Mat& defectMask, const ovVoidRoiParameters& parameters,
                             ovVoidRoiResult& result);
} // namespace ovVoidRoi
