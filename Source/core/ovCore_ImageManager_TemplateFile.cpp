// The image manager's template and scene files: the writer, the reader and the in-place
// updates of a template's file in the template folder.

#include "core/ovCore_ImageManager.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QTime>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovCore_TemplateOriginal.h"
#include "core/ovCore_TemplateReading.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovRegularFile.h"
#include "platform/ovTrace.h"

namespace {
QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

bool hasTemplateRights()
{
    return ovUserDatabase::instance()->userLevel() != USER_LEVEL_NONE;
}

// The last reader failure, so that the message saying a template is not used can say why.
QString g_lastReadFailure;

// A reader failure: in the log, so the user learns why nothing opened.
void readFailure(const QString& text)
{
    g_lastReadFailure = text;
    ovLog::log(text, 2);
}

// A tool without condition records keeps its void-definition settings as dynamic properties,
// which the writer puts on the "Condition" child; they come back from there.
void restoreConditionKeys(ovMTBase* tool, const QDomElement& element)
{
    const QDomElement condition = element.firstChildElement(ovCore_TemplateFile::kConditionTag);
    const QDomNamedNodeMap attributes = condition.attributes();
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        if (!name.startsWith(QLatin1String("DPN_")) || name.size() <= 4 || name == QLatin1String("DPN_VTYPE"))
            continue;
        tool->setProperty(name.mid(4).toLatin1().constData(), attribute.value());
    }
}

// Whether an item counts in the stacking of a picture's tools: tools are QObjects as well;
// only they, and not the overlays, raise the stack.
bool stacksAsTool(const QGraphicsItem* item)
{
    return item && item->type() == ovMTBase::Type && !static_cast<const ovMTBase*>(item)->isOverlayItem();
}

int stackedToolCount(ovImage* image)
{
    int count = 0;
    if (ovPixmapItem_Image* item = image->existingPixmapItem())
    {
        for (QGraphicsItem* child : item->childItems())
        {
            if (stacksAsTool(child))
                ++count;
        }
    }
    return count;
}
} // namespace

// --- writing

bool ovCore_ImageManager::writeTemplateFile(ovImage* image, const QString& folder, const QString& name,
                                            bool savePicture)
{
    if (!image)
        return false;
    // A template listed but not read yet has none of its tools: it is read before its file is
    // written, or the file would lose them.
    if (isTemplateUnread(image) && !readListedTemplate(image))
        return false;
    const QString xml = ovCore_TemplateFile::xmlPath(folder, name);
    if (!ovCore_TemplateFile::isSafeName(name))
    {
        ovLog::log(QStringLiteral("Invalid template name (%1)").arg(name), 2);
        return false;
    }
    // The original is what the file holds, never a copy a script or filter made of it.
    const cv::Mat pixels = savePicture ? ovTemplateOriginal::pixelsToStore(image) : cv::Mat();
    // Without a new picture the file must keep naming the picture that is already there.
    const QString type = savePicture ? ovCore_TemplateFile::pictureTypeForWriting(image, pixels)
                                     : ovCore_TemplateFile::templatePictureType(image);
    const QString picture = ovCore_TemplateFile::picturePath(folder, name, type);

    QString error;
    if (savePicture)
    {
        QByteArray bytes;
        if (!ovCore_TemplateFile::encodePicture(pixels, type, &bytes, &error) ||
            !ovCore_TemplateFile::saveBytes(picture, bytes, &error))
        {
            ovLog::log(QStringLiteral("Picture write error(%1): %2").arg(picture, error), 2);
            return false;
        }
    }
    ovCore_TemplateFile::ElementRanges ranges;
    QByteArray document;
    {
        // A board an alignment moved is stored as read: its tools go with it, onto the original.
        const bool asRead = savePicture && image->hasKeptOriginal() && pixels.data == image->keptOriginal().data;
        const ovTemplateOriginal::ToolGeometries moved = ovTemplateOriginal::moveTools(
            image->measurementTools(), asRead ? ovTemplateOriginal::toOriginalFrame(image) : QTransform());
        document = ovCore_TemplateFile::documentBytes(image, type, &ranges);
        ovTemplateOriginal::putBack(moved);
    }
    if (!ovCore_TemplateFile::saveDocumentBytes(xml, document, ranges, &error))
    {
        qCDebug(ovTrace) << "File open error";
        ovLog::log(QStringLiteral("File open error(%1)").arg(xml), 2);
        return false;
    }
    // Only now does the image refer to the files: a failed write leaves it as it was. A scene of
    // a template (another name) is a copy: the template keeps its own files.
    if (!image->isTemplate() || name == image->name())
    {
        image->setFullPath(picture);
        image->setImageTypeText(type);
    }
    ovLog::log(tr("Update Template file (%1) %2").arg(xml, timeOfDay()), 1);
    return true;
}

// --- reading

bool ovCore_TemplateReading::open(const QFileInfo& xml, QFile& file)
{
    if (xml.suffix() != QLatin1String("xml"))
        return false;
    ovRegularFile::Error kind = ovRegularFile::Error::None;
    if (ovRegularFile::open(file, xml.absoluteFilePath(), &kind))
        return true;
    readFailure(QStringLiteral("Open template file %1 error").arg(xml.absoluteFilePath()));
    if (ovRegularFile::holdsNoFile(kind))
        readFailure(ovRegularFile::message(xml.absoluteFilePath(), kind));
    return false;
}

bool ovCore_TemplateReading::parsed(ovCore_TemplateFile::Parsed result, const QFileInfo& xml, const QString& error,
                                    int line)
{
    if (result == ovCore_TemplateFile::Parsed::TooManyTools)
    {
        readFailure(ovCore_ImageManager::tr(
                        "%1 holds more than %2 measurement tools, the most an image can hold; it is not loaded.")
                        .arg(xml.absoluteFilePath())
                        .arg(ovCore_MTFactory::kMaxToolsPerImage));
        return false;
    }
    if (result != ovCore_TemplateFile::Parsed::Read)
    {
        readFailure(QStringLiteral("error: %1 at line %2(%3)").arg(error).arg(line).arg(xml.fileName()));
        return false;
    }
    return true;
}

const ovCore_TemplateReading::PictureAhead*& ovCore_TemplateReading::pictureAhead()
{
    static const PictureAhead* ahead = nullptr;
    return ahead;
}

QString ovCore_TemplateReading::picture(const QFileInfo& xml, QString type)
{
    if (!ovCore_TemplateFile::isKnownPictureType(type))
        type = QStringLiteral("bmp");
    const QString path = ovCore_TemplateFile::picturePath(xml.absolutePath(), xml.completeBaseName(), type);
    if (QFileInfo(path).isFile())
        return path;
    // A pipe or a folder under the picture's name is no missing picture: the user is told what is there.
    const ovRegularFile::Error kind = ovRegularFile::check(path);
    if (ovRegularFile::holdsNoFile(kind))
        readFailure(ovRegularFile::message(path, kind));
    else
        readFailure(QStringLiteral("image file [%1] does not exist").arg(path));
    return QString();
}

ovImage* ovCore_ImageManager::readTemplateFile(const QString& xmlPath)
{
    return readTemplate(xmlPath, nullptr);
}

QString ovCore_ImageManager::lastTemplateReadFailure()
{
    return g_lastReadFailure;
}

ovImage* ovCore_ImageManager::readTemplate(const QString& xmlPath, ovImage* into)
{
    g_lastReadFailure.clear();
    const QFileInfo info(xmlPath);
    QFile file;
    if (!ovCore_TemplateReading::open(info, file))
        return nullptr;
    QDomDocument document;
    QString parseError;
    int line = 0;
    // A file with more tools than an image holds is read no further than the limit.
    const ovCore_TemplateFile::Parsed parsed = ovCore_TemplateFile::parseTemplateDocument(
        file.readAll(), document, ovCore_MTFactory::kMaxToolsPerImage, &parseError, &line);
    file.close();
    if (!ovCore_TemplateReading::parsed(parsed, info, parseError, line))
        return nullptr;
    const QDomElement root = document.documentElement();
    if (root.tagName() != ovCore_TemplateFile::kRootTag)
    {
        readFailure(QStringLiteral("root tag name != MK9R7"));
        return nullptr;
    }
    const QDomElement infoElement = root.firstChildElement();
    if (infoElement.isNull() || infoElement.tagName() != ovCore_TemplateFile::kInfoTag)
    {
        readFailure(QStringLiteral("node name != Template_Info"));
        return nullptr;
    }
    const QString picture =
        ovCore_TemplateReading::picture(info, infoElement.attribute(QStringLiteral("DPN_ImageType")));
    if (picture.isEmpty())
        return nullptr;
    // Every dot but the last belongs to the name ("board.rev.xml" is the template "board.rev").
    const QString name = info.completeBaseName();
    QDomElement tools = infoElement.nextSiblingElement();
    if (!tools.isNull() && tools.tagName() == ovCore_TemplateFile::kProjectTag)
        tools = tools.nextSiblingElement();
    if (tools.isNull() || tools.tagName() != ovCore_TemplateFile::kToolsTag)
    {
        readFailure(QStringLiteral("node name != MeasurementTools"));
        return nullptr;
    }

    // A template listed from this file is read into the very object the program already knows;
    // everything else comes about exactly as for a template read whole.
    ovImage* image = into;
    if (!image)
        image = new ovImage(picture);
    else if (QFileInfo(image->fullPath()).absoluteFilePath() != QFileInfo(picture).absoluteFilePath())
        image->setSourceFile(picture);
    image->setName(name);
    image->fromXml(infoElement.attributes());
    // A picture decoded beside the window for this very template and file is taken as it is: the
    // window decodes nothing. Its header is weighed against the memory left now all the same.
    const ovCore_TemplateReading::PictureAhead* ahead = ovCore_TemplateReading::pictureAhead();
    if (ahead && image == into && image->originalMat().empty() &&
        QFileInfo(ahead->path).absoluteFilePath() == QFileInfo(picture).absoluteFilePath())
    {
        if (image->startFileRead(ovMemoryManager::allowanceBytes()))
            image->finishFileRead(ahead->file, ahead->drawn.bgra.empty() ? nullptr : &ahead->drawn);
    }
    else
        image->refreshDisplay();
    if (image->originalMat().empty())
    {
        // In the reader's own words, as File > Load tells them.
        readFailure(tr("The picture %1 of the template cannot be read: %2").arg(picture, image->displayProblem()));
        if (image != into)
            delete image;
        return nullptr;
    }

    // Counted once and kept up to date, rather than recounted (and the children re-sorted by
    // z) for every tool, so reading stays linear in the number of tools.
    int stacked = stackedToolCount(image);
    const QGraphicsItem* pictureItem = image->existingPixmapItem();
    for (QDomElement element = tools.firstChildElement(); !element.isNull(); element = element.nextSiblingElement())
    {
        if (element.tagName() == QLatin1String("LensBoundary"))
            continue;
        bool ok = false;
        int typeId = element.attribute(QStringLiteral("Type")).toInt(&ok);
        if (!ok)
            typeId = 0;
        ovMTBase* tool = createMeasurementTool(image, typeId);
        if (!tool)
            continue;
        tool->setId(element.attribute(QStringLiteral("ID")).toInt());
        tool->setTypeName(element.tagName());
        tool->fromXml(element.attributes(), element);
        if (tool->defectConditions().isEmpty())
            restoreConditionKeys(tool, element);
        ovCore_TemplateFile::readChildElements(tool, element);

        const QStringList position =
            element.attribute(QStringLiteral("PositionToParent")).split(QLatin1Char('_'), Qt::KeepEmptyParts);
        if (position.size() == 2)
        {
            const QPointF at = ovMTBase::boundedPoint(position.at(0).toDouble(), position.at(1).toDouble());
            tool->setPos(tool->mapToParent(at));
        }
        const double angle = element.attribute(QStringLiteral("RotationAngle")).toDouble();
        if (angle != 0.0)
            tool->setRotationAngle(angle);
        // The tool is already attached, so it counts itself; the first tool lies at 101.
        if (pictureItem && tool->parentItem() == pictureItem && stacksAsTool(tool))
            ++stacked;
        tool->setZValue(100 + stacked);
        tool->setMovable(false);
        tool->update();
    }
    return image;
}

// --- in-place updates of a template's file

std::unique_ptr<QDomDocument> ovCore_ImageManager::openTemplateDocument(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return nullptr;
    const QString path = ovCore_TemplateFile::xmlPath(m_settings->templateDir(), templ->name());
    QFile file;
    if (!ovCore_TemplateFile::isSafeName(templ->name()) || !ovRegularFile::open(file, path))
    {
        ovLog::log(tr("IM: Can not find template file (%1)").arg(templ->name()), 2);
        return nullptr;
    }
    std::unique_ptr<QDomDocument> document(new QDomDocument);
    if (!ovCore_TemplateFile::parseDocument(file.readAll(), *document) ||
        document->documentElement().tagName() != ovCore_TemplateFile::kRootTag)
    {
        ovLog::log(tr("IM: Template file is invalid (%1)").arg(templ->name()), 2);
        return nullptr;
    }
    return document;
}

std::unique_ptr<QDomDocument> ovCore_ImageManager::openTemplateDocument(ovMTBase* tool)
{
    if (!tool || !tool->image())
        return nullptr;
    return openTemplateDocument(tool->image());
}

bool ovCore_ImageManager::saveTemplateDocument(const QDomDocument& document, const QString& name)
{
    const QString path = ovCore_TemplateFile::xmlPath(m_settings->templateDir(), name);
    QString error;
    ovCore_TemplateFile::ElementRanges ranges;
    if (!ovCore_TemplateFile::isSafeName(name) ||
        !ovCore_TemplateFile::saveDocumentBytes(path, ovCore_TemplateFile::documentBytes(document, &ranges), ranges,
                                                &error))
    {
        ovLog::log(tr("IM: Can not open Template file (%1)").arg(path), 2);
        return false;
    }
    ovLog::log(tr("Update Template file (%1) %2").arg(path, timeOfDay()), 1);
    return true;
}

namespace {
QDomElement toolsOrReport(const QDomDocument& document)
{
    const QDomElement tools = ovCore_TemplateFile::toolsElement(document);
    if (tools.isNull())
        ovLog::log(ovCore_ImageManager::tr("IM: Cannot find measurement tool node"), 2);
    return tools;
}

} // namespace

void ovCore_ImageManager::slotUpdateTemplateFile(ovMTBase* tool)
{
    if (!tool || !tool->isFinished() || !tool->image() || !tool->image()->isTemplate())
        return;
    // A template being read sets its tools up from its file: nothing to write back.
    if (tool->image() == m_templateBeingRead)
        return;
    if (!hasTemplateRights())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    ovImage* templ = tool->image();
    // Most updates change one tool of a file this program wrote and nobody changed since: only
    // that tool's element is replaced, without parsing and writing back the whole document.
    if (ovCore_TemplateFile::isSafeName(templ->name()))
    {
        const QString path = ovCore_TemplateFile::xmlPath(m_settings->templateDir(), templ->name());
        QString error;
        switch (ovCore_TemplateFile::replaceToolElement(path, tool, &error))
        {
        case ovCore_TemplateFile::InPlace::Replaced:
            ovLog::log(tr("Update Template file (%1) %2").arg(path, timeOfDay()), 1);
            emit sigTemplateUpdated(templ);
            return;
        case ovCore_TemplateFile::InPlace::Unchanged:
            // Nothing of the tool changed: the file stays as it is.
            return;
        case ovCore_TemplateFile::InPlace::WriteFailed:
            ovLog::log(tr("IM: Can not open Template file (%1)").arg(path), 2);
            return;
        case ovCore_TemplateFile::InPlace::NotKnown:
            break;
        }
    }
    const std::unique_ptr<QDomDocument> document = openTemplateDocument(templ);
    if (!document)
        return;
    QDomElement tools = toolsOrReport(*document);
    if (tools.isNull())
        return;
    const QDomElement fresh = ovCore_TemplateFile::toolElement(tool, *document);
    QDomElement element = ovCore_TemplateFile::findToolElement(tools, tool);
    if (element.isNull())
    {
        tools.appendChild(fresh);
    }
    else
    {
        const QDomElement before = element.cloneNode(true).toElement();
        ovCore_TemplateFile::refreshToolElement(element, fresh);
        // Nothing of the tool changed: the file stays as it is.
        if (ovCore_TemplateFile::savesAlike(before, element))
            return;
    }
    if (saveTemplateDocument(*document, templ->name()))
        emit sigTemplateUpdated(templ);
}

void ovCore_ImageManager::removeToolNode(ovMTBase* tool)
{
    if (!tool || !tool->isFinished() || !tool->image() || !tool->image()->isTemplate())
        return;
    removeToolNodes({tool});
}

void ovCore_ImageManager::removeToolNodes(const QList<ovMTBase*>& tools)
{
    if (tools.isEmpty() || !tools.first() || !tools.first()->image())
        return;
    ovImage* templ = tools.first()->image();
    if (!templ->isTemplate() || templ == m_templateBeingRead)
        return;
    if (!hasTemplateRights())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    const std::unique_ptr<QDomDocument> document = openTemplateDocument(templ);
    if (!document)
        return;
    QDomElement toolsElement = toolsOrReport(*document);
    if (toolsElement.isNull())
        return;
    for (ovMTBase* tool : tools)
    {
        QDomElement element = ovCore_TemplateFile::findToolElement(toolsElement, tool);
        if (!element.isNull())
            toolsElement.removeChild(element);
    }
    if (saveTemplateDocument(*document, templ->name()))
        emit sigTemplateUpdated(templ);
}

bool ovCore_ImageManager::updateTemplateInfo(ovImage* templ)
{
    if (!templ || !templ->isTemplate())
        return false;
    if (!hasTemplateRights())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return false;
    }
    const QString path = ovCore_TemplateFile::xmlPath(m_settings->templateDir(), templ->name());
    QFile file;
    if (!ovCore_TemplateFile::isSafeName(templ->name()) || !QFileInfo::exists(path))
    {
        ovLog::log(QStringLiteral("Template file does not exist"), 2);
        return false;
    }
    if (!ovRegularFile::open(file, path))
    {
        ovLog::log(QStringLiteral("Template file open error"), 2);
        return false;
    }
    QDomDocument document;
    const bool parsed = ovCore_TemplateFile::parseDocument(file.readAll(), document);
    file.close();
    if (!parsed)
    {
        ovLog::log(QStringLiteral("Template file is invalid (%1)").arg(templ->name()), 2);
        return false;
    }
    if (document.documentElement().tagName() != ovCore_TemplateFile::kRootTag)
    {
        ovLog::log(QStringLiteral("Template file open error"), 2);
        return false;
    }
    QDomElement info = document.documentElement().firstChildElement();
    if (info.isNull() || info.tagName() != ovCore_TemplateFile::kInfoTag)
    {
        ovLog::log(QStringLiteral("Could not find out template info"), 2);
        return false;
    }
    const QMap<QString, QString> attributes = templ->toAttributes();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        info.setAttribute(it.key(), it.value());
    // The picture beside the file keeps its type whatever the image's property says now.
    info.setAttribute(QStringLiteral("DPN_ImageType"), ovCore_TemplateFile::templatePictureType(templ));
    QString error;
    ovCore_TemplateFile::ElementRanges ranges;
    if (!ovCore_TemplateFile::saveDocumentBytes(path, ovCore_TemplateFile::documentBytes(document, &ranges), ranges,
                                                &error))
    {
        ovLog::log(tr("IM: Can not open Template file (%1)").arg(path), 2);
        return false;
    }
    ovLog::log(QStringLiteral("Template file [%1] updated! (%2)").arg(templ->name(), timeOfDay()), 1);
    return true;
}
