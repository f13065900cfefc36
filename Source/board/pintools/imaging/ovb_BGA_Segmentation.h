// Ball segmentation of a BGA region: dark balls become 0, the background 255. Either a local
// threshold over a disc, or one global threshold (Huang's) after a median, an optional
// background removal by a rank filter and an optional Kuwahara and Gaussian smoothing.
#pragma once

#include <opencv2/core.hpp>

#include <string>

struct ovbBallSegmentation
{
    bool globalThreshold = true; // else the local threshold
    // Local threshold: disc radius (bounded by the region and the rank filter's largest radius
    // when used) and offset.
    int localRadius = 50;
    double localOffset = 0.0;
    // Global threshold: grey levels of the histogram (below 10 means all 255) and the offset
    // added to the threshold found.
    int levels = 200;
    int thresholdOffset = 0;
    // Removal of an uneven background by three passes of a disc minimum (maximum on a partial
    // board) filter of this radius.
    bool removeBackground = false;
    bool partialBoard = false;
    int backgroundRadius = 8;
    // Kuwahara window and Gaussian sigma (each made odd) before the threshold.
    bool smoothing = false;
    int smoothingKernel = 3;
    int smoothingIterations = 3;
    // Balls touching the border of the region are removed with their insides.
    bool removeEdgeBalls = false;

    // The background radius a template may hold; anything outside stands for the default.
    static constexpr int MinimumBackgroundRadius = 2;
    static constexpr int MaximumBackgroundRadius = 200;
    static constexpr int DefaultBackgroundRadius = 8;
    // Beyond these the filters would run for minutes or exhaust memory: only a damaged value
    // asks for them.
    static constexpr int MaximumLocalRadius = 1000;
    static constexpr int MaximumSmoothingKernel = 255;
    static constexpr int MaximumSmoothingIterations = 1000;

    // Empty when the values can be used, else why not (names as the template file has them).
    std::string damage() const;
};

// Segments an 8-bit single-channel region in place. The result may be written into a new
// matrix that takes the region's place (background removal); an empty region or one of another
// type is left alone. The parameters must have passed damage().
void ovbSegmentBalls(cv::Mat& region, const ovbBallSegmentation& parameters);
// The same with the region given apart and left unchanged: `segmented` receives the result, in
// its own buffer when that has the region's size and type (the caller makes sure nobody else
// holds it). The region may also be `segmented` itself, as above.
void ovbSegmentBalls(const cv::Mat& region, cv::Mat& segmented, const ovbBallSegmentation& parameters);

// Removes the balls of a segmented region (balls not 255) that come within 1 px of its left or
// top border or 2 px of its right or bottom one, together with everything inside their outline.
void ovbRemoveEdgeBalls(cv::Mat& segmented);
