#include "board/pintools/imaging/ovb_BGA_Segmentation.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/engine/imaging/ovSpreadWork.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// The disc radius of the local threshold, within what the region can use.
int boundedRadius(int radius, const cv::Mat& region)
{
    const int limit =
        std::max(1, std::min(std::max(region.cols, region.rows), static_cast<int>(ovRankFilter::MaximumRadius)));
    return std::clamp(radius, 1, limit);
}

cv::Mat scaledTo8Bit(const cv::Mat& values)
{
    double maxValue = 0.0;
    cv::minMaxLoc(values, nullptr, &maxValue);
    cv::Mat out;
    cv::convertScaleAbs(values, out, maxValue != 0.0 ? 255.0 / maxValue : 0.0);
    return out;
}

std::string outside(const char* name, double value)
{
    return std::string(name) + " " + ovImagingDiagnostics::number(value) + " is out of range";
}

// The median, Kuwahara and Gaussian smoothing of the global threshold and the count of the
// smoothed grey levels, in bands of rows side by side. Each band filters its own rows widened
// by the rows the three filters reach (1 + the Kuwahara quadrant + 2) into buffers of its own,
// whose edges are the region's where the band meets the region's edge and fall among the
// discarded rows elsewhere: every row kept is the one the filters give on the whole region.
// `smoothed` receives the smoothed region, `levels` its grey levels counted; false, with
// nothing done, where bands cannot pay or would not give the same rows.
bool smoothInBands(const cv::Mat& region, cv::Mat& smoothed, int kuwaharaSize, double sigma, long long* levels)
{
    const int rows = region.rows;
    const int threads = cv::getNumThreads();
    const int reach = 1 + (kuwaharaSize - 1) / 2 + 2;
    constexpr int MinimumBand = 24;
    if (threads < 2 || kuwaharaSize > 9 || rows < 2 * MinimumBand || region.cols < 8)
        return false;
    const int bands = std::min(2 * threads, rows / MinimumBand);
    smoothed.create(region.size(), CV_8UC1);
    std::vector<std::array<long long, 256>> counted(static_cast<size_t>(bands));
    ovSpreadWork(bands, [&](const auto& take) {
        cv::Mat median, kuwahara, gauss;
        for (int band; (band = take()) >= 0;)
        {
            const int y0 = static_cast<int>(static_cast<long long>(rows) * band / bands);
            const int y1 = static_cast<int>(static_cast<long long>(rows) * (band + 1) / bands);
            const int a = std::max(0, y0 - reach);
            const int b = std::min(rows, y1 + reach);
            cv::medianBlur(region.rowRange(a, b), median, 3);
            ovKuwaharaFilter::apply(median, kuwahara, kuwaharaSize);
            cv::GaussianBlur(kuwahara, gauss, cv::Size(5, 5), sigma, 0);
            const cv::Mat kept = gauss.rowRange(y0 - a, y1 - a);
            kept.copyTo(smoothed.rowRange(y0, y1));
            countGreyLevels(kept, counted[static_cast<size_t>(band)].data());
        }
    });
    std::fill(levels, levels + 256, 0LL);
    for (const std::array<long long, 256>& c : counted)
        for (int g = 0; g < 256; ++g)
            levels[g] += c[static_cast<size_t>(g)];
    return true;
}
} // namespace

std::string ovbBallSegmentation::damage() const
{
    if (!globalThreshold)
    {
        if (localRadius < 0 || localRadius > MaximumLocalRadius)
            return outside("IBRadius", localRadius);
        if (!std::isfinite(localOffset))
            return outside("IBP1", localOffset);
        return std::string();
    }
    if (smoothing)
    {
        if (smoothingKernel < 0 || smoothingKernel > MaximumSmoothingKernel)
            return outside("SmoothingKernel", smoothingKernel);
        if (smoothingIterations < 0 || smoothingIterations > MaximumSmoothingIterations)
            return outside("SmoothingIteration", smoothingIterations);
    }
    return std::string();
}

void ovbSegmentBalls(cv::Mat& S, const ovbBallSegmentation& p)
{
    ovbSegmentBalls(S, S, p);
}

void ovbSegmentBalls(const cv::Mat& region, cv::Mat& S, const ovbBallSegmentation& p)
{
    if (region.empty() || region.type() != CV_8UC1)
        return;

    if (!p.globalThreshold)
    {
        if (S.data != region.data)
            region.copyTo(S);
        const int radius = boundedRadius(p.localRadius, S);
        phaSegment(S, radius, radius / 100.0, 0.0, 0.0, 0.0, false, false, true, p.localOffset);
        cv::bitwise_not(S, S);
        ovImagingDiagnostics::show("bga_inhomo", S);
    }
    else
    {
        int levels = p.levels;
        if (levels < 10)
            levels = 255;
        // The usual smoothing in bands of rows, when the result is a matrix of its own (OpenCV's
        // Gaussian may treat a view into a larger image otherwise).
        if (p.smoothing && !p.removeBackground && !ovImagingDiagnostics::isDebugMode())
        {
            S.create(region.size(), CV_8UC1);
            cv::Mat work;
            long long counted[256];
            if (!S.isSubmatrix() &&
                smoothInBands(region, work, p.smoothingKernel | 1, p.smoothingIterations | 1, counted))
            {
                const int t = huangThresholdOfLevels(counted, std::clamp(levels, 1, 256), true);
                // The threshold as well, row by row alike.
                const int bands = std::min(2 * cv::getNumThreads(), std::max(1, work.rows / 32));
                ovSpreadWork(bands, [&](const auto& take) {
                    for (int band; (band = take()) >= 0;)
                    {
                        const int y0 = static_cast<int>(static_cast<long long>(work.rows) * band / bands);
                        const int y1 = static_cast<int>(static_cast<long long>(work.rows) * (band + 1) / bands);
                        cv::Mat out = S.rowRange(y0, y1);
                        cv::threshold(work.rowRange(y0, y1), out, t + p.thresholdOffset, 255, cv::THRESH_BINARY);
                    }
                });
                if (p.removeEdgeBalls)
                    ovbRemoveEdgeBalls(S);
                return;
            }
        }
        // Each filter writes into the other buffer: OpenCV's filters copy their source first
        // when asked to work in place, and the Kuwahara filter has to read the unfiltered image.
        // The region is only read by the first one.
        cv::Mat work;
        cv::medianBlur(region, work, 3);
        ovImagingDiagnostics::show("mat_roi_gray_0", work);

        if (p.removeBackground)
        {
            cv::Mat inv;
            cv::bitwise_not(work, inv);
            ovImagingDiagnostics::show("mat_roi_inv_0", inv);
            cv::Mat F;
            inv.convertTo(F, CV_32F, 1.0, 0.0);
            cv::Mat A = F.clone();
            cv::Mat B = F.clone();
            int r = p.backgroundRadius;
            if (r < ovbBallSegmentation::MinimumBackgroundRadius || r > ovbBallSegmentation::MaximumBackgroundRadius)
                r = ovbBallSegmentation::DefaultBackgroundRadius;
            ovRankFilter filter;
            // Three passes of the same disc filter widen its effect.
            for (int pass = 0; pass < 3; ++pass)
            {
                if (!p.partialBoard)
                    filter.rank(A, r, ovRankFilter::Minimum, 0, 50.0f);
                else
                    filter.rank(B, r, ovRankFilter::Maximum, 0, 50.0f);
            }
            cv::Mat G;
            if (!p.partialBoard)
            {
                G = F - A;
            }
            else
            {
                cv::Scalar m, s;
                cv::meanStdDev(A, m, s);
                if (ovImagingDiagnostics::traceEnabled())
                    ovImagingDiagnostics::trace("mean = " + ovImagingDiagnostics::number(m[0]) +
                                                ", stddev = " + ovImagingDiagnostics::number(s[0]));
                const double limit = m[0] + s[0];
                G = cv::Mat(F.size(), CV_32F, cv::Scalar(255.0));
                cv::Mat above = B > limit;
                cv::Mat diff = B - F;
                diff.copyTo(G, above);
            }
            if (ovImagingDiagnostics::isDebugMode())
            {
                ovImagingDiagnostics::show("mat_rankMax8_0", scaledTo8Bit(B));
                ovImagingDiagnostics::show("mat_rankMin8_0", scaledTo8Bit(A));
            }
            cv::Mat E8 = scaledTo8Bit(G);
            if (!p.partialBoard)
                cv::bitwise_not(E8, E8);
            ovImagingDiagnostics::show("mat_rankMin_inv_\"removeBG\"", E8);
            cv::Scalar m2, s2;
            cv::meanStdDev(E8, m2, s2);
            cv::subtract(E8, cv::Scalar(m2[0] - 2.0 * s2[0]), E8);
            ovImagingDiagnostics::show("mat_rankMin_inv_\"removeBG1\"", E8);
            levels = static_cast<int>(2.0 * s2[0]);
            // The corrected image takes the region's place; the result is written into it.
            S = E8;
            work = E8.clone();
        }

        if (p.smoothing)
        {
            int k1 = p.smoothingIterations;
            int k2 = p.smoothingKernel;
            if (k1 % 2 == 0)
                ++k1;
            if (k2 % 2 == 0)
                ++k2;
            ovKuwaharaFilter::apply(work, S, k2);
            cv::GaussianBlur(S, work, cv::Size(5, 5), k1, 0);
        }
        ovImagingDiagnostics::show("mat_roi_gray_\"beforeseg\"", work);
        const int t = huangThreshold(work, std::clamp(levels, 1, 256));
        const int T = t + p.thresholdOffset;
        cv::threshold(work, S, T, 255, cv::THRESH_BINARY);
        ovImagingDiagnostics::show("mat_th_\"segmented\"", S);
    }

    if (p.removeEdgeBalls)
        ovbRemoveEdgeBalls(S);
}

void ovbRemoveEdgeBalls(cv::Mat& segmented)
{
    // A ball goes when its bounding box comes within 1 px of the left or top border or within
    // 2 px of the right or bottom one, i.e. when one of its pixels lies in columns 0, 1,
    // cols - 3 .. cols - 1 or in the same rows. It goes with everything inside its outline: its
    // holes and whatever lies in them. Found by flood fills on a mark image with a free frame:
    // 1 object, 2 object of a ball at the border, 3 reached from outside the image.
    if (segmented.empty() || segmented.type() != CV_8UC1)
        return;
    const int rows = segmented.rows;
    const int cols = segmented.cols;
    try
    {
        cv::Mat marks(rows + 2, cols + 2, CV_8UC1, cv::Scalar(0));
        cv::Mat inner = marks(cv::Rect(1, 1, cols, rows));
        inner.setTo(1, segmented != 255);
        auto take = [&](int x, int y) {
            if (inner.at<uchar>(y, x) == 1)
                cv::floodFill(marks, cv::Point(x + 1, y + 1), cv::Scalar(2), nullptr, cv::Scalar(), cv::Scalar(), 8);
        };
        bool any = false;
        for (int y = 0; y < rows; ++y)
        {
            const bool band = y <= 1 || y >= rows - 3;
            const uchar* m = inner.ptr<uchar>(y);
            for (int x = 0; x < cols; ++x)
            {
                if (m[x] == 1 && (band || x <= 1 || x >= cols - 3))
                {
                    take(x, y);
                    any = true;
                }
                if (!band && x == 1 && cols - 3 > 2)
                    x = cols - 4; // the interior of a row is not in the band
            }
        }
        if (!any)
            return;
        // Everything that is not such a ball is open ground for the fill from outside; what
        // the fill cannot reach lies inside the outline of one.
        cv::Mat open = marks != 2;
        marks.setTo(0, open);
        cv::floodFill(marks, cv::Point(0, 0), cv::Scalar(3), nullptr, cv::Scalar(), cv::Scalar(), 4);
        segmented.setTo(255, inner != 3);
    }
    catch (const cv::Exception&)
    {
        return;
    }
}
