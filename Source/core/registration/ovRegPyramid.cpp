#include "core/registration/ovRegPyramid.h"

#include "core/registration/ovRegSpline.h"

#include <algorithm>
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
// Without a mask every level is separable: a coarse pixel is (sum of the footprint's row
// weights) times (sum of its column weights), starting from all 1.0. The values are whole
// numbers, exact in single precision below 2^24, where the footprint sums of the 2-D rule give
// exactly these products whatever their order.
std::vector<float> reduceProfile(const std::vector<float>& finer)
{
    const int n = static_cast<int>(finer.size()) / 2;
    std::vector<float> coarse(static_cast<size_t>(n), 0.0f);
    for (int c = 0; c < n; ++c)
    {
        for (int i = 2 * c - 1; i <= 2 * c + 1; ++i)
        {
            if (i >= 0 && i < 2 * n)
                coarse[static_cast<size_t>(c)] += finer[static_cast<size_t>(i)];
        }
    }
    return coarse;
}

cv::Mat fromProfiles(const std::vector<float>& rows, const std::vector<float>& columns)
{
    cv::Mat m(static_cast<int>(rows.size()), static_cast<int>(columns.size()), CV_32F);
    for (int y = 0; y < m.rows; ++y)
    {
        float* out = m.ptr<float>(y);
        const float r = rows[static_cast<size_t>(y)];
        for (int x = 0; x < m.cols; ++x)
            out[x] = r * columns[static_cast<size_t>(x)];
    }
    return m;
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
    std::vector<float> rows(static_cast<size_t>(m_size.height), 1.0f);
    std::vector<float> columns(static_cast<size_t>(m_size.width), 1.0f);
    cv::Mat current = m_uniform ? cv::Mat() : m_values;
    for (int k = 1; k < m_depth; ++k)
    {
        if (current.empty())
        {
            rows = reduceProfile(rows);
            columns = reduceProfile(columns);
            const float top = (rows.empty() ? 0.0f : *std::max_element(rows.begin(), rows.end())) *
                              (columns.empty() ? 0.0f : *std::max_element(columns.begin(), columns.end()));
            if (top < 16777216.0f)
            {
                m_levels.push_back(fromProfiles(rows, columns));
                continue;
            }
            // Beyond exact whole numbers: from here on the 2-D rule, level by level.
            current = m_levels.empty() ? values() : m_levels.back();
        }
        current = reduce(current);
        m_levels.push_back(current);
    }
}
