/*
 * Judges the land in an 8-bit grey region: ovInspectLand segments the region into a two-valued
 * image, splits that into blobs and takes the largest one as the land. The enabled checks then run
 * in a fixed order, each writing its measurements into the shared ovLandResult and adding its bits
 * to the defects there. Several checks compare against a reference, which is either a base value
 * from the parameters or a value learnt from a template; when a needed template value is absent,
 * its name goes into missingReferences and the comparison is skipped. Parameters are range-checked
 * before a pixel is touched, so the later steps rely on those ranges.
 */
#include "board/chiptools/imaging/ovLandInspection.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/imaging/ovGreyTransforms.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {
namespace diag = ovImagingDiagnostics;

// Land images: land 0, everything else 255.
constexpr int kLand = 0;
constexpr int kBackground = 255;

// Mean grey outside this range: the region is (almost) black or white.
constexpr double kDarkestMean = 10.0;
constexpr double kBrightestMean = 250.0;

// The direction of a land is measured on at least this many pixels, and only when its main
// axis is this many times longer than the cross axis; the direction line reaches this far on
// either side of the land's centre.
constexpr double kDirectionMinArea = 30.0;
constexpr double kDirectionMinElongation = 1.2;
// Long enough for the line to leave the robot's outline on both sides when clipped; an end that
// stays inside the outline gives no crossing there.
constexpr double kDirectionHalfLength = 300.0;

// The roundness is taken on an edge contour of more points than this.
constexpr unsigned kRoundnessMinPoints = 16;

// Wrong part: dark regions and holes above these areas count.
constexpr double kWrongPartRegionArea = 25.0;
constexpr double kWrongPartHoleArea = 32.0;
// Takes the place of a wrongPartMargin of zero or below.
constexpr int kDefaultWrongPartMargin = 16;

std::string outOf(const char* name, double value)
{
    return std::string(name) + " = " + diag::number(value) + " is out of range";
}

// Both ends belong to the range. NaN and infinity are refused explicitly, so a damaged
// floating-point setting cannot slip past the limits.
bool within(double value, double lo, double hi)
{
    return std::isfinite(value) && value >= lo && value <= hi;
}

// QRect::intersects of two boxes given by inclusive corners: empty boxes never intersect.
bool boxesIntersect(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    if (l1 > r1 || t1 > b1 || l2 > r2 || t2 > b2)
        return false;
    // The corners are inclusive, hence <=: columns 0..9 and 9..12 share column 9 and intersect,
    // while 0..9 and 10..12 do not.
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}

// The point where segment a-b meets segment c-d, when it lies on both (ends included); the
// same test as QLineF::intersects' bounded intersection.
bool boundedIntersection(const cv::Point2d& a, const cv::Point2d& b, const cv::Point2d& c, const cv::Point2d& d,
                         cv::Point2d& point)
{
    // Solves a + u * na = c - v * nb for the two fractions. With a (0,0), b (10,0), c (5,-5), d
    // (5,5) the denominator is 100, na and nb are both 0.5, and the point is (5,0).
    const cv::Point2d u = b - a;
    const cv::Point2d v = c - d;
    const cv::Point2d w = a - c;
    const double denominator = u.y * v.x - u.x * v.y;
    // Zero means the segments are parallel or one has no length; overlapping collinear segments
    // therefore count as not meeting.
    if (denominator == 0.0 || !std::isfinite(denominator))
        return false;
    const double reciprocal = 1.0 / denominator;
    const double na = (v.y * w.x - v.x * w.y) * reciprocal;
    if (na < 0.0 || na > 1.0)
        return false;
    const double nb = (u.x * w.y - u.y * w.x) * reciprocal;
    if (nb < 0.0 || nb > 1.0)
        return false;
    point = a + u * na;
    return true;
}

// Counts the zeros of the whole segmented region, so smaller blobs beside the land add to the area
// too.
int countLandPixels(const cv::Mat& working)
{
    return static_cast<int>(working.total()) - cv::countNonZero(working);
}

// Sums a weight for the land pixels that grows as they get darker: (256 - g)² / 16384. As 16384 is
// 128², a pixel of grey 128 counts 1, one of grey 0 counts 4 and one of grey 255 almost nothing.
// Both images must have the same size, since they are walked with the same indices.
double landVolume(const cv::Mat& working, const cv::Mat& grey)
{
    double squares[256];
    for (int g = 0; g < 256; ++g)
        squares[g] = static_cast<double>((256 - g) * (256 - g));
    double sum = 0.0;
    for (int y = 0; y < working.rows; ++y)
    {
        const uchar* w = working.ptr<uchar>(y);
        const uchar* g = grey.ptr<uchar>(y);
        for (int x = 0; x < working.cols; ++x)
            if (w[x] == kLand)
                sum += squares[g[x]];
    }
    return sum / 16384.0;
}

// The reference of a comparison: the base value when asked for (1 for a base of 0), else the
// template's, which is missing when it was never learnt.
void chooseReference(ovLandComparison& c, bool useBase, double base, bool templateKnown, double templateValue)
{
    if (useBase)
    {
        c.referenceFromBase = true;
        // The 1 keeps the percentage in compareAmount from dividing by zero.
        c.reference = base == 0.0 ? 1.0 : base;
        return;
    }
    if (!templateKnown)
    {
        // The reference is left unset here, so a caller has to test referenceMissing before it
        // compares.
        c.referenceMissing = true;
        return;
    }
    c.reference = templateValue;
}

// Area or volume against limits in percent of the reference, or absolute.
int compareAmount(ovLandComparison& c, double value, bool ratio, int minimum, int maximum)
{
    c.judged = true;
    double lower = minimum;
    double upper = maximum;
    // In ratio mode the limits are percentages. With a reference of 200 and limits 80 and 120 the
    // accepted range is 160 to 240, so a value of 150 has ratio 75 and is LessLead. The reference
    // must not be 0 here; the callers treat a template value of 0 as not learnt, and
    // chooseReference replaces a base of 0.
    if (ratio)
    {
        c.ratio = value * 100.0 / c.reference;
        lower = minimum * c.reference / 100.0;
        upper = maximum * c.reference / 100.0;
    }
    // A value exactly on a limit passes.
    int defects = 0;
    if (value < lower)
        defects |= ovLandDefect::LessLead;
    if (value > upper)
        defects |= ovLandDefect::OverLead;
    return defects;
}

// Rewrites the grey copy in place until land is 0 and background 255. The order matters: the
// background is flattened while grey levels still exist, and morphology needs the two-valued
// image.
void segment(cv::Mat& working, const ovLandParameters& p, ovLandResult& r)
{
    if (p.removeBackground)
    {
        ovBackgroundSubtracter subtracter;
        cv::Mat background;
        // The radius was checked against the limits; an 8-bit region is always accepted.
        (void)subtracter.subtractBackground(working, background, p.backgroundRadius, 0, 255);
        diag::show("mat_threshold_\"flatten\"", working);
    }

    if (p.autoThreshold)
    {
        // The result's threshold is filled on this branch alone; with fixed limits it keeps its
        // initial value.
        r.threshold = ovbEngineRoutines::autoThresholdBySigma(working, p.autoThresholdSigma, true);
    }
    else
    {
        // Two passes select a band of grey. With from 50 and to 120, a pixel of 200 is first set
        // to 0 and then to 255, one of 80 survives the first pass and becomes 0 (land), and one of
        // 50 becomes 255. Swapping the passes would destroy the grey levels that the upper limit
        // has to see.
        cv::threshold(working, working, p.thresholdTo, 255, cv::THRESH_TOZERO_INV);
        cv::threshold(working, working, p.thresholdFrom, 255, cv::THRESH_BINARY_INV);
    }
    diag::show("mat_threshold_\"th\"", working);

    // The setting is OpenCV's operation number plus one, with 0 for none: 1 erodes, 2 dilates, 3
    // opens and 4 closes.
    const int op = p.morphology - 1;
    if (op >= 0)
    {
        // The operation works on the land, which is 0 here.
        cv::bitwise_not(working, working);
        // The empty kernel stands for OpenCV's 3x3 square, so the strength comes from the
        // iterations. The default border value keeps the outside of the region from eating into
        // land that touches its edge.
        cv::morphologyEx(working, working, op, cv::Mat(), cv::Point(-1, -1), p.morphologyIterations,
                         cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        // Land has to be 0 again, because the blob search and the pixel counts depend on it.
        cv::bitwise_not(working, working);
        diag::show("mat_threshold_\"morph\"", working);
    }
}

// Counts blobs larger than countMinSize, the land included; a blob of exactly that size is left
// out. Too many and too few raise the same defect, and countAsShort selects which one.
void checkCount(const ovBlobResult& blobs, const ovLandParameters& p, ovLandResult& r)
{
    r.countChecked = true;
    int n = 0;
    for (const ovBlob& b : blobs.blobs())
        if (b.area > p.countMinSize)
            ++n;
    r.count = n;
    if (n != p.expectedCount)
        r.defects |= p.countAsShort ? ovLandDefect::Short : ovLandDefect::CountError;
}

// Looks for a neighbour whose bounding box touches the land's box after that box has been grown by
// boundaryOffset on each side. For x 10, width 5 and offset 2 the tested columns are 8..16. A
// negative offset shrinks the box, and once it is empty nothing can touch it. Boxes are compared,
// not pixels, and a neighbour's area plays no part.
void checkBoundary(const ovBlobResult& blobs, int land, const ovLandParameters& p, ovLandResult& r)
{
    r.boundaryChecked = true;
    const cv::Rect& box = r.landBox;
    const int off = p.boundaryOffset;
    r.boundaryBox = cv::Rect(box.x - off, box.y - off, box.width + 2 * off, box.height + 2 * off);
    const int l = box.x - off, t = box.y - off;
    const int rr = box.x + box.width - 1 + off, b = box.y + box.height - 1 + off;
    for (int i = 0; i < blobs.count(); ++i)
    {
        if (i == land)
            continue;
        const cv::Rect& o = blobs.blob(i)->boundingBox;
        if (boxesIntersect(l, t, rr, b, o.x, o.y, o.x + o.width - 1, o.y + o.height - 1))
        {
            r.defects |= ovLandDefect::Boundary;
            // One neighbour settles the check, so the rest need not be tested.
            return;
        }
    }
}

// Measures how far the land's box edges lie from the template's. It runs without a switch of its
// own: the distances are recorded whenever a template box exists, while the two switches decide
// whether they can raise a defect.
void checkOverhang(const ovLandParameters& p, ovLandResult& r)
{
    if (p.onTemplate)
        return;
    const bool wanted = p.checkEndOverhang || p.checkSideOverhang;
    if (!p.hasTemplateBox)
    {
        // An absent template box is worth reporting just when one of the checks would have used
        // it.
        if (wanted)
            r.missingReferences.emplace_back("template land box");
        return;
    }
    const cv::Rect& t = p.templateBox;
    const cv::Rect& b = r.landBox;
    // The distances are absolute, so an edge moved inwards counts like one moved outwards:
    // template x 10 and land x 13, both 40 wide, give 3 on the left and 3 on the right. The boxes
    // are subtracted directly, so the template's must be given in the region's coordinates.
    const int left = std::abs(t.x - b.x);
    const int top = std::abs(t.y - b.y);
    const int right = std::abs((t.x + t.width) - (b.x + b.width));
    const int bottom = std::abs((t.y + t.height) - (b.y + b.height));
    // The ends of a land are the short sides of the template's box.
    if (p.templateHorizontal)
    {
        r.endOverhang = std::max(left, right);
        r.sideOverhang = std::max(top, bottom);
    }
    else
    {
        r.endOverhang = std::max(top, bottom);
        r.sideOverhang = std::max(left, right);
    }
    r.overhangMeasured = true;
    // A distance equal to the limit passes. As the distance cannot be below 0, a negative limit
    // fails every land that is measured.
    if (p.checkEndOverhang && r.endOverhang > p.endOverhangLimit)
        r.defects |= ovLandDefect::EndOverhang;
    if (p.checkSideOverhang && r.sideOverhang > p.sideOverhangLimit)
        r.defects |= ovLandDefect::SideOverhang;
}

// Takes the longer side of the upright bounding box as the length, so a tilted land is not
// measured along its own axis. The offsets bound the difference from the reference: length 52
// against 50 gives 2, which fails with offsets -3 to 1. On a template the length is recorded but
// not judged.
void checkLength(const ovLandParameters& p, ovLandResult& r)
{
    ovLandComparison& c = r.lengthCheck;
    c.checked = true;
    r.length = std::max(r.landBox.width, r.landBox.height);
    if (p.onTemplate)
        return;
    chooseReference(c, p.useBaseLength, p.baseLength, p.hasTemplateLength, p.templateLength);
    if (c.referenceMissing)
    {
        r.missingReferences.emplace_back("template length");
        return;
    }
    c.judged = true;
    const double d = r.length - c.reference;
    if (d < p.lengthOffsetMin || d > p.lengthOffsetMax)
        r.defects |= ovLandDefect::Length;
}

// The direction of the land: the main axis of the land blob's pixels (second moments), a line
// through its centre clipped to the robot's sides. Returns false when the land is too small to
// tell; `directionless` when it is about as long as wide (round or square), so that any
// direction would be noise.
bool measureDirection(const ovBlobResult& blobs, int land, const ovLandParameters& p, ovLandResult& r,
                      bool& directionless)
{
    directionless = false;
    const ovBlob* blob = blobs.blob(land);
    if (!blob || blob->area < kDirectionMinArea)
        return false;
    const cv::Rect box = blob->boundingBox;
    cv::Mat mask = cv::Mat::zeros(box.size(), CV_8UC1);
    // The mask covers just the land's box, so the blob is shifted by the box's corner. Other blobs
    // inside that box stay out of the moments.
    blobs.fill(land, mask, cv::Scalar(255), -box.tl());
    // The true flag makes each non-zero pixel weigh 1, so m00 is the pixel count and not 255 times
    // it.
    const cv::Moments m = cv::moments(mask, true);
    if (m.m00 <= 0.0)
        return false;
    // The next lines compute the eigenvalues of the second-moment matrix, the spread along the
    // main and the cross axis. For mu20 400, mu02 100 and mu11 0 they are 400 and 100.
    const double half = 0.5 * (m.mu20 - m.mu02);
    const double spread = std::sqrt(half * half + m.mu11 * m.mu11);
    const double major = 0.5 * (m.mu20 + m.mu02) + spread;
    const double minor = 0.5 * (m.mu20 + m.mu02) - spread;
    // Moments grow with the square of length, so the elongation limit is squared: major must reach
    // 1.44 times minor. 400 against 100 has a direction, 130 against 100 has none. A minor of 0 or
    // below, as for a line one pixel wide, skips the ratio.
    if (major <= 0.0 || (minor > 0.0 && major < kDirectionMinElongation * kDirectionMinElongation * minor))
    {
        directionless = true;
        return false;
    }
    const double theta = 0.5 * std::atan2(2.0 * m.mu11, m.mu20 - m.mu02);
    const cv::Point2d v(std::cos(theta), std::sin(theta));
    // The moments are relative to the mask; adding the box's corner brings the centre back to
    // region coordinates.
    const cv::Point2d c(box.x + m.m10 / m.m00, box.y + m.m01 / m.m00);
    const cv::Point2d a = c - v * kDirectionHalfLength;
    const cv::Point2d b = c + v * kDirectionHalfLength;
    r.angle = ovAcuteAngleOfDirection(b.x - a.x, b.y - a.y);

    // The corners must follow the outline, because sides are formed from consecutive ones. A line
    // through a corner meets two sides there, which makes more than two crossings; no line is then
    // stored, but the angle stands.
    if (p.robotCorners.size() == 4)
    {
        std::vector<cv::Point2d> crossings;
        for (size_t s = 0; s < 4; ++s)
        {
            cv::Point2d q;
            if (boundedIntersection(a, b, p.robotCorners[s], p.robotCorners[(s + 1) % 4], q))
                crossings.push_back(q);
        }
        if (crossings.size() == 2)
            r.angleLines.emplace_back(crossings[0], crossings[1]);
    }
    return true;
}

// Measures the land's direction and compares it with the reference. A round or square land raises
// no defect, since it has no direction to be wrong. That case is tested first because
// measureDirection returns false for it as well as for a land too small to measure.
void checkAngle(const ovBlobResult& blobs, int land, const ovLandParameters& p, ovLandResult& r)
{
    r.angleChecked = true;
    ovLandComparison& c = r.angleCheck;
    c.checked = true;
    r.angleFound = measureDirection(blobs, land, p, r, r.angleDirectionless);
    if (r.angleDirectionless)
        return;
    if (!r.angleFound)
    {
        // Without a direction the check fails instead of passing on a value from elsewhere.
        r.defects |= ovLandDefect::Tilt;
        return;
    }
    if (p.onTemplate)
        return;
    chooseReference(c, p.useBaseAngle, p.baseAngle, p.hasTemplateAngle, p.templateAngle);
    if (p.useBaseAngle)
        c.reference = p.baseAngle; // a base angle of 0 is a true horizontal
    if (c.referenceMissing)
    {
        r.missingReferences.emplace_back("template angle");
        return;
    }
    c.judged = true;
    if (std::abs(c.reference - r.angle) > p.angleOffset)
        r.defects |= ovLandDefect::Tilt;
}

// Judges the edge contour found in the segmented image against a lower limit; a roundness equal to
// the limit passes. Unlike the length and angle checks, it also judges when inspecting a template.
void checkRoundness(const cv::Mat& working, const ovLandParameters& p, ovLandResult& r)
{
    r.roundnessChecked = true;
    r.roundness = contourRoundness(ovbEngineRoutines::longestEdgeContour(working, kRoundnessMinPoints));
    if (p.minRoundness > r.roundness)
        r.defects |= ovLandDefect::RoundnessError;
}

// Searches the grey image, not the segmented one, for dark regions and holes in them. Two dark
// regions of sufficient area, or a single sufficient hole, raise WrongChip.
void checkWrongPart(const cv::Mat& grey, const ovLandParameters& p, ovLandResult& r)
{
    r.wrongPartChecked = true;
    const int margin = p.wrongPartMargin > 0 ? p.wrongPartMargin : kDefaultWrongPartMargin;
    double darkest = 0.0;
    cv::minMaxLoc(grey, &darkest, nullptr);
    // The threshold follows the darkest pixel, so it adapts to the brightness of the picture. With
    // a darkest grey of 20 and the default margin it is 38, and pixels up to 38 count as dark.
    const double t = darkest + 2 + margin;
    cv::Mat dark;
    cv::threshold(grey, dark, t, 255, cv::THRESH_BINARY_INV);
    diag::show("mat_th_0", dark);

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // RETR_CCOMP gives two levels, outer contours and their holes. A hierarchy entry holds next,
    // previous, first child and parent, in that order, which is what the indices 0, 2 and 3 below
    // pick.
    cv::findContours(dark, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return;
    // Finds an outer contour, one without a parent, to start from; the loop then follows the next
    // links and stays on the outer level.
    int first = 0;
    while (first < static_cast<int>(hierarchy.size()) && hierarchy[static_cast<size_t>(first)][3] >= 0)
        ++first;
    const bool trace = diag::traceEnabled();
    for (int i = first; i >= 0 && i < static_cast<int>(contours.size()); i = hierarchy[static_cast<size_t>(i)][0])
    {
        // contourArea measures the polygon through the border pixels' centres, which is less than
        // the pixel count: a solid 6x6 block gives 25 and so does not exceed the region limit.
        const double area = cv::contourArea(contours[static_cast<size_t>(i)]);
        if (trace)
            diag::trace("countour " + std::to_string(i) + ", area = " + diag::number(area));
        if (area > kWrongPartRegionArea)
        {
            ++r.wrongPartRegions;
            if (r.wrongPartRegions >= 2)
                r.defects |= ovLandDefect::WrongChip;
        }
        bool holed = false;
        for (int h = hierarchy[static_cast<size_t>(i)][2]; h >= 0; h = hierarchy[static_cast<size_t>(h)][0])
        {
            const double holeArea = cv::contourArea(contours[static_cast<size_t>(h)]);
            if (trace)
                diag::trace("countour " + std::to_string(i) + " inner " + std::to_string(h) +
                            ", area = " + diag::number(holeArea));
            if (holeArea > kWrongPartHoleArea)
            {
                ++r.wrongPartHoles;
                holed = true;
                // Marks the hole in the result picture with a grey that is neither land nor
                // background. The matrix shares its pixels with the working image, so no
                // segmentation-based check may follow.
                cv::drawContours(r.segmented, contours, h, cv::Scalar(128), cv::FILLED);
            }
        }
        if (holed)
            r.defects |= ovLandDefect::WrongChip;
    }
}
} // namespace

// Gives the wording for a status as a string literal, which the caller must not free. The empty
// text at the end answers a value that none of the cases names.
const char* ovLandStatusText(ovLandStatus status)
{
    switch (status)
    {
    case ovLandStatus::Ok:
        return "inspected";
    case ovLandStatus::BadImage:
        return "no 8-bit grey region to inspect";
    case ovLandStatus::BadParameter:
        return "a parameter is out of range";
    case ovLandStatus::UniformRegion:
        return "the region is almost black or white";
    case ovLandStatus::NoLand:
        return "no land found";
    }
    return "";
}

// Turns a direction into whole degrees from 0 to 90 against the horizontal. dy is negated because
// image rows run downwards. For (1,1) the angle is 315, less 180 is 135, folded to 45. Opposite
// directions agree, and so do leanings to either side: 80 and 100 both give 80. Fractions are cut
// off, not rounded.
int ovAcuteAngleOfDirection(double dx, double dy)
{
    double theta = std::atan2(-dy, dx) * 180.0 / CV_PI;
    if (theta < 0.0)
        theta += 360.0;
    if (std::fabs(theta - 360.0) < 1e-12)
        theta = 0.0;
    int a = static_cast<int>(theta);
    if (a > 180)
        a -= 180;
    if (a > 90)
        a = 180 - a;
    return a;
}

// Stops at the first value out of range and names it in problem, which is left untouched on
// success. Most values are tested only while the option using them is on, so an odd value in a
// disabled check does not block the inspection.
bool ovCheckLandParameters(const ovLandParameters& p, std::string& problem)
{
    using namespace ovLandLimits;
    auto fail = [&problem](const char* name, double value) {
        problem = outOf(name, value);
        return false;
    };
    if (p.smoothing && !within(p.smoothingSize, 0, MaxSmoothingSize))
        return fail("SmoothingIteration", p.smoothingSize);
    if (p.removeBackground && !within(p.backgroundRadius, 1, MaxBackgroundRadius))
        return fail("RemoveBackgroundTH", p.backgroundRadius);
    if (p.autoThreshold && !within(p.autoThresholdSigma, 0.0, MaxSigma))
        return fail("AutoThresholdingSigma", p.autoThresholdSigma);
    if (!p.autoThreshold && !within(p.thresholdFrom, -255, 510))
        return fail("ThresholdFrom", p.thresholdFrom);
    if (!p.autoThreshold && !within(p.thresholdTo, -255, 510))
        return fail("ThresholdTo", p.thresholdTo);
    if (!within(p.morphology, 0, 4))
        return fail("Morph", p.morphology);
    if (p.morphology > 0 && !within(p.morphologyIterations, 0, MaxMorphologyIterations))
        return fail("MorphSize", p.morphologyIterations);
    if (p.checkArea)
    {
        // The limits are percentages or pixel amounts depending on the ratio switch, so the
        // permitted maximum changes with it.
        const double limit = p.areaRatio ? MaxPercent : MaxPixels;
        if (!within(p.areaMin, 0, limit))
            return fail("ParaLandAreaMin", p.areaMin);
        if (!within(p.areaMax, 0, limit))
            return fail("ParaLandAreaMax", p.areaMax);
        if (!within(p.templateArea, 0, MaxPixels))
            return fail("ParaLandArea", p.templateArea);
        if (p.useBaseArea && !within(p.baseArea, 0, MaxPixels))
            return fail("BaseArea", p.baseArea);
    }
    if (p.checkVolume)
    {
        const double limit = p.volumeRatio ? MaxPercent : MaxPixels;
        if (!within(p.volumeMin, 0, limit))
            return fail("ParaLandVolumeMin", p.volumeMin);
        if (!within(p.volumeMax, 0, limit))
            return fail("ParaLandVolumeMax", p.volumeMax);
        if (!within(p.templateVolume, 0, MaxPixels))
            return fail("ParaLandVolume", p.templateVolume);
        if (p.useBaseVolume && !within(p.baseVolume, 0.0, MaxPixels))
            return fail("BaseVolume", p.baseVolume);
    }
    if (p.checkCount && !within(p.expectedCount, 0, MaxPixels))
        return fail("LandCount", p.expectedCount);
    if (p.checkCount && !within(p.countMinSize, 0, MaxPixels))
        return fail("LandCountMinSize", p.countMinSize);
    if (p.checkBoundary && !within(p.boundaryOffset, -MaxOffset, MaxOffset))
        return fail("BoundaryOffset", p.boundaryOffset);
    if (p.checkEndOverhang && !within(p.endOverhangLimit, -MaxOffset, MaxOffset))
        return fail("EndOverhangOffset", p.endOverhangLimit);
    if (p.checkSideOverhang && !within(p.sideOverhangLimit, -MaxOffset, MaxOffset))
        return fail("SideOverhangOffset", p.sideOverhangLimit);
    if (p.checkLength)
    {
        if (p.useBaseLength && !within(p.baseLength, 0, MaxOffset))
            return fail("BaseLength", p.baseLength);
        if (!within(p.lengthOffsetMin, -MaxOffset, MaxOffset))
            return fail("LengthOffsetMin", p.lengthOffsetMin);
        if (!within(p.lengthOffsetMax, -MaxOffset, MaxOffset))
            return fail("LengthOffsetMax", p.lengthOffsetMax);
    }
    if (p.checkAngle)
    {
        if (p.useBaseAngle && !within(p.baseAngle, 0, 180))
            return fail("BaseAngle", p.baseAngle);
        if (!within(p.angleOffset, 0, 180))
            return fail("AngleOffset", p.angleOffset);
        for (const cv::Point2d& c : p.robotCorners)
            if (!std::isfinite(c.x) || !std::isfinite(c.y))
                return fail("robot corner", std::isfinite(c.x) ? c.y : c.x);
    }
    if (p.checkRoundness && !within(p.minRoundness, 0.0, 2.0))
        return fail("LandRoundness", p.minRoundness);
    if (p.checkWrongPart && !within(p.wrongPartMargin, -255, 255))
        return fail("WrongPartValue", p.wrongPartMargin);
    return true;
}

// Runs the whole inspection. The result is reset before anything else, so a matrix offered through
// reuse must already have been taken out of r. When a stage refuses the input, status and message
// say why and the later checks do not run.
ovLandStatus ovInspectLand(const cv::Mat& greyRegion, const ovLandParameters& p, ovLandResult& r, cv::Mat* reuse)
{
    r = ovLandResult();
    if (!ovCheckLandParameters(p, r.message))
        return r.status = ovLandStatus::BadParameter;
    if (greyRegion.empty() || greyRegion.dims != 2 || greyRegion.type() != CV_8UC1)
    {
        r.message = ovLandStatusText(ovLandStatus::BadImage);
        return r.status = ovLandStatus::BadImage;
    }
    // The mean is taken before smoothing. A nearly uniform region is refused here, as it offers no
    // contrast to segment; means of exactly 10 and 250 are still accepted.
    r.meanGrey = cv::mean(greyRegion)[0];
    if (r.meanGrey < kDarkestMean || r.meanGrey > kBrightestMean)
    {
        r.message = std::string(ovLandStatusText(ovLandStatus::UniformRegion)) + " (mean grey " +
                    diag::number(r.meanGrey) + ")";
        return r.status = ovLandStatus::UniformRegion;
    }

    // The region is only read from here on: it is smoothed into a matrix of its own, and only the
    // segmented copy is written, so that a robot judged again on every key or drag of a large box
    // copies that box no more often than it must.
    cv::Mat grey = greyRegion;
    if (p.smoothing)
    {
        // GaussianBlur needs an odd kernel size, so 4 becomes 5 and 0 becomes 1.
        const int k = p.smoothingSize % 2 == 0 ? p.smoothingSize + 1 : p.smoothingSize;
        // Until here grey shares the caller's pixels. Without dropping them, the blur would find a
        // matrix of the right size and write into the caller's region.
        grey = cv::Mat();
        cv::GaussianBlur(greyRegion, grey, cv::Size(k, k), k, 0);
    }
    cv::Mat working;
    // Taking over a buffer of matching size and type lets copyTo fill it without allocating. The
    // caller's matrix is given up by the move.
    if (reuse && ovbEngineRoutines::isOwnBuffer(*reuse, grey.size(), grey.type()))
        working = std::move(*reuse);
    // The copy is needed even without smoothing: segment overwrites its input, while the volume
    // and wrong-part checks still read the grey levels.
    grey.copyTo(working);
    segment(working, p, r);

    ovBlobResult blobs;
    blobs.build(working, kBackground);
    // The result takes the segmented pixels themselves: only the wrong-part check, the last to run,
    // draws on them, and nothing reads them as segmented after it.
    r.segmented = working;
    r.blobCount = blobs.count();
    if (blobs.count() == 0)
    {
        r.defects = ovLandDefect::Missing;
        r.message = ovLandStatusText(ovLandStatus::NoLand);
        return r.status = ovLandStatus::NoLand;
    }
    // Box, length, overhang and angle refer to this blob, whereas area and volume cover all land
    // pixels of the region.
    const int land = blobs.largestBlob();
    r.landBox = blobs.blob(land)->boundingBox;

    if (p.checkArea)
    {
        r.area = countLandPixels(working);
        r.areaCheck.checked = true;
        // On a template the area is measured, so that it can be read from the result, but not
        // judged. A templateArea of 0 counts as not learnt.
        if (!p.onTemplate)
        {
            chooseReference(r.areaCheck, p.useBaseArea, p.baseArea, p.templateArea != 0, p.templateArea);
            if (r.areaCheck.referenceMissing)
                r.missingReferences.emplace_back("land area");
            else
                r.defects |= compareAmount(r.areaCheck, r.area, p.areaRatio, p.areaMin, p.areaMax);
        }
    }
    if (p.checkVolume)
    {
        r.volume = landVolume(working, grey);
        // The comparison uses the whole part of the volume, and the base is truncated to match:
        // 12.9 is judged as 12, and a base of 0.6 becomes 0 and then 1 in chooseReference.
        r.volumeValue = static_cast<int>(r.volume);
        r.volumeCheck.checked = true;
        if (!p.onTemplate)
        {
            chooseReference(r.volumeCheck, p.useBaseVolume, std::trunc(p.baseVolume), p.templateVolume != 0,
                            p.templateVolume);
            if (r.volumeCheck.referenceMissing)
                r.missingReferences.emplace_back("land volume");
            else
                r.defects |= compareAmount(r.volumeCheck, r.volumeValue, p.volumeRatio, p.volumeMin, p.volumeMax);
        }
    }
    if (p.checkCount)
        checkCount(blobs, p, r);
    if (p.checkBoundary)
        checkBoundary(blobs, land, p, r);
    checkOverhang(p, r);
    if (p.checkLength)
        checkLength(p, r);
    if (p.checkAngle)
        checkAngle(blobs, land, p, r);
    if (p.checkRoundness)
        checkRoundness(working, p, r);
    if (p.checkWrongPart)
        checkWrongPart(grey, p, r);

    // Ok means that the inspection ran to its end, not that the land is good; the verdict is in
    // the defects and missingReferences.
    r.message.clear();
    return r.status = ovLandStatus::Ok;
}
