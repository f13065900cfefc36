// The journal of results the statistics database or the image library could not write, when it is
// attacked or cannot be changed: a link (to a file or a device), a pipe, a folder that cannot be
// written, a journal that cannot be removed, and both of its folders unwritable. Nothing is written
// through a link, every result acknowledged is in the store exactly once after the fault is mended
// or the program started again, a record the user removed does not come back, and a result that
// could be neither written nor kept is not acknowledged.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ovStoreFaults.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovDatabase.h"
#include "database/ovStoreFile.h"
#include "image/ovImage.h"
#include "ovImmutableFile.h"
#include "ovLogCatcher.h"
#include "ovStoreRigs.h"
#include "ovTestSupport.h"
#include "platform/ovKeeper.h"
#include "storeFaults.h"

namespace {
mode_t nodeKind(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A file no one may change or remove while it lives, the administrator neither.
class Immutable
{
public:
    explicit Immutable(const QString& path) : m_path(path) {}
    ~Immutable() { set(false); }
    bool set(bool on)
    {
        if (on == m_set)
            return true;
        if (!immutableFile::setFlag(m_path, on))
            return false;
        m_set = on;
        return true;
    }

private:
    QString m_path;
    bool m_set = false;
};

// Another program holds the database while it lives: nothing can be written to it.
class Holder
{
public:
    explicit Holder(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~Holder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isHeld() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

class Rig
{
public:
    Rig(const QString& path, const QString& pictures) : m_path(path), m_pictures(pictures) {}
    virtual ~Rig() = default;
    QString path() const { return m_path; }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void record(const QString& name) = 0;
    virtual int held() const = 0;
    // The user removes the record of that name.
    virtual void remove(const QString& name) = 0;
    virtual QStringList names() const = 0;

protected:
    QString m_path;
    QString m_pictures;
};

class StatisticsRig : public Rig
{
public:
    using Rig::Rig;
    void start() override { m_statistics.start(m_path); }
    void stop() override { m_statistics.stop(); }
    void record(const QString& name) override { m_statistics.record(name); }
    int held() const override { return m_statistics.collector()->keptWrites(); }
    void remove(const QString&) override { m_statistics.collector()->clearAllTablesAndRefresh(); }
    QStringList names() const override { return storeRigs::Statistics::namesInFile(m_path); }

private:
    storeRigs::Statistics m_statistics;
};

class LibraryRig : public Rig
{
public:
    using Rig::Rig;
    void start() override { m_library.start(m_path); }
    void stop() override { m_library.stop(); }
    void record(const QString& name) override { m_library.record(m_pictures, name); }
    int held() const override { return m_library.store()->heldEdits(); }
    void remove(const QString& name) override
    {
        QCOMPARE(m_library.store()->removeImages({m_pictures + QLatin1Char('/') + name}), 1);
    }
    QStringList names() const override { return storeRigs::Library::namesInFile(m_path); }

private:
    storeRigs::Library m_library;
};

enum class Fault
{
    LinkToFile,
    LinkToDevice,
    Fifo,
    FolderUnwritable,
    CannotBeRemoved,
    CannotBeRemovedThenCarriedOver,
    BothFoldersUnwritable
};
} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_journalfaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<_ANALYST_INSPECTION_STATUS>("_ANALYST_INSPECTION_STATUS");
        qRegisterMetaType<IMAGE_READY_FOR_INSPECTION>("IMAGE_READY_FOR_INSPECTION");
    }

    void acknowledgedOnceAndNeverThroughALink_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<Fault>("fault");
        const struct
        {
            const char* name;
            Fault fault;
        } faults[] = {{"journal a link to a file", Fault::LinkToFile},
                      {"journal a link to a device", Fault::LinkToDevice},
                      {"journal a pipe", Fault::Fifo},
                      {"journal's folder not writable", Fault::FolderUnwritable},
                      {"journal cannot be removed", Fault::CannotBeRemoved},
                      {"journal cannot be removed, the store carried over", Fault::CannotBeRemovedThenCarriedOver},
                      {"both folders not writable", Fault::BothFoldersUnwritable}};
        for (const char* store : {"statistics", "library"})
            for (const auto& f : faults)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(store, f.name)))
                    << QString::fromLatin1(store) << f.fault;
    }

    void acknowledgedOnceAndNeverThroughALink()
    {
        QFETCH(QString, store);
        QFETCH(Fault, fault);
        const QString root = ovTest::makeTempFolder(QStringLiteral("journalfaults"));
        const QString folder = root + QStringLiteral("/Database");
        const QString pictures = root + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(pictures));
        const QStringList results{QStringLiteral("before.png"), QStringLiteral("one.png"), QStringLiteral("two.png")};
        for (const QString& name : results)
            QVERIFY(QImage(40, 30, QImage::Format_Grayscale8).save(pictures + QLatin1Char('/') + name));
        const bool library = store == QLatin1String("library");
        const bool stuck = fault == Fault::CannotBeRemoved || fault == Fault::CannotBeRemovedThenCarriedOver;
        // A folder of the test's own per row: the fallback place is named after the whole path.
        const QString path =
            folder + (library ? QStringLiteral("/orvi.db.sqlite") : QStringLiteral("/orvi.statistics.sqlite"));
        std::unique_ptr<Rig> rig;
        if (library)
            rig = std::make_unique<LibraryRig>(path, pictures);
        else
            rig = std::make_unique<StatisticsRig>(path, pictures);
        const QString journal = ovStoreFile::pendingFile(path);
        const QString fallback = ovStoreFile::fallbackPendingFile(path);
        QVERIFY(QDir().mkpath(QFileInfo(fallback).absolutePath()));

        rig->start();
        rig->record(results.at(0));
        QCOMPARE(rig->names(), QStringList{results.at(0)});

        // The journal's place attacked, or its folders blocked, while the database cannot be
        // written: what the store is given goes to the journal, or nowhere.
        const QString elsewhere = root + QStringLiteral("/elsewhere.txt");
        const QByteArray elsewhereBytes("another program's file\n");
        {
            QFile file(elsewhere);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(elsewhereBytes) == elsewhereBytes.size());
        }
        const mode_t nullKind = nodeKind(QStringLiteral("/dev/null"));
        switch (fault)
        {
        case Fault::LinkToFile:
            QVERIFY(QFile::link(elsewhere, journal));
            break;
        case Fault::LinkToDevice:
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), journal));
            break;
        case Fault::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
            break;
        default:
            break;
        }
        const mode_t journalKind = nodeKind(journal);
        storeFaults::BlockedFolder blockedStore(folder);
        storeFaults::BlockedFolder blockedConfig(QFileInfo(fallback).absolutePath());
        std::unique_ptr<Holder> holder;
        if (fault == Fault::FolderUnwritable || fault == Fault::BothFoldersUnwritable)
            QVERIFY(blockedStore.block());
        else
        {
            holder = std::make_unique<Holder>(path);
            QVERIFY(holder->isHeld());
        }
        if (fault == Fault::BothFoldersUnwritable)
            QVERIFY(blockedConfig.block());

        ovLogCatcher log;
        QStringList acknowledged{results.at(0)};
        for (const QString& name : results.mid(1))
        {
            rig->record(name);
            // The write really failed: the result waits.
            QVERIFY(rig->held() > 0);
            // What the remote control answers: acknowledged only when it is kept on the disk.
            if (!ovKeeper::instance()->holdsUnkept())
                acknowledged << name;
        }
        if (fault == Fault::BothFoldersUnwritable)
        {
            QCOMPARE(acknowledged, QStringList{results.at(0)});
            QVERIFY(ovStoreFaults::current().join(QLatin1Char(' ')).contains(QStringLiteral("not kept")));
            // Mended while the program runs: written then, and kept from then on.
            QVERIFY(blockedConfig.unblock());
            QVERIFY(blockedStore.unblock());
            ovKeeper::instance()->retryNow();
            QTRY_COMPARE_WITH_TIMEOUT(rig->held(), 0, 30000);
            QVERIFY(!ovKeeper::instance()->holdsUnkept());
            const QStringList names = rig->names();
            for (const QString& name : results)
                QCOMPARE(names.count(name), 1);
            rig->stop();
            return;
        }
        QCOMPARE(acknowledged, results);
        // Nothing was written through the node at the journal's name, and it is still there.
        if (journalKind != 0)
            QCOMPARE(nodeKind(journal), journalKind);
        QCOMPARE(storeFaults::contents(elsewhere), elsewhereBytes);
        QCOMPARE(nodeKind(QStringLiteral("/dev/null")), nullKind);

        // The program ends during the fault; the fault is mended; the next start writes.
        rig->stop();
        holder.reset();
        QVERIFY(blockedStore.unblock());
        Immutable immutable(journal);
        if (stuck && !immutable.set(true))
            QSKIP("this file system does not let a file be made immutable");
        rig->start();
        QCOMPARE(rig->held(), 0);
        QStringList names = rig->names();
        for (const QString& name : results)
            QCOMPARE(names.count(name), 1);
        QCOMPARE(storeFaults::contents(elsewhere), elsewhereBytes);
        QCOMPARE(nodeKind(QStringLiteral("/dev/null")), nullKind);
        if (stuck)
        {
            QVERIFY(QFileInfo::exists(journal));
            // Said, and in sight, that the journal stays.
            QVERIFY(ovStoreFaults::current().join(QLatin1Char(' ')).contains(journal));
        }
        else
        {
            // The node found at the journal's name was set aside itself, as it was.
            const QStringList aside =
                QDir(folder).entryList({QFileInfo(journal).fileName() + QStringLiteral(".damaged-*")},
                                       QDir::AllEntries | QDir::System | QDir::Hidden);
            if (journalKind != 0)
            {
                QCOMPARE(aside.size(), 1);
                QCOMPARE(nodeKind(folder + QLatin1Char('/') + aside.first()), journalKind);
            }
            QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
        }

        if (fault == Fault::CannotBeRemovedThenCarriedOver)
        {
            // Another program's trigger: the file is set aside and its results carried into a new
            // one, which knows the journal's writes as taken in and does not take them in again.
            rig->stop();
            const QString table = library ? QStringLiteral("_ORVIMAIN") : QStringLiteral("_ANALYST_IMAGE_INFO");
            const QString name = QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec(
                    QStringLiteral("CREATE TRIGGER other AFTER DELETE ON %1 BEGIN SELECT 1; END").arg(table)));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            rig->start();
            QCOMPARE(QDir(folder).entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}).size(), 1);
            QCOMPARE(rig->held(), 0);
            names = rig->names();
            for (const QString& result : results)
                QCOMPARE(names.count(result), 1);
        }

        // The user removes a result; it does not come back at the next start.
        rig->remove(results.at(1));
        rig->stop();
        rig->start();
        names = rig->names();
        QCOMPARE(names.count(results.at(1)), 0);
        if (library)
            QCOMPARE(names.count(results.at(2)), 1);
        QCOMPARE(rig->held(), 0);
        rig->stop();
        immutable.set(false);
        ovStoreFaults::clear(QStringLiteral("journal:") + journal);
    }
};

OV_TEST_MAIN(tst_journalfaults)
#include "tst_journalfaults.moc"
