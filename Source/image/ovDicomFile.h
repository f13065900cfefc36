#pragma once

#include <QString>

class QFile;

#include <limits>

#include <opencv2/core.hpp>

// DICOM pixels through DCMTK's renderer (first frame, DCMTK's default output, no VOI window
// set). Monochrome data of up to 8 bits become CV_8UC1, of 9 to 16 bits CV_16UC1 holding the
// stored value range; colour data become CV_8UC3 in B, G, R order. Uncompressed, deflated and
// compressed pixel data are read alike: DCMTK's JPEG (baseline, extended, lossless), JPEG-LS
// and RLE decoders are registered on first use. JPEG 2000 is not decoded (Unsupported).
//
// The file's structure is walked first, by a bounded loop (ovDicomStructure): DCMTK's reader
// recurses once a nesting level, and a file nesting deeper than pictures do is refused before
// DCMTK sees it. Then the header is read: Rows x Columns x frames is checked against the pixel
// data the file holds (the fragments of compressed frames), and the memory one frame takes,
// decoded and then shown, against `maxBytes`, before anything is decoded; a JPEG frame's scans
// are counted, and one coded in more scans than a JPEG file may be is refused as that file is
// (DCMTK's decoders go through the whole frame once a scan); then only the first frame is
// decoded. What the decoders say of compressed data that end early or are garbled (they fill the
// frame with invented rows and only warn) refuses the file, by the rule a JPEG file is refused
// by. Allocation failures inside DCMTK become TooLarge.
//
// Each byte of the file is read from it once: uncompressed pixel data stay in the file until the
// frame is decoded; a file whose frames are compressed, or whose data set is deflated, is read
// into memory whole (its size weighed against `maxBytes` first) and walked and parsed from there.
namespace ovDicomFile {
enum Status
{
    Ok = 0,
    CannotRead,  // not DICOM, damaged, or its header promises pixels the file does not hold
    Unsupported, // a kind of pixel data this reader does not decode
    TooLarge,    // one frame would take more memory than allowed
    TooDeep,     // its structure nests deeper, or holds more parts, than any picture file's
    MissingData, // its decoder ran out of compressed data before the frame's end
    CorruptData, // its decoder found the compressed data garbled
    TooMuchWork, // it asks for more frames, or fragments, than any picture has
    ShortTable,  // a lookup table (a palette) holds fewer entries than it claims
    TooManyScans // its JPEG frame is coded in more scans than any picture is (as a JPEG file is refused)
};

Status read(const QString& path, cv::Mat& pixels, qint64 maxBytes = std::numeric_limits<qint64>::max());

// The words the image manager reports a status with.
QString statusText(Status status);

// Why a file read with `status` gives no pixels, for the user, in the words of any other picture
// file that cannot be read ("the file is damaged: ..."); empty for Ok.
QString refusal(Status status);

// Whether the first bytes of a file (at least 132 of them, when the file has them) are those of
// a DICOM file, whatever its name: the "DICM" mark after the 128-byte preamble, or, for a data
// set written without preamble and meta header, a first element of group 0002 or 0008 that
// reads plausibly with explicit or implicit VR. Only such files are DICOM to every reader of
// pictures: they are read by DCMTK and by no other decoder.
bool looksLikeDicom(const QByteArray& head);

// What the header of the DICOM file open on `file` (opened by ovRegularFile) says of its first
// frame as `read` gives it: width, height, samples per pixel (1 or 3) and bytes per sample (1 or
// 2). Not Ok when the file's structure or header cannot be read, names no picture, or claims
// more uncompressed pixel data than it holds: such a claim is damage, not a size to weigh.
// `workingBytes` receives what reading the pixels holds beside them: the data set before the
// pixels of a deflated file, which is inflated into memory whole. A deflated file's header is
// read from the walk of its data, never by DCMTK, so that its reading holds nothing of it.
Status readSize(QFile& file, int& width, int& height, int& channels, int& bytesPerSample,
                qint64* workingBytes = nullptr);
} // namespace ovDicomFile
