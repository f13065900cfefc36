#pragma once

#include <QString>

#include <limits>

#include <opencv2/core.hpp>

// DICOM pixels through DCMTK's renderer (first frame, DCMTK's default output, no VOI window
// set). Monochrome data of up to 8 bits become CV_8UC1, of 9 to 16 bits CV_16UC1 holding the
// stored value range; colour data become CV_8UC3 in B, G, R order. Uncompressed, deflated and
// compressed pixel data are read alike: DCMTK's JPEG (baseline, extended, lossless), JPEG-LS
// and RLE decoders are registered on first use. JPEG 2000 is not decoded (Unsupported).
//
// The header is read first: Rows x Columns x frames is checked against the pixel data the
// file holds (the fragments of compressed frames), and the memory one frame takes, decoded
// and then shown, against `maxBytes`, before anything is decoded; then only the first frame is
// decoded. Allocation failures inside DCMTK become TooLarge.
namespace ovDicomFile {
enum Status
{
    Ok = 0,
    CannotRead,  // not DICOM, damaged, or its header promises pixels the file does not hold
    Unsupported, // a kind of pixel data this reader does not decode
    TooLarge     // one frame would take more memory than allowed
};

Status read(const QString& path, cv::Mat& pixels, qint64 maxBytes = std::numeric_limits<qint64>::max());

// The words the image manager reports a status with.
QString statusText(Status status);
} // namespace ovDicomFile
