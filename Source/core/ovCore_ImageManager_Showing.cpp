#include "core/ovCore_ImageManager.h"

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QThreadPool>

#include <memory>

#include "image/ovImage.h"

namespace {
// From this many pixels on, a picture to be drawn before it can be shown is drawn beside the
// window: smaller ones are drawn in less time than the window takes to notice.
constexpr qint64 kDrawnAsideFromPixels = 2000LL * 2000LL;
// The memory measure (MB) above which setProcessingImage draws no picture: nor is one drawn aside.
constexpr double kRenderLimitMB = 1300.0;
} // namespace

struct ovCore_ImageManager::Showing
{
    QThreadPool pool;
    QFutureWatcher<ovImage::MadeDisplay> watcher;
    QPointer<ovImage> image;
    bool active = false;
};

ovCore_ImageManager::Showing& ovCore_ImageManager::showing()
{
    if (!m_showing)
    {
        m_showing = new Showing;
        // One picture at a time: a second showing gives up the first, whose work ends unseen.
        m_showing->pool.setMaxThreadCount(1);
        connect(&m_showing->watcher, &QFutureWatcher<ovImage::MadeDisplay>::finished, this,
                &ovCore_ImageManager::slotShowingMade);
    }
    return *m_showing;
}

void ovCore_ImageManager::endShowing()
{
    // Waits for a picture still being drawn: its work holds nothing of the manager.
    delete m_showing;
    m_showing = nullptr;
}

QThreadPool* ovCore_ImageManager::showingPool()
{
    return &showing().pool;
}

bool ovCore_ImageManager::isShowingAside() const
{
    return m_showing && m_showing->active;
}

void ovCore_ImageManager::showProcessingImage(ovImage* image)
{
    giveUpShowing();
    const bool aside = image && !isDisplayHidden() && image->canMakeDisplayAside() &&
                       qint64(image->originalMat().total()) >= kDrawnAsideFromPixels &&
                       logMemoryUsage(QString(), -1) < kRenderLimitMB;
    if (!aside)
    {
        setProcessingImage(image, true);
        emit sigShowingFinished(image);
        return;
    }
    Showing& s = showing();
    s.image = image;
    s.active = true;
    auto promise = std::make_shared<QFutureInterface<ovImage::MadeDisplay>>();
    promise->reportStarted();
    s.watcher.setFuture(promise->future());
    s.pool.start([promise, make = image->displayMaker()]() {
        promise->reportResult(make());
        promise->reportFinished();
    });
    emit sigShowingStarted(image);
}

void ovCore_ImageManager::giveUpShowing()
{
    if (!isShowingAside())
        return;
    QPointer<ovImage> image = m_showing->image;
    m_showing->active = false;
    m_showing->image = nullptr;
    // The picture being drawn is let go as soon as it is done: no one will show it.
    m_showing->watcher.setFuture(QFuture<ovImage::MadeDisplay>());
    emit sigShowingFinished(image);
}

void ovCore_ImageManager::slotShowingMade()
{
    Showing& s = showing();
    if (!s.active)
        return;
    // Taken out of the future at once: the picture is the image's own from here, or let go.
    const ovImage::MadeDisplay made =
        s.watcher.future().resultCount() > 0 ? s.watcher.result() : ovImage::MadeDisplay();
    s.watcher.setFuture(QFuture<ovImage::MadeDisplay>());
    QPointer<ovImage> image = s.image;
    s.active = false;
    s.image = nullptr;
    if (image && (m_images.contains(image) || m_templates.contains(image)))
    {
        // A picture no longer that of the image (pixels or window changed meanwhile) is dropped
        // and showing draws it the usual way.
        image->takeMadeDisplay(made);
        setProcessingImage(image, true);
    }
    emit sigShowingFinished(image);
}
