#pragma once

#include <QObject>
#include <QPointer>

class ovImage;
class QThreadPool;

// Showing a large picture without holding the window: an image whose display must be drawn
// before it can be shown (its pixels in memory, its picture let go since it was last shown) has
// the picture drawn on a worker thread, and becomes the image manager's processing image once it
// is ready; the window keeps answering meanwhile. One showing at a time: showing any image by
// other means gives up the one in progress.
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
    bool isShowing() const;
    // Gives up the showing in progress, if any (its picture is let go unseen).
    void giveUp();
    // The thread that draws the pictures.
    QThreadPool* pool();

signals:
    void sigShowingStarted(ovImage* image);
    // The image asked for, or null when it was removed meanwhile.
    void sigShowingFinished(ovImage* image);

private:
    ovCore_PictureShowing();
    void slotMade();

    struct Work;
    Work* m_work = nullptr;
};
