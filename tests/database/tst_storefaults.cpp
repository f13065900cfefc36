// The statistics database and the image library when their files fail under the program: every
// result acknowledged before or during the fault is in the file the next start reads, a file
// that cannot be read is kept beside it, and the log hub (the status line) says what happened.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <memory>

#include "base/ovStoreFaults.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovDatabase.h"
#include "database/ovKeptIdentities.h"
#include "database/ovStoreFile.h"
#include "image/ovImage.h"
#include "ovLogCatcher.h"
#include "ovStoreRigs.h"
#include "ovTestSupport.h"
#include "storeFaults.h"

namespace {
using storeRigs::namesIn;

// One store as the program runs it: started on a file, given results, stopped.
class Store
{
public:
    explicit Store(const QString& path) : m_path(path) {}
    virtual ~Store() = default;
    QString path() const { return m_path; }
    virtual void start() = 0;
    virtual void stop() = 0;
    // Hands the store one result; it is acknowledged when this returns.
    virtual void record(const QString& name) = 0;
    // Results held in memory, not yet in the file, and how many one result holds.
    virtual int kept() const = 0;
    virtual int keptPerResult() const { return 1; }
    virtual QStringList namesInFile(const QString& file) const = 0;
    // A database of the store's kind whose tables have another shape.
    virtual void writeOtherShape() = 0;
    // The store's main table, a column of it that no key or index uses, and that column's
    // declared type as the store writes it.
    virtual QString mainTable() const = 0;
    virtual QString plainColumn() const = 0;
    virtual QString plainColumnType() const = 0;
    // The main table's key, a column every result holds the same value in, rows of the store's
    // tables that are no results (a key or a time missing), and how many such rows a file holds.
    virtual QString keyColumn() const = 0;
    virtual QString sharedColumn() const = 0;
    virtual QStringList nonResults() const = 0;
    virtual QString countNonResults() const = 0;
    // Changes the file's tables as another program would, through SQL of its own.
    void alter(const QStringList& statements) const
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const QString& sql : statements)
                QVERIFY2(q.exec(sql), qPrintable(sql + QLatin1Char(' ') + q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

protected:
    // The store's main table with one column of its own and one row.
    void writeForeignTable(const QString& table) const
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE %1(x)").arg(table)));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO %1 VALUES(1)").arg(table)));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_path;
};

class StatisticsStore : public Store
{
public:
    using Store::Store;
    void start() override { m_statistics.start(m_path); }
    void stop() override { m_statistics.stop(); }
    void record(const QString& name) override { m_statistics.record(name); }
    int kept() const override { return m_statistics.collector()->keptWrites(); }
    QStringList namesInFile(const QString& file) const override { return storeRigs::Statistics::namesInFile(file); }
    void writeOtherShape() override { writeForeignTable(QStringLiteral("_ANALYST_IMAGE_INFO")); }
    QString mainTable() const override { return QStringLiteral("_ANALYST_IMAGE_INFO"); }
    QString plainColumn() const override { return QStringLiteral("moduleNumber"); }
    QString plainColumnType() const override { return QStringLiteral("INTEGER"); }
    QString keyColumn() const override { return QStringLiteral("imageID"); }
    QString sharedColumn() const override { return QStringLiteral("templateID"); }
    QStringList nonResults() const override
    {
        return {QStringLiteral("INSERT INTO _ANALYST_IMAGE_INFO DEFAULT VALUES"),
                QStringLiteral("INSERT INTO _ANALYST_IMAGE_INFO (imageID, imageName) VALUES('{no tray}', 'x.png')"),
                QStringLiteral("INSERT INTO _ANALYST_TRAY_INFO (startTime, endTime) VALUES(NULL, NULL)"),
                QStringLiteral("INSERT INTO _ANALYST_TRAY_INFO (startTime, endTime) VALUES(5, NULL)"),
                QStringLiteral("INSERT INTO _ANALYST_GROUP_INFO (groupName) VALUES(NULL)")};
    }
    QString countNonResults() const override
    {
        return QStringLiteral("SELECT (SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE imageID IS NULL OR trayID IS "
                              "NULL) + (SELECT COUNT(*) FROM _ANALYST_TRAY_INFO WHERE startTime IS NULL OR endTime IS "
                              "NULL) + (SELECT COUNT(*) FROM _ANALYST_GROUP_INFO WHERE groupName IS NULL)");
    }

private:
    storeRigs::Statistics m_statistics;
};

class LibraryStore : public Store
{
public:
    LibraryStore(const QString& path, const QString& pictures) : Store(path), m_pictures(pictures) {}
    void start() override { m_library.start(m_path); }
    void stop() override { m_library.stop(); }
    void record(const QString& name) override
    {
        // The picture is there before any fault: the library records files that exist.
        QVERIFY(QFileInfo::exists(m_pictures + QLatin1Char('/') + name));
        m_library.record(m_pictures, name);
    }
    int kept() const override { return store()->heldImages(); }
    QStringList namesInFile(const QString& file) const override { return storeRigs::Library::namesInFile(file); }
    void writeOtherShape() override { writeForeignTable(QStringLiteral("_ORVIMAIN")); }
    QString mainTable() const override { return QStringLiteral("_ORVIMAIN"); }
    QString plainColumn() const override { return QStringLiteral("defectratio"); }
    QString plainColumnType() const override { return QStringLiteral("integer"); }
    QString keyColumn() const override { return QStringLiteral("fullname"); }
    QString sharedColumn() const override { return QStringLiteral("type"); }
    QStringList nonResults() const override
    {
        return {QStringLiteral("INSERT INTO _ORVIMAIN (uuid, displayname) VALUES('{00000000-0000-0000-0000-"
                               "000000000001}', 'no path.png')"),
                QStringLiteral("INSERT INTO _ORVIMAIN (uuid, displayname, fullname) VALUES(NULL, 'empty path.png', "
                               "'')"),
                QStringLiteral("INSERT INTO _ORVIMAIN (displayname) VALUES(NULL)"),
                QStringLiteral("INSERT INTO _FAVORITE (fullname) VALUES(NULL)"),
                QStringLiteral("INSERT INTO _LASTIMPORT (fullname) VALUES(NULL)")};
    }
    QString countNonResults() const override
    {
        return QStringLiteral("SELECT (SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname IS NULL OR fullname = '') + "
                              "(SELECT COUNT(*) FROM _FAVORITE WHERE fullname IS NULL) + (SELECT COUNT(*) FROM "
                              "_LASTIMPORT WHERE fullname IS NULL)");
    }

protected:
    ovDatabase* store() const { return m_library.store(); }
    QString m_pictures;

private:
    storeRigs::Library m_library;
};

// The image library's edits: a result is an image added under a first name, then renamed,
// commented, grouped, its group renamed, marked as favourite, another image added and removed
// again, and the first judged NG. It is in a file once every one of these edits is.
class LibraryEditStore : public LibraryStore
{
public:
    LibraryEditStore(const QString& path, const QString& pictures) : LibraryStore(path, pictures)
    {
        QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(gone()));
    }
    void record(const QString& name) override
    {
        const QString file = m_pictures + QLatin1Char('/') + name;
        QVERIFY(QFileInfo::exists(file));
        ovImage image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), QStringLiteral("first ") + name);
        image.setFullPath(file);
        image.setId(QUuid::createUuid().toString());
        ovImage other(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), QStringLiteral("gone.png"));
        other.setFullPath(gone());
        other.setId(QUuid::createUuid().toString());
        store()->addImages({&image, &other});
        QVERIFY(store()->renameImage(image.id(), name));
        QVERIFY(store()->setComments({file}, QStringLiteral("checked ") + name));
        QVERIFY(store()->setGrouping({file}, QStringLiteral("draft")));
        QVERIFY(store()->renameGroup(QStringLiteral("draft"), QStringLiteral("kept")));
        QVERIFY(store()->setFavorite(file, true));
        QCOMPARE(store()->removeImages({gone()}), 1);
        image.setInspected(true);
        image.setNG(true);
        // A name recorded again keeps the verdict its row already tells: nothing to write then.
        store()->updateVerdict(&image);
        // The window's records show the edits at once, written or kept.
        const ovLibraryImageRecord* shown = store()->record(file);
        QVERIFY(shown);
        QCOMPARE(shown->comments, QStringLiteral("checked ") + name);
        QCOMPARE(shown->grouping, QStringLiteral("kept"));
        QCOMPARE(shown->inspected, 1);
        QCOMPARE(shown->isdefect, 1);
    }
    int kept() const override { return store()->heldEdits(); }
    int keptPerResult() const override { return 9; }
    QStringList namesInFile(const QString& file) const override
    {
        return namesIn(file, QStringLiteral("SELECT m.displayname FROM _ORVIMAIN m JOIN _FAVORITE f ON f.fullname = "
                                            "m.fullname WHERE m.comments = 'checked ' || m.displayname AND "
                                            "m.grouping = 'kept' AND m.inspected = 1 AND m.isdefect = 1 AND NOT EXISTS "
                                            "(SELECT 1 FROM _ORVIMAIN g WHERE "
                                            "g.displayname = 'gone.png')"));
    }

private:
    QString gone() const { return m_pictures + QStringLiteral("/gone.png"); }
};

enum class Fault
{
    OtherShape,
    ColumnMore,
    ColumnLess,
    ColumnOfOtherType,
    ForeignProgram,
    Folder,
    DanglingLink,
    Link,
    NulBytes,
    Garbage,
    CutShort,
    ColumnAddedWhileRunning,
    ColumnDroppedWhileRunning,
    Deleted,
    Replaced,
    OverwrittenInPlace,
    FolderBlocked,
    DiskFull
};

// What was set aside beside a store's file: files, folders and links alike.
QStringList setAsideBeside(const QString& path)
{
    const QFileInfo info(path);
    QStringList out;
    for (const QString& name : QDir(info.absolutePath())
                                   .entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                              QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!name.endsWith(QLatin1String("-journal")))
            out << info.absolutePath() + QLatin1Char('/') + name;
    return out;
}

bool levelTwoLineNames(const ovLogCatcher& log, const QString& part)
{
    for (int i = 0; i < log.texts.size(); ++i)
        if (log.levels.at(i) == 2 && log.texts.at(i).contains(part))
            return true;
    return false;
}

// Rules of another program put into a store's file: each lets a write report success without
// storing it, refuses it, or changes the shape the store reads.
enum class Rule
{
    TriggerIgnoresInsert,
    TriggerAbortsInsert,
    TriggerIgnoresUpdate,
    TriggerDeletesInserted,
    UniqueIndex,
    Check,
    ViewInPlace,
    RenamedKey,
    ForeignHotJournal,
    KeptWritesOfAnotherShape
};

// The journal another database leaves when its program ends in the middle of a write: its cache
// spilled, so the journal is synced and the database holds pages of the unfinished write.
QByteArray foreignHotJournal(const QString& folder)
{
    const QString other = folder + QStringLiteral("/other.sqlite");
    const QString name = QUuid::createUuid().toString();
    QByteArray journal;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(other);
        if (db.open())
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE _ANALYST_IMAGE_INFO(x, y, z)"));
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                  "INSERT INTO _ANALYST_IMAGE_INFO SELECT randomblob(300), NULL, i FROM n"));
            q.exec(QStringLiteral("PRAGMA cache_size = 2"));
            q.exec(QStringLiteral("BEGIN"));
            q.exec(QStringLiteral("UPDATE _ANALYST_IMAGE_INFO SET x = randomblob(300)"));
            journal = storeFaults::contents(other + QStringLiteral("-journal"));
            q.exec(QStringLiteral("ROLLBACK"));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(other);
    return journal;
}

// A store of the kind named ("statistics", "library" or "library edits") on a file of its own in
// a fresh folder, with 40 x 30 pictures of these names beside it to record.
struct RigPlace
{
    QString root;
    QString folder;
    QString path;
    QString pictures;
    std::unique_ptr<Store> rig;
};
bool makeRig(const QString& prefix, const QString& store, const QStringList& pictureNames, RigPlace* place)
{
    place->root = ovTest::makeTempFolder(prefix);
    place->folder = place->root + QStringLiteral("/Database");
    place->pictures = place->root + QStringLiteral("/pictures");
    const QString& folder = place->folder;
    if (!QDir().mkpath(folder) || !QDir().mkpath(place->pictures))
        return false;
    for (const QString& name : pictureNames)
        if (!QImage(40, 30, QImage::Format_Grayscale8).save(place->pictures + QLatin1Char('/') + name))
            return false;
    const bool library = store != QLatin1String("statistics");
    place->path = folder + (library ? QStringLiteral("/orvi.db.sqlite") : QStringLiteral("/orvi.statistics.sqlite"));
    if (store == QLatin1String("library edits"))
        place->rig = std::make_unique<LibraryEditStore>(place->path, place->pictures);
    else if (library)
        place->rig = std::make_unique<LibraryStore>(place->path, place->pictures);
    else
        place->rig = std::make_unique<StatisticsStore>(place->path);
    return true;
}

// The first number a query gives in a file read as the next start would; -1 when it fails.
qint64 countIn(const QString& path, const QString& sql)
{
    qint64 out = -1;
    storeRigs::readOnly(path, [&](QSqlQuery& q) {
        if (q.exec(sql) && q.next())
            out = q.value(0).toLongLong();
    });
    return out;
}
} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Rule)

class tst_storefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<_ANALYST_INSPECTION_STATUS>("_ANALYST_INSPECTION_STATUS");
        qRegisterMetaType<IMAGE_READY_FOR_INSPECTION>("IMAGE_READY_FOR_INSPECTION");
    }

    void resultsOutliveTheFault_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<Fault>("fault");
        // Whether the program ends while the fault lasts, the next start taking up what it kept.
        QTest::addColumn<bool>("quitDuringFault");
        const struct
        {
            const char* name;
            Fault fault;
            bool quit;
        } faults[] = {{"another shape at start", Fault::OtherShape, false},
                      {"a column more at start", Fault::ColumnMore, false},
                      {"a column less at start", Fault::ColumnLess, false},
                      {"a column of another type at start", Fault::ColumnOfOtherType, false},
                      {"only another program's tables at start", Fault::ForeignProgram, false},
                      {"a folder at start", Fault::Folder, false},
                      {"a dangling link at start", Fault::DanglingLink, false},
                      {"a link to a database at start", Fault::Link, false},
                      {"NUL bytes at start", Fault::NulBytes, false},
                      {"garbage at start", Fault::Garbage, false},
                      {"cut short at start", Fault::CutShort, false},
                      {"a column added while running", Fault::ColumnAddedWhileRunning, false},
                      {"a column dropped while running", Fault::ColumnDroppedWhileRunning, false},
                      {"deleted while running", Fault::Deleted, false},
                      {"replaced while running", Fault::Replaced, false},
                      {"overwritten in place while running", Fault::OverwrittenInPlace, false},
                      {"folder not writable, then writable", Fault::FolderBlocked, false},
                      {"folder not writable, restart, then writable", Fault::FolderBlocked, true},
                      {"disk full, then free", Fault::DiskFull, false},
                      {"disk full, restart, then free", Fault::DiskFull, true}};
        for (const char* store : {"statistics", "library", "library edits"})
            for (const auto& f : faults)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(store, f.name)))
                    << QString::fromLatin1(store) << f.fault << f.quit;
    }

    void resultsOutliveTheFault()
    {
        QFETCH(QString, store);
        QFETCH(Fault, fault);
        QFETCH(bool, quitDuringFault);
        RigPlace place;
        QVERIFY(makeRig(QStringLiteral("faults"), store,
                        {QStringLiteral("before.png"), QStringLiteral("during.png"), QStringLiteral("filler.png")},
                        &place));
        const QString& path = place.path;
        const QString& root = place.root;
        const QString& folder = place.folder;
        std::unique_ptr<Store>& rig = place.rig;
        const QString before = QStringLiteral("before.png");
        const QString during = QStringLiteral("during.png");

        // A first run acknowledges a result and ends.
        rig->start();
        rig->record(before);
        QCOMPARE(rig->namesInFile(path), QStringList{before});
        const bool atStart = fault <= Fault::CutShort;
        // Faults that leave our own tables readable: what they held is carried into the new file.
        const bool keepsBefore =
            !atStart || fault == Fault::ColumnMore || fault == Fault::ColumnLess || fault == Fault::ColumnOfOtherType;
        QByteArray damagedBytes;
        QString elsewhere;
        if (atStart)
        {
            // Enough rows that the file spans many pages, then damaged before the next start.
            for (int i = 0; i < 40; ++i)
                rig->record(QStringLiteral("filler.png"));
            rig->stop();
            const QString table = rig->mainTable();
            const QString column = rig->plainColumn();
            switch (fault)
            {
            case Fault::OtherShape:
                QVERIFY(QFile::remove(path));
                rig->writeOtherShape();
                break;
            case Fault::ColumnMore:
                rig->alter({QStringLiteral("ALTER TABLE %1 ADD COLUMN note TEXT").arg(table)});
                break;
            case Fault::ColumnLess:
                rig->alter({QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column)});
                break;
            case Fault::ColumnOfOtherType:
                rig->alter({QStringLiteral("PRAGMA writable_schema = ON"),
                            QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1 %2', '%1 TEXT') WHERE "
                                           "name = '%3'")
                                .arg(column, rig->plainColumnType(), table),
                            QStringLiteral("PRAGMA writable_schema = OFF")});
                break;
            case Fault::ForeignProgram:
                QVERIFY(QFile::remove(path));
                rig->alter({QStringLiteral("CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT)"),
                            QStringLiteral("INSERT INTO customers(name) VALUES('someone')")});
                break;
            case Fault::Folder:
                QVERIFY(QFile::remove(path));
                QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
                break;
            case Fault::DanglingLink:
                elsewhere = root + QStringLiteral("/elsewhere/target.sqlite");
                QVERIFY(QDir().mkpath(root + QStringLiteral("/elsewhere")));
                QVERIFY(QFile::remove(path));
                QVERIFY(QFile::link(elsewhere, path));
                break;
            case Fault::Link:
                // The store's own file moved away and reached through a link.
                elsewhere = root + QStringLiteral("/elsewhere/moved.sqlite");
                QVERIFY(QDir().mkpath(root + QStringLiteral("/elsewhere")));
                QVERIFY(QFile::rename(path, elsewhere));
                QVERIFY(QFile::link(elsewhere, path));
                break;
            case Fault::NulBytes:
                QVERIFY(storeFaults::overwriteInPlace(path, QByteArray(int(QFileInfo(path).size()), '\0')));
                break;
            case Fault::Garbage:
                QVERIFY(storeFaults::overwriteInPlace(path));
                break;
            default:
                QVERIFY(storeFaults::cutShort(path));
                break;
            }
            if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
                damagedBytes = storeFaults::contents(path);
        }
        const QByteArray elsewhereBytes = elsewhere.isEmpty() ? QByteArray() : storeFaults::contents(elsewhere);

        ovLogCatcher log;
        if (atStart)
            rig->start();
        // The fault while the program runs, and a result acknowledged during it.
        storeFaults::BlockedFolder blocked(folder);
        std::unique_ptr<FileSizeLimit> diskFull;
        switch (fault)
        {
        case Fault::ColumnAddedWhileRunning:
            rig->alter({QStringLiteral("ALTER TABLE %1 ADD COLUMN note TEXT").arg(rig->mainTable())});
            break;
        case Fault::ColumnDroppedWhileRunning:
            rig->alter({QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(rig->mainTable(), rig->plainColumn())});
            break;
        case Fault::Deleted:
            QVERIFY(QFile::remove(path));
            break;
        case Fault::Replaced:
            QVERIFY(storeFaults::replace(path));
            damagedBytes = storeFaults::garbage();
            break;
        case Fault::OverwrittenInPlace:
            QVERIFY(storeFaults::overwriteInPlace(path));
            damagedBytes = storeFaults::garbage();
            break;
        case Fault::FolderBlocked:
            QVERIFY(blocked.block());
            break;
        case Fault::DiskFull:
            // Below one journal page, above what the pending file holds.
            diskFull = std::make_unique<FileSizeLimit>(4096);
            break;
        default:
            break;
        }
        rig->record(during);
        const bool lasting = fault == Fault::FolderBlocked || fault == Fault::DiskFull;
        if (lasting)
        {
            // The write really failed: the result is held, not in the file.
            QCOMPARE(rig->kept(), rig->keptPerResult());
            const QString file =
                fault == Fault::FolderBlocked ? blocked.away() + QLatin1Char('/') + QFileInfo(path).fileName() : path;
            QVERIFY(!rig->namesInFile(file).contains(during));
            QVERIFY(levelTwoLineNames(log, QFileInfo(path).fileName()));
            // In sight on the status bar until it is written, whatever is logged meanwhile.
            QCOMPARE(ovStoreFaults::current().size(), 1);
            if (quitDuringFault)
                rig->stop();
            diskFull.reset();
            QVERIFY(blocked.unblock());
            if (quitDuringFault)
                rig->start();
            // Written once it can be, by the running program or by the next start.
            QTRY_COMPARE_WITH_TIMEOUT(rig->kept(), 0, 30000);
            QVERIFY(rig->namesInFile(path).contains(during));
            QVERIFY(ovStoreFaults::current().isEmpty());
        }
        else
        {
            QTRY_COMPARE_WITH_TIMEOUT(rig->kept(), 0, 30000);
        }
        rig->stop();

        // The next start reads every result acknowledged before and during the fault; what it
        // found damaged is kept beside it, byte for byte.
        QVERIFY(!QFileInfo::exists(ovStoreFile::pendingFile(path)));
        QVERIFY(!QFileInfo::exists(ovStoreFile::fallbackPendingFile(path)));
        rig->start();
        const QStringList names = rig->namesInFile(path);
        // Every result acknowledged is there exactly once.
        QCOMPARE(names.count(during), 1);
        if (keepsBefore)
            QCOMPARE(names.count(before), 1);
        rig->stop();
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        const QStringList aside = setAsideBeside(path);
        const bool setAside = !damagedBytes.isEmpty() || fault == Fault::Folder || fault == Fault::DanglingLink ||
                              fault == Fault::Link || fault == Fault::ColumnDroppedWhileRunning;
        if (setAside)
        {
            QCOMPARE(aside.size(), 1);
            if (!damagedBytes.isEmpty())
                QCOMPARE(storeFaults::contents(aside.first()), damagedBytes);
            if (fault == Fault::Folder)
                QVERIFY(QFileInfo(aside.first() + QStringLiteral("/inside")).isDir());
            if (fault == Fault::DanglingLink || fault == Fault::Link)
            {
                // The link itself was set aside; nothing was written where it points.
                QCOMPARE(QFileInfo(aside.first()).symLinkTarget(), elsewhere);
                QCOMPARE(storeFaults::contents(elsewhere), elsewhereBytes);
                QCOMPARE(QFileInfo::exists(elsewhere), fault == Fault::Link);
            }
            QVERIFY(levelTwoLineNames(log, QFileInfo(aside.first()).fileName()));
        }
        else if (fault == Fault::ColumnAddedWhileRunning)
        {
            // Written as it stood; the next start sets the file of another shape aside and carries
            // what it held into the new one.
            QCOMPARE(aside.size(), 1);
            QVERIFY(levelTwoLineNames(log, QFileInfo(aside.first()).fileName()));
        }
        else
        {
            QVERIFY2(aside.isEmpty(), qPrintable(aside.join(',')));
            QVERIFY(levelTwoLineNames(log, QFileInfo(path).fileName()));
        }
    }

    // Another program's rules in a store's file (a trigger that ignores or refuses a write, one
    // that deletes what was written, a UNIQUE index, a CHECK, a view in the table's place, a renamed
    // key, another database's journal beside it), at the start or while the program runs: no
    // result is acknowledged that is not in the file, every result acknowledged is there exactly
    // once after a restart, rows already written are never deleted, and no row that is no result
    // is carried into the new file.
    void foreignRulesNeverLoseResults_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<bool>("atStart");
        const struct
        {
            const char* name;
            Rule rule;
        } rules[] = {{"a trigger that ignores inserts", Rule::TriggerIgnoresInsert},
                     {"a trigger that aborts inserts", Rule::TriggerAbortsInsert},
                     {"a trigger that ignores updates", Rule::TriggerIgnoresUpdate},
                     {"a trigger that deletes what was inserted", Rule::TriggerDeletesInserted},
                     {"a UNIQUE index added", Rule::UniqueIndex},
                     {"a CHECK added", Rule::Check},
                     {"a view in place of the table", Rule::ViewInPlace},
                     {"the key column renamed", Rule::RenamedKey},
                     {"another database's hot journal", Rule::ForeignHotJournal},
                     {"the kept writes' table of another shape", Rule::KeptWritesOfAnotherShape}};
        for (const char* store : {"statistics", "library", "library edits"})
            for (const auto& r : rules)
                for (bool atStart : {true, false})
                {
                    // A journal is played back at the start only.
                    if (r.rule == Rule::ForeignHotJournal && !atStart)
                        continue;
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2, %3").arg(store, r.name, atStart ? "at start" : "while running")))
                        << QString::fromLatin1(store) << r.rule << atStart;
                }
    }

    void foreignRulesNeverLoseResults()
    {
        QFETCH(QString, store);
        QFETCH(Rule, rule);
        QFETCH(bool, atStart);
        RigPlace place;
        QVERIFY(makeRig(QStringLiteral("rules"), store, {QStringLiteral("before.png"), QStringLiteral("during.png")},
                        &place));
        const QString& path = place.path;
        const QString& root = place.root;
        std::unique_ptr<Store>& rig = place.rig;
        const bool library = store != QLatin1String("statistics");
        const QString before = QStringLiteral("before.png");
        const QString during = QStringLiteral("during.png");

        // A first run acknowledges a result; rows that are no results lie beside it.
        rig->start();
        rig->record(before);
        rig->stop();
        QCOMPARE(rig->namesInFile(path), QStringList{before});
        rig->alter(rig->nonResults());
        QVERIFY(countIn(path, rig->countNonResults()) > 0);

        const QString table = rig->mainTable();
        const auto applyRule = [&] {
            switch (rule)
            {
            case Rule::TriggerIgnoresInsert:
                rig->alter({QStringLiteral("CREATE TRIGGER other BEFORE INSERT ON %1 BEGIN SELECT RAISE(IGNORE); END")
                                .arg(table)});
                break;
            case Rule::TriggerAbortsInsert:
                rig->alter({QStringLiteral("CREATE TRIGGER other BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                           "'refused'); END")
                                .arg(table)});
                break;
            case Rule::TriggerIgnoresUpdate:
                rig->alter({QStringLiteral("CREATE TRIGGER other BEFORE UPDATE ON %1 BEGIN SELECT RAISE(IGNORE); END")
                                .arg(table)});
                break;
            case Rule::TriggerDeletesInserted:
                rig->alter({QStringLiteral("CREATE TRIGGER other AFTER INSERT ON %1 BEGIN DELETE FROM %1 WHERE %2 = "
                                           "NEW.%2; END")
                                .arg(table, rig->keyColumn())});
                break;
            case Rule::UniqueIndex:
                rig->alter({QStringLiteral("CREATE UNIQUE INDEX other ON %1(%2)").arg(table, rig->sharedColumn())});
                break;
            case Rule::Check:
                // Every write of the store gives the column a value; the rule wants none. The schema's
                // version moves on, so a connection already open reads the new rule.
                rig->alter({QStringLiteral("PRAGMA writable_schema = ON"),
                            QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1 %2', '%1 %2 CHECK(%1 IS "
                                           "NULL)') WHERE name = '%3'")
                                .arg(rig->plainColumn(), rig->plainColumnType(), table),
                            QStringLiteral("PRAGMA schema_version = %1")
                                .arg(countIn(path, QStringLiteral("PRAGMA schema_version")) + 1),
                            QStringLiteral("PRAGMA writable_schema = OFF")});
                break;
            case Rule::ViewInPlace:
                rig->alter({QStringLiteral("ALTER TABLE %1 RENAME TO %1_kept").arg(table),
                            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %1_kept").arg(table)});
                break;
            case Rule::RenamedKey:
                rig->alter(
                    {QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %2_renamed").arg(table, rig->keyColumn())});
                break;
            case Rule::KeptWritesOfAnotherShape:
                rig->alter({QStringLiteral("CREATE TABLE IF NOT EXISTS %1(id TEXT, other TEXT)")
                                .arg(QLatin1String(ovKeptIdentities::kTable))});
                break;
            case Rule::ForeignHotJournal: {
                const QByteArray journal = foreignHotJournal(root);
                QVERIFY(!journal.isEmpty());
                QFile file(path + QStringLiteral("-journal"));
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(journal) == journal.size());
                break;
            }
            }
        };

        ovLogCatcher log;
        if (atStart)
            applyRule();
        rig->start();
        if (!atStart)
            applyRule();
        rig->record(during);
        // Acknowledged: in the file the program now writes, or kept until it is.
        QTRY_COMPARE_WITH_TIMEOUT(rig->kept(), 0, 30000);
        QCOMPARE(rig->namesInFile(path).count(during), 1);
        rig->stop();

        // The next start reads every result acknowledged, once.
        rig->start();
        const QStringList names = rig->namesInFile(path);
        QCOMPARE(names.count(before), 1);
        QCOMPARE(names.count(during), 1);
        rig->stop();
        QCOMPARE(rig->namesInFile(path).count(during), 1);

        const QStringList aside = setAsideBeside(path);
        if (rule == Rule::ForeignHotJournal)
        {
            // The journal was never played back: the file kept its rows and the journal lies beside.
            QVERIFY2(aside.isEmpty(), qPrintable(aside.join(',')));
            const QStringList journals = setAsideBeside(path + QStringLiteral("-journal"));
            QCOMPARE(journals.size(), 1);
            QVERIFY(levelTwoLineNames(log, QFileInfo(journals.first()).fileName()));
            return;
        }
        // The file of another shape was set aside whole, its rows there as they were written; the
        // new file holds only results.
        QCOMPARE(aside.size(), 1);
        QVERIFY(levelTwoLineNames(log, QFileInfo(aside.first()).fileName()));
        const QString nameColumn = library ? QStringLiteral("displayname") : QStringLiteral("imageName");
        QVERIFY(namesIn(aside.first(), QStringLiteral("SELECT %1 FROM %2").arg(nameColumn, table)).contains(before));
        QVERIFY(countIn(aside.first(), rig->countNonResults()) != 0);
        QCOMPARE(countIn(path, rig->countNonResults()), 0);
    }

    // The table in which a store notes the kept writes it took in is its own, as the store makes
    // it: a file holding it is not set aside as a file of another program's shape.
    void keptWritesTableIsTheStoresOwn_data()
    {
        QTest::addColumn<QString>("store");
        for (const char* store : {"statistics", "library"})
            QTest::newRow(store) << QString::fromLatin1(store);
    }

    void keptWritesTableIsTheStoresOwn()
    {
        QFETCH(QString, store);
        RigPlace place;
        QVERIFY(makeRig(QStringLiteral("keptwrites"), store,
                        {QStringLiteral("before.png"), QStringLiteral("during.png")}, &place));
        const QString& path = place.path;
        std::unique_ptr<Store>& rig = place.rig;
        rig->start();
        rig->record(QStringLiteral("before.png"));
        rig->stop();
        rig->alter({QString::fromLatin1(ovKeptIdentities::kCreate),
                    QStringLiteral("INSERT INTO %1(id) VALUES('noted')").arg(QLatin1String(ovKeptIdentities::kTable))});

        ovLogCatcher log;
        rig->start();
        rig->record(QStringLiteral("during.png"));
        QCOMPARE(rig->kept(), 0);
        rig->stop();
        QCOMPARE(setAsideBeside(path), QStringList());
        const QStringList names = rig->namesInFile(path);
        QCOMPARE(names.count(QStringLiteral("before.png")), 1);
        QCOMPARE(names.count(QStringLiteral("during.png")), 1);
    }

    // A judgement whose image row cannot be read (its key column renamed by another program) is
    // not taken for one of an image never recorded: it is kept and stored in the file the store
    // writes next, where the row was carried.
    void judgementOfAnUnreadableRowIsKept()
    {
        const QString path = ovTest::makeTempFolder(QStringLiteral("judgement")) + QStringLiteral("/statistics.sqlite");
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate([](const QString&) { return QStringLiteral("A"); });
        ovImage image(cv::Mat(), QStringLiteral("board.png"));
        image.setName(QStringLiteral("board.png"));
        image.setId(QUuid::createUuid().toString());
        image.setInspected(true);
        image.setNG(true);
        image.templateState().usingTemplate = QStringLiteral("TA1");
        image.setProperty("Time_InspectionFinished", QDateTime::currentDateTime());
        QVERIFY(collector.recordTray({&image}) > 0);
        const QString result =
            QStringLiteral("SELECT inspectionResult FROM _ANALYST_IMAGE_INFO WHERE imageName = 'board.png'");
        QCOMPARE(countIn(path, result), qint64(ANALYST_NG));
        ImageInfo row;
        bool failed = true;
        QVERIFY(!store.imageTableInfo(row, QStringLiteral("{never recorded}"), &failed));
        QVERIFY(!failed);

        StatisticsStore(path).alter(
            {QStringLiteral("ALTER TABLE _ANALYST_IMAGE_INFO RENAME COLUMN imageID TO imageKey")});
        QVERIFY(!store.imageTableInfo(row, image.id(), &failed));
        QVERIFY(failed);
        collector.slotSetManualGoodOrNG(&image, IMAGE_JUDGED_GOOD);
        QTRY_COMPARE_WITH_TIMEOUT(collector.keptWrites(), 0, 30000);
        QCOMPARE(countIn(path, result), qint64(ANALYST_OVER_KILL));
        QCOMPARE(setAsideBeside(path).size(), 1);
    }

    // What the last run kept, damaged before the next start: the journal is set aside beside its
    // place, what could be read of it is written exactly once, and the user is told.
    void damagedJournalIsSetAside_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("damage");
        // One result is one entry in both (a library edit's several entries are the fault table's).
        for (const char* store : {"statistics", "library"})
            for (const char* damage : {"cut", "NUL", "random bytes", "foreign JSON", "empty", "sound"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(store, damage)))
                    << QString::fromLatin1(store) << QString::fromLatin1(damage);
    }

    void damagedJournalIsSetAside()
    {
        QFETCH(QString, store);
        QFETCH(QString, damage);
        const QStringList results{QStringLiteral("one.png"), QStringLiteral("two.png"), QStringLiteral("three.png")};
        RigPlace place;
        QVERIFY(makeRig(QStringLiteral("journal"), store, results + QStringList{QStringLiteral("after.png")}, &place));
        const QString& path = place.path;
        std::unique_ptr<Store>& rig = place.rig;

        // Another program holds the file: three results are acknowledged and kept, and the
        // program ends before it is free.
        rig->start();
        const QString holderName = QUuid::createUuid().toString();
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
            holder.setDatabaseName(path);
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
        for (const QString& name : results)
            rig->record(name);
        QCOMPARE(rig->kept(), 3 * rig->keptPerResult());
        rig->stop();
        {
            QSqlDatabase holder = QSqlDatabase::database(holderName, false);
            QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase(holderName);
        const QString journal = ovStoreFile::pendingFile(path);
        const QByteArray kept = storeFaults::contents(journal);
        QCOMPARE(kept.count('\n'), 3 * rig->keptPerResult());

        QByteArray damaged;
        if (damage == QLatin1String("cut"))
            damaged = kept.left(kept.size() * 3 / 4);
        else if (damage == QLatin1String("NUL"))
            damaged = QByteArray(kept.size(), '\0');
        else if (damage == QLatin1String("random bytes"))
        {
            damaged.resize(kept.size());
            for (char& c : damaged)
                c = char(QRandomGenerator::global()->bounded(256));
        }
        else if (damage == QLatin1String("foreign JSON"))
            damaged = QByteArray(R"({"customers":[{"id":1,"name":"someone"}]})");
        else if (damage == QLatin1String("sound"))
            damaged = kept;
        QVERIFY(storeFaults::overwriteInPlace(journal, damaged) || damaged.isEmpty());
        if (damaged.isEmpty())
            QVERIFY(QFile::resize(journal, 0));
        // The whole lines of a cut journal still say which results waited.
        const int whole = damage == QLatin1String("cut")     ? damaged.count('\n') / rig->keptPerResult()
                          : damage == QLatin1String("sound") ? 3
                                                             : 0;

        ovLogCatcher log;
        rig->start();
        QCOMPARE(rig->kept(), 0);
        const QStringList aside = setAsideBeside(journal);
        if (damage == QLatin1String("sound"))
            QVERIFY(aside.isEmpty());
        else
        {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(storeFaults::contents(aside.first()), damaged);
            QVERIFY(levelTwoLineNames(log, QFileInfo(aside.first()).fileName()));
        }
        QVERIFY(!QFileInfo::exists(journal));
        QStringList names = rig->namesInFile(path);
        for (int i = 0; i < results.size(); ++i)
            QCOMPARE(names.count(results.at(i)), i < whole ? 1 : 0);
        // The store goes on keeping and writing as before.
        rig->record(QStringLiteral("after.png"));
        rig->stop();
        rig->start();
        names = rig->namesInFile(path);
        QCOMPARE(names.count(QStringLiteral("after.png")), 1);
        for (int i = 0; i < whole; ++i)
            QCOMPARE(names.count(results.at(i)), 1);
        rig->stop();
        QCOMPARE(setAsideBeside(journal).size(), aside.size());
    }
};

OV_TEST_MAIN(tst_storefaults)
#include "tst_storefaults.moc"
