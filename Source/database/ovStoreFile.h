#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// The file beside the database where writes kept in memory wait for the next start, and the
// one in the configuration folder used when the database's folder cannot be written.
QString pendingFile(const QString& databasePath);
QString fallbackPendingFile(const QString& databasePath);
// Writes `bytes` to the first of the two that takes them; removes both when `bytes` is empty.
// The path written, or an empty text when neither could be written.
QString keepPending(const QString& databasePath, const QByteArray& bytes);
// What the last run kept for this database (both files, beside first); nothing when none.
QList<QByteArray> readPending(const QString& databasePath);

// What the stores hold in memory, not yet written, for the question asked before the program
// quits: each store gives a line (empty while it holds nothing) as long as `owner` lives.
void addUnwrittenTeller(QObject* owner, std::function<QString()> teller);
QStringList unwritten();
} // namespace ovStoreFile
