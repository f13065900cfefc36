// Rolling-ball background subtraction of 8-bit grey images: a ball (fourth-root profile)
// rolls under the grey-value surface of a shrunk copy of the image, the background it
// traces is enlarged again and subtracted.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

// The ball for one radius: shrink factor, half width and the heights row by row.
struct ovRollingBall
{
    explicit ovRollingBall(int radius);

    int shrinkFactor = 1;
    int halfWidth = 0;
    int width = 1;
    std::vector<float> heights; // width x width
};

class ovBackgroundSubtracter
{
public:
    // Radii beyond this are refused: the shrunk ball would be wider than any image we load.
    static constexpr int MaximumRadius = 10000;

    ovBackgroundSubtracter() = default;

    // Pixels whose mask value is exactly 255 take no part in the ball's contact test. The
    // mask must be a 32-bit float matrix of the image's size; another is refused (false).
    bool setMask(const cv::Mat& mask);

    // Subtracts the background in place and writes it into `background` (8-bit, image size).
    // from/to gate the ball positions by the grey values under the ball. Images under 6 x 6
    // are left unchanged and no background is written (returns true). Returns false, with
    // nothing changed, for an image that is not 8-bit single-channel, a mask of another size,
    // or a radius above MaximumRadius.
    bool subtractBackground(cv::Mat& image, cv::Mat& background, int radius, int from, int to);

    // Rolls the ball under a (shrunk) real image in place, leaving the background it traces.
    // Pixels where `mask` (same size, may be empty) is exactly 255 take no part in the contact
    // test and the mean; `from`/`to` gate the ball positions. Used by subtractBackground.
    static void rollBall(cv::Mat& g, const cv::Mat& mask, const ovRollingBall& ball, int from, int to);

private:
    void estimateBackground(cv::Mat& f, const ovRollingBall& ball, int from, int to) const;

    cv::Mat m_mask;
};
