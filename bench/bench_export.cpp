// The board result export of 200 images of 20 robots each (18 rectangle robots and 2 BGA robots
// of 1,000 pins and 3,000 voids), with the void tables on, to CSV and .xls; against writing the
// same number of cells as plain text. The 200 entries are one board listed 200 times: the export
// builds every entry's tables anew, so the work is that of 200 boards.
#include "benchIsolatedMain.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtools/ovMT_Rectangle.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovStatistics.h"
#include "base/ovSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {
// Holds what the two export cases share: one real image with its 20 robots, a list that names that
// image 200 times, a temporary folder for the written files, and the number of cells one export
// produces. The image owns nothing in the list's stead, since the list holds plain pointers to the
// same object, so it must never be deleted entry by entry.
struct Fixture
{
    std::unique_ptr<ovImage> image;
    QList<ovImage*> images;
    QTemporaryDir dir;
    qint64 cells = 0;

    Fixture()
    {
        // Set ahead of everything else in the constructor, so the row count at its end and the
        // exports run later are made under the same setting.
        ovSettings::instance()->setValue(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), true);
        image = std::make_unique<ovImage>(cv::Mat(64, 64, CV_8UC1, cv::Scalar(0)), QStringLiteral("board"));
        image->setFullPath(QStringLiteral("/data/boards/board_0001.tif"));
        for (int i = 0; i < 20; ++i)
        {
            // True for i = 9 and i = 19 only, which gives the 2 BGA robots among the 20.
            const bool bga = i % 10 == 9;
            ovbRobot* robot = ovRobotFactory::instance()->createRobot(bga ? RobotBGA : RobotRect);
            ovRobotFactory::applyDefaultsOnce(robot);
            robot->setRect(10 + i, 20, 30, 40, false);
            robot->setName(QStringLiteral("R%1").arg(i));
            robot->setId(i + 1);
            robot->setImage(image.get());
            robot->IsInspectSize = true;
            robot->setMeasuredLandArea(1500 + i, 0);
            if (bga)
                for (int p = 0; p < 1000; ++p)
                {
                    auto* pin = new ovPin;
                    // Pins 0, 7, 14 up to 994 get status 2, which is 143 of the 1,000; the others
                    // get 0, so both kinds of row occur.
                    pin->setPinStatus(p % 7 == 0 ? 2 : 0);
                    pin->setCheckArea(true);
                    pin->setAreaSize(400 + p % 13, 0);
                    robot->pins().append(pin);
                    for (int v = 0; v < 3; ++v)
                    {
                        auto* hole = new ovVoid(robot);
                        // Numbers run without gaps or repeats over the robot: pin 85 gets voids
                        // 255, 256 and 257, and the last pin ends at 2999.
                        hole->setNumber(p * 3 + v);
                        // Pins are laid out 40 to a row with a step of 10. Pin 85 has column 85 %
                        // 40 = 5 and row 85 / 40 = 2, so its voids start at (50, 20). The three
                        // voids of a pin share one rectangle and differ in number, area and area
                        // ratio.
                        hole->setRect(p % 40 * 10.0, p / 40 * 10.0, 3.5, 4.25);
                        hole->setArea(11.7 + v);
                        hole->setDiameter(3.9);
                        hole->setAreaRatio(0.031 * v);
                        hole->setDiameterRatio(0.17);
                        robot->addVoid(hole);
                    }
                }
            image->measurementTools().append(robot);
        }
        for (int i = 0; i < 200; ++i)
            images << image.get();
        ovMTBoardReportFormat* format = ovReportWidgetManager::instance()->mtBoardReportFormat();
        // Counts the cells by asking the report format for the rows of the one image, first the
        // item rows and then the defect rows of each robot. The cast relies on the image holding
        // nothing but the robots appended above.
        for (const ovReportLines& lines : format->itemRows(image.get()))
            for (const ovReportLine& line : lines)
                cells += line.size();
        for (ovMTBase* tool : image->measurementTools())
            for (const QStringList& row : format->defectRows(qobject_cast<ovbRobot*>(tool)))
                cells += row.size();
        // The count so far is for one image; the list names it 200 times, so the total is 200
        // times as large. The reference case writes exactly this many cells.
        cells *= images.size();
    }
    // The tools are deleted while the image still exists, and its list is emptied at once, so the
    // image's own destructor, which runs after this body, meets no dangling pointers.
    ~Fixture()
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Built on the first call, which comes from inside a benchmark and before its timed loop, so the
// set-up is not measured. Later calls get the same object, and its temporary folder goes away when
// the process ends.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportCSV_Ours(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
    {
        QString error;
        if (!ovStatistics::instance()->writeCsv(f.images, f.file("out.csv"), &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["cells"] = double(f.cells);
    // Read after the loop, so the size is that of the file the last pass left; each pass writes to
    // the same path.
    state.counters["bytes"] = double(QFile(f.file("out.csv")).size());
}
// A fixed count of 3 passes replaces the library's own search for a suitable number, which keeps
// the run short for so heavy a case.
BENCHMARK(BM_ExportCSV_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXLS_Ours(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
    {
        QString error;
        if (!ovStatistics::instance()->writeExcel(f.images, f.file("out.xls"), &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["cells"] = double(f.cells);
    state.counters["bytes"] = double(QFile(f.file("out.xls")).size());
}
BENCHMARK(BM_ExportXLS_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export_Reference(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString cell = QStringLiteral("1234.5");
    for (auto _ : state)
    {
        QFile file(f.file("reference.txt"));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write");
        // Declared after the file and so destroyed before it: the stream flushes its buffer into
        // the file at the end of each pass, and that writing is part of the measured time.
        QTextStream out(&file);
        for (qint64 i = 0; i < f.cells; ++i)
        {
            out << cell << ',';
            // Breaks the line after every 40th cell, that is after i = 39, 79 and so on.
            if (i % 40 == 39)
                out << '\n';
        }
    }
    state.counters["cells"] = double(f.cells);
}
BENCHMARK(BM_Export_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

// The PDF report of 50 images of 3072 x 3072 16-bit pixels with 300 tools each, pictures
// included. The 50 images share one pixel buffer; each builds its own display.
void BM_ReportPDF_Ours(benchmark::State& state)
{
    const cv::Mat pixels(3072, 3072, CV_16UC1, cv::Scalar(20000));
    std::vector<std::unique_ptr<ovImage>> owned;
    QList<ovImage*> images;
    for (int i = 0; i < 50; ++i)
    {
        // The vector owns the images. When it grows it moves the pointers, not the images, so the
        // plain pointers kept in the other list stay valid.
        owned.push_back(std::make_unique<ovImage>(pixels, QStringLiteral("image_%1").arg(i)));
        ovImage* image = owned.back().get();
        for (int t = 0; t < 300; ++t)
        {
            auto* tool = new ovMT_Rectangle;
            tool->setImage(image);
            tool->setId(t + 1);
            // Each tool is a 40 x 30 box shifted by (10, 5) from the one before. The last, t =
            // 299, reaches from (2990, 1495) to (3030, 1525) and so still lies inside the 3072 x
            // 3072 picture.
            tool->addPoint(QPointF(t * 10, t * 5), 0x004);
            tool->addPoint(QPointF(t * 10 + 40, t * 5 + 30), 0x004);
            tool->setFinished();
            image->measurementTools().append(tool);
        }
        images << image;
    }
    // Argument 0: the same report without pictures, to tell the pictures' share.
    ovReportWidgetManager::instance()
        ->mtReportFormat()
        ->findChild<QGroupBox*>(QStringLiteral("gb_exportImage"))
        ->setChecked(state.range(0) != 0);
    rusage before{};
    // The peak is a high-water mark for the whole process and never falls. It is taken here, after
    // the images are built, so the reading after the loop can be set against it; work done earlier
    // in the same process counts in both.
    getrusage(RUSAGE_SELF, &before);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state)
    {
        ovReportWidgetManager::instance()->setReportImages(images);
        if (!ovReportWidgetManager::instance()->exportPdfReport(file, false))
            state.SkipWithError("report not written");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this value in kilobytes, so dividing by 1024 once yields megabytes.
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    // The images themselves (their displays included) are there before the report starts.
    state.counters["peak_before_MB"] = double(before.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    // The manager outlives this function, so its list is emptied before the tools and images are
    // destroyed.
    ovReportWidgetManager::instance()->setReportImages({});
    for (ovImage* image : images)
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
}
// Runs the case twice, first without pictures and then with them, with one report each.
BENCHMARK(BM_ReportPDF_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
