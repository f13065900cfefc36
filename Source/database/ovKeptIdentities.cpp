#include "database/ovKeptIdentities.h"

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
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(kTable)));
    q.addBindValue(QString::fromLatin1(id));
    return q.exec() && q.next();
}

bool note(const QSqlDatabase& db, const QByteArray& id, QSqlError* error)
{
    if (id.isEmpty())
        return true;
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(id TEXT)").arg(QLatin1String(kTable)));
    if (ok)
    {
        q.prepare(QStringLiteral("INSERT INTO %1(id) VALUES(?)").arg(QLatin1String(kTable)));
        q.addBindValue(QString::fromLatin1(id));
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError();
    return ok;
}

bool forget(const QSqlDatabase& db)
{
    if (!db.isOpen() || !exists(db))
        return true;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kTable)));
}
} // namespace ovKeptIdentities
