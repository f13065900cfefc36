#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// The bridge between Qt images and OpenCV matrices for 8-bit data. Unsupported input gives an
// empty result and a warning on Qt's warning channel.
namespace Cvq {
// Indexed8 -> CV_8UC1 (index values), RGB32 -> CV_8UC4, RGB888 -> CV_8UC3 (B, G, R, always a
// copy). Without `clone` the result shares the QImage's buffer where the format allows it;
// the caller then keeps the QImage alive and unchanged while it uses the matrix.
cv::Mat QImageToCvMat(const QImage& image, bool clone = true);

// CV_8UC1 -> Indexed8 with a grey colour table (shares the matrix buffer), CV_8UC3 -> RGB888
// (a copy, R and B exchanged), CV_8UC4 -> ARGB32 (shares). Other types give a null image.
QImage cvMatToQImage(const cv::Mat& mat);
} // namespace Cvq
