// How long work of a line's request or a user's click holds the window on a large picture: the main
// window as the program builds it, a 6000 x 6000 16-bit board and its template, and the request sent
// as the server carries it out (the reply built once the verdict is known). "held_ms" is the longest
// stretch in which the window's event loop did not turn, over every round; "median_held_ms" the
// median over the rounds of each round's longest stretch. Figures come from the release build.
#include "benchHeldClock.h"
#include "benchIsolatedMain.h"
#include "benchShownWindow.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"

#include "../tests/pcb/pcbTestBoard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLockFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int kSide = 6000;

ovMainWindow* window()
{
    static ovMainWindow* shown = [] {
        ovMainWindow* made = benchShownWindow();
        made->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
        QApplication::processEvents();
        return made;
    }();
    return shown;
}

QTemporaryDir& folder()
{
    static QTemporaryDir made;
    return made;
}

// The large board's template (registered with intensity alignment and one rectangle robot) and the
// files of two boards of it, one found where the template lies and one a few pixels away.
struct Line
{
    QString templateName;
    QStringList boards;
};

const Line& line()
{
    static Line made;
    if (!made.templateName.isEmpty())
        return made;
    window();
    pcbTest::Layout layout = pcbTest::smallBoard();
    layout.size = kSide;
    layout.sixteenBit = true;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* templ = new ovImage(pcbTest::templateView(layout), QStringLiteral("HoldBoard"));
    manager->registerTemplate(templ);
    using namespace ovAlignmentKeys;
    templ->setProperty(Defined, true);
    templ->setProperty(UseAlignment, true);
    templ->setProperty(Algorithm, 1);
    templ->setProperty(LargeAngle, false);
    templ->setProperty(Speed, QStringLiteral("x4"));
    templ->setProperty(MaxScore, 1000);
    templ->setProperty(Hybrid, false);
    templ->setProperty(UseEdge, false);
    const cv::Rect land = pcbTest::Layout::landRobotRect(layout.lands.front());
    auto* rect = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
    ovRobotFactory::applyDefaultsOnce(rect);
    rect->setRect(land.x, land.y, land.width, land.height, false);
    rect->setImage(templ);
    templ->measurementTools().append(rect);
    ovbInspection::instance()->inspectRobot(rect, false);
    made.templateName = templ->name();
    const std::vector<cv::Point2d> shifts{{0.0, 0.0}, {2.5, -1.5}};
    for (size_t i = 0; i < shifts.size(); ++i)
    {
        const QString path = QDir(folder().path()).filePath(QStringLiteral("hold%1.tif").arg(i));
        cv::imwrite(path.toStdString(), pcbTest::boardView(layout, 0.0, shifts[i]));
        made.boards << path;
    }
    return made;
}

double median(std::vector<qint64> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return double(values[values.size() / 2]);
}

// Sends each request in turn as soon as the one before is answered, as the server does: one that
// waits for its verdict is answered once it came. False when one failed.
int failedWith = 0;

bool sendInTurn(HeldClock& clock, const std::vector<ovRemote::Request>& requests, std::vector<qint64>& perRequest)
{
    size_t next = 0;
    bool failed = false;
    std::unique_ptr<VTask> task;
    clock.until([&] {
        if (task)
        {
            if (task->waitsForVerdict() && !task->isReady())
                return false;
            if (task->waitsForVerdict())
                task->resume();
            if (task->result() != ovRemote::Success)
                failedWith = task->result();
            failed = failed || task->result() != ovRemote::Success;
            task.reset();
            perRequest.push_back(clock.takeLongestSinceMark());
        }
        if (failed || next == requests.size())
            return true;
        task = std::make_unique<VTask>(requests[next++]);
        task->execute();
        return false;
    });
    return !failed;
}

ovRemote::Request request(ovRemote::Command command, const QString& payload)
{
    static quint16 id = 0;
    ovRemote::Request made;
    made.id = ++id;
    made.command = command;
    made.payload = ovRemote::encodePayload(payload);
    made.length = made.payload.size();
    return made;
}

// Sends `command` for the large board, found where its template lies and a few pixels away in
// turn, four times a round: each board read, drawn, aligned and judged, and shown.
void holdOfLine(benchmark::State& state, ovRemote::Command command, bool removedBetween = false)
{
    const Line& boards = line();
    static int serial = 0;
    double held = 0.0;
    std::vector<qint64> perBoard;
    // What the log said, to tell why a board was not judged.
    QStringList said;
    const QMetaObject::Connection listening =
        QObject::connect(ovLog::instance(), &ovLog::sigShowLogInfo, [&said](const QString& line, int level) {
            if (level >= 2)
                said << line;
        });
    const auto stopListening = qScopeGuard([&listening] { QObject::disconnect(listening); });
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<ovRemote::Request> requests;
        for (int i = 0; i < 4; ++i)
        {
            const QString path = QDir(folder().path()).filePath(QStringLiteral("board%1.tif").arg(++serial));
            QFile::copy(boards.boards.at(i % boards.boards.size()), path);
            if (removedBetween && i > 0)
                requests.push_back(request(ovRemote::RemoveAllImages, QString()));
            requests.push_back(request(command, path + QLatin1Char(';') + boards.templateName));
        }
        HeldClock clock(state);
        clock.begin();
        const bool answered = sendInTurn(clock, requests, perBoard);
        state.PauseTiming();
        if (!answered)
            return state.SkipWithError(QStringLiteral("a board was not judged: %1 (%2)")
                                           .arg(failedWith)
                                           .arg(said.join(QStringLiteral(" | ")))
                                           .toStdString()
                                           .c_str());
        held = std::max(held, double(*std::max_element(perBoard.begin(), perBoard.end())));
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        for (const ovRemote::Request& sent : requests)
        {
            if (sent.command == ovRemote::RemoveAllImages)
                continue;
            const QString path = ovRemote::decodePayload(sent.payload).section(QLatin1Char(';'), 0, 0);
            QFile::remove(path);
            // The void result picture 210 writes beside each board.
            const QFileInfo file(path);
            QFile::remove(QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral("_R0.png")));
        }
        state.ResumeTiming();
    }
    state.counters["held_ms"] = held;
    state.counters["median_held_ms"] = median(perBoard);
}

// A line's 101 of the large board.
void BM_WindowHold_BoardDisplay101(benchmark::State& state)
{
    holdOfLine(state, ovRemote::AddImageWithTemplate);
}

// A line's 210 of the large board, each board removed (103) before the next: after the judging, its voids measured, the
// binary result picture written beside the board and the picture of the view taken for the report.
void BM_WindowHold_Voids210(benchmark::State& state)
{
    // Each board let go before the next, as a line does with 103: four large boards with their
    // pictures of the view and the void layers would take more than the memory a workstation
    // shows new boards within.
    holdOfLine(state, ovRemote::InspectRois, true);
}

// A click on a picture of the batch tool's list after a run, the picture's display let go since:
// the picture drawn and shown in the window, the IMAGE tab's histogram counted, the preview scaled.
// Two large pictures chosen in turn; each round ends once the preview shows.
void BM_WindowHold_BatchClick(benchmark::State& state)
{
    window();
    static QString lot;
    static QList<ovImage*> loaded;
    const QStringList names{QStringLiteral("lot0.tif"), QStringLiteral("lot1.tif")};
    if (lot.isEmpty())
    {
        lot = QDir(folder().path()).filePath(QStringLiteral("lot"));
        QDir().mkpath(lot);
        QStringList paths;
        for (int i = 0; i < names.size(); ++i)
        {
            cv::Mat pixels(kSide, kSide, CV_16UC1);
            cv::randu(pixels, 1000, 60000);
            paths << QDir(lot).filePath(names.at(i));
            cv::imwrite(paths.last().toStdString(), pixels);
        }
        QSettings zoo(QDir(lot).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
        for (const QString& name : names)
            zoo.setValue(name + QStringLiteral("/Template"), line().templateName);
        zoo.sync();
        loaded = ovCore_ImageManager::instance()->importImageFiles(paths, false, true);
    }
    if (loaded.size() != names.size())
        return state.SkipWithError("the pictures were not loaded");
    ovbDialog_BatchTool dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return state.SkipWithError("the batch tool was not shown");
    dialog.selectFolder(lot);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tv_image"));
    auto* preview = dialog.findChild<QGraphicsView*>(QStringLiteral("gv_image"));
    if (!table || !preview)
        return state.SkipWithError("the batch tool has no list or preview");
    const auto shown = [preview] {
        for (QGraphicsItem* item : preview->scene()->items())
            if (dynamic_cast<QGraphicsPixmapItem*>(item))
                return true;
        return false;
    };
    double held = 0.0;
    std::vector<qint64> perClick;
    int next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const int row = next++ % names.size();
        // As after a run: the picture's display let go.
        loaded.at(row)->releasePicture();
        const QList<QStandardItem*> found = dialog.images()->findItems(names.at(row), Qt::MatchExactly, 0);
        if (found.size() != 1)
            return state.SkipWithError("the picture is not listed");
        const QPoint at = table->visualRect(found.first()->index()).center();
        HeldClock clock(state);
        clock.begin();
        bool clicked = false;
        const double longest = clock.until([&] {
            if (!clicked)
            {
                clicked = true;
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            return shown() && !ovCore_PictureShowing::instance()->isShowing();
        });
        state.PauseTiming();
        held = std::max(held, longest);
        perClick.push_back(qint64(longest));
        state.ResumeTiming();
    }
    state.counters["held_ms"] = held;
    state.counters["median_held_ms"] = median(perClick);
    // The pictures let go, so that the benchmarks after this one have the memory they had.
    for (ovImage* image : loaded)
        ovCore_ImageManager::instance()->slotRemoveVImage(image);
    loaded.clear();
    lot.clear();
}

// A line's 109 of a report of sixty boards, each on a page of its own with its picture: the
// pictures drawn, the pages painted and the file written and checked through to its end; each
// round ends with the reply.
void BM_WindowHold_Report109(benchmark::State& state)
{
    window();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString boardsFolder = QDir(folder().path()).filePath(QStringLiteral("report"));
    QDir().mkpath(boardsFolder);
    QStringList paths;
    pcbTest::Layout layout = pcbTest::smallBoard();
    layout.size = 1600;
    const cv::Mat board = pcbTest::boardView(layout, 0.0, {0.0, 0.0});
    for (int i = 0; i < 60; ++i)
    {
        paths << QDir(boardsFolder).filePath(QStringLiteral("page%1.png").arg(i));
        cv::imwrite(paths.last().toStdString(), board);
    }
    const QList<ovImage*> loaded = manager->importImageFiles(paths, false, true);
    if (loaded.size() != paths.size())
        return state.SkipWithError("the boards were not loaded");
    const QString pdf = QDir(folder().path()).filePath(QStringLiteral("report.pdf"));
    double held = 0.0;
    std::vector<qint64> perReport;
    for (auto _ : state)
    {
        state.PauseTiming();
        HeldClock clock(state);
        clock.begin();
        const bool answered =
            sendInTurn(clock, {request(ovRemote::GenerateReport, QStringLiteral("all;") + pdf)}, perReport);
        state.PauseTiming();
        if (!answered || !QFileInfo(pdf).isFile())
            return state.SkipWithError(
                QStringLiteral("the report was not written: %1").arg(failedWith).toStdString().c_str());
        held = std::max(held, double(perReport.back()));
        QFile::remove(pdf);
        state.ResumeTiming();
    }
    state.counters["held_ms"] = held;
    state.counters["median_held_ms"] = median(perReport);
    manager->slotRemoveAllVImages();
}

// A setting changed while another program holds the settings file's lock: the window reads
// settings all along (as every click does) while the saver waits for the lock, which is let go
// after a while; each round ends once the value is written.
void BM_WindowHold_SettingsLocked(benchmark::State& state)
{
    window();
    ovSettings* settings = ovSettings::instance();
    const QString file = settings->store()->fileName();
    const QString key = QStringLiteral("BenchHeldSetting");
    double held = 0.0;
    std::vector<qint64> perRound;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        settings->sync();
        // Held as another program holds it: a lock file of the same kind, on a handle of its own.
        auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
        if (!lock->tryLock(0))
            return state.SkipWithError("the settings file's lock could not be taken");
        ++round;
        HeldClock clock(state);
        clock.begin();
        QElapsedTimer sinceSaving;
        bool wrote = false;
        const double longest = clock.until([&] {
            if (!wrote)
            {
                wrote = true;
                settings->setValue(key, round);
            }
            // A read, as a click makes one.
            if (settings->value(key).toInt() != round)
                return true;
            if (lock && settings->isSaving() && !sinceSaving.isValid())
                sinceSaving.start();
            if (lock && sinceSaving.isValid() && sinceSaving.elapsed() > 1000)
                lock.reset();
            return !lock && !settings->isSaving() && settings->isSaved();
        });
        state.PauseTiming();
        held = std::max(held, longest);
        perRound.push_back(qint64(longest));
        state.ResumeTiming();
    }
    settings->remove(key);
    settings->sync();
    state.counters["held_ms"] = held;
    state.counters["median_held_ms"] = median(perRound);
}
} // namespace

BENCHMARK(BM_WindowHold_BatchClick)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_WindowHold_BoardDisplay101)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WindowHold_Voids210)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WindowHold_Report109)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowHold_SettingsLocked)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
