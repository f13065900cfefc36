// The pixel operations of the image filters (the FILTERS tab, the older filter manager, the filters
// dock and a template's preprocessing script): whole-matrix OpenCV work on 8- and 16-bit images.
//
// Every operation reads `source` and writes `destination`; the two may be the same matrix. An
// operation that cannot take its input or its parameters returns a status other than Ok and leaves
// the destination untouched, so a caller never installs an empty or half-made image.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ovFilterOps {

enum class Status
{
    Ok,
    EmptyInput,      // no pixels
    UnsupportedType, // the operation does not take this matrix type
    BadParameter,    // a parameter outside the range the operation accepts
    Failed           // OpenCV refused the input
};

// Largest Gaussian kernel side and sigma accepted from panels and scripts: a larger one would
// allocate and run for minutes on a board image.
constexpr int kMaxKernel = 255;

// Every value becomes round(a * v + b) (halves to even), saturated to the type's range.
// 8-bit with 1, 3 or 4 channels, 16-bit unsigned and signed with one channel.
[[nodiscard]] Status contrast(const cv::Mat& source, cv::Mat& destination, double a, double b);

// Natural cubic spline second derivatives of control points sorted by x (end values 0).
std::vector<double> splineSecondDerivatives(const std::vector<cv::Point2d>& sorted);
// The tone curve sampled at every integer input from 0 up to the type's maximum (65535 for
// 16-bit unsigned, else 255) exclusive: left of the first point flat, between points the spline
// clamped to the range, right of the last point flat. Empty for no points.
std::vector<cv::Point2d> curvePoints(std::vector<cv::Point2d> points, int cvType);
// The lookup table of a tone curve for the type: 256 entries of CV_8U for 8-bit images, 65536 of
// CV_16U for 16-bit unsigned ones. Entry i takes the curve sample number floor(i * N / size),
// truncated and clamped. Needs two points or more with distinct x.
[[nodiscard]] Status curveTable(const std::vector<cv::Point2d>& points, int cvType, cv::Mat& table);
// Replaces every value by the table entry it indexes (8-bit any channels, 16-bit unsigned one).
[[nodiscard]] Status applyTable(const cv::Mat& source, cv::Mat& destination, const cv::Mat& table);
// curveTable followed by applyTable.
[[nodiscard]] Status curves(const cv::Mat& source, cv::Mat& destination, const std::vector<cv::Point2d>& points);

// Canny edge image (aperture 3, L1 norm, 0 and 255); 16-bit input is saturated to 8 bits first.
[[nodiscard]] Status edgeDetection(const cv::Mat& source, cv::Mat& destination, int low, int high);
// Square Gaussian kernel; an even size or sigma is made odd (0 becomes 1).
[[nodiscard]] Status gaussianBlur(const cv::Mat& source, cv::Mat& destination, int size, int sigma);
// Gaussian blur with a kernel side and real sigma as the FILTERS tab's panel gives them: an even
// side is made odd, a side of 0 derives the side from sigma, sigma 0 derives it from the side.
[[nodiscard]] Status gaussianBlurPanel(const cv::Mat& source, cv::Mat& destination, int size, double sigma);
// Bitwise inversion of an integer image (unsigned v becomes max - v).
[[nodiscard]] Status invert(const cv::Mat& source, cv::Mat& destination);
// Unsharp masking: source * (1 + amount) - blur(radius) * amount, saturated. Where
// |source - blur| is below `threshold` the source value is kept, so flat noise is not amplified.
[[nodiscard]] Status sharpen(const cv::Mat& source, cv::Mat& destination, double amount, double radius, int threshold);
// Fixed threshold of OpenCV type 0 (binary), 1 (inverted binary), 3 (to zero) or 4 (inverted to
// zero); for 16-bit images the threshold compares the 16-bit value. Other types: BadParameter.
[[nodiscard]] Status threshold(const cv::Mat& source, cv::Mat& destination, double value, double maximum, int type);

// A copy of the rectangle; a rectangle not wholly inside the image or without area is refused.
[[nodiscard]] Status crop(const cv::Mat& source, cv::Mat& destination, const cv::Rect& rect);
// Resize to exactly `size` with OpenCV interpolation 0..4 (nearest, linear, cubic, area, Lanczos).
[[nodiscard]] Status rescale(const cv::Mat& source, cv::Mat& destination, const cv::Size& size, int interpolation);
// Rotation by `angle` degrees counter-clockwise on screen about (cols / 2, rows / 2) with the
// scale |angle / 45| + 1 that hides the corners, same size, bilinear, black outside.
[[nodiscard]] Status straighten(const cv::Mat& source, cv::Mat& destination, double angle);

// The affine panel's transform: first a translation by (tx, ty), then a rotation by `angle`
// degrees clockwise on screen with `scale` about (cx, cy); each a bilinear warp into the source's
// size with black outside.
struct AffineParams
{
    double angle = 0.0;
    double scale = 1.0;
    float cx = 0.0f;
    float cy = 0.0f;
    double tx = 0.0;
    double ty = 0.0;
};
[[nodiscard]] Status affine(const cv::Mat& source, cv::Mat& destination, const AffineParams& params);

// A quarter turn, clockwise or counter-clockwise on screen.
[[nodiscard]] Status quarterTurn(const cv::Mat& source, cv::Mat& destination, bool clockwise);
// Mirror: horizontally (left-right) or vertically (top-bottom).
[[nodiscard]] Status flip(const cv::Mat& source, cv::Mat& destination, bool horizontal);

// Window min/max midpoint threshold (after Bernsen, contrast limit 30) over the square window of
// half width `radius`, clipped to the image. With g, h the window's largest and smallest value and
// mid = (g + h) / 2: where g - h >= limit the pixel becomes 0 below mid, else full; in flat windows
// 0 where mid is below half scale, else full. 8-bit images use limit 30, half scale 128 and full
// 255; 16-bit unsigned ones the same scaled by 257 (limit 7710, 32896, 65535). The window extremes
// are running minima and maxima of separable passes, not (2r+1)^2 reads per pixel.
[[nodiscard]] Status localThreshold(const cv::Mat& source, cv::Mat& destination, int radius);

// Left half of `left` beside the right half of `right` (same size and type): the comparison view
// of a filter result against its source. Display only; never written into an image's pixels.
[[nodiscard]] Status halfAndHalf(const cv::Mat& left, const cv::Mat& right, cv::Mat& destination);

// A smaller copy for live previews: the whole image scaled down (area interpolation) so that its
// longer side is at most `maxSide`; an image already small enough is shared, not copied.
[[nodiscard]] Status previewSource(const cv::Mat& source, cv::Mat& destination, int maxSide);

// --- Routines of the filter manager's filters (the image filters dock)

// The picture drawn on a filter button: `width` pixels wide, rows * width / cols high (truncated,
// made even, at least 2), 8-bit with the source's channels, bilinear. A single-channel 16-bit
// source is stretched from its minimum (0 when the minimum is not positive) to its maximum onto
// 0..255; a constant one gives black. Any other source is converted with saturation.
[[nodiscard]] Status thumbnail(const cv::Mat& source, cv::Mat& destination, int width);
// |Sobel x + Sobel y| of a single-channel 16-bit image (kernel 1, 3, 5 or 7) measured from its
// minimum (0 when the minimum is not positive), computed in float so that negative gradients are
// kept, plus that minimum, saturated back to the source's depth.
[[nodiscard]] Status sobelEdges(const cv::Mat& source, cv::Mat& destination, int kernel);
// Mirrors a single-channel 16-bit image's value range onto itself: v becomes min + max - v.
[[nodiscard]] Status mirrorRange(const cv::Mat& source, cv::Mat& destination);
// Counter-clockwise rotation by a whole number of degrees (0..360): 0 a copy, 90, 180 and 270
// exact quarter turns, any other angle a bilinear turn about (cols / 2, rows / 2) into the
// source's size with black corners.
[[nodiscard]] Status rotate(const cv::Mat& source, cv::Mat& destination, int angle);
// Minimum/maximum stretch over all samples: v becomes (v - min) / (max - min) * K truncated, with
// K = 255 for 8-bit images of 1 or 3 channels (of 4 channels the first three; the fourth is kept)
// and single-channel 16-bit unsigned ones, K = 128 for single-channel 16-bit signed ones; the
// result keeps the source's type. A constant image gives zeros.
[[nodiscard]] Status stretchRange(const cv::Mat& source, cv::Mat& destination);
// Type conversion: target 0 8-bit grey, 1 8-bit BGR, 2 16-bit unsigned, from 8-bit images of 1,
// 3 or 4 channels and single-channel 16-bit ones (which go to 8 bits by the range scaling below).
[[nodiscard]] Status convertType(const cv::Mat& source, cv::Mat& destination, int target);
// A single-channel 16-bit image to 8 bits: |v - o| * 255 / (max - o), rounded and saturated,
// with o the minimum when it is positive, else 0; a constant image gives zeros.
[[nodiscard]] Status scaleTo8Bit(const cv::Mat& source, cv::Mat& destination);
// alpha * source + beta * GaussianBlur(source, kernel x kernel, sigma) + gamma, saturated.
[[nodiscard]] Status unsharpMask(const cv::Mat& source, cv::Mat& destination, int kernel, double sigma, double alpha,
                                 double beta, double gamma);

} // namespace ovFilterOps
