#include "core/ovCore_PictureShowing.h"

#include "base/ovExecutor.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"

#include <QFutureInterface>
#include <QFutureWatcher>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {
// From this many pixels on, a picture is drawn beside the window: smaller ones are drawn in less
// time than the window takes to notice.
constexpr qint64 kAsideFromPixels = 2000LL * 2000LL;
// The memory measure (MB) above which the image manager draws no picture: nor is one drawn here.
constexpr double kRenderLimitMB = 1300.0;

// What the worker is given (its own references: the image may change or go meanwhile) and what it
// makes: the picture the display shows and, for 16-bit pixels, the grey from the same pass.
struct Made
{
    cv::Mat pixels;
    ovImageRender::Adjustment adjustment;
    double min = 0.0;
    double max = 0.0;
    std::vector<int> lookup;
    cv::Mat bgra;
    cv::Mat grey;
    // The image's window was let go with its display: the data range becomes the window, as when
    // the image draws its picture itself.
    bool windowFromData = false;
    bool made = false;
    ovGreyHistogram::Result histogram;
    bool counted = false;
    // A file to be read first (its header already weighed against the memory left); what was
    // read goes back with the picture.
    QString path;
    qint64 allowance = 0;
    ovImage::FileRead read;
    // Or a look at the file only: nothing is read into the image, nothing drawn.
    std::function<void()> look;
    // Set when the showing is given up: what is not done yet is not done at all.
    std::shared_ptr<std::atomic<bool>> givenUp;
    bool isGivenUp() const { return givenUp && givenUp->load(); }
};

Made make(Made job)
{
    if (job.isGivenUp())
        return job;
    if (job.look)
    {
        job.look();
        return job;
    }
    if (!job.path.isEmpty())
    {
        // Its picture is drawn here too, in the same turn at the allowance: weighed as shown.
        ovPictureReader::Request request;
        request.path = job.path;
        request.allowance = job.allowance;
        request.weigh = ovPictureReader::Weigh::Shown;
        request.givenUp = job.givenUp.get();
        job.read = ovImage::readFileForImage(request);
        // A decoder cannot be stopped within a file; a showing given up meanwhile is not drawn.
        if (job.isGivenUp())
        {
            job.read = ovImage::FileRead();
            return job;
        }
        if (job.read.pixels.empty() || !ovImage::isDrawnType(job.read.pixels.type()))
            return job;
        job.pixels = job.read.pixels;
        job.windowFromData = true;
    }
    const bool eightBitAlpha = job.pixels.type() == CV_8UC4;
    if (job.windowFromData)
    {
        const int depth = job.pixels.depth();
        if (depth == CV_8U)
        {
            job.min = 0.0;
            job.max = 255.0;
        }
        else
            cv::minMaxLoc(job.pixels.reshape(1), &job.min, &job.max);
    }
    if (job.lookup.empty())
        job.lookup = ovImageRender::windowLookup(job.min, job.max);
    try
    {
        job.made = ovImageRender::renderShown(job.pixels, job.adjustment, eightBitAlpha ? 0.0 : job.min,
                                              eightBitAlpha ? 255.0 : job.max, job.lookup, job.bgra,
                                              job.pixels.type() == CV_16UC1 ? &job.grey : nullptr) == ovImageRender::Ok;
        // The IMAGE tab's histogram follows the picture when it is shown: counted here too.
        if (job.made)
            job.counted = ovGreyHistogram::compute(job.pixels, ovGreyHistogram::Params(), job.histogram) ==
                          ovGreyHistogram::Status::Ok;
    }
    catch (const std::exception&)
    {
        job.counted = false;
        // No memory for the picture: nothing is shown from here; the usual showing reports it.
        job.bgra.release();
        job.grey.release();
        job.made = false;
    }
    return job;
}

// Installs the picture in the image when it is still the image's picture (same pixels, window
// and adjustment); false otherwise, and the image draws its picture the usual way when shown.
bool install(ovImage* image, const Made& made)
{
    const cv::Mat& pixels = image->originalMat();
    if (made.made && made.windowFromData && image->windowLookup().empty() && pixels.data == made.pixels.data)
        image->adoptDataRangeWindow(made.min, made.max);
    if (!made.made || image->isDisplayReady() || pixels.data != made.pixels.data || pixels.size != made.pixels.size ||
        pixels.type() != made.pixels.type() || image->displayMin() != made.min || image->displayMax() != made.max ||
        image->brightness() != made.adjustment.brightness || image->contrast() != made.adjustment.contrast ||
        image->gamma() != made.adjustment.gamma || !image->existingPixmapItem())
        return false;
    if (!made.grey.empty())
        image->adoptBuiltGrey(made.grey);
    else
        image->mat8();
    // Held by the image as its own drawing is: a window dragged later draws into the same memory,
    // and the picture is let go beside the window when the image stops being shown.
    image->adoptDrawnPicture(made.bgra);
    emit image->sigPropertyChanged();
    return image->isDisplayReady();
}
// Makes the job on the pool's thread; the watcher hears when it is made.
void launch(ovWorkPool& pool, QFutureWatcher<Made>& watcher, Made job, std::shared_ptr<std::atomic<bool>>& givenUp)
{
    givenUp = std::make_shared<std::atomic<bool>>(false);
    job.givenUp = givenUp;
    auto promise = std::make_shared<QFutureInterface<Made>>();
    promise->reportStarted();
    watcher.setFuture(promise->future());
    const bool started = pool.start([promise, job]() {
        // A showing given up while it waited in the queue costs nothing: the next one starts.
        if (!job.isGivenUp())
            promise->reportResult(make(job));
        promise->reportFinished();
    });
    // The program is ending: nothing is made, and the watcher hears so.
    if (!started)
        promise->reportFinished();
}

// The picture of an image's pixels as it draws them: its window, or the data's range where the
// window went with its display.
Made pictureOf(const ovImage* image)
{
    Made job;
    job.pixels = image->originalMat();
    job.adjustment = ovImageRender::Adjustment{image->brightness(), image->contrast(), image->gamma()};
    job.min = image->displayMin();
    job.max = image->displayMax();
    job.lookup = image->windowLookup();
    job.windowFromData = job.lookup.empty();
    return job;
}
} // namespace

struct ovCore_PictureShowing::Work
{
    // One picture at a time: a second showing gives up the first, whose work ends unseen.
    std::shared_ptr<ovWorkPool> pool =
        ovExecutor::instance()->makePool(QStringLiteral("pictures"), 1, ovExecutor::Stage::Work);
    QFutureWatcher<Made> watcher;
    QPointer<ovImage> image;
    bool active = false;
    // The showing's flag, set when it is given up.
    std::shared_ptr<std::atomic<bool>> givenUp;
    // The image show() is showing (not one read for an import or looked at).
    QPointer<ovImage> shown;
    // The program is ending: nothing more is given to the thread.
    bool stopped = false;
    // A file being read: what follows once it is read (or given up).
    std::function<void(bool)> afterRead;
    // The histogram counted with the last picture made, for the pixels it was made of.
    QPointer<ovImage> countedImage;
    const uchar* countedPixels = nullptr;
    ovGreyHistogram::Result histogram;
};

ovCore_PictureShowing* ovCore_PictureShowing::instance()
{
    static ovCore_PictureShowing* showing = new ovCore_PictureShowing;
    return showing;
}

ovCore_PictureShowing::ovCore_PictureShowing() : QObject(nullptr), m_work(new Work)
{
    connect(&m_work->watcher, &QFutureWatcher<Made>::finished, this, &ovCore_PictureShowing::slotMade);
}

ovCore_PictureShowing::~ovCore_PictureShowing()
{
    // Waits for a picture still being drawn: its work holds nothing of ours.
    delete m_work;
}

ovWorkPool* ovCore_PictureShowing::pool()
{
    return m_work->pool.get();
}

bool ovCore_PictureShowing::isShowing() const
{
    return m_work->active;
}

void ovCore_PictureShowing::show(ovImage* image)
{
    giveUp();
    m_work->countedImage = nullptr;
    m_work->countedPixels = nullptr;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // A listed picture not read yet (a file loaded with others, or let go for memory) is read
    // beside the window as well, and shown once read; a picture the memory left refuses is
    // refused as the window's own read refuses it, with one box.
    if (image && !image->isTemplate() && !manager->isDisplayHidden() && manager->allImages().contains(image) &&
        isReadAside(image))
    {
        const ovCore_ImageManager::MemoryRefusalBox refusals(manager);
        QPointer<ovImage> target = image;
        const bool aside = readAside(image, ovMemoryManager::allowanceBytes(), [target](bool read) {
            ovCore_ImageManager* manager = ovCore_ImageManager::instance();
            if (read && target && manager->allImages().contains(target))
                manager->setProcessingImage(target, true);
        });
        if (aside)
        {
            if (m_work->active)
                m_work->shown = image;
            else
                emit sigShowingFinished(image);
            return;
        }
    }
    // Only an image shown before is drawn here: it has its display window; a new one gets its
    // window from its pixels the usual way.
    const bool aside = image && !m_work->stopped && !manager->isDisplayHidden() && !image->isTemplate() &&
                       !image->isDisplayReady() && !image->originalMat().empty() &&
                       ovImage::isDrawnType(image->originalMat().type()) &&
                       !(image->displayMin() == 0.0 && image->displayMax() == 0.0) && image->existingPixmapItem() &&
                       qint64(image->originalMat().total()) >= kAsideFromPixels &&
                       manager->logMemoryUsage(QString(), -1) < kRenderLimitMB;
    if (!aside)
    {
        manager->setProcessingImage(image, true);
        emit sigShowingFinished(image);
        return;
    }
    const Made job = pictureOf(image);
    m_work->image = image;
    m_work->shown = image;
    m_work->active = true;
    launch(*m_work->pool, m_work->watcher, job, m_work->givenUp);
    emit sigShowingStarted(image);
}

bool ovCore_PictureShowing::drawAside(ovImage* image, std::function<void(bool)> afterDraw)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!image || m_work->stopped || image->isTemplate() || image->isDisplayReady() || image->originalMat().empty() ||
        !ovImage::isDrawnType(image->originalMat().type()) ||
        (image->displayMin() == 0.0 && image->displayMax() == 0.0) || !image->existingPixmapItem() ||
        manager->logMemoryUsage(QString(), -1) >= kRenderLimitMB)
        return false;
    const Made job = pictureOf(image);
    // A watcher of its own: a showing started meanwhile neither waits for this picture nor gives
    // it up; the one thread draws them in turn.
    auto* watcher = new QFutureWatcher<Made>(this);
    const QPointer<ovImage> target = image;
    connect(watcher, &QFutureWatcher<Made>::finished, this, [watcher, target, afterDraw] {
        const Made made = watcher->future().resultCount() > 0 ? watcher->result() : Made();
        watcher->deleteLater();
        afterDraw(target && install(target, made));
    });
    std::shared_ptr<std::atomic<bool>> givenUp;
    launch(*m_work->pool, *watcher, job, givenUp);
    return true;
}

bool ovCore_PictureShowing::isReadAside(ovImage* image)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Also while the library covers the images: a picture opened there is read beside the window
    // as well, and shown when the images come back.
    return image && !instance()->m_work->stopped && !image->isTemplate() && !image->fullPath().isEmpty() &&
           image->originalMat().empty() && !image->isDisplayReady() && image->fileHeader().isValid() &&
           qint64(image->fileHeader().width) * image->fileHeader().height >= kAsideFromPixels &&
           manager->logMemoryUsage(QString(), -1) < kRenderLimitMB;
}

bool ovCore_PictureShowing::readAside(ovImage* image, qint64 allowance, std::function<void(bool)> afterRead)
{
    giveUp();
    m_work->countedImage = nullptr;
    m_work->countedPixels = nullptr;
    if (!isReadAside(image))
        return false;
    // The header is weighed here, as for every read: a file refused now is refused as before.
    if (!image->startFileRead(allowance))
    {
        afterRead(true);
        return true;
    }
    Made job;
    job.path = image->fullPath();
    job.allowance = allowance;
    job.adjustment = ovImageRender::Adjustment{image->brightness(), image->contrast(), image->gamma()};
    m_work->image = image;
    m_work->active = true;
    m_work->afterRead = std::move(afterRead);
    launch(*m_work->pool, m_work->watcher, job, m_work->givenUp);
    emit sigShowingStarted(image);
    return true;
}

bool ovCore_PictureShowing::lookAside(ovImage* image, std::function<void()> look, std::function<void(bool)> afterLook)
{
    giveUp();
    if (!isReadAside(image))
        return false;
    Made job;
    job.look = std::move(look);
    m_work->image = image;
    m_work->active = true;
    m_work->afterRead = std::move(afterLook);
    launch(*m_work->pool, m_work->watcher, job, m_work->givenUp);
    emit sigShowingStarted(image);
    return true;
}

bool ovCore_PictureShowing::takeHistogram(const ovImage* image, ovGreyHistogram::Result& counted)
{
    const bool ours = image && m_work->countedImage == image && m_work->countedPixels &&
                      image->originalMat().data == m_work->countedPixels;
    if (ours)
        counted = m_work->histogram;
    m_work->countedImage = nullptr;
    m_work->countedPixels = nullptr;
    m_work->histogram = ovGreyHistogram::Result();
    return ours;
}

ovImage* ovCore_PictureShowing::showingImage() const
{
    return m_work->active ? m_work->shown.data() : nullptr;
}

void ovCore_PictureShowing::stop()
{
    giveUp();
    m_work->stopped = true;
    // What waits in the queue is dropped; a picture being read is waited for (a decoder cannot
    // be stopped within a file), so that nothing of the program's is touched after it ends.
    m_work->pool->clear();
    emit sigWaitingForWorker();
    m_work->pool->waitForDone();
}

void ovCore_PictureShowing::giveUp()
{
    if (!m_work->active)
        return;
    QPointer<ovImage> image = m_work->image;
    m_work->active = false;
    m_work->image = nullptr;
    m_work->shown = nullptr;
    if (m_work->givenUp)
        m_work->givenUp->store(true);
    // The picture being drawn is let go as soon as it is done: no one will show it.
    m_work->watcher.setFuture(QFuture<Made>());
    // A file being read stays unread: it is read again when it is shown.
    const std::function<void(bool)> afterRead = std::move(m_work->afterRead);
    m_work->afterRead = nullptr;
    if (afterRead)
        afterRead(false);
    emit sigShowingFinished(image);
}

void ovCore_PictureShowing::slotMade()
{
    if (!m_work->active)
        return;
    // Taken out of the future at once: the picture is the image's own from here, or let go.
    const Made made = m_work->watcher.future().resultCount() > 0 ? m_work->watcher.result() : Made();
    if (made.counted)
    {
        m_work->countedImage = m_work->image;
        m_work->countedPixels = made.pixels.data;
        m_work->histogram = made.histogram;
    }
    m_work->watcher.setFuture(QFuture<Made>());
    QPointer<ovImage> image = m_work->image;
    m_work->active = false;
    m_work->image = nullptr;
    m_work->shown = nullptr;
    const std::function<void(bool)> afterRead = std::move(m_work->afterRead);
    m_work->afterRead = nullptr;
    if (afterRead)
    {
        if (image && !made.look)
        {
            ovImage::ShownPicture shown;
            shown.min = made.min;
            shown.max = made.max;
            shown.brightness = made.adjustment.brightness;
            shown.contrast = made.adjustment.contrast;
            shown.gamma = made.adjustment.gamma;
            if (made.made)
            {
                shown.bgra = made.bgra;
                shown.grey = made.grey;
            }
            image->finishFileRead(made.read, &shown);
        }
        afterRead(image != nullptr);
        // What followed the read may have gone on with the next file: the showing goes on too.
        if (!m_work->active)
            emit sigShowingFinished(image);
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (image && manager->allImages().contains(image))
    {
        install(image, made);
        manager->setProcessingImage(image, true);
    }
    emit sigShowingFinished(image);
}
