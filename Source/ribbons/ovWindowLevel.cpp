/*
 * Converts between an image's display window and the positions of two sliders, with the slider
 * length itself derived from the grey range. The position functions and the window functions are
 * inverses of each other, apart from rounding to whole steps and the minimum width, so a change to
 * one formula needs the same change in its partner. No state is kept: the caller passes the same
 * resolution and data range to both directions.
 */
#include "ribbons/ovWindowLevel.h"

#include <algorithm>
#include <cmath>

namespace ovWindowLevel {
namespace {
const double kMinWidth = 1.0;
} // namespace

// The fraction is cut off, so a range of 0.9 also counts as 1 and resolution() can divide by the
// result.
int dataSpan(double dataMin, double dataMax)
{
    const int range = static_cast<int>(dataMax - dataMin);
    return range == 0 ? 1 : range;
}

int resolution(double dataMin, double dataMax, const Window& window)
{
    const int range = dataSpan(dataMin, dataMax);
    int steps = range;
    if (range > 640 && range < 1280)
        steps = range / 2;
    else if (range >= 1280)
        steps = range / 5;
    steps = std::clamp(steps, 256, 1024);
    // This comes after the clamp, so the result may pass 1024. Range 2000 gives 400 steps, and a
    // window 400 wide (a fifth of the range) raises them to 666.
    if (range >= 1280 && window.width() / range < 0.25)
        steps = static_cast<int>(steps * 1.6666);
    return steps;
}

int windowSliderValue(int resolution, double dataMin, double dataMax, const Window& window)
{
    const double w = window.width();
    const double r = dataMax - dataMin;
    if (r <= 0.0 || w <= 0.0)
        return 0;
    const int half = resolution / 2;
    // For data 0..1000, 500 steps and window 0..500, f is 125 and the slider stands at 500 - 125 =
    // 375.
    const double f = w / r * half;
    double value = f;
    if (f > half)
        value = half * r / w;
    else if (f < half)
        value = resolution - f;
    return static_cast<int>(value);
}

int levelSliderValue(int resolution, double dataMin, double dataMax, const Window& window)
{
    const double r = dataMax - dataMin;
    if (r <= 0.0)
        return 0;
    const double centre = window.min + window.width() * 0.5;
    return static_cast<int>((1.0 - (centre - dataMin) / r) * resolution);
}

Window windowForWindowSlider(int v, int resolution, double dataMin, double dataMax, const Window& current)
{
    const double centre = current.min + current.width() * 0.5;
    const int half = resolution / 2;
    double slope = 0.0;
    if (half >= v)
        slope = half > 0 ? static_cast<double>(v) / half : 0.0;
    else if (resolution > v)
        slope = static_cast<double>(half) / (resolution - v);
    else
        slope = INFINITY; // the right end: the narrowest window
    // Also catches a negative v, which would turn the window inside out.
    if (!(slope > 0.0))
        return current;
    double halfWidth = (dataMax - dataMin) * 0.5 / slope;
    if (!std::isfinite(halfWidth) || halfWidth < kMinWidth * 0.5)
        halfWidth = kMinWidth * 0.5;
    return {centre - halfWidth, centre + halfWidth};
}

Window windowForLevelSlider(int v, int resolution, double dataMin, double dataMax, const Window& current)
{
    if (resolution <= 0)
        return current;
    const double centre = static_cast<double>(resolution - v) / resolution * (dataMax - dataMin) + dataMin;
    const double width = std::max(current.width(), kMinWidth);
    return {centre - width / 2.0, centre + width / 2.0};
}
} // namespace ovWindowLevel
