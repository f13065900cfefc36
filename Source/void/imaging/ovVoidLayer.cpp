#include "void/imaging/ovVoidLayer.h"

#include "void/imaging/ovVoidRoi.h"

#include <opencv2/imgproc.hpp>

namespace ovVoidLayer {
cv::Mat voidLayer(const cv::Size& size, const std::vector<Piece>& pieces, bool edgesOnly)
{
    cv::Mat layer = cv::Mat::zeros(size, CV_8UC1);
    const cv::Rect image(0, 0, size.width, size.height);
    for (const Piece& piece : pieces)
    {
        if (piece.mask.empty() || piece.mask.type() != CV_8UC1)
            continue;
        const cv::Rect placed(piece.topLeft, piece.mask.size());
        const cv::Rect inside = placed & image;
        if (inside.empty())
            continue;
        const cv::Mat source = piece.mask(inside - piece.topLeft);
        cv::Mat target = layer(inside);
        for (int y = 0; y < inside.height; ++y)
        {
            const uchar* s = source.ptr<uchar>(y);
            uchar* t = target.ptr<uchar>(y);
            for (int x = 0; x < inside.width; ++x)
                if (t[x] == 0)
                    t[x] = s[x];
        }
    }
    if (edgesOnly && !layer.empty())
    {
        cv::Mat grown, edges;
        cv::dilate(layer, grown, cv::Mat());
        cv::Canny(layer, edges, 20, 60, 3, false);
        layer.setTo(0);
        grown.copyTo(layer, edges);
    }
    return layer;
}

cv::Mat overlay(const cv::Mat& layer, const cv::Mat& defectMask, const Colours& c)
{
    cv::Mat out(layer.size(), CV_8UC4, cv::Scalar(0, 0, 0, 0));
    if (!defectMask.empty() && defectMask.size() == layer.size())
        out.setTo(cv::Scalar(255, 255, 0, 32), defectMask == VoidMaskNoVoid);
    out.setTo(cv::Scalar(c.defect[2], c.defect[1], c.defect[0], c.defect[3]), layer == 255);
    out.setTo(cv::Scalar(c.nonDefect[2], c.nonDefect[1], c.nonDefect[0], c.nonDefect[3]), layer == 128);
    return out;
}
} // namespace ovVoidLayer
