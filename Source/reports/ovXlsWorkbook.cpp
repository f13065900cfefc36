/*
 * Builds an Excel 97-2003 workbook in memory and writes it as a compound document. Setters go
 * through cellAt, which finds or creates the cell, and texts are kept once in a shared table to
 * which cells refer by number. Writing starts with sheetSizes, because globals has to store each
 * sheet's offset before any sheet is written; writeStream then sends the globals and the sheets
 * through a sink. writeCompoundDocument wraps that stream in header, directory and allocation
 * tables, and must be told its exact length beforehand. The workbook must not change between
 * computing the sizes and writing the sheets.
 */
#include "reports/ovXlsWorkbook.h"
#include "platform/ovSaveFile.h"

#include <QBuffer>
#include <QSaveFile>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {
// The largest data part of one record; longer data continues in CONTINUE records.
constexpr int kMaxRecordData = 8224;

// These ids go into the file as they stand, as the first two bytes of each record.
enum Record : quint16
{
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecCodepage = 0x0042,
    RecWindow1 = 0x003D,
    RecDateMode = 0x0022,
    RecFont = 0x0031,
    RecXf = 0x00E0,
    RecStyle = 0x0293,
    RecBoundSheet = 0x0085,
    RecSst = 0x00FC,
    RecContinue = 0x003C,
    RecDimensions = 0x0200,
    RecColInfo = 0x007D,
    RecLabelSst = 0x00FD,
    RecBlank = 0x0201,
    RecWindow2 = 0x023E,
    RecMergedCells = 0x00E5
};

// Appends the low 16 bits with the low byte first, whatever the byte order of the machine: 0x0809
// becomes 09 08. Higher bits are dropped silently, so callers keep their values in range.
void put16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Overwrites four bytes that are already there, low byte first; at + 3 must lie inside b. globals
// uses it to fill in offsets it can't know when it writes the record.
void set32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Writes a four-byte header, id and length, and then the data. It doesn't split anything: the
// caller keeps data within kMaxRecordData, as SstWriter and the merge loop in writeSheet do.
void record(QByteArray& out, quint16 id, const QByteArray& data)
{
    put16(out, id);
    put16(out, quint32(data.size()));
    out.append(data);
}

// A single character above 0xFF makes the whole string two bytes per character. "Größe" still fits
// one byte each, while a euro sign (0x20AC) doesn't.
bool needsWideChars(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

// With wide false the high byte is dropped, which loses nothing only because callers have asked
// needsWideChars about the whole string first.
void appendChars(QByteArray& b, const QString& s, int from, int count, bool wide)
{
    for (int i = from; i < from + count; ++i)
    {
        const ushort u = s.at(i).unicode();
        b.append(char(u & 0xFF));
        if (wide)
            b.append(char(u >> 8));
    }
}

// A short string with an 8-bit length (sheet and font names).
void putShortString(QByteArray& b, const QString& s)
{
    // The length byte counts characters, not bytes, and holds at most 255; addSheet keeps sheet
    // names to 31.
    const bool wide = needsWideChars(s);
    b.append(char(s.size()));
    b.append(char(wide ? 1 : 0));
    appendChars(b, s, 0, s.size(), wide);
}

// The data is always 16 bytes, 20 with the record header, and sheetSize counts on that. The type
// tells the globals (0x0005) from a worksheet (0x0010).
QByteArray bof(quint16 type)
{
    QByteArray d;
    put16(d, 0x0600);
    put16(d, type);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

// Writes the shared strings, splitting them over CONTINUE records where the data grows past the
// record limit. A string's header never splits; its characters do, and each continued part starts
// with the option byte again.
class SstWriter
{
public:
    explicit SstWriter(QByteArray& out) : m_out(out) {}

    // Must come before the first add: the two counts are the first eight bytes of the table and
    // leave that much less room for strings in the first record.
    void begin(quint32 total, quint32 unique)
    {
        m_id = RecSst;
        put32(m_data, total);
        put32(m_data, unique);
    }
    void add(const QString& s)
    {
        const bool wide = needsWideChars(s);
        const int charSize = wide ? 2 : 1;
        // The three header bytes and at least one character have to fit, or the string starts in a
        // new record. For a wide string 8,219 bytes in use still fit exactly (8,219 + 3 + 2 =
        // 8,224), while 8,220 force a flush.
        if (m_data.size() + 3 + charSize > kMaxRecordData)
            flush();
        put16(m_data, quint32(s.size()));
        m_data.append(char(wide ? 1 : 0));
        int done = 0;
        while (done < s.size())
        {
            // The division rounds down, so a two-byte character is never cut in half; an odd byte
            // at the end of a record stays unused.
            int room = (kMaxRecordData - m_data.size()) / charSize;
            if (room <= 0)
            {
                flush();
                // The repeated option byte costs one byte, so a continued record takes 8,223
                // narrow or 4,111 wide characters.
                m_data.append(char(wide ? 1 : 0));
                room = (kMaxRecordData - m_data.size()) / charSize;
            }
            const int n = std::min(room, int(s.size()) - done);
            appendChars(m_data, s, done, n, wide);
            done += n;
        }
    }
    void end() { flush(); }

private:
    void flush()
    {
        record(m_out, m_id, m_data);
        m_data.clear();
        // Only the first record written carries the SST id; whatever follows is a continuation of
        // it.
        m_id = RecContinue;
    }
    QByteArray& m_out;
    QByteArray m_data;
    quint16 m_id = RecSst;
};
} // namespace

ovXlsWorkbook::ovXlsWorkbook()
{
    // The four fonts every workbook starts with; the format numbers fonts from here on with
    // index 4 left out.
    for (int i = 0; i < 4; ++i)
        m_fonts.append(Font());
    addSheet(QStringLiteral("Sheet1"));
}

// Equal fonts share one entry, so asking twice gives the same number. A font equal to the default
// one is found at position 0.
int ovXlsWorkbook::addFont(const Font& font)
{
    int i = int(m_fonts.indexOf(font));
    if (i < 0)
    {
        m_fonts.append(font);
        i = int(m_fonts.size()) - 1;
    }
    // List positions 0 to 3 are used as they are and later ones move up by one: the fifth font, at
    // position 4, gets number 5. globals writes the list without a gap, since only the numbering
    // skips 4.
    return i < 4 ? i : i + 1;
}

int ovXlsWorkbook::addFormat(const Format& format)
{
    int i = int(m_formats.indexOf(format));
    if (i < 0)
    {
        m_formats.append(format);
        i = int(m_formats.size()) - 1;
    }
    // Must match the order in which globals writes the XF records: DefaultFormat style entries,
    // the plain cell format at index DefaultFormat, then this list. The first added format is
    // therefore DefaultFormat + 1.
    return DefaultFormat + 1 + i;
}

// A position outside the present sheets appends. Inserting in front of others moves them up by
// one, so sheet numbers a caller noted earlier have to be adjusted.
int ovXlsWorkbook::addSheet(const QString& name, int position)
{
    const int at = (position < 0 || position > sheetCount()) ? sheetCount() : position;
    Sheet sheet;
    // Excel allows at most 31 characters in a sheet name; longer names are cut.
    sheet.name = name.left(31);
    m_sheets.insert(m_sheets.begin() + at, std::move(sheet));
    return at;
}

QString ovXlsWorkbook::sheetName(int sheet) const
{
    return (sheet >= 0 && sheet < sheetCount()) ? m_sheets[size_t(sheet)].name : QString();
}

void ovXlsWorkbook::Sheet::BlockFree::operator()(Cell* block) const
{
    // The blocks come from std::aligned_alloc, so they go back through free and not delete; no
    // Cell destructor runs.
    std::free(block);
}

// Gives the row a new run of cells at the end of the current block and copies its old cells there.
// The old run is not reused, which is why cellAt tries to ask for the right width at once. Cell
// pointers into the row taken before the move then point at the abandoned copy.
void ovXlsWorkbook::Sheet::place(Row& row, int capacity)
{
    // Blocks of one huge page: the hundreds of megabytes of a large export are then touched
    // page by page in two-megabyte steps instead of four-kilobyte ones.
    constexpr size_t BlockBytes = size_t(2) << 20;
    constexpr quint32 BlockCells = quint32(BlockBytes / sizeof(Cell));
    static_assert(BlockCells >= MaxColumns, "a block holds the widest row");
    // A row never spans two blocks: if the rest of the block is too small, it is left unused and a
    // new block starts.
    if (blocks.empty() || blockUsed + quint32(capacity) > BlockCells)
    {
        void* memory = std::aligned_alloc(BlockBytes, BlockBytes);
        if (!memory)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(memory, BlockBytes, MADV_HUGEPAGE); // only a hint; plain pages work the same
#endif
        blocks.emplace_back(static_cast<Cell*>(memory));
        blockUsed = 0;
    }
    // The row keeps a block number and an offset, not an address, and its size stays as it was;
    // only place and capacity change.
    const Row moved{quint32(blocks.size() - 1), blockUsed, row.size, quint16(capacity)};
    blockUsed += quint32(capacity);
    Cell* to = cells(moved);
    // aligned_alloc returns raw memory, so each cell is constructed first; those beyond the copied
    // ones stay unused until a setter fills them.
    std::uninitialized_fill_n(to, capacity, Cell());
    if (row.size)
        std::copy(cells(row), cells(row) + row.size, to);
    row = moved;
}

// Returns null for a sheet, row or column out of range; otherwise the row is created or widened as
// needed, so even looking at a cell makes it exist. Cells passed over on the way are unused, and
// the writers skip them. The pointer is good until the row next moves to a wider place.
ovXlsWorkbook::Cell* ovXlsWorkbook::cellAt(int sheet, int row, int column)
{
    if (sheet < 0 || sheet >= sheetCount() || row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        return nullptr;
    Sheet& s = m_sheets[size_t(sheet)];
    if (size_t(row) >= s.rows.size())
    {
        // Rows are reserved in steps, at least 4,096 and then doubling, so that filling a sheet
        // downwards doesn't copy the row table for each new row.
        if (s.rows.capacity() <= size_t(row))
            s.rows.reserve(std::max<size_t>(size_t(row) + 1, std::max<size_t>(4096, 2 * s.rows.capacity())));
        s.rows.resize(size_t(row) + 1);
    }
    Sheet::Row& line = s.rows[size_t(row)];
    if (column >= line.size)
    {
        if (column >= line.capacity)
        {
            // A row is filled from the left, one cell at a time: a new row gets the width of the
            // row started before it, so that every line of a table is placed once.
            int room = std::max(column + 1, 2 * int(line.capacity));
            // If the row before has 12 cells, a new row begun at column 0 gets room for 12 and
            // isn't moved while they are filled. Without this it would grow 1, 2, 4, 8, 16 and
            // leave its old places behind each time.
            if (line.capacity == 0 && s.lastRow >= 0 && s.lastRow != row)
                room = std::max(room, int(s.rows[size_t(s.lastRow)].size));
            if (line.capacity == 0)
                s.lastRow = row;
            s.place(line, std::min(room, int(MaxColumns)));
        }
        line.size = quint16(column + 1);
    }
    return s.cells(line) + column;
}

void ovXlsWorkbook::putText(Cell* cell, int column, const QString& text)
{
    int index;
    // A literal of the program (an empty-cell filler, a verdict) keeps its characters at one
    // place for ever: seen again in the same column it needs no look-up.
    if (QString::DataPtr(const_cast<QString&>(text).data_ptr())->ref.isStatic())
    {
        // Columns share the entries by remainder; a clash costs only a new look-up, because
        // pointer and length are compared before the index is used.
        Recent& recent = m_recent[size_t(column) % m_recent.size()];
        if (recent.index < 0 || recent.data != text.constData() || recent.size != int(text.size()))
            recent = {text.constData(), int(text.size()), stringIndex(text)};
        index = recent.index;
    }
    else
        index = stringIndex(text);
    // Counted only when the cell had no text before, so overwriting a text leaves the total right.
    // globals writes this number as the count of references to the shared strings.
    if (!cell->hasText())
        ++m_textCells;
    // Text codes start at 2, since 1 marks a cell with a format and no text (see setFormat).
    // String 0 is stored as 2.
    cell->setCode(quint32(index) + 2);
}

bool ovXlsWorkbook::setText(int sheet, int row, int column, const QString& text)
{
    Cell* cell = cellAt(sheet, row, column);
    if (!cell)
        return false;
    putText(cell, column, text);
    return true;
}

bool ovXlsWorkbook::setCell(int sheet, int row, int column, const QString& text, int format)
{
    // Valid numbers run from 0 to DefaultFormat plus the number of added formats. For any other
    // the text is still stored, the cell keeps the format it had, and the result is false.
    if (format < 0 || format > DefaultFormat + int(m_formats.size()))
    {
        setText(sheet, row, column, text);
        return false;
    }
    Cell* cell = cellAt(sheet, row, column);
    if (!cell)
        return false;
    putText(cell, column, text);
    cell->format = quint16(format);
    return true;
}

// Returns the position of the text in m_strings, adding it if it is new. The look-up is a hash
// table with linear probing over m_slots. Positions never change and strings are not removed, so
// cells can keep the number; a text no cell uses any longer is still written to the file.
int ovXlsWorkbook::stringIndex(const QString& text)
{
    // FNV-1a over the UTF-16 units; the texts of a table are short.
    quint32 hash = 2166136261u;
    const auto* units = reinterpret_cast<const ushort*>(text.constData());
    const int size = int(text.size());
    for (int i = 0; i < size; ++i)
        hash = (hash ^ units[i]) * 16777619u;
    // At most half the slots are filled, so the probing loops always meet an empty one and end.
    // With 1,024 slots the table doubles on the first call after 512 strings are held.
    if (m_slots.empty() || size_t(m_strings.size()) * 2 >= m_slots.size())
    {
        std::vector<Slot> table(m_slots.empty() ? 1024 : 2 * m_slots.size());
        // The table size is a power of two, 1,024 or a doubling of it, which lets a mask replace
        // the remainder.
        const size_t mask = table.size() - 1;
        for (const Slot& slot : m_slots)
            if (slot.index >= 0)
            {
                // The slots carry their full hash, so growing the table doesn't read the strings
                // again.
                size_t at = slot.hash & mask;
                while (table[at].index >= 0)
                    at = (at + 1) & mask;
                table[at] = slot;
            }
        m_slots.swap(table);
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask)
    {
        const Slot& slot = m_slots[at];
        if (slot.index < 0)
            break;
        if (slot.hash == hash)
        {
            // Different texts can have the same hash, so the characters decide.
            const QString& known = m_strings.at(slot.index);
            if (known.size() == size && std::memcmp(known.constData(), units, size_t(size) * sizeof(ushort)) == 0)
                return slot.index;
        }
    }
    const int index = int(m_strings.size());
    m_strings.append(text);
    m_slots[at] = {hash, index};
    return index;
}

bool ovXlsWorkbook::setFormat(int sheet, int row, int column, int format)
{
    if (format < 0 || format > DefaultFormat + int(m_formats.size()))
        return false;
    Cell* cell = cellAt(sheet, row, column);
    if (!cell)
        return false;
    cell->format = format;
    // Without a code the writers would skip the cell and its format would be lost; code 1 has it
    // written as a BLANK record. A cell with text keeps its code.
    if (!cell->used())
        cell->setCode(1);
    return true;
}

// Only notes the range; the cells themselves, their texts and formats are left alone. The whole
// range has to lie within the sheet.
bool ovXlsWorkbook::merge(int sheet, int row, int column, int rows, int columns)
{
    if (sheet < 0 || sheet >= sheetCount() || rows < 1 || columns < 1 || row < 0 || column < 0 ||
        row + rows > MaxRows || column + columns > MaxColumns)
        return false;
    m_sheets[size_t(sheet)].merges.append({row, column, rows, columns});
    return true;
}

bool ovXlsWorkbook::setColumnWidth(int sheet, int column, int width)
{
    if (sheet < 0 || sheet >= sheetCount() || column < 0 || column >= MaxColumns)
        return false;
    // Each column has at most one entry, so setting a width again replaces the old one instead of
    // adding a second COLINFO record.
    auto& widths = m_sheets[size_t(sheet)].widths;
    const quint16 w = quint16(std::clamp(width, 0, 0xFFFF));
    for (auto& entry : widths)
        if (entry.first == column)
        {
            entry.second = w;
            return true;
        }
    widths.append({column, w});
    return true;
}

// Must give exactly the number of bytes writeSheet produces. globals derives the sheet offsets
// from it, and writeCompoundDocument fails if the total differs. A change to a record there needs
// the same change here.
qint64 ovXlsWorkbook::sheetSize(const Sheet& sheet)
{
    // In order: BOF 20, each COLINFO 16, DIMENSIONS 18, WINDOW2 22 and EOF 4 bytes, record headers
    // included.
    qint64 size = 20 + 16 * qint64(sheet.widths.size()) + 18 + 22 + 4;
    for (const auto& row : sheet.rows)
        for (const Cell *cell = row.size ? sheet.cells(row) : nullptr, *end = cell + row.size; cell != end; ++cell)
            if (cell->used())
                size += cell->hasText() ? 14 : 10;
    for (int from = 0; from < sheet.merges.size(); from += 1026)
        size += 6 + 8 * std::min(1026, int(sheet.merges.size()) - from);
    return size;
}

bool ovXlsWorkbook::writeSheet(const Sheet& sheet, bool selected, const Sink& sink) const
{
    QByteArray out;
    record(out, RecBof, bof(0x0010));

    auto widths = sheet.widths;
    // setColumnWidth keeps entries in the order of the calls; sorting a copy puts the records in
    // column order.
    std::sort(widths.begin(), widths.end());
    for (const auto& entry : widths)
    {
        QByteArray d;
        put16(d, quint32(entry.first));
        put16(d, quint32(entry.first));
        put16(d, quint32(entry.second));
        put16(d, DefaultFormat);
        put16(d, 0);
        put16(d, 0);
        record(out, RecColInfo, d);
    }

    // Both ends are written one past the last used cell, so a sheet without used cells stays at -1
    // and gives 0 and 0. Cells that exist but are unused don't widen the area.
    int lastRow = -1, lastColumn = -1;
    for (size_t r = 0; r < sheet.rows.size(); ++r)
        for (size_t c = 0; c < sheet.rows[r].size; ++c)
            if (sheet.cells(sheet.rows[r])[c].used())
            {
                lastRow = int(r);
                lastColumn = std::max(lastColumn, int(c));
            }
    {
        QByteArray d;
        put32(d, 0);
        put32(d, quint32(lastRow + 1));
        put16(d, 0);
        put16(d, quint32(lastColumn + 1));
        put16(d, 0);
        record(out, RecDimensions, d);
    }

    // The cell records are the bulk of a large sheet: they are written straight into a buffer
    // that goes to the sink in pieces of about a megabyte, so the sheet is never held twice.
    if (!sink(out))
        return false;
    out.clear();
    constexpr int Piece = 1 << 20;
    // The fill level is tested after a cell is written, so a cell of up to 14 bytes may start at
    // Piece - 1; the 16 spare bytes take the overhang.
    std::unique_ptr<char[]> piece(new char[Piece + 16]);
    int used = 0;
    for (size_t r = 0; r < sheet.rows.size(); ++r)
    {
        const Sheet::Row& line = sheet.rows[r];
        const Cell* cells = line.size ? sheet.cells(line) : nullptr;
        for (size_t c = 0; c < line.size; ++c)
        {
            const Cell& cell = cells[c];
            if (!cell.used())
                continue;
            const bool text = cell.hasText();
            // Record id, data length, row, column and format: ten bytes for either kind. A text
            // cell adds the four-byte string number, making 14.
            const quint32 v[] = {text ? RecLabelSst : RecBlank, text ? 10u : 6u, quint32(r), quint32(c),
                                 quint32(cell.format)};
            char* bytes = piece.get() + used;
            for (int i = 0; i < 5; ++i)
            {
                bytes[2 * i] = char(v[i] & 0xFF);
                bytes[2 * i + 1] = char((v[i] >> 8) & 0xFF);
            }
            if (text)
            {
                for (int i = 0; i < 4; ++i)
                    bytes[10 + i] = char((cell.text() >> (8 * i)) & 0xFF);
            }
            used += text ? 14 : 10;
            if (used >= Piece)
            {
                // fromRawData doesn't copy, and the buffer is filled again afterwards, so a sink
                // has to be done with the bytes, or have copied them, when it returns.
                if (!sink(QByteArray::fromRawData(piece.get(), used)))
                    return false;
                used = 0;
            }
        }
    }
    if (used > 0 && !sink(QByteArray::fromRawData(piece.get(), used)))
        return false;

    {
        QByteArray d;
        put16(d, selected ? 0x06B6 : 0x00B6);
        put16(d, 0);
        put16(d, 0);
        put16(d, 64);
        put16(d, 0);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(out, RecWindow2, d);
    }

    // One record holds at most 1,026 ranges.
    for (int from = 0; from < sheet.merges.size(); from += 1026)
    {
        // 1,026 ranges take 2 + 8 * 1,026 = 8,210 bytes, within the record limit. sheetSize splits
        // in the same steps.
        const int n = std::min(1026, int(sheet.merges.size()) - from);
        QByteArray d;
        put16(d, quint32(n));
        for (int i = from; i < from + n; ++i)
        {
            const auto& m = sheet.merges[i];
            put16(d, quint32(m.row));
            // The format wants the last row and column, inclusive: 3 rows from row 2 are written
            // as 2 and 4.
            put16(d, quint32(m.row + m.rows - 1));
            put16(d, quint32(m.column));
            put16(d, quint32(m.column + m.columns - 1));
        }
        record(out, RecMergedCells, d);
    }
    record(out, RecEof, QByteArray());
    return sink(out);
}

QByteArray ovXlsWorkbook::globals(const std::vector<qint64>& sheetSizes) const
{
    QByteArray out;
    record(out, RecBof, bof(0x0005));
    {
        QByteArray d;
        put16(d, 1200); // UTF-16
        record(out, RecCodepage, d);
    }
    {
        QByteArray d;
        put16(d, 0);
        put16(d, 0);
        put16(d, 0x4000);
        put16(d, 0x2000);
        put16(d, 0x0038);
        put16(d, 0);
        put16(d, 0);
        put16(d, 1);
        put16(d, 0x0258);
        record(out, RecWindow1, d);
    }
    {
        QByteArray d;
        put16(d, 0);
        record(out, RecDateMode, d);
    }
    for (const Font& f : m_fonts)
    {
        QByteArray d;
        put16(d, quint32(f.height));
        put16(d, 0);
        put16(d, quint32(f.colour));
        put16(d, quint32(f.weight));
        put16(d, 0);       // escapement
        d.append(char(0)); // underline
        d.append(char(0)); // family
        d.append(char(0)); // character set
        d.append(char(0));
        putShortString(d, f.name);
        record(out, RecFont, d);
    }
    auto xf = [&out](int font, bool style, const Format& f) {
        QByteArray d;
        put16(d, quint32(font));
        put16(d, 0); // number format "General"
        put16(d, style ? 0xFFF5 : 0x0001);
        d.append(char(f.alignmentByte()));
        d.append(char(0));
        d.append(char(0));
        d.append(char(style ? 0x00 : 0xFC));
        // The colour has seven bits and is repeated for the four sides: at bits 16 and 23 of the
        // first field, and at bits 0 and 7 of the second. Colour 8 makes the second field 8 + 8 *
        // 128 = 1,032.
        const quint32 c = quint32(f.borderColour & 0x7F);
        put32(d, f.borderField() | (c << 16) | (c << 23));
        put32(d, c | (c << 7));
        put16(d, 64 | (65 << 7));
        record(out, RecXf, d);
    };
    Format plain;
    for (int i = 0; i < DefaultFormat; ++i)
        xf(0, true, plain);
    xf(0, false, plain);
    for (const Format& f : m_formats)
        xf(f.font, false, f);
    {
        QByteArray d;
        put16(d, 0x8000);
        d.append(char(0));
        d.append(char(0xFF));
        record(out, RecStyle, d);
    }
    QVector<int> sheetOffsetAt;
    for (const Sheet& sheet : m_sheets)
    {
        QByteArray d;
        // Notes where the offset field lies, just past the four-byte record header. The offset
        // can't be known yet, as the strings that follow still add to the length of the globals.
        sheetOffsetAt.append(out.size() + 4);
        put32(d, 0); // patched below
        put16(d, 0);
        putShortString(d, sheet.name);
        record(out, RecBoundSheet, d);
    }
    SstWriter sst(out);
    sst.begin(quint32(std::min<qint64>(m_textCells, 0xFFFFFFFF)), quint32(m_strings.size()));
    for (const QString& s : m_strings)
        sst.add(s);
    sst.end();
    record(out, RecEof, QByteArray());

    // The first sheet begins right behind the globals. With 2,000 bytes of globals and sheets of
    // 500 and 300 bytes, the offsets are 2,000 and 2,500.
    qint64 at = out.size();
    for (size_t i = 0; i < m_sheets.size(); ++i)
    {
        set32(out, sheetOffsetAt[int(i)], quint32(at));
        at += sheetSizes[i];
    }
    return out;
}

std::vector<qint64> ovXlsWorkbook::sheetSizes() const
{
    std::vector<qint64> sizes;
    for (const Sheet& sheet : m_sheets)
        sizes.push_back(sheetSize(sheet));
    return sizes;
}

// The head has to come from globals for the workbook in its present state, or its offsets miss the
// sheets. The first refusal of the sink ends the writing.
bool ovXlsWorkbook::writeStream(const Sink& sink, const QByteArray& head) const
{
    if (!sink(head))
        return false;
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (!writeSheet(m_sheets[i], i == 0, sink))
            return false;
    return true;
}

QByteArray ovXlsWorkbook::workbookStream() const
{
    QByteArray out;
    writeStream(
        [&out](const QByteArray& piece) {
            out.append(piece);
            return true;
        },
        globals(sheetSizes()));
    return out;
}

// Writes front to back without seeking: header, stream, directory, FAT, DIFAT. Everything in the
// header follows from streamBytes, so that has to be known first. Sector 0 is the one after the
// header, so sector n starts at byte 512 * (n + 1).
bool ovXlsWorkbook::writeCompoundDocument(QIODevice& device, qint64 streamBytes,
                                          const std::function<bool(const Sink&)>& writeStreamTo,
                                          const QString& streamName)
{
    constexpr quint32 FreeSect = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSect = 0xFFFFFFFD, DifSect = 0xFFFFFFFC;
    constexpr int SectorSize = 512, PerSector = SectorSize / 4;

    // Below 4,096 bytes the format would keep the stream in a mini stream: padded instead.
    const qint64 paddedSize = std::max<qint64>(streamBytes, 4096);
    const quint32 streamSectors = quint32((paddedSize + SectorSize - 1) / SectorSize);
    const quint32 dirSectors = 1;

    // FAT sectors cover every sector including themselves and the DIFAT sectors that list them
    // beyond the 109 entries of the header.
    quint32 fatSectors = 1, difatSectors = 0;
    // Each added FAT sector needs an entry itself, so the count is raised until it covers
    // everything. For 20,000 stream sectors it goes from 1 to 157, which brings in one DIFAT
    // sector, then to 158, where it stays.
    for (;;)
    {
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + PerSector - 2) / (PerSector - 1) : 0;
        const quint32 total = streamSectors + dirSectors + fatSectors + difatSectors;
        const quint32 needed = (total + PerSector - 1) / PerSector;
        if (needed <= fatSectors)
            break;
        fatSectors = needed;
    }
    const quint32 dirStart = streamSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fatSectors;

    QVector<quint32> fat(int(fatSectors) * PerSector, FreeSect);
    // The stream lies in consecutive sectors, so each entry names the next one and the last ends
    // the chain.
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[int(i)] = (i + 1 < streamSectors) ? i + 1 : EndOfChain;
    fat[int(dirStart)] = EndOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[int(fatStart + i)] = FatSect;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[int(difatStart + i)] = DifSect;

    QByteArray out;
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    out.append(reinterpret_cast<const char*>(signature), 8);
    out.append(QByteArray(16, '\0'));
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9);
    put16(out, 6);
    out.append(QByteArray(6, '\0'));
    put32(out, 0);
    put32(out, fatSectors);
    put32(out, dirStart);
    put32(out, 0);
    put32(out, 4096);
    put32(out, EndOfChain);
    put32(out, 0);
    put32(out, difatSectors ? difatStart : EndOfChain);
    put32(out, difatSectors);
    for (quint32 i = 0; i < 109; ++i)
        put32(out, i < fatSectors ? fatStart + i : FreeSect);

    if (device.write(out) != out.size())
        return false;
    qint64 written = 0;
    const bool streamed = writeStreamTo([&device, &written](const QByteArray& piece) {
        written += piece.size();
        return device.write(piece) == piece.size();
    });
    // A length other than announced would leave the directory, the tables and the sheet offsets
    // wrong, so it counts as a failure even if every write succeeded.
    if (!streamed || written != streamBytes)
        return false;
    // Fills up to a whole sector: 5,000 bytes take 10 sectors and 120 zeros, while 1,000 bytes are
    // raised to 8 sectors with 3,096 zeros.
    const QByteArray padding(int(qint64(streamSectors) * SectorSize - streamBytes), '\0');
    if (device.write(padding) != padding.size())
        return false;
    out.clear();

    auto dirEntry = [&out](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        const int n = std::min(31, int(name.size()));
        for (int i = 0; i < n; ++i)
            put16(e, name.at(i).unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and includes the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
        put16(e, quint32(name.isEmpty() ? 0 : (n + 1) * 2));
        e.append(char(type));
        e.append(char(1)); // black
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0')); // class id, state bits, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        out.append(e);
    };
    // The root's child is entry 1, the stream written next, which starts at sector 0. Each entry
    // has 128 bytes, so with the two empty ones the directory fills exactly one sector.
    dirEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dirEntry(streamName, 2, 0xFFFFFFFF, 0, quint32(paddedSize));
    for (int i = 0; i < 2; ++i)
    {
        QByteArray empty(128, '\0');
        for (int j = 68; j < 80; ++j)
            empty[j] = char(0xFF); // no siblings, no child
        out.append(empty);
    }

    for (quint32 v : fat)
        put32(out, v);

    for (quint32 d = 0; d < difatSectors; ++d)
    {
        for (int i = 0; i < PerSector - 1; ++i)
        {
            // The header lists the first 109 FAT sectors; each DIFAT sector lists 127 more and
            // uses its last entry as the link to the next. The second one therefore starts at
            // index 109 + 127 = 236.
            const quint32 index = 109 + d * (PerSector - 1) + quint32(i);
            put32(out, index < fatSectors ? fatStart + index : FreeSect);
        }
        put32(out, d + 1 < difatSectors ? difatStart + d + 1 : EndOfChain);
    }
    return device.write(out) == out.size();
}

QByteArray ovXlsWorkbook::compoundDocument(const QByteArray& stream, const QString& streamName)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeCompoundDocument(
        buffer, stream.size(), [&stream](const Sink& sink) { return sink(stream); }, streamName);
    return buffer.data();
}

// Holds the whole file in memory, and the stream beside it while wrapping; save passes the sheets
// on in pieces instead.
QByteArray ovXlsWorkbook::fileBytes() const
{
    return compoundDocument(workbookStream(), QStringLiteral("Workbook"));
}

bool ovXlsWorkbook::save(const QString& path, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The sheets' sizes and the globals are made once: going over every cell of a large
    // workbook costs as much as writing it.
    const std::vector<qint64> sizes = sheetSizes();
    const QByteArray head = globals(sizes);
    qint64 streamBytes = head.size();
    for (qint64 size : sizes)
        streamBytes += size;
    const auto writer = [this, &head](const Sink& sink) { return writeStream(sink, head); };
    if (!writeCompoundDocument(file, streamBytes, writer, QStringLiteral("Workbook")) || !ovCommitSaveFile(file))
    {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
