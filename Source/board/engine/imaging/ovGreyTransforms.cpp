/*
 * Changes grey values by lookup table, Gaussian blur or box-window statistics, and measures
 * contours and labelled regions. The window routines take half-open bounds from windowRange and
 * read sums out of an integral image through boxSum, so the cost per pixel does not grow with the
 * window. Their results gather in a float matrix, because intermediate values can leave 0..255,
 * and are converted back to 8 bits at the end. Unsuitable input is refused before any pixel is
 * written, and no state is kept between calls.
 */
#include "board/engine/imaging/ovGreyTransforms.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
bool isGrey8(const cv::Mat& image)
{
    return !image.empty() && image.dims == 2 && image.type() == CV_8UC1;
}

uchar toByte(double v)
{
    // NaN passes through min and max unchanged, so it needs its own test before the integer
    // conversion. Infinities are handled by the clamp, and the cast rounds to nearest.
    if (std::isnan(v))
        return 0;
    return cv::saturate_cast<uchar>(std::min(std::max(v, 0.0), 255.0));
}

ushort toWord(double v)
{
    if (std::isnan(v))
        return 0;
    return cv::saturate_cast<ushort>(std::min(std::max(v, 0.0), 65535.0));
}

// The window of a pixel reaches one pixel further up and left than down and right, and
// never holds the last row or column: [from, to) along one axis.
inline void windowRange(int i, int r, int length, int& from, int& to)
{
    // With r = 2 and length = 10, i = 5 gives [2, 7), that is pixels 2 to 6, while i = 9 is cut to
    // [6, 9). At i = 0 with r = 0 both bounds are 0, so callers must be ready for an empty window.
    from = i - r - 1 > 0 ? i - r - 1 : 0;
    to = i + r < length - 1 ? i + r : length - 1;
}

inline double boxSum(const cv::Mat& integral, int x0, int y0, int x1, int y1)
{
    // The integral matrix has one more row and column than the image, with zeros in front, so
    // half-open bounds index it directly without a -1. It must be CV_64F to match at<double>.
    return integral.at<double>(y1, x1) - integral.at<double>(y0, x1) - integral.at<double>(y1, x0) +
           integral.at<double>(y0, x0);
}
} // namespace

bool autoGammaCorrect(const cv::Mat& source, cv::Mat& destination, double& gamma, bool automatic)
{
    if (source.empty() || source.dims != 2)
        return false;
    const int depth = source.depth();
    if (depth != CV_8U && depth != CV_16U)
        return false;
    const int channels = source.channels();
    // Only the first channel's mean steers the automatic gamma.
    const double mu = cv::mean(source)[0];

    if (depth == CV_8U)
    {
        double g = gamma;
        if (automatic)
        {
            // A mean of 0 would put log(0) in the divisor, and a mean of 255 would make the
            // divisor log(1) = 0.
            if (mu <= 0.0 || mu >= 255.0)
            {
                destination = source.clone();
                return true;
            }
            // Solves (mu / 255)^g = 127 / 255. A mean of 64 gives g of about 0.504, and the table
            // then sends grey value 64 to 127.
            g = static_cast<float>(std::log(0.49803921580314636)) / std::log(mu / 255.0);
            gamma = g;
        }
        uchar table[256];
        for (int i = 0; i < 256; ++i)
            table[i] = toByte(std::pow(static_cast<double>(static_cast<float>(i / 255.0)), g) * 255.0);
        // The clone gives destination its own pixels, so other matrices sharing the source's
        // buffer are not altered, even when both arguments are the same matrix.
        destination = source.clone();
        if (channels != 1 && channels != 3 && channels != 4)
            return true;
        // The fourth channel of a four-channel image keeps its values.
        const int changed = channels == 4 ? 3 : channels;
        for (int y = 0; y < destination.rows; ++y)
        {
            uchar* p = destination.ptr<uchar>(y);
            for (int x = 0; x < destination.cols; ++x, p += channels)
                for (int c = 0; c < changed; ++c)
                    p[c] = table[p[c]];
        }
        return true;
    }

    double g = gamma;
    if (automatic)
    {
        if (mu <= 0.0 || mu >= 65535.0)
        {
            destination = source.clone();
            return true;
        }
        g = std::log(0.49999237048905165) / std::log(mu / 65535.0);
        gamma = g;
    }
    // Index and result both use 65536 as the scale, so a gamma of 1 maps each value to itself. For
    // smaller gammas the top entries can round up to 65536, which toWord clamps to 65535.
    std::vector<ushort> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[static_cast<size_t>(i)] =
            toWord(std::pow(static_cast<double>(static_cast<float>(i / 65536.0)), g) * 65536.0);
    destination = source.clone();
    for (int y = 0; y < destination.rows; ++y)
    {
        ushort* p = destination.ptr<ushort>(y);
        for (int x = 0; x < destination.cols; ++x, p += channels)
            p[0] = table[p[0]];
    }
    return true;
}

bool unsharpMask(cv::Mat& image, double size, float weight)
{
    // A weight of 1 would make the divisor 1 - weight zero further down.
    if (!isGrey8(image) || !std::isfinite(size) || size <= 0.0 || weight == 1.0f)
        return false;
    // The fraction is dropped for the kernel side but kept for sigma: 3.7 gives a 3 x 3 kernel
    // with sigma 3.7. A size below 1 gives side 0, which makes OpenCV derive the kernel from
    // sigma, so 0 passes the even test.
    const int side = static_cast<int>(size);
    if (side != 0 && side % 2 == 0)
        return false;
    cv::Mat blur;
    try
    {
        cv::GaussianBlur(image, blur, cv::Size(side, side), size, size);
    }
    catch (const cv::Exception&)
    {
        return false;
    }
    // The difference from the blur grows by 1 / (1 - weight): pixel 120 over blur 100 with weight
    // 0.6 becomes (120 - 60) / 0.4 = 150. Flat areas, where pixel and blur agree, stay as they
    // are.
    for (int y = 0; y < image.rows; ++y)
    {
        uchar* p = image.ptr<uchar>(y);
        const uchar* b = blur.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            p[x] = toByte((static_cast<float>(p[x]) - weight * static_cast<float>(b[x])) / (1.0f - weight));
    }
    return true;
}

bool sharpenGaussian(cv::Mat& image)
{
    if (!isGrey8(image))
        return false;
    cv::Mat blur;
    cv::GaussianBlur(image, blur, cv::Size(5, 5), 5, 5);
    // Pixel 120 over blur 100 becomes 180 - 50 = 130; results outside 0..255 saturate.
    cv::addWeighted(image, 1.5, blur, -0.5, 0.0, image);
    return true;
}

bool subtractLocalMean(cv::Mat& image, int rx, int ry, double)
{
    if (!isGrey8(image) || rx < 0 || ry < 0)
        return false;
    double lo = 0, hi = 0;
    cv::minMaxLoc(image, &lo, &hi);
    // Middle of the range, added back so that a pixel equal to its local mean lands there. With a
    // range of 20..220 it is 120, and a pixel of 90 over a mean of 80 becomes 130.
    const double mid = (hi - lo) * 0.5 + lo;
    cv::Mat sums;
    cv::integral(image, sums, CV_64F);
    cv::Mat f(image.size(), CV_32F);
    for (int i = 0; i < image.rows; ++i)
    {
        int y0, y1;
        windowRange(i, ry, image.rows, y0, y1);
        const uchar* p = image.ptr<uchar>(i);
        float* out = f.ptr<float>(i);
        for (int j = 0; j < image.cols; ++j)
        {
            int x0, x1;
            windowRange(j, rx, image.cols, x0, x1);
            const int area = (x1 - x0) * (y1 - y0);
            if (area <= 0)
            {
                // No window (a single row or column, or a zero half width at the border):
                // the pixel is taken as its own mean.
                out[j] = static_cast<float>(mid);
                continue;
            }
            const double s = boxSum(sums, x0, y0, x1, y1);
            const float a = 1.0f / static_cast<float>(area);
            out[j] = static_cast<float>(p[j] - s * a + mid);
        }
    }
    // Far above 255 on purpose: the conversion below saturates it to white.
    f.row(0).setTo(65535.0f);
    cv::convertScaleAbs(f, image);
    return true;
}

namespace {
// Shared body of the two public stretches. The window's area n is local in both modes; `global`
// only chooses whether the sums come from the window or from the whole image.
bool contrastStretch(cv::Mat& image, int rx, int ry, double k, bool global)
{
    if (!isGrey8(image) || rx < 0 || ry < 0 || !std::isfinite(k))
        return false;
    double lo = 0, hi = 0;
    cv::minMaxLoc(image, &lo, &hi);
    const double range = hi - lo;

    cv::Mat sums, squares;
    double globalSum = 0.0, globalSquares = 0.0;
    if (global)
    {
        const double mu = cv::mean(image)[0];
        globalSum = cv::sum(image)[0];
        for (int y = 0; y < image.rows; ++y)
        {
            const uchar* p = image.ptr<uchar>(y);
            for (int x = 0; x < image.cols; ++x)
            {
                const int d = cv::saturate_cast<uchar>(p[x] - mu);
                globalSquares += std::min(d * d, 255);
            }
        }
    }
    else
    {
        // Both outputs are requested as CV_64F because boxSum reads doubles.
        cv::integral(image, sums, squares, CV_64F, CV_64F);
    }

    cv::Mat f(image.size(), CV_32F);
    for (int i = 0; i < image.rows; ++i)
    {
        int y0, y1;
        windowRange(i, ry, image.rows, y0, y1);
        const uchar* p = image.ptr<uchar>(i);
        float* out = f.ptr<float>(i);
        for (int j = 0; j < image.cols; ++j)
        {
            int x0, x1;
            windowRange(j, rx, image.cols, x0, x1);
            const int n = (x1 - x0) * (y1 - y0);
            double sd = 0.0, mean = p[j];
            // The sample variance divides by n - 1, so it needs two pixels. Smaller windows leave
            // sd at 0 and the pixel unchanged.
            if (n >= 2)
            {
                const double s = global ? globalSum : boxSum(sums, x0, y0, x1, y1);
                const double q = global ? globalSquares : boxSum(squares, x0, y0, x1, y1);
                const float a = 1.0f / static_cast<float>(n);
                const float b = 1.0f / static_cast<float>(n - 1);
                const float c = 1.0f / static_cast<float>((n - 1) * static_cast<double>(n));
                mean = s * a;
                // Sample variance from the sum and the sum of squares: values 10 and 20 give 500 /
                // 1 - 900 / 2 = 50. The result can fall below zero, for instance through rounding,
                // hence the test before the square root.
                const double var = q * b - s * c * s;
                sd = var < 0.0 ? 0.0 : std::sqrt(var);
            }
            // mean - band maps to lo and mean + band to lo + range. With mean 100, band 20, lo 0
            // and range 200, a pixel of 110 becomes 30 * 0.5 / 20 * 200 = 150.
            const double band = k * sd;
            // Without spread in the window (or without a window) the pixel keeps its value.
            out[j] = band == 0.0 ? static_cast<float>(p[j])
                                 : static_cast<float>((p[j] - (mean - band)) * 0.5 / band * range + lo);
        }
    }
    double scale = 1.0;
    if (global)
    {
        double fmin = 0, fmax = 0;
        cv::minMaxLoc(f, &fmin, &fmax);
        scale = fmax / 255.0;
    }
    cv::convertScaleAbs(f, image, scale);
    return true;
}
} // namespace

bool localContrastStretch(cv::Mat& image, int rx, int ry, double k)
{
    return contrastStretch(image, rx, ry, k, false);
}

bool localContrastStretchGlobal(cv::Mat& image, int rx, int ry, double k)
{
    return contrastStretch(image, rx, ry, k, true);
}

bool rescaleToFullRange(const cv::Mat& source, cv::Mat& destination)
{
    if (source.empty() || source.dims != 2 || destination.size() != source.size() ||
        destination.type() != source.type())
        return false;
    const int depth = source.depth();
    const int channels = source.channels();
    float f = 0.0f;
    if (depth == CV_8U && (channels == 1 || channels == 3 || channels == 4))
        f = 255.0f;
    else if (depth == CV_16U)
        f = 255.0f;
    else if (depth == CV_16S)
        f = 128.0f;
    else
        return false;

    double lo = 0, hi = 0;
    // Reshaping to one channel yields a single minimum and maximum shared by the channels, not one
    // pair each.
    cv::minMaxLoc(source.reshape(1), &lo, &hi);
    const float range = static_cast<float>(hi - lo);
    const float low = static_cast<float>(lo);
    const int written = (depth == CV_8U && channels == 4) ? 3 : channels;
    // Truncates instead of rounding: with a source range of 50..150, 100 maps to 127.5 and is
    // stored as 127. A uniform image has no range to divide by and becomes 0.
    auto scaled = [&](float v) -> int { return range > 0.0f ? static_cast<int>((v - low) / range * f) : 0; };
    for (int y = 0; y < source.rows; ++y)
    {
        for (int x = 0; x < source.cols; ++x)
        {
            for (int c = 0; c < written; ++c)
            {
                const int i = x * channels + c;
                if (depth == CV_8U)
                    destination.ptr<uchar>(y)[i] = static_cast<uchar>(scaled(source.ptr<uchar>(y)[i]));
                else if (depth == CV_16U)
                    destination.ptr<ushort>(y)[i] = static_cast<ushort>(scaled(source.ptr<ushort>(y)[i]));
                else
                    destination.ptr<short>(y)[i] = static_cast<short>(scaled(source.ptr<short>(y)[i]));
            }
        }
    }
    return true;
}

double contourRoundness(const std::vector<cv::Point>& points)
{
    if (points.size() < 3)
    {
        ovImagingDiagnostics::trace("points are not enough(should be bigger than 2)");
        return -1.0;
    }
    const double area = std::fabs(cv::contourArea(points));
    const double perimeter = cv::arcLength(points, true);
    if (perimeter <= 0.0)
        return 0.0;
    // The factor makes a perfect circle 1, and other shapes score lower: a 10 x 10 square gives
    // 100 / 1600 * 12.566, about 0.785.
    return area / (perimeter * perimeter) * 12.566370614359172;
}

bool fillRegionsFromSeeds(const cv::Mat& image, std::vector<std::vector<cv::Point>>& regions)
{
    regions.clear();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1)
        return false;
    cv::Mat labels;
    // Works on a float copy, so the caller's image stays intact and labels can go past 255.
    image.convertTo(labels, CV_32F);
    // Labels start at 2 to stay distinct from background 0 and unvisited 1. A filled pixel no
    // longer reads 1, so it cannot seed a second region.
    float label = 2.0f;
    for (int y = 0; y < labels.rows; ++y)
    {
        for (int x = 0; x < labels.cols; ++x)
        {
            if (static_cast<int>(labels.at<float>(y, x)) != 1)
                continue;
            cv::Rect box;
            cv::floodFill(labels, cv::Point(x, y), cv::Scalar(label), &box, cv::Scalar(0), cv::Scalar(0), 8);
            std::vector<cv::Point> region;
            const int wanted = static_cast<int>(label);
            // The fill's bounding box limits the search, but it can also enclose parts of other
            // regions, so each pixel's label is still compared.
            for (int yy = box.y; yy < box.y + box.height; ++yy)
            {
                const float* p = labels.ptr<float>(yy);
                for (int xx = box.x; xx < box.x + box.width; ++xx)
                    if (static_cast<int>(p[xx]) == wanted)
                        region.emplace_back(xx, yy);
            }
            regions.push_back(std::move(region));
            label += 1.0f;
        }
    }
    return true;
}
