// Template alignment of the image manager: the alignment settings, the preprocessing script,
// the registration of an image against a template and the application of a template.
#include "core/ovCore_ImageManager.h"

#include "core/ovvDialog_AlignmentSetting.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageFilters.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovUserDatabase.h"
#include "core/registration/ovRegistrationFrames.h"
#include "core/registration/ovRigidPreAlignment.h"
#include "core/registration/ovTurboRegistration.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "shell/ovLog.h"
#include "shell/ovSettings.h"

#include <QElapsedTimer>
#include <QPointer>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <memory>

using namespace ovAlignmentKeys;

namespace {
// The pixels of an image as first loaded, kept beside the image (as its child, so they go with
// it) for the preprocessing script: every run starts from them, so runs never compound, and an
// image whose file cannot be read again (clipboard, capture, a RAW sized by hand) keeps working.
class ovKeptPixels : public QObject
{
public:
    ovKeptPixels(QObject* owner, const cv::Mat& pixels) : QObject(owner), m_pixels(pixels)
    {
        setObjectName(QStringLiteral("ovKeptPixels"));
    }
    const cv::Mat& pixels() const { return m_pixels; }

private:
    cv::Mat m_pixels;
};

cv::Mat keptPixels(ovImage* image)
{
    for (QObject* child : image->children())
    {
        if (auto* kept = dynamic_cast<ovKeptPixels*>(child))
            return kept->pixels();
    }
    // Images are read lazily: one that was never shown has no pixels yet, and this first read is
    // the as-loaded state.
    if (image->originalMat().empty())
        image->reloadFromFile();
    if (image->originalMat().empty())
        return cv::Mat();
    auto* kept = new ovKeptPixels(image, image->originalMat().clone());
    return kept->pixels();
}

void logInfo(const QString& text, int level)
{
    ovLog::instance()->showLogInfo(text, level);
}

QString number(double v)
{
    return QString::number(v);
}

// Sobel gradient magnitude as the edge image of edge-based alignment.
cv::Mat edgeImage(const cv::Mat& m)
{
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(m, gx, CV_16S, 1, 0, 3, 1, 0);
    cv::Sobel(m, gy, CV_16S, 0, 1, 3, 1, 0);
    cv::Mat ax;
    cv::Mat ay;
    cv::convertScaleAbs(gx, ax);
    cv::convertScaleAbs(gy, ay);
    cv::Mat edges;
    cv::addWeighted(ax, 0.5, ay, 0.5, 0, edges);
    return edges;
}

// The images one registration works on: the crop of the region, trimmed to a multiple of the
// reduction so that every reduced pixel covers whole pixels, reduced, and turned into edges when
// asked.
struct Working
{
    cv::Mat image;
    cv::Mat templ;
    cv::Mat mask;
    int factor = 1;
};

constexpr int kEngineMinimum = 24;

// The reduction actually used: the requested one, lowered while the reduced crop would be too
// small for the engine to optimise anything.
int usableFactor(int requested, const cv::Rect& crop)
{
    int f = requested;
    while (f > 1 && (crop.width / f < kEngineMinimum || crop.height / f < kEngineMinimum))
        f /= 2;
    return f;
}

Working prepare(const cv::Mat& image, const cv::Mat& templ, const cv::Mat& mask, const cv::Rect& crop, int factor,
                bool edges)
{
    Working w;
    w.factor = factor;
    const cv::Rect trimmed(crop.x, crop.y, std::max(factor, crop.width / factor * factor),
                           std::max(factor, crop.height / factor * factor));
    const cv::Rect inside = trimmed & cv::Rect(0, 0, image.cols, image.rows);
    w.image = image(inside).clone();
    w.templ = templ(inside).clone();
    if (!mask.empty())
        w.mask = mask(inside).clone();
    if (factor > 1)
    {
        const cv::Size reduced(inside.width / factor, inside.height / factor);
        cv::resize(w.image, w.image, reduced, 0, 0, cv::INTER_LINEAR);
        cv::resize(w.templ, w.templ, reduced, 0, 0, cv::INTER_LINEAR);
        if (!w.mask.empty())
            cv::resize(w.mask, w.mask, reduced, 0, 0, cv::INTER_NEAREST);
    }
    if (!w.mask.empty())
    {
        // The coarse masks grow by a pixel per level; keep the black margin of a pre-aligned
        // image out of them.
        const int margin = (1 << (ovTurboRegistration::pyramidDepthFor(w.image.size(), w.templ.size()) - 1)) + 1;
        cv::erode(w.mask, w.mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * margin + 1, 2 * margin + 1)));
    }
    if (edges)
    {
        w.image = edgeImage(w.image);
        w.templ = edgeImage(w.templ);
    }
    return w;
}

struct Attempt
{
    double score = 0.0;
    cv::Mat output;
    cv::Mat engine; // engine rows, target to source
    ovRegStatus status = ovRegStatus::NotRun;
};

// Only the hybrid retries look at the resampled output (the nearly-black test); the first
// registration reads score and matrix alone, so it skips the full-size resampling.
Attempt registerOnce(ovTurboRegistration& engine, int model, const cv::Mat& source, const cv::Mat& target,
                     const cv::Mat& mask, bool wantOutput = true)
{
    engine.setOutputWanted(wantOutput);
    engine.setTransformation(model);
    engine.setSourceImage(source);
    engine.setTargetImage(target);
    engine.setMask(mask);
    Attempt a;
    a.output = engine.run();
    a.status = engine.status();
    a.score = engine.score();
    a.engine = engine.matrix();
    if (a.status != ovRegStatus::Ok)
        logInfo(QStringLiteral("    %1").arg(ovRegStatusText(a.status)), 0);
    return a;
}

bool nearlyBlack(const cv::Mat& output)
{
    return output.empty() || cv::mean(output)[0] < 10.0;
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
    cv::Mat pixels = source.clone();
    const ovImageFilters::ScriptReport report = ovImageFilters::runScript(pixels, script);
    for (const QString& line : report.refused)
        logInfo(tr("Preprocessing line skipped: %1").arg(line), 0);
    if (pixels.empty())
        return;
    image->setOriginalMat(pixels, false);
}

void ovCore_ImageManager::applyAlignmentScript(ovImage* image, const ovImage* templ)
{
    if (!image || !templ)
        return;
    const QString script = templ->property(Script).toString();
    if (script.isEmpty() || image->property("TransformedByTemplate").toBool())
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
    QElapsedTimer clock;
    clock.start();
    if (region.width() == 0)
        logInfo(QStringLiteral("ROI is zero"), 0);
    const ovAlignmentSettings settings = ovAlignmentSettings::fromObject(target);

    // Every refusal marks the image, so a caller never copies tools onto an unaligned image
    // without the flag saying so.
    auto fail = [target](const QString& text, int level) {
        if (!text.isEmpty())
            logInfo(text, level);
        if (target)
            target->setStatusFlags(target->statusFlags() | ovImage::StatusAlignmentError);
        return false;
    };

    if (image8.empty() || template8.empty() || image8.type() != CV_8UC1 || template8.type() != CV_8UC1)
        return fail(tr("[Alignment Tool Error] Alignment needs two 8-bit grey images"), 2);
    if (image8.size() != template8.size())
        return fail(tr("[Alignment Tool Error] Template size %1 x %2 differs from image size %3 x %4")
                        .arg(template8.cols)
                        .arg(template8.rows)
                        .arg(image8.cols)
                        .arg(image8.rows),
                    2);

    const int algorithm = settings.algorithm;
    const int maxScore = settings.effectiveMaxScore();
    try
    {
        cv::Mat image = image8.clone();
        cv::Mat templ = template8.clone();
        cv::Mat mask;
        cv::Mat pre; // template (pre-aligned) to image coordinates; empty without pre-alignment
        if (algorithm == 1 && settings.largeAngle)
        {
            cv::Mat smallImage;
            cv::Mat smallTempl;
            const cv::Size quarter(image8.cols / 4, image8.rows / 4);
            if (quarter.width > 0 && quarter.height > 0)
            {
                cv::resize(image8, smallImage, quarter, 0, 0, cv::INTER_LINEAR);
                cv::resize(template8, smallTempl, quarter, 0, 0, cv::INTER_LINEAR);
            }
            const cv::Mat b = fftRegistration(smallImage, smallTempl);
            if (b.empty())
                return fail(tr("[Alignment Tool Error] Large-angle pre-alignment found no match"), 2);
            pre = ovScaleTransform(b, 4.0);
            cv::warpAffine(image8, image, pre, image8.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                           cv::BORDER_CONSTANT, 0);
            cv::warpAffine(cv::Mat(image8.size(), CV_8U, cv::Scalar(255)), mask, pre, image8.size(),
                           cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
        }

        logInfo(QStringLiteral("Use alignment algorithm = %1").arg(algorithm), 0);
        logInfo(QStringLiteral("    alignment score = %1").arg(maxScore), 0);

        const bool validRegion = region.isValid();
        cv::Rect crop;
        if (!ovClipAlignmentRegion(region, image8.size(), crop))
        {
            return fail(tr("[Alignment Tool Error] Alignment ROI too small %1,%2,%3,%4")
                            .arg(region.left())
                            .arg(region.top())
                            .arg(region.width())
                            .arg(region.height()),
                        2);
        }

        auto engine = std::make_unique<ovTurboRegistration>(nullptr, algorithm == 1 ? 3 : 6);
        Working w = prepare(image, templ, mask, crop, usableFactor(settings.speedFactor(), crop), settings.useEdge);
        const Attempt first = registerOnce(*engine, algorithm == 1 ? 3 : 6, w.image, w.templ, w.mask, false);
        logInfo(
            QStringLiteral("registration %3: %1 ms, score = %2").arg(clock.elapsed()).arg(number(first.score)).arg(1),
            0);

        cv::Mat stored;
        bool imageToTemplate = false;
        // The engine maps target to source positions of the reduced crops; `swapped` runs register
        // the template onto the image, so their map goes from image to template.
        auto toFull = [&](const Attempt& a, const Working& used) {
            return ovCropTransformToFull(ovEngineMatrixToTransform(a.engine), used.factor, cv::Point2d(crop.x, crop.y));
        };

        if (first.status == ovRegStatus::Ok && first.score <= maxScore)
        {
            const cv::Mat templToImage = toFull(first, w);
            if (validRegion)
            {
                stored = ovInvertTransform(templToImage);
                if (stored.empty())
                    return fail(tr("[Alignment Tool Error] The registration found a degenerate transform"), 2);
                imageToTemplate = true;
            }
            else
            {
                stored = templToImage;
                imageToTemplate = false;
                logInfo(QStringLiteral("Trans %1, %2; Rot %3, %4; Scale %5, %6")
                            .arg(number(stored.at<double>(0, 2)), number(stored.at<double>(1, 2)),
                                 number(stored.at<double>(0, 1)), number(stored.at<double>(1, 0)),
                                 number(stored.at<double>(0, 0)), number(stored.at<double>(1, 1))),
                        0);
            }
        }
        else if (!settings.hybrid)
        {
            return fail(QString(), 0);
        }
        else
        {
            QElapsedTimer hybridClock;
            hybridClock.start();
            if (algorithm == 0)
            {
                const int next = w.factor == 1 ? 2 : 4;
                const int f = usableFactor(next, crop) > w.factor ? usableFactor(next, crop) : w.factor;
                if (f != w.factor)
                    w = prepare(image, templ, mask, crop, f, settings.useEdge);

                const Attempt second = registerOnce(*engine, 6, w.templ, w.image, w.mask);
                logInfo(QStringLiteral("Second registration time: %1 ms, score = %2")
                            .arg(hybridClock.elapsed())
                            .arg(number(second.score)),
                        0);
                if (second.status == ovRegStatus::Ok && second.score <= maxScore)
                {
                    if (nearlyBlack(second.output))
                        return fail(QStringLiteral("registration 2 error"), 0);
                    stored = toFull(second, w);
                    imageToTemplate = true;
                }
                else
                {
                    QElapsedTimer thirdClock;
                    thirdClock.start();
                    const Attempt third = registerOnce(*engine, 3, w.image, w.templ, w.mask);
                    logInfo(QStringLiteral("Third registration time: %1 ms, score = %2")
                                .arg(thirdClock.elapsed())
                                .arg(number(third.score)),
                            0);
                    if (third.status == ovRegStatus::Ok && third.score <= maxScore)
                    {
                        if (nearlyBlack(third.output))
                            return fail(QStringLiteral("registration 3 error"), 0);
                        stored = toFull(third, w);
                        imageToTemplate = false;
                    }
                    else
                    {
                        QElapsedTimer fourthClock;
                        fourthClock.start();
                        const Attempt fourth = registerOnce(*engine, 3, w.templ, w.image, w.mask);
                        logInfo(QStringLiteral("Fourth registration time: %1 ms, score = %2")
                                    .arg(fourthClock.elapsed())
                                    .arg(number(fourth.score)),
                                0);
                        if (fourth.status != ovRegStatus::Ok || fourth.score > maxScore || nearlyBlack(fourth.output))
                            return fail(QStringLiteral("registration 4 error"), 0);
                        stored = toFull(fourth, w);
                        imageToTemplate = true;
                    }
                }
            }
            else if (algorithm == 1)
            {
                const Attempt second = registerOnce(*engine, 3, w.templ, w.image, w.mask);
                logInfo(QStringLiteral("Second registration time: %1 ms, score = %2")
                            .arg(hybridClock.elapsed())
                            .arg(number(second.score)),
                        0);
                if (second.status != ovRegStatus::Ok || second.score > maxScore || nearlyBlack(second.output))
                    return fail(QStringLiteral("registration error"), 0);
                stored = toFull(second, w);
                imageToTemplate = true;
            }
            else
            {
                return fail(QString(), 0);
            }
        }

        // Back to the image as passed in, before the pre-alignment turned it.
        if (!pre.empty())
        {
            if (imageToTemplate)
            {
                const cv::Mat preInverse = ovInvertTransform(pre);
                if (preInverse.empty())
                    return fail(tr("[Alignment Tool Error] Large-angle pre-alignment found no match"), 2);
                stored = ovComposeTransforms(stored, preInverse);
            }
            else
            {
                stored = ovComposeTransforms(pre, stored);
            }
        }
        setLastAlignmentTransform(stored, imageToTemplate);
        return true;
    }
    catch (const cv::Exception& e)
    {
        return fail(tr("[Alignment Tool Error] %1").arg(QString::fromStdString(e.err)), 2);
    }
}

// --- template application

void ovCore_ImageManager::applyTemplate(const QString& templateName)
{
    ovImage* image = m_processingImage;
    if (!image || image->isTemplate())
        return;
    ovImage* templ = nullptr;
    for (ovImage* t : qAsConst(m_templates))
    {
        if (t->name() == templateName)
        {
            templ = t;
            break;
        }
    }
    if (!templ)
        return;

    applyAlignmentScript(image, templ);
    image->copyCalibration(templ, true);
    image->setProperty("ShowSumInfo", templ->property("ShowSumInfo").toBool());
    image->setProperty("REM_Defect_VerifyROI", templ->property("REM_Defect_VerifyROI").toBool());
    image->setProperty("REM_VerifyROIMethod", templ->property("REM_VerifyROIMethod").toInt());
    image->setProperty("REM_VerifyROI_Capacity", templ->property("REM_VerifyROI_Capacity").toInt());
    image->setProperty("REM_VerifyROI_AccuracyRate", templ->property("REM_VerifyROI_AccuracyRate").toInt());
    image->setProperty("REM_VerifyROI_Similarity", templ->property("REM_VerifyROI_Similarity").toDouble());
    copyAlignmentSettings(image, templ);

    if (templ->property(UseAlignment).toBool() && !image->property("TransformedByTemplate").toBool())
    {
        const cv::Mat image8 = image->mat8().clone();
        const cv::Mat template8 = templ->mat8().clone();
        if (image8.empty() || template8.empty())
            return;
        image->setProperty("TransformedByTemplate", true);
        image->setProperty("AlignmentError", false);
        image->setStatusFlags(image->statusFlags() & ~int(ovImage::StatusAlignmentError));

        const double mean = cv::mean(image8)[0];
        if (mean > 250.0 || mean < 5.0)
        {
            image->setStatusFlags(image->statusFlags() | ovImage::StatusDarkOrWhite);
            logInfo(QStringLiteral("Image is dark or white , %1").arg(mean), 0);
        }
        else
        {
            QRect region;
            for (const ovMTBase* mt : templ->measurementTools())
            {
                if (mt->usage() & 0x10)
                    region = mt->pointsRectInParent().toRect();
            }
            if (hasImageAlignment(image))
            {
                m_lastAlignmentTransform = cv::Mat::eye(2, 3, CV_64F);
                const bool aligned = alignImage(image, image8, template8, region);
                image->setRegistration(m_lastAlignmentTransform, m_imageToTemplate);
                bool warped = false;
                if (aligned)
                {
                    try
                    {
                        const int direction = m_imageToTemplate ? 0 : cv::WARP_INVERSE_MAP;
                        cv::Mat resampled;
                        cv::warpAffine(image->originalMat(), resampled, m_lastAlignmentTransform, image8.size(),
                                       cv::INTER_CUBIC | direction, cv::BORDER_CONSTANT, cv::Scalar::all(0));
                        image->setOriginalMat(resampled, false);
                        warped = true;
                    }
                    catch (const cv::Exception& e)
                    {
                        logInfo(tr("[Alignment Tool Error] %1").arg(QString::fromStdString(e.err)), 2);
                        image->setStatusFlags(image->statusFlags() | ovImage::StatusAlignmentError);
                    }
                }
                image->setProperty("AlignmentError", !warped);
            }
        }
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
    const QList<ovMTBase*> tools = templ->measurementTools();
    for (ovMTBase* mt : tools)
    {
        if (mt->isInspectionRobot() || (mt->usage() & 0x10))
            continue;
        if (ovMTBase* copy = duplicateMeasurementTool(mt, image))
            copy->setMovable(false);
    }
    image->setProperty("UsingTemplate", templ->name());
    emit sigTemplateApplied();
}

bool ovCore_ImageManager::inspectImage(const QString& imageName, const QString& templateName)
{
    ovImage* image = findImageByName(imageName);
    if (!image)
        return false;
    for (const ovImage* t : qAsConst(m_templates))
    {
        if (t->name() == templateName)
            selectTemplate(templateName);
    }
    removeMeasurementTools(image->measurementTools());
    // The PCB inspection tab maps the template onto its current image and inspects it.
    if (!m_boardInspector)
    {
        logInfo(tr("No inspection is available to inspect image %1").arg(imageName), 2);
        return false;
    }
    return m_boardInspector->inspectBoard(image);
}
