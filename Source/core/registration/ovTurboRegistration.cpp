/*
 * Registers a source image onto a target by checking the inputs, building a pyramid and mask model
 * for each side, and handing them with both landmark sets to an optimizer. Images, mask and model
 * are set first; run() then fills a fresh run record and moves the status through validation,
 * building, optimising and matrix extraction. Each stage that fails sets a status and ends the run
 * with an empty image. score() and matrix() read the stored record but consult the status first,
 * so a record kept from a failed run is not reported as a result.
 */
#include "core/registration/ovTurboRegistration.h"

#include "core/registration/ovRegLandmarks.h"
#include "core/registration/ovRegOptimizer.h"
#include "core/registration/ovRegPyramid.h"

#include <cmath>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

namespace {
// Below this many target pixels both pyramids are built on the calling thread: starting a
// thread would cost more than the overlap saves.
const long long kConcurrentPyramidPixels = 384 * 384;
} // namespace

const char* ovRegStatusText(ovRegStatus status)
{
    // The switch has no default label, so a compiler with enum warnings can point out a newly
    // added status that has no text here.
    switch (status)
    {
    case ovRegStatus::Ok:
        return "registration succeeded";
    case ovRegStatus::NotRun:
        return "registration has not run";
    case ovRegStatus::InvalidInput:
        return "registration needs two single-channel grey images";
    case ovRegStatus::MaskMismatch:
        return "registration mask must be an 8-bit image of the size of both images";
    case ovRegStatus::FlatImage:
        return "registration image has no contrast";
    case ovRegStatus::TooSmall:
        return "registration region too small (below 24 pixels)";
    case ovRegStatus::UnsupportedModel:
        return "registration model not supported";
    case ovRegStatus::NoOverlap:
        return "registration images do not overlap";
    case ovRegStatus::SizeMismatch:
        return "registration images differ in size";
    }
    return "";
}

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete pyramid, landmark and optimizer types, which the header only forward-declares.
ovRegRun::ovRegRun() = default;
ovRegRun::~ovRegRun() = default;

ovTurboRegistration::ovTurboRegistration() = default;

ovTurboRegistration::ovTurboRegistration(int model) : m_model(model) {}

ovTurboRegistration::~ovTurboRegistration() = default;

// Assigning a cv::Mat shares its pixels instead of copying them, so changes the caller makes to
// the pixels before run() are seen by it. Status and results of an earlier run stay as they were
// until the next run().
void ovTurboRegistration::setSourceImage(cv::Mat image)
{
    m_source = image;
}

void ovTurboRegistration::setTargetImage(cv::Mat image)
{
    m_target = image;
}

void ovTurboRegistration::setMask(cv::Mat mask)
{
    m_mask = mask;
}

// Any number is accepted here; validate() rejects an unsupported one when run() is called.
void ovTurboRegistration::setTransformation(int model)
{
    m_model = model;
}

// Infinity on failure makes a test of the form "score below a maximum" reject the run without a
// separate status check.
double ovTurboRegistration::score() const
{
    if (m_status != ovRegStatus::Ok || !m_run)
        return std::numeric_limits<double>::infinity();
    return m_run->score;
}

// The clone gives the caller its own data, so writing to the returned matrix cannot alter the
// optimizer's.
cv::Mat ovTurboRegistration::matrix() const
{
    if (m_status != ovRegStatus::Ok || !m_run || !m_run->optimizer)
        return cv::Mat();
    return m_run->optimizer->matrix().clone();
}

// Counts the full-size level plus one for each halving that starts with all four sides at 24 or
// more. For two 100 x 100 images the sides go 100, 50, 25, 12, which gives depth 4; a side of 23
// gives depth 1, which validate() refuses.
int ovTurboRegistration::pyramidDepthFor(const cv::Size& source, const cv::Size& target)
{
    int depth = 1;
    int sw = source.width;
    int sh = source.height;
    int tw = target.width;
    int th = target.height;
    while (sw > 23 && sh > 23 && tw >= 24 && th >= 24)
    {
        ++depth;
        sw /= 2;
        sh /= 2;
        tw /= 2;
        th /= 2;
    }
    return depth;
}

namespace {
bool isSupportedImage(const cv::Mat& m)
{
    const int type = m.type();
    return !m.empty() && m.dims == 2 && (type == CV_8UC1 || type == CV_16UC1 || type == CV_32FC1);
}

bool isFlat(const cv::Mat& m)
{
    double lo = 0.0;
    double hi = 0.0;
    cv::minMaxLoc(m, &lo, &hi);
    // Written as a negated comparison so that equal extremes, and any that do not compare, count
    // as flat.
    return !(hi > lo);
}
} // namespace

// The checks run from cheap to costly and build on each other: the type test comes first because
// the later ones assume a non-empty, two-dimensional, single-channel image.
ovRegStatus ovTurboRegistration::validate() const
{
    if (!isSupportedImage(m_source) || !isSupportedImage(m_target))
        return ovRegStatus::InvalidInput;
    if (m_model != 2 && m_model != 3 && m_model != 4 && m_model != 6 && m_model != 8)
        return ovRegStatus::UnsupportedModel;
    // A mask has to match both images, so using one forces source and target to the same size;
    // without a mask their sizes may differ.
    if (!m_mask.empty() &&
        (m_mask.type() != CV_8UC1 || m_mask.size() != m_source.size() || m_mask.size() != m_target.size()))
        return ovRegStatus::MaskMismatch;
    // One NaN or infinity in a float image is enough to refuse it, before the contrast test
    // compares pixel values.
    if ((m_source.type() == CV_32FC1 && !cv::checkRange(m_source)) ||
        (m_target.type() == CV_32FC1 && !cv::checkRange(m_target)))
        return ovRegStatus::InvalidInput;
    if (isFlat(m_source) || isFlat(m_target))
        return ovRegStatus::FlatImage;
    if (pyramidDepthFor(m_source.size(), m_target.size()) < 2)
        return ovRegStatus::TooSmall;
    return ovRegStatus::Ok;
}

cv::Mat ovTurboRegistration::run()
{
    // The old record goes first, so a run that stops early cannot leave the previous score or
    // matrix behind.
    m_run.reset();
    m_depth = 0;
    m_status = validate();
    if (m_status != ovRegStatus::Ok)
        return cv::Mat();

    auto run = std::make_unique<ovRegRun>();
    run->model = m_model;
    run->sourceLandmarks = std::make_unique<ovRegLandmarks>(m_source.cols, m_source.rows, m_model, m_goldenAffine);
    run->targetLandmarks = std::make_unique<ovRegLandmarks>(m_target.cols, m_target.rows, m_model, m_goldenAffine);
    m_depth = pyramidDepthFor(m_source.size(), m_target.size());

    // The two sides' models do not depend on each other: a large target's is built on a thread
    // of its own while this one builds the source's, so that each side's steps that run on one
    // thread (the pixel conversion, small levels, the joins of the parallel ones) overlap with
    // the other side's work.
    const int model = m_model;
    const int depth = m_depth;
    const cv::Mat& maskImage = m_mask;
    // Both sides go through this one function with the same depth, so their pyramids are set up
    // for equal numbers of levels. The results land in the caller's unique_ptr slots, which differ
    // for each side, so two concurrent calls do not write to the same object.
    auto build = [model, depth, &maskImage](const cv::Mat& pixels, bool isTarget,
                                            std::unique_ptr<ovRegPyramidImage>& image,
                                            std::unique_ptr<ovRegPyramidMask>& mask) {
        try
        {
            image = std::make_unique<ovRegPyramidImage>(pixels, isTarget);
            image->setPyramidDepth(depth);
            image->setTransformation(model);
            image->init();
            mask = std::make_unique<ovRegPyramidMask>(maskImage, pixels.size());
            mask->setPyramidDepth(depth);
            mask->init();
            return true;
        }
        catch (const cv::Exception&)
        {
            // Exceptions become a return value because one that left the thread function would end
            // the program through std::terminate.
            return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    };
    bool targetBuilt = false;
    bool sourceBuilt = false;
    bool concurrent = false;
    // Only the target's size decides. The cast comes before the multiplication so that the product
    // is formed in 64 bits; 512 x 288 gives 147456, exactly the threshold, and still uses a
    // thread.
    if (static_cast<long long>(m_target.cols) * m_target.rows >= kConcurrentPyramidPixels)
    {
        std::thread targetThread;
        try
        {
            targetThread =
                std::thread([&] { targetBuilt = build(m_target, true, run->targetImage, run->targetMask); });
            // Reached only when the thread has started; otherwise the flag stays false and the
            // sequential branch builds both sides.
            concurrent = true;
        }
        catch (const std::system_error&)
        {
            // No thread to be had: both sides are built here, one after the other.
        }
        if (concurrent)
        {
            sourceBuilt = build(m_source, false, run->sourceImage, run->sourceMask);
            // The join must come before targetBuilt and the target models are read, and before the
            // locals captured by reference go out of scope.
            targetThread.join();
        }
    }
    if (!concurrent)
    {
        sourceBuilt = build(m_source, false, run->sourceImage, run->sourceMask);
        targetBuilt = build(m_target, true, run->targetImage, run->targetMask);
    }
    if (!sourceBuilt || !targetBuilt)
    {
        m_status = ovRegStatus::InvalidInput;
        return cv::Mat();
    }

    run->optimizer =
        std::make_unique<ovRegOptimizer>(*run->sourceImage, *run->sourceMask, *run->sourceLandmarks, *run->targetImage,
                                         *run->targetMask, *run->targetLandmarks, m_model);
    run->score = run->optimizer->registerImages();
    // Stored before the outcome is judged, so lastRun() can still show the models of a run that
    // fails below. Moving the unique_ptr leaves the models at their addresses, which keeps
    // references to them valid.
    m_run = std::move(run);

    // A run that optimised no level, or whose last level never overlapped, found nothing: its
    // score of 0 or NaN must not pass for a perfect match.
    if (m_run->optimizer->optimisedLevels() == 0)
    {
        m_status = ovRegStatus::TooSmall;
        return cv::Mat();
    }
    if (!std::isfinite(m_run->score))
    {
        m_status = ovRegStatus::NoOverlap;
        return cv::Mat();
    }
    if (!m_run->optimizer->buildMatrix())
    {
        m_status = ovRegStatus::NoOverlap;
        return cv::Mat();
    }
    // Tested after the matrix is built, so switching the output off skips only the resampling.
    if (!m_outputWanted)
        return cv::Mat();
    return m_run->optimizer->outputImage();
}
