#pragma once

#include "core/registration/ovTurboRegistration.h"

#include <opencv2/core.hpp>

// Rigid pre-alignment of an image to a template for rotations of any angle: the rotation (and a
// small scale) from the log-polar magnitude spectra by phase correlation, the 180-degree ambiguity
// of the spectrum settled by trying both turns, then the shift by phase correlation.
struct ovPreAlignment
{
    // 2x3 CV_64F matrix B with image(B p) matching template(p): B maps template coordinates to
    // image coordinates, so it is the inverse map that resamples the image into the template frame.
    cv::Mat transform;
    double angleDegrees = 0.0; // rotation of the image against the template (counter-clockwise on screen)
    double scale = 1.0;
    double correlation = 0.0; // normalised correlation of the aligned overlap, -1 ... 1
};

// Image and template: single-channel 8-bit, 16-bit unsigned or float images of equal size, at least
// 16 pixels in each direction. With `allowScale` a scale between 0.8 and 1.25 is kept when it
// matches better than none.
ovRegStatus ovRigidPreAlign(const cv::Mat& image, const cv::Mat& templ, ovPreAlignment& result, bool allowScale = true);

// The pre-alignment in the form template alignment calls it: a = the image, b = the template (both
// reduced the same way); returns B (2x3 doubles, template to image coordinates; rotation and shift
// only, no scale), or an empty
// matrix when the images cannot be aligned (empty, flat, of different sizes or types).
cv::Mat fftRegistration(const cv::Mat& a, const cv::Mat& b);
