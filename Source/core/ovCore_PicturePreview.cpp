/*
 * Two routes end in the same thumbnail maker: read() decodes a file and renders the shrunken
 * pixels through the window from their min to their max, while thumbnail() shrinks pixels that are
 * already display colours and needs no window. paramsFor() fills the request for both. Failures,
 * standard exceptions included, come back as a null image; only read() can also pass on a cause.
 */
#include "core/ovCore_PicturePreview.h"

#include <exception>

#include <opencv2/core.hpp>

#include "image/imaging/ovThumbnail.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"

namespace {
ovThumbnail::Params paramsFor(const cv::Mat& pixels, const QSize& box, ovCore_PicturePreview::Fit fit)
{
    ovThumbnail::Params params;
    params.pixels = pixels;
    params.box = cv::Size(box.width(), box.height());
    params.keepAspect = fit == ovCore_PicturePreview::Fit::KeepAspect;
    return params;
}
} // namespace

QImage ovCore_PicturePreview::read(const QString& path, const QSize& box, QString* refusal, Fit fit)
{
    QString why;
    QImage picture;
    try
    {
        const cv::Mat pixels = ovImage::readPictureFile(path, ovMemoryManager::allowanceBytes(), &why);
        // With an empty box the scaling is skipped: the result is null and `why` keeps whatever
        // the reader left there, so a null image need not come with a cause.
        if (!pixels.empty() && box.width() > 0 && box.height() > 0)
        {
            const ovThumbnail::Result made = ovThumbnail::make(paramsFor(pixels, box, fit));
            // The QImage below only wraps this buffer, so copy() has to run before bgra goes out
            // of scope.
            cv::Mat bgra;
            if (made.status == ovThumbnail::Status::Ok &&
                ovImageRender::renderWindow(made.small, made.min, made.max,
                                            ovImageRender::windowLookup(made.min, made.max), bgra) == ovImageRender::Ok)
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

QImage ovCore_PicturePreview::thumbnail(const QImage& picture, const QSize& box, Fit fit)
{
    if (picture.isNull() || box.width() <= 0 || box.height() <= 0)
        return QImage();
    try
    {
        // A shown image's picture is its four-byte display buffer, as large as the image: it is
        // averaged down where it lies, never copied whole beside it.
        const QImage::Format format = picture.format();
        const bool inPlace = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
        const QImage drawn = inPlace ? picture : picture.convertToFormat(QImage::Format_ARGB32);
        // The Mat borrows the pixels of `drawn`, which must outlive it; constBits() is used
        // because bits() would detach a shared picture and copy it whole.
        const cv::Mat pixels(drawn.height(), drawn.width(), CV_8UC4, const_cast<uchar*>(drawn.constBits()),
                             static_cast<size_t>(drawn.bytesPerLine()));
        const ovThumbnail::Result made = ovThumbnail::make(paramsFor(pixels, box, fit));
        if (made.status != ovThumbnail::Status::Ok)
            return QImage();
        const cv::Mat& small = made.small;
        // copy() comes first because the wrapped pixels go with `made`; a premultiplied picture is
        // averaged premultiplied and leaves as ARGB32.
        return QImage(small.data, small.cols, small.rows, static_cast<int>(small.step), drawn.format())
            .copy()
            .convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    catch (const std::exception&)
    {
        return QImage();
    }
}
