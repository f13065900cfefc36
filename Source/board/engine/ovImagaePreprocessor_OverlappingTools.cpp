// Overlapping tools: inside their rectangle, structures of a chosen size are removed with a
// rolling-ball background subtraction before the robots read the working matrix.

#include "board/engine/ovImagaePreprocessor.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovbInspection.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace ovImagePreprocessing {
namespace {
int clampRadius(int radius, const cv::Mat& roi)
{
    const int limit = std::min(std::max(roi.cols, roi.rows), MaximumOverlapRadius);
    return std::max(1, std::min(radius, std::max(1, limit)));
}
} // namespace

bool removeOverlaps(cv::Mat& roi, const ovOverlapParameters& p)
{
    if (roi.empty() || roi.type() != CV_8UC1)
        return false;
    if (p.removeSmall)
    {
        cv::Mat foreground = cv::Scalar(255) - roi;
        cv::Mat background;
        ovBackgroundSubtracter subtracter;
        if (!subtracter.subtractBackground(foreground, background, clampRadius(p.smallRadius, roi), 0, 255))
            return false;
        cv::Mat scaled;
        foreground.convertTo(scaled, CV_8U, 1.5);
        scaled.copyTo(roi);
        ovEngineDebug::show(QStringLiteral("mat_roi_1"), roi);
        ovEngineDebug::show(QStringLiteral("mat_foreground_1"), foreground);
        ovEngineDebug::show(QStringLiteral("mat_background_1"), background);
    }
    if (p.removeBig)
    {
        cv::Mat foreground = cv::Scalar(255) - roi;
        cv::Mat background;
        ovBackgroundSubtracter subtracter;
        if (!subtracter.subtractBackground(foreground, background, clampRadius(p.bigRadius, roi), 0, 255))
            return false;
        cv::morphologyEx(foreground, foreground, cv::MORPH_OPEN, cv::Mat(), cv::Point(-1, -1), 3, cv::BORDER_CONSTANT,
                         cv::morphologyDefaultBorderValue());
        // A small radius under 1 would divide by zero; it counts as 10 (divisor 1).
        const double divisor = p.smallRadius < 1 ? 1.0 : p.smallRadius / 10.0;
        cv::Mat scaled;
        foreground.convertTo(scaled, CV_8U, 1.0 / divisor);
        scaled.copyTo(roi);
        ovEngineDebug::show(QStringLiteral("mat_roi_2"), roi);
        ovEngineDebug::show(QStringLiteral("mat_foreground_2"), foreground);
        ovEngineDebug::show(QStringLiteral("mat_background_2"), background);
    }
    return true;
}

} // namespace ovImagePreprocessing

void ovImagaePreprocessor::applyOverlappingTools()
{
    if (!m_image)
        return;
    cv::Mat working = m_image->mat8();
    if (working.empty() || working.type() != CV_8UC1)
        return;
    QList<ovMTBase*> tools;
    const QList<ovMTBase*> all = m_image->measurementTools();
    for (ovMTBase* tool : all)
    {
        if (!tool ||
            tool->property("MT_Usage").toString() != QLatin1String(ovImagePreprocessing::overlappingToolRole()))
            continue;
        tools.append(tool);
        tool->setShowAnnotation(false, false);
    }
    // The tools write into the working matrix: it must not be the pixels themselves.
    if (!tools.isEmpty())
        working = m_image->mat8ForWriting();
    for (ovMTBase* tool : qAsConst(tools))
        applyOverlappingTool(working, tool);
}

void ovImagaePreprocessor::applyOverlappingTool(cv::Mat& working, ovMTBase* tool)
{
    const QRectF r = ovbInspection::instance()->robotRoiRect(tool, false);
    // The region comes from the loaded pixels' size; keep it inside the working matrix too.
    const cv::Rect region = cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                                     static_cast<int>(r.height())) &
                            cv::Rect(0, 0, working.cols, working.rows);
    // A region under 10 px has no image to work on.
    if (region.width <= 0 || region.height <= 0)
        return;
    cv::Mat roi = working(region);
    ovEngineDebug::show(QStringLiteral("mat_roi_0"), roi);
    ovImagePreprocessing::removeOverlaps(roi, ovOverlapParameters::fromTool(tool));
}
