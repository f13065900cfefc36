/*
 * Counts pixel values into 256 bins by a route chosen for the sample type, then adds count
 * extremes, grey range, mean and deviation. compute() counts 8-bit grey and colour images
 * directly; for other grey images it first derives the value range and passes it to bins(), which
 * uses a full value table for 16-bit data and calcHist for floating point. Both clear their output
 * first, so a failure leaves nothing of an earlier call.
 */
#include "docks/imaging/ovDockHistogram.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace ovDockHistogram {
namespace {
// Counts of every 8-bit value of one plane, rows read through pointers.
void count8(const cv::Mat& plane, const cv::Mat& mask, std::vector<double>& bins)
{
    // The byte itself is the index, so 256 entries cover every possible value and no range test is
    // needed.
    std::vector<int64_t> counts(256, 0);
    for (int y = 0; y < plane.rows; ++y)
    {
        const uchar* p = plane.ptr<uchar>(y);
        if (mask.empty())
            for (int x = 0; x < plane.cols; ++x)
                ++counts[p[x]];
        else
        {
            const uchar* m = mask.ptr<uchar>(y);
            for (int x = 0; x < plane.cols; ++x)
                if (m[x])
                    ++counts[p[x]];
        }
    }
    bins.assign(counts.begin(), counts.end());
}

// 16-bit data: every value counted once in a 65536-entry table, then the table folded into the
// bins with calcHist's own mapping (idx = floor(v * a + b)), which is cheaper than mapping
// each pixel.
template <typename T>
void count16(const cv::Mat& plane, const cv::Mat& mask, double low, double high, std::vector<double>& bins)
{
    // Shifts signed samples to a non-negative index: -32768 goes to entry 0 and 32767 to entry
    // 65535.
    constexpr int offset = std::is_signed<T>::value ? 32768 : 0;
    std::vector<int64_t> table(65536, 0);
    for (int y = 0; y < plane.rows; ++y)
    {
        const T* p = plane.ptr<T>(y);
        if (mask.empty())
            for (int x = 0; x < plane.cols; ++x)
                ++table[p[x] + offset];
        else
        {
            // Rows the mask leaves out entirely are skipped with one vectorised test; inside a
            // row the count is branch-free.
            const cv::Mat maskRow = mask.row(y);
            if (cv::countNonZero(maskRow) == 0)
                continue;
            const uchar* m = maskRow.ptr<uchar>(0);
            for (int x = 0; x < plane.cols; ++x)
                table[p[x] + offset] += m[x] != 0;
        }
    }
    // With low 100 and high 612, a is 0.5 and b is -50: value 101 gives floor(0.5), bin 0, and 611
    // gives floor(255.5), bin 255.
    const double a = kBins / (high - low);
    const double b = -low * a;
    bins.assign(kBins, 0.0);
    for (int i = 0; i < 65536; ++i)
    {
        if (!table[i])
            continue;
        const int v = i - offset;
        const int idx = cvFloor(v * a + b);
        // Values outside [low, high) are dropped, not clamped into the end bins; in the example
        // above 612 would give index 256.
        if (idx >= 0 && idx < kBins)
            bins[idx] += static_cast<double>(table[i]);
    }
}

// Counts of every 8-bit value of each of the three colours of interleaved pixels, read where
// they lie: no plane is copied out of a large picture.
void countColour8(const cv::Mat& image, const cv::Mat& mask, std::vector<std::vector<double>>& bins)
{
    std::vector<int64_t> counts[3];
    for (auto& c : counts)
        c.assign(256, 0);
    const int step = image.channels();
    for (int y = 0; y < image.rows; ++y)
    {
        const uchar* p = image.ptr<uchar>(y);
        const uchar* m = mask.empty() ? nullptr : mask.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x, p += step)
        {
            if (m && !m[x])
                continue;
            ++counts[0][p[0]];
            ++counts[1][p[1]];
            ++counts[2][p[2]];
        }
    }
    bins.resize(3);
    for (int c = 0; c < 3; ++c)
        bins[c].assign(counts[c].begin(), counts[c].end());
}

void calcHistOf(const cv::Mat& plane, const cv::Mat& mask, double low, double high, std::vector<double>& bins)
{
    cv::Mat source = plane;
    // calcHist takes no 64-bit samples, so doubles are counted as float. The assignment above only
    // shares the pixels, but convertTo allocates new ones for the different type, so the caller's
    // image stays unchanged.
    if (plane.depth() == CV_64F)
        plane.convertTo(source, CV_32F);
    const int channels[] = {0};
    const int sizes[] = {kBins};
    const float range[] = {static_cast<float>(low), static_cast<float>(high)};
    const float* ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&source, 1, channels, mask, hist, 1, sizes, ranges, true, false);
    bins.assign(hist.begin<float>(), hist.end<float>());
}
} // namespace

Status bins(const cv::Mat& image, const cv::Mat& mask, double low, double high, std::vector<double>& counts)
{
    counts.clear();
    if (image.empty())
        return Status::EmptyInput;
    if (image.channels() != 1)
        return Status::UnsupportedType;
    // The counting loops index the mask with the image's rows and columns, so a smaller mask would
    // be read past its end.
    if (!mask.empty() && (mask.size() != image.size() || mask.type() != CV_8UC1))
        return Status::MaskMismatch;
    // Written as a negation so that a NaN bound is refused as well. It also keeps the 16-bit
    // mapping from dividing by zero.
    if (!(high > low))
        return Status::EmptyInput;
    switch (image.depth())
    {
    case CV_8U:
        // Direct counting gives one bin per value, which matches the requested bins only over [0,
        // 256).
        if (low == 0.0 && high == 256.0)
            count8(image, mask, counts);
        else
            calcHistOf(image, mask, low, high, counts);
        return Status::Ok;
    case CV_16U:
        count16<ushort>(image, mask, low, high, counts);
        return Status::Ok;
    case CV_16S:
        count16<short>(image, mask, low, high, counts);
        return Status::Ok;
    case CV_32F:
    case CV_64F:
        calcHistOf(image, mask, low, high, counts);
        return Status::Ok;
    default:
        return Status::UnsupportedType;
    }
}

Status compute(const cv::Mat& image, const cv::Mat& mask, Result& result)
{
    result = Result();
    if (image.empty())
        return Status::EmptyInput;
    if (!mask.empty() && (mask.size() != image.size() || mask.type() != CV_8UC1))
        return Status::MaskMismatch;
    const int depth = image.depth();
    const int channels = image.channels();
    const bool grey = channels == 1;
    const bool colour = depth == CV_8U && (channels == 3 || channels == 4);
    const bool greyType = depth == CV_8U || depth == CV_16U || depth == CV_16S || depth == CV_32F || depth == CV_64F;
    // Several channels are accepted for 8-bit data only, so CV_16UC3 is refused although CV_16UC1
    // is taken.
    if (!(grey && greyType) && !colour)
        return Status::UnsupportedType;

    if (colour)
    {
        countColour8(image, mask, result.counts);
    }
    else
    {
        result.counts.resize(1);
        if (depth == CV_8U)
            count8(image, mask, result.counts[0]);
        else
        {
            double lo = 0.0;
            double hi = 0.0;
            // The range is taken without the mask, so the bin edges stay the same when only the
            // mask changes.
            cv::minMaxIdx(image, &lo, &hi);
            result.low = lo;
            // Integer data: one more than the maximum, so the top value lands in the last bin.
            // Floating-point data: the next representable value above the maximum.
            result.high = (depth == CV_32F || depth == CV_64F)
                              ? std::nextafter(static_cast<float>(hi), std::numeric_limits<float>::max())
                              : hi + 1.0;
            if (!(result.high > result.low))
                result.high = result.low + 1.0;
            // A 16-bit image spanning 10 to 265 arrives here with the range [10, 266), which gives
            // each value a bin of its own.
            const Status status = bins(image, mask, result.low, result.high, result.counts[0]);
            if (status != Status::Ok)
                return status;
        }
        double lo = 0.0;
        double hi = 0.0;
        // A mask that selects nothing has no smallest or largest value, so hasGreyRange then stays
        // false.
        if (mask.empty() || cv::countNonZero(mask) > 0)
        {
            cv::minMaxLoc(image, &lo, &hi, nullptr, nullptr, mask);
            result.hasGreyRange = true;
            result.minValue = lo;
            result.maxValue = hi;
        }
    }

    bool first = true;
    for (const std::vector<double>& curve : result.counts)
    {
        const auto [mn, mx] = std::minmax_element(curve.begin(), curve.end());
        // The first curve seeds both extremes; compared with the initial 0 instead, the minimum
        // could never rise above it. Each curve holds 256 counts by now, so the iterators can be
        // dereferenced.
        result.minCount = first ? *mn : std::min(result.minCount, *mn);
        result.maxCount = first ? *mx : std::max(result.maxCount, *mx);
        first = false;
    }
    cv::Scalar mean;
    cv::Scalar stdDev;
    // Statistics come from the pixels, not the bins, so bin width does not affect them. A mask
    // that selects nothing gives 0 for both.
    cv::meanStdDev(image, mean, stdDev, mask);
    result.mean = mean[0];
    result.stdDev = stdDev[0];
    return Status::Ok;
}

void profileStatistics(const std::vector<double>& values, double& mean, double& stdDev)
{
    mean = 0.0;
    stdDev = 0.0;
    if (values.empty())
        return;
    cv::Scalar m;
    cv::Scalar s;
    // The matrix is only a header over the vector's memory, since false means no copy, and so must
    // not outlive it.
    cv::meanStdDev(cv::Mat(values, false), m, s);
    mean = m[0];
    stdDev = s[0];
}
} // namespace ovDockHistogram
