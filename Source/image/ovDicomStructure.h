#pragma once

#include <QtGlobal>

class QIODevice;

// The element structure of a DICOM file, walked by a bounded loop before DCMTK is given the file.
// DCMTK's reader calls itself once for every sequence and item it enters, so a file whose
// sequences nest thousands of levels deep (a few hundred KB do it) takes the stack past its end
// and the whole program with it. Real pictures nest a handful of levels; a file nesting deeper
// than `kMaxNesting` sequences, holding more parts than `kMaxParts`, or whose parts run past their
// container or the file's end, is damaged, and no DCMTK reader ever sees it.
//
// The walk follows the encodings DCMTK reads: the meta header in explicit VR little endian, then
// the data set in the transfer syntax it names (implicit or explicit VR, little or big endian,
// deflated), defined and undefined lengths, sequences, items and their delimiters, the fragments
// of encapsulated pixel data, and undefined-length UN values as sequences in implicit VR (as
// DCMTK does). A value of defined length that DCMTK may know as a sequence only from its
// dictionary (implicit VR, or UN) is walked as one when it begins with an item.
namespace ovDicomStructure {
constexpr int kMaxNesting = 16;
constexpr qint64 kMaxParts = qint64(1) << 20;
// Fragments of one encapsulated pixel data element. A frame is written in one fragment, or a few
// where a writer splits large ones; DCMTK's decoders look a frame's fragments up by counting from
// the first each time, so a file of hundreds of thousands of (empty) fragments would hold the
// reader for hours, and its parts alone would take hundreds of megabytes.
constexpr qint64 kMaxFragments = qint64(1) << 15;

enum class Verdict
{
    Sound,
    TooDeep,         // sequences nested deeper than kMaxNesting, or more than kMaxParts parts
    Damaged,         // a part runs past its container or the end of the file, or is not where it may be
    TooLarge,        // a deflated data set that inflates past the bound given
    TooManyFragments // encapsulated pixel data split into more than kMaxFragments fragments
};

struct Layout
{
    Verdict verdict = Verdict::Damaged;
    bool deflated = false;
    // The top-level pixel data element: found, encapsulated (undefined length, fragments), and the
    // length of its value when it is not.
    bool hasPixelData = false;
    bool encapsulated = false;
    qint64 pixelLength = 0;
    // Where the pixel data element begins in the data set: for a deflated one, what it inflates to
    // before its pixels, all of which DCMTK holds in memory as it reads them.
    qint64 pixelDataAt = -1;
    // The picture's top-level size elements as the walk passed them (0 when not there), so the
    // header of a deflated data set is read without DCMTK inflating it into memory.
    int rows = 0;
    int columns = 0;
    int samplesPerPixel = 0;
    int bitsAllocated = 0;
};

// How far a walk goes: the whole file, or through the top-level pixel data element, which is all
// a reader of the header parses: its length weighed against the file, or its fragments walked.
// In a deflated data set the walk ends at the element's header (the data set's start, which the
// file gives from its first compressed bytes); the pixel data are what it inflates to.
enum class Extent
{
    Whole,
    UpToPixelData,
    WholeUnlessDeflated // the whole file, but a deflated one only up to its pixel data
};

// Walks the file on `device` (open for reading, random access) from its start; only lengths and
// tags are read, values are skipped. A deflated data set is inflated as it is walked, up to
// `maxInflated` bytes.
Layout scan(QIODevice& device, qint64 maxInflated, Extent extent = Extent::Whole);
} // namespace ovDicomStructure
