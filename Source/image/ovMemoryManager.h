#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ovWorkPool;
namespace cv {
class Mat;
}

// The one place that measures the program's memory and knows its guard: the image manager
// refuses imports once the process has grown past the guard, and the readers of pictures
// refuse a picture that would take it past the guard before they allocate its pixels.
class ovMemoryManager
{
public:
    // The resident set of the program's own process in whole KiB; 0 when it cannot be
    // read, so a failed query never blocks an import. Buffers still being let go beside the
    // window (releaseAside) are waited for first: every measure reads as if they had been freed
    // where they were let go.
    static int processMemoryKB();

    // Lets go of the caller's reference to a large buffer (a picture, its grey) on a thread beside
    // the window: giving hundreds of megabytes back to the system takes the kernel tens of
    // milliseconds. Whoever else holds a reference keeps the buffer as it is; the caller's matrix
    // is empty on return. Small buffers are let go at once.
    static void releaseAside(cv::Mat& buffer);
    // The thread that lets go of them.
    static ovWorkPool* releasePool();

    // The resident size in KiB past which no more pictures are loaded: the setting
    // "OVSETTING_MemoryGuardKB", 1300000 when it is missing or not a positive number.
    static int guardKB();

    // Bytes a picture being read may still take before the process passes the guard, given
    // the process's resident size in KiB; never negative.
    static qint64 allowanceBytes(int residentKB);
    static qint64 allowanceBytes() { return allowanceBytes(processMemoryKB()); }

    // Why a picture of width x height whose loading takes `bytes` (its pixels with their display
    // copies, or its pixels alone where it is not shown) is refused when only `allowance` bytes
    // are left below the guard; empty when it fits.
    static QString pictureRefusal(int width, int height, qint64 bytes, qint64 allowance);
    // Why an import is refused while the program uses `residentKB`; empty at or below the guard.
    static QString importRefusal(int residentKB);

    // Refusals for lack of memory made by the calling thread so far. A remote request compares
    // the count before and after its work, so that a shortage is answered as such and not as
    // a missing image or a success.
    static int refusals();
    // Counts a refusal; `explanation` is what the user was told of it (empty when a box of its
    // own already said it).
    static void noteRefusal(const QString& explanation = QString());
    // What the refusals after the first `count` of the calling thread were explained with, in
    // order (only the latest few are kept).
    static QStringList explanationsSince(int count);

    // Makes every large block (pictures and their copies) a mapping of its own that goes back to
    // the system when it is freed, so that the resident size falls when images and templates let
    // go of their pixels. Called once, before pictures are read; later calls do nothing.
    static void returnLargeBlocksWhenFreed();
    // Gives the free memory at the end of the heap back to the system (after much was released).
    static void trimFreedMemory();
};
