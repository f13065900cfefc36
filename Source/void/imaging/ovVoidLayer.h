// The defect layer: a translucent colour picture laid over the X-ray image, NG voids in the
// defect colour, the other voids in the non-defect colour and pixels forced to no void in faint
// cyan.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ovVoidLayer {
// A void's picture (255 NG pixels, 128 other void pixels, 0 elsewhere) placed at its rectangle's
// top-left corner in image pixels.
struct Piece
{
    cv::Point topLeft;
    cv::Mat mask;
};

struct Colours
{
    cv::Vec4b defect;    // red, green, blue, alpha
    cv::Vec4b nonDefect; // red, green, blue, alpha
};

// The void layer of `size`: every piece in order, a pixel taking the first piece's value that
// reaches it; parts outside the image are cut off. With `edgesOnly`, only the outlines stay,
// each keeping the class (255 or 128) of the void it surrounds.
cv::Mat voidLayer(const cv::Size& size, const std::vector<Piece>& pieces, bool edgesOnly);

// Renders the overlay into `out` (8-bit, four channels in the byte order blue, green, red,
// alpha, which is a 32-bit ARGB picture on little-endian machines; it may wrap a picture's own
// buffer): transparent, cyan with alpha 32 where the defect mask holds code 2, then the colours
// of the void layer's 255 and 128 pixels. `defectMask` may be empty; otherwise it has `out`'s
// size. Only the part of the image the voids cover is layered, so the cost follows the voids,
// not the image. False, drawing nothing, when `out` is not an 8-bit four-channel matrix.
//
// `painted`, when given, lists on entry the rectangles of `out` that may hold anything but
// transparent pixels (a picture drawn before; the rest of it is known to be transparent), so
// only those are cleared, and on return the rectangles this rendering drew into. A picture
// rendered again and again is then never cleared whole.
[[nodiscard]] bool render(const std::vector<Piece>& pieces, const cv::Mat& defectMask, bool edgesOnly,
                          const Colours& colours, cv::Mat& out, std::vector<cv::Rect>* painted = nullptr);
} // namespace ovVoidLayer
