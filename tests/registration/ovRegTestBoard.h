// Synthetic X-ray views of a printed board for the registration tests and benchmark: a 16-bit
// scene of pads, balls, traces and vias on a graded background, and views of it taken through a
// known affine map with their own noise.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace ovRegTest {
// A square board scene (CV_32F, grey values of a 16-bit detector), deterministic for a seed.
inline cv::Mat makeBoardScene(int size, unsigned seed)
{
    cv::RNG rng(seed);
    cv::Mat board(size, size, CV_32F);
    for (int y = 0; y < size; ++y)
    {
        float* p = board.ptr<float>(y);
        for (int x = 0; x < size; ++x)
            p[x] = 18000.f + 4000.f * x / size + 3000.f * y / size;
    }
    const int features = size * size / 900;
    for (int i = 0; i < features; ++i)
    {
        const int kind = rng.uniform(0, 4);
        const cv::Point c(rng.uniform(0, size), rng.uniform(0, size));
        const double v = rng.uniform(6000.0, 40000.0);
        if (kind == 0)
        {
            const int w = rng.uniform(4, size / 12 + 6);
            const int h = rng.uniform(4, size / 12 + 6);
            cv::rectangle(board, cv::Rect(c.x, c.y, w, h), cv::Scalar(v), cv::FILLED);
        }
        else if (kind == 1)
        {
            cv::circle(board, c, rng.uniform(2, size / 30 + 4), cv::Scalar(v), cv::FILLED, cv::LINE_AA);
        }
        else if (kind == 2)
        {
            const cv::Point d(c.x + rng.uniform(-size / 4, size / 4),
                              c.y + (rng.uniform(0, 2) ? 0 : rng.uniform(-size / 4, size / 4)));
            cv::line(board, c, d, cv::Scalar(v), rng.uniform(1, 4), cv::LINE_AA);
        }
        else
        {
            cv::circle(board, c, rng.uniform(2, 5), cv::Scalar(v * 0.3), cv::FILLED, cv::LINE_AA);
        }
    }
    cv::GaussianBlur(board, board, cv::Size(0, 0), 1.2);
    return board;
}

// A view of the scene: view(q) = scene(m q) for a 2x3 CV_64F map m, plus Gaussian noise, as 16-bit.
inline cv::Mat takeView(const cv::Mat& scene, const cv::Mat& m, const cv::Size& size, double noise, unsigned seed)
{
    cv::Mat view;
    cv::warpAffine(scene, view, m, size, cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_REFLECT);
    cv::Mat n(size, CV_32F);
    cv::RNG rng(seed);
    rng.fill(n, cv::RNG::NORMAL, 0, noise);
    view += n;
    cv::Mat out;
    view.convertTo(out, CV_16U);
    return out;
}

// The 8-bit working copy the alignment registers (grey range stretched to 0 ... 255).
inline cv::Mat workingCopy(const cv::Mat& image16)
{
    cv::Mat out;
    cv::normalize(image16, out, 0, 255, cv::NORM_MINMAX, CV_8U);
    return out;
}

// A template and an image of the same board: the template is the scene seen straight, the image
// the scene turned by `degrees` (counter-clockwise on screen) and scaled by `scale` about the
// view's centre, sheared by `shear` and shifted by `shift`. `truth` receives the map from template
// to image coordinates.
struct ovBoardPair
{
    cv::Mat templ16;
    cv::Mat image16;
    cv::Mat truth;
};

inline ovBoardPair makeBoardPair(int size, double degrees, double scale, double shear, const cv::Point2d& shift,
                                 double noise = 250.0, unsigned seed = 7)
{
    const cv::Mat scene = makeBoardScene(size * 2, seed);
    const cv::Point2d off(size / 2.0, size / 2.0);
    const double a = -degrees * CV_PI / 180.0;
    const cv::Matx22d rotation(std::cos(a), -std::sin(a), std::sin(a), std::cos(a));
    const cv::Matx22d linear = rotation * cv::Matx22d(scale, shear, 0.0, scale);
    const cv::Point2d c((size - 1) / 2.0, (size - 1) / 2.0);
    const cv::Point2d t = c - linear * c + shift + off;
    // image q shows scene point (linear q + t); the template p shows scene point p + off.
    const cv::Mat imageToScene =
        (cv::Mat_<double>(2, 3) << linear(0, 0), linear(0, 1), t.x, linear(1, 0), linear(1, 1), t.y);
    const cv::Mat templToScene = (cv::Mat_<double>(2, 3) << 1, 0, off.x, 0, 1, off.y);
    ovBoardPair pair;
    pair.templ16 = takeView(scene, templToScene, cv::Size(size, size), noise, seed + 1);
    pair.image16 = takeView(scene, imageToScene, cv::Size(size, size), noise, seed + 2);
    cv::Mat sceneToImage;
    cv::invertAffineTransform(imageToScene, sceneToImage);
    cv::Mat s = cv::Mat::eye(3, 3, CV_64F);
    sceneToImage.copyTo(s.rowRange(0, 2));
    cv::Mat o = cv::Mat::eye(3, 3, CV_64F);
    templToScene.copyTo(o.rowRange(0, 2));
    pair.truth = cv::Mat(s * o).rowRange(0, 2).clone();
    return pair;
}
} // namespace ovRegTest
