/*
 * Reduces board pictures to small 8-bit grey squares, registers them against the templates and
 * keeps the template with the lowest score. ovBatchAssignAll drives the work in parallel: it loads
 * a picture, shrinks it with ovBatchAssignThumbnail and passes it to ovBatchAssignOne. The
 * templates are not resized here, so they must already be thumbnails of the same side. Workers
 * share the templates, the stop flag and one atomic counter, while each picture's result has its
 * own slot.
 */
#include "board/batch/imaging/ovBatchAutoAssign.h"

#include "core/registration/ovTurboRegistration.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

double ovBatchAssignScale(const cv::Mat& grey16)
{
    if (grey16.empty() || grey16.depth() != CV_16U)
        return 1.0;
    double highest = 0.0;
    // reshape(1) views the channels as one plane, so the maximum covers all of them. With a
    // highest value of 4095 the factor is 255 / 4095, about 0.0623, and a pixel of 2048 becomes
    // 128.
    cv::minMaxLoc(grey16.reshape(1), nullptr, &highest);
    // The brightest pixel becomes 255: a board and its template land on the same grey scale
    // whatever depth the detector stores (12, 14 or 16 bits) and however bright the shot was,
    // and a small change of the brightest value changes the scale a little, never by a step.
    return highest > 255.0 ? 255.0 / highest : 1.0;
}

cv::Mat ovBatchAssignThumbnail(const cv::Mat& picture, int side)
{
    if (picture.empty() || side <= 0)
        return cv::Mat();
    cv::Mat grey;
    switch (picture.channels())
    {
    case 1:
        grey = picture;
        break;
    case 3:
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
        break;
    case 4:
        cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
        break;
    default:
        return cv::Mat();
    }
    cv::Mat eight;
    if (grey.depth() == CV_8U)
        eight = grey;
    else if (grey.depth() == CV_16U)
        grey.convertTo(eight, CV_8U, ovBatchAssignScale(grey));
    else
        return cv::Mat();
    cv::Mat out;
    cv::resize(eight, out, cv::Size(side, side), 0, 0, cv::INTER_LINEAR);
    return out;
}

ovBatchAssignment ovBatchAssignOne(const cv::Mat& thumbnail, const std::vector<cv::Mat>& templates,
                                   const ovBatchAssignParams& params)
{
    ovBatchAssignment out;
    if (thumbnail.empty())
        return out;
    // Set before any registration, so a picture that fits no template still comes back valid, with
    // index -1.
    out.valid = true;
    double best = 9999999.0;
    for (size_t i = 0; i < templates.size(); ++i)
    {
        if (templates[i].empty())
            continue;
        ovTurboRegistration registration;
        registration.setOutputWanted(false);
        registration.setSourceImage(thumbnail);
        registration.setTargetImage(templates[i]);
        // A broken registration (flat or odd picture) is not a match; OpenCV's exceptions end
        // this pair only.
        try
        {
            registration.run();
        }
        catch (const cv::Exception&)
        {
            continue;
        }
        if (!registration.isValid())
            continue;
        const double score = registration.score();
        if (std::isfinite(score) && score < best)
        {
            // The limit is tested on each new best. With a limit of 1000, scores of 1500, 800 and
            // 800 give -1, then template 1; the second 800 is not lower, so 1 stays.
            best = score;
            out.bestScore = score;
            out.templateIndex = score < params.acceptBelow ? static_cast<int>(i) : -1;
        }
    }
    return out;
}

std::vector<ovBatchAssignment> ovBatchAssignAll(int count, const std::function<cv::Mat(int)>& load,
                                                const std::vector<cv::Mat>& templates,
                                                const ovBatchAssignParams& params, const std::atomic<bool>* stop,
                                                const std::function<void(int)>& done)
{
    // Sized before the workers start: they write distinct elements and the vector never grows, so
    // no lock is needed.
    std::vector<ovBatchAssignment> out(static_cast<size_t>(std::max(count, 0)));
    std::atomic<int> finished{0};
    cv::parallel_for_(cv::Range(0, std::max(count, 0)), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
        {
            // Leaves this range only; other workers see the flag before their own next picture.
            if (stop && stop->load())
                return;
            cv::Mat thumbnail;
            try
            {
                thumbnail = ovBatchAssignThumbnail(load(i), params.side);
            }
            catch (const cv::Exception&)
            {
                thumbnail.release();
            }
            out[static_cast<size_t>(i)] = ovBatchAssignOne(thumbnail, templates, params);
            // Each number is handed out once, but done may run on several threads at the same time
            // and receive the numbers out of order.
            const int n = ++finished;
            if (done)
                done(n);
        }
    });
    return out;
}
