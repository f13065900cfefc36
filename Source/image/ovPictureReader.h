#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <limits>

#include <opencv2/core/mat.hpp>

#include "image/ovImageHeader.h"

// The one way a picture file's bytes come into the program: its header, the look through its
// data for damage, and its pixels, in one pass over one open file. Every road that reads a
// picture (an image's import, a remote request, a template, the batch tool, the image library's
// record and thumbnail) reads it here, so a file is read once and refused with the same words on
// every road.
//
// The header an image reads when it is listed is read here as well: the file stays open after it
// (a few of the latest only), and the decoding that follows, on any thread, reads through that
// very descriptor when the file at the name is still the one whose header was weighed. A file
// written over in between is opened again, and its own header weighed.
namespace ovPictureReader {
// What is weighed against the allowance before anything is decoded.
enum class Weigh
{
    Pixels, // the decoded pixels alone
    Shown   // the pixels and what showing them takes beside (ovImageHeader::displayBytes)
};

// What is read of the picture.
enum class What
{
    Pixels, // its pixels as the file holds them
    Grey    // one channel: colour made grey as a board is judged on it (the pixels of grey files as they are)
};

struct Request
{
    QString path;
    // Bytes the picture may take at most, as weighed below, whatever the memory left; a picture
    // past it is not decoded. The bytes are drawn from the process's one allowance
    // (ovMemoryManager::reserve) in any case.
    qint64 allowance = std::numeric_limits<qint64>::max();
    // Set by the caller to give the read up while it waits for its turn at the allowance.
    const std::atomic<bool>* givenUp = nullptr;
    Weigh weigh = Weigh::Pixels;
    What what = What::Pixels;
    // A picture past the allowance is still looked through for damage, without its pixels: a
    // damaged file is refused as damaged whatever the memory.
    bool lookThroughWhenTooLarge = false;
    // A ".raw" file is read as the 16-bit samples its name gives the size of (an image's own
    // file); otherwise it is one more file of no known format.
    bool rawByName = false;
    // The file is DICOM by its name as well (a ".dcm" file taken as DICOM): whatever it holds is
    // given to DCMTK alone, and refused in DICOM's words when DCMTK cannot read it.
    bool dicomByName = false;
};

struct Result
{
    // As asked: for What::Grey one channel (a grey file's own buffer, never a copy).
    cv::Mat pixels;
    // What the file's header says; invalid when no header could be read.
    ovImageHeader header;
    // Why there are no pixels, for the user (not a regular file, damaged and how, too large for
    // the memory left); empty when the pixels were read, when a picture past the allowance was
    // looked through and found sound, and when nothing more is known than that no decoder took
    // the file.
    QString refusal;
    // The refusal is of the file's own data: no decoder can give its picture, whatever the memory.
    bool damaged = false;
    // Not decoded: the header claims more than the allowance.
    bool tooLarge = false;
    // Not decoded: given up while it waited for memory another decode held.
    bool givenUp = false;
};

// Never throws: whatever a library throws, or the allocator refuses, ends as a refusal. Touches
// no image, and reads no settings off the window's thread (the guard is handed over): any thread
// may call it. The bytes a picture is weighed at are reserved from the process's one allowance
// for as long as it is decoded; a read that has to wait for its turn there waits on the calling
// thread (until `givenUp`).
Result read(const Request& request);

// The header of the file at `path`, as ovImageHeader::readFile reads it; the file is kept open
// for the read that follows.
ovImageHeader readHeader(const QString& path);

// For tests: `hook` is called with the path on the reading thread once a file's header has been
// weighed and before its picture data are read (an empty function removes it), so a test can
// change the file at that very moment.
void setBeforeDataRead(std::function<void(const QString&)> hook);
} // namespace ovPictureReader
