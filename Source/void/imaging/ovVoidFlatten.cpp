/*
 * Evens out the background of 8-bit grey pictures in two ways. gFlattenBackground estimates it
 * over the whole picture with an opening and a blur, subtracts it in place and returns the
 * estimate. flattenBackgroundLocal first turns a shape and a grey range into a weight mask through
 * localWeightMask, then hands picture and mask to ovBackgroundSubtracter. In that mask 0 lets a
 * pixel take part in the estimate and 255 keeps it out.
 */
#include "void/imaging/ovVoidFlatten.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

cv::Mat gFlattenBackground(cv::Mat& image, double radius)
{
    if (image.empty() || image.type() != CV_8UC1 || !std::isfinite(radius) || radius < 1.0)
        return cv::Mat();
    // Beyond about 16 pixels of radius the estimate is made on a shrunk copy: the background
    // is large-scale by definition and the opening's cost grows with the radius.
    const double largest = std::max(image.cols, image.rows);
    const double r = std::min(radius, largest);
    // Radius 40 gives shrink 2, and k below becomes 2 * 20 + 1 = 41 on the half-size copy. Radii
    // below 32 work at full size.
    const int shrink = std::max(1, static_cast<int>(r / 16.0));
    cv::Mat small;
    if (shrink > 1)
        cv::resize(image, small, cv::Size(std::max(1, image.cols / shrink), std::max(1, image.rows / shrink)), 0, 0,
                   cv::INTER_AREA);
    else
        small = image;
    const int k = 2 * std::max(1, static_cast<int>(std::lround(r / shrink))) + 1;
    cv::Mat opened;
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
    // The opening removes bright details narrower than the square, so they are missing from the
    // background and survive the subtraction. The blur then softens the square's blocky edges.
    cv::morphologyEx(small, opened, cv::MORPH_OPEN, square, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    cv::blur(opened, opened, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Mat background;
    if (shrink > 1)
        cv::resize(opened, background, image.size(), 0, 0, cv::INTER_LINEAR);
    else
        background = opened;
    const double level = cv::mean(background)[0];
    cv::Mat flat;
    // The signed 16-bit difference keeps negative values until the mean level is added back: pixel
    // 100 over background 120 at level 110 becomes 90. The final conversion clamps to 0..255.
    cv::subtract(image, background, flat, cv::noArray(), CV_16S);
    flat.convertTo(image, CV_8U, 1.0, level);
    return background;
}

namespace ovVoidFlatten {
// The picture must be 8-bit, since its rows are read as bytes; flattenBackgroundLocal checks this
// before calling.
cv::Mat localWeightMask(const cv::Mat& image, const ovVoidShape& shape, cv::Point origin,
                        const LocalParameters& parameters)
{
    if (image.empty())
        return cv::Mat::zeros(image.size(), CV_32FC1);
    // Centres and vertices in the picture's pixels.
    auto local = [&](const cv::Point2d& p) {
        // Rounds up and steps back one: with origin 4, a coordinate of 10.0 becomes 5 and 10.2
        // becomes 6.
        return cv::Point(static_cast<int>(std::ceil(p.x)) - 1 - origin.x,
                         static_cast<int>(std::ceil(p.y)) - 1 - origin.y);
    };
    cv::Mat taking = cv::Mat::zeros(image.size(), CV_8UC1);
    bool ranged = true;
    switch (shape.typeId)
    {
    case ovVoidShape::Circle:
    case ovVoidShape::Circle3Points:
    case ovVoidShape::CircleCenter:
        ovVoidShapes::fillDisc(taking, local(shape.centre), shape.radiusX - 1.0, false, 255);
        break;
    case ovVoidShape::CircleCircle:
        ovVoidShapes::fillDisc(taking, local(shape.centre), shape.radiusX - 1.0, false, 255);
        // Drawn into the same mask, so pixels of either disc are taken.
        ovVoidShapes::fillDisc(taking, local(shape.centre2), shape.radius2 - 1.0, false, 255);
        break;
    case ovVoidShape::Polygon:
    case ovVoidShape::Rectangle: {
        std::vector<cv::Point2d> vertices = shape.outline;
        const double w = parameters.border;
        if (shape.typeId == ovVoidShape::Rectangle && w > 0 && vertices.size() >= 4)
        {
            vertices[0] += cv::Point2d(-w, -w);
            vertices[1] += cv::Point2d(2 * w, -w);
            vertices[2] += cv::Point2d(2 * w, w);
            vertices[3] += cv::Point2d(-w, w);
        }
        std::vector<std::vector<cv::Point>> contour(1);
        for (const cv::Point2d& p : vertices)
        {
            // Limits far-off vertices to a range that an int can hold, as converting a larger
            // double is undefined.
            const double x = std::max(std::min(p.x - origin.x, 1.0e8), -1.0e8);
            const double y = std::max(std::min(p.y - origin.y, 1.0e8), -1.0e8);
            contour[0].emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
        if (!contour[0].empty())
            cv::drawContours(taking, contour, 0, cv::Scalar(255), cv::FILLED, cv::LINE_8);
        break;
    }
    // Other shapes return all zeros, which leaves no pixel out, whatever its place or grey value.
    default:
        ranged = false;
        break;
    }
    if (!ranged)
        return cv::Mat::zeros(image.size(), CV_32FC1);
    cv::Mat weights(image.size(), CV_32FC1);
    // Out of the shape or out of the grey range: left out of the estimate.
    // Compared as whole numbers, as an 8-bit range test does: a range wholly beyond 0..255
    // takes no pixel.
    const int from = parameters.from, to = parameters.to;
    for (int y = 0; y < image.rows; ++y)
    {
        const uchar* g = image.ptr<uchar>(y);
        const uchar* t = taking.ptr<uchar>(y);
        float* w = weights.ptr<float>(y);
        for (int x = 0; x < image.cols; ++x)
            w[x] = t[x] != 0 && g[x] >= from && g[x] <= to ? 0.0f : 255.0f;
    }
    return weights;
}

bool flattenBackgroundLocal(cv::Mat& image, const ovVoidShape& shape, cv::Point origin,
                            const LocalParameters& parameters)
{
    if (image.empty() || image.type() != CV_8UC1)
        return false;
    // A picture under 6 pixels in either direction is left as it is and still counts as success.
    if (image.rows < 6 || image.cols < 6)
        return true;
    ovBackgroundSubtracter subtracter;
    if (!subtracter.setMask(localWeightMask(image, shape, origin, parameters)))
        return false;
    cv::Mat background;
    return subtracter.subtractBackground(image, background, parameters.radius, parameters.from, parameters.to);
}
} // namespace ovVoidFlatten
