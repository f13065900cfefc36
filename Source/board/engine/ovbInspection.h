// The board inspection engine: gives new robots and mask tools the default parameters of
// their type, inspects one robot at a time by its type code, and offers the image routines
// that the robots and the image preprocessor share. Judging a whole image is left to the
// PCB inspection workflow.
#pragma once

#include "board/engine/imaging/ovbEngineRoutines.h"

#include "board/engine/ovbRobot.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <opencv2/core.hpp>

#include <functional>
#include <string>
#include <vector>

class ovMTBase;

// One robot's inspection in three steps, so that a whole board can be judged on worker
// threads: made on the GUI thread (the engine's checks, the robot reads what it needs),
// computed on any thread, finished on the GUI thread. A robot type without a job is inspected
// whole in finish(). ovbInspection::inspectRobot runs the same three steps in one call.
class ovbRobotRun
{
public:
    ovbRobotRun(ovbRobot* robot, bool force);
    // Any thread; errors are kept for finish(), never thrown.
    void compute();
    // GUI thread: true when the robot was inspected (its verdict is its own); false when it
    // was skipped, failed or is gone.
    bool finish();
    // Whether compute() has work for a worker.
    bool hasWork() const { return static_cast<bool>(m_job.compute); }
    ovbRobot* robot() const { return m_robot.data(); }

private:
    bool finishInspection();
    // A template's robot learns its references from the template's pixels: what it learnt goes
    // into the template file at once, or, where the template is locked, is taken back, so that
    // boards are judged by what the file holds.
    void settleTemplateLearning();

    QPointer<ovbRobot> m_robot;
    ovbInspectionJob m_job;
    bool m_skipped = false;
    bool m_whole = false;
    std::string m_error;
    qint64 m_computeMs = 0;
    // Of a template's robot: its element as the template file would hold it, and its stored
    // per-section references, before the inspection.
    QByteArray m_templateBefore;
    std::vector<QVector<int>> m_referencesBefore;
};

class ovbInspection : public QObject
{
    Q_OBJECT
public:
    static ovbInspection* instance();

    // --- default parameters
    // The parameter values of the robot's type (nothing more for a type without a table);
    // always marks the parameters initialised. Members of a robot type's own class are
    // written through its declared Qt properties and operations (see the .cpp).
    void applyDefaultParameters(ovbRobot* robot);
    // The mask parameters of a tool whose usage is exactly 64; any other tool is left alone.
    void applyDefaultMaskParameters(ovMTBase* tool);

    // --- inspection of one robot
    // True when the robot was inspected successfully (GOOD or NG is the robot's own result).
    // An image-processing error is logged, marks the robot NG and returns false.
    bool inspectRobot(ovbRobot* robot, bool force);

    // Batch runs (batch tool, folder runs) set this so that an error never waits for the user;
    // remote-control runs are known through the image manager.
    void setBatchRunning(bool running) { m_batchRunning = running; }
    bool isBatchRunning() const { return m_batchRunning; }
    // No user at the screen: a batch or a remote-control run is active.
    bool isUnattendedRun() const;

    // Shows an inspection error to the user in interactive runs. The default shows a
    // non-modal box on the active window, and nothing when there is none.
    using ErrorNotifier = std::function<void(ovbRobot* robot, const QString& text)>;
    void setErrorNotifier(const ErrorNotifier& notifier) { m_errorNotifier = notifier; }
    // Marks the robot's inspection as failed with the text (robot result, log hub, notifier):
    // for errors a robot finds itself, such as a damaged parameter, as for OpenCV's.
    void reportError(ovbRobot* robot, const QString& text);

    void emitUpdateTemplate() { emit sigUpdateTemplate(); }
    void emitUpdateInspectionImage() { emit sigUpdateInspectionImage(); }

    // --- shared image routines
    // Handle rectangle of a tool in image pixels, grown by 20 px unless withoutMargin, kept
    // inside the tool's image; empty when under 10 px or without an image.
    QRectF robotRoiRect(const ovMTBase* tool, bool withoutMargin) const;
    // Deep copy of the robot's region (with margin) of its image's 8-bit working matrix.
    cv::Mat robotRoiImage(ovbRobot* robot) const;
    int autoThresholdBySigma(cv::Mat& image, double sigma) const;
    int maskedMeanStdDev(const cv::Mat& grey, const cv::Mat& mask, double& mean, double& deviation) const;
    std::vector<cv::Point> longestEdgeContour(const cv::Mat& image, unsigned minimumPoints) const;
    int countPixelsNotEqual(const cv::Mat& image, int value) const;
    int histogramValleyThreshold(const cv::Mat& image, double minimumLevel) const;
    // Keeps the largest blob; its area becomes the measured land area of the section, and on a
    // template also the reference land area.
    void keepLargestBlob(cv::Mat& binary, ovbRobot* robot, int section, ovbEngineRoutines::SectionCut cut) const;
    void thinning(cv::Mat& image) const;

signals:
    void sigUpdateTemplate();
    void sigUpdateInspectionImage();

private:
    ovbInspection() = default;
    friend class ovbRobotRun;
    bool dispatch(ovbRobot* robot);

    bool m_batchRunning = false;
    ErrorNotifier m_errorNotifier;
};
