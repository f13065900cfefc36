#pragma once

#include <QLineF>
#include <QList>
#include <QPair>
#include <QPolygonF>
#include <QVector>

#include <opencv2/core.hpp>

// The grey-value profile under a line tool: sampling along the digital line and the search for
// the runs of the line where the profile lies above (or at and below) a threshold. Free of any
// graphics so the line tools and their tests share one routine.
namespace ovMToolsLineProfile {

// Minimum, maximum, mean and population standard deviation, as floats.
struct Statistics
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    float mean = 0.0f;
    float stdDev = 0.0f;
};

enum class ThresholdMode
{
    None,  // the samples are searched as they are (only exact 0/255 edges count)
    Otsu,  // Otsu's level of the samples
    Manual // the level given by the caller
};

struct Result
{
    // False when the profile had 4 samples or fewer or no grey-value range: nothing else is set.
    bool analysed = false;
    double minimum = 0.0;
    double maximum = 0.0;
    // The level used (Otsu's or the manual one); 0 with ThresholdMode::None.
    double threshold = 0.0;
    Statistics profile;
    // Inclusive sample ranges of the sections, in the order found.
    QVector<QPair<int, int>> sections;
    QVector<Statistics> sectionStats;
};

// The byte values on the 8-connected digital line from p0 to p1 (floored to whole pixels), in
// that order. Empty when the image is not 8-bit single-channel, is empty, or either end lies
// outside it (no clipping).
QList<double> sample(const cv::Mat& image, double x0, double y0, double x1, double y1);

// Thresholds the samples and finds the sections. `above`: sections are the runs above the level;
// otherwise the runs at or below it.
Result analyse(const QList<double>& samples, ThresholdMode mode, double manualLevel, bool above);

// The smallest and largest sample (99999 and 0 for no samples) for scaling the profile graph.
void valueRange(const QList<double>& samples, double* lo, double* hi);

// The found sections laid along the line p0-p1 that gave `count` samples (appended to `lines`),
// each with a tick across its end reaching `tickArm` to both sides (appended to `ticks`).
void appendSectionLines(const Result& result, int count, QPointF p0, QPointF p1, double tickArm, QList<QLineF>* lines,
                        QList<QLineF>* ticks);

// The closed graph of the samples drawn from `left` upwards off `baseline`: the range from
// `minimum` to `minimum + range` spans `height`.
QPolygonF graph(const QList<double>& samples, double minimum, double range, double left, double baseline,
                double height);

} // namespace ovMToolsLineProfile
