// Background flattening of void-inspection ROI images: a large-scale background estimate is
// taken away so that one threshold works on a flat level across the ROI.
#pragma once

#include "void/imaging/ovVoidShape.h"

#include <opencv2/core.hpp>

// The "Global" flattening: the background is the grey-level opening of the image by a square
// of (2 radius + 1) pixels (which removes every bright object narrower than that, voids among
// them), smoothed by a box of the same size; the image becomes image - background + the
// background's mean, rounded and clamped to 0..255, so its level stays where it was.
// Works in place on an 8-bit single-channel image and returns the background (8-bit, the
// image's size). Returns an empty matrix, leaving the image untouched, for another image type,
// an empty image or a radius below 1 or not finite. Large radii work on a shrunk copy.
cv::Mat gFlattenBackground(cv::Mat& image, double radius);

namespace ovVoidFlatten {
struct LocalParameters
{
    int from = 0;   // lowest grey value that takes part in the background estimate
    int to = 255;   // highest grey value that takes part
    int radius = 0; // rolling-ball radius in pixels
    // Width of the black border of a rectangle ROI (0 for every other shape and without one).
    int border = 0;
};

// The weight mask of the "Local" flattening (32-bit float, `image`'s size): 0 on the pixels
// that take part in the background estimate, 255 elsewhere. `origin` is the image pixel of the
// picture's pixel (0, 0). Circles take the pixels within radius - 1 of their centre, two circles
// those of either circle, polygons (11) and rectangles (4) their filled outline (a rectangle's
// pushed out by its border); only in those shapes do pixels outside from..to stay out. Every
// other shape lets every pixel take part.
cv::Mat localWeightMask(const cv::Mat& image, const ovVoidShape& shape, cv::Point origin,
                        const LocalParameters& parameters);

// The "Local" flattening: the rolling-ball background of the pixels the weight mask admits is
// subtracted in place (rounded, clamped to 0..255). Images under 6 x 6 are left as they are.
// False, with the image untouched, for an image that is not 8-bit single-channel or a radius
// the background subtracter refuses.
[[nodiscard]] bool flattenBackgroundLocal(cv::Mat& image, const ovVoidShape& shape, cv::Point origin,
                                          const LocalParameters& parameters);
} // namespace ovVoidFlatten
