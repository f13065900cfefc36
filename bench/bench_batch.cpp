// The batch tool's run over a folder: 50 board pictures of 2048 x 2048 16 bits on disk judged
// against a BGA + land template (each picture read on a worker while the one before is judged,
// mapped, aligned, every robot judged on all cores, the verdicts compared with the folder's
// configuration), against the same pictures only read and aligned. And the automatic template
// assignment: 100 pictures x 10 templates at 250 x 250, time per pair.
#include "board/batch/imaging/ovBatchAutoAssign.h"
#include "board/batch/ovbBatchRun.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/registration/ovAlignment.h"
#include "image/ovImage.h"

#include "benchBoardTemplate.h"
#include "benchQtMain.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <opencv2/imgcodecs.hpp>

using namespace ovAlignmentKeys;

namespace {
// Two of the three benchmarks share one board layout, template, folder of pictures and job list,
// built the first time either asks for them. One hands the jobs to the batch run and waits in an
// event loop until it reports the end; the other takes the same jobs in turn, reading and aligning
// each picture before it goes to the next. The third works on small pictures held in memory and
// times a single assignment call over all picture and template pairs.
constexpr int Side = 2048;
constexpr int Pictures = 50;

pcbTest::Layout bigBoard()
{
    pcbTest::Layout l;
    l.size = Side;
    l.sixteenBit = true;
    l.seed = 21;
    l.bgaRows = 20;
    l.bgaCols = 20;
    l.bgaOrigin = cv::Point(140, 140);
    l.ballRadius = 10;
    // A 10 x 10 field of lands to the right of the ball array's origin. The last one starts at
    // (1900, 960) and ends at (1940, 976), so the field stays inside the 2048 pixel side.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            l.lands.push_back(cv::Rect(1000 + c * 100, 150 + r * 90, 40, 16));
    return l;
}

// The jobs hold paths into the temporary folder, so that folder has to live as long as they are
// used.
struct FolderSetup
{
    pcbTest::Layout layout = bigBoard();
    ovImage* templ = nullptr;
    QTemporaryDir dir;
    QVector<ovbBatchRun::Job> jobs;
    std::unique_ptr<QSettings> config;

    FolderSetup()
    {
        templ = new ovImage(pcbTest::templateView(layout), QStringLiteral("BatchBench"));
        ovCore_ImageManager::instance()->registerTemplate(templ);
        benchBoard::setAlignment(templ, false);
        benchBoard::addBgaAndLands(templ, layout);
        // Five different placements, each on disk ten times.
        config = std::make_unique<QSettings>(dir.filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
        for (int i = 0; i < Pictures; ++i)
        {
            const QString path = dir.filePath(QStringLiteral("board%1.png").arg(i, 2, 10, QLatin1Char('0')));
            // The placement grows with the index: picture 4 gets 2.0 and a shift of (12, -8).
            // Later pictures are file copies, number 7 taking board02.png, so the first five must
            // be on disk before any copy is made.
            if (i < 5)
                cv::imwrite(path.toStdString(), pcbTest::boardView(layout, 0.5 * i, cv::Point2d(3.0 * i, -2.0 * i)));
            else
                QFile::copy(dir.filePath(QStringLiteral("board%1.png").arg(i % 5, 2, 10, QLatin1Char('0'))), path);
            // A job names its template by text, taken from the image registered above, and carries
            // no pointer to it.
            jobs.append({i, path, templ->name()});
        }
    }
};

// Built on the first call and kept for the rest of the process. Callers fetch it before their
// timed loop, so drawing and writing the pictures is not measured.
FolderSetup& folderSetup()
{
    static FolderSetup* setup = new FolderSetup;
    return *setup;
}

void BM_BatchFolder_Ours(benchmark::State& state)
{
    FolderSetup& s = folderSetup();
    ovbBatchRun run;
    int judged = 0;
    // Connected once, outside the loop: connecting again at each iteration would count each
    // picture several times from the second one on. Pictures that report a failure are left out of
    // the count.
    QObject::connect(&run, &ovbBatchRun::sigImageDone, [&](int, ovImage*, const ovbBatch::ImageJudgement& j, qint64) {
        judged += j.failure.isEmpty() ? 1 : 0;
    });
    for (auto _ : state)
    {
        judged = 0;
        ovbBatch::Counters counters;
        QEventLoop loop;
        // The receiver is this iteration's loop, so the connection goes away with it. The end has
        // to be signalled while exec() runs, because a quit before that has no effect. The
        // counters live in the same scope and so outlast the wait.
        QObject::connect(&run, &ovbBatchRun::sigFinished, &loop, &QEventLoop::quit);
        if (!run.start(s.jobs, s.config.get(), &counters))
        {
            state.SkipWithError("the run did not start");
            return;
        }
        loop.exec();
        // A run that dropped or failed pictures would look faster than it is, so anything but 50
        // judged pictures voids the measurement.
        if (judged != Pictures)
        {
            state.SkipWithError("not every picture was judged");
            return;
        }
        // Removing images between runs is kept off the clock.
        state.PauseTiming();
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
}

void BM_BatchFolder_Reference(benchmark::State& state)
{
    FolderSetup& s = folderSetup();
    const cv::Mat template8 = s.templ->mat8().clone();
    // The blank picture only carries settings: the template's alignment settings are copied onto
    // it and read back as parameters, with the whole template as the region.
    ovImage probe(cv::Mat(Side, Side, CV_16U, cv::Scalar(0)), QStringLiteral("probe"));
    ovCore_ImageManager::instance()->copyAlignmentSettings(&probe, s.templ);
    const ovAlignmentParams params =
        ovAlignmentSettings::fromObject(&probe).params(QRect(0, 0, template8.cols, template8.rows));
    for (auto _ : state)
    {
        for (const ovbBatchRun::Job& job : s.jobs)
        {
            const cv::Mat pixels = ovbBatchRun::readGreyPicture(job.path);
            ovImage image(pixels, QStringLiteral("reference"));
            ovAlignmentResult result;
            // The 8-bit copy goes in as the picture to align, and the pixels as read are passed
            // beside it.
            if (ovAlignToTemplate(image.mat8(), template8, params, result, pixels) != ovAlignmentStatus::Ok)
            {
                state.SkipWithError("alignment failed");
                return;
            }
            benchmark::DoNotOptimize(result.warped.data);
        }
    }
    state.SetItemsProcessed(state.iterations() * Pictures);
}

void BM_AutoAssign_Ours(benchmark::State& state)
{
    const ovBatchAssignParams params;
    std::vector<cv::Mat> templates;
    std::vector<cv::Mat> pictures;
    // Each round makes one template and ten pictures of the same layout. For t = 5 the array has 3
    // rows and starts at x = 65, and the first land sits at y = 80; picture k = 7 is placed with
    // 2.1 and a shift of (1, -3).
    for (int t = 0; t < 10; ++t)
    {
        pcbTest::Layout l = pcbTest::smallBoard();
        l.size = 250;
        l.seed = 100 + t;
        l.bgaRows = 2 + t % 4;
        l.bgaCols = 3;
        l.pitch = 30;
        l.bgaOrigin = cv::Point(40 + 5 * t, 40);
        l.lands = {cv::Rect(180, 30 + 10 * t, 30, 12), cv::Rect(60, 200, 30, 12)};
        templates.push_back(pcbTest::templateView(l));
        for (int k = 0; k < 10; ++k)
            pictures.push_back(pcbTest::boardView(l, 0.3 * k, cv::Point2d(k % 3, -(k % 4))));
    }
    double ms = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        const std::vector<ovBatchAssignment> out = ovBatchAssignAll(
            int(pictures.size()), [&](int i) { return pictures[size_t(i)]; }, templates, params);
        // Only the assignment call lies between the two clock readings. With 100 pictures and 10
        // templates there are 1000 pairs, so 2500 ms summed over 5 iterations gives 0.5 ms per
        // pair.
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(out.data());
    }
    const double pairs = double(pictures.size() * templates.size());
    state.counters["ms_per_pair"] = ms / (pairs * double(state.iterations()));
}
} // namespace

// Wall time is what counts here, as work done on other threads would be missing from the main
// thread's CPU time. Two fixed iterations mean 100 pictures per folder benchmark.
BENCHMARK(BM_BatchFolder_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BatchFolder_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AutoAssign_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
