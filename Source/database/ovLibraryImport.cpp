#include "database/ovLibraryImport.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "database/ovDatabase.h"
#include "image/ovImage.h"
#include "image/ovImageFileStamp.h"
#include "image/ovPictureReader.h"
#include "platform/ovRegularFile.h"

ovLibraryImport::ovLibraryImport(QObject* parent) : QObject(parent) {}

ovLibraryImport::~ovLibraryImport()
{
    if (m_stop)
        m_stop->store(true);
    m_run = 0;
    m_pool->clear();
    m_pool->waitForDone();
}

ovLibraryImport::Checked ovLibraryImport::check(const QString& path, qint64 guardBytes, const std::atomic<bool>* stop)
{
    Checked checked;
    checked.path = path;
    // A pipe or a device is never opened: reading one could wait for ever.
    checked.refusal = ovCore_ImageManager::fileKindCause(path);
    if (!checked.refusal.isEmpty())
        return checked;
    checked.stamp = ovImageFileStamp::of(path);
    checked.header = ovPictureReader::readHeader(path);
    // A picture that could never be shown within the memory guard is left to the image manager,
    // which refuses it for memory in the words of every road (and the one warning box).
    if (checked.header.isValid() && !checked.header.isDamaged() && checked.header.displayBytes() > guardBytes)
        return checked;
    // The reader's own check, on the file kept open since its header was read.
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = guardBytes;
    request.lookThroughWhenTooLarge = true;
    request.givenUp = stop;
    const ovPictureReader::Result read = ovPictureReader::read(request);
    if (read.givenUp)
    {
        checked.givenUp = true;
        return checked;
    }
    if (read.header.isValid())
        checked.header = read.header;
    if (read.damaged || (read.pixels.empty() && !read.tooLarge))
    {
        checked.refusal = read.refusal.isEmpty() ? ovImage::emptyOrUnreadable(path) : read.refusal;
        return checked;
    }
    checked.thumbnail = ovDatabase::thumbnailOf(read.pixels);
    return checked;
}

bool ovLibraryImport::start(const QStringList& files)
{
    if (isRunning() || files.isEmpty())
        return false;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_files = files;
    m_imported.clear();
    m_refused.clear();
    m_causes.clear();
    m_lastImportTold = false;
    // What the image manager refuses on the way (a header past the memory guard, a file gone
    // meanwhile) is told with the rest; pictures refused for memory in the one warning box.
    m_watch = std::make_unique<ovCore_ImageManager::RefusalWatch>(manager, files);
    m_memoryBox = std::make_unique<ovCore_ImageManager::MemoryRefusalBox>(manager);
    m_stop = std::make_shared<std::atomic<bool>>(false);
    // The program's end gives up the look in flight as a cancel does.
    m_pool->setCancel([stop = m_stop] { stop->store(true); });
    m_run = ++m_lastRun;
    ovSettings::instance()->setLastDir(ovSettings::LastDirImage, QFileInfo(files.first()).absolutePath());
    emit sigStarted(files.size());
    emit sigProgress(0, files.size());

    const quint64 run = m_run;
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const qint64 guardBytes = qint64(ovCore_ImageManager::memoryGuardKB()) * 1024;
    QPointer<ovLibraryImport> self(this);
    const QString library = ovDatabase::instance()->filePath();
    m_pool->start([self, run, stop, files, guardBytes, library] {
        Batch batch;
        for (int i = 0; i < files.size() && !stop->load(); ++i)
        {
            const QString& path = files.at(i);
            Checked checked = check(path, guardBytes, stop.get());
            if (checked.givenUp)
                return;
            if (checked.refusal.isEmpty())
            {
                batch.sound << std::move(checked);
            }
            else
            {
                batch.refused << path;
                batch.causes << checked.refusal;
            }
            batch.done = i + 1;
            batch.last = batch.done == files.size();
            if (batch.sound.size() + batch.refused.size() < kBatch && !batch.last)
                continue;
            if (!self)
                return;
            // What the library holds of these files, read here rather than on the window's thread
            // while the library's writer commits.
            QStringList paths;
            for (const Checked& c : qAsConst(batch.sound))
                paths << c.path;
            if (!paths.isEmpty() && !ovDatabase::readRows(library, paths, &batch.stored))
                batch.stored.clear();
            QMetaObject::invokeMethod(
                self.data(),
                [self, run, batch] {
                    if (self)
                        self->take(run, batch);
                },
                Qt::QueuedConnection);
            batch = Batch();
        }
    });
    return true;
}

void ovLibraryImport::cancel()
{
    if (!isRunning())
        return;
    m_stop->store(true);
    finish(true);
}

void ovLibraryImport::take(quint64 run, const Batch& batch)
{
    if (run != m_run)
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    for (int i = 0; i < batch.refused.size(); ++i)
    {
        m_refused << batch.refused.at(i);
        m_causes << batch.causes.at(i);
        // In the log panel, in the words every road uses; the status line sums them up at the end.
        ovLog::log(ovCore_ImageManager::tr("Image not loaded [%1]: %2").arg(batch.refused.at(i), batch.causes.at(i)),
                   0);
    }
    QList<ovImage*> listed;
    ovDatabase* library = ovDatabase::instance();
    const ovDatabase::ReadBeside stored(library, batch.stored);
    for (const Checked& checked : batch.sound)
    {
        // Listed from the header read beside the window, as every import lists a picture it does
        // not show; the image manager keeps its key and display name from the library when it has
        // them. The thumbnail drawn there goes with it, so the file is not read again for it.
        if (ovImage* image = manager->listReadImage(checked.path, checked.header, checked.stamp))
        {
            listed << image;
            m_imported << image->fullPath();
            library->giveThumbnail(image->id(), checked.thumbnail);
        }
    }
    // One batch, one announcement: the image list takes the images together and the library
    // records them in one transaction, beside the window.
    {
        const ovDatabase::WritesAside aside(library);
        if (!listed.isEmpty())
            emit manager->sigAddVImages(listed);
        if (batch.last)
            tellLastImport();
    }
    emit sigProgress(batch.done, m_files.size());
    if (!batch.last)
        return;
    // Told as done once the library holds what was imported.
    QPointer<ovLibraryImport> self(this);
    library->afterWritesAside(this, [self, run] {
        if (self && self->m_run == run)
            self->finish(false);
    });
}

void ovLibraryImport::tellLastImport()
{
    if (m_lastImportTold || m_imported.isEmpty())
        return;
    m_lastImportTold = true;
    QStringList paths = m_imported;
    emit ovCore_ImageManager::instance()->sigLastImportImages(paths);
}

void ovLibraryImport::finish(bool cancelled)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_run = 0;
    // Refused by the image manager on the way, after the look-through.
    if (m_watch)
    {
        for (int i = 0; i < m_watch->paths().size(); ++i)
        {
            if (m_refused.contains(m_watch->paths().at(i)))
                continue;
            m_refused << m_watch->paths().at(i);
            m_causes << m_watch->causes().at(i);
        }
    }
    m_watch.reset();
    const QString folder = QFileInfo(m_files.first()).absolutePath();
    tellLastImport();
    const QString summary = cancelled
                                ? tr("Import cancelled: %1 of the %2 files chosen were imported into the library.")
                                      .arg(m_imported.size())
                                      .arg(m_files.size())
                                : tr("%1 of the %2 files chosen were imported into the library.")
                                      .arg(m_imported.size())
                                      .arg(m_files.size());
    ovLog::log(summary, 1);
    if (!cancelled)
        manager->peers()->showImageLoadingAssistant(folder);
    const int imported = m_imported.size();
    const int fileCount = m_files.size();
    const QStringList refused = m_refused;
    const QStringList causes = m_causes;
    emit sigFinished(imported, fileCount, refused, causes, cancelled);
    emit manager->sigImportEnded(fileCount, refused, causes);
    // Last: the warning box of pictures refused for memory, when there were any.
    m_memoryBox.reset();
}
