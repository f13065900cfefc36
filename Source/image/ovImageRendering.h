#pragma once

#include <vector>

#include <opencv2/core.hpp>

// Display rendering of image pixels: the brightness/contrast/gamma adjustment, the grey
// ramp over a display window and the rendering into an 8-bit BGRA buffer. Free functions
// so that the document, tests and benchmarks share one implementation.
namespace ovImageRender {
enum Status
{
    Ok = 0,
    EmptyInput,
    UnsupportedType,
    InvalidWindow
};

// Grey ramp of n = trunc(max - min) + 1 entries, entry i = trunc(i * 256 / n) in single
// precision. Empty when max < min or the window is too wide to tabulate.
std::vector<int> windowLookup(double min, double max);

// Brightness, contrast and gamma of the display, applied to the samples before the window.
struct Adjustment
{
    float brightness = 0.0f;
    float contrast = 1.0f;
    float gamma = 1.0f;
    bool isNeutral() const { return brightness == 0.0f && contrast == 1.0f && gamma == 1.0f; }
};

// Brightness, contrast and gamma through a table (8-bit with 1, 3 or 4 channels, 16-bit
// unsigned); neutral values give a deep copy; other types are copied unchanged.
Status applyBrightnessContrastGamma(const cv::Mat& src, cv::Mat& dst, float brightness, float contrast, float gamma);

// Grey of every possible sample value of a depth (CV_8U: 256 entries by value; CV_16U and
// CV_16S: 65,536 entries indexed by the raw 16 bits, so signed samples keep their order).
// A window of zero width renders as a step: values up to min black, above it white.
Status sampleLookup(int depth, double min, double max, const std::vector<int>& ramp, std::vector<uchar>& table);

// Renders `adjusted` (8UC1, 16UC1, 16SC1, 8UC3; 8UC4 is copied) through the window into an
// 8UC4 buffer (B, G, R, alpha 255). One-channel input is written into `bgra` itself when it
// already has that size and type, so the caller must hand over a buffer that nobody else shares
// (or an empty one); other input always gets a new buffer.
Status renderWindow(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra);

// The grey a single-channel image shows through the window, as one 8-bit channel.
Status renderGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& grey);

// renderWindow and renderGrey of one-channel input (8UC1, 16UC1, 16SC1) in one pass over the
// samples, the same pixels as the two calls; `bgra` as for renderWindow, `grey` always new.
Status renderWindowAndGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra,
                           cv::Mat& grey);
// The grey shown for every sample value of a depth, brightness, contrast and gamma applied first
// as applyBrightnessContrastGamma applies them (16-bit signed samples take none), then the window
// as sampleLookup gives it: one table, the same grey as the two steps one after the other. For
// 8-bit colour it is the table of each of the three channels.
Status shownLookup(int depth, const Adjustment& adjustment, double min, double max, const std::vector<int>& ramp,
                   std::vector<uchar>& table);

// The picture the display shows of `pixels` (8UC1, 16UC1, 16SC1, 8UC3, 8UC4) under the
// adjustment and the window, straight from the samples: the same bytes as
// applyBrightnessContrastGamma followed by renderWindow, without the adjusted copy. The picture
// is drawn into `bgra` itself when it already has the size and type and is not the pixels' own
// buffer: the caller hands over a buffer that nobody else reads, or an empty one. 8-bit colour
// with alpha under a neutral adjustment is shown as it is: `bgra` then becomes the pixels
// themselves, without a copy. With `grey`, one-channel pixels also give the grey of the picture
// from the same pass (a new buffer); other pixels leave it empty.
Status renderShown(const cv::Mat& pixels, const Adjustment& adjustment, double min, double max,
                   const std::vector<int>& ramp, cv::Mat& bgra, cv::Mat* grey = nullptr);

// The grey of what the display shows of one-channel pixels (8UC1, 16UC1, 16SC1), as renderShown
// gives it beside the picture, without the picture.
Status renderShownGrey(const cv::Mat& pixels, const Adjustment& adjustment, double min, double max,
                       const std::vector<int>& ramp, cv::Mat& grey);

// A small picture of pixels as they are first shown (the window of a new image: 0 to 255 for
// 8-bit samples, the data range for deeper ones), scaled to width x height with area averaging
// and the aspect ratio ignored, as 8UC4 (B, G, R, alpha 255). Types that are not shown give
// UnsupportedType.
Status renderThumbnail(const cv::Mat& pixels, int width, int height, cv::Mat& bgra);
} // namespace ovImageRender
