// Merging reports: 20 workbooks of 5,000 rows x 20 columns, 100 cell formats and 2 pictures each,
// stacked into one workbook, against writing the same cells with the spreadsheet writer alone.
#include "reports/ovThread_ReportIntegrator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {
constexpr int kInputs = 20;
constexpr int kRows = 5000;
constexpr int kCols = 20;
constexpr int kFormats = 100;

// Encodes a plain coloured image as PNG in memory. The buffer writes straight into the byte array,
// which is what is returned, so no file is involved.
QByteArray picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes one report's cells on `sheet` from row `offset` on; both cases write exactly these.
void writeCells(lxw_workbook* book, lxw_worksheet* sheet, int offset, int input, QVector<lxw_format*>& formats,
                const QByteArray& png)
{
    // The formats are made only when the caller passes an empty list. They belong to the workbook
    // that created them, so a list may be reused for further calls on the same workbook but never
    // for another one.
    if (formats.isEmpty())
        for (int f = 0; f < kFormats; ++f)
        {
            lxw_format* format = workbook_add_format(book);
            // Gives each format its own grey, from 0x010101 up to 0x646464, so no two of the 100
            // are alike and they cannot be merged into fewer.
            format_set_font_color(format, lxw_color_t(0x010101 * (f + 1)));
            format_set_num_format_index(format, uint8_t(f % 2 ? 2 : 10));
            if (f % 3 == 0)
                format_set_bold(format);
            formats << format;
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
        {
            // Walks through the formats cell by cell. A row uses 20 of them, so the pattern
            // repeats every 5 rows: row 4 takes formats 80 to 99 and row 5 starts again at 0.
            lxw_format* format = formats.at((r * kCols + c) % kFormats);
            // Columns 0, 4, 8, 12 and 16 hold text, the other 15 hold numbers.
            if (c % 4 == 0)
            {
                // The number differs for every row of every input: row 7 of input 3 reads "item
                // 15007". Within a row the five text cells are equal, so each input brings 5,000
                // distinct strings.
                const QByteArray text = QByteArray("item ") + QByteArray::number(input * kRows + r);
                worksheet_write_string(sheet, lxw_row_t(offset + r), lxw_col_t(c), text.constData(), format);
            }
            else
                worksheet_write_number(sheet, lxw_row_t(offset + r), lxw_col_t(c), r * 0.5 + c, format);
        }
    // The pictures sit at rows 10 and 30 of the block, in column 21, which leaves column 20 empty
    // beside the data.
    for (int p = 0; p < 2; ++p)
        worksheet_insert_image_buffer(sheet, lxw_row_t(offset + 10 + p * 20), kCols + 1,
                                      reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size()));
}

struct Inputs
{
    QTemporaryDir dir;
    QStringList paths;
    // Initialised before the constructor body runs, which needs the picture for every workbook it
    // writes.
    QByteArray png = picture(320, 240);
    Inputs()
    {
        for (int i = 0; i < kInputs; ++i)
        {
            const QString path = dir.filePath(QStringLiteral("report%1.xlsx").arg(i));
            lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
            lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
            // A fresh list for each workbook, so that writeCells makes new formats for it.
            QVector<lxw_format*> formats;
            writeCells(book, sheet, 0, i, formats, png);
            // Closing is what writes the file and frees the workbook together with its formats;
            // nothing of either may be used afterwards.
            workbook_close(book);
            paths << path;
        }
    }
};

// The input files are written on the first call, which each case makes before its timed loop.
// Their folder is removed when the process ends.
Inputs& inputs()
{
    static Inputs data;
    return data;
}

void BM_Integrate_Ours(benchmark::State& state)
{
    Inputs& in = inputs();
    const QString target = in.dir.filePath(QStringLiteral("merged.xlsx"));
    for (auto _ : state)
    {
        ovThread_ReportIntegrator worker;
        int errors = 0;
        // Connected without a receiver object, so the lambda runs directly in the thread that
        // sends the signal and needs no event loop, of which none is running here.
        QObject::connect(&worker, &ovThread_ReportIntegrator::sigError, [&errors](const QString&) { ++errors; });
        worker.setJob(in.paths, target);
        worker.start();
        // The counter may be changed from the worker's thread, so it is read only after this wait
        // has returned.
        worker.wait();
        if (errors || !QFile::exists(target))
            state.SkipWithError("merge failed");
    }
}

// Reading one input alone (the merge reads them ahead in parallel).
void BM_ReadOneInput(benchmark::State& state)
{
    Inputs& in = inputs();
    for (auto _ : state)
    {
        ovXlsxSheet sheet;
        QString error;
        if (!ovReadXlsxFirstSheet(in.paths.first(), sheet, error))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sheet.cells.size());
    }
}

void BM_Integrate_Reference(benchmark::State& state)
{
    Inputs& in = inputs();
    const QString target = in.dir.filePath(QStringLiteral("reference.xlsx"));
    for (auto _ : state)
    {
        lxw_workbook* book = workbook_new(QFile::encodeName(target).constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        // Kept across the 20 blocks, so the stacked workbook has 100 formats in total, not 100 for
        // each input.
        QVector<lxw_format*> formats;
        for (int i = 0; i < kInputs; ++i)
            writeCells(book, sheet, i * kRows, i, formats, in.png);
        // Inside the timed loop because the file is only assembled and written on closing.
        workbook_close(book);
    }
}
} // namespace

BENCHMARK(BM_Integrate_Ours)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadOneInput)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Integrate_Reference)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
