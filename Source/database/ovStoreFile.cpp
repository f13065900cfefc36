#include "database/ovStoreFile.h"

#include "database/ovKeptIdentities.h"

#include "platform/ovDamagedFile.h"

#include "base/ovLog.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>
#include <QVector>

#include "platform/ovSaveFile.h"

namespace ovStoreFile {
namespace {
// SQLite's primary result codes as the driver reports them.
enum
{
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kProtocol = 15,
    kNotADatabase = 26
};

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}
} // namespace

Identity identityOf(const QString& path)
{
    Identity id;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return id;
    id.exists = true;
    id.device = quint64(info.st_dev);
    id.inode = quint64(info.st_ino);
    return id;
}

int sqliteCode(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xFF;
}

bool isHeld(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == kBusy || code == kLocked;
}

bool isDamage(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == kCorrupt || code == kNotADatabase;
}

bool mayPassLater(const QSqlError& error)
{
    switch (sqliteCode(error))
    {
    case kPerm:
    case kBusy:
    case kLocked:
    case kReadOnly:
    case kIoErr:
    case kFull:
    case kCantOpen:
    case kProtocol:
        return true;
    default:
        return false;
    }
}

bool commit(const QSqlDatabase& db, QSqlError* error)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    *error = q.lastError();
    return false;
}

bool isCutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file is an empty database to SQLite; a shorter header than its own is no database.
    if (size == 0)
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return header.startsWith(QByteArray("SQLite format 3", 15)) || size < 100;
    if (!header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false; // SQLite itself says it is no database
    quint32 pageSize = (quint32(quint8(header[16])) << 8) | quint32(quint8(header[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian32(header, 28);
    // The page count is trusted only when the writer that set it also set the change counter.
    if (pages == 0 || bigEndian32(header, 24) != bigEndian32(header, 92))
        return false;
    return qint64(pages) * pageSize > size;
}

QString unusablePlace(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QCoreApplication::translate("ovStoreFile", "it is a symbolic link to %1").arg(info.symLinkTarget());
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QCoreApplication::translate("ovStoreFile", "it is a folder");
    if (!info.isFile())
        return QCoreApplication::translate("ovStoreFile", "it is no file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
}

namespace {
// Each table (SQLite's own left out) with its columns as "name type notnull default key".
QMap<QString, QStringList> shapeOf(const QSqlDatabase& db, QSqlError* failure)
{
    QMap<QString, QStringList> shape;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The identities of kept writes are the stores' own table, made only when one was written. The
    // statement runs at once: on a file that is no database it fails as the first read does.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' AND name <> '%1'")
                    .arg(QLatin1String(ovKeptIdentities::kTable))))
    {
        *failure = q.lastError();
        return shape;
    }
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    for (const QString& table : qAsConst(tables))
    {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        // The name comes from the file: quoted as an identifier, never pasted as SQL.
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        {
            *failure = info.lastError();
            return shape;
        }
        QStringList columns;
        while (info.next())
            columns << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(info.value(1).toString().toLower(), info.value(2).toString().toLower(),
                                info.value(3).toString(), info.value(4).toString(), info.value(5).toString());
        shape.insert(table.toLower(), columns);
    }
    return shape;
}
} // namespace

QString shapeDiffers(const QSqlDatabase& db, const QStringList& createStatements, QSqlError* failure)
{
    *failure = QSqlError();
    const QMap<QString, QStringList> found = shapeOf(db, failure);
    if (failure->isValid() || found.isEmpty())
        return QString();
    QMap<QString, QStringList> ours;
    const QString name = QStringLiteral("orvi.shape.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase model = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        model.setDatabaseName(QStringLiteral(":memory:"));
        if (model.open())
        {
            QSqlQuery q(model);
            for (const QString& sql : createStatements)
                q.exec(sql);
            QSqlError none;
            ours = shapeOf(model, &none);
            model.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QStringList differences;
    for (auto it = ours.cbegin(); it != ours.cend(); ++it)
    {
        if (!found.contains(it.key()))
            differences << QCoreApplication::translate("ovStoreFile", "no table %1").arg(it.key());
        else if (found.value(it.key()) != it.value())
        {
            QStringList names;
            for (const QString& c : found.value(it.key()))
                names << c.section(QLatin1Char(' '), 0, 1);
            differences << QCoreApplication::translate("ovStoreFile", "its table %1 has the columns (%2)")
                               .arg(it.key(), names.join(QStringLiteral(", ")));
        }
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (!ours.contains(it.key()))
            differences << QCoreApplication::translate("ovStoreFile", "a table %1 of another program").arg(it.key());
    return differences.join(QStringLiteral("; "));
}

int carryOver(const QSqlDatabase& into, const QString& from)
{
    const QString name = QStringLiteral("orvi.carry.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int copied = -1;
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        source.setDatabaseName(from);
        source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlError failure;
        const QMap<QString, QStringList> theirs =
            source.open() ? shapeOf(source, &failure) : QMap<QString, QStringList>();
        const QMap<QString, QStringList> ours = shapeOf(into, &failure);
        QSqlQuery begin(into);
        if (!theirs.isEmpty() && !failure.isValid() && begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        {
            copied = 0;
            bool ok = true;
            for (auto it = ours.cbegin(); ok && it != ours.cend(); ++it)
            {
                if (!theirs.contains(it.key()))
                    continue;
                QStringList theirNames, common;
                for (const QString& c : theirs.value(it.key()))
                    theirNames << c.section(QLatin1Char(' '), 0, 0);
                for (const QString& c : it.value())
                    if (theirNames.contains(c.section(QLatin1Char(' '), 0, 0)))
                        common << c.section(QLatin1Char(' '), 0, 0);
                if (common.isEmpty())
                    continue;
                // Our own table and column names only (both files have them): nothing of the
                // other file's text becomes SQL.
                const QString columns = common.join(QStringLiteral(", "));
                QSqlQuery read(source);
                read.setForwardOnly(true);
                if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns, it.key())))
                {
                    ok = false;
                    break;
                }
                QSqlQuery write(into);
                write.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES(%3)")
                                  .arg(it.key(), columns,
                                       QStringList(QVector<QString>(common.size(), QStringLiteral("?")).toList())
                                           .join(QStringLiteral(", "))));
                while (ok && read.next())
                {
                    for (int c = 0; c < common.size(); ++c)
                        write.addBindValue(read.value(c));
                    ok = write.exec();
                    copied += ok ? 1 : 0;
                }
                if (read.lastError().isValid())
                    ok = false;
            }
            QSqlQuery end(into);
            if (!ok || !end.exec(QStringLiteral("COMMIT")))
            {
                QSqlQuery(into).exec(QStringLiteral("ROLLBACK"));
                copied = -1;
            }
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(name);
    return copied;
}

QString setAside(const QString& path)
{
    const QString aside = ovDamagedFile::setAside(path);
    if (aside.isEmpty())
        return QString();
    // A journal left beside the damaged file belongs to it, not to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

bool rescueInto(const QSqlDatabase& db, const QString& path, QString* error)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
    {
        *error = QStringLiteral("%1 cannot be made").arg(target.absolutePath());
        return false;
    }
    // Beside the target, so that it is put in place by a rename on the same file system.
    const QString copy = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(copy);
    const bool copied = q.exec();
    if (!copied)
        *error = q.lastError().text();
    q.finish();
    if (copied && QFile::rename(copy, path))
        return true;
    if (copied)
        *error = QStringLiteral("%1 cannot be put in place").arg(path);
    QFile::remove(copy);
    return false;
}

bool keepInPlace(const QSqlDatabase& db, const QString& path, const Identity& known,
                 const std::function<MovedTexts()>& texts, const std::function<bool()>& reopen, bool* toldMoved,
                 QString* failure)
{
    if (identityOf(path) == known)
        return true;
    const MovedTexts said = texts();
    QString foreign;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
    {
        foreign = setAside(path);
        if (foreign.isEmpty())
        {
            *failure = said.replacedStuck.arg(path);
            return false;
        }
    }
    QString error;
    if (!rescueInto(db, path, &error))
    {
        *failure = error;
        if (!*toldMoved)
            ovLog::log(said.notWritten.arg(path, error), 2);
        *toldMoved = true;
        return false;
    }
    *toldMoved = false;
    if (!reopen())
        return false;
    ovLog::log(foreign.isEmpty() ? said.writtenAgain.arg(path) : said.replaced.arg(path, foreign), 2);
    return true;
}

QString pendingFile(const QString& databasePath)
{
    return databasePath + QStringLiteral(".pending");
}

QString fallbackPendingFile(const QString& databasePath)
{
    const QByteArray key =
        QCryptographicHash::hash(QFileInfo(databasePath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ORVI/") +
           QFileInfo(databasePath).fileName() + QLatin1Char('-') + QString::fromLatin1(key) +
           QStringLiteral(".pending");
}

namespace {
struct Teller
{
    QPointer<QObject> owner;
    std::function<QString()> text;
};
QList<Teller>& tellers()
{
    static QList<Teller> list;
    return list;
}
} // namespace

void addUnwrittenTeller(QObject* owner, std::function<QString()> teller)
{
    tellers().append(Teller{owner, std::move(teller)});
}

QStringList unwritten()
{
    QStringList out;
    QList<Teller>& list = tellers();
    for (int i = list.size() - 1; i >= 0; --i)
        if (!list.at(i).owner)
            list.removeAt(i);
    for (const Teller& t : qAsConst(list))
    {
        const QString line = t.text();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}
} // namespace ovStoreFile
