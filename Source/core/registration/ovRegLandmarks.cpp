/*
 * Places the landmarks that define a transformation for a given image size and model, and later
 * holds the optimised points. The constructor hands over to setTransformation, which discards the
 * current points and lays out the model's initial ones; setPoints replaces them and clears the
 * initial flag. A model without a case leaves the list empty.
 */
#include "core/registration/ovRegLandmarks.h"

#include <cmath>

const double ovRegLandmarks::kGolden = (std::sqrt(5.0) - 1.0) / 2.0;

namespace {
// Rounding half up of the value taken to single precision first, so that placements agree with
// the points stored by earlier versions.
double roundHalfUp(double v)
{
    return std::floor(static_cast<double>(static_cast<float>(v)) + 0.5);
}
} // namespace

ovRegLandmarks::ovRegLandmarks(int width, int height, int model, bool goldenAffine)
    : m_width(width), m_height(height), m_model(model)
{
    setTransformation(model, goldenAffine);
}

int ovRegLandmarks::landmarkCount(int model)
{
    switch (model)
    {
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 2;
    case 6:
        return 3;
    case 8:
        return 4;
    default:
        return 0;
    }
}

void ovRegLandmarks::setTransformation(int model, bool goldenAffine)
{
    m_model = model;
    m_initial = true;
    m_points.clear();
    const double w = m_width;
    const double h = m_height;
    const double g = kGolden;
    const double cx = roundHalfUp(std::floor(w / 2.0));
    const double cy = roundHalfUp(std::floor(h / 2.0));
    // Low positions take the floor of the scaled size and high ones subtract its ceiling: for w =
    // 512 the product is 79.1, so loX is 79 and hiX is 432.
    const double loX = roundHalfUp(std::floor(0.25 * g * w));
    const double loY = roundHalfUp(std::floor(0.25 * g * h));
    const double hiX = w - roundHalfUp(std::ceil(0.25 * g * w));
    const double hiY = h - roundHalfUp(std::ceil(0.25 * g * h));
    switch (model)
    {
    case 2:
        m_points = {{cx, cy}};
        break;
    // The first point is the centre; the other two share its x, so the line through them carries
    // the angle.
    case 3:
        m_points = {{cx, cy}, {cx, roundHalfUp(std::ceil(0.25 * g * h))}, {cx, hiY}};
        break;
    case 4:
        m_points = {{loX, cy}, {hiX, cy}};
        break;
    case 6:
        if (goldenAffine)
            m_points = {{cx, loY}, {loX, hiY}, {hiX, hiY}};
        else
            m_points = {{5.0, 5.0}, {5.0, h - 5.0}, {w - 5.0, h - 5.0}};
        break;
    case 8:
        m_points = {{loX, loY}, {loX, hiY}, {hiX, loY}, {hiX, hiY}};
        break;
    default:
        break;
    }
}

void ovRegLandmarks::setPoints(const std::vector<cv::Point2d>& points)
{
    m_points = points;
    m_initial = false;
}
