// Where a ring actually lies in a cut-out of a board: after a template is mapped onto a board,
// a ring robot is moved onto the ring found, since rings (microphone ports, vias) may sit a few
// pixels off however well the board as a whole was aligned.
#pragma once

#include <opencv2/core.hpp>

// Looks in `grey` (8-bit single-channel) for the roundest outline of at least 50 points whose
// fitted ellipse is at most 1.4 times longer than wide and whose bounding box is wider than
// `radius`; the first of equally round outlines wins. True with `centre` in cut-out coordinates
// when one was found; false for other input or when none was.
[[nodiscard]] bool ovFindRingCentre(const cv::Mat& grey, double radius, cv::Point2d& centre);
