#pragma once

#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include "database/ovAnalystTypes.h"
#include "database/ovStoreFile.h"

class QSqlQuery;

// The statistics database: one SQLite file of template groups, templates, trays and the
// result type of every recorded image. The collector writes batches through it and the viewer
// reads per-group counters of a period. Every value reaches SQLite as a bound parameter, so
// names with quotes or SQL text are stored as they are. GUI thread only.
class ovAnalystDataBase : public QObject
{
    Q_OBJECT
public:
    // The program's store on "<database folder>orvi.statistics.sqlite", created on first use
    // and kept until the process ends.
    static ovAnalystDataBase* instance();
    static QString defaultFilePath();

    // Opens (and prepares) the file. A failure to open, or a file that cannot be read or is of
    // another shape (set aside beside it as "<file>.damaged-<time>" and replaced by an empty one),
    // is told through the log hub and, for the program's own store, in a box shown once the store
    // is built: never a modal box while it is being built, when a request could ask for it again.
    // No statement waits for another program's lock (kBusyTimeoutMs).
    explicit ovAnalystDataBase(QObject* parent = nullptr);
    ovAnalystDataBase(const QString& filePath, QObject* parent);
    ~ovAnalystDataBase() override;

    bool openDatabase();
    void createTables();
    bool closeDatabase();
    bool isOpen() const;
    QString filePath() const { return m_filePath; }

    // One recording as one transaction: the writers below then join it instead of committing
    // on their own, and endRecording(false) (or a failed step) takes every row of it back.
    // The write lock is taken at the start, so a file another program holds fails here at once,
    // and not halfway through. Before it, a file removed or replaced underneath is written again
    // from what the connection still reads (a file found in its place is kept beside it), and a
    // store not open yet is opened. When it fails, mayRetry() tells that a later try may pass
    // (held, full disk, a folder that cannot be written, damaged and started anew), wasBusy()
    // that another program holds the file, lastFailure() why.
    bool beginRecording();
    bool endRecording(bool commit);
    bool wasBusy() const { return m_busy; }
    bool mayRetry() const { return m_mayRetry; }
    QString lastFailure() const { return m_lastFailure; }
    static constexpr int kBusyTimeoutMs = 0;
    // The identities of kept writes (see ovKeptIdentities): whether one was taken in already,
    // noting one inside the recording (true for an empty identity), and forgetting them all.
    bool holdsKeptWrite(const QByteArray& id) const;
    bool noteKeptWrite(const QByteArray& id);
    void forgetKeptWrites();

    // A tray of the period: reuses the one stored tray that lies within it (widened to the
    // period), else adds one. An invalid period is refused.
    bool updateTrayInfoTable(const TrayPeriod& period, int& trayID);
    // Each writer stores its whole list or, when any row fails or is not read back as written,
    // nothing (rolled back). Rows are inserted plainly: a conflict is a failure, never a row
    // replaced or dropped.
    bool updateGroupInfoTable(const QList<GroupInfo>& groups);
    bool updateTemplateInfoTable(const QList<TemplateInfo>& templates);
    bool updateImageInfoTable(const QList<ImageInfo>& images);
    // Result types 1 to 9 only; true also when no row has that image key.
    bool updateInspectionResult(const QString& imageID, int result);
    void clearAllTables();
    // Both valid: trays lying within [from, to]; only from: trays that started before it;
    // only to: trays that ended at or after it. Their image rows go with them.
    void removeRecords(const QDateTime& from, const QDateTime& to);

    // --- reads (an output is emptied first, only while the store is open)
    void groupNameIDInfo(QList<GroupInfo>& out, const QString& name);
    void groupNameIDInfo(QMap<int, QString>& out, const QString& name);
    void groupNameIDInfo(QMap<QString, int>& out, const QString& name);
    void templateNameIDInfo(QList<TemplateInfo>& out, const QString& name);
    // Per template name two values, newest first: its group ID, then its ID.
    void templateNameIDInfo(QMultiMap<QString, int>& out, const QString& name);
    // False when the image has no row or the row could not be read; `readFailed` tells which.
    bool imageTableInfo(ImageInfo& out, const QString& imageID, bool* readFailed = nullptr);
    void imageTableInfo(QList<ImageInfo>& out, const QString& imageName);
    void trayTableInfo(QList<TrayPeriod>& out, int firstTrayID);
    // The trays overlapping [from, to].
    void trayTableInfo(QMap<int, TrayPeriod>& out, const QDateTime& from, const QDateTime& to);
    void trayTableInfo(QMap<int, TrayPeriod>& out, int firstTrayID);
    // Appends one entry per group, in ascending group ID.
    void statisticsOfPeriod(QList<GroupStatistics>& out, const QDateTime& from, const QDateTime& to);
    void statisticsFromTray(QList<GroupStatistics>& out, int firstTrayID);
    // statisticsOfPeriod of the file on a connection of its own, made and removed by the calling
    // thread (a worker's): nothing of the store is touched. `read` tells whether the file could
    // be read; a file that does not exist yet holds nothing.
    static QList<GroupStatistics> readStatisticsOfPeriod(const QString& filePath, const QDateTime& from,
                                                         const QDateTime& to, bool* read = nullptr);

    void logTableReadTimes();
    void logDriverFeatures();

signals:
    // The file was damaged while open and a new one was started: what this run recorded is to
    // be written again.
    void sigStartedAnew();

private:
    enum class FileState
    {
        Usable,
        Held,
        Damaged,
        OtherShape,
        Unusable
    };
    FileState examine(QString* why);
    bool ensureFile();
    void noteFailure(const QSqlError& error);
    bool run(QSqlQuery& q, const char* who);
    void tellUser(const QString& text);
    bool beginWrite(const char* who);
    bool endWrite(const char* who, bool ok);
    // Writes one row per item with `write` in one transaction (or in the recording's); the first
    // row that fails or is not read back takes all back.
    template <typename Item, typename Write> bool writeRows(const char* who, const QList<Item>& items, Write write);
    // The count a statement gives, -1 when it fails.
    qint64 countOf(const char* who, const QString& sql, const QVariantList& values);
    qint64 countOf(const char* who, QSqlQuery& prepared, const QVariantList& values);
    // The count the rows just written must show: anything else is a failed write.
    bool readsBack(const char* who, const QString& sql, const QVariantList& values, qint64 expected);
    bool readsBack(const char* who, qint64 found, qint64 expected);
    void aggregate(QSqlQuery& query, const QMap<int, TrayPeriod>& trays, QList<GroupStatistics>& out);
    static void aggregate(QSqlQuery& query, const QMap<int, TrayPeriod>& trays, const QMap<int, QString>& groups,
                          QList<GroupStatistics>& out);

    QSqlDatabase m_db;
    QString m_connection;
    QString m_filePath;
    bool m_interactive = false;
    bool m_inRecording = false;
    bool m_busy = false;
    bool m_tablesReady = false;
    bool m_mayRetry = false;
    bool m_toldUnopened = false;
    bool m_toldMoved = false;
    QString m_lastFailure;
    QSqlError m_failedInRecording;
    ovStoreFile::Identity m_identity;
    QString m_setAside;
};
