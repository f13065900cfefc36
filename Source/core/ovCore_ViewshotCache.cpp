/*
 * Takes a picture of the display view when an inspection ends and keeps it per image key, in
 * memory or as a BMP file. The inspection signal starts a drawing that advances slice by slice
 * over several event loop turns; the finished picture is stored, and older ones are spilled to
 * disk as memory grows. Two maps with the same keys carry the state: a valid time says the shot is
 * known, and a null pixmap beside it says its pixels lie on disk. Only the encoding of large
 * pictures runs on a worker; the maps change on the manager's side, before and after it.
 */
#include "core/ovCore_ViewshotCache.h"

#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/Cvq.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "platform/ovSaveFile.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace {
const QString kFolderName = QStringLiteral("ViewShotCache");

// A key that is a UUID text names its file as it stands; anything else (a key read from a
// scene file or the library can be any text) is hashed, so no key reaches outside the folder.
QString fileBaseName(const QString& key)
{
    const QUuid uuid(key);
    if (!uuid.isNull())
    {
        // A successful parse alone does not prove that the key holds nothing but a UUID, so the
        // whole text must equal one of the two standard spellings, in either case.
        const QString lower = key.toLower();
        if (lower == uuid.toString(QUuid::WithBraces) || lower == uuid.toString(QUuid::WithoutBraces))
            return key;
    }
    // The hash gives 40 hex digits, so it cannot coincide with a UUID name of 36 or 38 characters.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}
} // namespace

ovCore_ViewshotManager* ovCore_ViewshotManager::instance()
{
    // Created on the first call and not deleted here, so no destructor runs during static
    // teardown.
    static ovCore_ViewshotManager* manager = new ovCore_ViewshotManager;
    return manager;
}

ovCore_ViewshotManager::ovCore_ViewshotManager() : QObject(nullptr)
{
    ovSettings* settings = ovSettings::instance();
    // A setting that is not a number reads as 0, which setSpillThresholds turns into the default.
    setSpillThresholds(settings->value(QStringLiteral("OVSETTING_ViewshotSpillOldestMB"), 800).toInt(),
                       settings->value(QStringLiteral("OVSETTING_ViewshotSpillAllMB"), 1200).toInt());
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigImageInspected, this, &ovCore_ViewshotManager::slotGenerateViewshot);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovCore_ViewshotManager::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigClearViewshotCache, this, &ovCore_ViewshotManager::clearCacheFolder);
}

namespace {
// A threshold given for the default guard of 1,300,000 KB, as the same share of the guard in force.
int guardShareMB(int mbAtDefaultGuard)
{
    // Widened before multiplying: a guard of 2,000,000 KB times 1200 would overflow 32 bits. With
    // a guard of 650,000 KB, 800 becomes 400 MB.
    return int(qint64(ovMemoryManager::guardKB()) * mbAtDefaultGuard / 1300000);
}
} // namespace

int ovCore_ViewshotManager::spillOldestMB() const
{
    // The setting can lower the threshold but not lift it above the guard's share: at the default
    // guard 500 stays 500, while 1000 becomes 800.
    return std::min(m_spillOldestMB, guardShareMB(800));
}

int ovCore_ViewshotManager::spillAllMB() const
{
    return std::min(m_spillAllMB, guardShareMB(1200));
}

void ovCore_ViewshotManager::setSpillThresholds(int oldestMB, int allMB)
{
    m_spillOldestMB = oldestMB > 0 ? oldestMB : 800;
    m_spillAllMB = allMB > 0 ? allMB : 1200;
}

void ovCore_ViewshotManager::setMemoryProbe(const MemoryProbe& probe)
{
    m_memoryProbe = probe;
}

double ovCore_ViewshotManager::memoryMB() const
{
    // An empty probe means the real process figure, so setting an empty one switches back to it.
    if (m_memoryProbe)
        return m_memoryProbe();
    // The same single-precision figure the image manager logs.
    return static_cast<float>(ovMemoryManager::processMemoryKB()) / 1024.0f;
}

QString ovCore_ViewshotManager::cacheFolder()
{
    return QDir(ovSettings::dataDir()).filePath(kFolderName);
}

QString ovCore_ViewshotManager::cacheFilePath(const QString& key)
{
    return QDir(cacheFolder()).filePath(fileBaseName(key) + QStringLiteral(".bmp"));
}

void ovCore_ViewshotManager::clearCacheFolder()
{
    // The folder can vanish this way at any time, which is why keep and spill create it anew
    // before using it.
    QDir folder(cacheFolder());
    if (folder.exists())
        folder.removeRecursively();
}

bool ovCore_ViewshotManager::isOnDisk(const QString& key) const
{
    // An unknown key yields an invalid time and so counts as not on disk. While a large picture is
    // still being written its pixmap is not null, so it is served from memory.
    return m_shotTimes.value(key).isValid() && m_viewshots.value(key).isNull();
}

bool ovCore_ViewshotManager::writePicture(const QString& path, const QImage& picture)
{
    QSaveFile file(path);
    // The steps stop at the first failure, and without a commit QSaveFile discards what was
    // written, so no half picture appears under the final name.
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "BMP") && ovCommitSaveFile(file);
}

bool ovCore_ViewshotManager::spill(const QString& key)
{
    // Null covers both an unknown key and a picture already spilled. A true result means written
    // for a small picture, but only queued for a large one.
    const QPixmap picture = m_viewshots.value(key);
    if (picture.isNull() || m_spilling.contains(key))
        return false;
    QDir().mkpath(cacheFolder());
    const QString path = cacheFilePath(key);
    if (qint64(picture.width()) * picture.height() > kPixelsPerTurn)
    {
        // Written beside the window; the picture stays in memory, and is handed out from there,
        // until its file is in place.
        if (!m_writer)
            m_writer = ovExecutor::instance()->makePool(QStringLiteral("viewshot cache"), 1, ovExecutor::Stage::Stores);
        // Converted here because a QPixmap must not be used outside the GUI thread; the worker
        // gets a QImage and touches no member.
        const QImage pixels = picture.toImage();
        const QDateTime taken = m_shotTimes.value(key);
        // The time taken serves as the shot's identity: if it differs when the write ends, the key
        // was forgotten or photographed again.
        m_spilling.insert(key, taken);
        ++m_spillsPending;
        auto* watcher = new QFutureWatcher<bool>(this);
        connect(
            watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, key, path, taken, size = picture.size()] {
                const QFuture<bool> done = watcher->future();
                // A cancelled task finishes without a result, so result() is asked for only once
                // one is known to exist.
                const bool written = !done.isCanceled() && done.resultCount() > 0 && done.result();
                watcher->deleteLater();
                --m_spillsPending;
                m_spilling.remove(key);
                // Forgotten, or taken again, meanwhile: the file written is no one's.
                if (m_shotTimes.value(key) != taken)
                {
                    // A newer shot of the same key uses the same path, so the file is removed only
                    // when the key is gone altogether.
                    if (written && !m_shotTimes.contains(key))
                        QFile::remove(path);
                    return;
                }
                if (!written)
                {
                    ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: cannot save image %1").arg(key), 0);
                    return;
                }
                // The entry is emptied, not removed: the null pixmap frees the pixels and marks
                // the shot as on disk. The size is kept for the check in viewshot.
                m_viewshots.insert(key, QPixmap());
                m_spilledSizes.insert(key, size);
            });
        // Set after the connection, so that a write which ends at once is still reported.
        watcher->setFuture(m_writer->run([path, pixels] { return writePicture(path, pixels); }));
        return true;
    }
    if (!writePicture(path, picture.toImage()))
    {
        // The picture is the only copy: it stays in memory rather than being lost.
        ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: cannot save image %1").arg(key), 0);
        return false;
    }
    m_viewshots.insert(key, QPixmap());
    m_spilledSizes.insert(key, picture.size());
    return true;
}

// One drawing in progress, shared by m_takes and the pending timer call. The image and scene are
// guarded pointers because either may be deleted between two slices.
struct ovCore_ViewshotManager::Take
{
    QPointer<ovImage> image;
    QPointer<ovSceneProcessingBase> scene;
    QString key;
    QImage picture;
    int nextRow = 0;
    QElapsedTimer clock;
};

void ovCore_ViewshotManager::slotGenerateViewshot(ovImage* image)
{
    if (!image)
        return;
    if (!ovSettings::instance()->value(QStringLiteral("OVSETTING_General_CaptureResultingImage"), true).toBool())
        return;
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    auto* scene = view ? qobject_cast<ovSceneProcessingBase*>(view->viewScene()) : nullptr;
    if (!scene || scene->image() != image || image->width() <= 0 || image->height() <= 0)
        return;
    auto take = std::make_shared<Take>();
    take->clock.start();
    take->image = image;
    take->scene = scene;
    take->key = image->id();
    take->picture = QImage(image->width(), image->height(), QImage::Format_RGB32);
    if (take->picture.isNull())
        return;
    // A picture being drawn for the same image gives way to this one.
    m_takes.insert(take->key, take);
    drawNextRows(take);
}

void ovCore_ViewshotManager::drawNextRows(const std::shared_ptr<Take>& take)
{
    // A timer call left over from a replaced or dropped drawing ends here. Past this check the
    // entry under the key is this take's own, so the removals below cannot hit a newer one.
    if (m_takes.value(take->key) != take)
        return;
    // The image forgotten, or no longer shown in that scene: the view as the operator saw it at
    // the inspection's end cannot be finished.
    if (!take->image || !take->scene || take->scene->image() != take->image)
    {
        m_takes.remove(take->key);
        return;
    }
    const int width = take->picture.width();
    // At least one row, so a very wide picture still advances. If a turn allowed 1,000,000 pixels,
    // a picture 4000 wide and 1100 high would take 250 rows a turn and be done after five.
    const int rows = std::max(1, kPixelsPerTurn / std::max(1, width));
    if (!take->scene->renderRows(take->picture, take->nextRow, rows))
    {
        m_takes.remove(take->key);
        return;
    }
    take->nextRow += rows;
    if (take->nextRow < take->picture.height())
    {
        // Returns to the event loop between slices so the window stays responsive; the image or
        // view may change meanwhile, hence the checks at the start of each turn.
        QTimer::singleShot(0, this, [this, take] { drawNextRows(take); });
        return;
    }
    m_takes.remove(take->key);
    keep(take->key, QPixmap::fromImage(std::move(take->picture)), take->clock.elapsed());
}

void ovCore_ViewshotManager::keep(const QString& key, const QPixmap& picture, qint64 tookMs)
{
    if (picture.isNull())
        return;
    m_viewshots.insert(key, picture);
    // A new time also disowns a write still running for the key's former picture.
    m_shotTimes.insert(key, QDateTime::currentDateTime());
    QDir().mkpath(cacheFolder());

    // At most one older picture goes per new shot; memory is measured again before each harsher
    // step.
    if (memoryMB() > spillOldestMB())
    {
        // Only pictures taken before this one qualify: the one just taken always stays, however
        // long the render took.
        QDateTime oldest = QDateTime::currentDateTime();
        QString oldestKey;
        for (auto it = m_shotTimes.constBegin(); it != m_shotTimes.constEnd(); ++it)
        {
            if (it.key() == key || m_viewshots.value(it.key()).isNull() || m_spilling.contains(it.key()))
                continue;
            if (it.value() < oldest)
            {
                oldest = it.value();
                oldestKey = it.key();
            }
        }
        if (oldestKey.isEmpty())
            ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: cannot find old images, break;"), 0);
        else if (spill(oldestKey))
            ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: save image %1").arg(oldestKey), 0);
    }
    // Here the picture just taken goes too. The keys are copied first because spill changes the
    // map.
    if (memoryMB() > spillAllMB())
    {
        const QList<QString> keys = m_viewshots.keys();
        for (const QString& k : keys)
            spill(k);
    }
    // Pictures that found no room on the disk stay in memory only while the program keeps below
    // its guard: past it they would crowd out the images themselves.
    if (memoryMB() > ovMemoryManager::guardKB() / 1024.0)
    {
        int dropped = 0;
        const QList<QString> keys = m_viewshots.keys();
        for (const QString& k : keys)
        {
            // Pictures on disk hold no memory here, and those being written will release theirs
            // when the write ends.
            if (m_viewshots.value(k).isNull() || m_spilling.contains(k))
                continue;
            m_viewshots.remove(k);
            m_shotTimes.remove(k);
            ++dropped;
        }
        if (dropped > 0)
            ovLog::log(tr("[Viewshot] %1 pictures of inspected views could not be written to the cache folder %2 and "
                          "ORVI is past its memory limit: they are not kept, and the reports show the images without "
                          "them.")
                           .arg(dropped)
                           .arg(cacheFolder()),
                       2);
    }
    ovLog::instance()->showLogInfo(tr("[Viewshot] take view short %1 ms").arg(tookMs), 1);
}

QPixmap ovCore_ViewshotManager::viewshot(const QString& key)
{
    // A picture read back is not returned to the map, so each call for a spilled key reads the
    // file again. An unknown key gives a null pixmap.
    if (isOnDisk(key))
    {
        ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: load image from disk [%1]").arg(key), 0);
        // The file lies in a folder anyone may write to: it is read as any other picture file,
        // and what comes back must be the picture that was written.
        const QString path = cacheFilePath(key);
        QString refusal;
        const cv::Mat pixels = ovImage::readPictureFile(path, ovMemoryManager::allowanceBytes(), &refusal);
        const QImage picture = Cvq::cvMatToQImage(pixels);
        if (!picture.isNull() && picture.size() == m_spilledSizes.value(key))
            return QPixmap::fromImage(picture);
        // The reader gave no reason of its own, so the pixels either failed to convert or have
        // another size than recorded at the spill.
        if (refusal.isEmpty())
            refusal = picture.isNull() ? ovImage::tr("its pixels cannot be read")
                                       : tr("it is not the picture that was written there");
        ovLog::log(tr("[Viewshot] The picture of the inspected view cannot be read back from %1: %2. The report "
                      "shows the image without it.")
                       .arg(path, refusal),
                   2);
        return QPixmap();
    }
    return m_viewshots.value(key);
}

void ovCore_ViewshotManager::slotRemoveVImage(ovImage* image)
{
    if (!image)
        return;
    const QString key = image->id();
    // Dropped before the time is looked at, since an image removed during its first drawing has no
    // shot yet.
    m_takes.remove(key);
    if (!m_shotTimes.value(key).isValid())
        return;
    // Must be asked before the maps are cleared, as it reads them. A file still being written is
    // removed by the write's own finish handler, which finds the key gone.
    if (isOnDisk(key))
    {
        ovLog::instance()->showLogInfo(QStringLiteral("Cache Viewshot: Remove cached file from disk [%1]").arg(key), 0);
        QFile::remove(cacheFilePath(key));
    }
    m_viewshots.remove(key);
    m_shotTimes.remove(key);
    m_spilledSizes.remove(key);
}

// Only logs the known shots with their times; it releases nothing.
void ovCore_ViewshotManager::slotCleanerThread()
{
    QString text = QStringLiteral("cleaner running: ");
    for (auto it = m_shotTimes.constBegin(); it != m_shotTimes.constEnd(); ++it)
        text += QStringLiteral(" [%1]: %2").arg(it.key(), it.value().toString());
    ovLog::instance()->showLogInfo(text, 0);
}
