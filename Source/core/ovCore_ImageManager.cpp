#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_TemplateLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTManager.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "platform/ovTrace.h"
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
} // namespace

ovCore_ImageManager* ovCore_ImageManager::instance()
{
    static ovCore_ImageManager* manager = new ovCore_ImageManager;
    return manager;
}

ovCore_ImageManager::ovCore_ImageManager() : QObject(nullptr), m_peers(new ovCore_ImageManagerPeers)
{
    // Before any picture is read: what images and templates let go of must leave the process.
    ovMemoryManager::returnLargeBlocksWhenFreed();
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
    // Shown at once: a picture still being drawn for an earlier showing would show the wrong image.
    ovCore_PictureShowing::instance()->giveUp();
    if (!image || isDisplayHidden())
        return;
    // A template is shown with its tools: one listed but not read yet is read first.
    if (image->isTemplate() && !readListedTemplate(image))
        return;
    // A template shown may have its pixels changed by hand: it keeps them from now on.
    if (image->isTemplate() && m_usedTemplates.contains(image))
        m_templatesShown.insert(image);
    const MemoryRefusalBox refusals(this);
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
            emit sigImageNotShown(image);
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
    // A template read whole holds what its file gives: its own script runs on it now, as on one
    // read at its first use, so it judges alike before and after a restart. One only listed has
    // no pixels yet and runs it when it is read.
    if (!templ->originalMat().empty())
        applyAlignmentScript(templ, templ);
}

ovImage* ovCore_ImageManager::findImageByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (ovImage* image : m_images)
        if (image->fileName() == name)
            return image;
    for (ovImage* templ : m_templates)
        if (templ->id() == name)
            return templ;
    return nullptr;
}

ovImage* ovNewestImageByName(const ovCore_ImageManager& manager, const QString& name)
{
    // An empty name names nothing: templates listed from files without an identity have an
    // empty ID.
    if (name.isEmpty())
        return nullptr;
    const QList<ovImage*> images = manager.allImages();
    for (int i = images.size() - 1; i >= 0; --i)
        if (images.at(i)->fileName() == name)
            return images.at(i);
    for (ovImage* templ : manager.templates())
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
        if (!image || (image->isTemplate() && !readListedTemplate(image)))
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
            // Chosen is used: a template listed but not read yet is read now; one that cannot be
            // read is not chosen, so nothing judges boards against a template that is not there.
            if (readListedTemplate(templ))
            {
                templ->setSelected(true);
                ovLog::log(tr("Template Source Image: %1").arg(templ->property("SourceImageName").toString()), 1);
            }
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
    // A reading without a tag names no caller: no empty brackets in front of it.
    if (previousMB == 0 && tag.isEmpty())
        ovLog::log(tr("Current memory usage: %1 MB").arg(QString::number(now)), 1);
    else if (previousMB == 0)
        ovLog::log(tr("[%1] current memory usage : %2 MB").arg(tag, QString::number(now)), 1);
    else if (previousMB > 0 && now > previousMB)
        ovLog::log(tr("[%1] memory allocate : %2 MB / %3 MB (used)")
                       .arg(tag, QString::number(now - previousMB), QString::number(now)),
                   1);
    else if (previousMB > 0)
        ovLog::log(tr("[%1] memory released : %2 MB / %3 MB (used)")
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
    return checkMemoryForLoading(true);
}

bool ovCore_ImageManager::checkMemoryForLoading(bool countRefusal)
{
    const int kb = m_peers->processMemoryKB();
    if (kb <= memoryGuardKB())
        return true;
    if (countRefusal)
        ovMemoryManager::noteRefusal();
    ovLog::log(tr("Image loading refused: %1").arg(ovMemoryManager::importRefusal(kb)), 2);
    qCDebug(ovTrace) << "memusage :" << kb;
    // A line is answered that memory is short and goes on with its next board: a box would only
    // pile up, unseen, on an unattended machine.
    if (isRemoteTaskRunning())
        return false;
    if (m_memoryBoxDepth > 0)
        m_memoryBoxShown = true;
    m_peers->warningBox(QStringLiteral("Image load failed"), memoryBoxText(kb));
    return false;
}

QString ovCore_ImageManager::memoryBoxText(int kb)
{
    return QStringLiteral("Remove images (Memory usage : %1kb)").arg(kb);
}

ovCore_ImageManager::MemoryRefusalBox::MemoryRefusalBox(ovCore_ImageManager* manager) : m_manager(manager)
{
    if (m_manager->m_memoryBoxDepth++ == 0)
    {
        m_manager->m_memoryBoxRefusalsBefore = ovMemoryManager::refusals();
        m_manager->m_memoryBoxShown = false;
    }
}

ovCore_ImageManager::MemoryRefusalBox::~MemoryRefusalBox()
{
    if (--m_manager->m_memoryBoxDepth > 0 || m_manager->m_memoryBoxShown || m_manager->isRemoteTaskRunning())
        return;
    const int before = m_manager->m_memoryBoxRefusalsBefore;
    if (ovMemoryManager::refusals() == before)
        return;
    // The status line alone is easily missed, and overwritten by the next hover help: what was
    // refused, and how much memory it needed, stays in front of the user until read.
    QStringList why = ovMemoryManager::explanationsSince(before);
    why.removeDuplicates();
    QString text = memoryBoxText(m_manager->m_peers->processMemoryKB());
    if (!why.isEmpty())
        text += QStringLiteral("\n\n") + why.join(QLatin1Char('\n'));
    m_manager->m_peers->warningBox(QStringLiteral("Image load failed"), text);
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
        ovLog::log(tr("Function Debug mode!"), 2);
    }
    else
    {
        // The engine's diagnostics tell their viewer, which closes its windows.
        ovLog::log(tr("Normal mode!"), 1);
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
    if (!target || ovTemplateLock::refuse(target))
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
