// The image library's database and store: schema set-up, column look-ups, the display
// filters, edits, removal and thumbnails.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>
#include <memory>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "image/ovImage.h"
#include "ovFileSizeLimit.h"
#include "ovTestSupport.h"
#include "platform/ovProcessMemory.h"

namespace {
// Runs statements on a file with a connection of its own, as an outside reader would.
struct Sql
{
    // Qt keeps connections in a process-wide registry by name, and adding a name twice replaces
    // the earlier connection. A new UUID per object lets an Sql coexist with the store's
    // connection and with the fixture's.
    QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
    explicit Sql(const QString& path)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // SQLite creates the file when it does not exist, so a test can build a database here
        // before an ovDatabase sees the path.
        db.open();
    }
    ~Sql()
    {
        db.close();
        // The member handle has to let go of the connection before removeDatabase() runs.
        // Otherwise Qt warns that the connection is still in use and leaves queries on it
        // unusable.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    bool exec(const QString& sql)
    {
        // The query is local, so it is finished before the destructor closes the connection. An
        // SQL error comes back as false and nothing is thrown.
        QSqlQuery q(db);
        return q.exec(sql);
    }
    QVariant one(const QString& sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
};

// Writes a row past the store, straight into the file, so storeOn() must have run first to create
// the table and the connection. The constants are what the tests check later: a size above 32
// bits, inspected 1, isdefect 0, defect ratio 7, the comment '0' and reserved1 11. A failed
// QVERIFY2 leaves only this helper; the calling test runs on, marked as failed.
void insertRow(ovDatabase& store, const QString& path, const QString& uuid, qint64 added, const QString& group = {})
{
    Q_UNUSED(store);
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("libraryFixture")));
    q.prepare(QStringLiteral("INSERT INTO _ORVIMAIN VALUES(?, ?, ?, ?, '640 x 480', 5000000000, 1, ?, 1, 0, 7, '0', "
                             "0, 11, 0, '', '')"));
    // The VALUES list names no columns, so the order of binding is the table's order: uuid,
    // displayname, fullname and grouping, then addedtime after three constants.
    q.addBindValue(uuid);
    q.addBindValue(QFileInfo(path).fileName());
    q.addBindValue(path);
    q.addBindValue(group);
    q.addBindValue(added);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}
} // namespace

// Each test works on a database file of its own, while the temporary folder and the thumbnail
// location in it are shared. Tests therefore need distinct picture names and image ids, not
// distinct folders.
class tst_library : public QObject
{
    Q_OBJECT
    QString m_folder;
    QString freshFile()
    {
        // Only a name is made here, no file, so the caller decides whether the store or an Sql
        // object creates it.
        return m_folder + QStringLiteral("/%1.db.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128));
    }
    // There is no trailing slash, and the thumbnail's path is this string with the id and ".png"
    // appended directly. That is why an id beginning with a slash could lead into or out of a
    // folder.
    QString thumbs() { return m_folder + QStringLiteral("/Thumbnails"); }

    // A store with a fixture connection of the same file for inserting raw rows.
    std::unique_ptr<ovDatabase> storeOn(const QString& path)
    {
        // The store comes first, because its constructor sets up the tables that the raw inserts
        // need.
        auto store = std::make_unique<ovDatabase>(path, thumbs());
        // Clears a connection left by an earlier call under the same name; removing a name that is
        // not registered does nothing.
        QSqlDatabase::removeDatabase(QStringLiteral("libraryFixture"));
        // The local handle ends with this function, but the connection stays registered under its
        // name, and insertRow() finds it there.
        QSqlDatabase fixture = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("libraryFixture"));
        fixture.setDatabaseName(path);
        fixture.open();
        return store;
    }

private slots:
    void initTestCase() { m_folder = ovTest::makeTempFolder(QStringLiteral("library")); }

    void cleanup()
    {
        {
            // QtTest calls this after each test function and each data row, including tests that
            // never called storeOn(). Passing false avoids opening the connection just to close
            // it, and an unknown name gives an invalid handle on which close() is harmless.
            QSqlDatabase fixture = QSqlDatabase::database(QStringLiteral("libraryFixture"), false);
            fixture.close();
        }
        // This stands outside the block above so that the handle is already destroyed when the
        // connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("libraryFixture"));
    }

    void otherSchemasKeepTheirRows_data()
    {
        QTest::addColumn<int>("columns");
        // The two rows lie one column either side of the library's own 17: with 16 the list of
        // names ends at reserved3, with 18 it runs to reserved5.
        QTest::newRow("older, 16 columns") << 16;
        QTest::newRow("newer, 18 columns") << 18;
    }
    // A main table of another shape is never taken as it stands nor dropped: the file is set
    // aside and its rows are carried into a new one of the library's own shape.
    void otherSchemasKeepTheirRows()
    {
        QFETCH(int, columns);
        const QString path = freshFile();
        {
            // The block closes this connection before the store opens the file, since the store
            // has to move the file aside.
            Sql s(path);
            const QStringList names = {"uuid",        "displayname", "fullname",  "grouping",  "resolution",
                                       "filesize",    "createdtime", "addedtime", "inspected", "isdefect",
                                       "defectratio", "comments",    "type",      "reserved1", "reserved2",
                                       "reserved3",   "reserved4",   "reserved5"};
            QStringList defs, values;
            for (int c = 0; c < columns; ++c)
            {
                // Column 2 is the primary key and holds the path, and column 0 holds the id. The
                // others are filled with 0, enough to show that the row survives.
                defs << (c == 2 ? QStringLiteral("fullname varchar(512) primary key") : names.at(c));
                values << (c == 2   ? QStringLiteral("'/data/a.png'")
                           : c == 0 ? QStringLiteral("'{id}'")
                                    : QStringLiteral("0"));
            }
            QVERIFY(s.exec(QStringLiteral("CREATE TABLE _ORVIMAIN(%1)").arg(defs.join(QLatin1Char(',')))));
            QVERIFY(s.exec(QStringLiteral("INSERT INTO _ORVIMAIN VALUES(%1)").arg(values.join(QLatin1Char(',')))));
            QVERIFY(s.exec(QStringLiteral("CREATE TABLE _FAVORITE(fullname varchar(512) primary key)")));
            QVERIFY(s.exec(QStringLiteral("INSERT INTO _FAVORITE VALUES('/data/a.png')")));
        }
        // The conversion happens in the constructor; no further call is needed before the carried
        // rows and favourites can be read.
        ovDatabase store(path, thumbs());
        QCOMPARE(store.totalCount(), 1);
        QCOMPARE(store.value(QStringLiteral("/data/a.png"), QStringLiteral("uuid")).toString(), QStringLiteral("{id}"));
        QCOMPARE(store.paths(SHOW_FAVORITE), QStringList{QStringLiteral("/data/a.png")});
        Sql s(path);
        // The schema is read through a separate connection, so this checks the file itself and not
        // what the store reports about it.
        QCOMPARE(s.db.record(QStringLiteral("_ORVIMAIN")).count(), 17);
        // The old file stays beside the new one, under its own name plus ".damaged-" and a suffix.
        // Exactly one match means it was set aside once.
        QCOMPARE(QDir(QFileInfo(path).absolutePath())
                     .entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files)
                     .size(),
                 1);
    }

    void columnLookups()
    {
        const QString path = freshFile();
        auto store = storeOn(path);
        insertRow(*store, QStringLiteral("/data/b.png"), QStringLiteral("{b}"), 100);
        QCOMPARE(store->value(QStringLiteral("/data/b.png"), QStringLiteral("displayname")).toString(),
                 QStringLiteral("b.png"));
        QCOMPARE(store->value(QStringLiteral("/data/b.png"), QStringLiteral("comments")).toString(),
                 QStringLiteral("0"));
        QCOMPARE(store->value(QStringLiteral("/data/b.png"), QStringLiteral("defectratio")).toInt(), 7);
        QCOMPARE(store->value(QStringLiteral("/data/b.png"), QStringLiteral("reserved1")).toInt(), 11);
        // With a row present, a column name in the wrong case still gives a valid value, equal to
        // 0. A path without a row gives an invalid variant, so isValid() tells the two apart.
        QCOMPARE(store->value(QStringLiteral("/data/b.png"), QStringLiteral("Comments")), QVariant(0));
        QVERIFY(!store->value(QStringLiteral("/data/none.png"), QStringLiteral("uuid")).isValid());
        // Sizes beyond 32 bits and a "0" comment read as no comment.
        ovLibraryImageRecord* r = store->record(QStringLiteral("/data/b.png"));
        // Cut to 32 bits, 5000000000 would read as 705032704.
        QCOMPARE(r->filesize, Q_INT64_C(5000000000));
        QCOMPARE(r->comments, QString());
        QCOMPARE(r->folder, QStringLiteral("/data"));
        // The same pointer must come back, because the store hands out one shared record per path
        // and holders rely on seeing its changes.
        QCOMPARE(store->record(QStringLiteral("/data/b.png")), r);
        // A listing reuses the record and builds the others from its rows.
        insertRow(*store, QStringLiteral("/data/c.png"), QStringLiteral("{c}"), 100, QStringLiteral("grp"));
        const QList<ovLibraryImageRecord*> listed = store->records(SHOW_ALL);
        QCOMPARE(listed.size(), 2);
        QVERIFY(listed.contains(r));
        for (const ovLibraryImageRecord* l : listed)
        {
            if (l != r)
            {
                // This record was not asked for singly before, so its fields show that the listing
                // itself fills them in.
                QCOMPARE(l->uuid, QStringLiteral("{c}"));
                QCOMPARE(l->grouping, QStringLiteral("grp"));
                QCOMPARE(l->filesize, Q_INT64_C(5000000000));
            }
        }
    }

    // Paths, groups and comments with quotes are stored as given; a group named like a
    // column matches only its own images.
    void valuesAreBound()
    {
        const QString path = freshFile();
        auto store = storeOn(path);
        // The path holds both kinds of quote, a semicolon and the SQL comment mark, so pasting it
        // into a statement's text would end the literal early.
        const QString odd = QStringLiteral("/data/a\"b'c; --.png");
        insertRow(*store, odd, QStringLiteral("{q}"), 100);
        insertRow(*store, QStringLiteral("/data/plain.png"), QStringLiteral("{p}"), 100, QStringLiteral("x"));
        // SQLite reads a double-quoted word as a column if one has that name. A pasted "fullname"
        // would compare the group with each row's path instead of with this text.
        QVERIFY(store->setGrouping({odd}, QStringLiteral("fullname")));
        QCOMPARE(store->pathsOfGroup(QStringLiteral("fullname")), QStringList{odd});
        QVERIFY(store->setComments({odd}, QStringLiteral("said \"no\"")));
        QCOMPARE(store->value(odd, QStringLiteral("comments")).toString(), QStringLiteral("said \"no\""));
        QVERIFY(store->setFavorite(odd, true));
        QVERIFY(store->setFavorite(odd, true)); // twice is still one favourite
        QCOMPARE(store->paths(SHOW_FAVORITE), QStringList{odd});
        // A path named twice in one import is one row; neither is a conflict that keeps a write.
        QVERIFY(store->setLastImport({odd, QStringLiteral("/x/it's.png"), odd}));
        // Three paths with one repeated leave two. "/x/it's.png" counts although it has no image
        // row, so the import list does not depend on the main table.
        QCOMPARE(store->paths(SHOW_LAST_IMPORT).size(), 2);
        QCOMPARE(store->heldEdits(), 0);
        // Renaming goes by uuid and changes only the display name; the look-up below still finds
        // the row under its old path.
        QVERIFY(store->renameImage(QStringLiteral("{q}"), QStringLiteral("new \"name\"")));
        QCOMPARE(store->value(odd, QStringLiteral("displayname")).toString(), QStringLiteral("new \"name\""));
    }

    // Renaming a group takes its images along; removing it leaves them ungrouped.
    void groupsFollowRenameAndRemoval()
    {
        const QString path = freshFile();
        auto store = storeOn(path);
        insertRow(*store, QStringLiteral("/g/1.png"), QStringLiteral("{1}"), 1, QStringLiteral("Line A"));
        insertRow(*store, QStringLiteral("/g/2.png"), QStringLiteral("{2}"), 1, QStringLiteral("Line A"));
        // Fetched before the rename and not again afterwards, so the checks on r show that the
        // existing record is updated in place along with the rows.
        ovLibraryImageRecord* r = store->record(QStringLiteral("/g/1.png"));
        QVERIFY(store->renameGroup(QStringLiteral("Line A"), QStringLiteral("Line B")));
        QCOMPARE(store->pathsOfGroup(QStringLiteral("Line B")).size(), 2);
        QCOMPARE(r->grouping, QStringLiteral("Line B"));
        QVERIFY(store->removeGroup(QStringLiteral("Line B")));
        QVERIFY(store->pathsOfGroup(QStringLiteral("Line B")).isEmpty());
        QCOMPARE(r->grouping, QString());
    }

    void filterBounds_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDateTime>("now");
        // The range is half open: start belongs to it, end does not. An invalid QDateTime as end
        // means there is no upper bound.
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // An afternoon time shows that the time of day is dropped: the expected bounds all lie at
        // midnight.
        const QTime t(14, 37, 25);
        auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        QTest::newRow("today") << int(SHOW_TODAY) << QDateTime(QDate(2026, 3, 2), t) << at(2026, 3, 2) << QDateTime();
        QTest::newRow("yesterday") << int(SHOW_YESTERDAY) << QDateTime(QDate(2026, 3, 2), t) << at(2026, 3, 1)
                                   << at(2026, 3, 2);
        // Weeks begin on Monday. 8 March 2026 is a Sunday, so it still belongs to the week that
        // began on 2 March.
        QTest::newRow("this week, Sunday")
            << int(SHOW_THIS_WEEK) << QDateTime(QDate(2026, 3, 8), t) << at(2026, 3, 2) << QDateTime();
        QTest::newRow("this week, Monday")
            << int(SHOW_THIS_WEEK) << QDateTime(QDate(2026, 3, 2), t) << at(2026, 3, 2) << QDateTime();
        // 4 March 2026 is a Wednesday in the week from 2 March; seven days earlier is 23 February,
        // across a month's end.
        QTest::newRow("last week") << int(SHOW_LAST_WEEK) << QDateTime(QDate(2026, 3, 4), t) << at(2026, 2, 23)
                                   << at(2026, 3, 2);
        // In January the previous month lies in the previous year, so both month and year must
        // step back.
        QTest::newRow("last month, January")
            << int(SHOW_LAST_MONTH) << QDateTime(QDate(2025, 1, 15), t) << at(2024, 12, 1) << at(2025, 1, 1);
        QTest::newRow("last month, March")
            << int(SHOW_LAST_MONTH) << QDateTime(QDate(2025, 3, 15), t) << at(2025, 2, 1) << at(2025, 3, 1);
        QTest::newRow("this year") << int(SHOW_THIS_YEAR) << QDateTime(QDate(2025, 3, 15), t) << at(2025, 1, 1)
                                   << QDateTime();
    }
    void filterBounds()
    {
        QFETCH(int, filter);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const auto b = ovDatabase::filterBounds(SHOWIMAGES(filter), now);
        QCOMPARE(b.first, start);
        QCOMPARE(b.second, end);
    }

    // Each image falls under exactly one day: midnight belongs to the day it starts.
    void filtersSelectTheirRows()
    {
        const QString path = freshFile();
        auto store = storeOn(path);
        // A fixed time is handed to each query, so the result does not depend on the day the test
        // runs.
        const QDateTime now(QDate(2026, 3, 2), QTime(14, 37, 25));
        const QDateTime midnight(QDate(2026, 3, 2), QTime(0, 0));
        // The added time is stored in whole seconds since the epoch. The three rows lie at 0, 10
        // and -1 seconds from midnight, the last being 23:59:59 of the day before.
        insertRow(*store, QStringLiteral("/t/midnight.png"), QStringLiteral("{m}"), midnight.toSecsSinceEpoch());
        insertRow(*store, QStringLiteral("/t/early.png"), QStringLiteral("{e}"),
                  midnight.addSecs(10).toSecsSinceEpoch());
        insertRow(*store, QStringLiteral("/t/lastnight.png"), QStringLiteral("{l}"),
                  midnight.addSecs(-1).toSecsSinceEpoch());
        QStringList today = store->paths(SHOW_TODAY, now);
        // Sorted because the order of the listing is not part of what is checked.
        today.sort();
        QCOMPARE(today, (QStringList{QStringLiteral("/t/early.png"), QStringLiteral("/t/midnight.png")}));
        QCOMPARE(store->paths(SHOW_YESTERDAY, now), QStringList{QStringLiteral("/t/lastnight.png")});
        // insertRow() marks its rows as inspected and not defective, so all three match here and
        // none match the defect filter below.
        QCOMPARE(store->paths(SHOW_INSPECTED, now).size(), 3);
        QVERIFY(store->paths(SHOW_DEFECT, now).isEmpty());
        QVERIFY(store->paths(SHOWIMAGES(15), now).isEmpty());
    }

    // Removal: rows, favourites and thumbnails go together; the count drops by the rows that
    // existed; a forged UUID never names a file to delete.
    void removalIsCountedAndConfined()
    {
        const QString path = freshFile();
        auto store = storeOn(path);
        const QString id = QUuid::createUuid().toString();
        insertRow(*store, QStringLiteral("/r/1.png"), id, 1);
        insertRow(*store, QStringLiteral("/r/2.png"), QStringLiteral("/../victim"), 1);
        // Running the set-up again on existing tables keeps their contents and returns the number
        // of image rows, including those inserted past the store.
        QCOMPARE(store->createTables(), 2);
        // With the id "/../victim" the thumbnail path would be Thumbnails/../victim.png, which
        // resolves to this very file.
        const QString victim = m_folder + QStringLiteral("/victim.png");
        QVERIFY(ovTest::writeFile(victim, "keep"));
        QVERIFY(store->writeThumbnail(id, QImage(1000, 100, QImage::Format_RGB32)));
        QVERIFY(!store->writeThumbnail(QStringLiteral("/../victim"), QImage(10, 10, QImage::Format_RGB32)));
        const QString thumb = thumbs() + id + QStringLiteral(".png");
        // A thumbnail is 200 x 150 whatever the picture's shape; here the source was 1000 x 100.
        QCOMPARE(QImage(thumb).size(), QSize(200, 150));
        QVERIFY(store->thumbnailPath(QStringLiteral("/../victim")).isEmpty());
        QVERIFY(store->setFavorite(QStringLiteral("/r/1.png"), true));
        // A path without an image row can be a favourite too. Removal has to clear it as well, or
        // the favourites would not be empty below.
        QVERIFY(store->setFavorite(QStringLiteral("/r/none.png"), true));
        // Makes the store hold a record for this path, so the last check can show that removal
        // drops it.
        store->record(QStringLiteral("/r/1.png"));

        QCOMPARE(store->removeImages(
                     {QStringLiteral("/r/1.png"), QStringLiteral("/r/2.png"), QStringLiteral("/r/none.png")}),
                 2);
        QCOMPARE(store->totalCount(), 0);
        QVERIFY(!QFile::exists(thumb));
        QVERIFY(QFile::exists(victim));
        QVERIFY(store->paths(SHOW_FAVORITE).isEmpty());
        QVERIFY(store->record(QStringLiteral("/r/1.png"))->uuid.isEmpty()); // built afresh, no row
    }

    // Images that enter the program enter the library once, with their file's facts.
    void importedImagesAreAdded()
    {
        const QString path = freshFile();
        ovDatabase store(path, thumbs());
        const QString file = m_folder + QStringLiteral("/board 1.png");
        QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(file));
        // cv::Mat takes rows before columns: 30 rows by 40 columns is the 40 x 30 picture saved
        // above, and the resolution is stored as width x height.
        auto image = std::make_unique<ovImage>(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), QStringLiteral("board 1.png"));
        image->setFullPath(file);
        image->setId(QUuid::createUuid().toString());
        image->setInspected(true);
        image->setNG(true);
        // No file exists at this path, so the image is passed over and addImages() returns 1 for
        // the list of two.
        auto missing = std::make_unique<ovImage>(cv::Mat(), QStringLiteral("gone.png"));
        missing->setFullPath(m_folder + QStringLiteral("/gone.png"));
        QList<ovImage*> list{image.get(), missing.get()};
        QCOMPARE(store.addImages(list), 1);
        // The second call finds the path already present and adds nothing; the count returned is
        // of new rows, not of images passed.
        QCOMPARE(store.addImages(list), 0);
        QCOMPARE(store.totalCount(), 1);
        QCOMPARE(store.value(file, QStringLiteral("uuid")).toString(), image->id());
        QCOMPARE(store.value(file, QStringLiteral("displayname")).toString(), QStringLiteral("board 1.png"));
        QCOMPARE(store.value(file, QStringLiteral("filesize")).toLongLong(), QFileInfo(file).size());
        QCOMPARE(store.value(file, QStringLiteral("resolution")).toString(), QStringLiteral("40 x 30"));
        QCOMPARE(store.paths(SHOW_DEFECT), QStringList{file});
        QCOMPARE(store.paths(SHOW_TODAY), QStringList{file});
    }

    // Writes past the file-size limit fail as on a full disk: a library that cannot be created
    // leaves no journal behind, and one that cannot grow keeps every row it had and the edit it
    // could not take, written once there is room.
    void fileSizeLimitKeepsTheLibrary()
    {
        const QString path = freshFile();
        {
            // 512 bytes is less than one SQLite page of the default 4096, so not even the first
            // page fits. Declared before the store, the limit outlasts it and also covers its
            // closing.
            const FileSizeLimit limit(512);
            ovDatabase store(path, thumbs());
            QVERIFY(store.paths(SHOW_ALL).isEmpty());
        }
        // SQLite takes a leftover journal as a sign of an interrupted write and would try to roll
        // it back into the next database opened at this path.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QFile::remove(path);

        ovDatabase store(path, thumbs());
        const QString file = m_folder + QStringLiteral("/kept.png");
        QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(file));
        auto image = std::make_unique<ovImage>(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), QStringLiteral("kept.png"));
        image->setFullPath(file);
        image->setId(QUuid::createUuid().toString());
        QList<ovImage*> list{image.get()};
        QCOMPARE(store.addImages(list), 1);
        // With the limit at exactly the present size, existing pages can still be rewritten but
        // the file cannot grow. The 64 KiB comment needs about 16 further pages of 4096 bytes, so
        // its write must fail.
        const qint64 size = QFileInfo(path).size();
        const QVariant comments = store.value(file, QStringLiteral("comments"));
        const QString longComment(64 * 1024, QLatin1Char('c'));
        {
            const FileSizeLimit limit(size);
            // Taken and kept, not written: the file stays as it was.
            QVERIFY(store.setComments({file}, longComment));
            // setComments() returns true for an edit that is only held, so heldEdits() is what
            // tells a kept edit from a written one.
            QCOMPARE(store.heldEdits(), 1);
        }
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(store.paths(SHOW_ALL), QStringList{file});
        // Reading gives what the file holds; the held comment does not show until it is written.
        QCOMPARE(store.value(file, QStringLiteral("comments")), comments);
        {
            Sql outside(path);
            // Declared after the connection, the query is destroyed before it, as the removal in
            // ~Sql() requires.
            QSqlQuery q(outside.db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
        // With room again the kept comment goes first, then the edit that brought it.
        QVERIFY(store.setFavorite(file, true));
        QCOMPARE(store.heldEdits(), 0);
        QCOMPARE(store.value(file, QStringLiteral("comments")).toString(), longComment);
        QCOMPARE(store.paths(SHOW_FAVORITE), QStringList{file});
    }

    // An import of many large pictures lists them all, shows the last and records every one in
    // the library with its true size and a thumbnail, without ever holding the pixels of the
    // others: resident memory stays far below what they take decoded.
    void largeImportIsNotDecodedAtOnce()
    {
        constexpr int kPictures = 24;
        constexpr int kWidth = 2400;
        constexpr int kHeight = 2000;
        const QString folder = m_folder + QStringLiteral("/large");
        QVERIFY(QDir().mkpath(folder));
        QStringList files;
        {
            // The block frees this buffer before memory is measured, so it is not counted in the
            // starting figure.
            cv::Mat pixels(kHeight, kWidth, CV_16UC1);
            for (int i = 0; i < kPictures; ++i)
            {
                cv::randu(pixels, cv::Scalar(500 + 10 * i), cv::Scalar(30000));
                files << QDir(folder).filePath(QStringLiteral("Module%1_top.tif").arg(i));
                QVERIFY(cv::imwrite(files.last().toStdString(), pixels, {cv::IMWRITE_TIFF_COMPRESSION, 1}));
            }
        }
        ovDatabase store(freshFile(), thumbs());
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        // Connected before the import, because the store learns of the new images only through
        // this signal.
        connect(manager, &ovCore_ImageManager::sigAddVImages, &store, &ovDatabase::slotAddVImages);

        const long before = long(ovProcessResidentKB());
        // The peak is reset after the starting figure is taken, so that making the test files does
        // not count. Where it cannot be reset, the present resident size stands in for the peak.
        const bool peakKnown = ovResetPeakResident();
        const QList<ovImage*> images = manager->importImageFiles(files, false, true);
        QCOMPARE(images.size(), kPictures);
        QCOMPARE(manager->processingImage(), images.last());
        auto thumbnailsWritten = [&] {
            int written = 0;
            for (const ovImage* image : images)
                written += QFileInfo::exists(store.thumbnailPath(image->id())) ? 1 : 0;
            return written;
        };
        // Thumbnails may still be missing when the import returns, so the count is polled with the
        // event loop running, for up to two minutes.
        QTRY_COMPARE_WITH_TIMEOUT(thumbnailsWritten(), kPictures, 120000);
        const long peak = peakKnown ? long(ovProcessPeakResidentKB()) : long(ovProcessResidentKB());
        const long after = long(ovProcessResidentKB());

        // One picture takes 2400 * 2000 * 2 bytes, or 9375 KiB, and 24 of them 225000 KiB. The
        // limit of a third is 75000 KiB, the room of eight decoded pictures.
        const long decodedSumKiB = long(kPictures) * kWidth * kHeight * 2 / 1024;
        qInfo("decoded sum %ld KiB; resident before %ld KiB, peak %+ld KiB, after %+ld KiB", decodedSumKiB, before,
              peak - before, after - before);
        // The pictures that are not shown were never read into the images.
        for (int i = 0; i + 1 < kPictures; ++i)
            QVERIFY(images.at(i)->originalMat().empty());
        QVERIFY2(
            peak - before < decodedSumKiB / 3,
            qPrintable(QStringLiteral("peak growth %1 KiB of %2 KiB decoded").arg(peak - before).arg(decodedSumKiB)));
        for (const ovImage* image : images)
        {
            QCOMPARE(store.value(image->fullPath(), QStringLiteral("resolution")).toString(),
                     QStringLiteral("%1 x %2").arg(kWidth).arg(kHeight));
            QVERIFY(QFileInfo::exists(store.thumbnailPath(image->id())));
            const QImage thumbnail(store.thumbnailPath(image->id()));
            QCOMPARE(thumbnail.size(), QSize(200, 150));
        }
        // The manager is a shared instance that outlives this local store. It is disconnected and
        // then emptied, so later tests start without these images.
        disconnect(manager, nullptr, &store, nullptr);
        manager->slotRemoveAllVImages();
    }

    // A row written before the size was known (an older version wrote "0 x 0") gets the true
    // size once the thumbnail is made from the file.
    void unknownSizesAreCompleted()
    {
        auto owned = storeOn(freshFile());
        ovDatabase& store = *owned;
        const QString file = m_folder + QStringLiteral("/later.png");
        QVERIFY(cv::imwrite(file.toStdString(), cv::Mat(30, 70, CV_8UC1, cv::Scalar(90))));
        insertRow(store, file, QUuid::createUuid().toString(), 1);
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("libraryFixture")));
        // insertRow() writes '640 x 480', so the unknown size has to be set afterwards; without a
        // WHERE clause this changes the file's only row.
        QVERIFY(q.exec(QStringLiteral("UPDATE _ORVIMAIN SET resolution = '0 x 0'")));
        ovImage image(file);
        // The image must carry the row's uuid, since the thumbnail is stored under the image's id.
        image.setId(store.value(file, QStringLiteral("uuid")).toString());
        image.setFullPath(file);
        QList<ovImage*> list{&image};
        // The slot is called directly, with no manager involved. The list points to a local image,
        // which has to live until the polling below has seen the result.
        store.slotAddVImages(list);
        QTRY_COMPARE(store.value(file, QStringLiteral("resolution")).toString(), QStringLiteral("70 x 30"));
        // The size came from the file while the image stayed without pixels: learning it must not
        // load the picture into the image.
        QVERIFY(image.originalMat().empty());
        QCOMPARE(QImage(store.thumbnailPath(image.id())).size(), QSize(200, 150));
    }
};

OV_TEST_MAIN(tst_library)
#include "tst_library.moc"
