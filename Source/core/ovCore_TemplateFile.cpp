#include "core/ovCore_TemplateFile.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSaveFile.h"
#include "platform/ovSharedFolderFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <limits>
#include <string_view>

#include <mutex>
#include <opencv2/imgcodecs.hpp>

#include "base/ovSettings.h"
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

// Notes where the elements of one tools element land in the bytes being written.
struct RangeRecorder
{
    const QByteArray* bytes = nullptr;
    QDomNode tools; // whose child elements are noted
    ovCore_TemplateFile::ElementRanges* ranges = nullptr;
};

void writeNode(QXmlStreamWriter& writer, const QDomNode& node, bool idFirst, RangeRecorder* recorder = nullptr);

// Writes an element and notes its bytes. The writer puts out everything at once (the ">" of
// the parent's start tag and the indentation come before the "<"; "/>" or the end tag is
// written by writeEndElement), so the element is the text between the first "<" written and
// the end of the bytes.
void writeRecordedElement(QXmlStreamWriter& writer, const QDomElement& element, bool idFirst, RangeRecorder& recorder)
{
    const int before = recorder.bytes->size();
    writeNode(writer, element, idFirst);
    ovCore_TemplateFile::ElementRange range;
    range.tag = element.tagName();
    range.id = element.attribute(QStringLiteral("ID")).toInt(&range.hasId);
    range.begin = recorder.bytes->indexOf('<', before);
    range.end = recorder.bytes->size();
    recorder.ranges->append(range);
}

void writeNode(QXmlStreamWriter& writer, const QDomNode& node, bool idFirst, RangeRecorder* recorder)
{
    if (node.isElement())
    {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        writeAttributes(writer, attributeMap(element), idFirst);
        const bool childrenAreTools = element.tagName() == ovCore_TemplateFile::kToolsTag;
        const bool noted = recorder && node == recorder->tools;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        {
            if (noted && child.isElement())
                writeRecordedElement(writer, child.toElement(), childrenAreTools, *recorder);
            else
                writeNode(writer, child, childrenAreTools, noted ? nullptr : recorder);
        }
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

// --- the layouts of the files we wrote

// A file as we last wrote it: what tells that it is still that file, and where its tools'
// elements lie. All its bytes are hashed, as a change by someone else may keep the size and
// fall within the resolution of the modification time.
struct Layout
{
    qint64 size = 0;
    QDateTime modified;
    size_t hash = 0;
    ovCore_TemplateFile::ElementRanges ranges;
};

// Layouts of this many files at most are kept (a few hundred bytes per tool each); an update
// of a file whose layout was dropped rewrites the whole file, which notes it again.
constexpr int kMaxLayouts = 64;

std::mutex& layoutMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, Layout>& layouts()
{
    static QHash<QString, Layout> map;
    return map;
}

QString layoutKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

size_t contentHash(const QByteArray& bytes)
{
    return std::hash<std::string_view>()(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void forgetLayout(const QString& path)
{
    const QString key = layoutKey(path);
    std::lock_guard<std::mutex> lock(layoutMutex());
    layouts().remove(key);
}

// Called once the bytes are in the file.
void rememberLayout(const QString& path, const QByteArray& bytes, const ovCore_TemplateFile::ElementRanges& ranges)
{
    const QFileInfo info(path);
    Layout layout;
    layout.size = info.size();
    layout.modified = info.lastModified();
    layout.hash = contentHash(bytes);
    layout.ranges = ranges;
    if (layout.size != bytes.size())
        return;
    std::lock_guard<std::mutex> lock(layoutMutex());
    QHash<QString, Layout>& map = layouts();
    if (!map.contains(info.absoluteFilePath()) && map.size() >= kMaxLayouts)
        map.erase(map.begin());
    map.insert(info.absoluteFilePath(), layout);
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
    return image ? pictureTypeForWriting(image, image->originalMat()) : QStringLiteral("bmp");
}

QString ovCore_TemplateFile::pictureTypeForWriting(const ovImage* image, const cv::Mat& pixels)
{
    if (!image)
        return QStringLiteral("bmp");
    QString type = image->property("ImageType").toString().toLower();
    if (type.isEmpty())
        type = QStringLiteral("bmp");
    if (type == QLatin1String("raw") || isSixteenBitGrey(pixels))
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

QByteArray ovCore_TemplateFile::toolFingerprint(ovMTBase* tool, const QStringList& leftOut)
{
    if (!tool)
        return QByteArray();
    QDomDocument document;
    QDomElement element = toolElement(tool, document);
    for (const QString& name : leftOut)
        element.removeAttribute(name);
    document.appendChild(element);
    return documentBytes(document);
}

namespace {
// The children of an element that the handlers write, in the writer's layout.
QByteArray handlerChildren(const QDomElement& element)
{
    QDomDocument document;
    QDomElement holder = document.createElement(QStringLiteral("Children"));
    for (const QString& tag : ovCore_TemplateFile::childElementTags())
        for (QDomElement child = element.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
            holder.appendChild(document.importNode(child, true));
    document.appendChild(holder);
    return ovCore_TemplateFile::documentBytes(document);
}
} // namespace

void ovCore_TemplateFile::restoreTool(ovMTBase* tool, const QDomElement& saved, const QStringList& kept)
{
    if (!tool || saved.isNull())
        return;
    QDomDocument document;
    const QDomElement now = toolElement(tool, document);
    QDomElement element = saved.cloneNode(true).toElement();
    for (const QString& name : kept)
    {
        if (now.hasAttribute(name))
            element.setAttribute(name, now.attribute(name));
        else
            element.removeAttribute(name);
    }
    // What the saved form names as dynamic properties, on the element or in its first condition.
    QSet<QString> named;
    const QDomElement condition = element.firstChildElement(kConditionTag);
    for (const QDomElement& holder : {element, condition})
    {
        const QDomNamedNodeMap attributes = holder.attributes();
        for (int i = 0; i < attributes.count(); ++i)
        {
            const QString name = attributes.item(i).nodeName();
            if (name.startsWith(QLatin1String("DPN_")))
                named.insert(name.mid(4));
        }
    }
    for (const QByteArray& name : tool->dynamicPropertyNames())
    {
        const QString text = QString::fromLatin1(name);
        if (text != QLatin1String("VTYPE") && !named.contains(text))
            tool->setProperty(name.constData(), QVariant());
    }
    const bool childrenChanged = handlerChildren(element) != handlerChildren(now);
    // The reader would add the conditions once more to those the tool still has.
    element.removeAttribute(QStringLiteral("DPN_DefectConditionCount"));
    tool->fromXml(element.attributes(), element);
    if (tool->defectConditions().isEmpty())
    {
        const QDomNamedNodeMap attributes = condition.attributes();
        for (int i = 0; i < attributes.count(); ++i)
        {
            const QString name = attributes.item(i).nodeName();
            if (name.startsWith(QLatin1String("DPN_")) && name != QLatin1String("DPN_VTYPE"))
                tool->setProperty(name.mid(4).toLatin1().constData(), attributes.item(i).nodeValue());
        }
    }
    if (childrenChanged)
        readChildElements(tool, element);
}

QByteArray ovCore_TemplateFile::documentBytes(ovImage* image, const QString& pictureType, ElementRanges* ranges)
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
    if (ranges)
        ranges->clear();
    RangeRecorder recorder{&bytes, QDomNode(), ranges};
    QDomDocument scratch;
    for (ovMTBase* tool : image->measurementTools())
    {
        // Tools still being drawn are not part of the file; the grid and image layers are
        // helpers of the scene, not tools of the image.
        if (!tool || !tool->isFinished() || tool->isOverlayItem())
            continue;
        qCDebug(ovTrace) << "condition : " << tool->conditionText();
        if (ranges)
            writeRecordedElement(*writer, toolElement(tool, scratch), true, recorder);
        else
            writeNode(*writer, toolElement(tool, scratch), true);
    }
    writer->writeEndElement();

    writer->writeEndElement();
    writer->writeEndDocument();
    delete writer;
    return bytes;
}

QByteArray ovCore_TemplateFile::documentBytes(const QDomDocument& document, ElementRanges* ranges)
{
    QByteArray bytes;
    QXmlStreamWriter* writer = startDocument(&bytes);
    if (ranges)
        ranges->clear();
    RangeRecorder recorder{&bytes, toolsElement(document), ranges};
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
    {
        if (!node.isProcessingInstruction())
            writeNode(*writer, node, false, ranges ? &recorder : nullptr);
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
    // Whatever happens next, the file is no longer known to be the one last noted.
    forgetLayout(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The template folder may be shared with other users: a link put there in place of a
    // template file must not make us rewrite the file it points to.
    if (QDir(QFileInfo(path).absolutePath()) == QDir(ovSettings::instance()->templateDir()) &&
        !ovSaveFileWritesInPlace(file))
    {
        file.cancelWriting();
        if (error)
            *error = QCoreApplication::translate("ovCore_TemplateFile",
                                                 "%1 is a link; files in the template folder are not written "
                                                 "through links.")
                         .arg(path);
        return false;
    }
    if (file.write(bytes) != bytes.size())
    {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!ovCommitSaveFile(file))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ovCore_TemplateFile::saveDocumentBytes(const QString& path, const QByteArray& bytes, const ElementRanges& ranges,
                                            QString* error)
{
    if (!saveBytes(path, bytes, error))
        return false;
    rememberLayout(path, bytes, ranges);
    return true;
}

void ovCore_TemplateFile::refreshToolElement(QDomElement& element, const QDomElement& fresh)
{
    const QDomNamedNodeMap attributes = fresh.attributes();
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        element.setAttribute(attribute.name(), attribute.value());
    }
    // Condition keys live on the "Condition" children; a copy on the element would shadow them.
    QStringList stale;
    const QDomNamedNodeMap old = element.attributes();
    for (int i = 0; i < old.count(); ++i)
    {
        const QString name = old.item(i).nodeName();
        if (ovMTBase::conditionKeyClass(name) == 1 && !fresh.hasAttribute(name))
            stale.append(name);
    }
    for (const QString& name : stale)
        element.removeAttribute(name);

    QStringList replaced = childElementTags();
    replaced.append(kConditionTag);
    QList<QDomElement> obsolete;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        if (replaced.contains(child.tagName()))
            obsolete.append(child);
    }
    for (QDomElement& child : obsolete)
        element.removeChild(child);
    QList<QDomNode> children;
    for (QDomNode child = fresh.firstChild(); !child.isNull(); child = child.nextSibling())
        children.append(child);
    for (const QDomNode& child : children)
        element.appendChild(child);
}

bool ovCore_TemplateFile::savesAlike(const QDomElement& a, const QDomElement& b)
{
    auto bytes = [](const QDomElement& element) {
        QDomDocument document;
        QDomElement copy = document.importNode(element, true).toElement();
        copy.removeAttribute(QStringLiteral("DPN_MT_Movable"));
        document.appendChild(copy);
        return documentBytes(document);
    };
    return bytes(a) == bytes(b);
}

// --- replacing one tool's element

ovCore_TemplateFile::InPlace ovCore_TemplateFile::replaceToolElement(const QString& path, ovMTBase* tool,
                                                                     QString* error)
{
    if (!tool)
        return InPlace::NotKnown;
    const QString key = layoutKey(path);
    Layout layout;
    {
        std::lock_guard<std::mutex> lock(layoutMutex());
        const auto it = layouts().constFind(key);
        if (it == layouts().constEnd())
            return InPlace::NotKnown;
        layout = it.value();
    }
    auto unknown = [&]() {
        forgetLayout(path);
        return InPlace::NotKnown;
    };
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != layout.size || info.lastModified() != layout.modified)
        return unknown();
    QFile file;
    if (!ovRegularFile::open(file, path))
        return unknown();
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.size() != layout.size || contentHash(bytes) != layout.hash)
        return unknown();

    // The same element the whole-document update would take: the first of the tool's type
    // name and ID. A tool without one is appended by the whole-document update.
    const QString tag = tool->typeName();
    int index = -1;
    for (int i = 0; i < layout.ranges.size() && index < 0; ++i)
    {
        const ElementRange& range = layout.ranges.at(i);
        if (range.hasId && range.id == tool->id() && range.tag == tag)
            index = i;
    }
    if (index < 0)
        return InPlace::NotKnown;
    const ElementRange range = layout.ranges.at(index);
    if (range.begin < 0 || range.begin >= range.end || range.end > bytes.size())
        return unknown();

    // Only the old element is parsed; it is then written inside a root and a tools element,
    // as the writer writes it at its depth in the file.
    QDomDocument document;
    if (!parseDocument(bytes.mid(int(range.begin), int(range.end - range.begin)), document))
        return unknown();
    QDomElement element = document.documentElement();
    bool numbered = false;
    if (element.tagName() != tag || element.attribute(QStringLiteral("ID")).toInt(&numbered) != range.id || !numbered)
        return unknown();
    const QDomElement before = element.cloneNode(true).toElement();
    refreshToolElement(element, toolElement(tool, document));
    if (savesAlike(before, element))
        return InPlace::Unchanged;
    document.removeChild(element);
    QDomElement root = document.createElement(kRootTag);
    QDomElement tools = document.createElement(kToolsTag);
    document.appendChild(root);
    root.appendChild(tools);
    tools.appendChild(element);
    ElementRanges written;
    const QByteArray framed = documentBytes(document, &written);
    if (written.size() != 1 || written.first().begin < 0)
        return unknown();
    const qint64 length = written.first().end - written.first().begin;

    QByteArray result;
    result.reserve(int(bytes.size() - (range.end - range.begin) + length));
    result.append(bytes.constData(), int(range.begin));
    result.append(framed.constData() + written.first().begin, int(length));
    result.append(bytes.constData() + range.end, int(bytes.size() - range.end));
    if (!saveBytes(path, result, error))
        return InPlace::WriteFailed;

    const qint64 shift = length - (range.end - range.begin);
    ElementRanges ranges = layout.ranges;
    ranges[index].end = range.begin + length;
    for (int i = index + 1; i < ranges.size(); ++i)
    {
        ranges[i].begin += shift;
        ranges[i].end += shift;
    }
    rememberLayout(path, result, ranges);
    return InPlace::Replaced;
}

// --- reading

bool ovCore_TemplateFile::parseDocument(const QByteArray& bytes, QDomDocument& document, QString* error, int* line)
{
    return parseTemplateDocument(bytes, document, -1, error, line) == Parsed::Read;
}

ovCore_TemplateFile::Parsed ovCore_TemplateFile::parseTemplateDocument(const QByteArray& bytes, QDomDocument& document,
                                                                       int maxTools, QString* error, int* line)
{
    auto fail = [&](const QString& reason, qint64 at) {
        if (error)
            *error = reason;
        if (line)
            *line = int(qBound<qint64>(0, at, std::numeric_limits<int>::max()));
        return Parsed::Malformed;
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
    // The tool elements of the first tools element below the root, counted as they come.
    enum class Tools
    {
        Before,
        Inside,
        After
    } tools = Tools::Before;
    int toolCount = 0;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
        case QXmlStreamReader::StartElement: {
            if (++depth > kMaxDepth)
                return fail(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth), reader.lineNumber());
            if (depth == 2 && tools == Tools::Before && reader.name() == kToolsTag)
                tools = Tools::Inside;
            else if (depth == 3 && tools == Tools::Inside && maxTools >= 0 &&
                     reader.name() != QLatin1String("LensBoundary") && ++toolCount > maxTools)
            {
                // Nothing past the limit is read: such a file is refused as a whole, and the
                // rest of it may be far larger than what was read so far.
                if (error)
                    *error = QStringLiteral("more than %1 tool elements").arg(maxTools);
                if (line)
                    *line = int(qBound<qint64>(0, reader.lineNumber(), std::numeric_limits<int>::max()));
                return Parsed::TooManyTools;
            }
            QDomElement element = built.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            current.appendChild(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 2 && tools == Tools::Inside)
                tools = Tools::After;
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
    return Parsed::Read;
}

ovCore_TemplateFile::Parsed ovCore_TemplateFile::readHead(QIODevice* device, int maxTools, QMap<QString, QString>* info,
                                                          QString* error, int* line)
{
    QXmlStreamReader reader(device);
    reader.setNamespaceProcessing(false);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : reason;
        if (line)
            *line = int(qBound<qint64>(0, reader.lineNumber(), std::numeric_limits<int>::max()));
        return Parsed::Malformed;
    };
    if (!reader.readNextStartElement())
        return fail(QStringLiteral("no root element"));
    if (reader.name() != kRootTag)
        return fail(QStringLiteral("root tag name != MK9R7"));
    if (!reader.readNextStartElement() || reader.name() != kInfoTag)
        return fail(QStringLiteral("node name != Template_Info"));
    QMap<QString, QString> attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    reader.skipCurrentElement();
    if (!reader.readNextStartElement())
        return fail(QStringLiteral("node name != MeasurementTools"));
    if (reader.name() == kProjectTag)
    {
        reader.skipCurrentElement();
        if (!reader.readNextStartElement())
            return fail(QStringLiteral("node name != MeasurementTools"));
    }
    if (reader.name() != kToolsTag)
        return fail(QStringLiteral("node name != MeasurementTools"));
    // The rest is walked for its tools and its well-formedness, as the reader will parse it.
    int depth = 2;
    int toolCount = 0;
    bool inTools = true;
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
        {
            if (++depth > kMaxDepth)
                return fail(QStringLiteral("elements nested deeper than %1").arg(kMaxDepth));
            if (depth == 3 && inTools && maxTools >= 0 && reader.name() != QLatin1String("LensBoundary") &&
                ++toolCount > maxTools)
            {
                if (error)
                    *error = QStringLiteral("more than %1 tool elements").arg(maxTools);
                if (line)
                    *line = int(qBound<qint64>(0, reader.lineNumber(), std::numeric_limits<int>::max()));
                return Parsed::TooManyTools;
            }
        }
        else if (token == QXmlStreamReader::EndElement)
        {
            if (depth == 2)
                inTools = false;
            --depth;
        }
    }
    if (reader.hasError())
        return fail(QString());
    if (info)
        *info = attributes;
    return Parsed::Read;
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
