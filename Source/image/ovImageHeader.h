#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class QIODevice;

// What a picture file says about its pixels before they are decoded: width, height, samples
// per pixel and bytes per sample as the image document will hold them. Read from the first
// bytes of PNG, JPEG, TIFF, BMP, GIF and PNM files, from the name of a RAW file
// ("..._WxH.raw"), and through Qt's image readers for other formats they know. The size is
// what the file claims: a damaged or hostile file may claim far more than it holds, which is
// why the claim is weighed before any pixel is allocated.
class ovImageHeader
{
public:
    int width = 0;
    int height = 0;
    // Samples per pixel of the decoded pixels (1 grey, 3 colour, 4 colour with alpha).
    int channels = 0;
    // Bytes per sample of the decoded pixels (1, 2 or 4).
    int bytesPerSample = 0;

    // True when width, height, channels and depth are all known and positive.
    bool isValid() const { return width > 0 && height > 0 && channels > 0 && bytesPerSample > 0; }
    QSize size() const { return isValid() ? QSize(width, height) : QSize(); }

    // Bytes of the decoded pixels alone; 0 when not valid. 64-bit: no claim overflows.
    qint64 pixelBytes() const;
    // Bytes that showing the picture takes: the decoded pixels, the four-byte display buffer and
    // the 8-bit grey working copy; 0 when not valid.
    qint64 displayBytes() const;

    // The header of the file at `path`; not valid when the file cannot be opened or its format
    // is not known from its first bytes (nor by its name, for RAW files).
    static ovImageHeader readFile(const QString& path);
    // The header of the picture held by a device opened for reading (random access is used for
    // TIFF, whose directory may lie anywhere in the file); RAW files are recognised by name only.
    static ovImageHeader read(QIODevice& device);
};
