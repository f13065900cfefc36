// The template library operations of the image manager: creating templates from images and
// files, loading, unloading, deleting and renaming them, and writing them back.

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_FilePrompts.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovCore_TemplateOriginal.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovTrace.h"

namespace {
bool hasTemplateRights()
{
    return ovUserDatabase::instance()->userLevel() != USER_LEVEL_NONE;
}

bool refusedWithoutRights()
{
    if (hasTemplateRights())
        return false;
    ovLog::log(QCoreApplication::translate("ovCore_ImageManager", "Template is Locked."), 2);
    return true;
}

bool refuseUnsafeName(const QString& name)
{
    if (ovCore_TemplateFile::isSafeName(name))
        return false;
    ovLog::log(QStringLiteral("Invalid name [%1]: a name holds no path separator and no \"..\"").arg(name), 2);
    return true;
}

// Removes a file that may be missing; a file that stays is reported.
void removeFileReported(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        ovLog::log(QStringLiteral("Cannot delete file (%1): %2").arg(path, file.errorString()), 2);
}

void removeTemplateFiles(const QString& folder, ovImage* templ)
{
    removeFileReported(ovCore_TemplateFile::xmlPath(folder, templ->name()));
    removeFileReported(
        ovCore_TemplateFile::picturePath(folder, templ->name(), ovCore_TemplateFile::templatePictureType(templ)));
}

ovImage* activeImage(ovImage* fallback)
{
    ovCore_MTFactory* factory = ovCore_MTFactory::instance();
    return factory->hasActiveImageSource() ? factory->activeImage() : fallback;
}
} // namespace

// --- creation

QString ovCore_ImageManager::nextTemplateName() const
{
    // Exact case: on Linux "template3.xml" and "Template3.xml" are different files.
    const QStringList entries = QDir(m_settings->templateDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (int c = 1;; ++c)
    {
        const QString name = QStringLiteral("Template%1").arg(c);
        if (!entries.contains(name + QStringLiteral(".xml")))
            return name;
    }
}

ovImage* ovCore_ImageManager::createTemplate(ovImage* source, const QRect& region)
{
    return createTemplate(source, region, m_settings->templateDir(), nextTemplateName());
}

ovImage* ovCore_ImageManager::createTemplate(ovImage* source, const QRect& region, const QString& folder,
                                             const QString& name)
{
    if (!source || refuseUnsafeName(name))
        return nullptr;
    // A new name is free to take; writing over another template's files is a change to it.
    if (QFileInfo::exists(ovCore_TemplateFile::xmlPath(folder, name)) && refusedWithoutRights())
        return nullptr;

    ovImage* templ = new ovImage(source, region);
    // What a template made of the board is the board's own: the new template starts as its file
    // will be read, and its own script runs on it below.
    templ->templateState().forgetBoardState();
    // A template made from a scripted template, or from a board a template's script changed,
    // starts from the original pixels; its own script is run on them once it is written.
    const cv::Mat original = ovTemplateOriginal::pixelsToStore(source);
    const bool takesOriginal = !original.empty() && original.data != source->originalMat().data &&
                               original.size() == source->originalMat().size();
    if (takesOriginal)
    {
        const bool valid = region.left() <= region.right() && region.top() <= region.bottom();
        const cv::Rect inside = valid ? cv::Rect(region.left(), region.top(), region.width(), region.height()) &
                                            cv::Rect(0, 0, original.cols, original.rows)
                                      : cv::Rect(0, 0, original.cols, original.rows);
        if (inside.area() > 0)
            templ->setOriginalMat(original(inside).clone(), false);
    }
    templ->refreshDisplay();
    templ->resetDisplayWindow();
    const int sourceType = source->originalMat().type();
    if (sourceType == CV_16UC1 || sourceType == CV_16SC1)
        templ->setDisplayWindow(source->displayMin(), source->displayMax());

    templ->setName(name);
    templ->markAsTemplate();
    templ->setProperty("SourceImageName", source->fullPath());
    qCDebug(ovTrace) << "ImageTYpe = " << source->property("ImageType");
    templ->setProperty("ImageType", source->property("ImageType"));

    const QString type = ovCore_TemplateFile::templatePictureType(templ);
    templ->setId(uuidForPath(QString()));
    templ->setFullPath(ovCore_TemplateFile::picturePath(folder, name, type));
    templ->setImageTypeText(type);

    // The void-filter bounds this program writes onto ROIs are square pixels already: a new
    // template records that, so that a later calibration never converts them a second time.
    // A template made from a template keeps what that one recorded.
    templ->setFilterSizePatch(source->isTemplate() ? source->filterSizePatch() : true);
    if (source->isTemplate())
        copyAlignmentSettings(templ, source);
    else if (source->property(ovAlignmentKeys::Defined).toBool())
        copyAlignmentSettings(templ, source);
    if (!templ->property(ovAlignmentKeys::Defined).toBool())
        copyAlignmentSettings(templ, nullptr);
    if (!source->isTemplate())
    {
        // The template stores the board as read, and judges through the script that made the
        // pixels its tools were drawn on (none for a board as read): after a restart it judges as
        // it does now.
        templ->setProperty(ovAlignmentKeys::Script, ovTemplateOriginal::scriptOfPixels(source));
    }

    const bool wholeImage = region.right() < region.left() || region.bottom() < region.top();
    if (wholeImage)
    {
        QList<ovMTBase*> copies;
        const QList<ovMTBase*> tools = source->measurementTools();
        for (ovMTBase* tool : tools)
        {
            if (!tool || tool->isOverlayItem())
                continue;
            // A copy starts out as being drawn; on the template it is the finished tool it copies.
            ovMTBase* copy = duplicateMeasurementTool(tool, templ);
            if (copy && tool->isFinished())
                copy->setFinished();
            if (copy)
                copies.append(copy);
        }
        // Drawn on pixels an alignment moved: they go with the picture onto the board as read.
        if (takesOriginal)
            ovTemplateOriginal::moveTools(copies, ovTemplateOriginal::toOriginalFrame(source));
    }

    // A template whose files could not be written is not offered: it would vanish on the
    // next start and its updates would have nowhere to go.
    if (!writeTemplateFile(templ, folder, name, true))
    {
        delete templ;
        return nullptr;
    }

    connect(templ, &ovImage::sigUpdateCalibrationInfo, this, &ovCore_ImageManager::slotUpdateCalibrationInfo);
    m_templates.append(templ);
    // Written as the original; judged, like every template read from its file, through its script.
    applyAlignmentScript(templ, templ);
    QList<ovImage*> added{templ};
    emit sigAddVImages(added);
    setProcessingImage(templ, true);
    selectTemplate(name);
    return templ;
}

bool ovTemplateLock::isLocked(const ovImage* image)
{
    return image && image->isTemplate() && !hasTemplateRights();
}

bool ovTemplateLock::refuse(const ovImage* image)
{
    if (!isLocked(image))
        return false;
    ovLog::log(QCoreApplication::translate("ovCore_ImageManager", "Template is Locked."), 2);
    return true;
}

ovImage* ovCore_ImageManager::slotNewTemplateFromCurrent()
{
    ovImage* image = activeImage(m_processingImage);
    if (!image)
        return nullptr;
    return createTemplate(image, QRect());
}

void ovCore_ImageManager::slotNewTemplates()
{
    if (!hasTemplateRights())
    {
        ovLog::log(tr("Template is Locked"), 2);
        return;
    }
    const QStringList files =
        m_peers->openFileNames(tr("Select one or more files to open"), m_settings->lastDir(ovSettings::LastDirImage),
                               QStringLiteral("Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)"));
    if (files.isEmpty())
        return;
    m_settings->setLastDir(ovSettings::LastDirImage, QFileInfo(files.first()).absolutePath());
    for (const QString& path : files)
    {
        ovImage* image = new ovImage(path);
        image->refreshDisplay();
        if (image->originalMat().empty())
        {
            ovLog::log(QStringLiteral("Cannot read image file (%1)").arg(path), 2);
            delete image;
            continue;
        }
        image->setProperty("SourceImageName", path);
        createTemplate(image, QRect());
        delete image;
    }
}

// --- loading and unloading

ovImage* ovCore_ImageManager::loadTemplate(const QString& xmlPath)
{
    ovImage* templ = readTemplateFile(xmlPath);
    if (!templ)
        return nullptr;
    registerTemplate(templ);
    QList<ovImage*> added{templ};
    emit sigAddVImages(added);
    return templ;
}

void ovCore_ImageManager::clearAllTemplates()
{
    const double before = logMemoryUsage(QString(), -1);
    const QList<ovImage*> templates = m_templates;
    m_templates.clear();
    for (ovImage* templ : templates)
    {
        if (templ == m_processingImage)
            m_processingImage = nullptr;
        emit sigRemoveVImage(templ);
        disconnect(templ, nullptr, this, nullptr);
        m_images.removeAll(templ); // a template may also be shown in the image list
        delete templ;
    }
    logMemoryUsage(QStringLiteral("IM:ClearAllTemplate"), static_cast<int>(before));
}

bool ovCore_ImageManager::removeTemplate(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return false;
    const QString folder = m_settings->templateDir();
    const bool hasFile = ovCore_TemplateFile::isSafeName(templ->name()) &&
                         QFileInfo::exists(ovCore_TemplateFile::xmlPath(folder, templ->name()));
    if (hasFile)
    {
        if (refusedWithoutRights())
            return false;
        removeTemplateFiles(folder, templ);
    }
    else
    {
        // Never written to the folder (or written elsewhere): there is nothing to delete, and
        // the template is only unloaded.
        qCDebug(ovTrace) << "template file doesn't exists";
    }
    // Only this template goes: callers walk copies of the list, so other entries must stay valid.
    emit sigRemoveVImage(templ);
    if (templ == m_processingImage)
        m_processingImage = nullptr;
    m_templates.removeAll(templ);
    disconnect(templ, nullptr, this, nullptr);
    m_images.removeAll(templ); // a template may also be shown in the image list
    delete templ;
    return true;
}

void ovCore_ImageManager::deleteTemplates(const QStringList& names)
{
    if (names.isEmpty() || refusedWithoutRights())
        return;
    const QString folder = m_settings->templateDir();
    const QList<ovImage*> templates = m_templates;
    for (ovImage* templ : templates)
    {
        if (!names.contains(templ->name()))
            continue;
        if (!ovCore_TemplateFile::isSafeName(templ->name()) ||
            !QFileInfo::exists(ovCore_TemplateFile::xmlPath(folder, templ->name())))
        {
            // Still loaded, so nobody is told it went away.
            qCDebug(ovTrace) << "template file doesn't exists";
            continue;
        }
        if (templ == m_processingImage)
            m_processingImage = nullptr;
        emit sigRemoveVImage(templ);
        removeTemplateFiles(folder, templ);
        m_templates.removeAll(templ);
        disconnect(templ, nullptr, this, nullptr);
        m_images.removeAll(templ); // a template may also be shown in the image list
        delete templ;
    }
}

void ovCore_ImageManager::slotRemoveAllTemplates()
{
    if (refusedWithoutRights())
        return;
    const QString folder = m_settings->templateDir();
    const QList<ovImage*> templates = m_templates;
    m_templates.clear();
    for (ovImage* templ : templates)
    {
        if (templ == m_processingImage)
            m_processingImage = nullptr;
        emit sigRemoveVImage(templ);
        if (!ovCore_TemplateFile::isSafeName(templ->name()) ||
            !QFileInfo::exists(ovCore_TemplateFile::xmlPath(folder, templ->name())))
            qCDebug(ovTrace) << "template file doesn't exists";
        else
            removeTemplateFiles(folder, templ);
        disconnect(templ, nullptr, this, nullptr);
        m_images.removeAll(templ); // a template may also be shown in the image list
        delete templ;
    }
}

// --- renaming

bool ovCore_ImageManager::renameImage(ovImage* image)
{
    if (!image)
        return false;
    QString text;
    if (!ovCore_FilePrompts::instance()->textInput(QStringLiteral("Rename Image"), QStringLiteral("New Filename: "),
                                                   image->name(), &text))
        return false;
    if (text.isEmpty() || text == image->name() || refuseUnsafeName(text))
        return false;
    image->setName(text);
    emit sigImageRenamed(image);
    return true;
}

bool ovCore_ImageManager::renameTemplate(ovImage* templ)
{
    if (!templ)
        return false;
    QString text;
    if (!ovCore_FilePrompts::instance()->textInput(QStringLiteral("Rename Template"), QStringLiteral("New Filename: "),
                                                   templ->name(), &text))
        return false;
    if (text.isEmpty() || text == templ->name())
        return false;
    return renameTemplateFiles(templ->name(), text);
}

bool ovCore_ImageManager::renameTemplateFiles(const QString& oldName, const QString& newName)
{
    ovImage* templ = nullptr;
    for (ovImage* entry : qAsConst(m_templates))
    {
        if (entry->name() == oldName)
        {
            templ = entry;
            break;
        }
    }
    if (!templ || newName == oldName || refuseUnsafeName(newName) || !ovCore_TemplateFile::isSafeName(oldName))
        return false;
    const QString folder = m_settings->templateDir();
    const QString type = ovCore_TemplateFile::templatePictureType(templ);
    const QString oldXml = ovCore_TemplateFile::xmlPath(folder, oldName);
    const QString newXml = ovCore_TemplateFile::xmlPath(folder, newName);
    const QString oldPicture = ovCore_TemplateFile::picturePath(folder, oldName, type);
    const QString newPicture = ovCore_TemplateFile::picturePath(folder, newName, type);
    if (!QFileInfo::exists(oldXml))
        return false;
    if (refusedWithoutRights())
        return false;
    bool taken = QFileInfo::exists(newXml) || QFileInfo::exists(newPicture);
    for (ovImage* entry : qAsConst(m_templates))
        taken |= entry != templ && entry->name() == newName;
    if (taken)
    {
        // Renaming over another template would make every later update rewrite its file.
        ovLog::log(QStringLiteral("Template [%1] already exists").arg(newName), 2);
        return false;
    }
    if (!QFile::rename(oldXml, newXml))
    {
        ovLog::log(QStringLiteral("Cannot rename template file (%1)").arg(oldXml), 2);
        return false;
    }
    if (QFileInfo::exists(oldPicture) && !QFile::rename(oldPicture, newPicture))
    {
        // Both files or neither: the XML file goes back under its old name.
        QFile::rename(newXml, oldXml);
        ovLog::log(QStringLiteral("Cannot rename template picture (%1)").arg(oldPicture), 2);
        return false;
    }
    templ->setName(newName);
    templ->setFullPath(newPicture);
    emit sigImageRenamed(templ);
    return true;
}

// --- writing back

void ovCore_ImageManager::slotUpdateTemplateFile(ovImage* templ)
{
    if (!templ || !templ->isTemplate() || refusedWithoutRights())
        return;
    if (writeTemplateFile(templ, m_settings->templateDir(), templ->name(), false))
        emit sigTemplateUpdated(templ);
}

void ovCore_ImageManager::slotUpdateTemplateFileWithImage(ovImage* templ)
{
    if (!templ || !templ->isTemplate() || refusedWithoutRights())
        return;
    if (writeTemplateFile(templ, m_settings->templateDir(), templ->name(), true))
        emit sigTemplateUpdated(templ);
}

void ovCore_ImageManager::setTemplateDock(QObject* dock)
{
    m_templateDock = dock;
}

QObject* ovCore_ImageManager::templateDock() const
{
    return m_templateDock.data();
}
