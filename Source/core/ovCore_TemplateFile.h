// The template and scene file format: an XML file (root "MK9R7") that describes an image and
// its tools, with the image's picture beside it under the same name.
//
//   <MK9R7>
//     <Template_Info .../>          the image's attribute map (ovImage::toAttributes)
//     <ProjectProperties/>
//     <MeasurementTools>
//       <Circle ID=".." Type=".." ...>   one element per finished tool, named by its type text
//         <Condition .../>               at least one: the void-defect condition keys
//         <Pin .../>                     child elements of other parts of the program
//       </Circle>
//     </MeasurementTools>
//   </MK9R7>
//
// This class holds what the writer, the reader and the in-place updates of the image manager
// share: names and paths, the picture type, serialising with a stable attribute order, the
// tool element and the hand-off of foreign child elements. It logs nothing; the image
// manager reports.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include <opencv2/core.hpp>

class ovImage;
class QIODevice;
class ovMTBase;

class ovCore_TemplateFile
{
public:
    static const QString kRootTag;      // "MK9R7"
    static const QString kInfoTag;      // "Template_Info"
    static const QString kProjectTag;   // "ProjectProperties"
    static const QString kToolsTag;     // "MeasurementTools"
    static const QString kConditionTag; // "Condition"

    // --- child elements that belong to other parts of the program
    // A tool's element may carry child elements that another part of the program owns (the
    // pin model's "Pin" elements of a BGA robot). That part installs a handler for its tag:
    // the writer asks it for the tool's elements of that tag, the reader hands it the
    // elements of that tag found below the tool's element (also when there are none, so it
    // can reset the tool), and the in-place update of a tool replaces the tool's elements of
    // that tag with fresh ones. A null writer or reader removes that half of the handler.
    //
    // "Pin" has a built-in handler until the pin model installs its own: every object of
    // ovMTBase::pins() is written as a "Pin" element whose attributes are its dynamic
    // properties, and read back as a plain QObject with those properties, owned by the tool.
    using ChildWriter = std::function<QList<QDomElement>(ovMTBase* tool, QDomDocument& document)>;
    using ChildReader = std::function<void(ovMTBase* tool, const QList<QDomElement>& elements)>;
    static void setChildElementHandler(const QString& tag, const ChildWriter& write, const ChildReader& read);
    // Puts back the built-in handlers (tests).
    static void resetChildElementHandlers();
    static QStringList childElementTags();

    // --- names and paths
    // A template or scene name typed by a user or received from elsewhere: not empty, no
    // path separator, no "..", no control character, not only dots and blanks.
    static bool isSafeName(const QString& name);
    static QString xmlPath(const QString& folder, const QString& name);
    static QString picturePath(const QString& folder, const QString& name, const QString& type);
    // A picture extension we write and read: bmp, png, jpg, jpeg, tif, tiff, gif, xpm (any
    // case). Anything else (separators, "..", unknown types) is refused.
    static bool isKnownPictureType(const QString& type);
    // The extension of a loaded template's picture: its "ImageType" when that is a known
    // picture type, else "bmp".
    static QString templatePictureType(const ovImage* image);
    // The extension the writer gives a picture: "ImageType" (lower case) when it is a known
    // type that OpenCV can write, "tif" for "raw" and for 16-bit pixels, else "bmp".
    static QString pictureTypeForWriting(const ovImage* image);
    // The same for the pixels that are written, which may be other than those the image holds.
    static QString pictureTypeForWriting(const ovImage* image, const cv::Mat& pixels);

    // --- writing
    // Where the element of one tool lies in the bytes of a file: from the "<" of its start tag
    // to one past the ">" that closes it. Noted by the writer for the elements below the tools
    // element, so one tool's element can later be replaced without parsing the whole file.
    struct ElementRange
    {
        QString tag;
        int id = 0;
        bool hasId = false; // "ID" is a whole number
        qint64 begin = 0;
        qint64 end = 0;
    };
    using ElementRanges = QVector<ElementRange>;

    // The whole XML file of an image: "DPN_ImageType" is given as `pictureType`, so the file
    // names the picture that goes with it even before the image itself takes the type. With
    // `ranges`, also where each tool's element lies in it.
    static QByteArray documentBytes(ovImage* image, const QString& pictureType, ElementRanges* ranges = nullptr);
    // The element of a tool as the writer and the in-place update make it: "ID", "Type", the
    // other attributes, the "Condition" children and the child elements of the handlers.
    static QDomElement toolElement(ovMTBase* tool, QDomDocument& document);
    // The tool's element (toolElement) without the attributes named in `leftOut`, in the
    // writer's layout: equal bytes mean the file would hold the same of the tool.
    static QByteArray toolFingerprint(ovMTBase* tool, const QStringList& leftOut);
    // Puts a tool back as `saved` (an element toolElement made of this very tool earlier)
    // describes it, as a reader of the file would set it up: its dynamic properties (those added
    // since are dropped), the values its reader takes, its condition keys and, where they
    // differ, the children of the handlers. The attributes named in `kept` keep what the tool
    // holds now. The tool's conditions are records of their own and stay as they are.
    static void restoreTool(ovMTBase* tool, const QDomElement& saved, const QStringList& kept);
    // A parsed document written back in the writer's layout (4-space indentation, attributes
    // in name order with "ID" and "Type" first); with `ranges`, also where the elements of the
    // tools element (toolsElement) lie in it.
    static QByteArray documentBytes(const QDomDocument& document, ElementRanges* ranges = nullptr);
    // Brings a tool's element read from a file up to date with the tool's fresh element (from
    // toolElement): the fresh attributes replace the old ones (others are kept, but condition
    // keys the tool no longer has are dropped), and the "Condition" children and those of the
    // child-element handlers are replaced by the fresh ones.
    static void refreshToolElement(QDomElement& element, const QDomElement& fresh);
    // Whether two elements of a tool save the same: equal but for the movable switch, which the
    // reader turns off for every tool and so is no change of the tool by itself.
    static bool savesAlike(const QDomElement& a, const QDomElement& b);
    // The pixels encoded in the picture format of `type`. False (with a reason) when OpenCV
    // cannot encode them; OpenCV's exceptions do not leave this function.
    static bool encodePicture(const cv::Mat& pixels, const QString& type, QByteArray* bytes, QString* error);
    // Writes the bytes through QSaveFile, so a failed write leaves the old file as it was.
    static bool saveBytes(const QString& path, const QByteArray& bytes, QString* error);
    // Saves a whole template or scene file as saveBytes does and, once it is saved, keeps where
    // its tools' elements lie (`ranges`, from documentBytes) together with what identifies the
    // file as written: its size, its modification time and a hash of all its bytes.
    static bool saveDocumentBytes(const QString& path, const QByteArray& bytes, const ElementRanges& ranges,
                                  QString* error);

    // --- replacing one tool's element
    enum class InPlace
    {
        Replaced,   // the file holds the tool's new element
        Unchanged,  // the file already held the tool's element as it is: nothing was written
        NotKnown,   // the file's layout is not known (not written by us, changed since, or the
                    // tool has no element yet): the caller rewrites the whole file
        WriteFailed // the new file could not be saved; the old one is as it was
    };
    // Replaces the element of `tool` (the first one of its type name and ID below the tools
    // element) in the file at `path` without parsing the rest of the file: possible while the
    // file is byte for byte what saveDocumentBytes or this function last wrote there. Only the
    // old element is parsed; it is brought up to date with refreshToolElement and written as
    // the writer writes it at that depth, the bytes around it are copied unchanged, and the
    // result goes through QSaveFile. The file is then the same as after parsing, updating and
    // writing back the whole document.
    static InPlace replaceToolElement(const QString& path, ovMTBase* tool, QString* error);

    // --- reading
    // The deepest nesting of elements a file may have. The format needs five levels (root,
    // tools, tool, child, grandchild); a deeper file is damaged, and a very deep one would
    // exhaust the stack of the DOM parser.
    static constexpr int kMaxDepth = 64;
    // Parses a template or scene file in one streaming pass, which holds no stack per level,
    // building the DOM document as it goes and refusing nesting deeper than kMaxDepth. False
    // with the reason and line of the first error otherwise.
    static bool parseDocument(const QByteArray& bytes, QDomDocument& document, QString* error = nullptr,
                              int* line = nullptr);
    // The same for reading a whole template or scene, with a bound on its tools: the first
    // "MeasurementTools" element below the root may hold at most `maxTools` tool elements
    // ("LensBoundary" elements aside; a negative bound is none). Reading stops at the first
    // element past the bound, which gives TooManyTools and no document.
    enum class Parsed
    {
        Read,
        Malformed,
        TooManyTools
    };
    static Parsed parseTemplateDocument(const QByteArray& bytes, QDomDocument& document, int maxTools,
                                        QString* error = nullptr, int* line = nullptr);
    // A template file checked in one streaming pass that builds nothing: the attributes of its
    // info element (name to value), having checked that the root, the info element, the optional
    // project properties and the tools element come in the order the reader needs, that the
    // tools element holds at most `maxTools` tool elements (as parseTemplateDocument counts them)
    // and that the file is well formed. The tools themselves are not read. Otherwise Malformed
    // (with the reason and `line`) or TooManyTools.
    static Parsed readHead(QIODevice* device, int maxTools, QMap<QString, QString>* info, QString* error,
                           int* line = nullptr);
    // The tools element of a parsed document: the root's third child, which must be named
    // "MeasurementTools". Null element otherwise.
    static QDomElement toolsElement(const QDomDocument& document);
    // The first child of the tools element with the tool's type text and ID.
    static QDomElement findToolElement(const QDomElement& tools, const ovMTBase* tool);
    // Hands the handlers their child elements of a tool's element.
    static void readChildElements(ovMTBase* tool, const QDomElement& element);
};
