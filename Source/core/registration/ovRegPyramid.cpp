#include "core/registration/ovRegPyramid.h"

#include "core/registration/ovRegSpline.h"

#include <cmath>

ovRegPyramidImage::ovRegPyramidImage(const cv::Mat& image, bool isTarget) : m_isTarget(isTarget)
{
    const int type = image.type();
    if (image.empty() || (type != CV_8UC1 && type != CV_16UC1 && type != CV_32FC1))
        return;
    m_width = image.cols;
    m_height = image.rows;
    image.convertTo(m_values, CV_32F);
}

const cv::Mat& ovRegPyramidImage::doubleValues() const
{
    if (m_doubleValues.empty() && isValid())
        m_values.convertTo(m_doubleValues, CV_64F);
    return m_doubleValues;
}

const cv::Mat& ovRegPyramidImage::xGradient() const
{
    // Only an optimisation of the full-size level reads these; the fast mode never does, so
    // they are computed on first use.
    if (m_xGradient.empty() && !m_isTarget && isValid())
        ovRegSpline::sampleGradient2D(doubleValues(), m_xGradient, true);
    return m_xGradient;
}

const cv::Mat& ovRegPyramidImage::yGradient() const
{
    if (m_yGradient.empty() && !m_isTarget && isValid())
        ovRegSpline::sampleGradient2D(doubleValues(), m_yGradient, false);
    return m_yGradient;
}

const cv::Mat& ovRegPyramidImage::coefficients() const
{
    // The pyramid is built from the dual directly; the full-size coefficients themselves are
    // only read by an optimisation of the full-size level, so they are computed on first use.
    if (m_coefficients.empty() && isValid())
        ovRegSpline::samplesToCoefficients2D(doubleValues(), m_coefficients, 3);
    return m_coefficients;
}

void ovRegPyramidImage::init()
{
    m_levels.clear();
    if (!isValid() || m_depth <= 1)
        return;
    // Least-squares reduction of the cubic spline of the image: its dual (cubic coefficients
    // through the septic FIR) is reduced level by level; each level's cubic coefficients are the
    // reduced dual through the septic prefilter. The first reduction, the only one on the
    // full-size image, runs as one separable kernel at the even positions.
    cv::Mat dual;
    ovRegSpline::dualReduceFast2D(m_values, dual);
    for (int k = 1; k < m_depth; ++k)
    {
        if (k > 1)
        {
            cv::Mat reduced;
            ovRegSpline::reduce2D(dual, reduced);
            dual = reduced;
        }
        Level level;
        level.width = dual.cols;
        level.height = dual.rows;
        cv::Mat coefficients;
        ovRegSpline::samplesToCoefficients2D(dual, coefficients, 7);
        // The side that is interpolated keeps coefficients, the side that is walked keeps samples:
        // the bilinear map cannot be inverted in closed form, so that model walks the target and
        // interpolates the source (with the gradient taken from the source's spline there).
        const bool interpolated = m_isTarget != (m_model == 8);
        if (interpolated)
        {
            level.coefficients = coefficients;
        }
        else
        {
            if (!m_isTarget)
                ovRegSpline::sourceLevel2D(coefficients, level.samples, level.xGradient, level.yGradient);
            else
                ovRegSpline::coefficientsToSamples2D(coefficients, level.samples, 3);
        }
        m_levels.push_back(level);
    }
}

ovRegPyramidMask::ovRegPyramidMask(const cv::Mat& mask, const cv::Size& size)
{
    if (size.width <= 0 || size.height <= 0)
        return;
    if (mask.empty())
    {
        m_uniform = true;
        m_size = size;
        return;
    }
    if (mask.type() != CV_8UC1 || mask.size() != size)
        return;
    mask.convertTo(m_values, CV_32F);
    m_size = size;
}

const cv::Mat& ovRegPyramidMask::values() const
{
    if (m_uniform && m_values.empty())
        m_values = cv::Mat(m_size, CV_32F, cv::Scalar(1.0));
    return m_values;
}

namespace {
// The first reduction of an all-1.0 mask: each coarse pixel sums the footprint pixels that exist,
// so it is the number of readable columns times the number of readable rows of its footprint.
cv::Mat reduceUniform(const cv::Size& finer)
{
    const int w = finer.width / 2;
    const int h = finer.height / 2;
    auto readable = [](int c, int limit) {
        int n = 0;
        for (int i = 2 * c - 1; i <= 2 * c + 1; ++i)
            n += (i >= 0 && i < limit) ? 1 : 0;
        return static_cast<float>(n);
    };
    cv::Mat coarse(h, w, CV_32F);
    std::vector<float> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[static_cast<size_t>(x)] = readable(x, 2 * w);
    for (int y = 0; y < h; ++y)
    {
        const float rows = readable(y, 2 * h);
        float* out = coarse.ptr<float>(y);
        for (int x = 0; x < w; ++x)
            out[x] = rows * columns[static_cast<size_t>(x)];
    }
    return coarse;
}
} // namespace

cv::Mat ovRegPyramidMask::reduce(const cv::Mat& finer)
{
    const int w = finer.cols / 2;
    const int h = finer.rows / 2;
    cv::Mat coarse(h, w, CV_32F, cv::Scalar(0.0));
    // A trailing odd column or row of the finer mask is never read.
    const int maxI = 2 * w;
    const int maxJ = 2 * h;
    for (int y = 0; y < h; ++y)
    {
        float* out = coarse.ptr<float>(y);
        for (int j = 2 * y - 1; j <= 2 * y + 1; ++j)
        {
            if (j < 0 || j >= maxJ)
                continue;
            const float* in = finer.ptr<float>(j);
            for (int x = 0; x < w; ++x)
            {
                float sum = 0.0f;
                for (int i = 2 * x - 1; i <= 2 * x + 1; ++i)
                {
                    if (i >= 0 && i < maxI)
                        sum += std::fabs(in[i]);
                }
                out[x] += sum;
            }
        }
    }
    return coarse;
}

void ovRegPyramidMask::init()
{
    m_levels.clear();
    if (!isValid())
        return;
    cv::Mat current = m_uniform ? cv::Mat() : m_values;
    for (int k = 1; k < m_depth; ++k)
    {
        current = current.empty() ? reduceUniform(m_size) : reduce(current);
        m_levels.push_back(current);
    }
}
