// Robots of the land and chip tests on images: made through the robot factory with their
// type's defaults, placed on a template or an image, and copied as template mapping does.
#pragma once

#include "landTestBoard.h"

#include "board/chiptools/ovb_3Sections.h"
#include "board/chiptools/ovb_AutoLine.h"
#include "board/chiptools/ovb_Polygon.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"

#include <QGraphicsSceneMouseEvent>
#include <QRectF>

#include <functional>
#include <memory>

namespace landTest {
// An image (or template) that deletes its tools with it.
struct Placed
{
    std::unique_ptr<ovImage> image;

    Placed(const cv::Mat& pixels, bool isTemplate)
        : image(std::make_unique<ovImage>(pixels, isTemplate ? QStringLiteral("template") : QStringLiteral("board")))
    {
        if (isTemplate)
            image->markAsTemplate();
    }
    ~Placed()
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    template <class Robot> Robot* add(Robot* robot)
    {
        robot->setImage(image.get());
        image->measurementTools().append(robot);
        return robot;
    }
};

// The rectangle robots of the tests lie over a land drawn at (60, 52), 40 x 16.
inline QRectF standardRect()
{
    return QRectF(40, 30, 80, 60);
}

inline Land standardLand()
{
    return landAt(60, 52, 40, 16);
}

inline cv::Mat boardOf(const std::vector<Land>& lands, unsigned seed = 1)
{
    Board b;
    b.lands = lands;
    b.seed = seed;
    return draw(b);
}

inline ovb_Rect* newRect(const QRectF& r = standardRect(), const std::function<void(ovb_Rect*)>& tune = {})
{
    auto* robot = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setRect(r.x(), r.y(), r.width(), r.height(), false);
    if (tune)
        tune(robot);
    return robot;
}

// The template's robot copied onto an image and inspected by the engine.
template <class Robot> Robot* inspectCopy(Placed& on, const Robot* source, bool* inspected = nullptr)
{
    auto* copy = static_cast<Robot*>(ovRobotFactory::instance()->cloneRobot(source));
    on.add(copy);
    const bool ok = ovbInspection::instance()->inspectRobot(copy, false);
    if (inspected)
        *inspected = ok;
    return copy;
}

template <class Robot>
void mouse(Robot* robot, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons = Qt::LeftButton,
           const QPointF& lastPos = QPointF(-1e9, -1e9))
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(pos);
    event.setScenePos(pos);
    event.setLastScenePos(lastPos.x() < -1e8 ? pos : lastPos);
    event.setButton(Qt::LeftButton);
    event.setButtons(buttons);
    switch (type)
    {
    case QEvent::GraphicsSceneMouseMove:
        robot->mouseMoveEvent(&event);
        break;
    case QEvent::GraphicsSceneMouseRelease:
        robot->mouseReleaseEvent(&event);
        break;
    case QEvent::GraphicsSceneMouseDoubleClick:
        robot->mouseDoubleClickEvent(&event);
        break;
    default:
        robot->mousePressEvent(&event);
        break;
    }
}
} // namespace landTest
