#include "board/batch/ovbBatchRun.h"

#include "base/ovExecutor.h"

#include "base/ovLog.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPictureReader.h"

#include <QFileInfo>
#include <QFutureInterface>
#include <QSettings>
#include <QTimer>

#include <opencv2/imgproc.hpp>

struct ovbBatchRun::Loaded
{
    int index = -1;
    cv::Mat pixels;
    QString cause;
    QFutureInterface<void> future;
};

ovbBatchRun::ovbBatchRun(QObject* parent) : QObject(parent), m_board(new ovbBoardInspection(this))
{
    // The batch run has its own road (never installed as the manager's hand-off): the tab's
    // inspector and its chosen template stay as the operator left them.
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &ovbBatchRun::slotPreloaded);
    connect(m_board, &ovbBoardInspection::sigProgress, this, &ovbBatchRun::sigRobotProgress);
}

ovbBatchRun::~ovbBatchRun()
{
    m_running = false;
    m_watcher.waitForFinished();
    m_board->cancel();
    m_board->waitForFinished();
}

cv::Mat ovbBatchRun::readGreyPicture(const QString& path, QString* cause)
{
    // A pipe, a folder or nothing at the name is never opened, and says so.
    const QString kind = ovCore_ImageManager::fileKindCause(path);
    if (!kind.isEmpty())
    {
        if (cause)
            *cause = kind;
        return cv::Mat();
    }
    // Read by the one reader, drawing from the one allowance (its guard handed over by the window,
    // never read from the settings here: this runs on workers), weighed as a shown picture is.
    ovPictureReader::Request request;
    request.path = path;
    request.weigh = ovPictureReader::Weigh::Shown;
    request.rawByName = true;
    request.what = ovPictureReader::What::Grey;
    const ovPictureReader::Result read = ovPictureReader::read(request);
    if (read.pixels.empty() && cause)
        *cause = read.refusal.isEmpty() ? ovImage::emptyOrUnreadable(path) : read.refusal;
    return read.pixels;
}

bool ovbBatchRun::start(const QVector<Job>& jobs, QSettings* config, ovbBatch::Counters* counters)
{
    if (m_running || jobs.isEmpty() || !config || !counters)
        return false;
    m_jobs = jobs;
    m_config = config;
    m_counters = counters;
    m_current = 0;
    m_stopRequested = false;
    m_running = true;
    m_previous.clear();
    m_image.clear();
    m_waitingForPixels = true;
    m_clock.start();
    emit sigProgress(0, m_jobs.size());
    preload(0);
    return true;
}

void ovbBatchRun::stop()
{
    if (!m_running)
        return;
    m_stopRequested = true;
    // Between two pictures nothing is being judged: the run ends at once.
    if (m_waitingForPixels)
    {
        m_waitingForPixels = false;
        m_running = false;
        emit sigFinished(false);
    }
}

void ovbBatchRun::preload(int index)
{
    if (index < 0 || index >= m_jobs.size())
        return;
    auto loaded = std::make_shared<Loaded>();
    loaded->index = index;
    const QString path = m_jobs.at(index).path;
    loaded->future.reportStarted();
    m_loading = loaded;
    m_watcher.setFuture(loaded->future.future());
    // Refused once the program ends: nothing is read.
    if (!ovExecutor::instance()->shared()->start([loaded, path] {
            loaded->pixels = readGreyPicture(path, &loaded->cause);
            loaded->future.reportFinished();
        }))
        loaded->future.reportFinished();
}

void ovbBatchRun::slotPreloaded()
{
    if (m_running && m_waitingForPixels && m_loading && m_loading->index == m_current)
        beginCurrent();
}

void ovbBatchRun::beginCurrent()
{
    m_waitingForPixels = false;
    const std::shared_ptr<Loaded> loaded = std::move(m_loading);
    m_loading.reset();
    const Job job = m_jobs.at(m_current);
    cv::Mat pixels = loaded ? loaded->pixels : cv::Mat();
    QString cause = loaded ? loaded->cause : QString();
    // The next picture is read while this one is judged.
    preload(m_current + 1);

    if (job.templateName == QLatin1String(ovbBatch::NotDecided))
    {
        // Nothing to judge it against; it is still read, so that a picture nobody can read (one
        // the assignment left undecided for that reason) is named with its cause, not passed over.
        const bool unread = pixels.empty();
        pixels.release();
        if (unread && cause.isEmpty())
            cause = ovImage::tr("its pixels cannot be read");
        emit sigImageNotJudged(job.row, unread ? cause : QString());
        emit sigProgress(m_current + 1, m_jobs.size());
        m_waitingForPixels = true;
        QTimer::singleShot(0, this, &ovbBatchRun::advance);
        return;
    }

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* image = nullptr;
    if (!pixels.empty())
    {
        image = manager->newImageFromMat(pixels, QFileInfo(job.path).fileName(), job.path);
        pixels.release();
    }
    if (!image)
    {
        if (cause.isEmpty())
            cause = ovImage::tr("its pixels cannot be read");
        ovLog::log(tr("Batch: image not loaded [%1]: %2").arg(job.path, cause), 2);
        emit sigImageNotRead(job.row, cause);
        emit sigImageStarted(job.row, nullptr);
        finishCurrent(nullptr);
        return;
    }
    m_image = image;
    manager->addImage(image, false);
    emit sigImageStarted(job.row, image);

    // The template of the picture's record, as the library lists it: never whatever template
    // happens to be chosen in the tab.
    ovImage* templ = nullptr;
    for (ovImage* listed : manager->templates())
    {
        if (listed->name() == job.templateName)
        {
            templ = listed;
            break;
        }
    }
    // One read already is looked for in its folder as every use does (a template whose files went
    // is let go); one only listed is read on the way.
    if (templ && !manager->isTemplateUnread(templ))
        templ = manager->usableTemplate(job.templateName);
    if (templ)
        image->copyCalibration(templ, false);
    else
        ovLog::log(tr("Batch: template [%1] is not open, image %2 is not inspected").arg(job.templateName, job.path),
                   2);
    // The road every board takes: a template only listed has its picture read beside the window
    // first (one that cannot be read judges nothing), and a board no template judges reads "No
    // Template". The run goes on once the board has its verdict, or was closed meanwhile.
    const QPointer<ovbBatchRun> self(this);
    const QPointer<ovImage> board = image;
    m_board->judge(image, templ, [self, board](bool) {
        if (!self || !self->m_running || self->m_waitingForPixels || board != self->m_image)
            return;
        self->finishCurrent(board.data());
    });
}

void ovbBatchRun::finishCurrent(ovImage* image)
{
    const Job& job = m_jobs.at(m_current);
    const ovbBatch::ImageJudgement judgement =
        ovbBatch::judgeImage(image, *m_config, QFileInfo(job.path).fileName(), *m_counters);
    const qint64 ms = m_clock.restart();
    emit sigImageDone(job.row, image, judgement, ms);
    emit sigProgress(m_current + 1, m_jobs.size());
    if (m_freeJudged && m_previous && m_previous != image)
        ovCore_ImageManager::instance()->slotRemoveVImage(m_previous.data());
    m_previous = image;
    m_image.clear();
    // The next picture begins from the event loop, never inside the inspector's signal.
    m_waitingForPixels = true;
    QTimer::singleShot(0, this, &ovbBatchRun::advance);
}

void ovbBatchRun::advance()
{
    if (!m_running)
        return;
    if (m_stopRequested || m_current + 1 >= m_jobs.size())
    {
        const bool complete = !m_stopRequested;
        m_running = false;
        m_waitingForPixels = false;
        emit sigFinished(complete);
        return;
    }
    ++m_current;
    m_clock.restart();
    if (m_loading && m_loading->future.isFinished())
        beginCurrent();
}
