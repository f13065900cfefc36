/*
 * Measures the voids in the ROIs of the processing image, judges them and writes the results back
 * to the tools. Each ROI becomes a Job: prepareJob reads its parameters from the Qt objects,
 * runJobs measures on worker threads with plain data, and applyJob writes back on the calling
 * thread. beginRun, measureRun and completeRun offer these steps singly, while inspectRois goes
 * through them at once. They share m_image, m_defectMask and m_binaryImage, which are dropped when
 * the processing image is set and made again by ensureWorkingImages. An edited void mask is judged
 * directly, without a Job.
 */
#include "void/ovVoidInspector.h"

#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_OutsideWrites.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "platform/ovSaveFile.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneProcessingBase.h"
#include "void/imaging/ovVoidFlatten.h"
#include "void/imaging/ovVoidRoi.h"
#include "void/imaging/ovVoidZeroed.h"
#include "void/ovVoidParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>
#include <thread>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// Warnings and above are on by default; debug and info output needs a logging rule.
Q_LOGGING_CATEGORY(lcVoid, "orvi.void", QtWarningMsg)

struct ovVoidInspector::Job
{
    // A raw pointer that may dangle once the tool is deleted. For a run, applyRunJob asks the
    // guarded pointer in Run::tools before it touches this one.
    ovMTBase* tool = nullptr;
    // Robots are passed over by runJobs and measure themselves in applyRunJob.
    bool robot = false;
    bool ready = false; // parameters read and usable
    bool insidePins = false;
    QList<ovPin*> pins; // the balls, in the order of the parameters' pins
    // Plain copies of what the tool holds, so that a worker thread does not have to touch a Qt
    // object.
    ovVoidRoiParameters parameters;
    // Filled by a worker; applyJob reads it only while ready is still true.
    ovVoidRoiResult result;
    QString failure; // why the ROI could not be inspected
};

ovVoidInspector::ovVoidInspector(QObject* parent) : QObject(parent) {}

ovVoidInspector::~ovVoidInspector() = default;

ovVoidInspector* ovVoidInspector::instance()
{
    // Built once, on the first call, and the connections are made in the same step. The image that
    // is already being processed is then taken over by hand, since its signal was sent before
    // anyone listened here.
    static ovVoidInspector* inspector = [] {
        auto* created = new ovVoidInspector;
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        connect(manager, &ovCore_ImageManager::sigSetProcessingImage, created, &ovVoidInspector::setProcessingImage);
        connect(manager, &ovCore_ImageManager::sigRemoveVImage, created, [created](ovImage* image) {
            if (image == created->processingImage())
                created->setProcessingImage(nullptr);
        });
        created->setProcessingImage(manager->processingImage());
        // The tab, once built, introduces itself instead; until then board inspection reaches
        // the inspector directly.
        if (!ovInspectionVoid::instance()->hasRibbon())
            ovInspectionVoid::instance()->setRibbon(created);
        return created;
    }();
    return inspector;
}

// --- processing image and working images

ovImage* ovVoidInspector::processingImage() const
{
    return m_image;
}

// Dropping the masks here only gives up this object's references: a run being measured holds its
// own and goes on, and runStillApplies later refuses its results if the image is another one. With
// a null image everything stays empty and ensureWorkingImages returns false.
void ovVoidInspector::setProcessingImage(ovImage* image)
{
    m_image = image;
    m_defectMask.release();
    m_binaryImage.release();
    m_overlay = QImage();
    if (!image)
        return;
    // The masks are made when void inspection first needs them, not for every image shown: each
    // is as large as the image. The mask tools show what they are at once.
    for (ovMTBase* tool : toolsOfImage())
        showAsMaskTool(tool, tool->usage());
}

// To be called before m_defectMask or m_binaryImage is used; false means there is no image or it
// has no pixels. Only the sizes are compared, so masks that fit keep their contents. A defect mask
// made here leaves the tools' voids in place.
bool ovVoidInspector::ensureWorkingImages()
{
    if (!m_image)
        return false;
    const cv::Mat& pixels = m_image->mat8();
    if (pixels.empty())
        return false;
    const cv::Size size = pixels.size();
    // The image may have been given other pixels since the masks were made; they are read at
    // image coordinates, so they follow its size.
    if (m_defectMask.size() != size)
        rebuildDefectMask(false);
    if (m_binaryImage.size() != size)
        m_binaryImage = ovVoidZeroed::matrix(size, CV_8UC1);
    // The overlay is one of the layer's two pictures, drawn by updateDefectLayer: a picture of
    // its own here would be cleared, a whole-picture pass, for nothing.
    if (m_overlay.width() != size.width || m_overlay.height() != size.height)
        m_overlay = QImage();
    return true;
}

bool ovVoidInspector::saveBinaryRequested() const
{
    // A property that was never set gives an invalid QVariant, which reads as false.
    return ovSettings::instance()->property("Save_VoidBinaryImage").toBool();
}

QList<ovMTBase*> ovVoidInspector::toolsOfImage() const
{
    return m_image ? m_image->measurementTools() : QList<ovMTBase*>();
}

// --- the hand-off

void ovVoidInspector::applyParametersToROI(QObject* roi)
{
    m_settings.writeTo(roi);
}

void ovVoidInspector::applyLayerColorsToImage(int)
{
    if (m_image)
        m_colours.writeTo(m_image);
}

void ovVoidInspector::inspectROI(QObject* roi, bool insidePins)
{
    if (auto* tool = qobject_cast<ovMTBase*>(roi))
        inspectRoi(tool, insidePins);
}

void ovVoidInspector::inspectAllROIs(const QList<QObject*>& rois, int option)
{
    QList<ovMTBase*> tools;
    for (QObject* roi : rois)
        if (auto* tool = qobject_cast<ovMTBase*>(roi))
            tools << tool;
    // Any option other than 0 first deletes the voids of all the image's tools, also of those not
    // in the list.
    inspectRois(tools, option != 0);
}

void ovVoidInspector::refreshDisplayedImage()
{
    if (!ovCore_DisplayFramework::exists())
        return;
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene()))
        scene->slotUpdateDefectLayer();
}

// --- pictures of an ROI

QRect ovVoidInspector::roiBoundingRect(const ovMTBase* roi, int margin) const
{
    if (!roi || !m_image)
        return QRect();
    const cv::Mat& pixels = m_image->mat8();
    const QRectF r = roi->pointsRectInParent();
    const ovVoidPixelRect p =
        ovVoidShapes::pixelRect(cv::Rect2d(r.x(), r.y(), r.width(), r.height()), margin, pixels.size());
    // The pixel rectangle's right and bottom are the last pixels inside, which is also how QRect
    // takes two corners: left 10 and right 19 give a width of 10.
    return QRect(QPoint(p.left, p.top), QPoint(p.right, p.bottom));
}

cv::Mat ovVoidInspector::greyROI(const ovMTBase* roi, int margin) const
{
    const QRect r = roiBoundingRect(roi, margin);
    if (!r.isValid())
        return cv::Mat();
    // A clone, so that callers such as previewROI can smooth and flatten it without changing the
    // image.
    return m_image->mat8()(cv::Rect(r.x(), r.y(), r.width(), r.height())).clone();
}

cv::Mat ovVoidInspector::previewROI(const ovMTBase* roi, bool flatten) const
{
    cv::Mat picture = greyROI(roi, 0);
    if (picture.empty())
        return picture;
    ovVoidRoi::smooth(picture, ovVoidParameters::preparationOf(roi));
    if (flatten)
    {
        const ovVoidPreparation prep = ovVoidParameters::preparationOf(roi);
        const ovVoidShape shape = ovVoidParameters::shapeOf(roi);
        // The black boundary is taken into account for rectangles alone; for other shapes its
        // width is passed as 0.
        const bool boundary = roi->property("UseBlackBoundary").toBool() && shape.typeId == ovVoidShape::Rectangle;
        const ovVoidFlatten::LocalParameters local{prep.flattenFrom, prep.flattenTo, prep.flattenRadius,
                                                   boundary ? ovVoidParameters::blackBoundaryPixels(roi) : 0};
        // The picture starts at the ROI's corner, so its position in the image is passed along
        // with the shape.
        const QRect r = roiBoundingRect(roi, 0);
        // A radius the background subtracter refuses leaves the smoothed picture.
        (void)ovVoidFlatten::flattenBackgroundLocal(picture, shape, cv::Point(r.x(), r.y()), local);
    }
    return picture;
}

cv::Mat ovVoidInspector::cropToROI(const ovMTBase* roi, const cv::Mat& source) const
{
    const QRect r = roiBoundingRect(roi, 0);
    // right() is the last column inside, so the source needs one more column than that: a ROI
    // ending at column 99 needs 100. A source that is too small gives an empty matrix, where the
    // crop itself would throw.
    if (!r.isValid() || source.cols < r.right() + 1 || source.rows < r.bottom() + 1)
        return cv::Mat();
    return source(cv::Rect(r.x(), r.y(), r.width(), r.height())).clone();
}

// White inside the ROI's shape after its indent, black elsewhere. The rectangle is in image
// coordinates and decides the size of the picture.
QImage ovVoidInspector::renderRoiMask(const ovMTBase* roi, const QRect& rect) const
{
    if (!roi || !rect.isValid())
        return QImage();
    const ovVoidPixelRect p{rect.left(), rect.top(), rect.right(), rect.bottom()};
    const cv::Mat region = ovVoidShapes::regionMask(ovVoidParameters::shapeOf(roi), p, ovVoidParameters::indentOf(roi));
    QImage picture(region.cols, region.rows, QImage::Format_RGB32);
    for (int y = 0; y < region.rows; ++y)
    {
        const uchar* m = region.ptr<uchar>(y);
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < region.cols; ++x)
            line[x] = m[x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return picture;
}

// Also stores the area on the ROI as TotalArea. Without a valid rectangle it returns 0 and leaves
// the stored value as it was.
double ovVoidInspector::computeRoiArea(ovMTBase* roi)
{
    const QRect r = roiBoundingRect(roi, 0);
    if (!r.isValid())
        return 0.0;
    const ovVoidPixelRect p{r.left(), r.top(), r.right(), r.bottom()};
    const double area = ovVoidShapes::areaPixels(ovVoidParameters::shapeOf(roi), p, ovVoidParameters::indentOf(roi));
    roi->setProperty("TotalArea", area);
    return area;
}

// --- inspection of ROIs

bool ovVoidInspector::prepareJob(ovMTBase* roi, bool insidePins, Job& job)
{
    job.tool = roi;
    job.insidePins = insidePins;
    QString error;
    // On failure ready stays false, so runJobs passes the job over and applyJob logs the reason
    // and marks the ROI as not inspected.
    if (!ovVoidParameters::read(roi, job.parameters, &error))
    {
        job.failure = error;
        return false;
    }
    ovVoidRoiParameters& p = job.parameters;
    p.insidePins = insidePins;
    if (insidePins)
    {
        for (QObject* object : roi->pins())
        {
            auto* pin = qobject_cast<ovPin*>(object);
            if (!pin)
                continue;
            ovVoidPin plain;
            plain.id = pin->id();
            for (const QPointF& q : pin->contour(0))
                plain.contour.emplace_back(q.x(), q.y());
            plain.ratioBasedOn = pin->voidRatioBasedOn();
            // The second contour is copied only when the pin's ratio is based on it.
            if (plain.ratioBasedOn == 1)
                for (const QPointF& q : pin->contour(1))
                    plain.secondContour.emplace_back(q.x(), q.y());
            // The plain pin and the Qt pin are appended together and pins of other types are left
            // out of both lists, so an index means the same ball in each. applyJob relies on this
            // to match results to pins.
            p.pins.push_back(std::move(plain));
            job.pins << pin;
        }
    }
    if (roi->property("UseVerifyROI").toBool() && p.shape.typeId == ovVoidShape::LED)
    {
        const QRectF corners = roi->outlinePolygon().boundingRect();
        const QRect L =
            clampRect(qRound(corners.left()), qRound(corners.top()), qRound(corners.right()), qRound(corners.bottom()));
        p.verification.enabled = true;
        p.verification.cornerRect = cv::Rect(L.x(), L.y(), L.width(), L.height());
        p.verification.templateBackground = templateBackgroundROI(roi);
        p.verification.meanMin = roi->property("VerifyROIMeanmin").toDouble();
        p.verification.meanMax = roi->property("VerifyROIMeanmax").toDouble();
    }
    job.ready = true;
    return true;
}

void ovVoidInspector::runJobs(std::vector<Job>& jobs, const cv::Mat& image, const cv::Mat& defects,
                              const std::atomic<bool>* cancel, std::atomic<int>* done,
                              const std::function<void(size_t)>& measured)
{
    // Each ROI only reads the image and the defect mask, so they are measured side by side. The
    // jobs are handed out in list order, so the first ones are the first to be done.
    std::atomic<size_t> next{0};
    // The range only says how many jobs this worker takes. Which ones comes from the shared
    // counter, so each index is handed out exactly once and in list order, however OpenCV splits
    // the range.
    auto run = [&](const cv::Range& range) {
        for (int n = range.start; n < range.end; ++n)
        {
            const size_t i = next.fetch_add(1);
            Job& job = jobs[i];
            // A cancelled job is not counted in done but is still reported as measured, because
            // the write-back in inspectRois moves on in list order and would stop at a gap.
            if (cancel && cancel->load())
            {
                job.ready = false;
                job.failure = QStringLiteral("cancelled");
                if (measured)
                    measured(i);
                continue;
            }
            // Robots and jobs that could not be prepared skip the measurement but are still
            // counted below, so the progress of a run that is not cancelled reaches its size.
            if (job.ready && !job.robot)
            {
                // An OpenCV error is kept with the ROI that raised it. Let out of the worker, it
                // would break off the whole run.
                try
                {
                    if (ovVoidRoi::inspect(image, defects, job.parameters, job.result) != ovVoidRoi::Status::Ok)
                    {
                        job.ready = false;
                        job.failure = QStringLiteral("the image is not an 8-bit grey picture of the mask's size");
                    }
                }
                catch (const cv::Exception& e)
                {
                    job.ready = false;
                    job.failure = QString::fromStdString(e.what());
                }
            }
            if (done)
                done->fetch_add(1);
            if (measured)
                measured(i);
        }
    };
    // A single ROI keeps the workers for its own balls.
    const cv::Range all(0, static_cast<int>(jobs.size()));
    if (jobs.size() == 1)
        run(all);
    else
        cv::parallel_for_(all, run);
}

// Returns true for a defective ROI. False means either good or not inspected, and the IsInspect
// property is cleared when the job was refused. The old voids are deleted before the working
// images are checked, so a failure leaves no outdated result behind.
bool ovVoidInspector::inspectRoi(ovMTBase* roi, bool insidePins)
{
    if (!roi || !m_image)
        return false;
    roi->deleteVoids();
    roi->clearConditionResults();
    roi->setProperty("IsDefect", false);
    if (!ensureWorkingImages())
        return false;
    std::vector<Job> jobs(1);
    prepareJob(roi, insidePins, jobs[0]);
    runJobs(jobs, m_image->mat8(), m_defectMask, nullptr, nullptr);
    return applyJob(jobs[0]);
}

// Writes one job's result to its ROI and pins, and returns whether it is defective. Touches Qt
// objects, so it is not for the workers.
bool ovVoidInspector::applyJob(Job& job)
{
    ovMTBase* roi = job.tool;
    if (!job.ready)
    {
        // Not inspected, and shown as such: a refused ROI must not pass for a GOOD one.
        roi->setProperty("IsInspect", false);
        ovLog::log(tr("Void inspection of %1 skipped: %2").arg(roi->name(), job.failure), 2);
        return false;
    }
    const ovVoidRoiResult& r = job.result;
    // Area and threshold are written as far as they were computed, even when the outcome below is
    // Skipped or NoObject.
    if (r.areaMeasured)
        roi->setProperty("TotalArea", r.roiArea);
    if (r.thresholdComputed)
    {
        roi->setProperty("ThresholdLower", r.threshold);
        emit sigThresholdComputed(roi, r.threshold);
    }
    if (r.outcome == ovVoidRoiResult::Skipped)
        return false;
    // A ROI in which no object was found counts as defective, without any void being judged.
    if (r.outcome == ovVoidRoiResult::NoObject)
    {
        markNoObject(roi, r.noObjectDifference);
        return true;
    }
    if (saveBinaryRequested())
        collectBinary(r, job.parameters.preparation.defectIsWhite);
    if (!job.insidePins)
    {
        writeJudgement(roi, roi, r.judgement, nullptr);
        updateNGTexts(roi, r.defective, r.judgement.matches);
        return r.defective;
    }
    std::vector<std::array<bool, VoidCriterionCount>> matches;
    // Gathers the criteria over all balls: an entry of matches is true as soon as one ball matches
    // it. If the first ball gives true, false and the second false, true, the ROI's texts are
    // updated from true, true. Balls that were not judged keep out of it.
    for (int i = 0; i < job.pins.size() && static_cast<size_t>(i) < r.pins.size(); ++i)
    {
        const ovVoidPinResult& b = r.pins[static_cast<size_t>(i)];
        if (!b.judged)
            continue;
        ovPin* pin = job.pins.at(i);
        pin->setProperty("Offset2ROIX", b.offset.x);
        pin->setProperty("Offset2ROIY", b.offset.y);
        pin->setProperty("TotalArea", b.area);
        writeJudgement(roi, pin, b.judgement, pin);
        if (matches.size() < b.judgement.matches.size())
            matches.resize(b.judgement.matches.size());
        for (size_t k = 0; k < b.judgement.matches.size(); ++k)
            for (size_t j = 0; j < matches[k].size(); ++j)
                matches[k][j] = matches[k][j] || b.judgement.matches[k][j];
        ovVoidParameters::voidAnnotation(roi)->setVisible(false);
    }
    roi->setProperty("DefectTotalRatio", r.pinsRatio);
    updateNGTexts(roi, r.defective, matches);
    return r.defective;
}

void ovVoidInspector::collectBinary(const ovVoidRoiResult& r, bool defectIsWhite)
{
    if (r.voidPixels.empty() || m_binaryImage.empty())
        return;
    // A view into m_binaryImage, not a copy, so setTo writes into the big picture. Void pixels
    // become 255 where defects are white and 127 where they are not; the other pixels are left
    // alone, also where ROIs overlap.
    cv::Mat place = m_binaryImage(r.rect.rect());
    place.setTo(cv::Scalar(defectIsWhite ? 255 : 127), r.voidPixels != 0);
}

// Everything one inspection needs from beginRun to completeRun. It holds the matrices by reference
// count, so they outlive a change of image, and is passed by shared pointer, since its atomics
// cannot be copied.
struct ovVoidInspector::Run
{
    // Becomes null when the image is deleted, which runStillApplies takes as a reason to drop the
    // results.
    QPointer<ovImage> image;
    cv::Mat pixels;  // the image's 8-bit picture, shared, read only while measuring
    cv::Mat defects; // the defect mask, shared, read only while measuring
    std::vector<Job> jobs;
    QList<QPointer<ovMTBase>> tools; // one per job: a tool deleted meanwhile is skipped
    // Read when the run begins, together with the making of the fresh result picture; endRun goes
    // by this value.
    bool save = false;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    // Set after all jobs have been through runJobs. completeRun refuses a run without it.
    bool measured = false;
};

void ovVoidInspector::inspectRois(const QList<ovMTBase*>& rois, bool clearFirst)
{
    std::shared_ptr<Run> run = beginRun(rois, clearFirst);
    if (!run)
        return;
    // A robot inspects itself when it is written back and would find the workers busy; a single
    // ROI has nothing to overlap.
    const bool robots = std::any_of(run->jobs.begin(), run->jobs.end(), [](const Job& job) { return job.robot; });
    if (robots || run->jobs.size() < 2)
    {
        measureRun(*run);
        completeRun(*run, true);
        return;
    }
    // This thread measures ROIs among the workers and, after each of its own, writes back in list
    // order the ROIs measured so far (Qt objects: this thread only), so that the write-back no
    // longer waits for the last ROI. What is left is written back once all are measured.
    const bool applies = runStillApplies(*run, true);
    // One flag per job, in an array because atomics cannot be moved inside a vector.
    const size_t count = run->jobs.size();
    const std::unique_ptr<std::atomic<bool>[]> measured(new std::atomic<bool>[count]);
    for (size_t i = 0; i < count; ++i)
        measured[i].store(false);
    const std::thread::id self = std::this_thread::get_id();
    size_t written = 0;
    // Writes back up to the first job still being measured. With jobs 0 and 2 done, it writes 0
    // and stops; once 1 is done, the next call writes 1 and 2. The acquire pairs with the release
    // below, so a set flag guarantees that the worker's result is visible here.
    auto writeMeasured = [&] {
        while (applies && written < count && measured[written].load(std::memory_order_acquire))
            applyRunJob(*run, written++);
    };
    runJobs(run->jobs, run->pixels, run->defects, &run->cancel, &run->done, [&](size_t i) {
        measured[i].store(true, std::memory_order_release);
        if (std::this_thread::get_id() == self)
            writeMeasured();
    });
    run->measured = true;
    // Takes the jobs that other threads finished after this thread's last one.
    writeMeasured();
    if (applies)
        endRun(run->save, true);
}

// Reads all it needs from the Qt objects and leaves the measuring to the caller. Gives null when
// the list is empty or the image has no pixels; when the filter below drops every tool, the run
// has no jobs but can still be completed.
std::shared_ptr<ovVoidInspector::Run> ovVoidInspector::beginRun(const QList<ovMTBase*>& rois, bool clearFirst)
{
    if (rois.isEmpty() || !m_image || !ensureWorkingImages())
        return nullptr;
    auto run = std::make_shared<Run>();
    run->image = m_image;
    run->save = saveBinaryRequested();
    // A fresh picture rather than one cleared: only the ROIs' places are ever written, and the
    // one of the last run is most likely the writer's still.
    if (run->save)
        m_binaryImage = ovVoidZeroed::matrix(m_image->mat8().size(), CV_8UC1);
    if (clearFirst)
        clearVoidResults();
    m_image->setVoidDefective(false);

    run->jobs.reserve(static_cast<size_t>(rois.size()));
    for (ovMTBase* tool : rois)
    {
        // Only finished closed shapes whose usage is void inspection and nothing else become jobs;
        // the others are skipped silently.
        if (!tool || !tool->isClosedShape() || tool->usage() != MT_USAGE_VOID_INSPECTION || !tool->isFinished())
            continue;
        tool->setGroup(0, 0);
        Job job;
        job.tool = tool;
        if (dynamic_cast<ovbRobot*>(tool))
        {
            job.robot = true;
            job.ready = true;
        }
        else
        {
            tool->deleteVoids();
            tool->clearConditionResults();
            tool->setProperty("IsDefect", false);
            prepareJob(tool, false, job);
        }
        // Jobs and guarded pointers grow together, because applyRunJob uses one index for both.
        run->jobs.push_back(std::move(job));
        run->tools << tool;
    }
    // The picture and the mask are shared, not copied: a new picture given to the image while
    // the ROIs are measured replaces the image's matrix and leaves this one alone.
    run->pixels = m_image->mat8();
    // Taken after clearVoidResults, which may have replaced the mask. The extra reference also
    // keeps rebuildDefectMask from clearing this mask in place while it is being read.
    run->defects = m_defectMask;
    return run;
}

// Works on the run alone, without the image or the tools. A second call does nothing.
void ovVoidInspector::measureRun(Run& run)
{
    if (run.measured)
        return;
    runJobs(run.jobs, run.pixels, run.defects, &run.cancel, &run.done);
    run.measured = true;
}

// ROIs already being measured are finished, those not yet started are skipped. completeRun then
// discards the whole run, including what was measured.
void ovVoidInspector::cancelRun(Run& run)
{
    run.cancel.store(true);
}

bool ovVoidInspector::isCancelled(const Run& run)
{
    return run.cancel.load();
}

// Cancelled jobs are not counted, so after a cancel this may stay below runSize for good.
int ovVoidInspector::runProgress(const Run& run)
{
    return run.done.load();
}

int ovVoidInspector::runSize(const Run& run)
{
    return static_cast<int>(run.jobs.size());
}

// Writes nothing and returns false when the run was not measured, was cancelled or belongs to an
// image that is no longer the one being processed. Otherwise the results are written in list
// order.
bool ovVoidInspector::completeRun(Run& run, bool emitInspected, ResultWrite write)
{
    if (!runStillApplies(run, run.measured))
        return false;
    for (size_t i = 0; i < run.jobs.size(); ++i)
        applyRunJob(run, i);
    endRun(run.save, emitInspected, write);
    return true;
}

// More than a question: when the answer is no but the run's image is still the processing image,
// that image is marked as not inspected, since beginRun has already deleted its old results. An
// image that has replaced it is left alone.
bool ovVoidInspector::runStillApplies(Run& run, bool measured)
{
    if (measured && !run.cancel.load() && run.image && run.image == m_image)
        return true;
    if (m_image && run.image == m_image)
    {
        m_image->setVoidInspected(false);
        updateDefectLayer();
        ovCore_ImageManager::instance()->emitImageStatusChanged(m_image);
    }
    return false;
}

void ovVoidInspector::applyRunJob(Run& run, size_t i)
{
    Job& job = run.jobs[i];
    if (!run.tools.at(static_cast<int>(i)))
        return;
    // The cast relies on beginRun, which sets robot only after a dynamic_cast to the same type.
    if (job.robot)
        static_cast<ovbRobot*>(job.tool)->inspect();
    else
        applyJob(job);
    // The flag is only raised here. beginRun has lowered it, so one defective ROI is enough to
    // make the image defective.
    if (job.tool->property("IsDefect").toBool())
        m_image->setVoidDefective(true);
    if (m_image->kind() == ovImage::KindImage)
        job.tool->notifyChanged();
}

// The listeners of the inspected signal come last, when the groups, the defect layer and the
// inspected flag are up to date. A picture written aside may still be on its way then;
// whenResultWritten waits for it.
void ovVoidInspector::endRun(bool save, bool emitInspected, ResultWrite write)
{
    if (save && write == ResultWrite::Aside)
        writeBinaryImageAside();
    else if (save)
        writeBinaryImage();
    finishRun(true);
    if (emitInspected)
        ovCore_ImageManager::instance()->emitImageInspected(m_image);
}

void ovVoidInspector::finishRun(bool withEvaluationGroups)
{
    // The groups take their members' voids before the layer is drawn, so the layer shows what
    // was judged.
    updateVoidGroups();
    if (withEvaluationGroups)
        updateEvaluationGroups();
    updateDefectLayer();
    m_image->setProperty("SumInfo", QString());
    m_image->setVoidInspected(true);
    ovCore_ImageManager::instance()->emitImageStatusChanged(m_image);
}

// Judges the voids again from a mask drawn by hand, with no threshold and no measuring. It needs
// an image that has been inspected before, and a CV_8UC1 mask of exactly its size, since each ROI
// is cut out at image coordinates.
void ovVoidInspector::reinspectWithEditedVoidMask(const cv::Mat& edited)
{
    if (!m_image || !m_image->isVoidInspected() || !ensureWorkingImages())
        return;
    if (edited.size() != m_image->mat8().size() || edited.type() != CV_8UC1)
    {
        ovLog::log(tr("The edited void mask does not fit the image; the voids were not judged again."), 2);
        return;
    }
    if (saveBinaryRequested())
        m_binaryImage = ovVoidZeroed::matrix(m_image->mat8().size(), CV_8UC1);
    clearVoidResults();
    m_image->setVoidDefective(false);
    // Every void ROI of the image is judged again, grouped or not: the groups are formed anew
    // afterwards from their members' new voids.
    for (ovMTBase* tool : toolsOfImage())
    {
        if (!tool->isClosedShape() || tool->usage() != MT_USAGE_VOID_INSPECTION || !tool->isFinished())
            continue;
        if (auto* robot = dynamic_cast<ovbRobot*>(tool))
        {
            robot->inspect();
        }
        else
        {
            tool->deleteVoids();
            tool->clearConditionResults();
            tool->setProperty("IsDefect", false);
            const QRect rect = roiBoundingRect(tool, 0);
            // Too small to be judged: the ROI stays without voids and is not marked defective.
            if (!rect.isValid() || rect.width() < 2 || rect.height() < 2)
                continue;
            const cv::Rect r(rect.x(), rect.y(), rect.width(), rect.height());
            // Cloned, because the next steps blank part of it and the caller's mask must stay as
            // it is.
            cv::Mat crop = edited(r).clone();
            const ovVoidPixelRect p{rect.left(), rect.top(), rect.right(), rect.bottom()};
            const cv::Mat region =
                ovVoidShapes::regionMask(ovVoidParameters::shapeOf(tool), p, ovVoidParameters::indentOf(tool));
            // The crop is a rectangle, so edited voids in the corners outside a round ROI, or in
            // its indent, are removed before judging.
            crop.setTo(0, region == 0);
            computeRoiArea(tool);
            std::vector<std::array<bool, VoidCriterionCount>> matches;
            const bool defective = judgeAndWrite(tool, crop, rect.topLeft(), nullptr, &matches);
            updateNGTexts(tool, defective, matches);
        }
        if (tool->property("IsDefect").toBool())
            m_image->setVoidDefective(true);
        if (m_image->kind() == ovImage::KindImage)
            tool->notifyChanged();
    }
    // The evaluation groups are left as they are here; only the void groups are formed again.
    finishRun(false);
    refreshDisplayedImage();
}

// --- clearing and the defect mask

void ovVoidInspector::clearVoidResults()
{
    if (!m_image)
        return;
    rebuildDefectMask(true);
    m_image->setVoidDefective(false);
}

// Gives a tool with any of the four mask usages the cyan look and hides its annotations. Other
// tools are left alone, so this does not restore the look of one that is no longer a mask.
void ovVoidInspector::showAsMaskTool(ovMTBase* tool, int usage)
{
    const int maskBits =
        MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID | MT_USAGE_MASK_SEGMENTED_VOID | UsageSegmentedNoVoid;
    if (!(usage & maskBits))
        return;
    tool->setBorderColor(QColor(Qt::cyan), false);
    tool->setInfoTextColor(QColor(Qt::cyan), false);
    for (ovTextItem_Annotation* annotation : tool->annotations())
        annotation->setVisible(false);
    tool->update();
}

// Makes the mask from the image's mask tools, clearing or replacing the old one. With deleteVoids
// the voids of every tool of the image go too, not only those of mask tools.
void ovVoidInspector::rebuildDefectMask(bool deleteVoids)
{
    if (!m_image)
        return;
    const cv::Mat& pixels = m_image->mat8();
    // The mask is cleared in place unless someone else still holds it (a run being measured
    // reads it): a new one of an image's size is a fresh allocation and page faults every run.
    if (m_defectMask.size() == pixels.size() && m_defectMask.type() == CV_8UC1 && m_defectMask.isContinuous() &&
        m_defectMask.u && m_defectMask.u->refcount == 1)
        m_defectMask.setTo(0);
    else
        m_defectMask = ovVoidZeroed::matrix(pixels.size(), CV_8UC1);
    const QList<ovMTBase*> tools = toolsOfImage();
    // A tool's usage is a property looked up by name: read once.
    std::vector<int> usages;
    usages.reserve(static_cast<size_t>(tools.size()));
    for (ovMTBase* tool : tools)
    {
        if (deleteVoids)
            tool->deleteVoids();
        const int usage = tool->usage();
        usages.push_back(usage);
        if (usage & MT_USAGE_MASK_VOID)
            markEntireAreaAsVoid(tool);
        showAsMaskTool(tool, usage);
    }
    // Separate passes, because the order matters where areas overlap: whole void areas come first,
    // segmented voids next, then segmented areas without void, and the areas that must hold no
    // void last, so the exclusions have the final word.
    for (int i = 0; i < tools.size(); ++i)
        if (usages[static_cast<size_t>(i)] & MT_USAGE_MASK_SEGMENTED_VOID)
            markSegmentedAreaAsVoid(tools.at(i));
    for (int i = 0; i < tools.size(); ++i)
        if (usages[static_cast<size_t>(i)] & UsageSegmentedNoVoid)
            markSegmentedAreaAsNoVoid(tools.at(i));
    markNoVoidAreas(m_defectMask);
}

// --- the binary result image

QString ovVoidInspector::binaryImagePathFor(const ovImage* image)
{
    if (!image || image->fullPath().isEmpty())
        return QString();
    const QFileInfo file(image->fullPath());
    // Placed beside the image. Only the last extension is dropped, so board.top.tif gives
    // board.top_R0.png.
    return QDir(file.absolutePath()).filePath(file.completeBaseName() + QStringLiteral("_R0.png"));
}

// Collects on the calling thread all that writeBinaryFile needs, so that the writing itself can
// happen on a worker. False means nothing is to be written, and the reason has been logged.
bool ovVoidInspector::prepareBinaryWrite(BinaryWrite& write)
{
    ovCore_ImageManager::instance()->lastAlignmentTransform(write.transform, write.inverse);
    // Gets its own matrix, so that a later alignment cannot change the numbers while a worker
    // still uses them.
    if (!write.transform.empty())
        write.transform = write.transform.clone();
    const QString path = binaryImagePathFor(m_image);
    if (path.isEmpty())
    {
        ovLog::log(tr("The void result image was not written: the image has no file."), 2);
        return false;
    }
    // Beside a picture of the template folder it would take the place of a template's files.
    write.templates = ovOutsideWrites::templateFolder();
    if (const QString refusal = ovOutsideWrites::templateRefusal(path, write.templates); !refusal.isEmpty())
    {
        ovLog::log(tr("The void result image was not written: %1 %2").arg(QDir::toNativeSeparators(path), refusal), 2);
        return false;
    }
    m_binaryImagePath = path;
    write.path = path;
    return true;
}

// Uses only what is in write, so it can run on any thread. The picture is encoded in memory before
// the file is opened, so an encoding error does not reach the disk. After a transform,
// write.binary holds the turned picture.
bool ovVoidInspector::writeBinaryFile(BinaryWrite& write)
{
    std::vector<uchar> png;
    bool written = false;
    try
    {
        // Only a 2 x 3 affine matrix is applied; without one the picture is written as it is.
        if (!write.transform.empty() && write.transform.rows == 2 && write.transform.cols == 3)
        {
            cv::Mat warped;
            // Nearest neighbour keeps the marks as they are: blending 0 with 255 at an edge would
            // make grey values that could be taken for the 127 mark.
            int flags = cv::INTER_NEAREST | cv::WARP_FILL_OUTLIERS;
            // The flag tells OpenCV that the matrix already leads from the target to the source,
            // so it is not inverted again.
            if (write.inverse)
                flags |= cv::WARP_INVERSE_MAP;
            cv::warpAffine(write.binary, warped, write.transform, write.binary.size(), flags, cv::BORDER_CONSTANT,
                           cv::Scalar(0));
            write.binary = warped;
        }
        written = cv::imencode(".png", write.binary, png);
    }
    catch (const std::exception&)
    {
        written = false;
    }
    // Asked again right before the write: a worker may write long after the check was made.
    if (written)
        written = ovOutsideWrites::templateRefusal(write.path, write.templates).isEmpty();
    if (written)
    {
        // A failed write leaves the previous file as it was.
        QSaveFile file(write.path);
        // A short write counts as failed too, and then the file is not committed.
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size())) ==
                      static_cast<qint64>(png.size()) &&
                  ovCommitSaveFile(file);
    }
    return written;
}

void ovVoidInspector::logBinaryWritten(const QString& path, bool written)
{
    if (written)
        ovLog::log(tr("Void result image written: %1").arg(QDir::toNativeSeparators(path)), 0);
    else
        ovLog::log(tr("The void result image could not be written: %1").arg(QDir::toNativeSeparators(path)), 2);
}

void ovVoidInspector::writeBinaryImage()
{
    BinaryWrite write;
    if (!prepareBinaryWrite(write))
        return;
    write.binary = m_binaryImage;
    const bool written = writeBinaryFile(write);
    // After a transform this is the turned picture, so m_binaryImage matches what was encoded.
    m_binaryImage = write.binary;
    logBinaryWritten(write.path, written);
}

// Hands the picture to a worker and returns at once. The outcome is logged when the watcher
// reports back on this object's thread.
void ovVoidInspector::writeBinaryImageAside()
{
    BinaryWrite write;
    if (!prepareBinaryWrite(write))
        return;
    // The picture is the worker's from here: the next run gets a new one.
    write.binary = m_binaryImage;
    m_binaryImage = cv::Mat();
    auto* watcher = new QFutureWatcher<bool>(this);
    // Counted before the work starts, so that isWritingResult and whenResultWritten know of it
    // from now on.
    ++m_writesPending;
    const QString path = write.path;
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, path] {
        const QFuture<bool> done = watcher->future();
        ovWorkPool::takenBack(done);
        // A task that ended without a result counts as not written; asking for the result would
        // not be allowed then.
        logBinaryWritten(path, done.resultCount() > 0 && done.result());
        watcher->deleteLater();
        if (--m_writesPending > 0)
            return;
        // The list is moved out before the calls, because a callback may start another write and
        // add to m_afterWrites while this loop runs.
        const std::vector<std::function<void()>> waiting = std::move(m_afterWrites);
        m_afterWrites.clear();
        for (const std::function<void()>& then : waiting)
            then();
    });
    // Set after the connect above, so that a write finishing at once is not missed. The lambda is
    // mutable because writeBinaryFile changes its own copy of write.
    watcher->setFuture(resultWritePool()->run([write]() mutable { return writeBinaryFile(write); }));
}

ovWorkPool* ovVoidInspector::resultWritePool()
{
    // A picture being written is written to its end even when the program ends meanwhile.
    static const std::shared_ptr<ovWorkPool> writes = ovExecutor::instance()->makePool(
        QStringLiteral("void pictures"), 1, ovExecutor::Stage::Stores, ovWorkPool::Queued::Finish);
    return writes.get();
}

bool ovVoidInspector::isWritingResult() const
{
    return m_writesPending > 0;
}

// With no write pending, the callback runs right here, before this call returns. Otherwise it
// waits until the last pending write has been reported, whether that one succeeded or not.
void ovVoidInspector::whenResultWritten(std::function<void()> then)
{
    if (m_writesPending == 0)
        return then();
    m_afterWrites.push_back(std::move(then));
}
