// Template alignment of the image manager: the alignment settings, the preprocessing script and
// the application of a template. The alignment run itself is the imaging layer's
// (core/registration/ovAlignment.h); here its settings are read and its result is written onto
// the image, the stored transform and the log.
#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_ImageManager.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageFilters.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_TemplateOriginal.h"
#include "core/ovvDialog_AlignmentSetting.h"
#include "core/registration/ovAlignment.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovUndo_MTBase.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <functional>
#include <memory>

using namespace ovAlignmentKeys;

namespace {
// The pixels of an image as first read or made: every script run starts from them, so runs never
// compound, and an image whose file cannot be read again (clipboard, capture, a RAW sized by
// hand) keeps working.
cv::Mat keptPixels(ovImage* image)
{
    return ovTemplateOriginal::originalPixels(image);
}
} // namespace

namespace {
void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

QString number(double v)
{
    return QString::number(v);
}

const char* attemptTitle(int number)
{
    switch (number)
    {
    case 1:
        return "registration 1: ";
    case 2:
        return "Second registration time: ";
    case 3:
        return "Third registration time: ";
    default:
        return "Fourth registration time: ";
    }
}

// Writes an alignment run to the log as it went and marks `target` when nothing was accepted, so
// a caller never copies tools onto an unaligned image without the flag saying so. Stores the
// accepted transform in the image manager; true when a registration was accepted.
bool reportAlignment(ovCore_ImageManager* manager, ovImage* target, const cv::Mat& image8, const cv::Mat& template8,
                     const QRect& region, const ovAlignmentSettings& settings, ovAlignmentStatus status,
                     const ovAlignmentResult& result)
{
    auto fail = [target](const QString& text, int level) {
        if (!text.isEmpty())
            logInfo(text, level);
        if (target)
            target->setStatusFlags(target->statusFlags() | ovImage::StatusAlignmentError);
        return false;
    };

    if (region.width() == 0)
        logInfo(QStringLiteral("ROI is zero"), 0);
    if (status == ovAlignmentStatus::InvalidInput)
        return fail(ovCore_ImageManager::tr("[Alignment Tool Error] Alignment needs two 8-bit grey images"), 2);
    if (status == ovAlignmentStatus::SizeMismatch)
        return fail(
            ovCore_ImageManager::tr("[Alignment Tool Error] Template size %1 x %2 differs from image size %3 x %4")
                .arg(template8.cols)
                .arg(template8.rows)
                .arg(image8.cols)
                .arg(image8.rows),
            2);
    const QString openCvError =
        ovCore_ImageManager::tr("[Alignment Tool Error] %1").arg(QString::fromStdString(result.error));
    const QString noPreAlignment =
        ovCore_ImageManager::tr("[Alignment Tool Error] Large-angle pre-alignment found no match");
    if (!result.pastPreAlignment)
        return fail(status == ovAlignmentStatus::PreAlignmentFailed ? noPreAlignment : openCvError, 2);

    logInfo(QStringLiteral("Use alignment algorithm = %1").arg(settings.algorithm), 0);
    logInfo(QStringLiteral("    alignment score = %1").arg(settings.effectiveMaxScore()), 0);
    if (status == ovAlignmentStatus::RegionTooSmall)
    {
        return fail(ovCore_ImageManager::tr("[Alignment Tool Error] Alignment ROI too small %1,%2,%3,%4")
                        .arg(region.left())
                        .arg(region.top())
                        .arg(region.width())
                        .arg(region.height()),
                    2);
    }
    for (const ovAlignmentAttempt& a : result.attempts)
    {
        if (a.status != ovRegStatus::Ok)
            logInfo(QStringLiteral("    %1").arg(QLatin1String(ovRegStatusText(a.status))), 0);
        logInfo(QStringLiteral("%1%2 ms, score = %3")
                    .arg(QLatin1String(attemptTitle(a.number)))
                    .arg(a.milliseconds)
                    .arg(number(a.score)),
                0);
        if (a.number == 1 && result.acceptedAttempt == 1 && !result.imageToTemplate)
        {
            const cv::Mat& m = result.registered;
            logInfo(QStringLiteral("Trans %1, %2; Rot %3, %4; Scale %5, %6")
                        .arg(number(m.at<double>(0, 2)), number(m.at<double>(1, 2)), number(m.at<double>(0, 1)),
                             number(m.at<double>(1, 0)), number(m.at<double>(0, 0)), number(m.at<double>(1, 1))),
                    0);
        }
    }

    switch (status)
    {
    case ovAlignmentStatus::Ok:
    case ovAlignmentStatus::WarpFailed:
        manager->setLastAlignmentTransform(result.transform, result.imageToTemplate);
        return true;
    case ovAlignmentStatus::RetryNearlyBlack:
    case ovAlignmentStatus::RetriesRejected:
        // The rigid hybrid has one retry only.
        return fail(settings.algorithm == 1 ? QStringLiteral("registration error")
                                            : QStringLiteral("registration %1 error").arg(result.failedAttempt),
                    0);
    case ovAlignmentStatus::DegenerateTransform:
        return fail(ovCore_ImageManager::tr("[Alignment Tool Error] The registration found a degenerate transform"), 2);
    case ovAlignmentStatus::PreAlignmentFailed:
        return fail(noPreAlignment, 2);
    case ovAlignmentStatus::OpenCvError:
        return fail(openCvError, 2);
    default:
        return fail(QString(), 0);
    }
}
} // namespace

// --- settings

bool ovCore_ImageManager::hasAlignmentSettings(const ovImage* image) const
{
    return image && image->property(Defined).toBool();
}

bool ovCore_ImageManager::hasImageAlignment(const ovImage* image) const
{
    return image && image->property(UseAlignment).toBool();
}

void ovCore_ImageManager::setImageAlignment(ovImage* image, bool on)
{
    if (image)
        image->setProperty(UseAlignment, on);
}

void ovCore_ImageManager::copyAlignmentSettings(ovImage* receiver, const ovImage* giver)
{
    ovCopyAlignmentSettings(receiver, giver, m_settings ? m_settings : ovSettings::instance());
}

void ovCore_ImageManager::lastAlignmentTransform(cv::Mat& transform, bool& imageToTemplate)
{
    transform = m_lastAlignmentTransform;
    imageToTemplate = m_imageToTemplate;
}

void ovCore_ImageManager::slotAlignmentSettings()
{
    const QList<ovImage*> chosen = selectedTemplates();
    if (chosen.isEmpty())
        return;
    ovvDialog_AlignmentSetting dialog(nullptr);
    QString info;
    for (const ovImage* t : chosen)
        info += t->name() + QLatin1Char(' ');
    dialog.setInfoText(info);

    ovImage* first = chosen.first();
    if (!hasAlignmentSettings(first))
        copyAlignmentSettings(first, nullptr);
    dialog.setUseImageAlignment(first->property(UseAlignment).toBool());
    dialog.setAlgorithm(first->property(Algorithm).toInt());
    dialog.setLargeAngle(first->property(LargeAngle).toBool());
    dialog.setMaxScore(first->property(MaxScore).toInt());
    dialog.setUseEdge(first->property(UseEdge).toBool());
    dialog.setHybrid(first->property(Hybrid).toBool());
    dialog.setSpeed(first->property(Speed).toString());
    dialog.setSubtraction(first->property(Subtraction).toBool());
    dialog.setScript(first->property(Script).toString());

    // Changing a template's settings rewrites its file: without administrator rights the settings
    // are only shown.
    const bool mayChange = ovUserDatabase::instance()->isAdministrator();
    dialog.setReadOnly(!mayChange);
    if (m_peers->execDialog(&dialog) != QDialog::Accepted)
        return;
    if (!mayChange)
    {
        logInfo(tr("Template is Locked."), 2);
        return;
    }

    const bool use = dialog.isUseImageAlignment();
    const int algorithm = dialog.algorithm();
    const bool largeAngle = dialog.isLargeAngle();
    const int maxScore = dialog.maxScore();
    const bool useEdge = dialog.isUseEdge();
    const QString speed = dialog.speed();
    const bool hybrid = dialog.isHybrid();
    const bool subtraction = dialog.isSubtraction();
    const QString script = dialog.script();

    ovSettings* store = m_settings ? m_settings : ovSettings::instance();
    store->setValue(QLatin1String(UseAlignment), use);
    store->setValue(QLatin1String(Algorithm), algorithm);
    store->setValue(QLatin1String(LargeAngle), largeAngle);
    store->setValue(QLatin1String(MaxScore), maxScore);
    store->setValue(QLatin1String(UseEdge), useEdge);
    store->setValue(QLatin1String(Speed), speed);
    store->setValue(QLatin1String(Hybrid), hybrid);
    store->setValue(QLatin1String(Subtraction), subtraction);
    store->setValue(QLatin1String(Script), script);

    const QList<ovImage*> again = selectedTemplates();
    for (ovImage* t : again)
    {
        t->setProperty(Defined, true);
        t->setProperty(Algorithm, algorithm);
        t->setProperty(LargeAngle, largeAngle);
        t->setProperty(MaxScore, maxScore);
        t->setProperty(UseEdge, useEdge);
        t->setProperty(Speed, speed);
        t->setProperty(Hybrid, hybrid);
        t->setProperty(Subtraction, subtraction);
        t->setProperty(Script, script);
        logInfo(script, 0);
        t->setProperty(UseAlignment, use);
        applyFilterScript(t, script);
        // The template file keeps the settings (its writer reports its own failures).
        updateTemplateInfo(t);
    }
}

// --- preprocessing script

void ovCore_ImageManager::applyFilterScript(ovImage* image, const QString& script)
{
    if (!image)
        return;
    const cv::Mat source = keptPixels(image);
    if (source.empty())
    {
        logInfo(tr("The preprocessing script cannot run: image %1 has no pixels").arg(image->name()), 2);
        return;
    }
    if (script.trimmed().isEmpty())
    {
        // Nothing to run: the image holds its original pixels again, and no second copy.
        if (image->hasKeptOriginal())
        {
            image->setOriginalMat(source, false);
            image->dropKeptOriginal();
        }
        return;
    }
    cv::Mat pixels = source.clone();
    const ovImageFilters::ScriptReport report = ovImageFilters::runScript(pixels, script);
    for (const QString& line : report.refused)
        logInfo(tr("Preprocessing line skipped: %1").arg(line), 0);
    if (pixels.empty())
        return;
    // The original stays beside the scripted copy: writers store it, the next run starts from it.
    if (!image->hasKeptOriginal())
        image->keepOriginal(source);
    image->setOriginalMat(pixels, false);
    image->setMovedFromOriginal(false);
}

void ovCore_ImageManager::applyAlignmentScript(ovImage* image, const ovImage* templ)
{
    if (!image || !templ)
        return;
    const QString script = templ->property(Script).toString();
    if (script.isEmpty() || image->templateState().isTransformed())
        return;
    applyFilterScript(image, script);
}

// --- alignment

bool ovCore_ImageManager::alignImage(const cv::Mat& image8, const cv::Mat& template8, const QRect& region)
{
    return alignImage(m_processingImage, image8, template8, region);
}

bool ovCore_ImageManager::alignImage(ovImage* target, const cv::Mat& image8, const cv::Mat& template8,
                                     const QRect& region)
{
    const ovAlignmentSettings settings = ovAlignmentSettings::fromObject(target);
    ovAlignmentResult result;
    const ovAlignmentStatus status = ovAlignToTemplate(image8, template8, settings.params(region), result);
    return reportAlignment(this, target, image8, template8, region, settings, status, result);
}

// --- template application

void ovCore_ImageManager::applyTemplate(const QString& templateName)
{
    ovImage* image = m_processingImage;
    if (!image || image->isTemplate())
        return;
    ovImage* templ = usableTemplate(templateName);
    if (!templ)
        return;

    applyAlignmentScript(image, templ);
    image->copyCalibration(templ, true);
    image->templateState().takeVoidSettings(templ->templateState());
    copyAlignmentSettings(image, templ);

    if (templ->property(UseAlignment).toBool())
    {
        if (image->mat8().empty() || templ->mat8().empty())
            return;
        alignToTemplate(image, templ);
    }

    // Tools drawn as part of another one go with their parent item.
    QList<QPointer<ovMTBase>> old;
    for (ovMTBase* mt : image->measurementTools())
        old.append(mt);
    for (const QPointer<ovMTBase>& mt : qAsConst(old))
    {
        if (mt)
            deleteMeasurementTool(mt.data());
    }
    // Every tool of the image is replaced: none comes back by undo beside the copies.
    ovUndoTools::forgetReplaced(image->undoStack(), [image](const ovMTBase* mt) { return mt->image() == image; });
    const QList<ovMTBase*> tools = templ->measurementTools();
    for (ovMTBase* mt : tools)
    {
        if (mt->isInspectionRobot() || (mt->usage() & 0x10))
            continue;
        if (ovMTBase* copy = duplicateMeasurementTool(mt, image))
            copy->setMovable(false);
    }
    image->templateState().usingTemplate = templ->name();
    emit sigTemplateApplied();
}

struct ovCore_ImageManager::TemplateAlignmentRun
{
    QPointer<ovImage> image;
    cv::Mat image8;
    cv::Mat template8;
    cv::Mat pixels;
    // The as-loaded pixels to keep when the run ends, when none were kept before it began.
    cv::Mat keepWhenDone;
    // keepWhenDone is shared: the run copies it before anything else.
    bool copyKept = false;
    QRect region;
    ovAlignmentSettings settings;
    ovAlignmentParams params;
    ovAlignmentResult result;
    ovAlignmentStatus status = ovAlignmentStatus::Ok;
    // The window and adjustments the image is shown through as the run begins, and the picture of
    // the moved pixels drawn through them by the run, beside the window.
    ovImage::ShownPicture drawn;
};

ovCore_ImageManager::TemplateAlignment ovCore_ImageManager::alignToTemplate(ovImage* image, ovImage* templ)
{
    TemplateAlignment outcome = TemplateAlignment::Failed;
    const std::shared_ptr<TemplateAlignmentRun> run = beginTemplateAlignment(image, templ, outcome);
    if (!run)
        return outcome;
    runTemplateAlignment(*run);
    return completeTemplateAlignment(*run);
}

std::shared_ptr<ovCore_ImageManager::TemplateAlignmentRun>
ovCore_ImageManager::beginTemplateAlignment(ovImage* image, ovImage* templ, TemplateAlignment& outcome)
{
    ovImage::TemplateState& state = image->templateState();
    // Only an accepted registration counts as done: after a failed one the next mapping aligns
    // again (from the pixels as loaded), so a board can be judged once its template is mended
    // without being loaded again.
    if (state.isTransformed() && state.alignedToTemplate() == templ->name() && !state.hasAlignmentError())
    {
        outcome = TemplateAlignment::AlreadyAligned;
        return nullptr;
    }

    // The pixels as loaded are kept before anything moves them; another template starts from
    // them again (with its own script), never from the first template's frame.
    const QString script = templ->property(Script).toString();
    const bool aligning = templ->property(UseAlignment).toBool();
    const cv::Mat& pixels = image->originalMat();
    // The first registration of pixels the image alone holds keeps them without a copy: an
    // accepted one hands the image new pixels and the kept ones stay as they are; the kept
    // pixels are made when it ends (completeTemplateAlignment), a copy only when they stayed.
    cv::Mat keepWhenDone;
    // Shared with others (the grey of 8-bit pixels is the same buffer), they are copied by the
    // registration's worker before it reads them, not here on the window's thread: nothing writes
    // them meanwhile, as the registration reads them too.
    bool copyKept = false;
    if (aligning && script.isEmpty() && !state.isTransformed() && !image->hasKeptOriginal() && !pixels.empty())
    {
        // Told before the kept header shares them: the image's own reference is the only one.
        copyKept = !(pixels.u && pixels.u->refcount == 1);
        keepWhenDone = pixels;
    }
    if (keepWhenDone.empty() && !image->hasKeptOriginal())
    {
        // The pixels as loaded are kept before a script or an alignment changes them: another
        // template later aligns the board again from them, not from this template's frame.
        const cv::Mat asLoaded = keptPixels(image);
        if (!asLoaded.empty())
            image->keepOriginal(asLoaded.clone());
    }
    if (!script.isEmpty())
        applyFilterScript(image, script);
    else if (state.isTransformed() && image->hasKeptOriginal())
        image->setOriginalMat(image->keptOriginal().clone(), false);
    image->setMovedFromOriginal(false);

    state.transformed = true;
    state.alignedTo = templ->name();
    image->setStatusFlags(image->statusFlags() & ~int(ovImage::StatusAlignmentError | ovImage::StatusDarkOrWhite));
    if (!aligning)
    {
        state.alignmentError = false;
        outcome = TemplateAlignment::NotRequested;
        return nullptr;
    }

    auto run = std::make_shared<TemplateAlignmentRun>();
    run->image = image;
    // Shared, never written: the worker reads the matrices the image and template hold now.
    run->image8 = image->mat8();
    run->template8 = templ->mat8();
    run->pixels = image->originalMat();
    run->keepWhenDone = keepWhenDone;
    run->copyKept = copyKept;
    run->region = QRect(0, 0, run->template8.cols, run->template8.rows);
    for (const ovMTBase* mt : templ->measurementTools())
    {
        if (mt->usage() & 0x10)
            run->region = mt->pointsRectInParent().toRect();
    }
    run->settings = ovAlignmentSettings::fromObject(image);
    run->params = run->settings.params(run->region);
    run->params.rejectDarkOrWhite = true;
    run->drawn.min = image->displayMin();
    run->drawn.max = image->displayMax();
    run->drawn.brightness = image->brightness();
    run->drawn.contrast = image->contrast();
    run->drawn.gamma = image->gamma();
    return run;
}

void ovCore_ImageManager::runTemplateAlignment(TemplateAlignmentRun& run)
{
    try
    {
        if (run.copyKept)
        {
            run.keepWhenDone = run.keepWhenDone.clone();
            run.copyKept = false;
        }
        run.status = ovAlignToTemplate(run.image8, run.template8, run.params, run.result, run.pixels);
        drawMovedPicture(run);
    }
    catch (const std::exception& e)
    {
        // An OpenCV error on a worker must not end the program: the alignment failed.
        run.status = ovAlignmentStatus::OpenCvError;
        run.result.warped.release();
        run.result.error = e.what();
    }
}

void ovCore_ImageManager::drawMovedPicture(TemplateAlignmentRun& run)
{
    // Drawn where the run is, through the window the image showed as it began: a board moved onto
    // its template is not drawn again, a whole-picture pass, on the window's thread.
    ovImage::ShownPicture& drawn = run.drawn;
    const cv::Mat& moved = run.result.warped;
    if (run.status != ovAlignmentStatus::Ok || !run.result.moved || moved.empty() || moved.channels() != 1 ||
        !ovImage::isDrawnType(moved.type()) || (drawn.min == 0.0 && drawn.max == 0.0) || drawn.min > drawn.max)
        return;
    bool ok = false;
    try
    {
        const std::vector<int> lookup = ovImageRender::windowLookup(drawn.min, drawn.max);
        ok = ovImageRender::renderShown(moved, ovImageRender::Adjustment{drawn.brightness, drawn.contrast, drawn.gamma},
                                        drawn.min, drawn.max, lookup, drawn.bgra,
                                        moved.type() == CV_16UC1 ? &drawn.grey : nullptr) == ovImageRender::Ok;
    }
    catch (const std::exception&)
    {
        // Short of memory: the image draws the picture itself when it takes the pixels.
        ok = false;
    }
    if (!ok)
    {
        drawn.bgra.release();
        drawn.grey.release();
    }
}

ovCore_ImageManager::TemplateAlignment ovCore_ImageManager::completeTemplateAlignment(TemplateAlignmentRun& run)
{
    ovImage* image = run.image.data();
    if (!image)
        return TemplateAlignment::Failed;
    // The pixels as loaded are kept whatever the outcome: shared when the image holds others by
    // then, else copied, as pixels the image may still change.
    struct Keep
    {
        ovImage* image;
        cv::Mat& pixels;
        bool warped = false;
        ~Keep()
        {
            if (!pixels.empty())
            {
                if (!image->hasKeptOriginal())
                    image->keepOriginal(image->originalMat().data == pixels.data ? pixels.clone() : pixels);
                pixels.release();
            }
            image->setMovedFromOriginal(warped);
        }
    } keep{image, run.keepWhenDone};
    const ovAlignmentResult& result = run.result;
    if (run.status == ovAlignmentStatus::DarkOrWhite)
    {
        image->setStatusFlags(image->statusFlags() | ovImage::StatusDarkOrWhite);
        logInfo(QStringLiteral("Image is dark or white , %1").arg(result.imageMean), 0);
        return TemplateAlignment::DarkOrWhite;
    }
    // A failed run must not leave the transform of an earlier image behind.
    m_lastAlignmentTransform = cv::Mat::eye(2, 3, CV_64F);
    m_imageToTemplate = false;
    reportAlignment(this, image, run.image8, run.template8, run.region, run.settings, run.status, result);
    // Only an accepted registration moves the pixels: a failed one leaves them as loaded. One
    // that found the board where it lay gives the same pixels back: the board is not moved, and
    // its original still lies under the tools.
    const bool accepted = run.status == ovAlignmentStatus::Ok && !result.warped.empty();
    const bool moved = accepted && result.moved;
    image->setRegistration(m_lastAlignmentTransform, m_imageToTemplate);
    if (moved)
        image->setMovedPixels(result.warped, run.drawn);
    keep.warped = moved;
    if (run.status == ovAlignmentStatus::WarpFailed)
    {
        logInfo(tr("[Alignment Tool Error] %1").arg(QString::fromStdString(result.error)), 2);
        image->setStatusFlags(image->statusFlags() | ovImage::StatusAlignmentError);
    }
    image->templateState().alignmentError = !accepted;
    return accepted ? TemplateAlignment::Aligned : TemplateAlignment::Failed;
}

ovImage* ovCore_ImageManager::boardToInspect(const QString& imageName, const QString& templateName)
{
    ovImage* image = ovNewestImageByName(*this, imageName);
    if (!image)
        return nullptr;
    for (const ovImage* t : qAsConst(m_templates))
    {
        if (t->name() == templateName)
            selectTemplate(templateName);
    }
    return image;
}

void ovCore_ImageManager::judgeImageNamed(const QString& imageName, const QString& templateName,
                                          std::function<void(bool)> done)
{
    ovImage* image = boardToInspect(imageName, templateName);
    if (!image)
        return done(false);
    judgeListedBoard(image, std::move(done));
}

void ovCore_ImageManager::judgeListedBoard(ovImage* image, std::function<void(bool)> done)
{
    if (!m_boardInspector)
    {
        logInfo(tr("No inspection is available to inspect image %1").arg(image->name()), 2);
        return done(false);
    }
    const bool remote = m_remoteTaskRunning;
    m_boardInspector->judgeBoard(image, true, [this, remote, done](bool judged) {
        const QScopedValueRollback<bool> asRemote(m_remoteTaskRunning, m_remoteTaskRunning || remote);
        done(judged);
    });
}
