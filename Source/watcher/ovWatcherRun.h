#pragma once

#include "watcher/ovWatcherModels.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class QFile;
class QFileSystemWatcher;
class QTimer;
class ovWatcherUDP;

// The automatic run: watches one folder and its images and hands every new or changed image to
// ORVI, one at a time. A file is taken only once its size and time stamp have stayed the same for
// a while and, for the formats whose end can be told (PNG, JPEG, GIF, BMP, TIFF), once its end is
// written: a machine or a network share may pause in the middle of a file. A file that changes
// after it was handed over (written again, copied or renamed over) is handed over again when it
// is complete; an image given another name is the same board: the new name is followed, nothing
// is sent and the count stays the same. Each request waits for the reply that
// carries its own identifier, also when it comes late: a request is never sent again while it
// may still run in ORVI (ORVI would inspect the image once more for every copy). When it goes
// unanswered, ORVI is asked for its version now and then; ORVI answers in order, so an answer to
// that while the request's own is missing means ORVI never got it (it was not running), and only
// then is the request sent again. After the final timeout the image is given up (reported as
// skipped) and the queue behind it moves on. An image ORVI refuses for lack of memory was not
// judged: it waits, first in the queue, and is handed over again once ORVI has room. When the
// run's own boards fill ORVI and no report needs them, ORVI's list is emptied first, as at the
// start of a run; otherwise it is asked again after a growing pause.
class ovWatcherRun : public QObject
{
    Q_OBJECT
public:
    enum Mode
    {
        Stopped = 0,
        Inspection = 1,
        View = 2
    };

    explicit ovWatcherRun(ovWatcherUDP* client, QObject* parent = nullptr);
    ~ovWatcherRun() override;

    static QStringList imagePatterns();
    // Image files of the folder (no folders), sorted by name.
    static QStringList listImages(const QString& folder);
    // Image file name -> template; where several templates list a name, the one whose name
    // sorts last wins. `ambiguous` receives such names.
    static QHash<QString, QString> imageTemplateMap(const ovWatcherObjectModel& model,
                                                    QStringList* ambiguous = nullptr);
    // "<source>;<target>;<unit>" or "1;1;Pixel" when calibration is off.
    static QString calibrationText(const ovWatcherOptions& options);
    static QString reportPath(const ovWatcherOptions& options, const QDateTime& when);
    static QString capturePath(const QString& folder, const QString& imageName, bool good);

    // Whether the file holds its whole image as far as its format tells (an end marker, or the
    // sizes its header gives); true for what no format check knows. A JPEG is whole when the end
    // marker after its last scan is written, not when an end marker of an embedded thumbnail is.
    static bool looksComplete(const QString& path);

    // How far the walk through a JPEG's segments and scans got, so that the next look at a growing
    // file reads only what came since. It holds for the file it was made on (same file, not
    // shorter, not rewritten at the same size).
    struct JpegWalk
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 offset = 2; // after the start marker
        bool inScan = false;
        QByteArray mark; // the bytes just before `offset`, as last read
    };
    enum class Completeness
    {
        Complete,
        Incomplete,
        Undecided // the bytes to read at one look ran out: the next look goes on
    };
    // The JPEG check of looksComplete, reading at most `budget` bytes from where `walk` stopped.
    static Completeness jpegCompleteness(const QString& path, JpegWalk* walk, qint64 budget);

    // Time a new file must stay unchanged, reply wait, and pause before ORVI is asked again.
    void setStableTime(int ms) { m_stableMs = ms; }
    // How often the folder is looked at besides the change notifications (a network share
    // sends none for what other machines write).
    void setRescanInterval(int ms);
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    void setRetryInterval(int ms) { m_retryMs = ms; }
    void setFinalTimeout(int ms) { m_finalTimeoutMs = ms; }
    void setPollInterval(int ms);

    // False when the folder does not exist. The files already there are left alone, unless
    // the options delete them at the start of an inspection run.
    bool start(const QString& folder, Mode mode, const ovWatcherOptions& options,
               const QHash<QString, QString>& imageTemplates);
    void stop();

    Mode mode() const { return m_mode; }
    QString folder() const { return m_folder; }
    int counter() const { return m_counter; }
    int queuedImages() const { return m_queue.size(); }
    int waitingImages() const; // queued plus still being written
    bool orviAnswering() const { return !m_unreachable; }
    // Images that wait because ORVI had no room for the first of them (0 when it has room).
    int waitingForRoom() const { return m_roomRefusals > 0 ? m_queue.size() : 0; }

    // Looks at the folder now (also done on every change notification and while files grow).
    void scan();

signals:
    // A new file, or a handed-over one that changed: it is handed over once complete.
    void sigImageArrived(const QString& path);
    // A handled image was given another name (also over an image of that name).
    void sigImageRenamed(const QString& oldPath, const QString& newPath);
    void sigImageDone(const QString& path, const QString& verdict);
    void sigImageSkipped(const QString& path, const QString& why);
    void sigOrviUnreachable(int waitingImages);
    void sigOrviAnswering();
    // How many images wait for room in ORVI; 0 once it has room again.
    void sigWaitingForRoom(int images);
    void sigMessage(const QString& text);

private:
    enum class Step
    {
        None,
        Reset,
        Add,
        Capture,
        Report,
        // ORVI had no room: the boards it holds of this run are reported (when reports are on)
        // and its list emptied, before the image is handed over again.
        RoomReport
    };
    // What brought the image in work: a new file, or a change of one handed over before; the
    // first change handled since the program started is run as the first file event.
    enum class Trigger
    {
        NewFile,
        FirstChange,
        LaterChange
    };
    // A file as the file system knows it: the same identity under another name is the same
    // file renamed; another identity under the same name is a new content.
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Identity& o) const
        {
            return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
        }
        bool operator!=(const Identity& o) const { return !(*this == o); }
    };
    enum class Phase
    {
        Pending, // being written, or not yet settled
        Queued,
        InWork,
        Handled // handed over (or there before the start, or refused): taken again only when it changes
    };
    struct FileState
    {
        Identity seen;    // as last looked at
        Identity handled; // as handed over (or found at the start)
        qint64 unchangedSince = 0;
        Phase phase = Phase::Pending;
        bool wasHandled = false; // a change of it is a file event, not a new file
        bool toldIncomplete = false;
        bool incompleteShown = false; // "not complete yet" was said, until it is handled or gone
        JpegWalk jpeg;
    };
    // Completeness of a settled file, reading a bounded part of a JPEG at each look.
    Completeness completeness(const QString& path, FileState& state);
    static Identity identityOf(const QString& path);
    static Completeness walkJpeg(QFile& file, JpegWalk* walk, qint64 budget);
    void watchFiles(const QStringList& names);
    void cleanUp();

    void processNext();
    void skipCurrent(const QString& why);
    void runStep(Step step);
    void afterStep(Step step);
    void send(Step step, quint16 command, const QString& payload);
    void slotReply(quint16 id, quint16 command, quint16 result, const QString& text);
    void slotTimeout();
    void slotProbe();
    void finishImage(const QString& verdict);
    // ORVI refused the image in work for lack of memory: it is handed over again later.
    void waitForRoom();
    void tellWaitingForRoom();
    void deleteHandledImages(const QString& keep);

    ovWatcherUDP* m_client;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_poll = nullptr;
    QTimer* m_rescan = nullptr;
    QTimer* m_timeout = nullptr;
    QTimer* m_retry = nullptr;
    QTimer* m_roomRetry = nullptr;
    QElapsedTimer m_clock;
    int m_stableMs = 1000;
    int m_replyTimeoutMs = 8000;
    int m_retryMs = 2000;
    int m_finalTimeoutMs = 10 * 60 * 1000;

    Mode m_mode = Stopped;
    QString m_folder;
    ovWatcherOptions m_options;
    QHash<QString, QString> m_imageTemplates;
    QHash<QString, FileState> m_files;
    QStringList m_queue; // file names ready to send, in arrival order

    // The image in work and where it is.
    QString m_current;
    Trigger m_trigger = Trigger::NewFile;
    bool m_changeHandled = false; // a file change was handled since the program started
    Step m_step = Step::None;
    quint16 m_waitId = 0;
    qint64 m_sentAt = 0;
    QSet<quint16> m_probeIds; // questions sent since, that tell whether ORVI got the request
    bool m_good = false;
    bool m_verdictKnown = false;
    int m_counter = 0;
    bool m_imagesRemoved = false;
    bool m_unreachable = false;
    // Refusals for memory in a row, and the run's boards ORVI holds since its list was emptied.
    int m_roomRefusals = 0;
    qint64 m_roomRefusedSince = 0;
    int m_boardsInOrvi = 0;
    int m_toldWaiting = 0;
};
