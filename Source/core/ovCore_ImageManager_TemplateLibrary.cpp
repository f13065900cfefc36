// The template library of the image manager: templates listed from their files when the library
// is built, and read when they are first used.

#include "core/ovCore_ImageManager.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QUndoStack>

#include <algorithm>

#include "base/ovLog.h"
#include "base/ovThreadAffinity.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovCore_TemplatePictureCheck.h"
#include "core/ovCore_TemplateReading.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "mtbase/ovMTBase.h"

namespace {
qint64 g_templatePixelBudget = 0;
// Set on a template once its XML file and picture were seen in the template folder.
const char* const kTemplateFilesSeen = "TemplateFilesSeen";
// Why the picture of a listed template cannot be read, as the check beside the window found.
const char* const kPictureRefusal = "TemplatePictureRefusal";

qint64 heldBytes(ovImage* templ)
{
    return ovCore_ImageManager::templateHeldBytes(templ);
}

QString xmlPathOf(const ovImage* templ)
{
    // The picture lies beside the XML file under the template's name.
    return ovCore_TemplateFile::xmlPath(QFileInfo(templ->fullPath()).absolutePath(), templ->name());
}

// Deletes a template's tools (announced as removed first) and its undo history; its file keeps
// them.
void forgetTemplateTools(ovCore_ImageManager* manager, ovImage* templ)
{
    QList<ovMTBase*> tools = templ->measurementTools();
    // The undo history names the tools it would restore.
    if (templ->undoStack())
        templ->undoStack()->clear();
    if (templ->secondUndoStack())
        templ->secondUndoStack()->clear();
    if (tools.isEmpty())
        return;
    // Listeners (image tree rows, pin lists, properties) forget them first; the file keeps them.
    emit manager->sigRemoveMeasurementTools(tools);
    // A tool drawn as part of another one goes with its parent item.
    QList<QPointer<ovMTBase>> guarded;
    for (ovMTBase* tool : qAsConst(tools))
        guarded.append(tool);
    templ->measurementTools().clear();
    for (const QPointer<ovMTBase>& tool : qAsConst(guarded))
        delete tool.data();
}
} // namespace

ovImage* ovCore_ImageManager::listTemplate(const QString& xmlPath)
{
    const QFileInfo info(xmlPath);
    QFile file;
    if (!ovCore_TemplateReading::open(info, file))
        return nullptr;
    QMap<QString, QString> attributes;
    QString error;
    int line = 0;
    const ovCore_TemplateFile::Parsed parsed =
        ovCore_TemplateFile::readHead(&file, ovCore_MTFactory::kMaxToolsPerImage, &attributes, &error, &line);
    file.close();
    if (!ovCore_TemplateReading::parsed(parsed, info, error, line))
        return nullptr;
    const QString picture = ovCore_TemplateReading::picture(info, attributes.value(QStringLiteral("DPN_ImageType")));
    if (picture.isEmpty())
        return nullptr;
    const QString name = info.completeBaseName();
    // The picture's header only: a picture that could never be read is known without decoding it.
    auto* templ = new ovImage(picture);
    if (!templ->fileHeader().refusal().isEmpty())
    {
        ovLog::log(QStringLiteral("image file [%1] cannot be read: %2").arg(picture, templ->fileHeader().refusal()), 2);
        delete templ;
        return nullptr;
    }
    templ->setName(name);
    templ->fromAttributes(attributes);
    registerTemplate(templ);
    // A template unloaded by another road may have left its address in these sets, and a new
    // template can be made at the same address: it was never shown nor let go.
    m_templatesShown.remove(templ);
    m_unreadTemplates.insert(templ);
    // The template itself is the context: the manager disconnects from a template it unloads
    // before deleting it, and these sets must forget it all the same (a new image may be made
    // at the same address).
    connect(templ, &QObject::destroyed, templ, [this, templ] {
        m_unreadTemplates.remove(templ);
        m_templatesShown.remove(templ);
    });
    templ->setProperty(kTemplateFilesSeen, true);
    if (m_holdAnnouncements)
    {
        m_heldAnnouncements.append(templ);
        return templ;
    }
    QList<ovImage*> added{templ};
    emit sigAddVImages(added);
    return templ;
}

void ovCore_ImageManager::holdTemplateAnnouncements(bool hold)
{
    m_holdAnnouncements = hold;
    if (hold)
        return;
    QList<ovImage*> added;
    for (const QPointer<ovImage>& templ : qAsConst(m_heldAnnouncements))
        if (templ)
            added.append(templ.data());
    m_heldAnnouncements.clear();
    if (!added.isEmpty())
        emit sigAddVImages(added);
}

bool ovCore_ImageManager::readListedImage(ovImage* image)
{
    if (!image)
        return false;
    if (image->isTemplate())
        return readListedTemplate(image);
    if (!image->originalMat().empty())
        return true;
    if (image->fullPath().isEmpty())
        return false;
    const MemoryRefusalBox refusals(this);
    image->refreshDisplay();
    if (image->originalMat().empty())
    {
        const QString problem = image->displayProblem();
        ovLog::log(problem.isEmpty() ? tr("Image %1 is not judged: its pixels cannot be read").arg(image->fullPath())
                                     : tr("Image %1 is not judged: %2").arg(image->fullPath(), problem),
                   2);
        return false;
    }
    // Read to be judged, not shown: the picture drawn with it goes unless a view shows the image;
    // the grey the robots judge stays.
    if (image != m_processingImage && !m_peers->isShownInAnyView(image))
        image->releasePicture();
    return true;
}

std::shared_ptr<void> ovCore_ImageManager::holdTemplate(const ovImage* templ)
{
    if (!templ)
        return nullptr;
    ovAssertOwnerThread(this, "a template held off the window's thread");
    TemplateHolds& holds = m_templatesInFlight[templ];
    if (holds.count++ == 0)
        holds.gone = connect(templ, &QObject::destroyed, this, [this, templ] { m_templatesInFlight.remove(templ); });
    // The last owner of the token may be a worker (a board's alignment ends there): the hold is
    // let go on the window's thread, which alone reads and writes the holds. The manager lives as
    // long as the program.
    const QPointer<ovImage> held(const_cast<ovImage*>(templ));
    return std::shared_ptr<void>(nullptr, [this, held](void*) {
        if (QThread::currentThread() == thread())
            releaseTemplateHold(held);
        else
            QMetaObject::invokeMethod(
                this, [this, held] { releaseTemplateHold(held); }, Qt::QueuedConnection);
    });
}

void ovCore_ImageManager::releaseTemplateHold(const QPointer<ovImage>& templ)
{
    ovAssertOwnerThread(this, "a template's hold ended off the window's thread");
    // A template destroyed meanwhile took its holds with it.
    if (!templ)
        return;
    const auto held = m_templatesInFlight.find(templ.data());
    if (held == m_templatesInFlight.end() || --held->count > 0)
        return;
    disconnect(held->gone);
    m_templatesInFlight.erase(held);
}

bool ovCore_ImageManager::readListedTemplate(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return false;
    if (!m_unreadTemplates.contains(templ))
    {
        noteTemplateUse(templ);
        return true;
    }
    m_templateBeingRead = templ;
    const bool read = readTemplate(xmlPathOf(templ), templ) != nullptr;
    m_templateBeingRead = nullptr;
    if (!read)
    {
        const QString why = lastTemplateReadFailure();
        ovLog::log(why.isEmpty() ? tr("Template %1 cannot be read; it is not used.").arg(templ->name())
                                 : tr("Template %1 cannot be read; it is not used: %2").arg(templ->name(), why),
                   2);
        return false;
    }
    m_unreadTemplates.remove(templ);
    // Found not readable earlier, its picture was mended since.
    if (!templ->property(kPictureRefusal).toString().isEmpty())
    {
        templ->setProperty(kPictureRefusal, QVariant());
        emit sigTemplateUnreadable(templ->name(), QString());
    }
    // As the library does for every template it reads: the template's own script on its pixels.
    applyAlignmentScript(templ, templ);
    if (templ != m_processingImage && !m_peers->isShownInAnyView(templ))
        releaseTemplateDisplay(templ);
    // A template read again after letting go keeps its turn in the list.
    if (!m_usedTemplates.contains(templ))
        m_usedTemplates.append(templ);
    noteTemplateUse(templ);
    return true;
}

void ovCore_ImageManager::noteTemplateUse(ovImage* templ)
{
    // Every template with files to read again takes turns, also one read whole (imported, the
    // tutorial's, a new one): each holds its pixels within the same budget.
    const int at = m_usedTemplates.indexOf(templ);
    if (at >= 0)
        m_usedTemplates.move(at, m_usedTemplates.size() - 1);
    else if (templateFilesPresent(templ) && !templ->fullPath().isEmpty())
        m_usedTemplates.append(templ);
    else
        return;
    limitTemplatePixels(templ);
}

void ovCore_ImageManager::limitTemplatePixels(const ovImage* keep)
{
    m_usedTemplates.removeAll(QPointer<ovImage>());
    qint64 held = 0;
    for (const QPointer<ovImage>& templ : qAsConst(m_usedTemplates))
        held += heldBytes(templ.data());
    const qint64 budget = templatePixelBudget();
    bool letGo = false;
    for (const QPointer<ovImage>& entry : qAsConst(m_usedTemplates))
    {
        if (held <= budget)
            break;
        ovImage* templ = entry.data();
        // What is in use, or may hold pixels or tools the program changed, keeps them.
        if (templ == keep || templ == m_processingImage || templ->isSelected() || m_templatesInFlight.contains(templ) ||
            m_unreadTemplates.contains(templ) || m_templatesShown.contains(templ) || m_peers->isShownInAnyView(templ))
            continue;
        held -= heldBytes(templ);
        templ->releasePixels();
        // What the file gives is the original again at the next read.
        templ->dropKeptOriginal();
        // Its tools go as well: a robot read from the file holds its pins and settings as a few
        // thousand small strings, which add up over a library of templates used once each. The
        // template is listed again and read whole at its next use, tools and pixels alike.
        forgetTemplateTools(this, templ);
        m_unreadTemplates.insert(templ);
        letGo = true;
    }
    if (letGo)
        ovMemoryManager::trimFreedMemory();
}

qint64 ovCore_ImageManager::templateHeldBytes(ovImage* templ)
{
    if (!templ)
        return 0;
    // An 8-bit grey picture is its own 8-bit copy: a buffer shared is counted once.
    QSet<const void*> seen;
    qint64 bytes = 0;
    const auto add = [&](const cv::Mat& m) {
        if (m.empty())
            return;
        const void* buffer = m.u ? static_cast<const void*>(m.u) : static_cast<const void*>(m.datastart);
        if (seen.contains(buffer))
            return;
        seen.insert(buffer);
        bytes += m.u ? qint64(m.u->size) : qint64(m.total() * m.elemSize());
    };
    add(templ->originalMat());
    if (!templ->originalMat().empty())
        add(templ->mat8());
    add(templ->displayBuffer());
    // The original kept beside a scripted copy.
    add(templ->keptOriginal());
    return bytes;
}

qint64 ovCore_ImageManager::templatePixelBudget()
{
    if (g_templatePixelBudget > 0)
        return g_templatePixelBudget;
    return qint64(ovMemoryManager::guardKB()) * 1024 / 4;
}

void ovCore_ImageManager::setTemplatePixelBudget(qint64 bytes)
{
    g_templatePixelBudget = std::max<qint64>(0, bytes);
}

ovImage* ovCore_ImageManager::usableTemplate(const QString& name)
{
    for (ovImage* templ : qAsConst(m_templates))
    {
        if (templ->name() != name)
            continue;
        // A template whose files were deleted behind the library's back would judge boards that
        // no later start can judge again: the library lets it go.
        if (!templateFilesPresent(templ))
        {
            dropLostTemplate(templ);
            return nullptr;
        }
        return readListedTemplate(templ) ? templ : nullptr;
    }
    return nullptr;
}

bool ovCore_ImageManager::templateFilesPresent(const ovImage* templ) const
{
    // Only a template whose files were once seen in the folder (listed from them, or found with
    // them at a use) has files to lose; one made in memory, or not written yet, has none.
    if (templ->fullPath().isEmpty())
        return true;
    const bool present = QFileInfo::exists(xmlPathOf(templ)) && QFileInfo::exists(templ->fullPath());
    if (present)
        const_cast<ovImage*>(templ)->setProperty(kTemplateFilesSeen, true);
    return present || !templ->property(kTemplateFilesSeen).toBool();
}

void ovCore_ImageManager::dropLostTemplate(ovImage* templ)
{
    const QString name = templ->name();
    ovLog::log(
        tr("The files of template %1 are gone from the template folder; it is taken out of the library.").arg(name), 2);
    m_lostTemplates.insert(name);
    if (templ == m_processingImage)
        m_processingImage = nullptr;
    emit sigRemoveVImage(templ);
    m_templates.removeAll(templ);
    m_images.removeAll(templ); // a template may also be shown in the image list
    disconnect(templ, nullptr, this, nullptr);
    delete templ;
    emit sigTemplateLost(name);
}

bool ovCore_ImageManager::isLostTemplate(const QString& name) const
{
    return m_lostTemplates.contains(name) && !hasTemplate(name);
}

bool ovCore_ImageManager::isTemplateListComplete() const
{
    // Templates listed while announcements are held are a library being filled.
    return m_templateListComplete && !m_holdAnnouncements;
}

void ovCore_ImageManager::setTemplateListComplete(bool complete)
{
    // A library built again names its own templates; what the earlier one lost is forgotten.
    if (!complete)
        m_lostTemplates.clear();
    m_templateListComplete = complete;
    if (!complete)
    {
        if (m_pictureCheck)
            m_pictureCheck->cancel();
        return;
    }
    // The pictures of the templates only listed, in the library's order.
    QList<ovCore_TemplatePictureCheck::Entry> entries;
    for (const ovImage* templ : qAsConst(m_templates))
        if (m_unreadTemplates.contains(templ) && !templ->fullPath().isEmpty())
            entries.append({templ->name(), templ->fullPath()});
    templatePictureCheck()->start(entries);
}

ovCore_TemplatePictureCheck* ovCore_ImageManager::templatePictureCheck()
{
    if (m_pictureCheck)
        return m_pictureCheck;
    m_pictureCheck = new ovCore_TemplatePictureCheck(this);
    connect(m_pictureCheck, &ovCore_TemplatePictureCheck::sigRefused, this,
            [this](const QString& name, const QString& picture, const QString& why) {
                // Only the template the picture was checked for, still as it was listed.
                for (ovImage* templ : qAsConst(m_templates))
                {
                    if (templ->name() != name || templ->fullPath() != picture || !m_unreadTemplates.contains(templ))
                        continue;
                    templ->setProperty(kPictureRefusal, why);
                    ovLog::log(tr("Template %1 cannot be read; it is not used: %2").arg(name, why), 2);
                    emit sigTemplateUnreadable(name, why);
                    return;
                }
            });
    return m_pictureCheck;
}

bool ovCore_ImageManager::hasTemplate(const QString& name) const
{
    for (const ovImage* templ : m_templates)
    {
        if (templ->name() == name)
            return true;
    }
    return false;
}

void ovCore_ImageManager::releaseTemplateDisplay(ovImage* templ)
{
    if (templ && templ->isTemplate())
        templ->releasePicture();
}
