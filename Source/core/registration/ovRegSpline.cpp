#include "core/registration/ovRegSpline.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace ovRegSpline {
namespace {
const double kCubicPoles[] = {-0.2679491924311228}; // sqrt(3) - 2
const double kSepticPoles[] = {-0.5352804307964381, -0.12255461519232669, -0.009148694809608277};

void poles(int degree, const double*& z, int& count)
{
    if (degree == 3)
    {
        z = kCubicPoles;
        count = 1;
    }
    else if (degree == 7)
    {
        z = kSepticPoles;
        count = 3;
    }
    else
    {
        z = nullptr;
        count = 0;
    }
}

// The overall gain of the recursive filters of the poles: the coefficients are the samples
// times it before the causal and anti-causal passes.
double polesGain(const double* z, int count)
{
    double gain = 1.0;
    for (int k = 0; k < count; ++k)
        gain *= (1.0 - z[k]) * (1.0 - 1.0 / z[k]);
    return gain;
}

// Causal initial value over the whole symmetric period. Once the pole's powers have died out
// (|z|^k below the double resolution) the far terms vanish and the sum is cut short, which keeps
// long lines linear in time without changing a single bit of the result's precision.
// The powers of the pole that a line of length n needs, z^(k+1) + z^(2n-k) for 0 < k < n - 1
// and z^n: the same for every line of a level, so each thread keeps the last set it made.
struct PoleWeights
{
    double z = 0.0;
    int n = -1;
    int horizon = 0;
    double zn = 0.0;
    std::vector<double> w;
};

const PoleWeights& poleWeights(double z, int n)
{
    thread_local PoleWeights cache[3];
    thread_local int next = 0;
    for (PoleWeights& c : cache)
    {
        if (c.z == z && c.n == n)
            return c;
    }
    PoleWeights& c = cache[next];
    next = (next + 1) % 3;
    c.z = z;
    c.n = n;
    c.horizon = static_cast<int>(std::ceil(std::log(1e-18) / std::log(std::fabs(z))));
    c.w.clear();
    if (n <= c.horizon + 2)
    {
        c.zn = std::pow(z, n);
        c.w.resize(static_cast<size_t>(std::max(n, 1)));
        for (int k = 1; k < n - 1; ++k)
            c.w[static_cast<size_t>(k)] = std::pow(z, k + 1) + std::pow(z, 2 * n - k);
    }
    return c;
}

double causalInitial(const double* x, int n, double z)
{
    const PoleWeights& pw = poleWeights(z, n);
    const int horizon = pw.horizon;
    if (n > horizon + 2)
    {
        double sum = (1.0 + z) * x[0];
        double zk = z;
        for (int k = 1; k <= horizon && k < n - 1; ++k)
        {
            zk *= z;
            sum += zk * x[k];
        }
        return sum;
    }
    const double zn = pw.zn;
    double sum = (1.0 + z) * (x[0] + zn * x[n - 1]);
    for (int k = 1; k < n - 1; ++k)
        sum += pw.w[static_cast<size_t>(k)] * x[k];
    return sum / (1.0 - zn * zn);
}

// Small images are filtered on the calling thread: waking the workers costs more than the
// filtering (every line is computed the same way either way, so results do not change).
const long long kParallelSamples = 192 * 192;

// `grain`: the fewest items a worker takes at once (OpenCV otherwise hands out single items).
template <typename Body> void forRanges(int count, long long samples, const Body& body, int grain = 1)
{
    if (samples < kParallelSamples)
        body(cv::Range(0, count));
    else
        cv::parallel_for_(cv::Range(0, count), body, grain > 1 ? (count + grain - 1) / grain : -1);
}

template <typename LineOp> void forEachRow(const cv::Mat& in, cv::Mat& out, int outCols, LineOp op)
{
    cv::Mat result(in.rows, outCols, CV_64F);
    forRanges(in.rows, static_cast<long long>(in.rows) * in.cols, [&](const cv::Range& r) {
        for (int y = r.start; y < r.end; ++y)
            op(in.ptr<double>(y), result.ptr<double>(y), in.cols);
    });
    out = result;
}

// Column filters run as operations on whole rows: the recursions and FIRs of a column become
// the same arithmetic on every column at once, which walks memory row by row. Stripes of columns
// go to different threads; each column's arithmetic is the same as in the line functions.
template <typename StripeOp> void forEachStripe(int cols, StripeOp op, long long samples)
{
    // A stripe per thread, at least 64 columns wide (eight cache lines of a row, which the
    // prefetcher follows down the rows); narrower images run as one stripe.
    const int threads = std::max(1, cv::getNumThreads());
    const int stripe = std::max(64, ((cols + threads - 1) / threads + 31) / 32 * 32);
    const int stripes = (cols + stripe - 1) / stripe;
    forRanges(stripes, samples, [&](const cv::Range& r) {
        for (int s = r.start; s < r.end; ++s)
            op(s * stripe, std::min(cols, (s + 1) * stripe));
    });
}

const double* rowAt(const cv::Mat& m, int y, int x0)
{
    return m.ptr<double>(y) + x0;
}

// Row-wide steps of the column filters, built for AVX2 as well where the processor has it (four
// doubles per instruction instead of two); no fused multiply-add, so either build gives the same
// values to the bit.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define OV_REG_SWEEP __attribute__((target_clones("avx2", "default")))
#else
#define OV_REG_SWEEP
#endif
OV_REG_SWEEP void causalStep(double* cur, const double* prev, double p, int w)
{
    for (int i = 0; i < w; ++i)
        cur[i] += p * prev[i];
}
OV_REG_SWEEP void antiCausalStep(double* cur, const double* next, double p, int w)
{
    for (int i = 0; i < w; ++i)
        cur[i] = p * (next[i] - cur[i]);
}
OV_REG_SWEEP void sourceColumnStep(const double* s, const double* su, const double* sd, const double* g,
                                   const double* gu, const double* gd, const double* ga, const double* gb,
                                   double* os, double* ox, double* oy, int w)
{
    const double h0 = 2.0 / 3.0;
    const double h1 = 1.0 / 6.0;
    for (int i = 0; i < w; ++i)
    {
        double v = h0 * s[i];
        v += h1 * (su[i] + sd[i]);
        os[i] = v;
        double d = h0 * g[i];
        d += h1 * (gu[i] + gd[i]);
        ox[i] = d;
        oy[i] = 0.5 * (ga[i] - gb[i]);
    }
}

void columnCoefficients(cv::Mat& c, int degree)
{
    const int n = c.rows;
    if (n <= 1)
        return;
    const double* z = nullptr;
    int count = 0;
    poles(degree, z, count);
    if (count == 0)
        return;
    const double gain = polesGain(z, count);
    c *= gain;
    forEachStripe(c.cols, [&](int x0, int x1) {
        const int w = x1 - x0;
        std::vector<double> line(static_cast<size_t>(n));
        for (int k = 0; k < count; ++k)
        {
            const double p = z[k];
            // Causal initial value: gather each column of the stripe (only the short head of
            // the line matters once the powers of the pole have died out).
            const int horizon = static_cast<int>(std::ceil(std::log(1e-18) / std::log(std::fabs(p))));
            const int head = n > horizon + 2 ? std::min(n, horizon + 1) : n;
            std::vector<double> first(static_cast<size_t>(w));
            for (int i = 0; i < w; ++i)
            {
                for (int y = 0; y < head; ++y)
                    line[static_cast<size_t>(y)] = c.ptr<double>(y)[x0 + i];
                if (head < n)
                    line[static_cast<size_t>(n - 1)] = 0.0; // beyond the horizon: not read
                first[static_cast<size_t>(i)] = causalInitial(line.data(), n, p);
            }
            double* r0 = c.ptr<double>(0) + x0;
            for (int i = 0; i < w; ++i)
                r0[i] = first[static_cast<size_t>(i)];
            for (int y = 1; y < n; ++y)
                causalStep(c.ptr<double>(y) + x0, rowAt(c, y - 1, x0), p, w);
            double* last = c.ptr<double>(n - 1) + x0;
            for (int i = 0; i < w; ++i)
                last[i] *= p / (p - 1.0);
            for (int y = n - 2; y >= 0; --y)
                antiCausalStep(c.ptr<double>(y) + x0, rowAt(c, y + 1, x0), p, w);
        }
    }, static_cast<long long>(c.rows) * c.cols);
}

void columnSamples(const cv::Mat& in, cv::Mat& out, int degree)
{
    const int n = in.rows;
    out.create(in.size(), CV_64F);
    if (n <= 1 || (degree != 3 && degree != 7))
    {
        in.copyTo(out);
        return;
    }
    static const double cubic[] = {2.0 / 3.0, 1.0 / 6.0};
    static const double septic[] = {151.0 / 315.0, 397.0 / 1680.0, 1.0 / 42.0, 1.0 / 5040.0};
    const double* h = degree == 3 ? cubic : septic;
    const int taps = degree == 3 ? 2 : 4;
    forEachStripe(in.cols, [&](int x0, int x1) {
        const int w = x1 - x0;
        for (int y = 0; y < n; ++y)
        {
            double* o = out.ptr<double>(y) + x0;
            const double* c = rowAt(in, y, x0);
            for (int i = 0; i < w; ++i)
                o[i] = h[0] * c[i];
            for (int j = 1; j < taps; ++j)
            {
                const double* a = rowAt(in, mirror(y - j, n), x0);
                const double* b = rowAt(in, mirror(y + j, n), x0);
                for (int i = 0; i < w; ++i)
                    o[i] += h[j] * (a[i] + b[i]);
            }
        }
    }, static_cast<long long>(in.rows) * in.cols);
}

void columnReduce(const cv::Mat& in, cv::Mat& out)
{
    const int n = in.rows;
    out.create(n / 2, in.cols, CV_64F);
    forEachStripe(in.cols, [&](int x0, int x1) {
        const int w = x1 - x0;
        for (int k = 0; k < n / 2; ++k)
        {
            double* o = out.ptr<double>(k) + x0;
            const double* c = rowAt(in, 2 * k, x0);
            const double* m1 = rowAt(in, mirror(2 * k - 1, n), x0);
            const double* p1 = rowAt(in, mirror(2 * k + 1, n), x0);
            const double* m2 = rowAt(in, mirror(2 * k - 2, n), x0);
            const double* p2 = rowAt(in, mirror(2 * k + 2, n), x0);
            for (int i = 0; i < w; ++i)
                o[i] = 0.375 * c[i] + 0.25 * (m1[i] + p1[i]) + 0.0625 * (m2[i] + p2[i]);
        }
    }, static_cast<long long>(in.rows) * in.cols);
}

void columnGradient(const cv::Mat& in, cv::Mat& out)
{
    const int n = in.rows;
    out.create(in.size(), CV_64F);
    if (n <= 1)
    {
        out.setTo(0.0);
        return;
    }
    forEachStripe(in.cols, [&](int x0, int x1) {
        const int w = x1 - x0;
        for (int y = 0; y < n; ++y)
        {
            double* o = out.ptr<double>(y) + x0;
            const double* a = rowAt(in, y == n - 1 ? n - 1 : y + 1, x0);
            const double* b = rowAt(in, y == 0 ? 0 : y - 1, x0);
            for (int i = 0; i < w; ++i)
                o[i] = 0.5 * (a[i] - b[i]);
        }
    }, static_cast<long long>(in.rows) * in.cols);
}

// The recursions of one line wait on the previous sample at every step; eight lines walked side
// by side keep eight independent chains in flight. Each line gets exactly the arithmetic of
// samplesToCoefficients (same operations in the same order), so the result is the same to the bit.
const int kLinesTogether = 8;

void samplesToCoefficientsLines(double* const* c, int n, int degree)
{
    const int R = kLinesTogether;
    const double* z = nullptr;
    int count = 0;
    poles(degree, z, count);
    if (n <= 1 || count == 0)
        return;
    const double gain = polesGain(z, count);
    for (int r = 0; r < R; ++r)
    {
        double* line = c[r];
        for (int i = 0; i < n; ++i)
            line[i] *= gain;
    }
    for (int k = 0; k < count; ++k)
    {
        const double p = z[k];
        // The running value of each line stays in a register instead of being read back.
        double run[kLinesTogether];
        for (int r = 0; r < R; ++r)
        {
            c[r][0] = causalInitial(c[r], n, p);
            run[r] = c[r][0];
        }
        for (int i = 1; i < n; ++i)
        {
            for (int r = 0; r < R; ++r)
            {
                run[r] = c[r][i] + p * run[r];
                c[r][i] = run[r];
            }
        }
        const double anti = p / (p - 1.0);
        for (int r = 0; r < R; ++r)
        {
            c[r][n - 1] *= anti;
            run[r] = c[r][n - 1];
        }
        for (int i = n - 2; i >= 0; --i)
        {
            for (int r = 0; r < R; ++r)
            {
                run[r] = p * (run[r] - c[r][i]);
                c[r][i] = run[r];
            }
        }
    }
}
} // namespace

int mirror(int i, int n)
{
    if (n <= 1)
        return 0;
    const int period = 2 * n;
    i %= period;
    if (i < 0)
        i += period;
    return i < n ? i : period - 1 - i;
}

void samplesToCoefficients(double* c, int n, int degree)
{
    if (n <= 1)
        return;
    const double* z = nullptr;
    int count = 0;
    poles(degree, z, count);
    if (count == 0)
        return;
    const double gain = polesGain(z, count);
    for (int i = 0; i < n; ++i)
        c[i] *= gain;
    for (int k = 0; k < count; ++k)
    {
        const double p = z[k];
        c[0] = causalInitial(c, n, p);
        for (int i = 1; i < n; ++i)
            c[i] += p * c[i - 1];
        c[n - 1] *= p / (p - 1.0);
        for (int i = n - 2; i >= 0; --i)
            c[i] = p * (c[i + 1] - c[i]);
    }
}

void coefficientsToSamples(const double* in, double* out, int n, int degree)
{
    if (n <= 1 || (degree != 3 && degree != 7))
    {
        std::copy(in, in + n, out);
        return;
    }
    static const double cubic[] = {2.0 / 3.0, 1.0 / 6.0};
    static const double septic[] = {151.0 / 315.0, 397.0 / 1680.0, 1.0 / 42.0, 1.0 / 5040.0};
    const double* h = degree == 3 ? cubic : septic;
    const int taps = degree == 3 ? 2 : 4;
    for (int k = 0; k < n; ++k)
    {
        double sum = h[0] * in[k];
        for (int j = 1; j < taps; ++j)
        {
            const int a = k - j >= 0 ? k - j : mirror(k - j, n);
            const int b = k + j < n ? k + j : mirror(k + j, n);
            sum += h[j] * (in[a] + in[b]);
        }
        out[k] = sum;
    }
}

void gradient(const double* in, double* out, int n)
{
    if (n <= 1)
    {
        if (n == 1)
            out[0] = 0.0;
        return;
    }
    out[0] = 0.5 * (in[1] - in[0]);
    for (int k = 1; k < n - 1; ++k)
        out[k] = 0.5 * (in[k + 1] - in[k - 1]);
    out[n - 1] = 0.5 * (in[n - 1] - in[n - 2]);
}

void reduce(const double* in, double* out, int n)
{
    const int half = n / 2;
    // Outputs whose taps all lie inside the line (2k - 2 >= 0 and 2k + 2 < n) need no mirroring.
    const int first = std::min(half, 1);
    const int last = std::max(first, std::min(half, (n - 1) / 2));
    for (int k = first; k < last; ++k)
    {
        const double* p = in + 2 * k;
        out[k] = 0.375 * p[0] + 0.25 * (p[-1] + p[1]) + 0.0625 * (p[-2] + p[2]);
    }
    for (int k = 0; k < half; ++k)
    {
        if (k == first)
            k = last;
        if (k >= half)
            break;
        const int i = 2 * k;
        const double xm1 = in[mirror(i - 1, n)];
        const double xp1 = in[mirror(i + 1, n)];
        const double xm2 = in[mirror(i - 2, n)];
        const double xp2 = in[mirror(i + 2, n)];
        out[k] = 0.375 * in[i] + 0.25 * (xm1 + xp1) + 0.0625 * (xm2 + xp2);
    }
}

void samplesToCoefficients2D(const cv::Mat& in, cv::Mat& out, int degree)
{
    CV_Assert(in.type() == CV_64FC1);
    // Rows in groups (see samplesToCoefficientsLines); a last group of fewer rows goes one by one.
    cv::Mat rows;
    in.copyTo(rows);
    const int n = rows.cols;
    const int R = kLinesTogether;
    const int groups = (rows.rows + R - 1) / R;
    forRanges(groups, static_cast<long long>(rows.rows) * n, [&](const cv::Range& r) {
        for (int g = r.start; g < r.end; ++g)
        {
            const int y = R * g;
            if (y + R <= rows.rows)
            {
                double* lines[kLinesTogether];
                for (int k = 0; k < R; ++k)
                    lines[k] = rows.ptr<double>(y + k);
                samplesToCoefficientsLines(lines, n, degree);
            }
            else
            {
                for (int k = y; k < rows.rows; ++k)
                    samplesToCoefficients(rows.ptr<double>(k), n, degree);
            }
        }
    });
    columnCoefficients(rows, degree);
    out = rows;
}

void coefficientsToSamples2D(const cv::Mat& in, cv::Mat& out, int degree)
{
    CV_Assert(in.type() == CV_64FC1);
    cv::Mat rows;
    forEachRow(in, rows, in.cols,
               [degree](const double* a, double* b, int n) { coefficientsToSamples(a, b, n, degree); });
    columnSamples(rows, out, degree);
}

void reduce2D(const cv::Mat& in, cv::Mat& out)
{
    CV_Assert(in.type() == CV_64FC1);
    cv::Mat rows;
    forEachRow(in, rows, in.cols / 2, reduce);
    columnReduce(rows, out);
}

void dualReduce2D(const cv::Mat& samples, cv::Mat& out)
{
    CV_Assert(samples.type() == CV_64FC1);
    cv::Mat rows;
    forEachRow(samples, rows, samples.cols / 2, [](const double* a, double* b, int n) {
        std::vector<double> c(a, a + n);
        std::vector<double> d(static_cast<size_t>(n));
        samplesToCoefficients(c.data(), n, 3);
        coefficientsToSamples(c.data(), d.data(), n, 7);
        reduce(d.data(), b, n);
    });
    columnCoefficients(rows, 3);
    cv::Mat dual;
    columnSamples(rows, dual, 7);
    columnReduce(dual, out);
}

void dual2D(const cv::Mat& samples, cv::Mat& out, int degree)
{
    cv::Mat coefficients;
    samplesToCoefficients2D(samples, coefficients, degree);
    coefficientsToSamples2D(coefficients, out, 2 * degree + 1);
}

void gradientSmoothed2D(const cv::Mat& coefficients, cv::Mat& out, bool alongRows)
{
    CV_Assert(coefficients.type() == CV_64FC1);
    cv::Mat first;
    if (alongRows)
    {
        forEachRow(coefficients, first, coefficients.cols, gradient);
        columnSamples(first, out, 3);
    }
    else
    {
        forEachRow(coefficients, first, coefficients.cols,
                   [](const double* a, double* b, int n) { coefficientsToSamples(a, b, n, 3); });
        columnGradient(first, out);
    }
}

void sourceLevel2D(const cv::Mat& coefficients, cv::Mat& samples, cv::Mat& xGradient, cv::Mat& yGradient)
{
    CV_Assert(coefficients.type() == CV_64FC1);
    const int n = coefficients.rows;
    if (n <= 1 || coefficients.cols <= 1)
    {
        gradientSmoothed2D(coefficients, xGradient, true);
        gradientSmoothed2D(coefficients, yGradient, false);
        coefficientsToSamples2D(coefficients, samples, 3);
        return;
    }
    // Along the rows: the cubic FIR (for the samples and the y gradient) and the gradient (for
    // the x gradient), both from one read of each coefficient row.
    cv::Mat smooth(coefficients.size(), CV_64F);
    cv::Mat slope(coefficients.size(), CV_64F);
    forRanges(n, static_cast<long long>(n) * coefficients.cols, [&](const cv::Range& r) {
        for (int y = r.start; y < r.end; ++y)
        {
            const double* c = coefficients.ptr<double>(y);
            coefficientsToSamples(c, smooth.ptr<double>(y), coefficients.cols, 3);
            gradient(c, slope.ptr<double>(y), coefficients.cols);
        }
    });
    // Down the columns: the cubic FIR of both, and the gradient of the smoothed rows, in one
    // walk (each value as columnSamples and columnGradient compute it).
    samples.create(coefficients.size(), CV_64F);
    xGradient.create(coefficients.size(), CV_64F);
    yGradient.create(coefficients.size(), CV_64F);
    forEachStripe(coefficients.cols, [&](int x0, int x1) {
        const int w = x1 - x0;
        for (int y = 0; y < n; ++y)
        {
            const int up = mirror(y - 1, n);
            const int down = mirror(y + 1, n);
            const double* s = rowAt(smooth, y, x0);
            const double* su = rowAt(smooth, up, x0);
            const double* sd = rowAt(smooth, down, x0);
            const double* g = rowAt(slope, y, x0);
            const double* gu = rowAt(slope, up, x0);
            const double* gd = rowAt(slope, down, x0);
            const double* ga = rowAt(smooth, y == n - 1 ? n - 1 : y + 1, x0);
            const double* gb = rowAt(smooth, y == 0 ? 0 : y - 1, x0);
            sourceColumnStep(s, su, sd, g, gu, gd, ga, gb, samples.ptr<double>(y) + x0, xGradient.ptr<double>(y) + x0,
                             yGradient.ptr<double>(y) + x0, w);
        }
    }, static_cast<long long>(n) * coefficients.cols);
}

void sampleGradient2D(const cv::Mat& samples, cv::Mat& out, bool alongRows)
{
    CV_Assert(samples.type() == CV_64FC1);
    if (alongRows)
    {
        forEachRow(samples, out, samples.cols, [](const double* a, double* b, int n) {
            std::vector<double> c(a, a + n);
            samplesToCoefficients(c.data(), n, 3);
            gradient(c.data(), b, n);
        });
        return;
    }
    cv::Mat c = samples.clone();
    columnCoefficients(c, 3);
    columnGradient(c, out);
}

namespace {
template <typename T> double interpolateT(const cv::Mat& c, double x, double y)
{
    const int xi = static_cast<int>(x);
    const int yi = static_cast<int>(y);
    const int px = x >= 0.0 ? xi + 2 : xi + 1;
    const int py = y >= 0.0 ? yi + 2 : yi + 1;
    double wx[4];
    double wy[4];
    cubicWeights(x - (x >= 0.0 ? xi : xi - 1), wx);
    cubicWeights(y - (y >= 0.0 ? yi : yi - 1), wy);
    int ix[4];
    for (int k = 0; k < 4; ++k)
    {
        const int i = px - k;
        ix[k] = (i >= 0 && i < c.cols) ? i : mirror(i, c.cols);
    }
    double sum = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        const int j = py - k;
        const T* row = c.ptr<T>((j >= 0 && j < c.rows) ? j : mirror(j, c.rows));
        sum += wy[k] * (wx[0] * row[ix[0]] + wx[1] * row[ix[1]] + wx[2] * row[ix[2]] + wx[3] * row[ix[3]]);
    }
    return sum;
}
} // namespace

double interpolateWithGradient(const cv::Mat& c, double x, double y, double& gx, double& gy)
{
    const int xi = static_cast<int>(x);
    const int yi = static_cast<int>(y);
    const int bx = x >= 0.0 ? xi : xi - 1;
    const int by = y >= 0.0 ? yi : yi - 1;
    double wx[4];
    double wy[4];
    double dx[4];
    double dy[4];
    auto derivative = [](double f, double d[4]) {
        // Derivatives of the weights of cubicWeights, same index order.
        const double g = 1.0 - f;
        d[0] = 0.5 * f * f;
        d[2] = 1.5 * f * f - 2.0 * f;
        d[3] = -0.5 * g * g;
        d[1] = -d[0] - d[2] - d[3];
    };
    cubicWeights(x - bx, wx);
    cubicWeights(y - by, wy);
    derivative(x - bx, dx);
    derivative(y - by, dy);
    int ix[4];
    for (int k = 0; k < 4; ++k)
        ix[k] = mirror(bx + 2 - k, c.cols);
    double value = 0.0;
    gx = 0.0;
    gy = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        const double* row = c.ptr<double>(mirror(by + 2 - k, c.rows));
        double v = 0.0;
        double d = 0.0;
        for (int i = 0; i < 4; ++i)
        {
            v += wx[i] * row[ix[i]];
            d += dx[i] * row[ix[i]];
        }
        value += wy[k] * v;
        gx += wy[k] * d;
        gy += dy[k] * v;
    }
    return value;
}

double interpolate(const cv::Mat& c, double x, double y)
{
    return c.depth() == CV_32F ? interpolateT<float>(c, x, y) : interpolateT<double>(c, x, y);
}

const std::vector<double>& dualReductionTaps()
{
    static const std::vector<double> taps = [] {
        // The response of one output to impulses around its centre, on a line long enough for
        // the borders to play no part.
        const int n = 512;
        const int centre = 256;
        const int reach = 48;
        std::vector<double> h(2 * reach + 1, 0.0);
        std::vector<double> line(n);
        std::vector<double> dual(n);
        std::vector<double> out(n / 2);
        for (int j = -reach; j <= reach; ++j)
        {
            std::fill(line.begin(), line.end(), 0.0);
            line[static_cast<size_t>(centre + j)] = 1.0;
            samplesToCoefficients(line.data(), n, 3);
            coefficientsToSamples(line.data(), dual.data(), n, 7);
            reduce(dual.data(), out.data(), n);
            h[static_cast<size_t>(j + reach)] = out[centre / 2];
        }
        int r = reach;
        while (r > 0 && std::fabs(h[static_cast<size_t>(reach + r)]) < 1e-13 * std::fabs(h[static_cast<size_t>(reach)]))
            --r;
        return std::vector<double>(h.begin() + (reach - r), h.begin() + (reach + r + 1));
    }();
    return taps;
}

namespace {
// The inner sweeps of the first reduction, built for AVX2 as well where the processor has it
// (four doubles per instruction instead of two). No fused multiply-add: the sums stay the same
// to the bit on either path.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define OV_REG_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define OV_REG_CLONES
#endif
template <typename T> inline void addScaledT(double* acc, const T* in, double w, int n)
{
    for (int x = 0; x < n; ++x)
        acc[x] += w * in[x];
}
OV_REG_CLONES void addScaled(double* acc, const float* in, double w, int n)
{
    addScaledT(acc, in, w, n);
}
OV_REG_CLONES void addScaled(double* acc, const double* in, double w, int n)
{
    addScaledT(acc, in, w, n);
}
OV_REG_CLONES void addScaledPair(double* acc, const double* a, const double* b, double w, int n)
{
    for (int x = 0; x < n; ++x)
        acc[x] += w * (a[x] + b[x]);
}
} // namespace

namespace {
#if defined(__GNUC__) && defined(__x86_64__)
#define OV_REG_REDUCE_AVX2 1
inline __attribute__((target("avx2"))) void load8(const float* p, __m256d& a, __m256d& b)
{
    const __m256 v = _mm256_loadu_ps(p);
    a = _mm256_cvtps_pd(_mm256_castps256_ps128(v));
    b = _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1));
}
inline __attribute__((target("avx2"))) void load8(const double* p, __m256d& a, __m256d& b)
{
    a = _mm256_loadu_pd(p);
    b = _mm256_loadu_pd(p + 4);
}

// One column-pass row: acc[x] = sum over the taps of w * rows[tap][x], taps in order, with sixteen
// columns held in registers across all taps (the same additions in the same order as addScaled
// tap after tap, without writing the row back between taps).
template <typename T>
__attribute__((target("avx2"))) void columnTapsAvx2(const T* const* rows, const double* w, int taps, int cols,
                                                    double* acc)
{
    int x = 0;
    for (; x + 16 <= cols; x += 16)
    {
        __m256d a0 = _mm256_setzero_pd();
        __m256d a1 = _mm256_setzero_pd();
        __m256d a2 = _mm256_setzero_pd();
        __m256d a3 = _mm256_setzero_pd();
        for (int j = 0; j < taps; ++j)
        {
            const __m256d wv = _mm256_set1_pd(w[j]);
            __m256d v0;
            __m256d v1;
            __m256d v2;
            __m256d v3;
            load8(rows[j] + x, v0, v1);
            load8(rows[j] + x + 8, v2, v3);
            a0 = _mm256_add_pd(a0, _mm256_mul_pd(wv, v0));
            a1 = _mm256_add_pd(a1, _mm256_mul_pd(wv, v1));
            a2 = _mm256_add_pd(a2, _mm256_mul_pd(wv, v2));
            a3 = _mm256_add_pd(a3, _mm256_mul_pd(wv, v3));
        }
        _mm256_storeu_pd(acc + x, a0);
        _mm256_storeu_pd(acc + x + 4, a1);
        _mm256_storeu_pd(acc + x + 8, a2);
        _mm256_storeu_pd(acc + x + 12, a3);
    }
    for (; x < cols; ++x)
    {
        double sum = 0.0;
        for (int j = 0; j < taps; ++j)
            sum += w[j] * rows[j][x];
        acc[x] = sum;
    }
}

// Four consecutive output rows at once: rows[t], t = 0 .. taps + 5, are the input rows from the
// first output's first tap on; output q takes rows[2q + j] with weight w[j]. Each input row is
// loaded and widened once for all the outputs that use it; every output still adds its taps in
// order from a zero start, so each value is the one columnTapsAvx2 gives.
template <typename T>
__attribute__((target("avx2"))) void columnTaps4Avx2(const T* const* rows, const double* w, int taps, int cols,
                                                     double* const* acc)
{
    int x = 0;
    for (; x + 8 <= cols; x += 8)
    {
        __m256d a[4][2];
        for (int q = 0; q < 4; ++q)
        {
            a[q][0] = _mm256_setzero_pd();
            a[q][1] = _mm256_setzero_pd();
        }
        for (int t = 0; t < taps + 6; ++t)
        {
            __m256d v0;
            __m256d v1;
            load8(rows[t] + x, v0, v1);
            for (int q = 0; q < 4; ++q)
            {
                const int j = t - 2 * q;
                if (j < 0 || j >= taps)
                    continue;
                const __m256d wv = _mm256_set1_pd(w[j]);
                a[q][0] = _mm256_add_pd(a[q][0], _mm256_mul_pd(wv, v0));
                a[q][1] = _mm256_add_pd(a[q][1], _mm256_mul_pd(wv, v1));
            }
        }
        for (int q = 0; q < 4; ++q)
        {
            _mm256_storeu_pd(acc[q] + x, a[q][0]);
            _mm256_storeu_pd(acc[q] + x + 4, a[q][1]);
        }
    }
    for (; x < cols; ++x)
    {
        for (int q = 0; q < 4; ++q)
        {
            double sum = 0.0;
            for (int j = 0; j < taps; ++j)
                sum += w[j] * rows[2 * q + j][x];
            acc[q][x] = sum;
        }
    }
}

// The inner outputs of one row pass: o[i] = centre * e[i], then + w_j (a_j[i] + b_j[i]) for
// j = 1 .. r in order (as addScaledPair tap after tap), sixteen outputs in registers at a time.
__attribute__((target("avx2"))) void rowTapsAvx2(const double* e, const double* d, const double* h, int r,
                                                 int first, int last, double* o)
{
    const __m256d centre = _mm256_set1_pd(h[r]);
    int i = first;
    for (; i + 16 <= last; i += 16)
    {
        __m256d a0 = _mm256_mul_pd(centre, _mm256_loadu_pd(e + i));
        __m256d a1 = _mm256_mul_pd(centre, _mm256_loadu_pd(e + i + 4));
        __m256d a2 = _mm256_mul_pd(centre, _mm256_loadu_pd(e + i + 8));
        __m256d a3 = _mm256_mul_pd(centre, _mm256_loadu_pd(e + i + 12));
        for (int j = 1; j <= r; ++j)
        {
            const __m256d wv = _mm256_set1_pd(h[r + j]);
            const double* a = ((j % 2 == 0) ? e + j / 2 : d + (j - 1) / 2) + i;
            const double* b = ((j % 2 == 0) ? e - j / 2 : d - (j + 1) / 2) + i;
            a0 = _mm256_add_pd(a0, _mm256_mul_pd(wv, _mm256_add_pd(_mm256_loadu_pd(a), _mm256_loadu_pd(b))));
            a1 = _mm256_add_pd(a1, _mm256_mul_pd(wv, _mm256_add_pd(_mm256_loadu_pd(a + 4), _mm256_loadu_pd(b + 4))));
            a2 = _mm256_add_pd(a2, _mm256_mul_pd(wv, _mm256_add_pd(_mm256_loadu_pd(a + 8), _mm256_loadu_pd(b + 8))));
            a3 = _mm256_add_pd(a3,
                               _mm256_mul_pd(wv, _mm256_add_pd(_mm256_loadu_pd(a + 12), _mm256_loadu_pd(b + 12))));
        }
        _mm256_storeu_pd(o + i, a0);
        _mm256_storeu_pd(o + i + 4, a1);
        _mm256_storeu_pd(o + i + 8, a2);
        _mm256_storeu_pd(o + i + 12, a3);
    }
    for (; i < last; ++i)
    {
        double sum = h[r] * e[i];
        for (int j = 1; j <= r; ++j)
        {
            const double* a = (j % 2 == 0) ? e + j / 2 : d + (j - 1) / 2;
            const double* b = (j % 2 == 0) ? e - j / 2 : d - (j + 1) / 2;
            sum += h[r + j] * (a[i] + b[i]);
        }
        o[i] = sum;
    }
}
#endif
} // namespace

void dualReduceFast2D(const cv::Mat& samples, cv::Mat& out)
{
    CV_Assert(samples.type() == CV_32FC1 || samples.type() == CV_64FC1);
    const std::vector<double>& h = dualReductionTaps();
    const int r = static_cast<int>(h.size() / 2);
    const int rows = samples.rows;
    const int cols = samples.cols;
    const int outRows = rows / 2;
    const int outCols = cols / 2;
    out.create(outRows, outCols, CV_64F);
    if (outRows == 0 || outCols == 0)
        return;
#ifdef OV_REG_REDUCE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
#else
    const bool avx2 = false;
#endif
    const bool isFloat = samples.depth() == CV_32F;
    // Outputs whose taps all lie inside the row: 2i - r >= 0 and 2i + r < cols.
    const int first = std::min(outCols, (r + 1) / 2);
    const int last = std::max(first, std::min(outCols, (cols - r + 1) / 2));
    // Each block of output rows does its own column pass (each reduced row is a weighted sum of
    // whole input rows, which vectorises over x) and then its pass along the reduced rows at the
    // even positions: one pass over the image, no full-size intermediate, one join.
    auto body = [&](const cv::Range& range) {
        const int group = 4;
        std::vector<double> halves(static_cast<size_t>(group) * static_cast<size_t>(cols));
        std::vector<double> padded(static_cast<size_t>(cols + 2 * r));
        std::vector<double> even(static_cast<size_t>(cols / 2 + 1));
        std::vector<double> odd(static_cast<size_t>(cols / 2 + 1));
        std::vector<const float*> floatRows(static_cast<size_t>(2 * r + 1 + 2 * (group - 1)));
        std::vector<const double*> doubleRows(floatRows.size());
        for (int k = range.start; k < range.end; ++k)
        {
            // Column pass: four output rows together where the range allows, else one.
            const int offset = (k - range.start) % group;
            const bool together = avx2 && range.end - (k - offset) >= group;
            if (offset == 0 || !together)
            {
                const int count = together ? group : 1;
                const int taps = 2 * r + 1 + 2 * (count - 1);
                for (int t = 0; t < taps; ++t)
                {
                    const int y = mirror(2 * k - r + t, rows);
                    floatRows[static_cast<size_t>(t)] = isFloat ? samples.ptr<float>(y) : nullptr;
                    doubleRows[static_cast<size_t>(t)] = isFloat ? nullptr : samples.ptr<double>(y);
                }
#ifdef OV_REG_REDUCE_AVX2
                if (together)
                {
                    double* accs[4] = {halves.data(), halves.data() + cols, halves.data() + 2 * cols,
                                       halves.data() + 3 * cols};
                    if (isFloat)
                        columnTaps4Avx2(floatRows.data(), h.data(), 2 * r + 1, cols, accs);
                    else
                        columnTaps4Avx2(doubleRows.data(), h.data(), 2 * r + 1, cols, accs);
                }
                else if (avx2)
                {
                    if (isFloat)
                        columnTapsAvx2(floatRows.data(), h.data(), 2 * r + 1, cols, halves.data());
                    else
                        columnTapsAvx2(doubleRows.data(), h.data(), 2 * r + 1, cols, halves.data());
                }
                else
#endif
                {
                    double* acc = halves.data();
                    std::fill(acc, acc + cols, 0.0);
                    for (int j = -r; j <= r; ++j)
                    {
                        const double w = h[static_cast<size_t>(j + r)];
                        if (isFloat)
                            addScaled(acc, floatRows[static_cast<size_t>(j + r)], w, cols);
                        else
                            addScaled(acc, doubleRows[static_cast<size_t>(j + r)], w, cols);
                    }
                }
            }
            const double* acc = halves.data() + (together ? offset : 0) * static_cast<size_t>(cols);

            const double* in = acc;
            double* o = out.ptr<double>(k);
            // The outputs near the ends read the row through its symmetric extension, laid out
            // once so that the taps need no index arithmetic.
            for (int x = -r; x < 0; ++x)
                padded[static_cast<size_t>(x + r)] = in[mirror(x, cols)];
            std::copy(in, in + cols, padded.begin() + r);
            for (int x = cols; x < cols + r; ++x)
                padded[static_cast<size_t>(x + r)] = in[mirror(x, cols)];
            for (int i = 0; i < outCols; ++i)
            {
                if (i == first)
                    i = last;
                if (i >= outCols)
                    break;
                const double* p = padded.data() + 2 * i;
                double sum = 0.0;
                for (int j = 0; j <= 2 * r; ++j)
                    sum += h[static_cast<size_t>(j)] * p[j];
                o[i] = sum;
            }
            if (last <= first)
                continue;
            // The row split into its even and odd samples, so that each tap is one contiguous
            // sweep over the inner outputs; every output still adds its taps in the order of the
            // plain loop above, so the sums are the same to the bit.
            for (int m = 0; 2 * m < cols; ++m)
                even[static_cast<size_t>(m)] = in[2 * m];
            for (int m = 0; 2 * m + 1 < cols; ++m)
                odd[static_cast<size_t>(m)] = in[2 * m + 1];
            const double* e = even.data();
            const double* d = odd.data();
#ifdef OV_REG_REDUCE_AVX2
            if (avx2)
            {
                rowTapsAvx2(e, d, h.data(), r, first, last, o);
                continue;
            }
#endif
            const double centre = h[static_cast<size_t>(r)];
            for (int i = first; i < last; ++i)
                o[i] = centre * e[i];
            for (int j = 1; j <= r; ++j)
            {
                const double w = h[static_cast<size_t>(r + j)];
                // p[j] + p[-j] around p = in + 2i: two even samples for even j, two odd ones for odd j.
                const double* a = (j % 2 == 0) ? e + j / 2 : d + (j - 1) / 2;
                const double* b = (j % 2 == 0) ? e - j / 2 : d - (j + 1) / 2;
                addScaledPair(o + first, a + first, b + first, w, last - first);
            }
        }
    };
    forRanges(outRows, static_cast<long long>(rows) * cols, body, 16);
}
} // namespace ovRegSpline

namespace ovRegSpline {
namespace {
// One output row by the plain loop: the reference the vector form must match bit for bit.
void resampleRowScalar(const cv::Mat& samples, const double m[2][3], int y, int x0, int x1, float* out)
{
    const double sw = samples.cols - 0.5;
    const double sh = samples.rows - 0.5;
    for (int x = x0; x < x1; ++x)
    {
        const double xs = m[0][0] + m[0][1] * x + m[0][2] * y;
        const double ys = m[1][0] + m[1][1] * x + m[1][2] * y;
        if (xs > -0.5 && xs < sw && ys > -0.5 && ys < sh)
            out[x] = static_cast<float>(interpolateInline<float>(samples, xs, ys));
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define OV_REG_HAVE_AVX2 1
// The four cubic B-spline weights of fractions f (one per lane), with the operations of
// cubicWeights in its order (no fused multiply-add), so the values are identical.
inline __attribute__((target("avx2"))) void cubicWeightsAvx2(__m256d f, __m256d w[4])
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d sixth = _mm256_set1_pd(6.0);
    const __m256d twoThirds = _mm256_set1_pd(2.0 / 3.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d g = _mm256_sub_pd(one, f);
    w[0] = _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(f, f), f), sixth);
    w[2] = _mm256_sub_pd(twoThirds, _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(half, f), f), _mm256_sub_pd(two, f)));
    w[3] = _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(g, g), g), sixth);
    w[1] = _mm256_sub_pd(_mm256_sub_pd(_mm256_sub_pd(one, w[0]), w[2]), w[3]);
}

// Four output pixels at a time with the same double operations in the same order as the plain
// loop (no fused multiply-add), so the values are identical; lanes whose taps are not all inside
// the image, or that fall outside it, go through the plain loop.
__attribute__((target("avx2"))) void resampleRowAvx2(const cv::Mat& samples, const double m[2][3], int y,
                                                     int width, float* out)
{
    const int step = static_cast<int>(samples.step1());
    const float* base = samples.ptr<float>(0);
    const __m256d m00 = _mm256_set1_pd(m[0][0]);
    const __m256d m01 = _mm256_set1_pd(m[0][1]);
    const __m256d m02y = _mm256_set1_pd(m[0][2] * y);
    const __m256d m10 = _mm256_set1_pd(m[1][0]);
    const __m256d m11 = _mm256_set1_pd(m[1][1]);
    const __m256d m12y = _mm256_set1_pd(m[1][2] * y);
    const __m256d one = _mm256_set1_pd(1.0);
    // The fast path needs x >= 1, y >= 1, floor + 2 < cols and floor + 2 < rows.
    const __m256d maxX = _mm256_set1_pd(samples.cols - 2);
    const __m256d maxY = _mm256_set1_pd(samples.rows - 2);
    const __m256d lanes = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const __m128i stepV = _mm_set1_epi32(step);
    int x = 0;
    for (; x + 4 <= width; x += 4)
    {
        const __m256d xv = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), lanes);
        const __m256d xs = _mm256_add_pd(_mm256_add_pd(m00, _mm256_mul_pd(m01, xv)), m02y);
        const __m256d ys = _mm256_add_pd(_mm256_add_pd(m10, _mm256_mul_pd(m11, xv)), m12y);
        // All four lanes inside with all their taps: x in [1, cols - 2), y in [1, rows - 2) (then
        // the truncation + 2 stays below the size and the position is inside the output test).
        const __m256d ok = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(xs, one, _CMP_GE_OQ), _mm256_cmp_pd(xs, maxX, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(ys, one, _CMP_GE_OQ), _mm256_cmp_pd(ys, maxY, _CMP_LT_OQ)));
        if (_mm256_movemask_pd(ok) != 0xF)
        {
            resampleRowScalar(samples, m, y, x, x + 4, out);
            continue;
        }
        const __m128i xi = _mm256_cvttpd_epi32(xs);
        const __m128i yi = _mm256_cvttpd_epi32(ys);
        const __m256d fx = _mm256_sub_pd(xs, _mm256_cvtepi32_pd(xi));
        const __m256d fy = _mm256_sub_pd(ys, _mm256_cvtepi32_pd(yi));
        __m256d wx[4];
        __m256d wy[4];
        cubicWeightsAvx2(fx, wx);
        cubicWeightsAvx2(fy, wy);
        // Index of the tap row floor(y) + 2 at column floor(x) - 1.
        __m128i idx = _mm_add_epi32(_mm_mullo_epi32(_mm_add_epi32(yi, _mm_set1_epi32(2)), stepV),
                                    _mm_sub_epi32(xi, _mm_set1_epi32(1)));
        __m256d sum = _mm256_setzero_pd();
        // Each lane's four taps of a row are contiguous: plain loads and a 4 x 4 transpose give
        // the values a gather per tap column would, for much less.
        alignas(16) int at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), idx);
        const float* p0 = base + at[0];
        const float* p1 = base + at[1];
        const float* p2 = base + at[2];
        const float* p3 = base + at[3];
        for (int k = 0; k < 4; ++k, p0 -= step, p1 -= step, p2 -= step, p3 -= step)
        {
            __m128 c0 = _mm_loadu_ps(p0);
            __m128 c1 = _mm_loadu_ps(p1);
            __m128 c2 = _mm_loadu_ps(p2);
            __m128 c3 = _mm_loadu_ps(p3);
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            const __m256d r0 = _mm256_cvtps_pd(c0);
            const __m256d r1 = _mm256_cvtps_pd(c1);
            const __m256d r2 = _mm256_cvtps_pd(c2);
            const __m256d r3 = _mm256_cvtps_pd(c3);
            __m256d inner = _mm256_add_pd(_mm256_mul_pd(wx[0], r3), _mm256_mul_pd(wx[1], r2));
            inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[2], r1));
            inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[3], r0));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(wy[k], inner));
        }
        _mm_storeu_ps(out + x, _mm256_cvtpd_ps(sum));
    }
    resampleRowScalar(samples, m, y, x, width, out);
}
#endif
} // namespace

void resampleAffineRow(const cv::Mat& samples, const double m[2][3], int y, int width, float* out)
{
#ifdef OV_REG_HAVE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // The gathers index the whole image with 32-bit offsets.
    if (avx2 && samples.type() == CV_32FC1 && static_cast<double>(samples.step1()) * samples.rows < 2.0e9)
    {
        resampleRowAvx2(samples, m, y, width, out);
        return;
    }
#endif
    resampleRowScalar(samples, m, y, 0, width, out);
}
} // namespace ovRegSpline

namespace ovRegSpline {
namespace {
#ifdef OV_REG_HAVE_AVX2
template <typename T> __attribute__((target("avx2"))) inline __m256d gatherRow(const T* base, __m128i idx);
template <> __attribute__((target("avx2"))) inline __m256d gatherRow<float>(const float* base, __m128i idx)
{
    return _mm256_cvtps_pd(_mm_i32gather_ps(base, idx, 4));
}
template <> __attribute__((target("avx2"))) inline __m256d gatherRow<double>(const double* base, __m128i idx)
{
    // The masked form with a zeroed source: the plain one trips a false uninitialised warning.
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), base, idx, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
}

// Groups of four positions with the operations of interpolateInline, in its order (no fused
// multiply-add); groups with a position whose taps are not all inside go through interpolateInline.
template <typename T>
__attribute__((target("avx2"))) void interpolateManyAvx2(const cv::Mat& c, const double* xs, const double* ys, int n,
                                                         double* out)
{
    const int step = static_cast<int>(c.step1());
    const T* base = c.ptr<T>(0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d maxX = _mm256_set1_pd(c.cols - 2);
    const __m256d maxY = _mm256_set1_pd(c.rows - 2);
    const __m128i stepV = _mm_set1_epi32(step);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m256d x = _mm256_loadu_pd(xs + i);
        const __m256d y = _mm256_loadu_pd(ys + i);
        const __m256d ok =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, one, _CMP_GE_OQ), _mm256_cmp_pd(x, maxX, _CMP_LT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(y, one, _CMP_GE_OQ), _mm256_cmp_pd(y, maxY, _CMP_LT_OQ)));
        if (_mm256_movemask_pd(ok) != 0xF)
        {
            for (int j = i; j < i + 4; ++j)
                out[j] = interpolateInline<T>(c, xs[j], ys[j]);
            continue;
        }
        const __m128i xi = _mm256_cvttpd_epi32(x);
        const __m128i yi = _mm256_cvttpd_epi32(y);
        __m256d wx[4];
        __m256d wy[4];
        cubicWeightsAvx2(_mm256_sub_pd(x, _mm256_cvtepi32_pd(xi)), wx);
        cubicWeightsAvx2(_mm256_sub_pd(y, _mm256_cvtepi32_pd(yi)), wy);
        __m128i idx = _mm_add_epi32(_mm_mullo_epi32(_mm_add_epi32(yi, _mm_set1_epi32(2)), stepV),
                                    _mm_sub_epi32(xi, _mm_set1_epi32(1)));
        __m256d sum = _mm256_setzero_pd();
        for (int k = 0; k < 4; ++k, idx = _mm_sub_epi32(idx, stepV))
        {
            const __m256d r0 = gatherRow<T>(base, idx);
            const __m256d r1 = gatherRow<T>(base + 1, idx);
            const __m256d r2 = gatherRow<T>(base + 2, idx);
            const __m256d r3 = gatherRow<T>(base + 3, idx);
            __m256d inner = _mm256_add_pd(_mm256_mul_pd(wx[0], r3), _mm256_mul_pd(wx[1], r2));
            inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[2], r1));
            inner = _mm256_add_pd(inner, _mm256_mul_pd(wx[3], r0));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(wy[k], inner));
        }
        _mm256_storeu_pd(out + i, sum);
    }
    for (; i < n; ++i)
        out[i] = interpolateInline<T>(c, xs[i], ys[i]);
}
#endif
} // namespace

void interpolateMany(const cv::Mat& c, const double* xs, const double* ys, int n, double* out)
{
    const bool isFloat = c.depth() == CV_32F;
#ifdef OV_REG_HAVE_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && c.channels() == 1 && static_cast<double>(c.step1()) * c.rows < 2.0e9)
    {
        if (isFloat)
            interpolateManyAvx2<float>(c, xs, ys, n, out);
        else
            interpolateManyAvx2<double>(c, xs, ys, n, out);
        return;
    }
#endif
    for (int i = 0; i < n; ++i)
        out[i] = isFloat ? interpolateInline<float>(c, xs[i], ys[i]) : interpolateInline<double>(c, xs[i], ys[i]);
}
} // namespace ovRegSpline
