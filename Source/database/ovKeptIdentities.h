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
// Whether the database took the write of that identity in already; false also when it cannot
// be read (the write is then tried, and its transaction asks again).
bool holds(const QSqlDatabase& db, const QByteArray& id);
// Notes the identity, inside the caller's write transaction; false when it failed.
bool note(const QSqlDatabase& db, const QByteArray& id, QSqlError* error = nullptr);
// Drops every identity (no journal is left that could hold them); false when it failed.
bool forget(const QSqlDatabase& db);
} // namespace ovKeptIdentities
