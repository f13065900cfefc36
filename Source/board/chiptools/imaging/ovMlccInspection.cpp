/*
 * Measures a chip body and its two solder lands in a grey region, and judges the measurements in a
 * separate step. ovInspectMlcc turns the region into a binary image with dark pixels 0 and the
 * rest 255, finds the chip, moves the body onto it, paints the body out and then measures both
 * lands; the helpers hand their findings on through one ovMlccResult. The order matters, because
 * the mask, the land samples and the template's length all depend on the chip search. ovJudgeMlcc
 * works from numbers alone, and ovPlaceMlccBody separately proposes a body from a drawn region.
 */
#include "board/chiptools/imaging/ovMlccInspection.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {
namespace diag = ovImagingDiagnostics;

using diag::textf;

const char* const SquarePixels = "px\xC2\xB2";
const char* const CubicPixels = "px\xC2\xB3";

// Raises an even value by one, so 4 becomes 5 and 0 becomes 1. GaussianBlur accepts only odd
// kernel sides; used on the sigma, it also keeps a 0 from telling OpenCV to derive the sigma from
// the kernel size.
int oddAtLeast(int v)
{
    return v % 2 == 0 ? v + 1 : v;
}

// The rectangle truncated to whole pixels, as the sections are cut, and kept inside the image.
cv::Rect pixelRect(const cv::Rect2d& r, const cv::Size& size)
{
    // Position and size are truncated separately, so x 2.9 with width 4.9 becomes columns 2 to 5.
    // The intersection below is empty when the rectangle lies wholly outside the image.
    const cv::Rect t(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                     static_cast<int>(r.height));
    return t & cv::Rect(0, 0, size.width, size.height);
}

bool containsClosed(const cv::Rect2d& r, double x, double y)
{
    // All four edges count as inside, unlike cv::Rect::contains, which leaves out the right and
    // bottom ones: a rectangle from x 0 with width 10 accepts the eleven whole columns 0 to 10.
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Paints 255 into the rows (int)(y + 1) .. below y + h and the columns likewise: the body's
// inside, without its first row and column.
void paintBody(cv::Mat& image, const cv::Rect2d& body)
{
    const int r0 = std::max(0, static_cast<int>(body.y + 1));
    const int c0 = std::max(0, static_cast<int>(body.x + 1));
    for (int r = r0; r < body.y + body.height && r < image.rows; ++r)
        for (int c = c0; c < body.x + body.width && c < image.cols; ++c)
            image.at<uchar>(r, c) = 255;
}

std::vector<const ovBlob*> blobsAbove(const ovBlobResult& blobs, double minimumArea)
{
    // The comparison is strict and the blobs keep their order. The pointers refer into `blobs`, so
    // that object must outlive the returned list and must not be rebuilt while the list is in use.
    std::vector<const ovBlob*> kept;
    for (const ovBlob& b : blobs.blobs())
        if (b.area > minimumArea)
            kept.push_back(&b);
    return kept;
}

void logLine(ovMlccResult& r, const std::string& line)
{
    r.log.push_back(line);
    diag::trace(line);
}

// --- boundary, overhang, length and body re-centring

void checkBoundaryOverhang(const ovMlccParameters& p, ovMlccResult& r)
{
    const cv::Mat& B = r.binary;
    const int W = B.cols;
    const int H = B.rows;
    ovBlobResult blobs;
    blobs.build(B, 255);
    // Leaving here keeps chipFound at its initial value and r.body as the caller set it, so the
    // later steps mask and sample with the body from the parameters.
    if (blobs.count() == 0)
    {
        r.defects |= ovMlccDefect::Missing;
        logLine(r, "MLCC:: check overhang: no blob");
        return;
    }
    int largest = 0;
    // Start values that the first accepted box replaces. A `right` still at -1 after the loop is
    // the sign that no blob was accepted.
    int left = 9999, top = 9999, right = -1, bottom = -1;
    for (int i = 0; i < blobs.count(); ++i)
    {
        const ovBlob& b = *blobs.blob(i);
        if (b.area < 8)
            continue;
        // The largest blob is chosen before the border test, so a blob touching the border can be
        // the reference of the boundary check although it adds nothing to the chip box. If all
        // blobs are under 8 pixels, index 0 stays.
        if (b.area > blobs.blob(largest)->area)
            largest = i;
        // Two pixels must stay free on each side: with W = 100 a box may start at column 2 at the
        // earliest and end at column 97 at the latest. Resistor chips skip this test, so their
        // border blobs do count towards the chip box.
        const cv::Rect& box = b.boundingBox;
        if (!p.resistorChip && (box.x <= 1 || box.y <= 1 || box.x + box.width >= W - 1 || box.y + box.height >= H - 1))
        {
            logLine(r, "MLCC:: check overhang: skip edge object");
            continue;
        }
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }

    if (!p.resistorChip && p.checkBoundary)
    {
        const cv::Rect& L = blobs.blob(largest)->boundingBox;
        const int b = p.boundaryOffset;
        r.boundaryChecked = true;
        r.boundaryRect = cv::Rect(L.x - b, L.y - b, L.width + 2 * b, L.height + 2 * b);
        // Inclusive corners of the grown box. With L.x 10, width 20 and offset 6 they are 4 and
        // 35, so a blob whose first column is 35 still counts as a neighbour and one starting at
        // 36 does not.
        const int bx0 = L.x - b, by0 = L.y - b, bx1 = L.x + L.width + b - 1, by1 = L.y + L.height + b - 1;
        for (int i = 0; i < blobs.count(); ++i)
        {
            // Only the reference blob is left out; blobs under 8 pixels and those at the border,
            // which the chip box ignored, do raise Boundary here.
            if (i == largest)
                continue;
            const cv::Rect& o = blobs.blob(i)->boundingBox;
            const int ox1 = o.x + o.width - 1, oy1 = o.y + o.height - 1;
            if (o.x <= bx1 && ox1 >= bx0 && o.y <= by1 && oy1 >= by0)
                r.defects |= ovMlccDefect::Boundary;
        }
    }

    // Every blob touched the border (or was too small): there is no chip box to store, and a
    // box of start values must never be learnt or compared.
    if (right < 0)
    {
        r.defects |= ovMlccDefect::Missing;
        logLine(r, "MLCC:: check overhang: no blob off the border");
        return;
    }

    const int Wc = right - left + 1;
    const int Hc = bottom - top + 1;
    r.chipFound = true;
    r.chipBox = cv::Rect(left, top, Wc, Hc);
    r.length = p.horizontal ? Wc : Hc;

    // A template only supplies its box and length: no overhang or length is judged against itself,
    // and the body stays where the parameters put it.
    if (p.onTemplate)
    {
        logLine(r, textf("MLCC::bounding: %d,%d,%d,%d", left, top, Wc, Hc));
        return;
    }

    const cv::Rect& t = p.templateBox;
    const bool overhangChecked = p.checkEndOverhang || p.checkSideOverhang;
    if (p.hasTemplateBox)
    {
        // Each edge is compared on its own and the worse of an opposite pair counts, so a shift
        // and a change of size both show. Template x 10 and width 50 against left 13 and Wc 49
        // gives 3 and 2, hence 3. End overhang runs along the chip's long direction, side overhang
        // across it.
        const int dLeft = std::abs(t.x - left);
        const int dRight = std::abs((t.x + t.width) - (left + Wc));
        const int dTop = std::abs(t.y - top);
        const int dBottom = std::abs((t.y + t.height) - (top + Hc));
        const int dh = std::max(dLeft, dRight);
        const int dv = std::max(dTop, dBottom);
        r.overhangMeasured = true;
        r.endOverhang = p.horizontal ? dh : dv;
        r.sideOverhang = p.horizontal ? dv : dh;
        if (p.checkEndOverhang)
        {
            r.report += "[check end overhang] \n";
            r.report += textf("  - defined end overhang = %d\n", p.endOverhangOffset);
            r.report += textf("  - current end overhang = %d\n", r.endOverhang);
            // A shift equal to the limit still passes; the side overhang below follows the same
            // rule.
            if (p.endOverhangOffset < r.endOverhang)
                r.defects |= ovMlccDefect::EndOverhang;
        }
        if (p.checkSideOverhang)
        {
            r.report += "[check side overhang]\n";
            r.report += textf("  - defined side overhang = %d\n", p.sideOverhangOffset);
            r.report += textf("  - current side overhang = %d\n", r.sideOverhang);
            if (p.sideOverhangOffset < r.sideOverhang)
                r.defects |= ovMlccDefect::SideOverhang;
        }
        if (overhangChecked)
        {
            r.report += textf(" - defined bounding rect = (%d,%d,%d,%d)\n", t.x, t.y, t.width, t.height);
            r.report += textf(" - current bounding rect = (%d,%d,%d,%d)\n", left, top, Wc, Hc);
        }
    }
    else if (overhangChecked)
    {
        r.missingReferences.push_back("template chip box");
        r.report += " - no template chip box to compare with: inspect the template first\n";
    }

    if (p.checkLength)
    {
        r.report += "[check length] \n";
        int R = p.templateLength;
        bool judged = true;
        if (p.useBaseLength)
        {
            R = p.baseLength == 0 ? 1 : p.baseLength;
            r.report += textf(" - defined base length = %d\n", R);
        }
        else if (p.hasTemplateLength)
        {
            r.report += textf(" - defined template length = %d\n", R);
        }
        else
        {
            judged = false;
            r.missingReferences.push_back("template chip length");
            r.report += " - no template chip length to compare with: inspect the template first\n";
        }
        r.report += textf(" - current length = %d\n", r.length);
        r.report += textf(" - defined length offset = %d ~ %d\n", p.lengthOffsetMin, p.lengthOffsetMax);
        // The offsets are signed and both ends are allowed: a reference of 40 with -6 and 6
        // accepts lengths 34 to 46. Without a reference the length is reported but not judged.
        if (judged && (r.length - R < p.lengthOffsetMin || r.length - R > p.lengthOffsetMax))
            r.defects |= ovMlccDefect::Length;
    }

    // Body re-centring on the chip found, in region coordinates (the region's origin is where
    // the chip box is measured from).
    const cv::Rect2d saved = r.body;
    double x0 = saved.x, y0 = saved.y, x1 = saved.x + saved.width, y1 = saved.y + saved.height;
    if (p.horizontal)
    {
        // Along the chip the body keeps its size and is centred on the chip box: left 10, Wc 50
        // and a body width of 30 give x from 20 to 50.
        x0 = left + (Wc - saved.width) * 0.5;
        x1 = x0 + saved.width;
        if (p.hasTemplateBox)
        {
            // Across the chip each body edge follows the matching edge of the template box. If the
            // top moved by 2 and the bottom by 3, the body moves down and grows by 1. Without a
            // template box it keeps its position in this direction.
            y0 += top - t.y;
            y1 += (top + Hc) - (t.y + t.height);
        }
    }
    else
    {
        y0 = top + (Hc - saved.height) * 0.5;
        y1 = y0 + saved.height;
        if (p.hasTemplateBox)
        {
            x0 += left - t.x;
            x1 += (left + Wc) - (t.x + t.width);
        }
    }
    // The new body is cut to the region first, so the distance test below sees the edges as they
    // would be stored.
    x0 = std::max(x0, 0.0);
    y0 = std::max(y0, 0.0);
    x1 = std::min(x1, static_cast<double>(W));
    y1 = std::min(y1, static_cast<double>(H));
    // An unclipped shift of more than 8 pixels trips one of these tests in any of the four
    // directions: to the right through x0, to the left through x1, up through y0, down through y1.
    // The saved body is then kept, as it is when clipping leaves no width or height.
    const bool tooFar =
        saved.x + saved.width - x1 > 8 || x0 - saved.x > 8 || saved.y - y0 > 8 || y1 - (saved.y + saved.height) > 8;
    if (!tooFar && x1 > x0 && y1 > y0)
        r.body = cv::Rect2d(x0, y0, x1 - x0, y1 - y0);
    logLine(r, textf("MLCC chip length = %d, t_length = %d", r.length, p.baseLength));
}

// --- Manhattan and Moro

void checkManhattan(const cv::Mat& rawRegion, const ovMlccParameters& p, int baseLength, ovMlccResult& r)
{
    if (!p.checkManhattan)
        return;
    cv::Mat enlarged;
    // Enlarging by 3 makes the filter window of 9 below span three pixels of the region.
    cv::resize(rawRegion, enlarged, cv::Size(), 3.0, 3.0, cv::INTER_CUBIC);
    int sensitivity = p.manhattanSensitivity;
    if (!p.manhattanSensitivitySet)
    {
        // Without a set sensitivity 5 is used, and the flag tells the caller so. The search sigma
        // is 10 minus the sensitivity, here 5, so a higher sensitivity means a smaller sigma.
        sensitivity = 5;
        r.manhattanSensitivityDefaulted = true;
    }
    cv::Mat median;
    const int t = ovMlccDarkLevel(enlarged, 9, 10.0 - sensitivity, median);
    diag::show("mat_gray_\"kuwa\"", enlarged);
    cv::Mat shrunk, binary;
    // Shrinking back to the region's size before thresholding lets the blob boxes be compared with
    // baseLength without rescaling.
    cv::resize(median, shrunk, rawRegion.size(), 0.0, 0.0, cv::INTER_LINEAR);
    cv::threshold(shrunk, binary, t, 255, cv::THRESH_BINARY);
    diag::show("mat_roi_binary_mahattan_0", binary);

    ovBlobResult blobs;
    blobs.build(binary, 255);
    std::vector<cv::Rect> kept;
    const int W = binary.cols, H = binary.rows;
    for (const ovBlob& b : blobs.blobs())
    {
        const cv::Rect& x = b.boundingBox;
        if (x.x > 1 && x.y > 1 && x.x + x.width < W - 1 && x.y + x.height < H - 1 && b.area > 1)
            kept.push_back(x);
    }
    // Integer half: a base length of 41 gives 20, so a span of 20 passes although the log text
    // would show 20.5 as the limit.
    const int L0 = baseLength / 2;
    auto tooShort = [&](int length) {
        if (length >= L0)
            return;
        logLine(r, textf("[%d]Manhattan: outer bounding length %g < %g", p.id, static_cast<double>(length),
                         baseLength * 0.5));
        r.defects |= ovMlccDefect::Manhattan;
    };
    // What is judged depends on the blobs left. On a resistor chip, two or more are measured as
    // one span from the first to the last along the chip, and a single one is a defect by itself.
    // On other chips a single blob is measured by its own length. In the remaining cases, such as
    // no blob at all, nothing is flagged.
    if (kept.size() > 1 && p.resistorChip)
    {
        if (p.horizontal)
        {
            std::stable_sort(kept.begin(), kept.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; });
            tooShort(kept.back().x + kept.back().width - kept.front().x);
        }
        else
        {
            std::stable_sort(kept.begin(), kept.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.y < b.y; });
            tooShort(kept.back().y + kept.back().height - kept.front().y);
        }
    }
    else if (kept.size() == 1)
    {
        if (p.resistorChip)
        {
            logLine(r, textf("[%d]Manhattan: blob count <= %d", p.id, 1));
            r.defects |= ovMlccDefect::Manhattan;
        }
        else
        {
            tooShort(p.horizontal ? kept.front().width : kept.front().height);
        }
    }
}

float moroDepth(const cv::Mat& landGrey, const ovMlccParameters& p, int land, ovMlccResult& r)
{
    // Returns the depth in pixels of the deepest accepted notch in the land's outline. Each early
    // return gives 0, meaning nothing was measured, and ovJudgeMlcc raises no Moro defect when
    // either land has 0.
    if (landGrey.cols < 1 || landGrey.rows < 1)
        return 0.0f;
    cv::Mat image = landGrey.clone();
    ovKuwaharaFilter::apply(image, 5);
    cv::medianBlur(image, image, 3);
    diag::show(textf("mat_%d_bin_moro_contrast", land), image);
    // The threshold search gets a copy of its own, so the filtered image thresholded next stays as
    // it is whatever the search does to its input.
    cv::Mat levels = image.clone();
    const int t = ovbEngineRoutines::autoThresholdBySigma(levels, 4.0);
    cv::Mat white;
    // Inverted because findContours traces non-zero pixels and the land is the dark part.
    cv::threshold(image, white, t, 255, cv::THRESH_BINARY_INV);
    diag::show(textf("mat_%d_bin_moro_0", land), white);

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // Keeping every outline point makes the contour's size a measure of its length, by which the
    // loop below picks the longest; the first of equals wins. This retrieval mode also returns the
    // outlines of holes, so they compete too.
    cv::findContours(white, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    int index = -1;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i)
        if (index < 0 || contours[i].size() > contours[index].size())
            index = i;
    if (index < 0 || contours[index].size() <= 11)
        return 0.0f;
    const std::vector<cv::Point>& contour = contours[index];
    const cv::Rect box = cv::boundingRect(contour);
    // An outline that reaches the first row or column, or nearly fills the crop, is not measured.
    if (box.x < 1 || box.y < 1 || box.width > white.cols - 2 || box.height > white.rows - 2)
        return 0.0f;
    std::vector<int> hull;
    // The hull is asked for as indices into the contour rather than points, because
    // convexityDefects needs them in that form.
    cv::convexHull(contour, hull, true, false);
    if (hull.size() < 3)
        return 0.0f;
    logLine(r, textf("land%d->hull%d: size=%d", land, index, static_cast<int>(hull.size())));
    std::vector<cv::Vec4i> defects;
    try
    {
        cv::convexityDefects(contour, hull, defects);
    }
    catch (const cv::Exception&)
    {
        // A contour that crosses itself has no ordered hull: no notch can be measured.
        logLine(r, textf("land%d: convexity defects not measurable", land));
        return 0.0f;
    }
    const double S = std::max(box.width, box.height);
    float best = 0.0f;
    for (const cv::Vec4i& d : defects)
    {
        const cv::Point s = contour[d[0]], e = contour[d[1]], f = contour[d[2]];
        // OpenCV stores the depth as a fixed-point number with 8 fractional bits: 832 means 3.25
        // pixels.
        const float depth = static_cast<float>(d[3]) / 256.0f;
        logLine(r, textf("land%d->hull%%: ratio=%g", land, depth / S));
        // Only a notch deeper than the best so far is looked at, and not one reaching 65 percent
        // of the longer box side: with a box of 40 by 20 the depth must stay below 26.
        if (!(depth < 0.65 * S && depth > best))
            continue;
        bool crossNotch = false;
        if (!p.horizontal)
        {
            const float c = static_cast<float>(box.x + box.width / 2);
            // Tolerance around the middle of the land, 18 percent of its width: 40 columns give 7.
            // A notch that starts or ends that close to the middle, with its deepest point at
            // least 2 rows from both ends, is passed over. The horizontal branch does the same
            // with rows and columns exchanged.
            const int T = static_cast<int>(box.width * 1.8 / 10.0);
            crossNotch = (std::abs(c - s.x) <= T || std::abs(c - e.x) <= T) && std::abs(f.y - s.y) >= 2 &&
                         std::abs(f.y - e.y) >= 2;
        }
        else
        {
            const float c = static_cast<float>(box.y + box.height / 2);
            const int T = static_cast<int>(box.height * 1.8 / 10.0);
            crossNotch = (std::abs(c - s.y) <= T || std::abs(c - e.y) <= T) && std::abs(f.x - s.x) >= 2 &&
                         std::abs(f.x - e.x) >= 2;
        }
        if (crossNotch)
            continue;
        best = depth;
        logLine(r, textf("land%d->hull%d: depth=%g", land, index, static_cast<double>(depth)));
    }
    return best;
}

// --- wrong part

void checkWrongPart(const cv::Mat& G, const ovMlccParameters& p, ovMlccResult& r)
{
    if (!p.checkWrongPart)
        return;
    r.wrongPartChecked = true;
    logLine(r, "[Check Wrong Part]");
    if (p.resistorChip)
    {
        logLine(r, " --> check R->C R->L wrong part.");
        cv::Mat S = G.clone();
        // The setting is in hundredths, so 25 becomes 0.25, and 0 selects 0.1.
        const double k = p.wrongPartSegRadius == 0 ? 0.1 : p.wrongPartSegRadius / 100.0;
        phaSegmentSimple(S, 5, k, 0.0, 0.0, 0.0, false);
        diag::show("mat_pha_\" R->LC\"", S);
        if (p.processingWrongPart)
        {
            // Replaces the masked image that ovInspectMlcc stored just before the call with an
            // inverted copy at half brightness.
            cv::Mat inverse = 255 - S;
            inverse.convertTo(r.resultImage, CV_8U, 0.5);
        }
        // The minimum blob area is a third of the first land's lower limit, truncated, and serves
        // both lands: 50 gives 16, so a blob needs more than 16. Without the area check it is 15.
        const double aMin = p.area.check ? static_cast<int>(p.area.min[0] / 3.0) : 15;
        ovBlobResult blobs;
        blobs.build(S, 255);
        const std::vector<const ovBlob*> kept = blobsAbove(blobs, aMin);
        // A resistor chip must show exactly two blobs. One is logged as R->C; none, or three and
        // more, as R->L.
        if (kept.size() != 2)
        {
            r.defects |= ovMlccDefect::WrongChip;
            logLine(r, kept.size() == 1 ? " --= R->C wrong part exists: blob not eq 2."
                                        : " --= R->L wrong part exists: blob not eq 2.");
            return;
        }
        logLine(r, " --= blob eq 2");
        // The shorter side of each box is its width whichever way the chip lies, and the wider of
        // the two lands decides.
        const int m1 = std::min(kept[0]->boundingBox.width, kept[0]->boundingBox.height);
        const int m2 = std::min(kept[1]->boundingBox.width, kept[1]->boundingBox.height);
        logLine(r, textf(" --= solder width = %d, %d, defined = %d", m1, m2, p.wrongPartMaxWidth));
        if (std::max(m1, m2) > p.wrongPartMaxWidth)
        {
            r.defects |= ovMlccDefect::WrongChip;
            logLine(r, " --= R->L wrong part exists: width error");
        }
        else
        {
            logLine(r, " --= Pass");
        }
        return;
    }

    logLine(r, " --> check L->R L-C wrong part.");
    double minGrey = 0.0;
    cv::minMaxLoc(G, &minGrey);
    cv::Mat scratch;
    // Separates the darkest part: with a minimum of 30, grey values up to 48 become 0 and the rest
    // 255.
    cv::threshold(G, scratch, minGrey + 18, 255, cv::THRESH_BINARY);
    diag::show("mat_roi_binary_\" L->C Before Close\"", scratch);
    // Closing works on the white pixels, so it removes dark specks and lines too thin to hold a 3
    // by 3 square before the dark share is counted.
    cv::morphologyEx(scratch, scratch, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    diag::show("mat_roi_binary_\" L->C\"", scratch);
    long pixels = 0, dark = 0;
    const cv::Rect2d& body = p.body;
    for (int y = std::max(0, static_cast<int>(body.y + 1)); y < body.y + body.height && y < scratch.rows; ++y)
        for (int x = std::max(0, static_cast<int>(body.x + 1)); x < body.x + body.width && x < scratch.cols; ++x)
        {
            ++pixels;
            if (scratch.at<uchar>(y, x) == 0)
                ++dark;
        }
    if (pixels > 0)
    {
        logLine(r, textf("center Voids ratio = %g", dark * 100.0 / pixels));
        ovBlobResult blobs;
        blobs.build(scratch, 255);
        // Two conditions must hold together: less than 30 percent of the body is dark, and exactly
        // one blob is larger than 15 pixels. Clearing `present` overrides the values ovInspectMlcc
        // has already measured, which works because this check runs last.
        if (static_cast<double>(dark) / pixels < 0.3 && blobsAbove(blobs, 15).size() == 1)
        {
            r.defects |= ovMlccDefect::WrongChip;
            r.present[0] = r.present[1] = false;
            logLine(r, " --= L->C wrong part exists");
        }
    }
    // A second, independent test on a fresh threshold: exactly two larger blobs here mean separate
    // lands rather than one body. It may repeat the bit set above without harm.
    const int t = huangThreshold(G, 200);
    cv::threshold(G, scratch, t, 255, cv::THRESH_BINARY);
    diag::show("mat_roi_binary_\" L->R\"", scratch);
    ovBlobResult blobs;
    blobs.build(scratch, 255);
    if (blobsAbove(blobs, 15).size() == 2)
    {
        r.defects |= ovMlccDefect::WrongChip;
        r.present[0] = r.present[1] = false;
        logLine(r, " --= L->R wrong part exists");
    }
}

// --- report of a measured quantity

void appendLandReport(std::string& text, const ovMlccLandLimits& l, const int measured[2], bool volume)
{
    const char* what = volume ? "volume" : "area";
    const char* unit = volume ? CubicPixels : SquarePixels;
    text += volume ? "[check land volume]\n" : "[check land area]\n";
    text += l.ratio ? "  use ratio \n" : "  use size \n";
    for (int i = 0; i < 2; ++i)
    {
        // Index 0 is land 1 and index 1 is land 3, as in the other two-element arrays here.
        const int s = i == 0 ? 1 : 3;
        if (l.ratio)
        {
            text += textf("   - s%d %s range: %d%% ~ %d%%\n", s, what, l.min[i], l.max[i]);
            if (l.useBase)
            {
                // A base of 0 is replaced by 100 to avoid dividing by zero, so the percentage
                // printed equals the measured value. judgeLimits does not judge such a land, so
                // the figure is for display only.
                const double B = l.base == 0 ? 100.0 : l.base;
                text += textf("   - s%d land %s: %d, base %s: %d, %g%%\n", s, what, measured[i], what, l.base,
                              measured[i] * 100.0 / B);
            }
            else
            {
                const double B = l.reference[i] == 0 ? 100.0 : l.reference[i];
                text += textf("   - s%d land %s:     %d, %g%%\n", s, what, measured[i], measured[i] * 100.0 / B);
            }
        }
        else
        {
            text += textf("   - s%d %s range: %d%s ~ %d%s\n", s, what, l.min[i], unit, l.max[i], unit);
            text += textf("   - s%d land %s:       %d%s\n", s, what, measured[i], unit);
        }
    }
    // This robot measures no thresholds: the differences are the reference thresholds.
}

// Flags of one measured quantity against its limits.
void judgeLimits(const ovMlccLandLimits& l, const int measured[2], const char* name, ovMlccJudgement& j)
{
    if (!l.check)
        return;
    for (int i = 0; i < 2; ++i)
    {
        const float M = static_cast<float>(measured[i]);
        if (!l.ratio)
        {
            // In size mode the limits are absolute and need no reference; a value equal to either
            // limit passes.
            if (M > l.max[i])
                j.defects |= ovMlccDefect::OverLead;
            if (M < l.min[i])
                j.defects |= ovMlccDefect::LessLead;
            continue;
        }
        const int reference = l.useBase ? l.base : l.reference[i];
        if (reference == 0)
        {
            // Never learnt: a limit of 0 % of nothing would call every land OverLead.
            const std::string what = std::string(l.useBase ? "base " : "template land ") + name;
            // Both lands produce the same text, so the search keeps it from being listed twice.
            if (std::find(j.missingReferences.begin(), j.missingReferences.end(), what) == j.missingReferences.end())
                j.missingReferences.push_back(what);
            continue;
        }
        // With a reference of 240 and 50 to 200 percent the limits are 120 and 480, and exactly
        // 120 or 480 raises nothing.
        if (M > static_cast<float>(l.max[i] * reference) / 100.0f)
            j.defects |= ovMlccDefect::OverLead;
        if (static_cast<float>(l.min[i] * reference) / 100.0f > M)
            j.defects |= ovMlccDefect::LessLead;
    }
}
} // namespace

// ovInspectMlcc copies these texts into the message for bad geometry and a uniform region. For a
// bad parameter the message names the parameter instead, and for a bad image it stays empty.
const char* ovMlccStatusText(ovMlccStatus status)
{
    switch (status)
    {
    case ovMlccStatus::Ok:
        return "inspected";
    case ovMlccStatus::BadImage:
        return "the image has no grey pixels for the region";
    case ovMlccStatus::BadGeometry:
        return "the body lies outside the region or a land is 3 pixels or less";
    case ovMlccStatus::BadParameter:
        return "a parameter is out of range";
    case ovMlccStatus::UniformRegion:
        return "the region is too dark or too bright";
    }
    return "";
}

bool ovCheckMlccParameters(const ovMlccParameters& p, std::string& problem)
{
    // Keeps only the first problem found, so `problem` must be empty on entry to receive it. A
    // kernel of 120 gives "SmoothingKernel = 120 is outside 0..99".
    auto within = [&problem](const char* name, int v, int lo, int hi) {
        if (v >= lo && v <= hi)
            return true;
        if (problem.empty())
            problem = textf("%s = %d is outside %d..%d", name, v, lo, hi);
        return false;
    };
    bool ok = true;
    if (p.smoothing)
    {
        // The &= does not short-circuit, so the later checks still run after a failure. The
        // smoothing values are tested only when smoothing is on, as they are not used otherwise.
        ok &= within("SmoothingKernel", p.smoothingKernel, 0, 99);
        ok &= within("SmoothingIteration", p.smoothingSigma, 0, 99);
    }
    ok &= within("ThresholdOffset", p.thresholdOffset, -255, 255);
    ok &= within("BoundaryOffset", p.boundaryOffset, 0, 10000);
    ok &= within("ManhattanSensitivity", p.manhattanSensitivity, -1000, 1000);
    ok &= within("CheckWrongPartSegRadius", p.wrongPartSegRadius, -10000, 10000);
    return ok;
}

int ovMlccDarkLevel(cv::Mat& image, int kuwaharaWindow, double sigma, cv::Mat& median)
{
    // The filter overwrites `image`, so callers pass an enlarged copy. The level is searched on
    // this filtered image, while callers apply it to the median-filtered one returned through
    // `median`.
    ovKuwaharaFilter::apply(image, kuwaharaWindow);
    cv::medianBlur(image, median, 3);
    cv::Mat levels = image.clone();
    return ovbEngineRoutines::autoThresholdBySigma(levels, sigma);
}

ovMlccPresence ovMeasureLandPresence(const cv::Mat& landGrey, cv::Mat& landBinary, cv::Point landTopLeft,
                                     const cv::Rect2d& body, bool horizontal, bool resistorChip)
{
    ovMlccPresence out;
    ovBlobResult blobs;
    blobs.build(landBinary, 255);
    // Blobs of up to 6 pixels are painted white first, so specks do not enter the grey statistics.
    for (int i = 0; i < blobs.count(); ++i)
        if (blobs.blob(i)->area <= 6)
            blobs.fill(i, landBinary, cv::Scalar(255));

    const double a = horizontal ? 3.0 : 1.0;
    const double b = horizontal ? 1.0 : 3.0;
    // The inner zone is the body reduced by 3 pixels at each end along the chip and by 1 across
    // it; the outer zone begins beyond the body grown by 1. For a horizontal body at (10,10) of 40
    // by 20, inner is x 13 to 47 and y 11 to 29, outer is beyond x 9 to 51 or y 9 to 31. Pixels in
    // between belong to neither sample.
    const cv::Rect2d inner(body.x + a, body.y + b, body.width - 2 * a, body.height - 2 * b);
    const cv::Rect2d excluded(body.x - 1, body.y - 1, body.width + 2, body.height + 2);
    double sumIn = 0, sqIn = 0, sumOut = 0, sqOut = 0;
    for (int r = 0; r < landBinary.rows; ++r)
        for (int c = 0; c < landBinary.cols; ++c)
        {
            uchar& v = landBinary.at<uchar>(r, c);
            if (v != 0)
                continue;
            const double x = landTopLeft.x + c, y = landTopLeft.y + r;
            const double g = landGrey.at<uchar>(r, c);
            if (containsClosed(inner, x, y))
            {
                sumIn += g;
                sqIn += g * g;
                ++out.innerSamples;
                // Writes into the caller's binary image, which is why ovInspectMlcc passes a
                // clone; its area and volume come from the separate mask.
                v = 255;
            }
            else if (!containsClosed(excluded, x, y))
            {
                sumOut += g;
                sqOut += g * g;
                ++out.outerSamples;
            }
        }
    auto stats = [](double sum, double sq, int n, double& mean, double& sd) {
        mean = n > 0 ? sum / n : 0.0;
        // Rounding can leave a tiny negative variance for equal greys; the clamp keeps the square
        // root from giving NaN. An empty sample yields 0 for both values.
        sd = n > 0 ? std::sqrt(std::max(0.0, sq / n - mean * mean)) : 0.0;
    };
    double mi, si, mo, so;
    stats(sumIn, sqIn, out.innerSamples, mi, si);
    stats(sumOut, sqOut, out.outerSamples, mo, so);
    diag::trace(textf("inner mean and stddev: %g,%g", mi, si));
    diag::trace(textf("outer mean and stddev: %g,%g", mo, so));
    if (out.outerSamples == 0)
    {
        // With no dark pixel outside the body there is no land to see. ovJudgeMlcc tests for this
        // exact 0 when it chooses between Manhattan and LessLead.
        out.present = false;
        out.outer = 0.0;
    }
    else
    {
        out.outer = mo - so;
    }
    // Fewer than 16 inner pixels are too few for statistics, so a contrast of 30 is assumed and
    // the comparison below cannot mark the land absent. Otherwise the value is the mean less one
    // standard deviation, as for the outer zone.
    out.inner = out.innerSamples < 16 ? out.outer + 30 : mi - si;
    if (resistorChip && out.inner < out.outer + 1.0)
        out.present = false;
    return out;
}

double ovMlccLandVolume(const cv::Mat& landGrey, const cv::Mat& landMasked)
{
    double sum = 0.0;
    for (int r = 0; r < landMasked.rows; ++r)
        for (int c = 0; c < landMasked.cols; ++c)
            if (landMasked.at<uchar>(r, c) == 0)
            {
                // The weight grows with the cube of the distance from grey 160: grey 32 adds 128
                // cubed over 655360, which is 3.2, and grey 160 adds nothing. Body pixels are 255
                // in the mask and so are left out.
                const double d = std::abs(160.0 - landGrey.at<uchar>(r, c));
                sum += d * d * d;
            }
    return sum / 655360.0;
}

ovMlccStatus ovInspectMlcc(const cv::Mat& greyRegion, const ovMlccParameters& p, ovMlccResult& r)
{
    // Starting from a fresh result also empties the message, which the parameter check needs in
    // order to name its first problem.
    r = ovMlccResult();
    if (greyRegion.empty() || greyRegion.type() != CV_8UC1)
        return r.status = ovMlccStatus::BadImage;
    if (!ovCheckMlccParameters(p, r.message))
        return r.status = ovMlccStatus::BadParameter;
    const cv::Rect2d whole(0, 0, greyRegion.cols, greyRegion.rows);
    // The body must lie completely inside the region, since its intersection with the region has
    // to equal itself. The lands need only be larger than 3 pixels each way; pixelRect clips them
    // later.
    if (!((p.body & whole) == p.body) || p.body.width <= 0 || p.body.height <= 0 || p.land1.width <= 3 ||
        p.land1.height <= 3 || p.land3.width <= 3 || p.land3.height <= 3)
    {
        r.message = ovMlccStatusText(ovMlccStatus::BadGeometry);
        return r.status = ovMlccStatus::BadGeometry;
    }
    const double mean = cv::mean(greyRegion)[0];
    if (mean < 10.0 || mean > 250.0)
    {
        // The one early return that sets a defect: a region this dark or bright counts as a
        // missing part. Means of exactly 10 and 250 are still inspected.
        r.defects = ovMlccDefect::Missing;
        r.message = ovMlccStatusText(ovMlccStatus::UniformRegion);
        return r.status = ovMlccStatus::UniformRegion;
    }

    // The blur works in place, so it gets a copy; the Manhattan check further down still needs the
    // unsmoothed pixels.
    r.region = greyRegion.clone();
    if (p.smoothing)
    {
        const int k = oddAtLeast(std::max(1, p.smoothingKernel));
        const double sigma = oddAtLeast(p.smoothingSigma);
        cv::GaussianBlur(r.region, r.region, cv::Size(k, k), sigma, sigma, cv::BORDER_REFLECT_101);
    }

    const cv::Rect cut1 = pixelRect(p.land1, r.region.size());
    const cv::Rect cut3 = pixelRect(p.land3, r.region.size());
    cv::Mat land1Grey, land3Grey;
    if (p.resistorChip)
    {
        // Starting all white means that dark pixels can come only from the two land cuts, whatever
        // lies between them.
        r.binary = cv::Mat(r.region.size(), CV_8UC1, cv::Scalar(255));
        int n = 1;
        for (const cv::Rect& cut : {cut1, cut3})
        {
            cv::Mat grey = r.region(cut).clone();
            cv::Scalar m, s;
            cv::meanStdDev(grey, m, s);
            // Each land gets its own level from its own contrast: mean 120, deviation 30.5 and
            // offset 0 give 86.5, truncated to 86, and greys up to 86 become land. A positive
            // offset enlarges the land.
            const int t = static_cast<int>(m[0] - s[0] - 3.0 + p.thresholdOffset);
            cv::Mat bin;
            cv::threshold(grey, bin, t, 255, cv::THRESH_BINARY);
            bin.copyTo(r.binary(cut));
            diag::show(textf("mat_%d_bin_0", n), bin);
            (n == 1 ? land1Grey : land3Grey) = grey;
            n = 3;
        }
    }
    else
    {
        const int t = minimumThreshold(r.region, 200) + p.thresholdOffset;
        cv::threshold(r.region, r.binary, t, 255, cv::THRESH_BINARY);
    }

    // Begins with the body from the parameters, which the next call may move onto the chip found.
    // The mask has to be painted after that, or it would cover the old position.
    r.body = p.body;
    checkBoundaryOverhang(p, r);

    r.masked = r.binary.clone();
    paintBody(r.masked, r.body);
    diag::show("mat_roi_0", r.region);
    diag::show("mat_roi_binary_0", r.binary);
    diag::show("mat_roi_binary_masked_0", r.masked);

    // The land cuts read here are filled only in the resistor branch above, so the check depends
    // on the same flag.
    if (p.resistorChip && p.checkMoro)
    {
        r.moroChecked = true;
        r.moroDepth[0] = moroDepth(land1Grey, p, 1, r);
        r.moroDepth[1] = moroDepth(land3Grey, p, 3, r);
    }
    // On a template the reference length is the one just measured.
    const int baseLength = p.onTemplate && !p.useBaseLength && r.chipFound ? r.length : p.baseLength;
    // Has to follow checkBoundaryOverhang, which measures the length a template uses here. It
    // receives the raw region rather than the smoothed one.
    checkManhattan(greyRegion, p, baseLength, r);

    int index = 0;
    for (const cv::Rect& cut : {cut1, cut3})
    {
        cv::Mat grey = r.region(cut).clone();
        cv::Mat binary = r.binary(cut).clone();
        const ovMlccPresence presence =
            ovMeasureLandPresence(grey, binary, cut.tl(), r.body, p.horizontal, p.resistorChip);
        r.present[index] = presence.present;
        r.innerValue[index] = presence.inner;
        r.outerValue[index] = presence.outer;
        logLine(r, textf("MLCC Land%d exist = %d, in = %g, out = %g", index == 0 ? 1 : 3, presence.present ? 1 : 0,
                         presence.inner, presence.outer));
        const cv::Mat masked = r.masked(cut);
        if (p.area.check)
        {
            r.areaMeasured = true;
            // The dark pixels outside the body, counted as all pixels less the non-zero ones.
            // Specks erased during the presence measurement still count, because that erasing
            // touched only a clone.
            r.area[index] = static_cast<int>(masked.total()) - cv::countNonZero(masked);
        }
        if (p.volume.check)
        {
            r.volumeMeasured = true;
            r.volume[index] = static_cast<int>(ovMlccLandVolume(grey, masked));
        }
        ++index;
    }
    if (!p.onTemplate)
    {
        const auto closing = [&p]() {
            return textf("   - threshold difference: %d,%d\n", p.thresholdValue[0], p.thresholdValue[1]);
        };
        if (p.area.check)
        {
            appendLandReport(r.report, p.area, r.area, false);
            r.report += closing();
        }
        if (p.volume.check)
        {
            appendLandReport(r.report, p.volume, r.volume, true);
            r.report += closing();
        }
    }
    // The masked image is stored first because the wrong-part check may replace it.
    r.resultImage = r.masked.clone();
    checkWrongPart(r.region, p, r);
    return r.status = ovMlccStatus::Ok;
}

ovMlccJudgement ovJudgeMlcc(const ovMlccParameters& p, const ovMlccMeasurements& m)
{
    ovMlccJudgement j;
    // A template never gets a defect from this function. For other parts the result holds only the
    // bits decided here; Boundary or Length, for example, come from ovInspectMlcc.
    if (p.onTemplate)
        return j;
    if (p.checkMoro)
    {
        const float d1 = m.moroDepth[0], d3 = m.moroDepth[1];
        // Both lands must show a notch and their mean depth must reach 3.2 pixels: 4 and 2.5
        // average 3.25 and raise the defect, 8 and 0 do not.
        if (!(std::fabs(d3) <= 1e-7f || std::fabs(d1) <= 1e-8f || (d1 + d3) * 0.5f < 3.2f))
            j.defects |= ovMlccDefect::Moro;
    }
    if (p.checkEdge)
    {
        const int w = p.edgeWeight;
        const double i1 = m.innerValue[0], i3 = m.innerValue[1], o1 = m.outerValue[0], o3 = m.outerValue[1];
        // Each land's inner value must exceed its outer one by more than the weight. Apart from
        // that, lands that differ by more than 25 in both the outer and the inner value are a
        // defect too.
        if (i1 <= o1 + w || i3 <= o3 + w || (std::fabs(o1 - o3) > 25 && std::fabs(i1 - i3) > 25))
            j.defects |= ovMlccDefect::Edge;
        j.report += "[check edge]\n";
        j.report += textf("   -    image chip edge: (land1)%g, (land3)%g\n", i1 - o1, i3 - o3);
    }
    if (p.resistorChip)
    {
        const int* A = m.area;
        const int* Amin = p.area.min;
        const double i1 = m.innerValue[0], i3 = m.innerValue[1], o1 = m.outerValue[0], o3 = m.outerValue[1];
        // Does not end the judgement: the branches below can add further bits to Missing.
        if (o1 > i1 && o3 > i3)
            j.defects |= ovMlccDefect::Missing;
        if (!m.present[0] && !m.present[1])
        {
            if (o1 == 0.0 || o3 == 0.0)
                j.defects |= ovMlccDefect::Manhattan;
            else if (std::fabs(o1 - o3) > 10)
            {
                // The outer values differ clearly, so the areas decide, and LessLead needs both
                // lands above half their minimum. With minimums of 100, areas 60 and 60 give
                // LessLead, while 60 and 40 or 50 and 90 give Manhattan.
                if (A[0] <= Amin[0] / 2)
                    j.defects |= ovMlccDefect::Manhattan;
                else if (A[1] > Amin[1] / 2)
                    j.defects |= ovMlccDefect::LessLead;
                else
                    j.defects |= ovMlccDefect::Manhattan;
            }
            else
                j.defects |= ovMlccDefect::LessLead;
        }
        else if (m.present[0] != m.present[1])
        {
            // The land that is missing: its area and its contrast decide.
            const int k = m.present[0] ? 1 : 0;
            const double inner = m.innerValue[k], outer = m.outerValue[k];
            // With a minimum of 100, an absent land of 50 to 99 pixels, or one brighter inside
            // than outside, is LessLead; the rest is Manhattan.
            if ((A[k] < Amin[k] && A[k] >= Amin[k] / 2) || inner > outer)
                j.defects |= ovMlccDefect::LessLead;
            else
                j.defects |= ovMlccDefect::Manhattan;
        }
    }
    judgeLimits(p.area, m.area, "area", j);
    judgeLimits(p.volume, m.volume, "volume", j);
    return j;
}

ovMlccPlacement ovPlaceMlccBody(const cv::Mat& drawnRegion)
{
    ovMlccPlacement out;
    if (drawnRegion.empty() || drawnRegion.type() != CV_8UC1 || drawnRegion.cols <= 5 || drawnRegion.rows <= 5)
        return out;
    // Small drawings are enlarged more. The filter window below grows with the factor, so it spans
    // 5 drawn pixels at either scale.
    const int f = drawnRegion.rows >= 71 || drawnRegion.cols >= 71 ? 3 : 5;
    out.scale = f;
    cv::Mat enlarged;
    cv::resize(drawnRegion, enlarged, cv::Size(), f, f, cv::INTER_CUBIC);
    diag::show("mat_gray_\"resized\"", enlarged);
    cv::Mat median;
    const int t = ovMlccDarkLevel(enlarged, 5 * f, 3.0, median);
    diag::show("mat_gray_\"kuwa\"", enlarged);
    cv::Mat binary;
    cv::threshold(median, binary, t, 255, cv::THRESH_BINARY);
    diag::show("mat_th_0", binary);
    ovBlobResult blobs;
    blobs.build(binary, 255);
    std::vector<cv::Rect> kept;
    // The limit of 9 is in enlarged pixels, which at factor 3 is the size of a single drawn pixel.
    for (const ovBlob* b : blobsAbove(blobs, 9))
        kept.push_back(b->boundingBox);
    out.blobCount = static_cast<int>(kept.size());
    // Without two blobs there is no gap to place a body in; blobCount and scale are still
    // returned.
    if (kept.size() < 2)
        return out;

    auto byX = [](const cv::Rect& a, const cv::Rect& b) { return a.x < b.x; };
    auto byY = [](const cv::Rect& a, const cv::Rect& b) { return a.y < b.y; };
    std::vector<cv::Rect> sx = kept, sy = kept;
    std::stable_sort(sx.begin(), sx.end(), byX);
    std::stable_sort(sy.begin(), sy.end(), byY);
    const int extentX = sx.back().x + sx.back().width - sx.front().x;
    const int extentY = sy.back().y + sy.back().height - sy.front().y;
    out.found = true;
    // The longer overall extent gives the direction, and equal extents count as vertical. Exactly
    // two blobs are taken as a resistor chip, more as another part.
    out.horizontal = extentY < extentX;
    out.resistorChip = kept.size() == 2;
    // For a resistor chip the corners are moved outwards by 3 drawn pixels on both sides across
    // the chip; along it they stay at the lands.
    const double m = out.resistorChip ? -3.0 : 0.0;
    // Blob values back in the drawn rectangle's pixels, each truncated on its own.
    auto down = [f](int v) { return v / f; };
    const std::vector<cv::Rect>& s = out.horizontal ? sx : sy;
    // Truncating each value separately can lose a pixel at the far edge: at factor 3, x 20 and
    // width 20 give 6 + 6 = 12, while 40 / 3 is 13.
    const cv::Rect a(down(s.front().x), down(s.front().y), down(s.front().width), down(s.front().height));
    const cv::Rect b(down(s.back().x), down(s.back().y), down(s.back().width), down(s.back().height));
    double left, right, top, bottom;
    if (out.horizontal)
    {
        // The body fills the gap between the facing edges of the first and last blob and covers
        // both of them across. A first blob at 5 with width 10 and a last one at 45 give 15 to 45.
        left = a.x + a.width;
        right = b.x;
        top = std::min(a.y, b.y);
        bottom = std::max(a.y + a.height, b.y + b.height);
        out.topLeft = {left, top + m};
        out.topRight = {right, top + m};
        out.bottomRight = {right, bottom - m};
        out.bottomLeft = {left, bottom - m};
    }
    else
    {
        top = a.y + a.height;
        bottom = b.y;
        left = std::min(a.x, b.x);
        right = std::max(a.x + a.width, b.x + b.width);
        out.topLeft = {left + m, top};
        out.topRight = {right - m, top};
        out.bottomRight = {right - m, bottom};
        out.bottomLeft = {left + m, bottom};
    }
    // The half sizes are taken from the edges without the 3-pixel margin that the resistor corners
    // include.
    out.halfWidth = (right - left) / 2.0;
    out.halfHeight = (bottom - top) / 2.0;
    return out;
}
