#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A small picture of an image file for a glance at it (a template's thumbnail or tile), read
// through the one picture reader: only a regular file, its header weighed against the memory
// left below the guard, its data looked through for damage, a DICOM file known by its content.
// The pixels are let go before it returns.
namespace ovCore_PicturePreview {
// The file's picture scaled to fit `box` with its aspect ratio kept, as it is first shown (the
// window of a new image). A null image when the file cannot be read now; `refusal`, when
// given, receives why.
QImage read(const QString& path, const QSize& box, QString* refusal = nullptr);
} // namespace ovCore_PicturePreview
