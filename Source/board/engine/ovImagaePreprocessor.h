// Prepares an image before its robots look at it: mask tools reshape the grey values inside
// and around an object region, overlapping tools remove structures of a chosen size inside
// their rectangle. Both write into the image's 8-bit working matrix; the loaded pixels are
// never changed. Built for one image and one call, then destroyed.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <opencv2/core.hpp>

#include <vector>

class ovImage;
class ovMTBase;

// Parameters of a mask tool, read from its dynamic properties.
struct ovMaskParameters
{
    bool autoShape = false;
    bool blackObject = false;
    bool autoThreshold = false;
    int threshold = 0;
    double thresholdSigma = 0.0;
    bool convexEstimation = false;
    bool attachCenter = false;
    bool attachLeft = false;
    bool attachRight = false;
    bool attachTop = false;
    bool attachBottom = false;
    int offsetTop = 0;
    int offsetLeft = 0;
    int offsetBottom = 0;
    int offsetRight = 0;
    double brightness = 0.0;
    double contrast = 0.0;
    double border = 0.0;
    double insideBorder = 0.0;
    double outsideBorder = 0.0;
    double insideBorderRatio = 0.0;
    double outsideBorderRatio = 0.0;

    static ovMaskParameters fromTool(const ovMTBase* tool);
};

// Parameters of an overlapping tool, read from its dynamic properties.
struct ovOverlapParameters
{
    bool removeSmall = false;
    int smallRadius = 0;
    bool removeBig = false;
    int bigRadius = 0;

    static ovOverlapParameters fromTool(const ovMTBase* tool);
};

namespace ovImagePreprocessing {
// The mask value usage that marks a mask tool, and the role text of an overlapping tool.
constexpr int MaskToolUsage = 64;
inline const char* overlappingToolRole()
{
    return "Overlapping Tool";
}

// Largest rolling-ball radius an overlapping tool uses; a template value beyond it (or beyond
// the region's size) is clamped so that the ball tables stay small.
constexpr int MaximumOverlapRadius = 1000;

// Pushes the grey values of an 8-bit ROI inside `polygon` (ROI pixel coordinates, at least 3
// points) towards the target level, with a soft band of `border` pixels on each side of the
// outline, then smooths the ROI. Values are saturated to 0..255. Returns the band values (grey
// below 200 before the change) for the log line. False for an ROI that is not 8-bit
// single-channel.
bool reshapeRegion(cv::Mat& roi, const std::vector<cv::Point>& polygon, const ovMaskParameters& p,
                   std::vector<int>* bandValues);

// Removes structures by size in an 8-bit ROI, in place: the small-radius step leaves the
// foreground above a rolling-ball background (scaled by 1.5), the large-radius step the opened
// foreground divided by smallRadius / 10. False for an ROI that is not 8-bit single-channel.
bool removeOverlaps(cv::Mat& roi, const ovOverlapParameters& p);

// Catmull-Rom point at t of the control points p0..p3.
QPointF catmullRom(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double t);
// 60 points along the Catmull-Rom curve through the polygon's points; empty for an empty input.
QPolygonF catmullRomCurve(const QPolygonF& polygon);
} // namespace ovImagePreprocessing

class ovImagaePreprocessor : public QObject
{
    Q_OBJECT
public:
    // What the image's working matrix holds when the preprocessor is made: anything (an earlier
    // run may have written into it), or nothing but the loaded pixels, because the caller has
    // just replaced those pixels and the matrix was built from them then.
    enum class WorkingMatrix
    {
        MayHoldEarlierRun,
        JustBuilt
    };
    // Rebuilds the image's working matrix from the loaded pixels, so runs never accumulate; a
    // matrix just built is that already and is kept.
    explicit ovImagaePreprocessor(ovImage* image, WorkingMatrix working = WorkingMatrix::MayHoldEarlierRun);
    ~ovImagaePreprocessor() override;

    // The mask tools, then the overlapping tools.
    void process();
    void applyMaskTools();
    void applyOverlappingTools();
    // Replaces the vertices of a polygon mask tool by the outline of the object around it.
    void autoPolygon(ovMTBase* tool);

    // The tool's own outline in image coordinates: 72 points of a circle, four corners of a
    // rectangle, a polygon's vertices; empty for other tools.
    static QPolygonF ownOutline(const ovMTBase* tool);
    // A fresh 8-bit grey copy of the loaded pixels (8-bit grey, BGR or BGRA); empty for others.
    static cv::Mat greyOfOriginal(const ovImage* image);

private:
    void applyMaskTool(cv::Mat& working, ovMTBase* tool);
    void applyOverlappingTool(cv::Mat& working, ovMTBase* tool);

    ovImage* m_image = nullptr;
};
