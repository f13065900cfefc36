/*
 * Writes the results of a list of images as CSV text or as an .xls workbook. Settings and the
 * Tables argument decide which blocks appear: the board's item table, its defect tables, and the
 * tool and void tables, with texts from the two shared report format widgets. writeCsvTo sends one
 * image after another to a device, while fillWorkbook completes the book before writeExcel saves
 * it. Both ask a progress callback before each image, and a false answer ends the export as
 * cancelled. interactiveExport puts a progress dialog around either writer and reports the
 * outcome.
 */
#include "reports/ovStatistics.h"
#include "core/ovCore_OutsideWrites.h"
#include "platform/ovSaveFile.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/engine/ovbRobot.h"
#include "image/ovImage.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovXlsWorkbook.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSaveFile>

#include <algorithm>

namespace {
bool dataExportOn()
{
    // A setting that was never stored counts as on, so the board tables are exported by default.
    return ovSettings::instance()->value(QStringLiteral("Evaluation_Report_Format_Data_Export"), true).toBool();
}

bool defectExportOn()
{
    // Off by default, and without effect on its own: the defect tables are written only along with
    // the board data.
    return ovSettings::instance()->value(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), false).toBool();
}

// Collects the tools with type id RobotBGA in the image's own order. Null entries are skipped, and
// so is a tool with that id that qobject_cast does not recognise as an ovbRobot.
QList<const ovbRobot*> bgaRobots(const ovImage* image)
{
    QList<const ovbRobot*> robots;
    for (ovMTBase* tool : image->measurementTools())
        if (tool && tool->typeId() == RobotBGA)
            if (const auto* robot = qobject_cast<const ovbRobot*>(tool))
                robots << robot;
    return robots;
}

// The tools of an image in the order the inspection report prints them: by ID, ties in the
// image's own order. A copy: the image's list is what later exports and the template writer follow.
QList<const ovMTBase*> toolsById(const ovImage* image)
{
    QList<const ovMTBase*> tools;
    for (const ovMTBase* tool : image->measurementTools())
        if (tool)
            tools << tool;
    // std::sort makes no promise about equal IDs; the stable form is what keeps their order.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const ovMTBase* a, const ovMTBase* b) { return a->id() < b->id(); });
    return tools;
}

// The measurement-tool table and the void table of one image, in the columns of the measurement
// report format: what the tool tables of an export hold.
struct ToolTables
{
    QStringList toolTitles;
    ovReportLines toolRows;
    // When false, the two void lists stay empty and the callers leave the block out altogether.
    // When true, a table without rows is still written with its titles.
    bool withVoids = false;
    QStringList voidTitles;
    ovReportLines voidRows;
};

// Fills both tables from one sorted list, so tool rows and void rows follow the same tool order.
ToolTables toolTables(const ovImage* image)
{
    ovMTReportFormat* format = ovReportWidgetManager::instance()->mtReportFormat();
    ToolTables t;
    const QList<const ovMTBase*> tools = toolsById(image);
    t.toolTitles = format->mtHeaderTitles(image);
    for (const ovMTBase* tool : tools)
    {
        // mtRowTexts takes the address of a status; the export keeps only the texts.
        int status = 0;
        t.toolRows << format->mtRowTexts(tool, &status);
    }
    t.withVoids = format->isVoidTableIncluded();
    if (t.withVoids)
    {
        t.voidTitles = format->voidHeaderTitles(image);
        for (const ovMTBase* tool : tools)
            t.voidRows << format->voidRows(tool);
    }
    return t;
}

// The caller must ask for the tool tables and the measurement format must have its export switched
// on. The argument is tested first, so a board-only export does not create the format widget just
// for this question.
bool toolExportOn(ovStatistics::Tables tables)
{
    return tables == ovStatistics::Tables::BoardAndTools &&
           ovReportWidgetManager::instance()->mtReportFormat()->isDataExported();
}

// A cancel travels in the same error text as a failure. interactiveExport compares with this value
// to tell them apart, so it must stay untranslated and must not be used for a real error.
const QString kCancelled = QStringLiteral("Cancelled");

// The fifteen cell formats of the tables: titles by column class, body cells by column class
// and row class (first, middle, last, only).
class TableFormats
{
public:
    // The values of both enums index m_title and m_body, so they must start at 0 and agree with
    // the sizes of those arrays.
    enum ColumnClass
    {
        FirstColumn,
        MiddleColumn,
        LastColumn
    };
    enum RowClass
    {
        FirstRow,
        MiddleRow,
        LastRow,
        OnlyRow
    };

    // Keeps a reference, so the workbook must outlive this object. One Font value serves both
    // addFont calls: weight 700 gives the title font, then 400 the body font.
    explicit TableFormats(ovXlsWorkbook& book) : m_book(book)
    {
        ovXlsWorkbook::Font font;
        font.colour = 0;
        font.weight = 700;
        m_titleFont = book.addFont(font);
        font.weight = 400;
        m_bodyFont = book.addFont(font);
    }

    // For n = 4, columns 0 to 3 give first, middle, middle, last. The test for column 0 comes
    // first, so a single column counts as FirstColumn.
    static ColumnClass columnClass(int column, int n)
    {
        return column == 0 ? FirstColumn : (column == n - 1 ? LastColumn : MiddleColumn);
    }

    // A format is added to the workbook when first asked for, and its index is kept. All title
    // cells of one column class then share one entry instead of adding one per cell.
    int title(ColumnClass c)
    {
        if (m_title[c] < 0)
        {
            ovXlsWorkbook::Format f = base(c, m_titleFont);
            f.top = ovXlsWorkbook::Thick;
            f.bottom = ovXlsWorkbook::Double;
            m_title[c] = m_book.addFormat(f);
        }
        return m_title[c];
    }

    // Keeps its indices as title() does, by column and row class. OnlyRow is first and last row at
    // once, so it gets the double line on top and the thick one below. For example, OnlyRow in
    // LastColumn has double top, thick bottom, thin left and thick right.
    int body(ColumnClass c, RowClass r)
    {
        if (m_body[c][r] < 0)
        {
            ovXlsWorkbook::Format f = base(c, m_bodyFont);
            f.top = (r == FirstRow || r == OnlyRow) ? ovXlsWorkbook::Double : ovXlsWorkbook::Thin;
            f.bottom = (r == LastRow || r == OnlyRow) ? ovXlsWorkbook::Thick : ovXlsWorkbook::Thin;
            if (c == LastColumn)
                f.vertical = ovXlsWorkbook::AlignMiddle;
            m_body[c][r] = m_book.addFormat(f);
        }
        return m_body[c][r];
    }

private:
    // Sets what depends on the column alone: thick lines at the table's outer sides, thin ones
    // between columns. Top and bottom are left for title() and body() to fill in.
    static ovXlsWorkbook::Format base(ColumnClass c, int font)
    {
        ovXlsWorkbook::Format f;
        f.font = font;
        f.horizontal = ovXlsWorkbook::AlignCentre;
        f.vertical = ovXlsWorkbook::AlignTop;
        f.left = c == FirstColumn ? ovXlsWorkbook::Thick : ovXlsWorkbook::Thin;
        f.right = c == LastColumn ? ovXlsWorkbook::Thick : ovXlsWorkbook::Thin;
        return f;
    }

    ovXlsWorkbook& m_book;
    int m_titleFont = 0, m_bodyFont = 0;
    // -1 means not yet added to the workbook; 0 cannot serve as that mark, as the test is for a
    // negative index.
    int m_title[3] = {-1, -1, -1};
    int m_body[3][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
};
} // namespace

ovStatistics* ovStatistics::instance()
{
    static ovStatistics* statistics = new ovStatistics;
    return statistics;
}

// Returns false on a cancel or a failed write, and `cancelled` tells which. Earlier images may
// already be in the device by then, so the caller has to discard what was written.
bool ovStatistics::writeCsvTo(QIODevice& out, const QList<ovImage*>& images, bool* cancelled, const Progress& progress,
                              Tables tables)
{
    using ovReportCells::appendCsvLine;
    using ovReportCells::csvField;
    if (cancelled)
        *cancelled = false;
    ovMTBoardReportFormat* format = ovReportWidgetManager::instance()->mtBoardReportFormat();
    // The switches are read once, before the loop, so all images follow the same choice even if a
    // setting changes while the progress callback lets events run.
    const bool data = dataExportOn();
    const bool defects = defectExportOn();
    const bool tools = toolExportOn(tables);
    int done = 0;
    QString text;
    // One image at a time goes to the device, so a large export never holds the whole file.
    for (const ovImage* image : images)
    {
        // Reports the images already dealt with: for three images the calls say 0, 1, 2, and the
        // one after the loop says 3. Null images count too, as done goes up before they are
        // skipped.
        if (progress && !progress(done++, int(images.size())))
        {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        // With both kinds of table off, each image is passed over and the export succeeds with no
        // text at all.
        if (!image || !(data || tools))
            continue;
        text.resize(0); // keeps the buffer for the next image
        // Escaped once for the title lines of all blocks of this image: a path such as a,b.png
        // goes in as "a,b.png" with its quotes, and so stays one column.
        const QString path = csvField(image->fullPath());
        if (data)
        {
            // Title lines end in CR LF, the lines of the tables in LF alone; whatever reads the
            // text must accept both.
            text += tr("Image") + QLatin1Char(',') + path + QLatin1String("\r\n");
            appendCsvLine(text, format->itemHeaderTitles());
            text += QLatin1Char('\n');
            format->forEachItemRow(image, [&text](const ovReportLines& lines) {
                for (const ovReportLine& line : lines)
                {
                    appendCsvLine(text, line);
                    text += QLatin1Char('\n');
                }
            });
            if (defects)
                for (const ovbRobot* robot : bgaRobots(image))
                {
                    // The line before has already ended, so these two line feeds make two empty
                    // lines in front of the block.
                    text += QLatin1String("\n\n");
                    text += tr("defect") + QLatin1Char(',') + path + QLatin1String("\r\n");
                    appendCsvLine(text, format->defectHeaderTitles(image));
                    text += QLatin1Char('\n');
                    format->forEachDefectRow(robot, [&text](const QStringList& row) {
                        appendCsvLine(text, row);
                        text += QLatin1Char('\n');
                    });
                }
            text += QLatin1String("\n\n");
        }
        if (tools)
        {
            // The tool tables are blocks of the same shape as the board table: a title line with
            // the image's path, the column titles, one line a row, two empty lines.
            const ToolTables t = toolTables(image);
            auto block = [&](const QString& title, const QStringList& titles, const ovReportLines& rows) {
                text += title + QLatin1Char(',') + path + QLatin1String("\r\n");
                appendCsvLine(text, titles);
                text += QLatin1Char('\n');
                for (const ovReportLine& row : rows)
                {
                    appendCsvLine(text, row);
                    text += QLatin1Char('\n');
                }
                text += QLatin1String("\n\n");
            };
            block(tr("Measurement Tools"), t.toolTitles, t.toolRows);
            if (t.withVoids)
                block(tr("Image Defects"), t.voidTitles, t.voidRows);
        }
        const QByteArray bytes = text.toUtf8();
        // write returns -1 on an error and may take fewer bytes than offered; both differ from the
        // size and end the export.
        if (out.write(bytes) != bytes.size())
            return false;
    }
    // The answer is ignored here: everything is written, so a cancel at this point comes too late
    // to count.
    if (progress)
        progress(done, int(images.size()));
    return true;
}

// An empty array can mean a failure, a cancel, or an export that had nothing to write. Only the
// cancel can be told apart, through `cancelled`.
QByteArray ovStatistics::csvBytes(const QList<ovImage*>& images, bool* cancelled, const Progress& progress,
                                  Tables tables)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeCsvTo(buffer, images, cancelled, progress, tables))
        return QByteArray();
    return buffer.data();
}

// True means that the write must not go ahead, and error then holds the reason. On false, error is
// left untouched.
bool ovStatistics::refusesTemplateFolder(const QString& fileName, QString* error)
{
    const QString refusal = ovOutsideWrites::refuseWrite(tr("Export"), fileName);
    if (!refusal.isEmpty() && error)
        *error = refusal;
    return !refusal.isEmpty();
}

// QSaveFile collects the data in a temporary file, and the target is replaced only by the commit
// at the end. A cancel or a failed write therefore leaves an earlier file of that name as it was.
bool ovStatistics::writeCsv(const QList<ovImage*>& images, const QString& fileName, QString* error,
                            const Progress& progress, Tables tables)
{
    if (refusesTemplateFolder(fileName, error))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool cancelled = false;
    if (!writeCsvTo(file, images, &cancelled, progress, tables))
    {
        // The text has to be read before cancelWriting, which sets an error of its own in the file
        // object.
        if (error)
            *error = cancelled ? kCancelled : file.errorString();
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

// Each image is measured first, then given a place, then written; `sheet` and `row` mark the next
// free position throughout. On false, error is set if given, and the book may be partly filled, so
// it must not be saved.
bool ovStatistics::fillWorkbook(ovXlsWorkbook& book, const QList<ovImage*>& images, QString* error,
                                const Progress& progress, Tables tables)
{
    // Added before the switches are looked at, so that an export with all tables off still has its
    // sheet.
    int sheet = book.addSheet(QStringLiteral("PCB"), 0);
    int sheets = 1;
    const bool data = dataExportOn();
    const bool tools = toolExportOn(tables);
    if (!data && !tools)
        return true;
    TableFormats formats(book);
    ovMTBoardReportFormat* format = ovReportWidgetManager::instance()->mtBoardReportFormat();
    const QStringList titles = data ? format->itemHeaderTitles() : QStringList();
    const QList<int> widths = data ? format->itemColumnWidths() : QList<int>();
    const int n = int(titles.size());
    const QString filler = ovReportCells::filler();
    const bool defects = defectExportOn();
    int row = 0;
    int done = 0;
    // Once set it stays set. The writing of the current image runs on to its end, and the flag is
    // looked at after that.
    bool full = false;
    // Every write checks the format's limits; a refused cell ends the export.
    auto text = [&](int r, int c, const QString& value) {
        if (!book.setText(sheet, r, c, value))
            full = true;
    };
    auto look = [&](int r, int c, int xf) {
        if (!book.setFormat(sheet, r, c, xf))
            full = true;
    };
    // Always returns false, so a caller can set the message and end the export in one return
    // statement.
    auto tooBig = [&](const QString& what) {
        if (error)
            *error = tr("%1 does not fit into one .xls sheet (at most %2 rows and %3 columns); choose CSV for it.")
                         .arg(what)
                         .arg(ovXlsWorkbook::MaxRows)
                         .arg(ovXlsWorkbook::MaxColumns);
        return false;
    };

    // A void table is counted first and built only while it is written.
    struct DefectBlock
    {
        QStringList titles;
        const ovbRobot* robot;
        // Comes from defectRowCount, before any row is built. It must equal the number of rows
        // forEachDefectRow delivers, because the space on the sheet, the last row's border and the
        // start of the next block depend on it.
        int rows;
    };
    for (const ovImage* image : images)
    {
        if (progress && !progress(done++, int(images.size())))
        {
            if (error)
                *error = kCancelled;
            return false;
        }
        if (!image)
            continue;
        QList<DefectBlock> blocks;
        // The item table is counted first and built robot by robot while it is written.
        const int itemLines = data ? ovMTBoardReportFormat::itemLineCount(image) : 0;
        // Each block counts two title rows, its lines, and two empty rows: an item table of 10
        // lines adds 14.
        int height = 0;
        if (data)
            height += 2 + itemLines + 2;
        if (data && defects)
            for (const ovbRobot* robot : bgaRobots(image))
            {
                blocks.append({format->defectHeaderTitles(image), robot, ovMTBoardReportFormat::defectRowCount(robot)});
                height += 2 + blocks.last().rows + 2;
            }
        ToolTables toolRows;
        if (tools)
        {
            // Unlike the board tables, these are built whole at this point, and their height is
            // taken from the finished rows.
            toolRows = toolTables(image);
            height += 2 + int(toolRows.toolRows.size()) + 2;
            if (toolRows.withVoids)
                height += 2 + int(toolRows.voidRows.size()) + 2;
        }
        // An image's block never splits: one that does not fit under the last one starts a
        // further sheet "PCB (2)", "PCB (3)"... placed before "Sheet1".
        if (row + height - 2 > ovXlsWorkbook::MaxRows)
        {
            // The two empty rows after the last block may fall off the sheet, hence the - 2. With
            // a limit of 100, an image of height 42 still fits at row 60 (60 + 42 - 2 = 100),
            // while height 43 needs a new sheet. If the block is too high even for an empty sheet,
            // a new one would not help and the export ends.
            if (row == 0 || height - 2 > ovXlsWorkbook::MaxRows)
                return tooBig(image->fullPath());
            ++sheets;
            // The lambdas hold `sheet` by reference, so from here on they write to the new sheet.
            // The second sheet gets position 1, right after "PCB", the third position 2.
            sheet = book.addSheet(QStringLiteral("PCB (%1)").arg(sheets), sheets - 1);
            row = 0;
        }

        if (data)
        {
            // Kept because the title format is laid over two rows further down, this one and the
            // column titles.
            const int titleRow = row;
            text(row, 0, QStringLiteral("Image"));
            text(row, 1, image->fullPath());
            // A path cell spans the table only where there are at least two columns to its right
            // to join; a range of one cell is no merge.
            if (n >= 3)
                book.merge(sheet, row, 1, 1, n - 1);
            ++row;
            for (int j = 0; j < n; ++j)
            {
                // Repeated for each image, since the sheet may be a new one. value(j) gives 0
                // instead of failing if there are fewer widths than titles.
                book.setColumnWidth(sheet, j, widths.value(j));
                text(row, j, titles.at(j));
            }
            // Goes over all n columns of both rows, so the path row is framed to the table's full
            // width although only its first two cells were given text.
            for (int r = titleRow; r <= row; ++r)
                for (int j = 0; j < n; ++j)
                    look(r, j, formats.title(TableFormats::columnClass(j, n)));
            ++row;

            const int firstData = row;
            // Worked out from the count, because the lines arrive in groups and the callback
            // cannot see which group is the last. With firstData 2 and 5 lines, lastData is 6.
            const int lastData = firstData + itemLines - 1;
            format->forEachItemRow(image, [&](const ovReportLines& lines) {
                for (int l = 0; l < lines.size(); ++l)
                {
                    const ovReportLine& cells = lines.at(l);
                    const auto rowClass = row == firstData
                                              ? TableFormats::FirstRow
                                              : (row == lastData ? TableFormats::LastRow : TableFormats::MiddleRow);
                    // A line shorter than the titles is filled up with empty framed cells. A
                    // longer one runs on past the frame: with n = 5 and 7 cells, columns 5 and 6
                    // get plain text without a format.
                    const int width = std::max(int(cells.size()), n);
                    for (int c = 0; c < width; ++c)
                    {
                        // The further lines of a robot leave their leading empty cell blank, so that
                        // the robot's first line stands out.
                        const bool hasText = c < cells.size() && !(l > 0 && c == 0 && cells.at(c) == filler);
                        // A column at or past n can only come from the line itself, as width is
                        // the larger of the two counts, so at(c) stays in range.
                        if (c >= n)
                            text(row, c, cells.at(c));
                        else if (!hasText)
                            look(row, c, formats.body(TableFormats::columnClass(c, n), rowClass));
                        else if (!book.setCell(sheet, row, c, cells.at(c),
                                               formats.body(TableFormats::columnClass(c, n), rowClass)))
                            full = true;
                    }
                    ++row;
                }
            });
            // A mismatch would put the closing border on the wrong row and make the height check
            // unreliable. The check is compiled out where Qt's assertions are off.
            Q_ASSERT_X(row == firstData + itemLines, "fillWorkbook", "item lines counted as built");
            row += 2;

            for (const DefectBlock& block : blocks)
            {
                text(row, 0, QStringLiteral("Defects"));
                ++row;
                const int m = int(block.titles.size());
                for (int j = 0; j < m; ++j)
                {
                    text(row, j, block.titles.at(j));
                    look(row, j, formats.title(TableFormats::columnClass(j, m)));
                }
                ++row;
                const int rows = block.rows;
                int i = 0;
                // Here `row` stays on the first data row and i counts upwards, whereas in the item
                // table `row` itself moves. Three rows are classed first, middle, last; a single
                // one is OnlyRow and closes the frame at both ends.
                format->forEachDefectRow(block.robot, [&](const QStringList& cells) {
                    const auto rowClass =
                        rows == 1 ? TableFormats::OnlyRow
                                  : (i == 0 ? TableFormats::FirstRow
                                            : (i == rows - 1 ? TableFormats::LastRow : TableFormats::MiddleRow));
                    const int width = std::max(int(cells.size()), m);
                    for (int c = 0; c < width; ++c)
                    {
                        if (c >= m)
                            text(row + i, c, cells.at(c));
                        else if (c >= cells.size())
                            look(row + i, c, formats.body(TableFormats::columnClass(c, m), rowClass));
                        else if (!book.setCell(sheet, row + i, c, cells.at(c),
                                               formats.body(TableFormats::columnClass(c, m), rowClass)))
                            full = true;
                    }
                    ++i;
                });
                // Steps over the rows just written and two empty ones: a block of 3 rows with its
                // data starting at row 10 leaves `row` at 15.
                row += rows + 2;
            }
        }
        if (tools)
        {
            // The tool tables as blocks of the board table's shape: a title row with the image's
            // path, the column titles, the rows, two empty rows.
            auto block = [&](const QString& title, const QStringList& columns, const ovReportLines& lines) {
                // The title row of a tool block stays without merge and title format, unlike that
                // of the item table; the frame starts at the column titles.
                text(row, 0, title);
                text(row, 1, image->fullPath());
                ++row;
                const int m = int(columns.size());
                for (int j = 0; j < m; ++j)
                {
                    text(row, j, columns.at(j));
                    look(row, j, formats.title(TableFormats::columnClass(j, m)));
                }
                ++row;
                const int count = int(lines.size());
                for (int i = 0; i < count; ++i)
                {
                    const auto rowClass =
                        count == 1 ? TableFormats::OnlyRow
                                   : (i == 0 ? TableFormats::FirstRow
                                             : (i == count - 1 ? TableFormats::LastRow : TableFormats::MiddleRow));
                    const ovReportLine& cells = lines.at(i);
                    const int width = std::max(int(cells.size()), m);
                    for (int c = 0; c < width; ++c)
                    {
                        if (c >= m)
                            text(row, c, cells.at(c));
                        else if (c >= cells.size())
                            look(row, c, formats.body(TableFormats::columnClass(c, m), rowClass));
                        else if (!book.setCell(sheet, row, c, cells.at(c),
                                               formats.body(TableFormats::columnClass(c, m), rowClass)))
                            full = true;
                    }
                    ++row;
                }
                // A table without rows skips the loop and still takes up its two title rows and
                // these two empty ones, just as height counted it.
                row += 2;
            };
            block(tr("Measurement Tools"), toolRows.toolTitles, toolRows.toolRows);
            if (toolRows.withVoids)
                block(tr("Image Defects"), toolRows.voidTitles, toolRows.voidRows);
        }
        // The height check looks at rows only, so a table with too many columns is caught here.
        // Testing after each image lets the message name the one that did not fit.
        if (full)
            return tooBig(image->fullPath());
    }
    if (progress)
        progress(done, int(images.size()));
    return true;
}

// The target is not touched until the final save, so a cancel or a table that does not fit ends
// the export before any file is written.
bool ovStatistics::writeExcel(const QList<ovImage*>& images, const QString& fileName, QString* error,
                              const Progress& progress, Tables tables)
{
    ovXlsWorkbook book;
    if (!fillWorkbook(book, images, error, progress, tables))
        return false;
    // Asked right before the file is written: filling the workbook let other events run.
    if (refusesTemplateFolder(fileName, error))
        return false;
    return book.save(fileName, error);
}

bool ovStatistics::interactiveExport(bool csv, const QList<ovImage*>& images, const QString& fileName, Tables tables)
{
    QProgressDialog dialog(tr("Exporting results..."), tr("Cancel"), 0, int(images.size()));
    // With a modal dialog, setValue processes pending events, which is how a click on Cancel gets
    // through while the export occupies this thread. The modality also blocks input to the
    // program's other windows meanwhile.
    dialog.setWindowModality(Qt::ApplicationModal);
    // Keeps the dialog from flashing up for an export expected to finish within half a second.
    dialog.setMinimumDuration(500);
    auto progress = [&dialog](int done, int total) {
        dialog.setMaximum(total);
        dialog.setValue(done);
        return !dialog.wasCanceled();
    };
    QString error;
    const bool ok = csv ? writeCsv(images, fileName, &error, progress, tables)
                        : writeExcel(images, fileName, &error, progress, tables);
    // Puts the dialog away before a message box can open below.
    dialog.reset();
    if (ok)
        return true;
    // A cancel is the user's own doing, so it gets a log line but no message box; other errors get
    // both.
    if (error == kCancelled)
    {
        ovLog::instance()->showLogInfo(tr("Export cancelled; %1 was not changed.").arg(fileName), 1);
        return false;
    }
    ovLog::instance()->showLogInfo(
        tr("unable to save file(%1) in %2")
            .arg(error, csv ? QStringLiteral("exportToCSV") : QStringLiteral("exportToExcel")),
        2);
    QMessageBox::information(nullptr, tr("Unable to save file"), error, QMessageBox::Ok);
    return false;
}

bool ovStatistics::exportToCSV(const QList<ovImage*>& images, QString fileName, Tables tables)
{
    return interactiveExport(true, images, fileName, tables);
}

bool ovStatistics::exportToExcel(const QList<ovImage*>& images, QString fileName, Tables tables)
{
    return interactiveExport(false, images, fileName, tables);
}
