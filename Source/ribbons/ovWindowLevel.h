#pragma once

// The arithmetic between an image's display window and the IMAGE tab's window and level
// sliders. All in double precision: a window never ends with zero width and no step divides by
// a zero width or range.
namespace ovWindowLevel {
struct Window
{
    double min = 0.0;
    double max = 0.0;
    double width() const { return max - min; }
};

// Whole grey range of the data; a uniform image counts as 1.
int dataSpan(double dataMin, double dataMax);
// Slider steps for a data range and window: the range itself up to 640, half of it below 1280,
// a fifth from there, kept within 256..1024; a window narrower than a quarter of a wide range
// gets 1.6666 times as many steps for finer control.
int resolution(double dataMin, double dataMax, const Window& window);
// Slider positions for a window: a wide window sits left of the middle, a narrow one right of
// it, the full range in the middle; a high window centre sits left on the level slider.
int windowSliderValue(int resolution, double dataMin, double dataMax, const Window& window);
int levelSliderValue(int resolution, double dataMin, double dataMax, const Window& window);
// The window after moving the window slider to v: same centre, width from the slider; v = 0
// keeps the window. The width is at least 1 grey value.
Window windowForWindowSlider(int v, int resolution, double dataMin, double dataMax, const Window& current);
// The window after moving the level slider to v: same width, centre from the slider.
Window windowForLevelSlider(int v, int resolution, double dataMin, double dataMax, const Window& current);
} // namespace ovWindowLevel
