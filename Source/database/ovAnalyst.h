#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "database/ovAnalystTypes.h"

class ovImage;
class ovAnalystDataBase;
class ovKeptJournal;

// The statistics collector: the one way inspection results reach the statistics database.
// It records the loaded images as one tray, applies an operator's later GOOD/NG judgement to
// an image's stored result, clears or prunes the database, and tells the viewer when to
// refresh. GUI thread only.
class ovAnalyst : public QObject
{
    Q_OBJECT
public:
    // The program's collector on the program's store, created on first use and kept until the
    // process ends.
    static ovAnalyst* instance();
    // Makes the image manager's hand-offs (remote "Auto Inspection Stopped" and the GOOD/NG
    // judgement) reach the program's collector.
    static void installHandOffs();

    // A collector on another store (tests, benchmarks); the store must outlive it.
    explicit ovAnalyst(ovAnalystDataBase* store, QObject* parent = nullptr);
    ~ovAnalyst() override;

    // The group of the template library that holds a template; the program asks the template
    // dock the image manager knows.
    using GroupOfTemplate = std::function<QString(const QString& templateName)>;
    void setGroupOfTemplate(GroupOfTemplate resolver) { m_groupOfTemplate = std::move(resolver); }
    // The images slotUpdateTables records; the program takes all images of the image manager.
    void setImageSource(std::function<QList<ovImage*>()> source) { m_imageSource = std::move(source); }
    // How a failed database write is shown; the program shows a modal "Warning" box.
    void setWarningSink(std::function<void(const QString&, const QString&)> sink) { m_warn = std::move(sink); }

    ovAnalystDataBase* store() const { return m_store; }

    // Records the inspected images that used a template of a template-library group as one
    // tray, all in one transaction; the tray ID, or -1 when nothing qualified or a step
    // failed (the database then holds nothing of it). While the database cannot take it (held by
    // another program, a full disk, a folder that cannot be written, a file not open) the tray
    // (and every later write) is kept and written, in order, once it can; -1 then too, and
    // sigUpdateViewer follows the late write. Any failure keeps it, whatever the error. What is
    // kept waits in a journal beside the database (or in the configuration folder) for the next
    // start, should the program end first, and the status bar shows that it waits.
    int recordTray(const QList<ovImage*>& images);
    void recordImages(const QList<ovImage*>& images);

    void removeRecordsAndRefresh(const QDateTime& from, const QDateTime& to);
    void clearAllTablesAndRefresh();

    int lastTrayID() const { return m_lastTrayID; }
    // Writes kept while the database could not take them.
    int keptWrites() const { return m_kept.size(); }
    // How often the kept writes were tried again.
    int keptWriteTries() const { return m_keptTries; }
    // Where they wait for the next start; empty when nothing is kept or it could not be written.
    QString keptFile() const;
    // Writes of this run remembered to be written again should the file be damaged underneath:
    // the newest kWrittenRemembered.
    int writesRemembered() const { return m_written.size(); }
    static constexpr int kWrittenRemembered = 1000;
    QString lastGroupName() const { return m_lastGroupName; }

    void statisticsOfPeriod(QList<GroupStatistics>& out, const QDateTime& from, const QDateTime& to);
    void statisticsFromTray(QList<GroupStatistics>& out, int firstTrayID);
    void allTrayPeriods(QMap<int, TrayPeriod>& out);
    void groupNamesByID(QMap<int, QString>& out);
    // The stored row of an image and the name of its group; false when it was never recorded.
    bool recordOfImage(const ovImage* image, ImageInfo& row, QString& groupName);
    ovImage* findImageByName(const QString& name) const;

    // The module number in a display name "<6 characters><number>_<rest>": -1 without one.
    static int moduleNumberOf(const QString& displayName);
    // The result type of an image at recording, from its status bits and automatic verdict.
    static int resultAtRecording(int statusFlags, bool isNG);
    // The result type after an operator's judgement; 0 when nothing changes.
    static int resultAfterJudgement(int statusFlags, bool isNG, int storedResult, int judgement);
    // The stored result of a board whose verdict turned by hand after it was recorded: its GOOD
    // or NG follows the board; 0 when the row stays as stored.
    static int resultAfterVerdictChange(int statusFlags, bool isNG, int storedResult);

signals:
    // True: rebuild everything for the viewer's period; false: read the trays shown again and
    // add those from lastTrayID on (also after a judgement written late).
    void sigUpdateViewer(bool isDeleteAll = false);
    // A judgement was stored at once; the status is the image's result as stored before the
    // change.
    void sigSetManualGoodOrNG(ovImage* image, _ANALYST_INSPECTION_STATUS storedStatus,
                              IMAGE_READY_FOR_INSPECTION targetStatus);

public slots:
    void slotUpdateTables();
    void slotSetManualGoodOrNG(ovImage* image, IMAGE_READY_FOR_INSPECTION judgement);
    // An inspected board's verdict turned by a change to its robots: its stored GOOD or NG row,
    // when the board was recorded, is the new verdict (the row changes, no row is added).
    void slotBoardVerdictChanged(ovImage* image);
    void slotRemoveRecords(QDateTime dateTime1, QDateTime dateTime2 = QDateTime());
    void slotClearAllTables();

private:
    enum class WriteOutcome
    {
        Written,
        Busy
    };
    // One write as values, so that it can be kept, written later or by the next start.
    struct Write
    {
        bool isTray = true;
        // A tray.
        QDateTime start, end;
        QList<GroupInfo> groups;
        QList<TemplateInfo> templates;
        QList<ImageInfo> rows;
        QStringList templateOfRow;
        QMap<QString, QString> groupOfTemplate;
        // A judgement, with the image's state when it was given (judgement 0: the board's
        // verdict turned by hand, its stored GOOD or NG follows).
        QString imageID;
        int flags = 0;
        bool isNG = false;
        int judgement = 0;
        QPointer<ovImage> target;
        // The identity the write was kept under (empty when it was never kept): the database
        // notes it with the write, so that the write is never applied twice.
        QByteArray keptId;
    };
    static QJsonObject toJson(const Write& w);
    static bool fromJson(const QJsonObject& o, Write* w);
    WriteOutcome perform(const Write& w);
    // writeTray's answer for a kept tray the database took in already.
    static constexpr int kAlreadyWritten = -2;
    int writeTray(const Write& w);
    WriteOutcome writeJudgement(const Write& w);
    // Runs a write now, or keeps it (and runs it later) while the database cannot take it.
    WriteOutcome runOrKeep(const Write& write);
    // A judgement (0: the verdict turned by hand) of one board; `tellImage`: the image hears
    // how its judgement was stored.
    void recordBoardState(ovImage* image, int judgement, bool tellImage);
    void keep(const Write& write);
    void tellKept();
    void rememberWritten(const Write& write);
    void writeKept();
    void takeUpKeptOfLastRun();
    // Whether results wait that are neither written nor kept in a synced journal.
    bool holdsUnkept() const;
    void writeAgainIntoNewFile();
    void tellUnwrittenAtQuit();
    QString unwrittenText() const;

    QList<Write> m_kept;
    // What this run wrote, written again should the file be damaged underneath.
    QList<Write> m_written;
    std::unique_ptr<ovKeptJournal> m_journal;
    bool m_toldKept = false;
    int m_keptTries = 0;
    // Kept writes written in the current run of writeKept, not yet marked so in the journal.
    int m_writtenNotInJournal = 0;
    bool m_writingKept = false;
    int m_writtenTrayID = -1;
    ovAnalystDataBase* m_store = nullptr;
    int m_lastTrayID = -1;
    QString m_lastGroupName;
    GroupOfTemplate m_groupOfTemplate;
    std::function<QList<ovImage*>()> m_imageSource;
    std::function<void(const QString&, const QString&)> m_warn;
};
