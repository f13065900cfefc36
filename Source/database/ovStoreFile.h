#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QObject;
class QSqlDatabase;
class QSqlError;

// What the two databases (statistics, image library) share about their files: knowing a file
// that cannot serve (damaged, cut short, of another shape), setting it aside where it can be
// rescued by hand, noticing a file removed or replaced underneath, and writing what the open
// connection still reads back in its place.
namespace ovStoreFile {
// The file a path names, as the system knows it; two names of one file compare equal.
struct Identity
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity& o) const { return exists == o.exists && device == o.device && inode == o.inode; }
    bool operator!=(const Identity& o) const { return !(*this == o); }
};
Identity identityOf(const QString& path);

// SQLite's primary result code of a failed statement, 0 when it carries none.
int sqliteCode(const QSqlError& error);
// Another program holds the file.
bool isHeld(const QSqlError& error);
// The file is no database, or its pages contradict themselves.
bool isDamage(const QSqlError& error);
// The file could not be written now (held, full disk, a folder that cannot be written, moved
// away): the same write may pass later.
bool mayPassLater(const QSqlError& error);

// Ends the connection's transaction: true when it was written. A failed commit gives SQLite's own
// error (QSqlDatabase::commit() drops its code, so a full disk would look like a lasting fault).
bool commit(const QSqlDatabase& db, QSqlError* error);

// A database file that claims more pages than it holds (cut short in a copy or by a full disk).
bool isCutShort(const QString& path);

// Why what lies at `path` can be no database of ours before it is even opened (a folder, a
// symbolic link, dangling or not, something else than a file, a file that cannot be read); empty
// when nothing lies there or it is a file that can be read. A database is never reached through a
// link: SQLite would write where the link points, outside the store's folder.
QString unusablePlace(const QString& path);

// What a store writes: the statements that make its tables and indexes, and for each table whose
// rows are results, the columns a row must hold (neither NULL nor empty, a number where the store
// writes one) to be one. Only those tables are ever carried into a new file.
struct Schema
{
    QStringList statements;
    QMap<QString, QStringList> results;
};
struct ResultTable
{
    const char* table;
    const char* columns; // separated by ","
};
Schema makeSchema(std::initializer_list<const char*> statements, std::initializer_list<ResultTable> results);

// How the database differs from the shape `schema` makes: a table or a column more or less, a
// column of another type or key, a constraint (CHECK, UNIQUE, a foreign key, a collation) or an
// index that is not the store's own, any trigger, any view. Empty when they are the same (an
// index of the store's own that is missing is made again), or when the database holds nothing at
// all (a new file). `failure` receives the error of a read that failed (the file held, damaged),
// and the text is then empty too.
QString shapeDiffers(const QSqlDatabase& db, const Schema& schema, QSqlError* failure);

// Copies into `into` the results the database set aside at `from` still holds (read only, never
// changed): the rows of the schema's result tables that hold every column that makes them one,
// each column taken by its name or, in a table whose columns were only renamed (the same count
// and types in the same order), by its place. A row the new file refuses (its key taken) stays
// in the file set aside. The rows copied, or -1 when nothing could be read.
int carryOver(const QSqlDatabase& into, const QString& from, const Schema& schema);

// A rollback journal beside `path` that is not this database's (another database's journal put
// there): played back, it would write the other database's pages into this one. It is known by
// a trial on a copy of both: the file alone is sound and of the schema's shape, the file with
// the journal played back is not. Such a journal is set aside; the new name, else empty.
QString setAsideForeignJournal(const QString& path, const Schema& schema);

// The error of a write that reported success but whose rows were not read back as written (a
// trigger that ignores it, a constraint of another program): never acknowledged, kept.
QSqlError notReadBack();

// Names `path` "<path>.damaged-<yyyyMMdd-hhmmss>" (never over another file) together with its
// journal; the new name, or an empty text when it could not be moved.
QString setAside(const QString& path);

// Writes the database the connection reads (also a file removed underneath, which the open
// connection still reads) as a new file at `path`, put in place only once whole. False, with
// `error` telling why, when it could not be written.
bool rescueInto(const QSqlDatabase& db, const QString& path, QString* error);

// What a store says when its file was removed or replaced underneath, in its own words: "%1"
// stands for the file, "%2" for why it failed or for the file found in its place.
struct MovedTexts
{
    QString replacedStuck; // replaced, and the file in its place cannot be moved (%1)
    QString notWritten;    // removed, and it cannot be written again yet (%1, %2)
    QString writtenAgain;  // removed, and written again (%1)
    QString replaced;      // replaced, written again, the other file kept beside (%1, %2)
};
// Before a write transaction: true when the connection's file is still the one at `path` (as
// `known`). One removed or replaced underneath is written again there from what the connection
// still reads (a file found in its place is set aside first), `reopen` opens it anew and the log
// says so. False, with `failure` telling why, when it could not be; that it cannot be written
// again is told once while `toldMoved` stays set.
bool keepInPlace(const QSqlDatabase& db, const QString& path, const Identity& known,
                 const std::function<MovedTexts()>& texts, const std::function<bool()>& reopen, bool* toldMoved,
                 QString* failure);

// The journal beside the database where writes kept in memory wait for the next start, and the
// one in the configuration folder used when the database's folder cannot be written.
QString pendingFile(const QString& databasePath);
QString fallbackPendingFile(const QString& databasePath);

// What the stores hold in memory, not yet written, for the question asked before the program
// quits: each store gives a line (empty while it holds nothing) as long as `owner` lives.
void addUnwrittenTeller(QObject* owner, std::function<QString()> teller);
QStringList unwritten();
} // namespace ovStoreFile
