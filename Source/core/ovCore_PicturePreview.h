#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A small picture of an image file for a glance at it (a template's thumbnail or tile), read
// through the one picture reader: only a regular file, its header weighed against the memory
// left below the guard, its data looked through for damage, a DICOM file known by its content.
// The pixels are let go before it returns. Every small picture the program shows (the image
// library's tiles, the templates dock's glance, the batch tool's template tiles) is made by
// the one thumbnail maker, from the file or from the picture an image shows.
namespace ovCore_PicturePreview {
enum class Fit
{
    KeepAspect, // as large as fits inside the box, in the picture's proportions
    Stretch     // the box itself
};

// The file's picture scaled to `box` as it is first shown (the window of a new image). A null
// image when the file cannot be read now; `refusal`, when given, receives why.
QImage read(const QString& path, const QSize& box, QString* refusal = nullptr, Fit fit = Fit::KeepAspect);

// A picture already drawn (an image's pixmap), made small the same way; null for a null picture.
QImage thumbnail(const QImage& picture, const QSize& box, Fit fit);
} // namespace ovCore_PicturePreview
