#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Image model of one side of a registration: the image as cubic B-spline coefficients and its
// least-squares pyramid. The target keeps spline coefficients per level (it is interpolated at
// arbitrary positions); the source keeps samples and gradients per level (it is read on its grid).
class ovRegPyramidImage
{
public:
    struct Level
    {
        int width = 0;
        int height = 0;
        cv::Mat coefficients; // target levels (source levels of the bilinear model): cubic coefficients (CV_64F)
        cv::Mat samples;      // source levels (target levels of the bilinear model): image samples (CV_64F)
        cv::Mat xGradient;    // source levels, except for the bilinear model
        cv::Mat yGradient;    // source levels, except for the bilinear model
    };

    // Copies the pixel values of a single-channel 8-bit, 16-bit unsigned or 32-bit float image;
    // any other type copies nothing and leaves the model invalid.
    ovRegPyramidImage(const cv::Mat& image, bool isTarget);

    bool isValid() const { return !m_values.empty(); }
    bool isTarget() const { return m_isTarget; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setPyramidDepth(int depth) { m_depth = depth; }
    int pyramidDepth() const { return m_depth; }
    void setTransformation(int model) { m_model = model; }
    int transformation() const { return m_model; }

    // Builds the pyramid (the full-size coefficients and gradients follow on first use).
    void init();

    // The pixel values as 32-bit floats.
    const cv::Mat& values() const { return m_values; }
    // Full-size cubic coefficients.
    const cv::Mat& coefficients() const;
    // Full-size gradients of the source (empty for the target).
    const cv::Mat& xGradient() const;
    const cv::Mat& yGradient() const;

    // Level k of the pyramid, 1 <= k < depth (level 0 is the full size above).
    const Level& level(int k) const { return m_levels[static_cast<size_t>(k - 1)]; }
    int levelCount() const { return static_cast<int>(m_levels.size()); }

private:
    // The values in double precision, for the full-size spline (made on first use).
    const cv::Mat& doubleValues() const;

    cv::Mat m_values;
    mutable cv::Mat m_doubleValues;
    mutable cv::Mat m_coefficients;
    mutable cv::Mat m_xGradient;
    mutable cv::Mat m_yGradient;
    std::vector<Level> m_levels;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 1;
    int m_model = 6;
    bool m_isTarget;
};

// Mask model: which pixels of one side take part, with a pyramid in which a coarse pixel is inside
// when any pixel of its 3 x 3 footprint on the finer level is.
class ovRegPyramidMask
{
public:
    // From an 8-bit single-channel mask of the given size, or all 1.0 when the mask is empty.
    // A mask of another type or size leaves the model invalid.
    ovRegPyramidMask(const cv::Mat& mask, const cv::Size& size);

    bool isValid() const { return m_size.width > 0; }
    // Made without a mask: every level is non-zero everywhere.
    bool isUniform() const { return m_uniform; }
    int width() const { return m_size.width; }
    int height() const { return m_size.height; }

    void setPyramidDepth(int depth) { m_depth = depth; }
    int pyramidDepth() const { return m_depth; }

    void init();

    // The pixel values as 32-bit floats.
    const cv::Mat& values() const; // CV_32F, inside where not 0
    const cv::Mat& level(int k) const { return k == 0 ? values() : m_levels[static_cast<size_t>(k - 1)]; }
    int levelCount() const { return static_cast<int>(m_levels.size()); }

    // The next coarser mask of a finer one (exposed for its own sake: the rule is easy to get wrong).
    static cv::Mat reduce(const cv::Mat& finer);

private:
    // Without a mask the full-size level is all 1.0 and is only made when someone reads it; the
    // optimiser never does (the full-size level is not optimised).
    mutable cv::Mat m_values;
    std::vector<cv::Mat> m_levels;
    cv::Size m_size;
    bool m_uniform = false;
    int m_depth = 1;
};
