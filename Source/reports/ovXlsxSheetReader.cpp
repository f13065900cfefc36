/*
 * Reads the first sheet of an .xlsx workbook into an ovXlsxSheet: cells, styles, merged ranges and
 * pictures, under limits that grow with the size of the file. ovReadXlsxFirstSheet works out the
 * limits, opens the archive and follows the relationships from the package root to the workbook
 * and on to its sheet, styles and strings. Styles and shared strings are read before the worksheet
 * because cells refer to both by index. XlsxArchive adds up the inflated bytes over the whole run
 * and BoundedXml bounds the nesting; a step that fails sets the error text and ends the reading.
 * Besides this, one function moves the references of a formula and another takes a picture's size
 * from its header bytes.
 */
#include "reports/ovXlsxSheetReader.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>
#include <limits>

namespace {
// The bounds for one file: a few kilobytes must not make the reader build gigabytes.
struct SizedLimits : ovXlsxLimits
{
    // Stays 0 until ovReadXlsxFirstSheet scales it to the file; at 0 the first formula with any
    // text would be refused.
    qint64 maxFormulaChars = 0;
    // Counts the cells the merged ranges cover, not the ranges, since one short reference can span
    // the whole sheet.
    qint64 maxMergedCells = 0;
};

// The archive of one workbook, opened once; parts are inflated on demand within the limits.
class XlsxArchive
{
public:
    // A file that cannot be opened leaves m_zip null, so isOpen() has to be asked before the other
    // methods are used. The limits are copied here, and changes the caller makes to its own
    // afterwards have no effect.
    XlsxArchive(const QString& path, const ovXlsxLimits& limits) : m_limits(limits)
    {
        m_zip = unzOpen64(QFile::encodeName(path).constData());
    }
    ~XlsxArchive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    XlsxArchive(const XlsxArchive&) = delete;
    XlsxArchive& operator=(const XlsxArchive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    bool countEntries(QString& error)
    {
        unz_global_info64 info;
        if (unzGetGlobalInfo64(m_zip, &info) != UNZ_OK)
        {
            error = QStringLiteral("not a readable zip archive");
            return false;
        }
        // Checked before a part is looked up, so an archive with a huge directory is turned away
        // early.
        if (info.number_entry > static_cast<ZPOS64_T>(m_limits.maxEntries))
        {
            error = QStringLiteral("too many parts in the archive (%1)").arg(info.number_entry);
            return false;
        }
        return true;
    }

    // The 1 asks for a case-sensitive match, the same as in read(), so both agree on whether a
    // part exists. The call also moves the archive's current entry, which does no harm because
    // read() locates its part again.
    bool has(const QString& name) { return unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK; }

    // Inflates one part; counts what really comes out, whatever the archive claims.
    bool read(const QString& name, QByteArray& out, QString& error)
    {
        out.clear();
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
        {
            error = QStringLiteral("part %1 missing").arg(name);
            return false;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        {
            error = QStringLiteral("part %1 cannot be opened").arg(name);
            return false;
        }
        // Inflating in pieces of 64 KB lets the limits stop a part after at most one piece too
        // many, before that piece is stored.
        char buffer[1 << 16];
        bool ok = true;
        for (;;)
        {
            const int got = unzReadCurrentFile(m_zip, buffer, sizeof(buffer));
            if (got < 0)
            {
                error = QStringLiteral("part %1 is damaged").arg(name);
                ok = false;
                break;
            }
            if (got == 0)
                break;
            // The total is never reset between parts, and a part read twice counts twice. It
            // bounds the work of the whole run, not just the memory held at one moment.
            m_total += got;
            // Tested before the append, so the output never grows past maxEntryBytes.
            if (out.size() + got > m_limits.maxEntryBytes || m_total > m_limits.maxTotalBytes)
            {
                error = QStringLiteral("part %1 inflates beyond the size allowed").arg(name);
                ok = false;
                break;
            }
            out.append(buffer, got);
        }
        // A checksum mismatch is reported on close.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK && ok)
        {
            error = QStringLiteral("part %1 fails its checksum").arg(name);
            ok = false;
        }
        // A part that failed halfway leaves no partial bytes for the caller to mistake for
        // content.
        if (!ok)
            out.clear();
        return ok;
    }

private:
    unzFile m_zip = nullptr;
    ovXlsxLimits m_limits;
    qint64 m_total = 0;
};

// A QXmlStreamReader that refuses nesting deeper than the limit.
class BoundedXml
{
public:
    BoundedXml(const QByteArray& data, int maxDepth) : xml(data), m_maxDepth(maxDepth) {}
    // Next start or end element; false at the end or on an error (see failed()).
    bool next()
    {
        // Skips characters, comments and processing instructions, so callers see element
        // boundaries alone. Element text is fetched with text() while the reader stands on the
        // start element.
        while (!xml.atEnd())
        {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement)
            {
                // The root element has depth 1. The count goes up here and down at the end
                // element, and readText() keeps the same count, so both ways of reading can be
                // mixed in one loop.
                if (++m_depth > m_maxDepth)
                {
                    m_tooDeep = true;
                    return false;
                }
                return true;
            }
            if (token == QXmlStreamReader::EndElement)
            {
                --m_depth;
                return true;
            }
            if (token == QXmlStreamReader::DTD)
            {
                // Workbooks never carry a DTD; one is only there to declare entities.
                m_hasDtd = true;
                return false;
            }
        }
        return false;
    }
    // Tells the two kinds of result of next() apart. After text() has run, the reader stands on an
    // end element, so a loop has to ask this before it takes the text.
    bool isStart() const { return xml.isStartElement(); }
    bool isEnd() const { return xml.isEndElement(); }
    QStringRef name() const { return xml.name(); }
    QString attr(const char* name) const { return xml.attributes().value(QLatin1String(name)).toString(); }
    QString attrNs(const char* qualified) const
    {
        // Accepts the name with its prefix or the bare local name. It serves attributes such as
        // "r:id", which are written with a namespace prefix.
        for (const auto& a : xml.attributes())
            if (a.qualifiedName() == QLatin1String(qualified) || a.name() == QLatin1String(qualified))
                return a.value().toString();
        return QString();
    }
    bool hasAttr(const char* name) const { return xml.attributes().hasAttribute(QLatin1String(name)); }
    // Reads on past the end tag of the current element, so the loop around next() never sees that
    // end. Attributes have to be fetched before this call.
    QString text() { return readText(); }
    int depth() const { return m_depth; }
    // To be asked after each loop over next(), which returns false for a normal end and for a
    // refusal alike. The class's own refusals are tested first, because they stop the loop without
    // the XML reader holding an error of its own.
    bool failed(QString& error, const QString& part) const
    {
        if (m_tooDeep)
            error = QStringLiteral("%1 nests deeper than %2 levels").arg(part).arg(m_maxDepth);
        else if (m_hasDtd)
            error = QStringLiteral("%1 declares a document type").arg(part);
        else if (xml.hasError())
            error = QStringLiteral("%1 is not well-formed XML: %2").arg(part, xml.errorString());
        else
            return false;
        return true;
    }

    // Public so that the worksheet loop can walk a cell's attributes directly. Advancing it from
    // outside would bypass the depth count.
    QXmlStreamReader xml;

private:
    // The text of the current element, its children's texts included (rich text runs).
    QString readText()
    {
        QString out;
        // The depth already includes the element whose text is wanted, so the count falls below
        // this value exactly at that element's own end tag. With an element at depth 3, a child's
        // end brings it back to 3 and the element's own end to 2, which returns.
        const int start = m_depth;
        while (!xml.atEnd())
        {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::Characters)
                out += xml.text();
            else if (token == QXmlStreamReader::StartElement)
            {
                if (++m_depth > m_maxDepth)
                {
                    // The caller gets the text gathered so far, but the flag stays set, so
                    // failed() still reports the part once the caller's loop is over.
                    m_tooDeep = true;
                    return out;
                }
                // Phonetic hints are not part of the text.
                if (xml.name() == QLatin1String("rPh"))
                {
                    // The skip swallows the end tag as well, so the level counted for this element
                    // is taken back by hand on the next line.
                    xml.skipCurrentElement();
                    --m_depth;
                }
            }
            else if (token == QXmlStreamReader::EndElement)
            {
                if (--m_depth < start)
                    return out;
            }
        }
        return out;
    }

    int m_maxDepth;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_hasDtd = false;
};

// "A1" -> (row 0, col 0); false when the text is no cell reference.
bool parseCellRef(const QString& ref, int& row, int& col)
{
    int i = 0;
    col = 0;
    while (i < ref.size() && ref.at(i).isLetter())
    {
        col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        // 16384 is column XFD, the last one of the format. Testing inside the loop also keeps a
        // long run of letters from overflowing the number.
        if (col > 16384)
            return false;
        ++i;
    }
    // Letters alone or digits alone are no cell reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    if (!ok || row < 1 || row > 1048576)
        return false;
    --row;
    --col;
    return true;
}

// The reverse of the letter step in parseCellRef, for a column counted from 0. For 27 the loop
// starts with 28: 27 % 26 = 1 gives "B", then 27 / 26 = 1 gives "A", so the name is "AB".
QString columnName(int col)
{
    QString name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.prepend(QChar('A' + (col - 1) % 26));
    return name;
}

// From "xl/worksheets/sheet1.xml" the target "../drawings/drawing1.xml" becomes
// "xl/drawings/drawing1.xml". The result has no leading slash, which is how names are written in
// the archive.
QString resolvePath(const QString& base, const QString& target)
{
    // Targets are relative to the folder of the part that names them, or absolute from the root.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : base.left(base.lastIndexOf('/') + 1) + target;
    QStringList out;
    for (const QString& seg : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        if (seg == QLatin1String(".."))
        {
            // A ".." at the root is dropped, so the path cannot climb out of the archive's own
            // tree.
            if (!out.isEmpty())
                out.removeLast();
        }
        else if (seg != QLatin1String("."))
            out << seg;
    }
    return out.join(QLatin1Char('/'));
}

// For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels", the place where the package
// format keeps a part's relationships.
QString relsOf(const QString& part)
{
    const int slash = part.lastIndexOf('/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Fills the map from relationship id to the full path of the target. A part without a
// relationships file is normal and leaves the map as it was, with true returned.
bool readRels(XlsxArchive& zip, const QString& part, const ovXlsxLimits& limits, QHash<QString, QString>& rels,
              QString& error)
{
    const QString name = relsOf(part);
    if (!zip.has(name))
        return true;
    QByteArray data;
    if (!zip.read(name, data, error))
        return false;
    BoundedXml xml(data, limits.maxXmlDepth);
    while (xml.next())
        if (xml.isStart() && xml.name() == QLatin1String("Relationship"))
            rels.insert(xml.attr("Id"), resolvePath(part, xml.attr("Target")));
    return !xml.failed(error, name);
}

// The colours of the default Office theme and the legacy indexed palette.
const int kThemeColors[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                            0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
const int kIndexedColors[] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Gives 0xRRGGBB, or -1 when the element names no colour that can be resolved. The attributes are
// tried in the order rgb, indexed, theme, and the first one present decides even if its value is
// unusable.
int readColor(const BoundedXml& xml)
{
    int color = -1;
    if (xml.hasAttr("rgb"))
    {
        bool ok = false;
        const uint argb = xml.attr("rgb").toUInt(&ok, 16);
        // The leading alpha byte is cut off: "FF4472C4" becomes 0x4472C4.
        if (ok)
            color = int(argb & 0xFFFFFF);
    }
    else if (xml.hasAttr("indexed"))
    {
        const int index = xml.attr("indexed").toInt();
        // An index past the end of the table, 64 for example, leaves the colour at -1.
        if (index >= 0 && index < int(sizeof(kIndexedColors) / sizeof(int)))
            color = kIndexedColors[index];
    }
    else if (xml.hasAttr("theme"))
    {
        const int index = xml.attr("theme").toInt();
        if (index >= 0 && index < 12)
            color = kThemeColors[index];
    }
    if (color >= 0 && xml.hasAttr("tint"))
    {
        // A negative tint moves each channel towards black, a positive one towards white. The
        // channel 0x44 (68) becomes 34 at -0.5 and 162 at 0.5, from 68 + 187 * 0.5 = 161.5
        // rounded. The bound keeps the channels within 0 to 255.
        const double tint = qBound(-1.0, xml.attr("tint").toDouble(), 1.0);
        int rgb[3] = {(color >> 16) & 255, (color >> 8) & 255, color & 255};
        for (int& c : rgb)
            c = tint < 0 ? int(std::lround(c * (1.0 + tint))) : int(std::lround(c + (255 - c) * tint));
        color = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }
    return color;
}

// The position in the table is the code stored in the style, so the order of the name tables must
// not change. An unknown or absent value gives 0, the table's first name, and the count passed in
// has to match the table's length.
int indexOf(const char* const* names, int count, const QString& value)
{
    for (int i = 0; i < count; ++i)
        if (value == QLatin1String(names[i]))
            return i;
    return 0;
}

const char* const kBorderStyles[] = {
    "none",         "thin",    "medium",        "dashed",     "dotted",           "thick",       "double", "hair",
    "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
const char* const kPatterns[] = {"none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
                                 "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
                                 "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
                                 "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};
const char* const kHAligns[] = {"general", "left",    "center",           "right",
                                "fill",    "justify", "centerContinuous", "distributed"};
const char* const kVAligns[] = {"top", "bottom", "center", "justify", "distributed"};

// The defaults stand for whatever a font element leaves out. A colour of -1 means none was given.
struct FontDef
{
    QString name = QStringLiteral("Calibri");
    double size = 11.0;
    bool bold = false, italic = false, strike = false;
    // Underline is 0 for none, 1 single, 2 double, 3 single accounting and 4 double accounting;
    // script is 1 for superscript and 2 for subscript.
    int underline = 0, script = 0, color = -1;
};
struct FillDef
{
    int pattern = 0, fg = -1, bg = -1;
};
// Both arrays are indexed left, right, top, bottom, diagonal. The same order is assumed where the
// arrays are copied into a style.
struct BorderDef
{
    int style[5] = {0, 0, 0, 0, 0};
    int color[5] = {-1, -1, -1, -1, -1};
    int diagonal = 0;
};

// Builds one flat style for each xf inside cellXfs, in file order, because a cell's "s" attribute
// is the position in that list. Fonts, fills and borders are gathered first and copied into the
// style by index, which relies on their sections coming before cellXfs, as the file format orders
// them. On success the list holds at least one style.
bool readStyles(XlsxArchive& zip, const QString& part, const ovXlsxLimits& limits, QVector<ovXlsxStyle>& styles,
                QString& error)
{
    styles.clear();
    if (part.isEmpty() || !zip.has(part))
    {
        // One default style keeps index 0 valid, which is where readWorksheet sends cells with an
        // unusable style number.
        styles.append(ovXlsxStyle());
        return true;
    }
    QByteArray data;
    if (!zip.read(part, data, error))
        return false;
    QHash<int, QString> numFmts;
    QVector<FontDef> fonts;
    QVector<FillDef> fills;
    QVector<BorderDef> borders;
    BoundedXml xml(data, limits.maxXmlDepth);
    // The same element names occur in several places: cellStyleXfs has xf elements too, and dxfs
    // has fonts, fills and borders. Other marks those two, so their entries do not shift the
    // positions the cells count on.
    enum Section
    {
        None,
        Fonts,
        Fills,
        Borders,
        CellXfs,
        Other
    } section = None;
    // The side whose element is open, or -1. A border's color element does not say which side it
    // belongs to; its parent does.
    int borderSide = -1;
    while (xml.next())
    {
        const QStringRef n = xml.name();
        // Counts the four lists together on each start and end element, so the reading stops at
        // the first element after the limit is passed.
        if (fonts.size() + fills.size() + borders.size() + styles.size() > limits.maxStyleEntries)
        {
            error =
                QStringLiteral("%1 holds more cell formats than allowed (%2)").arg(part).arg(limits.maxStyleEntries);
            return false;
        }
        if (xml.isEnd())
        {
            // Leaving a section clears the state, so entries that follow outside of it are not
            // added to its list.
            if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("borders") ||
                n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs") || n == QLatin1String("dxfs"))
                section = None;
            else if (section == Borders &&
                     (n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top") ||
                      n == QLatin1String("bottom") || n == QLatin1String("diagonal") || n == QLatin1String("start") ||
                      n == QLatin1String("end")))
                borderSide = -1;
            continue;
        }
        if (n == QLatin1String("numFmt"))
            numFmts.insert(xml.attr("numFmtId").toInt(), xml.attr("formatCode"));
        else if (n == QLatin1String("fonts"))
            section = Fonts;
        else if (n == QLatin1String("fills"))
            section = Fills;
        else if (n == QLatin1String("borders"))
            section = Borders;
        else if (n == QLatin1String("cellXfs"))
            section = CellXfs;
        else if (n == QLatin1String("cellStyleXfs") || n == QLatin1String("dxfs"))
            section = Other;
        else if (section == Fonts)
        {
            if (n == QLatin1String("font"))
                fonts.append(FontDef());
            else if (fonts.isEmpty())
                continue;
            else if (n == QLatin1String("b"))
                fonts.last().bold = xml.attr("val") != QLatin1String("0") && xml.attr("val") != QLatin1String("false");
            else if (n == QLatin1String("i"))
                fonts.last().italic =
                    xml.attr("val") != QLatin1String("0") && xml.attr("val") != QLatin1String("false");
            else if (n == QLatin1String("strike"))
                fonts.last().strike =
                    xml.attr("val") != QLatin1String("0") && xml.attr("val") != QLatin1String("false");
            else if (n == QLatin1String("u"))
            {
                // An empty u element has no "val" and falls through to 1, a single underline.
                const QString v = xml.attr("val");
                fonts.last().underline = v == QLatin1String("double")             ? 2
                                         : v == QLatin1String("singleAccounting") ? 3
                                         : v == QLatin1String("doubleAccounting") ? 4
                                         : v == QLatin1String("none")             ? 0
                                                                                  : 1;
            }
            else if (n == QLatin1String("vertAlign"))
                fonts.last().script = xml.attr("val") == QLatin1String("superscript") ? 1
                                      : xml.attr("val") == QLatin1String("subscript") ? 2
                                                                                      : 0;
            else if (n == QLatin1String("sz"))
                fonts.last().size = xml.attr("val").toDouble();
            else if (n == QLatin1String("name"))
                fonts.last().name = xml.attr("val");
            else if (n == QLatin1String("color"))
                fonts.last().color = readColor(xml);
        }
        else if (section == Fills)
        {
            if (n == QLatin1String("fill"))
                fills.append(FillDef());
            else if (fills.isEmpty())
                continue;
            else if (n == QLatin1String("patternFill"))
                fills.last().pattern = indexOf(kPatterns, 19, xml.attr("patternType"));
            else if (n == QLatin1String("fgColor"))
                fills.last().fg = readColor(xml);
            else if (n == QLatin1String("bgColor"))
                fills.last().bg = readColor(xml);
        }
        else if (section == Borders)
        {
            if (n == QLatin1String("border"))
            {
                borders.append(BorderDef());
                // Bit 1 stands for the diagonal going up and bit 2 for the one going down, so 3
                // means both.
                borders.last().diagonal = (xml.attr("diagonalUp") == QLatin1String("1") ? 1 : 0) |
                                          (xml.attr("diagonalDown") == QLatin1String("1") ? 2 : 0);
                continue;
            }
            if (borders.isEmpty())
                continue;
            // "start" and "end" are other names for the left and right side and share their slots.
            const int side = (n == QLatin1String("left") || n == QLatin1String("start"))  ? 0
                             : (n == QLatin1String("right") || n == QLatin1String("end")) ? 1
                             : n == QLatin1String("top")                                  ? 2
                             : n == QLatin1String("bottom")                               ? 3
                             : n == QLatin1String("diagonal")                             ? 4
                                                                                          : -1;
            if (side >= 0)
            {
                borderSide = side;
                borders.last().style[side] = indexOf(kBorderStyles, 14, xml.attr("style"));
            }
            else if (n == QLatin1String("color") && borderSide >= 0)
                borders.last().color[borderSide] = readColor(xml);
        }
        else if (section == CellXfs)
        {
            if (n == QLatin1String("xf"))
            {
                ovXlsxStyle s;
                s.numFmtId = xml.attr("numFmtId").toInt();
                // Built-in number formats have no numFmt element, so their code stays empty and
                // the id alone identifies them.
                s.numFmtCode = numFmts.value(s.numFmtId);
                const int font = xml.attr("fontId").toInt();
                // A missing fontId reads as 0 and takes the first font. An index outside the list
                // leaves the style's own defaults in place; fill and border work the same way.
                if (font >= 0 && font < fonts.size())
                {
                    const FontDef& f = fonts.at(font);
                    s.fontName = f.name;
                    s.fontSize = f.size;
                    s.bold = f.bold;
                    s.italic = f.italic;
                    s.strike = f.strike;
                    s.underline = f.underline;
                    s.script = f.script;
                    s.fontColor = f.color;
                }
                const int fill = xml.attr("fillId").toInt();
                if (fill >= 0 && fill < fills.size())
                {
                    s.pattern = fills.at(fill).pattern;
                    s.fgColor = fills.at(fill).fg;
                    s.bgColor = fills.at(fill).bg;
                }
                const int border = xml.attr("borderId").toInt();
                if (border >= 0 && border < borders.size())
                {
                    std::copy(borders.at(border).style, borders.at(border).style + 5, s.borderStyle);
                    std::copy(borders.at(border).color, borders.at(border).color + 5, s.borderColor);
                    s.diagonalType = borders.at(border).diagonal;
                }
                styles.append(s);
            }
            else if (styles.isEmpty())
                continue;
            else if (n == QLatin1String("alignment"))
            {
                // alignment and protection are children of an xf, so they complete the style
                // appended last.
                ovXlsxStyle& s = styles.last();
                if (xml.hasAttr("horizontal"))
                    s.hAlign = indexOf(kHAligns, 8, xml.attr("horizontal"));
                // Vertical codes start at 8, right after the eight horizontal names, so the two
                // sets cannot be confused: "center" gives 2 there and 10 here.
                if (xml.hasAttr("vertical"))
                    s.vAlign = 8 + indexOf(kVAligns, 5, xml.attr("vertical"));
                const int rot = xml.attr("textRotation").toInt();
                // The file writes 0 to 90 for upward angles and 91 to 180 for downward ones. So 45
                // stays 45 and 120 becomes 90 - 120 = -30, while 255, text stacked letter by
                // letter, becomes 270.
                s.rotation = rot == 255 ? 270 : rot > 90 ? 90 - rot : rot;
                s.indent = xml.attr("indent").toInt();
                s.wrap = xml.attr("wrapText") == QLatin1String("1") || xml.attr("wrapText") == QLatin1String("true");
                s.shrink =
                    xml.attr("shrinkToFit") == QLatin1String("1") || xml.attr("shrinkToFit") == QLatin1String("true");
            }
            else if (n == QLatin1String("protection"))
            {
                ovXlsxStyle& s = styles.last();
                // An absent attribute keeps the style's default instead of being read as false.
                if (xml.hasAttr("locked"))
                    s.locked = xml.attr("locked") != QLatin1String("0") && xml.attr("locked") != QLatin1String("false");
                if (xml.hasAttr("hidden"))
                    s.hidden = xml.attr("hidden") == QLatin1String("1") || xml.attr("hidden") == QLatin1String("true");
            }
        }
    }
    if (xml.failed(error, part))
        return false;
    if (styles.isEmpty())
        styles.append(ovXlsxStyle());
    return true;
}

// Adds one string for each si element, empty ones included, because cells refer to strings by
// position. A workbook without the part is accepted and leaves the list empty.
bool readSharedStrings(XlsxArchive& zip, const QString& part, const ovXlsxLimits& limits, QStringList& strings,
                       QString& error)
{
    if (part.isEmpty() || !zip.has(part))
        return true;
    QByteArray data;
    if (!zip.read(part, data, error))
        return false;
    BoundedXml xml(data, limits.maxXmlDepth);
    while (xml.next())
        if (xml.isStart() && xml.name() == QLatin1String("si"))
            strings << xml.text();
    return !xml.failed(error, part);
}

// A pixel at 96 dpi is 9525 EMU, and adding half of that rounds to the nearest: 14287 gives 1 and
// 14288 gives 2.
qint64 emuToPixels(qint64 emu)
{
    return (emu + 4762) / 9525;
}

// Collects each anchor's position, size and image id while it is open and adds the picture at the
// anchor's end tag. A drawing that cannot be read, or an image part that is listed but missing,
// fails the whole sheet.
bool readDrawing(XlsxArchive& zip, const QString& part, const ovXlsxLimits& limits, ovXlsxSheet& sheet, QString& error)
{
    // Read first, since the drawing names its images by relationship id and the paths are needed
    // at the end of each anchor.
    QHash<QString, QString> rels;
    if (!readRels(zip, part, limits, rels, error))
        return false;
    QByteArray data;
    if (!zip.read(part, data, error))
        return false;
    BoundedXml xml(data, limits.maxXmlDepth);
    struct Anchor
    {
        bool active = false;
        bool twoCell = false;
        int from[2] = {0, 0}; // col, row
        int to[2] = {0, 0};
        // Points at from or to while that element is open and is null otherwise, so col and row
        // elements elsewhere are ignored. It points into this same variable, and resetting the
        // anchor clears it too.
        int* target = nullptr;
        int cx = 0, cy = 0;
        QString embed;
    } a;
    int* current = nullptr;
    bool inPic = false;
    while (xml.next())
    {
        const QStringRef n = xml.name();
        if (xml.isEnd())
        {
            if (n == QLatin1String("twoCellAnchor") || n == QLatin1String("oneCellAnchor") ||
                n == QLatin1String("absoluteAnchor"))
            {
                // Anchors around charts or shapes have no pic element and are passed over, as is a
                // picture whose id is not among the relationships.
                if (inPic && !a.embed.isEmpty() && rels.contains(a.embed))
                {
                    ovXlsxPicture pic;
                    // An image used by several anchors is inflated for each of them and counts
                    // towards the total each time.
                    if (!zip.read(rels.value(a.embed), pic.bytes, error))
                        return false;
                    pic.leftCol = a.from[0];
                    pic.topRow = a.from[1];
                    pic.width = a.cx;
                    pic.height = a.cy;
                    if (a.twoCell)
                    {
                        pic.rightCol = a.to[0];
                        pic.bottomRow = a.to[1];
                    }
                    else
                    {
                        // Rows are 20 pixels high unless a sheet says otherwise.
                        pic.rightCol = pic.leftCol + qMax(0, a.cx / 64);
                        pic.bottomRow = pic.topRow + qMax(0, (a.cy + 19) / 20);
                    }
                    sheet.pictures.append(pic);
                }
                // Clears everything, so an anchor lacking a size or an image cannot inherit those
                // of the one before.
                a = Anchor();
                inPic = false;
            }
            else if (n == QLatin1String("from") || n == QLatin1String("to"))
                a.target = nullptr;
            continue;
        }
        if (n == QLatin1String("twoCellAnchor") || n == QLatin1String("oneCellAnchor") ||
            n == QLatin1String("absoluteAnchor"))
        {
            a = Anchor();
            a.active = true;
            a.twoCell = n == QLatin1String("twoCellAnchor");
        }
        else if (!a.active)
            continue;
        else if (n == QLatin1String("from"))
            a.target = a.from;
        else if (n == QLatin1String("to"))
            a.target = a.to;
        else if (a.target && (n == QLatin1String("col") || n == QLatin1String("row")))
        {
            // The slot is chosen before text() is called, because that call moves the reader on
            // and the element's name is then no longer current. Text that is no number counts as
            // 0.
            current = n == QLatin1String("col") ? &a.target[0] : &a.target[1];
            *current = qBound(0, xml.text().trimmed().toInt(), 1048575);
            // text() consumed the end element.
        }
        else if (n == QLatin1String("pic"))
            inPic = true;
        else if (n == QLatin1String("blip"))
            a.embed = xml.attrNs("r:embed");
        else if (n == QLatin1String("ext") && xml.hasAttr("cx"))
        {
            // The bounds turn negative sizes into 0 and stop at 1,048,576 pixels, so the narrowing
            // to int cannot overflow.
            a.cx = int(qBound<qint64>(0, emuToPixels(xml.attr("cx").toLongLong()), 1 << 20));
            a.cy = int(qBound<qint64>(0, emuToPixels(xml.attr("cy").toLongLong()), 1 << 20));
        }
    }
    return !xml.failed(error, part);
}

// Goes through the sheet once: a cell is prepared at its start tag, filled by the v, is and f
// elements inside it and stored at its end tag. sheet.styles must already be filled, as the style
// numbers are checked against it. The drawing is read last, when the sheet's own XML is done.
bool readWorksheet(XlsxArchive& zip, const QString& part, const SizedLimits& limits, const QStringList& strings,
                   ovXlsxSheet& sheet, QString& error)
{
    QByteArray data;
    if (!zip.read(part, data, error))
        return false;
    BoundedXml xml(data, limits.maxXmlDepth);
    // A guess of 48 bytes of XML per cell, so that a part of 4,800,000 bytes reserves 100,000
    // cells. It saves repeated growth and decides nothing else.
    sheet.cells.reserve(int(qMin<qint64>(data.size() / 48, limits.maxCells)));
    // The formula that opens a shared group, with the cell it was written for; later cells are
    // shifted by their distance from there.
    struct SharedFormula
    {
        QString text;
        int row, col;
    };
    QHash<int, SharedFormula> shared;
    QString drawingId;
    // Row and column numbers are optional in the file. These two hold the place of the next row or
    // cell that does not state its own.
    int nextRow = 0;
    int firstRow = INT_MAX, lastRow = -1, firstCol = INT_MAX, lastCol = -1;
    // One object is reused for all cells, and between cells its row field carries the current row.
    ovXlsxCell cell;
    bool inCell = false;
    QString cellType;
    QString value;
    bool hasValue = false;
    int nextCol = 0;
    qint64 formulaChars = 0;
    qint64 mergedCells = 0;
    while (xml.next())
    {
        const QStringRef n = xml.name();
        if (xml.isEnd())
        {
            if (n == QLatin1String("c") && inCell)
            {
                inCell = false;
                if (cellType == QLatin1String("s"))
                {
                    // A position outside the list leaves the cell without a text, but it is still
                    // stored with its style and formula.
                    const int index = value.toInt();
                    if (hasValue && index >= 0 && index < strings.size())
                    {
                        cell.type = ovXlsxCell::String;
                        cell.text = strings.at(index);
                    }
                }
                else if (cellType == QLatin1String("str") || cellType == QLatin1String("inlineStr"))
                {
                    cell.type = ovXlsxCell::String;
                    cell.text = value;
                }
                else if (cellType == QLatin1String("b"))
                {
                    cell.type = ovXlsxCell::Boolean;
                    cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
                }
                else if (cellType == QLatin1String("e"))
                {
                    cell.type = ovXlsxCell::Error;
                    cell.text = value;
                }
                else if (hasValue)
                {
                    cell.type = ovXlsxCell::Number;
                    cell.number = value.toDouble();
                }
                // Tested before the append, so the list never holds more than the limit.
                if (sheet.cells.size() >= limits.maxCells)
                {
                    error = QStringLiteral("more cells than allowed (%1)").arg(limits.maxCells);
                    return false;
                }
                sheet.cells.append(cell);
                firstRow = qMin(firstRow, cell.row);
                lastRow = qMax(lastRow, cell.row);
                firstCol = qMin(firstCol, cell.col);
                lastCol = qMax(lastCol, cell.col);
            }
            continue;
        }
        if (n == QLatin1String("row"))
        {
            bool ok = false;
            const int r = xml.attr("r").toInt(&ok);
            // An unusable number falls back to the row after the previous one.
            nextRow = ok && r >= 1 && r <= 1048576 ? r - 1 : nextRow;
            nextCol = 0;
            // The row counter moves on at the row's end; keep it for the cells of this one.
            cell.row = nextRow;
            ++nextRow;
        }
        else if (n == QLatin1String("c"))
        {
            inCell = true;
            // Saved because the reset on the next line wipes the row along with the rest.
            const int row = cell.row;
            cell = ovXlsxCell();
            cell.row = row;
            cell.col = nextCol;
            // One pass over the attributes: cells are the bulk of every workbook.
            cellType.clear();
            for (const QXmlStreamAttribute& a : xml.xml.attributes())
            {
                const QStringRef an = a.name();
                if (an == QLatin1String("r"))
                {
                    int r = 0, c = 0;
                    if (parseCellRef(a.value().toString(), r, c))
                    {
                        // The cell's own reference wins over the counted position, and cells after
                        // it without a reference carry on from there.
                        cell.row = r;
                        cell.col = c;
                    }
                }
                else if (an == QLatin1String("s"))
                    cell.style = a.value().toInt();
                else if (an == QLatin1String("t"))
                    cellType = a.value().toString();
            }
            nextCol = cell.col + 1;
            // Everything that looks up sheet.styles with this number can rely on it being in
            // range, as readStyles leaves at least one style.
            if (cell.style < 0 || cell.style >= sheet.styles.size())
                cell.style = 0;
            value.clear();
            hasValue = false;
        }
        else if (!inCell)
        {
            if (n == QLatin1String("mergeCell"))
            {
                const QStringList ends = xml.attr("ref").split(QLatin1Char(':'));
                ovXlsxMerge m;
                // A reference without a colon is no range and is ignored, as is one with an
                // unreadable end.
                if (ends.size() == 2 && parseCellRef(ends.at(0), m.firstRow, m.firstCol) &&
                    parseCellRef(ends.at(1), m.lastRow, m.lastCol))
                {
                    // Corners given in reverse are put in order: "C3:A1" becomes rows 0 to 2 and
                    // columns 0 to 2. The count below needs this to stay positive.
                    if (m.lastRow < m.firstRow)
                        std::swap(m.firstRow, m.lastRow);
                    if (m.lastCol < m.firstCol)
                        std::swap(m.firstCol, m.lastCol);
                    // Widened before multiplying, because a merge of the whole sheet covers
                    // 1,048,576 * 16,384 = 17,179,869,184 cells, more than an int holds.
                    // Overlapping ranges are counted once for each range.
                    mergedCells += qint64(m.lastRow - m.firstRow + 1) * (m.lastCol - m.firstCol + 1);
                    if (mergedCells > limits.maxMergedCells)
                    {
                        error = QStringLiteral("the merged ranges cover more cells than allowed (%1)")
                                    .arg(limits.maxMergedCells);
                        return false;
                    }
                    sheet.merges.append(m);
                }
            }
            else if (n == QLatin1String("drawing"))
                drawingId = xml.attrNs("r:id");
        }
        else if (n == QLatin1String("v"))
        {
            value = xml.text();
            hasValue = true;
        }
        else if (n == QLatin1String("is"))
        {
            value = xml.text();
            hasValue = true;
        }
        else if (n == QLatin1String("f"))
        {
            // Both attributes are taken before text(), which leaves the start element and its
            // attributes behind.
            const bool isShared = xml.attr("t") == QLatin1String("shared");
            const int si = xml.attr("si").toInt();
            const QString text = xml.text();
            if (isShared && text.isEmpty())
            {
                // The cell repeats its group's first formula, moved to where the cell is: a copy of
                // its own, so each repeat counts.
                const auto it = shared.constFind(si);
                // A repeat whose group has not been opened yet in the file keeps an empty formula.
                if (it != shared.constEnd())
                {
                    // Counted before the copy is made, so the copy that would pass the limit is
                    // never built. If C1 opens a group with "A1+B1", the repeat in C3 is two rows
                    // down and gets "A3+B3".
                    formulaChars += it->text.size();
                    if (formulaChars <= limits.maxFormulaChars)
                        cell.formula = ovShiftFormula(it->text, cell.row - it->row, cell.col - it->col);
                }
            }
            else
            {
                formulaChars += text.size();
                cell.formula = text;
                if (isShared)
                    shared.insert(si, {text, cell.row, cell.col});
            }
            if (formulaChars > limits.maxFormulaChars)
            {
                error = QStringLiteral("the formulas (shared ones counted at each cell) are longer than allowed (%1 "
                                       "characters)")
                            .arg(limits.maxFormulaChars);
                return false;
            }
        }
    }
    if (xml.failed(error, part))
        return false;
    // The last row and column are stored one past the end: cells from B2 to D5 give rows 1 to 5
    // and columns 1 to 4. With no cells the sheet keeps its defaults. Merged ranges and pictures
    // do not widen this area.
    if (lastRow >= 0)
    {
        sheet.firstRow = firstRow;
        sheet.lastRow = lastRow + 1;
        sheet.firstCol = firstCol;
        sheet.lastCol = lastCol + 1;
    }
    if (!drawingId.isEmpty())
    {
        QHash<QString, QString> rels;
        if (!readRels(zip, part, limits, rels, error))
            return false;
        // An id without a relationship gives an empty path, and the sheet is then read without
        // pictures.
        const QString drawing = rels.value(drawingId);
        if (!drawing.isEmpty() && !readDrawing(zip, drawing, limits, sheet, error))
            return false;
    }
    return true;
}
} // namespace

// Styles with equal fields give equal bytes, so the result can serve as a lookup key. A field left
// out here would let two styles that differ only in it share one key. Strings are written with
// their length, so neighbouring ones cannot run together.
QByteArray ovXlsxStyle::key() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << numFmtId << numFmtCode << fontName << fontSize << bold << italic << strike << underline << script << fontColor
      << pattern << fgColor << bgColor;
    for (int i = 0; i < 5; ++i)
        s << borderStyle[i] << borderColor[i];
    s << diagonalType << hAlign << vAlign << rotation << indent << shrink << wrap << locked << hidden;
    return out;
}

namespace {
// Multiplies the file size by the factor and keeps the result between floor and cap, with the cap
// winning if the two conflict. With factor 100, floor 5,000,000 and cap 50,000,000, a file of
// 10,000 bytes gets 5,000,000, one of 200,000 gets 20,000,000 and one of 1,000,000 gets
// 50,000,000.
qint64 scaled(qint64 fileBytes, qint64 factor, qint64 floor, qint64 cap)
{
    // Tests by division, so the product is formed only when it fits; a factor of 0 is treated as 1
    // in the divisor.
    const qint64 wanted = fileBytes > std::numeric_limits<qint64>::max() / qMax<qint64>(factor, 1)
                              ? std::numeric_limits<qint64>::max()
                              : fileBytes * factor;
    return qMin(cap, qMax(floor, wanted));
}
} // namespace

// On true the sheet is complete. On false the error text holds the reason and the sheet may be
// partly filled, so its content should be dropped.
bool ovReadXlsxFirstSheet(const QString& path, ovXlsxSheet& sheet, QString& error, const ovXlsxLimits& given)
{
    sheet = ovXlsxSheet();
    const qint64 fileBytes = qMax<qint64>(0, QFileInfo(path).size());
    SizedLimits limits;
    // Takes over the caller's fixed limits, such as the XML depth, before the ones that depend on
    // the file size are replaced below.
    static_cast<ovXlsxLimits&>(limits) = given;
    limits.maxTotalBytes = scaled(fileBytes, given.inflatedPerFileByte, given.minInflatedBytes, given.maxTotalBytes);
    // Needs the scaled total from the line before: a single part can never be allowed more than
    // all parts together.
    limits.maxEntryBytes = qMin(given.maxEntryBytes, limits.maxTotalBytes);
    limits.maxCells = scaled(fileBytes, given.cellsPerFileByte, given.minCells, given.maxCells);
    limits.maxFormulaChars =
        scaled(fileBytes, given.formulaCharsPerFileByte, given.minFormulaChars, std::numeric_limits<qint64>::max());
    limits.maxMergedCells =
        scaled(fileBytes, given.mergedCellsPerFileByte, given.minMergedCells, std::numeric_limits<qint64>::max());
    // The archive copies the limits, so they have to be final at this point.
    XlsxArchive zip(path, limits);
    if (!zip.isOpen())
    {
        // Both cases look alike to the archive, so the file system is asked which message fits.
        error = QFile::exists(path) ? QStringLiteral("not a readable zip archive") : QStringLiteral("file not found");
        return false;
    }
    if (!zip.countEntries(error))
        return false;
    // The workbook part, then its first sheet and its shared parts.
    QString workbook = QStringLiteral("xl/workbook.xml");
    {
        // The block frees the inflated bytes before the next part is read; the blocks below do the
        // same. If the root relationships are missing or name no workbook, the usual path set
        // above is used.
        QByteArray data;
        if (zip.has(QStringLiteral("_rels/.rels")))
        {
            if (!zip.read(QStringLiteral("_rels/.rels"), data, error))
                return false;
            BoundedXml xml(data, limits.maxXmlDepth);
            while (xml.next())
                if (xml.isStart() && xml.name() == QLatin1String("Relationship") &&
                    xml.attr("Type").endsWith(QLatin1String("/officeDocument")))
                    workbook = resolvePath(QString(), xml.attr("Target"));
            if (xml.failed(error, QStringLiteral("_rels/.rels")))
                return false;
        }
    }
    QHash<QString, QString> workbookRels;
    if (!readRels(zip, workbook, limits, workbookRels, error))
        return false;
    QString firstSheetId;
    {
        QByteArray data;
        if (!zip.read(workbook, data, error))
            return false;
        BoundedXml xml(data, limits.maxXmlDepth);
        while (xml.next())
            if (xml.isStart() && xml.name() == QLatin1String("sheet") && firstSheetId.isEmpty())
                firstSheetId = xml.attrNs("r:id");
        if (xml.failed(error, workbook))
            return false;
    }
    // Empty when the workbook lists no sheet and also when the sheet's id has no relationship;
    // both end with the same message.
    const QString sheetPart = workbookRels.value(firstSheetId);
    if (sheetPart.isEmpty())
    {
        error = QStringLiteral("the workbook has no sheet");
        return false;
    }
    QString stylesPart, stringsPart;
    {
        // The relationship types name the styles and shared strings parts.
        QByteArray data;
        // A second pass over the same part, because readRels keeps ids and paths but not the
        // types.
        if (!zip.read(relsOf(workbook), data, error))
            return false;
        BoundedXml xml(data, limits.maxXmlDepth);
        while (xml.next())
            if (xml.isStart() && xml.name() == QLatin1String("Relationship"))
            {
                const QString type = xml.attr("Type");
                if (type.endsWith(QLatin1String("/styles")))
                    stylesPart = resolvePath(workbook, xml.attr("Target"));
                else if (type.endsWith(QLatin1String("/sharedStrings")))
                    stringsPart = resolvePath(workbook, xml.attr("Target"));
            }
        if (xml.failed(error, relsOf(workbook)))
            return false;
    }
    QStringList strings;
    // Fills sheet.styles and the strings, and both must be complete before readWorksheet runs.
    if (!readStyles(zip, stylesPart, limits, sheet.styles, error) ||
        !readSharedStrings(zip, stringsPart, limits, strings, error))
        return false;
    return readWorksheet(zip, sheetPart, limits, strings, sheet, error);
}

// Copies the formula piece by piece and changes only words that look like a cell reference. A part
// marked with $ stays fixed: moved by 2 rows and 3 columns, "$A1+B$2" becomes "$A3+E$2".
QString ovShiftFormula(const QString& formula, int rows, int cols)
{
    if (rows == 0 && cols == 0)
        return formula;
    QString out;
    out.reserve(formula.size() + 8);
    const int n = formula.size();
    int i = 0;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); };
    while (i < n)
    {
        const QChar c = formula.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        {
            // Texts and quoted sheet names are copied as they are ("" and '' escape the quote).
            int j = i + 1;
            while (j < n)
            {
                if (formula.at(j) == c)
                {
                    if (j + 1 < n && formula.at(j + 1) == c)
                        j += 2;
                    else
                        break;
                }
                else
                    ++j;
            }
            // If the closing quote is missing, the rest of the formula is copied and the loop
            // ends.
            out += formula.midRef(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('$') || c == QLatin1Char('_'))
        {
            // Takes the longest run of word characters and $, so a name such as Tax_A1 is judged
            // as a whole and its tail is not mistaken for a reference.
            int j = i;
            while (j < n && (isWordChar(formula.at(j)) || formula.at(j) == QLatin1Char('$')))
                ++j;
            const QString word = formula.mid(i, j - i);
            // A word before a bracket is a function: LOG10( would otherwise pass as column LOG,
            // row 10.
            const bool isCall = j < n && formula.at(j) == QLatin1Char('(');
            static const QRegularExpression ref(QStringLiteral("^(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})$"));
            const auto m = isCall ? QRegularExpressionMatch() : ref.match(word);
            const bool afterWord = i > 0 && (isWordChar(formula.at(i - 1)));
            if (m.hasMatch() && !afterWord)
            {
                int row = m.captured(4).toInt() - 1;
                int col = 0;
                for (QChar ch : m.captured(2))
                    col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
                --col;
                if (m.captured(3).isEmpty())
                    row += rows;
                if (m.captured(1).isEmpty())
                    col += cols;
                // A reference pushed off the sheet becomes the error a spreadsheet shows there, as
                // when A1 is moved up by one row.
                if (row < 0 || row > 1048575 || col < 0 || col > 16383)
                    out += QStringLiteral("#REF!");
                else
                    out += m.captured(1) + columnName(col) + m.captured(3) + QString::number(row + 1);
            }
            else
                out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Recognises PNG, JPEG, BMP and GIF by their first bytes and reads the size without decoding the
// image. Each branch checks the length before it touches a byte. The outputs count only when true
// is returned, since they may already be written when a size of 0 is refused.
bool ovPictureHeaderSize(const QByteArray& bytes, int& width, int& height)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int n = bytes.size();
    auto be16 = [b](int i) { return (b[i] << 8) | b[i + 1]; };
    auto be32 = [b](int i) {
        // A value of 2^31 or more turns negative here and is then refused by the test for a
        // positive size.
        return int((uint(b[i]) << 24) | (uint(b[i + 1]) << 16) | (uint(b[i + 2]) << 8) | b[i + 3]);
    };
    auto le32 = [b](int i) {
        return int(uint(b[i]) | (uint(b[i + 1]) << 8) | (uint(b[i + 2]) << 16) | (uint(b[i + 3]) << 24));
    };
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 24 && std::equal(png, png + 8, b))
    {
        // The header chunk follows the 8-byte signature, and after its 4-byte length and 4-byte
        // type the width starts at byte 16 and the height at byte 20.
        width = be32(16);
        height = be32(20);
        return width > 0 && height > 0;
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8)
    {
        // Walk the segments up to the first start-of-frame marker.
        int i = 2;
        while (i + 4 <= n)
        {
            if (b[i] != 0xFF)
                return false;
            const int marker = b[i + 1];
            if (marker == 0xFF)
            {
                // Any number of 0xFF bytes may stand before a marker as padding, so just one is
                // stepped over.
                ++i;
                continue;
            }
            // These markers stand alone with no length field, so reading one would take unrelated
            // bytes for a length.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            {
                i += 2;
                continue;
            }
            const int length = be16(i + 2);
            // The length includes its own two bytes, so a smaller value is malformed.
            if (length < 2)
                return false;
            // Start-of-frame markers lie between 0xC0 and 0xCF, but 0xC4, 0xC8 and 0xCC in that
            // range have other meanings and carry no image size.
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof)
            {
                // Marker, length and sample precision take five bytes, then come the height and
                // the width with two bytes each, nine in all.
                if (i + 9 > n)
                    return false;
                height = be16(i + 5);
                width = be16(i + 7);
                return width > 0 && height > 0;
            }
            // The 2 is for the marker, which the length does not include.
            i += 2 + length;
        }
        return false;
    }
    if (n >= 26 && b[0] == 'B' && b[1] == 'M')
    {
        width = le32(18);
        // A negative height marks a bitmap stored from the top row down; its size is the absolute
        // value.
        height = std::abs(le32(22));
        return width > 0 && height > 0;
    }
    if (n >= 10 && bytes.startsWith("GIF8"))
    {
        // The size follows the six-byte signature as two 16-bit numbers, low byte first.
        width = b[6] | (b[7] << 8);
        height = b[8] | (b[9] << 8);
        return width > 0 && height > 0;
    }
    return false;
}
