// The board inspection road: a template's robots and tools mapped onto a board image (the image
// brought into the template's frame first) and every robot judged, the image stamped GOOD or NG.
// The robots' work runs on worker threads (all cores); the robots, pins and the image are only
// read and written on the GUI thread, before and after. Every board judged, whoever asks (a line's
// request, a folder or batch run, the command line), is judged through the one queue here.
#pragma once

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ovImage;
class ovMTBase;
class ovbRobot;
class ovb_Ring;

class ovbBoardInspection : public QObject, public ovCore_BoardInspector
{
    Q_OBJECT
public:
    explicit ovbBoardInspection(QObject* parent = nullptr);
    ~ovbBoardInspection() override;

    // The template the road maps; null: none chosen. Not owned.
    void setTemplate(ovImage* templ) { m_template = templ; }
    ovImage* currentTemplate() const { return m_template.data(); }

    // Maps the template onto the image: the image takes the template's name, mask and alignment
    // settings, is aligned to it once (ovCore_ImageManager::alignToTemplate), and gets copies of
    // the template's robots (not movable) and plain tools (the alignment region stays behind);
    // copies of an earlier mapping are replaced, tools drawn by hand stay. False, with status bit
    // 2 and a log line, when an image has no pixels or the sizes differ; true when the tools
    // were copied (a status bit may still forbid inspecting). Without a template an ordinary
    // image loses the copies of an earlier mapping and reads "No Template" (markNoTemplate).
    bool mapTemplate(ovImage* image, ovImage* templ);
    // The same in two steps around the registration (ovCore_ImageManager::beginTemplateAlignment):
    // begin checks and prepares (false as mapTemplate), complete copies the tools.
    bool beginMapping(ovImage* image, ovImage* templ, ovCore_ImageManager::TemplateAlignment& outcome,
                      std::shared_ptr<ovCore_ImageManager::TemplateAlignmentRun>& alignment);
    bool completeMapping(ovImage* image, ovImage* templ, ovCore_ImageManager::TemplateAlignment outcome);

    // One robot inspected with the failure rule of a whole inspection: a robot whose
    // inspection could not judge it is NG, with "Missing" when it had no defect flag yet. A robot
    // of a type that inspects nothing itself is left as it is (false), and so is a robot of a
    // board that waitsForAlignment: it is marked not inspected instead. A verdict set by hand
    // (the robot table, the line's feedback) outlasts this look at one robot; only a whole
    // inspection of the board replaces it.
    static bool inspectRobot(ovbRobot* robot, bool force);
    // The robot lies on a board whose status forbids judging it (not aligned to the template, no
    // object, no template): its pixels are not the template's frame, so no verdict is taken
    // from them until the board is aligned.
    static bool waitsForAlignment(const ovbRobot* robot);
    // The image's status forbids judging its robots: no object, alignment error or no template.
    // A verdict set by hand ("Manually set GOOD", "Manually set NG") does not.
    static bool cannotBeJudged(const ovImage* image);
    // An ordinary image asked to be inspected while no template is chosen: the copies of an
    // earlier mapping go (their verdicts belong to that template), and the image reads "No
    // Template" and counts NG, as the line is told for it. Measurements drawn by hand stay.
    static void markNoTemplate(ovImage* image);
    // The one verdict of a board that no template judged (none asked for, none chosen, or the
    // one asked for gone before it could judge): marked so, and counted as inspected NG, which
    // the line, 203 and the records all tell.
    static void judgeWithoutTemplate(ovImage* image);
    // Whether a whole inspection judges the robot: types that keep only stored values and
    // robots excluded from inspection (usage 0x8) are left out and never make the board NG.
    static bool isJudged(const ovbRobot* robot);
    // A robot is NG when it is not good or carries the "IsDefect" mark.
    static bool isRobotNG(const ovbRobot* robot);
    // Whether a judged robot of the image, whoever judged it (a whole inspection or a look at
    // one robot), says NG now. Robots not inspected say nothing.
    static bool hasNGRobot(const ovImage* image);

    // Judges every robot of the image (mapped first when `remap`) before returning; the robots'
    // work still runs on all cores. True when the robots were judged (the image has no status
    // bit); the image's verdict is then in its NG flag.
    bool inspectNow(ovImage* image, bool remap);

    // The same without waiting: the registration of the mapping and then the robots' work on
    // worker threads (sigMapping while the image is aligned), the image and tools written on
    // this thread between and after, the end reported by sigFinished. False when a run is going
    // on already or the mapping failed its checks (then sigFinished has been emitted already).
    bool start(ovImage* image, bool remap);
    // Stops a running inspection: robots not reached get no verdict and the image is not
    // stamped. The write-back still runs (sigFinished with cancelled true).
    void cancel();
    bool isRunning() const { return m_run != nullptr || m_mapping != nullptr; }
    // Waits for a running inspection to end and writes it back (tests, closing).
    void waitForFinished();

    // ovCore_BoardInspector: the one road a board is judged by (the queue below), with the
    // template chosen now, or none.
    void judgeBoard(ovImage* board, bool withTemplate, std::function<void(bool judged)> done) override;
    void judgeBoardFile(const QString& path, const cv::Mat& read, const ovImage::ShownPicture* shown, bool withTemplate,
                        std::function<void(ovImage* board)> done) override;
    // The template a board is judged with when none is named: the one selected in the library,
    // else the one set here.
    ovImage* chosenTemplate() const;
    // Boards are listed from the original view of their file ("ImageView" folders read as
    // "ImageView_ORG"), as the tab's focus on image views asks.
    void setReadsOriginalView(bool original) { m_readsOriginalView = original; }

    // Any picture the image document reads (8 or 16 bits, colour made grey); false with
    // nothing read.
    static bool readImageAsGray(const QString& path, cv::Mat& out);
    // The grey an inspection works on, of a picture's pixels; false for pixels of no drawn kind.
    static bool greyOf(const cv::Mat& pixels, cv::Mat& out);
    // Replaces a whole folder name "ImageView" in the path by "ImageView_ORG".
    static QString originalViewPath(const QString& path);

    // The one queue of boards judged without waiting (a line's, the window's): each judged with
    // its template on worker threads once the inspection running now has ended, in the order
    // they came; a template the library only listed has its picture read beside the window
    // first. `done` follows on this thread with whether a template's judgement is on the board
    // (false, too, when the queue is let go before the board's turn).
    void judge(ovImage* image, ovImage* templ, std::function<void(bool judged)> done);
    // Boards of the queue not started yet.
    int waitingBoards() const { return static_cast<int>(m_waiting.size()); }
    // Tells every board still waiting that it is not judged (the program or its tab closing).
    void abandonWaiting();

signals:
    // The image is being aligned to the template on a worker (no progress count).
    void sigMapping(ovImage* image);
    void sigStarted(ovImage* image, int robots);
    void sigProgress(int done, int total);
    // The image is null when it was closed during the run.
    void sigFinished(ovImage* image, bool judged, bool cancelled);
    // waitForFinished (or the end of the inspection) waits for the workers from here.
    void sigWaitingForWorkers();
    // A board of the queue got its verdict (a template's, or that of a board no template judged).
    void sigBoardJudged(ovImage* image);

private:
    struct Run;
    struct Mapping;
    // A ring copied by a mapping, put onto the ring found in the board once the pixels are final.
    struct RingCopy
    {
        QPointer<ovMTBase> source;
        QPointer<ovb_Ring> copy;
    };
    std::vector<RingCopy> copyTools(ovImage* image, ovImage* templ);
    bool finishMapping(ovImage* image, ovCore_ImageManager::TemplateAlignment outcome,
                       const std::vector<RingCopy>& rings);
    // The robots' jobs are made here unless `makeJobs` is false (inspectNow makes them itself).
    std::shared_ptr<Run> prepare(ovImage* image, bool remap, bool& judged, bool makeJobs = true);
    bool writeBack(const std::shared_ptr<Run>& run);
    void slotWorkerFinished();
    void slotMappingFinished();
    bool startRobots(ovImage* image);

    // Reads the file as a new image, grey, and lists it; null when it cannot be read.
    ovImage* listBoard(QString path, const cv::Mat& read, const ovImage::ShownPicture* shown);
    // Starts the boards waiting while no inspection runs and no template is being read.
    void judgeNext();

    struct WaitingBoard
    {
        QPointer<ovImage> board;
        QPointer<ovImage> templ;
        std::function<void(bool)> done;
        // Its template's picture was asked for beside the window already.
        bool templateAsked = false;
        // Its own pixels were asked for beside the window already.
        bool pictureAsked = false;
    };
    std::vector<WaitingBoard> m_waiting;
    // A template's picture, or the board's own, is being read for the board first in the queue.
    bool m_readingTemplate = false;
    bool m_readsOriginalView = false;
    QPointer<ovImage> m_template;
    std::shared_ptr<Run> m_run;
    std::shared_ptr<Mapping> m_mapping;
    QFutureWatcher<void> m_mapWatcher;
    QFutureWatcher<void> m_watcher;
};
