// The template library of the image manager: templates listed from their files when the library
// is built, and read when they are first used.

#include "core/ovCore_ImageManager.h"

#include <QFile>
#include <QFileInfo>

#include "base/ovLog.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "platform/ovRegularFile.h"

namespace {
QString xmlPathOf(const ovImage* templ)
{
    // The picture lies beside the XML file under the template's name.
    return ovCore_TemplateFile::xmlPath(QFileInfo(templ->fullPath()).absolutePath(), templ->name());
}
} // namespace

ovImage* ovCore_ImageManager::listTemplate(const QString& xmlPath)
{
    const QFileInfo info(xmlPath);
    if (info.suffix() != QLatin1String("xml"))
        return nullptr;
    QFile file;
    ovRegularFile::Error kind = ovRegularFile::Error::None;
    if (!ovRegularFile::open(file, info.absoluteFilePath(), &kind))
    {
        ovLog::log(QStringLiteral("Open template file %1 error").arg(info.absoluteFilePath()), 2);
        if (kind == ovRegularFile::Error::NotRegular)
            ovLog::log(ovRegularFile::message(info.absoluteFilePath(), kind), 2);
        return nullptr;
    }
    QMap<QString, QString> attributes;
    QString error;
    int line = 0;
    const ovCore_TemplateFile::Parsed parsed =
        ovCore_TemplateFile::readHead(&file, ovCore_MTFactory::kMaxToolsPerImage, &attributes, &error, &line);
    file.close();
    if (parsed == ovCore_TemplateFile::Parsed::TooManyTools)
    {
        ovLog::log(tr("%1 holds more than %2 measurement tools, the most an image can hold; it is not loaded.")
                       .arg(info.absoluteFilePath())
                       .arg(ovCore_MTFactory::kMaxToolsPerImage),
                   2);
        return nullptr;
    }
    if (parsed != ovCore_TemplateFile::Parsed::Read)
    {
        ovLog::log(QStringLiteral("error: %1 at line %2(%3)").arg(error).arg(line).arg(info.fileName()), 2);
        return nullptr;
    }
    QString type = attributes.value(QStringLiteral("DPN_ImageType"));
    if (!ovCore_TemplateFile::isKnownPictureType(type))
        type = QStringLiteral("bmp");
    const QString name = info.completeBaseName();
    const QString picture = ovCore_TemplateFile::picturePath(info.absolutePath(), name, type);
    if (!QFileInfo(picture).isFile())
    {
        ovLog::log(QStringLiteral("image file [%1] does not exist").arg(picture), 2);
        return nullptr;
    }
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
    connect(templ, &QObject::destroyed, this, [this, templ] { m_unreadTemplates.remove(templ); });
    QList<ovImage*> added{templ};
    emit sigAddVImages(added);
    return templ;
}

bool ovCore_ImageManager::readListedTemplate(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return false;
    if (!m_unreadTemplates.contains(templ))
        return true;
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
    return true;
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
