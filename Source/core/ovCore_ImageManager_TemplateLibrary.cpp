// The template library of the image manager: templates listed from their files when the library
// is built, and read when they are first used.

#include "core/ovCore_ImageManager.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "base/ovLog.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovCore_TemplateReading.h"
#include "image/ovImage.h"
#include "image/ovKeptOriginal.h"
#include "image/ovMemoryManager.h"

namespace {
qint64 g_templatePixelBudget = 0;

qint64 heldBytes(const ovImage* templ)
{
    // The scripted copy and the original kept beside it both count.
    return ovKeptOriginal::heldPixelBytes(const_cast<ovImage*>(templ));
}

QString xmlPathOf(const ovImage* templ)
{
    // The picture lies beside the XML file under the template's name.
    return ovCore_TemplateFile::xmlPath(QFileInfo(templ->fullPath()).absolutePath(), templ->name());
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
    m_unreadTemplates.insert(templ);
    connect(templ, &QObject::destroyed, this, [this, templ] {
        m_unreadTemplates.remove(templ);
        m_templatesLetGo.remove(templ);
        m_templatesShown.remove(templ);
    });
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

bool ovCore_ImageManager::readListedTemplate(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return false;
    if (m_templatesLetGo.contains(templ))
    {
        // Its tools stayed; its pixels come back from its file, with its own script on them.
        templ->refreshDisplay();
        if (templ->originalMat().empty())
        {
            ovLog::log(tr("Template %1 cannot be read; it is not used.").arg(templ->name()), 2);
            return false;
        }
        m_templatesLetGo.remove(templ);
        applyAlignmentScript(templ, templ);
        if (templ != m_processingImage && !m_peers->isShownInAnyView(templ))
            releaseTemplateDisplay(templ);
        noteTemplateUse(templ);
        return true;
    }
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
        ovLog::log(tr("Template %1 cannot be read; it is not used.").arg(templ->name()), 2);
        return false;
    }
    m_unreadTemplates.remove(templ);
    // As the library does for every template it reads: the template's own script on its pixels.
    applyAlignmentScript(templ, templ);
    if (templ != m_processingImage && !m_peers->isShownInAnyView(templ))
        releaseTemplateDisplay(templ);
    m_usedTemplates.append(templ);
    noteTemplateUse(templ);
    return true;
}

void ovCore_ImageManager::noteTemplateUse(ovImage* templ)
{
    // Only templates read when first used take turns; the others hold their pixels as before.
    const int at = m_usedTemplates.indexOf(templ);
    if (at < 0)
        return;
    m_usedTemplates.move(at, m_usedTemplates.size() - 1);
    limitTemplatePixels(templ);
}

void ovCore_ImageManager::limitTemplatePixels(const ovImage* keep)
{
    m_usedTemplates.removeAll(QPointer<ovImage>());
    qint64 held = 0;
    for (const QPointer<ovImage>& templ : qAsConst(m_usedTemplates))
        if (!m_templatesLetGo.contains(templ.data()))
            held += heldBytes(templ.data());
    const qint64 budget = templatePixelBudget();
    for (const QPointer<ovImage>& entry : qAsConst(m_usedTemplates))
    {
        if (held <= budget)
            break;
        ovImage* templ = entry.data();
        // What is in use, or may hold pixels the program changed, keeps them.
        if (templ == keep || templ == m_processingImage || templ->isSelected() || m_templatesLetGo.contains(templ) ||
            m_templatesShown.contains(templ) || m_peers->isShownInAnyView(templ))
            continue;
        held -= heldBytes(templ);
        templ->releasePixels();
        // What the file gives is the original again at the next read.
        ovKeptOriginal::drop(templ);
        m_templatesLetGo.insert(templ);
    }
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
        if (templ->name() == name)
            return readListedTemplate(templ) ? templ : nullptr;
    }
    return nullptr;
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
