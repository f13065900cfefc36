/*
 * Registers a source image to a target by moving the source landmarks until the mean squared
 * difference is smallest, going from coarse to fine pyramid levels. registerImages sets up m_level
 * and the landmarks' scale, then runs rigidOptimize or affineOptimize, which propose damped steps
 * and score them through meanSquare or bilinearMeanSquare. Those sweeps split the rows into fixed
 * chunks, and gatherSums adds the chunks in order. The result goes back into the source landmark
 * set, from which buildMatrix and outputImage derive the target-to-source map and the warped 8-bit
 * image, so registerImages has to run first for an optimised result.
 */
#include "core/registration/ovRegOptimizer.h"

#include "core/registration/ovRegEvaluate.h"
#include "core/registration/ovRegSpline.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {
// The optimiser's developer trace (each level and the best mean square): the text is only built
// when the installed diagnostics sink wants traces.
__attribute__((format(printf, 1, 2))) void traceLine(const char* format, ...)
{
    if (!ovImagingDiagnostics::traceEnabled())
        return;
    // vsnprintf cuts longer text to 255 characters and a terminator, so a long message is
    // shortened and cannot run past the buffer.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ovImagingDiagnostics::trace(text);
}

// Marks a map or landmark set that cannot be scored. An ordered comparison with NaN is false, so
// the optimisers' test best > attempt turns such an attempt down without a check of its own.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Pixels of a level below which its evaluation runs on the calling thread alone.
const long long kParallelPixels = 192 * 192;

// Twice the signed area of the triangle of the first three points: (0,0), (4,0), (0,3) gives -12.
// The sign follows the order of the points, so meanSquare takes the absolute value of a ratio of
// two such results. Points on one line give 0.
double determinant(const std::vector<cv::Point2d>& p)
{
    return p[0].x * (p[2].y - p[1].y) + p[1].x * (p[0].y - p[2].y) + p[2].x * (p[1].y - p[0].y);
}

// Also takes a whole matrix as a flat run of n values, through the address of its first element.
// NaN and both infinities fail the test.
bool allFinite(const double* v, int n)
{
    for (int k = 0; k < n; ++k)
    {
        if (!std::isfinite(v[k]))
            return false;
    }
    return true;
}

// Solves (H with its diagonal scaled by 1 + lambda) u = g; false when the system is singular.
bool solveDamped(const double h[ovRegOptimizer::kMaxParameters][ovRegOptimizer::kMaxParameters], const double* g, int n,
                 double lambda, double* u)
{
    // The LU solve reads the whole matrix, so h must hold both triangles, as gatherSums fills it.
    // Scaling the diagonal, instead of adding a constant to it, keeps the damping in proportion to
    // each parameter's own curvature, which matters when an angle and two pixel shifts share one
    // system.
    cv::Mat a(n, n, CV_64F);
    cv::Mat b(n, 1, CV_64F);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
            a.at<double>(i, j) = h[i][j];
        a.at<double>(i, i) *= 1.0 + lambda;
        b.at<double>(i) = g[i];
    }
    // Non-finite input is refused before the solve; the check of u at the end catches a nearly
    // singular system whose solution overflows.
    if (!cv::checkRange(a) || !cv::checkRange(b))
        return false;
    cv::Mat x;
    if (!cv::solve(a, b, x, cv::DECOMP_LU))
        return false;
    for (int i = 0; i < n; ++i)
        u[i] = x.at<double>(i);
    return allFinite(u, n);
}
} // namespace

ovRegOptimizer::ovRegOptimizer(const ovRegPyramidImage& source, const ovRegPyramidMask& sourceMask,
                               ovRegLandmarks& sourceLandmarks, const ovRegPyramidImage& target,
                               const ovRegPyramidMask& targetMask, ovRegLandmarks& targetLandmarks, int model)
    : m_source(source), m_sourceMask(sourceMask), m_sourceSet(sourceLandmarks), m_target(target),
      m_targetMask(targetMask), m_targetSet(targetLandmarks), m_model(model)
{}

// Finds the map that takes the first three from points to the first three to points. Both output
// coordinates share one matrix with rows (1, x, y) and form the two right-hand columns. Returns
// false for fewer than three pairs, for non-finite input and for a singular system, which points
// on one line produce; m is written only after the solve has succeeded.
bool ovRegOptimizer::affineFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                     double m[2][3])
{
    if (from.size() < 3 || to.size() < 3)
        return false;
    cv::Mat a(3, 3, CV_64F);
    cv::Mat b(3, 2, CV_64F);
    for (int i = 0; i < 3; ++i)
    {
        a.at<double>(i, 0) = 1.0;
        a.at<double>(i, 1) = from[i].x;
        a.at<double>(i, 2) = from[i].y;
        b.at<double>(i, 0) = to[i].x;
        b.at<double>(i, 1) = to[i].y;
    }
    if (!cv::checkRange(a) || !cv::checkRange(b))
        return false;
    cv::Mat x;
    if (!cv::solve(a, b, x, cv::DECOMP_LU))
        return false;
    // Each column of x belongs to one output coordinate, so it becomes a row of m: m[r][0] is the
    // shift, m[r][1] the factor of x and m[r][2] the factor of y. The sweeps and the resampling
    // expect this order, with the shift first.
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] = x.at<double>(c, r);
    }
    return allFinite(&m[0][0], 6);
}

// The angle is the change of heading of the line from point 1 to point 2, and the shift then
// carries from[0] exactly onto to[0]. Headings are atan2(dx, dy), measured from the y axis, hence
// from minus to: a vector (0, 10) that becomes (-10, 0) has headings 0 and -90 degrees, so the
// angle is +90. A difference in length between the pairs is ignored. Reads three points from both
// lists without checking their sizes, so the caller must supply them.
void ovRegOptimizer::rigidFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                    double m[2][3])
{
    const double angle =
        std::atan2(from[2].x - from[1].x, from[2].y - from[1].y) - std::atan2(to[2].x - to[1].x, to[2].y - to[1].y);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0][0] = to[0].x - c * from[0].x + s * from[0].y;
    m[0][1] = c;
    m[0][2] = -s;
    m[1][0] = to[0].y - s * from[0].x - c * from[0].y;
    m[1][1] = s;
    m[1][2] = c;
}

// Same scheme as the affine solve, with four pairs and rows (1, x, y, xy). The corners of an
// upright rectangle with non-zero sides give a solvable system; four points on one line do not,
// and the result is then false.
bool ovRegOptimizer::bilinearFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                       double m[2][4])
{
    if (from.size() < 4 || to.size() < 4)
        return false;
    cv::Mat a(4, 4, CV_64F);
    cv::Mat b(4, 2, CV_64F);
    for (int i = 0; i < 4; ++i)
    {
        a.at<double>(i, 0) = 1.0;
        a.at<double>(i, 1) = from[i].x;
        a.at<double>(i, 2) = from[i].y;
        a.at<double>(i, 3) = from[i].x * from[i].y;
        b.at<double>(i, 0) = to[i].x;
        b.at<double>(i, 1) = to[i].y;
    }
    if (!cv::checkRange(a) || !cv::checkRange(b))
        return false;
    cv::Mat x;
    if (!cv::solve(a, b, x, cv::DECOMP_LU))
        return false;
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 4; ++c)
            m[r][c] = x.at<double>(c, r);
    }
    return allFinite(&m[0][0], 8);
}

bool ovRegOptimizer::matrixFromPairs(int model, const std::vector<cv::Point2d>& from,
                                     const std::vector<cv::Point2d>& to, double m[2][3])
{
    // The rigid model needs three pairs, where model / 2 would give 1; models 2, 4 and 6 need 1, 2
    // and 3. A need of 0 is refused, since the branches below read at least the first point. The
    // bilinear map has four columns and does not fit m.
    const size_t needed = static_cast<size_t>(model == 3 ? 3 : model / 2);
    if (model == 8 || from.size() < needed || to.size() < needed || needed == 0)
        return false;
    if (model == 6)
        return affineFromPairs(from, to, m);
    if (model == 3)
    {
        rigidFromPairs(from, to, m);
        return allFinite(&m[0][0], 6);
    }
    if (model == 2)
    {
        m[0][0] = to[0].x - from[0].x;
        m[0][1] = 1.0;
        m[0][2] = 0.0;
        m[1][0] = to[0].y - from[0].y;
        m[1][1] = 0.0;
        m[1][2] = 1.0;
        return allFinite(&m[0][0], 6);
    }
    // Scaled rotation through two pairs: the complex ratio of the two landmark vectors.
    const cv::Point2d vf = from[1] - from[0];
    const cv::Point2d vt = to[1] - to[0];
    const double len2 = vf.dot(vf);
    // The negated comparison refuses NaN as well as two coinciding landmarks, before len2 is
    // divided by.
    if (!(len2 > 0.0))
        return false;
    // The pair (a, b) is scale times cosine and scale times sine. If vf is (10, 0) and vt is (0,
    // 20), then a = 0 and b = 200 / 100 = 2: a quarter turn at twice the size.
    const double a = (vt.x * vf.x + vt.y * vf.y) / len2;
    const double b = (vt.y * vf.x - vt.x * vf.y) / len2;
    // The shift is whatever remains to put from[0] on to[0] once the turn and scale are applied;
    // the second pair then fits by construction.
    m[0][0] = to[0].x - a * from[0].x + b * from[0].y;
    m[0][1] = a;
    m[0][2] = -b;
    m[1][0] = to[0].y - b * from[0].x - a * from[0].y;
    m[1][1] = b;
    m[1][2] = a;
    return allFinite(&m[0][0], 6);
}

// Inverts the matrix of rows (1, x, y, xy) at the target landmarks. Column i of the inverse holds
// the coefficients of a function that is 1 at landmark i and 0 at the other three. The weights
// depend on the target landmarks alone, which stay put while a level is optimised, so one call per
// level is enough, made after the landmarks have been scaled for it.
void ovRegOptimizer::prepareBilinearWeights()
{
    m_bilinearValid = false;
    if (m_targetPoints.size() < 4)
        return;
    cv::Mat a(4, 4, CV_64F);
    for (int i = 0; i < 4; ++i)
    {
        const cv::Point2d& p = m_targetPoints[static_cast<size_t>(i)];
        a.at<double>(i, 0) = 1.0;
        a.at<double>(i, 1) = p.x;
        a.at<double>(i, 2) = p.y;
        a.at<double>(i, 3) = p.x * p.y;
    }
    cv::Mat inverse;
    // cv::invert returns 0 for a singular matrix. The flag then stays false, and
    // bilinearMeanSquare answers NaN instead of using weights left from an earlier level.
    if (!cv::checkRange(a) || cv::invert(a, inverse, cv::DECOMP_LU) == 0.0)
        return;
    for (int k = 0; k < 4; ++k)
    {
        for (int i = 0; i < 4; ++i)
            m_bilinearWeights[k][i] = inverse.at<double>(k, i);
    }
    m_bilinearValid = allFinite(&m_bilinearWeights[0][0], 16);
}

// Scaling both sets by one factor keeps the turn and scale of a linear map between them and
// multiplies only its shift, which is how an estimate carries over from one level to the next.
void ovRegOptimizer::scaleLandmarks(double factor)
{
    for (cv::Point2d& p : m_sourcePoints)
        p *= factor;
    for (cv::Point2d& p : m_targetPoints)
        p *= factor;
}

// The affine model's sums of one row with the parameter count known at compile time, in local
// accumulators that stay in registers across the row; every sum still adds its pixels in the
// same order with the same products as the general loop, so the totals are the same to the bit.
void ovRegOptimizer::affineRowSums(Sums& s, bool withHessian, const double bary[3][3], int y, const int* columns,
                                   const double* src, const double* values, const double* gxRow,
                                   const double* gyRow, int counted)
{
    double sum = s.sum;
    double g[6];
    double h[6][6];
    // Only the upper triangle is loaded and stored back, because ovRegAddPixel touches nothing
    // below the diagonal; the rest of the local h stays uninitialised and must not be read.
    for (int i = 0; i < 6; ++i)
    {
        g[i] = s.g[i];
        for (int j = i; j < 6; ++j)
            h[i][j] = s.h[i][j];
    }
    for (int k = 0; k < counted; ++k)
    {
        const int x = columns[k];
        const double diff = src[x] - values[k];
        sum += diff * diff;
        const double gx = gxRow[x];
        const double gy = gyRow[x];
        double d[6];
        ovRegPixelDerivatives(6, bary, gx, gy, x, y, d);
        ovRegAddPixel(6, d, diff, withHessian, g, h);
    }
    s.sum = sum;
    s.count += counted;
    for (int i = 0; i < 6; ++i)
    {
        s.g[i] = g[i];
        for (int j = i; j < 6; ++j)
            s.h[i][j] = h[i][j];
    }
}

// Adds the chunk sums in index order, which keeps the rounding the same whichever thread filled
// which chunk. The outputs g, h and pixels may each be null, and h is left untouched unless
// withHessian is set, so a caller can keep an older Hessian. The returned total holds the upper
// triangle only.
ovRegOptimizer::Sums ovRegOptimizer::gatherSums(const std::vector<Sums>& partial, int n, bool withHessian, double* g,
                                                double h[kMaxParameters][kMaxParameters], long long* pixels)
{
    Sums total;
    for (const Sums& s : partial)
    {
        total.sum += s.sum;
        total.count += s.count;
        for (int i = 0; i < n; ++i)
        {
            total.g[i] += s.g[i];
            for (int j = i; j < n; ++j)
                total.h[i][j] += s.h[i][j];
        }
    }
    if (pixels)
        *pixels = total.count;
    if (g)
    {
        for (int i = 0; i < n; ++i)
            g[i] = total.g[i];
    }
    if (h && withHessian)
    {
        for (int i = 0; i < n; ++i)
        {
            // The lower triangle is mirrored from the upper one here, since the solver needs the
            // full symmetric matrix.
            for (int j = 0; j < n; ++j)
                h[i][j] = j >= i ? total.h[i][j] : total.h[j][i];
        }
    }
    return total;
}

// Scores the source-to-target map m over the source pixels that land inside the target and both
// masks. The derivatives come from the source gradient; for models 4 and 6 they also depend on
// m_sourcePoints, which must be the landmarks m was built from. Returns NaN when the map is not
// finite, the landmarks are degenerate or no pixel counts.
double ovRegOptimizer::meanSquare(const double m[2][3], Evaluation kind, double* g,
                                  double h[kMaxParameters][kMaxParameters], long long* pixels)
{
    const int n = m_model == 3 ? 3 : m_model;
    if (pixels)
        *pixels = 0;
    if (!allFinite(&m[0][0], 6))
        return kNaN;
    // Scaled rotation: a source pixel p = s0 + a v + b perp(v), v = s1 - s0, with (a, b) linear in
    // (x, y); moving the landmarks moves p by (1 - a, b) and (a, b) in the rotated sense.
    double sim[2][3] = {};
    if (m_model == 4 && kind != Plain)
    {
        const cv::Point2d s0 = m_sourcePoints[0];
        const cv::Point2d v = m_sourcePoints[1] - s0;
        const double len2 = v.dot(v);
        if (!(len2 > 0.0) || !std::isfinite(len2))
            return kNaN;
        // Row 0 gives a, the position along v, and row 1 gives b, the position across it, both in
        // units of the length of v. The constant terms make both 0 at s0; at s1 a is 1 and b is 0.
        sim[0][1] = v.x / len2;
        sim[0][2] = v.y / len2;
        sim[0][0] = -(sim[0][1] * s0.x + sim[0][2] * s0.y);
        sim[1][1] = -v.y / len2;
        sim[1][2] = v.x / len2;
        sim[1][0] = -(sim[1][1] * s0.x + sim[1][2] * s0.y);
    }
    // Barycentric coordinates of a source pixel with respect to the source landmarks, as linear
    // functions of (x, y): lambda_i = b[i][0] + b[i][1] x + b[i][2] y.
    double bary[3][3] = {};
    if (m_model == 6 && kind != Plain)
    {
        const cv::Point2d& p0 = m_sourcePoints[0];
        const cv::Point2d& p1 = m_sourcePoints[1];
        const cv::Point2d& p2 = m_sourcePoints[2];
        const double det = (p1.y - p2.y) * (p0.x - p2.x) + (p2.x - p1.x) * (p0.y - p2.y);
        if (det == 0.0 || !std::isfinite(det))
            return kNaN;
        // Each row is 1 at its own landmark and 0 at the other two. The constant terms follow from
        // the rows for landmarks 0 and 1 being 0 at p2.
        bary[0][1] = (p1.y - p2.y) / det;
        bary[0][2] = (p2.x - p1.x) / det;
        bary[0][0] = -(bary[0][1] * p2.x + bary[0][2] * p2.y);
        bary[1][1] = (p2.y - p0.y) / det;
        bary[1][2] = (p0.x - p2.x) / det;
        bary[1][0] = -(bary[1][1] * p2.x + bary[1][2] * p2.y);
        // The three coordinates add up to 1 at any pixel, so the last row is what the other two
        // leave over.
        bary[2][0] = 1.0 - bary[0][0] - bary[1][0];
        bary[2][1] = -bary[0][1] - bary[1][1];
        bary[2][2] = -bary[0][2] - bary[1][2];
    }

    const Level& L = m_level;
    // The chunk count is rounded up: 100 rows make 13 chunks, the last with 4 rows. The size must
    // not depend on the number of threads, or the order of the additions would change with it.
    const int rowsPerChunk = 8;
    const int chunks = (L.sourceHeight + rowsPerChunk - 1) / rowsPerChunk;
    std::vector<Sums> partial(static_cast<size_t>(chunks));
    // Positions strictly between -0.5 and the size less 0.5 have their nearest pixel inside the
    // image: with a width of 100, 99.4 belongs to pixel 99. This keeps the mask lookup within its
    // row.
    const double tw = L.targetWidth - 0.5;
    const double th = L.targetHeight - 0.5;

    // The rigid and affine models (and every model's plain mean square) go four pixels at a time.
    ovRegEvalJob job;
    job.samples = L.sourceSamples;
    job.xGradient = L.sourceXGradient;
    job.yGradient = L.sourceYGradient;
    job.sourceMask = L.sourceMask;
    job.targetMask = L.targetMask;
    job.coefficients = L.targetCoefficients;
    job.masksEverywhere = m_sourceMask.isUniform() && m_targetMask.isUniform();
    std::copy(&m[0][0], &m[0][0] + 6, &job.m[0][0]);
    // The value -1 marks the derivatives of models 2 and 4, which the four-lane sweep does not
    // offer; they take the plain loop, while their plain mean square can still use the fast one.
    job.derivatives = kind == Plain ? 0 : (m_model == 6 || m_model == 3 ? m_model : -1);
    job.hessian = kind == WithHessian;
    std::copy(&bary[0][0], &bary[0][0] + 9, &job.bary[0][0]);
    const bool vector = job.derivatives >= 0 && ovRegEvaluateAvailable();

    // Fixed chunks summed in order afterwards: the result does not depend on the thread count.
    auto evaluate = [&](const cv::Range& range) {
        if (vector)
        {
            bool done = true;
            for (int chunk = range.start; chunk < range.end && done; ++chunk)
            {
                ovRegEvalSums sums;
                // A refusal depends on the processor or the matrix size, so it holds for the whole
                // job and shows at the first chunk. That chunk then stores zero sums, and the
                // plain loop below, which adds to the same entries, starts from nothing.
                done = ovRegEvaluateRows(job, chunk * rowsPerChunk,
                                         std::min(L.sourceHeight, (chunk + 1) * rowsPerChunk), sums);
                Sums& s = partial[static_cast<size_t>(chunk)];
                s.sum = sums.sum;
                s.count = sums.count;
                for (int i = 0; i < 6; ++i)
                {
                    s.g[i] = sums.g[i];
                    for (int k = i; k < 6; ++k)
                        s.h[i][k] = sums.h[i][k];
                }
            }
            if (done)
                return;
        }
        // The counted pixels of a row first, then their spline values in one sweep (vectorised),
        // then the sums in pixel order as before.
        const size_t width = static_cast<size_t>(L.sourceWidth);
        // These buffers belong to one call of the lambda, so ranges running on different threads
        // share nothing but the read-only job and their own separate entries of partial.
        std::vector<double> xs(width);
        std::vector<double> ys(width);
        std::vector<double> values(width);
        std::vector<int> columns(width);
        for (int chunk = range.start; chunk < range.end; ++chunk)
        {
            Sums& s = partial[static_cast<size_t>(chunk)];
            const int y1 = std::min(L.sourceHeight, (chunk + 1) * rowsPerChunk);
            for (int y = chunk * rowsPerChunk; y < y1; ++y)
            {
                const double* src = L.sourceSamples->ptr<double>(y);
                const double* gxRow = L.sourceXGradient->ptr<double>(y);
                const double* gyRow = L.sourceYGradient->ptr<double>(y);
                const float* smask = L.sourceMask->ptr<float>(y);
                // The part of the map that is constant along the row is taken out of the inner
                // loop; only the terms in x are added per pixel.
                const double bx = m[0][0] + m[0][2] * y;
                const double by = m[1][0] + m[1][2] * y;
                int counted = 0;
                for (int x = 0; x < L.sourceWidth; ++x)
                {
                    const double xt = bx + m[0][1] * x;
                    const double yt = by + m[1][1] * x;
                    // The bounds must be tested before the rounded position indexes the target
                    // mask. In this negated form a NaN position is skipped too.
                    if (!(xt > -0.5 && xt < tw && yt > -0.5 && yt < th))
                        continue;
                    if (smask[x] == 0.0f)
                        continue;
                    const int rx = ovRegSpline::roundPosition(xt);
                    const int ry = ovRegSpline::roundPosition(yt);
                    if (L.targetMask->ptr<float>(ry)[rx] == 0.0f)
                        continue;
                    // Counted pixels are packed to the front, so entry j of columns, xs, ys and
                    // values refers to the same pixel, whose source column is columns[j].
                    columns[static_cast<size_t>(counted)] = x;
                    xs[static_cast<size_t>(counted)] = xt;
                    ys[static_cast<size_t>(counted)] = yt;
                    ++counted;
                }
                ovRegSpline::interpolateMany(*L.targetCoefficients, xs.data(), ys.data(), counted, values.data());
                if (m_model == 6 && kind != Plain)
                {
                    affineRowSums(s, kind == WithHessian, bary, y, columns.data(), src, values.data(), gxRow, gyRow,
                                  counted);
                    continue;
                }
                for (int j = 0; j < counted; ++j)
                {
                    const int x = columns[static_cast<size_t>(j)];
                    const double diff = src[x] - values[static_cast<size_t>(j)];
                    s.sum += diff * diff;
                    ++s.count;
                    if (kind == Plain)
                        continue;
                    const double gx = gxRow[x];
                    const double gy = gyRow[x];
                    double d[6];
                    if (m_model == 2)
                    {
                        // A shift moves every pixel by the same amount, so the weight of the
                        // single landmark is 1 everywhere.
                        d[0] = gx;
                        d[1] = gy;
                    }
                    else if (m_model == 4)
                    {
                        const double a = sim[0][0] + sim[0][1] * x + sim[0][2] * y;
                        const double b = sim[1][0] + sim[1][1] * x + sim[1][2] * y;
                        // The first landmark's two derivatives come first, then the second's. At
                        // the first landmark a and b are 0, so d is (gx, gy, 0, 0) and only that
                        // landmark matters; at the second a is 1 and d becomes (0, 0, gx, gy).
                        d[0] = gx * (1.0 - a) - gy * b;
                        d[1] = gx * b + gy * (1.0 - a);
                        d[2] = gx * a + gy * b;
                        d[3] = -gx * b + gy * a;
                    }
                    else
                    {
                        ovRegPixelDerivatives(m_model, bary, gx, gy, x, y, d);
                    }
                    ovRegAddPixel(n, d, diff, kind == WithHessian, s.g, s.h);
                }
            }
        }
    };
    // Coarse levels are too small to pay for waking the worker threads (and, on a loaded machine,
    // for waiting on the ones that are not scheduled).
    if (static_cast<long long>(L.sourceWidth) * L.sourceHeight < kParallelPixels)
        evaluate(cv::Range(0, chunks));
    else
        cv::parallel_for_(cv::Range(0, chunks), evaluate);

    // g and h are filled before the empty-overlap test, so with no counted pixel they come back as
    // zeros beside the NaN.
    const Sums total = gatherSums(partial, n, kind == WithHessian, g, h, pixels);
    if (total.count == 0)
        return kNaN;
    // The sum over source pixels, normalised to the target's area as the landmarks scale it.
    if (m_model == 6)
        return total.sum /
               (static_cast<double>(total.count) * std::fabs(determinant(m_sourcePoints) / m_targetDeterminant));
    if (m_model == 4)
    {
        const cv::Point2d v = m_sourcePoints[1] - m_sourcePoints[0];
        // Squared landmark distances stand in for the determinants here and cannot be negative, so
        // no absolute value is needed. If the source landmarks lie twice as far apart as the
        // target ones, the plain mean is divided by 4.
        return total.sum / (static_cast<double>(total.count) * (v.dot(v) / m_targetDeterminant));
    }
    return total.sum / static_cast<double>(total.count);
}

// Scores the current m_sourcePoints by rebuilding the map from them, so a trial step consists of
// moving those points and calling this. The bilinear model has its own sweep because its map runs
// from target to source. rigidOptimize does not come through here; it holds its map as a matrix
// and calls meanSquare directly.
double ovRegOptimizer::evaluateLandmarks(Evaluation kind, double* g, double h[kMaxParameters][kMaxParameters],
                                         long long* pixels)
{
    if (m_model == 8)
        return bilinearMeanSquare(kind, g, h, pixels);
    double m[2][3];
    if (!matrixFromPairs(m_model, m_sourcePoints, m_targetPoints, m))
        return kNaN;
    return meanSquare(m, kind, g, h, pixels);
}

// Walks the target's pixels and samples the source where the map puts them, the reverse of
// meanSquare, so the bounds and the rounded mask lookup apply to the source. The mean is taken
// over target pixels and needs no area factor. prepareBilinearWeights must have run for the
// current level; without valid weights, or with no counted pixel, the result is NaN.
double ovRegOptimizer::bilinearMeanSquare(Evaluation kind, double* g, double h[kMaxParameters][kMaxParameters],
                                          long long* pixels)
{
    const int n = 8;
    if (pixels)
        *pixels = 0;
    if (!m_bilinearValid || m_sourcePoints.size() < 4)
        return kNaN;
    // The map's coefficients from the current source landmarks: x' = sum_k basis_k ax[k].
    double ax[4] = {};
    double ay[4] = {};
    for (int k = 0; k < 4; ++k)
    {
        for (int i = 0; i < 4; ++i)
        {
            ax[k] += m_bilinearWeights[k][i] * m_sourcePoints[static_cast<size_t>(i)].x;
            ay[k] += m_bilinearWeights[k][i] * m_sourcePoints[static_cast<size_t>(i)].y;
        }
    }
    if (!allFinite(ax, 4) || !allFinite(ay, 4))
        return kNaN;

    const Level& L = m_level;
    const int rowsPerChunk = 8;
    const int chunks = (L.targetHeight + rowsPerChunk - 1) / rowsPerChunk;
    std::vector<Sums> partial(static_cast<size_t>(chunks));
    const double sw = L.sourceWidth - 0.5;
    const double sh = L.sourceHeight - 0.5;
    auto evaluate = [&](const cv::Range& range) {
        for (int chunk = range.start; chunk < range.end; ++chunk)
        {
            Sums& s = partial[static_cast<size_t>(chunk)];
            const int y1 = std::min(L.targetHeight, (chunk + 1) * rowsPerChunk);
            for (int y = chunk * rowsPerChunk; y < y1; ++y)
            {
                const double* tgt = L.targetSamples->ptr<double>(y);
                const float* tmask = L.targetMask->ptr<float>(y);
                for (int x = 0; x < L.targetWidth; ++x)
                {
                    if (tmask[x] == 0.0f)
                        continue;
                    // One factor is converted first, so the product is formed in double precision
                    // and cannot overflow an int on a large image.
                    const double xy = static_cast<double>(x) * y;
                    const double xs = ax[0] + ax[1] * x + ax[2] * y + ax[3] * xy;
                    const double ys = ay[0] + ay[1] * x + ay[2] * y + ay[3] * xy;
                    if (!(xs > -0.5 && xs < sw && ys > -0.5 && ys < sh))
                        continue;
                    const int rx = ovRegSpline::roundPosition(xs);
                    const int ry = ovRegSpline::roundPosition(ys);
                    if (L.sourceMask->ptr<float>(ry)[rx] == 0.0f)
                        continue;
                    double diff = 0.0;
                    double gx = 0.0;
                    double gy = 0.0;
                    // The difference is source minus target in both branches, as in meanSquare, so
                    // the step in affineOptimize has the same sign for all its models. The
                    // gradient is that of the source spline at the mapped position, not at a
                    // pixel.
                    if (kind == Plain)
                        diff = ovRegSpline::interpolateInline<double>(*L.sourceCoefficients, xs, ys) - tgt[x];
                    else
                        diff = ovRegSpline::interpolateWithGradient(*L.sourceCoefficients, xs, ys, gx, gy) - tgt[x];
                    s.sum += diff * diff;
                    ++s.count;
                    if (kind == Plain)
                        continue;
                    // Moving source landmark i moves the mapped point by its bilinear weight.
                    double d[8];
                    for (int i = 0; i < 4; ++i)
                    {
                        // This is landmark i's weight at target pixel (x, y), and it moves both
                        // coordinates equally, hence the pairs in d. The four weights add up to 1,
                        // so moving all landmarks together moves the mapped point by the same
                        // amount.
                        const double w = m_bilinearWeights[0][i] + m_bilinearWeights[1][i] * x +
                                         m_bilinearWeights[2][i] * y + m_bilinearWeights[3][i] * xy;
                        d[2 * i] = gx * w;
                        d[2 * i + 1] = gy * w;
                    }
                    ovRegAddPixel(n, d, diff, kind == WithHessian, s.g, s.h);
                }
            }
        }
    };
    if (static_cast<long long>(L.targetWidth) * L.targetHeight < kParallelPixels)
        evaluate(cv::Range(0, chunks));
    else
        cv::parallel_for_(cv::Range(0, chunks), evaluate);

    const Sums total = gatherSums(partial, n, kind == WithHessian, g, h, pixels);
    if (total.count == 0)
        return kNaN;
    return total.sum / static_cast<double>(total.count);
}

// Levenberg-Marquardt on the source landmark coordinates, two parameters per landmark, used for
// every model but the rigid one. Each round solves the damped system, moves the points and keeps
// the move only if the mean square drops; lambda shrinks after a success and grows after a
// failure. The points must already be at the level's scale. A start that cannot be scored returns
// NaN at once, with the points unmoved and no iterations.
double ovRegOptimizer::affineOptimize(int limit, int& iterations, long long& pixels)
{
    const int n = m_model;
    const int landmarks = n / 2;
    double g[kMaxParameters] = {};
    double h[kMaxParameters][kMaxParameters] = {};
    iterations = 0;
    double best = evaluateLandmarks(WithHessian, g, h, &pixels);
    if (!std::isfinite(best))
        return best;
    double lambda = kFirstLambda;
    int counter = 1;
    double displacement = 0.0;
    do
    {
        ++iterations;
        double u[kMaxParameters];
        // Infinity keeps the loop going when the solve fails, so that only the counter can end it
        // and a larger lambda gets its chance.
        displacement = std::numeric_limits<double>::infinity();
        if (solveDamped(h, g, n, lambda, u))
        {
            const std::vector<cv::Point2d> kept = m_sourcePoints;
            displacement = 0.0;
            for (int i = 0; i < landmarks; ++i)
            {
                // The step is subtracted because the difference is source minus target and its
                // derivative by a source landmark is the weighted source gradient with a plus
                // sign.
                m_sourcePoints[static_cast<size_t>(i)].x -= u[2 * i];
                m_sourcePoints[static_cast<size_t>(i)].y -= u[2 * i + 1];
                displacement += std::hypot(u[2 * i], u[2 * i + 1]);
            }
            displacement /= n / 2;
            double ga[kMaxParameters] = {};
            long long count = 0;
            // The Hessian stays the one from the level's first evaluation. Only the gradient is
            // refreshed, which spares every trial the products of the derivatives.
            const double attempt = evaluateLandmarks(WithGradient, ga, nullptr, &count);
            if (best > attempt)
            {
                best = attempt;
                pixels = count;
                std::copy(ga, ga + n, g);
                lambda /= kLambdaStep;
            }
            else
            {
                // A rejected step leaves g, h and best as they were, so the next round solves the
                // same system with stronger damping and gets a different, usually shorter, step.
                m_sourcePoints = kept;
                lambda *= kLambdaStep;
            }
        }
        else
        {
            lambda *= kLambdaStep;
        }
        // The counter starts at 1, so a level makes at least one step and at most limit - 1 when
        // the limit is 2 or more. The displacement is the mean landmark move in this level's
        // pixels, and it counts for rejected steps too.
        ++counter;
    } while (counter < limit && displacement >= m_pixelPrecision);

    // A last undamped Gauss-Newton step, kept only when it improves the match.
    double u[kMaxParameters];
    if (solveDamped(h, g, n, 0.0, u))
    {
        std::vector<cv::Point2d> attemptPoints = m_sourcePoints;
        for (int i = 0; i < landmarks; ++i)
        {
            attemptPoints[static_cast<size_t>(i)].x -= u[2 * i];
            attemptPoints[static_cast<size_t>(i)].y -= u[2 * i + 1];
        }
        // evaluateLandmarks reads m_sourcePoints, so the candidate has to be swapped in to be
        // scored and swapped back unless it is strictly better; a NaN score also restores the old
        // points. The score returned below is the loop's, whichever set is kept.
        std::swap(attemptPoints, m_sourcePoints);
        const double ms = evaluateLandmarks(Plain, nullptr, nullptr, nullptr);
        if (!(best > ms))
            std::swap(attemptPoints, m_sourcePoints);
    }
    return best;
}

// The same damped scheme for three parameters: an angle in radians and two shifts in pixels. The
// state is the source-to-target matrix r, not the landmarks, so a trial cannot distort the
// landmark figure; the source landmarks are computed from r at the end, whether or not the start
// could be scored. All three landmarks of both sets are needed.
double ovRegOptimizer::rigidOptimize(int limit, int& iterations, long long& pixels)
{
    const int n = 3;
    double g[kMaxParameters] = {};
    double h[kMaxParameters][kMaxParameters] = {};
    iterations = 0;

    // Make the source landmarks an exact rigid image of the target ones first.
    double back[2][3];
    // The given source landmarks may differ in size from the target ones. Fitting the motion from
    // target to source and sending the target landmarks through it keeps the position of landmark
    // 0 and the heading, and drops the rest.
    rigidFromPairs(m_targetPoints, m_sourcePoints, back);
    for (size_t i = 0; i < m_sourcePoints.size(); ++i)
    {
        const cv::Point2d t = m_targetPoints[i];
        m_sourcePoints[i] = cv::Point2d(back[0][0] + back[0][1] * t.x + back[0][2] * t.y,
                                        back[1][0] + back[1][1] * t.x + back[1][2] * t.y);
    }
    double r[2][3];
    rigidFromPairs(m_sourcePoints, m_targetPoints, r);
    double best = meanSquare(r, WithHessian, g, h, &pixels);

    // The derivative is taken for a small rigid motion of the source frame (rotation about the
    // source origin, then a shift), so a step composes on the source side of R: x -> R(Rot(u0)(x + ut)).
    auto step = [](const double from[2][3], const double u[3], double to[2][3]) {
        // The current angle is read back from the matrix and the rotation is rebuilt from the sum,
        // so it stays a pure rotation, where repeated matrix products would drift.
        const double angle = std::atan2(from[1][1], from[0][1]) + u[0];
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        to[0][1] = c;
        to[0][2] = -s;
        to[1][1] = s;
        to[1][2] = c;
        // The small shift happens in the source frame, so it is turned by the new angle before it
        // joins the old shift.
        to[0][0] = from[0][0] + c * u[1] - s * u[2];
        to[1][0] = from[1][0] + s * u[1] + c * u[2];
    };

    if (std::isfinite(best))
    {
        const double diagonal = std::hypot(static_cast<double>(m_level.targetWidth), m_level.targetHeight);
        double lambda = kFirstLambda;
        int counter = 1;
        double displacement = 0.0;
        do
        {
            ++iterations;
            double u[3];
            displacement = std::numeric_limits<double>::infinity();
            if (solveDamped(h, g, n, lambda, u))
            {
                double attempt[2][3];
                // The step is added here, while affineOptimize subtracts: u moves the source
                // pixels themselves, which changes the difference the opposite way from moving the
                // source landmarks.
                step(r, u, attempt);
                // The angle is turned into pixels by a lever arm of a quarter of the target's
                // diagonal, so that it can be compared with the pixel precision. On a 512 x 512
                // level the diagonal is 724, and a turn of 0.001 radians counts as 0.18 pixels.
                displacement = std::hypot(u[1], u[2]) + 0.25 * diagonal * std::fabs(u[0]);
                double ga[kMaxParameters] = {};
                long long count = 0;
                const double ms = meanSquare(attempt, WithGradient, ga, nullptr, &count);
                if (best > ms)
                {
                    std::copy(&attempt[0][0], &attempt[0][0] + 6, &r[0][0]);
                    best = ms;
                    pixels = count;
                    std::copy(ga, ga + n, g);
                    lambda /= kLambdaStep;
                }
                else
                {
                    lambda *= kLambdaStep;
                }
            }
            else
            {
                lambda *= kLambdaStep;
            }
            ++counter;
        } while (counter < limit && displacement >= m_pixelPrecision);

        double u[3];
        if (solveDamped(h, g, n, 0.0, u))
        {
            double attempt[2][3];
            step(r, u, attempt);
            // The strict comparison also drops a NaN result, so r keeps the loop's matrix unless
            // the undamped step really improves it.
            if (best > meanSquare(attempt, Plain, nullptr, nullptr, nullptr))
                std::copy(&attempt[0][0], &attempt[0][0] + 6, &r[0][0]);
        }
    }

    // Source landmarks from the target ones through the inverse of R.
    for (size_t i = 0; i < m_sourcePoints.size(); ++i)
    {
        const double dx = m_targetPoints[i].x - r[0][0];
        const double dy = m_targetPoints[i].y - r[1][0];
        // The inverse of a rotation is its transpose, so the columns of r are used where the
        // forward map uses its rows, after the shift has been taken off.
        m_sourcePoints[i] = cv::Point2d(dx * r[0][1] + dy * r[1][1], dx * r[0][2] + dy * r[1][2]);
    }
    return best;
}

// Runs the optimiser from level depth - 1 down to level 1, each starting from the landmarks the
// previous one found, and returns the last level's mean square. A model outside the list, an empty
// set or sets of different sizes skip the optimisation and give 0 with no records.
double ovRegOptimizer::registerImages()
{
    m_records.clear();
    m_sourcePoints = m_sourceSet.points();
    m_targetPoints = m_targetSet.points();
    const int depth = m_target.pyramidDepth();
    double score = 0.0;
    const bool optimised = m_model == 2 || m_model == 3 || m_model == 4 || m_model == 6 || m_model == 8;
    if (optimised && !m_sourcePoints.empty() && m_sourcePoints.size() == m_targetPoints.size())
    {
        // At level k the landmarks are at 1 / 2^k of full size. With a depth of 4 the factor is
        // 1/8 for level 3; doubling after each level gives 1/4, 1/2 and, after level 1, the full
        // size again.
        scaleLandmarks(std::pow(0.5, depth - 1));
        int power = 1 << std::min(depth, 30);
        for (int k = depth - 1; k >= 1; --k)
        {
            // The depth is the target's, so the level is checked against all four pyramids before
            // any of them is asked for it.
            if (k > m_target.levelCount() || k > m_source.levelCount() || k > m_sourceMask.levelCount() ||
                k > m_targetMask.levelCount())
                break;
            power /= 2;
            const ovRegPyramidImage::Level& t = m_target.level(k);
            const ovRegPyramidImage::Level& s = m_source.level(k);
            m_level.targetWidth = t.width;
            m_level.targetHeight = t.height;
            // m_level only points into the pyramids, so their levels must stay in place while the
            // level is being optimised.
            m_level.targetCoefficients = &t.coefficients;
            m_level.targetMask = &m_targetMask.level(k);
            m_level.sourceWidth = s.width;
            m_level.sourceHeight = s.height;
            m_level.sourceSamples = &s.samples;
            m_level.sourceXGradient = &s.xGradient;
            m_level.sourceYGradient = &s.yGradient;
            m_level.sourceMask = &m_sourceMask.level(k);
            m_level.targetSamples = &t.samples;
            m_level.sourceCoefficients = &s.coefficients;

            LevelRecord record;
            record.level = k;
            // Coarse levels are cheap and get more steps. With a depth of 4 and m_maxIterations at
            // 50, power is 8, 4 and 2, so the limits are 399, 199 and 99 for levels 3, 2 and 1.
            record.limit = power * m_maxIterations - 1;
            if (m_model == 3)
            {
                record.score = rigidOptimize(record.limit, record.iterations, record.pixels);
            }
            else
            {
                // These values belong to the scale of the target landmarks, which doubles between
                // levels: the determinant and the squared distance grow fourfold each time. They
                // have to be set before the first evaluation of the level.
                if (m_model == 6)
                    m_targetDeterminant = determinant(m_targetPoints);
                else if (m_model == 4)
                    m_targetDeterminant =
                        (m_targetPoints[1] - m_targetPoints[0]).dot(m_targetPoints[1] - m_targetPoints[0]);
                else if (m_model == 8)
                    prepareBilinearWeights();
                record.score = affineOptimize(record.limit, record.iterations, record.pixels);
            }
            score = record.score;
            traceLine("level %d (%d x %d): %d of %d iterations, mean square %f over %lld pixels", k, s.width, s.height,
                      record.iterations, record.limit, record.score, record.pixels);
            m_records.push_back(record);
            scaleLandmarks(2.0);
            // The set receives the points after the doubling, so they are already in the
            // coordinates of the next finer level.
            m_sourceSet.setPoints(m_sourcePoints);
        }
    }
    else
    {
        scaleLandmarks(1.0);
    }
    traceLine("vregistration: best meansqure %f", score);
    m_sourceSet.setPoints(m_sourcePoints);
    return score;
}

// Derives the map from the two landmark sets as they stand, from target to source: the direction
// needed to fetch a source value for each output pixel, and the opposite of the one meanSquare
// uses. The result is 2 x 4 for the bilinear model and 2 x 3 otherwise, with the shift in column
// 0.
bool ovRegOptimizer::buildMatrix()
{
    const std::vector<cv::Point2d> source = m_sourceSet.points();
    const std::vector<cv::Point2d> target = m_targetSet.points();
    // Released first, so a failure leaves an empty matrix and not the one of an earlier call.
    m_matrix.release();
    if (m_model == 8)
    {
        double b[2][4];
        if (!bilinearFromPairs(target, source, b))
            return false;
        m_matrix = cv::Mat(2, 4, CV_64F);
        for (int r = 0; r < 2; ++r)
        {
            for (int c = 0; c < 4; ++c)
                m_matrix.at<double>(r, c) = b[r][c];
        }
        return true;
    }
    double m[2][3];
    bool ok = false;
    if (m_model == 2 || m_model == 4 || m_model == 6)
    {
        ok = matrixFromPairs(m_model, target, source, m);
    }
    else if (m_model == 3 && source.size() == 3 && target.size() == 3)
    {
        rigidFromPairs(target, source, m);
        ok = allFinite(&m[0][0], 6);
    }
    if (!ok)
        return false;
    m_matrix = cv::Mat(2, 3, CV_64F);
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m_matrix.at<double>(r, c) = m[r][c];
    }
    return true;
}

// Warps the source into the target's frame at full size and scales it to 8 bits. The map is
// rebuilt on each call, so changed landmarks take effect; an empty image means that no map could
// be built.
cv::Mat ovRegOptimizer::outputImage()
{
    if (!buildMatrix())
        return cv::Mat();
    if (m_model == 8)
        return bilinearOutput();
    double m[2][3];
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] = m_matrix.at<double>(r, c);
    }
    const cv::Mat& samples = m_source.values();
    // The image has the target's size and starts at 0. Each row is written by one thread only, so
    // the loop needs no locking.
    cv::Mat values(m_target.height(), m_target.width(), CV_32F, cv::Scalar(0));
    cv::parallel_for_(cv::Range(0, values.rows), [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y)
            ovRegSpline::resampleAffineRow(samples, m, y, values.cols, values.ptr<float>(y));
    });
    return scaledToBytes(values);
}

// Stretches the values so that the largest becomes 255. The maximum of the whole image must be
// known before anything is scaled, hence two parallel passes over the same bands.
cv::Mat ovRegOptimizer::scaledToBytes(const cv::Mat& values)
{
    if (values.empty())
        return cv::Mat();
    // Bands of rows, each through the same element-wise OpenCV steps as the whole image would
    // go, so the bytes do not depend on the split; the maximum is the largest band maximum.
    const int bands = std::max(1, std::min(values.rows, 4 * std::max(1, cv::getNumThreads())));
    auto band = [&](int b) {
        // Neighbouring bands share a boundary, so each row falls in exactly one of them: 10 rows
        // in 4 bands split at 0, 2, 5, 7 and 10. As there are never more bands than rows, none is
        // empty.
        return cv::Range(values.rows * b / bands, values.rows * (b + 1) / bands);
    };
    // Each band writes its own entry, so the threads do not meet. An all-negative band gives a
    // negative maximum, and the test below then treats the image as black if no other band is
    // above 0.
    std::vector<double> maxima(static_cast<size_t>(bands), 0.0);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int b = range.start; b < range.end; ++b)
            cv::minMaxLoc(values.rowRange(band(b)), nullptr, &maxima[static_cast<size_t>(b)]);
    });
    const double maximum = *std::max_element(maxima.begin(), maxima.end());
    cv::Mat result(values.size(), CV_8U, cv::Scalar(0));
    // A black output (nothing of the source landed in the frame) stays black instead of dividing by 0.
    if (maximum > 0.0)
    {
        cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
            for (int b = range.start; b < range.end; ++b)
            {
                cv::Mat scaled;
                // With a maximum of 50 the factor is 5.1, so 10 becomes 51. The spline can dip
                // below 0, and such values are shown by their magnitude: -10 also becomes 51.
                values.rowRange(band(b)).convertTo(scaled, CV_32F, 255.0 / maximum);
                scaled = cv::abs(scaled);
                // This header shares memory with result. Its size and type match what convertTo
                // needs, so the bytes are written in place; on a mismatch OpenCV would allocate a
                // new buffer and result would stay 0.
                cv::Mat bytes = result.rowRange(band(b));
                scaled.convertTo(bytes, CV_8U);
            }
        });
    }
    return result;
}

// The bilinear counterpart of the row resampling in outputImage. It relies on buildMatrix having
// just stored a 2 x 4 matrix, which it copies to a plain array for the inner loop.
cv::Mat ovRegOptimizer::bilinearOutput()
{
    double m[2][4];
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 4; ++c)
            m[r][c] = m_matrix.at<double>(r, c);
    }
    const cv::Mat& samples = m_source.values();
    const double sw = samples.cols - 0.5;
    const double sh = samples.rows - 0.5;
    cv::Mat values(m_target.height(), m_target.width(), CV_32F, cv::Scalar(0));
    cv::parallel_for_(cv::Range(0, values.rows), [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y)
        {
            float* out = values.ptr<float>(y);
            for (int x = 0; x < values.cols; ++x)
            {
                const double xy = static_cast<double>(x) * y;
                const double xs = m[0][0] + m[0][1] * x + m[0][2] * y + m[0][3] * xy;
                const double ys = m[1][0] + m[1][1] * x + m[1][2] * y + m[1][3] * xy;
                // The same half-pixel bounds as in the sweeps. A target pixel that maps outside
                // the source keeps the 0 it was created with.
                if (xs > -0.5 && xs < sw && ys > -0.5 && ys < sh)
                    out[x] = static_cast<float>(ovRegSpline::interpolateInline<float>(samples, xs, ys));
            }
        }
    });
    return scaledToBytes(values);
}
