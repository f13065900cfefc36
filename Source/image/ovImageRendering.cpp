#include "image/ovImageRendering.h"
#include "image/imaging/ovThumbnail.h"

#include "image/ovLargeBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ovImageRender {
namespace {
// A window wider than this would only be met with float data, which is not rendered; the
// bound keeps a careless window from allocating gigabytes.
constexpr double kMaxRampEntries = 16.0 * 1024.0 * 1024.0;

inline int greyOf(double v, double min, double span, const std::vector<int>& ramp)
{
    if (span <= 0.0) // zero-width window: a step at min
        return v > min ? 255 : 0;
    double d = v - min;
    long long k = static_cast<long long>(d); // trunc toward zero
    if (k < 0)
        k = 0;
    if (d > span)
        k = static_cast<long long>(span);
    if (k >= static_cast<long long>(ramp.size()))
        k = static_cast<long long>(ramp.size()) - 1;
    return ramp[static_cast<size_t>(k)];
}
} // namespace

std::vector<int> windowLookup(double min, double max)
{
    std::vector<int> ramp;
    if (!(max >= min) || !std::isfinite(min) || !std::isfinite(max))
        return ramp;
    const double width = std::trunc(max - min);
    if (width + 1.0 > kMaxRampEntries)
        return ramp;
    const size_t n = static_cast<size_t>(width) + 1;
    ramp.resize(n);
    const float nf = static_cast<float>(n);
    for (size_t i = 0; i < n; ++i)
        ramp[i] = static_cast<int>(static_cast<float>(i) * 256.0f / nf);
    return ramp;
}

namespace {
// The adjusted value of every 8-bit sample: p = pow(i / 255, 1 / gamma) in single precision, its
// byte trunc(p * 255) (wrapping as a byte store does), then contrast and brightness, rounded and
// saturated.
void adjustmentTable8(const Adjustment& a, uchar* table)
{
    const float e = static_cast<float>(1.0 / static_cast<double>(a.gamma));
    for (int i = 0; i < 256; ++i)
    {
        const float p = std::pow(static_cast<float>(i / 255.0), e);
        const uchar g = static_cast<uchar>(static_cast<int>(p * 255.0)); // wraps like a byte store
        table[i] = cv::saturate_cast<uchar>(static_cast<float>(g) * a.contrast + a.brightness);
    }
}

// The adjusted value of every 16-bit unsigned sample: p * 65535 * contrast + brightness,
// rounded and saturated, with p = pow(i / 65535, 1 / gamma) in single precision.
void adjustmentTable16(const Adjustment& a, std::vector<ushort>& table)
{
    const float e = static_cast<float>(1.0 / static_cast<double>(a.gamma));
    table.resize(65536);
    for (int i = 0; i < 65536; ++i)
    {
        const float p = std::pow(static_cast<float>(i / 65535.0), e);
        table[static_cast<size_t>(i)] = cv::saturate_cast<ushort>(p * 65535.0f * a.contrast + a.brightness);
    }
}
} // namespace

Status applyBrightnessContrastGamma(const cv::Mat& src, cv::Mat& dst, float brightness, float contrast, float gamma)
{
    if (src.empty())
        return EmptyInput;
    const Adjustment adjustment{brightness, contrast, gamma};
    if (adjustment.isNeutral())
    {
        dst = src.clone();
        return Ok;
    }
    const int type = src.type();
    if (type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4)
    {
        const int cn = src.channels();
        uchar values[256];
        adjustmentTable8(adjustment, values);
        cv::Mat table(1, 256, CV_8UC(cn));
        for (int i = 0; i < 256; ++i)
        {
            uchar* t = table.ptr<uchar>(0) + i * cn;
            for (int c = 0; c < cn; ++c)
                t[c] = values[i];
            if (cn == 4)
                t[3] = 255;
        }
        cv::Mat out;
        cv::LUT(src, table, out);
        dst = out;
        return Ok;
    }
    if (type == CV_16UC1)
    {
        std::vector<ushort> table;
        adjustmentTable16(adjustment, table);
        cv::Mat out(src.size(), CV_16UC1);
        for (int y = 0; y < src.rows; ++y)
        {
            const ushort* s = src.ptr<ushort>(y);
            ushort* d = out.ptr<ushort>(y);
            for (int x = 0; x < src.cols; ++x)
                d[x] = table[s[x]];
        }
        dst = out;
        return Ok;
    }
    dst = src.clone();
    return Ok;
}

Status sampleLookup(int depth, double min, double max, const std::vector<int>& ramp, std::vector<uchar>& table)
{
    if (!(max >= min))
        return InvalidWindow;
    const double span = std::trunc(max - min);
    if (span > 0.0 && ramp.empty())
        return InvalidWindow;
    const double realSpan = max - min;
    if (depth == CV_8U)
    {
        table.resize(256);
        for (int v = 0; v < 256; ++v)
            table[static_cast<size_t>(v)] = static_cast<uchar>(greyOf(v, min, realSpan, ramp));
        return Ok;
    }
    if (depth == CV_16U || depth == CV_16S)
    {
        table.resize(65536);
        if (realSpan > 0.0 && realSpan < 1e9 && !ramp.empty() && min == std::floor(min) && std::fabs(min) < 1e9)
        {
            // A window starting on a whole value (the data range always does) puts every sample
            // a whole number of steps into the ramp: the same entries as below, without a
            // floating-point conversion for each of the 65,536 values.
            const long long from = static_cast<long long>(min);
            const long long last = std::min(static_cast<long long>(realSpan), static_cast<long long>(ramp.size()) - 1);
            for (int raw = 0; raw < 65536; ++raw)
            {
                const long long v = depth == CV_16U ? raw : static_cast<short>(static_cast<ushort>(raw));
                const long long k = std::max(0LL, std::min(v - from, last));
                table[static_cast<size_t>(raw)] = static_cast<uchar>(ramp[static_cast<size_t>(k)]);
            }
            return Ok;
        }
        for (int raw = 0; raw < 65536; ++raw)
        {
            const double v = depth == CV_16U ? raw : static_cast<double>(static_cast<short>(static_cast<ushort>(raw)));
            table[static_cast<size_t>(raw)] = static_cast<uchar>(greyOf(v, min, realSpan, ramp));
        }
        return Ok;
    }
    return UnsupportedType;
}

namespace {
// One-channel samples through a table of their grey into an 8-bit grey image.
void paintGrey(const cv::Mat& samples, const std::vector<uchar>& table, cv::Mat& grey)
{
    cv::Mat out;
    ovLargeBuffers::create(out, samples.rows, samples.cols, CV_8UC1);
    if (samples.depth() == CV_8U)
    {
        cv::LUT(samples, cv::Mat(1, 256, CV_8UC1, const_cast<uchar*>(table.data())), out);
    }
    else
    {
        const uchar* t = table.data();
        cv::parallel_for_(cv::Range(0, samples.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
            {
                const ushort* s = samples.ptr<ushort>(y);
                uchar* d = out.ptr<uchar>(y);
                for (int x = 0; x < samples.cols; ++x)
                    d[x] = t[s[x]];
            }
        });
    }
    grey = out;
}
} // namespace

Status renderGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& grey)
{
    if (adjusted.empty())
        return EmptyInput;
    if (adjusted.channels() != 1)
        return UnsupportedType;
    std::vector<uchar> table;
    Status st = sampleLookup(adjusted.depth(), min, max, ramp, table);
    if (st != Ok)
        return st;
    paintGrey(adjusted, table, grey);
    return Ok;
}

namespace {
// One-channel samples straight to opaque BGRA through a table of whole pixels: one pass over
// the image instead of a grey image and a colour conversion, split over the rows.
// One row of samples through the table of whole pixels. The picture goes straight to memory past
// the cache: nothing reads it until the view draws it, so its old contents (the picture drawn
// into the same buffer before) need not be fetched first.
template <typename Sample>
void pictureRow(const Sample* __restrict s, const uint32_t* __restrict t, uint32_t* __restrict d, int cols)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x < cols && (reinterpret_cast<uintptr_t>(d + x) & 15u) != 0; ++x)
        d[x] = t[s[x]];
    for (; x + 8 <= cols; x += 8)
    {
        const __m128i low = _mm_set_epi32(static_cast<int>(t[s[x + 3]]), static_cast<int>(t[s[x + 2]]),
                                          static_cast<int>(t[s[x + 1]]), static_cast<int>(t[s[x]]));
        const __m128i high = _mm_set_epi32(static_cast<int>(t[s[x + 7]]), static_cast<int>(t[s[x + 6]]),
                                           static_cast<int>(t[s[x + 5]]), static_cast<int>(t[s[x + 4]]));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + x), low);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + x + 4), high);
    }
#endif
    for (; x < cols; ++x)
        d[x] = t[s[x]];
}

void paintGreyBgra(const cv::Mat& samples, const std::vector<uchar>& table, cv::Mat& bgra)
{
    std::vector<uint32_t> pixels(table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        const uint32_t g = table[i];
        pixels[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    // Rendered in place when the caller hands over a buffer of the right size that nobody else
    // holds: a window drag then touches no fresh memory at each step.
    ovLargeBuffers::create(bgra, samples.rows, samples.cols, CV_8UC4);
    const uint32_t* t = pixels.data();
    const bool wide = samples.depth() != CV_8U;
    const int cols = samples.cols;
    cv::parallel_for_(cv::Range(0, samples.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            uint32_t* d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            if (wide)
                pictureRow(samples.ptr<ushort>(y), t, d, cols);
            else
                pictureRow(samples.ptr<uchar>(y), t, d, cols);
        }
#if defined(__SSE2__)
        // The streamed stores are ordered before the band is reported done.
        _mm_sfence();
#endif
    });
}

Status renderGreyBgra(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra)
{
    std::vector<uchar> table;
    Status st = sampleLookup(adjusted.depth(), min, max, ramp, table);
    if (st != Ok)
        return st;
    paintGreyBgra(adjusted, table, bgra);
    return Ok;
}
} // namespace

namespace {
inline void greyAndPixel(uint32_t v, uchar& g, uint32_t& d)
{
    g = static_cast<uchar>(v);
    d = 0xFF000000u | (v * 0x010101u);
}

// One row of samples through the table into the grey and the opaque BGRA picture. The picture
// goes straight to memory past the cache: nothing reads it until the view draws it, so its old
// contents need not be fetched and the cache keeps the grey, which an inspection reads next.
template <typename Sample>
void greyAndPictureRow(const Sample* __restrict s, const uchar* __restrict t, uchar* __restrict g,
                       uint32_t* __restrict d, int cols)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x < cols && (reinterpret_cast<uintptr_t>(d + x) & 15u) != 0; ++x)
        greyAndPixel(t[s[x]], g[x], d[x]);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 16 <= cols; x += 16)
    {
        alignas(16) uchar v[16];
        for (int k = 0; k < 16; ++k)
            v[k] = t[s[x + k]];
        const __m128i grey = _mm_load_si128(reinterpret_cast<const __m128i*>(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), grey);
        const __m128i low = _mm_unpacklo_epi8(grey, grey);
        const __m128i high = _mm_unpackhi_epi8(grey, grey);
        __m128i* out = reinterpret_cast<__m128i*>(d + x);
        _mm_stream_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, low), opaque));
        _mm_stream_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, low), opaque));
        _mm_stream_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, high), opaque));
        _mm_stream_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, high), opaque));
    }
#endif
    for (; x < cols; ++x)
        greyAndPixel(t[s[x]], g[x], d[x]);
}

// Streamed stores are ordered before the band is reported done, so the thread that joins the
// bands sees every pixel.
inline void picturesWritten()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}
} // namespace

namespace {
// The picture and the grey of one-channel samples from one table, in one pass over the samples.
void paintGreyAndPicture(const cv::Mat& samples, const std::vector<uchar>& table, cv::Mat& bgra, cv::Mat& grey)
{
    // The large picture is the one memory holds up: the grey is written beside it from the
    // same table, so the samples are read once.
    ovLargeBuffers::create(bgra, samples.rows, samples.cols, CV_8UC4);
    cv::Mat out;
    ovLargeBuffers::create(out, samples.rows, samples.cols, CV_8UC1);
    const uchar* t = table.data();
    const bool wide = samples.depth() != CV_8U;
    const int cols = samples.cols;
    cv::parallel_for_(cv::Range(0, samples.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            uint32_t* d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            uchar* g = out.ptr<uchar>(y);
            if (wide)
                greyAndPictureRow(samples.ptr<ushort>(y), t, g, d, cols);
            else
                greyAndPictureRow(samples.ptr<uchar>(y), t, g, d, cols);
        }
        picturesWritten();
    });
    grey = out;
}
} // namespace

Status renderWindowAndGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra,
                           cv::Mat& grey)
{
    if (adjusted.empty())
        return EmptyInput;
    const int type = adjusted.type();
    if (type != CV_8UC1 && type != CV_16UC1 && type != CV_16SC1)
        return UnsupportedType;
    std::vector<uchar> table;
    Status st = sampleLookup(adjusted.depth(), min, max, ramp, table);
    if (st != Ok)
        return st;
    paintGreyAndPicture(adjusted, table, bgra, grey);
    return Ok;
}

Status renderWindow(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra)
{
    if (adjusted.empty())
        return EmptyInput;
    const int type = adjusted.type();
    if (type == CV_8UC4)
    {
        bgra = adjusted.clone();
        return Ok;
    }
    if (type == CV_8UC3)
    {
        std::vector<uchar> table;
        Status st = sampleLookup(CV_8U, min, max, ramp, table);
        if (st != Ok)
            return st;
        cv::Mat mapped;
        cv::LUT(adjusted, cv::Mat(1, 256, CV_8UC1, table.data()), mapped);
        cv::Mat out;
        cv::cvtColor(mapped, out, cv::COLOR_BGR2BGRA);
        bgra = out;
        return Ok;
    }
    if (type == CV_8UC1 || type == CV_16UC1 || type == CV_16SC1)
        return renderGreyBgra(adjusted, min, max, ramp, bgra);
    return UnsupportedType;
}

Status shownLookup(int depth, const Adjustment& adjustment, double min, double max, const std::vector<int>& ramp,
                   std::vector<uchar>& table)
{
    std::vector<uchar> window;
    const Status st = sampleLookup(depth, min, max, ramp, window);
    if (st != Ok)
        return st;
    // Signed samples are shown as they are: the adjustment leaves them unchanged.
    if (adjustment.isNeutral() || depth == CV_16S)
    {
        table.swap(window);
        return Ok;
    }
    if (depth == CV_8U)
    {
        uchar adjusted[256];
        adjustmentTable8(adjustment, adjusted);
        table.resize(256);
        for (int i = 0; i < 256; ++i)
            table[static_cast<size_t>(i)] = window[adjusted[i]];
        return Ok;
    }
    std::vector<ushort> adjusted;
    adjustmentTable16(adjustment, adjusted);
    table.resize(65536);
    for (size_t i = 0; i < 65536; ++i)
        table[i] = window[adjusted[i]];
    return Ok;
}

namespace {
bool isIdentity(const std::vector<uchar>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != i)
            return false;
    return true;
}

// Blue, green and red samples through one table into opaque BGRA: one pass, no copy between.
void paintColourBgra(const cv::Mat& bgr, const std::vector<uchar>& table, cv::Mat& bgra)
{
    uint32_t blue[256], green[256], red[256];
    for (int i = 0; i < 256; ++i)
    {
        const uint32_t v = table[static_cast<size_t>(i)];
        blue[i] = v;
        green[i] = v << 8;
        red[i] = 0xFF000000u | (v << 16);
    }
    ovLargeBuffers::create(bgra, bgr.rows, bgr.cols, CV_8UC4);
    const int cols = bgr.cols;
    cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            const uchar* __restrict s = bgr.ptr<uchar>(y);
            uint32_t* __restrict d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            for (int x = 0; x < cols; ++x, s += 3)
                d[x] = blue[s[0]] | green[s[1]] | red[s[2]];
        }
    });
}
} // namespace

Status renderShown(const cv::Mat& pixels, const Adjustment& adjustment, double min, double max,
                   const std::vector<int>& ramp, cv::Mat& bgra, cv::Mat* grey)
{
    if (grey)
        grey->release();
    if (pixels.empty())
        return EmptyInput;
    const int type = pixels.type();
    if (type != CV_8UC1 && type != CV_16UC1 && type != CV_16SC1 && type != CV_8UC3 && type != CV_8UC4)
        return UnsupportedType;
    // The pixels are never drawn over: a buffer that is (or holds) them gives way to a new one.
    if (bgra.data && ((bgra.u && bgra.u == pixels.u) || bgra.datastart == pixels.datastart))
        bgra.release();
    if (type == CV_8UC4)
    {
        // Colours with alpha are shown as they are; only the adjustment changes them, and it
        // makes them opaque.
        if (adjustment.isNeutral())
        {
            bgra = pixels;
            return Ok;
        }
        uchar values[256];
        adjustmentTable8(adjustment, values);
        cv::Mat table(1, 256, CV_8UC4);
        for (int i = 0; i < 256; ++i)
            table.at<cv::Vec4b>(0, i) = cv::Vec4b(values[i], values[i], values[i], 255);
        ovLargeBuffers::create(bgra, pixels.rows, pixels.cols, CV_8UC4);
        cv::LUT(pixels, table, bgra);
        return Ok;
    }
    std::vector<uchar> table;
    const Status st = shownLookup(pixels.depth(), adjustment, min, max, ramp, table);
    if (st != Ok)
        return st;
    if (type == CV_8UC3)
    {
        // The full window of an unadjusted colour picture keeps every value.
        if (isIdentity(table))
        {
            ovLargeBuffers::create(bgra, pixels.rows, pixels.cols, CV_8UC4);
            cv::cvtColor(pixels, bgra, cv::COLOR_BGR2BGRA);
        }
        else
            paintColourBgra(pixels, table, bgra);
        return Ok;
    }
    if (grey)
        paintGreyAndPicture(pixels, table, bgra, *grey);
    else
        paintGreyBgra(pixels, table, bgra);
    return Ok;
}

Status renderShownGrey(const cv::Mat& pixels, const Adjustment& adjustment, double min, double max,
                       const std::vector<int>& ramp, cv::Mat& grey)
{
    if (pixels.empty())
        return EmptyInput;
    const int type = pixels.type();
    if (type != CV_8UC1 && type != CV_16UC1 && type != CV_16SC1)
        return UnsupportedType;
    std::vector<uchar> table;
    const Status st = shownLookup(pixels.depth(), adjustment, min, max, ramp, table);
    if (st != Ok)
        return st;
    paintGrey(pixels, table, grey);
    return Ok;
}

Status renderThumbnail(const cv::Mat& pixels, int width, int height, cv::Mat& bgra)
{
    if (pixels.empty())
        return EmptyInput;
    if (width <= 0 || height <= 0)
        return InvalidWindow;
    ovThumbnail::Params params;
    params.pixels = pixels;
    params.box = cv::Size(width, height);
    const ovThumbnail::Result made = ovThumbnail::make(params);
    if (made.status == ovThumbnail::Status::UnsupportedType)
        return UnsupportedType;
    if (made.status != ovThumbnail::Status::Ok)
        return InvalidWindow;
    return renderWindow(made.small, made.min, made.max, windowLookup(made.min, made.max), bgra);
}
} // namespace ovImageRender
