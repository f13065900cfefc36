/*
 * Sums, over a range of rows, the squared differences between a sample image and a cubic spline
 * read at affinely mapped positions, with the gradient vector and Hessian on request.
 * ovRegEvaluateRows checks the job and picks a compiled variant of rowsAvx2, which takes pixels in
 * groups of four and leaves the last width % 4 columns to tailPixels. Both paths must count the
 * same pixels and use the same formulas, since their totals are merged at the end. Results are
 * added to the caller's sums; a return of false means nothing was added and the rows still have to
 * be evaluated another way.
 */
#include "core/registration/ovRegEvaluate.h"

#include "core/registration/ovRegSpline.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// The target attributes and the CPU query below are GNU extensions. They let these functions use
// AVX2 while the rest of the program is built for plain x86-64.
#define OV_REG_EVAL_AVX2 1
#endif

namespace {
#ifdef OV_REG_EVAL_AVX2
// A 4 x 64-bit lane mask as 4 x 32-bit lanes (for the single-precision mask gathers).
__attribute__((target("avx2"))) inline __m128i narrowMask(__m256d m)
{
    // A comparison mask lane is all ones or all zeros, so its low 32 bits carry the whole answer.
    // The shuffle keeps those low halves in lane order 0 to 3.
    const __m256i wide = _mm256_castpd_si256(m);
    const __m128 lo = _mm_castsi128_ps(_mm256_castsi256_si128(wide));
    const __m128 hi = _mm_castsi128_ps(_mm256_extracti128_si256(wide, 1));
    return _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
}

// roundPosition of four positions above -0.5: truncate, then up when the rest is at least 0.5.
__attribute__((target("avx2"))) inline __m128i roundPositions(__m256d v)
{
    // Truncation goes toward zero, so -0.3 gives 0 with rest -0.3 and stays 0, while 2.5 gives 2
    // with rest 0.5 and becomes 3. Lanes outside the valid range may hold meaningless numbers,
    // which the caller masks off.
    const __m128i r = _mm256_cvttpd_epi32(v);
    const __m256d up = _mm256_cmp_pd(_mm256_sub_pd(v, _mm256_cvtepi32_pd(r)), _mm256_set1_pd(0.5), _CMP_GE_OQ);
    // An all-ones lane is -1: subtracting it adds one.
    return _mm_sub_epi32(r, narrowMask(up));
}

// Cubic B-spline weights of four fractional parts, with the operations of cubicWeights.
__attribute__((target("avx2"))) inline void weights4(__m256d f, __m256d w[4])
{
    // The weights run from the farthest tap down: w[0] belongs to tap i + 2, w[1] to i + 1, w[2]
    // to i and w[3] to i - 1. For f = 0 they are 0, 1/6, 2/3 and 1/6.
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d g = _mm256_sub_pd(one, f);
    w[0] = _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(f, f), f), _mm256_set1_pd(6.0));
    w[2] = _mm256_sub_pd(_mm256_set1_pd(2.0 / 3.0),
                         _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(0.5), f), f),
                                       _mm256_sub_pd(_mm256_set1_pd(2.0), f)));
    w[3] = _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(g, g), g), _mm256_set1_pd(6.0));
    // Taken as the remainder so that the four weights sum to one up to rounding, and a constant
    // area keeps its value.
    w[1] = _mm256_sub_pd(_mm256_sub_pd(_mm256_sub_pd(one, w[0]), w[2]), w[3]);
}

// The spline at four positions whose taps all lie inside, as interpolateInline sums them.
__attribute__((target("avx2"))) inline __m256d interpolate4(const double* base, int step, __m256d x, __m256d y)
{
    // Truncation equals floor here because the caller admits only positions of at least 1.
    const __m128i xi = _mm256_cvttpd_epi32(x);
    const __m128i yi = _mm256_cvttpd_epi32(y);
    __m256d wx[4];
    __m256d wy[4];
    weights4(_mm256_sub_pd(x, _mm256_cvtepi32_pd(xi)), wx);
    weights4(_mm256_sub_pd(y, _mm256_cvtepi32_pd(yi)), wy);
    const __m128i stepV = _mm_set1_epi32(step);
    // Points at the lowest column and highest row of the 4 x 4 taps. With x = 5.3, y = 7.6 and a
    // step of 100 this is 9 * 100 + 4 = 904.
    __m128i idx = _mm_add_epi32(_mm_mullo_epi32(_mm_add_epi32(yi, _mm_set1_epi32(2)), stepV),
                                _mm_sub_epi32(xi, _mm_set1_epi32(1)));
    __m256d sum = _mm256_setzero_pd();
    // Each lane's four taps of a row are contiguous: four plain loads and a 4 x 4 transpose
    // give the same values as gathering them column by column, at a fraction of the cost.
    alignas(16) int at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), idx);
    const double* p0 = base + at[0];
    const double* p1 = base + at[1];
    const double* p2 = base + at[2];
    const double* p3 = base + at[3];
    // The rows go from yi + 2 down to yi - 1, the order in which weights4 lays out wy.
    for (int k = 0; k < 4; ++k, p0 -= step, p1 -= step, p2 -= step, p3 -= step)
    {
        const __m256d l0 = _mm256_loadu_pd(p0);
        const __m256d l1 = _mm256_loadu_pd(p1);
        const __m256d l2 = _mm256_loadu_pd(p2);
        const __m256d l3 = _mm256_loadu_pd(p3);
        // After the transpose r0 holds column xi - 1 of all four positions and r3 column xi + 2,
        // which is why wx[0] is paired with r3 below.
        const __m256d t0 = _mm256_unpacklo_pd(l0, l1);
        const __m256d t1 = _mm256_unpackhi_pd(l0, l1);
        const __m256d t2 = _mm256_unpacklo_pd(l2, l3);
        const __m256d t3 = _mm256_unpackhi_pd(l2, l3);
        const __m256d r0 = _mm256_permute2f128_pd(t0, t2, 0x20);
        const __m256d r1 = _mm256_permute2f128_pd(t1, t3, 0x20);
        const __m256d r2 = _mm256_permute2f128_pd(t0, t2, 0x31);
        const __m256d r3 = _mm256_permute2f128_pd(t1, t3, 0x31);
        __m256d inner = _mm256_add_pd(_mm256_mul_pd(wx[0], r3), _mm256_mul_pd(wx[1], r2));
        inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[2], r1));
        inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[3], r0));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(wy[k], inner));
    }
    return sum;
}

// Floating-point addition depends on its order, so the lanes are always added in this fixed
// pairing.
inline double laneSum(const double v[4])
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// The plain per-pixel arithmetic for the pixels of a row that do not fill a group of four.
struct Tail
{
    // One Tail gathers the leftover pixels of all rows of a rowsAvx2 call. The arrays are sized
    // for six derivatives; with three, only the leading part is read.
    double sum = 0.0;
    long long count = 0;
    double g[6] = {};
    double h[6][6] = {};
};

template <int N>
void tailPixels(const ovRegEvalJob& j, int y, int x0, int x1, Tail& t)
{
    // Handles columns x0 to x1 - 1 of row y. Any change to the tests or formulas here has to be
    // made in rowsAvx2 too, or a pixel's contribution would depend on its column.
    const cv::Mat& c = *j.coefficients;
    const double tw = c.cols - 0.5;
    const double th = c.rows - 0.5;
    const double* src = j.samples->ptr<double>(y);
    const double* gxRow = N ? j.xGradient->ptr<double>(y) : nullptr;
    const double* gyRow = N ? j.yGradient->ptr<double>(y) : nullptr;
    const float* smask = j.sourceMask->ptr<float>(y);
    // Each matrix row is ordered constant, x factor, y factor: a row of {10, 1, 0} sends x = 3 to
    // 13.
    const double bx = j.m[0][0] + j.m[0][2] * y;
    const double by = j.m[1][0] + j.m[1][2] * y;
    for (int x = x0; x < x1; ++x)
    {
        const double xt = bx + j.m[0][1] * x;
        const double yt = by + j.m[1][1] * x;
        // Positions up to half a pixel beyond the outer pixel centres count: with 100 columns,
        // anything between -0.5 and 99.5, which rounds to 0 to 99. Written as a negation so that a
        // NaN position is skipped as well.
        if (!(xt > -0.5 && xt < tw && yt > -0.5 && yt < th))
            continue;
        // With masksEverywhere set no mask value is looked at, but the mask matrices must still be
        // there because their row pointers are taken beforehand.
        if (!j.masksEverywhere)
        {
            if (smask[x] == 0.0f)
                continue;
            if (j.targetMask->ptr<float>(ovRegSpline::roundPosition(yt))[ovRegSpline::roundPosition(xt)] == 0.0f)
                continue;
        }
        const double diff = src[x] - ovRegSpline::interpolateInline<double>(c, xt, yt);
        t.sum += diff * diff;
        ++t.count;
        // Without derivatives the gradient rows are null pointers and must not be reached.
        if (N == 0)
            continue;
        const double gx = gxRow[x];
        const double gy = gyRow[x];
        double d[6];
        ovRegPixelDerivatives(N, j.bary, gx, gy, x, y, d);
        ovRegAddPixel(N, d, diff, j.hessian, t.g, t.h);
    }
}

// N derivatives (0, 3 or 6), H with or without the Hessian: both known at compile time, so the
// accumulators are fixed registers or stack slots and the inner loop has no branches on them.
template <int N, bool H>
__attribute__((target("avx2"))) void rowsAvx2(const ovRegEvalJob& j, int y0, int y1, ovRegEvalSums& out)
{
    // Accumulates four lanes side by side and folds them into out only after the last row.
    // Excluded pixels are zeroed by masks instead of branched around, so each accumulated term has
    // to pass through the counted mask.
    const cv::Mat& c = *j.coefficients;
    const double* cbase = c.ptr<double>(0);
    const int cstep = static_cast<int>(c.step1());
    const int width = j.samples->cols;
    // step1 counts elements, not bytes, matching the indices added to the typed base pointers.
    const int maskStep = static_cast<int>(j.targetMask->step1());
    const float* tmaskBase = j.targetMask->ptr<float>(0);

    // The intrinsic takes the highest lane first, so lane 0 gets offset 0 and matches the load
    // order of the rows.
    const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const __m256d lowest = _mm256_set1_pd(-0.5);
    const __m256d tw = _mm256_set1_pd(c.cols - 0.5);
    const __m256d th = _mm256_set1_pd(c.rows - 0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    // Taps reach from one before to two after the truncated position. With 100 columns, 97.9 uses
    // 96 to 99 and fits, while 98.0 would need column 100.
    const __m256d maxX = _mm256_set1_pd(c.cols - 2);
    const __m256d maxY = _mm256_set1_pd(c.rows - 2);
    const __m256d m01 = _mm256_set1_pd(j.m[0][1]);
    const __m256d m11 = _mm256_set1_pd(j.m[1][1]);
    const __m256d zero = _mm256_setzero_pd();

    __m256d accSum = zero;
    __m256d accG[N > 0 ? N : 1];
    // Holds just the upper triangle of the symmetric Hessian: 6 entries for N = 3, 21 for N = 6.
    // The size of 1 avoids a zero-length array when N is 0.
    __m256d accH[N > 0 ? N * (N + 1) / 2 : 1];
    for (__m256d& a : accG)
        a = zero;
    for (__m256d& a : accH)
        a = zero;
    long long count = 0;
    Tail tail;
    // A width of 103 gives 100 columns in groups and leaves 100 to 102 to tailPixels.
    const int groups = width / 4 * 4;

    for (int y = y0; y < y1; ++y)
    {
        const double* src = j.samples->ptr<double>(y);
        const double* gxRow = N ? j.xGradient->ptr<double>(y) : nullptr;
        const double* gyRow = N ? j.yGradient->ptr<double>(y) : nullptr;
        const float* smask = j.sourceMask->ptr<float>(y);
        // Computed afresh from y instead of stepped from row to row, so rounding does not build up
        // and a row's positions do not depend on y0.
        const __m256d bx = _mm256_set1_pd(j.m[0][0] + j.m[0][2] * y);
        const __m256d by = _mm256_set1_pd(j.m[1][0] + j.m[1][2] * y);
        const __m256d yv = _mm256_set1_pd(static_cast<double>(y));
        __m256d by6[3];
        if (N == 6)
        {
            for (int i = 0; i < 3; ++i)
                by6[i] = _mm256_set1_pd(j.bary[i][2] * y);
        }
        for (int x = 0; x < groups; x += 4)
        {
            const __m256d xv = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), lanes);
            const __m256d xt = _mm256_add_pd(bx, _mm256_mul_pd(m01, xv));
            const __m256d yt = _mm256_add_pd(by, _mm256_mul_pd(m11, xv));
            __m256d counted =
                _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(xt, lowest, _CMP_GT_OQ), _mm256_cmp_pd(xt, tw, _CMP_LT_OQ)),
                              _mm256_and_pd(_mm256_cmp_pd(yt, lowest, _CMP_GT_OQ), _mm256_cmp_pd(yt, th, _CMP_LT_OQ)));
            if (_mm256_movemask_pd(counted) == 0)
                continue;
            if (!j.masksEverywhere)
            {
                const __m256d sm = _mm256_cvtps_pd(_mm_loadu_ps(smask + x));
                // The unordered comparison lets a NaN mask value count as set, as the scalar test
                // against zero does.
                counted = _mm256_and_pd(counted, _mm256_cmp_pd(sm, zero, _CMP_NEQ_UQ));
                // Lanes outside the target read the mask's first pixel instead of leaving it.
                const __m128i inside = narrowMask(counted);
                const __m128i idx = _mm_and_si128(
                    _mm_add_epi32(_mm_mullo_epi32(roundPositions(yt), _mm_set1_epi32(maskStep)), roundPositions(xt)),
                    inside);
                // Lanes with a clear mask bit are not loaded and become zero. The scale of 4 turns
                // float indices into byte offsets.
                const __m128 tm = _mm_mask_i32gather_ps(_mm_setzero_ps(), tmaskBase, idx, _mm_castsi128_ps(inside), 4);
                counted = _mm256_and_pd(counted, _mm256_cmp_pd(_mm256_cvtps_pd(tm), zero, _CMP_NEQ_UQ));
            }
            const int bits = _mm256_movemask_pd(counted);
            if (bits == 0)
                continue;
            // All four lanes must have their taps inside, counted or not, because interpolate4
            // loads memory for each of them.
            const __m256d ok =
                _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(xt, one, _CMP_GE_OQ), _mm256_cmp_pd(xt, maxX, _CMP_LT_OQ)),
                              _mm256_and_pd(_mm256_cmp_pd(yt, one, _CMP_GE_OQ), _mm256_cmp_pd(yt, maxY, _CMP_LT_OQ)));
            __m256d value;
            if (_mm256_movemask_pd(ok) == 0xF)
            {
                value = interpolate4(cbase, cstep, xt, yt);
            }
            else
            {
                // Near the border the lanes go one by one through the interpolation that
                // tailPixels uses. Uncounted lanes keep 0 and are masked out of diff below.
                alignas(32) double px[4];
                alignas(32) double py[4];
                alignas(32) double v[4] = {0.0, 0.0, 0.0, 0.0};
                _mm256_store_pd(px, xt);
                _mm256_store_pd(py, yt);
                for (int l = 0; l < 4; ++l)
                {
                    if (bits & (1 << l))
                        v[l] = ovRegSpline::interpolateInline<double>(c, px[l], py[l]);
                }
                value = _mm256_load_pd(v);
            }
            const __m256d diff = _mm256_and_pd(_mm256_sub_pd(_mm256_loadu_pd(src + x), value), counted);
            accSum = _mm256_add_pd(accSum, _mm256_mul_pd(diff, diff));
            count += __builtin_popcount(static_cast<unsigned>(bits));
            if (N == 0)
                continue;
            // The gradients need the mask too: the Hessian terms d[i] * d[m] do not contain diff,
            // so an excluded pixel would otherwise still add to them.
            const __m256d gx = _mm256_and_pd(_mm256_loadu_pd(gxRow + x), counted);
            const __m256d gy = _mm256_and_pd(_mm256_loadu_pd(gyRow + x), counted);
            __m256d d[N > 0 ? N : 1];
            if (N == 6)
            {
                // Each l is a linear function of x and y, and scales both gradient components,
                // giving the pairs d[0], d[1] to d[4], d[5].
                for (int i = 0; i < 3; ++i)
                {
                    const __m256d l = _mm256_add_pd(
                        _mm256_add_pd(_mm256_set1_pd(j.bary[i][0]), _mm256_mul_pd(_mm256_set1_pd(j.bary[i][1]), xv)),
                        by6[i]);
                    d[2 * i] = _mm256_mul_pd(gx, l);
                    d[2 * i + 1] = _mm256_mul_pd(gy, l);
                }
            }
            else if (N == 3)
            {
                // The change of the value when the position turns about pixel (0, 0), followed by
                // the two shifts. For gx = 2, gy = 3 at x = 10, y = 4 it is 30 - 8 = 22.
                d[0] = _mm256_sub_pd(_mm256_mul_pd(gy, xv), _mm256_mul_pd(gx, yv));
                d[1] = gx;
                d[2] = gy;
            }
            for (int i = 0; i < N; ++i)
                accG[i] = _mm256_add_pd(accG[i], _mm256_mul_pd(d[i], diff));
            if (H)
            {
                // k walks the upper triangle row by row, for N = 3 as 00, 01, 02, 11, 12, 22. The
                // final fold into out.h relies on the same order.
                int k = 0;
                for (int i = 0; i < N; ++i)
                {
                    for (int m = i; m < N; ++m, ++k)
                        accH[k] = _mm256_add_pd(accH[k], _mm256_mul_pd(d[i], d[m]));
                }
            }
        }
        if (groups < width)
            tailPixels<N>(j, y, groups, width, tail);
    }

    // The aligned stores below require this 32-byte alignment.
    alignas(32) double v[4];
    _mm256_store_pd(v, accSum);
    // Added, not assigned, so one sums object can collect several row ranges; the caller must
    // start it at zero.
    out.sum += laneSum(v) + tail.sum;
    out.count += count + tail.count;
    for (int i = 0; i < N; ++i)
    {
        _mm256_store_pd(v, accG[i]);
        out.g[i] += laneSum(v) + tail.g[i];
    }
    if (H)
    {
        int k = 0;
        for (int i = 0; i < N; ++i)
        {
            for (int m = i; m < N; ++m, ++k)
            {
                _mm256_store_pd(v, accH[k]);
                // Entries below the diagonal are left as they were, so a reader of h has to mirror
                // the upper triangle.
                out.h[i][m] += laneSum(v) + tail.h[i][m];
            }
        }
    }
}
#endif
} // namespace

bool ovRegEvaluateAvailable()
{
#ifdef OV_REG_EVAL_AVX2
    // A function-local static is initialised once, even when several threads arrive together, so
    // the CPU is queried a single time.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

// Covers rows y0 up to but not including y1, which must lie within the samples. The masks are read
// as single precision and the gradients as double, so the caller has to supply those types.
bool ovRegEvaluateRows(const ovRegEvalJob& job, int y0, int y1, ovRegEvalSums& sums)
{
#ifdef OV_REG_EVAL_AVX2
    if (!ovRegEvaluateAvailable() || !job.samples || !job.coefficients || !job.sourceMask || !job.targetMask)
        return false;
    // The products are formed in double because they could overflow an int: 40000 x 40000 elements
    // pass, 50000 x 50000 are refused.
    const cv::Mat& c = *job.coefficients;
    // The gathers index the whole coefficient matrix and the mask with 32-bit offsets.
    if (c.type() != CV_64FC1 || job.samples->type() != CV_64FC1 ||
        static_cast<double>(c.step1()) * c.rows >= 2.0e9 ||
        static_cast<double>(job.targetMask->step1()) * job.targetMask->rows >= 2.0e9)
        return false;
    if (job.derivatives != 0 && (!job.xGradient || !job.yGradient))
        return false;
    // Turns the run-time choice into template arguments. A derivative count other than 0, 3 or 6
    // is refused with the sums untouched.
    switch (job.derivatives)
    {
    case 0:
        rowsAvx2<0, false>(job, y0, y1, sums);
        return true;
    case 3:
        if (job.hessian)
            rowsAvx2<3, true>(job, y0, y1, sums);
        else
            rowsAvx2<3, false>(job, y0, y1, sums);
        return true;
    case 6:
        if (job.hessian)
            rowsAvx2<6, true>(job, y0, y1, sums);
        else
            rowsAvx2<6, false>(job, y0, y1, sums);
        return true;
    default:
        return false;
    }
#else
    (void)job;
    (void)y0;
    (void)y1;
    (void)sums;
    return false;
#endif
}
