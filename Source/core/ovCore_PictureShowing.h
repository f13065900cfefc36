#pragma once

#include "base/ovExecutor.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include "docks/imaging/ovGreyHistogram.h"

class ovImage;

// Showing a large picture without holding the window: an image whose display must be drawn
// before it can be shown (its pixels in memory, its picture let go since it was last shown) has
// the picture drawn on a worker thread, and becomes the image manager's processing image once it
// is ready; the window keeps answering meanwhile. One showing at a time: showing any image by
// other means gives up the one in progress, whose work waiting in the queue is dropped and whose
// picture, if being read, is not drawn, so the next showing follows at once.
class ovCore_PictureShowing : public QObject
{
    Q_OBJECT
public:
    static ovCore_PictureShowing* instance();
    ~ovCore_PictureShowing() override;

    // Shows the image as ovCore_ImageManager::setProcessingImage does, the drawing beside the
    // window when the picture is large. sigShowingFinished follows in every case: at once when
    // nothing had to be drawn, else when the image is shown or the showing was given up.
    void show(ovImage* image);
    // Reads an image's large picture file beside the window (its header weighed first against
    // `allowance`, as every read does) and draws its picture there too; `afterRead` follows on
    // the window's thread with true once the file is read (or refused), false when the reading
    // was given up (the image stays unread, read again when it is shown). False, and nothing
    // done, when the picture is not one to read beside the window (small, already read, of a
    // kind not drawn, memory past the limit): the caller reads it the usual way.
    bool readAside(ovImage* image, qint64 allowance, std::function<void(bool)> afterRead);
    // Runs `look` (a check of the image's file that touches no image, any thread) beside the
    // window when the image's picture is one read beside it; `afterLook` follows on the window's
    // thread, true once `look` has run, false when it was given up. False, and nothing done, when
    // the picture is small enough to be looked at by the caller at once.
    bool lookAside(ovImage* image, std::function<void()> look, std::function<void(bool)> afterLook);
    // Draws the picture of an image shown before and let go since (its pixels held, its window
    // kept) beside the window, without showing it: `afterDraw` follows on the window's thread,
    // true when the image holds its picture again. Whatever its size: the caller waits for it in
    // a turn of its own. False, and nothing done, when the pixels are not read, not of a kind
    // drawn, never shown, or memory is past the limit: the caller draws it at once.
    bool drawAside(ovImage* image, std::function<void(bool)> afterDraw);
    bool isShowing() const;
    // Whether the image's file is one read beside the window (large, unread, shown by a view or
    // opened while the library covers the views).
    static bool isReadAside(ovImage* image);
    // The grey-level histogram (256 bins, no padding) of the pixels the image holds, counted
    // with its picture beside the window; false when none was counted for these pixels. Taken
    // once: it is let go with the next showing.
    bool takeHistogram(const ovImage* image, ovGreyHistogram::Result& counted);
    // The image show() is showing now, null when none is under way: the one the image list's
    // next and previous count from.
    ovImage* showingImage() const;
    // Gives up the showing in progress, if any: what was not read or drawn yet for it is not
    // read or drawn at all, and its picture is let go unseen.
    void giveUp();
    // At the program's end: gives up the showing, drops what waits for the thread and waits for
    // the picture being read; from then on every showing is done at once, on the caller's thread.
    void stop();
    // The thread that draws the pictures.
    ovWorkPool* pool();

signals:
    void sigShowingStarted(ovImage* image);
    // The image asked for, or null when it was removed meanwhile.
    void sigShowingFinished(ovImage* image);
    // stop() waits for the picture thread from here.
    void sigWaitingForWorker();

private:
    ovCore_PictureShowing();
    void slotMade();

    struct Work;
    Work* m_work = nullptr;
};
