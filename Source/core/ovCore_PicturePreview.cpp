#include "core/ovCore_PicturePreview.h"

#include <algorithm>
#include <exception>

#include <opencv2/core.hpp>

#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"

QImage ovCore_PicturePreview::read(const QString& path, const QSize& box, QString* refusal)
{
    QString why;
    QImage picture;
    try
    {
        const cv::Mat pixels = ovImage::readPictureFile(path, ovMemoryManager::allowanceBytes(), &why);
        if (!pixels.empty() && box.width() > 0 && box.height() > 0)
        {
            const QSize fitted =
                QSize(pixels.cols, pixels.rows).scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            cv::Mat bgra;
            if (ovImageRender::renderThumbnail(pixels, fitted.width(), fitted.height(), bgra) == ovImageRender::Ok)
                picture =
                    QImage(bgra.data, bgra.cols, bgra.rows, static_cast<int>(bgra.step), QImage::Format_RGB32).copy();
            else
                why = ovImage::tr("its pixels cannot be read");
        }
    }
    catch (const std::exception& e)
    {
        // A picture the reader could not hold (no memory, a library's exception) has no preview.
        picture = QImage();
        why = QString::fromLocal8Bit(e.what()).trimmed();
    }
    if (refusal)
        *refusal = why;
    return picture;
}
