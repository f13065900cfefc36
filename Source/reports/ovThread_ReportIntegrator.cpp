/*
 * Merges the first sheet of several .xlsx files into one sheet of a new workbook, each input
 * placed below the one before it. A caller gives the work with setJob(), then calls start(), which
 * queues run() on a pool; wait(), isRunning() and the signals tell how it goes. Inputs are read
 * ahead on a second pool, while a single loop writes them strictly in list order. The result grows
 * in a part file beside the target, which is replaced only after the workbook has closed without
 * error. The stop flag is shared between threads, and the running state is guarded by a mutex and
 * a condition variable.
 */
#include "reports/ovThread_ReportIntegrator.h"

#include "base/ovExecutor.h"
#include "platform/ovSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QTemporaryFile>
#include <QThread>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The number of rows an .xlsx sheet can hold.
constexpr int kMaxRows = 1048576;
// The widest column Excel accepts, in character widths.
constexpr double kMaxColumnWidth = 255.0;

// Builds a writer format from one style read from an input. The workbook owns the result and frees
// it in workbook_close(), so it must not be used after that. The numbers for underline, script,
// pattern, borders and alignment are passed through unchanged, so the style must already hold them
// in the writer's own codes.
lxw_format* makeFormat(lxw_workbook* book, const ovXlsxStyle& s)
{
    lxw_format* f = workbook_add_format(book);
    // A written-out number format wins over an id. Ids below 164 are the built-in range, which
    // needs no code text; 0 is General, the default, and is left alone.
    if (!s.numFmtCode.isEmpty())
        format_set_num_format(f, s.numFmtCode.toUtf8().constData());
    else if (s.numFmtId > 0 && s.numFmtId < 164)
        format_set_num_format_index(f, uint8_t(s.numFmtId));
    format_set_font_name(f, s.fontName.toUtf8().constData());
    if (s.fontSize > 0)
        format_set_font_size(f, s.fontSize);
    if (s.bold)
        format_set_bold(f);
    if (s.italic)
        format_set_italic(f);
    if (s.strike)
        format_set_font_strikeout(f);
    if (s.underline)
        format_set_underline(f, uint8_t(s.underline));
    if (s.script)
        format_set_font_script(f, uint8_t(s.script));
    // A negative colour means none was given; the format then keeps its default. The same holds
    // for the colours below.
    if (s.fontColor >= 0)
        format_set_font_color(f, lxw_color_t(s.fontColor));
    if (s.pattern > 0)
    {
        format_set_pattern(f, uint8_t(s.pattern));
        // The writer keeps the cell colour of a solid fill as its background colour.
        if (s.pattern == 1)
        {
            if (s.fgColor >= 0)
                format_set_bg_color(f, lxw_color_t(s.fgColor));
        }
        else
        {
            if (s.fgColor >= 0)
                format_set_fg_color(f, lxw_color_t(s.fgColor));
            if (s.bgColor >= 0)
                format_set_bg_color(f, lxw_color_t(s.bgColor));
        }
    }
    // The border arrays run left, right, top, bottom, and index 4 is the diagonal.
    format_set_left(f, uint8_t(s.borderStyle[0]));
    format_set_right(f, uint8_t(s.borderStyle[1]));
    format_set_top(f, uint8_t(s.borderStyle[2]));
    format_set_bottom(f, uint8_t(s.borderStyle[3]));
    if (s.borderColor[0] >= 0)
        format_set_left_color(f, lxw_color_t(s.borderColor[0]));
    if (s.borderColor[1] >= 0)
        format_set_right_color(f, lxw_color_t(s.borderColor[1]));
    if (s.borderColor[2] >= 0)
        format_set_top_color(f, lxw_color_t(s.borderColor[2]));
    if (s.borderColor[3] >= 0)
        format_set_bottom_color(f, lxw_color_t(s.borderColor[3]));
    // A diagonal needs both a direction and a line style; with either at 0 nothing is set.
    if (s.diagonalType && s.borderStyle[4])
    {
        format_set_diag_type(f, uint8_t(s.diagonalType));
        format_set_diag_border(f, uint8_t(s.borderStyle[4]));
        if (s.borderColor[4] >= 0)
            format_set_diag_color(f, lxw_color_t(s.borderColor[4]));
    }
    if (s.hAlign)
        format_set_align(f, uint8_t(s.hAlign));
    // The same setter serves both directions: the writer tells horizontal from vertical by the
    // value, so the second call does not undo the first.
    if (s.vAlign)
        format_set_align(f, uint8_t(s.vAlign));
    if (s.rotation)
        format_set_rotation(f, int16_t(s.rotation));
    if (s.indent)
        format_set_indent(f, uint8_t(qBound(0, s.indent, 250)));
    if (s.shrink)
        format_set_shrink(f);
    if (s.wrap)
        format_set_text_wrap(f);
    // Cells are locked by default in a workbook, so only the opposite has to be set.
    if (!s.locked)
        format_set_unlocked(f);
    if (s.hidden)
        format_set_hidden(f);
    return f;
}

// The characters a cell shows, for the automatic column width.
int shownLength(const ovXlsxCell& cell)
{
    switch (cell.type)
    {
    case ovXlsxCell::String: {
        // Only the longest line counts, as a line break starts a new one: "ab\ncdef" gives 4, not
        // 7.
        int longest = 0, current = 0;
        for (const QChar c : cell.text)
        {
            current = c == QLatin1Char('\n') ? 0 : current + 1;
            longest = qMax(longest, current);
        }
        return longest;
    }
    case ovXlsxCell::Number: {
        // Integral digits, sign and a few decimals: the cell's number format decides the rest.
        double magnitude = std::fabs(cell.number);
        // For example 1234.5 has 4 integral digits plus 3 for the point and decimals, so 7; -12
        // gives 2 digits and a sign, so 3. The count ends at 16 digits, which also ends the loop
        // for an infinite value.
        int digits = 1;
        for (; magnitude >= 10.0 && digits < 16; magnitude /= 10.0)
            ++digits;
        return digits + (cell.number < 0 ? 1 : 0) + (cell.number != std::floor(cell.number) ? 3 : 0);
    }
    case ovXlsxCell::Boolean:
        // The length of FALSE, the longer of the two words.
        return 5;
    default:
        return 0;
    }
}
} // namespace

// Reads get a pool of their own because run() blocks on them while it holds its place in
// m_runPool.
ovThread_ReportIntegrator::ovThread_ReportIntegrator(QObject* parent)
    : QObject(parent),
      m_runPool(ovExecutor::instance()->makePool(QStringLiteral("report merge"), 1, ovExecutor::Stage::Work)),
      m_readPool(ovExecutor::instance()->makePool(QStringLiteral("report reads"),
                                                  qMax(2, QThread::idealThreadCount() - 1), ovExecutor::Stage::Work))
{
    // The program's end stops a merge where it is: the target stays as it was.
    std::atomic_bool* stop = &m_stop;
    m_runPool->setCancel([stop] { *stop = true; });
}

ovThread_ReportIntegrator::~ovThread_ReportIntegrator()
{
    // Never destroyed under a running merge: stop it and wait for its return.
    requestStop();
    wait();
}

// Returns at once. m_running is raised before the run is queued, so a wait() straight after
// start() cannot slip through before the work begins.
void ovThread_ReportIntegrator::start()
{
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_running = true;
    }
    auto ran = std::make_shared<bool>(false);
    // Ends the run whether it ran or was dropped unrun (the program's end refused it or cleared
    // it from the queue): whoever waits is woken. Notified under the lock, so the waiter may
    // destroy this object as soon as it has it.
    std::shared_ptr<void> ended(nullptr, [this, ran](void*) {
        // A run that did start has already sent sigFinished itself; this covers the one that was
        // dropped, so listeners hear of the end either way.
        if (!*ran)
            emit sigFinished();
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_running = false;
        m_runEnded.notify_all();
    });
    // The task holds a copy of `ended`. Its deleter runs when the last copy goes, after run()
    // returns or when the queue discards the task, and it runs even though the pointer itself is
    // null.
    m_runPool->start([this, ran, ended] {
        *ran = true;
        run();
    });
}

// A negative time waits without limit; otherwise false means the run was still going when the time
// was up. The condition is tested under the lock, so a run that ended earlier returns at once.
bool ovThread_ReportIntegrator::wait(int msecs)
{
    std::unique_lock<std::mutex> lock(m_runMutex);
    if (msecs < 0)
    {
        m_runEnded.wait(lock, [this] { return !m_running; });
        return true;
    }
    return m_runEnded.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return !m_running; });
}

// Still true while run() sends sigFinished, as m_running falls only after run() has returned. A
// slot called directly from that signal must therefore not call wait(): it would wait for itself.
bool ovThread_ReportIntegrator::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_runMutex);
    return m_running;
}

// Must come before start(), and not during a run: run() reads these members without a lock and
// keeps references into m_files.
void ovThread_ReportIntegrator::setJob(const QStringList& files, const QString& targetPath, OnFailure onFailure,
                                       const ovOutsideWrites::TemplateFolder& templates)
{
    m_files = files;
    m_targetPath = targetPath;
    m_templates = templates;
    m_onFailure = onFailure;
    // The flag stays set after a stopped run; left so, the next run would break off before its
    // first file.
    m_stop = false;
    m_saved = false;
}

// Only raises the flag and does not wait. run() looks at it between files, pictures and merged
// ranges and every 1024 cells, and once more before saving; once the saving has begun a stop has
// no effect.
void ovThread_ReportIntegrator::requestStop()
{
    m_stop = true;
}

// Runs on the pool's thread, so the signals are sent from there. Each way out sends sigProcessNext
// and then sigFinished, and a full merge of 3 files sends sigProcessNext 4 times: once per file,
// skipped ones included, and once at the end.
void ovThread_ReportIntegrator::run()
{
    bool failed = false;
    // Any reported problem marks the run as failed, a single unreadable picture included. With
    // KeepTarget that is enough to end the merge and keep the old file; otherwise the merge goes
    // on with what it can use.
    auto report = [this, &failed](const QString& text) {
        failed = true;
        emit sigError(text);
    };
    const bool keepOnFailure = m_onFailure == OnFailure::KeepTarget;
    // The merged workbook goes to a file beside the target and replaces it only at the end.
    const QFileInfo targetInfo(m_targetPath);
    if (const QString refusal = ovOutsideWrites::templateRefusal(m_targetPath, m_templates); !refusal.isEmpty())
    {
        report(QStringLiteral("Failed to save file(") + m_targetPath + QStringLiteral(") : ") + refusal);
        emit sigProcessNext();
        emit sigFinished();
        return;
    }
    // A target all.xlsx gets a hidden neighbour such as .all.xlsx.Ab12Cd. Being in the same
    // folder, it can take the target's place without crossing to another disk.
    QTemporaryFile partFile(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                            QStringLiteral(".XXXXXX"));
    partFile.setAutoRemove(true);
    if (!partFile.open())
    {
        report(QStringLiteral("Can't create xml book(DST) : ") + partFile.errorString());
        emit sigProcessNext();
        emit sigFinished();
        return;
    }
    const QString partPath = partFile.fileName();
    // Closed so that the writer can open it by name; the file itself stays, which keeps the name
    // reserved.
    partFile.close();

    lxw_workbook* book = workbook_new(QFile::encodeName(partPath).constData());
    if (!book)
    {
        report(QStringLiteral("Can't create xml book(DST)"));
        emit sigProcessNext();
        emit sigFinished();
        return;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    if (!sheet)
    {
        report(QStringLiteral("Failed to add new sheet(DST)"));
        // Closing is also what frees the workbook, so each way out after workbook_new() has to
        // pass through it.
        workbook_close(book);
        emit sigProcessNext();
        emit sigFinished();
        return;
    }

    // One format per distinct style key for the whole run, so inputs with the same look do not
    // multiply the formats in the result.
    QHash<QByteArray, lxw_format*> formats;
    QVector<QByteArray> pictureBytes; // the writer reads them when it closes the workbook
    QVector<int> columnChars;
    int firstColumn = INT_MAX, lastColumn = 0;
    qint64 rowOffset = 0;
    bool rowsExhausted = false;

    // Inputs are read ahead on the pool while earlier ones are written; writing stays in order.
    struct ReadResult
    {
        ovXlsxSheet sheet;
        QString error;
        bool ok = false;
    };
    const ovXlsxLimits limits = m_limits;
    // Holds `limits` by reference, a local of this function, so no read may outlive run(); the
    // wait after the main loop sees to that.
    auto readAt = [&limits](const QString& path) {
        ReadResult result;
        result.ok = ovReadXlsxFirstSheet(path, result.sheet, result.error, limits);
        return result;
    };
    // Bounds how many inputs are in memory at once. With 8 threads it is 7: files 0 to 6 start up
    // front, and file 7 when the loop takes up file 0.
    const int readAhead = qMax(2, QThread::idealThreadCount() - 1);
    QVector<QFuture<ReadResult>> reads(m_files.size());
    // An index past the last file is ignored, so the callers can ask ahead without checking.
    auto startRead = [&](int i) {
        if (i < m_files.size())
        {
            const QString path = m_files.at(i);
            reads[i] = m_readPool->run([readAt, path] { return readAt(path); });
        }
    };
    for (int i = 0; i < readAhead; ++i)
        startRead(i);

    for (int index = 0; index < m_files.size(); ++index)
    {
        const QString& path = m_files.at(index);
        // Tested before the next file is taken up, so a failure in one input, its pictures
        // included, ends a KeepTarget merge here.
        if (m_stop || (keepOnFailure && failed))
            break;
        startRead(index + readAhead);
        reads[index].waitForFinished();
        ovWorkPool::takenBack(reads[index]);
        // A read the program's end dropped unrun has no result: the merge stops there.
        if (reads[index].resultCount() == 0)
        {
            m_stop = true;
            break;
        }
        ReadResult read = reads[index].result();
        // Lets go of the result held by the future, so a written input's cells do not stay in
        // memory until the end of the merge.
        reads[index] = QFuture<ReadResult>();
        ovXlsxSheet& src = read.sheet;
        const QString& error = read.error;
        if (!read.ok)
        {
            // A file that could not be read takes no rows: the next one moves up into its place.
            report(QStringLiteral("Failed to load file(") + path + QStringLiteral(") : ") + error);
            emit sigProcessNext();
            continue;
        }
        int lowestPictureRow = 0;
        for (const ovXlsxPicture& pic : qAsConst(src.pictures))
            lowestPictureRow = qMax(lowestPictureRow, qMax(pic.topRow, pic.bottomRow));
        // lastRow is one past the last used row, while picture rows are counted from 0. With
        // lastRow 40 and a picture down to row 44 the block is max(44, 39) + 1 = 45 rows, so the
        // next file starts below the picture. An empty sheet still takes one row.
        const qint64 blockRows = qMax<qint64>(lowestPictureRow, src.lastRow - 1) + 1;
        // Once one file does not fit, all later ones are refused as well, even smaller ones, so
        // the result never skips a file in the middle and carries on after it. The sum is 64-bit
        // and cannot overflow.
        if (rowsExhausted || rowOffset + blockRows > kMaxRows)
        {
            rowsExhausted = true;
            report(QStringLiteral("Failed to add file(") + path +
                   QStringLiteral(") : the sheet has no room for its rows"));
            emit sigProcessNext();
            continue;
        }
        const int offset = int(rowOffset);

        // Pictures.
        for (const ovXlsxPicture& pic : qAsConst(src.pictures))
        {
            if (m_stop)
                break;
            int headerWidth = 0, headerHeight = 0;
            if (!ovPictureHeaderSize(pic.bytes, headerWidth, headerHeight))
            {
                report(QStringLiteral("Failed to get picture : not a PNG, JPEG, BMP or GIF picture"));
                continue;
            }
            // The size shown in the input counts, and the picture's own size stands in where none
            // was given. A picture 400 wide shown at 200 is scaled by 0.5; without a given width
            // the scale is 1.
            const int width = pic.width > 0 ? pic.width : headerWidth;
            const int height = pic.height > 0 ? pic.height : headerHeight;
            pictureBytes.append(pic.bytes);
            lxw_image_options options = {};
            options.x_scale = double(width) / headerWidth;
            options.y_scale = double(height) / headerHeight;
            options.description = const_cast<char*>("");
            const lxw_error placed = worksheet_insert_image_buffer_opt(
                sheet, lxw_row_t(pic.topRow + offset), lxw_col_t(pic.leftCol),
                reinterpret_cast<const unsigned char*>(pictureBytes.last().constData()),
                size_t(pictureBytes.last().size()), &options);
            if (placed != LXW_NO_ERROR)
                report(QStringLiteral("Failed to get picture : ") + QString::fromUtf8(lxw_strerror(placed)));
        }
        // Merged ranges.
        for (const ovXlsxMerge& m : qAsConst(src.merges))
        {
            if (m_stop)
                break;
            // The writer refuses to merge a single cell, and there is nothing to merge.
            if (m.firstRow == m.lastRow && m.firstCol == m.lastCol)
                continue;
            // Has to come before the cells: merging writes the first cell of the range and would
            // wipe out a value already there.
            worksheet_merge_range(sheet, lxw_row_t(m.firstRow + offset), lxw_col_t(m.firstCol),
                                  lxw_row_t(m.lastRow + offset), lxw_col_t(m.lastCol), nullptr, nullptr);
        }
        // Cells. A merged range's first cell was written blank above; its value and format follow.
        // Formats are matched on every attribute, number format and font size included, and made
        // once per run: an equal format of an earlier input is reused.
        QVector<lxw_format*> styleFormats(src.styles.size(), nullptr);
        QVector<bool> styleMatched(src.styles.size(), false);
        int count = 0;
        for (const ovXlsxCell& cell : qAsConst(src.cells))
        {
            // The flag is looked at once in 1024 cells, which keeps a big sheet quick to stop at
            // little cost.
            if ((++count & 0x3FF) == 0 && m_stop)
                break;
            const lxw_row_t row = lxw_row_t(cell.row + offset);
            const lxw_col_t col = lxw_col_t(cell.col);
            if (!styleMatched.at(cell.style))
            {
                lxw_format*& known = formats[src.styles.at(cell.style).key()];
                if (!known)
                    known = makeFormat(book, src.styles.at(cell.style));
                styleFormats[cell.style] = known;
                styleMatched[cell.style] = true;
            }
            lxw_format* f = styleFormats.at(cell.style);
            if (!cell.formula.isEmpty())
            {
                // Relative rows of the formula move with its block, so it still refers to its own cells.
                const QByteArray text = ovShiftFormula(cell.formula, offset, 0).toUtf8();
                // With an offset of 45, SUM(B2:B9) becomes SUM(B47:B54). The number is the stored
                // result, shown by programs that do not recalculate; text and error results are
                // stored as 0 until the workbook is recalculated.
                worksheet_write_formula_num(
                    sheet, row, col, text.constData(), f,
                    cell.type == ovXlsxCell::Number || cell.type == ovXlsxCell::Boolean ? cell.number : 0.0);
            }
            else
            {
                switch (cell.type)
                {
                case ovXlsxCell::Number:
                    worksheet_write_number(sheet, row, col, cell.number, f);
                    break;
                case ovXlsxCell::String:
                    worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(), f);
                    break;
                case ovXlsxCell::Boolean:
                    worksheet_write_boolean(sheet, row, col, cell.number != 0, f);
                    break;
                case ovXlsxCell::Blank:
                    worksheet_write_blank(sheet, row, col, f);
                    break;
                // An error value without a formula is not written, so its cell stays empty.
                case ovXlsxCell::Error:
                    break;
                }
            }
            if (col >= lxw_col_t(columnChars.size()))
                columnChars.resize(int(col) + 1);
            columnChars[int(col)] = qMax(columnChars.at(int(col)), shownLength(cell));
            firstColumn = qMin(firstColumn, int(col));
            // One past the last used column, while firstColumn is the column itself. With no cells
            // at all they stay at INT_MAX and 0, and the width loop below does nothing.
            lastColumn = qMax(lastColumn, int(col) + 1);
        }
        rowOffset += blockRows;
        emit sigProcessNext();
    }

    // Reads may still be under way after an early break, and they use locals of this function.
    // Futures that were never started, or were reset above, count as finished.
    for (QFuture<ReadResult>& pending : reads)
    {
        pending.waitForFinished();
        ovWorkPool::takenBack(pending);
    }
    bool saved = false;
    // A stop goes first: a stopped run reports no failure of its own here. Without KeepTarget the
    // workbook is saved even if some or all inputs failed, in the last case with an empty sheet.
    if (!m_stop && keepOnFailure && failed)
    {
        workbook_close(book);
        report(QStringLiteral("Failed to save file(") + m_targetPath +
               QStringLiteral(") : not every file could be merged; the file was kept as it was"));
    }
    else if (!m_stop)
    {
        // Every used column as wide as its longest shown text.
        for (int c = firstColumn; c < lastColumn; ++c)
            if (columnChars.at(c) > 0)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                     qMin(kMaxColumnWidth, columnChars.at(c) * 1.1 + 1.0), nullptr);
        const lxw_error closed = workbook_close(book);
        // Each step is tried only if the one before it succeeded. The template folder is asked
        // about again because the first answer dates from before the merge.
        if (closed != LXW_NO_ERROR)
            report(QStringLiteral("Failed to save file(") + m_targetPath + QStringLiteral(") : ") +
                   QString::fromUtf8(lxw_strerror(closed)));
        else if (const QString refusal = ovOutsideWrites::templateRefusal(m_targetPath, m_templates);
                 !refusal.isEmpty())
            report(QStringLiteral("Failed to save file(") + m_targetPath + QStringLiteral(") : ") + refusal);
        else if (!ovReplaceWithFinishedFile(partPath, m_targetPath))
            report(QStringLiteral("Failed to save file(") + m_targetPath + QStringLiteral(") : ") +
                   QString::fromLocal8Bit(std::strerror(errno)));
        else
            saved = true;
    }
    else
    {
        // Closing writes the file; the part file is removed below and the target stays as it was.
        workbook_close(book);
    }
    if (!saved)
        QFile::remove(partPath);
    // Set before sigFinished so that its listeners can read the outcome; the early returns leave
    // the false from setJob().
    m_saved = saved;
    emit sigProcessNext();
    emit sigFinished();
}
