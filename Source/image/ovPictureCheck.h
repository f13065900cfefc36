#pragma once

#include <QString>

class QFile;

// Whether the data of a JPEG, PNG or TIFF picture are all there and sound, asked of the formats'
// own libraries. OpenCV's reader keeps to itself what they report while decoding: libjpeg fills
// rows it has no data for with grey and only warns, libpng drops an ancillary chunk whose
// checksum is wrong, and a strip the file holds only in part is read as far as it goes. A board
// judged on such pixels is judged on pixels that are not there.
namespace ovPictureCheck {
enum class Damage
{
    None,        // sound, or a format these checks do not cover
    MissingData, // the file ends before its picture does
    CorruptData, // the coded picture data are damaged
    BadChecksum  // a part of the file does not match its own checksum
};

// Looks through the whole picture of `file` (open for reading; its position is left anywhere).
// Only the first picture of a TIFF file is looked at: it is the one that is read.
Damage check(QFile& file);

// The words for the user, after "the file is damaged: "; empty for Damage::None.
QString describe(Damage damage);
} // namespace ovPictureCheck
