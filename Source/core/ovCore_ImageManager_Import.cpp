// Importing images into the image manager: picture, raw and DICOM files from the file dialogs,
// the command line and the remote control, the image keys of loaded files and the recent
// file and folder lists.

#include "core/ovCore_ImageManager.h"

#include "core/ovCore_BoardJudging.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QThread>
#include <QUuid>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovDialog_LoadRawImage.h"
#include "image/ovDicomFile.h"
#include "image/ovImage.h"
#include "image/ovImageFileStamp.h"
#include "image/ovImageHeader.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovRawFile.h"
#include "platform/ovRegularFile.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
void prependBounded(ovSettings* settings, const QString& key, const QString& entry, int maxEntries)
{
    QStringList list = settings->value(key).toStringList();
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > maxEntries)
        list.removeLast();
    settings->setValue(key, list);
}

// Only files can be opened again: a new, clipboard or captured image is no recent file.
bool isRecentFile(const ovImage* image)
{
    const QFileInfo file(image->fullPath());
    return !image->fullPath().isEmpty() && file.isAbsolute() && file.isFile();
}

void addToRecent(ovSettings* settings, const ovImage* image)
{
    if (!isRecentFile(image))
        return;
    prependBounded(settings, QStringLiteral("RecentFileList"), image->fullPath(), 15);
    prependBounded(settings, QStringLiteral("RecentDirList"), image->folder(), 10);
}

// The recent lists before an import, and where the import's images begin in the image list.
struct RecentBefore
{
    QStringList files;
    QStringList dirs;
    int firstNew = 0;
};

RecentBefore recentBefore(ovSettings* settings, int imageCount)
{
    return {settings->value(QStringLiteral("RecentFileList")).toStringList(),
            settings->value(QStringLiteral("RecentDirList")).toStringList(), imageCount};
}

// After files of an import were refused: the lists as if only the images that stayed had been
// added, so a refused file neither appears nor pushes an older entry out.
void rebuildRecent(ovSettings* settings, const RecentBefore& before, const QList<ovImage*>& images)
{
    settings->setValue(QStringLiteral("RecentFileList"), before.files);
    settings->setValue(QStringLiteral("RecentDirList"), before.dirs);
    for (int i = before.firstNew; i < images.size(); ++i)
        addToRecent(settings, images.at(i));
}

bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Why the file of a listed picture may not stay listed: its data are damaged. Empty for a sound
// file, and for one that only memory keeps from being read now: that one stays listed, unread,
// and is weighed again when it is shown.
QString damageOf(const QString& path, qint64 allowance)
{
    // Read through the one reader, and let go at once: only the image shown keeps pixels. When
    // memory is short the picture is not decoded, but its data are still looked through, so a
    // damaged file is refused whatever the memory.
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = allowance;
    request.lookThroughWhenTooLarge = true;
    const ovPictureReader::Result read = ovPictureReader::read(request);
    if (read.damaged || (read.pixels.empty() && !read.tooLarge))
        return read.refusal.isEmpty() ? ovImage::emptyOrUnreadable(path) : read.refusal;
    return QString();
}

// Loads each file with `load` and announces what loaded, as every file-dialog import does.
template <typename Loader>
QList<ovImage*> loadAndAnnounce(ovCore_ImageManager* manager, const QStringList& files, Loader load)
{
    QList<ovImage*> loaded;
    if (files.isEmpty())
    {
        ovLog::log(QStringLiteral("Image loading canceled."), 1);
        return loaded;
    }
    ovSettings::instance()->setLastDir(ovSettings::LastDirImage, folderOf(files.first()));
    QStringList paths;
    for (const QString& file : files)
    {
        if (ovImage* image = load(file))
        {
            loaded.append(image);
            paths.append(image->fullPath());
            ovLog::log(QStringLiteral("Image loaded [%1]").arg(file), 1);
        }
    }
    if (!loaded.isEmpty())
    {
        emit manager->sigAddVImages(loaded);
        emit manager->sigLastImportImages(paths);
        manager->setProcessingImage(loaded.last(), true);
    }
    return loaded;
}
} // namespace

// --- import

QStringList ovCore_ImageManager::supportedImageFilters()
{
    return {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.tif"), QStringLiteral("*.tiff"),
            QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.xpm"), QStringLiteral("*.dcm"),
            QStringLiteral("*.raw"), QStringLiteral("*.*")};
}

QString ovCore_ImageManager::uuidForPath(const QString& path) const
{
    if (!path.isEmpty())
    {
        const QString known = m_peers->libraryValue(path, QStringLiteral("uuid")).toString();
        if (!known.isEmpty())
            return known;
    }
    return QUuid::createUuid().toString();
}

void ovCore_ImageManager::reportRefusedImage(const QString& path, const QString& cause)
{
    ovLog::log(tr("Image not loaded [%1]: %2").arg(path, cause), 2);
    noteRefusedImage(path, cause);
}

void ovCore_ImageManager::noteRefusedImage(const QString& path, const QString& cause)
{
    for (RefusalWatch* watch : qAsConst(m_refusalWatches))
        watch->note(path, cause);
}

QString ovCore_ImageManager::fileKindCause(const QString& path)
{
    switch (ovRegularFile::check(path))
    {
    case ovRegularFile::Error::None:
        return QString();
    case ovRegularFile::Error::Missing:
        return tr("the file does not exist");
    case ovRegularFile::Error::NotRegular:
        return tr("it is not a regular file (a pipe, a device or a folder)");
    case ovRegularFile::Error::LinkLoop:
        return tr("it is a link that leads back to itself");
    default:
        return tr("the file cannot be opened for reading");
    }
}

ovCore_ImageManager::RefusalWatch::RefusalWatch(ovCore_ImageManager* manager, const QStringList& files)
    : m_manager(manager)
{
    for (const QString& file : files)
        m_files.insert(file);
    if (m_manager)
        m_manager->m_refusalWatches.append(this);
}

ovCore_ImageManager::RefusalWatch::~RefusalWatch()
{
    if (m_manager)
        m_manager->m_refusalWatches.removeAll(this);
}

void ovCore_ImageManager::RefusalWatch::note(const QString& path, const QString& cause)
{
    // A file refused twice on its way (its header, then its data) is told once, with the first cause.
    if ((!m_files.isEmpty() && !m_files.contains(path)) || m_paths.contains(path))
        return;
    m_paths.append(path);
    m_causes.append(cause);
}

QString ovCore_ImageManager::RefusalWatch::causeOf(const QString& path) const
{
    const int at = m_paths.indexOf(path);
    return at < 0 ? QString() : m_causes.at(at);
}

void ovCore_ImageManager::registerImage(ovImage* image)
{
    if (!image)
        return;
    connect(image, &ovImage::sigUpdateCalibrationInfo, this, &ovCore_ImageManager::slotUpdateCalibrationInfo);
    m_images.append(image);
    addToRecent(m_settings, image);
}

ovImage* ovCore_ImageManager::loadVImage(const QString& path, bool loadAsNew)
{
    if (refusedAsNoFile(path))
        return nullptr;
    const double m = logMemoryUsage(QString(), -1);
    ovImage* image = new ovImage(path);
    logMemoryUsage(QStringLiteral("IM:loadVImage"), static_cast<int>(m));
    return listFromHeader(image, loadAsNew);
}

ovImage* ovCore_ImageManager::listReadImage(const QString& path, const ovImageHeader& header, const QVariantList& stamp)
{
    if (refusedAsNoFile(path))
        return nullptr;
    return listFromHeader(new ovImage(path, header, stamp), false);
}

bool ovCore_ImageManager::refusedAsNoFile(const QString& path)
{
    const ovRegularFile::Error kind = ovRegularFile::check(path);
    if (kind == ovRegularFile::Error::Missing)
    {
        ovLog::log(tr("File [%1] is not exist").arg(path), 2);
        noteRefusedImage(path, fileKindCause(path));
        return true;
    }
    if (ovRegularFile::holdsNoFile(kind))
    {
        ovLog::log(ovRegularFile::message(path, kind), 2);
        noteRefusedImage(path, fileKindCause(path));
        return true;
    }
    return false;
}

ovImage* ovCore_ImageManager::listFromHeader(ovImage* image, bool loadAsNew)
{
    const QString path = image->fullPath();
    // Only the header is read. A picture that, shown, would need more than the whole memory
    // guard can never be shown: it is refused now rather than listed (one that only needs more
    // than is left at the moment stays listed and is weighed again when it is shown).
    const ovImageHeader& header = image->fileHeader();
    // Nor is a damaged file listed: no decoder is given it, so it could never be shown either.
    if (header.isDamaged())
    {
        reportRefusedImage(path, header.damage);
        delete image;
        return nullptr;
    }
    if (header.displayBytes() > qint64(memoryGuardKB()) * 1024)
    {
        const QString refusal =
            tr("Image not loaded [%1]: %2")
                .arg(path,
                     ovMemoryManager::pictureRefusal(header.width, header.height, header.displayBytes(),
                                                     ovMemoryManager::allowanceBytes(m_peers->processMemoryKB())));
        ovMemoryManager::noteRefusal(refusal);
        ovLog::log(refusal, 2);
        delete image;
        return nullptr;
    }
    image->setId(uuidForPath(loadAsNew ? QString() : path));
    const QString displayName = m_peers->libraryValue(path, QStringLiteral("displayname")).toString();
    if (!displayName.isEmpty())
        image->setName(displayName);
    registerImage(image);
    return image;
}

ovImage* ovCore_ImageManager::newImageFromMat(const cv::Mat& mat, const QString& name, const QString& path)
{
    ovImage* image = new ovImage(mat, name);
    // A decoded RAW or DICOM file keeps where it came from, so its recent-file entry opens it
    // again; images made in the program have no file.
    if (!path.isEmpty())
        image->setSourceFile(path);
    image->setId(uuidForPath(QString()));
    if (!image->existingPixmapItem())
    {
        // Nothing to show: the caller gets the image unregistered and owns it.
        return image;
    }
    registerImage(image);
    return image;
}

ovImage* ovCore_ImageManager::newImageFromQImage(const QImage& qimage, const QString& name)
{
    ovImage* image = new ovImage(qimage);
    if (image->originalMat().empty())
    {
        delete image;
        return nullptr;
    }
    image->setName(name);
    image->setId(uuidForPath(QString()));
    registerImage(image);
    return image;
}

cv::Mat ovCore_ImageManager::readPictureToShow(const QString& path, QString* refusal) const
{
    // Weighed as it would be shown: the pixels and what showing them takes beside.
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = ovMemoryManager::allowanceBytes(m_peers->processMemoryKB());
    request.weigh = ovPictureReader::Weigh::Shown;
    ovPictureReader::Result read = ovPictureReader::read(request);
    if (refusal)
        *refusal =
            read.pixels.empty() && read.refusal.isEmpty() ? ovImage::tr("its pixels cannot be read") : read.refusal;
    return read.pixels;
}

QList<ovImage*> ovCore_ImageManager::collectImports(const QStringList& files, bool loadAsNew, ovImage** alreadyLoaded)
{
    m_raw.applyToNext = false;
    QList<ovImage*> loaded;
    for (const QString& path : files)
    {
        bool changedOnDisk = false;
        if (!loadAsNew)
        {
            // The newest image of the path: an older one may hold an earlier picture of the file.
            ovImage* existing = nullptr;
            for (int i = m_images.size() - 1; i >= 0 && !existing; --i)
                if (m_images.at(i)->fullPath() == path)
                    existing = m_images.at(i);
            if (existing && !ovImageFileStamp::changedSinceRead(existing))
            {
                // Shown rather than loaded twice; the rest of the list is still imported.
                *alreadyLoaded = existing;
                continue;
            }
            // A line writes each new board over the same file: what is there now is another
            // picture, read as a new image with a key of its own. The loaded one keeps the
            // pixels and verdict it had.
            changedOnDisk = existing != nullptr;
            if (changedOnDisk)
                ovLog::log(tr("Image file [%1] changed since it was read: it is loaded again as a new image").arg(path),
                           1);
        }
        // Only regular files are read: a pipe named here (by a remote request, a list of files)
        // would block the reader, and with it the whole program, until someone writes to it.
        const ovRegularFile::Error kind = ovRegularFile::check(path);
        if (ovRegularFile::holdsNoFile(kind))
        {
            ovLog::log(ovRegularFile::message(path, kind), 2);
            noteRefusedImage(path, fileKindCause(path));
            continue;
        }
        // A scene (an image with its tools) named on the command line or in a list of files is
        // read by the scene loader, which shows it itself; it is no picture.
        if (path.endsWith(QLatin1String("_Scene.xml"), Qt::CaseInsensitive))
        {
            if (!loadSceneFile(path))
                ovLog::instance()->showLogInfo(tr("Scene file not loaded [%1]").arg(path), 2);
            continue;
        }
        ovImage* image = nullptr;
        if (hasSuffix(path, "raw"))
            image = loadRawImage(path);
        else if (hasSuffix(path, "dcm"))
            image = loadDicomImage(path);
        else
            image = loadVImage(path, loadAsNew || changedOnDisk);
        if (image)
            loaded.append(image);
    }
    return loaded;
}

struct ovCore_ImageManager::ImportTurn
{
    QStringList files;
    RecentBefore recent;
    bool announceOnly = false;
    // File > Load Images: each image logged as loaded, the import announced to the library and
    // the loading assistant offered for the folder.
    bool byDialog = false;
    // Carried out for a remote request: every step of it is, however late it comes.
    bool remote = false;
    QPointer<ovImage> alreadyLoaded;
    // The import's pictures in order, the next one to read, and those read and listed so far.
    QList<QPointer<ovImage>> images;
    int next = 0;
    QList<QPointer<ovImage>> listed;
    // Below the memory guard the last picture is read to be shown, which checks it; above it
    // every picture is only looked through.
    bool showsLast = true;
    ImportDone done;
    // The files of the import refused as unreadable, told to the window when it ends.
    std::shared_ptr<RefusalWatch> refusals;
};

QList<ovImage*> ovCore_ImageManager::importCollected(const ImportTurn& turn, QList<ovImage*> loaded)
{
    // Above the memory guard nothing is shown (the guard below says so): every file is only
    // looked through. Below it the last one is read to be shown, which checks it too.
    const int candidates = loaded.size();
    const bool belowGuard = m_peers->processMemoryKB() <= memoryGuardKB();
    dropDamagedFiles(loaded, belowGuard);
    if (belowGuard)
        dropUnshowableTail(loaded);
    if (loaded.size() != candidates)
        rebuildRecent(m_settings, turn.recent, m_images);
    if (loaded.isEmpty())
    {
        if (turn.alreadyLoaded)
            setProcessingImage(turn.alreadyLoaded, true);
        return loaded;
    }
    if (!turn.files.isEmpty())
        m_settings->setLastDir(ovSettings::LastDirImage, folderOf(turn.files.first()));
    emit sigAddVImages(loaded);
    if (turn.announceOnly)
    {
        // The files that became images: a refused one is no part of the import the library keeps.
        QStringList paths;
        for (const ovImage* image : qAsConst(loaded))
            paths.append(image->fullPath());
        emit sigLastImportImages(paths);
        return loaded;
    }
    if (!isDisplayHidden())
    {
        // The images are added whatever the memory: only showing them waits.
        if (!checkMemoryForLoading(false))
        {
            emit sigImageNotShown(loaded.last());
            return loaded;
        }
        ovImage* last = loaded.last();
        last->setProperty("ImageRescaled", false);
        setProcessingImage(last, true);
    }
    return loaded;
}

QList<ovImage*> ovCore_ImageManager::importImageFiles(const QStringList& files, bool announceOnly, bool loadAsNew,
                                                      Reading reading, ImportDone done)
{
    const MemoryRefusalBox refusals(this);
    auto turn = std::make_shared<ImportTurn>();
    turn->files = files;
    turn->recent = recentBefore(m_settings, m_images.size());
    turn->announceOnly = announceOnly;
    turn->remote = m_remoteTaskRunning;
    turn->done = std::move(done);
    ovImage* alreadyLoaded = nullptr;
    const QList<ovImage*> loaded = collectImports(files, loadAsNew, &alreadyLoaded);
    turn->alreadyLoaded = alreadyLoaded;
    // Read to the end before the call returns when the caller needs the images at once;
    // otherwise every picture, whatever its size, is read beside the window, which answers
    // meanwhile, and the images are listed as they are found sound.
    // The window's own import of small pictures is done before the call returns, as its callers
    // expect; a line's is always read beside the window.
    bool aside = reading == Reading::BesideWindow && turn->remote;
    if (reading == Reading::BesideWindow)
        for (ovImage* image : loaded)
            aside = aside || ovCore_PictureShowing::isReadAside(image);
    if (!aside)
    {
        const QList<ovImage*> imported = importCollected(*turn, loaded);
        if (turn->done)
            turn->done(imported, true);
        return imported;
    }
    turn->showsLast = m_peers->processMemoryKB() <= memoryGuardKB();
    for (ovImage* image : loaded)
        turn->images.append(image);
    readInTurn(turn);
    return {};
}

void ovCore_ImageManager::openImageFileAside(const QString& path)
{
    // The newest image of the file, as an import finds it: one whose file changed since is read
    // again as a new image.
    for (int i = m_images.size() - 1; i >= 0; --i)
    {
        ovImage* image = m_images.at(i);
        if (image->fullPath() != path)
            continue;
        if (ovImageFileStamp::changedSinceRead(image))
            break;
        ovCore_PictureShowing::instance()->show(image);
        return;
    }
    importImageFiles({path}, false, false, Reading::BesideWindow);
}

void ovCore_ImageManager::readInTurn(const std::shared_ptr<ImportTurn>& turn)
{
    const QScopedValueRollback<bool> remote(m_remoteTaskRunning, m_remoteTaskRunning || turn->remote);
    const MemoryRefusalBox refusals(this);
    const qint64 allowance = ovMemoryManager::allowanceBytes(m_peers->processMemoryKB());
    // What a look through found of the next files, in order: the damaged ones refused, the
    // others listed together. Only the image shown keeps its pixels.
    const auto take = [this, turn](const QStringList& damages) {
        QList<ovImage*> sound;
        for (const QString& damage : damages)
        {
            ovImage* image = turn->images.at(turn->next++);
            if (!image || !m_images.contains(image))
                continue;
            if (!damage.isEmpty())
            {
                reportRefusedImage(image->fullPath(), damage);
                discardImage(image);
                continue;
            }
            turn->listed.append(image);
            if (turn->byDialog)
                ovLog::log(QStringLiteral("Image loaded [%1]").arg(image->fullPath()), 1);
            sound.append(image);
        }
        if (!sound.isEmpty())
            emit sigAddVImages(sound);
    };
    // RAW and DICOM files were decoded, and so checked, when they were loaded.
    const auto pathToLook = [this](ovImage* image) {
        return image && m_images.contains(image) && image->originalMat().empty() ? image->fullPath() : QString();
    };
    const int looked = turn->showsLast ? turn->images.size() - 1 : turn->images.size();
    while (turn->next < looked)
    {
        // A large picture of the window's own import is looked through by the showing's thread,
        // so a user who moves on gives it up; a line's files are never given up for the window.
        ovImage* first = turn->images.at(turn->next);
        const QString firstPath = pathToLook(first);
        if (!turn->remote && !firstPath.isEmpty() && ovCore_PictureShowing::isReadAside(first))
        {
            auto damage = std::make_shared<QString>();
            const auto look = [damage, firstPath, allowance] { *damage = damageOf(firstPath, allowance); };
            const auto afterLook = [this, turn, take, damage](bool done) {
                if (!done)
                    return finishTurn(turn, false);
                const QScopedValueRollback<bool> remote(m_remoteTaskRunning, m_remoteTaskRunning || turn->remote);
                const MemoryRefusalBox refusals(this);
                take({*damage});
                readInTurn(turn);
            };
            if (ovCore_PictureShowing::instance()->lookAside(first, look, afterLook))
                return;
        }
        // The window's own imports look their small files through at once, as their callers
        // expect the images listed when the call returns.
        if (!turn->remote)
        {
            take({firstPath.isEmpty() ? QString() : damageOf(firstPath, allowance)});
            continue;
        }
        // A line's a batch at a time on the line's read thread: a few thousand files keep the
        // window answering, and each batch is listed as it is found sound.
        constexpr int kBatch = 64;
        QStringList paths{firstPath};
        for (int i = turn->next + 1; i < looked && paths.size() < kBatch; ++i)
        {
            ovImage* image = turn->images.at(i);
            const QString path = pathToLook(image);
            if (!turn->remote && !path.isEmpty() && ovCore_PictureShowing::isReadAside(image))
                break;
            paths.append(path);
        }
        auto damages = std::make_shared<QStringList>();
        readBesideWindow(
            [paths, damages, allowance] {
                for (const QString& path : paths)
                    damages->append(path.isEmpty() ? QString() : damageOf(path, allowance));
            },
            [this, turn, take, damages] {
                const QScopedValueRollback<bool> remote(m_remoteTaskRunning, m_remoteTaskRunning || turn->remote);
                const MemoryRefusalBox refusals(this);
                take(*damages);
                readInTurn(turn);
            });
        return;
    }
    ovImage* last = turn->showsLast && turn->next < turn->images.size() ? turn->images.at(turn->next).data() : nullptr;
    if (last && m_images.contains(last) &&
        ovCore_PictureShowing::instance()->readAside(last, ovMemoryManager::allowanceBytes(),
                                                     [this, turn](bool read) { finishTurn(turn, read); }))
        return;
    finishTurn(turn, true);
}

void ovCore_ImageManager::finishTurn(const std::shared_ptr<ImportTurn>& turn, bool lastRead)
{
    const QScopedValueRollback<bool> remote(m_remoteTaskRunning, m_remoteTaskRunning || turn->remote);
    const MemoryRefusalBox refusals(this);
    // Read to the end, the last picture is checked as it is shown; given up, what is left is
    // listed unread and read when it is shown.
    QList<ovImage*> rest;
    for (; turn->next < turn->images.size(); ++turn->next)
        if (ovImage* image = turn->images.at(turn->next); image && m_images.contains(image))
            rest.append(image);
    if (lastRead)
        dropUnshowableTail(rest);
    for (ovImage* image : qAsConst(rest))
    {
        turn->listed.append(image);
        if (turn->byDialog)
            ovLog::log(QStringLiteral("Image loaded [%1]").arg(image->fullPath()), 1);
    }
    if (!rest.isEmpty())
        emit sigAddVImages(rest);
    QList<ovImage*> loaded;
    for (const QPointer<ovImage>& image : qAsConst(turn->listed))
        if (image && m_images.contains(image))
            loaded.append(image);
    if (loaded.size() != turn->images.size())
        rebuildRecent(m_settings, turn->recent, m_images);
    const QString folder = turn->files.isEmpty() ? QString() : folderOf(turn->files.first());
    if (!loaded.isEmpty())
    {
        m_settings->setLastDir(ovSettings::LastDirImage, folder);
        if (turn->announceOnly || turn->byDialog)
        {
            QStringList paths;
            for (const ovImage* image : qAsConst(loaded))
                paths.append(image->fullPath());
            emit sigLastImportImages(paths);
        }
        ovImage* shown = loaded.last();
        if (lastRead && !turn->announceOnly && !isDisplayHidden())
        {
            // The images are added whatever the memory: only showing them waits.
            if (turn->byDialog)
                setProcessingImage(shown, true);
            else if (!checkMemoryForLoading(false))
                emit sigImageNotShown(shown);
            else
            {
                shown->setProperty("ImageRescaled", false);
                setProcessingImage(shown, true);
            }
        }
    }
    else if (lastRead && turn->alreadyLoaded)
        setProcessingImage(turn->alreadyLoaded, true);
    if (turn->byDialog)
    {
        m_peers->showImageLoadingAssistant(folder);
        if (turn->refusals)
            emit sigImportEnded(turn->files.size(), turn->refusals->paths(), turn->refusals->causes());
    }
    const auto done = std::move(turn->done);
    turn->done = nullptr;
    if (done)
        done(loaded, lastRead);
}

void ovCore_ImageManager::readBesideWindow(std::function<void()> work, std::function<void()> then)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const quint64 ticket = ++m_nextReadBeside;
    m_readsBeside.insert(ticket, std::move(then));
    QPointer<ovCore_ImageManager> self(this);
    ovCore_BoardJudging::readPool()->start([self, ticket, work = std::move(work)] {
        work();
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self, ticket] {
                    if (const std::function<void()> then = self ? self->m_readsBeside.take(ticket) : nullptr)
                        then();
                },
                Qt::QueuedConnection);
    });
}

void ovCore_ImageManager::importWithTemplate(const QString& imagePath, const QString& templateName,
                                             std::function<void(ovImage*)> done)
{
    if (!m_boardInspector)
    {
        selectTemplate(templateName);
        ovLog::instance()->showLogInfo(tr("No inspection is available to load image %1").arg(imagePath), 2);
        return done(nullptr);
    }
    // Beside the window: `templateReadable` false when the template's file could not be read
    // just now, which is not read again on the window's thread.
    const auto readAndJudge = [this, imagePath, templateName, done](bool templateReadable) {
        const bool found = templateReadable && usableTemplate(templateName) != nullptr;
        selectTemplate(templateName);
        // The header alone tells whether the picture is one to read; one the memory left refuses,
        // or that cannot be read, is left to the tab, which says why.
        const qint64 allowance = ovMemoryManager::allowanceBytes();
        const ovImageHeader header = ovPictureReader::readHeader(imagePath);
        const bool readable =
            ovRegularFile::check(imagePath) == ovRegularFile::Error::None && header.isValid() && !header.isDamaged() &&
            ovMemoryManager::pictureRefusal(header.width, header.height, header.displayBytes(), allowance).isEmpty();
        const bool remote = m_remoteTaskRunning;
        // Listed and judged by the board inspection's road on workers, the window free
        // meanwhile; `done` once judged.
        const auto judge = [this, remote, done](const QString& path, const cv::Mat& pixels,
                                                const ovImage::ShownPicture* shown, bool templateFound) {
            // The tab, and its board inspection with it, may have gone while the file was read.
            if (!m_boardInspector)
            {
                ovLog::instance()->showLogInfo(tr("No inspection is available to load image %1").arg(path), 2);
                return done(nullptr);
            }
            m_boardInspector->judgeBoardFile(path, pixels, shown, templateFound, [this, remote, done](ovImage* image) {
                const QScopedValueRollback<bool> asRemote(m_remoteTaskRunning, m_remoteTaskRunning || remote);
                done(image);
            });
        };
        if (!readable)
            return judge(imagePath, cv::Mat(), nullptr, found);
        // A line's board is read on the line's own thread whatever its size, in the order the
        // requests came, and nothing the window shows meanwhile gives it up. The read holds plain
        // data only; the picture is drawn there too, with the adjustments a new image has.
        struct Read
        {
            ovImage::FileRead file;
            ovImage::ShownPicture drawn;
        };
        auto read = std::make_shared<Read>();
        readBesideWindow(
            [read, imagePath, allowance] {
                read->file = ovImage::readFileForImage({imagePath, allowance});
                ovCore_BoardJudging::drawNewPicture(read->file.pixels, ovImageRender::Adjustment(), read->drawn);
            },
            [this, read, imagePath, templateName, templateReadable, remote, judge] {
                const QScopedValueRollback<bool> asRemote(m_remoteTaskRunning, m_remoteTaskRunning || remote);
                // The world as it is after the read: the template may have been removed, or the
                // folder switched, while the file was read. Asked again, and picked up again with
                // the template asked for (another may have been chosen meanwhile).
                const bool stillFound = templateReadable && usableTemplate(templateName) != nullptr;
                selectTemplate(templateName);
                judge(imagePath, read->file.pixels, read->drawn.bgra.empty() ? nullptr : &read->drawn, stillFound);
            });
    };
    // A template the library only listed has its picture read beside the window first, the
    // board's read after it on the same thread; the window decodes neither.
    ovImage* listed = nullptr;
    for (ovImage* templ : qAsConst(m_templates))
    {
        if (templ->name() == templateName)
        {
            listed = templ;
            break;
        }
    }
    if (!listed || !isTemplateUnread(listed))
        return readAndJudge(true);
    const bool remote = m_remoteTaskRunning;
    ovCore_BoardJudging::readTemplatePicture(listed, [this, remote, readAndJudge](bool ready) {
        const QScopedValueRollback<bool> asRemote(m_remoteTaskRunning, m_remoteTaskRunning || remote);
        readAndJudge(ready);
    });
}

void ovCore_ImageManager::slotImportImages()
{
    slotImportImages(m_settings->lastDir(ovSettings::LastDirImage));
}

void ovCore_ImageManager::slotImportImages(QString defaultPath)
{
    const MemoryRefusalBox refusals(this);
    if (!checkMemoryForLoading())
        return;
    const QStringList files =
        m_peers->openFileNames(tr("Select one or more files to open"), defaultPath,
                               QStringLiteral("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    if (files.isEmpty())
    {
        ovLog::log(QStringLiteral("Image loading canceled."), 1);
        return;
    }
    m_settings->setLastDir(ovSettings::LastDirImage, folderOf(files.first()));
    auto turn = std::make_shared<ImportTurn>();
    turn->files = files;
    turn->recent = recentBefore(m_settings, m_images.size());
    turn->byDialog = true;
    turn->refusals = std::make_shared<RefusalWatch>(this, files);
    for (const QString& file : files)
    {
        if (ovImage* image = loadVImage(file, false))
            turn->images.append(image);
    }
    // Large pictures are decoded and drawn beside the window, which keeps answering meanwhile.
    readInTurn(turn);
}

void ovCore_ImageManager::discardImage(ovImage* image)
{
    m_images.removeAll(image);
    disconnect(image, nullptr, this, nullptr);
    delete image;
}

void ovCore_ImageManager::dropDamagedFiles(QList<ovImage*>& loaded, bool lastIsShown)
{
    const qint64 allowance = ovMemoryManager::allowanceBytes(m_peers->processMemoryKB());
    const int looked = lastIsShown ? loaded.size() - 1 : loaded.size();
    QList<ovImage*> kept;
    for (int i = 0; i < loaded.size(); ++i)
    {
        ovImage* image = loaded.at(i);
        // RAW and DICOM files were decoded, and so checked, when they were loaded.
        if (i >= looked || !image->originalMat().empty() || image->fullPath().isEmpty())
        {
            kept.append(image);
            continue;
        }
        const QString damage = damageOf(image->fullPath(), allowance);
        if (damage.isEmpty())
        {
            kept.append(image);
            continue;
        }
        reportRefusedImage(image->fullPath(), damage);
        discardImage(image);
    }
    loaded = kept;
}

void ovCore_ImageManager::dropUnshowableTail(QList<ovImage*>& loaded)
{
    while (!loaded.isEmpty())
    {
        ovImage* image = loaded.last();
        image->refreshDisplay();
        QString problem = image->displayProblem();
        if (problem.isEmpty())
            return;
        // A picture refused only because memory is short now stays listed, unread, and the
        // attempt to show it says why it is not shown; but only a sound one.
        if (image->isRefusedForMemory())
        {
            problem = damageOf(image->fullPath(), ovMemoryManager::allowanceBytes(m_peers->processMemoryKB()));
            if (problem.isEmpty())
                return;
        }
        reportRefusedImage(image->fullPath(), problem);
        loaded.removeLast();
        discardImage(image);
    }
}

ovImage* ovCore_ImageManager::loadRawImage(const QString& path)
{
    // The dialog's answer becomes the next default only once a file was read with it.
    std::unique_ptr<ovDialog_LoadRawImage> dialog;
    if (!m_raw.applyToNext)
    {
        dialog = std::make_unique<ovDialog_LoadRawImage>();
        // A name that carries its size ("..._WxH.raw") answers the dialog's size for the user.
        int nameWidth = 0, nameHeight = 0;
        if (ovRawFile::sizeFromName(path, nameWidth, nameHeight) && nameWidth > 0 && nameHeight > 0 &&
            nameWidth <= 9999 && nameHeight <= 9999)
        {
            dialog->spin_width->setValue(nameWidth);
            dialog->spin_height->setValue(nameHeight);
        }
        if (m_peers->execDialog(dialog.get()) != QDialog::Accepted)
            return nullptr;
        m_raw.width = dialog->rawWidth();
        m_raw.height = dialog->rawHeight();
        m_raw.typeIndex = dialog->rawTypeIndex();
        m_raw.applyToNext = dialog->applyToNextImages();
    }
    if (m_raw.typeIndex != 0 && m_raw.typeIndex != 1)
        return nullptr;
    // Weighed at what showing it takes, not at its pixels alone: it is shown at once.
    const qint64 bytesPerSample = m_raw.typeIndex == 1 ? 2 : 1;
    const qint64 shownBytes = qint64(std::max(m_raw.width, 0)) * std::max(m_raw.height, 0) *
                              ovImageHeader::shownBytesPerPixel(1, int(bytesPerSample));
    if (std::max(ovRawFile::expectedBytes(m_raw.width, m_raw.height, m_raw.typeIndex), shownBytes) >
        ovMemoryManager::allowanceBytes(m_peers->processMemoryKB()))
    {
        const QString refusal = tr("Cannot load image [%1]: not enough memory").arg(path);
        ovMemoryManager::noteRefusal(refusal);
        ovLog::log(refusal, 2);
        return nullptr;
    }
    cv::Mat pixels;
    ovRawFile::Status status = ovRawFile::ReadError;
    try
    {
        status = ovRawFile::readSized(path, m_raw.width, m_raw.height, m_raw.typeIndex, pixels);
    }
    catch (const std::exception& e)
    {
        reportFailedImport(path, e);
        return nullptr;
    }
    switch (status)
    {
    case ovRawFile::Ok:
        break;
    case ovRawFile::CannotOpen:
    case ovRawFile::ReadError: {
        ovLog::log(QStringLiteral("File Open Error"), 0);
        const QString cause = fileKindCause(path);
        noteRefusedImage(path, cause.isEmpty() ? tr("the file cannot be opened for reading") : cause);
        return nullptr;
    }
    case ovRawFile::SizeMismatch:
    case ovRawFile::BadDimensions:
    default:
        m_peers->warningBox(tr("Image Loading Error"), tr("Image resolution and File size doesn't Match"));
        noteRefusedImage(path, tr("Image resolution and File size doesn't Match"));
        return nullptr;
    }
    if (dialog)
        dialog->storeAsDefaults();
    const QFileInfo info(path);
    try
    {
        return newImageFromMat(pixels, info.fileName(), info.absoluteFilePath());
    }
    catch (const std::exception& e)
    {
        reportFailedImport(path, e);
        return nullptr;
    }
}

QList<ovImage*> ovCore_ImageManager::loadRawImages(const QStringList& files)
{
    m_raw.applyToNext = false;
    return loadAndAnnounce(this, files, [this](const QString& file) { return loadRawImage(file); });
}

ovImage* ovCore_ImageManager::loadDicomImage(const QString& path)
{
    // Through the one reader, as every other picture: the same bounds, the same share of the
    // process's memory, and a refusal in the same words, with the figures when memory is short.
    // It is shown at once, so it is weighed as shown.
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = ovMemoryManager::allowanceBytes(m_peers->processMemoryKB());
    request.weigh = ovPictureReader::Weigh::Shown;
    request.dicomByName = true;
    const ovPictureReader::Result read = ovPictureReader::read(request);
    if (read.pixels.empty())
    {
        if (read.tooLarge && !read.damaged)
        {
            const QString refusal = tr("Image not loaded [%1]: %2").arg(path, read.refusal);
            ovMemoryManager::noteRefusal(refusal);
            ovLog::log(refusal, 2);
            return nullptr;
        }
        // In the words every other picture is refused with; an empty file is one, not damaged.
        const QString kind = fileKindCause(path);
        reportRefusedImage(path, !kind.isEmpty()               ? kind
                                 : QFileInfo(path).size() == 0 ? ovImage::emptyOrUnreadable(path)
                                 : read.refusal.isEmpty()      ? ovDicomFile::refusal(ovDicomFile::CannotRead)
                                                               : read.refusal);
        return nullptr;
    }
    // The import boundary: whatever showing the picture makes OpenCV or the allocator throw ends
    // here as a failed import, never as an abort that loses the session's work.
    try
    {
        const QFileInfo info(path);
        return newImageFromMat(read.pixels, info.fileName(), info.absoluteFilePath());
    }
    catch (const std::exception& e)
    {
        reportFailedImport(path, e);
        return nullptr;
    }
}

void ovCore_ImageManager::reportFailedImport(const QString& path, const std::exception& e)
{
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    ovLog::log(tr("Cannot load image [%1]: %2")
                   .arg(path, memory ? tr("not enough memory") : QString::fromLocal8Bit(e.what()).trimmed()),
               2);
}

QList<ovImage*> ovCore_ImageManager::loadDicomImages(const QStringList& files)
{
    return loadAndAnnounce(this, files, [this](const QString& file) { return loadDicomImage(file); });
}

void ovCore_ImageManager::slotImportRawImages()
{
    const MemoryRefusalBox refusals(this);
    if (!checkMemoryForLoading())
        return;
    loadRawImages(m_peers->openFileNames(QStringLiteral("Select one or more files to open"),
                                         m_settings->lastDir(ovSettings::LastDirImage),
                                         QStringLiteral("Images (*.*)")));
}

void ovCore_ImageManager::slotImportDicomImages()
{
    const MemoryRefusalBox refusals(this);
    if (!checkMemoryForLoading())
        return;
    loadDicomImages(m_peers->openFileNames(QStringLiteral("Select one or more files to open"),
                                           m_settings->lastDir(ovSettings::LastDirImage),
                                           QStringLiteral("Images (*.dcm)")));
}
