#include "core/ovCore_ImageManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QUuid>

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTManager.h"
#include "image/ovDialog_LoadRawImage.h"
#include "image/ovDialog_NewImage.h"
#include "image/ovDicomFile.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovRawFile.h"
#include "platform/ovTrace.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "views/ovViewsHooks.h"

namespace {
// After a view change: the view that showed the previous processing image may have taken the
// new one in its place, and then nothing shows the previous one any more.
void releaseIfUnshown(ovImage* previous, const ovImage* current, const ovCore_ImageManagerPeers& peers)
{
    if (previous && previous != current && !peers.isShownInAnyView(previous))
        previous->releaseDisplayMemory();
}

// The memory measure (MB) above which a new processing image is not rendered.
constexpr double kRenderLimitMB = 1300.0;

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

ovCore_ImageManager* ovCore_ImageManager::instance()
{
    static ovCore_ImageManager* manager = new ovCore_ImageManager;
    return manager;
}

ovCore_ImageManager::ovCore_ImageManager() : QObject(nullptr), m_peers(new ovCore_ImageManagerPeers)
{
    m_settings = ovSettings::instance();
    m_slideShowTimer = new QTimer(this);
    connect(m_slideShowTimer, &QTimer::timeout, this, &ovCore_ImageManager::slotNextVImage);
    m_slideShowInterval = 1000;
    m_playMode = -1;
    m_lastAlignmentTransform = cv::Mat::eye(2, 3, CV_64F);
    // Template alignment: every start begins from the default alignment settings.
    copyAlignmentSettings(nullptr, nullptr);
    // The processing scene tells the tool arranger which tool the user last released on.
    ovViewsHooks::setReferenceTool = [](ovMTBase* mt) { ovCore_MTManager::instance()->setReferenceMT(mt); };
}

ovCore_ImageManager::~ovCore_ImageManager() = default;

void ovCore_ImageManager::setPeers(ovCore_ImageManagerPeers* peers)
{
    m_peers.reset(peers ? peers : new ovCore_ImageManagerPeers);
}

// --- processing image

void ovCore_ImageManager::setProcessingImage(ovImage* image, bool emitSignals)
{
    if (!image || isDisplayHidden())
        return;
    // An image that cannot be shown (its file cannot be read, or its pixels are of a type the
    // display does not render) is refused before anything changes: the views, the information
    // line and the previous image stay as they were.
    if (logMemoryUsage(QString(), -1) < kRenderLimitMB)
    {
        image->refreshDisplay();
        const QString problem = image->displayProblem();
        if (!problem.isEmpty())
        {
            ovLog::log(tr("Image not shown [%1]: %2")
                           .arg(image->fullPath().isEmpty() ? image->name() : image->fullPath(), problem),
                       2);
            return;
        }
    }
    // The image that stops being the processing image keeps its picture while any view still
    // shows it (views side by side each show their own image); only an image that no view
    // shows frees its display memory.
    QPointer<ovImage> previous = m_processingImage != image ? m_processingImage : nullptr;
    if (previous && !m_peers->isShownInAnyView(previous))
    {
        previous->releaseDisplayMemory();
        previous = nullptr;
    }
    m_processingImage = image;
    const double m = logMemoryUsage(QStringLiteral("IM:setProcessingImage"), 0);
    if (m < kRenderLimitMB)
    {
        image->refreshDisplay();
        if (emitSignals)
        {
            emit sigPreSetProcessingImage(image);
            emit sigSetProcessingImage(image);
        }
        releaseIfUnshown(previous, image, *m_peers);
        return;
    }
    if (image->property("isLoaded").toBool())
    {
        emit sigPreSetProcessingImage(image);
        emit sigSetProcessingImage(image);
    }
    releaseIfUnshown(previous, image, *m_peers);
}

void ovCore_ImageManager::addImage(ovImage* image, bool keepProcessingImage)
{
    QList<ovImage*> list{image};
    emit sigAddVImages(list);
    if (!keepProcessingImage)
        setProcessingImage(image, true);
}

void ovCore_ImageManager::registerTemplate(ovImage* templ)
{
    if (!templ || m_templates.contains(templ))
        return;
    templ->markAsTemplate();
    connect(templ, &ovImage::sigUpdateCalibrationInfo, this, &ovCore_ImageManager::slotUpdateCalibrationInfo);
    m_templates.append(templ);
}

ovImage* ovCore_ImageManager::findImageByName(const QString& name) const
{
    for (ovImage* image : m_images)
        if (image->fileName() == name)
            return image;
    for (ovImage* templ : m_templates)
        if (templ->id() == name)
            return templ;
    return nullptr;
}

ovImage* ovCore_ImageManager::findImageByNameOrKey(const QString& text) const
{
    for (int i = m_images.size() - 1; i >= 0; --i)
        if (m_images[i]->name() == text || m_images[i]->fullPath() == text)
            return m_images[i];
    return nullptr;
}

ovImage* ovCore_ImageManager::findTemplateByKey(const QString& path) const
{
    for (ovImage* templ : m_templates)
        if (templ->fullPath() == path)
            return templ;
    return nullptr;
}

QList<ovImage*> ovCore_ImageManager::selectedImages() const
{
    QList<ovImage*> out;
    for (ovImage* image : m_images)
        if (image->isSelected())
            out.append(image);
    return out;
}

QList<ovImage*> ovCore_ImageManager::selectedTemplates() const
{
    QList<ovImage*> out;
    for (ovImage* templ : m_templates)
        if (templ->isSelected())
            out.append(templ);
    return out;
}

ovImage* ovCore_ImageManager::firstSelectedImage() const
{
    const QList<ovImage*> selected = selectedImages();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ovCore_ImageManager::clearImageSelection()
{
    for (ovImage* image : m_images)
        image->setSelected(false);
}

void ovCore_ImageManager::clearTemplateSelection()
{
    for (ovImage* templ : m_templates)
        templ->setSelected(false);
}

void ovCore_ImageManager::selectObject(QObject* object)
{
    if (!object)
        return;
    const QString type = object->property("VTYPE").toString();
    if (type == QLatin1String("VIMAGE"))
    {
        // The type is decided by the class, never by the property alone (files can set it).
        ovImage* image = qobject_cast<ovImage*>(object);
        if (!image)
            return;
        image->setSelected(true);
        if (image->isTemplate())
            notifyTemplateSelectionChanged();
        else
            emit sigImageSelectionChanged();
        return;
    }
    if (type == QLatin1String("VMT"))
    {
        // Tool selection: the measurement-tool base installs selectMeasurementTool and
        // routes tools there; an object the manager cannot identify as a tool is ignored.
        return;
    }
}

bool ovCore_ImageManager::selectTemplate(const QString& name)
{
    clearTemplateSelection();
    for (ovImage* templ : m_templates)
    {
        if (templ->name() == name)
        {
            templ->setSelected(true);
            ovLog::log(QStringLiteral("Template Source Image: ") + templ->property("SourceImageName").toString(), 1);
            break;
        }
    }
    notifyTemplateSelectionChanged();
    return m_peers->selectTemplateInDock(name);
}

void ovCore_ImageManager::notifyTemplateSelectionChanged()
{
    emit sigTemplateSelectionChanged();
}

// --- memory, versions, modes

double ovCore_ImageManager::logMemoryUsage(const QString& tag, int previousMB)
{
    const float bytes = static_cast<float>(m_peers->processMemoryKB()) * 1024.0f;
    const float mb = bytes * (1.0f / 1048576.0f);
    const double now = static_cast<double>(mb);
    if (previousMB == 0)
        ovLog::log(QStringLiteral("[%1] current memory usage : %2 MB").arg(tag, QString::number(now)), 1);
    else if (previousMB > 0 && now > previousMB)
        ovLog::log(QStringLiteral("[%1] memory allocate : %2 MB / %3 MB (used)")
                       .arg(tag, QString::number(now - previousMB), QString::number(now)),
                   1);
    else if (previousMB > 0)
        ovLog::log(QStringLiteral("[%1] memory released : %2 MB / %3 MB (used)")
                       .arg(tag, QString::number(previousMB - now), QString::number(now)),
                   1);
    return now;
}

int ovCore_ImageManager::memoryGuardKB()
{
    return ovMemoryManager::guardKB();
}

bool ovCore_ImageManager::checkMemoryForLoading()
{
    const int kb = m_peers->processMemoryKB();
    if (kb <= memoryGuardKB())
        return true;
    m_peers->warningBox(QStringLiteral("Image load failed"),
                        QStringLiteral("Remove images (Memory usage : %1kb)").arg(kb));
    qCDebug(ovTrace) << "memusage :" << kb;
    return false;
}

int ovCore_ImageManager::buildNumber()
{
    const QDateTime origin(QDate(2012, 8, 4), QTime(0, 0), Qt::LocalTime);
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    const qint64 seconds = origin.secsTo(built);
    if (seconds < 0)
        return 0;
    return static_cast<int>(seconds / 86400);
}

void ovCore_ImageManager::setDebugMode(bool on)
{
    m_debugMode = on;
    // The engine's diagnostic images follow the same switch.
    ovImagingDiagnostics::setDebugMode(on);
    if (on)
    {
        ovLog::log(QStringLiteral("Function Debug mode!"), 2);
    }
    else
    {
        ovLog::log(QStringLiteral("Normal mode!"), 1);
        // The program links no OpenCV window module, so no debug windows exist to close;
        // routines that show intermediate images read isDebugMode() and use their own viewer.
    }
}

void ovCore_ImageManager::setBlockMTSelection(bool block)
{
    setProperty("BlockMTSelection", block);
}

void ovCore_ImageManager::clearMTSelection()
{
    if (property("BlockMTSelection").toBool())
        return;
    emit sigMTSelected(nullptr);
}

bool ovCore_ImageManager::isBlockSceneTranslation() const
{
    return m_blockSceneTranslation;
}

void ovCore_ImageManager::setBlockSceneTranslation(bool block)
{
    // Held in memory: a block written to the settings store would outlive a crash and leave
    // the scenes without panning at the next start.
    m_blockSceneTranslation = block;
}

bool ovCore_ImageManager::isBlockSceneZoom() const
{
    return m_blockSceneZoom;
}

void ovCore_ImageManager::setBlockSceneZoom(bool block)
{
    m_blockSceneZoom = block;
}

bool ovCore_ImageManager::isDisplayHidden() const
{
    return m_peers->isDisplayHidden();
}

void ovCore_ImageManager::switchLibrary(bool showLibrary)
{
    if (m_peers->isLibraryVisible() != showLibrary)
        emit sigSwitchLibrary(showLibrary);
}

void ovCore_ImageManager::updateActiveScene()
{
    m_peers->updateActiveScene();
}

bool ovCore_ImageManager::isActiveViewHistogramVisible() const
{
    return m_peers->isActiveViewHistogramVisible();
}

void ovCore_ImageManager::setActiveViewHistogramData(const cv::Mat& data)
{
    m_peers->setActiveViewHistogramData(data);
}

bool ovCore_ImageManager::setImageCalibrationDefaultUnit(ovImage* image, double xPixelSize, double yPixelSize)
{
    Q_UNUSED(yPixelSize)
    ovImage* target = image ? image : m_processingImage;
    if (!target)
        return false;
    QString unit =
        m_settings->value(QStringLiteral("DefaultCalibrationFromUDPCMD"), QStringLiteral("millimeter")).toString();
    if (unit.isEmpty()) // New images and hand-offs: an emptied setting means the default unit
        unit = QStringLiteral("millimeter");
    // One pixel measures xPixelSize units.
    return target->setCalibration(unit, 1.0, xPixelSize, true);
}

void ovCore_ImageManager::prepareQuit()
{
    m_settings->setValue(QStringLiteral("IsRunning"), false);
    emit sigClearViewshotCache();
    emit sigPreCloseORVI();
}

void ovCore_ImageManager::setLastAlignmentTransform(const cv::Mat& transform, bool imageToTemplate)
{
    m_lastAlignmentTransform = transform.clone();
    m_imageToTemplate = imageToTemplate;
}

void ovCore_ImageManager::slotUpdateCalibrationInfo()
{
    if (ovImage* image = qobject_cast<ovImage*>(sender()))
    {
        // New images and hand-offs: template file and tool texts follow the new unit.
        refreshAfterCalibration(image);
        emit sigCalibrationChanged(image);
    }
}

// --- removal and duplication

void ovCore_ImageManager::slotRemoveVImage(ovImage* image)
{
    if (!image)
        return;
    if (image == m_processingImage)
        m_processingImage = nullptr;
    if (image->isTemplate())
    {
        removeTemplate(image);
        return;
    }
    const double m = logMemoryUsage(QString(), -1);
    emit sigRemoveVImage(image);
    m_images.removeAll(image);
    ovLog::log(QStringLiteral("Image removed [%1]").arg(image->name()), 1);
    disconnect(image, nullptr, this, nullptr);
    delete image; // deletes its tools first
    logMemoryUsage(QStringLiteral("IM:RemoveImage"), static_cast<int>(m));
}

void ovCore_ImageManager::slotRemoveAllVImages()
{
    const double m = logMemoryUsage(QString(), -1);
    const QList<ovImage*> images = m_images;
    QList<ovImage*> kept;
    for (ovImage* image : images)
    {
        // A template shown in the image list belongs to the template list, which keeps it.
        if (m_templates.contains(image))
        {
            kept.append(image);
            continue;
        }
        emit sigRemoveVImage(image);
        if (image == m_processingImage)
            m_processingImage = nullptr;
        disconnect(image, nullptr, this, nullptr);
        delete image;
    }
    m_images = kept;
    m_peers->clearLogPanel();
    logMemoryUsage(QStringLiteral("IM:RemoveAllImages"), static_cast<int>(m));
}

void ovCore_ImageManager::slotDuplicateImage()
{
    if (!m_processingImage)
        return;
    const QString source = m_processingImage->name();
    const int dot = source.indexOf(QLatin1Char('.'));
    const QString name = (dot < 0 ? source : source.left(dot)) + QStringLiteral("-Copy");
    ovImage* copy = newImageFromMat(m_processingImage->originalMat().clone(), name, QString());
    if (copy)
        addImage(copy, false);
}

// --- slide show

bool ovCore_ImageManager::isSlideShowRunning() const
{
    return m_slideShowTimer->isActive();
}

bool ovCore_ImageManager::qualifies(const ovImage* image) const
{
    if (m_playMode == 0)
        return image->isInspected() && !image->isNG();
    if (m_playMode == 1)
        return image->isInspected() && image->isNG();
    return true;
}

void ovCore_ImageManager::slotSetTimeInterval(int seconds)
{
    m_slideShowInterval = seconds * 1000;
    m_slideShowTimer->setInterval(m_slideShowInterval);
}

void ovCore_ImageManager::slotChangePlayMode(int index)
{
    m_playMode = index - 1;
}

void ovCore_ImageManager::slotPlayPause()
{
    if (!m_slideShowTimer->isActive())
    {
        if (m_images.isEmpty())
            return;
        m_slideShowTimer->start(m_slideShowInterval);
        emit sigChangePlayPauseBtn(1);
        return;
    }
    m_slideShowTimer->stop();
    emit sigChangePlayPauseBtn(0);
}

void ovCore_ImageManager::slotNextVImage()
{
    const int n = m_images.size();
    if (n == 0)
        return;
    int s = 0;
    if (m_processingImage)
    {
        const int i = m_images.mid(0, n - 1).indexOf(m_processingImage);
        s = i >= 0 ? i + 1 : n - 1;
    }
    clearImageSelection();
    if (m_playMode != -1)
    {
        int found = -1;
        for (int k = 0, pos = s; k < n - 1 && pos <= n - 1; ++k, ++pos)
        {
            if (qualifies(m_images[pos]))
            {
                found = pos;
                break;
            }
        }
        if (found < 0)
        {
            if (m_slideShowTimer->isActive())
                slotPlayPause();
            if (m_processingImage)
                m_processingImage->setSelected(true);
            return;
        }
        s = found;
    }
    ovImage* image = m_images[s];
    image->setSelected(true);
    setProcessingImage(image, true);
    if (s == n - 1 && m_slideShowTimer->isActive())
        slotPlayPause();
}

void ovCore_ImageManager::slotPreviousVImage()
{
    const int n = m_images.size();
    if (n == 0)
        return;
    int s = n - 1;
    if (m_processingImage)
    {
        int i = -1;
        for (int k = n - 1; k >= 1; --k)
            if (m_images[k] == m_processingImage)
            {
                i = k;
                break;
            }
        s = i >= 0 ? i - 1 : 0;
    }
    clearImageSelection();
    if (m_playMode != -1)
    {
        int found = -1;
        for (int k = 0, pos = s; k < n - 1 && pos >= 0; ++k, --pos)
        {
            if (qualifies(m_images[pos]))
            {
                found = pos;
                break;
            }
        }
        if (found < 0)
        {
            if (m_processingImage)
                m_processingImage->setSelected(true);
            return;
        }
        s = found;
    }
    ovImage* image = m_images[s];
    image->setSelected(true);
    setProcessingImage(image, true);
}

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
    if (!QFileInfo::exists(path))
    {
        ovLog::log(QStringLiteral("File [%1] is not exist").arg(path), 2);
        return nullptr;
    }
    const double m = logMemoryUsage(QString(), -1);
    ovImage* image = new ovImage(path);
    logMemoryUsage(QStringLiteral("IM:loadVImage"), static_cast<int>(m));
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

ovImage* ovCore_ImageManager::newBlankImage(const QString& name, int rows, int columns, int cvType, int fillValue)
{
    if (rows <= 0 || columns <= 0 || (cvType != CV_8UC1 && cvType != CV_16UC1 && cvType != CV_8UC3))
    {
        ovLog::log(tr("Cannot create an image of %1 x %2").arg(columns).arg(rows), 2);
        return nullptr;
    }
    cv::Mat pixels(rows, columns, cvType, cv::Scalar(fillValue, fillValue, fillValue, 0));
    ovImage* image = newImageFromMat(pixels, name, QString());
    if (!image)
        return nullptr;
    QList<ovImage*> list{image};
    emit sigAddVImages(list);
    setProcessingImage(image, true);
    return image;
}

QList<ovImage*> ovCore_ImageManager::importImageFiles(const QStringList& files, bool announceOnly, bool loadAsNew)
{
    m_raw.applyToNext = false;
    const RecentBefore recent = recentBefore(m_settings, m_images.size());
    QList<ovImage*> loaded;
    ovImage* alreadyLoaded = nullptr;
    for (const QString& path : files)
    {
        if (!loadAsNew)
        {
            ovImage* existing = nullptr;
            for (ovImage* image : m_images)
                if (image->fullPath() == path)
                {
                    existing = image;
                    break;
                }
            if (existing)
            {
                // Shown rather than loaded twice; the rest of the list is still imported.
                alreadyLoaded = existing;
                continue;
            }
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
            image = loadVImage(path, loadAsNew);
        if (image)
            loaded.append(image);
    }
    // Above the memory guard nothing is shown (the guard below says so), so nothing is read.
    const int candidates = loaded.size();
    if (m_peers->processMemoryKB() <= memoryGuardKB())
        dropUnshowableTail(loaded);
    if (loaded.size() != candidates)
        rebuildRecent(m_settings, recent, m_images);
    if (loaded.isEmpty())
    {
        if (alreadyLoaded)
            setProcessingImage(alreadyLoaded, true);
        return loaded;
    }
    if (!files.isEmpty())
        m_settings->setLastDir(ovSettings::LastDirImage, folderOf(files.first()));
    emit sigAddVImages(loaded);
    if (announceOnly)
    {
        QStringList paths = files;
        emit sigLastImportImages(paths);
        return loaded;
    }
    if (!isDisplayHidden())
    {
        if (!checkMemoryForLoading())
            return loaded;
        ovImage* last = loaded.last();
        last->setProperty("ImageRescaled", false);
        setProcessingImage(last, true);
    }
    return loaded;
}

void ovCore_ImageManager::slotImportImages()
{
    slotImportImages(m_settings->lastDir(ovSettings::LastDirImage));
}

void ovCore_ImageManager::slotImportImages(QString defaultPath)
{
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
    const RecentBefore recent = recentBefore(m_settings, m_images.size());
    QList<ovImage*> loaded;
    for (const QString& file : files)
    {
        if (ovImage* image = loadVImage(file, false))
            loaded.append(image);
    }
    const int candidates = loaded.size();
    dropUnshowableTail(loaded);
    if (loaded.size() != candidates)
        rebuildRecent(m_settings, recent, m_images);
    QStringList paths;
    for (ovImage* image : qAsConst(loaded))
    {
        paths.append(image->fullPath());
        ovLog::log(QStringLiteral("Image loaded [%1]").arg(image->fullPath()), 1);
    }
    if (!loaded.isEmpty())
    {
        emit sigAddVImages(loaded);
        emit sigLastImportImages(paths);
        setProcessingImage(loaded.last(), true);
    }
    m_peers->showImageLoadingAssistant(folderOf(files.first()));
}

void ovCore_ImageManager::discardImage(ovImage* image)
{
    m_images.removeAll(image);
    disconnect(image, nullptr, this, nullptr);
    delete image;
}

void ovCore_ImageManager::dropUnshowableTail(QList<ovImage*>& loaded)
{
    while (!loaded.isEmpty())
    {
        ovImage* image = loaded.last();
        image->refreshDisplay();
        const QString problem = image->displayProblem();
        if (problem.isEmpty())
            return;
        ovLog::log(tr("Image not loaded [%1]: %2").arg(image->fullPath(), problem), 2);
        loaded.removeLast();
        discardImage(image);
    }
}

void ovCore_ImageManager::slotNewImage()
{
    ovDialog_NewImage dialog;
    if (!m_peers->execDialog(&dialog))
        return;
    newBlankImage(dialog.imageName(), dialog.imageHeight(), dialog.imageWidth(), dialog.imageType(),
                  dialog.fillValue());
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
    if (ovRawFile::expectedBytes(m_raw.width, m_raw.height, m_raw.typeIndex) >
        ovMemoryManager::allowanceBytes(m_peers->processMemoryKB()))
    {
        ovLog::log(tr("Cannot load image [%1]: not enough memory").arg(path), 2);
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
    case ovRawFile::ReadError:
        ovLog::log(QStringLiteral("File Open Error"), 0);
        return nullptr;
    case ovRawFile::SizeMismatch:
    case ovRawFile::BadDimensions:
    default:
        m_peers->warningBox(tr("Image Loading Error"), tr("Image resolution and File size doesn't Match"));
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
    // The import boundary: whatever a damaged file makes DCMTK, OpenCV or the allocator throw
    // ends here as a failed import, never as an abort that loses the session's work.
    try
    {
        cv::Mat pixels;
        const ovDicomFile::Status status =
            ovDicomFile::read(path, pixels, ovMemoryManager::allowanceBytes(m_peers->processMemoryKB()));
        if (status != ovDicomFile::Ok)
        {
            QString text = QStringLiteral("Cannot load dicom image ") + path;
            if (status == ovDicomFile::TooLarge)
                text += QStringLiteral(" (%1)").arg(ovDicomFile::statusText(status));
            ovLog::log(text, 2);
            return nullptr;
        }
        const QFileInfo info(path);
        return newImageFromMat(pixels, info.fileName(), info.absoluteFilePath());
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
    if (!checkMemoryForLoading())
        return;
    loadRawImages(m_peers->openFileNames(QStringLiteral("Select one or more files to open"),
                                         m_settings->lastDir(ovSettings::LastDirImage),
                                         QStringLiteral("Images (*.*)")));
}

void ovCore_ImageManager::slotImportDicomImages()
{
    if (!checkMemoryForLoading())
        return;
    loadDicomImages(m_peers->openFileNames(QStringLiteral("Select one or more files to open"),
                                           m_settings->lastDir(ovSettings::LastDirImage),
                                           QStringLiteral("Images (*.dcm)")));
}
