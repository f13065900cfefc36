#include "database/ovDatabase.h"

#include "platform/ovSaveFile.h"
#include <QMutexLocker>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStoreFaults.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PicturePreview.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovKeptIdentities.h"
#include "database/ovStoreFile.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
#include "platform/ovKeeper.h"
#include "platform/ovKeptJournal.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

Q_LOGGING_CATEGORY(lcLibrary, "orvi.library", QtInfoMsg)

namespace {
// The main table's columns in their stored order; rows are read by position.
const char* const kColumns[] = {"uuid",        "displayname", "fullname",  "grouping",  "resolution",  "filesize",
                                "createdtime", "addedtime",   "inspected", "isdefect",  "defectratio", "comments",
                                "type",        "reserved1",   "reserved2", "reserved3", "reserved4"};
const char* const kColumnTypes[] = {"varchar(256)", "varchar(256)",  "varchar(512)", "varchar(256)", "varchar(128)",
                                    "integer",      "integer",       "integer",      "integer",      "integer",
                                    "integer",      "varchar(2048)", "integer",      "integer",      "integer",
                                    "varchar(512)", "varchar(512)"};
constexpr int kColumnCount = 17;

// Every table and index the library writes, and what makes a row a result: an image's row, a
// favourite and a last import by the image's path. Nothing writes the template and group tables:
// their rows are never carried into a new file.
const ovStoreFile::Schema& schema()
{
    static const ovStoreFile::Schema s = ovStoreFile::makeSchema(
        {"create table if not exists _ORVIMAIN(uuid varchar(256), displayname varchar(256), fullname varchar(512) "
         "primary key,grouping varchar(256),resolution varchar(128),filesize integer,createdtime integer,addedtime "
         "integer,inspected integer,isdefect integer,defectratio integer,comments varchar(2048),type integer,reserved1 "
         "integer,reserved2 integer,reserved3 varchar(512),reserved4 varchar(512))",
         "create table if not exists _LASTIMPORT(fullname varchar(512) primary key)",
         "create table if not exists _FAVORITE(fullname varchar(512) primary key)",
         "create table if not exists _TEMPLATES(fullname varchar(512) primary key)",
         "create table if not exists _GROUPS(groupname varchar(256) primary key)",
         "create index if not exists _ORVIMAIN_ADDED on _ORVIMAIN(addedtime)",
         "create index if not exists _ORVIMAIN_UUID on _ORVIMAIN(uuid)"},
        {{"_ORVIMAIN", "fullname"}, {"_FAVORITE", "fullname"}, {"_LASTIMPORT", "fullname"}});
    return s;
}

// The last statement that failed, so that a write taken back can tell whether a later try may
// pass. Per thread: the library writes on the GUI thread and on its writer beside it.
thread_local QSqlError g_failedStatement;

bool run(QSqlQuery& q, const char* who)
{
    if (q.exec())
        return true;
    g_failedStatement = q.lastError();
    qCDebug(lcLibrary) << who << q.lastError().text();
    return false;
}

// How long the library's writer beside the window waits for another connection's lock, and a
// read of the window for the writer's commit.
constexpr int kWriterLockWaitMs = 2000;

// The side tables hold one path or name per row; the main table's leading columns are read by
// position.
bool hasColumn(const QSqlRecord& record, const char* name)
{
    return record.indexOf(QLatin1String(name)) >= 0;
}

// Thumbnails are 200 x 150 pictures, stretched.
constexpr int kThumbnailWidth = 200;
constexpr int kThumbnailHeight = 150;

bool saveThumbnail(const QString& path, const QImage& picture)
{
    if (path.isEmpty() || picture.isNull())
        return false;
    const QSize tile(kThumbnailWidth, kThumbnailHeight);
    const QImage scaled = picture.size() == tile
                              ? picture
                              : ovCore_PicturePreview::thumbnail(picture, tile, ovCore_PicturePreview::Fit::Stretch);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !scaled.save(&file, "PNG") || !ovCommitSaveFile(file))
    {
        qCDebug(lcLibrary) << "thumbnail not written" << path << file.errorString();
        return false;
    }
    return true;
}

// The thumbnail of a picture file, made on the worker: the file's pixels are drawn from the one
// allowance every decode shares (waiting there for a picture another road is reading, until
// `stop`), and are dropped before it returns. `guardBytes` is the guard as the window's settings
// held it. `size` receives the size of the pixels read.
bool thumbnailFromFile(const QString& file, const QString& target, qint64 guardBytes, const std::atomic<bool>* stop,
                       QSize* size)
{
    ovPictureReader::Request request;
    request.path = file;
    request.allowance = guardBytes;
    request.givenUp = stop;
    // Header, check and pixels in one read of the file.
    const cv::Mat pixels = ovPictureReader::read(request).pixels;
    if (pixels.empty())
        return false;
    *size = QSize(pixels.cols, pixels.rows);
    return saveThumbnail(target, ovDatabase::thumbnailOf(pixels));
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).path() == QLatin1String(".") && !path.contains(QLatin1Char('/')) ? path
                                                                                            : QFileInfo(path).path();
}
} // namespace

ovLibraryImageRecord::~ovLibraryImageRecord()
{
    delete item;
}

ovDatabase* ovDatabase::instance()
{
    static ovDatabase* store = [] {
        auto* s = new ovDatabase(defaultFilePath(), ovSettings::thumbnailsDir() + QLatin1Char('/'));
        // Shown once the store is built and without an event loop of its own: a request that
        // arrives while a modal box waits could ask for the store again.
        if (!s->isOpen() && qobject_cast<QApplication*>(QCoreApplication::instance()))
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                auto* box = new QMessageBox(QMessageBox::Information, QString(), tr("DB open error"), QMessageBox::Ok);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::NonModal);
                box->show();
            });
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        connect(manager, &ovCore_ImageManager::sigAddVImages, s, &ovDatabase::slotAddVImages);
        connect(manager, &ovCore_ImageManager::sigLastImportImages, s, &ovDatabase::slotLastImportImages);
        connect(manager, &ovCore_ImageManager::sigImageRenamed, s, &ovDatabase::slotImageRenamed);
        connect(manager, &ovCore_ImageManager::sigImageStatusChanged, s, &ovDatabase::slotImageStatusChanged);
        connect(manager, &ovCore_ImageManager::sigImageInspected, s, &ovDatabase::slotImageStatusChanged);
        return s;
    }();
    return store;
}

QString ovDatabase::defaultFilePath()
{
    return QDir(ovSettings::databaseDir()).filePath(QStringLiteral("orvi.db.sqlite"));
}

ovDatabase::ovDatabase(const QString& filePath, const QString& thumbnailPrefix, QObject* parent)
    : QObject(parent), m_filePath(filePath), m_thumbnailPrefix(thumbnailPrefix)
{
    m_thumbnailWorker->setCancel([stop = m_stopThumbnails] { stop->store(true); });
    if (open())
        createTables();
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ovDatabase::tellUnwrittenAtQuit);
    ovStoreFile::addUnwrittenTeller(this, [this] { return unwrittenText(); });
    m_journal = std::make_unique<ovKeptJournal>(
        QStringList{ovStoreFile::pendingFile(m_filePath), ovStoreFile::fallbackPendingFile(m_filePath)});
    ovKeeper::instance()->add(
        this, [this] { return !m_held.isEmpty(); }, [this] { writeHeldRows(); }, [this] { return holdsUnkept(); });
    takeUpHeldRowsOfLastRun();
}

ovDatabase::~ovDatabase()
{
    // Thumbnails not begun are dropped; the one being made is finished before the store goes.
    m_stopThumbnails->store(true);
    m_thumbnailWorker->clear();
    m_thumbnailWorker->waitForDone();
    // What is being written beside the window is written, or kept.
    m_writer->waitForDone();
    takeWritesAside();
    close();
    ovStoreFaults::clear(QStringLiteral("library:") + m_filePath);
}

bool ovDatabase::open()
{
    if (isOpen())
        return true;
    m_connection = QStringLiteral("orvi.library.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(m_filePath);
    // No statement waits for another program's lock on the GUI thread: its writes are kept.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QString why;
    // A folder, a link (SQLite would write where it points) or a file that cannot be read is no
    // library: set aside, and a new one started in its place.
    const QString place = ovStoreFile::unusablePlace(m_filePath);
    if (!place.isEmpty())
    {
        const QString aside = ovStoreFile::setAside(m_filePath);
        if (aside.isEmpty())
            why = tr("%1; it could not be set aside").arg(place);
        else
            ovLog::log(tr("The image library %1 could not be read (%2). It was kept as %3 and a new, empty one "
                          "was started.")
                           .arg(m_filePath, place, aside),
                       2);
    }
    // Another database's journal beside the file would write that database's pages into it at the
    // first read: kept beside, never played back.
    if (why.isEmpty())
    {
        const QString journal = ovStoreFile::setAsideForeignJournal(m_filePath, schema());
        if (!journal.isEmpty())
            ovLog::log(tr("The image library %1 had the journal of another database beside it; the journal was kept "
                          "as %2 and not played back.")
                           .arg(m_filePath, journal),
                       2);
    }
    if (!why.isEmpty())
        close();
    else if (m_db.open())
    {
        bool damaged = false;
        if (readable(&why, &damaged))
        {
            m_identity = ovStoreFile::identityOf(m_filePath);
            if (m_toldUnopened)
                ovLog::log(tr("The image library %1 is open again.").arg(m_filePath), 1);
            m_toldUnopened = false;
            return true;
        }
        close();
        if (damaged)
        {
            const QString aside = ovStoreFile::setAside(m_filePath);
            if (!aside.isEmpty())
            {
                if (!open())
                    return false;
                // A file of another shape may still hold our own tables: what they say is kept.
                createTables();
                const int carried = ovStoreFile::carryOver(m_db, aside, schema());
                createTables();
                if (carried > 0)
                    ovLog::log(tr("The image library %1 is not of the shape ORVI writes (%2). It was kept as %3 and "
                                  "a new one was started with the %4 records that could be read from it.")
                                   .arg(m_filePath, why, aside)
                                   .arg(carried),
                               2);
                else
                    ovLog::log(tr("The image library %1 could not be read (%2). It was kept as %3 and a new, empty "
                                  "one was started.")
                                   .arg(m_filePath, why, aside),
                               2);
                return true;
            }
            why = tr("%1; it could not be set aside").arg(why);
        }
    }
    else
    {
        why = m_db.lastError().text();
        close();
    }
    m_lastFailure = why;
    if (!m_toldUnopened)
        ovLog::log(tr("DB open error: %1").arg(why), 2);
    m_toldUnopened = true;
    return false;
}

bool ovDatabase::readable(QString* why, bool* damaged)
{
    *damaged = true;
    if (ovStoreFile::isCutShort(m_filePath))
    {
        *why = tr("the file is cut short");
        return false;
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
    {
        *why = q.lastError().text();
        // Held by another program: read once it is free.
        if (ovStoreFile::isHeld(q.lastError()))
            return true;
        *damaged = ovStoreFile::isDamage(q.lastError());
        return false;
    }
    q.finish();
    // A main table of an earlier version keeps its rows: its missing trailing columns are added.
    const QSqlRecord main = m_db.record(QStringLiteral("_ORVIMAIN"));
    bool earlier = !main.isEmpty() && main.count() < kColumnCount;
    for (int c = 0; earlier && c < main.count(); ++c)
        earlier = main.fieldName(c).compare(QLatin1String(kColumns[c]), Qt::CaseInsensitive) == 0;
    if (earlier && m_db.transaction())
    {
        bool added = true;
        for (int c = main.count(); added && c < kColumnCount; ++c)
            added = q.exec(QStringLiteral("ALTER TABLE _ORVIMAIN ADD COLUMN %1 %2")
                               .arg(QLatin1String(kColumns[c]), QLatin1String(kColumnTypes[c])));
        if (!added || !m_db.commit())
            m_db.rollback();
    }
    QSqlError failure;
    const QString differs = ovStoreFile::shapeDiffers(m_db, schema(), &failure);
    if (failure.isValid())
    {
        *why = failure.text();
        if (ovStoreFile::isHeld(failure))
            return true;
        *damaged = ovStoreFile::isDamage(failure);
        return false;
    }
    if (!differs.isEmpty())
    {
        *why = differs;
        return false;
    }
    return true;
}

QString ovDatabase::fieldNames(const QSqlRecord& record)
{
    QStringList names;
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    return names.join(QStringLiteral(", "));
}

bool ovDatabase::openWithTables()
{
    if (isOpen())
        return true;
    if (!open())
        return false;
    createTables();
    return isOpen();
}

bool ovDatabase::ensureFile()
{
    if (!isOpen())
        return openWithTables();
    // Removed or replaced underneath: the open connection still reads the library, which is
    // written again where the next start reads it; a file found in its place is kept beside.
    return ovStoreFile::keepInPlace(
        m_db, m_filePath, m_identity,
        [this] {
            return ovStoreFile::MovedTexts{
                tr("%1 was replaced and the file in its place cannot be moved"),
                tr("The image library %1 was removed while ORVI was running and cannot be written again (%2); "
                   "new images are kept until it can."),
                tr("The image library %1 was removed while ORVI was running; it was written again with every "
                   "image."),
                tr("The image library %1 was replaced while ORVI was running; it was written again with every "
                   "image and the file found in its place was kept as %2.")};
        },
        [this] {
            close();
            if (!open())
                return false;
            createTables();
            return true;
        },
        &m_toldMoved, &m_lastFailure);
}

bool ovDatabase::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void ovDatabase::close()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

int ovDatabase::createTables()
{
    if (!isOpen())
        return 0;
    QSqlQuery q(m_db);
    // One transaction: a file holds the whole shape or none of it.
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
    {
        bool ok = true;
        for (const QString& sql : schema().statements)
        {
            ok = q.exec(sql);
            if (!ok)
            {
                qCDebug(lcLibrary) << q.lastError().text();
                break;
            }
        }
        q.finish();
        QSqlError error;
        if (!ok || !ovStoreFile::commit(m_db, &error))
            m_db.rollback();
    }
    else
        qCDebug(lcLibrary) << q.lastError().text();
    m_totalCount = 0;
    if (q.exec(QStringLiteral("SELECT Count(*) FROM _ORVIMAIN")) && q.next())
        m_totalCount = q.value(0).toInt();
    qCDebug(lcLibrary) << "Total images: " << m_totalCount;
    return m_totalCount;
}

QVariant ovDatabase::value(const QString& fullPath, const QString& column)
{
    if (!isOpen())
        return QVariant(QString());
    const auto beside = m_readBeside.constFind(fullPath);
    if (beside != m_readBeside.constEnd() &&
        (column == QLatin1String("uuid") || column == QLatin1String("displayname")))
    {
        // Read beside the window a moment ago; no row is an invalid value, as below.
        if (beside.value().isEmpty())
            return QVariant();
        return beside.value().value(column == QLatin1String("uuid") ? 0 : 1);
    }
    int index = -1;
    for (int c = 0; c <= 13; ++c)
    {
        if (column == QLatin1String(kColumns[c]))
            index = c;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE fullname = ?"));
    q.addBindValue(fullPath);
    if (!runRead(q, "value"))
        return QVariant(QString());
    if (index < 0)
        return QVariant(0);
    if (!q.next())
        return QVariant();
    return q.value(index);
}

QString ovDatabase::thumbnailPath(const QString& uuid) const
{
    const QUuid id(uuid);
    if (id.isNull() || id.toString() != uuid)
        return QString();
    return m_thumbnailPrefix + uuid + QStringLiteral(".png");
}

QPair<QDateTime, QDateTime> ovDatabase::filterBounds(SHOWIMAGES filter, const QDateTime& now)
{
    // Whole days from midnight, half-open: an image added at 00:00:10 belongs to its day.
    const QDate today = now.date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    auto at = [](const QDate& d) { return QDateTime(d, QTime(0, 0)); };
    switch (filter)
    {
    case SHOW_RECENT:
        return {now.addMonths(-1), QDateTime()};
    case SHOW_TODAY:
        return {at(today), QDateTime()};
    case SHOW_YESTERDAY:
        return {at(today.addDays(-1)), at(today)};
    case SHOW_THIS_WEEK:
        return {at(monday), QDateTime()};
    case SHOW_LAST_WEEK:
        return {at(monday.addDays(-7)), at(monday)};
    case SHOW_THIS_MONTH:
        return {at(firstOfMonth), QDateTime()};
    case SHOW_LAST_MONTH:
        return {at(firstOfMonth.addMonths(-1)), at(firstOfMonth)};
    case SHOW_THIS_YEAR:
        return {at(QDate(today.year(), 1, 1)), QDateTime()};
    default:
        return {QDateTime(), QDateTime()};
    }
}

bool ovDatabase::runFilter(QSqlQuery& q, SHOWIMAGES filter, const QDateTime& now, int& column)
{
    if (!isOpen() || filter < SHOW_ALL || filter > SHOW_THIS_YEAR)
        return false;
    q.setForwardOnly(true);
    column = 2;
    switch (filter)
    {
    case SHOW_ALL:
        q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN"));
        break;
    case SHOW_FAVORITE:
        q.prepare(QStringLiteral("SELECT * FROM _FAVORITE"));
        column = 0;
        break;
    case SHOW_LAST_IMPORT:
        q.prepare(QStringLiteral("SELECT * FROM _LASTIMPORT"));
        column = 0;
        break;
    case SHOW_TEMPLATES:
        q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE type = 1"));
        break;
    case SHOW_INSPECTED:
        q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE inspected = 1"));
        break;
    case SHOW_GOOD:
        q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE isdefect = 0 AND inspected = 1"));
        break;
    case SHOW_DEFECT:
        q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE isdefect = 1"));
        break;
    default: {
        const QPair<QDateTime, QDateTime> b = filterBounds(filter, now);
        if (b.second.isValid())
        {
            q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE addedtime >= ? AND addedtime < ?"));
            q.addBindValue(b.first.toSecsSinceEpoch());
            q.addBindValue(b.second.toSecsSinceEpoch());
        }
        else
        {
            q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE addedtime >= ?"));
            q.addBindValue(b.first.toSecsSinceEpoch());
        }
        break;
    }
    }
    return runRead(q, "filter");
}

QStringList ovDatabase::paths(SHOWIMAGES filter, const QDateTime& now)
{
    QStringList out;
    QSqlQuery q(m_db);
    int column = 2;
    if (runFilter(q, filter, now, column))
    {
        while (q.next())
            out << q.value(column).toString();
    }
    return out;
}

QList<ovLibraryImageRecord*> ovDatabase::records(SHOWIMAGES filter, const QDateTime& now)
{
    QList<ovLibraryImageRecord*> out;
    QSqlQuery q(m_db);
    int column = 2;
    if (!runFilter(q, filter, now, column))
        return out;
    while (q.next())
    {
        const QString path = q.value(column).toString();
        if (ovLibraryImageRecord* r = column == 2 ? recordFromRow(path, &q) : record(path))
            out << r;
    }
    return out;
}

QStringList ovDatabase::pathsOfGroup(const QString& group)
{
    QStringList out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT fullname FROM _ORVIMAIN WHERE grouping = ?"));
    q.addBindValue(group);
    if (run(q, "pathsOfGroup"))
    {
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

ovLibraryImageRecord* ovDatabase::record(const QString& fullPath)
{
    if (fullPath.isEmpty())
        return nullptr;
    if (m_records.contains(fullPath))
        return m_records.value(fullPath).get();
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE fullname = ?"));
    q.addBindValue(fullPath);
    const bool found = runRead(q, "record") && q.next();
    return recordFromRow(fullPath, found ? &q : nullptr);
}

ovLibraryImageRecord* ovDatabase::recordFromRow(const QString& fullPath, const QSqlQuery* row)
{
    if (fullPath.isEmpty())
        return nullptr;
    // A record once built is reused by every later listing until its image is removed.
    auto found = m_records.find(fullPath);
    if (found != m_records.end())
        return found.value().get();
    auto r = std::make_shared<ovLibraryImageRecord>();
    r->fullPath = fullPath;
    r->folder = folderOf(fullPath);
    if (row)
    {
        r->uuid = row->value(0).toString();
        r->displayname = row->value(1).toString();
        r->grouping = row->value(3).toString();
        r->resolution = row->value(4).toString();
        r->filesize = row->value(5).toLongLong();
        r->createdtime = row->value(6).toLongLong();
        r->inspected = row->value(8).toInt();
        r->isdefect = row->value(9).toInt();
        const QString comments = row->value(11).toString();
        r->comments = comments == QLatin1String("0") ? QString() : comments;
        r->type = row->value(12).toInt();
    }
    showHeldEdits(r.get(), row != nullptr);
    m_records.insert(fullPath, r);
    return r.get();
}

namespace {
// What an edit changes in a record the window shows.
void showEdit(ovLibraryImageRecord* r, const ovLibraryEdit& e)
{
    switch (e.kind)
    {
    case ovLibraryEdit::Comments:
        if (e.paths.contains(r->fullPath))
            r->comments = e.text == QLatin1String("0") ? QString() : e.text;
        break;
    case ovLibraryEdit::Grouping:
        if (e.paths.contains(r->fullPath))
            r->grouping = e.text;
        break;
    case ovLibraryEdit::RenameGroup:
        if (r->grouping == e.text)
            r->grouping = e.other;
        break;
    case ovLibraryEdit::RemoveGroup:
        if (r->grouping == e.text)
            r->grouping.clear();
        break;
    case ovLibraryEdit::RenameImage:
        if (!r->uuid.isEmpty() && r->uuid == e.text)
            r->displayname = e.other;
        break;
    case ovLibraryEdit::Verdict:
        if (e.paths.contains(r->fullPath))
        {
            r->inspected = e.text == QLatin1String("1") ? 1 : 0;
            r->isdefect = e.on ? 1 : 0;
        }
        break;
    default:
        break;
    }
}
} // namespace

void ovDatabase::showHeldEdits(ovLibraryImageRecord* r, bool hasRow) const
{
    // A record first read while changes wait shows them, as one read before them would.
    for (const ovLibraryEdit& e : m_held)
    {
        if (e.kind == ovLibraryEdit::AddRow && !hasRow && e.row.fullname == r->fullPath)
        {
            r->uuid = e.row.uuid;
            r->displayname = e.row.displayname;
            r->resolution = e.row.resolution;
            r->filesize = e.row.filesize;
            r->createdtime = e.row.createdtime;
            r->inspected = e.row.inspected;
            r->isdefect = e.row.isdefect;
            r->type = e.row.type;
            hasRow = true;
        }
        showEdit(r, e);
    }
}

bool ovDatabase::inTransaction(const std::function<bool()>& work)
{
    m_mayRetry = false;
    if (m_inTransaction)
        return work();
    // A library removed, replaced or not open yet is put right first, so nothing goes into a
    // file the next start does not read.
    if (!ensureFile())
    {
        m_mayRetry = true;
        return false;
    }
    g_failedStatement = QSqlError();
    QSqlError refused;
    {
        QSqlQuery begin(m_db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            refused = begin.lastError();
    }
    if (refused.isValid())
    {
        qCDebug(lcLibrary) << "no transaction:" << refused.text();
        noteFailure(refused);
        return false;
    }
    m_inTransaction = true;
    bool ok = work();
    m_inTransaction = false;
    QSqlError error = g_failedStatement;
    if (ok && ovStoreFile::commit(m_db, &error))
        return true;
    m_db.rollback();
    noteFailure(error);
    return false;
}

void ovDatabase::noteFailure(const QSqlError& error)
{
    if (!error.isValid())
        return;
    m_lastFailure = error.text();
    // Whatever the error, the change is held and tried again: it is never dropped because its
    // error looked lasting.
    m_mayRetry = true;
    if (ovStoreFile::isHeld(error) || ovStoreFile::mayPassLater(error))
        return;
    // Neither held nor a fault of the disk: the file may have been changed underneath.
    QString why = error.text();
    bool damaged = ovStoreFile::isDamage(error) || error.text().contains(QLatin1String("no such table"));
    if (!damaged && isOpen())
    {
        // Damaged, cut or of another shape now; not a read that failed for another reason.
        bool setAside = false;
        damaged = !readable(&why, &setAside) && setAside;
    }
    if (!damaged)
        return;
    // Damaged or reshaped in place: set aside, and a new file takes what it still says and this
    // run's images and edits.
    close();
    const QString aside = ovStoreFile::setAside(m_filePath);
    if (!aside.isEmpty())
        ovLog::log(tr("The image library %1 was damaged while ORVI was running (%2). It was kept as %3 and a new "
                      "one was started with the images of this run.")
                       .arg(m_filePath, why, aside),
                   2);
    if (open())
    {
        createTables();
        if (!aside.isEmpty() && ovStoreFile::carryOver(m_db, aside, schema()) >= 0)
            createTables();
        // Before whatever is still held: this run's changes came first.
        m_held = m_written + m_held;
        m_written.clear();
        rewriteJournal();
        tellHeld();
        ovKeeper::instance()->wake();
    }
}

QList<ovLibraryEdit> ovDatabase::rowsOf(const QList<ovImage*>& images, bool fileRead)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QList<ovLibraryEdit> rows;
    for (ovImage* image : images)
    {
        if (!image || image->fullPath().isEmpty())
            continue;
        ovLibraryEdit edit;
        ovLibraryRow& row = edit.row;
        row.uuid = image->id();
        row.displayname = image->name();
        row.fullname = image->fullPath();
        // The size of the pixels, or the size the file's header gives for an image not read
        // yet; empty only when neither is known (the row is completed once it is).
        const QSize size = image->pixelSize();
        row.resolution = size.isValid() ? QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()) : QString();
        row.addedtime = now;
        row.inspected = image->isInspected() ? 1 : 0;
        row.isdefect = image->isNG() ? 1 : 0;
        row.type = image->isTemplate() ? 1 : 0;
        if (fileRead && !withFile(row))
            continue;
        rows << edit;
    }
    return rows;
}

bool ovDatabase::withFile(ovLibraryRow& row)
{
    const QFileInfo info(row.fullname);
    if (!info.exists())
        return false;
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    row.filesize = info.size();
    row.createdtime = created.toSecsSinceEpoch();
    return true;
}

int ovDatabase::addImages(const QList<ovImage*>& images)
{
    const QList<ovLibraryEdit> rows = rowsOf(images);
    if (rows.isEmpty())
        return 0;
    Applied done;
    submit(rows, &done);
    return done.added;
}

bool ovDatabase::submit(const QList<ovLibraryEdit>& edits, Applied* done)
{
    // Behind the writes beside the window, in the order they were made: with them when nobody
    // waits for the count, otherwise once they are in.
    if (!done && m_asideScope > 0 && (m_asideInFlight > 0 || canWriteAside()))
    {
        writeAside(edits, {});
        return true;
    }
    if (m_asideInFlight > 0)
        waitForWritesAside();
    // Behind what is still held: a library takes its changes in the order they came.
    if (!m_held.isEmpty())
    {
        writeHeldRows();
        if (!m_held.isEmpty())
        {
            for (const ovLibraryEdit& edit : edits)
                hold(edit);
            tellHeld();
            return true;
        }
    }
    if (writeEdits(edits, done))
        return true;
    // Whatever stopped it, the change is held: the library sets aside a file that can no longer
    // take it, and the held change goes to the new one.
    for (const ovLibraryEdit& edit : edits)
        hold(edit);
    tellHeld();
    ovKeeper::instance()->wake();
    return true;
}

void ovDatabase::tellHeld()
{
    if (m_held.isEmpty())
        return;
    const bool images = heldAreImagesOnly();
    // In sight until it is written, whatever the status line shows meanwhile; the count stands
    // apart from the words, which then read right for one change as for many.
    const int count = m_held.size();
    const bool unkept = !m_journal->isKept();
    const QString path = m_filePath;
    ovStoreFaults::set(QStringLiteral("library:") + m_filePath,
                       ovStoreFault{[count, unkept, images] {
                                        return unkept ? tr("Image library changes not written and not kept in a "
                                                           "file: %1")
                                                            .arg(count)
                                                      : (images ? tr("Image library pictures not written yet: %1 "
                                                                     "(kept until they can be written)")
                                                                : tr("Image library changes not written yet: %1 "
                                                                     "(kept until they can be written)"))
                                                            .arg(count);
                                    },
                                    [path] { return tr("The image library %1 cannot be written.").arg(path); },
                                    m_lastFailure});
    if (m_toldHeld)
        return;
    m_toldHeld = true;
    ovLog::log((images ? tr("The image library %1 cannot be written (%2); new images are kept and written once it "
                            "can be.")
                       : tr("The image library %1 cannot be written (%2); the changes are kept and written once it "
                            "can be."))
                   .arg(m_filePath, m_lastFailure),
               2);
}

bool ovDatabase::writeEdits(const QList<ovLibraryEdit>& edits, Applied* done)
{
    Applied applied;
    const bool ok = inTransaction([&] {
        for (const ovLibraryEdit& edit : edits)
        {
            // A kept change taken in by an earlier start (its journal could not be removed) is
            // not applied again: what the user changed since stays.
            if (ovKeptIdentities::holds(m_db, edit.keptId))
                continue;
            QSqlError error;
            if (!apply(m_db, edit, &applied))
                return false;
            if (!ovKeptIdentities::note(m_db, edit.keptId, &error))
            {
                g_failedStatement = error;
                return false;
            }
        }
        return true;
    });
    if (!ok)
        return false;
    noteWritten(edits, applied);
    if (done)
        *done = applied;
    return true;
}

void ovDatabase::noteWritten(const QList<ovLibraryEdit>& edits, const Applied& applied)
{
    m_written += edits;
    if (m_written.size() > kWrittenRemembered)
        m_written.erase(m_written.begin(), m_written.begin() + (m_written.size() - kWrittenRemembered));
    m_totalCount = qMax(0, m_totalCount + applied.added - applied.removed);
    // Thumbnails only once their rows are gone for good.
    for (const QString& t : qAsConst(applied.thumbnails))
    {
        if (!t.isEmpty())
            QFile::remove(t);
    }
    if (applied.added > 0 || applied.removed > 0)
        emit sigRecordsChanged();
}

namespace {
// The count a statement gives, -1 when it fails.
qint64 countOf(const QSqlDatabase& db, const char* who, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!run(q, who) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// What an edit left, read back inside its own transaction: a write that reported success and left
// another count (a trigger that ignores it, a rule of another program) is a failed write, kept and
// never acknowledged.
bool readsBack(const QSqlDatabase& db, const char* who, const QString& sql, const QVariantList& values, qint64 expected)
{
    const qint64 found = countOf(db, who, sql, values);
    if (found < 0)
        return false;
    if (found == expected)
        return true;
    qCDebug(lcLibrary) << who << "not read back:" << found << "rows instead of" << expected;
    g_failedStatement = ovStoreFile::notReadBack();
    return false;
}
} // namespace

bool ovDatabase::apply(const QSqlDatabase& db, const ovLibraryEdit& edit, Applied* done) const
{
    // Rows are inserted plainly: a path already there is known before the insert, and a conflict
    // with any rule of the file is an error that keeps the edit (never a row replaced or dropped).
    QSqlQuery q(db);
    const auto each = [&](const char* who, const std::function<void(const QString&)>& bind,
                          const std::function<bool(const QString&)>& check) {
        for (const QString& p : edit.paths)
        {
            bind(p);
            if (!run(q, who) || !check(p))
                return false;
        }
        return true;
    };
    switch (edit.kind)
    {
    case ovLibraryEdit::AddRow: {
        const ovLibraryRow& row = edit.row;
        const QString count = QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ?");
        // An image that has a row already keeps it as it is.
        const qint64 present = countOf(db, "addImages", count, {row.fullname});
        if (present > 0 &&
            countOf(db, "addImages", QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND uuid IS ?"),
                    {row.fullname, row.uuid}) > 0)
            done->ownRows.insert(row.fullname);
        if (present != 0)
            return present > 0;
        q.prepare(QStringLiteral("INSERT INTO _ORVIMAIN (uuid, displayname, fullname, grouping, resolution, "
                                 "filesize, createdtime, addedtime, inspected, isdefect, defectratio, comments, type, "
                                 "reserved1, reserved2, reserved3, reserved4) VALUES(?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, "
                                 "'0', ?, 0, 0, '', '')"));
        for (const QVariant& v :
             {QVariant(row.uuid), QVariant(row.displayname), QVariant(row.fullname), QVariant(row.resolution),
              QVariant(row.filesize), QVariant(row.createdtime), QVariant(row.addedtime), QVariant(row.inspected),
              QVariant(row.isdefect), QVariant(row.type)})
            q.addBindValue(v);
        if (!run(q, "addImages") ||
            !readsBack(db, "addImages",
                       QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND uuid IS ? AND "
                                      "displayname IS ?"),
                       {row.fullname, row.uuid, row.displayname}, 1))
            return false;
        done->added += 1;
        done->ownRows.insert(row.fullname);
        return true;
    }
    case ovLibraryEdit::Favorite: {
        const QString path = edit.paths.value(0);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM _FAVORITE WHERE fullname = ?");
        if (edit.on)
        {
            // Marked twice is marked once.
            const qint64 present = countOf(db, "setFavorite", count, {path});
            if (present != 0)
                return present > 0;
            q.prepare(QStringLiteral("INSERT INTO _FAVORITE (fullname) VALUES(?)"));
        }
        else
            q.prepare(QStringLiteral("DELETE FROM _FAVORITE WHERE fullname = ?"));
        q.addBindValue(path);
        return run(q, "setFavorite") && readsBack(db, "setFavorite", count, {path}, edit.on ? 1 : 0);
    }
    case ovLibraryEdit::LastImport: {
        q.prepare(QStringLiteral("DELETE FROM _LASTIMPORT"));
        if (!run(q, "setLastImport"))
            return false;
        // A path named twice in one import is one row.
        QStringList paths;
        for (const QString& p : edit.paths)
            if (!paths.contains(p))
                paths << p;
        q.prepare(QStringLiteral("INSERT INTO _LASTIMPORT (fullname) VALUES(?)"));
        for (const QString& p : qAsConst(paths))
        {
            q.addBindValue(p);
            if (!run(q, "setLastImport"))
                return false;
        }
        return readsBack(db, "setLastImport", QStringLiteral("SELECT COUNT(*) FROM _LASTIMPORT"), {}, paths.size());
    }
    case ovLibraryEdit::Comments: {
        const QString text = edit.text.isEmpty() ? QStringLiteral("0") : edit.text;
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET comments = ? WHERE fullname = ?"));
        return each(
            "setComments",
            [&](const QString& p) {
                q.addBindValue(text);
                q.addBindValue(p);
            },
            [&](const QString& p) {
                return readsBack(db, "setComments",
                                 QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND comments IS "
                                                "NOT ?"),
                                 {p, text}, 0);
            });
    }
    case ovLibraryEdit::Grouping:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = ? WHERE fullname = ?"));
        return each(
            "setGrouping",
            [&](const QString& p) {
                q.addBindValue(edit.text);
                q.addBindValue(p);
            },
            [&](const QString& p) {
                return readsBack(db, "setGrouping",
                                 QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND grouping IS "
                                                "NOT ?"),
                                 {p, edit.text}, 0);
            });
    case ovLibraryEdit::RenameGroup:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = ? WHERE grouping = ?"));
        q.addBindValue(edit.other);
        q.addBindValue(edit.text);
        return run(q, "renameGroup") &&
               (edit.text == edit.other ||
                readsBack(db, "renameGroup", QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE grouping = ?"),
                          {edit.text}, 0));
    case ovLibraryEdit::RemoveGroup:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = '' WHERE grouping = ?"));
        q.addBindValue(edit.text);
        return run(q, "removeGroup") &&
               (edit.text.isEmpty() ||
                readsBack(db, "removeGroup", QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE grouping = ?"),
                          {edit.text}, 0));
    case ovLibraryEdit::RenameImage:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET displayname = ? WHERE uuid = ?"));
        q.addBindValue(edit.other);
        q.addBindValue(edit.text);
        return run(q, "renameImage") &&
               readsBack(db, "renameImage",
                         QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE uuid = ? AND displayname IS NOT ?"),
                         {edit.text, edit.other}, 0);
    case ovLibraryEdit::RemoveImages: {
        QSqlQuery uuid(db), favorite(db);
        uuid.prepare(QStringLiteral("SELECT uuid FROM _ORVIMAIN WHERE fullname = ?"));
        q.prepare(QStringLiteral("DELETE FROM _ORVIMAIN WHERE fullname = ?"));
        favorite.prepare(QStringLiteral("DELETE FROM _FAVORITE WHERE fullname = ?"));
        for (const QString& p : edit.paths)
        {
            uuid.addBindValue(p);
            if (run(uuid, "removeImages") && uuid.next())
                done->thumbnails << thumbnailPath(uuid.value(0).toString());
            uuid.finish();
            q.addBindValue(p);
            favorite.addBindValue(p);
            if (!run(q, "removeImages"))
                return false;
            // SQLite counts changes per connection: read the row's count before the next statement.
            done->removed += q.numRowsAffected() > 0 ? 1 : 0;
            if (!run(favorite, "removeImages") ||
                !readsBack(db, "removeImages",
                           QStringLiteral("SELECT (SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ?) + (SELECT "
                                          "COUNT(*) FROM _FAVORITE WHERE fullname = ?)"),
                           {p, p}, 0))
                return false;
        }
        return true;
    }
    case ovLibraryEdit::Resolution:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET resolution = ? WHERE fullname = ? AND uuid = ? AND "
                                 "(resolution = '' OR resolution = '0 x 0')"));
        q.addBindValue(edit.other);
        q.addBindValue(edit.paths.value(0));
        q.addBindValue(edit.text);
        return run(q, "thumbnailMade") &&
               readsBack(db, "thumbnailMade",
                         QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND uuid = ? AND "
                                        "(resolution = '' OR resolution = '0 x 0')"),
                         {edit.paths.value(0), edit.text}, 0);
    case ovLibraryEdit::Verdict: {
        const int inspected = edit.text == QLatin1String("1") ? 1 : 0;
        const int defect = edit.on ? 1 : 0;
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET inspected = ?, isdefect = ? WHERE fullname = ?"));
        q.addBindValue(inspected);
        q.addBindValue(defect);
        q.addBindValue(edit.paths.value(0));
        return run(q, "updateVerdict") &&
               readsBack(db, "updateVerdict",
                         QStringLiteral("SELECT COUNT(*) FROM _ORVIMAIN WHERE fullname = ? AND (inspected IS NOT ? "
                                        "OR isdefect IS NOT ?)"),
                         {edit.paths.value(0), inspected, defect}, 0);
    }
    }
    return false;
}

int ovDatabase::heldImages() const
{
    return int(std::count_if(m_held.cbegin(), m_held.cend(),
                             [](const ovLibraryEdit& e) { return e.kind == ovLibraryEdit::AddRow; }));
}

bool ovDatabase::heldAreImagesOnly() const
{
    return heldImages() == m_held.size();
}

namespace {
// The names the edits have in the journal.
const char* const kEditNames[] = {"row",         "favorite",    "lastimport",   "comments",   "grouping", "renamegroup",
                                  "removegroup", "renameimage", "removeimages", "resolution", "verdict"};

// One edit as a journal entry: new rows as arrays (the form earlier versions kept), edits as
// objects naming their kind, without the values they leave empty.
QByteArray editEntry(const ovLibraryEdit& e)
{
    if (e.kind == ovLibraryEdit::AddRow)
    {
        const ovLibraryRow& r = e.row;
        return QJsonDocument(QJsonArray{r.uuid, r.displayname, r.fullname, r.resolution, QString::number(r.filesize),
                                        QString::number(r.createdtime), QString::number(r.addedtime), r.inspected,
                                        r.isdefect, r.type})
            .toJson(QJsonDocument::Compact);
    }
    QJsonObject o{{QStringLiteral("edit"), QLatin1String(kEditNames[e.kind])}};
    if (!e.paths.isEmpty())
        o.insert(QStringLiteral("paths"), QJsonArray::fromStringList(e.paths));
    if (!e.text.isEmpty())
        o.insert(QStringLiteral("text"), e.text);
    if (!e.other.isEmpty())
        o.insert(QStringLiteral("other"), e.other);
    if (e.on)
        o.insert(QStringLiteral("on"), true);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An entry back as an edit: false for one this version cannot write.
bool editOfEntry(const QByteArray& entry, ovLibraryEdit* edit)
{
    const QJsonDocument doc = QJsonDocument::fromJson(entry);
    if (doc.isObject())
    {
        // Only the kinds this version knows, each written by its own statement.
        const QJsonObject o = doc.object();
        const QString name = o.value(QStringLiteral("edit")).toString();
        int kind = -1;
        for (int k = ovLibraryEdit::Favorite; k <= ovLibraryEdit::Verdict; ++k)
        {
            if (name == QLatin1String(kEditNames[k]))
                kind = k;
        }
        if (kind < 0)
            return false;
        edit->kind = ovLibraryEdit::Kind(kind);
        for (const QJsonValue& p : o.value(QStringLiteral("paths")).toArray())
            edit->paths << p.toString();
        edit->text = o.value(QStringLiteral("text")).toString();
        edit->other = o.value(QStringLiteral("other")).toString();
        edit->on = o.value(QStringLiteral("on")).toBool();
        return true;
    }
    const QJsonArray a = doc.array();
    ovLibraryRow& row = edit->row;
    row.uuid = a.at(0).toString();
    row.displayname = a.at(1).toString();
    row.fullname = a.at(2).toString();
    row.resolution = a.at(3).toString();
    row.filesize = a.at(4).toString().toLongLong();
    row.createdtime = a.at(5).toString().toLongLong();
    row.addedtime = a.at(6).toString().toLongLong();
    row.inspected = a.at(7).toInt();
    row.isdefect = a.at(8).toInt();
    row.type = a.at(9).toInt();
    return doc.isArray() && !row.fullname.isEmpty();
}
} // namespace

bool ovDatabase::hold(const ovLibraryEdit& edit)
{
    // An image added again while its row waits is that same row, unless it was removed since.
    if (edit.kind == ovLibraryEdit::AddRow)
    {
        for (int i = m_held.size() - 1; i >= 0; --i)
        {
            const ovLibraryEdit& held = m_held.at(i);
            if (held.kind == ovLibraryEdit::RemoveImages && held.paths.contains(edit.row.fullname))
                break;
            if (held.kind == ovLibraryEdit::AddRow && held.row.fullname == edit.row.fullname)
                return false;
        }
    }
    m_held << edit;
    if (m_held.last().keptId.isEmpty())
        m_held.last().keptId = ovKeptJournal::newId();
    m_journal->keep(m_held.last().keptId, editEntry(edit));
    return true;
}

void ovDatabase::rewriteJournal()
{
    QList<QByteArray> ids, entries;
    for (ovLibraryEdit& e : m_held)
    {
        if (e.keptId.isEmpty())
            e.keptId = ovKeptJournal::newId();
        ids << e.keptId;
        entries << editEntry(e);
    }
    m_journal->replace(ids, entries);
}

QString ovDatabase::heldFile() const
{
    return m_journal->file();
}

void ovDatabase::writeHeldRows()
{
    if (m_held.isEmpty() || m_writingHeld)
        return;
    m_writingHeld = true;
    const QList<ovLibraryEdit> edits = m_held;
    const bool imagesOnly = heldAreImagesOnly();
    if (writeEdits(edits))
    {
        m_held = m_held.mid(edits.size());
        m_journal->done(edits.size());
        if (m_held.isEmpty())
        {
            ovStoreFaults::clear(QStringLiteral("library:") + m_filePath);
            ovLog::log(imagesOnly ? tr("The kept images were written to the image library.")
                                  : tr("The kept changes were written to the image library."),
                       1);
            m_toldHeld = false;
            if (m_window)
                m_window->setTotalCount(m_totalCount);
        }
        else
            tellHeld();
    }
    else if (!m_journal->isKept())
    {
        // What waits and was in no file is kept once a place can take it.
        m_journal->keepAgain();
        tellHeld();
    }
    m_writingHeld = false;
}

void ovDatabase::takeUpHeldRowsOfLastRun()
{
    ovKeptJournal::Words words;
    words.damaged = tr("The images and changes of the image library kept by the last run were damaged (%1); the file "
                       "was kept as %2 and the %3 that could be read are written.");
    words.cannotSetAside = tr("The images and changes of the image library kept by the last run in %1 are damaged "
                              "and it cannot be set aside.");
    // One held edit per entry, in order, as the journal holds them.
    const ovKeptJournal::TakenUp taken = m_journal->takeUpInto(
        [](const QByteArray& entry) {
            ovLibraryEdit edit;
            return editOfEntry(entry, &edit);
        },
        [this](const QByteArray& id) { return isOpen() && ovKeptIdentities::holds(m_db, id); },
        [this](const QByteArray& id, const QByteArray& entry) {
            ovLibraryEdit edit;
            editOfEntry(entry, &edit);
            edit.keptId = id;
            m_held << edit;
        },
        words);
    // No journal is left that could bring a kept change back: their identities are not needed.
    if (taken.noneLeft && isOpen() && m_db.transaction())
    {
        if (!ovKeptIdentities::forget(m_db) || !m_db.commit())
            m_db.rollback();
    }
    if (m_held.isEmpty())
        return;
    const bool imagesOnly = heldAreImagesOnly();
    ovLog::log((imagesOnly ? tr("%1 images kept by the last run are written to the image library now.")
                           : tr("%1 changes kept by the last run are written to the image library now."))
                   .arg(m_held.size()),
               1);
    writeHeldRows();
    if (!m_held.isEmpty())
    {
        m_toldHeld = true;
        ovLog::log((imagesOnly ? tr("The image library %1 cannot be written yet (%2); the images kept by the last run "
                                    "are written once it can be.")
                               : tr("The image library %1 cannot be written yet (%2); the changes kept by the last "
                                    "run are written once it can be."))
                       .arg(m_filePath, m_lastFailure),
                   2);
        tellHeld();
        ovKeeper::instance()->wake();
    }
}

bool ovDatabase::holdsUnkept() const
{
    return !m_held.isEmpty() && !m_journal->isKept();
}

QString ovDatabase::unwrittenText() const
{
    if (m_held.isEmpty())
        return QString();
    const bool images = heldAreImagesOnly();
    const QString heldFile = m_journal->file();
    if (heldFile.isEmpty())
        return (images ? tr("%1 images could not be written to the image library %2 and are lost at quit: neither "
                            "the library nor a file to keep them can be written.")
                       : tr("%1 changes could not be written to the image library %2 and are lost at quit: neither "
                            "the library nor a file to keep them can be written."))
            .arg(m_held.size())
            .arg(m_filePath);
    return (images ? tr("%1 images are not yet written to the image library %2; they are kept in %3 and written at "
                        "the next start.")
                   : tr("%1 changes are not yet written to the image library %2; they are kept in %3 and written at "
                        "the next start."))
        .arg(m_held.size())
        .arg(m_filePath, heldFile);
}

void ovDatabase::tellUnwrittenAtQuit()
{
    // What is being written beside the window is in, or kept for the next start, before the
    // program says what it leaves unwritten.
    waitForWritesAside();
    const QString text = unwrittenText();
    if (!text.isEmpty())
        ovLog::log(text, 2);
}

bool ovDatabase::takeEdit(const ovLibraryEdit& edit)
{
    if (!submit({edit}))
        return false;
    for (auto& r : m_records)
        showEdit(r.get(), edit);
    emit sigRecordsChanged();
    return true;
}

bool ovDatabase::setFavorite(const QString& fullPath, bool on)
{
    return submit({ovLibraryEdit{ovLibraryEdit::Favorite, {}, {fullPath}, {}, {}, on}});
}

bool ovDatabase::setLastImport(const QStringList& paths)
{
    return submit({ovLibraryEdit{ovLibraryEdit::LastImport, {}, paths}});
}

bool ovDatabase::setComments(const QStringList& paths, const QString& text)
{
    return takeEdit(ovLibraryEdit{ovLibraryEdit::Comments, {}, paths, text});
}

bool ovDatabase::setGrouping(const QStringList& paths, const QString& group)
{
    return takeEdit(ovLibraryEdit{ovLibraryEdit::Grouping, {}, paths, group});
}

bool ovDatabase::renameGroup(const QString& from, const QString& to)
{
    return !to.isEmpty() && from != to && takeEdit(ovLibraryEdit{ovLibraryEdit::RenameGroup, {}, {}, from, to});
}

bool ovDatabase::removeGroup(const QString& group)
{
    return takeEdit(ovLibraryEdit{ovLibraryEdit::RemoveGroup, {}, {}, group});
}

bool ovDatabase::renameImage(const QString& uuid, const QString& displayName)
{
    return !displayName.isEmpty() && !uuid.isEmpty() &&
           takeEdit(ovLibraryEdit{ovLibraryEdit::RenameImage, {}, {}, uuid, displayName});
}

int ovDatabase::removeImages(const QStringList& paths)
{
    // A removal is never entered twice at once (a listing or a second removal waits).
    if (m_removing)
        return 0;
    m_removing = true;
    ovLibraryEdit edit;
    edit.kind = ovLibraryEdit::RemoveImages;
    edit.paths = paths;
    Applied done;
    const int heldBefore = m_held.size();
    const bool ok = submit({edit}, &done);
    if (ok)
    {
        // Records go first so nobody lists a removed image again; files only after the rows
        // are gone for good. Whoever shows them lets go of them before they are deleted.
        emit sigRecordsRemoving(paths);
        for (const QString& p : paths)
            m_records.remove(p);
        emit sigRecordsChanged();
    }
    m_removing = false;
    if (!ok)
        return 0;
    // A removal kept for later takes every image it names away from the listings now.
    return m_held.size() > heldBefore ? paths.size() : done.removed;
}

bool ovDatabase::writeThumbnail(const QString& uuid, const QImage& picture)
{
    return saveThumbnail(thumbnailPath(uuid), picture);
}

QImage ovDatabase::thumbnailOf(const cv::Mat& pixels)
{
    cv::Mat bgra;
    try
    {
        if (pixels.empty() ||
            ovImageRender::renderThumbnail(pixels, kThumbnailWidth, kThumbnailHeight, bgra) != ovImageRender::Ok)
            return QImage();
    }
    catch (const std::exception& e)
    {
        qCDebug(lcLibrary) << "no thumbnail drawn:" << e.what();
        return QImage();
    }
    // A copy: the drawn pixels go with this call.
    return QImage(bgra.data, bgra.cols, bgra.rows, static_cast<int>(bgra.step), QImage::Format_RGB32).copy();
}

void ovDatabase::giveThumbnail(const QString& uuid, const QImage& picture)
{
    if (!uuid.isEmpty() && !picture.isNull())
        m_givenThumbnails.insert(uuid, picture);
}

void ovDatabase::writeThumbnailAside(const QString& uuid, const QString& fullPath, const QImage& picture)
{
    const QString target = thumbnailPath(uuid);
    m_thumbnailWorker->start([this, uuid, fullPath, target, picture] {
        const bool written = saveThumbnail(target, picture);
        QMetaObject::invokeMethod(
            this, [this, uuid, fullPath, written] { thumbnailMade(uuid, fullPath, QSize(), written); },
            Qt::QueuedConnection);
    });
}

void ovDatabase::slotAddVImages(QList<ovImage*>& images)
{
    // An import's batch is recorded beside the window; its thumbnails follow once it is in.
    const bool aside = m_asideScope > 0 && canWriteAside();
    QList<ovLibraryEdit> rows;
    if (aside)
        rows = rowsOf(images, false);
    else
        addImages(images);
    // Thumbnails given with these images are theirs alone: taken now whatever becomes of them.
    QHash<QString, QImage> given;
    for (ovImage* image : images)
        if (image && m_givenThumbnails.contains(image->id()))
            given.insert(image->id(), m_givenThumbnails.take(image->id()));
    // A first thumbnail, so the library shows a picture before anyone captured the view of the
    // image; a remote task's images are not held up for it.
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning())
    {
        if (aside && !rows.isEmpty())
            writeAside(rows, {});
        return;
    }
    // Made once the import is through: the image it shows has its picture by then and gives it,
    // rather than being decoded a second time, beside the decoding that shows it.
    QList<QPointer<ovImage>> pending;
    for (ovImage* image : images)
        pending << image;
    // `own` tells the images whose rows are theirs, when the write beside the window told it.
    const auto thumbnails = [this, pending, given](const QSet<QString>* own) {
        for (ovImage* image : pending)
        {
            const QString file = image ? thumbnailPath(image->id()) : QString();
            // A picture just refused for want of memory is not read for its thumbnail either.
            if (file.isEmpty() || QFile::exists(file) || image->isRefusedForMemory() ||
                (own ? !own->contains(image->fullPath())
                     : value(image->fullPath(), QStringLiteral("uuid")).toString() != image->id()))
                continue;
            // An image shown gives its picture, an import that decoded the file gave its
            // thumbnail; the others are not read for it (an import of many large pictures must
            // not decode them all): their thumbnails come from their files, one at a time, off the
            // GUI thread.
            const QImage drawn = given.value(image->id());
            if (!drawn.isNull())
                writeThumbnailAside(image->id(), image->fullPath(), drawn);
            else if (image->isDisplayReady())
                writeThumbnail(image->id(), image->pixmap().toImage());
            else
                makeThumbnailFromFile(image->id(), image->fullPath());
        }
    };
    if (!aside)
        QTimer::singleShot(0, this, [thumbnails] { thumbnails(nullptr); });
    else if (!rows.isEmpty())
        writeAside(rows, [thumbnails](const Applied& applied) { thumbnails(&applied.ownRows); });
}

void ovDatabase::makeThumbnailFromFile(const QString& uuid, const QString& fullPath)
{
    const QString target = thumbnailPath(uuid);
    const qint64 guardBytes = qint64(ovMemoryManager::guardKB()) * 1024;
    const std::shared_ptr<std::atomic<bool>> stop = m_stopThumbnails;
    m_thumbnailWorker->start([this, stop, uuid, fullPath, target, guardBytes] {
        if (stop->load())
            return;
        QSize size;
        const bool written = thumbnailFromFile(fullPath, target, guardBytes, stop.get(), &size);
        // Back in the GUI thread; dropped with the store should it be gone by then.
        QMetaObject::invokeMethod(
            this, [this, uuid, fullPath, size, written] { thumbnailMade(uuid, fullPath, size, written); },
            Qt::QueuedConnection);
    });
}

void ovDatabase::thumbnailMade(const QString& uuid, const QString& fullPath, QSize size, bool written)
{
    if (size.isValid())
    {
        // A row written before the size was known (or by a version that wrote "0 x 0") gets it now.
        ovLibraryEdit edit;
        edit.kind = ovLibraryEdit::Resolution;
        edit.paths = QStringList{fullPath};
        edit.text = uuid;
        edit.other = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
        const auto found = m_records.constFind(fullPath);
        if (submit({edit}) && found != m_records.constEnd() && found.value()->uuid == uuid &&
            (found.value()->resolution.isEmpty() || found.value()->resolution == QLatin1String("0 x 0")))
            found.value()->resolution = edit.other;
    }
    if (!written)
        return;
    const auto found = m_records.constFind(fullPath);
    if (found != m_records.constEnd() && found.value()->item)
        found.value()->item->reloadThumbnail();
}

void ovDatabase::slotLastImportImages(QStringList& paths)
{
    setLastImport(paths);
}

void ovDatabase::slotImageRenamed(ovImage* image)
{
    if (image)
        renameImage(image->id(), image->name());
}

void ovDatabase::slotImageStatusChanged(ovImage* image)
{
    updateVerdict(image);
}

bool ovDatabase::updateVerdict(ovImage* image)
{
    if (!image || image->fullPath().isEmpty())
        return false;
    const QString path = image->fullPath();
    const int inspected = image->isInspected() ? 1 : 0;
    const int defect = image->isNG() ? 1 : 0;
    // Status changes come often (a run's start, a selection of results): only a verdict that
    // differs from the row's is written.
    bool hasRow = false;
    if (isOpen())
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT inspected, isdefect FROM _ORVIMAIN WHERE fullname = ?"));
        q.addBindValue(path);
        if (run(q, "updateVerdict") && q.next())
        {
            hasRow = true;
            if (q.value(0).toInt() == inspected && q.value(1).toInt() == defect)
            {
                // Unless a change still held would say otherwise once written.
                const bool heldVerdict = std::any_of(m_held.cbegin(), m_held.cend(), [&](const ovLibraryEdit& e) {
                    return e.kind == ovLibraryEdit::Verdict && e.paths.contains(path);
                });
                if (!heldVerdict)
                    return false;
            }
        }
    }
    if (!hasRow)
    {
        const bool heldRow = std::any_of(m_held.cbegin(), m_held.cend(), [&](const ovLibraryEdit& e) {
            return e.kind == ovLibraryEdit::AddRow && e.row.fullname == path;
        });
        // An image the library never took in is taken in as an import takes it, verdict and all.
        if (!heldRow)
        {
            const int heldBefore = heldImages();
            return addImages({image}) > 0 || heldImages() > heldBefore;
        }
    }
    ovLibraryEdit edit;
    edit.kind = ovLibraryEdit::Verdict;
    edit.paths = QStringList{path};
    edit.text = QString::number(inspected);
    edit.on = defect == 1;
    return takeEdit(edit);
}

void ovDatabase::slotUpdateThumbnail(ovImage* image)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!image || manager->isRemoteTaskRunning())
        return;
    if (!writeThumbnail(image->id(), manager->captureActiveView().toImage()))
        return;
    const auto found = m_records.constFind(image->fullPath());
    if (found != m_records.constEnd() && found.value()->item)
        found.value()->item->reloadThumbnail();
}

// ---------------------------------------------------------------------------------------------
// The library window's requests

bool ovDatabase::readRows(const QString& file, const QStringList& paths, QHash<QString, QStringList>* rows)
{
    const QString name = QStringLiteral("orvi.library.reader.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool read = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kWriterLockWaitMs));
        if (QFileInfo::exists(file) && db.open())
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            read = q.prepare(QStringLiteral("SELECT uuid, displayname FROM _ORVIMAIN WHERE fullname = ?"));
            for (int i = 0; read && i < paths.size(); ++i)
            {
                q.addBindValue(paths.at(i));
                read = q.exec();
                QStringList values;
                if (read && q.next())
                    values << q.value(0).toString() << q.value(1).toString();
                rows->insert(paths.at(i), values);
                q.finish();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

bool ovDatabase::canWriteAside()
{
    // Kept changes go first, on the window's thread as ever; so does a file to be put right.
    return !m_filePath.isEmpty() && m_held.isEmpty() && !m_inTransaction && !m_writingHeld && ensureFile();
}

void ovDatabase::writeAside(const QList<ovLibraryEdit>& edits, const std::function<void(const Applied&)>& then)
{
    if (m_asideInFlight == 0)
        m_asideFailed->store(false);
    ++m_asideInFlight;
    const QString file = m_filePath;
    const std::shared_ptr<std::atomic<bool>> failed = m_asideFailed;
    // The store waits for its writer before it goes.
    m_writer->start([this, file, edits, then, failed] {
        AsideOutcome out;
        // The file's size and times are read here; an image whose file went meanwhile gets no row.
        for (ovLibraryEdit edit : edits)
        {
            if (edit.kind != ovLibraryEdit::AddRow || withFile(edit.row))
                out.edits << edit;
        }
        out.then = then;
        const QString name =
            QStringLiteral("orvi.library.writer.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!failed->load())
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // Beside the window another program's lock may be waited for a while; past that
            // the rows are kept and written later, as any write that cannot be made.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWriterLockWaitMs));
            g_failedStatement = QSqlError();
            if (!db.open())
                out.error = db.lastError();
            else
            {
                QSqlError refused;
                {
                    QSqlQuery begin(db);
                    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                        refused = begin.lastError();
                }
                if (refused.isValid())
                    out.error = refused;
                else
                {
                    bool ok = true;
                    for (const ovLibraryEdit& edit : qAsConst(out.edits))
                    {
                        if (ovKeptIdentities::holds(db, edit.keptId))
                            continue;
                        QSqlError error;
                        if (!apply(db, edit, &out.applied))
                        {
                            ok = false;
                            break;
                        }
                        if (!ovKeptIdentities::note(db, edit.keptId, &error))
                        {
                            g_failedStatement = error;
                            ok = false;
                            break;
                        }
                    }
                    QSqlError error = g_failedStatement;
                    if (ok && ovStoreFile::commit(db, &error))
                        out.ok = true;
                    else
                    {
                        db.rollback();
                        out.error = error;
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (!out.ok)
        {
            failed->store(true);
            out.applied = Applied();
        }
        {
            QMutexLocker lock(&m_asideMutex);
            m_asideDone << out;
        }
        QMetaObject::invokeMethod(this, &ovDatabase::takeWritesAside, Qt::QueuedConnection);
    });
}

void ovDatabase::takeWritesAside()
{
    QList<AsideOutcome> done;
    {
        QMutexLocker lock(&m_asideMutex);
        done.swap(m_asideDone);
    }
    for (const AsideOutcome& out : qAsConst(done))
    {
        --m_asideInFlight;
        if (out.ok)
            noteWritten(out.edits, out.applied);
        else
        {
            // Kept as any write the file could not take, and written by the keeper.
            for (const ovLibraryEdit& edit : out.edits)
                hold(edit);
            noteFailure(out.error);
            tellHeld();
            ovKeeper::instance()->wake();
        }
        if (out.then)
            QTimer::singleShot(0, this, [then = out.then, applied = out.applied] { then(applied); });
    }
    if (m_asideInFlight > 0)
        return;
    const auto after = std::move(m_afterAside);
    m_afterAside.clear();
    for (const auto& a : after)
    {
        if (a.first)
            QTimer::singleShot(0, a.first.data(), a.second);
    }
}

void ovDatabase::waitForWritesAside()
{
    while (m_asideInFlight > 0)
    {
        m_writer->waitForDone();
        takeWritesAside();
    }
}

void ovDatabase::afterWritesAside(QObject* context, const std::function<void()>& then)
{
    if (m_asideInFlight == 0)
        QTimer::singleShot(0, context, then);
    else
        m_afterAside << qMakePair(QPointer<QObject>(context), then);
}

bool ovDatabase::runRead(QSqlQuery& q, const char* who)
{
    if (q.exec())
        return true;
    // The writer beside the window was committing: read again as soon as that one commit is
    // through, not behind the writes queued after it. Its commit waits no longer for a lock.
    QElapsedTimer waited;
    waited.start();
    while (m_asideInFlight > 0 && ovStoreFile::isHeld(q.lastError()) && waited.elapsed() < kWriterLockWaitMs)
    {
        QThread::msleep(1);
        if (q.exec())
            return true;
    }
    g_failedStatement = q.lastError();
    qCDebug(lcLibrary) << who << q.lastError().text();
    return false;
}

void ovDatabase::setWindow(ovDatabase_MainUI* window)
{
    m_window = window;
    if (m_window)
        m_window->setTotalCount(m_totalCount);
}

QList<ovLibraryImageRecord*> ovDatabase::recordsOf(const QStringList& paths)
{
    QList<ovLibraryImageRecord*> out;
    for (const QString& p : paths)
    {
        if (ovLibraryImageRecord* r = p.isEmpty() ? nullptr : record(p))
            out << r;
    }
    return out;
}

QList<ovLibraryImageRecord*> ovDatabase::listing(const QStringList& paths)
{
    return listing(recordsOf(paths));
}

QSet<QString> ovDatabase::favoritePaths()
{
    QSet<QString> favorites;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (isOpen() && q.prepare(QStringLiteral("SELECT fullname FROM _FAVORITE")) && runRead(q, "favorites"))
    {
        while (q.next())
            favorites.insert(q.value(0).toString());
    }
    return favorites;
}

void ovDatabase::makeTile(ovLibraryImageRecord* r, bool favorite)
{
    if (!r->item)
    {
        r->item = new ovDatabase_ThumbnailItem(QPixmap());
        r->item->setImageRecord(r);
        r->item->setThumbnailFile(thumbnailPath(r->uuid));
        connect(r->item, &ovDatabase_ThumbnailItem::sigSetAsFavorite, this, &ovDatabase::slotSetAsFavorite);
    }
    if (favorite && !r->item->isFavorite())
        r->item->setFavorite(true, false);
}

QList<ovLibraryImageRecord*> ovDatabase::listing(const QList<ovLibraryImageRecord*>& records)
{
    const QSet<QString> favorites = favoritePaths();
    for (ovLibraryImageRecord* r : records)
        makeTile(r, favorites.contains(r->fullPath));
    return records;
}

void ovDatabase::showRecords(const QList<ovLibraryImageRecord*>& records)
{
    if (!m_window)
        return;
    QElapsedTimer clock;
    clock.start();
    // Tiles made so far are marked now; the others are made by the view in its turns, a whole
    // library of new tiles made at once would hold the window.
    const QSet<QString> favorites = favoritePaths();
    for (ovLibraryImageRecord* r : records)
    {
        if (r->item)
            makeTile(r, favorites.contains(r->fullPath));
    }
    // A store gone before its window's last turn makes no more tiles.
    m_window->view()->setTileMaker([store = QPointer<ovDatabase>(this), favorites](ovLibraryImageRecord* r) {
        if (store)
            store->makeTile(r, favorites.contains(r->fullPath));
    });
    qCDebug(lcLibrary) << "Prepare Images: " << clock.elapsed();
    m_window->showRecords(records);
    qCDebug(lcLibrary) << "Show Images In UI: " << clock.elapsed();
}

void ovDatabase::slotShowImages(SHOWIMAGES filter)
{
    if (!m_window)
        return;
    m_window->setTemplateMode(false);
    if (!openWithTables())
        return;
    qCDebug(lcLibrary) << "show filter" << int(filter);
    if (filter == SHOW_FAVORITE)
        m_window->setTitle(ovDatabase_MainUI::titleOf(SHOW_FAVORITE));
    if (filter == SHOW_TEMPLATES)
        m_window->setTemplateMode(true);
    // A value outside the filters shows an empty list.
    if (filter < SHOW_ALL || filter > SHOW_THIS_YEAR)
    {
        showRecords({});
        return;
    }
    showRecords(records(filter));
}

void ovDatabase::slotShowImages(const QString& group)
{
    if (!m_window)
        return;
    showRecords(recordsOf(pathsOfGroup(group)));
}

void ovDatabase::slotMenuClicked(QAction* action)
{
    if (!m_window || !action || action->property("ActionRole").toString() != QLatin1String("AddToGroup"))
        return;
    QStringList paths;
    for (ovLibraryImageRecord* r : m_window->selectedRecords())
        paths << r->fullPath;
    if (!setGrouping(paths, action->text()))
        ovLog::log(tr("The images could not be added to the group %1.").arg(action->text()), 2);
    m_window->showCurrent();
}

void ovDatabase::slotRemoveFromLibrary(QStringList& paths)
{
    const QStringList own = paths; // the caller's list may change while the window repaints
    if (m_window)
        m_window->slotProgressStart(QString());
    if (removeImages(own) == 0 && !own.isEmpty())
        qCDebug(lcLibrary) << "nothing removed of" << own.size();
    if (m_window)
    {
        m_window->slotSetProgress(1.0);
        m_window->setTotalCount(m_totalCount);
        if (m_window->isVisible())
            m_window->showCurrent();
        m_window->slotProgressDone();
        m_window->slotUpdateStatus();
    }
}

void ovDatabase::slotCommentsChanged()
{
    if (!m_window)
        return;
    QStringList paths;
    for (ovLibraryImageRecord* r : m_window->selectedRecords())
        paths << r->fullPath;
    if (!paths.isEmpty() && !setComments(paths, m_window->commentsText()))
        ovLog::log(tr("The comments could not be saved."), 2);
}

void ovDatabase::slotSetAsFavorite(const QString& fullname, bool on)
{
    if (!openWithTables())
        return;
    if (!setFavorite(fullname, on))
        qCDebug(lcLibrary) << "favourite not stored" << fullname;
}

void ovDatabase::slotBackToLibrary()
{
    ovCore_ImageManager::instance()->switchLibrary(true);
}

void ovDatabase::slotNextImage()
{
    if (m_window)
        m_window->view()->showNextImage();
}

void ovDatabase::slotPreviousImage()
{
    if (m_window)
        m_window->view()->showPreviousImage();
}
