#pragma once

#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

class QFile;

// Whether the data of a JPEG, PNG or TIFF picture are all there and sound, asked of the formats'
// own libraries. OpenCV's reader keeps to itself what they report while decoding: libjpeg fills
// rows it has no data for with grey and only warns, and a strip the file holds only in part is
// read as far as it goes. A board judged on such pixels is judged on pixels that are not there.
//
// The pass that looks through the data also yields the pixels where it can: JPEG (grey, colour,
// CMYK), PNG and TIFF (16-bit grey and colour, 1- and 8-bit grey, colour, palette, planar and
// tiled) are decoded here once, with the very settings OpenCV's reader uses, so they come out
// exactly as it gives them. The rare TIFF kinds left (signed or floating samples, 16-bit planar
// or grey with alpha, pictures stored in another orientation) are only checked and are then
// read by OpenCV.
namespace ovPictureCheck {
// Scans a progressive JPEG is coded in at most, wherever it is kept (a file of its own, or a
// DICOM frame). Encoders write about ten (one for each band of coefficients and each refinement
// of them); every scan makes the decoder go through the whole picture again, so a small file of
// tens of thousands of scans holds it for minutes.
constexpr int kMaxJpegScans = 256;

enum class Damage
{
    None,        // sound, or a format these checks do not cover
    MissingData, // the file ends before its picture does
    CorruptData, // the coded picture data are damaged
    BadChecksum, // a critical part of the file does not match its own checksum
    Unsupported, // coded in a way no decoder here reads (a TIFF compression, for one)
    Changed,     // the file was cut or written over while it was read
    TooMuchWork  // split into more parts (JPEG scans, PNG chunks) than any picture is
};

struct Result
{
    Damage damage = Damage::None;
    // What the decoder's library said of data it gave up on, or which compression it is: for
    // the user, after the words of the damage.
    QString detail;
    // The pixels were decoded in the same pass (only when the picture is sound).
    bool decoded = false;
    // Its pixels would take more than they may: neither decoded nor looked through.
    bool tooLarge = false;
    // Sound, but worth a line in the log: an ancillary PNG chunk whose checksum fails is skipped,
    // as every PNG reader does.
    QStringList notes;
};

// Looks through the whole picture of `file` (open for reading; its position is left anywhere)
// and, for the formats decoded here, gives its pixels in `pixels`. Only the first picture of a
// TIFF file is looked at: it is the one that is read. Never allocates more than
// `maxPixelBytes` for the pixels; a picture that would take more is left to the caller's weigh.
Result read(QFile& file, cv::Mat& pixels, qint64 maxPixelBytes);

// Only the check, without keeping the pixels.
Damage check(QFile& file);

// The words for the user ("the file is damaged: ...", or why it cannot be read); empty for
// Damage::None.
QString describe(Damage damage);
QString describe(const Result& result);
} // namespace ovPictureCheck
