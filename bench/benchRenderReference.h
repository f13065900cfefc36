// The display rendering as the image document drew its pictures before the picture on screen
// shared one buffer with the pixmap and the adjustments were folded into the window's table: the
// brightness/contrast/gamma copy, then the window into a BGRA buffer, and the 8-bit copy. Kept
// as it was so that tests and benchmarks compare today's pictures and copies with it, pixel
// for pixel, and its time and memory with today's.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QImage>
#include <QPixmap>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace renderReference {
enum Status
{
    Ok = 0,
    EmptyInput,
    UnsupportedType,
    InvalidWindow
};

namespace detail {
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
} // namespace detail

inline std::vector<int> windowLookup(double min, double max)
{
    std::vector<int> ramp;
    if (!(max >= min) || !std::isfinite(min) || !std::isfinite(max))
        return ramp;
    const double width = std::trunc(max - min);
    if (width + 1.0 > detail::kMaxRampEntries)
        return ramp;
    const size_t n = static_cast<size_t>(width) + 1;
    ramp.resize(n);
    const float nf = static_cast<float>(n);
    for (size_t i = 0; i < n; ++i)
        ramp[i] = static_cast<int>(static_cast<float>(i) * 256.0f / nf);
    return ramp;
}

inline Status applyBrightnessContrastGamma(const cv::Mat& src, cv::Mat& dst, float brightness, float contrast,
                                           float gamma)
{
    if (src.empty())
        return EmptyInput;
    if (brightness == 0.0f && contrast == 1.0f && gamma == 1.0f)
    {
        dst = src.clone();
        return Ok;
    }
    const float e = static_cast<float>(1.0 / static_cast<double>(gamma));
    const int type = src.type();
    if (type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4)
    {
        const int cn = src.channels();
        cv::Mat table(1, 256, CV_8UC(cn));
        for (int i = 0; i < 256; ++i)
        {
            const float p = std::pow(static_cast<float>(i / 255.0), e);
            const uchar g = static_cast<uchar>(static_cast<int>(p * 255.0)); // wraps like a byte store
            const uchar v = cv::saturate_cast<uchar>(static_cast<float>(g) * contrast + brightness);
            uchar* t = table.ptr<uchar>(0) + i * cn;
            for (int c = 0; c < cn; ++c)
                t[c] = v;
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
        std::vector<ushort> table(65536);
        for (int i = 0; i < 65536; ++i)
        {
            const float p = std::pow(static_cast<float>(i / 65535.0), e);
            table[static_cast<size_t>(i)] = cv::saturate_cast<ushort>(p * 65535.0f * contrast + brightness);
        }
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

inline Status sampleLookup(int depth, double min, double max, const std::vector<int>& ramp, std::vector<uchar>& table)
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
            table[static_cast<size_t>(v)] = static_cast<uchar>(detail::greyOf(v, min, realSpan, ramp));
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
            table[static_cast<size_t>(raw)] = static_cast<uchar>(detail::greyOf(v, min, realSpan, ramp));
        }
        return Ok;
    }
    return UnsupportedType;
}

inline Status renderGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& grey)
{
    if (adjusted.empty())
        return EmptyInput;
    if (adjusted.channels() != 1)
        return UnsupportedType;
    std::vector<uchar> table;
    Status st = sampleLookup(adjusted.depth(), min, max, ramp, table);
    if (st != Ok)
        return st;
    cv::Mat out(adjusted.size(), CV_8UC1);
    if (adjusted.depth() == CV_8U)
    {
        cv::LUT(adjusted, cv::Mat(1, 256, CV_8UC1, table.data()), out);
    }
    else
    {
        const uchar* t = table.data();
        cv::parallel_for_(cv::Range(0, adjusted.rows), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
            {
                const ushort* s = adjusted.ptr<ushort>(y);
                uchar* d = out.ptr<uchar>(y);
                for (int x = 0; x < adjusted.cols; ++x)
                    d[x] = t[s[x]];
            }
        });
    }
    grey = out;
    return Ok;
}

namespace detail {
// One-channel samples straight to opaque BGRA through a table of whole pixels: one pass over
// the image instead of a grey image and a colour conversion, split over the rows.
inline Status renderGreyBgra(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp,
                             cv::Mat& bgra)
{
    std::vector<uchar> table;
    Status st = sampleLookup(adjusted.depth(), min, max, ramp, table);
    if (st != Ok)
        return st;
    std::vector<uint32_t> pixels(table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        const uint32_t g = table[i];
        pixels[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    // Rendered in place when the caller hands over a buffer of the right size that nobody else
    // holds: a window drag then touches no fresh memory at each step.
    bgra.create(adjusted.size(), CV_8UC4);
    const uint32_t* t = pixels.data();
    const bool wide = adjusted.depth() != CV_8U;
    const int cols = adjusted.cols;
    cv::parallel_for_(cv::Range(0, adjusted.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            uint32_t* __restrict d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            if (wide)
            {
                const ushort* __restrict s = adjusted.ptr<ushort>(y);
                for (int x = 0; x < cols; ++x)
                    d[x] = t[s[x]];
            }
            else
            {
                const uchar* __restrict s = adjusted.ptr<uchar>(y);
                for (int x = 0; x < cols; ++x)
                    d[x] = t[s[x]];
            }
        }
    });
    return Ok;
}
} // namespace detail

namespace detail {
inline void greyAndPixel(uint32_t v, uchar& g, uint32_t& d)
{
    g = static_cast<uchar>(v);
    d = 0xFF000000u | (v * 0x010101u);
}

// One row of samples through the table into the grey and the opaque BGRA picture. The picture
// goes straight to memory past the cache: nothing reads it until the view draws it, so its old
// contents need not be fetched and the cache keeps the grey, which an inspection reads next.
template <typename Sample>
inline void greyAndPictureRow(const Sample* __restrict s, const uchar* __restrict t, uchar* __restrict g,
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
} // namespace detail

inline Status renderWindowAndGrey(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp,
                                  cv::Mat& bgra, cv::Mat& grey)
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
    // The large picture is the one memory holds up: the grey is written beside it from the
    // same table, so the samples are read once.
    bgra.create(adjusted.size(), CV_8UC4);
    cv::Mat out(adjusted.size(), CV_8UC1);
    const uchar* t = table.data();
    const bool wide = adjusted.depth() != CV_8U;
    const int cols = adjusted.cols;
    cv::parallel_for_(cv::Range(0, adjusted.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            uint32_t* d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            uchar* g = out.ptr<uchar>(y);
            if (wide)
                detail::greyAndPictureRow(adjusted.ptr<ushort>(y), t, g, d, cols);
            else
                detail::greyAndPictureRow(adjusted.ptr<uchar>(y), t, g, d, cols);
        }
        detail::picturesWritten();
    });
    grey = out;
    return Ok;
}

inline Status renderWindow(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra)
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
        return detail::renderGreyBgra(adjusted, min, max, ramp, bgra);
    return UnsupportedType;
}

// What the image document held for a picture, and how it drew it: the pixels, the display window
// with its ramp, the adjustments, the display buffer the pixmap shows, the one shown before it
// (rendered into again once no pixmap holds it), and the 8-bit copy.
struct Picture
{
    cv::Mat pixels;
    double min = 0.0;
    double max = 0.0;
    std::vector<int> ramp;
    float brightness = 0.0f;
    float contrast = 1.0f;
    float gamma = 1.0f;
    cv::Mat display;
    cv::Mat spare;
    cv::Mat grey;
    QPixmap pixmap;
};

inline bool isShown(int type)
{
    return type == CV_8UC1 || type == CV_16UC1 || type == CV_16SC1 || type == CV_8UC3 || type == CV_8UC4;
}

inline void windowFromDataRange(Picture& p)
{
    double mn = 0.0, mx = 0.0;
    if (!p.pixels.empty())
        cv::minMaxLoc(p.pixels.reshape(1), &mn, &mx);
    const int type = p.pixels.type();
    if (!p.pixels.empty() && (type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4))
    {
        mn = 0.0;
        mx = 255.0;
    }
    p.min = mn;
    p.max = mx;
    p.ramp = windowLookup(p.min, p.max);
}

inline bool render(Picture& p, bool withGrey)
{
    const int type = p.pixels.type();
    if (p.pixels.empty() || !isShown(type))
        return false;
    if ((p.min == 0.0 && p.max == 0.0) || p.ramp.empty())
        windowFromDataRange(p);
    cv::Mat adjusted = p.pixels;
    if (p.brightness != 0.0f || p.contrast != 1.0f || p.gamma != 1.0f)
        applyBrightnessContrastGamma(p.pixels, adjusted, p.brightness, p.contrast, p.gamma);
    if (type == CV_8UC4)
    {
        p.min = 0.0;
        p.max = 255.0;
    }
    cv::Mat buffer;
    if (p.spare.u && p.spare.u->refcount == 1 && p.spare.size() == p.pixels.size())
        std::swap(buffer, p.spare);
    p.spare.release();
    if (withGrey && type == CV_16UC1 && p.grey.empty() && !(p.min == 0.0 && p.max == 0.0) && !p.ramp.empty())
    {
        cv::Mat grey;
        if (renderWindowAndGrey(adjusted, p.min, p.max, p.ramp, buffer, grey) != Ok)
            return false;
        p.grey = grey;
    }
    else if (renderWindow(adjusted, p.min, p.max, p.ramp, buffer) != Ok)
        return false;
    p.spare = p.display;
    p.display = buffer;
    auto* keep = new cv::Mat(p.display);
    const QImage view(
        keep->data, keep->cols, keep->rows, static_cast<int>(keep->step), QImage::Format_RGB32,
        [](void* mat) { delete static_cast<cv::Mat*>(mat); }, keep);
    p.pixmap = QPixmap::fromImage(view);
    return true;
}

inline const cv::Mat& mat8(Picture& p)
{
    if (!p.grey.empty() || p.pixels.empty())
        return p.grey;
    switch (p.pixels.type())
    {
    case CV_8UC1:
        p.grey = p.pixels.clone();
        break;
    case CV_16UC1: {
        if ((p.min == 0.0 && p.max == 0.0) || p.ramp.empty())
            render(p, false);
        cv::Mat adjusted = p.pixels;
        if (p.brightness != 0.0f || p.contrast != 1.0f || p.gamma != 1.0f)
            applyBrightnessContrastGamma(p.pixels, adjusted, p.brightness, p.contrast, p.gamma);
        cv::Mat grey;
        if (renderGrey(adjusted, p.min, p.max, p.ramp, grey) == Ok)
            p.grey = grey;
        break;
    }
    case CV_16SC1: {
        double mn = 0.0, mx = 0.0;
        cv::minMaxLoc(p.pixels, &mn, &mx);
        cv::Mat grey;
        if (renderGrey(p.pixels, mn, mx, windowLookup(mn, mx), grey) == Ok)
            p.grey = grey;
        break;
    }
    case CV_8UC3:
        cv::cvtColor(p.pixels, p.grey, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(p.pixels, p.grey, cv::COLOR_BGRA2GRAY);
        break;
    default:
        break;
    }
    return p.grey;
}

// New pixels: the window becomes their data range, then the picture and the 8-bit copy.
inline void show(Picture& p, const cv::Mat& pixels)
{
    p.pixels = pixels;
    p.ramp.clear();
    p.grey.release();
    render(p, true);
    mat8(p);
}

inline void setWindow(Picture& p, double min, double max)
{
    if (min > max)
        return;
    p.min = min;
    p.max = max;
    p.ramp = windowLookup(min, max);
    render(p, false);
}

// The window back to the data range, rendered.
inline void resetWindow(Picture& p)
{
    windowFromDataRange(p);
    if (!p.pixels.empty() && p.max >= p.min)
        render(p, false);
}

// New adjustments, rendered: the 8-bit copy of 16-bit pixels follows them.
inline void setAdjustments(Picture& p, float brightness, float contrast, float gamma)
{
    p.brightness = brightness;
    p.contrast = contrast;
    p.gamma = gamma;
    p.grey.release();
    render(p, true);
    mat8(p);
}
} // namespace renderReference
