/*
 * Image filters over cv::Mat that take a source, write a destination and report the outcome as a
 * Status. A typical filter refuses empty or unsuitable input first, then runs its OpenCV calls
 * inside guarded, builds the result in a local matrix that may borrow the destination's buffer
 * through reusable, and assigns the destination last. Tone curves go in steps: curves has
 * curveTable sample the spline that curvePoints draws with the help of splineSecondDerivatives,
 * and applyTable then maps the pixels. scaleTo8Bit also serves thumbnail and convertType for
 * 16-bit grey. Nothing is kept between calls.
 */
#include "filters/imaging/ovFilterOps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ovFilterOps {
namespace {
// Gaussian kernels need an odd side so that they have a centre pixel. Even values go up by one,
// odd ones stay: 0 gives 1, 4 gives 5, 5 gives 5.
int makeOdd(int v)
{
    return (v % 2 == 0) ? v + 1 : v;
}

// Gate for invert: flipping the bits of a floating-point sample would not give its negative image.
bool isIntegerImage(const cv::Mat& m)
{
    const int depth = m.depth();
    return depth == CV_8U || depth == CV_8S || depth == CV_16U || depth == CV_16S || depth == CV_32S;
}

// OpenCV reports unsuitable input by exception; the filters report it by status, so one bad
// image or parameter never takes the program down.
template <typename F> Status guarded(F&& work)
{
    // Only cv::Exception is turned into a status; any other exception, such as std::bad_alloc from
    // a std::vector, passes on to the caller. A return inside the work, for instance
    // UnsupportedType, becomes the result of the whole call.
    try
    {
        return work();
    }
    catch (const cv::Exception&)
    {
        return Status::Failed;
    }
}

// round(v * a + b) with halves to even, bounded first so that the saturating cast never meets a
// value outside int.
double linear(double v, double a, double b)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The bound of 1e9 fits an int, and
    // it also catches a product that overflowed to infinity.
    return std::nearbyint(std::min(std::max(v * a + b, -1e9), 1e9));
}

// The destination's buffer when the result may be written straight into it (a new board image
// per slider tick would cost more in page faults than the filter itself), else an empty matrix so
// that a filter never overwrites the pixels it is still reading.
cv::Mat reusable(const cv::Mat& source, const cv::Mat& destination)
{
    // Equal datastart or equal u means both headers lie on one allocation, even when they view
    // different parts of it. A null u marks memory that OpenCV did not allocate, which is left
    // alone. The returned header shares the destination's buffer: the filter's create() keeps it
    // when size and type fit and allocates otherwise. Any other header on that buffer sees the new
    // pixels too, and the old ones may be gone even if the filter then fails.
    if (destination.empty() || destination.datastart == source.datastart || destination.u == source.u ||
        destination.u == nullptr)
        return cv::Mat();
    return destination;
}

// Applies a 65536-entry table to a 16-bit matrix, rows split over the worker threads.
void apply16(const cv::Mat& source, cv::Mat& result, const cv::Mat& table)
{
    // The table is read through its first row alone, so its 65536 entries must be continuous.
    // Channels are treated as extra columns and thus share the table. Each worker writes only its
    // own rows, so no locking is needed, but the result must be allocated before the loop starts.
    const ushort* t = table.ptr<ushort>(0);
    result.create(source.size(), source.type());
    const int width = source.cols * source.channels();
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& rows) {
        for (int r = rows.start; r < rows.end; ++r)
        {
            const ushort* s = source.ptr<ushort>(r);
            ushort* d = result.ptr<ushort>(r);
            for (int c = 0; c < width; ++c)
                d[c] = t[s[c]];
        }
    });
}
} // namespace

Status contrast(const cv::Mat& source, cv::Mat& destination, double a, double b)
{
    if (source.empty())
        return Status::EmptyInput;
    if (!std::isfinite(a) || !std::isfinite(b))
        return Status::BadParameter;
    const int type = source.type();
    if (type != CV_8UC1 && type != CV_8UC3 && type != CV_8UC4 && type != CV_16UC1 && type != CV_16SC1)
        return Status::UnsupportedType;
    // One table entry per possible value, computed in double precision with halves rounded to
    // even: convertTo scales 16-bit data in single precision and would be off by one near halves.
    // The table pass is also faster than the arithmetic on a 16-bit board image.
    return guarded([&] {
        // With a = 1.5 and b = 10 the value 100 becomes 160, 101 becomes 162 (from 161.5), 103
        // becomes 164 (from 164.5), and 200 would be 310 and stops at 255.
        const int depth = source.depth();
        cv::Mat result = reusable(source, destination);
        if (depth == CV_8U)
        {
            cv::Mat table(1, 256, CV_8U);
            for (int v = 0; v < 256; ++v)
                table.at<uchar>(v) = cv::saturate_cast<uchar>(linear(v, a, b));
            // A single-channel table is applied to every channel, so in a four-channel image the
            // fourth is changed as well.
            cv::LUT(source, table, result);
        }
        else if (depth == CV_16U)
        {
            cv::Mat table(1, 65536, CV_16U);
            for (int v = 0; v < 65536; ++v)
                table.at<ushort>(v) = cv::saturate_cast<ushort>(linear(v, a, b));
            apply16(source, result, table);
        }
        else
        {
            // Signed samples cannot index directly, so the table is offset by 32768: -32768 reads
            // entry 0, 0 reads entry 32768 and 32767 reads entry 65535. Only one channel can
            // arrive here, hence the loop over plain columns.
            std::vector<short> table(65536);
            for (int v = -32768; v < 32768; ++v)
                table[static_cast<size_t>(v + 32768)] = cv::saturate_cast<short>(linear(v, a, b));
            result.create(source.size(), source.type());
            cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& rows) {
                for (int r = rows.start; r < rows.end; ++r)
                {
                    const short* s = source.ptr<short>(r);
                    short* d = result.ptr<short>(r);
                    for (int c = 0; c < source.cols; ++c)
                        d[c] = table[static_cast<size_t>(s[c] + 32768)];
                }
            });
        }
        destination = result;
        return Status::Ok;
    });
}

// Solves the tridiagonal system of a natural cubic spline for the second derivative at each point.
// The x values must be strictly increasing, since their differences are divisors. The first and
// last rows keep diag 1 and right 0, which fixes the second derivative at both ends to 0. For
// (0,0), (100,100), (200,0) the middle row has diag 66.67 and right -2, giving -0.03. One or two
// points give only zeros, which is a straight line.
std::vector<double> splineSecondDerivatives(const std::vector<cv::Point2d>& p)
{
    const int n = static_cast<int>(p.size());
    std::vector<double> lower(n, 0.0), diag(n, 1.0), upper(n, 0.0), right(n, 0.0);
    for (int i = 1; i < n - 1; ++i)
    {
        lower[i] = (p[i].x - p[i - 1].x) / 6.0;
        diag[i] = (p[i + 1].x - p[i - 1].x) / 3.0;
        upper[i] = (p[i + 1].x - p[i].x) / 6.0;
        right[i] = (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x) - (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x);
    }
    // Forward pass: each row clears its lower entry with the row above, which must already be
    // reduced, so the order is ascending.
    for (int i = 1; i < n; ++i)
    {
        const double f = lower[i] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        right[i] -= f * right[i - 1];
    }
    // Backward pass: clears the upper entries from the end, leaving only the diagonal. It has to
    // run after the forward pass and downwards, because right[i + 1] must be final when row i uses
    // it.
    for (int i = n - 2; i >= 0; --i)
    {
        const double f = upper[i] / diag[i + 1];
        right[i] -= f * right[i + 1];
    }
    std::vector<double> y2(n, 0.0);
    for (int i = 0; i < n; ++i)
        y2[i] = right[i] / diag[i];
    return y2;
}

// Samples the curve at whole x steps in three parts: flat at the first point's y, the spline
// between the points, flat at the last point's y. An empty result means that there were no points
// or that one was out of range. The number of samples depends on where the points lie, so a
// sample's index need not equal its x; curveTable allows for that.
std::vector<cv::Point2d> curvePoints(std::vector<cv::Point2d> points, int cvType)
{
    std::vector<cv::Point2d> curve;
    if (points.empty())
        return curve;
    const double maxv = cvType == CV_16UC1 ? 65535.0 : 255.0;
    for (const cv::Point2d& p : points)
    {
        // Points far outside the grey range would only make the sampling loops endless.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -maxv || p.x > 2.0 * maxv)
            return curve;
    }
    // Points may come in any order, but the spline solver and the segments below need ascending x.
    // The vector was taken by value, so the caller's order is untouched.
    std::stable_sort(points.begin(), points.end(),
                     [](const cv::Point2d& a, const cv::Point2d& b) { return a.x < b.x; });
    const std::vector<double> y2 = splineSecondDerivatives(points);
    curve.reserve(static_cast<size_t>(maxv) + 1);

    for (int x = 0; x < points.front().x; ++x)
        curve.emplace_back(x, points.front().y);
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const double xc = points[i].x, yc = points[i].y;
        const double xn = points[i + 1].x, yn = points[i + 1].y;
        const double h = xn - xc;
        // Two points with the same x span no segment; skipping them avoids dividing by zero in t.
        if (!(h > 0.0))
            continue;
        for (int x = static_cast<int>(xc); x < xn; ++x)
        {
            const double t = (x - xc) / h;
            const double s = 1.0 - t;
            // Linear interpolation plus the cubic term. Between (0,0) and (100,100) with second
            // derivatives 0 and -0.03, x = 50 gives 50 + 18.75 = 68.75. A spline can overshoot its
            // points, so the clamp below keeps y within the grey range.
            double y = s * yc + t * yn + (h * h / 6.0) * ((s * s * s - s) * y2[i] + (t * t * t - t) * y2[i + 1]);
            y = std::min(std::max(y, 0.0), maxv);
            curve.emplace_back(x, y);
        }
    }
    // The loop ends before maxv, so a last point at or beyond maxv adds nothing here, and points
    // from 0 to 255 give the 255 samples 0 to 254.
    for (int x = static_cast<int>(points.back().x); x < maxv; ++x)
        curve.emplace_back(x, points.back().y);
    return curve;
}

// Builds the lookup table for a curve: 256 entries for 8-bit types with any number of channels,
// 65536 for single-channel unsigned 16-bit. At least two points with distinct x are required, in
// any order. The caller's table is assigned only on success.
Status curveTable(const std::vector<cv::Point2d>& points, int cvType, cv::Mat& table)
{
    const int depth = CV_MAT_DEPTH(cvType);
    if (depth != CV_8U && !(cvType == CV_16UC1))
        return Status::UnsupportedType;
    if (points.size() < 2)
        return Status::BadParameter;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            if (points[i].x == points[j].x)
                return Status::BadParameter; // two outputs for one input: no curve
    const std::vector<cv::Point2d> samples = curvePoints(points, cvType);
    const int64_t n = static_cast<int64_t>(samples.size());
    // curvePoints answers a non-finite or far-off point with an empty curve. It must be refused
    // here, since the lookup below would read from an empty vector.
    if (n == 0)
        return Status::BadParameter;
    const int size = depth == CV_8U ? 256 : 65536;
    const double top = depth == CV_8U ? 255.0 : 65535.0;
    cv::Mat t(1, size, depth == CV_8U ? CV_8U : CV_16U);
    for (int i = 0; i < size; ++i)
    {
        // Spreads the n samples over the table, and the index stays below n. With 255 samples and
        // 256 entries, entry 1 reads sample 0, entry 2 reads sample 1 and entry 255 reads sample
        // 254. The product is 64-bit because 65535 * 65535 does not fit an int. Fractions are cut
        // off, not rounded: 68.75 is stored as 68.
        const double y = std::min(std::max(std::trunc(samples[static_cast<size_t>(i * n / size)].y), 0.0), top);
        if (depth == CV_8U)
            t.at<uchar>(i) = static_cast<uchar>(y);
        else
            t.at<ushort>(i) = static_cast<ushort>(y);
    }
    table = t;
    return Status::Ok;
}

Status applyTable(const cv::Mat& source, cv::Mat& destination, const cv::Mat& table)
{
    if (source.empty())
        return Status::EmptyInput;
    return guarded([&] {
        cv::Mat result = reusable(source, destination);
        // Table and source must agree in depth and entry count, otherwise the status is
        // UnsupportedType. The 8-bit table may be a row or a column, as reshape lays it out in one
        // row; the 16-bit one must be continuous because apply16 walks it with a single pointer.
        if (source.depth() == CV_8U && table.total() == 256 && table.depth() == CV_8U)
            cv::LUT(source, table.reshape(1, 1), result);
        else if (source.depth() == CV_16U && table.total() == 65536 && table.depth() == CV_16U && table.isContinuous())
            apply16(source, result, table);
        else
            return Status::UnsupportedType;
        destination = result;
        return Status::Ok;
    });
}

Status curves(const cv::Mat& source, cv::Mat& destination, const std::vector<cv::Point2d>& points)
{
    if (source.empty())
        return Status::EmptyInput;
    if (source.depth() != CV_8U && source.type() != CV_16UC1)
        return Status::UnsupportedType;
    cv::Mat table;
    // A curve that cannot be built ends the call here, before the destination is touched.
    const Status s = curveTable(points, source.type(), table);
    if (s != Status::Ok)
        return s;
    return applyTable(source, destination, table);
}

Status edgeDetection(const cv::Mat& source, cv::Mat& destination, int low, int high)
{
    if (source.empty())
        return Status::EmptyInput;
    if (low < 0 || high < 0)
        return Status::BadParameter;
    return guarded([&] {
        cv::Mat input = source;
        // Canny takes 8-bit input. The conversion saturates and does not scale: 300 becomes 255
        // and -5 becomes 0, so low and high apply to these 8-bit values.
        if (source.depth() == CV_16U || source.depth() == CV_16S)
            source.convertTo(input, CV_8U);
        if (input.depth() != CV_8U)
            return Status::UnsupportedType;
        cv::Mat edges;
        // The result is an 8-bit single-channel map with 255 on edges and 0 elsewhere, whatever
        // the type of the source.
        cv::Canny(input, edges, low, high, 3, false);
        destination = edges;
        return Status::Ok;
    });
}

Status gaussianBlur(const cv::Mat& source, cv::Mat& destination, int size, int sigma)
{
    if (source.empty())
        return Status::EmptyInput;
    if (size < 0 || sigma < 0 || size > kMaxKernel || sigma > kMaxKernel)
        return Status::BadParameter;
    return guarded([&] {
        // A size of 0 or 1 gives a 1 x 1 kernel, which leaves the image as it is. Sigma is made
        // odd too, so 0 becomes 1 and 2 becomes 3; passed as 0 it would make OpenCV derive it from
        // the kernel size.
        const int k = makeOdd(size);
        cv::Mat result = reusable(source, destination);
        cv::GaussianBlur(source, result, cv::Size(k, k), makeOdd(sigma), 0, cv::BORDER_REFLECT_101);
        destination = result;
        return Status::Ok;
    });
}

Status invert(const cv::Mat& source, cv::Mat& destination)
{
    if (source.empty())
        return Status::EmptyInput;
    if (!isIntegerImage(source))
        return Status::UnsupportedType;
    return guarded([&] {
        // Each output sample depends only on the same input sample, so this may run in place and
        // needs no reusable. Unsigned 8-bit 100 becomes 155, signed 100 becomes -101. All channels
        // are inverted, a fourth one included.
        cv::bitwise_not(source, destination);
        return Status::Ok;
    });
}

Status sharpen(const cv::Mat& source, cv::Mat& destination, double amount, double radius, int threshold)
{
    if (source.empty())
        return Status::EmptyInput;
    // A radius of 0 with no kernel size is refused by the blur; keep it positive.
    if (!std::isfinite(amount) || !std::isfinite(radius) || !(radius > 0.0) || radius > kMaxKernel || threshold < 0)
        return Status::BadParameter;
    return guarded([&] {
        cv::Mat blurred;
        // The empty size lets OpenCV choose the kernel from the radius, which serves as sigma.
        cv::GaussianBlur(source, blurred, cv::Size(0, 0), radius, radius, cv::BORDER_REFLECT_101);
        cv::Mat result = reusable(source, destination);
        // Adds amount times the difference between the source and its blurred copy: with amount
        // 0.5, a source of 120 and a blur of 100 give 180 - 50 = 130. Results outside the type's
        // range saturate.
        cv::addWeighted(source, 1.0 + amount, blurred, -amount, 0.0, result, source.depth());
        if (threshold > 0)
        {
            cv::Mat difference;
            cv::absdiff(source, blurred, difference);
            cv::Mat flat;
            // Marks the samples that differ from the blur by less than the threshold; a difference
            // equal to it stays sharpened.
            cv::compare(difference, cv::Scalar::all(threshold), flat, cv::CMP_LT);
            if (flat.channels() > 1)
            {
                // The channel masks are joined with AND, so a pixel is restored only when all its
                // channels are below the threshold. With a threshold of 10, differences of 3, 4
                // and 12 leave the whole pixel sharpened, which avoids mixing old and new channels
                // in one pixel.
                std::vector<cv::Mat> planes;
                cv::split(flat, planes);
                flat = planes[0];
                for (size_t i = 1; i < planes.size(); ++i)
                    cv::bitwise_and(flat, planes[i], flat);
            }
            // Puts the original pixels back in flat areas. This works because reusable never hands
            // out the source's own buffer, so the source is still unchanged here.
            source.copyTo(result, flat);
        }
        destination = result;
        return Status::Ok;
    });
}

Status threshold(const cv::Mat& source, cv::Mat& destination, double value, double maximum, int type)
{
    if (source.empty())
        return Status::EmptyInput;
    // Exact comparison also refuses types combined with the automatic flags such as THRESH_OTSU,
    // which would ignore the given value. The maximum matters only for the two binary types.
    if (type != cv::THRESH_BINARY && type != cv::THRESH_BINARY_INV && type != cv::THRESH_TOZERO &&
        type != cv::THRESH_TOZERO_INV)
        return Status::BadParameter;
    if (!std::isfinite(value) || !std::isfinite(maximum))
        return Status::BadParameter;
    const int depth = source.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_16S)
        return Status::UnsupportedType;
    return guarded([&] {
        cv::Mat result = reusable(source, destination);
        cv::threshold(source, result, value, maximum, type);
        destination = result;
        return Status::Ok;
    });
}

Status crop(const cv::Mat& source, cv::Mat& destination, const cv::Rect& rect)
{
    if (source.empty())
        return Status::EmptyInput;
    // The intersection equals the rectangle only when it lies wholly inside the image. In an image
    // 100 wide, x = 90 with width 20 is cut to 10 and so refused; the rectangle is never trimmed
    // silently.
    if (rect.width <= 0 || rect.height <= 0 || (rect & cv::Rect(0, 0, source.cols, source.rows)) != rect)
        return Status::BadParameter;
    // The clone gives the destination its own pixels; a bare sub-rectangle would stay a view into
    // the source.
    destination = source(rect).clone();
    return Status::Ok;
}

Status rescale(const cv::Mat& source, cv::Mat& destination, const cv::Size& size, int interpolation)
{
    if (source.empty())
        return Status::EmptyInput;
    // Beyond 64k on a side the result would not fit the image formats we write.
    if (size.width <= 0 || size.height <= 0 || size.width > 65535 || size.height > 65535)
        return Status::BadParameter;
    if (interpolation < cv::INTER_NEAREST || interpolation > cv::INTER_LANCZOS4)
        return Status::BadParameter;
    return guarded([&] {
        cv::Mat result = reusable(source, destination);
        cv::resize(source, result, size, 0, 0, interpolation);
        destination = result;
        return Status::Ok;
    });
}

Status straighten(const cv::Mat& source, cv::Mat& destination, double angle)
{
    if (source.empty())
        return Status::EmptyInput;
    if (!std::isfinite(angle) || std::abs(angle) > 360.0)
        return Status::BadParameter;
    return guarded([&] {
        // The picture is enlarged as it turns, which pushes the empty corners outwards: 9 degrees
        // gives a scale of 1.2, 45 degrees gives 2. The output keeps the source's size, and
        // whatever still falls outside the source is filled with 0.
        const double scale = std::abs(angle / 45.0) + 1.0;
        const cv::Point2f centre(static_cast<float>(source.cols / 2), static_cast<float>(source.rows / 2));
        const cv::Mat m = cv::getRotationMatrix2D(centre, angle, scale);
        cv::Mat result = reusable(source, destination);
        cv::warpAffine(source, result, m, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        destination = result;
        return Status::Ok;
    });
}

Status affine(const cv::Mat& source, cv::Mat& destination, const AffineParams& p)
{
    if (source.empty())
        return Status::EmptyInput;
    if (!std::isfinite(p.angle) || !std::isfinite(p.scale) || !(p.scale > 0.0) || !std::isfinite(p.tx) ||
        !std::isfinite(p.ty) || !std::isfinite(p.cx) || !std::isfinite(p.cy))
        return Status::BadParameter;
    return guarded([&] {
        // The shift comes first and is therefore in source pixels, which the turn then scales.
        // With tx = 10, scale 2, angle 0 and the centre at 0, a pixel at x = 5 moves to 15 and
        // then to 30. Swapping the two warps would give 20.
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, p.tx, 0, 1, p.ty);
        cv::Mat moved;
        cv::warpAffine(source, moved, shift, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        // OpenCV turns counter-clockwise for positive angles, so the negated angle makes a
        // positive p.angle turn clockwise.
        const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(p.cx, p.cy), -p.angle, p.scale);
        cv::Mat result = reusable(source, destination);
        // Both warps keep the source's size, so what the shift moved out of the frame is already 0
        // and does not return with the turn.
        cv::warpAffine(moved, result, turn, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        destination = result;
        return Status::Ok;
    });
}

Status quarterTurn(const cv::Mat& source, cv::Mat& destination, bool clockwise)
{
    if (source.empty())
        return Status::EmptyInput;
    return guarded([&] {
        cv::Mat result = reusable(source, destination);
        // Width and height change places: 200 x 100 becomes 100 x 200. The old buffer is therefore
        // kept only if the destination already has the turned size.
        cv::rotate(source, result, clockwise ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
        destination = result;
        return Status::Ok;
    });
}

Status flip(const cv::Mat& source, cv::Mat& destination, bool horizontal)
{
    if (source.empty())
        return Status::EmptyInput;
    return guarded([&] {
        cv::Mat result = reusable(source, destination);
        // Code 1 swaps left and right, code 0 swaps top and bottom.
        cv::flip(source, result, horizontal ? 1 : 0);
        destination = result;
        return Status::Ok;
    });
}

// Makes each pixel black or white from the minimum and maximum in a square window around it. Where
// the window has enough contrast the pixel is compared with the middle of the two; in a flat
// window the middle itself is compared with half the grey range, so noise there is not turned into
// a pattern. A radius of 0 always takes the flat case and becomes a plain threshold at half.
Status localThreshold(const cv::Mat& source, cv::Mat& destination, int radius)
{
    if (source.empty())
        return Status::EmptyInput;
    if (source.type() != CV_8UC1 && source.type() != CV_16UC1)
        return Status::UnsupportedType;
    if (radius < 0 || radius > 4096)
        return Status::BadParameter;
    return guarded([&] {
        const bool wide = source.depth() == CV_16U;
        // The factor 257 is 65535 / 255, so the 8-bit limits carry over exactly to 16 bits: 30
        // becomes 7710 and 128 becomes 32896.
        const int limit = wide ? 30 * 257 : 30;
        const int half = wide ? 128 * 257 : 128;
        const int full = wide ? 65535 : 255;
        // Erosion and dilation with a rectangle run separable min/max passes; their default border
        // (the type's extreme) leaves the window clipped to the image.
        const cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1));
        cv::Mat lo, hi;
        cv::erode(source, lo, window);
        cv::dilate(source, hi, window);
        cv::Mat result = reusable(source, destination);
        // The buffer must exist before the workers start, as they write straight into their own
        // rows.
        result.create(source.size(), source.type());
        cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range& rows) {
            for (int r = rows.start; r < rows.end; ++r)
            {
                for (int c = 0; c < source.cols; ++c)
                {
                    int v, g, h;
                    if (wide)
                    {
                        v = source.at<ushort>(r, c);
                        g = hi.at<ushort>(r, c);
                        h = lo.at<ushort>(r, c);
                    }
                    else
                    {
                        v = source.at<uchar>(r, c);
                        g = hi.at<uchar>(r, c);
                        h = lo.at<uchar>(r, c);
                    }
                    const int mid = (g + h) / 2;
                    // With a maximum of 200 and a minimum of 100 the middle is 150, so 140 becomes
                    // 0 and 150 becomes full. With 210 and 200 the contrast of 10 is below 30, and
                    // the middle of 205 makes the pixel full whatever its value.
                    const int out = (g - h >= limit) ? (v < mid ? 0 : full) : (mid < half ? 0 : full);
                    if (wide)
                        result.at<ushort>(r, c) = static_cast<ushort>(out);
                    else
                        result.at<uchar>(r, c) = static_cast<uchar>(out);
                }
            }
        });
        destination = result;
        return Status::Ok;
    });
}

Status halfAndHalf(const cv::Mat& left, const cv::Mat& right, cv::Mat& destination)
{
    if (left.empty() || right.empty())
        return Status::EmptyInput;
    if (left.size() != right.size() || left.type() != right.type())
        return Status::BadParameter;
    cv::Mat result = right.clone();
    // For odd widths the middle column comes from the right image: 101 columns split at 50. A
    // width of 1 gives a split of 0, and the result is the right image alone.
    const int split = left.cols / 2;
    if (split > 0)
        left(cv::Rect(0, 0, split, left.rows)).copyTo(result(cv::Rect(0, 0, split, left.rows)));
    destination = result;
    return Status::Ok;
}

Status previewSource(const cv::Mat& source, cv::Mat& destination, int maxSide)
{
    if (source.empty())
        return Status::EmptyInput;
    if (maxSide < 16)
        return Status::BadParameter;
    const int longer = std::max(source.cols, source.rows);
    if (longer <= maxSide)
    {
        // An image that is small enough is shared, not copied, so writing into the destination's
        // pixels would change the source.
        destination = source;
        return Status::Ok;
    }
    return guarded([&] {
        const double f = static_cast<double>(maxSide) / longer;
        // The longer side becomes maxSide and the other follows: 4000 x 3000 with 1000 gives 1000
        // x 750. The lower bound of 1 keeps very thin images valid: 5000 x 2 would otherwise round
        // to a height of 0.
        const cv::Size size(std::max(1, static_cast<int>(std::lround(source.cols * f))),
                            std::max(1, static_cast<int>(std::lround(source.rows * f))));
        cv::Mat result = reusable(source, destination);
        cv::resize(source, result, size, 0, 0, cv::INTER_AREA);
        destination = result;
        return Status::Ok;
    });
}

Status thumbnail(const cv::Mat& source, cv::Mat& destination, int width)
{
    if (source.empty() || source.cols <= 0)
        return Status::EmptyInput;
    if (width < 2)
        return Status::BadParameter;
    // The height follows the source's proportions in 64-bit arithmetic, as rows times width may
    // exceed an int. It is then made even and at least 2: 1000 x 675 at width 150 gives 101 and
    // then 102.
    int height = static_cast<int>(static_cast<long long>(source.rows) * width / source.cols);
    if (height % 2 != 0)
        ++height;
    height = std::max(height, 2);
    return guarded([&] {
        cv::Mat eight;
        // Single-channel 16-bit images are fitted to 0..255 by their own range, since plain
        // conversion would turn everything above 255 white. Other types are converted with
        // saturation.
        if (source.channels() == 1 && (source.depth() == CV_16U || source.depth() == CV_16S))
        {
            const Status s = scaleTo8Bit(source, eight);
            if (s != Status::Ok)
                return s;
        }
        else
            source.convertTo(eight, CV_8U);
        cv::resize(eight, destination, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        return Status::Ok;
    });
}

namespace {
// The routines below take single-channel 16-bit images only.
Status grey16Status(const cv::Mat& m)
{
    if (m.empty())
        return Status::EmptyInput;
    if (m.channels() != 1 || (m.depth() != CV_16U && m.depth() != CV_16S))
        return Status::UnsupportedType;
    return Status::Ok;
}

// The image in float measured from its minimum (0 when the minimum is not positive); `shift`
// receives that minimum and `hi` the maximum.
cv::Mat fromMinimum(const cv::Mat& source, double& shift, double& hi)
{
    double lo = 0.0;
    cv::minMaxLoc(source, &lo, &hi);
    shift = lo > 0.0 ? lo : 0.0;
    cv::Mat shifted;
    // Float holds every 16-bit value exactly. A minimum of 1000 is moved to 0; with a minimum of
    // -200 the shift is 0 and the negative samples stay negative.
    source.convertTo(shifted, CV_32F, 1.0, -shift);
    return shifted;
}
} // namespace

Status scaleTo8Bit(const cv::Mat& source, cv::Mat& destination)
{
    if (const Status s = grey16Status(source); s != Status::Ok)
        return s;
    return guarded([&] {
        double shift = 0.0, hi = 0.0;
        // |v - o| * 255 / (max - o): values below the shift (negative signed samples) count by
        // their distance.
        const cv::Mat shifted = cv::abs(fromMinimum(source, shift, hi));
        // A uniform image, or one without positive samples, has no range to divide by and comes
        // out black. Otherwise 2600 in a range of 1000 to 5000 becomes 1600 * 255 / 4000 = 102,
        // and -200 with a maximum of 1000 becomes 51.
        if (!(hi > shift))
            destination = cv::Mat::zeros(source.size(), CV_8UC1);
        else
            shifted.convertTo(destination, CV_8U, 255.0 / (hi - shift));
        return Status::Ok;
    });
}

Status sobelEdges(const cv::Mat& source, cv::Mat& destination, int kernel)
{
    if (const Status s = grey16Status(source); s != Status::Ok)
        return s;
    if (kernel != 1 && kernel != 3 && kernel != 5 && kernel != 7)
        return Status::BadParameter;
    return guarded([&] {
        double shift = 0.0, hi = 0.0;
        const cv::Mat shifted = fromMinimum(source, shift, hi);
        cv::Mat gx, gy;
        cv::Sobel(shifted, gx, CV_32F, 1, 0, kernel);
        cv::Sobel(shifted, gy, CV_32F, 0, 1, kernel);
        // The two gradients are added before the absolute value is taken, so 30 and 10 give 40
        // while 30 and -30 give 0. Working in float keeps negative gradients until this point.
        cv::Mat sum = cv::abs(gx + gy);
        // The minimum is added back, so areas without edges show the source's minimum and not 0.
        // Sums beyond the source's depth saturate.
        sum.convertTo(destination, source.depth(), 1.0, shift);
        return Status::Ok;
    });
}

Status mirrorRange(const cv::Mat& source, cv::Mat& destination)
{
    if (const Status s = grey16Status(source); s != Status::Ok)
        return s;
    return guarded([&] {
        double lo = 0.0, hi = 0.0;
        cv::minMaxLoc(source, &lo, &hi);
        // Each sample becomes lo + hi - v: in a range of 100 to 900, 100 becomes 900 and 300
        // becomes 700. The range maps onto itself, so nothing saturates.
        source.convertTo(destination, source.depth(), -1.0, lo + hi);
        return Status::Ok;
    });
}

Status rotate(const cv::Mat& source, cv::Mat& destination, int angle)
{
    if (source.empty())
        return Status::EmptyInput;
    if (angle < 0 || angle > 360)
        return Status::BadParameter;
    return guarded([&] {
        cv::Mat result;
        // Right angles are done by moving pixels, without interpolation. 90 and 270 swap width and
        // height, while the angles in the default branch, 360 among them, keep the source's size
        // and lose what turns out of the frame. Angles count counter-clockwise in all branches: a
        // transpose followed by a top-bottom flip is a quarter turn that way.
        switch (angle)
        {
        case 0:
            result = source.clone();
            break;
        case 90:
            cv::transpose(source, result);
            cv::flip(result, result, 0);
            break;
        case 180:
            cv::flip(source, result, -1);
            break;
        case 270:
            cv::transpose(source, result);
            cv::flip(result, result, 1);
            break;
        default: {
            const cv::Point2f centre(static_cast<float>(source.cols / 2), static_cast<float>(source.rows / 2));
            const cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
            cv::warpAffine(source, result, m, source.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        }
        }
        destination = result;
        return Status::Ok;
    });
}

namespace {
// The stretch of one matrix's samples; channels at or beyond `stretched` are copied.
template <typename T>
void stretchSamples(const cv::Mat& source, cv::Mat& result, int stretched, double lo, double d, double k)
{
    const int channels = source.channels();
    const int width = source.cols * channels;
    for (int y = 0; y < source.rows; ++y)
    {
        const T* s = source.ptr<T>(y);
        T* r = result.ptr<T>(y);
        // The remainder is the sample's channel number. With lo = 50, d = 100 and k = 255 a sample
        // of 100 gives 127.5, which the cast to int cuts to 127.
        for (int x = 0; x < width; ++x)
            r[x] = (x % channels < stretched) ? cv::saturate_cast<T>(static_cast<int>((s[x] - lo) / d * k)) : s[x];
    }
}
} // namespace

Status stretchRange(const cv::Mat& source, cv::Mat& destination)
{
    if (source.empty())
        return Status::EmptyInput;
    const int type = source.type();
    // The type stays as it is, but the top of the range is set here: the lowest sample becomes 0
    // and the highest becomes k, also for 16-bit images.
    double k = 0.0;
    if (type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4 || type == CV_16UC1)
        k = 255.0;
    else if (type == CV_16SC1)
        k = 128.0;
    else
        return Status::UnsupportedType;
    return guarded([&] {
        double lo = 0.0, hi = 0.0;
        // minMaxLoc wants one channel, so the channels are viewed as extra columns. This yields a
        // single minimum and maximum for all of them together, the fourth included.
        cv::minMaxLoc(source.reshape(1), &lo, &hi);
        const double d = hi - lo;
        cv::Mat result(source.size(), type, cv::Scalar::all(0));
        // Of four channels the fourth is alpha: kept as it was, not stretched.
        const int stretched = std::min(source.channels(), 3);
        // A uniform image has no range to divide by; it stays at 0, with only the fourth channel
        // copied over.
        if (!(d > 0.0))
        {
            if (source.channels() == 4)
            {
                const int fromTo[] = {3, 3};
                cv::mixChannels(&source, 1, &result, 1, fromTo, 1);
            }
        }
        else if (source.depth() == CV_8U)
            stretchSamples<uchar>(source, result, stretched, lo, d, k);
        else if (source.depth() == CV_16U)
            stretchSamples<ushort>(source, result, stretched, lo, d, k);
        else
            stretchSamples<short>(source, result, stretched, lo, d, k);
        destination = result;
        return Status::Ok;
    });
}

// Target 0 asks for 8-bit grey, 1 for 8-bit BGR and 2 for 16-bit samples. An image already in the
// wanted form is cloned, so the destination does not share the source's pixels. The destination is
// assigned last and stays as it was when the source type is not supported.
Status convertType(const cv::Mat& source, cv::Mat& destination, int target)
{
    if (source.empty())
        return Status::EmptyInput;
    if (target < 0 || target > 2)
        return Status::BadParameter;
    const int type = source.type();
    return guarded([&] {
        cv::Mat result;
        if (type == CV_8UC1)
        {
            if (target == 0)
                result = source.clone();
            else if (target == 1)
                cv::cvtColor(source, result, cv::COLOR_GRAY2BGR);
            else
                source.convertTo(result, CV_16U);
        }
        else if (type == CV_8UC3)
        {
            if (target == 1)
                result = source.clone();
            else
            {
                cv::cvtColor(source, result, cv::COLOR_BGR2GRAY);
                if (target == 2)
                    result.convertTo(result, CV_16U);
            }
        }
        else if (type == CV_8UC4)
        {
            if (target == 0)
                cv::cvtColor(source, result, cv::COLOR_BGRA2GRAY);
            else if (target == 1)
                cv::cvtColor(source, result, cv::COLOR_BGRA2BGR);
            else
                source.convertTo(result, CV_16U);
        }
        else if (type == CV_16UC1 || type == CV_16SC1)
        {
            // Signed images count as 16-bit already and keep their sign.
            if (target == 2)
                result = source.clone();
            else
            {
                // Going down to 8 bits fits the image's own range to 0..255, so the result depends
                // on its darkest and brightest samples and the original values cannot be recovered
                // from it.
                const Status s = scaleTo8Bit(source, result);
                if (s != Status::Ok)
                    return s;
                if (target == 1)
                    cv::cvtColor(result, result, cv::COLOR_GRAY2BGR);
            }
        }
        else
            return Status::UnsupportedType;
        destination = result;
        return Status::Ok;
    });
}

Status unsharpMask(const cv::Mat& source, cv::Mat& destination, int kernel, double sigma, double alpha, double beta,
                   double gamma)
{
    if (source.empty())
        return Status::EmptyInput;
    // Unlike gaussianBlur, an even kernel is refused here and not rounded up. A sigma of 0 is
    // allowed: OpenCV then derives it from the kernel, 1.1 for a kernel of 5.
    if (kernel < 1 || kernel % 2 == 0 || kernel > kMaxKernel || !std::isfinite(sigma) || sigma < 0.0 ||
        !std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(gamma))
        return Status::BadParameter;
    return guarded([&] {
        cv::Mat blurred;
        cv::GaussianBlur(source, blurred, cv::Size(kernel, kernel), sigma, 0.0, cv::BORDER_REFLECT_101);
        cv::Mat result;
        // The weights are free, unlike in sharpen: alpha 1.5, beta -0.5 and gamma 0 match its
        // amount of 0.5, turning 120 over a blur of 100 into 130. Weights that do not add up to 1
        // also change the overall brightness, and gamma is added to every sample.
        cv::addWeighted(source, alpha, blurred, beta, gamma, result);
        destination = result;
        return Status::Ok;
    });
}

} // namespace ovFilterOps
