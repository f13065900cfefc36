#pragma once

#include <QByteArray>

class QSqlDatabase;
class QSqlError;

// The identities of the kept writes a database has taken in: written in the same transaction as
// the write itself, so that a kept write found again at a later start (its journal could not be
// removed, or the program ended between the write and the journal's line) is known and never
// applied twice, and what the user removed since does not come back. The table is made by the
// first kept write and dropped once no journal is left; it is the stores' own and never counts
// as a table of another shape.
namespace ovKeptIdentities {
constexpr const char* kTable = "_ORVI_KEPT_WRITES";
// The statement that makes the table: the one shape of it that is the stores' own.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS _ORVI_KEPT_WRITES(id TEXT)";
// Whether the database took the write of that identity in already; false also when it cannot
// be read (the write is then tried, and its transaction asks again).
bool holds(const QSqlDatabase& db, const QByteArray& id);
// Notes the identity, inside the caller's write transaction, and reads it back there: false when
// it failed or the identity is not there once (a trigger that ignores it, or a note that was
// already there though it could not be read before the write), and the write is then taken back.
bool note(const QSqlDatabase& db, const QByteArray& id, QSqlError* error = nullptr);
// Drops every identity (no journal is left that could hold them); false when it failed.
bool forget(const QSqlDatabase& db);
} // namespace ovKeptIdentities
