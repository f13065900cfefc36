#include "database/ovDatabase.h"
#include "platform/ovSaveFile.h"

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
#include <QTimer>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStoreFaults.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PicturePreview.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovStoreFile.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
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

// Every table and index the library writes.
const char* const kSchema[] = {
    "create table if not exists _ORVIMAIN(uuid varchar(256), displayname varchar(256), fullname varchar(512) "
    "primary key,grouping varchar(256),resolution varchar(128),filesize integer,createdtime integer,addedtime "
    "integer,inspected integer,isdefect integer,defectratio integer,comments varchar(2048),type integer,reserved1 "
    "integer,reserved2 integer,reserved3 varchar(512),reserved4 varchar(512))",
    "create table if not exists _LASTIMPORT(fullname varchar(512) primary key)",
    "create table if not exists _FAVORITE(fullname varchar(512) primary key)",
    "create table if not exists _TEMPLATES(fullname varchar(512) primary key)",
    "create table if not exists _GROUPS(groupname varchar(256) primary key)",
    "create index if not exists _ORVIMAIN_ADDED on _ORVIMAIN(addedtime)",
    "create index if not exists _ORVIMAIN_UUID on _ORVIMAIN(uuid)"};

QStringList schema()
{
    QStringList out;
    for (const char* sql : kSchema)
        out << QString::fromLatin1(sql);
    return out;
}

// The last statement that failed, so that a write taken back can tell whether a later try may
// pass. The library's statements all run on the GUI thread.
QSqlError g_failedStatement;

bool run(QSqlQuery& q, const char* who)
{
    if (q.exec())
        return true;
    g_failedStatement = q.lastError();
    qCDebug(lcLibrary) << who << q.lastError().text();
    return false;
}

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
        this, [this] { return !m_held.isEmpty(); }, [this] { writeHeldRows(); });
    takeUpHeldRowsOfLastRun();
}

ovDatabase::~ovDatabase()
{
    // Thumbnails not begun are dropped; the one being made is finished before the store goes.
    m_stopThumbnails->store(true);
    m_thumbnailWorker->clear();
    m_thumbnailWorker->waitForDone();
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
                const int carried = ovStoreFile::carryOver(m_db, aside);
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

bool ovDatabase::ensureFile()
{
    if (!isOpen())
    {
        if (!open())
            return false;
        createTables();
        return isOpen();
    }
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
        for (const QString& sql : schema())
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
    int index = -1;
    for (int c = 0; c <= 13; ++c)
    {
        if (column == QLatin1String(kColumns[c]))
            index = c;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM _ORVIMAIN WHERE fullname = ?"));
    q.addBindValue(fullPath);
    if (!run(q, "value"))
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
    return run(q, "filter");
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
    const bool found = run(q, "record") && q.next();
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
        if (!aside.isEmpty() && ovStoreFile::carryOver(m_db, aside) >= 0)
            createTables();
        // Before whatever is still held: this run's changes came first.
        m_held = m_written + m_held;
        m_written.clear();
        rewriteJournal();
        tellHeld();
        ovKeeper::instance()->wake();
    }
}

int ovDatabase::addImages(const QList<ovImage*>& images)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QList<ovLibraryEdit> rows;
    for (ovImage* image : images)
    {
        if (!image || image->fullPath().isEmpty() || !QFileInfo::exists(image->fullPath()))
            continue;
        const QFileInfo info(image->fullPath());
        const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        ovLibraryEdit edit;
        ovLibraryRow& row = edit.row;
        row.uuid = image->id();
        row.displayname = image->name();
        row.fullname = image->fullPath();
        // The size of the pixels, or the size the file's header gives for an image not read
        // yet; empty only when neither is known (the row is completed once it is).
        const QSize size = image->pixelSize();
        row.resolution = size.isValid() ? QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()) : QString();
        row.filesize = info.size();
        row.createdtime = created.toSecsSinceEpoch();
        row.addedtime = now;
        row.inspected = image->isInspected() ? 1 : 0;
        row.isdefect = image->isNG() ? 1 : 0;
        row.type = image->isTemplate() ? 1 : 0;
        rows << edit;
    }
    if (rows.isEmpty())
        return 0;
    Applied done;
    submit(rows, &done);
    return done.added;
}

bool ovDatabase::submit(const QList<ovLibraryEdit>& edits, Applied* done)
{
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
    const bool unkept = m_journal->file().isEmpty();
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
            if (!apply(edit, &applied))
                return false;
        }
        return true;
    });
    if (!ok)
        return false;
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
    if (done)
        *done = applied;
    if (applied.added > 0 || applied.removed > 0)
        emit sigRecordsChanged();
    return true;
}

bool ovDatabase::apply(const ovLibraryEdit& edit, Applied* done)
{
    QSqlQuery q(m_db);
    const auto each = [&](const char* who, const std::function<void(const QString&)>& bind) {
        for (const QString& p : edit.paths)
        {
            bind(p);
            if (!run(q, who))
                return false;
        }
        return true;
    };
    switch (edit.kind)
    {
    case ovLibraryEdit::AddRow: {
        const ovLibraryRow& row = edit.row;
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO _ORVIMAIN (uuid, displayname, fullname, grouping, resolution, "
                                 "filesize, createdtime, addedtime, inspected, isdefect, defectratio, comments, type, "
                                 "reserved1, reserved2, reserved3, reserved4) VALUES(?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, "
                                 "'0', ?, 0, 0, '', '')"));
        for (const QVariant& v :
             {QVariant(row.uuid), QVariant(row.displayname), QVariant(row.fullname), QVariant(row.resolution),
              QVariant(row.filesize), QVariant(row.createdtime), QVariant(row.addedtime), QVariant(row.inspected),
              QVariant(row.isdefect), QVariant(row.type)})
            q.addBindValue(v);
        if (!run(q, "addImages"))
            return false;
        done->added += q.numRowsAffected() > 0 ? 1 : 0;
        return true;
    }
    case ovLibraryEdit::Favorite:
        q.prepare(edit.on ? QStringLiteral("INSERT OR IGNORE INTO _FAVORITE (fullname) VALUES(?)")
                          : QStringLiteral("DELETE FROM _FAVORITE WHERE fullname = ?"));
        q.addBindValue(edit.paths.value(0));
        return run(q, "setFavorite");
    case ovLibraryEdit::LastImport:
        q.prepare(QStringLiteral("DELETE FROM _LASTIMPORT"));
        if (!run(q, "setLastImport"))
            return false;
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO _LASTIMPORT (fullname) VALUES(?)"));
        return each("setLastImport", [&](const QString& p) { q.addBindValue(p); });
    case ovLibraryEdit::Comments:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET comments = ? WHERE fullname = ?"));
        return each("setComments", [&](const QString& p) {
            q.addBindValue(edit.text.isEmpty() ? QStringLiteral("0") : edit.text);
            q.addBindValue(p);
        });
    case ovLibraryEdit::Grouping:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = ? WHERE fullname = ?"));
        return each("setGrouping", [&](const QString& p) {
            q.addBindValue(edit.text);
            q.addBindValue(p);
        });
    case ovLibraryEdit::RenameGroup:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = ? WHERE grouping = ?"));
        q.addBindValue(edit.other);
        q.addBindValue(edit.text);
        return run(q, "renameGroup");
    case ovLibraryEdit::RemoveGroup:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET grouping = '' WHERE grouping = ?"));
        q.addBindValue(edit.text);
        return run(q, "removeGroup");
    case ovLibraryEdit::RenameImage:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET displayname = ? WHERE uuid = ?"));
        q.addBindValue(edit.other);
        q.addBindValue(edit.text);
        return run(q, "renameImage");
    case ovLibraryEdit::RemoveImages: {
        QSqlQuery uuid(m_db), favorite(m_db);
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
            if (!run(favorite, "removeImages"))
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
        return run(q, "thumbnailMade");
    case ovLibraryEdit::Verdict:
        q.prepare(QStringLiteral("UPDATE _ORVIMAIN SET inspected = ?, isdefect = ? WHERE fullname = ?"));
        q.addBindValue(edit.text == QLatin1String("1") ? 1 : 0);
        q.addBindValue(edit.on ? 1 : 0);
        q.addBindValue(edit.paths.value(0));
        return run(q, "updateVerdict");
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
    m_journal->keep(editEntry(edit));
    return true;
}

void ovDatabase::rewriteJournal()
{
    QList<QByteArray> entries;
    for (const ovLibraryEdit& e : qAsConst(m_held))
        entries << editEntry(e);
    m_journal->replace(entries);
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
    m_writingHeld = false;
}

void ovDatabase::takeUpHeldRowsOfLastRun()
{
    const ovKeptJournal::TakenUp taken = m_journal->takeUp([](const QByteArray& entry) {
        ovLibraryEdit edit;
        return editOfEntry(entry, &edit);
    });
    // One held edit per entry, in order, as the journal holds them.
    for (const QByteArray& entry : taken.entries)
    {
        ovLibraryEdit edit;
        editOfEntry(entry, &edit);
        m_held << edit;
    }
    for (int i = 0; i < taken.setAside.size(); ++i)
        ovLog::log(tr("The images and changes of the image library kept by the last run were damaged (%1); the file "
                      "was kept as %2 and the %3 that could be read are written.")
                       .arg(taken.why.at(i), taken.setAside.at(i))
                       .arg(taken.entries.size()),
                   2);
    for (const QString& stuck : taken.stuck)
        ovLog::log(tr("The images and changes of the image library kept by the last run in %1 are damaged and it "
                      "cannot be set aside.")
                       .arg(stuck),
                   2);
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
    addImages(images);
    // Thumbnails given with these images are theirs alone: taken now whatever becomes of them.
    QHash<QString, QImage> given;
    for (ovImage* image : images)
        if (image && m_givenThumbnails.contains(image->id()))
            given.insert(image->id(), m_givenThumbnails.take(image->id()));
    // A first thumbnail, so the library shows a picture before anyone captured the view of the
    // image; a remote task's images are not held up for it.
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning())
        return;
    // Made once the import is through: the image it shows has its picture by then and gives it,
    // rather than being decoded a second time, beside the decoding that shows it.
    QList<QPointer<ovImage>> pending;
    for (ovImage* image : images)
        pending << image;
    QTimer::singleShot(0, this, [this, pending, given] {
        for (ovImage* image : pending)
        {
            const QString file = image ? thumbnailPath(image->id()) : QString();
            // A picture just refused for want of memory is not read for its thumbnail either.
            if (file.isEmpty() || QFile::exists(file) || image->isRefusedForMemory() ||
                value(image->fullPath(), QStringLiteral("uuid")).toString() != image->id())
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
    });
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

void ovDatabase::setWindow(ovDatabase_MainUI* window)
{
    m_window = window;
    if (m_window)
        m_window->setTotalCount(m_totalCount);
}

QList<ovLibraryImageRecord*> ovDatabase::listing(const QStringList& paths)
{
    QList<ovLibraryImageRecord*> out;
    for (const QString& p : paths)
    {
        if (ovLibraryImageRecord* r = p.isEmpty() ? nullptr : record(p))
            out << r;
    }
    return listing(out);
}

QList<ovLibraryImageRecord*> ovDatabase::listing(const QList<ovLibraryImageRecord*>& records)
{
    QSet<QString> favorites;
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (isOpen() && q.exec(QStringLiteral("SELECT fullname FROM _FAVORITE")))
        {
            while (q.next())
                favorites.insert(q.value(0).toString());
        }
    }
    for (ovLibraryImageRecord* r : records)
    {
        if (!r->item)
        {
            // Tiles start without a picture and load it once they are painted.
            r->item = new ovDatabase_ThumbnailItem(QPixmap());
            r->item->setImageRecord(r);
            r->item->setThumbnailFile(thumbnailPath(r->uuid));
            connect(r->item, &ovDatabase_ThumbnailItem::sigSetAsFavorite, this, &ovDatabase::slotSetAsFavorite);
        }
        if (favorites.contains(r->fullPath) && !r->item->isFavorite())
            r->item->setFavorite(true, false);
    }
    return records;
}

void ovDatabase::showRecords(const QList<ovLibraryImageRecord*>& records)
{
    if (!m_window)
        return;
    QElapsedTimer clock;
    clock.start();
    const QList<ovLibraryImageRecord*> shown = listing(records);
    qCDebug(lcLibrary) << "Prepare Images: " << clock.elapsed();
    m_window->showRecords(shown);
    qCDebug(lcLibrary) << "Show Images In UI: " << clock.elapsed();
}

void ovDatabase::slotShowImages(SHOWIMAGES filter)
{
    if (!m_window)
        return;
    m_window->setTemplateMode(false);
    if (!open())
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
    showRecords(listing(pathsOfGroup(group)));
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
    if (!open())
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
