// Tool masks for the robots: a measurement tool's shape read off the tool and handed to the
// plain-geometry mask routines.

#include "board/engine/ovbRobot.h"

#include "image/ovImage.h"

#include <QMap>

#include <cmath>

namespace {
QMap<int, ovbRobot::ToolShapeProvider>& shapeProviders()
{
    static auto* providers = new QMap<int, ovbRobot::ToolShapeProvider>;
    return *providers;
}
} // namespace

void ovbRobot::setToolShapeProvider(int typeId, const ToolShapeProvider& provider)
{
    if (provider)
        shapeProviders().insert(typeId, provider);
    else
        shapeProviders().remove(typeId);
}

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
    const auto it = shapeProviders().constFind(shape.typeId);
    if (it != shapeProviders().constEnd())
    {
        ovToolShape provided = shape;
        if (it.value()(tool, provided))
            shape = provided;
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
