#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Cubic and septic B-spline machinery of the intensity registration: the prefilter that turns
// samples into spline coefficients, the FIR that turns coefficients back into samples, the
// least-squares reduction to half size and the gradient of a coefficient line.
//
// Every line is extended symmetrically about its ends (x[-1] = x[0], x[-2] = x[1], x[N] = x[N-1],
// ...), a line of length 1 is left as it is, and all arithmetic runs on doubles. Two-dimensional
// operations take single-channel CV_64F matrices and filter the rows first, then the columns.
namespace ovRegSpline {
// Index of position i in a line of length n under the symmetric extension (period 2n).
int mirror(int i, int n);

// Samples to B-spline coefficients of degree 3 or 7, in place. Other degrees leave the line as it is.
void samplesToCoefficients(double* line, int n, int degree);

// B-spline coefficients of degree 3 or 7 to samples (symmetric FIR); other degrees copy.
// `in` and `out` must not overlap.
void coefficientsToSamples(const double* in, double* out, int n, int degree);

// Antisymmetric FIR {0, 1/2}: the derivative of a coefficient line.
void gradient(const double* in, double* out, int n);

// Reduction of a dual signal to half length; `out` holds n / 2 values.
void reduce(const double* in, double* out, int n);

// Two-dimensional forms of the above (CV_64F in, CV_64F out; `out` is (re)allocated).
void samplesToCoefficients2D(const cv::Mat& in, cv::Mat& out, int degree);
void coefficientsToSamples2D(const cv::Mat& in, cv::Mat& out, int degree);
void reduce2D(const cv::Mat& in, cv::Mat& out);

// Dual of degree n: samples to coefficients of degree n, then coefficients to samples of degree 2n + 1.
void dual2D(const cv::Mat& samples, cv::Mat& out, int degree);

// The cubic dual of samples reduced to half size: the same as dual2D(samples, d, 3) followed by
// reduce2D(d, out), with the row work of all three steps done in one sweep over each row and the
// column work on the half-width result, so the full-size image is read once.
void dualReduce2D(const cv::Mat& samples, cv::Mat& out);

// The same reduction as one separable filter: the three steps are linear and shift-invariant
// under the symmetric extension, so together they are a single symmetric kernel (cut where its
// taps fall below 1e-13 of the centre tap), applied at the even positions only. The full-size
// image (CV_32F or CV_64F) is read once per direction and no full-size line is ever prefiltered.
void dualReduceFast2D(const cv::Mat& samples, cv::Mat& out);
// The kernel of that reduction, taps -R ... R of one output around its input position 2k.
const std::vector<double>& dualReductionTaps();

// Gradient along the rows followed by the cubic coefficients-to-samples FIR along the columns
// (`alongRows` true), or the same with rows and columns exchanged.
void gradientSmoothed2D(const cv::Mat& coefficients, cv::Mat& out, bool alongRows);

// What a source level needs from its cubic coefficients, in one pass each way: the samples
// (coefficientsToSamples2D, degree 3) and both smoothed gradients (gradientSmoothed2D), the same
// values to the bit.
void sourceLevel2D(const cv::Mat& coefficients, cv::Mat& samples, cv::Mat& xGradient, cv::Mat& yGradient);

// Gradient of full-size samples along the rows (x) or the columns (y): each line is turned into
// cubic coefficients and differentiated, without smoothing across.
void sampleGradient2D(const cv::Mat& samples, cv::Mat& out, bool alongRows);

// Cubic B-spline weights of the fractional part f for the indices floor(x) + 2, + 1, + 0, - 1.
inline void cubicWeights(double f, double w[4])
{
    const double g = 1.0 - f;
    w[0] = f * f * f / 6.0;
    w[2] = 2.0 / 3.0 - 0.5 * f * f * (2.0 - f);
    w[3] = g * g * g / 6.0;
    w[1] = 1.0 - w[0] - w[2] - w[3];
}

// Value of the cubic spline with coefficients (or raw samples) `c` at (x, y); indices are
// mirrored at the borders. `c` is CV_64F or CV_32F.
double interpolate(const cv::Mat& c, double x, double y);

// The same value as `interpolate` for a matrix of element type T, bit for bit (the same weights
// summed in the same order); positions whose taps all lie inside the matrix skip the mirroring
// and the call, which is what the optimiser's and the output's inner loops meet almost always.
template <typename T> inline double interpolateInline(const cv::Mat& c, double x, double y)
{
    const int xi = static_cast<int>(x);
    const int yi = static_cast<int>(y);
    if (x < 1.0 || y < 1.0 || xi + 2 >= c.cols || yi + 2 >= c.rows)
        return interpolate(c, x, y);
    double wx[4];
    double wy[4];
    cubicWeights(x - xi, wx);
    cubicWeights(y - yi, wy);
    const size_t step = c.step1();
    const T* row = c.ptr<T>(yi + 2) + (xi - 1);
    double sum = 0.0;
    for (int k = 0; k < 4; ++k, row -= step)
        sum += wy[k] * (wx[0] * row[3] + wx[1] * row[2] + wx[2] * row[1] + wx[3] * row[0]);
    return sum;
}

// Value and gradient (d/dx, d/dy) of the cubic spline with coefficients `c` (CV_64F) at (x, y),
// mirrored at the borders like `interpolate`.
double interpolateWithGradient(const cv::Mat& c, double x, double y, double& gx, double& gy);

// One row y of the source `samples` (CV_32F) resampled through the target-to-source map m: for
// every x below `width` whose mapped position lies inside the samples (above -0.5 and below the
// size - 0.5), out[x] = the interpolateInline value as float; other entries are left as they are.
// Uses AVX2 where the processor has it, with the same value bit for bit.
void resampleAffineRow(const cv::Mat& samples, const double m[2][3], int y, int width, float* out);

// interpolateInline at n positions (c CV_64F or CV_32F), bit for bit, four at a time with AVX2
// where the processor has it. The positions must lie above -0.5 and below the size - 0.5.
void interpolateMany(const cv::Mat& c, const double* xs, const double* ys, int n, double* out);

// Rounding half away from zero of a position above -0.5 (as std::round there), without the call.
inline int roundPosition(double v)
{
    int r = static_cast<int>(v);
    if (v - r >= 0.5)
        ++r;
    return r;
}
} // namespace ovRegSpline
