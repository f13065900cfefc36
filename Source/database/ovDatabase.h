#pragma once

#include "base/ovExecutor.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

#include "database/ovStoreFile.h"

namespace cv {
class Mat;
}

class QAction;
class QImage;
class QSqlQuery;
class QSqlRecord;
class QTimer;
class ovKeptJournal;
class ovDatabase_MainUI;
class ovDatabase_ThumbnailItem;
class ovImage;

// The display filters of the image library.
enum SHOWIMAGES
{
    SHOW_ALL = 0,
    SHOW_RECENT,
    SHOW_FAVORITE,
    SHOW_TEMPLATES,
    SHOW_INSPECTED,
    SHOW_GOOD,
    SHOW_DEFECT,
    SHOW_LAST_IMPORT,
    SHOW_TODAY,
    SHOW_YESTERDAY,
    SHOW_THIS_WEEK,
    SHOW_LAST_WEEK,
    SHOW_THIS_MONTH,
    SHOW_LAST_MONTH,
    SHOW_THIS_YEAR
};

// The library's in-memory record of one image.
struct ovLibraryImageRecord
{
    QString uuid;
    QString fullPath;
    QString displayname;
    QString folder;
    QString comments;
    bool shown = true;
    QString resolution;
    qint64 createdtime = 0;
    qint64 filesize = 0;
    QString grouping;
    int inspected = 0;
    int isdefect = 0;
    int type = 0;
    // The tile that shows the record in the library window; made on first listing, owned here.
    ovDatabase_ThumbnailItem* item = nullptr;

    ovLibraryImageRecord() = default;
    ovLibraryImageRecord(const ovLibraryImageRecord&) = delete;
    ovLibraryImageRecord& operator=(const ovLibraryImageRecord&) = delete;
    ~ovLibraryImageRecord();
};

// One row of the library's main table as values, kept in memory while the file cannot take it.
struct ovLibraryRow
{
    QString uuid;
    QString displayname;
    QString fullname;
    QString resolution;
    qint64 filesize = 0;
    qint64 createdtime = 0;
    qint64 addedtime = 0;
    int inspected = 0;
    int isdefect = 0;
    int type = 0;
};

// One change of the library as values: a new row or an edit of rows. Changes are written in the
// order they were made and kept in memory (and for the next start) while the file cannot take them.
struct ovLibraryEdit
{
    enum Kind
    {
        AddRow,
        Favorite,     // paths[0] marked (on) or not
        LastImport,   // paths are the last import
        Comments,     // paths take text
        Grouping,     // paths join the group text
        RenameGroup,  // group text becomes other
        RemoveGroup,  // group text is left
        RenameImage,  // the row of UUID text is shown as other
        RemoveImages, // paths leave the library
        Resolution,   // paths[0] with UUID text learns its size other
        Verdict       // paths[0] is inspected (text "1") or not ("0"), defective (on) or not
    };
    Kind kind = AddRow;
    ovLibraryRow row;
    QStringList paths;
    QString text;
    QString other;
    bool on = false;
    // The identity the change was kept under (empty when it was never kept): the library notes
    // it with the change, so that the change is never applied twice.
    QByteArray keptId;
};

// The image library's store: one SQLite file of the images the operator worked with (names,
// customised group, resolution, size, times, inspection state, comments, kind), favourites
// and the last import, plus a 200 x 150 PNG thumbnail per image. Every value is bound, so
// paths, names, groups and comments are stored as they are. Used from the GUI thread; an import's
// batches are written beside it on the store's writer (WritesAside).
class ovDatabase : public QObject
{
    Q_OBJECT
public:
    // The program's store on "<database folder>orvi.db.sqlite", opened and set up on first use.
    static ovDatabase* instance();
    static QString defaultFilePath();

    // A store on another file and thumbnail folder prefix (tests, benchmarks).
    ovDatabase(const QString& filePath, const QString& thumbnailPrefix, QObject* parent = nullptr);
    ~ovDatabase() override;

    bool open();
    // Creates missing tables; a main table from another version keeps its rows (missing
    // columns are added). Returns the number of images.
    int createTables();
    void close();
    bool isOpen() const;

    // One column of the image's row by name ("uuid", "displayname", ... "reserved1"): an
    // invalid value without a row, 0 for another name, an empty text when the file is closed.
    QVariant value(const QString& fullPath, const QString& column);

    // The thumbnail file of a UUID ("Thumbnails{...}.png" in the data folder); empty when the
    // text is not a well-formed UUID, so a stored value never names another file.
    QString thumbnailPath(const QString& uuid) const;

    // The [start, end) bounds of a time filter at `now`: midnight-based, invalid when open.
    static QPair<QDateTime, QDateTime> filterBounds(SHOWIMAGES filter, const QDateTime& now);
    // The full paths a filter shows, in row order; the customised group's images.
    QStringList paths(SHOWIMAGES filter, const QDateTime& now = QDateTime::currentDateTime());
    QStringList pathsOfGroup(const QString& group);

    // The record of a path (loaded from its row when first asked, then reused).
    ovLibraryImageRecord* record(const QString& fullPath);
    // The records a filter shows, in row order, read from the filter's own rows in one pass.
    QList<ovLibraryImageRecord*> records(SHOWIMAGES filter, const QDateTime& now = QDateTime::currentDateTime());
    int totalCount() const { return m_totalCount; }

    // --- edits
    // Adds the images that have a file and no row yet; returns how many rows were added. While
    // the file cannot take them (held, full disk, a folder that cannot be written, removed and
    // not yet written again) they are kept, tried again by the keeper (ovKeeper) and, should the program
    // end first, left in a file beside the library (or in the configuration folder) that the
    // next start writes.
    int addImages(const QList<ovImage*>& images);
    // Edits (favourites, last import, comments, groups, names, removals) are kept and written the
    // same way, in the order they were made, behind the new rows made before them; they answer
    // true once kept, and their records show them at once.
    int heldImages() const;
    int heldEdits() const { return m_held.size(); }
    QString heldFile() const;
    // This run's changes remembered to be written again should the file be damaged underneath:
    // the newest kWrittenRemembered.
    int editsRemembered() const { return m_written.size(); }
    static constexpr int kWrittenRemembered = 1000;
    bool setFavorite(const QString& fullPath, bool on);
    bool setLastImport(const QStringList& paths);
    bool setComments(const QStringList& paths, const QString& text);
    bool setGrouping(const QStringList& paths, const QString& group);
    // A renamed group takes its images along; a removed group leaves them ungrouped.
    bool renameGroup(const QString& from, const QString& to);
    bool removeGroup(const QString& group);
    // The display name of the row with that UUID (the file is not touched).
    bool renameImage(const QString& uuid, const QString& displayName);
    // Removes the images' rows, favourites, records and thumbnails in one transaction;
    // returns the number of rows removed (0 when it failed and nothing changed).
    int removeImages(const QStringList& paths);
    // The image's row takes its verdict (inspected, defective); an image without a row gets one
    // as an import makes it. False when nothing had to change or the image has no file.
    bool updateVerdict(ovImage* image);
    // Writes the image's thumbnail from a picture of it (stretched to 200 x 150).
    bool writeThumbnail(const QString& uuid, const QImage& picture);
    // The thumbnail of a picture's pixels, as the library shows it; null when they cannot be
    // drawn. Any thread.
    static QImage thumbnailOf(const cv::Mat& pixels);
    // A thumbnail made where the image's file was read (an import that decoded it beside the
    // window): written for the image once it is recorded, instead of reading its file again.
    void giveThumbnail(const QString& uuid, const QImage& picture);

    // While one lives, the images the image list takes are recorded beside the window, a
    // transaction per announcement, on the store's own connection (an import's batches): the
    // window turns while they are written. Reads that meet such a write wait for it; any other
    // edit is written behind them.
    class WritesAside
    {
    public:
        explicit WritesAside(ovDatabase* store) : m_store(store) { ++m_store->m_asideScope; }
        ~WritesAside() { --m_store->m_asideScope; }
        WritesAside(const WritesAside&) = delete;
        WritesAside& operator=(const WritesAside&) = delete;

    private:
        ovDatabase* m_store;
    };
    // Runs `then` on the window's thread once every write begun beside it is committed (or kept
    // to be written later); soon when none is pending. Dropped with `context`.
    void afterWritesAside(QObject* context, const std::function<void()>& then);
    bool writesAsidePending() const { return m_asideInFlight > 0; }
    // Waits for the writes beside the window and takes in their outcome.
    void waitForWritesAside();
    // Where they are written (one thread).
    ovWorkPool* writer() { return m_writer.get(); }
    QString filePath() const { return m_filePath; }
    // The stored UUID and display name of paths, read beside the window just before their images
    // are listed: value() answers from them while one lives, instead of reading on the window's
    // thread while the writer commits. A path without a row is given with empty values.
    class ReadBeside
    {
    public:
        ReadBeside(ovDatabase* store, const QHash<QString, QStringList>& rows) : m_store(store)
        {
            m_store->m_readBeside = rows;
        }
        ~ReadBeside() { m_store->m_readBeside.clear(); }
        ReadBeside(const ReadBeside&) = delete;
        ReadBeside& operator=(const ReadBeside&) = delete;

    private:
        ovDatabase* m_store;
    };
    // The rows (path to uuid and display name) of these paths, read on the calling thread on a
    // connection of its own; false when the file could not be read. Any thread.
    static bool readRows(const QString& file, const QStringList& paths, QHash<QString, QStringList>* rows);

    // --- the library window
    // The window the store answers; the store does not own it.
    void setWindow(ovDatabase_MainUI* window);
    ovDatabase_MainUI* window() const { return m_window; }
    // The records with their tiles (made on first use), favourites marked; what the window shows.
    QList<ovLibraryImageRecord*> listing(const QStringList& paths);
    QList<ovLibraryImageRecord*> listing(const QList<ovLibraryImageRecord*>& records);

signals:
    // Paths of images whose records or rows changed, so a shown library can refresh.
    void sigRecordsChanged();
    // Sent before the records of these paths and their tiles are deleted: drop them first.
    void sigRecordsRemoving(const QStringList& paths);

public slots:
    void slotAddVImages(QList<ovImage*>& images);
    void slotLastImportImages(QStringList& paths);
    void slotImageRenamed(ovImage* image);
    // An image's status or verdict changed (a judgement, a manual GOOD or NG, a new run).
    void slotImageStatusChanged(ovImage* image);
    void slotUpdateThumbnail(ovImage* image);
    // The window's requests.
    void slotShowImages(SHOWIMAGES filter);
    void slotShowImages(const QString& group);
    void slotMenuClicked(QAction* action);
    void slotRemoveFromLibrary(QStringList& paths);
    void slotCommentsChanged();
    void slotSetAsFavorite(const QString& fullname, bool on);
    void slotBackToLibrary();
    void slotNextImage();
    void slotPreviousImage();

private:
    // Runs the work in one write transaction on a file that is where the next start reads it (a
    // library removed or replaced underneath is written again first; one that turns out damaged
    // is set aside and started anew). When it fails, m_mayRetry tells whether a later try may pass.
    bool inTransaction(const std::function<bool()>& work);
    bool readable(QString* why, bool* damaged);
    static QString fieldNames(const QSqlRecord& record);
    bool ensureFile();
    // Opens the library for the window's reads as the writes do, tables and all: a store whose
    // first opening failed would otherwise be opened later without them, and every change after
    // would be held for the rest of the run.
    bool openWithTables();
    QList<ovLibraryImageRecord*> recordsOf(const QStringList& paths);
    QSet<QString> favoritePaths();
    // A record's tile, made once: it starts without a picture and loads it once it is painted.
    void makeTile(ovLibraryImageRecord* r, bool favorite);
    void noteFailure(const QSqlError& error);
    // Writes the changes behind those still held; holds them when the file cannot take them now.
    // False only when they were refused for good.
    struct Applied
    {
        int added = 0;
        int removed = 0;
        QStringList thumbnails;
        // Paths whose row holds the UUID of the image added (new, or there already).
        QSet<QString> ownRows;
    };
    bool submit(const QList<ovLibraryEdit>& edits, Applied* done = nullptr);
    bool writeEdits(const QList<ovLibraryEdit>& edits, Applied* done = nullptr);
    // Applies one edit on a connection inside its transaction (the window's, or the writer's).
    bool apply(const QSqlDatabase& db, const ovLibraryEdit& edit, Applied* done) const;
    // Takes a written batch in: remembered, counted, told.
    void noteWritten(const QList<ovLibraryEdit>& edits, const Applied& applied);
    // The outcome of a write beside the window, handed back to the window's thread.
    struct AsideOutcome
    {
        QList<ovLibraryEdit> edits;
        bool ok = false;
        Applied applied;
        QSqlError error;
        std::function<void(const Applied&)> then;
    };
    bool canWriteAside();
    void writeAside(const QList<ovLibraryEdit>& edits, const std::function<void(const Applied&)>& then);
    void takeWritesAside();
    // A read on the window's connection; one that met a write beside the window waits for it and
    // is run again.
    bool runRead(QSqlQuery& q, const char* who);
    // The rows of images as an import records them; with `fileRead`, the file's size and times
    // are read and those without a file are left out (otherwise withFile does it later).
    static QList<ovLibraryEdit> rowsOf(const QList<ovImage*>& images, bool fileRead = true);
    // Completes a row from its file; false without one. Any thread.
    static bool withFile(ovLibraryRow& row);
    // Submits an edit of records and shows it in the records built so far.
    bool takeEdit(const ovLibraryEdit& edit);
    // Holds an edit and keeps it in the journal; false when it is one already held.
    bool hold(const ovLibraryEdit& edit);
    void tellHeld();
    void writeHeldRows();
    bool heldAreImagesOnly() const;
    void rewriteJournal();
    void takeUpHeldRowsOfLastRun();
    // Whether changes wait that are neither written nor kept in a synced journal.
    bool holdsUnkept() const;
    void tellUnwrittenAtQuit();
    QString unwrittenText() const;
    // Runs the filter's statement; false when it failed. `pathColumn` is 2 for main-table rows.
    bool runFilter(QSqlQuery& q, SHOWIMAGES filter, const QDateTime& now, int& pathColumn);
    ovLibraryImageRecord* recordFromRow(const QString& fullPath, const QSqlQuery* row);
    void showHeldEdits(ovLibraryImageRecord* record, bool hasRow) const;

    void showRecords(const QList<ovLibraryImageRecord*>& records);
    // Makes the thumbnail of an image that is not shown from its file, off the GUI thread, one
    // picture at a time; the pixels are dropped once the thumbnail is written.
    void makeThumbnailFromFile(const QString& uuid, const QString& fullPath);
    void thumbnailMade(const QString& uuid, const QString& fullPath, QSize size, bool written);
    // Writes a thumbnail already drawn, off the GUI thread.
    void writeThumbnailAside(const QString& uuid, const QString& fullPath, const QImage& picture);

    ovDatabase_MainUI* m_window = nullptr;
    QSqlDatabase m_db;
    QString m_connection;
    QString m_filePath;
    QString m_thumbnailPrefix;
    int m_totalCount = 0;
    bool m_removing = false;
    bool m_inTransaction = false;
    bool m_mayRetry = false;
    bool m_toldUnopened = false;
    bool m_toldMoved = false;
    bool m_toldHeld = false;
    bool m_writingHeld = false;
    QString m_lastFailure;
    ovStoreFile::Identity m_identity;
    QList<ovLibraryEdit> m_held;
    // This run's changes, written again should the file be damaged underneath.
    QList<ovLibraryEdit> m_written;
    std::unique_ptr<ovKeptJournal> m_journal;
    QHash<QString, std::shared_ptr<ovLibraryImageRecord>> m_records;
    // Thumbnails given with images not recorded yet, by UUID.
    QHash<QString, QImage> m_givenThumbnails;
    // One worker for thumbnails made from files, so that at most one decoded picture is held.
    std::shared_ptr<std::atomic<bool>> m_stopThumbnails = std::make_shared<std::atomic<bool>>(false);
    // One thumbnail at a time; the program's end stops it as this store's destruction does.
    // Writes beside the window: one connection at a time, in the order they were begun; what is
    // queued at the program's end is still written.
    int m_asideScope = 0;
    QHash<QString, QStringList> m_readBeside;
    int m_asideInFlight = 0;
    QMutex m_asideMutex;
    QList<AsideOutcome> m_asideDone;
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_afterAside;
    // A write beside the window that failed makes those queued behind it fail too, so that what
    // is kept stays in the order it was made.
    std::shared_ptr<std::atomic<bool>> m_asideFailed = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<ovWorkPool> m_writer = ovExecutor::instance()->makePool(
        QStringLiteral("library writes"), 1, ovExecutor::Stage::Stores, ovWorkPool::Queued::Finish);
    std::shared_ptr<ovWorkPool> m_thumbnailWorker =
        ovExecutor::instance()->makePool(QStringLiteral("thumbnails"), 1, ovExecutor::Stage::Stores);
};
