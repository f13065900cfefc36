// Tool masks for the robots: a measurement tool's shape read off the tool and handed to the
// plain-geometry mask routines.

#include "board/engine/ovbRobot.h"

#include "image/ovImage.h"
#include "mtools/ovMT_Chord.h"
#include "mtools/ovMT_CircleCircle.h"

#include <cmath>

ovToolShape ovbRobot::toolShape(const ovMTBase* tool)
{
    ovToolShape shape;
    if (!tool)
        return shape;
    shape.typeId = tool->typeId();
    shape.handleRect = tool->pointsRectInParent();
    shape.outline = tool->outlineInParent();
    shape.centre = tool->centerPosInParent();
    shape.rotationDeg = tool->rotationAngle();
    // The circle family keeps its horizontal radius between handles 1 and 2 and the vertical
    // one between handles 2 and 3 (item coordinates).
    const QList<ovMTPoint*> points = tool->points();
    if (points.size() >= 3)
        shape.radiusX = std::fabs(points.at(2)->x() - points.at(1)->x()) / 2.0;
    if (points.size() >= 4)
        shape.radiusY = std::fabs(points.at(3)->y() - points.at(2)->y()) / 2.0;
    // What only the tool's own class knows: the second circle of a pair, and where a chord
    // cuts its circle. Without them a pair masked its first circle alone and a chord nothing.
    if (const auto* two = qobject_cast<const ovMT_CircleCircle*>(tool))
    {
        shape.centre = two->center1();
        shape.radiusX = two->radius1();
        shape.centre2 = two->center2();
        shape.radius2 = two->radius2();
    }
    if (const auto* chord = qobject_cast<const ovMT_Chord*>(tool))
    {
        shape.arcStart = chord->arcStartPoint();
        shape.arcEnd = chord->arcEndPoint();
    }
    return shape;
}

ovPixelRect ovbRobot::pixelRectInImage(const ovMTBase* tool, const ovImage* image)
{
    if (!tool || !image)
        return ovPixelRect();
    return ovToolMask::pixelRectInImage(tool->pointsRectInParent(), image->originalMat().cols,
                                        image->originalMat().rows);
}

QImage ovbRobot::maskImageForTool(const cv::Mat& matrix, const ovMTBase* tool, const ovImage* image)
{
    const ovPixelRect rect = pixelRectInImage(tool, image);
    if (rect.isEmpty() || matrix.empty())
        return QImage();
    const int indent = tool->property("UseContourIndent").toBool() ? tool->property("IndentThickness").toInt() : 0;
    return ovToolMask::maskImageForShape(cv::Size(matrix.cols, matrix.rows), rect, toolShape(tool), indent);
}

void ovbRobot::thinning(cv::Mat& matrix)
{
    ovToolMask::thinning(matrix);
}
