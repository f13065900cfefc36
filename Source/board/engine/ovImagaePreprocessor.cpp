/*
 * Reshapes the grey values around an image's mask tools in its 8-bit working matrix, and fits a
 * polygon tool to an object on request. The constructor can first restore the matrix from the
 * loaded pixels; process then runs the mask tools before the overlap step. For a mask tool, the
 * region is cut as a view, an outline comes from the tool or from a thresholded contour, and
 * reshapeRegion writes through the view into the matrix. The tools run one after another on the
 * same matrix, so overlapping regions see earlier results. autoPolygon works on a fresh grey copy
 * and changes the tool, not the image.
 */
#include "board/engine/ovImagaePreprocessor.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QMetaObject>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace {
constexpr int kCircleTypes[] = {3, 5, 14};
constexpr int kRectangleType = 4;
constexpr int kPolygonType = 11;
// Tied to the 5 degree step in ownOutline: 72 x 5 = 360, so changing one alone leaves the circle
// open or overlapping.
constexpr int kCirclePoints = 72;
// Only contours of at least this many points can be the found object.
constexpr size_t kMinimumObjectPoints = 15;

bool isCircleType(int typeId)
{
    for (int t : kCircleTypes)
        if (t == typeId)
            return true;
    return false;
}

// Truncation toward zero of a value that came from a template: clamped first, so that a
// absurd coordinate can never overflow the integer.
int truncated(double value)
{
    // NaN is caught first, because the clamp would turn it into 1e9.
    if (!(value == value))
        return 0;
    const double limit = 1e9;
    return static_cast<int>(std::max(-limit, std::min(limit, value)));
}

bool debugMode()
{
    return ovCore_ImageManager::instance()->isDebugMode() || ovEngineDebug::isDebugMode();
}

QPolygonF closedPolygon(const std::vector<cv::Point>& points, double dx, double dy)
{
    // dx and dy move the points from region to image coordinates. The first point is repeated at
    // the end, so n points give n + 1, while an empty list stays empty.
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()) + 1);
    for (const cv::Point& p : points)
        polygon.append(QPointF(p.x + dx, p.y + dy));
    if (!polygon.isEmpty())
        polygon.append(polygon.first());
    return polygon;
}

// The polygon tool's vertex list; the tool's own operation when its class offers one.
void setPolygonOfTool(ovMTBase* tool, const QPolygonF& polygon)
{
    if (polygon.isEmpty())
        return;
    if (tool->setPolygon(polygon))
        return;
    // When the tool takes no polygon as a whole, its points are rebuilt: a centre point at the
    // first vertex, then the vertices, converted from parent to tool coordinates. The old points
    // must go first or the new ones would be added to them.
    tool->clearPoints();
    ovMTPoint* centre = tool->addPoint(tool->mapFromParent(polygon.first()), ovMTPoint::Center);
    tool->setCenterPoint(centre);
    for (const QPointF& p : polygon)
        tool->addPoint(tool->mapFromParent(p), ovMTPoint::Vertex);
    tool->geometryChanged();
    tool->update();
}
} // namespace

// --- parameters

ovMaskParameters ovMaskParameters::fromTool(const ovMTBase* tool)
{
    ovMaskParameters p;
    if (!tool)
        return p;
    // A property that the tool does not have reads as false or 0, and that value is stored. A null
    // tool has already returned with the struct's initial values.
    auto b = [tool](const char* name) { return tool->property(name).toBool(); };
    auto i = [tool](const char* name) { return tool->property(name).toInt(); };
    auto d = [tool](const char* name) { return tool->property(name).toDouble(); };
    p.autoShape = b("MaskAutoShape");
    p.blackObject = b("MaskBlackObject");
    p.autoThreshold = b("MaskAutoThreshold");
    p.threshold = i("MaskThreshold");
    p.thresholdSigma = d("MaskThresholdSigma");
    p.convexEstimation = b("MaskConvexEstimation");
    p.attachCenter = b("MaskAttachCenter");
    p.attachLeft = b("MaskAttachLeft");
    p.attachRight = b("MaskAttachRight");
    p.attachTop = b("MaskAttachTop");
    p.attachBottom = b("MaskAttachBottom");
    p.offsetTop = i("MaskOffsetTop");
    p.offsetLeft = i("MaskOffsetLeft");
    p.offsetBottom = i("MaskOffsetBottom");
    p.offsetRight = i("MaskOffsetRight");
    p.brightness = d("MaskBrightness");
    p.contrast = d("MaskContrast");
    p.border = d("MaskBorder");
    p.insideBorder = d("MaskInsideBorder");
    p.outsideBorder = d("MaskOutsideBorder");
    p.insideBorderRatio = d("MaskInsideBorderRatio");
    p.outsideBorderRatio = d("MaskOutsideBorderRatio");
    return p;
}

ovOverlapParameters ovOverlapParameters::fromTool(const ovMTBase* tool)
{
    ovOverlapParameters p;
    if (!tool)
        return p;
    p.removeSmall = tool->property("OL_RemoveSmallRadius").toBool();
    p.smallRadius = tool->property("OL_SmallRadius").toInt();
    p.removeBig = tool->property("OL_RemoveBigRadius").toBool();
    p.bigRadius = tool->property("OL_BigRadius").toInt();
    return p;
}

// --- the grey-value reshaping of a mask region

namespace ovImagePreprocessing {
bool reshapeRegion(cv::Mat& roi, const std::vector<cv::Point>& polygon, const ovMaskParameters& p,
                   std::vector<int>* bandValues)
{
    if (roi.empty() || roi.type() != CV_8UC1)
        return false;
    // With fewer than three points there is nothing to reshape; this counts as success and also
    // skips the blur.
    if (polygon.size() < 3)
        return true;
    // Used as ln(v) - ln(contrast) for each pixel. A negative contrast makes this NaN, and the
    // saturation below stores such values as 0.
    const double lnC = std::log(p.contrast);
    // A negative band width means no band.
    const double B = std::max(0.0, p.border);
    const double halfPi = static_cast<double>(3.1415925f * 0.5f);

    // Pixels farther than the band from the polygon's bounding box are never changed.
    const cv::Rect box = cv::boundingRect(polygon);
    // The cap keeps a huge band width within int, and the extra pixel covers the fraction.
    const int reach = static_cast<int>(std::ceil(std::min(B, 1e6))) + 1;
    const int x0 = std::max(0, box.x - reach), x1 = std::min(roi.cols - 1, box.x + box.width + reach);
    const int y0 = std::max(0, box.y - reach), y1 = std::min(roi.rows - 1, box.y + box.height + reach);

    for (int y = y0; y <= y1; ++y)
    {
        uchar* row = roi.ptr<uchar>(y);
        for (int x = x0; x <= x1; ++x)
        {
            const int v = row[x];
            // With contrast 1 and brightness 2, grey 100 gives D = 4.6 and a target of about 43. A
            // grey below the contrast makes D negative, so with a positive brightness its target
            // is negative and the inside ends at 0. A grey equal to the contrast would divide by
            // 0, hence D = 1. For v = 0 the logarithm is minus infinity and the target 0.
            double D = std::log(static_cast<double>(v)) - lnC;
            if (D == 0.0)
                D = 1.0;
            const double target = v * p.brightness / D;
            // The signed distance in pixels: positive inside the outline, 0 on it, negative
            // outside.
            const double d =
                cv::pointPolygonTest(polygon, cv::Point2f(static_cast<float>(x), static_cast<float>(y)), true);
            double value;
            bool band = true;
            // Beyond the band the inside takes the full target. With B = 0 this branch takes d >=
            // 0 and the rest is skipped, so d / B is not evaluated with a zero band. Within the
            // band the change is weighted: with B = 10, d = 5, insideBorder 0 and ratio 1 the
            // weight is sin(45 degrees) = 0.71, and 100 with target 43 becomes about 60. Outside,
            // the sine runs from 0 to -1, so outsideBorder 1 lets the change fade out at the
            // band's edge.
            if (d >= B)
            {
                value = target;
                band = false;
            }
            else if (d >= 0.0)
                value = (std::sin(d / B * halfPi) + p.insideBorder) * (target - v) * p.insideBorderRatio + v;
            else if (d >= -B)
                value = (std::sin(d / B * halfPi) + p.outsideBorder) * (target - v) * p.outsideBorderRatio + v;
            else
                continue;
            // Saturated both ways: a value below 0 would otherwise wrap to a bright grey.
            if (!(value >= 0.0))
                value = 0.0;
            else if (value > 255.0)
                value = 255.0;
            const int stored = static_cast<int>(value);
            row[x] = static_cast<uchar>(stored);
            // Collects new values of band pixels that were darker than 200 before the change. The
            // list is appended to, not cleared.
            if (band && v < 200 && bandValues)
                bandValues->push_back(stored);
        }
    }
    // The blur covers the whole region, including pixels the loop left alone. As the result goes
    // back into roi, the matrix that roi is a view of changes too.
    cv::GaussianBlur(roi, roi, cv::Size(3, 3), 3.0, 3.0);
    return true;
}

QPointF catmullRom(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double t)
{
    // The weights add up to 1, and the curve passes through p1 at t = 0 and p2 at t = 1. Halfway
    // they are -0.0625, 0.5625, 0.5625 and -0.0625, so the outer points pull slightly the other
    // way.
    const double t2 = t * t, t3 = t2 * t;
    const double w0 = (2 * t2 - t3 - t) / 2.0;
    const double w1 = (3 * t3 - 5 * t2 + 2) / 2.0;
    const double w2 = (4 * t2 - 3 * t3 + t) / 2.0;
    const double w3 = (t3 - t2) / 2.0;
    return p0 * w0 + p1 * w1 + p2 * w2 + p3 * w3;
}

QPolygonF catmullRomCurve(const QPolygonF& polygon)
{
    QPolygonF curve;
    if (polygon.isEmpty())
        return curve;
    QString xs, ys;
    for (const QPointF& p : polygon)
    {
        xs += QString::asprintf("%f ", p.x());
        ys += QString::asprintf("%f ", p.y());
    }
    qCDebug(lcEngine).noquote() << "x[" << xs << "]";
    qCDebug(lcEngine).noquote() << "y[" << ys << "]";
    const int n = polygon.size();
    // For five points last is 4, so sample 20 has u = 20 / 60 * 4 = 1.33 and lies a third of the
    // way from point 1 to point 2. The samples stop short of the last point, since i / 60 stays
    // below 1.
    const int last = n - 1;
    constexpr int kSteps = 60;
    for (int i = 0; i < kSteps; ++i)
    {
        // The parameter runs over the whole polygon; the segment index picks the control points.
        const double u = static_cast<double>(i) / kSteps * last;
        const int k = static_cast<int>(u);
        const double t = u - k;
        // Indices beyond the ends repeat the end point, which gives the first and last segments
        // their missing neighbour. A single point yields 60 copies of itself.
        auto at = [&](int index) { return polygon.at(std::max(0, std::min(last, index))); };
        curve.append(catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t));
    }
    return curve;
}
} // namespace ovImagePreprocessing

// --- the preprocessor

cv::Mat ovImagaePreprocessor::greyOfOriginal(const ovImage* image)
{
    if (!image)
        return cv::Mat();
    const cv::Mat& pixels = image->originalMat();
    cv::Mat grey;
    switch (pixels.type())
    {
    case CV_8UC1:
        // The clone keeps the result apart from the image's own pixels, so callers may write into
        // it. The colour conversions allocate a new matrix anyway, and other pixel types come back
        // empty.
        grey = pixels.clone();
        break;
    case CV_8UC3:
        cv::cvtColor(pixels, grey, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(pixels, grey, cv::COLOR_BGRA2GRAY);
        break;
    default:
        break;
    }
    return grey;
}

// Without this reset, a second run would reshape grey values that the first had already changed.
// With any other WorkingMatrix value the matrix is taken as it stands.
ovImagaePreprocessor::ovImagaePreprocessor(ovImage* image, WorkingMatrix working) : m_image(image)
{
    // An empty working matrix makes the image rebuild it from the loaded pixels (16-bit data).
    // One that no run has written into since it was built is kept: building it again would only
    // copy a large picture's grey on the window's thread (the grey of a picture drawn beside the
    // window comes with it).
    if (m_image && working == WorkingMatrix::MayHoldEarlierRun && !m_image->holdsGreyAsBuilt())
        m_image->setMat8(greyOfOriginal(m_image));
}

ovImagaePreprocessor::~ovImagaePreprocessor() = default;

void ovImagaePreprocessor::process()
{
    // The mask tools store their result in the image before the overlap step starts.
    applyMaskTools();
    applyOverlappingTools();
}

QPolygonF ovImagaePreprocessor::ownOutline(const ovMTBase* tool)
{
    QPolygonF outline;
    if (!tool)
        return outline;
    const int type = tool->typeId();
    if (isCircleType(type))
    {
        const ovToolShape shape = ovbRobot::toolShape(tool);
        const QPointF c = tool->centerPosInParent();
        // The circle uses radiusX for both axes. Its 72 points do not repeat the first one at the
        // end.
        for (int k = 0; k < kCirclePoints; ++k)
        {
            const double a = k * 5.0 * M_PI / 180.0;
            outline.append(QPointF(c.x() + shape.radiusX * std::cos(a), c.y() + shape.radiusX * std::sin(a)));
        }
    }
    else if (type == kRectangleType)
    {
        // Points 0 and 2 are taken as opposite corners. The bounding rectangle after mapping makes
        // the outline upright even when the tool is rotated.
        const QList<ovMTPoint*> points = tool->points();
        if (points.size() < 3)
            return outline;
        const QRectF r =
            tool->mapToParent(QRectF(points.at(0)->pos(), points.at(2)->pos()).normalized()).boundingRect();
        outline << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
    }
    else if (type == kPolygonType)
    {
        outline = tool->outlineInParent();
    }
    return outline;
}

void ovImagaePreprocessor::applyMaskTools()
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
        if (!tool || tool->usage() != ovImagePreprocessing::MaskToolUsage)
            continue;
        tools.append(tool);
        // Done while collecting, so the annotation is switched off for tools that applyMaskTool
        // later skips as well.
        tool->setShowAnnotation(false, false);
    }
    // The tools write into the working matrix: it must not be the pixels themselves.
    if (!tools.isEmpty())
        working = m_image->mat8ForWriting();
    for (ovMTBase* tool : qAsConst(tools))
        applyMaskTool(working, tool);
    m_image->setMat8(working);
}

void ovImagaePreprocessor::applyMaskTool(cv::Mat& working, ovMTBase* tool)
{
    const ovMaskParameters p = ovMaskParameters::fromTool(tool);
    const QRectF r = tool->pointsRectInParent();
    const int x = truncated(r.x() - p.offsetLeft);
    const int y = truncated(r.y() - p.offsetTop);
    // The right edge is truncated and x subtracted, instead of truncating the width. From x = 10.7
    // and width 20.6 the edge 31.3 gives 31 and w = 21; the width alone would give 20 and lose a
    // column.
    const int w = truncated(r.x() + r.width() + p.offsetRight) - x;
    const int h = truncated(r.y() + r.height() + p.offsetBottom) - y;
    // A region that comes too near the image border is skipped as a whole, not clipped: x and y
    // must be at least 1, and the far edges must stay below the last column and row.
    if (x <= 0 || y <= 0 || y + h >= working.rows - 1 || x + w >= working.cols - 1 || w <= 5 || h <= 5)
        return;

    // This is a view, so whatever is written to roi lands in working.
    cv::Mat roi = working(cv::Rect(x, y, w, h));
    ovEngineDebug::show(QStringLiteral("mat_roi%1").arg(tool->id()), roi);
    tool->clearOverlayPolygons();
    tool->clearOverlayPolygons2();

    QPolygonF object;
    if (p.autoShape)
    {
        cv::Mat binary;
        if (p.blackObject)
        {
            // The threshold search may replace its argument by a binary image, so it gets a copy
            // and roi keeps the grey values that reshapeRegion needs.
            cv::Mat copy = roi.clone();
            const int t = ovbInspection::instance()->autoThresholdBySigma(copy, p.thresholdSigma);
            cv::threshold(roi, binary, p.autoThreshold ? t : p.threshold, 255, cv::THRESH_BINARY_INV);
        }
        else
        {
            // For a bright object the search runs on the inverted region, where the object is
            // dark. The automatic level therefore belongs to inverted greys: t = 60 selects
            // inverted values up to 60, that is greys from 195 up. The manual level is compared
            // with the original greys. Either way the object becomes 255, as findContours needs.
            cv::Mat inverted = cv::Scalar(255) - roi;
            cv::Mat copy = inverted.clone();
            const int t = ovbInspection::instance()->autoThresholdBySigma(copy, p.thresholdSigma);
            if (p.autoThreshold)
                cv::threshold(inverted, binary, t, 255, cv::THRESH_BINARY_INV);
            else
                cv::threshold(roi, binary, p.threshold, 255, cv::THRESH_BINARY);
        }
        ovEngineDebug::show(QStringLiteral("mat_roi_otsu%1").arg(tool->id()), binary);

        std::vector<std::vector<cv::Point>> contours;
        // Outer contours alone are asked for, so holes in the object are ignored. Storing every
        // border point makes kMinimumObjectPoints a measure of border length.
        cv::findContours(binary.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        int chosen = -1;
        double chosenArea = 0.0;
        for (size_t i = 0; i < contours.size(); ++i)
        {
            if (contours[i].size() < kMinimumObjectPoints)
                continue;
            const double area = cv::contourArea(contours[i]);
            // The largest area wins and the first of equals stays. The test for chosen < 0 lets a
            // contour of area 0 be taken when it is the first long enough.
            if (chosen < 0 || area > chosenArea)
            {
                chosen = static_cast<int>(i);
                chosenArea = area;
            }
        }
        // Without an object the region keeps its grey values and the tool stays as visible as it
        // was.
        if (chosen < 0)
            return;
        std::vector<cv::Point> points = contours[chosen];
        if (p.convexEstimation)
        {
            // The hull bridges dents in the contour, such as a reflection at the object's edge.
            std::vector<cv::Point> hull;
            cv::convexHull(points, hull);
            points.swap(hull);
        }
        object = closedPolygon(points, x, y);
        tool->addOverlayPolygon(object, QColor(Qt::yellow));
        if (object.isEmpty())
            return;
    }

    const QPolygonF own = ownOutline(tool);
    QPolygonF applied;
    // Without autoShape the tool's own outline is used. A polygon tool keeps its shape and is
    // moved onto the found object, while other tool types take over the object's contour.
    if (!p.autoShape)
    {
        applied = own;
    }
    else if (tool->typeId() == kPolygonType)
    {
        const QRectF A = object.boundingRect();
        const QRectF S = own.boundingRect();
        const double centredX = (A.x() + A.width() / 2) - (S.x() + S.width() / 2);
        const double centredY = (A.y() + A.height() / 2) - (S.y() + S.height() / 2);
        // An axis without an attachment stays centred. The order of the tests sets the precedence:
        // right beats left, top beats bottom, and centre beats them all. With the object at x =
        // 100, 40 wide, and the tool at x = 80, 20 wide, dx is 30 centred, 20 for left and 40 for
        // right.
        double dx = centredX, dy = centredY;
        if (p.attachBottom)
            dy = (A.y() + A.height()) - (S.y() + S.height());
        if (p.attachLeft)
            dx = A.x() - S.x();
        if (p.attachRight)
            dx = (A.x() + A.width()) - (S.x() + S.width());
        if (p.attachTop)
            dy = A.y() - S.y();
        if (p.attachCenter)
        {
            dx = centredX;
            dy = centredY;
        }
        qCDebug(lcEngine) << "rect_auto " << A;
        qCDebug(lcEngine) << "rect_self " << S;
        applied = own.translated(dx, dy);
    }
    else
    {
        applied = object;
    }
    tool->addOverlayPolygon(applied, QColor(Qt::red));
    tool->update();

    if (applied.size() <= 2)
        return;
    std::vector<cv::Point> polygon;
    polygon.reserve(applied.size());
    // Goes back from image to region coordinates, as reshapeRegion expects. The 0.5 rounds to the
    // nearest pixel: 62.7 in a region at x = 50 gives 13.2, stored as 13.
    for (const QPointF& pt : applied)
        polygon.emplace_back(truncated(pt.x() - x + 0.5), truncated(pt.y() - y + 0.5));
    std::vector<int> band;
    ovImagePreprocessing::reshapeRegion(roi, polygon, p, &band);
    double mean = 0.0, deviation = 0.0;
    if (!band.empty())
    {
        cv::Scalar m, s;
        // The matrix wraps the vector's memory without copying, so band must outlive it. The
        // figures go to the log alone and stay 0 when no band pixel was collected.
        cv::meanStdDev(cv::Mat(band, false), m, s);
        mean = m[0];
        deviation = s[0];
    }
    ovEngineDebug::logLine(
        QStringLiteral("mask: mean=%1,stddev=%2").arg(ovEngineDebug::number(mean), ovEngineDebug::number(deviation)));
    // On a template, or in debug mode, the tool stays visible.
    if (m_image->kind() != ovImage::KindTemplate && !debugMode())
        tool->setVisible(false);
}

void ovImagaePreprocessor::autoPolygon(ovMTBase* tool)
{
    if (!tool || tool->typeId() != kPolygonType || tool->usage() != ovImagePreprocessing::MaskToolUsage)
        return;
    const ovImage* image = tool->image();
    if (!image)
        return;
    const ovMaskParameters p = ovMaskParameters::fromTool(tool);
    const QRectF r = tool->pointsRectInParent();
    const double B = p.border;
    // The search region extends two band widths beyond the tool on each side: with border 5, a
    // rectangle 100 wide starts 10 px earlier and becomes 120 wide.
    const double x = r.x() - 2 * B, y = r.y() - 2 * B;
    const double w = r.width() + 4 * B, h = r.height() + 4 * B;
    const cv::Mat grey = greyOfOriginal(image);
    if (grey.empty())
        return;
    // Written as a negated conjunction so that a NaN coordinate, which fails any comparison, is
    // refused too.
    if (!(x > 0 && y > 0 && y + h < grey.rows - 1 && x + w < grey.cols - 1 && w > 5 && h > 5))
        return;
    // A view into the local grey copy, so binarising it leaves the image's own pixels alone.
    cv::Mat roi = grey(cv::Rect(truncated(x), truncated(y), truncated(w), truncated(h)));
    ovEngineDebug::show(QStringLiteral("mat_roi%1").arg(tool->id()), roi);

    cv::Mat binary;
    if (p.blackObject)
    {
        // On success the ROI itself is binarised first.
        const int t = ovbInspection::instance()->autoThresholdBySigma(roi, p.thresholdSigma);
        cv::threshold(roi, binary, p.autoThreshold ? t : p.threshold, 255, cv::THRESH_BINARY_INV);
    }
    else
    {
        cv::Mat inverted = cv::Scalar(255) - roi;
        const int t = ovbInspection::instance()->autoThresholdBySigma(inverted, p.thresholdSigma);
        ovEngineDebug::show(QStringLiteral("mat_roi"), inverted);
        if (p.autoThreshold)
            cv::threshold(inverted, binary, t, 255, cv::THRESH_BINARY);
        else
            cv::threshold(roi, binary, p.threshold, 255, cv::THRESH_BINARY);
    }

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // RETR_TREE also delivers inner contours, so the outline of a hole can be chosen.
    cv::findContours(binary.clone(), contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_TC89_KCOS);
    int chosen = -1;
    for (size_t i = 0; i < contours.size(); ++i)
    {
        // The choice goes by the number of points left after the chain approximation, not by area
        // as in applyMaskTool: a jagged contour can beat a larger smooth one. The first of equals
        // stays.
        if (chosen < 0 || contours[i].size() > contours[chosen].size())
            chosen = static_cast<int>(i);
    }
    if (chosen < 0 || contours[chosen].empty())
        return;
    std::vector<cv::Point> points = contours[chosen];
    if (p.convexEstimation)
    {
        std::vector<cv::Point> hull;
        cv::convexHull(points, hull);
        points.swap(hull);
    }
    // The contour replaces the tool's earlier vertices; the returns above leave them as they were.
    setPolygonOfTool(tool, closedPolygon(points, x, y));
}
