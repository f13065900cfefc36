/*
 * Cuts a tool's region out of an image and measures it: thresholds, masked statistics, contours,
 * pixel counts and the largest blob. roiRect yields a box that roiImage copies, and a per-thread
 * list keeps spare buffers that can take box-sized matrices. isOwnBuffer is the gate for any such
 * reuse, so both the list and roiImage rest on its reference count test. largestBlobEdgePoint
 * builds on keepLargestBlob, while the other measurements stand alone. Apart from the spare list,
 * no state lasts between calls.
 */
#include "board/engine/imaging/ovbEngineRoutines.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "platform/imaging/ovBlobs.h"
#include "platform/imaging/ovPersistence1D.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ovbEngineRoutines {
cv::Rect2d roiRect(const cv::Rect2d& handleRect, bool withoutMargin, int cols, int rows)
{
    double x = handleRect.x, y = handleRect.y, w = handleRect.width, h = handleRect.height;
    if (!withoutMargin)
    {
        x -= 20;
        y -= 20;
        w += 40;
        h += 40;
    }
    // A negative start is taken off the width before it becomes 0, so the right edge stays put: a
    // handle at x = 5, 100 wide, has x = -15 and w = 140 with the margin, then x = 0 and w = 125.
    if (x < 0)
    {
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        h += y;
        y = 0;
    }
    // In 100 columns that box gets w = 99 and covers columns 0 to 98. A box starting beyond the
    // image gets a negative size here, which the 10 px test turns into the empty rectangle.
    if (x + w >= cols)
        w = cols - 1 - x;
    if (y + h >= rows)
        h = rows - 1 - y;
    if (w < 10 || h < 10)
        return cv::Rect2d(0, 0, 0, 0);
    return cv::Rect2d(x, y, w, h);
}

cv::Mat roiImage(const cv::Mat& mat8, const cv::Rect2d& roi)
{
    cv::Mat fresh;
    return roiImage(mat8, roi, fresh);
}

bool isOwnBuffer(const cv::Mat& m, cv::Size size, int type)
{
    // A count of 1 means this header is the sole holder; data == datastart together with
    // continuity rules out a view that begins further in or skips part of each row.
    return m.u && m.u->refcount == 1 && m.dims == 2 && m.isContinuous() && m.data == m.datastart && m.size() == size &&
           m.type() == type;
}

namespace {
constexpr size_t kSpareBytes = size_t(16) << 20;
constexpr size_t kSparesBytes = size_t(32) << 20;
constexpr size_t kSpares = 4;
// Oldest first.
thread_local std::vector<cv::Mat> t_spares;

size_t bytesOf(const cv::Mat& m)
{
    return m.total() * m.elemSize();
}
} // namespace

void keepSpare(cv::Mat buffer)
{
    // Passing the buffer's own size and type leaves just the ownership test. The parameter is a
    // header of its own, so a caller that does not move its matrix in still holds a reference, the
    // count is 2 and the buffer is not kept.
    if (!isOwnBuffer(buffer, buffer.size(), buffer.type()) || bytesOf(buffer) > kSpareBytes)
        return;
    t_spares.push_back(std::move(buffer));
    size_t bytes = 0;
    for (const cv::Mat& m : t_spares)
        bytes += bytesOf(m);
    // Three buffers of 12 MiB make 36 MiB, so the oldest goes and 24 MiB stay. The newest
    // survives, as a single buffer of at most 16 MiB meets both limits.
    while (t_spares.size() > kSpares || bytes > kSparesBytes)
    {
        bytes -= bytesOf(t_spares.front());
        t_spares.erase(t_spares.begin());
    }
}

cv::Mat takeSpare(cv::Size size, int type)
{
    // The newest first: it is the likeliest to be of the box now judged.
    for (auto it = t_spares.rbegin(); it != t_spares.rend(); ++it)
    {
        if (!isOwnBuffer(*it, size, type))
            continue;
        // Moving the header keeps the count at 1, so the caller receives a buffer that still
        // passes isOwnBuffer. base() of a reverse iterator points one element further on, hence
        // next(it).base() for the slot just emptied.
        cv::Mat spare = std::move(*it);
        t_spares.erase(std::next(it).base());
        return spare;
    }
    return cv::Mat();
}

cv::Mat roiImage(const cv::Mat& mat8, const cv::Rect2d& roi, cv::Mat& reuse)
{
    if (mat8.empty() || roi.width <= 0 || roi.height <= 0)
        return cv::Mat();
    const cv::Rect r(static_cast<int>(roi.x), static_cast<int>(roi.y), static_cast<int>(roi.width),
                     static_cast<int>(roi.height));
    // A rectangle that sticks out gives an empty result, not a smaller copy: x = 90 and width 20
    // in 100 columns is clipped to 10, differs from r and is refused.
    const cv::Rect clipped = r & cv::Rect(0, 0, mat8.cols, mat8.rows);
    if (clipped.width <= 0 || clipped.height <= 0 || clipped != r)
        return cv::Mat();
    // A fresh buffer of a large box costs more in first touches of its pages than the copy
    // itself; one held by nobody else is written over instead. A view into another matrix, or
    // one also held elsewhere, is never written.
    if (!isOwnBuffer(reuse, clipped.size(), mat8.type()))
        return mat8(clipped).clone();
    // Size and type already match, so copyTo keeps the buffer. The returned header shares it with
    // reuse, which makes the count 2: one of them must be released before the buffer passes
    // isOwnBuffer again.
    mat8(clipped).copyTo(reuse);
    return reuse;
}

int maskedMeanStdDev(const cv::Mat& grey, const cv::Mat& mask, double& mean, double& deviation)
{
    if (grey.empty() || grey.type() != CV_8UC1 || mask.type() != CV_8UC1 || mask.size() != grey.size())
        return 0;
    // The first pass finds the mean, the second the squared distances from it: greys 10 and 20
    // under mask 0 give mean 15, deviation 5 and a return of 2.
    long long count = 0;
    double sum = 0.0;
    for (int y = 0; y < grey.rows; ++y)
    {
        const uchar* g = grey.ptr<uchar>(y);
        const uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            if (m[x] == 0)
            {
                sum += g[x];
                ++count;
            }
    }
    if (count == 0)
        return 0;
    const double mu = sum / count;
    double squares = 0.0;
    for (int y = 0; y < grey.rows; ++y)
    {
        const uchar* g = grey.ptr<uchar>(y);
        const uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            if (m[x] == 0)
                squares += (g[x] - mu) * (g[x] - mu);
    }
    mean = mu;
    deviation = std::sqrt(squares / count);
    return static_cast<int>(count);
}

int autoThresholdBySigma(cv::Mat& image, double sigma, bool inPlace)
{
    if (image.empty() || image.total() == 0 || image.rows < 5 || image.cols < 5 || image.depth() != CV_8U)
        return -1;
    cv::Mat grey;
    if (image.channels() == 3)
        cv::cvtColor(image, grey, cv::COLOR_RGB2GRAY);
    else if (image.channels() == 1)
        grey = image;
    else
        return -1;

    // The pixels at or below t are the histogram's bins 0..t: their count, mean and spread
    // come from running sums instead of binarising the image for every candidate level.
    double counts[256] = {0};
    for (int y = 0; y < grey.rows; ++y)
    {
        const uchar* p = grey.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            counts[p[x]] += 1.0;
    }
    // Bins 0 to 9 go in before the first candidate level, 10, so very dark pixels count in every
    // mean.
    double n = 0.0, sum = 0.0;
    for (int g = 0; g < 10; ++g)
    {
        n += counts[g];
        sum += g * counts[g];
    }
    for (int t = 10; t <= 199; ++t)
    {
        n += counts[t];
        sum += t * counts[t];
        // This also keeps n = 0 away from the division below.
        if (n < 30)
            continue;
        const double mu = sum / n;
        // The mean moves with the level, so the squares are summed afresh, over at most 200 bins
        // whatever the image size. With sigma 5, 30 pixels of grey 20 and 30 of grey 40, the
        // spread stays 0 through level 39; at 40 the mean is 30, the spread 10, and 40 is
        // returned.
        double squares = 0.0;
        for (int g = 0; g <= t; ++g)
            if (counts[g] > 0)
                squares += counts[g] * (g - mu) * (g - mu);
        if (std::sqrt(squares / n) > sigma)
        {
            if (inPlace && image.channels() == 1)
            {
                // This writes into the shared pixels, so other headers on the buffer see the
                // result. Greys up to and including t become 0, the rest 255.
                cv::threshold(image, image, t, 255, cv::THRESH_BINARY);
                return t;
            }
            // Just the caller's header is redirected, so other headers on the old pixels keep
            // their grey values. A 3-channel image comes back with one channel.
            cv::Mat binary;
            cv::threshold(grey, binary, t, 255, cv::THRESH_BINARY);
            image = binary;
            return t;
        }
    }
    return -1;
}

std::vector<cv::Point> longestEdgeContour(const cv::Mat& image, unsigned minimumPoints)
{
    std::vector<cv::Point> best;
    if (image.empty() || image.total() == 0 || image.type() != CV_8UC1)
        return best;
    cv::Mat edges;
    cv::Canny(image, edges, 50, 200, 5, true);
    std::vector<std::vector<cv::Point>> contours;
    // CHAIN_APPROX_NONE stores every border point, so the vector size serves as a length;
    // compressed chains would reduce a long straight edge to its ends.
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (const auto& c : contours)
        if (c.size() > minimumPoints && c.size() > best.size())
            best = c;
    return best;
}

int countPixelsNotEqual(const cv::Mat& image, int value)
{
    if (image.empty())
        return 0;
    if (image.type() != CV_8UC1)
        return -1;
    // The comparison is made in int, so a value outside 0 to 255 counts every pixel.
    int count = 0;
    for (int y = 0; y < image.rows; ++y)
    {
        const uchar* p = image.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            if (p[x] != value)
                ++count;
    }
    return count;
}

double keepLargestBlob(cv::Mat& binary, int section, SectionCut cut)
{
    if (binary.empty() || binary.type() != CV_8UC1)
        return -1.0;
    ovBlobResult blobs;
    if (!blobs.build(binary, 255))
        return -1.0;
    const int keep = blobs.largestBlob();
    if (keep < 0)
        return 0.0;
    for (int i = 0; i < blobs.count(); ++i)
        if (i != keep)
            blobs.fill(i, binary, cv::Scalar(255));
    const ovBlob* b = blobs.blob(keep);
    const cv::Rect box = b->boundingBox;
    // The cut keeps an end piece half as long as the blob is wide. A box at y = 10, 40 wide and
    // 120 high, keeps rows 10 to 29 for section 0 (from = 30) and rows 110 to 129 for any other
    // section (upTo = 110). Horizontal does the same with the axes swapped.
    if (cut == SectionCut::Vertical)
    {
        if (section == 0)
        {
            const int from = std::max(box.y + box.width / 2, 0);
            if (from < binary.rows)
                binary.rowRange(from, binary.rows).setTo(255);
        }
        else
        {
            const int upTo = std::min(box.y + box.height - box.width / 2, binary.rows);
            if (upTo >= 1)
                binary.rowRange(0, upTo).setTo(255);
        }
    }
    else if (cut == SectionCut::Horizontal)
    {
        if (section == 0)
        {
            const int from = std::max(box.x + box.height / 2, 0);
            if (from < binary.cols)
                binary.colRange(from, binary.cols).setTo(255);
        }
        else
        {
            const int upTo = std::min(box.x + box.width - box.height / 2, binary.cols);
            if (upTo >= 1)
                binary.colRange(0, upTo).setTo(255);
        }
    }
    // This is the area of the blob as built, before the cut, so it does not tell how much is left
    // in the image.
    return b->area;
}

bool largestBlobEdgePoint(const cv::Mat& binary, int section, bool horizontal, bool onTemplate, cv::Point& point,
                          int& extent)
{
    if (binary.empty() || binary.type() != CV_8UC1)
        return false;
    // keepLargestBlob paints into its argument, hence the clone. With the other blobs at 255, the
    // scans below can meet just the largest one.
    cv::Mat copy = binary.clone();
    if (keepLargestBlob(copy, section, SectionCut::None) <= 0.0)
        return false;
    ovBlobResult blobs;
    blobs.build(copy, 255);
    const ovBlob* b = blobs.blob(blobs.largestBlob());
    if (!b || b->m00 == 0.0)
        return false;
    // The centroid is stored before the scans, so it remains when they find nothing; the clamp
    // makes it a valid row and column index. The scans stop at value 0 exactly, not at any other
    // grey of the blob.
    int cx = static_cast<int>(b->m10 / b->m00);
    int cy = static_cast<int>(b->m01 / b->m00);
    cx = std::min(std::max(cx, 0), copy.cols - 1);
    cy = std::min(std::max(cy, 0), copy.rows - 1);
    point = cv::Point(cx, cy);
    if (horizontal)
    {
        const uchar* row = copy.ptr<uchar>(cy);
        if (section == 0)
        {
            for (int x = copy.cols - 1; x >= 1; --x)
                if (row[x] == 0)
                {
                    point.x = x;
                    break;
                }
        }
        else if (section == 2)
        {
            for (int x = 0; x < copy.cols; ++x)
                if (row[x] == 0)
                {
                    point.x = x;
                    break;
                }
        }
        extent = onTemplate ? b->boundingBox.height / 2 : b->boundingBox.width;
    }
    else
    {
        if (section == 0)
        {
            for (int y = copy.rows - 1; y >= 1; --y)
                if (copy.at<uchar>(y, cx) == 0)
                {
                    point.y = y;
                    break;
                }
        }
        else if (section == 2)
        {
            for (int y = 0; y < copy.rows; ++y)
                if (copy.at<uchar>(y, cx) == 0)
                {
                    point.y = y;
                    break;
                }
        }
        extent = onTemplate ? b->boundingBox.width / 2 : b->boundingBox.height;
    }
    return true;
}

int histogramValleyThreshold(const cv::Mat& image, double minimumLevel)
{
    if (image.empty() || image.type() != CV_8UC1)
        return 0;
    std::vector<double> h(256, 0.0);
    for (int y = 0; y < image.rows; ++y)
    {
        const uchar* p = image.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            h[p[x]] += 1.0;
    }
    ovPersistence1D persistence;
    if (!persistence.run(h))
        return 0;
    const std::vector<ovPersistencePair> pairs = persistence.pairs();
    const bool tracing = ovImagingDiagnostics::traceEnabled();
    if (tracing)
        for (const ovPersistencePair& p : pairs)
            ovImagingDiagnostics::trace("Persistence: " + ovImagingDiagnostics::number(p.persistence) +
                                        " minimum index: " + std::to_string(p.minIndex) +
                                        " maximum index: " + std::to_string(p.maxIndex));
    std::vector<int> peaks;
    // The strongest pairs are taken from the end of the list, then sorted by grey level, because
    // the search needs the lowest peak and not the strongest.
    for (int i = static_cast<int>(pairs.size()) - 1; i >= 0 && peaks.size() < 4; --i)
        peaks.push_back(pairs[static_cast<size_t>(i)].maxIndex);
    std::sort(peaks.begin(), peaks.end());
    int lowestKept = -1;
    for (int peak : peaks)
    {
        // With minimumLevel 30 and peaks at 20, 32, 90 and 200, the first two lie below 35 and are
        // dropped, 90 becomes lowestKept, and minima at levels 31 to 89 compete.
        const bool removed = peak < minimumLevel + 5;
        if (tracing)
            ovImagingDiagnostics::trace("peaks: " + std::to_string(peak) + (removed ? "[removed]" : "[kept]"));
        if (!removed && lowestKept < 0)
            lowestKept = peak;
    }
    if (lowestKept < 0)
        return 0;
    int best = 0;
    double bestCount = 0.0;
    bool found = false;
    // All pairs are searched, not just those of the four peaks. Depth is the pixel count at the
    // minimum, not its persistence, and the earlier pair wins a tie. An empty bin is a valid
    // valley, so found and not a count of 0 marks the start.
    for (const ovPersistencePair& p : pairs)
    {
        if (p.minIndex > minimumLevel && p.minIndex < lowestKept)
        {
            if (!found || h[static_cast<size_t>(p.minIndex)] < bestCount)
            {
                best = p.minIndex;
                bestCount = h[static_cast<size_t>(p.minIndex)];
                found = true;
            }
        }
    }
    return found ? best : 0;
}
} // namespace ovbEngineRoutines
