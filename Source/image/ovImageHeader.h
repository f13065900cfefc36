#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class QIODevice;

// What a picture file says about its pixels before they are decoded: width, height, samples
// per pixel and bytes per sample as the image document will hold them. Read from the headers
// of every format the decoders take (PNG, JPEG, TIFF, BMP, PNM/PAM/PFM, Sun raster, Radiance,
// WebP, JPEG 2000; GIF too), the way the decoders read them, and from the name of a RAW file
// ("..._WxH.raw"). The size is what the file claims: a damaged or hostile file may claim far
// more than it holds, which is why the claim is weighed before any pixel is allocated. A file
// of one of these formats whose size cannot be read as its decoder would read it is damaged
// and is never handed to a decoder: what the decoder would allocate is not known.
class ovImageHeader
{
public:
    int width = 0;
    int height = 0;
    // Samples per pixel of the decoded pixels (1 grey, 3 colour, 4 colour with alpha).
    int channels = 0;
    // Bytes per sample of the decoded pixels (1, 2, 4 or 8). Pixels of 16-bit colour, floating
    // point or 32 bits are read and held like any other; they are weighed as the kinds shown.
    int bytesPerSample = 0;
    // What decoding the file holds beside its pixels and its bytes, whatever their size: the data
    // set of a deflated DICOM file, inflated into memory before its pixels (a few KB as a rule, a
    // few GB in a hostile file). Weighed with the pixels on every road.
    qint64 workingBytes = 0;

    // Why the decoders must not be given the file, for the user; empty for a sound file and for
    // a file of a format the decoders do not take. A file that ends before its picture does (a
    // cut PNG or JPEG) is damaged: its decoder would run out of data.
    QString damage;

    bool isDamaged() const { return !damage.isEmpty(); }
    // Why the file is refused before it is decoded; empty for a sound file.
    QString refusal() const { return damage; }
    // True when width, height, channels and depth are all known and positive.
    bool isValid() const { return width > 0 && height > 0 && channels > 0 && bytesPerSample > 0; }
    QSize size() const { return isValid() ? QSize(width, height) : QSize(); }

    // Bytes of the decoded pixels alone; 0 when not valid. 64-bit: no claim overflows.
    qint64 pixelBytes() const;
    // Bytes that showing the picture takes at its peak (see shownBytesPerPixel); 0 when not valid.
    qint64 displayBytes() const;

    // Bytes per pixel that showing a picture of this kind takes at its peak in the running
    // window (the test tst_pictureweight measures it): the decoded pixels, the display buffer
    // the pixmap shows, the 8-bit grey working copy, and what else grows with the picture while
    // it is read and shown.
    static qint64 shownBytesPerPixel(int channels, int bytesPerSample);

    // The header of the file at `path`; not valid when the file cannot be opened, its format
    // is not known from its first bytes (nor by its name, for RAW files) or it is damaged.
    static ovImageHeader readFile(const QString& path);
    // The header of the picture held by a device opened for reading (random access: a TIFF
    // directory may lie anywhere in the file, and the chunks of a PNG file are walked to its
    // end); RAW files are recognised by name only.
    static ovImageHeader read(QIODevice& device);
};
