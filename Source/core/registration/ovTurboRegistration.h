#pragma once

#include <opencv2/core.hpp>

#include <memory>

class ovRegPyramidImage;
class ovRegPyramidMask;
class ovRegLandmarks;
class ovRegOptimizer;

// Outcome of a registration run. Anything but Ok means no transformation was found: the score
// is +infinity (above any accepted maximum), the matrix and the output image are empty.
enum class ovRegStatus
{
    Ok,
    NotRun,
    InvalidInput,     // an image is empty or not single-channel 8-bit, 16-bit unsigned or float
    MaskMismatch,     // the mask is not 8-bit single-channel of the size of both images
    FlatImage,        // source or target holds one grey value only: nothing to match
    TooSmall,         // smaller than 24 pixels in a direction: no pyramid level to optimise
    UnsupportedModel, // a model number other than 2, 3, 4, 6 and 8
    NoOverlap,        // the images never overlapped inside the masks
    SizeMismatch      // the two images (or the region and the image) do not fit each other
};

// A short English text of the status for logs and test messages (empty for a value outside the enum).
const char* ovRegStatusText(ovRegStatus status);

// The run record: the models of one run, its optimiser and its score.
struct ovRegRun
{
    ovRegRun();
    ~ovRegRun();
    std::unique_ptr<ovRegPyramidImage> sourceImage;
    std::unique_ptr<ovRegPyramidMask> sourceMask;
    std::unique_ptr<ovRegLandmarks> sourceLandmarks;
    std::unique_ptr<ovRegPyramidImage> targetImage;
    std::unique_ptr<ovRegPyramidMask> targetMask;
    std::unique_ptr<ovRegLandmarks> targetLandmarks;
    std::unique_ptr<ovRegOptimizer> optimizer;
    int model = 6;
    double score = 0.0;
};

// Intensity-based registration of a moving (source) image onto a reference (target) image:
// cubic B-spline models, a least-squares pyramid, landmarks that stand for the transformation and a
// Marquardt-Levenberg optimisation coarse to fine. Set the images (and mask, model), run, then read
// the status, score and matrix. The input matrices are only read, never written. One object runs
// on one thread at a time; separate objects may run on several threads at once.
class ovTurboRegistration
{
public:
    ovTurboRegistration();
    explicit ovTurboRegistration(int model);
    ~ovTurboRegistration();
    ovTurboRegistration(const ovTurboRegistration&) = delete;
    ovTurboRegistration& operator=(const ovTurboRegistration&) = delete;

    void setSourceImage(cv::Mat image);
    void setTargetImage(cv::Mat image);
    // Applied to both images; 8-bit single-channel of their size. An empty mask takes every pixel.
    void setMask(cv::Mat mask);
    // 2 translation, 3 rigid body, 4 scaled rotation, 6 affine, 8 bilinear.
    void setTransformation(int model);
    int transformation() const { return m_model; }
    // Golden-section placement of the affine landmarks instead of the corners.
    void setGoldenAffineLandmarks(bool golden) { m_goldenAffine = golden; }

    // Whether run() resamples the source into the target's frame (on by default). A caller that
    // only reads the score and the matrix switches it off: the full-size resampling then costs
    // nothing, and status, score and matrix are the same as with it.
    void setOutputWanted(bool wanted) { m_outputWanted = wanted; }
    bool outputWanted() const { return m_outputWanted; }

    // Registers and returns the source resampled into the target's frame (8-bit, the target's size,
    // scaled by its maximum); empty when the run failed (see status()) or the output is switched off.
    cv::Mat run();

    ovRegStatus status() const { return m_status; }
    bool isValid() const { return m_status == ovRegStatus::Ok; }
    // Final mean squared difference of the last run (in the input's grey units); +infinity after a failure.
    double score() const;
    // Two rows {t0, a1, a2}, {t1, b1, b2} (CV_64F) mapping a target position (x, y) to the source
    // position (t0 + a1 x + a2 y, t1 + b1 x + b2 y); empty when no run produced one. The bilinear
    // model gives two rows of four, {t0, a1, a2, a3}, {t1, b1, b2, b3}: x' = t0 + a1 x + a2 y + a3 x y.
    cv::Mat matrix() const;
    // Number of pyramid levels of the last run (1 = full size only).
    int pyramidDepth() const { return m_depth; }

    // The pyramid depth for these sizes: grows while the source is larger than 23 and the target at
    // least 24 pixels in both directions, halving all sizes each time.
    static int pyramidDepthFor(const cv::Size& source, const cv::Size& target);

    // The models of the last run (null before the first run); for diagnostics and tests.
    const ovRegRun* lastRun() const { return m_run.get(); }

private:
    ovRegStatus validate() const;

    cv::Mat m_source;
    cv::Mat m_target;
    cv::Mat m_mask;
    int m_model = 6;
    bool m_goldenAffine = false;
    bool m_outputWanted = true;
    int m_depth = 0;
    ovRegStatus m_status = ovRegStatus::NotRun;
    std::unique_ptr<ovRegRun> m_run;
};
