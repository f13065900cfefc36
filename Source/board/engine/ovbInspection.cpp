#include "board/engine/ovbInspection.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/engine/imaging/ovbEngineRoutines.h"
#include "board/engine/ovToolMask.h"
#include "board/engine/ovbRobot.h"
#include "board/engine/ovbTemplateLearning.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

ovbInspection* ovbInspection::instance()
{
    static ovbInspection* engine = new ovbInspection;
    return engine;
}

bool ovbInspection::isUnattendedRun() const
{
    return m_batchRunning || ovCore_ImageManager::instance()->isRemoteTaskRunning();
}

// --- inspection of one robot

bool ovbInspection::inspectRobot(ovbRobot* robot, bool force)
{
    ovbRobotRun run(robot, force);
    run.compute();
    return run.finish();
}

void ovbTemplateLearning::relearn(const QList<ovMTBase*>& tools)
{
    for (ovMTBase* tool : tools)
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (!robot || !robot->isFinished() || !robot->image() || !robot->image()->isTemplate() ||
            ovTemplateLock::isLocked(robot->image()))
            continue;
        ovbInspection::instance()->inspectRobot(robot, true);
    }
}

namespace {
bool runInspect(ovbRobot* robot)
{
    // A result set by hand holds only until the robot is inspected again.
    robot->clearUserResult();
    return robot->inspect();
}

// What an inspection or the movable switch change of a robot's element without changing how
// it judges: the result colours, the evaluated mark and whether a drag may move it.
const QStringList& resultAttributes()
{
    static const QStringList names{QStringLiteral("BorderColorRGBA"), QStringLiteral("FillColorRGBA"),
                                   QStringLiteral("Evaluated"), QStringLiteral("DPN_MT_Movable")};
    return names;
}

int g_finishingRuns = 0;

// Of each run of a locked template's robot: the robot's element before the inspection.
QHash<const ovbRobotRun*, QDomDocument>& savedForms()
{
    static QHash<const ovbRobotRun*, QDomDocument> forms;
    return forms;
}

// A template not saved yet has no file to keep in step: its first writing takes it whole.
bool hasTemplateFile(const ovImage* templ)
{
    return templ && templ->isTemplate() && ovCore_TemplateFile::isSafeName(templ->name()) &&
           QFileInfo::exists(ovCore_TemplateFile::xmlPath(ovSettings::instance()->templateDir(), templ->name()));
}
} // namespace

QByteArray ovbTemplateLearning::judgedForm(ovbRobot* robot)
{
    return ovCore_TemplateFile::toolFingerprint(robot, resultAttributes());
}

ovbRobotRun::ovbRobotRun(ovbRobot* robot, bool force) : m_robot(robot)
{
    if (!robot || (!force && (robot->usage() & 0x8)))
    {
        m_skipped = true;
        return;
    }
    if (robot->isFinished() && hasTemplateFile(robot->image()))
    {
        m_templateBefore = ovbTemplateLearning::judgedForm(robot);
        if (ovTemplateLock::isLocked(robot->image()))
        {
            QDomDocument& form = savedForms()[this];
            form = QDomDocument();
            form.appendChild(ovCore_TemplateFile::toolElement(robot, form));
        }
    }
    ovLog::log(QStringLiteral("Inspect robot %1").arg(robot->typeName()), 0);
    {
        // A robot moved by a key or a drag is judged again at once on a box of the same size: its
        // last segmentation, when nobody else holds it, waits among the spares for the new one.
        cv::Mat last = robot->inspectionImage();
        robot->setInspectionImage(cv::Mat());
        ovbEngineRoutines::keepSpare(std::move(last));
    }
    robot->setInspectionError(QString());
    robot->clearUserResult();
    // Inspected from here on: whatever this run leaves is the robot's own verdict.
    robot->clearNotInspected();
    try
    {
        m_whole = !robot->makeInspectionJob(m_job);
    }
    catch (const std::exception& e)
    {
        // OpenCV's errors and any other: neither may end the program inside an event handler.
        m_error = e.what();
    }
}

void ovbRobotRun::compute()
{
    if (!m_job.compute || !m_error.empty())
        return;
    QElapsedTimer timer;
    timer.start();
    try
    {
        m_job.compute();
    }
    catch (const std::exception& e)
    {
        m_error = e.what();
    }
    m_computeMs = timer.elapsed();
}

bool ovbRobotRun::finish()
{
    ++g_finishingRuns;
    const bool inspected = finishInspection();
    --g_finishingRuns;
    settleTemplateLearning();
    return inspected;
}

bool ovbTemplateLearning::isFinishingRun()
{
    return g_finishingRuns > 0;
}

void ovbRobotRun::settleTemplateLearning()
{
    const QDomDocument saved = savedForms().take(this);
    ovbRobot* robot = m_robot.data();
    const ovImage* templ = robot ? robot->image() : nullptr;
    if (m_templateBefore.isEmpty() || !hasTemplateFile(templ))
        return;
    if (ovbTemplateLearning::judgedForm(robot) == m_templateBefore)
        return;
    if (!ovTemplateLock::isLocked(templ))
    {
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(robot);
        return;
    }
    // Locked: nothing learnt may reach the file, so nothing learnt is kept either, whatever the
    // robot's kind learns; its verdict of this inspection stays.
    ovCore_TemplateFile::restoreTool(robot, saved.documentElement(), resultAttributes());
}

bool ovbRobotRun::finishInspection()
{
    ovbRobot* robot = m_robot.data();
    if (!robot || m_skipped)
        return false;
    ovbInspection* engine = ovbInspection::instance();
    if (!m_error.empty())
    {
        engine->reportError(robot, QString::fromStdString(m_error));
        return false;
    }
    try
    {
        if (m_whole)
            return engine->dispatch(robot);
        const bool inspected = m_job.finish ? m_job.finish() : false;
        if (robot->typeId() == RobotBGA)
        {
            ovLog::log(QStringLiteral("BGA Inspection processing time: %1 ms").arg(m_computeMs), 0);
            if (robot->imageKind() == ovImage::KindTemplate)
                engine->emitUpdateTemplate();
        }
        return inspected;
    }
    catch (const std::exception& e)
    {
        engine->reportError(robot, QString::fromUtf8(e.what()));
    }
    return false;
}

bool ovbInspection::dispatch(ovbRobot* robot)
{
    switch (robot->typeId())
    {
    case RobotBGA: {
        QElapsedTimer timer;
        timer.start();
        const bool inspected = runInspect(robot);
        ovLog::log(QStringLiteral("BGA Inspection processing time: %1 ms").arg(timer.elapsed()), 0);
        if (robot->imageKind() == ovImage::KindTemplate)
            emit sigUpdateTemplate();
        return inspected;
    }
    case RobotRect:
    case RobotPolygon:
        return robot->image() ? runInspect(robot) : false;
    case RobotRing:
    case RobotQFP:
    case RobotMLCC:
    case RobotNSections:
    case RobotAutoLine:
        return runInspect(robot);
    default:
        // The three-section chip and unknown codes are not inspected here.
        return false;
    }
}

void ovbInspection::reportError(ovbRobot* robot, const QString& text)
{
    robot->setInspectionError(text);
    robot->resultGood = false;
    if (robot->defectFlags() == 0)
        robot->setDefectFlags(DefectMissing);
    robot->updateResultColour();
    ovLog::log(tr("Inspection of %1 [%2] failed: %3").arg(robot->typeName()).arg(robot->id()).arg(text), 2);
    if (isUnattendedRun())
        return;
    if (m_errorNotifier)
    {
        m_errorNotifier(robot, text);
        return;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QWidget* parent = app ? QApplication::activeWindow() : nullptr;
    if (!parent)
        return;
    // Non-modal: the inspection of the next robot goes on while the box is open.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Inspection"), QStringLiteral("%1").arg(text), QMessageBox::Ok,
                                parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setObjectName(QStringLiteral("InspectionErrorBox"));
    box->show();
}

// --- shared image routines

QRectF ovbInspection::robotRoiRect(const ovMTBase* tool, bool withoutMargin) const
{
    if (!tool || !tool->image())
        return QRectF(0, 0, 0, 0);
    const cv::Mat& pixels = tool->image()->originalMat();
    const QRectF handles = tool->pointsRectInParent();
    const cv::Rect2d r =
        ovbEngineRoutines::roiRect(cv::Rect2d(handles.x(), handles.y(), handles.width(), handles.height()),
                                   withoutMargin, pixels.cols, pixels.rows);
    return QRectF(r.x, r.y, r.width, r.height);
}

cv::Mat ovbInspection::robotRoiImage(ovbRobot* robot) const
{
    if (!robot || !robot->image())
        return cv::Mat();
    const cv::Mat& working = robot->image()->mat8();
    if (working.empty())
        return cv::Mat();
    const QRectF roi = robotRoiRect(robot, false);
    return ovbEngineRoutines::roiImage(working, cv::Rect2d(roi.x(), roi.y(), roi.width(), roi.height()));
}

int ovbInspection::autoThresholdBySigma(cv::Mat& image, double sigma) const
{
    return ovbEngineRoutines::autoThresholdBySigma(image, sigma);
}

int ovbInspection::maskedMeanStdDev(const cv::Mat& grey, const cv::Mat& mask, double& mean, double& deviation) const
{
    return ovbEngineRoutines::maskedMeanStdDev(grey, mask, mean, deviation);
}

std::vector<cv::Point> ovbInspection::longestEdgeContour(const cv::Mat& image, unsigned minimumPoints) const
{
    return ovbEngineRoutines::longestEdgeContour(image, minimumPoints);
}

int ovbInspection::countPixelsNotEqual(const cv::Mat& image, int value) const
{
    return ovbEngineRoutines::countPixelsNotEqual(image, value);
}

int ovbInspection::histogramValleyThreshold(const cv::Mat& image, double minimumLevel) const
{
    return ovbEngineRoutines::histogramValleyThreshold(image, minimumLevel);
}

void ovbInspection::keepLargestBlob(cv::Mat& binary, ovbRobot* robot, int section,
                                    ovbEngineRoutines::SectionCut cut) const
{
    const double area = ovbEngineRoutines::keepLargestBlob(binary, section, cut);
    if (!robot || area < 0)
        return;
    if (robot->imageKind() == ovImage::KindTemplate)
        robot->setLandArea(static_cast<int>(area), section);
    robot->setMeasuredLandArea(static_cast<int>(area), section);
}

void ovbInspection::thinning(cv::Mat& image) const
{
    ovToolMask::thinning(image);
}
