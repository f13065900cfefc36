#include "database/ovAnalystDataBase.h"

#include "database/ovKeptIdentities.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <array>
#include <unordered_map>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "database/ovStoreFile.h"

Q_LOGGING_CATEGORY(lcStatistics, "orvi.statistics", QtInfoMsg)

namespace {
const char* const kResultTypes[] = {"GOOD",
                                    "NG",
                                    "OVER KILL",
                                    "UNDER KILL",
                                    "ALIGNMENT ERROR",
                                    "NO OBJECT",
                                    "ALIGNMENT TO GOOD",
                                    "ALIGNMENT TO NG",
                                    "UNKNOWN ERROR"};

// Times are stored as seconds since 1970 UTC and shown in local time.
qint64 toSeconds(const QDateTime& t)
{
    return t.toSecsSinceEpoch();
}

QDateTime fromSeconds(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(v.toLongLong());
}

bool exec(QSqlQuery& q, const char* who)
{
    if (q.exec())
        return true;
    qCDebug(lcStatistics) << who << q.lastError().text();
    return false;
}
} // namespace

ovAnalystDataBase* ovAnalystDataBase::instance()
{
    // Needed until the process ends: the collector, the viewer, the remote control and the
    // settings dialog all reach it here, so nobody deletes it.
    static ovAnalystDataBase* store = new ovAnalystDataBase();
    return store;
}

QString ovAnalystDataBase::defaultFilePath()
{
    return QDir(ovSettings::databaseDir()).filePath(QStringLiteral("orvi.statistics.sqlite"));
}

ovAnalystDataBase::ovAnalystDataBase(QObject* parent) : QObject(parent), m_filePath(defaultFilePath())
{
    m_interactive = true;
    if (openDatabase())
        createTables();
}

ovAnalystDataBase::ovAnalystDataBase(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath)
{
    if (openDatabase())
        createTables();
}

ovAnalystDataBase::~ovAnalystDataBase()
{
    closeDatabase();
}

namespace {
// Every table and index the store writes, in the order they are made, and what makes a row of
// each table a result: a group and a template by their ID and name (a template with its group),
// a tray by its ID and period, an image by its key, name, template, group, tray and result type.
// The result type table is the store's own lookup, written by createTables, never carried.
const ovStoreFile::Schema& schema()
{
    static const ovStoreFile::Schema s = ovStoreFile::makeSchema(
        {"CREATE TABLE IF NOT EXISTS _ANALYST_GROUP_INFO(ID INTEGER PRIMARY KEY,groupName VARCHAR(128))",
         "CREATE TABLE IF NOT EXISTS _ANALYST_TEMPLATE_INFO(ID INTEGER PRIMARY KEY,templateName VARCHAR(128),groupID "
         "INTEGER)",
         "CREATE TABLE IF NOT EXISTS _ANALYST_TRAY_INFO(ID INTEGER PRIMARY KEY,startTime INTEGER,endTime INTEGER)",
         "CREATE TABLE IF NOT EXISTS _ANALYST_IMAGE_INFO(imageID VARCHAR(128) PRIMARY KEY,imageName "
         "VARCHAR(128),templateID INTEGER,templateGroupID INTEGER,trayID INTEGER,inspectionResult INTEGER,moduleNumber "
         "INTEGER)",
         "CREATE TABLE IF NOT EXISTS _ANALYST_INSPECTION_RESULT_TYPE(ID INTEGER,inspectionResultType VARCHAR(30))",
         "CREATE INDEX IF NOT EXISTS _ANALYST_IMAGE_INFO_TRAY ON _ANALYST_IMAGE_INFO(trayID)",
         "CREATE INDEX IF NOT EXISTS _ANALYST_TRAY_INFO_START ON _ANALYST_TRAY_INFO(startTime)",
         "CREATE INDEX IF NOT EXISTS _ANALYST_TRAY_INFO_END ON _ANALYST_TRAY_INFO(endTime)",
         "CREATE INDEX IF NOT EXISTS _ANALYST_GROUP_INFO_NAME ON _ANALYST_GROUP_INFO(groupName)",
         "CREATE INDEX IF NOT EXISTS _ANALYST_TEMPLATE_INFO_NAME ON _ANALYST_TEMPLATE_INFO(templateName)"},
        {{"_ANALYST_GROUP_INFO", "ID,groupName"},
         {"_ANALYST_TEMPLATE_INFO", "ID,templateName,groupID"},
         {"_ANALYST_TRAY_INFO", "ID,startTime,endTime"},
         {"_ANALYST_IMAGE_INFO", "imageID,imageName,templateID,templateGroupID,trayID,inspectionResult"}});
    return s;
}
} // namespace

ovAnalystDataBase::FileState ovAnalystDataBase::examine(QString* why)
{
    if (ovStoreFile::isCutShort(m_filePath))
    {
        *why = tr("the file is cut short");
        return FileState::Damaged;
    }
    QSqlError failure;
    const QString differs = ovStoreFile::shapeDiffers(m_db, schema(), &failure);
    if (failure.isValid())
    {
        *why = failure.text();
        if (ovStoreFile::isHeld(failure))
            return FileState::Held;
        return ovStoreFile::isDamage(failure) ? FileState::Damaged : FileState::Unusable;
    }
    if (!differs.isEmpty())
    {
        *why = differs;
        return FileState::OtherShape;
    }
    return FileState::Usable;
}

bool ovAnalystDataBase::openDatabase()
{
    // A connection of its own, never the library store's nor another statistics store's.
    m_connection = QStringLiteral("orvi.statistics.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(m_filePath);
    // Results are recorded on the GUI thread and kept while another program holds the file: no
    // statement ever waits for the other program's lock.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    qCDebug(lcStatistics) << "Database direction: " << m_filePath;
    QString why;
    // What lies there cannot be opened as a database of ours: SQLite would follow a link out of
    // the folder, and a folder would hold the results back until it is removed by hand.
    const QString place = ovStoreFile::unusablePlace(m_filePath);
    if (!place.isEmpty())
    {
        const QString aside = ovStoreFile::setAside(m_filePath);
        if (aside.isEmpty())
            why = tr("%1; it could not be set aside").arg(place);
        else
        {
            m_setAside = aside;
            tellUser(tr("The statistics database %1 could not be read (%2). It was kept as %3 and a new, empty one "
                        "was started.")
                         .arg(m_filePath, place, aside));
        }
    }
    // Another database's journal beside the file would write that database's pages into it at the
    // first read: kept beside, never played back.
    if (why.isEmpty())
    {
        const QString journal = ovStoreFile::setAsideForeignJournal(m_filePath, schema());
        if (!journal.isEmpty())
            tellUser(tr("The statistics database %1 had the journal of another database beside it; the journal was "
                        "kept as %2 and not played back.")
                         .arg(m_filePath, journal));
    }
    if (!why.isEmpty())
        closeDatabase();
    else if (m_db.open())
    {
        // SQLite reads the file at the first statement: only then does a damaged file show.
        const FileState state = examine(&why);
        if (state == FileState::Usable || state == FileState::Held)
        {
            m_tablesReady = false;
            m_identity = ovStoreFile::identityOf(m_filePath);
            if (m_toldUnopened)
                ovLog::log(tr("The statistics database %1 is open again.").arg(m_filePath), 1);
            m_toldUnopened = false;
            return m_db.isOpen();
        }
        if (state == FileState::Damaged || state == FileState::OtherShape)
        {
            closeDatabase();
            const QString aside = ovStoreFile::setAside(m_filePath);
            if (aside.isEmpty())
            {
                tellUser(tr("The statistics database %1 cannot be read (%2) and could not be set aside; the results "
                            "are kept until it can.")
                             .arg(m_filePath, why));
                return false;
            }
            m_setAside = aside;
            if (!openDatabase())
                return false;
            // A file of another shape may still hold our own tables: what they say is kept.
            int carried = -1;
            if (state == FileState::OtherShape)
            {
                createTables();
                carried = ovStoreFile::carryOver(m_db, aside, schema());
            }
            if (carried > 0)
                tellUser(tr("The statistics database %1 is not of the shape ORVI writes (%2). It was kept as %3 and "
                            "a new one was started with the %4 records that could be read from it.")
                             .arg(m_filePath, why, aside)
                             .arg(carried));
            else
                tellUser(tr("The statistics database %1 could not be read (%2). It was kept as %3 and a new, empty "
                            "one was started.")
                             .arg(m_filePath, why, aside));
            return true;
        }
        closeDatabase();
    }
    else
    {
        why = m_db.lastError().text();
        closeDatabase();
    }
    // Told once; the collector keeps what it is given and tries again.
    if (!m_toldUnopened)
    {
        ovLog::log(tr("Statistics DB open error: %1").arg(why), 2);
        tellUser(tr("Statistics DB open error"));
    }
    m_toldUnopened = true;
    m_lastFailure = why;
    return false;
}

void ovAnalystDataBase::tellUser(const QString& text)
{
    ovLog::log(text, 2);
    if (!m_interactive || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Shown from the event loop once the store is built, and without a loop of its own: a
    // request that arrived meanwhile may ask for the store.
    QTimer::singleShot(0, QCoreApplication::instance(), [text] {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Statistics"), text, QMessageBox::Ok);
        box->setObjectName(QStringLiteral("statisticsDatabaseMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

bool ovAnalystDataBase::ensureFile()
{
    if (!isOpen())
    {
        if (!openDatabase())
            return false;
        createTables();
        return true;
    }
    // Removed or replaced underneath: the open connection still reads what this file held, which
    // is written again where the next start reads it; a file found in its place is kept beside.
    return ovStoreFile::keepInPlace(
        m_db, m_filePath, m_identity,
        [this] {
            return ovStoreFile::MovedTexts{
                tr("%1 was replaced and the file in its place cannot be moved"),
                tr("The statistics database %1 was removed while ORVI was running and cannot be written again "
                   "(%2); the results are kept until it can."),
                tr("The statistics database %1 was removed while ORVI was running; it was written again with "
                   "every result."),
                tr("The statistics database %1 was replaced while ORVI was running; it was written again with "
                   "every result and the file found in its place was kept as %2.")};
        },
        [this] {
            closeDatabase();
            if (!openDatabase())
                return false;
            createTables();
            return true;
        },
        &m_toldMoved, &m_lastFailure);
}

void ovAnalystDataBase::noteFailure(const QSqlError& error)
{
    m_lastFailure = error.text();
    // Whatever the error, the write is kept and tried again: a result is never dropped because
    // its error looked lasting.
    m_mayRetry = true;
    if (ovStoreFile::isHeld(error))
    {
        m_busy = true;
        return;
    }
    if (ovStoreFile::mayPassLater(error))
        return;
    // Neither held nor a fault of the disk: the file may have been changed underneath.
    QString why = error.text();
    bool startAnew = ovStoreFile::isDamage(error) || error.text().contains(QLatin1String("no such table"));
    const FileState state = startAnew ? FileState::Damaged : isOpen() ? examine(&why) : FileState::Usable;
    startAnew = startAnew || state == FileState::Damaged || state == FileState::OtherShape;
    if (!startAnew)
        return;
    // Damaged or reshaped in place: set aside, and a new file takes what it still says and this
    // run's results.
    closeDatabase();
    const QString aside = ovStoreFile::setAside(m_filePath);
    if (!aside.isEmpty())
        tellUser(tr("The statistics database %1 was damaged while ORVI was running (%2). It was kept as %3 and a "
                    "new one was started with the results of this run.")
                     .arg(m_filePath, why, aside));
    if (openDatabase())
    {
        createTables();
        if (!aside.isEmpty())
            ovStoreFile::carryOver(m_db, aside, schema());
        emit sigStartedAnew();
    }
}

bool ovAnalystDataBase::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void ovAnalystDataBase::createTables()
{
    if (!isOpen())
        return;
    // One transaction: a file holds the whole shape or none of it, so a start that ends halfway
    // leaves no file that the next start takes for another program's.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
    {
        // Held by another program, or not writable: tried again before the next recording.
        qCDebug(lcStatistics) << q.lastError().text();
        return;
    }
    bool ok = true;
    for (const QString& sql : schema().statements)
    {
        ok = q.exec(sql);
        if (!ok)
            break;
    }
    // The result type table has no key: its nine rows are written once, not again at every start.
    if (ok && q.exec(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_INSPECTION_RESULT_TYPE")) && q.next() &&
        q.value(0).toInt() == 0)
    {
        q.finish();
        q.prepare(QStringLiteral("INSERT INTO _ANALYST_INSPECTION_RESULT_TYPE(ID, inspectionResultType) VALUES(?, ?)"));
        for (int i = 0; ok && i < 9; ++i)
        {
            q.addBindValue(i + 1);
            q.addBindValue(QString::fromLatin1(kResultTypes[i]));
            ok = q.exec();
        }
    }
    if (!ok)
        qCDebug(lcStatistics) << q.lastError().text();
    q.finish();
    QSqlError error;
    if (ok && ovStoreFile::commit(m_db, &error))
    {
        m_tablesReady = true;
        return;
    }
    qCDebug(lcStatistics) << "tables not made" << error.text();
    m_db.rollback();
}

bool ovAnalystDataBase::closeDatabase()
{
    if (m_db.isValid())
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_inRecording = false;
    return true;
}

bool ovAnalystDataBase::beginRecording()
{
    m_busy = m_mayRetry = false;
    if (m_inRecording)
        return false;
    // A file removed, replaced or not yet opened is put right first, so nothing goes into a file
    // the next start does not read.
    if (!ensureFile())
    {
        m_mayRetry = true;
        return false;
    }
    if (!m_tablesReady)
    {
        QString why;
        if (examine(&why) == FileState::OtherShape)
        {
            // Held at the start, of another shape once free: set aside like a damaged file.
            closeDatabase();
            m_mayRetry = true;
            if (openDatabase())
                createTables();
            return false;
        }
        createTables();
    }
    QSqlError error;
    if (m_tablesReady)
    {
        QSqlQuery begin(m_db);
        if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        {
            // Only what fails inside this recording tells how it ended.
            m_failedInRecording = QSqlError();
            m_inRecording = true;
            return true;
        }
        error = begin.lastError();
    }
    else
    {
        // The tables could not be made: whatever stopped them tells whether a later try may pass.
        QSqlQuery probe(m_db);
        if (probe.exec(QStringLiteral("BEGIN IMMEDIATE")))
        {
            probe.finish();
            m_db.rollback();
            error =
                QSqlError(QString(), tr("the tables cannot be made"), QSqlError::StatementError, QStringLiteral("8"));
        }
        else
            error = probe.lastError();
    }
    noteFailure(error);
    qCDebug(lcStatistics) << "recording not begun" << m_lastFailure;
    return false;
}

bool ovAnalystDataBase::endRecording(bool commit)
{
    if (!m_inRecording)
        return false;
    m_inRecording = false;
    QSqlError error;
    if (commit && ovStoreFile::commit(m_db, &error))
        return true;
    m_db.rollback();
    if (commit)
    {
        qCDebug(lcStatistics) << "recording failed to commit" << error.text();
        noteFailure(error);
    }
    else if (m_failedInRecording.isValid())
        noteFailure(m_failedInRecording);
    m_failedInRecording = QSqlError();
    return false;
}

bool ovAnalystDataBase::run(QSqlQuery& q, const char* who)
{
    if (exec(q, who))
        return true;
    // Inside a recording the recording's end tells the collector whether a later try may pass.
    m_failedInRecording = q.lastError();
    return false;
}

bool ovAnalystDataBase::beginWrite(const char* who)
{
    if (m_inRecording)
        return true;
    if (m_db.transaction())
        return true;
    qCDebug(lcStatistics) << who << "failed to begin transaction " << m_db.lastError().text();
    return false;
}

bool ovAnalystDataBase::endWrite(const char* who, bool ok)
{
    // Inside a recording the recording's own end commits or takes everything back.
    if (m_inRecording)
        return ok;
    if (ok && m_db.commit())
        return true;
    if (ok)
        qCDebug(lcStatistics) << who << "failed to commit " << m_db.lastError().text();
    m_db.rollback();
    return false;
}

qint64 ovAnalystDataBase::countOf(const char* who, QSqlQuery& q, const QVariantList& values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    const qint64 found = run(q, who) && q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return found;
}

qint64 ovAnalystDataBase::countOf(const char* who, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(sql);
    return countOf(who, q, values);
}

bool ovAnalystDataBase::readsBack(const char* who, qint64 found, qint64 expected)
{
    if (found < 0)
        return false;
    if (found == expected)
        return true;
    // Reported as written, yet not there as written (a trigger that ignores it, or a rule of
    // another program): a failed write, never acknowledged.
    qCDebug(lcStatistics) << who << "not read back:" << found << "rows instead of" << expected;
    m_failedInRecording = ovStoreFile::notReadBack();
    return false;
}

bool ovAnalystDataBase::readsBack(const char* who, const QString& sql, const QVariantList& values, qint64 expected)
{
    return readsBack(who, countOf(who, sql, values), expected);
}

bool ovAnalystDataBase::updateTrayInfoTable(const TrayPeriod& period, int& trayID)
{
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "updateTrayInfoTable: database is not open";
        return false;
    }
    // A tray without a valid period could never be found or pruned again.
    if (!period.startTime.isValid() || !period.endTime.isValid() || period.endTime < period.startTime)
    {
        qCDebug(lcStatistics) << "updateTrayInfoTable: invalid period";
        return false;
    }
    const qint64 start = toSeconds(period.startTime);
    const qint64 end = toSeconds(period.endTime);
    qCDebug(lcStatistics) << "start Time: " << period.startTime.toString(Qt::ISODate)
                          << "end Time: " << period.endTime.toString(Qt::ISODate);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ID FROM _ANALYST_TRAY_INFO WHERE startTime >= ? AND endTime <= ?"));
    q.addBindValue(start);
    q.addBindValue(end);
    if (!run(q, "updateTrayInfoTable"))
        return false;
    QList<int> found;
    while (q.next())
        found << q.value(0).toInt();
    q.finish();
    const QString readBack =
        QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO WHERE ID = ? AND startTime = ? AND endTime = ?");
    if (found.size() == 1)
    {
        // The reused tray takes the whole new period, so its images stay inside it.
        QSqlQuery widen(m_db);
        widen.prepare(QStringLiteral("UPDATE _ANALYST_TRAY_INFO SET startTime = ?, endTime = ? WHERE ID = ?"));
        widen.addBindValue(start);
        widen.addBindValue(end);
        widen.addBindValue(found.first());
        if (!run(widen, "updateTrayInfoTable") ||
            !readsBack("updateTrayInfoTable", readBack, {found.first(), start, end}, 1))
            return false;
        trayID = found.first();
        return true;
    }
    QSqlQuery insert(m_db);
    insert.prepare(QStringLiteral("INSERT INTO _ANALYST_TRAY_INFO (startTime, endTime) VALUES(?, ?)"));
    insert.addBindValue(start);
    insert.addBindValue(end);
    if (!run(insert, "updateTrayInfoTable"))
    {
        qCDebug(lcStatistics) << "Failed to updateTrayInfoTable" << insert.lastError().text();
        return false;
    }
    // An insert that stored nothing has no ID of its own: the last one is another row's.
    const int id = insert.lastInsertId().toInt();
    if (insert.numRowsAffected() != 1)
    {
        m_failedInRecording = ovStoreFile::notReadBack();
        qCDebug(lcStatistics) << "Failed to updateTrayInfoTable: no row stored";
        return false;
    }
    if (!readsBack("updateTrayInfoTable", readBack, {id, start, end}, 1))
        return false;
    trayID = id;
    return true;
}

template <typename Item, typename Write>
bool ovAnalystDataBase::writeRows(const char* who, const QList<Item>& items, Write write)
{
    if (!isOpen())
    {
        qCDebug(lcStatistics) << who << "Failed to open DB";
        return false;
    }
    if (!beginWrite(who))
        return false;
    bool ok = true;
    for (const Item& item : items)
    {
        if (!write(item))
        {
            ok = false;
            break;
        }
    }
    return endWrite(who, ok);
}

// Each row is written plainly: a name or key already present is changed where it is, a new one is
// inserted, and a conflict with any rule of the file is an error that takes the write back (never
// a row replaced or dropped in silence). Every row is then read back as written.

bool ovAnalystDataBase::updateGroupInfoTable(const QList<GroupInfo>& groups)
{
    const char* who = "updateGroupInfoTable";
    // A name already present keeps its ID (its row stays as it is); a new one gets the next ID.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM _ANALYST_GROUP_INFO WHERE groupName = ?");
    return writeRows(who, groups, [&](const GroupInfo& g) {
        const qint64 present = countOf(who, count, {g.groupName});
        if (present < 0)
            return false;
        if (present > 0)
            return true;
        QSqlQuery insert(m_db);
        insert.prepare(QStringLiteral("INSERT INTO _ANALYST_GROUP_INFO (groupName) VALUES(?)"));
        insert.addBindValue(g.groupName);
        return run(insert, who) && readsBack(who, count, {g.groupName}, 1);
    });
}

bool ovAnalystDataBase::updateTemplateInfoTable(const QList<TemplateInfo>& templates)
{
    const char* who = "updateTemplateInfoTable";
    // A template keeps its ID and takes the group it is given now.
    return writeRows(who, templates, [&](const TemplateInfo& t) {
        const qint64 present =
            countOf(who, QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TEMPLATE_INFO WHERE templateName = ?"),
                    {t.templateName});
        if (present < 0)
            return false;
        QSqlQuery write(m_db);
        if (present > 0)
        {
            write.prepare(QStringLiteral("UPDATE _ANALYST_TEMPLATE_INFO SET groupID = ? WHERE templateName = ?"));
            write.addBindValue(t.groupID);
            write.addBindValue(t.templateName);
        }
        else
        {
            write.prepare(QStringLiteral("INSERT INTO _ANALYST_TEMPLATE_INFO (templateName, groupID) VALUES(?, ?)"));
            write.addBindValue(t.templateName);
            write.addBindValue(t.groupID);
        }
        return run(write, who) &&
               readsBack(who,
                         QStringLiteral(
                             "SELECT COUNT(*) FROM _ANALYST_TEMPLATE_INFO WHERE templateName = ? AND groupID IS ?"),
                         {t.templateName, t.groupID}, qMax<qint64>(present, 1));
    });
}

bool ovAnalystDataBase::updateImageInfoTable(const QList<ImageInfo>& images)
{
    const char* who = "updateImageInfoTable";
    // Prepared once for the whole batch.
    QSqlQuery present(m_db), update(m_db), insert(m_db), readBack(m_db);
    present.setForwardOnly(true);
    readBack.setForwardOnly(true);
    present.prepare(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE imageID = ?"));
    update.prepare(QStringLiteral("UPDATE _ANALYST_IMAGE_INFO SET imageName = ?, templateID = ?, templateGroupID = ?, "
                                  "trayID = ?, inspectionResult = ?, moduleNumber = ? WHERE imageID = ?"));
    insert.prepare(QStringLiteral("INSERT INTO _ANALYST_IMAGE_INFO (imageName, templateID, templateGroupID, trayID, "
                                  "inspectionResult, moduleNumber, imageID) VALUES(?, ?, ?, ?, ?, ?, ?)"));
    readBack.prepare(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE imageName IS ? AND templateID IS ? "
                                    "AND templateGroupID IS ? AND trayID IS ? AND inspectionResult IS ? AND "
                                    "moduleNumber IS ? AND imageID = ?"));
    // An image recorded again keeps its one row: it moves to the new tray and takes the new result.
    return writeRows(who, images, [&](const ImageInfo& i) {
        const qint64 rows = countOf(who, present, {i.imageID});
        if (rows < 0)
            return false;
        QSqlQuery& write = rows > 0 ? update : insert;
        const QVariantList values{i.imageName,        i.templateID,   i.templateGroupID, i.trayID,
                                  i.inspectionResult, i.moduleNumber, i.imageID};
        for (const QVariant& v : values)
            write.addBindValue(v);
        return run(write, who) && readsBack(who, countOf(who, readBack, values), 1);
    });
}

bool ovAnalystDataBase::updateInspectionResult(const QString& imageID, int result)
{
    if (result < ANALYST_GOOD || result > ANALYST_UNKNOWN_ERROR || !isOpen())
        return false;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE _ANALYST_IMAGE_INFO SET inspectionResult = ? WHERE imageID = ?"));
    q.addBindValue(result);
    q.addBindValue(imageID);
    // True also when no row has that key; a row there holds the new result once read back.
    return run(q, "updateInspectionResult") &&
           readsBack("updateInspectionResult",
                     QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE imageID = ? AND inspectionResult "
                                    "IS NOT ?"),
                     {imageID, result}, 0);
}

void ovAnalystDataBase::clearAllTables()
{
    if (!isOpen() || !beginWrite("clearAllTables"))
        return;
    QSqlQuery q(m_db);
    bool ok = true;
    for (const char* sql : {"DELETE FROM _ANALYST_GROUP_INFO", "DELETE FROM _ANALYST_TEMPLATE_INFO",
                            "DELETE FROM _ANALYST_TRAY_INFO", "DELETE FROM _ANALYST_IMAGE_INFO"})
        ok = q.exec(QString::fromLatin1(sql)) && ok;
    if (!endWrite("clearAllTables", ok))
        qCDebug(lcStatistics) << "clearAllTables failed to commit";
}

void ovAnalystDataBase::removeRecords(const QDateTime& from, const QDateTime& to)
{
    if ((!from.isValid() && !to.isValid()) || !isOpen())
        return;
    QString images, trays;
    QList<qint64> values;
    if (from.isValid() && to.isValid())
    {
        images = QStringLiteral("DELETE FROM _ANALYST_IMAGE_INFO WHERE trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO "
                                "WHERE startTime >= ? AND endTime <= ?)");
        trays = QStringLiteral("DELETE FROM _ANALYST_TRAY_INFO WHERE startTime >= ? AND endTime <= ?");
        values << toSeconds(from) << toSeconds(to);
    }
    else if (from.isValid())
    {
        images = QStringLiteral(
            "DELETE FROM _ANALYST_IMAGE_INFO WHERE trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO WHERE startTime < ?)");
        trays = QStringLiteral("DELETE FROM _ANALYST_TRAY_INFO WHERE startTime < ?");
        values << toSeconds(from);
    }
    else
    {
        images = QStringLiteral(
            "DELETE FROM _ANALYST_IMAGE_INFO WHERE trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO WHERE endTime >= ?)");
        trays = QStringLiteral("DELETE FROM _ANALYST_TRAY_INFO WHERE endTime >= ?");
        values << toSeconds(to);
    }
    if (!beginWrite("removeRecords"))
        return;
    bool ok = true;
    // The image rows first: their selection needs the trays.
    for (const QString& sql : {images, trays})
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (qint64 v : values)
            q.addBindValue(v);
        ok = exec(q, "removeRecords") && ok;
    }
    endWrite("removeRecords", ok);
}

// --- reads

namespace {
QSqlQuery selectByName(const QSqlDatabase& db, const QString& table, const QString& column, const QString& name)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (name.isEmpty())
    {
        q.prepare(QStringLiteral("SELECT * FROM %1").arg(table));
    }
    else
    {
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, column));
        q.addBindValue(name);
    }
    return q;
}
} // namespace

void ovAnalystDataBase::groupNameIDInfo(QList<GroupInfo>& out, const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "groupNameIDInfo Failed to open DB";
        return;
    }
    out.clear();
    QSqlQuery q = selectByName(m_db, QStringLiteral("_ANALYST_GROUP_INFO"), QStringLiteral("groupName"), name);
    if (exec(q, "groupNameIDInfo"))
    {
        while (q.next())
            out.append(GroupInfo{q.value(0).toInt(), q.value(1).toString()});
    }
    qCDebug(lcStatistics) << QStringLiteral("groupNameIDInfo time: %1 ms").arg(timer.elapsed());
}

void ovAnalystDataBase::groupNameIDInfo(QMap<int, QString>& out, const QString& name)
{
    QList<GroupInfo> rows;
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "groupNameIDInfo Failed to open DB";
        return;
    }
    groupNameIDInfo(rows, name);
    out.clear();
    for (const GroupInfo& g : rows)
        out.insert(g.ID, g.groupName);
}

void ovAnalystDataBase::groupNameIDInfo(QMap<QString, int>& out, const QString& name)
{
    QList<GroupInfo> rows;
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "groupNameIDInfo Failed to open DB";
        return;
    }
    groupNameIDInfo(rows, name);
    out.clear();
    for (const GroupInfo& g : rows)
        out.insert(g.groupName, g.ID);
}

void ovAnalystDataBase::templateNameIDInfo(QList<TemplateInfo>& out, const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "templateNameIDInfo: database is not open";
        return;
    }
    out.clear();
    QSqlQuery q = selectByName(m_db, QStringLiteral("_ANALYST_TEMPLATE_INFO"), QStringLiteral("templateName"), name);
    if (exec(q, "templateNameIDInfo"))
    {
        while (q.next())
            out.append(TemplateInfo{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    }
    qCDebug(lcStatistics) << QStringLiteral("templateNameIDInfo time: %1 ms").arg(timer.elapsed());
}

void ovAnalystDataBase::templateNameIDInfo(QMultiMap<QString, int>& out, const QString& name)
{
    QList<TemplateInfo> rows;
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "templateNameIDInfo: database is not open";
        return;
    }
    templateNameIDInfo(rows, name);
    out.clear();
    for (const TemplateInfo& t : rows)
    {
        out.insert(t.templateName, t.ID);
        out.insert(t.templateName, t.groupID);
    }
}

bool ovAnalystDataBase::imageTableInfo(ImageInfo& out, const QString& imageID, bool* readFailed)
{
    if (readFailed)
        *readFailed = false;
    if (imageID.isNull())
        return false;
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "imageTableInfo Failed to open DB";
        if (readFailed)
            *readFailed = true;
        return false;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM _ANALYST_IMAGE_INFO WHERE imageID = ?"));
    q.addBindValue(imageID);
    // A read that failed is not a row that is missing: the caller must not take it for one.
    if (!run(q, "imageTableInfo"))
    {
        if (readFailed)
            *readFailed = true;
        return false;
    }
    if (!q.next())
    {
        if (readFailed)
            *readFailed = q.lastError().isValid();
        return false;
    }
    out.imageID = q.value(0).toString();
    out.imageName = q.value(1).toString();
    out.templateID = q.value(2).toInt();
    out.templateGroupID = q.value(3).toInt();
    out.trayID = q.value(4).toInt();
    out.inspectionResult = q.value(5).toInt();
    out.moduleNumber = q.value(6).toInt();
    return true;
}

void ovAnalystDataBase::imageTableInfo(QList<ImageInfo>& out, const QString& imageName)
{
    QElapsedTimer timer;
    timer.start();
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "imageTableInfo Failed to open DB";
        return;
    }
    out.clear();
    QSqlQuery q = selectByName(m_db, QStringLiteral("_ANALYST_IMAGE_INFO"), QStringLiteral("imageName"), imageName);
    if (exec(q, "imageTableInfo"))
    {
        while (q.next())
        {
            ImageInfo i;
            i.imageID = q.value(0).toString();
            i.imageName = q.value(1).toString();
            i.templateID = q.value(2).toInt();
            i.templateGroupID = q.value(3).toInt();
            i.trayID = q.value(4).toInt();
            i.inspectionResult = q.value(5).toInt();
            i.moduleNumber = q.value(6).toInt();
            out.append(i);
        }
    }
    qCDebug(lcStatistics) << QStringLiteral("imageTableInfo time: %1 ms").arg(timer.elapsed());
}

void ovAnalystDataBase::trayTableInfo(QList<TrayPeriod>& out, int firstTrayID)
{
    QMap<int, TrayPeriod> rows;
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "trayTableInfo: database is not open";
        return;
    }
    trayTableInfo(rows, firstTrayID);
    out = rows.values();
}

void ovAnalystDataBase::trayTableInfo(QMap<int, TrayPeriod>& out, int firstTrayID)
{
    QElapsedTimer timer;
    timer.start();
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "trayTableInfo: database is not open";
        return;
    }
    out.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (firstTrayID > 0)
    {
        q.prepare(QStringLiteral("SELECT * FROM _ANALYST_TRAY_INFO WHERE ID >= ?"));
        q.addBindValue(firstTrayID);
    }
    else
    {
        q.prepare(QStringLiteral("SELECT * FROM _ANALYST_TRAY_INFO"));
    }
    if (exec(q, "trayTableInfo"))
    {
        while (q.next())
            out.insert(q.value(0).toInt(), TrayPeriod{fromSeconds(q.value(1)), fromSeconds(q.value(2))});
    }
    qCDebug(lcStatistics) << QStringLiteral("trayTableInfo time: %1 ms").arg(timer.elapsed());
}

void ovAnalystDataBase::trayTableInfo(QMap<int, TrayPeriod>& out, const QDateTime& from, const QDateTime& to)
{
    if (!isOpen())
    {
        qCDebug(lcStatistics) << "trayTableInfo Failed to open DB";
        return;
    }
    out.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM _ANALYST_TRAY_INFO WHERE endTime >= ? AND startTime <= ?"));
    q.addBindValue(toSeconds(from));
    q.addBindValue(toSeconds(to));
    if (exec(q, "trayTableInfo"))
    {
        while (q.next())
            out.insert(q.value(0).toInt(), TrayPeriod{fromSeconds(q.value(1)), fromSeconds(q.value(2))});
    }
}

void ovAnalystDataBase::aggregate(QSqlQuery& q, const QMap<int, TrayPeriod>& trays, QList<GroupStatistics>& out)
{
    QMap<int, QString> groups;
    groupNameIDInfo(groups, QString());
    aggregate(q, trays, groups, out);
}

QList<GroupStatistics> ovAnalystDataBase::readStatisticsOfPeriod(const QString& filePath, const QDateTime& from,
                                                                 const QDateTime& to, bool* read)
{
    QList<GroupStatistics> out;
    if (read)
        *read = false;
    if (!from.isValid() || !to.isValid() || !QFileInfo(filePath).isFile())
        return out;
    // A connection belongs to the thread that made it: this one is made, used and removed here.
    const QString name = QStringLiteral("orvi.statistics.reader.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        // Beside the window a recording's short write lock is waited for rather than failed on.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open())
        {
            // One read transaction: the three reads see one state of the file.
            const bool own = db.transaction();
            QMap<int, TrayPeriod> trays;
            QMap<int, QString> groups;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT * FROM _ANALYST_TRAY_INFO WHERE endTime >= ? AND startTime <= ?"));
            q.addBindValue(toSeconds(from));
            q.addBindValue(toSeconds(to));
            bool ok = exec(q, "readStatisticsOfPeriod");
            while (ok && q.next())
                trays.insert(q.value(0).toInt(), TrayPeriod{fromSeconds(q.value(1)), fromSeconds(q.value(2))});
            q.finish();
            ok = ok && q.exec(QStringLiteral("SELECT * FROM _ANALYST_GROUP_INFO"));
            while (ok && q.next())
                groups.insert(q.value(0).toInt(), q.value(1).toString());
            q.finish();
            if (ok)
            {
                q.prepare(QStringLiteral(
                    "SELECT templateGroupID, trayID, inspectionResult, moduleNumber, COUNT(*) FROM "
                    "_ANALYST_IMAGE_INFO WHERE trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO WHERE endTime >= ? "
                    "AND startTime <= ?) GROUP BY templateGroupID, trayID, moduleNumber, inspectionResult"));
                q.addBindValue(toSeconds(from));
                q.addBindValue(toSeconds(to));
                ok = exec(q, "readStatisticsOfPeriod");
                if (ok)
                    aggregate(q, trays, groups, out);
                q.finish();
            }
            if (own)
                db.commit();
            if (read)
                *read = ok;
        }
        else
        {
            qCDebug(lcStatistics) << "readStatisticsOfPeriod" << db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

void ovAnalystDataBase::aggregate(QSqlQuery& q, const QMap<int, TrayPeriod>& trays, const QMap<int, QString>& groups,
                                  QList<GroupStatistics>& out)
{
    // SQLite counts the images per group, tray, module and result (a few rows per tray
    // instead of one per image); they are sorted into the nested maps once per key.
    struct Key
    {
        int group, tray, module;
        bool operator==(const Key& o) const { return group == o.group && tray == o.tray && module == o.module; }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            return std::hash<qint64>()((qint64(k.group) << 40) ^ (qint64(k.tray) << 16) ^ qint64(k.module));
        }
    };
    std::unordered_map<Key, std::array<int, 10>, KeyHash> counts;
    Key last{0, 0, 0};
    std::array<int, 10>* lastCounters = nullptr;
    while (q.next())
    {
        const Key key{q.value(0).toInt(), q.value(1).toInt(), q.value(3).toInt()};
        const int result = q.value(2).toInt();
        // A foreign or damaged row must not count outside the ten places.
        if (result < 0 || result > 9)
            continue;
        if (!lastCounters || !(key == last))
        {
            lastCounters = &counts.try_emplace(key, std::array<int, 10>{}).first->second;
            last = key;
        }
        (*lastCounters)[result] += q.value(4).toInt();
    }
    // Keyed by group ID so the output is in ascending group ID whatever order the rows came in.
    QMap<int, GroupStatistics> byGroup;
    for (const auto& entry : counts)
    {
        const Key& k = entry.first;
        auto g = byGroup.find(k.group);
        if (g == byGroup.end())
        {
            g = byGroup.insert(k.group, GroupStatistics());
            g->groupName = groups.value(k.group);
        }
        if (!g->trayPeriods.contains(k.tray))
            g->trayPeriods.insert(k.tray, trays.value(k.tray));
        QList<int> list;
        list.reserve(10);
        for (int c : entry.second)
            list.append(c);
        g->trayModuleCounts[k.tray].insert(k.module, list);
    }
    for (auto it = byGroup.cbegin(); it != byGroup.cend(); ++it)
        out.append(it.value());
}

void ovAnalystDataBase::statisticsOfPeriod(QList<GroupStatistics>& out, const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid() || !isOpen())
        return;
    // One read transaction: the three reads see one state of the file and share one lock.
    const bool own = !m_inRecording && m_db.transaction();
    QMap<int, TrayPeriod> trays;
    trayTableInfo(trays, from, to);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT templateGroupID, trayID, inspectionResult, moduleNumber, COUNT(*) FROM "
                       "_ANALYST_IMAGE_INFO WHERE trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO WHERE endTime >= ? "
                       "AND startTime <= ?) GROUP BY templateGroupID, trayID, moduleNumber, inspectionResult"));
    q.addBindValue(toSeconds(from));
    q.addBindValue(toSeconds(to));
    if (!q.exec())
        ovLog::log(q.lastError().text(), 0);
    else
        aggregate(q, trays, out);
    q.finish();
    if (own)
        m_db.commit();
}

void ovAnalystDataBase::statisticsFromTray(QList<GroupStatistics>& out, int firstTrayID)
{
    if (!isOpen())
        return;
    firstTrayID = qMax(1, firstTrayID);
    const bool own = !m_inRecording && m_db.transaction();
    QMap<int, TrayPeriod> trays;
    trayTableInfo(trays, firstTrayID);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT templateGroupID, trayID, inspectionResult, moduleNumber, COUNT(*) FROM "
                             "_ANALYST_IMAGE_INFO WHERE trayID >= ? GROUP BY templateGroupID, trayID, moduleNumber, "
                             "inspectionResult"));
    q.addBindValue(firstTrayID);
    if (exec(q, "statisticsFromTray"))
        aggregate(q, trays, out);
    q.finish();
    if (own)
        m_db.commit();
}

void ovAnalystDataBase::logTableReadTimes()
{
    QList<GroupInfo> groups;
    QList<TemplateInfo> templates;
    QList<ImageInfo> images;
    groupNameIDInfo(groups, QString());
    templateNameIDInfo(templates, QString());
    imageTableInfo(images, QString());
}

void ovAnalystDataBase::logDriverFeatures()
{
    if (!isOpen())
        return;
    const QSqlDriver* d = m_db.driver();
    qCDebug(lcStatistics) << "Does sqlite have feature of unicode:" << d->hasFeature(QSqlDriver::Unicode);
    qCDebug(lcStatistics) << "Does sqlite have feature of LastInsertId:" << d->hasFeature(QSqlDriver::LastInsertId);
    qCDebug(lcStatistics) << "Does sqlite have feature of Transactions:" << d->hasFeature(QSqlDriver::Transactions);
    qCDebug(lcStatistics) << "Does sqlite have feature of PreparedQueries:"
                          << d->hasFeature(QSqlDriver::PreparedQueries);
    qCDebug(lcStatistics) << "Does sqlite have feature of QuerySize:" << d->hasFeature(QSqlDriver::QuerySize);
}

bool ovAnalystDataBase::holdsKeptWrite(const QByteArray& id) const
{
    return !id.isEmpty() && isOpen() && ovKeptIdentities::holds(m_db, id);
}

bool ovAnalystDataBase::noteKeptWrite(const QByteArray& id)
{
    if (id.isEmpty())
        return true;
    if (!m_inRecording)
        return false;
    QSqlError error;
    if (ovKeptIdentities::note(m_db, id, &error))
        return true;
    m_failedInRecording = error;
    return false;
}

void ovAnalystDataBase::forgetKeptWrites()
{
    if (!isOpen() || !m_db.transaction())
        return;
    if (ovKeptIdentities::forget(m_db) && m_db.commit())
        return;
    m_db.rollback();
}
