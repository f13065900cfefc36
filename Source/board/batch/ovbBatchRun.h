// A batch run: a list of board pictures, each judged against its template through the board
// inspection road. The next picture is read on a worker while the current one is judged (its
// robots on all cores); a picture is freed once the next one is shown, so a run of any length
// holds two pictures at most. Stop lets the current picture finish and starts no other.
#pragma once

#include "board/batch/ovbBatchConfig.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

#include <opencv2/core.hpp>

class ovImage;
class ovbBoardInspection;

class ovbBatchRun : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        int row = -1;         // the image table's row (reported back as is)
        QString path;         // the picture file
        QString templateName; // an open template's name, or "NotDecided": then only read, not judged
    };

    explicit ovbBatchRun(QObject* parent = nullptr);
    ~ovbBatchRun() override;

    // Starts the jobs; false when a run is going on or there is nothing to do. Each picture is
    // judged against `config`'s group of its file name and added to `counters`.
    bool start(const QVector<Job>& jobs, QSettings* config, ovbBatch::Counters* counters);
    void stop();
    bool isRunning() const { return m_running; }
    bool wasStopped() const { return m_stopRequested; }
    // Whether pictures of earlier jobs are removed from the image manager when the next one is
    // shown (on by default; the last one stays loaded).
    void setFreeJudgedImages(bool free) { m_freeJudged = free; }
    // Reads a picture as the board road does: 8 or 16 bits, colour made grey; empty when
    // unreadable, with the reader's cause in `cause` when given.
    static cv::Mat readGreyPicture(const QString& path, QString* cause = nullptr);

signals:
    // The picture of the row cannot be read, and why (followed by sigImageStarted with null).
    void sigImageNotRead(int row, const QString& cause);
    void sigImageStarted(int row, ovImage* image);
    // A picture with no template is not judged and counts for nothing; `cause` is empty when it
    // could be read, the reader's cause when not.
    void sigImageNotJudged(int row, const QString& cause);
    void sigRobotProgress(int done, int total);
    // `image` is null when the picture could not be loaded; milliseconds of loading and judging.
    void sigImageDone(int row, ovImage* image, const ovbBatch::ImageJudgement& judgement, qint64 ms);
    void sigProgress(int done, int total);
    void sigFinished(bool complete);

private:
    void preload(int index);
    void slotPreloaded();
    void beginCurrent();
    void finishCurrent(ovImage* image);
    void advance();

    struct Loaded;
    QVector<Job> m_jobs;
    QSettings* m_config = nullptr;
    ovbBatch::Counters* m_counters = nullptr;
    ovbBoardInspection* m_board = nullptr;
    std::shared_ptr<Loaded> m_loading;
    QFutureWatcher<void> m_watcher;
    int m_current = -1;
    bool m_running = false;
    bool m_waitingForPixels = false;
    bool m_stopRequested = false;
    bool m_freeJudged = true;
    QElapsedTimer m_clock;
    QPointer<ovImage> m_image;
    QPointer<ovImage> m_previous;
};
