/*
 * Combines the masks of many pieces into one grey layer or paints them in colour into a
 * four-channel picture, filled or as outlines. Where pieces overlap, the earliest one with a
 * non-zero pixel wins: place keeps the first value written, while the filled drawing of render
 * goes through the list backwards. Outlines are made from a placed layer, which render limits to
 * the area around the pieces. A caller that hands the same `painted` list to successive calls has
 * only the previously painted rectangles cleared.
 */
#include "void/imaging/ovVoidLayer.h"

#include "void/imaging/ovVoidRoi.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace ovVoidLayer {
namespace {
// Places the pieces into `layer`, whose pixel (0, 0) is image pixel `origin`, within `image`.
void place(cv::Mat& layer, cv::Point origin, const cv::Rect& image, const std::vector<Piece>& pieces)
{
    const cv::Rect frame(origin, layer.size());
    for (const Piece& piece : pieces)
    {
        if (piece.mask.empty() || piece.mask.type() != CV_8UC1)
            continue;
        const cv::Rect placed(piece.topLeft, piece.mask.size());
        // Clipping to the piece, the image and the layer keeps both views below within their
        // matrices.
        const cv::Rect inside = placed & image & frame;
        if (inside.empty())
            continue;
        // `inside` is in image pixels; subtracting topLeft gives mask positions, subtracting
        // `origin` layer positions. A piece at x = -2 is thus read from its column 2 onwards.
        const cv::Mat source = piece.mask(inside - piece.topLeft);
        cv::Mat target = layer(inside - origin);
        for (int y = 0; y < inside.height; ++y)
        {
            const uchar* s = source.ptr<uchar>(y);
            uchar* t = target.ptr<uchar>(y);
            // Only pixels still at 0 are written, so the first piece keeps its place and its zeros
            // stay open to later ones.
            for (int x = 0; x < inside.width; ++x)
                if (t[x] == 0)
                    t[x] = s[x];
        }
    }
}

void outlines(cv::Mat& layer)
{
    cv::Mat grown, edges;
    // The edge detector can mark pixels just outside a void, where the layer is 0. Growing by one
    // pixel gives them the void's value; where 255 and 128 meet, the larger wins. Both results are
    // needed before the layer is cleared.
    cv::dilate(layer, grown, cv::Mat());
    cv::Canny(layer, edges, 20, 60, 3, false);
    layer.setTo(0);
    grown.copyTo(layer, edges);
}

// The smallest rectangle of the image holding every piece, grown by `margin`.
cv::Rect extent(const std::vector<Piece>& pieces, const cv::Rect& image, int margin)
{
    cv::Rect all;
    for (const Piece& piece : pieces)
    {
        const cv::Rect placed = cv::Rect(piece.topLeft, piece.mask.size()) & image;
        if (placed.empty())
            continue;
        // The first rectangle replaces the empty one, so the result is not stretched to the corner
        // (0, 0).
        all = all.empty() ? placed : (all | placed);
    }
    if (all.empty())
        return all;
    // A box at x = 10 of width 5 with margin 3 becomes x = 7, width 11, and is then cut to the
    // image.
    all = cv::Rect(all.x - margin, all.y - margin, all.width + 2 * margin, all.height + 2 * margin);
    return all & image;
}
} // namespace

cv::Mat voidLayer(const cv::Size& size, const std::vector<Piece>& pieces, bool edgesOnly)
{
    cv::Mat layer = cv::Mat::zeros(size, CV_8UC1);
    place(layer, cv::Point(), cv::Rect(cv::Point(), size), pieces);
    if (edgesOnly && !layer.empty())
        outlines(layer);
    return layer;
}

bool render(const std::vector<Piece>& pieces, const cv::Mat& defectMask, bool edgesOnly, const Colours& c, cv::Mat& out,
            std::vector<cv::Rect>* painted)
{
    // The picture must already be allocated with four 8-bit channels; on refusal neither it nor
    // `painted` is touched.
    if (out.type() != CV_8UC4)
        return false;
    const cv::Rect image(cv::Point(), out.size());
    if (painted)
    {
        // Row by row: a void's rectangle is a few pixels, where a matrix call costs more than
        // the clearing.
        for (const cv::Rect& r : *painted)
        {
            // The list may come from a picture of another size, so each rectangle is clipped
            // before raw memory is written.
            const cv::Rect inside = r & image;
            for (int y = inside.y; y < inside.y + inside.height; ++y)
                std::memset(out.ptr<uchar>(y) + static_cast<size_t>(inside.x) * 4, 0,
                            static_cast<size_t>(inside.width) * 4);
        }
        painted->clear();
    }
    else
    {
        out.setTo(cv::Scalar::all(0));
    }
    const cv::Vec4b cyan(255, 255, 0, 32);
    // A mask of another size or type is ignored: no cyan is drawn, and the call still succeeds.
    const bool masked = !defectMask.empty() && defectMask.size() == out.size() && defectMask.type() == CV_8UC1;
    if (masked)
    {
        cv::Rect cyanRows;
        for (int y = 0; y < defectMask.rows; ++y)
        {
            const uchar* m = defectMask.ptr<uchar>(y);
            const uchar* end = m + defectMask.cols;
            // Jumps to the row's first marked pixel and skips rows without one.
            const uchar* p = static_cast<const uchar*>(std::memchr(m, VoidMaskNoVoid, defectMask.cols));
            if (!p)
                continue;
            cv::Vec4b* o = out.ptr<cv::Vec4b>(y);
            const int first = static_cast<int>(p - m);
            int last = first;
            for (; p < end; ++p)
                if (*p == VoidMaskNoVoid)
                {
                    last = static_cast<int>(p - m);
                    o[last] = cyan;
                }
            // Spans the first to the last cyan pixel, both included: 4 to 9 gives a width of 6.
            const cv::Rect row(first, y, last - first + 1, 1);
            cyanRows = cyanRows.empty() ? row : (cyanRows | row);
        }
        if (painted && !cyanRows.empty())
            painted->push_back(cyanRows);
    }
    // Elements 0 and 2 of the colour trade places to suit the picture's channel order.
    const cv::Vec4b defect(c.defect[2], c.defect[1], c.defect[0], c.defect[3]);
    const cv::Vec4b nonDefect(c.nonDefect[2], c.nonDefect[1], c.nonDefect[0], c.nonDefect[3]);
    if (!edgesOnly)
    {
        // Each pixel shows the first piece that reaches it: the pieces are drawn straight into
        // the picture last to first, so the first one is drawn last. A piece's value other than
        // 255 or 128 hides the later pieces and shows what lies beneath (cyan or nothing).
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        {
            if (piece->mask.empty() || piece->mask.type() != CV_8UC1)
                continue;
            const cv::Rect inside = cv::Rect(piece->topLeft, piece->mask.size()) & image;
            if (inside.empty())
                continue;
            const cv::Mat source = piece->mask(inside - piece->topLeft);
            for (int y = 0; y < inside.height; ++y)
            {
                const uchar* s = source.ptr<uchar>(y);
                const uchar* m = masked ? defectMask.ptr<uchar>(inside.y + y) + inside.x : nullptr;
                cv::Vec4b* o = out.ptr<cv::Vec4b>(inside.y + y) + inside.x;
                for (int x = 0; x < inside.width; ++x)
                {
                    // Zero leaves whatever a later piece or the cyan pass has drawn.
                    if (s[x] == 0)
                        continue;
                    if (s[x] == 255)
                        o[x] = defect;
                    else if (s[x] == 128)
                        o[x] = nonDefect;
                    else
                        o[x] = m && m[x] == VoidMaskNoVoid ? cyan : cv::Vec4b(0, 0, 0, 0);
                }
            }
            if (painted)
                painted->push_back(inside);
        }
        return true;
    }
    // Three pixels around the voids keep the outlines what they are on the whole image.
    const cv::Rect area = extent(pieces, image, 3);
    // Without a visible piece the picture keeps just the cyan.
    if (area.empty())
        return true;
    cv::Mat layer = cv::Mat::zeros(area.size(), CV_8UC1);
    // Clipping to the whole image, not to `area`, treats pieces at the border as voidLayer does.
    place(layer, area.tl(), image, pieces);
    outlines(layer);
    cv::Mat target = out(area);
    for (int y = 0; y < area.height; ++y)
    {
        const uchar* l = layer.ptr<uchar>(y);
        cv::Vec4b* o = target.ptr<cv::Vec4b>(y);
        for (int x = 0; x < area.width; ++x)
        {
            if (l[x] == 255)
                o[x] = defect;
            else if (l[x] == 128)
                o[x] = nonDefect;
        }
    }
    // The whole area is noted, margin included, since outlines can lie outside the pieces'
    // rectangles.
    if (painted)
        painted->push_back(area);
    return true;
}
} // namespace ovVoidLayer
