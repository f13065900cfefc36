#include "core/registration/ovAlignment.h"

#include "core/registration/ovRegistrationFrames.h"
#include "core/registration/ovRigidPreAlignment.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>

namespace {
class Clock
{
public:
    // Whole milliseconds since the clock was made, cut down as a millisecond timer counts.
    long long milliseconds() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Sobel gradient magnitude as the edge image of edge-based alignment.
cv::Mat edgeImage(const cv::Mat& m)
{
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(m, gx, CV_16S, 1, 0, 3, 1, 0);
    cv::Sobel(m, gy, CV_16S, 0, 1, 3, 1, 0);
    cv::Mat ax;
    cv::Mat ay;
    cv::convertScaleAbs(gx, ax);
    cv::convertScaleAbs(gy, ay);
    cv::Mat edges;
    cv::addWeighted(ax, 0.5, ay, 0.5, 0, edges);
    return edges;
}

// The images one registration works on: the crop of the region, trimmed to a multiple of the
// reduction so that every reduced pixel covers whole pixels, reduced, and turned into edges when
// asked.
struct Working
{
    cv::Mat image;
    cv::Mat templ;
    cv::Mat mask;
    int factor = 1;
};

constexpr int kEngineMinimum = 24;

// The reduction actually used: the requested one, lowered while the reduced crop would be too
// small for the engine to optimise anything.
int usableFactor(int requested, const cv::Rect& crop)
{
    int f = requested;
    while (f > 1 && (crop.width / f < kEngineMinimum || crop.height / f < kEngineMinimum))
        f /= 2;
    return f;
}

Working prepare(const cv::Mat& image, const cv::Mat& templ, const cv::Mat& mask, const cv::Rect& crop, int factor,
                bool edges)
{
    Working w;
    w.factor = factor;
    const cv::Rect trimmed(crop.x, crop.y, std::max(factor, crop.width / factor * factor),
                           std::max(factor, crop.height / factor * factor));
    const cv::Rect inside = trimmed & cv::Rect(0, 0, image.cols, image.rows);
    if (factor > 1)
    {
        // Reduced straight from the crops: the reduction writes buffers of its own, so copying
        // the full-size crops first would only touch megabytes for nothing, on every board.
        const cv::Size reduced(inside.width / factor, inside.height / factor);
        cv::resize(image(inside), w.image, reduced, 0, 0, cv::INTER_LINEAR);
        cv::resize(templ(inside), w.templ, reduced, 0, 0, cv::INTER_LINEAR);
        if (!mask.empty())
            cv::resize(mask(inside), w.mask, reduced, 0, 0, cv::INTER_NEAREST);
    }
    else
    {
        // The engine gets crops of its own, never views into the caller's images.
        w.image = image(inside).clone();
        w.templ = templ(inside).clone();
        if (!mask.empty())
            w.mask = mask(inside).clone();
    }
    if (!w.mask.empty())
    {
        // The coarse masks grow by a pixel per level; keep the black margin of a pre-aligned
        // image out of them.
        const int margin = (1 << (ovTurboRegistration::pyramidDepthFor(w.image.size(), w.templ.size()) - 1)) + 1;
        cv::erode(w.mask, w.mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * margin + 1, 2 * margin + 1)));
    }
    if (edges)
    {
        w.image = edgeImage(w.image);
        w.templ = edgeImage(w.templ);
    }
    return w;
}

struct Registration
{
    ovAlignmentAttempt attempt;
    cv::Mat output;
    cv::Mat engine; // engine rows, target to source
};

// Only the hybrid retries look at the resampled output (the nearly-black test); the first
// registration reads score and matrix alone, so it skips the full-size resampling.
Registration registerOnce(ovTurboRegistration& engine, int number, int model, bool templateOntoImage, const Working& w,
                          ovAlignmentResult& result, const Clock& clock, bool wantOutput = true)
{
    engine.setOutputWanted(wantOutput);
    engine.setTransformation(model);
    engine.setSourceImage(templateOntoImage ? w.templ : w.image);
    engine.setTargetImage(templateOntoImage ? w.image : w.templ);
    engine.setMask(w.mask);
    Registration r;
    r.output = engine.run();
    r.engine = engine.matrix();
    r.attempt.number = number;
    r.attempt.model = model;
    r.attempt.templateOntoImage = templateOntoImage;
    r.attempt.status = engine.status();
    r.attempt.score = engine.score();
    r.attempt.milliseconds = clock.milliseconds();
    result.attempts.push_back(r.attempt);
    return r;
}

bool accepted(const Registration& r, double maxScore)
{
    return r.attempt.status == ovRegStatus::Ok && r.attempt.score <= maxScore;
}

bool nearlyBlack(const cv::Mat& output)
{
    return output.empty() || cv::mean(output)[0] < 10.0;
}

ovAlignmentStatus align(const cv::Mat& image8, const cv::Mat& template8, const ovAlignmentParams& params,
                        ovAlignmentResult& result, const cv::Mat& pixels)
{
    const Clock clock;
    if (image8.empty() || template8.empty())
        return ovAlignmentStatus::InvalidInput;
    if (params.rejectDarkOrWhite)
    {
        // Nothing on an image this dark or this bright to align on.
        result.imageMean = cv::mean(image8)[0];
        if (result.imageMean > 250.0 || result.imageMean < 5.0)
            return ovAlignmentStatus::DarkOrWhite;
    }
    if (image8.type() != CV_8UC1 || template8.type() != CV_8UC1 || params.speedFactor < 1)
        return ovAlignmentStatus::InvalidInput;
    if (image8.size() != template8.size())
        return ovAlignmentStatus::SizeMismatch;

    const int algorithm = params.algorithm;
    const double maxScore = params.maxScore;
    // Only read, unless the pre-alignment turns it into a buffer of its own below.
    cv::Mat image = image8;
    const cv::Mat& templ = template8;
    cv::Mat mask;
    cv::Mat pre; // template (pre-aligned) to image coordinates; empty without pre-alignment
    if (algorithm == 1 && params.largeAngle)
    {
        cv::Mat smallImage;
        cv::Mat smallTempl;
        const cv::Size quarter(image8.cols / 4, image8.rows / 4);
        if (quarter.width > 0 && quarter.height > 0)
        {
            cv::resize(image8, smallImage, quarter, 0, 0, cv::INTER_LINEAR);
            cv::resize(template8, smallTempl, quarter, 0, 0, cv::INTER_LINEAR);
        }
        const cv::Mat b = fftRegistration(smallImage, smallTempl);
        if (b.empty())
            return ovAlignmentStatus::PreAlignmentFailed;
        pre = ovScaleTransform(b, 4.0);
        result.preAlignment = pre.clone();
        // A fresh buffer: `image` still shares the caller's pixels, which are only read.
        cv::Mat turned;
        cv::warpAffine(image8, turned, pre, image8.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                       0);
        image = turned;
        cv::warpAffine(cv::Mat(image8.size(), CV_8U, cv::Scalar(255)), mask, pre, image8.size(),
                       cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    }
    result.pastPreAlignment = true;

    const bool validRegion = params.region.width > 0 && params.region.height > 0;
    cv::Rect crop;
    const bool cropUsable = ovClipAlignmentRegion(params.region, image8.size(), crop);
    result.crop = crop;
    if (!cropUsable)
        return ovAlignmentStatus::RegionTooSmall;

    ovTurboRegistration engine(algorithm == 1 ? 3 : 6);
    Working w = prepare(image, templ, mask, crop, usableFactor(params.speedFactor, crop), params.useEdge);
    result.factor = w.factor;
    const Registration first = registerOnce(engine, 1, algorithm == 1 ? 3 : 6, false, w, result, clock, false);

    // The engine maps target to source positions of the reduced crops; runs of the template onto
    // the image therefore map from image to template.
    auto toFull = [&crop](const Registration& r, const Working& used) {
        return ovCropTransformToFull(ovEngineMatrixToTransform(r.engine), used.factor, cv::Point2d(crop.x, crop.y));
    };
    auto accept = [&result](const Registration& r, const cv::Mat& registered, bool imageToTemplate) {
        result.acceptedAttempt = r.attempt.number;
        result.registered = registered;
        result.imageToTemplate = imageToTemplate;
    };

    cv::Mat stored;
    // A retry whose score was accepted: refused when it leaves the picture nearly black,
    // otherwise its map is the one stored.
    auto takeRetry = [&](const Registration& r, int attempt, bool imageToTemplate) {
        if (nearlyBlack(r.output))
        {
            result.failedAttempt = attempt;
            return false;
        }
        stored = toFull(r, w);
        accept(r, stored.clone(), imageToTemplate);
        return true;
    };
    if (accepted(first, maxScore))
    {
        const cv::Mat templToImage = toFull(first, w);
        if (validRegion)
        {
            accept(first, cv::Mat(), true);
            stored = ovInvertTransform(templToImage);
            if (stored.empty())
                return ovAlignmentStatus::DegenerateTransform;
            result.registered = stored.clone();
        }
        else
        {
            stored = templToImage;
            accept(first, stored.clone(), false);
        }
    }
    else if (!params.hybrid)
    {
        return ovAlignmentStatus::Rejected;
    }
    else if (algorithm == 0)
    {
        const Clock hybridClock;
        const int next = w.factor == 1 ? 2 : 4;
        const int f = usableFactor(next, crop) > w.factor ? usableFactor(next, crop) : w.factor;
        if (f != w.factor)
            w = prepare(image, templ, mask, crop, f, params.useEdge);

        const Registration second = registerOnce(engine, 2, 6, true, w, result, hybridClock);
        if (accepted(second, maxScore))
        {
            if (!takeRetry(second, 2, true))
                return ovAlignmentStatus::RetryNearlyBlack;
        }
        else
        {
            const Registration third = registerOnce(engine, 3, 3, false, w, result, Clock());
            if (accepted(third, maxScore))
            {
                if (!takeRetry(third, 3, false))
                    return ovAlignmentStatus::RetryNearlyBlack;
            }
            else
            {
                const Registration fourth = registerOnce(engine, 4, 3, true, w, result, Clock());
                if (!accepted(fourth, maxScore))
                {
                    result.failedAttempt = 4;
                    return ovAlignmentStatus::RetriesRejected;
                }
                if (!takeRetry(fourth, 4, true))
                    return ovAlignmentStatus::RetryNearlyBlack;
            }
        }
    }
    else if (algorithm == 1)
    {
        const Registration second = registerOnce(engine, 2, 3, true, w, result, Clock());
        if (!accepted(second, maxScore))
        {
            result.failedAttempt = 2;
            return ovAlignmentStatus::RetriesRejected;
        }
        if (!takeRetry(second, 2, true))
            return ovAlignmentStatus::RetryNearlyBlack;
    }
    else
    {
        return ovAlignmentStatus::Rejected;
    }

    // Back to the image as passed in, before the pre-alignment turned it.
    if (!pre.empty())
    {
        if (result.imageToTemplate)
        {
            const cv::Mat preInverse = ovInvertTransform(pre);
            if (preInverse.empty())
                return ovAlignmentStatus::PreAlignmentFailed;
            stored = ovComposeTransforms(stored, preInverse);
        }
        else
        {
            stored = ovComposeTransforms(pre, stored);
        }
    }
    result.transform = stored;

    if (pixels.empty())
        return ovAlignmentStatus::Ok;
    try
    {
        const int direction = result.imageToTemplate ? 0 : cv::WARP_INVERSE_MAP;
        cv::warpAffine(pixels, result.warped, result.transform, image8.size(), cv::INTER_CUBIC | direction,
                       cv::BORDER_CONSTANT, cv::Scalar::all(0));
        result.moved = result.warped.size() != pixels.size() || result.warped.type() != pixels.type() ||
                       cv::norm(result.warped, pixels, cv::NORM_INF) != 0.0;
    }
    catch (const cv::Exception& e)
    {
        result.warped.release();
        result.moved = false;
        result.error = e.err;
        return ovAlignmentStatus::WarpFailed;
    }
    return ovAlignmentStatus::Ok;
}
} // namespace

ovAlignmentStatus ovAlignToTemplate(const cv::Mat& image8, const cv::Mat& template8, const ovAlignmentParams& params,
                                    ovAlignmentResult& result, const cv::Mat& pixels)
{
    result = ovAlignmentResult();
    try
    {
        return align(image8, template8, params, result, pixels);
    }
    catch (const cv::Exception& e)
    {
        // Whatever was found before the failure is not a result.
        const std::vector<ovAlignmentAttempt> attempts = result.attempts;
        const bool pastPreAlignment = result.pastPreAlignment;
        result = ovAlignmentResult();
        result.attempts = attempts;
        result.pastPreAlignment = pastPreAlignment;
        result.error = e.err;
        return ovAlignmentStatus::OpenCvError;
    }
}
