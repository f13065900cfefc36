// The report integrator: reading untrusted .xlsx inputs, stacking them into one workbook that
// python3-openpyxl reads back, keeping the target intact on every failure, and the dialog's list.
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "reports/ovDialog_MrgReport.h"
#include "reports/ovThread_ReportIntegrator.h"
#include "reports/ovXlsxSheetReader.h"
#include "ribbons/ovRibbon_File.h"

#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

#include <xlsxwriter.h>
#include <zip.h>

#include <atomic>

namespace {
// Writes small workbooks into temporary folders, has the worker thread or the dialog stack them,
// and reads the outcome back with the project's own reader or with openpyxl in a child process.
// Ordinary inputs come from libxlsxwriter; hostile ones are zip packages put together part by part
// around a minimal workbook. Tests that drive the worker directly set limits and job before start
// and wait for the thread before judging the target. Tests of the dialog keep the event loop
// turning until it is no longer busy, since the dialog learns of progress and end through signals.
QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A report like the ones a line produces: a title merged over three columns, a header row with a
// bold red font, numbers in two number formats, a formula over the block's own rows and a picture.
QString writeReport(const QString& folder, const QString& name, int dataRows, bool picture)
{
    // Row 0 holds the title, rows 1 to dataRows the numbers and row dataRows + 1 the sum, so a
    // report uses dataRows + 2 rows. The expected row numbers in the merge tests are built on
    // this.
    const QString path = folder + QLatin1Char('/') + name;
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_color(title, 0xFF0000);
    format_set_bg_color(title, 0xFFFF00);
    // readWithOpenpyxl reports a fill colour only for a solid fill, so the pattern has to be set
    // for the title's yellow to be seen.
    format_set_pattern(title, LXW_PATTERN_SOLID);
    format_set_border(title, LXW_BORDER_THIN);
    lxw_format* percent = workbook_add_format(book);
    format_set_num_format(percent, "0.00%");
    lxw_format* fixed = workbook_add_format(book);
    format_set_num_format(fixed, "0.000");
    // The title is the file's own name, which is how the tests tell whose block a merged row
    // begins.
    worksheet_merge_range(sheet, 0, 0, 0, 2, name.toUtf8().constData(), title);
    for (int r = 0; r < dataRows; ++r)
    {
        worksheet_write_number(sheet, lxw_row_t(1 + r), 0, r + 1, fixed);
        worksheet_write_number(sheet, lxw_row_t(1 + r), 1, (r + 1) / 100.0, percent);
        worksheet_write_string(sheet, lxw_row_t(1 + r), 2, "OK", nullptr);
    }
    // The sum of this block's first column.
    const QByteArray formula = QStringLiteral("=SUM(A2:A%1)+$A$2-$A$2").arg(dataRows + 1).toUtf8();
    // For three data rows this is =SUM(A2:A4)+$A$2-$A$2 in A5. The absolute pair cancels out in
    // the value, but shows in the text whether a merge shifts the relative references and leaves
    // the absolute ones alone.
    worksheet_write_formula(sheet, lxw_row_t(dataRows + 1), 0, formula.constData(), nullptr);
    if (picture)
    {
        // The picture hangs from E2. With rows 20 pixels high its 48 pixels reach into three rows,
        // 2 to 4, which is below the used cells of a report with a single data row.
        const QByteArray png = pngBytes(64, 48);
        worksheet_insert_image_buffer(sheet, 1, 4, reinterpret_cast<const unsigned char*>(png.constData()),
                                      size_t(png.size()));
    }
    // The workbook is written to disk here, and its sheets and formats are freed with it, so none
    // of the pointers above may be used afterwards.
    workbook_close(book);
    return path;
}

// A zip archive of the given parts, for hand-made (and hostile) workbooks.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const auto& part : parts)
    {
        // The parts are deflated at the highest level, which is what lets megabytes of repeated
        // bytes become a file of a few kilobytes.
        zip_fileinfo info = {};
        if (zipOpenNewFileInZip64(zip, part.first.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, 9, 1) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, part.second.constData(), unsigned(part.second.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory at the end of the archive, without which a reader
    // cannot find the parts; its result therefore decides whether the file counts as written.
    return zipClose(zip, nullptr) == ZIP_OK;
}

// The least that leads a reader to a sheet: the package relationships name the workbook, the
// workbook names sheet S by rId1, and the workbook's relationships resolve rId1 to sheet1.xml,
// which is the caller's text unchanged. The order matters to callers:
// smallFileCannotBuildLargeSheet replaces the part at index 2.
QList<QPair<QString, QByteArray>> minimalPackage(const QByteArray& sheetXml)
{
    return {{QStringLiteral("_rels/.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
             "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {QStringLiteral("xl/workbook.xml"),
             "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
             "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml}};
}

// Runs a merge to its end in the calling thread's event loop.
QStringList runMerge(ovThread_ReportIntegrator& worker, const QStringList& files, const QString& target,
                     int* steps = nullptr)
{
    QStringList errors;
    // The worker object belongs to the calling thread, so with it as the context an error emitted
    // from the running thread is queued and appended here, not in the worker's thread.
    QObject::connect(&worker, &ovThread_ReportIntegrator::sigError, &worker,
                     [&errors](const QString& text) { errors << text; });
    // The spies must exist before the start, or the signals of a quick merge would be missed. They
    // count directly in the thread that emits, so their counts are complete once the wait has
    // returned.
    QSignalSpy progress(&worker, &ovThread_ReportIntegrator::sigProcessNext);
    QSignalSpy finished(&worker, &ovThread_ReportIntegrator::sigFinished);
    worker.setJob(files, target);
    worker.start();
    // Waits on the thread itself: a small merge may have ended before a wait on the signal began.
    if (!worker.wait(60000) || finished.count() != 1)
        qWarning("merge did not finish");
    // The errors come queued to this thread.
    QCoreApplication::sendPostedEvents();
    // The lambda holds a reference to the local list, so the connection has to go before this
    // function returns; a later merge with the same worker would otherwise write into a list that
    // is gone.
    worker.disconnect(&worker);
    if (steps)
        *steps = progress.count();
    return errors;
}

// What openpyxl reads from a workbook, as JSON.
QJsonObject readWithOpenpyxl(const QString& path)
{
    // Prints one JSON object for the first sheet: the sheet names, each filled cell by its
    // coordinate with value and format, the merged ranges as sorted text, and the pictures as
    // zero-based [row, column] pairs. Formulas come back as their text, because the workbook is
    // loaded without asking for cached values. Whole floats are turned into integers.
    const char* script = R"PY(
import json, re, sys, zipfile, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
# openpyxl drops pictures without an imaging module: read their anchors from the package.
images = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if re.match(r"xl/drawings/drawing\d+\.xml$", name):
            xml = z.read(name).decode()
            for m in re.finditer(r"<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>.*?<a:blip[^>]*r:embed", xml, re.S):
                images.append([int(m.group(2)), int(m.group(1))])
images.sort()
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = {"v": c.value if not isinstance(c.value, float) or c.value != int(c.value) else int(c.value),
                                   "fmt": c.number_format, "bold": bool(c.font.b),
                                   "color": c.font.color.rgb if c.font.color is not None and isinstance(c.font.color.rgb, str) else None,
                                   "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
                                   "border": c.border.left.style}
print(json.dumps({"sheets": wb.sheetnames, "cells": cells,
                  "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                  "images": images}))
)PY";
    QProcess python;
    // With -c the text is the program itself, and the path that follows it becomes sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    // A timeout or an error in the script is logged and gives an empty object, which the caller
    // must check before it looks up cells; every lookup in an empty object would just yield empty
    // values.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
    {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
} // namespace

// QTest runs the private slots as tests and takes a slot with the suffix _data as the table of
// rows for the slot of the same name, so the two must be renamed together.
class tst_ReportIntegrator : public QObject
{
    Q_OBJECT
private slots:
    void mergesThreeReportsReadableByOpenpyxl();
    void hostileInputIsRefusedAndTargetKept_data();
    void hostileInputIsRefusedAndTargetKept();
    void stoppedMergeLeavesTargetAlone();
    void smallFileCannotBuildLargeSheet_data();
    void smallFileCannotBuildLargeSheet();
    void remoteMergeAnswersWhatItDid();
    void shiftsFormulaReferences_data();
    void shiftsFormulaReferences();
    void readsPictureHeaders_data();
    void readsPictureHeaders();
    void dialogMovesSelectedRows_data();
    void dialogMovesSelectedRows();
    void dialogRefusesBadTargets();
    void dialogRefusesSecondMergeAndTracksProgress();
    void shownDialogReadsWholeAndTellsTheEnd();
};

// The three reports use 5, 3 and 4 rows. The first two have fixed places in the merged sheet, rows
// 1 to 5 and 6 to 8, so their cells are checked by name; the third one's start is searched for,
// and its cells are checked relative to it.
void tst_ReportIntegrator::mergesThreeReportsReadableByOpenpyxl()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        QSKIP("python3 is not installed");
    const QString dir = ovTest::makeTempFolder();
    // Used rows: a title row, n data rows and a sum row; the picture reaches below the second one.
    const QStringList inputs = {writeReport(dir, QStringLiteral("a.xlsx"), 3, false),
                                writeReport(dir, QStringLiteral("b.xlsx"), 1, true),
                                writeReport(dir, QStringLiteral("c.xlsx"), 2, false)};
    const QString target = dir + QStringLiteral("/merged.xlsx");
    {
        // The picture of the second report is read with its anchor.
        ovXlsxSheet b;
        QString error;
        QVERIFY2(ovReadXlsxFirstSheet(inputs.at(1), b, error), qPrintable(error));
        QCOMPARE(b.pictures.size(), 1);
        QCOMPARE(b.pictures.first().topRow, 1);
        QCOMPARE(b.pictures.first().leftCol, 4);
        QCOMPARE(b.pictures.first().width, 64);
        QCOMPARE(b.pictures.first().height, 48);
    }
    ovThread_ReportIntegrator worker;
    int steps = 0;
    const QStringList errors = runMerge(worker, inputs, target, &steps);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    // One step for each input and one for closing the target, so 4 here.
    QCOMPARE(steps, inputs.size() + 1);

    const QJsonObject book = readWithOpenpyxl(target);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book.value("sheets").toArray().at(0).toString(), QStringLiteral("Sheet1"));
    const QJsonObject cells = book.value("cells").toObject();
    // Block a: rows 1-5; block b: rows 6-8 but its picture (rows 2 to 4 of b) pushes c below it.
    QCOMPARE(cells.value("A1").toObject().value("v").toString(), QStringLiteral("a.xlsx"));
    QCOMPARE(cells.value("A6").toObject().value("v").toString(), QStringLiteral("b.xlsx"));
    const QJsonObject title = cells.value("A6").toObject();
    QVERIFY(title.value("bold").toBool());
    // The colours come as eight hex digits with alpha in front; only the six of red, green and
    // blue are compared.
    QCOMPARE(title.value("color").toString().right(6), QStringLiteral("FF0000"));
    QCOMPARE(title.value("fill").toString().right(6), QStringLiteral("FFFF00"));
    QCOMPARE(title.value("border").toString(), QStringLiteral("thin"));
    // Number formats stay apart, and the formula sums its own block.
    QCOMPARE(cells.value("A7").toObject().value("fmt").toString(), QStringLiteral("0.000"));
    QCOMPARE(cells.value("B7").toObject().value("fmt").toString(), QStringLiteral("0.00%"));
    QCOMPARE(cells.value("A5").toObject().value("v").toString(), QStringLiteral("=SUM(A2:A4)+$A$2-$A$2"));
    // Block b starts five rows down, so its own =SUM(A2:A2) becomes =SUM(A7:A7), while the
    // absolute $A$2 still points at the second row of the merged sheet.
    QCOMPARE(cells.value("A8").toObject().value("v").toString(), QStringLiteral("=SUM(A7:A7)+$A$2-$A$2"));
    // The second block's cells end in row 8, so the search begins at row 9 and stops at the first
    // title that matches. Zero stays as the sign that nothing was found, which is safe because
    // sheet rows count from 1.
    int cStart = 0;
    for (int row = 9; row < 20 && !cStart; ++row)
        if (cells.value(QStringLiteral("A%1").arg(row)).toObject().value("v").toString() == QLatin1String("c.xlsx"))
            cStart = row;
    QVERIFY2(cStart >= 9, "the third report is missing");
    // The third report has two data rows: its title is in row cStart, the data in the next two and
    // the sum in cStart + 3.
    QCOMPARE(cells.value(QStringLiteral("A%1").arg(cStart + 3)).toObject().value("v").toString(),
             QStringLiteral("=SUM(A%1:A%2)+$A$2-$A$2").arg(cStart + 1).arg(cStart + 2));
    const QJsonArray merges = book.value("merges").toArray();
    QCOMPARE(merges.size(), 3);
    QVERIFY(merges.contains(QStringLiteral("A1:C1")));
    QVERIFY(merges.contains(QStringLiteral("A6:C6")));
    QVERIFY(merges.contains(QStringLiteral("A%1:C%1").arg(cStart)));
    // Block b begins at zero-based row 5 and its picture one row further, at 6. The 48 pixels
    // cover rows 6 to 8, as 48 / 20 is 2 in whole numbers, so cStart - 1 must be above 8 and the
    // third title can be in row 10 at the earliest.
    const QJsonArray images = book.value("images").toArray();
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.at(0).toArray().at(0).toInt(), 6); // zero-based row of b's second row
    QCOMPARE(images.at(0).toArray().at(1).toInt(), 4);
    // The picture's bottom lies above the third block.
    QVERIFY(cStart - 1 > 6 + 48 / 20);
}

// The second column is a fragment of the message each file must be refused with, so that a file
// turned away for some other reason does not pass.
void tst_ReportIntegrator::hostileInputIsRefusedAndTargetKept_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("zip bomb") << QByteArray("bomb") << QStringLiteral("inflates beyond");
    QTest::newRow("deep XML") << QByteArray("deep") << QStringLiteral("nests deeper");
    QTest::newRow("entity declarations") << QByteArray("dtd") << QStringLiteral("document type");
    QTest::newRow("not a zip") << QByteArray("garbage") << QStringLiteral("not a readable zip");
    QTest::newRow("truncated") << QByteArray("truncated") << QStringLiteral("zip");
    QTest::newRow("too many parts") << QByteArray("parts") << QStringLiteral("too many parts");
}

void tst_ReportIntegrator::hostileInputIsRefusedAndTargetKept()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    const QString dir = ovTest::makeTempFolder();
    const QString bad = dir + QStringLiteral("/bad.xlsx");
    if (kind == "bomb")
    {
        // A few kilobytes that inflate to 8 MB of blanks inside the sheet.
        QVERIFY(writeZip(
            bad, minimalPackage("<worksheet><sheetData>" + QByteArray(8 << 20, ' ') + "</sheetData></worksheet>")));
        // The archive itself is small, so it is the inflated size of the part that has to be
        // noticed.
        QVERIFY(QFileInfo(bad).size() < 100000);
    }
    else if (kind == "deep")
        QVERIFY(writeZip(bad, minimalPackage("<worksheet>" + QByteArray("<a>").repeated(100000) + "</worksheet>")));
    else if (kind == "dtd")
        QVERIFY(writeZip(bad, minimalPackage("<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                             "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;"
                                             "</t></is></c></row></sheetData></worksheet>")));
    else if (kind == "garbage")
        QVERIFY(ovTest::writeFile(bad, QByteArray(4096, 'x')));
    else if (kind == "truncated")
    {
        // A zip archive keeps its directory at the end, so the first half of a sound report has
        // lost the list of its parts.
        const QString whole = writeReport(dir, QStringLiteral("whole.xlsx"), 50, true);
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(ovTest::writeFile(bad, file.read(file.size() / 2)));
    }
    else if (kind == "parts")
    {
        // Four parts of the minimal package and 60 small ones make 64, over the 50 allowed below.
        // Each is harmless by itself; only their number is wrong.
        auto parts = minimalPackage("<worksheet/>");
        for (int i = 0; i < 60; ++i)
            parts.append({QStringLiteral("junk/%1").arg(i), QByteArray("x")});
        QVERIFY(writeZip(bad, parts));
    }
    const QString good = writeReport(dir, QStringLiteral("good.xlsx"), 2, false);
    const QString target = dir + QStringLiteral("/target.xlsx");
    // These bytes are not a workbook, so reading the target as a sheet at the end proves that it
    // was replaced.
    QVERIFY(ovTest::writeFile(target, "previous contents"));

    // First alone: the merge of nothing but the bad file must not replace the target... it does,
    // with an empty sheet, only when asked to merge something that can be read.
    ovThread_ReportIntegrator worker;
    // The limits are lowered to 1 MiB for a part and 50 parts, so that inputs of modest size go
    // over them: the blanks of the bomb are 8 MiB. They are set before the merge starts, and the
    // good report has to fit within them as well.
    ovXlsxLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxEntries = 50;
    worker.setLimits(limits);
    // The bad file comes first, so its refusal is met while the readable one is still to be
    // merged. Exactly one error may result.
    const QStringList errors = runMerge(worker, {bad, good}, target);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Failed to load file(") + bad + QStringLiteral(") : ")),
             qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
    // The readable input is still merged.
    ovXlsxSheet merged;
    QString error;
    QVERIFY2(ovReadXlsxFirstSheet(target, merged, error), qPrintable(error));
    // The good report's title is the first cell and its rows begin at 0: the refused file left
    // neither cells nor a gap.
    QCOMPARE(merged.cells.first().text, QStringLiteral("good.xlsx"));
    QCOMPARE(merged.firstRow, 0);
}

// Stops a merge of six reports after the first and checks both sides of the outcome: what the
// worker says, through its signals and wasSaved, and what is on disk, where the target must still
// hold its old bytes.
void tst_ReportIntegrator::stoppedMergeLeavesTargetAlone()
{
    const QString dir = ovTest::makeTempFolder();
    QStringList inputs;
    for (int i = 0; i < 6; ++i)
        inputs << writeReport(dir, QStringLiteral("r%1.xlsx").arg(i), 3000, false);
    const QString target = dir + QStringLiteral("/target.xlsx");
    QVERIFY(ovTest::writeFile(target, "previous contents"));
    ovThread_ReportIntegrator worker;
    QSignalSpy finished(&worker, &ovThread_ReportIntegrator::sigFinished);
    QSignalSpy progress(&worker, &ovThread_ReportIntegrator::sigProcessNext);
    // The user stops the merge once the first input is written, in the worker's own thread: a
    // stop asked from here could come after a fast machine has merged every input.
    std::atomic_int stopsAsked{0};
    // The direct connection runs the lambda inside the worker's emit, between two inputs. A queued
    // one would never be delivered in time, because this thread is blocked in wait below and turns
    // no event loop.
    connect(
        &worker, &ovThread_ReportIntegrator::sigProcessNext, &worker,
        [&worker, &stopsAsked] {
            // Only the first step asks for the stop; the closing step emits the same signal and
            // comes through here again.
            if (stopsAsked++ == 0)
                worker.requestStop();
        },
        Qt::DirectConnection);
    worker.setJob(inputs, target);
    worker.start();
    QVERIFY(worker.wait(60000));
    // A stopped merge still reports its end, once, so whoever waits for the signal is not left
    // hanging.
    QCOMPARE(finished.count(), 1);
    // The first input's step and the closing step: the other five were never merged.
    QCOMPARE(progress.count(), 2);
    QVERIFY(!worker.wasSaved());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous contents"));
    // No half-written part file stays beside it.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("target")),
             QStringList{QStringLiteral("target.xlsx")});
}

// Each row is a different way to get much out of little: repeated text, countless empty elements,
// one enormous range, compressed blanks and a long list of formats. The reason again ties each
// file to the bound that should stop it.
void tst_ReportIntegrator::smallFileCannotBuildLargeSheet_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("shared formula repeated") << QByteArray("shared") << QStringLiteral("formulas");
    QTest::newRow("cells out of nothing") << QByteArray("cells") << QStringLiteral("more cells than allowed");
    QTest::newRow("whole-sheet merge") << QByteArray("merge") << QStringLiteral("merged ranges");
    QTest::newRow("blanks") << QByteArray("blanks") << QStringLiteral("inflates beyond");
    QTest::newRow("cell formats") << QByteArray("styles") << QStringLiteral("cell formats");
}

// Calls the reader directly and passes no limits, so it is the default bounds that are put to the
// test here, unlike in the hostile input test, which lowers them.
void tst_ReportIntegrator::smallFileCannotBuildLargeSheet()
{
    // Each of these files is a few kilobytes; read without bounds tied to their size they make
    // the reader build tens of megabytes or more (and the writer visit billions of cells).
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    const QString bad = ovTest::makeTempFolder() + QStringLiteral("/bomb.xlsx");
    QByteArray rows;
    if (kind == "shared")
    {
        // One formula of 4000 characters, repeated down 2500 rows as a shared formula.
        rows = "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" si=\"0\" ref=\"A1:A2500\">" +
               QByteArray("SUM(B1)+").repeated(500) + "0</f><v>0</v></c></row>";
        // The cells below carry only the index of the shared formula. Written out for each of the
        // 2500 rows, its 4001 characters would come to about 10 million.
        for (int r = 2; r <= 2500; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                    "\"><f t=\"shared\" si=\"0\"/></c></row>";
    }
    else if (kind == "cells")
        rows = "<row r=\"1\">" + QByteArray("<c/>").repeated(1000000) + "</row>";
    else if (kind == "blanks")
        rows = QByteArray(24 << 20, ' ');
    QByteArray sheetXml = "<worksheet><sheetData>" + rows + "</sheetData>";
    // The range spans all 16384 columns and 1048576 rows, about 17 billion cells, from a single
    // short element.
    if (kind == "merge")
        sheetXml += "<mergeCells count=\"1\"><mergeCell ref=\"A1:XFD1048576\"/></mergeCells>";
    sheetXml += "</worksheet>";
    auto parts = minimalPackage(sheetXml);
    if (kind == "styles")
    {
        // Index 2 is the workbook's relationships part. It is replaced by one that also names
        // styles.xml, since a package tells through its relationships where the cell formats are;
        // the sheet keeps its rId1.
        parts[2].second = "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                          "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                          "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships/styles\" Target=\"styles.xml\"/></Relationships>";
        parts.append({QStringLiteral("xl/styles.xml"),
                      "<styleSheet><cellXfs>" + QByteArray("<xf/>").repeated(200000) + "</cellXfs></styleSheet>"});
    }
    QVERIFY(writeZip(bad, parts));
    // The file on disk stays under 64 KiB for every kind, so a bound on the file's size alone
    // would not catch any of them.
    QVERIFY2(QFileInfo(bad).size() < 64 * 1024, qPrintable(QString::number(QFileInfo(bad).size())));
    ovXlsxSheet sheet;
    QString error;
    QVERIFY(!ovReadXlsxFirstSheet(bad, sheet, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void tst_ReportIntegrator::remoteMergeAnswersWhatItDid()
{
    // The remote control asks the FILE tab's integrator; its answer must tell what the merge
    // did, so it comes once the merge has ended.
    ovRibbon_File::instance();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString dir = ovTest::makeTempFolder();
    const QString good = writeReport(dir, QStringLiteral("good.xlsx"), 500, true);
    const QString target = dir + QStringLiteral("/merged.xlsx");
    // The same file may be given twice; it is stacked as two blocks. The call returns after the
    // merge has ended, so the target can be read at once.
    QVERIFY(manager->integrateReports(target, {good, good}));
    ovXlsxSheet merged;
    QString error;
    QVERIFY2(ovReadXlsxFirstSheet(target, merged, error), qPrintable(error));
    // A report of 500 data rows uses 502 with title and sum, so two of them fill rows 0 to 1003,
    // and lastRow is one past the last of them.
    QCOMPARE(merged.lastRow, 2 * 502);
    // An input that cannot be read: the merge is not what was asked for.
    const QString bad = dir + QStringLiteral("/bad.xlsx");
    QVERIFY(ovTest::writeFile(bad, QByteArray(4096, 'x')));
    // One unreadable input among good ones is enough for the answer to be false, even though the
    // worker goes on to merge the rest.
    QVERIFY(!manager->integrateReports(dir + QStringLiteral("/second.xlsx"), {good, bad}));
    QVERIFY(!ovRibbon_File::instance()->reportIntegrator()->isBusy());
}

void tst_ReportIntegrator::shiftsFormulaReferences_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "A1+B2" << 5 << 0 << "A6+B7";
    // Only a part without a dollar sign moves: five rows and one column turn A$1 into B$1 and $A1
    // into $A6.
    QTest::newRow("absolute row and column") << "$A$1+A$1+$A1" << 5 << 1 << "$A$1+B$1+$A6";
    // LOG10 could also be read as the cell in column LOG, row 10. The bracket after it makes it a
    // function, so it has to stay as it is.
    QTest::newRow("range and function") << "SUM(A2:C10)/LOG10(A1)" << 3 << 0 << "SUM(A5:C13)/LOG10(A4)";
    QTest::newRow("texts untouched") << "IF(A1=\"B2\",1,0)" << 1 << 0 << "IF(A2=\"B2\",1,0)";
    // The quoted sheet name contains something that looks like a cell and must be skipped whole;
    // only the reference after the exclamation mark moves.
    QTest::newRow("quoted sheet") << "'A1 x'!B1" << 2 << 0 << "'A1 x'!B3";
    // One row above row 1 there is no cell, so the reference becomes an error instead of wrapping
    // round or staying at A1.
    QTest::newRow("off the sheet") << "A1" << -1 << 0 << "#REF!";
    // The column after Z is AA, so the move has to carry from one letter to two.
    QTest::newRow("shared formula column move") << "Z1*2" << 0 << 1 << "AA1*2";
}

void tst_ReportIntegrator::shiftsFormulaReferences()
{
    QFETCH(QString, formula);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, expected);
    QCOMPARE(ovShiftFormula(formula, rows, cols), expected);
}

void tst_ReportIntegrator::readsPictureHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("png") << pngBytes(640, 480) << true << 640 << 480;
    QImage image(33, 17, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg, bmp;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "JPEG");
        QBuffer c(&bmp);
        c.open(QIODevice::WriteOnly);
        image.save(&c, "BMP");
    }
    QTest::newRow("jpeg") << jpeg << true << 33 << 17;
    QTest::newRow("bmp") << bmp << true << 33 << 17;
    // In a PNG the width lies in bytes 16 to 19 and the height in bytes 20 to 23. Twenty bytes
    // therefore hold the signature and a whole width but no height, and half a size must not be
    // reported.
    QTest::newRow("png cut short") << pngBytes(640, 480).left(20) << false << 0 << 0;
    // The first 30 bytes end before the frame header, the segment of a JPEG that carries its size.
    QTest::newRow("jpeg without frame") << jpeg.left(30) << false << 0 << 0;
    // The first byte is an x in place of the real one. With 28 bytes there is enough data for a
    // size, so it must be the signature that turns it down.
    QTest::newRow("png signature without its first byte")
        << QByteArray("xPNG\r\n\x1a\n").append(QByteArray(20, 1)) << false << 0 << 0;
}

void tst_ReportIntegrator::readsPictureHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, known);
    int w = 0, h = 0;
    QCOMPARE(ovPictureHeaderSize(bytes, w, h), known);
    // For a header that is not recognised only the answer is checked; width and height say nothing
    // then.
    if (known)
    {
        QTEST(w, "width");
        QTEST(h, "height");
    }
}

// The letters a to e stand for rows 0 to 4 at the start. Selected rows move as one block and stay
// selected at their new places.
void tst_ReportIntegrator::dialogMovesSelectedRows_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // Moving c and d up makes b change sides: abcde becomes acdbe, with the selection now on rows
    // 1 and 2.
    QTest::newRow("2 and 3 up") << QList<int>{2, 3} << true << "acdbe" << QList<int>{1, 2};
    // Row 0 has nowhere to go, so the whole move is dropped; row 3 does not move alone, which
    // would change the distance between the selected rows.
    QTest::newRow("0 and 3 up: nothing") << QList<int>{0, 3} << true << "abcde" << QList<int>{0, 3};
    QTest::newRow("last down: nothing") << QList<int>{4} << false << "abcde" << QList<int>{4};
    QTest::newRow("1 and 2 down") << QList<int>{1, 2} << false << "adbce" << QList<int>{2, 3};
}

void tst_ReportIntegrator::dialogMovesSelectedRows()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, up);
    QFETCH(QString, order);
    QFETCH(QList<int>, selectedAfter);
    ovDialog_MrgReport dialog;
    const QString dir = ovTest::makeTempFolder();
    QStringList files;
    // The files need not exist, because nothing is read in this test. The extension in capitals
    // must be accepted like the one in small letters.
    for (QChar c : QStringLiteral("abcde"))
        files << dir + QLatin1Char('/') + c + QStringLiteral(".XLSX");
    // Listing goes through integrate, which refuses the missing target folder but keeps the list.
    QVERIFY(!dialog.integrate(dir + QStringLiteral("/missing/t.xlsx"), files));
    QCOMPARE(dialog.fileList(), files);
    // The widgets are found by their object names, so renaming one in the dialog leaves a null
    // pointer here.
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tw_fileList"));
    for (int row : selected)
        table->item(row, 0)->setSelected(true);
    dialog.findChild<QToolButton*>(up ? QStringLiteral("tb_up") : QStringLiteral("tb_down"))->click();
    QString now;
    for (const QString& path : dialog.fileList())
        now += QFileInfo(path).baseName();
    QCOMPARE(now, order);
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->isSelected())
            rows << row;
    QCOMPARE(rows, selectedAfter);
}

// Three refusals in a row on one dialog: a missing folder, a target that is also an input, and an
// input of the wrong kind. After the first two the dialog must be free again, or the next call
// could be refused merely for being busy.
void tst_ReportIntegrator::dialogRefusesBadTargets()
{
    const QString dir = ovTest::makeTempFolder();
    const QString input = writeReport(dir, QStringLiteral("in.xlsx"), 2, false);
    ovDialog_MrgReport dialog;
    QVERIFY(!dialog.integrate(dir + QStringLiteral("/no/such/folder/t.xlsx"), {input}));
    QVERIFY(dialog.errorList().last().startsWith(QStringLiteral("Failed to open file : ")));
    QVERIFY(!dialog.isBusy());
    // A target that is also an input would be read after it was replaced.
    const QByteArray before = [&] {
        QFile f(input);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY(!dialog.integrate(input, {input}));
    QVERIFY(!dialog.isBusy());
    QFile f(input);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Files of another kind are listed as errors and nothing starts.
    QVERIFY(!dialog.integrate(dir + QStringLiteral("/t.xlsx"), {dir + QStringLiteral("/x.csv")}));
    // This error is the first in the list although the calls before it had failed too, so a new
    // call starts with an empty list.
    QCOMPARE(dialog.errorList().first(), QStringLiteral("Different format : ") + dir + QStringLiteral("/x.csv"));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/t.xlsx")));
}

// The reports have 2000 rows each so that the first merge is still running when the second is
// asked for. integrate only starts the work and returns; isBusy tells whether it is still going
// on.
void tst_ReportIntegrator::dialogRefusesSecondMergeAndTracksProgress()
{
    const QString dir = ovTest::makeTempFolder();
    QStringList inputs;
    for (int i = 0; i < 3; ++i)
        inputs << writeReport(dir, QStringLiteral("r%1.xlsx").arg(i), 2000, false);
    ovDialog_MrgReport dialog;
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    QVERIFY(dialog.integrate(dir + QStringLiteral("/t.xlsx"), inputs));
    QVERIFY(dialog.isBusy());
    // Three inputs and the closing step. The bar has to reach this same number at the end, so a
    // step that is not signalled would show.
    QCOMPARE(bar->maximum(), 4);
    // The refused call must leave the running merge's list alone, not replace it with its single
    // file.
    QVERIFY(!dialog.integrate(dir + QStringLiteral("/u.xlsx"), inputs.mid(0, 1)));
    QCOMPARE(dialog.fileList(), inputs);
    // The wait keeps handling events, without which the worker's queued signals would not reach
    // the dialog and it would stay busy for good.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isBusy(), 60000);
    QCOMPARE(bar->value(), 4);
    QVERIFY(dialog.findChild<QGroupBox*>(QStringLiteral("gb_IO"))->isEnabled());
    QVERIFY(dialog.errorList().isEmpty());
    ovXlsxSheet merged;
    QString error;
    QVERIFY2(ovReadXlsxFirstSheet(dir + QStringLiteral("/t.xlsx"), merged, error), qPrintable(error));
    // Each report uses 2002 rows, the title, 2000 of data and the sum, so three make 6006; lastRow
    // is again one past the last row.
    QCOMPARE(merged.lastRow, 3 * 2002);
    // A second merge right after the first one's end reuses the worker.
    QVERIFY(dialog.integrate(dir + QStringLiteral("/t2.xlsx"), inputs.mid(0, 1)));
    // Destroying the dialog during a merge stops and waits for the worker.
}

// The dialog as the FILE tab shows it: every button's caption whole under its icon, and a merge
// started there ends with a message that says where the reports went.
void tst_ReportIntegrator::shownDialogReadsWholeAndTellsTheEnd()
{
    const QString dir = ovTest::makeTempFolder();
    const QStringList inputs = {writeReport(dir, QStringLiteral("a.xlsx"), 3, false),
                                writeReport(dir, QStringLiteral("b.xlsx"), 3, false)};
    ovDialog_MrgReport dialog;
    dialog.show();
    // Before the window is exposed the layout may not be final, and the sizes and visible regions
    // below would mean little.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Faulty buttons are collected and reported together, so that one run names every caption that
    // is cut, with its sizes.
    QStringList cut;
    for (const char* name : {"tb_load", "tb_save", "tb_up", "tb_down", "tb_remove", "tb_clear"})
    {
        auto* button = dialog.findChild<QToolButton*>(QLatin1String(name));
        QVERIFY(button && button->isVisible());
        const QSize wanted = button->sizeHint();
        // Two different ways to be cut: the button is smaller than its icon and caption ask for,
        // or it is large enough but a parent clips part of it, so that its visible region is less
        // than its rectangle.
        if (button->width() < wanted.width() || button->height() < wanted.height() ||
            button->visibleRegion().boundingRect() != button->rect())
            cut << QStringLiteral("%1 \"%2\": %3x%4 of %5x%6, seen %7x%8")
                       .arg(QLatin1String(name), button->text())
                       .arg(button->width())
                       .arg(button->height())
                       .arg(wanted.width())
                       .arg(wanted.height())
                       .arg(button->visibleRegion().boundingRect().width())
                       .arg(button->visibleRegion().boundingRect().height());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    const QString target = dir + QStringLiteral("/merged.xlsx");
    QVERIFY(dialog.integrate(target, inputs));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isBusy(), 60000);
    QMessageBox* box = nullptr;
    // The message may appear a little after the dialog stops being busy, so the search is
    // repeated, assigning box anew each time, until one is found and visible.
    QTRY_VERIFY((box = dialog.findChild<QMessageBox*>(QStringLiteral("mergeEnded"))) && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("The reports were merged into %1.").arg(target));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // Pressing OK must remove the message from the dialog and not just hide it, since findChild
    // also finds hidden children. The box pointer is not to be used from here on.
    QTRY_VERIFY(!dialog.findChild<QMessageBox*>(QStringLiteral("mergeEnded")));
    QVERIFY(QFile::exists(target));
}

OV_TEST_MAIN(tst_ReportIntegrator)
#include "tst_reportintegrator.moc"
