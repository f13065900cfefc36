#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>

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
    // "OVSETTING_MemoryGuardKB", 1300000 when it is missing or not a positive number. Read from
    // the settings on the window's thread only, which hands the figure over to every other
    // thread: a worker gets the figure the window read last and never touches the settings.
    static int guardKB();
    // The guard used when the settings name none (1300000 unless set otherwise).
    static void setGuardWhenUnsetKB(int kb);

    // Bytes a picture being read may still take before the process passes the guard, given
    // the process's resident size in KiB, as if it were read alone; never negative. Decodes
    // draw from the one allowance below, which also counts the decodes under way.
    static qint64 allowanceBytes(int residentKB);
    static qint64 allowanceBytes() { return allowanceBytes(processMemoryKB()); }

    // Bytes held by one decode from the process-wide allowance, given back when it ends.
    class Reservation
    {
    public:
        Reservation() = default;
        ~Reservation() { release(); }
        Reservation(Reservation&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes = 0; }
        Reservation& operator=(Reservation&& other) noexcept;
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        qint64 bytes() const { return m_bytes; }
        void release();

    private:
        friend class ovMemoryManager;
        qint64 m_bytes = 0;
    };

    enum class Reserved
    {
        Yes,
        TooLarge, // past the caller's cap, or past what is left with no other decode to wait for
        GivenUp   // the caller gave it up while it waited for another decode to end
    };
    // Reserves `bytes` of the one allowance every decode of the process draws from: the guard less
    // what the process holds and what the decodes under way have reserved, and at most `cap`.
    // Bytes that do not fit while other decodes hold theirs are waited for (they end, and what
    // they leave behind is measured again); with nothing else reserved, or past `cap`, they are
    // refused. `left` receives the bytes there were to draw from at the last look (with the
    // reserved ones among them when they fit). `givenUp`, when set, ends a wait.
    static Reserved reserve(qint64 bytes, qint64 cap, Reservation& reservation, qint64* left = nullptr,
                            const std::atomic<bool>* givenUp = nullptr);
    // Bytes reserved by the decodes under way, and how many decodes wait for their turn.
    static qint64 reservedBytes();
    static int waitingDecodes();
    // Called on the reserving thread after each reservation, before the decode allocates
    // anything (a test holds a decode there); none by default.
    static void setReservationWatch(std::function<void(qint64 bytes)> watch);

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
