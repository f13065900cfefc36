/*
 * Splits the cut-out into black and white, traces the outlines and keeps the centre of the ellipse
 * fitted to the roundest one that passes the size and shape tests.
 */
#include "board/pcb/imaging/ovRingCentre.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

bool ovFindRingCentre(const cv::Mat& grey, double radius, cv::Point2d& centre)
{
    if (grey.empty() || grey.type() != CV_8UC1 || !(radius > 0.0))
        return false;
    cv::Mat binary;
    cv::threshold(grey, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    std::vector<std::vector<cv::Point>> contours;
    // Without chain approximation each boundary pixel stays in the contour, so the 50-point
    // minimum measures outline length; it also gives fitEllipse() the five points it needs.
    cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    double best = 0.0;
    bool found = false;
    for (const std::vector<cv::Point>& contour : contours)
    {
        if (contour.size() < 50)
            continue;
        const cv::Rect box = cv::boundingRect(contour);
        const cv::RotatedRect ellipse = cv::fitEllipse(contour);
        const double longer = std::max(ellipse.size.width, ellipse.size.height);
        const double shorter = std::min(ellipse.size.width, ellipse.size.height);
        if (!(shorter > 0.0) || longer > 1.4 * shorter)
            continue;
        const double perimeter = cv::arcLength(contour, true);
        if (!(perimeter > 0.0))
            continue;
        // 1 for an ideal circle and less for other shapes: a square of side a gives 4π·a²/(4a)²,
        // about 0.79.
        const double roundness = 4.0 * CV_PI * cv::contourArea(contour) / (perimeter * perimeter);
        if (roundness > best && box.width / radius > 1.0)
        {
            best = roundness;
            centre = cv::Point2d(ellipse.center.x, ellipse.center.y);
            found = true;
        }
    }
    return found;
}
