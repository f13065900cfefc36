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
        const cv::Rect inside = placed & image & frame;
        if (inside.empty())
            continue;
        const cv::Mat source = piece.mask(inside - piece.topLeft);
        cv::Mat target = layer(inside - origin);
        for (int y = 0; y < inside.height; ++y)
        {
            const uchar* s = source.ptr<uchar>(y);
            uchar* t = target.ptr<uchar>(y);
            for (int x = 0; x < inside.width; ++x)
                if (t[x] == 0)
                    t[x] = s[x];
        }
    }
}

void outlines(cv::Mat& layer)
{
    cv::Mat grown, edges;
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
        all = all.empty() ? placed : (all | placed);
    }
    if (all.empty())
        return all;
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

bool render(const std::vector<Piece>& pieces, const cv::Mat& defectMask, bool edgesOnly, const Colours& c, cv::Mat& out)
{
    if (out.type() != CV_8UC4)
        return false;
    out.setTo(cv::Scalar::all(0));
    const cv::Rect image(cv::Point(), out.size());
    if (!defectMask.empty() && defectMask.size() == out.size() && defectMask.type() == CV_8UC1)
    {
        const cv::Vec4b cyan(255, 255, 0, 32);
        for (int y = 0; y < defectMask.rows; ++y)
        {
            const uchar* m = defectMask.ptr<uchar>(y);
            const uchar* end = m + defectMask.cols;
            const uchar* p = static_cast<const uchar*>(std::memchr(m, VoidMaskNoVoid, defectMask.cols));
            if (!p)
                continue;
            cv::Vec4b* o = out.ptr<cv::Vec4b>(y);
            for (; p < end; ++p)
                if (*p == VoidMaskNoVoid)
                    o[p - m] = cyan;
        }
    }
    // Three pixels around the voids keep the outlines what they are on the whole image.
    const cv::Rect area = extent(pieces, image, edgesOnly ? 3 : 0);
    if (area.empty())
        return true;
    cv::Mat layer = cv::Mat::zeros(area.size(), CV_8UC1);
    place(layer, area.tl(), image, pieces);
    if (edgesOnly)
        outlines(layer);
    const cv::Vec4b defect(c.defect[2], c.defect[1], c.defect[0], c.defect[3]);
    const cv::Vec4b nonDefect(c.nonDefect[2], c.nonDefect[1], c.nonDefect[0], c.nonDefect[3]);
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
    return true;
}
} // namespace ovVoidLayer
