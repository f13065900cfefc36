// What a user's hand costs on a large picture in the running window: the main window shows an
// 8- or 16-bit picture of 4000, 8000 or 11000 pixels a side, with a drawn line, a drawn rectangle
// and a rectangle robot on it, and the mouse and the keys reach the view's viewport as the window
// system delivers them. Each case is one gesture: a click on the end of the line, a drag of that
// end, a drag of the rectangle's corner, a drag of the robot's corner or of the whole robot, an
// arrow key on the selected line or on the selected robot alone.
// The time is that of the gesture until the window is idle again (every panel that follows the
// tool has answered); "peak_MB" is how far the resident set's peak rose over the gesture, and
// "step_ms" the longest single event of it (a press, one step of a drag, a release, a key) until
// the window had answered it.
// Showing the picture by a line's request (108), loading a picture file (File > Load and the PCB
// tab's Load Image) and adding two by a line's request (100) are timed until shown, with
// "held_ms" the longest stretch in which the window's event loop did not turn meanwhile.
// Figures come from the release build.
#include "benchHeldClock.h"
#include "benchIsolatedMain.h"
#include "benchShownWindow.h"

#include "board/chiptools/ovb_Rect.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_Rectangle.h"
#include "platform/ovProcessMemory.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
enum Tool
{
    LineEnd,
    RectangleCorner,
    Robot
};

struct Picture
{
    int side = 0;
    int depth = CV_8U;
    ovImage* image = nullptr;
    QPointer<ovMTBase> line;
    QPointer<ovMTBase> rectangle;
    QPointer<ovMTBase> robot;
};

ovMainWindow* window()
{
    return benchShownWindow();
}

ovGraphicsView* view()
{
    for (ovGraphicsView* v : window()->findChildren<ovGraphicsView*>())
        if (v->isVisible() && v->scene())
            return v;
    return nullptr;
}

// The longest single event of the gesture being measured, in milliseconds.
double longestStep = 0.0;

template <class Event> void timed(Event event)
{
    QElapsedTimer clock;
    clock.start();
    event();
    longestStep = std::max(longestStep, clock.nsecsElapsed() / 1e6);
}

QPoint at(const Picture& picture, const QPointF& pixel)
{
    ovGraphicsView* v = view();
    return v->mapFromScene(picture.image->pixmapItem()->mapToScene(pixel));
}

void moveHeld(QWidget* viewport, const QPoint& p, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void drag(const Picture& picture, const QPointF& from, const QPointF& to, int steps)
{
    QWidget* viewport = view()->viewport();
    const QPoint a = at(picture, from);
    const QPoint b = at(picture, to);
    moveHeld(viewport, a, Qt::NoButton);
    timed([&] { QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, a); });
    for (int i = 1; i <= steps; ++i)
        timed([&] { moveHeld(viewport, a + (b - a) * i / steps, Qt::LeftButton); });
    timed([&] {
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, b);
        QApplication::processEvents();
    });
}

ovMTBase* draw(const Picture& picture, int type, const QPointF& from, const QPointF& to)
{
    auto* scene = qobject_cast<ovSceneProcessingBase*>(view()->scene());
    ovMTBase* tool = scene->slotDrawMeasurementTool(type);
    drag(picture, from, to, 4);
    return tool;
}

Picture& picture(int side, int depth)
{
    static std::map<std::pair<int, int>, Picture> made;
    static std::pair<int, int> current;
    Picture& p = made[{side, depth}];
    if (current != std::make_pair(side, depth))
    {
        // One large picture at a time: the others are let go first.
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        manager->slotRemoveAllVImages();
        for (auto& entry : made)
            entry.second = Picture();
        window();
        cv::Mat pixels(side, side, depth == CV_8U ? CV_8UC1 : CV_16UC1);
        cv::randu(pixels, 0, depth == CV_8U ? 256 : 65536);
        p.side = side;
        p.depth = depth;
        p.image = manager->newImageFromMat(pixels, QStringLiteral("large"), QString());
        pixels.release();
        manager->addImage(p.image, false);
        QApplication::processEvents();
        const double s = side;
        p.line = draw(p, ovMT_Line::kTypeId, {0.30 * s, 0.30 * s}, {0.60 * s, 0.45 * s});
        p.rectangle = draw(p, ovMT_Rectangle::kTypeId, {0.55 * s, 0.60 * s}, {0.70 * s, 0.75 * s});
        p.robot = draw(p, 102, {0.15 * s, 0.60 * s}, {0.30 * s, 0.70 * s});
        current = {side, depth};
        malloc_trim(0);
    }
    return p;
}

QPointF endOf(ovMTBase* tool, int index)
{
    return tool->mapToParent(tool->points().at(index)->pos());
}

template <class Gesture> void measure(benchmark::State& state, Gesture gesture)
{
    double peak = 0.0;
    longestStep = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        malloc_trim(0);
        ovResetPeakResident();
        const long long before = ovProcessResidentKB();
        state.ResumeTiming();
        gesture();
        state.PauseTiming();
        peak = std::max(peak, double(ovProcessPeakResidentKB() - before) / 1024.0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["step_ms"] = longestStep;
}

void BM_ClickLineEnd(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.line)
        return state.SkipWithError("no line drawn");
    measure(state, [&p] {
        const QPoint end = at(p, endOf(p.line, 1));
        QWidget* viewport = view()->viewport();
        moveHeld(viewport, end, Qt::NoButton);
        timed([&] {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, end);
            QApplication::processEvents();
        });
    });
}

// The same end dragged a few pixels and back, each way in four steps.
void dragAndBack(Picture& p, ovMTBase* tool, int index)
{
    const QPointF from = endOf(tool, index);
    const QPointF to = from + QPointF(p.side / 100.0, p.side / 150.0);
    drag(p, from, to, 4);
    drag(p, endOf(tool, index), from, 4);
}

void BM_DragLineEnd(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.line)
        return state.SkipWithError("no line drawn");
    measure(state, [&p] { dragAndBack(p, p.line, 1); });
}

void BM_DragRectangleCorner(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.rectangle)
        return state.SkipWithError("no rectangle drawn");
    measure(state, [&p] { dragAndBack(p, p.rectangle, 0); });
}

void BM_DragRobot(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.robot)
        return state.SkipWithError("no robot drawn");
    measure(state, [&p] { dragAndBack(p, p.robot, 0); });
}

void rightAndBack()
{
    QWidget* viewport = view()->viewport();
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left})
        timed([&] {
            QTest::keyClick(viewport, key);
            QApplication::processEvents();
        });
}

// The whole robot dragged by a point inside its box, away and back.
void BM_MoveRobot(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.robot)
        return state.SkipWithError("no robot drawn");
    measure(state, [&p] {
        const QPointF from = p.robot->pointsRectInParent().center() + QPointF(p.side / 200.0, p.side / 300.0);
        const QPointF to = from + QPointF(p.side / 100.0, p.side / 150.0);
        drag(p, from, to, 4);
        drag(p, to, from, 4);
    });
}

void BM_KeyMoveLine(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.line)
        return state.SkipWithError("no line drawn");
    ovCore_ImageManager::instance()->selectMeasurementTool(p.line, true, false);
    QApplication::processEvents();
    view()->setFocus();
    measure(state, [] { rightAndBack(); });
}

// The robot alone selected, moved a pixel right and back by the arrow keys.
void BM_KeyMoveRobot(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    if (!p.robot)
        return state.SkipWithError("no robot drawn");
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->selectMeasurementTools(manager->selectedMTs(), false, true);
    manager->selectMeasurementTool(p.robot, true, false);
    QApplication::processEvents();
    // The keys reach the view as the window system delivers them to the focused view; the case
    // means nothing unless they move the robot.
    view()->setFocus();
    const QRectF before = p.robot->pointsRectInParent();
    QTest::keyClick(view()->viewport(), Qt::Key_Right);
    QApplication::processEvents();
    const bool moved = p.robot->pointsRectInParent() == before.translated(1, 0);
    QTest::keyClick(view()->viewport(), Qt::Key_Left);
    QApplication::processEvents();
    if (!moved)
        return state.SkipWithError("the arrow key did not move the robot");
    measure(state, [] { rightAndBack(); });
}

// 108 on the large picture while a small one is shown, so that the large one's display is made
// again each time, as on a line that shows its pictures in turn. The small one's showing has let
// go of the large one's picture before the request comes, as on a line that waits between them.
void BM_ShowByRequest(benchmark::State& state)
{
    Picture& p = picture(int(state.range(0)), int(state.range(1)));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    static QPointer<ovImage> small;
    if (!small)
    {
        cv::Mat pixels(400, 400, CV_8UC1, cv::Scalar(90));
        small = manager->newImageFromMat(pixels, QStringLiteral("small"), QString());
        manager->addImage(small, true);
    }
    double held = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager->setProcessingImage(small, true);
        QApplication::processEvents();
        ovMemoryManager::processMemoryKB();
        malloc_trim(0);
        ovResetPeakResident();
        ovRemote::Request request;
        request.id = 1;
        request.command = 108;
        request.payload = ovRemote::encodePayload(p.image->name());
        request.length = request.payload.size();
        HeldClock clock(state);
        clock.begin();
        VTask task(request);
        task.execute();
        held = std::max(
            held, clock.until([&] { return manager->processingImage() == p.image && p.image->isDisplayReady(); }));
    }
    state.counters["held_ms"] = held;
}

// A 16-bit picture file of the given side in a folder kept for the run, written once: a smooth
// picture with noise, as a detector gives, stored uncompressed. Empty when it cannot be written.
QString pictureFile(const QString& name, int side)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    cv::Mat pixels(side, side, CV_16UC1);
    cv::randu(pixels, 0, 4096);
    for (int y = 0; y < side; ++y)
        pixels.row(y) += cv::Scalar(20000 + 20000.0 * y / side);
    return cv::imwrite(path.toStdString(), pixels, {cv::IMWRITE_TIFF_COMPRESSION, 1}) ? path : QString();
}

// Every image but the small one removed and the small one shown, its memory given back, before
// a file is read again.
void onlySmallShown(ovCore_ImageManager* manager, ovImage* small)
{
    for (ovImage* image : manager->allImages())
        if (image != small)
            manager->slotRemoveVImage(image);
    manager->setProcessingImage(small, true);
    QApplication::processEvents();
    ovMemoryManager::processMemoryKB();
    malloc_trim(0);
}

// The small image shown between the reads of the file cases.
ovImage* addSmallImage(ovCore_ImageManager* manager)
{
    cv::Mat pixels(400, 400, CV_8UC1, cv::Scalar(90));
    ovImage* small = manager->newImageFromMat(pixels, QStringLiteral("small"), QString());
    manager->addImage(small, false);
    return small;
}

// The file dialog, once it is up, answered with `path`; the clock starts with the answer.
void answerFileDialog(HeldClock& clock, const QString& path)
{
    clock.beforeBegin = [&clock, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        clock.begin();
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Each iteration, with only the small image shown: `load` posted, its file dialog answered with
// `path`, timed from the answer until a picture other than the small one is shown and `isOurs`
// holds for it; "held_ms" is the longest stretch in which the window's event loop did not turn.
void loadsHeld(benchmark::State& state, ovCore_ImageManager* manager, const QString& path,
               const std::function<void()>& load, const std::function<bool(ovImage*)>& isOurs)
{
    ovImage* small = addSmallImage(manager);
    double held = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        onlySmallShown(manager, small);
        HeldClock clock(state);
        answerFileDialog(clock, path);
        QTimer::singleShot(0, manager, load);
        held = std::max(held, clock.until([&] {
            ovImage* image = manager->processingImage();
            return clock.begun() && image && image != small && isOurs(image) && image->isDisplayReady();
        }));
    }
    state.counters["held_ms"] = held;
}

// File > Load Images of a 16-bit picture file while a small image is shown, the file dialog
// answered as soon as it is up: timed from the dialog's answer until the picture is shown, with
// "held_ms" the longest stretch in which the window's event loop did not turn meanwhile.
void BM_LoadFromFile(benchmark::State& state)
{
    const int side = int(state.range(0));
    window();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString path = pictureFile(QStringLiteral("large%1.tif").arg(side), side);
    if (path.isEmpty())
        return state.SkipWithError("the picture file cannot be written");
    loadsHeld(
        state, manager, path, [manager] { manager->slotImportImages(QString()); }, [](ovImage*) { return true; });
}

// The PCB tab's Load Image of a 16-bit picture file while a small image is shown, a small
// template chosen (its tools are not laid on a picture of another size, so the figures are those
// of the reading and showing), the file dialog answered as soon as it is up: timed from the
// dialog's answer until the picture is shown as the tab's image, with "held_ms" the longest
// stretch in which the window's event loop did not turn meanwhile.
void BM_PCBLoadImage(benchmark::State& state)
{
    const int side = int(state.range(0));
    auto* tab = qobject_cast<ovRibbon_PCBInspection*>(window()->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    if (!tab)
        return state.SkipWithError("no PCB tab");
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString path = pictureFile(QStringLiteral("large%1.tif").arg(side), side);
    if (path.isEmpty())
        return state.SkipWithError("the picture file cannot be written");
    static ovImage* board = nullptr;
    if (!board)
    {
        cv::Mat pixels(400, 400, CV_8UC1, cv::Scalar(70));
        board = new ovImage(pixels, QStringLiteral("smalltemplate"));
        board->setId(manager->uuidForPath(QString()));
        manager->registerTemplate(board);
    }
    manager->setProcessingImage(board, true);
    if (tab->currentTemplate() != board)
        return state.SkipWithError("the template is not the tab's");
    loadsHeld(
        state, manager, path, [tab] { tab->slotLoadImages(); },
        [tab](ovImage* image) { return image == tab->currentImage(); });
}

// A line's 100 naming two 16-bit picture files while a small image is shown: timed from the
// request until the reply is built (both listed, the second shown), with "held_ms" the longest
// stretch in which the window's event loop did not turn meanwhile.
void BM_AddTwoByRequest(benchmark::State& state)
{
    const int side = int(state.range(0));
    window();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    QStringList paths;
    for (int i = 0; i < 2; ++i)
    {
        const QString path = pictureFile(QStringLiteral("pair%1_%2.tif").arg(side).arg(i), side);
        if (path.isEmpty())
            return state.SkipWithError("the picture file cannot be written");
        paths << path;
    }
    ovImage* small = addSmallImage(manager);
    double held = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        onlySmallShown(manager, small);
        ovRemote::Request request;
        request.id = 1;
        request.command = ovRemote::AddImage;
        request.payload = ovRemote::encodePayload(paths.join(QLatin1Char(';')));
        request.length = request.payload.size();
        HeldClock clock(state);
        clock.begin();
        VTask task(request);
        task.execute();
        // As the server does: a request whose picture is read beside the window is carried on
        // once it is shown.
        bool resumed = false;
        const double longest = clock.until([&] {
            if (ovCore_PictureShowing::instance()->isShowing())
                return false;
            if (!resumed)
                task.resume();
            resumed = true;
            return true;
        });
        if (task.result() != ovRemote::Success || task.text().count(QLatin1Char(';')) != 1)
            return state.SkipWithError("the request did not add both files");
        held = std::max(held, longest);
    }
    state.counters["held_ms"] = held;
}

// The PCB tutorial opened once, as a user opens it: its template written into the template
// folder and listed, its boards shown. The folder of its boards, or empty when it did not open.
QString tutorialBoards()
{
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    window();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const auto button = [](const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : window()->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    };
    if (QAbstractButton* tab = button(QStringLiteral("TUTORIAL")))
        QTest::mouseClick(tab, Qt::LeftButton);
    QApplication::processEvents();
    QAbstractButton* pcb = button(QStringLiteral("PCB Inspection"));
    if (!pcb)
        return QString();
    QTest::mouseClick(pcb, Qt::LeftButton);
    QTest::qWaitFor([manager] { return manager->hasTemplate(QStringLiteral("PCB_Tutorial")); }, 60000);
    for (ovImage* image : manager->allImages())
        if (image->fileName() == QLatin1String("board_good.png"))
            folder = QFileInfo(image->fullPath()).absolutePath();
    return folder;
}

// A line sending the tutorial's boards, good and bad in turn, each 101 as soon as the one before
// is answered, judged with the tutorial's template in the window: timed over 20 boards, with
// "held_ms" the longest stretch in which the window's event loop did not turn meanwhile, and
// "median_held_ms" the median over the boards of each board's longest stretch.
void BM_LineJudgesBoards(benchmark::State& state)
{
    const QString boards = tutorialBoards();
    if (boards.isEmpty())
        return state.SkipWithError("the PCB tutorial did not open");
    static QTemporaryDir line;
    static int serial = 0;
    double held = 0.0;
    std::vector<qint64> perBoard;
    for (auto _ : state)
    {
        state.PauseTiming();
        QStringList paths;
        for (int i = 0; i < 20; ++i)
        {
            const QString path = QDir(line.path()).filePath(QStringLiteral("board%1.png").arg(++serial));
            QFile::copy(
                QDir(boards).filePath(i % 2 ? QStringLiteral("board_bad.png") : QStringLiteral("board_good.png")),
                path);
            paths << path;
        }
        HeldClock clock(state);
        clock.begin();
        int next = 0;
        bool failed = false;
        std::unique_ptr<VTask> task;
        const double longest = clock.until([&] {
            if (task)
            {
                // As the server does: a board judged beside the window is answered once judged.
                if (task->waitsForVerdict() && !task->isReady())
                    return false;
                if (task->waitsForVerdict())
                    task->resume();
                failed = failed || task->result() != ovRemote::Success;
                task.reset();
                perBoard.push_back(clock.takeLongestSinceMark());
            }
            if (failed || next == paths.size())
                return true;
            ovRemote::Request request;
            request.id = quint16(next + 1);
            request.command = ovRemote::AddImageWithTemplate;
            request.payload = ovRemote::encodePayload(paths.at(next++) + QStringLiteral(";PCB_Tutorial"));
            request.length = request.payload.size();
            task = std::make_unique<VTask>(request);
            task->execute();
            return false;
        });
        if (failed)
            return state.SkipWithError("a board was not judged");
        held = std::max(held, longest);
        state.PauseTiming();
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        state.ResumeTiming();
    }
    state.counters["held_ms"] = held;
    if (!perBoard.empty())
    {
        std::nth_element(perBoard.begin(), perBoard.begin() + perBoard.size() / 2, perBoard.end());
        state.counters["median_held_ms"] = double(perBoard[perBoard.size() / 2]);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int side : {4000, 8000, 11000})
        for (int depth : {CV_8U, CV_16U})
            b->Args({side, depth});
    b->ArgNames({"side", "depth"})->Unit(benchmark::kMillisecond)->Iterations(5);
}
} // namespace

BENCHMARK(BM_ClickLineEnd)->Apply(sizes);
BENCHMARK(BM_DragLineEnd)->Apply(sizes);
BENCHMARK(BM_DragRectangleCorner)->Apply(sizes);
BENCHMARK(BM_DragRobot)->Apply(sizes);
BENCHMARK(BM_MoveRobot)->Apply(sizes);
BENCHMARK(BM_KeyMoveRobot)->Apply(sizes);
BENCHMARK(BM_KeyMoveLine)->Apply(sizes);
BENCHMARK(BM_ShowByRequest)->Apply(sizes);
BENCHMARK(BM_LoadFromFile)
    ->ArgName("side")
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(11000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_PCBLoadImage)
    ->ArgName("side")
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(11000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_LineJudgesBoards)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_AddTwoByRequest)
    ->ArgName("side")
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(11000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
