// Shared by the parts of the BGA judgement (ovb_BGA_Judgement.cpp, ovb_BGA_PinMeasure.cpp,
// ovb_BGA_ShortsAndSolderBalls.cpp) only.
#pragma once

#include "board/pintools/imaging/ovb_BGA_Judgement.h"

#include <opencv2/core.hpp>

#include <vector>

namespace ovbBGAInternal {
// Everything measured of one pin's window before anything is judged.
struct PinMeasure
{
    cv::Rect win;
    double background = 0.0; // mean grey of the window's background below the threshold
    ovbBallSearch ball = ovbBallSearch::NoWindow;
    std::vector<cv::Point> points; // the ball's outline, window coordinates
    cv::Point2d contourOffset;
    bool hasCircle = false;
    double circleX = 0.0, circleY = 0.0, circleR = 0.0;
    bool touchesBorder = false;
    unsigned hist[256]; // grey values of the ball's pixels
};

// The outline of a window's ball through the blobs of the whole segmented region labelled
// once; `runs` receives the window's foreground runs in region coordinates. Safe on several
// threads at once, each with its own `scratch`.
bool findBall(ovbRoiBlobs& blobs, const cv::Mat& segmented, const cv::Rect& win, std::vector<cv::Point>& ball,
              std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch);

// The box (window coordinates) and number of outline points of the ball findBall finds in the
// window, without copying its outline where the blobs of the region already hold it; false
// where findBall finds none. `ball`, `runs` and `scratch` are its buffers.
bool findBallBox(ovbRoiBlobs& blobs, const cv::Mat& segmented, const cv::Rect& win, cv::Rect& box, size_t& points,
                 std::vector<cv::Point>& ball, std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch);

// Whether the window's border holds a ball pixel (0).
bool touchesBorder(const cv::Mat& window);

void measurePin(PinMeasure& pm, const cv::Mat& seg, const cv::Mat& raw, const ovbRectF& R, const cv::Rect& win, int T,
                int shape, ovbRoiBlobs& roiBlobs, ovbWindowScratch& scratch, std::vector<ovbWindowScratch::Run>& runs);

// The short check over the pins with the given reference outlines.
std::vector<ovbBGAShort> findShorts(const cv::Mat& segmented, const std::vector<ovbRunComponent>& blobs,
                                    const ovbRectF& region, const cv::Point& offset, const std::vector<ovbBGAPin>& pins,
                                    const std::vector<const ovbOutline*>& references, int threads);

// Stray solder balls in the raw region, marked black in `marks` (the segmented region).
// `current` are the outlines of the balls as this run leaves them.
void findSolderBalls(const cv::Mat& raw, cv::Mat& marks, const ovbBGAInput& input, const cv::Point& offset,
                     const std::vector<const ovbOutline*>& current, ovbBGAResult& result);
} // namespace ovbBGAInternal
