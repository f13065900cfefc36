// Synthetic BGA boards for the tests: dark balls on a grid over a lighter, slightly noisy
// background, and the template and robot built from one.
#pragma once

#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "image/ovImage.h"

#include <QRectF>

#include <opencv2/imgproc.hpp>

#include <memory>
#include <random>

namespace bgaTest {
struct Board
{
    int rows = 320;
    int cols = 320;
    int gridRows = 5;
    int gridCols = 5;
    int pitch = 40;
    cv::Point origin = cv::Point(80, 80); // centre of ball (0, 0)
    int radius = 9;
    int background = 190;
    int ball = 60;
    double noise = 3.0;
    unsigned seed = 7;

    cv::Point centre(int r, int c, cv::Point shift = cv::Point()) const
    {
        return origin + cv::Point(c * pitch, r * pitch) + shift;
    }
    // The robot's rectangle around the grid, half a pitch beyond the outer balls.
    QRectF robotRect() const
    {
        return QRectF(origin.x - pitch / 2, origin.y - pitch / 2, gridCols * pitch, gridRows * pitch);
    }
};

// Per-ball radius (0: no ball); empty means every ball has the board's radius.
inline cv::Mat draw(const Board& b, cv::Point shift = cv::Point(), const std::vector<int>& radii = {})
{
    cv::Mat image(b.rows, b.cols, CV_8UC1, cv::Scalar(b.background));
    for (int r = 0; r < b.gridRows; ++r)
    {
        for (int c = 0; c < b.gridCols; ++c)
        {
            const size_t i = static_cast<size_t>(r * b.gridCols + c);
            const int radius = radii.empty() ? b.radius : radii[i];
            if (radius > 0)
                cv::circle(image, b.centre(r, c, shift), radius, cv::Scalar(b.ball), cv::FILLED, cv::LINE_8);
        }
    }
    if (b.noise > 0.0)
    {
        cv::Mat noise(image.size(), CV_16S);
        cv::RNG rng(b.seed);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, b.noise);
        cv::Mat sum;
        image.convertTo(sum, CV_16S);
        sum += noise;
        sum.convertTo(image, CV_8U);
    }
    return image;
}

// A robot on a template of the board, its pins built and measured as references.
struct Setup
{
    std::unique_ptr<ovImage> templ;
    ovb_BGA* robot = nullptr; // owned by the template's tool list

    ~Setup()
    {
        if (templ)
        {
            qDeleteAll(templ->measurementTools());
            templ->measurementTools().clear();
        }
    }
};

inline void place(ovMTBase* tool, ovImage* image)
{
    tool->setImage(image);
    image->measurementTools().append(tool);
}

inline ovb_BGA* newRobot(const QRectF& rect, const std::function<void(ovb_BGA*)>& tune = {})
{
    auto* robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setRect(rect.x(), rect.y(), rect.width(), rect.height(), false);
    if (tune)
        tune(robot);
    return robot;
}

inline void makeTemplate(Setup& s, const cv::Mat& pixels, const QRectF& rect,
                         const std::function<void(ovb_BGA*)>& tune = {})
{
    s.templ = std::make_unique<ovImage>(pixels, QStringLiteral("template"));
    s.templ->markAsTemplate();
    s.robot = newRobot(rect, tune);
    place(s.robot, s.templ.get());
    s.robot->createPins();
    s.robot->inspect();
}

// The template's robot copied onto an image, as template mapping does.
struct Inspected
{
    std::unique_ptr<ovImage> image;
    ovb_BGA* robot = nullptr;
    bool inspected = false;

    ~Inspected()
    {
        if (image)
        {
            qDeleteAll(image->measurementTools());
            image->measurementTools().clear();
        }
    }
};

inline void inspectCopy(Inspected& out, const ovb_BGA* source, const cv::Mat& pixels,
                        const std::function<void(ovb_BGA*)>& tune = {})
{
    out.image = std::make_unique<ovImage>(pixels, QStringLiteral("board"));
    out.robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->cloneRobot(source));
    place(out.robot, out.image.get());
    if (tune)
        tune(out.robot);
    out.inspected = ovbInspection::instance()->inspectRobot(out.robot, false);
}

inline ovPin* pinAt(ovb_BGA* robot, const Board& b, int r, int c, cv::Point shift = cv::Point())
{
    const cv::Point centre = b.centre(r, c, shift);
    for (ovPin* pin : robot->pinList())
        if (pin->boundingRect().contains(QPointF(centre.x, centre.y)))
            return pin;
    return nullptr;
}
} // namespace bgaTest
