#include "board/pcb/ovbBoardInspection.h"

#include "base/ovExecutor.h"

#include "base/ovLog.h"
#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovImagaePreprocessor.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/imaging/ovRingCentre.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovUndo_MTBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFutureInterface>
#include <QThread>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Marks the copies a mapping made, so the next mapping replaces them and nothing else.
const char* const kMappedFromTemplate = "MappedFromTemplate";

// The statuses that leave a board without a frame to judge it in.
constexpr int kUnjudgeable = ovImage::StatusDarkOrWhite | ovImage::StatusAlignmentError | ovImage::StatusNoTemplate;
// "Manually set GOOD" and "Manually set NG": the line's feedback on a judged board.
constexpr int kManualVerdicts = 0x8 | 0x10;

// Removes the copies an earlier mapping made; measurements drawn by hand stay. The image's
// history forgets them too, those deleted by hand with them: undo must not bring a copy of the
// last mapping back beside the copies of this one.
void removeMappedCopies(ovImage* image)
{
    QList<ovMTBase*> earlier;
    for (ovMTBase* tool : image->measurementTools())
    {
        if (tool->property(kMappedFromTemplate).toBool())
            earlier.append(tool);
    }
    if (!earlier.isEmpty())
        ovCore_ImageManager::instance()->removeMeasurementTools(earlier);
    ovUndoTools::forgetReplaced(image->undoStack(), [image](const ovMTBase* tool) {
        return tool->image() == image && tool->property(kMappedFromTemplate).toBool();
    });
}

void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

// A ring copied from the template goes onto the ring found in the board under the template
// ring's rectangle; a rectangle touching the image's edge is left alone.
void recentreRing(const ovMTBase* source, ovb_Ring* copy, ovImage* image)
{
    const cv::Mat& grey = image->mat8();
    const QRectF r = source->pointsRectInParent();
    if (grey.empty() || r.x() < 0 || r.y() < 0 || r.x() + r.width() >= grey.cols || r.y() + r.height() >= grey.rows)
        return;
    const cv::Rect cut = cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                                  static_cast<int>(r.height())) &
                         cv::Rect(0, 0, grey.cols, grey.rows);
    cv::Point2d found;
    if (cut.empty() || !ovFindRingCentre(grey(cut).clone(), copy->radius(), found))
        return;
    const QPointF centre = copy->centre();
    copy->moveBy(found.x + r.x() - centre.x(), found.y + r.y() - centre.y());
}

// A robot a stopped inspection did not reach: no verdict of an earlier run may stay on it.
void markNotInspected(ovbRobot* robot)
{
    robot->markNotInspected(ovbBoardInspection::tr("not inspected: the inspection was stopped"));
}

QString statusReason(const ovImage* image)
{
    const int flags = image->statusFlags();
    const QString status = (flags & ovImage::StatusAlignmentError) ? QStringLiteral("Alignment Error")
                           : (flags & ovImage::StatusDarkOrWhite)  ? QStringLiteral("No Object")
                           : (flags & ovImage::StatusNoTemplate)   ? QStringLiteral("No Template")
                                                                   : QString::number(flags);
    return ovbBoardInspection::tr("not inspected: %1").arg(status);
}

// The robots of an image that a status forbids judging (not aligned, no object, no template):
// none keeps a verdict of an earlier run or reads GOOD.
void markNotJudged(ovImage* image)
{
    const QString reason = statusReason(image);
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (ovbBoardInspection::isJudged(robot))
            robot->markNotInspected(reason);
    }
}

// A board the template could not be mapped onto (another size, no pixels) is judged all the
// same: NG, with the status that says why. The image list, the line's replies, the tray and the
// statistics then tell one verdict, never "not inspected" beside an NG.
void judgeUnmapped(ovImage* image)
{
    if (!image || image->isTemplate() || !(image->statusFlags() & ovImage::StatusAlignmentError))
        return;
    markNotJudged(image);
    image->setNG(true);
    image->setInspected(true);
    image->setProperty("Time_InspectionFinished",
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// A board judged anew has no verdict until its run ends: a line asking meanwhile hears "not
// inspected", never GOOD from the cleared flag beside robots not yet judged.
void beginJudgement(ovImage* image)
{
    if (image->isTemplate() || !image->isInspected())
        return;
    image->setInspected(false);
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
}

void applyFailureRule(ovbRobot* robot);

// A ball array's work is by far the longest of a board's robots.
bool isBallArray(const ovbRobot* robot)
{
    return robot && robot->typeId() == RobotBGA;
}
} // namespace

struct ovbBoardInspection::Run
{
    QPointer<ovImage> image;
    std::vector<std::unique_ptr<ovbRobotRun>> robots;
    // The robots whose jobs inspectNow makes itself, in the order of `robots`, and the order
    // in which it makes them (indices into `robots`).
    std::vector<QPointer<ovbRobot>> toMake;
    std::vector<size_t> makeOrder;
    std::vector<char> computed;
    // inspectNow: set once a robot's work has ended (computed or passed over for a stop), so
    // that this thread can write the robot back while longer jobs still run.
    std::unique_ptr<std::atomic<bool>[]> ended;
    // The robots written back so far and whether one of them is NG.
    std::vector<char> written;
    bool ng = false;
    std::atomic<bool> cancelled{false};
    std::atomic<int> progress{0};
    QFutureInterface<void> future;

    // inspectNow: the robots' work begins as soon as this thread has made their jobs, on
    // helpers that take the jobs made so far in the order they were made and wait for more
    // until all are made; this thread takes what is left once it has made them all. A long job
    // (a ball array) so runs while the others are made.
    std::atomic<int> made{0};
    std::atomic<int> taken{0};
    std::atomic<int> endedCount{0};
    std::atomic<int> helpers{0};
    std::mutex madeMutex;
    std::condition_variable moreMade;
    std::atomic<bool> allMade{false}; // written under madeMutex
    int waiting = 0;                  // helpers waiting for a job, under madeMutex
    std::mutex endMutex;
    std::condition_variable someEnded;
    bool endAwaited = false; // under endMutex: this thread sleeps until a robot's work ends

    // The first helper watches for the first job this long before it sleeps: waking a sleeping
    // thread costs a tenth of a millisecond and more, and the first job is often the longest (a
    // ball array). Later waits sleep at once, leaving the cores to the jobs' own parallel work.
    static constexpr std::chrono::microseconds watchForFirst{2000};

    // This thread: `count` jobs are made (`all`: and no more will be). True when a helper waits.
    bool publishMade(int count, bool all)
    {
        std::lock_guard<std::mutex> lock(madeMutex);
        made.store(count);
        allMade.store(all);
        return waiting > 0;
    }

    void help()
    {
        do
            computeMade();
        while (awaitMade());
    }

    // A helper: waits until there is a job to take (true) or every job is made and taken.
    bool awaitMade()
    {
        const auto more = [this] { return allMade.load() || taken.load() < made.load(); };
        if (made.load() == 0)
        {
            const auto until = std::chrono::steady_clock::now() + watchForFirst;
            while (!more() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
        if (!more())
        {
            std::unique_lock<std::mutex> lock(madeMutex);
            ++waiting;
            moreMade.wait(lock, more);
            --waiting;
        }
        return taken.load() < made.load();
    }

    // This thread: waits until more than `seen` robots have ended their work.
    void awaitEnded(int seen)
    {
        std::unique_lock<std::mutex> lock(endMutex);
        endAwaited = true;
        someEnded.wait(lock, [this, seen] { return endedCount.load() > seen; });
        endAwaited = false;
    }

    // GUI thread: robot i's results into the robot; one not computed is marked not inspected.
    void writeBackRobot(size_t i)
    {
        written[i] = 1;
        ovbRobotRun& robotRun = *robots[i];
        ovbRobot* robot = robotRun.robot();
        if (!robot)
            return;
        if (!computed[i])
        {
            markNotInspected(robot);
            return;
        }
        if (!robotRun.finish())
            applyFailureRule(robot);
        ng = ng || isRobotNG(robot);
        robot->update();
    }

    void computeMade()
    {
        for (;;)
        {
            int i = taken.load();
            if (i >= made.load())
                return;
            if (!taken.compare_exchange_weak(i, i + 1))
                continue;
            const size_t k = makeOrder[static_cast<size_t>(i)];
            if (!cancelled.load() && !future.isCanceled())
            {
                robots[k]->compute();
                computed[k] = 1;
                future.setProgressValue(++progress);
            }
            ended[k].store(true);
            endedCount.fetch_add(1);
            bool awaited = false;
            {
                std::lock_guard<std::mutex> lock(endMutex);
                awaited = endAwaited;
            }
            if (awaited)
                someEnded.notify_one();
        }
    }

    // Worker side: the robots' work side by side on every core, each robot checking for a stop
    // before it begins.
    void computeAll()
    {
        const int n = static_cast<int>(robots.size());
        cv::parallel_for_(cv::Range(0, n), [this](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i)
            {
                if (cancelled.load() || future.isCanceled())
                    return;
                robots[static_cast<size_t>(i)]->compute();
                computed[static_cast<size_t>(i)] = 1;
                future.setProgressValue(++progress);
            }
        });
    }
};

// A mapping whose registration runs on a worker: the image and template are touched only on the
// GUI thread, before (beginMapping) and after (completeMapping).
struct ovbBoardInspection::Mapping
{
    QPointer<ovImage> image;
    QPointer<ovImage> templ;
    std::shared_ptr<ovCore_ImageManager::TemplateAlignmentRun> alignment;
    // The template's robots are copied once the board is aligned: the library keeps them (and
    // its pixels) until then, whatever other templates are used meanwhile.
    std::shared_ptr<void> templateHold;
    std::atomic<bool> cancelled{false};
    QFutureInterface<void> future;
};

// A worker's results are handed back to the window through a future, under Qt's own locks, which
// ThreadSanitizer does not see into: the hand-back is told to it here (compiled only under it).
static void reportWorkDone(QFutureInterface<void>& future)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&future.mutex(0));
#endif
    future.reportFinished();
}

static void takeWorkDone(QFutureInterface<void>& future)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&future.mutex(0));
#else
    Q_UNUSED(future);
#endif
}

ovbBoardInspection::ovbBoardInspection(QObject* parent) : QObject(parent)
{
    // A board that waited for an inspection starts once it has ended, from the event loop: the
    // run that ended is written back to the end first.
    connect(this, &ovbBoardInspection::sigFinished, this, [this] {
        if (!m_waiting.empty())
            QTimer::singleShot(0, this, [this] { judgeNext(); });
    });
    connect(&m_mapWatcher, &QFutureWatcher<void>::finished, this, &ovbBoardInspection::slotMappingFinished);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &ovbBoardInspection::slotWorkerFinished);
    connect(&m_watcher, &QFutureWatcher<void>::progressValueChanged, this, [this](int value) {
        if (m_run)
            emit sigProgress(value, static_cast<int>(m_run->robots.size()));
    });
}

ovbBoardInspection::~ovbBoardInspection()
{
    // The registration cannot be stopped; its worker holds what it reads, but it is waited for
    // so that no thread outlives the inspection.
    if (isRunning())
        emit sigWaitingForWorkers();
    if (m_mapping)
        m_mapWatcher.waitForFinished();
    if (m_run)
    {
        m_run->cancelled = true;
        m_watcher.waitForFinished();
    }
    if (ovCore_ImageManager::instance()->boardInspector() == this)
        ovCore_ImageManager::instance()->setBoardInspector(nullptr);
    abandonWaiting();
}

// --- template mapping

bool ovbBoardInspection::mapTemplate(ovImage* image, ovImage* templ)
{
    ovCore_ImageManager::TemplateAlignment outcome = ovCore_ImageManager::TemplateAlignment::Failed;
    std::shared_ptr<ovCore_ImageManager::TemplateAlignmentRun> alignment;
    if (!beginMapping(image, templ, outcome, alignment))
        return false;
    if (!alignment)
        return completeMapping(image, templ, outcome);

    // The registration runs on a worker while this thread copies the tools: the copies read the
    // template and their own places only, never the pixels the registration replaces. The debug
    // viewer opens windows from the routines, so those runs stay on this thread.
    QFutureInterface<void> registered;
    registered.reportStarted();
    const bool onWorker =
        !ovEngineDebug::isDebugMode() && ovExecutor::instance()->shared()->tryStart([alignment, registered]() mutable {
            ovCore_ImageManager::runTemplateAlignment(*alignment);
            reportWorkDone(registered);
        });
    const std::vector<RingCopy> rings = copyTools(image, templ);
    if (onWorker)
    {
        registered.future().waitForFinished();
        takeWorkDone(registered);
    }
    else
        ovCore_ImageManager::runTemplateAlignment(*alignment);
    outcome = ovCore_ImageManager::instance()->completeTemplateAlignment(*alignment);
    return finishMapping(image, outcome, rings);
}

bool ovbBoardInspection::beginMapping(ovImage* image, ovImage* templ, ovCore_ImageManager::TemplateAlignment& outcome,
                                      std::shared_ptr<ovCore_ImageManager::TemplateAlignmentRun>& alignment)
{
    if (!image)
        return false;
    if (!templ)
    {
        markNoTemplate(image);
        return false;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // A template the library listed, or one whose pixels were let go since it was chosen, is read
    // now; one that cannot be read judges nothing.
    if (!manager->readListedTemplate(templ))
    {
        markNoTemplate(image);
        return false;
    }
    // A board listed without its pixels is read as showing it reads it; one that cannot be read
    // now was not judged, so it carries no verdict, never NG for pixels nobody looked at.
    if (!manager->readListedImage(image))
    {
        image->setNG(false);
        if (image->isInspected())
        {
            image->setInspected(false);
            manager->emitImageStatusChanged(image);
        }
        return false;
    }

    image->templateState().usingTemplate = templ->name();
    for (const char* key : {"MaskOffset", "MaskManualInited", "MaskEdgeSmooth"})
        image->setProperty(key, templ->property(key));
    manager->copyAlignmentSettings(image, templ);
    image->setStatusFlags(image->statusFlags() & ~int(ovImage::StatusNoTemplate));

    const cv::Mat image8 = image->mat8();
    const cv::Mat template8 = templ->mat8();
    if (image8.empty() || template8.empty())
    {
        logInfo(tr("Target image is empty or Template image is empty"), 2);
        image->setStatusFlags(image->statusFlags() | ovImage::StatusAlignmentError);
        return false;
    }
    if (image8.rows != template8.rows || image8.cols != template8.cols)
    {
        logInfo(tr("Target image size [%1x%2] != Template image size [%3x%4]")
                    .arg(image8.cols)
                    .arg(image8.rows)
                    .arg(template8.cols)
                    .arg(template8.rows),
                2);
        image->setStatusFlags(image->statusFlags() | ovImage::StatusAlignmentError);
        return false;
    }

    // The template's frame first: the copies lie where they were drawn on the template.
    alignment = manager->beginTemplateAlignment(image, templ, outcome);
    return true;
}

bool ovbBoardInspection::completeMapping(ovImage* image, ovImage* templ, ovCore_ImageManager::TemplateAlignment outcome)
{
    if (!image || !templ)
        return false;
    const std::vector<RingCopy> rings = copyTools(image, templ);
    return finishMapping(image, outcome, rings);
}

std::vector<ovbBoardInspection::RingCopy> ovbBoardInspection::copyTools(ovImage* image, ovImage* templ)
{
    std::vector<RingCopy> rings;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    removeMappedCopies(image);

    const QList<ovMTBase*> tools = templ->measurementTools();
    for (ovMTBase* tool : tools)
    {
        const bool robot = tool->isInspectionRobot();
        if (!robot && (tool->usage() & 0x10))
            continue; // the alignment region stays with the template
        ovMTBase* copy = manager->duplicateMeasurementTool(tool, image);
        if (!copy)
            continue;
        copy->setProperty(kMappedFromTemplate, true);
        if (robot)
        {
            copy->setMovable(false);
            copy->originalRect();
            // A copy carries no verdict of this board until an inspection of it judges it.
            auto* copied = qobject_cast<ovbRobot*>(copy);
            if (isJudged(copied))
                copied->markNotInspected(tr("not inspected yet"));
            if (auto* ring = qobject_cast<ovb_Ring*>(copy))
                rings.push_back(RingCopy{tool, ring});
        }
        else if (tool->usage() == 0x40)
        {
            copy->setShowAnnotation(false);
        }
    }
    return rings;
}

bool ovbBoardInspection::finishMapping(ovImage* image, ovCore_ImageManager::TemplateAlignment outcome,
                                       const std::vector<RingCopy>& rings)
{
    if (!image)
        return false;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (outcome == ovCore_ImageManager::TemplateAlignment::NotRequested)
    {
        const double mean = cv::mean(image->mat8())[0];
        if (mean > 250.0 || mean < 5.0)
        {
            image->setStatusFlags(image->statusFlags() | ovImage::StatusDarkOrWhite);
            logInfo(QStringLiteral("Image is dark or white , %1").arg(mean), 0);
        }
    }
    // The rings go onto the board's pixels as they are once aligned.
    for (const RingCopy& r : rings)
    {
        if (r.source && r.copy)
            recentreRing(r.source, r.copy, image);
    }
    // An accepted registration has just replaced the pixels and built the working matrix from
    // them: nothing of an earlier run is left in it to undo.
    ovImagaePreprocessor(image, outcome == ovCore_ImageManager::TemplateAlignment::Aligned
                                    ? ovImagaePreprocessor::WorkingMatrix::JustBuilt
                                    : ovImagaePreprocessor::WorkingMatrix::MayHoldEarlierRun)
        .process();
    manager->updateActiveScene();
    return true;
}

// --- judging robots

bool ovbBoardInspection::isJudged(const ovbRobot* robot)
{
    return robot && robot->hasOwnInspection() && !(robot->usage() & 0x8);
}

bool ovbBoardInspection::waitsForAlignment(const ovbRobot* robot)
{
    const ovImage* image = robot ? robot->image() : nullptr;
    return image && !image->isTemplate() && cannotBeJudged(image);
}

bool ovbBoardInspection::cannotBeJudged(const ovImage* image)
{
    return image && (image->statusFlags() & kUnjudgeable) != 0;
}

void ovbBoardInspection::markNoTemplate(ovImage* image)
{
    if (!image || image->isTemplate())
        return;
    removeMappedCopies(image);
    image->setStatusFlags(image->statusFlags() | ovImage::StatusNoTemplate);
    image->setNG(true);
}

void ovbBoardInspection::judgeWithoutTemplate(ovImage* image)
{
    if (!image || image->isTemplate())
        return;
    markNoTemplate(image);
    image->setInspected(true);
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
}

bool ovbBoardInspection::isRobotNG(const ovbRobot* robot)
{
    return robot && (!robot->isResultGood() || robot->property("IsDefect").toBool());
}

bool ovbBoardInspection::hasNGRobot(const ovImage* image)
{
    if (!image)
        return false;
    for (ovMTBase* tool : image->measurementTools())
    {
        const auto* robot = qobject_cast<const ovbRobot*>(tool);
        if (!isJudged(robot) || robot->isNotInspected())
            continue;
        if (robot->isEvaluated() ? isRobotNG(robot) : robot->defectFlags() != 0)
            return true;
    }
    return false;
}

namespace {
void applyFailureRule(ovbRobot* robot)
{
    robot->resultGood = false;
    if (robot->defectFlags() == 0)
        robot->setDefectFlags(DefectMissing);
    // The border tells the verdict whoever set the flags: a robot whose own inspection failed
    // with a flag of its own (a ball array without pins on a plain image) is red, not left in
    // the colour it was drawn in.
    robot->updateResultColour();
    // A failure keeps the robot NG whatever the colour update read.
    robot->resultGood = false;
}
} // namespace

bool ovbBoardInspection::inspectRobot(ovbRobot* robot, bool force)
{
    if (!robot)
        return false;
    // A robot that inspects nothing itself is kept in the template but never judged: the failure
    // rule would make it "Missing" and the board NG.
    if (!robot->hasOwnInspection())
        return false;
    if (waitsForAlignment(robot))
    {
        if (isJudged(robot) || force)
            robot->markNotInspected(statusReason(robot->image()));
        return false;
    }
    // Looking at one robot again (its row clicked, a parameter tried) measures it anew, but the
    // operator's word on it stands: the board's verdict was given with it.
    const bool handSet = robot->isResultSetByUser();
    const bool handGood = robot->isResultGood();
    const bool inspected = ovbInspection::instance()->inspectRobot(robot, force);
    if (!inspected)
        applyFailureRule(robot);
    if (handSet)
        robot->setResult(handGood);
    return inspected;
}

// --- whole images

std::shared_ptr<ovbBoardInspection::Run> ovbBoardInspection::prepare(ovImage* image, bool remap, bool& mapped,
                                                                     bool makeJobs)
{
    mapped = false;
    if (!image)
        return nullptr;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    image->setNG(false);
    if (remap && !image->isTemplate() && !mapTemplate(image, m_template.data()))
    {
        judgeUnmapped(image);
        manager->emitImageStatusChanged(image);
        return nullptr;
    }
    mapped = true;
    beginJudgement(image);
    auto run = std::make_shared<Run>();
    run->image = image;
    if (cannotBeJudged(image))
        markNotJudged(image);
    else
    {
        for (ovMTBase* tool : image->measurementTools())
        {
            auto* robot = qobject_cast<ovbRobot*>(tool);
            if (!isJudged(robot))
                continue;
            if (makeJobs)
                run->robots.push_back(std::make_unique<ovbRobotRun>(robot, false));
            else
                run->toMake.push_back(robot);
        }
    }
    if (!makeJobs)
        run->robots.resize(run->toMake.size());
    run->computed.assign(run->robots.size(), 0);
    return run;
}

bool ovbBoardInspection::writeBack(const std::shared_ptr<Run>& run)
{
    const bool cancelled = run->cancelled.load();
    run->written.resize(run->robots.size(), 0);
    for (size_t i = 0; i < run->robots.size(); ++i)
    {
        if (!run->written[i])
            run->writeBackRobot(i);
    }
    ovImage* image = run->image.data();
    // A robot drawn by hand while the run went on was judged on its own, outside the run: the
    // board's verdict takes it in, or the line hears GOOD of a board that lists a defect.
    const bool ng = run->ng || hasNGRobot(image);

    if (!image)
    {
        emit sigFinished(nullptr, false, cancelled);
        return false;
    }
    if (!cancelled)
    {
        // The board is judged anew: a verdict given by hand on the last run gives way to it.
        image->setStatusFlags(image->statusFlags() & ~kManualVerdicts);
        // A board the template could not be aligned to is not good: its robots were not judged,
        // and the line is told NG for it.
        image->setNG(ng || (image->statusFlags() & ovImage::StatusAlignmentError));
        image->setInspected(true);
        image->setProperty("Time_InspectionFinished",
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->emitImageStatusChanged(image);
    manager->updateActiveScene();
    const bool judged = !cancelled && image->statusFlags() == 0;
    if (judged)
        logInfo(
            tr("[Inspection] %1: %2").arg(image->name(), image->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD")),
            image->isNG() ? 2 : 1);
    emit sigFinished(image, judged, cancelled);
    return judged;
}

bool ovbBoardInspection::inspectNow(ovImage* image, bool remap)
{
    if (isRunning())
        waitForFinished();
    bool mapped = false;
    const std::shared_ptr<Run> run = prepare(image, remap, mapped, false);
    if (!run)
        return false;
    const size_t total = run->toMake.size();
    run->ended.reset(new std::atomic<bool>[total]);
    for (size_t i = 0; i < total; ++i)
        run->ended[i].store(false);
    run->written.assign(total, 0);
    // The ball arrays' jobs are made first, so that their work begins while the others are made.
    run->makeOrder.reserve(total);
    for (const bool ballArrays : {true, false})
    {
        for (size_t i = 0; i < total; ++i)
        {
            if (isBallArray(run->toMake[i].data()) == ballArrays)
                run->makeOrder.push_back(i);
        }
    }
    run->future.reportStarted();
    // The debug viewer opens windows from the routines: those runs stay on this thread.
    const bool helped = !ovEngineDebug::isDebugMode();
    static const int helpersWanted = std::max(1, QThread::idealThreadCount() - 1);
    const auto addHelper = [&run] {
        ++run->helpers;
        if (!ovExecutor::instance()->shared()->tryStart([run] {
                run->help();
                --run->helpers;
            }))
            --run->helpers;
    };
    // The first helper is called before the first job is made, so that it is awake to take
    // that job the moment it is made; it watches for the job on a core of its own.
    if (helped && total > 0 && QThread::idealThreadCount() > 1)
        addHelper();
    {
        // The helpers wait until every job is made, whatever ends the making.
        int count = 0;
        struct AllMade
        {
            Run& run;
            const int& count;
            ~AllMade()
            {
                run.publishMade(count, true);
                run.moreMade.notify_all();
            }
        } allMade{*run, count};
        for (size_t n = 0; n < total; ++n)
        {
            const size_t i = run->makeOrder[n];
            run->robots[i] = std::make_unique<ovbRobotRun>(run->toMake[i].data(), false);
            count = static_cast<int>(n) + 1;
            if (run->publishMade(count, false))
            {
                run->moreMade.notify_one();
                continue;
            }
            if (!helped || !run->robots[i]->hasWork() || run->helpers.load() >= helpersWanted)
                continue;
            addHelper();
        }
    }
    run->computeMade();
    // Every job is made. The other robots are written back first, each as its work ends, while
    // the ball arrays are still judged, and the ball arrays after them. Each robot's results are
    // its own, no event is handled meanwhile, and the order stays the same from run to run.
    for (const bool ballArrays : {false, true})
    {
        for (size_t i = 0; i < total; ++i)
        {
            if (isBallArray(run->toMake[i].data()) != ballArrays)
                continue;
            for (;;)
            {
                const int seen = run->endedCount.load();
                if (run->ended[i].load())
                    break;
                run->awaitEnded(seen);
            }
            run->writeBackRobot(i);
        }
    }
    run->future.reportFinished();
    return writeBack(run);
}

bool ovbBoardInspection::start(ovImage* image, bool remap)
{
    if (isRunning())
        return false;
    if (!image || !remap || image->isTemplate())
        return startRobots(image);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    image->setNG(false);
    auto mapping = std::make_shared<Mapping>();
    mapping->image = image;
    mapping->templ = m_template;
    ovCore_ImageManager::TemplateAlignment outcome = ovCore_ImageManager::TemplateAlignment::Failed;
    if (!beginMapping(image, m_template.data(), outcome, mapping->alignment))
    {
        judgeUnmapped(image);
        manager->emitImageStatusChanged(image);
        emit sigFinished(image, false, false);
        return false;
    }
    beginJudgement(image);
    // The debug viewer opens windows from the routines: those runs stay on this thread.
    if (mapping->alignment && ovEngineDebug::isDebugMode())
    {
        ovCore_ImageManager::runTemplateAlignment(*mapping->alignment);
        outcome = manager->completeTemplateAlignment(*mapping->alignment);
        mapping->alignment.reset();
    }
    if (!mapping->alignment)
    {
        if (!completeMapping(image, m_template.data(), outcome))
        {
            judgeUnmapped(image);
            manager->emitImageStatusChanged(image);
            emit sigFinished(image, false, false);
            return false;
        }
        return startRobots(image);
    }
    // The registration on a worker; the window stays live and Stop is heard meanwhile.
    mapping->templateHold = manager->holdTemplate(m_template.data());
    m_mapping = mapping;
    emit sigMapping(image);
    mapping->future.reportStarted();
    m_mapWatcher.setFuture(mapping->future.future());
    // Refused once the program ends: the mapping ends as stopped.
    if (!ovExecutor::instance()->shared()->start([mapping] {
            ovCore_ImageManager::runTemplateAlignment(*mapping->alignment);
            reportWorkDone(mapping->future);
        }))
    {
        mapping->cancelled = true;
        mapping->future.reportFinished();
    }
    return true;
}

void ovbBoardInspection::slotMappingFinished()
{
    // Once per mapping, as slotWorkerFinished.
    if (!m_mapping || !m_mapping->future.isFinished())
        return;
    const std::shared_ptr<Mapping> mapping = std::move(m_mapping);
    m_mapping.reset();
    takeWorkDone(mapping->future);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const ovCore_ImageManager::TemplateAlignment outcome = manager->completeTemplateAlignment(*mapping->alignment);
    ovImage* image = mapping->image.data();
    const bool cancelled = mapping->cancelled.load();
    if (!image)
    {
        emit sigFinished(nullptr, false, cancelled);
        return;
    }
    if (!mapping->templ)
    {
        // Nothing judged the board: it reads "No Template", NG, as a board without one does.
        logInfo(tr("The template was closed while image %1 was aligned to it").arg(image->name()), 2);
        judgeWithoutTemplate(image);
        emit sigFinished(image, false, cancelled);
        return;
    }
    if (!completeMapping(image, mapping->templ.data(), outcome))
    {
        if (!cancelled)
            judgeUnmapped(image);
        manager->emitImageStatusChanged(image);
        emit sigFinished(image, false, cancelled);
        return;
    }
    if (cancelled)
    {
        // Stopped during the alignment: the robots are mapped but none is judged.
        bool mapped = false;
        const std::shared_ptr<Run> run = prepare(image, false, mapped);
        run->cancelled = true;
        writeBack(run);
        return;
    }
    startRobots(image);
}

bool ovbBoardInspection::startRobots(ovImage* image)
{
    bool mapped = false;
    const std::shared_ptr<Run> run = prepare(image, false, mapped);
    if (!run)
    {
        emit sigFinished(image, false, false);
        return false;
    }
    const int total = static_cast<int>(run->robots.size());
    // Running from here on: a stop asked for by a receiver of sigStarted already counts.
    m_run = run;
    emit sigStarted(image, total);
    // The debug viewer opens windows from the routines: those runs stay on this thread.
    if (total == 0 || ovEngineDebug::isDebugMode())
    {
        m_run.reset();
        run->computeAll();
        writeBack(run);
        return true;
    }
    run->future.setProgressRange(0, total);
    run->future.reportStarted();
    m_watcher.setFuture(run->future.future());
    // Refused once the program ends: the run ends as stopped.
    if (!ovExecutor::instance()->shared()->start([run] {
            run->computeAll();
            reportWorkDone(run->future);
        }))
    {
        run->cancelled = true;
        run->future.reportFinished();
    }
    return true;
}

void ovbBoardInspection::cancel()
{
    if (m_mapping)
        m_mapping->cancelled = true;
    if (m_run)
        m_run->cancelled = true;
}

void ovbBoardInspection::waitForFinished()
{
    if (isRunning())
        emit sigWaitingForWorkers();
    if (m_mapping)
    {
        m_mapWatcher.waitForFinished();
        slotMappingFinished();
    }
    if (!m_run)
        return;
    m_watcher.waitForFinished();
    slotWorkerFinished();
}

void ovbBoardInspection::slotWorkerFinished()
{
    // Once per run: the watcher's signal may still arrive after waitForFinished wrote it back.
    // A finished signal of a run written back already (waitForFinished) must not end the next one.
    if (!m_run || !m_run->future.isFinished())
        return;
    const std::shared_ptr<Run> run = std::move(m_run);
    m_run.reset();
    takeWorkDone(run->future);
    writeBack(run);
}

// --- the one road a board is judged by

ovImage* ovbBoardInspection::chosenTemplate() const
{
    // A request selects the template it names in the library first; that one counts.
    const QList<ovImage*> selected = ovCore_ImageManager::instance()->selectedTemplates();
    return selected.isEmpty() ? m_template.data() : selected.first();
}

void ovbBoardInspection::judgeBoard(ovImage* board, bool withTemplate, std::function<void(bool)> done)
{
    judge(board, withTemplate ? chosenTemplate() : nullptr, std::move(done));
}

void ovbBoardInspection::judgeBoardFile(const QString& path, const cv::Mat& read, const ovImage::ShownPicture* shown,
                                        bool withTemplate, std::function<void(ovImage*)> done)
{
    ovImage* board = listBoard(path, read, shown);
    ovImage* templ = withTemplate ? chosenTemplate() : nullptr;
    // A template was asked for and found, but none is chosen now: the board is listed unjudged.
    if (!board || (withTemplate && !templ))
        return done(board);
    if (templ)
        board->copyCalibration(templ, false);
    // In the queue either way, so a line's boards are answered in the order they came; one
    // without a template gets that verdict there.
    const QPointer<ovImage> listed = board;
    judge(board, templ, [listed, done](bool) { done(listed.data()); });
}

ovImage* ovbBoardInspection::listBoard(QString path, const cv::Mat& read, const ovImage::ShownPicture* shown)
{
    const QString named = path;
    if (m_readsOriginalView)
        path = originalViewPath(path);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Grey pixels read, and their picture drawn, beside the window: the board's image takes both
    // as they are, as an image shown from its file does.
    if (shown && !read.empty() && path == named && read.channels() == 1 && ovImage::isDrawnType(read.type()))
    {
        auto image = std::make_unique<ovImage>(path);
        ovImage::FileRead taken;
        taken.pixels = read;
        if (!image->finishFileRead(taken, shown))
            return nullptr;
        image->setSourceFile(path);
        image->setId(manager->uuidForPath(QString()));
        if (!image->existingPixmapItem())
            return nullptr;
        ovImage* board = image.release();
        manager->registerImage(board);
        manager->addImage(board, manager->isAutoSelectSuppressed());
        return board;
    }
    cv::Mat mat;
    // Pixels read beside the window are those of the file named, not of its original view. Grey
    // ones are the board's own from here: the read gave them to no one else, and nothing writes
    // into the read.
    if (!read.empty() && path == named && read.channels() == 1 && ovImage::isDrawnType(read.type()))
        mat = read;
    else if (!(read.empty() || path != named ? readImageAsGray(path, mat) : greyOf(read, mat)))
    {
        logInfo(QStringLiteral("load gray image error"), 0);
        return nullptr;
    }
    ovImage* image = manager->newImageFromMat(mat, path, path);
    if (!image)
        return nullptr;
    manager->addImage(image, manager->isAutoSelectSuppressed());
    return image;
}

QString ovbBoardInspection::originalViewPath(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; i + 1 < parts.size(); ++i) // the file name itself stays
        if (parts[i] == QLatin1String("ImageView"))
            parts[i] = QStringLiteral("ImageView_ORG");
    return parts.join(QLatin1Char('/'));
}

bool ovbBoardInspection::readImageAsGray(const QString& path, cv::Mat& out)
{
    // One request to the reader, weighed as the board's image takes it once shown; nothing is
    // drawn here: the board's own image draws its picture when it is shown.
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = ovMemoryManager::allowanceBytes();
    request.weigh = ovPictureReader::Weigh::Shown;
    request.rawByName = true;
    request.what = ovPictureReader::What::Grey;
    const ovPictureReader::Result read = ovPictureReader::read(request);
    if (read.pixels.empty())
    {
        // Told as an image tells a file it cannot read; a shortage of memory is counted as one.
        const QString why = read.refusal.isEmpty() ? ovImage::emptyOrUnreadable(path) : read.refusal;
        const QString text =
            why.isEmpty() ? QCoreApplication::translate("ovImage", "Cannot read image file [%1]").arg(path)
                          : QCoreApplication::translate("ovImage", "Cannot read image file [%1]: %2").arg(path, why);
        if (read.tooLarge)
            ovMemoryManager::noteRefusal(text);
        ovLog::log(text, 2);
        return false;
    }
    // Held pixels (floating point) are no grey the inspection works on. The pixels just read are
    // no one else's, and need no copy.
    if (!ovImage::isDrawnType(read.pixels.type()))
        return false;
    out = read.pixels;
    return true;
}

bool ovbBoardInspection::greyOf(const cv::Mat& pixels, cv::Mat& out)
{
    // Held pixels (floating point, 16-bit colour) are no grey the inspection works on.
    if (pixels.empty() || !ovImage::isDrawnType(pixels.type()))
        return false;
    switch (pixels.channels())
    {
    case 1:
        out = pixels.clone();
        return true;
    case 3:
        cv::cvtColor(pixels, out, cv::COLOR_BGR2GRAY);
        return true;
    case 4:
        cv::cvtColor(pixels, out, cv::COLOR_BGRA2GRAY);
        return true;
    default:
        return false;
    }
}

// --- the queue of boards

void ovbBoardInspection::judge(ovImage* image, ovImage* templ, std::function<void(bool)> done)
{
    m_waiting.push_back({image, templ, std::move(done)});
    judgeNext();
}

void ovbBoardInspection::abandonWaiting()
{
    // Told after the queue is emptied: a receiver may queue another board, which waits anew.
    std::vector<WaitingBoard> waiting;
    waiting.swap(m_waiting);
    for (const WaitingBoard& next : waiting)
        next.done(false);
}

void ovbBoardInspection::judgeNext()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    while (!isRunning() && !m_readingTemplate && !m_waiting.empty())
    {
        WaitingBoard& first = m_waiting.front();
        ovImage* templ = first.templ.data();
        if (first.board && templ && !first.templateAsked && manager->isTemplateUnread(templ))
        {
            // The template's picture is decoded beside the window; the queue waits for it, the
            // window does not. A template removed or switched meanwhile judges nothing.
            first.templateAsked = true;
            m_readingTemplate = true;
            const QPointer<ovbBoardInspection> self(this);
            ovCore_BoardJudging::readTemplatePicture(templ, [self](bool ready) {
                if (!self)
                    return;
                self->m_readingTemplate = false;
                if (!ready && !self->m_waiting.empty())
                    self->m_waiting.front().templ = nullptr;
                self->judgeNext();
            });
            continue;
        }
        if (first.board && templ && !first.pictureAsked && first.board->originalMat().empty())
        {
            // A board listed without its pixels (its showing given up for another picture, or
            // listed unread) is judged on its own pixels, never as an empty board: they are read
            // beside the window first, the queue waiting for them.
            first.pictureAsked = true;
            m_readingTemplate = true;
            const QPointer<ovbBoardInspection> self(this);
            ovCore_BoardJudging::readBoardPicture(first.board.data(), [self](bool) {
                if (!self)
                    return;
                self->m_readingTemplate = false;
                self->judgeNext();
            });
            continue;
        }
        const WaitingBoard next = std::move(first);
        m_waiting.erase(m_waiting.begin());
        ovImage* image = next.board.data();
        if (!image)
        {
            // Closed while it waited: nothing to judge, and nothing to tell GOOD of.
            next.done(false);
            continue;
        }
        if (!next.templ)
        {
            // No template, or it was closed (or could not be read) while the board waited: the
            // board reads "No Template" and counts NG, as a board inspected without one does.
            logInfo(tr("No template is chosen: image %1 is not inspected").arg(image->name()), 2);
            if (!image->isTemplate())
            {
                judgeWithoutTemplate(image);
                emit sigBoardJudged(image);
            }
            next.done(false);
            continue;
        }
        setTemplate(next.templ.data());
        // The alignment and the robots' work run on workers; the board's run ends with
        // sigFinished (with a null image when the board was closed meanwhile), once, whatever
        // ended it.
        const QPointer<ovImage> board = next.board;
        const std::function<void(bool)> done = next.done;
        auto ended = std::make_shared<QMetaObject::Connection>();
        *ended = connect(this, &ovbBoardInspection::sigFinished, this,
                         [this, board, ended, done](ovImage* finished, bool judged, bool cancelled) {
                             if (finished != board.data())
                                 return;
                             disconnect(*ended);
                             if (board && !judged && !cancelled && board->statusFlags() == 0)
                                 ovCore_ImageManager::instance()->emitImageStatusChanged(board);
                             if (board)
                                 emit sigBoardJudged(board);
                             done(board && judged);
                         });
        start(image, !image->isTemplate());
    }
}
