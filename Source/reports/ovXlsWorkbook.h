// A small writer of .xls workbooks: BIFF8 records inside a compound document (OLE2), enough for
// text cells with fonts, borders, merged ranges and column widths. Needs no spreadsheet program.
// Everything is kept in memory until save(); a workbook of the format's maximum size (65,536 rows
// of 256 columns) is refused cell by cell instead of being written past the limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

class ovXlsWorkbook
{
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    // The cell format every cell has until given another (the workbook's default cell XF).
    static constexpr int DefaultFormat = 15;

    // Line styles of a border, as the format numbers them.
    enum Line : quint8
    {
        NoLine = 0,
        Thin = 1,
        Thick = 5,
        Double = 6
    };
    enum HorizontalAlign : quint8
    {
        AlignGeneral = 0,
        AlignLeft = 1,
        AlignCentre = 2,
        AlignRight = 3
    };
    enum VerticalAlign : quint8
    {
        AlignTop = 0,
        AlignMiddle = 1,
        AlignBottom = 2
    };

    struct Font
    {
        QString name = QStringLiteral("Arial");
        int height = 200; // twips
        int weight = 400;
        int colour = 0x7FFF;
        bool operator==(const Font& o) const
        {
            return name == o.name && height == o.height && weight == o.weight && colour == o.colour;
        }
    };

    struct Format
    {
        int font = 0; // index returned by addFont
        HorizontalAlign horizontal = AlignGeneral;
        VerticalAlign vertical = AlignBottom;
        Line left = NoLine, right = NoLine, top = NoLine, bottom = NoLine;
        int borderColour = 0;
        bool operator==(const Format& o) const
        {
            return font == o.font && horizontal == o.horizontal && vertical == o.vertical && left == o.left &&
                   right == o.right && top == o.top && bottom == o.bottom && borderColour == o.borderColour;
        }
        // The border field of the record: left, right, top, bottom in four-bit steps.
        quint16 borderField() const { return quint16(left | (right << 4) | (top << 8) | (bottom << 12)); }
        quint8 alignmentByte() const { return quint8(horizontal | (vertical << 4)); }
    };

    // A new workbook holds the one empty sheet "Sheet1".
    ovXlsWorkbook();

    // Font index for the description: an equal font already added is reused.
    int addFont(const Font& font);
    // Cell format (XF) index for the description: an equal format already added is reused.
    int addFormat(const Format& format);

    // Inserts an empty sheet at the position (clamped to the sheet count); returns its index.
    // Sheet names are cut to the format's 31 characters.
    int addSheet(const QString& name, int position = -1);
    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int sheet) const;

    // Each returns false, and changes nothing, for a sheet, row or column outside the format.
    bool setText(int sheet, int row, int column, const QString& text);
    bool setFormat(int sheet, int row, int column, int format);
    // setText and setFormat at once: the way of the bulk of a large table.
    bool setCell(int sheet, int row, int column, const QString& text, int format);
    bool merge(int sheet, int row, int column, int rows, int columns);
    bool setColumnWidth(int sheet, int column, int width);

    // The "Workbook" stream (BIFF8 records) and the whole file.
    QByteArray workbookStream() const;
    QByteArray fileBytes() const;
    // Writes the file atomically: an earlier file of that name stays as it was when this fails.
    // On failure `error` (when given) holds the reason.
    bool save(const QString& path, QString* error = nullptr) const;

    // A compound document holding one stream of the given name; the stream is padded to the
    // size below which the format would want a mini stream.
    static QByteArray compoundDocument(const QByteArray& stream, const QString& streamName);
    // The same, written to a device: the stream of the given size comes from the writer, which
    // hands it to the sink piece by piece.
    using Sink = std::function<bool(const QByteArray&)>;
    static bool writeCompoundDocument(QIODevice& device, qint64 streamBytes,
                                      const std::function<bool(const Sink&)>& writeStreamTo, const QString& streamName);

private:
    // Six bytes, as a large export holds tens of millions: the content code is 0 for a cell
    // never written, 1 for a formatted empty cell, and 2 + the shared-string index for a text.
    struct Cell
    {
        quint16 low = 0, high = 0; // the content code in two halves
        quint16 format = DefaultFormat;

        quint32 code() const { return low | quint32(high) << 16; }
        void setCode(quint32 code)
        {
            low = quint16(code & 0xFFFF);
            high = quint16(code >> 16);
        }
        bool used() const { return low | high; }
        bool hasText() const { return code() >= 2; }
        quint32 text() const { return code() - 2; }
    };
    struct Sheet
    {
        QString name;
        // The cells of a row lie side by side in one of the sheet's blocks; a row that outgrows
        // its room moves to the end of the last block. A large export has millions of rows, and
        // one heap allocation per row cost more than the rest of filling a cell.
        struct Row
        {
            quint32 block = 0, offset = 0;
            quint16 size = 0, capacity = 0;
        };
        std::vector<Row> rows;
        struct BlockFree
        {
            void operator()(Cell* block) const;
        };
        std::vector<std::unique_ptr<Cell[], BlockFree>> blocks;
        quint32 blockUsed = 0;
        int lastRow = -1; // the row most recently started: its width is the next row's room

        const Cell* cells(const Row& row) const { return blocks[row.block].get() + row.offset; }
        Cell* cells(const Row& row) { return blocks[row.block].get() + row.offset; }
        // Room for `capacity` cells, keeping the row's cells.
        void place(Row& row, int capacity);
        QVector<QPair<int, int>> widths; // column, width
        struct Range
        {
            int row, column, rows, columns;
        };
        QVector<Range> merges;
    };

    Cell* cellAt(int sheet, int row, int column);
    void putText(Cell* cell, int column, const QString& text);
    static qint64 sheetSize(const Sheet& sheet);
    bool writeSheet(const Sheet& sheet, bool selected, const Sink& sink) const;
    std::vector<qint64> sheetSizes() const;
    // The workbook globals, with the sheets' offsets from their sizes.
    QByteArray globals(const std::vector<qint64>& sheetSizes) const;
    // Hands the whole stream (the globals given, then the sheets) to the sink; false when the
    // sink refused a piece.
    bool writeStream(const Sink& sink, const QByteArray& head) const;

    QVector<Font> m_fonts;
    QVector<Format> m_formats;
    std::vector<Sheet> m_sheets;
    // The index of a text among the shared strings, added when new.
    int stringIndex(const QString& text);

    QStringList m_strings;
    // Open-addressed table of the shared strings: their hash and index, -1 where free. A table
    // of plain numbers keeps the millions of look-ups of a large export cheap.
    struct Slot
    {
        quint32 hash = 0;
        qint32 index = -1;
    };
    std::vector<Slot> m_slots;
    // The last literal text of each column (by column modulo the count) and its index.
    struct Recent
    {
        const QChar* data = nullptr;
        int size = 0;
        int index = -1;
    };
    std::array<Recent, 64> m_recent;
    qint64 m_textCells = 0;
};
