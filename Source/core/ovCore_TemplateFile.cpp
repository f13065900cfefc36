#include "core/ovCore_TemplateFile.h"

#include <QDebug>
#include <QDir>
#include <QMap>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

#include <opencv2/imgcodecs.hpp>

#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovTrace.h"

const QString ovCore_TemplateFile::kRootTag = QStringLiteral("MK9R7");
const QString ovCore_TemplateFile::kInfoTag = QStringLiteral("Template_Info");
const QString ovCore_TemplateFile::kProjectTag = QStringLiteral("ProjectProperties");
const QString ovCore_TemplateFile::kToolsTag = QStringLiteral("MeasurementTools");
const QString ovCore_TemplateFile::kConditionTag = QStringLiteral("Condition");

namespace {
struct Handler
{
    ovCore_TemplateFile::ChildWriter write;
    ovCore_TemplateFile::ChildReader read;
};

// Pins as the tool holds them until the pin model takes over its elements: objects whose
// dynamic properties are the pin's parameters.
QList<QDomElement> writePlainPins(ovMTBase* tool, QDomDocument& document)
{
    QList<QDomElement> elements;
    for (QObject* pin : tool->pins())
    {
        if (!pin)
            continue;
        QDomElement element = document.createElement(QStringLiteral("Pin"));
        for (const QByteArray& name : pin->dynamicPropertyNames())
            element.setAttribute(QString::fromLatin1(name), pin->property(name.constData()).toString());
        elements.append(element);
    }
    return elements;
}

void readPlainPins(ovMTBase* tool, const QList<QDomElement>& elements)
{
    if (elements.isEmpty())
        return;
    qDeleteAll(tool->pins());
    tool->pins().clear();
    for (const QDomElement& element : elements)
    {
        QObject* pin = new QObject;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i)
        {
            const QDomAttr attribute = attributes.item(i).toAttr();
            pin->setProperty(attribute.name().toLatin1().constData(), attribute.value());
        }
        tool->pins().append(pin);
    }
}

QMap<QString, Handler> builtInHandlers()
{
    QMap<QString, Handler> handlers;
    handlers.insert(QStringLiteral("Pin"), Handler{writePlainPins, readPlainPins});
    return handlers;
}

QMap<QString, Handler>& handlers()
{
    static QMap<QString, Handler> map = builtInHandlers();
    return map;
}

// Attributes in name order (UTF-16 code units, as QMap orders QStrings); the elements of the
// tools start with "ID" and "Type" so a reader of the file sees what a tool is first.
void writeAttributes(QXmlStreamWriter& writer, const QMap<QString, QString>& attributes, bool idFirst)
{
    if (idFirst)
    {
        for (const QString& key : {QStringLiteral("ID"), QStringLiteral("Type")})
        {
            const auto it = attributes.constFind(key);
            if (it != attributes.constEnd())
                writer.writeAttribute(key, it.value());
        }
    }
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
    {
        if (idFirst && (it.key() == QLatin1String("ID") || it.key() == QLatin1String("Type")))
            continue;
        writer.writeAttribute(it.key(), it.value());
    }
}

QMap<QString, QString> attributeMap(const QDomElement& element)
{
    QMap<QString, QString> map;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        map.insert(attribute.name(), attribute.value());
    }
    return map;
}

void writeNode(QXmlStreamWriter& writer, const QDomNode& node, bool idFirst)
{
    if (node.isElement())
    {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        writeAttributes(writer, attributeMap(element), idFirst);
        const bool childrenAreTools = element.tagName() == ovCore_TemplateFile::kToolsTag;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(writer, child, childrenAreTools);
        writer.writeEndElement();
    }
    else if (node.isCDATASection())
    {
        writer.writeCDATA(node.nodeValue());
    }
    else if (node.isText())
    {
        // Indentation of the parsed file is not content; the writer makes its own.
        if (!node.nodeValue().trimmed().isEmpty())
            writer.writeCharacters(node.nodeValue());
    }
    else if (node.isComment())
    {
        writer.writeComment(node.nodeValue());
    }
}

QXmlStreamWriter* startDocument(QByteArray* bytes)
{
    auto* writer = new QXmlStreamWriter(bytes);
    writer->setAutoFormatting(true);
    writer->setAutoFormattingIndent(4);
    writer->writeStartDocument();
    return writer;
}

bool isSixteenBitGrey(const cv::Mat& pixels)
{
    return pixels.type() == CV_16UC1 || pixels.type() == CV_16SC1;
}
} // namespace

// --- child elements

void ovCore_TemplateFile::setChildElementHandler(const QString& tag, const ChildWriter& write, const ChildReader& read)
{
    if (tag.isEmpty() || tag == kConditionTag)
        return;
    if (!write && !read)
    {
        handlers().remove(tag);
        return;
    }
    handlers().insert(tag, Handler{write, read});
}

void ovCore_TemplateFile::resetChildElementHandlers()
{
    handlers() = builtInHandlers();
}

QStringList ovCore_TemplateFile::childElementTags()
{
    return handlers().keys();
}

void ovCore_TemplateFile::readChildElements(ovMTBase* tool, const QDomElement& element)
{
    if (!tool)
        return;
    const QMap<QString, Handler> current = handlers();
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
    {
        if (!it.value().read)
            continue;
        QList<QDomElement> elements;
        for (QDomElement child = element.firstChildElement(it.key()); !child.isNull();
             child = child.nextSiblingElement(it.key()))
            elements.append(child);
        it.value().read(tool, elements);
    }
}

// --- names and paths

bool ovCore_TemplateFile::isSafeName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    bool onlyDots = true;
    for (const QChar c : name)
    {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        if (c != QLatin1Char('.') && !c.isSpace())
            onlyDots = false;
    }
    return !onlyDots;
}

QString ovCore_TemplateFile::xmlPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".xml"));
}

QString ovCore_TemplateFile::picturePath(const QString& folder, const QString& name, const QString& type)
{
    return QDir(folder).filePath(name + QLatin1Char('.') + type);
}

bool ovCore_TemplateFile::isKnownPictureType(const QString& type)
{
    static const QStringList known = {QStringLiteral("bmp"),  QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                      QStringLiteral("gif"),  QStringLiteral("xpm")};
    return known.contains(type.toLower());
}

QString ovCore_TemplateFile::templatePictureType(const ovImage* image)
{
    const QString type = image ? image->property("ImageType").toString() : QString();
    return isKnownPictureType(type) ? type : QStringLiteral("bmp");
}

QString ovCore_TemplateFile::pictureTypeForWriting(const ovImage* image)
{
    if (!image)
        return QStringLiteral("bmp");
    QString type = image->property("ImageType").toString().toLower();
    if (type.isEmpty())
        type = QStringLiteral("bmp");
    if (type == QLatin1String("raw") || isSixteenBitGrey(image->originalMat()))
        type = QStringLiteral("tif");
    // Types from files (or ones OpenCV reads but cannot write, such as gif) become bmp, so
    // the picture lands beside the XML file under a name we chose.
    if (!isKnownPictureType(type) || !cv::haveImageWriter(("x." + type).toStdString()))
        type = QStringLiteral("bmp");
    return type;
}

// --- writing

QDomElement ovCore_TemplateFile::toolElement(ovMTBase* tool, QDomDocument& document)
{
    QDomElement element = tool->toXmlElement(document);
    const QMap<QString, Handler> current = handlers();
    for (auto it = current.constBegin(); it != current.constEnd(); ++it)
    {
        if (!it.value().write)
            continue;
        for (const QDomElement& child : it.value().write(tool, document))
        {
            if (child.tagName() == it.key())
                element.appendChild(child);
        }
    }
    return element;
}

QByteArray ovCore_TemplateFile::documentBytes(ovImage* image, const QString& pictureType)
{
    QByteArray bytes;
    QXmlStreamWriter* writer = startDocument(&bytes);
    writer->writeStartElement(kRootTag);

    QMap<QString, QString> info = image->toAttributes();
    info.insert(QStringLiteral("DPN_ImageType"), pictureType);
    writer->writeStartElement(kInfoTag);
    writeAttributes(*writer, info, false);
    writer->writeEndElement();

    writer->writeStartElement(kProjectTag);
    writer->writeEndElement();

    writer->writeStartElement(kToolsTag);
    QDomDocument scratch;
    for (ovMTBase* tool : image->measurementTools())
    {
        // Tools still being drawn are not part of the file; the grid and image layers are
        // helpers of the scene, not tools of the image.
        if (!tool || !tool->isFinished() || tool->isOverlayItem())
            continue;
        qCDebug(ovTrace) << "condition : " << tool->conditionText();
        writeNode(*writer, toolElement(tool, scratch), true);
    }
    writer->writeEndElement();

    writer->writeEndElement();
    writer->writeEndDocument();
    delete writer;
    return bytes;
}

QByteArray ovCore_TemplateFile::documentBytes(const QDomDocument& document)
{
    QByteArray bytes;
    QXmlStreamWriter* writer = startDocument(&bytes);
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
    {
        if (!node.isProcessingInstruction())
            writeNode(*writer, node, false);
    }
    writer->writeEndDocument();
    delete writer;
    return bytes;
}

bool ovCore_TemplateFile::encodePicture(const cv::Mat& pixels, const QString& type, QByteArray* bytes, QString* error)
{
    if (pixels.empty())
    {
        if (error)
            *error = QStringLiteral("no pixels");
        return false;
    }
    try
    {
        std::vector<uchar> buffer;
        if (!cv::imencode(("." + type).toStdString(), pixels, buffer) || buffer.empty())
        {
            if (error)
                *error = QStringLiteral("cannot encode as %1").arg(type);
            return false;
        }
        *bytes = QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<int>(buffer.size()));
        return true;
    }
    catch (const cv::Exception& e)
    {
        if (error)
            *error = QString::fromStdString(e.msg);
        return false;
    }
}

bool ovCore_TemplateFile::saveBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size())
    {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- reading

bool ovCore_TemplateFile::parseDocument(const QByteArray& bytes, QDomDocument& document, QString* error, int* line)
{
    auto fail = [&](const QString& reason, qint64 at) {
        if (error)
            *error = reason;
        if (line)
            *line = int(qBound<qint64>(0, at, std::numeric_limits<int>::max()));
        return false;
    };
    // One streaming pass both checks the nesting and builds the document, so a large template
    // is parsed once (the DOM's own parser would parse it a second time, and recursively).
    // The document is what the DOM's parser makes of our files: whitespace-only text dropped,
    // no namespace processing.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    // Built with its document type, so the document exists before its first node is added
    // (a default-constructed one is null until setContent or createElement makes it).
    QDomDocument built{QDomDocumentType()};
    QDomNode current = built;
    int depth = 0;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
        case QXmlStreamReader::StartElement:
        {
            if (++depth > kMaxDepth)
                return fail(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth), reader.lineNumber());
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current.appendChild(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            current = current.parentNode();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                current.appendChild(built.createCDATASection(reader.text().toString()));
            else if (!reader.isWhitespace())
                current.appendChild(built.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment:
            current.appendChild(built.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            current.appendChild(built.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                  reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            current.appendChild(built.createEntityReference(reader.name().toString()));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return fail(reader.errorString(), reader.lineNumber());
    document = built;
    return true;
}

QDomElement ovCore_TemplateFile::toolsElement(const QDomDocument& document)
{
    // Files without "ProjectProperties" are read as well, so their tools can be updated too.
    const QDomElement root = document.documentElement();
    QDomElement child = root.firstChildElement();
    for (int i = 0; i < 3 && !child.isNull(); ++i, child = child.nextSiblingElement())
    {
        if (child.tagName() == kToolsTag)
            return child;
    }
    return QDomElement();
}

QDomElement ovCore_TemplateFile::findToolElement(const QDomElement& tools, const ovMTBase* tool)
{
    if (!tool)
        return QDomElement();
    for (QDomElement child = tools.firstChildElement(tool->typeName()); !child.isNull();
         child = child.nextSiblingElement(tool->typeName()))
    {
        bool ok = false;
        if (child.attribute(QStringLiteral("ID")).toInt(&ok) == tool->id() && ok)
            return child;
    }
    return QDomElement();
}
