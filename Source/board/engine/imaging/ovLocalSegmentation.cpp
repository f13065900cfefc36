#include "board/engine/imaging/ovLocalSegmentation.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovRankFilter.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr double DefaultK = 0.10000000149011612; // 0.1 in single precision

bool isGrey8(const cv::Mat& image)
{
    return !image.empty() && image.dims == 2 && image.type() == CV_8UC1;
}

using ovImagingDiagnostics::logLine;
using ovImagingDiagnostics::number;

// Local mean (radius of the caller) and variance (radius 5, scaled to a largest value of
// 1) of the shifted image, on values divided by 255.
struct PhaPlanes
{
    cv::Mat m, v, c;
    bool varianceDefined = true;
};

// Grey levels as the float planes hold them (divided by 255 in single precision).
struct LevelTable
{
    float values[256];
    LevelTable()
    {
        cv::Mat levels(1, 256, CV_8U);
        for (int g = 0; g < 256; ++g)
            levels.at<uchar>(0, g) = static_cast<uchar>(g);
        cv::Mat scaled(1, 256, CV_32F, values);
        levels.convertTo(scaled, CV_32F, 0.00392156862745098);
    }
};

const LevelTable& levelTable()
{
    static const LevelTable table;
    return table;
}

PhaPlanes makePlanes(const cv::Mat& shifted, int radius)
{
    PhaPlanes planes;
    const float* lut = levelTable().values;
    shifted.convertTo(planes.c, CV_32F, 0.00392156862745098);
    planes.m.create(shifted.size(), CV_32F);
    planes.v.create(shifted.size(), CV_32F);
    const int cols = shifted.cols;
    ovRankFilter::discMoments(shifted, radius, lut, false, [&](int y, const float* mean, const float*) {
        std::copy(mean, mean + cols, planes.m.ptr<float>(y));
    });
    ovRankFilter::discMoments(shifted, 5, lut, true, [&](int y, const float*, const float* variance) {
        std::copy(variance, variance + cols, planes.v.ptr<float>(y));
    });
    // A uniform image has no local variance anywhere; the float squares of the variance
    // filter would only leave rounding noise there, which must not be normalised into a
    // variance of 1.
    double sLo = 0, sHi = 0;
    cv::minMaxLoc(shifted, &sLo, &sHi);
    double lo = 0, hi = 0;
    cv::minMaxLoc(planes.v, &lo, &hi);
    if (sHi > sLo && hi > 0.0)
    {
        const float maxv = static_cast<float>(hi);
        for (int y = 0; y < planes.v.rows; ++y)
        {
            float* p = planes.v.ptr<float>(y);
            for (int x = 0; x < planes.v.cols; ++x)
                p[x] = p[x] / maxv;
        }
    }
    else
    {
        // The normalised variance is undefined and no pixel passes its threshold.
        planes.varianceDefined = false;
    }
    return planes;
}

void segmentPha(cv::Mat& image, const PhaPlanes& planes, double k, uchar object, uchar other)
{
    if (!planes.varianceDefined)
    {
        image.setTo(other);
        return;
    }
    cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            uchar* out = image.ptr<uchar>(y);
            const float* m = planes.m.ptr<float>(y);
            const float* v = planes.v.ptr<float>(y);
            const float* c = planes.c.ptr<float>(y);
            for (int x = 0; x < image.cols; ++x)
            {
                const float v2 = v[x] * v[x];
                const float v5 = v[x] * (v2 * v2);
                const float term = v5 / 15.0f;
                const double t = (1.0 - k - static_cast<double>(term)) * m[x];
                out[x] = c[x] > t ? object : other;
            }
        }
    });
}

// Steps shared by both PHA variants once the prepared image, its copy S and the whole-image
// statistics are known.
int phaFinish(cv::Mat& image, const cv::Mat& s, const PhaPlanes& planes, double mu, double sigma, double k,
              bool adaptive, double offset, uchar object, uchar other)
{
    logLine("msk: " + number(mu) + "," + number(sigma) + "," + number(100 * k));
    if (adaptive)
        k = 0.1;
    for (int pass = 0;; ++pass)
    {
        segmentPha(image, planes, k, object, other);
        cv::Scalar meanF, devF;
        cv::meanStdDev(s, meanF, devF, image);
        const double muF = meanF[0];
        const double sigmaF = devF[0];
        logLine("msk1: " + number(muF) + "," + number(sigmaF) + "," + number(100 * k));
        logLine("msk1+: " + number(sigmaF + muF));
        const double d = mu - sigma - muF + sigmaF;
        logLine("8: " + number(d));
        if (!adaptive)
            break;
        if (d > sigmaF && pass + 1 < PhaMaximumPasses)
        {
            k -= 0.01;
            logLine("k_value decreased to " + number(100 * k));
            continue;
        }
        k += (0.5 * d + 0.25 + offset) * 3 / 100;
        logLine("k_value decreased to " + number(100 * k));
        segmentPha(image, planes, k, object, other);
        break;
    }
    ovImagingDiagnostics::show("PHA", image);
    return static_cast<int>(100 * k);
}

bool refused(const cv::Mat& image, bool whiteObjects, bool adaptive)
{
    if (!isGrey8(image) || image.cols < 10 || image.rows < 10)
        return true;
    if (adaptive && whiteObjects)
    {
        logLine("PHA: adaptive mode works on dark objects only");
        return true;
    }
    return false;
}
// What the estimate of Phansalkar's threshold from exact level sums needs for a row.
struct PhaRowConstants
{
    double k, p, q, kr, ak, ap, aq, inverseR, inverseAR, dm, dv, scale, scaleSq, points;
    uchar object, other;
};

// Means, variances and the exponents -q m of a row from the disc sums of the levels and of their
// squares. Whole numbers below 2^53 throughout: N Q - G^2 is exact in double. The loops are
// plain arithmetic that the processor's widest vectors do as exactly as scalar code (no
// multiply-add is formed: each operation rounds as written).
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("fp-contract=off"))) void
phaEstimateMoments(const uint32_t* __restrict sums, const uint32_t* __restrict squares, int cols,
                   const PhaRowConstants& constants, double* __restrict mean, double* __restrict variance,
                   double* __restrict ex)
{
    const double points = constants.points, scale = constants.scale, scaleSq = constants.scaleSq, q = constants.q;
    for (int x = 0; x < cols; ++x)
    {
        const double g = static_cast<double>(sums[x]);
        const double spread = static_cast<double>(squares[x]) * points - g * g;
        mean[x] = g * scale;
        variance[x] = spread * scaleSq;
        ex[x] = -q * mean[x];
    }
}

// The side of every pixel of the row by the estimate, and whether the pixel lies so close to its
// threshold that the estimate cannot decide (`near`).
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"), optimize("fp-contract=off"))) void
phaEstimateSides(const uchar* __restrict src, const float* __restrict lut, int cols, const PhaRowConstants& constants,
                 const double* __restrict mean, const double* __restrict variance, const double* __restrict ex,
                 uchar* __restrict out, uchar* __restrict near)
{
    const double k = constants.k, p = constants.p, kr = constants.kr, ak = constants.ak, ap = constants.ap,
                 aq = constants.aq, inverseR = constants.inverseR, inverseAR = constants.inverseAR, dm = constants.dm,
                 dv = constants.dv;
    const uchar object = constants.object, other = constants.other;
    for (int x = 0; x < cols; ++x)
    {
        const double m = mean[x], v = variance[x], e = ex[x];
        const double t = m * (1.0 + p * e + k * (v * inverseR - 1.0));
        const double d = static_cast<double>(lut[src[x]]) - t;
        // Largest slopes of the threshold over the box of possible (mean, variance).
        const double slopeM = 1.0 + ap * e * 1.002 * (1.0 + aq * (m + dm)) + ak * ((v + dv) * inverseAR + 1.0);
        const double slopeV = (m + dm) * kr;
        const double margin = 2.0 * (dm * slopeM + dv * slopeV) + 1e-9 * (1.0 + std::fabs(t));
        out[x] = d > 0.0 ? object : other;
        near[x] = std::fabs(d) <= margin;
    }
}

// Phansalkar's threshold from exact disc sums of the grey levels (32-bit integers, half the
// work of the sums of the float planes' own values): the mean and variance of the levels divided
// by 255 lie within a known distance of the float planes' values, so the pixel's side of its
// threshold is certain wherever it lies farther from the threshold than that distance can move
// it. The few pixels closer to it are decided from the float planes' exact values. False, writing
// nothing, where the bounds do not hold (parameters far outside their use, huge discs).
bool segmentFromLevelSums(const cv::Mat& image, int radius, double k, double r, double p, double q, uchar object,
                          uchar other, cv::Mat& result)
{
    if (!std::isfinite(k) || !std::isfinite(r) || !std::isfinite(p) || !std::isfinite(q) || r == 0.0)
        return false;
    const float* lut = levelTable().values;
    if (!ovRankFilter::discMomentsExact(image, radius, lut, true))
        return false;
    // How far the table's values and squares lie from the exact levels divided by 255.
    double valueError = 0.0, squareError = 0.0;
    for (int g = 0; g < 256; ++g)
    {
        const double exact = g / 255.0;
        valueError = std::max(valueError, std::fabs(static_cast<double>(lut[g]) - exact));
        squareError = std::max(squareError, std::fabs(static_cast<double>(lut[g] * lut[g]) - exact * exact));
    }
    // Means and variances lie in [0, 1]; rounding them to float moves them by less than 2^-24.
    const double dm = valueError + std::ldexp(1.0, -24) + 1e-15;
    const double dv = squareError + 2.0 * valueError + std::ldexp(1.0, -24) + 1e-14;
    if (std::fabs(q) * dm > 1e-3)
        return false;
    const std::vector<int> kernel = ovRankFilter::makeKernel(radius);
    const int cols = image.cols;
    int points = 0;
    const double kr = std::fabs(k / r), ak = std::fabs(k), ap = std::fabs(p), aq = std::fabs(q);
    // Multiplying by the reciprocal moves the estimate by an ulp or so, far inside the margin.
    const double inverseR = 1.0 / r, inverseAR = 1.0 / std::fabs(r);
    return ovRankFilter::discLevelSums(
        image, radius,
        [&](int y, const uint32_t* sums, const uint32_t* squares) {
            thread_local std::vector<double> rowBuffers;
            thread_local std::vector<uchar> nearRow;
            rowBuffers.resize(3 * static_cast<size_t>(cols));
            nearRow.resize(static_cast<size_t>(cols));
            double* mean = rowBuffers.data();
            double* variance = mean + cols;
            double* ex = variance + cols;
            uchar* near = nearRow.data();
            const double N = points;
            const PhaRowConstants c{k,
                                    p,
                                    q,
                                    kr,
                                    ak,
                                    ap,
                                    aq,
                                    inverseR,
                                    inverseAR,
                                    dm,
                                    dv,
                                    1.0 / (255.0 * N),
                                    1.0 / (65025.0 * N * N),
                                    N,
                                    object,
                                    other};
            phaEstimateMoments(sums, squares, cols, c, mean, variance, ex);
            cv::Mat exRow(1, cols, CV_64F, ex);
            cv::exp(exRow, exRow);
            const uchar* src = image.ptr<uchar>(y);
            uchar* out = result.ptr<uchar>(y);
            phaEstimateSides(src, lut, cols, c, mean, variance, ex, out, near);
            for (int x = 0; x < cols; ++x)
            {
                if (!near[x])
                    continue;
                float fm = 0.0f, fv = 0.0f;
                ovRankFilter::discMomentsAt(image, kernel, lut, x, y, fm, fv);
                const double mm = fm;
                const double exact = mm * (1.0 + p * std::exp(-q * mm) + k * (fv / r - 1.0));
                out[x] = lut[src[x]] > exact ? object : other;
            }
        },
        &points);
}
} // namespace

int phaSegment(cv::Mat& image, int radius, double k, double, double, double, bool whiteObjects, bool, bool adaptive,
               double offset)
{
    if (refused(image, whiteObjects, adaptive))
        return -1;
    if (k == 0.0)
        k = DefaultK;
    const uchar object = whiteObjects ? 255 : 0;
    const uchar other = whiteObjects ? 0 : 255;

    // Bright spots are clamped to the mean so they do not pull the local means up.
    const double mu0 = cv::mean(image)[0];
    const int clampTo = static_cast<int>(mu0);
    for (int y = 0; y < image.rows; ++y)
    {
        uchar* p = image.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            if (p[x] > mu0 + 10)
                p[x] = static_cast<uchar>(clampTo);
    }
    ovImagingDiagnostics::show("mat_\"pha_mean\"", image);

    cv::Scalar mean1, dev1;
    cv::meanStdDev(image, mean1, dev1);
    const int shift = cvRound(2 * dev1[0] + 100 - mean1[0]);
    for (int y = 0; y < image.rows; ++y)
    {
        uchar* p = image.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            p[x] = cv::saturate_cast<uchar>(p[x] + shift);
    }
    ovImagingDiagnostics::show("mat_\"pha_+100\"", image);

    cv::Scalar mean, dev;
    cv::meanStdDev(image, mean, dev);
    const cv::Mat s = image.clone();
    const PhaPlanes planes = makePlanes(s, radius);
    return phaFinish(image, s, planes, mean[0], dev[0], k, adaptive, offset, object, other);
}

int phaSegmentHuang(cv::Mat& image, int radius, double k, double, double, double, bool whiteObjects, bool,
                    bool adaptive, double offset)
{
    if (refused(image, whiteObjects, adaptive))
        return -1;
    if (k == 0.0)
        k = DefaultK;
    const uchar object = whiteObjects ? 255 : 0;
    const uchar other = whiteObjects ? 0 : 255;

    cv::Scalar mean, dev;
    cv::meanStdDev(image, mean, dev);
    const int t = huangThreshold(image, 256);
    if (t >= 0)
    {
        if (ovImagingDiagnostics::isDebugMode())
        {
            cv::Mat binary;
            cv::threshold(image, binary, t, 255, cv::THRESH_BINARY);
            ovImagingDiagnostics::show("huang", binary);
        }
        cv::min(image, cv::Scalar(t), image);
        ovImagingDiagnostics::show("compensate", image);
    }
    const cv::Mat s = image.clone();
    const PhaPlanes planes = makePlanes(s, radius);
    return phaFinish(image, s, planes, mean[0], dev[0], k, adaptive, offset, object, other);
}

bool phaSegmentSimple(cv::Mat& image, int radius, double k, double r, double p, double q, bool whiteObjects)
{
    if (!isGrey8(image))
        return false;
    if (image.cols < 25 || image.rows < 25)
        return true;
    if (k == 0.0)
        k = DefaultK;
    if (r == 0.0)
        r = 0.5;
    if (p == 0.0)
        p = 2.0;
    if (q == 0.0)
        q = 15.0;
    const uchar object = whiteObjects ? 255 : 0;
    const uchar other = whiteObjects ? 0 : 255;

    // The pixels are read by every band of rows while others are already segmented: the
    // result is gathered apart and copied in at the end.
    cv::Mat result(image.size(), CV_8UC1);
    const float* lut = levelTable().values;
    const int cols = image.cols;
    if (segmentFromLevelSums(image, radius, k, r, p, q, object, other, result))
    {
        result.copyTo(image);
        ovImagingDiagnostics::show("PHA1", image);
        return true;
    }
    const bool done = ovRankFilter::discMoments(image, radius, lut, true, [&](int y, const float* pm, const float* pv) {
        // exp(-q m) for the whole row at once; where the pixel lies so close to its threshold
        // that the last bits of the exponential could decide, the library exponential of the
        // single-pixel formula decides.
        thread_local std::vector<double> arg, ex;
        arg.resize(static_cast<size_t>(cols));
        ex.resize(static_cast<size_t>(cols));
        bool inRange = true;
        for (int x = 0; x < cols; ++x)
        {
            arg[static_cast<size_t>(x)] = -q * static_cast<double>(pm[x]);
            inRange = inRange && std::fabs(arg[static_cast<size_t>(x)]) <= 700.0;
        }
        if (inRange)
        {
            cv::Mat argRow(1, cols, CV_64F, arg.data()), exRow(1, cols, CV_64F, ex.data());
            cv::exp(argRow, exRow);
        }
        else
        {
            for (int x = 0; x < cols; ++x)
                ex[static_cast<size_t>(x)] = std::exp(arg[static_cast<size_t>(x)]);
        }
        const uchar* src = image.ptr<uchar>(y);
        uchar* out = result.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x)
        {
            const double mm = pm[x];
            const double weight = k * (pv[x] / r - 1.0);
            double t = mm * (1.0 + p * ex[static_cast<size_t>(x)] + weight);
            const double c = lut[src[x]];
            const double margin =
                1e-12 * std::fabs(mm) * (1.0 + std::fabs(p * ex[static_cast<size_t>(x)]) + std::fabs(weight));
            if (!(std::fabs(c - t) > margin))
                t = mm * (1.0 + p * std::exp(-q * mm) + weight);
            out[x] = c > t ? object : other;
        }
    });
    if (!done)
        return false;
    result.copyTo(image);
    ovImagingDiagnostics::show("PHA1", image);
    return true;
}

bool bernsenThreshold(cv::Mat& image, int radius, double contrast, double, bool whiteObjects)
{
    if (!isGrey8(image))
        return false;
    const int T = contrast == 0.0 ? 15 : static_cast<int>(contrast);
    const uchar object = whiteObjects ? 255 : 0;
    const uchar other = whiteObjects ? 0 : 255;
    // A window wider than the image sees the same pixels as one just as wide.
    radius = std::min(std::max(radius, 0), std::max(image.rows, image.cols));
    // The clipped window's extremes equal those of a window over replicated edges.
    const cv::Mat kernel = cv::Mat::ones(2 * radius + 1, 2 * radius + 1, CV_8U);
    cv::Mat lo, hi;
    cv::erode(image, lo, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    cv::dilate(image, hi, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    for (int y = 0; y < image.rows; ++y)
    {
        uchar* p = image.ptr<uchar>(y);
        const uchar* l = lo.ptr<uchar>(y);
        const uchar* h = hi.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
        {
            const int mid = (h[x] + l[x]) / 2;
            if (h[x] - l[x] < T)
                p[x] = mid >= 128 ? object : other;
            else
                p[x] = p[x] >= mid ? object : other;
        }
    }
    return true;
}
