// The checks of a ball grid array's input before it is judged: the region's grey level, and
// every parameter and pin coordinate a usable number (a damaged template file holds others).

#include "board/pintools/imaging/ovb_BGA_Judgement.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace {
// Coordinates and sizes beyond this are no pixel positions: only a damaged file holds them,
// and they would overflow the conversions to whole pixels.
constexpr double CoordinateLimit = 1.0e8;

// cv::mean of an 8-bit single-channel image: its sum is a whole number, exact in any order,
// scaled by the reciprocal of the count as cv::mean scales it. Rows are summed in place, so a
// view into the image needs no copy; sixteen pixels at a time by absolute differences to zero.
// With `copy` (of the image's size), each row is also copied there as it is read.
double greyMean(const cv::Mat& grey, cv::Mat* copy = nullptr)
{
    unsigned long long sum = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero; // two 64-bit lanes
#endif
    for (int y = 0; y < grey.rows; ++y)
    {
        const uchar* row = grey.ptr<uchar>(y);
        uchar* out = copy ? copy->ptr<uchar>(y) : nullptr;
        int x = 0;
#if defined(__SSE2__)
        // The region is a view into a larger image, its rows apart: the row after next is asked
        // for as this one is summed.
        const char* ahead = reinterpret_cast<const char*>(row) + 2 * grey.step[0];
        const bool prefetch = y + 2 < grey.rows;
        for (; x + 16 <= grey.cols; x += 16)
        {
            if (prefetch && (x & 63) == 0)
                _mm_prefetch(ahead + x, _MM_HINT_T0);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            if (out)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
            sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
        }
#endif
        unsigned rowSum = 0; // at most 255 per pixel: fits for rows below sixteen million pixels
        for (; x < grey.cols; ++x)
        {
            rowSum += row[x];
            if (out)
                out[x] = row[x];
        }
        sum += rowSum;
    }
#if defined(__SSE2__)
    alignas(16) unsigned long long lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
    sum += lanes[0] + lanes[1];
#endif
    const double count = static_cast<double>(grey.total());
    return count > 0 ? static_cast<double>(sum) * (1.0 / count) : 0.0;
}

std::string notUsable(const char* name, double value, int pin = -1)
{
    std::string text;
    if (pin >= 0)
        text = "pin " + std::to_string(pin) + ": ";
    return text + name + " " + ovImagingDiagnostics::number(value) + " cannot be used";
}

bool usableNumber(double value, double limit = CoordinateLimit)
{
    return std::isfinite(value) && std::abs(value) <= limit;
}

// Every coordinate a number within the limit, as the outlines of every ball are checked on
// every run: without its sign a double orders as its bit pattern, NaN above infinity above
// the limit, so adding (largest pattern - limit's pattern) carries into the top bit exactly
// for the values beyond. Whole-number steps the compiler runs on vectors.
bool usableOutline(const ovbOutline& outline)
{
    constexpr std::uint64_t magnitude = 0x7FFFFFFFFFFFFFFFull;
    std::uint64_t limitBits = 0;
    std::memcpy(&limitBits, &CoordinateLimit, sizeof limitBits);
    const std::uint64_t offset = magnitude - limitBits;
    const double* v = reinterpret_cast<const double*>(outline.data());
    const size_t n = 2 * outline.size();
    std::uint64_t beyond = 0;
    for (size_t i = 0; i < n; ++i)
    {
        std::uint64_t bits;
        std::memcpy(&bits, v + i, sizeof bits);
        beyond |= (bits & magnitude) + offset;
    }
    return (beyond >> 63) == 0;
}
} // namespace

namespace {
ovbBGAStatus checkMean(double mean)
{
    return mean < 10.0 || mean > 250.0 ? ovbBGAStatus::RegionOutOfRange : ovbBGAStatus::Ok;
}
} // namespace

ovbBGAStatus ovbCheckBGARegion(const cv::Mat& region)
{
    if (region.empty() || region.type() != CV_8UC1)
        return ovbBGAStatus::NoRegion;
    return checkMean(greyMean(region));
}

ovbBGAStatus ovbCheckBGARegion(const cv::Mat& region, cv::Mat& copy)
{
    if (region.empty() || region.type() != CV_8UC1)
        return ovbBGAStatus::NoRegion;
    copy.create(region.size(), CV_8UC1);
    if (copy.data == region.data)
        return checkMean(greyMean(region));
    return checkMean(greyMean(region, &copy));
}

std::string ovbCheckBGAParameters(const ovbBGAInput& input)
{
    const ovbBGAParameters& p = input.parameters;
    std::string message = p.segmentation.damage();
    if (!message.empty())
        return message;
    const ovbRectF& R = input.region;
    if (!usableNumber(R.x) || !usableNumber(R.y) || !usableNumber(R.width) || !usableNumber(R.height))
        return notUsable("region", !usableNumber(R.x)       ? R.x
                                   : !usableNumber(R.y)     ? R.y
                                   : !usableNumber(R.width) ? R.width
                                                            : R.height);
    if (p.checkVolumeSigma && !input.onTemplate && !std::isfinite(p.volumeSigma))
        return notUsable("VolumeSigma", p.volumeSigma);
    if (input.onTemplate && !std::isfinite(p.heightBase))
        return notUsable("HeightBase", p.heightBase);
    for (const ovbRectF& r : input.solderExclusions)
        if (!usableNumber(r.x) || !usableNumber(r.y) || !usableNumber(r.width) || !usableNumber(r.height))
            return notUsable("excluded rectangle", r.x);
    return std::string();
}

ovbBGAStatus ovbCheckBGAInput(const ovbBGAInput& input, std::string& message)
{
    message = ovbCheckBGAParameters(input);
    if (!message.empty())
        return ovbBGAStatus::DamagedParameter;
    for (const ovbBGAPin& pin : input.pins)
    {
        // Positions and the height reference become whole pixels and grey levels; limits and
        // references only need to be numbers.
        const struct
        {
            const char* name;
            double value;
            bool position;
        } values[] = {{"X", pin.box.x, true},
                      {"Y", pin.box.y, true},
                      {"W", pin.box.width, true},
                      {"H", pin.box.height, true},
                      {"SolderBKReference", pin.heightReference, true},
                      {"AreaMin", pin.areaMin, false},
                      {"AreaMax", pin.areaMax, false},
                      {"VolumeMin", pin.volumeMin, false},
                      {"VolumeMax", pin.volumeMax, false},
                      {"SolderHeightMin", pin.heightMin, false},
                      {"SolderHeightMax", pin.heightMax, false},
                      {"AreaSize1", pin.referenceArea, false},
                      {"AreaSize2", pin.baseArea, false},
                      {"VolumeSize1", pin.referenceVolume, false},
                      {"SolderHeight2", pin.baseHeight, false}};
        for (const auto& v : values)
        {
            if (v.position ? !usableNumber(v.value) : !std::isfinite(v.value))
            {
                message = notUsable(v.name, v.value, pin.id);
                return ovbBGAStatus::DamagedParameter;
            }
        }
        for (const ovbOutline* outline : {&pin.reference, &pin.current})
        {
            if (usableOutline(*outline))
                continue;
            for (const cv::Point2d& point : *outline)
            {
                if (!usableNumber(point.x) || !usableNumber(point.y))
                {
                    message = notUsable(outline == &pin.reference ? "Contour1" : "Contour0",
                                        usableNumber(point.x) ? point.y : point.x, pin.id);
                    return ovbBGAStatus::DamagedParameter;
                }
            }
        }
    }
    return ovbBGAStatus::Ok;
}
