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
#include "database/ovStoreFile.h"
#include "image/ovImage.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"
#include "storeFaults.h"

namespace {
// Reads a file with a connection of its own, as the next start would.
QStringList namesIn(const QString& path, const QString& sql)
{
    QStringList out;
    if (!QFileInfo::exists(path))
        return out;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
        {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    out << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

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
    void start() override
    {
        m_store = std::make_unique<ovAnalystDataBase>(m_path, nullptr);
        m_collector = std::make_unique<ovAnalyst>(m_store.get());
        m_collector->setGroupOfTemplate([](const QString&) { return QStringLiteral("A"); });
    }
    void stop() override
    {
        m_collector.reset();
        m_store.reset();
    }
    void record(const QString& name) override
    {
        ovImage image(cv::Mat(), name);
        image.setName(name);
        image.setId(QUuid::createUuid().toString());
        image.setInspected(true);
        image.setProperty("UsingTemplate", QStringLiteral("TA1"));
        image.setProperty("Time_InspectionFinished", QDateTime::currentDateTime().addSecs(-100 + (m_count++)));
        m_collector->recordImages({&image});
    }
    int kept() const override { return m_collector->keptWrites(); }
    QStringList namesInFile(const QString& file) const override
    {
        return namesIn(file, QStringLiteral("SELECT imageName FROM _ANALYST_IMAGE_INFO"));
    }
    void writeOtherShape() override { writeForeignTable(QStringLiteral("_ANALYST_IMAGE_INFO")); }
    QString mainTable() const override { return QStringLiteral("_ANALYST_IMAGE_INFO"); }
    QString plainColumn() const override { return QStringLiteral("moduleNumber"); }
    QString plainColumnType() const override { return QStringLiteral("INTEGER"); }

private:
    std::unique_ptr<ovAnalystDataBase> m_store;
    std::unique_ptr<ovAnalyst> m_collector;
    int m_count = 0;
};

class LibraryStore : public Store
{
public:
    LibraryStore(const QString& path, const QString& pictures) : Store(path), m_pictures(pictures) {}
    void start() override
    {
        m_store = std::make_unique<ovDatabase>(m_path, QFileInfo(m_path).absolutePath() + QStringLiteral("/Thumbs"));
    }
    void stop() override { m_store.reset(); }
    void record(const QString& name) override
    {
        // The picture is there before any fault: the library records files that exist.
        const QString file = m_pictures + QLatin1Char('/') + name;
        QVERIFY(QFileInfo::exists(file));
        ovImage image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), name);
        image.setFullPath(file);
        image.setId(QUuid::createUuid().toString());
        m_store->addImages({&image});
    }
    int kept() const override { return m_store->heldImages(); }
    QStringList namesInFile(const QString& file) const override
    {
        return namesIn(file, QStringLiteral("SELECT displayname FROM _ORVIMAIN"));
    }
    void writeOtherShape() override { writeForeignTable(QStringLiteral("_ORVIMAIN")); }
    QString mainTable() const override { return QStringLiteral("_ORVIMAIN"); }
    QString plainColumn() const override { return QStringLiteral("defectratio"); }
    QString plainColumnType() const override { return QStringLiteral("integer"); }

protected:
    QString m_pictures;
    std::unique_ptr<ovDatabase> m_store;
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
        m_store->addImages({&image, &other});
        QVERIFY(m_store->renameImage(image.id(), name));
        QVERIFY(m_store->setComments({file}, QStringLiteral("checked ") + name));
        QVERIFY(m_store->setGrouping({file}, QStringLiteral("draft")));
        QVERIFY(m_store->renameGroup(QStringLiteral("draft"), QStringLiteral("kept")));
        QVERIFY(m_store->setFavorite(file, true));
        QCOMPARE(m_store->removeImages({gone()}), 1);
        image.setInspected(true);
        image.setNG(true);
        // A name recorded again keeps the verdict its row already tells: nothing to write then.
        m_store->updateVerdict(&image);
        // The window's records show the edits at once, written or kept.
        const ovLibraryImageRecord* shown = m_store->record(file);
        QVERIFY(shown);
        QCOMPARE(shown->comments, QStringLiteral("checked ") + name);
        QCOMPARE(shown->grouping, QStringLiteral("kept"));
        QCOMPARE(shown->inspected, 1);
        QCOMPARE(shown->isdefect, 1);
    }
    int kept() const override { return m_store->heldEdits(); }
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
} // namespace

Q_DECLARE_METATYPE(Fault)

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
        const bool library = store != QLatin1String("statistics");
        QFETCH(bool, quitDuringFault);
        const QString root = ovTest::makeTempFolder(QStringLiteral("faults"));
        const QString folder = root + QStringLiteral("/Database");
        const QString pictures = root + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(pictures));
        for (const char* name : {"before.png", "during.png", "filler.png"})
            QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(pictures + QLatin1Char('/') + name));
        const QString path =
            folder + (library ? QStringLiteral("/orvi.db.sqlite") : QStringLiteral("/orvi.statistics.sqlite"));
        std::unique_ptr<Store> rig;
        if (store == QLatin1String("library edits"))
            rig = std::make_unique<LibraryEditStore>(path, pictures);
        else if (library)
            rig = std::make_unique<LibraryStore>(path, pictures);
        else
            rig = std::make_unique<StatisticsStore>(path);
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
        const QString root = ovTest::makeTempFolder(QStringLiteral("journal"));
        const QString folder = root + QStringLiteral("/Database");
        const QString pictures = root + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(pictures));
        const QStringList results{QStringLiteral("one.png"), QStringLiteral("two.png"), QStringLiteral("three.png")};
        for (const QString& name : results + QStringList{QStringLiteral("after.png")})
            QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(pictures + QLatin1Char('/') + name));
        const bool library = store != QLatin1String("statistics");
        const QString path =
            folder + (library ? QStringLiteral("/orvi.db.sqlite") : QStringLiteral("/orvi.statistics.sqlite"));
        std::unique_ptr<Store> rig;
        if (library)
            rig = std::make_unique<LibraryStore>(path, pictures);
        else
            rig = std::make_unique<StatisticsStore>(path);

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
