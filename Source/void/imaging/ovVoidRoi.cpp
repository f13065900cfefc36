/*
 * Turns the grey pixels under one ROI into a 0/1 void picture and has it measured and judged. The
 * rectangle is copied, and border, repair, smoothing and flattening each alter that same copy
 * before it is thresholded. An LED can end there as showing no object; otherwise the picture is
 * masked and judged whole, or split into balls that are flattened, thresholded and judged
 * separately. The balls write into the shared copy and the shared void picture, so they run in
 * parallel only when their rectangles are disjoint.
 */
#include "void/imaging/ovVoidRoi.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "void/imaging/ovVoidFlatten.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovVoidRoi {
void smooth(cv::Mat& picture, const ovVoidPreparation& p)
{
    if (picture.empty())
        return;
    // Dark voids are made bright whether or not the picture is blurred: the threshold always
    // calls the bright side void.
    if (!p.defectIsWhite)
        cv::bitwise_not(picture, picture);
    int k = p.smoothSize;
    int s = p.smoothSigma;
    if (k <= 0 || s <= 0)
        return;
    // GaussianBlur accepts odd kernel sizes only, so 4 becomes 5.
    if (k % 2 == 0)
        ++k;
    if (s % 2 == 0)
        ++s;
    // The 0 makes the vertical sigma equal to the horizontal one; the border mode mirrors the
    // picture at its edge without repeating the edge pixel.
    cv::GaussianBlur(picture, picture, cv::Size(k, k), s, 0, cv::BORDER_REFLECT_101);
}

// With mean 100, deviation 20 and k 1.5 the sum is 130.5 and the result 130. A mask without any
// non-zero pixel gives mean and deviation 0, hence threshold 0.
int automaticThreshold(const cv::Mat& picture, double k, const cv::Mat& mask)
{
    if (picture.empty())
        return 0;
    cv::Scalar mean, deviation;
    if (mask.empty())
        cv::meanStdDev(picture, mean, deviation);
    else
        cv::meanStdDev(picture, mean, deviation, mask);
    const double t = k * deviation[0] + mean[0] + 0.5;
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // here instead of reaching the cast.
    if (!(t > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

// Code 1 has the last word: it sets a pixel even outside the region, while codes 2 and 255 and a
// zero in the region clear it. Elsewhere the segmentation's value stays. With both masks empty
// nothing changes.
void applyOverrides(cv::Mat& voids, const cv::Mat& region, const cv::Mat& overrides)
{
    // Written as selects without branches, one loop per case, so that they run as vectors.
    for (int y = 0; y < voids.rows; ++y)
    {
        uchar* v = voids.ptr<uchar>(y);
        const int n = voids.cols;
        const uchar* r = region.empty() ? nullptr : region.ptr<uchar>(y);
        const uchar* o = overrides.empty() ? nullptr : overrides.ptr<uchar>(y);
        if (o && r)
        {
            for (int x = 0; x < n; ++x)
            {
                const uchar m = o[x];
                // Single & on the comparisons evaluates all of them, which avoids the branches
                // that && would bring.
                const uchar kept = (m != VoidMaskNoVoid) & (m != VoidMaskExcluded) & (r[x] != 0) ? v[x] : 0;
                v[x] = m == VoidMaskVoid ? 1 : kept;
            }
        }
        else if (o)
        {
            for (int x = 0; x < n; ++x)
            {
                const uchar m = o[x];
                const uchar kept = (m != VoidMaskNoVoid) & (m != VoidMaskExcluded) ? v[x] : 0;
                v[x] = m == VoidMaskVoid ? 1 : kept;
            }
        }
        else if (r)
        {
            for (int x = 0; x < n; ++x)
                v[x] = r[x] != 0 ? v[x] : 0;
        }
    }
}

namespace {
// The maximum is 1, not 255, so that the result can be combined bit by bit with the 0/1 ball
// masks.
cv::Mat thresholded(const cv::Mat& picture, int t)
{
    cv::Mat binary;
    cv::threshold(picture, binary, t, 1, cv::THRESH_BINARY);
    return binary;
}

// The pixel below the rounded-up coordinate: 5.2 gives 5, but a whole 5.0 gives 4. The clamp keeps
// the cast within int's range.
int toPixel(double v)
{
    v = std::max(std::min(v, 1.0e8), -1.0e8);
    return static_cast<int>(std::ceil(v)) - 1;
}

// The mean grey levels of an LED ROI and whether they show no part.
bool showsNoObject(const cv::Mat& image, const ovVoidPixelRect& rect, const cv::Mat& raw, const cv::Mat& voids,
                   const ovVoidVerification& v, double& difference)
{
    const cv::Rect L = v.cornerRect & cv::Rect(0, 0, image.cols, image.rows);
    double B = 0.0, T = 0.0;
    if (!L.empty())
    {
        // Selects the corner pixels outside the ROI's picture, so that the part itself does not
        // count as background. If the picture covers the whole corner, nothing is selected and the
        // mean is 0.
        cv::Mat background(L.size(), CV_8UC1, cv::Scalar(255));
        const cv::Rect inside = rect.rect() & L;
        if (!inside.empty())
            background(inside - L.tl()).setTo(0);
        B = cv::mean(image(L), background)[0];
        // The same selection is applied to the template, which therefore needs the size of the
        // corner rectangle after clipping to the image.
        if (v.templateBackground.size() == L.size())
            T = cv::mean(v.templateBackground, background)[0];
    }
    // The part's grey level from the same raw pixels as the backgrounds: the prepared picture
    // may be inverted and flattened.
    const cv::Mat part = voids == 0;
    const double F = cv::mean(raw, part)[0];
    const double dt = std::fabs(T - B);
    const double df = std::fabs(F - B);
    if (ovImagingDiagnostics::traceEnabled())
        ovImagingDiagnostics::trace("Tmpl Background mean " + ovImagingDiagnostics::number(T) + "    bkground mean " +
                                    ovImagingDiagnostics::number(B) +
                                    "  difference: " + ovImagingDiagnostics::number(dt) + " foreground mean " +
                                    ovImagingDiagnostics::number(F));
    // Two independent signs: the part hardly differs from its background, or the background is far
    // from the template. With F 70, B 60, T 65 and limits 20 and 30, df is 10, below 20, so no
    // object is reported with difference 10.
    const bool none = v.meanMin > df || dt > v.meanMax;
    // Set in either case, so the caller's value is also filled when an object was found.
    difference = dt > v.meanMax ? dt : df;
    return none;
}

// The ball's masks in its picture (offset: the picture's image pixel): the region (its outline
// filled, and the indented outline) and the indented outline alone; returns the ball's area.
double ballMasks(const ovVoidPin& pin, cv::Point offset, const cv::Size& size, int indent, cv::Mat& region,
                 cv::Mat& indented)
{
    region = cv::Mat::zeros(size, CV_8UC1);
    indented = cv::Mat::zeros(size, CV_8UC1);
    auto contourOf = [&](const std::vector<cv::Point2d>& points) {
        std::vector<std::vector<cv::Point>> c(1);
        for (const cv::Point2d& p : points)
            c[0].emplace_back(toPixel(p.x) - offset.x, toPixel(p.y) - offset.y);
        return c;
    };
    if (!pin.contour.empty())
        cv::drawContours(region, contourOf(pin.contour), 0, cv::Scalar(1), cv::FILLED);
    // Counted before the indented outline is merged in, so the indent does not change the area the
    // ratios refer to.
    double area = cv::countNonZero(region);
    if (pin.ratioBasedOn == 1)
    {
        cv::Mat second = cv::Mat::zeros(size, CV_8UC1);
        if (!pin.secondContour.empty())
            cv::drawContours(second, contourOf(pin.secondContour), 0, cv::Scalar(1), cv::FILLED);
        // The second outline is drawn on the ball's picture, so what lies beyond that picture is
        // not counted.
        area = cv::countNonZero(second);
    }
    // The outline shrunk about its bounding box's corner by the indent on every side.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const cv::Point2d& p : pin.contour)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double W = maxX - minX, H = maxY - minY, t = indent;
    // An outline too small for the indent leaves `indented` empty, and then only code 1 of the
    // defect mask can still make voids in this ball.
    if (!pin.contour.empty() && W - 2 * t > 0 && H - 2 * t > 0)
    {
        // For a width of 40 and an indent of 4 the scale is 32 / 40 = 0.8: the left edge moves to
        // minX + 4 and the right edge to minX + 4 + 32, which is maxX - 4.
        const double sx = (W - 2 * t) / W, sy = (H - 2 * t) / H;
        std::vector<cv::Point2d> inner;
        inner.reserve(pin.contour.size());
        for (const cv::Point2d& p : pin.contour)
            inner.emplace_back(minX + t + (p.x - minX) * sx, minY + t + (p.y - minY) * sy);
        cv::drawContours(indented, contourOf(inner), 0, cv::Scalar(1), cv::FILLED);
    }
    region |= indented;
    return area;
}

// Whether any two of the rectangles share a pixel (sorted by their left edges, each is compared
// with those that start before it ends).
bool anyOverlap(std::vector<cv::Rect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
    // Once a rectangle starts at or beyond the right edge of rects[i], all later ones do too, so
    // the inner loop can stop there.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t k = i + 1; k < rects.size() && rects[k].x < rects[i].x + rects[i].width; ++k)
            if (!(rects[i] & rects[k]).empty())
                return true;
    return false;
}

// May run on several threads at once: it writes only to `out` and to the ball's own rectangle in
// the ROI and void pictures, and reads the rest of the result.
void judgeBall(const cv::Mat& defectMask, cv::Mat& roi, const ovVoidRoiParameters& p, const ovVoidRoiResult& r,
               const ovVoidPin& pin, ovVoidPinResult& out)
{
    const int indent = p.useContourIndent ? p.indentThickness : 0;
    const int border = (p.useBlackBoundary && p.shape.typeId == ovVoidShape::Rectangle) ? p.blackBoundary : 0;
    const ovVoidFlatten::LocalParameters local{p.preparation.flattenFrom, p.preparation.flattenTo,
                                               p.preparation.flattenRadius, border};
    const cv::Rect frame = r.rect.rect();
    const cv::Rect ball = out.rect;
    cv::Mat picture = roi(cv::Rect(out.offset, ball.size())); // shares the ROI's pixels
    if (p.preparation.useFlattening)
    {
        // The one grey level is added only when the flattening reports success; the addition
        // saturates, so 255 stays 255.
        if (ovVoidFlatten::flattenBackgroundLocal(picture, p.shape, frame.tl(), local))
            cv::add(picture, cv::Scalar(1), picture);
    }
    cv::Mat region, indented;
    out.area = ballMasks(pin, ball.tl(), ball.size(), indent, region, indented);
    int t = r.thresholdComputed ? r.threshold : p.preparation.threshold;
    // Each ball gets its own threshold from the pixels within its outline, in place of the one
    // computed over the whole ROI. The indent does not narrow these statistics, only the search
    // below.
    if (p.preparation.thresholdAuto)
        t = automaticThreshold(picture, p.preparation.thresholdOffset, region);
    out.threshold = t;
    cv::Mat voids = thresholded(picture, t);
    voids &= region;
    voids &= indented;
    // Applied after the outline masks and without a region, so code 1 makes a void anywhere in the
    // ball's rectangle, even outside its outline.
    if (!defectMask.empty())
        applyOverrides(voids, cv::Mat(), defectMask(ball));
    (void)ovVoidJudge::measureAndJudge(voids, ball.tl(), out.area, r.roiDiameter, 1, p.judge, out.judgement);
    // A view into the ROI's void picture. OR is used because rectangles may overlap, and plain
    // copying would erase a neighbour's voids.
    cv::Mat place = r.voidPixels(cv::Rect(out.offset, ball.size()));
    place |= voids;
}

void judgeBalls(const cv::Mat& defectMask, cv::Mat& roi, const ovVoidRoiParameters& p, ovVoidRoiResult& r)
{
    const cv::Rect frame = r.rect.rect();
    // Allocated before any ball is measured, since the balls only write into views of it.
    r.voidPixels = cv::Mat::zeros(roi.size(), CV_8UC1);
    // One entry per pin in the same order, skipped pins included, and sized up front so that
    // references into it stay valid while the balls are measured.
    r.pins.resize(p.pins.size());
    std::vector<size_t> judged;
    std::vector<cv::Rect> rects;
    for (size_t i = 0; i < p.pins.size(); ++i)
    {
        const ovVoidPin& pin = p.pins[i];
        ovVoidPinResult& out = r.pins[i];
        if (ovImagingDiagnostics::traceEnabled())
            ovImagingDiagnostics::trace("Pin " + std::to_string(i));
        if (pin.contour.size() < 6)
            continue;
        std::vector<cv::Point> points;
        points.reserve(pin.contour.size());
        for (const cv::Point2d& q : pin.contour)
            points.emplace_back(toPixel(q.x), toPixel(q.y));
        const cv::Rect ball = cv::boundingRect(points);
        // A ball must lie wholly in the ROI's picture; one cut by its edge is skipped, which also
        // keeps the later views within bounds.
        if ((ball & frame) != ball)
            continue;
        out.judged = true;
        out.rect = ball;
        out.offset = ball.tl() - frame.tl();
        judged.push_back(i);
        rects.push_back(ball);
    }
    // A ball's picture shares the ROI's pixels and is flattened in place: balls whose pictures
    // overlap are measured one after the other in pin order, all others side by side.
    auto measure = [&](size_t k) {
        const size_t i = judged[k];
        judgeBall(defectMask, roi, p, r, p.pins[i], r.pins[i]);
    };
    if (anyOverlap(rects))
    {
        for (size_t k = 0; k < judged.size(); ++k)
            measure(k);
    }
    else
    {
        cv::parallel_for_(cv::Range(0, static_cast<int>(judged.size())), [&](const cv::Range& range) {
            for (int k = range.start; k < range.end; ++k)
                measure(static_cast<size_t>(k));
        });
    }
    // The voids are numbered through the balls in pin order, as the ROI holds them.
    int number = 1;
    // Runs after all balls are finished, so numbers and sums do not depend on the order in which
    // threads completed.
    for (size_t i : judged)
    {
        ovVoidPinResult& out = r.pins[i];
        for (ovVoidFound& v : out.judgement.voids)
            v.number = number++;
        r.defective = r.defective || out.judgement.defective;
        r.pinsVoidArea += out.judgement.totalArea;
        r.pinsArea += out.area;
    }
    // A ratio of sums, not a mean of ratios: 10 of 100 and 60 of 300 pixels give 70 / 400 = 0.175,
    // not 0.15.
    r.pinsRatio = r.pinsArea > 0.0 ? r.pinsVoidArea / r.pinsArea : 0.0;
}
} // namespace

// Ok does not mean judged: a ROI without a usable rectangle also returns Ok, with the outcome left
// at Skipped. The inputs are only read, and the result is reset first, so nothing survives from an
// earlier run.
Status inspect(const cv::Mat& image, const cv::Mat& defectMask, const ovVoidRoiParameters& p, ovVoidRoiResult& r)
{
    r = ovVoidRoiResult();
    if (image.empty() || image.type() != CV_8UC1)
        return Status::BadInput;
    // The mask is cut with the image's own rectangles, so its size must match exactly.
    if (!defectMask.empty() && (defectMask.size() != image.size() || defectMask.type() != CV_8UC1))
        return Status::BadInput;
    const cv::Size size = image.size();

    // The ROI's own rectangle and picture; the area is taken before any border is added.
    r.rect = ovVoidShapes::pixelRect(p.shape.vertexRect, 0, size);
    if (!r.rect.isValid() || r.rect.width() < 2 || r.rect.height() < 2)
        return Status::Ok;
    const int indent = p.useContourIndent ? p.indentThickness : 0;
    r.roiArea = ovVoidShapes::areaPixels(p.shape, r.rect, indent);
    r.areaMeasured = true;
    r.roiDiameter = ovVoidShapes::diameter(p.shape);

    // A rectangle ROI's black border: the picture grows by the border's width (as far as the
    // image goes) and a frame that wide is made black.
    int border = 0;
    if (p.useBlackBoundary && p.shape.typeId == ovVoidShape::Rectangle)
    {
        border = std::max(p.blackBoundary, 0);
        // From here on the rectangle includes the border, and all later cuts, offsets and masks
        // refer to this larger one.
        r.rect = ovVoidShapes::pixelRect(p.shape.vertexRect, border, size);
    }
    cv::Mat roi = image(r.rect.rect()).clone();
    if (border > 0)
    {
        // Limited to the picture, because a border of 10 on 8 rows would ask for rows that do not
        // exist.
        const int by = std::min(border, roi.rows), bx = std::min(border, roi.cols);
        roi.rowRange(0, by).setTo(0);
        roi.rowRange(roi.rows - by, roi.rows).setTo(0);
        roi.colRange(0, bx).setTo(0);
        roi.colRange(roi.cols - bx, roi.cols).setTo(0);
    }
    const bool verify = p.verification.enabled && p.shape.typeId == ovVoidShape::LED;
    // Taken before inversion and smoothing, so that the part is compared with the background on
    // original grey values. No border can be in it, as that needs a rectangle and this an LED.
    const cv::Mat raw = verify ? roi.clone() : cv::Mat();
    ovImagingDiagnostics::show("mat_grayROIed_\"bga_roi\"", roi);

    const ovVoidPreparation& prep = p.preparation;
    // Ball by ball, the flattening is left to judgeBall and the picture is only smoothed here.
    if (!p.insidePins && prep.useFlattening)
    {
        // Pixels darker than the estimate's lowest grey value are filled from their surroundings.
        if (prep.flattenFrom > 0)
        {
            // Must come before smooth, which may invert the picture: flattenFrom is compared with
            // the original grey values here.
            const cv::Mat dark = roi < prep.flattenFrom;
            if (cv::countNonZero(dark) > 0)
                cv::inpaint(roi, dark, roi, 3.0, cv::INPAINT_TELEA);
        }
        smooth(roi, prep);
        if (prep.flattenAlgorithm == 0)
        {
            const ovVoidFlatten::LocalParameters local{prep.flattenFrom, prep.flattenTo, prep.flattenRadius, border};
            (void)ovVoidFlatten::flattenBackgroundLocal(roi, p.shape, cv::Point(r.rect.left, r.rect.top), local);
        }
        else if (prep.flattenAlgorithm == 1)
        {
            (void)gFlattenBackground(roi, prep.flattenRadius);
        }
        cv::add(roi, cv::Scalar(1), roi);
        ovImagingDiagnostics::show("mat_grayROIed_\"flatten\"", roi);
    }
    else
    {
        smooth(roi, prep);
    }

    r.threshold = prep.threshold;
    if (prep.thresholdAuto)
    {
        // The statistics cover the whole picture, black border and pixels outside the shape
        // included.
        r.threshold = automaticThreshold(roi, prep.thresholdOffset);
        r.thresholdComputed = true;
    }
    cv::Mat voids = thresholded(roi, r.threshold);

    if (verify && showsNoObject(image, r.rect, raw, voids, p.verification, r.noObjectDifference))
    {
        // An empty LED stays NG: nothing judged afterwards may call it GOOD.
        r.outcome = ovVoidRoiResult::NoObject;
        r.defective = true;
        return Status::Ok;
    }

    r.outcome = ovVoidRoiResult::Judged;
    if (p.insidePins)
    {
        // The balls start from the smoothed picture; the void picture thresholded above served
        // only the LED check and is not passed on.
        judgeBalls(defectMask, roi, p, r);
        return Status::Ok;
    }
    const cv::Mat region = ovVoidShapes::regionMask(p.shape, r.rect, indent);
    applyOverrides(voids, region, defectMask.empty() ? cv::Mat() : defectMask(r.rect.rect()));
    (void)ovVoidJudge::measureAndJudge(voids, cv::Point(r.rect.left, r.rect.top), r.roiArea, r.roiDiameter, 1, p.judge,
                                       r.judgement);
    r.defective = r.judgement.defective;
    r.voidPixels = voids;
    return Status::Ok;
}
} // namespace ovVoidRoi
