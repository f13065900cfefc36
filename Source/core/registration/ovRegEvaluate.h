#pragma once

#include <opencv2/core.hpp>

// The optimiser's inner sweep, four source pixels at a time: map each pixel of the level's source
// into the target, keep it when it lands inside the target and both masks, interpolate the
// target's cubic spline there and add the squared difference, and (when asked) the gradient and
// Gauss-Newton Hessian of the rigid or affine parameters.
//
// Each of the four lanes adds its own pixels in row order and the lanes are combined in a fixed
// order at the end of the call, so a given block of rows always gives the same sums, whatever the
// thread that runs it. Interpolated values are those of ovRegSpline::interpolateInline to the bit;
// only the order of the additions differs from a pixel-by-pixel loop.
struct ovRegEvalJob
{
    const cv::Mat* samples = nullptr;      // source samples (CV_64F)
    const cv::Mat* xGradient = nullptr;    // source gradients (CV_64F), read when derivatives != 0
    const cv::Mat* yGradient = nullptr;
    const cv::Mat* sourceMask = nullptr;   // CV_32F, the source's size; inside where not 0
    const cv::Mat* targetMask = nullptr;   // CV_32F, the target's size
    const cv::Mat* coefficients = nullptr; // target cubic coefficients (CV_64F)
    // Both masks are non-zero everywhere (no mask was given): the lookups are skipped.
    bool masksEverywhere = false;
    double m[2][3] = {};                   // source-to-target map
    // 0: value only; 3: rigid (rotation about the origin, x shift, y shift); 6: affine, with the
    // barycentric coordinates lambda_i = bary[i][0] + bary[i][1] x + bary[i][2] y.
    int derivatives = 0;
    bool hessian = false;
    double bary[3][3] = {};
};

struct ovRegEvalSums
{
    double sum = 0.0;
    long long count = 0;
    double g[6] = {};
    double h[6][6] = {}; // upper triangle (j >= i)
};

// Adds rows y0 .. y1 - 1 of the job to `sums`. Returns false (and adds nothing) when the vector
// path cannot run here (no AVX2, or a matrix too large for 32-bit offsets); the caller then uses
// its plain loop.
bool ovRegEvaluateRows(const ovRegEvalJob& job, int y0, int y1, ovRegEvalSums& sums);

// Whether ovRegEvaluateRows runs on this processor.
bool ovRegEvaluateAvailable();

// A source pixel's derivatives by the parameters of the rigid (3) or affine (6) model, from the
// source gradient (gx, gy) at pixel (x, y). Shared by every sweep so their sums agree.
inline void ovRegPixelDerivatives(int parameters, const double bary[3][3], double gx, double gy, int x, int y,
                                  double* d)
{
    if (parameters == 6)
    {
        for (int i = 0; i < 3; ++i)
        {
            const double l = bary[i][0] + bary[i][1] * x + bary[i][2] * y;
            d[2 * i] = gx * l;
            d[2 * i + 1] = gy * l;
        }
    }
    else
    {
        d[0] = gy * x - gx * y;
        d[1] = gx;
        d[2] = gy;
    }
}

// Adds a pixel's derivatives weighted by its difference to the gradient and, when asked, their
// products to the upper triangle of the Hessian.
template <int Stride>
inline void ovRegAddPixel(int parameters, const double* d, double diff, bool hessian, double* g, double (*h)[Stride])
{
    for (int i = 0; i < parameters; ++i)
        g[i] += d[i] * diff;
    if (!hessian)
        return;
    for (int i = 0; i < parameters; ++i)
    {
        for (int k = i; k < parameters; ++k)
            h[i][k] += d[i] * d[k];
    }
}
