/*
 * Keeps a one-column table of write identities with plain SQL on the caller's connection, starting
 * and ending no transaction itself. The lookup and the drop first ask sqlite_master whether the
 * table exists, while noting an identity creates it on demand.
 */
#include "database/ovKeptIdentities.h"

#include "database/ovStoreFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace ovKeptIdentities {
namespace {
bool exists(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(QString::fromLatin1(kTable));
    return q.exec() && q.next();
}
} // namespace

bool holds(const QSqlDatabase& db, const QByteArray& id)
{
    if (id.isEmpty() || !db.isOpen() || !exists(db))
        return false;
    QSqlQuery q(db);
    // A table name cannot be bound as a value, so it goes into the text; the id is bound.
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(kTable)));
    q.addBindValue(QString::fromLatin1(id));
    return q.exec() && q.next();
}

bool note(const QSqlDatabase& db, const QByteArray& id, QSqlError* error)
{
    // A write without an identity succeeds unrecorded, and holds() answers false for it.
    if (id.isEmpty())
        return true;
    QSqlQuery q(db);
    bool ok = q.exec(QString::fromLatin1(kCreate));
    if (ok)
    {
        q.prepare(QStringLiteral("INSERT INTO %1(id) VALUES(?)").arg(QLatin1String(kTable)));
        q.addBindValue(QString::fromLatin1(id));
        ok = q.exec();
    }
    if (!ok)
    {
        if (error)
            *error = q.lastError();
        return false;
    }
    QSqlQuery back(db);
    back.setForwardOnly(true);
    back.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(QLatin1String(kTable)));
    back.addBindValue(QString::fromLatin1(id));
    if (!back.exec() || !back.next())
    {
        if (error)
            *error = back.lastError();
        return false;
    }
    // The id column has no UNIQUE constraint, so noting an id twice succeeds as an insert but
    // counts 2 here, and an ignored insert counts 0; both fail.
    if (back.value(0).toLongLong() == 1)
        return true;
    // No statement failed on this path, so lastError() would have nothing to report.
    if (error)
        *error = ovStoreFile::notReadBack();
    return false;
}

bool forget(const QSqlDatabase& db)
{
    // A closed database also gives true, with nothing dropped.
    if (!db.isOpen() || !exists(db))
        return true;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kTable)));
}
} // namespace ovKeptIdentities
