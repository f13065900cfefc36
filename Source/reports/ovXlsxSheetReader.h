#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads the first sheet of an .xlsx workbook (cells, formulas, cell formats, merged ranges and
// pictures) with minizip and QXmlStreamReader. The workbooks come from anywhere, so every
// amount read is bounded: the reader counts the bytes it actually inflates (never the sizes the
// archive claims), the number of archive entries, the XML nesting and the cells.

// Every attribute of a cell format that the writer can reproduce. `key` is the whole tuple as
// bytes: two cells share a destination format only when all of it is equal.
struct ovXlsxStyle
{
    int numFmtId = 0;
    QString numFmtCode; // set for workbook-defined number formats (id >= 164)
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11.0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    int underline = 0;  // 0 none, 1 single, 2 double, 3 single accounting, 4 double accounting
    int script = 0;     // 0 none, 1 superscript, 2 subscript
    int fontColor = -1; // 0xRRGGBB, -1 automatic
    int pattern = 0;    // the pattern index of the fill (0 none, 1 solid, ...)
    int fgColor = -1;
    int bgColor = -1;
    int borderStyle[5] = {0, 0, 0, 0, 0}; // left, right, top, bottom, diagonal
    int borderColor[5] = {-1, -1, -1, -1, -1};
    int diagonalType = 0; // 0 none, 1 up, 2 down, 3 both
    int hAlign = 0;       // 0 general, 1 left, 2 center, 3 right, 4 fill, 5 justify, 6 across, 7 distributed
    int vAlign = 0;       // 0 default (bottom), 8 top, 9 bottom, 10 center, 11 justify, 12 distributed
    int rotation = 0;     // -90..90, or 270 for stacked text
    int indent = 0;
    bool shrink = false;
    bool wrap = false;
    bool locked = true;
    bool hidden = false;

    QByteArray key() const;
};

struct ovXlsxCell
{
    enum Type
    {
        Number,
        String,
        Boolean,
        Blank,
        Error
    };
    int row = 0;
    int col = 0;
    Type type = Blank;
    double number = 0.0; // number, boolean (0/1) or the cached result of a numeric formula
    QString text;        // string, error text or the cached result of a text formula
    QString formula;     // without "=", already moved to this cell for shared formulas
    int style = 0;       // index into ovXlsxSheet::styles
};

Q_DECLARE_TYPEINFO(ovXlsxCell, Q_MOVABLE_TYPE);

struct ovXlsxMerge
{
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
};

struct ovXlsxPicture
{
    QByteArray bytes;
    int topRow = 0;
    int leftCol = 0;
    int bottomRow = 0; // the anchor's last row, or an estimate from the height
    int rightCol = 0;
    int width = 0; // pixels, 0 when the drawing gives none
    int height = 0;
};

struct ovXlsxSheet
{
    QVector<ovXlsxCell> cells; // row by row, left to right
    QVector<ovXlsxStyle> styles;
    QVector<ovXlsxMerge> merges;
    QVector<ovXlsxPicture> pictures;
    // The used rectangle; lastRow and lastCol are one past the last used ones (0 when empty).
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
};

struct ovXlsxLimits
{
    qint64 maxEntryBytes = qint64(256) << 20; // inflated bytes of one part
    qint64 maxTotalBytes = qint64(1) << 30;   // inflated bytes of all parts read
    int maxEntries = 10000;
    int maxXmlDepth = 64;
    qint64 maxCells = 20000000;
    // Entries of the style tables (fonts, fills, borders, cell formats); Excel itself keeps
    // fewer than 65,000 cell formats.
    int maxStyleEntries = 65536;
    // What a workbook makes the reader build grows no faster than the file itself: each bound
    // below is the file's size times its factor, never less than its floor (so every honest small
    // file fits) and never more than the fixed bounds above.
    qint64 inflatedPerFileByte = 100;
    qint64 minInflatedBytes = qint64(16) << 20;
    qint64 cellsPerFileByte = 4;
    qint64 minCells = 250000;
    // Characters of all formulas, each copy of a shared formula counted.
    qint64 formulaCharsPerFileByte = 64;
    qint64 minFormulaChars = qint64(4) << 20;
    // Cells covered by all merged ranges (the writer visits each of them).
    qint64 mergedCellsPerFileByte = 64;
    qint64 minMergedCells = qint64(4) << 20;
};

// Reads the first sheet of `path` within `limits`, scaled to the file's size. Returns false with a
// readable reason in `error`; `sheet` is then unspecified.
[[nodiscard]] bool ovReadXlsxFirstSheet(const QString& path, ovXlsxSheet& sheet, QString& error,
                                        const ovXlsxLimits& limits = ovXlsxLimits());

// Moves the relative cell references of a formula by `rows` and `cols`; references marked
// absolute with "$", texts in quotes and function names stay as they are. A reference moved off the
// sheet becomes "#REF!".
QString ovShiftFormula(const QString& formula, int rows, int cols);

// The pixel size in the header of a PNG, JPEG, BMP or GIF picture; false for anything else or a
// header cut short.
bool ovPictureHeaderSize(const QByteArray& bytes, int& width, int& height);
