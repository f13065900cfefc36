#pragma once

#include "core/ovCore_ImageManager.h"
#include "platform/ovRemoteProtocol.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class ovImage;

// One accepted remote request: its numbers and payload, the command carried out on the image
// manager and the reply datagram. Runs in the GUI thread; a request whose picture is read, or
// whose board is judged, beside the window is answered once that work has ended.
class VTask
{
public:
    explicit VTask(const ovRemote::Request& request);
    ~VTask();
    VTask(const VTask&) = delete;
    VTask& operator=(const VTask&) = delete;

    // Decodes the payload and logs the request.
    void parse();
    // Carries out the command and builds the reply (result code and text).
    void execute();
    // The reply datagram; a text that would not fit one datagram is logged and answered with
    // result 1 and no text, so the client never waits for a reply that cannot be sent.
    void buildReply(quint16 result, const QString& text);

    quint16 id() const { return m_id; }
    quint16 command() const { return m_command; }
    QString payload() const { return m_payload; }
    quint16 result() const { return m_result; }
    QString text() const { return m_text; }
    const QByteArray& reply() const { return m_reply; }
    // The reply is sent once the image manager has finished showing a picture (sigShowingFinished).
    bool waitsForShowing() const { return m_waitsForShowing; }
    // The reply waits for a verdict given on workers (a board judged beside the window): `ready`
    // is called, on the window's thread, once it is known; resume() then builds the reply.
    bool waitsForVerdict() const { return m_waitsForVerdict; }
    void setOnReady(std::function<void()> ready) { m_onReady = std::move(ready); }
    bool isReady() const { return m_arrival && m_arrival->came; }
    // Carries out what was left of the command until its picture was read beside the window
    // (the image it added listed, or inspected), and builds the reply then. False when what was
    // left waits again (a board read beside the window and then judged on workers): the task
    // then waits as waitsForShowing() or waitsForVerdict() says.
    bool resume();
    // The program closes while the request waits: it is answered as a failure, logged, and
    // whatever it would still have done is dropped.
    void abandon();

    // An output file named by a request: an absolute path without "..", in an existing folder
    // reached through no symbolic link, that is not a symbolic link itself, and not inside the
    // template folder. Anything else could make the program write over another file.
    static bool isSafeOutputPath(const QString& path, QString* why = nullptr);
    // A folder named by a request that the program keeps and writes into: an absolute path
    // without "." or ".." parts, an existing folder reached through no symbolic link.
    static bool isSafeFolder(const QString& path, QString* why = nullptr);
    // The verdict text for a newly inspected image from its inspection status.
    static QString verdictOf(const ovImage* image);
    // True, with the reason logged, when a request names a template where it changes a board.
    static bool refusesTemplate(const ovImage* image);

private:
    // False (and said) when results are held that are neither written nor kept in a synced
    // journal: a request that made them is answered as failed.
    static bool resultsKept();
    void run();
    void addImages();
    void addWithTemplate(bool withVoids);
    void addWithTemplateAndRois();
    // The reply to 101 and its void variant once the board was judged (or not loaded).
    // `closing` follows once the reply is known (for 210, after the voids were measured).
    void judged(ovImage* image, const QString& path, const QString& templateName, bool withVoids,
                const std::function<void()>& closing);
    // 210's reply text for a judged board.
    static QString voidReply(const ovImage* image, bool voidDefective);
    void addAndInspect();
    // 301 once its picture is listed.
    void inspectAdded(ovImage* image, const QString& path, const QString& templateName);
    void inspect();
    void addWithCalibration();
    void calibrate();
    void removeImage();
    void showImage();
    void generateReport();
    void captureImage();
    void integrateReport();
    void loadTemplates();
    void templateNames();
    void imageIds();
    void defectInfo();
    void roiList();
    void autoInspectionStopped();
    void feedback();

    // Imports the file and judges it with the template; `then` follows with the image (null when
    // none) once it is judged, the picture read beside the window when it is large and the board
    // judged on workers where the PCB tab can.
    void importWithTemplate(const QString& path, const QString& templateName, std::function<void(ovImage*)> then);
    // A judging begun by `start` on workers; `then` once it has told whether a template's
    // judgement is on the board (the request answered only then).
    void awaitJudging(const std::function<void(std::function<void(bool)>)>& start, std::function<void(bool)> then);
    // What a request waits for beside the window: set once it came, and the task woken then.
    struct Arrival
    {
        bool came = false;
        std::function<void()> wake;
        void arrive()
        {
            came = true;
            if (wake)
                wake();
        }
    };
    // `next` at once when it came already, else once it comes (the task woken by it).
    void awaitArrival(const std::shared_ptr<Arrival>& arrival, std::function<void()> next);
    void closeReply();
    static bool templateLoaded(const QString& name);
    // True (logged) when the library lists a template of that name that cannot be read now.
    bool templateUnreadable(const QString& name);
    // A template the library only listed under that name is read first, its picture decoded
    // beside the window; `then` once it is read or found unreadable (at once when there is none
    // to read).
    void readTemplateFirst(const QString& name, std::function<void()> then);
    static ovImage* latestImageNamed(const QString& name);
    // The newest image of the file when its file has not changed since it was read (an import
    // of it shows that image rather than loading it again); null otherwise.
    static ovImage* loadedUnchanged(const QString& path);
    void answer(quint16 result, const QString& text = QString());
    // A request that added no image because the files it named were refused answers a failure
    // (never success with nothing in it), and the log names each file with the cause the window
    // gives for it. `failure` is the command's own code for "nothing was added".
    void answerRefused(quint16 failure, const QStringList& paths);
    // Names each refused file with its cause in the log, for a request that answers nothing
    // added without a failure code ("Add Image": an empty list of IDs).
    void logRefused(const QStringList& paths);
    // Starts collecting the refusals of the files the request names.
    void watchRefusals(const QStringList& paths);
    bool anyRefused() const;
    // Why a file named by the request was refused: what the import noted, else what lies at the
    // name (missing, no regular file); empty when neither tells.
    QString refusalCause(const QString& path) const;

    ovRemote::Request m_request;
    quint16 m_id = 0;
    quint16 m_command = 0;
    qint32 m_length = 0;
    QString m_payload;
    quint16 m_result = ovRemote::Success;
    QString m_text;
    QByteArray m_reply;
    // The request named a template the library lists but cannot read now: answered as missing,
    // whatever memory shortage kept it from being read.
    bool m_templateUnreadable = false;
    // The template the request names could not be read beside the window just now.
    bool m_templateReadFailed = false;
    // 100 added images: a file of the same request refused for memory does not make its answer
    // a shortage, which would lose their IDs.
    bool m_imagesAdded = false;
    bool m_waitsForShowing = false;
    bool m_waitsForVerdict = false;
    std::shared_ptr<Arrival> m_arrival;
    std::function<void()> m_onReady;
    std::function<void()> m_resume;
    int m_refusalsBefore = 0;
    // The files of this request that an import refused, and why, while the request runs.
    std::unique_ptr<ovCore_ImageManager::RefusalWatch> m_refusals;
};
