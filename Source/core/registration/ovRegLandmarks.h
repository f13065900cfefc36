#pragma once

#include <opencv2/core.hpp>

#include <vector>

// The landmarks that stand for a transformation: one point per pair of degrees of freedom, placed
// on an image of a given size for a given model. The source set takes the optimised points back
// after every pyramid level; the target set keeps its placement.
class ovRegLandmarks
{
public:
    // The golden section, (sqrt(5) - 1) / 2, which sets the golden placements.
    static const double kGolden;

    ovRegLandmarks(int width, int height, int model, bool goldenAffine = false);

    // Places the landmarks for the model (3 rigid body, 2 translation, 4 scaled rotation, 6 affine,
    // 8 bilinear) on an image of the size given at construction.
    void setTransformation(int model, bool goldenAffine = false);

    int model() const { return m_model; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isInitial() const { return m_initial; }

    // Copies of the landmarks: three for the rigid model, model / 2 otherwise.
    std::vector<cv::Point2d> points() const { return m_points; }

    // Takes the optimised points back; afterwards `points` hands out these.
    void setPoints(const std::vector<cv::Point2d>& points);

    // Number of landmarks a model uses.
    static int landmarkCount(int model);

private:
    std::vector<cv::Point2d> m_points;
    int m_width;
    int m_height;
    int m_model;
    bool m_initial = true;
};
