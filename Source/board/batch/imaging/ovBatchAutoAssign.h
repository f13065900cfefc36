// Automatic template assignment of the batch tool: every board picture is registered against
// every template at a small common size and takes the template whose registration leaves the
// smallest mean square difference, when that is below the acceptance limit.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <functional>
#include <vector>

struct ovBatchAssignParams
{
    int side = 250;              // pictures and templates are reduced to side x side before registering
    double acceptBelow = 1000.0; // a best score at or above this leaves the picture undecided
};

struct ovBatchAssignment
{
    int templateIndex = -1; // -1: undecided (no template, empty or unreadable picture, poor match)
    double bestScore = 0.0;
    bool valid = false; // false: the picture could not be registered at all
};

// Reduces a picture (8 or 16 bits, grey or colour) to the 8-bit grey square the assignment
// compares; empty for an empty or unsupported picture. 16-bit pixels are scaled by their own
// brightest value (ovBatchAssignScale), so 12-bit data keeps its contrast instead of being
// crushed to 0..15, and boards and their template land on the same grey scale.
cv::Mat ovBatchAssignThumbnail(const cv::Mat& picture, int side);

// The factor that brings 16-bit grey pixels to 8 bits: the brightest value becomes 255 (1 when
// it is 255 or less, for an empty picture and for one of another depth).
double ovBatchAssignScale(const cv::Mat& grey16);

// One picture against the templates (thumbnails made by ovBatchAssignThumbnail). Ties keep the
// earlier template.
ovBatchAssignment ovBatchAssignOne(const cv::Mat& thumbnail, const std::vector<cv::Mat>& templates,
                                   const ovBatchAssignParams& params);

// Every picture against the templates, pictures spread over all cores. `load` reads picture i
// (any thread; empty when unreadable) and is called once per picture; `done` (when set) is called
// from the workers with the number finished so far. `stop` set ends the work early: the pictures
// not reached stay undecided with valid false.
std::vector<ovBatchAssignment> ovBatchAssignAll(int count, const std::function<cv::Mat(int)>& load,
                                                const std::vector<cv::Mat>& templates,
                                                const ovBatchAssignParams& params,
                                                const std::atomic<bool>* stop = nullptr,
                                                const std::function<void(int)>& done = {});
