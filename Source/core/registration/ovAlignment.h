// Template alignment as one run on two 8-bit images: the optional large-angle pre-alignment, the
// registration of the template's region, the hybrid retries when it is rejected, the way back to
// full-size coordinates and, on success only, the resampling of the image's pixels. The image
// manager reads a template's alignment settings into the parameters, calls, and writes the
// result onto the image, its tools and the log.
#pragma once

#include "core/registration/ovTurboRegistration.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

struct ovAlignmentParams
{
    // 0 affine, 1 rigid. Any other value registers affinely once and has no hybrid retries.
    int algorithm = 0;
    // Rigid only: a rigid pre-alignment of any turn (on copies reduced to a quarter) first.
    bool largeAngle = false;
    // Largest accepted final mean squared difference of the registered 8-bit images.
    double maxScore = 1000.0;
    // Register Sobel edge images instead of the grey values.
    bool useEdge = false;
    // A rejected first registration is retried: the template onto the image, then rigidly.
    bool hybrid = false;
    // Both images are reduced by this factor (at least 1) before registering; lowered for a
    // region too small to leave the registration anything to optimise.
    int speedFactor = 2;
    // The template's alignment region (last column x + width - 1); without width or height the
    // whole image.
    cv::Rect region;
    // Refuse an image whose mean grey is below 5 or above 250 before anything else.
    bool rejectDarkOrWhite = false;
};

enum class ovAlignmentStatus
{
    Ok,
    InvalidInput,        // an image is empty or not 8-bit single-channel, or the speed factor is below 1
    SizeMismatch,        // image and template differ in size
    DarkOrWhite,         // the image's mean grey is below 5 or above 250 (only when asked)
    PreAlignmentFailed,  // the large-angle pre-alignment found no match, or no way back from it
    RegionTooSmall,      // the region clipped to the image is under 10 pixels in a direction
    Rejected,            // the registration failed or scored above the maximum, and no retry applies
    RetryNearlyBlack,    // a retry scored well but resampled the image to nearly black (failedAttempt)
    RetriesRejected,     // the last hybrid retry failed or scored above the maximum (failedAttempt)
    DegenerateTransform, // the accepted map has no inverse
    WarpFailed,          // aligned (transform given), but resampling the pixels failed (error)
    OpenCvError          // OpenCV refused a step of the run (error); nothing was accepted
};

// One registration of the run, in the order they ran.
struct ovAlignmentAttempt
{
    int number = 1; // 1 the first, 2-4 the hybrid retries
    int model = 6;  // the registration model (ovTurboRegistration::setTransformation)
    bool templateOntoImage = false;
    ovRegStatus status = ovRegStatus::NotRun;
    double score = 0.0;         // the registration's score; +infinity when it failed
    long long milliseconds = 0; // the first: since the run began; a retry: its own time
};

struct ovAlignmentResult
{
    // 2x3 CV_64F. With imageToTemplate it maps image to template coordinates (resample the image
    // with it directly), otherwise template to image coordinates (resample with its inverse map).
    // Set with Ok and WarpFailed only.
    cv::Mat transform;
    bool imageToTemplate = false;
    // The accepted registration's map between the full images in the same direction, before the
    // pre-alignment is composed in.
    cv::Mat registered;
    // Template-to-image map of the large-angle pre-alignment; empty when none ran.
    cv::Mat preAlignment;
    // Where the region was cut and the reduction of the first registration.
    cv::Rect crop;
    int factor = 1;
    std::vector<ovAlignmentAttempt> attempts;
    int acceptedAttempt = 0; // the attempt whose score was accepted; 0 when none
    int failedAttempt = 0;   // the retry that ended the run (RetryNearlyBlack, RetriesRejected)
    // False while the run ended before the region was looked at: input checks, brightness,
    // pre-alignment (or an OpenCV failure in one of them).
    bool pastPreAlignment = false;
    // The image's mean grey when the brightness check ran.
    double imageMean = 0.0;
    // The pixels given resampled into the template's frame (their type, the image's size); only
    // with Ok and when pixels were given.
    cv::Mat warped;
    // The resampled pixels differ from those given: false when the registration found the board
    // where it lay (the same pixels came back) or nothing was resampled. Told by the run, so that
    // the caller need not compare whole pictures.
    bool moved = false;
    // OpenCV's message with OpenCvError and WarpFailed.
    std::string error;
};

// Aligns `image8` to `template8` (8-bit single-channel, one size; only read). `pixels` are the
// image's own pixels (any type OpenCV resamples, the image's size, only read) to resample on
// success; empty: no resampling. The result is cleared first and filled as far as the run got;
// the status says why it stopped. Only Ok gives resampled pixels; only Ok and WarpFailed (where the
// registration was accepted) give a transform.
// Reentrant: separate runs may go on on several threads at once.
[[nodiscard]] ovAlignmentStatus ovAlignToTemplate(const cv::Mat& image8, const cv::Mat& template8,
                                                  const ovAlignmentParams& params, ovAlignmentResult& result,
                                                  const cv::Mat& pixels = cv::Mat());
