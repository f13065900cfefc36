#include "image/ovImageRendering.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

Status applyBrightnessContrastGamma(const cv::Mat& src, cv::Mat& dst, float brightness, float contrast, float gamma)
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
        for (int raw = 0; raw < 65536; ++raw)
        {
            const double v = depth == CV_16U ? raw : static_cast<double>(static_cast<short>(static_cast<ushort>(raw)));
            table[static_cast<size_t>(raw)] = static_cast<uchar>(greyOf(v, min, realSpan, ramp));
        }
        return Ok;
    }
    return UnsupportedType;
}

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

namespace
{
// One-channel samples straight to opaque BGRA through a table of whole pixels: one pass over
// the image instead of a grey image and a colour conversion, split over the rows.
Status renderGreyBgra(const cv::Mat& adjusted, double min, double max, const std::vector<int>& ramp, cv::Mat& bgra)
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
            uint32_t* __restrict d = reinterpret_cast<uint32_t*>(bgra.ptr<uchar>(y));
            uchar* __restrict g = out.ptr<uchar>(y);
            if (wide)
            {
                const ushort* __restrict s = adjusted.ptr<ushort>(y);
                for (int x = 0; x < cols; ++x)
                {
                    const uint32_t v = t[s[x]];
                    g[x] = static_cast<uchar>(v);
                    d[x] = 0xFF000000u | (v * 0x010101u);
                }
            }
            else
            {
                const uchar* __restrict s = adjusted.ptr<uchar>(y);
                for (int x = 0; x < cols; ++x)
                {
                    const uint32_t v = t[s[x]];
                    g[x] = static_cast<uchar>(v);
                    d[x] = 0xFF000000u | (v * 0x010101u);
                }
            }
        }
    });
    grey = out;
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
} // namespace ovImageRender
