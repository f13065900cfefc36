/*
 * Converts between QImage and cv::Mat for 8-bit, 24-bit and 32-bit pixels. Where the memory
 * layouts agree, the result can borrow the source's pixels, and the source must then outlive it;
 * 24-bit pixels have red and blue swapped and are always copied. Other formats are traced and give
 * an empty result.
 */
#include "core/Cvq.h"

#include "platform/ovTrace.h"

#include <QDebug>
#include <QVector>

namespace Cvq {
cv::Mat QImageToCvMat(const QImage& image, bool clone)
{
    switch (image.format())
    {
    // The mat receives the palette indexes, not colours, so they equal grey values only with a
    // grey colour table.
    case QImage::Format_Indexed8: {
        cv::Mat mat(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.constBits()),
                    static_cast<size_t>(image.bytesPerLine()));
        return clone ? mat.clone() : mat;
    }
    case QImage::Format_RGB32: {
        cv::Mat mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                    static_cast<size_t>(image.bytesPerLine()));
        return clone ? mat.clone() : mat;
    }
    case QImage::Format_RGB888: {
        if (!clone)
            qCDebug(ovTrace) << "Cvq::QImageToCvMat() - Conversion requires cloning since we use a temporary QImage";
        // The swapped image is local and dies on return, so the mat is cloned whatever the flag
        // says.
        const QImage swapped = image.rgbSwapped();
        return cv::Mat(swapped.height(), swapped.width(), CV_8UC3, const_cast<uchar*>(swapped.constBits()),
                       static_cast<size_t>(swapped.bytesPerLine()))
            .clone();
    }
    default:
        qCDebug(ovTrace) << "Cvq::QImageToCvMat() - QImage format not handled in switch:"
                         << static_cast<int>(image.format());
        return cv::Mat();
    }
}

QImage cvMatToQImage(const cv::Mat& mat)
{
    switch (mat.type())
    {
    case CV_8UC1: {
        static const QVector<QRgb> greyTable = [] {
            QVector<QRgb> table;
            table.reserve(256);
            for (int i = 0; i < 256; ++i)
                table.append(qRgba(i, i, i, 255));
            return table;
        }();
        // The step is passed on because rows may be padded or belong to a larger mat.
        QImage image(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_Indexed8);
        image.setColorTable(greyTable);
        return image;
    }
    case CV_8UC3: {
        const QImage image(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_RGB888);
        return image.rgbSwapped();
    }
    case CV_8UC4:
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_ARGB32);
    default:
        qCDebug(ovTrace) << "Cvq::cvMatToQImage() - cv::Mat image type not handled in switch:" << mat.type();
        return QImage();
    }
}
} // namespace Cvq
