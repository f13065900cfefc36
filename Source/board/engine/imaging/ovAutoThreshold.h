// Global thresholds chosen from an image's histogram, and Sauvola's local threshold.
// Every routine reads an 8-bit single-channel image; an image of another type is refused
// with the routine's "no threshold" result and is never written.
#pragma once

#include <opencv2/core.hpp>

#include <climits>

// Huang and Wang's fuzzy-entropy threshold over `bins` bins of [0, bins). -1 when none.
int huangThreshold(const cv::Mat& image, int bins);
// Pixels of an 8-bit single-channel image counted per grey level (256 counts; all 0 for
// another image), and the two thresholds above from such counts: the same results as from the
// image, for callers that count the levels while they make the image.
void countGreyLevels(const cv::Mat& image, long long* levels);
// With `onAllCores`, Huang's candidates are weighed in groups side by side: the same threshold.
int huangThresholdOfLevels(const long long* levels, int bins, bool onAllCores = false);
int minimumThresholdOfLevels(const long long* levels, int bins);
// The same over 128 bins of [lo, hi); returns the bin index. -1 when none.
int huangThresholdInRange(const cv::Mat& image, int lo, int hi);
// Kapur, Sahoo and Wong's maximum entropy, background entropy weighted by one third. -1 when none.
int maxEntropyThreshold(const cv::Mat& image);
// Mean bin of bins 1..127 of a 255-bin histogram over [0, 256). 0 without pixels.
int histogramMeanThreshold(const cv::Mat& image);
// Prewitt and Mendelsohn's minimum: the histogram (n bins of [0, n - 1)) is smoothed until
// bimodal (at most 10000 passes) and the valley returned. -1 when none.
int minimumThreshold(const cv::Mat& image, int bins);
// True when the array has exactly two strict local maxima.
bool isBimodal(const double* values, int count);
// Li's minimum cross entropy; writes the mask (255 at and above the threshold) and returns
// the threshold. The iteration stops after LiMaximumPasses passes at the latest.
int liThreshold(const cv::Mat& image, cv::Mat& mask);
constexpr int LiMaximumPasses = 1000;
int roundHalfAway(double x);
// Zack's triangle method on the long side of the peak. 0 without pixels.
int triangleThreshold(const cv::Mat& image);
// Yen's maximum correlation. INT_MIN when none.
int yenThreshold(const cv::Mat& image);
constexpr int YenNoThreshold = INT_MIN;
// Sauvola's local threshold over a disc of radius 50 (the radius argument is kept for the
// callers and plays no part). Images under 50 x 50 pixels are left as they are.
// Returns false for an image that is not 8-bit single-channel.
bool sauvolaThreshold(cv::Mat& image, int radius, double k, double R, bool whiteObjects);
