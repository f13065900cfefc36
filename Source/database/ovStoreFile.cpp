#include "database/ovStoreFile.h"

#include "database/ovKeptIdentities.h"

#include "platform/ovDamagedFile.h"

#include "base/ovLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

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
#include <QTemporaryDir>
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

Schema makeSchema(std::initializer_list<const char*> statements, std::initializer_list<ResultTable> results)
{
    Schema schema;
    for (const char* sql : statements)
        schema.statements << QString::fromLatin1(sql);
    for (const ResultTable& t : results)
        schema.results.insert(QString::fromLatin1(t.table).toLower(),
                              QString::fromLatin1(t.columns).toLower().split(QLatin1Char(','), Qt::SkipEmptyParts));
    return schema;
}

QSqlError notReadBack()
{
    return QSqlError(QString(),
                     QCoreApplication::translate("ovStoreFile", "what was written could not be read back as written"),
                     QSqlError::StatementError, QString());
}

namespace {
enum
{
    kConstraint = 19
};

// A name from a file as an SQL identifier: quoted, never pasted as SQL.
QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The words of a table's statement that declare what the column list does not show (a CHECK, a
// UNIQUE, a foreign key, a collation, a generated column, a sort order of the key, a table without
// rowid or strict), read outside names, texts and comments.
QStringList constraintWords(const QString& sql)
{
    static const QStringList kWords{
        QStringLiteral("check"),   QStringLiteral("unique"),        QStringLiteral("references"),
        QStringLiteral("foreign"), QStringLiteral("collate"),       QStringLiteral("generated"),
        QStringLiteral("as"),      QStringLiteral("autoincrement"), QStringLiteral("without"),
        QStringLiteral("strict"),  QStringLiteral("constraint"),    QStringLiteral("conflict"),
        QStringLiteral("asc"),     QStringLiteral("desc")};
    QStringList found;
    const int n = sql.size();
    int i = 0;
    while (i < n)
    {
        const QChar c = sql.at(i);
        const auto skipTo = [&](QChar close) {
            ++i;
            while (i < n)
            {
                if (sql.at(i) == close)
                {
                    // A doubled quote stands for itself inside the quotes.
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close)
                    {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        };
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            skipTo(c);
        else if (c == QLatin1Char('['))
            skipTo(QLatin1Char(']'));
        else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-'))
        {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        }
        else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*'))
        {
            const int close = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        }
        else if (c.isLetter() || c == QLatin1Char('_'))
        {
            const int begin = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
                ++i;
            const QString word = sql.mid(begin, i - begin).toLower();
            if (kWords.contains(word) && !found.contains(word))
                found << word;
        }
        else
            ++i;
    }
    return found;
}

struct TableShape
{
    // "name type notnull default key" per column, in their order; the names and types alone.
    QStringList columns;
    QStringList names;
    QStringList types;
    // The table's indexes and the constraints its statement declares beside its columns.
    QStringList extras;
};
struct Shape
{
    QMap<QString, TableShape> tables;
    // Triggers and views; a view's columns as a table's (what it shows may still be ours).
    QStringList others;
    QMap<QString, TableShape> views;
    bool isEmpty() const { return tables.isEmpty() && others.isEmpty(); }
};

bool readIndexes(const QSqlDatabase& db, const QString& table, QStringList* out, QSqlError* failure)
{
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (!list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(quotedName(table))))
    {
        *failure = list.lastError();
        return false;
    }
    // seq, name, unique, origin (c: made by CREATE INDEX, u: UNIQUE, pk: the key), partial
    QList<QStringList> indexes;
    while (list.next())
        indexes << QStringList{list.value(1).toString(), list.value(2).toString(), list.value(3).toString(),
                               list.value(4).toString()};
    list.finish();
    for (const QStringList& index : qAsConst(indexes))
    {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        if (!info.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quotedName(index.at(0)))))
        {
            *failure = info.lastError();
            return false;
        }
        // seqno, cid, name, desc, coll, key: the key columns with their order and collation.
        QStringList columns;
        while (info.next())
        {
            if (info.value(5).toInt() != 1)
                continue;
            const QString name =
                info.value(1).toInt() == -2 ? QStringLiteral("<expression>") : info.value(2).toString().toLower();
            columns
                << QStringLiteral("%1 %2 %3").arg(name, info.value(3).toString(), info.value(4).toString().toLower());
        }
        // A key or UNIQUE index carries a name SQLite gives it; an index made by name keeps it.
        const QString origin = index.at(2) == QLatin1String("c") ? index.at(0).toLower() : index.at(2);
        *out << QStringLiteral("index %1 unique %2 partial %3 (%4)")
                    .arg(origin, index.at(1), index.at(3), columns.join(QStringLiteral(", ")));
    }
    return true;
}

// Each table (SQLite's own left out) with its columns, indexes and constraints; triggers and views.
Shape shapeOf(const QSqlDatabase& db, QSqlError* failure)
{
    Shape shape;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
    {
        *failure = q.lastError();
        return shape;
    }
    QList<QPair<QString, QString>> tables;
    QStringList views;
    while (q.next())
    {
        const QString type = q.value(0).toString();
        if (type == QLatin1String("table"))
            tables << qMakePair(q.value(1).toString(), q.value(2).toString());
        else
            shape.others << QStringLiteral("%1 %2").arg(type, q.value(1).toString());
        if (type == QLatin1String("view"))
            views << q.value(1).toString();
    }
    q.finish();
    for (const QString& view : qAsConst(views))
    {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        TableShape t;
        // A view that cannot be read (it names what is not there) shows nothing.
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(view))))
            while (info.next())
            {
                t.names << info.value(1).toString().toLower();
                t.types << info.value(2).toString().toLower();
            }
        shape.views.insert(view.toLower(), t);
    }
    for (const auto& table : qAsConst(tables))
    {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table.first))))
        {
            *failure = info.lastError();
            return shape;
        }
        TableShape t;
        while (info.next())
        {
            t.names << info.value(1).toString().toLower();
            t.types << info.value(2).toString().toLower();
            t.columns << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(t.names.last(), t.types.last(), info.value(3).toString(), info.value(4).toString(),
                                  info.value(5).toString());
        }
        info.finish();
        if (!readIndexes(db, table.first, &t.extras, failure))
            return shape;
        for (const QString& word : constraintWords(table.second))
            t.extras << QStringLiteral("constraint %1").arg(word);
        shape.tables.insert(table.first.toLower(), t);
    }
    return shape;
}

Shape shapeOfStatements(const QStringList& statements)
{
    Shape ours;
    const QString name = QStringLiteral("orvi.shape.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase model = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        model.setDatabaseName(QStringLiteral(":memory:"));
        if (model.open())
        {
            QSqlQuery q(model);
            for (const QString& sql : statements)
                q.exec(sql);
            QSqlError none;
            ours = shapeOf(model, &none);
            model.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ours;
}
} // namespace

QString shapeDiffers(const QSqlDatabase& db, const Schema& schema, QSqlError* failure)
{
    *failure = QSqlError();
    const Shape found = shapeOf(db, failure);
    if (failure->isValid() || found.isEmpty())
        return QString();
    // The identities of kept writes are the stores' own table too, of its one shape, made only
    // when a kept write was taken in.
    const QString kept = QString::fromLatin1(ovKeptIdentities::kTable).toLower();
    const Shape ours =
        shapeOfStatements(schema.statements + QStringList{QString::fromLatin1(ovKeptIdentities::kCreate)});
    QStringList differences;
    for (auto it = ours.tables.cbegin(); it != ours.tables.cend(); ++it)
    {
        if (!found.tables.contains(it.key()))
        {
            if (it.key() != kept)
                differences << QCoreApplication::translate("ovStoreFile", "no table %1").arg(it.key());
            continue;
        }
        const TableShape& theirs = found.tables[it.key()];
        if (theirs.columns != it.value().columns)
        {
            QStringList names;
            for (const QString& c : theirs.columns)
                names << c.section(QLatin1Char(' '), 0, 1);
            differences << QCoreApplication::translate("ovStoreFile", "its table %1 has the columns (%2)")
                               .arg(it.key(), names.join(QStringLiteral(", ")));
        }
        // An index of the store's own that is missing is only made again; anything more is not ours.
        QStringList more;
        for (const QString& extra : theirs.extras)
            if (!it.value().extras.contains(extra))
                more << extra;
        if (!more.isEmpty())
            differences << QCoreApplication::translate("ovStoreFile",
                                                       "its table %1 has an index or a constraint of another program "
                                                       "(%2)")
                               .arg(it.key(), more.join(QStringLiteral("; ")));
    }
    for (auto it = found.tables.cbegin(); it != found.tables.cend(); ++it)
        if (!ours.tables.contains(it.key()))
            differences << QCoreApplication::translate("ovStoreFile", "a table %1 of another program").arg(it.key());
    for (const QString& other : found.others)
    {
        const QString name = other.section(QLatin1Char(' '), 1);
        differences << (other.startsWith(QLatin1String("trigger "))
                            ? QCoreApplication::translate("ovStoreFile", "a trigger %1 of another program").arg(name)
                            : QCoreApplication::translate("ovStoreFile", "a view %1 of another program").arg(name));
    }
    return differences.join(QStringLiteral("; "));
}

namespace {
// Whether a value read from a file set aside holds what a result needs in a column of `type`.
bool holdsValue(const QVariant& value, const QString& type)
{
    if (value.isNull())
        return false;
    if (type != QLatin1String("integer"))
        return !value.toString().isEmpty();
    switch (value.userType())
    {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default: {
        bool ok = false;
        value.toString().toLongLong(&ok);
        return ok;
    }
    }
}
} // namespace

int carryOver(const QSqlDatabase& into, const QString& from, const Schema& schema)
{
    const QString name = QStringLiteral("orvi.carry.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int copied = -1;
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        source.setDatabaseName(from);
        source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlError failure;
        const Shape theirs = source.open() ? shapeOf(source, &failure) : Shape();
        const Shape ours = shapeOf(into, &failure);
        QSqlQuery begin(into);
        if (!theirs.isEmpty() && !failure.isValid() && begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        {
            copied = 0;
            bool ok = true;
            for (auto it = schema.results.cbegin(); ok && it != schema.results.cend(); ++it)
            {
                // A view put in the table's place is read as the table: what it shows of our
                // columns is taken as any row is, by what makes it a result.
                const TableShape* shown = nullptr;
                if (theirs.tables.contains(it.key()))
                    shown = &theirs.tables.constFind(it.key()).value();
                else if (theirs.views.contains(it.key()))
                    shown = &theirs.views.constFind(it.key()).value();
                if (!shown || !ours.tables.contains(it.key()))
                    continue;
                const TableShape& o = ours.tables.constFind(it.key()).value();
                const TableShape& t = *shown;
                // Each of our columns from theirs: by name; in a table whose columns were only
                // renamed (a renaming moves no value), by place.
                bool allNamed = true;
                for (const QString& c : o.names)
                    allNamed = allNamed && t.names.contains(c);
                const bool byPlace = !allNamed && o.names.size() == t.names.size() && o.types == t.types;
                QStringList ourColumns, theirColumns, types;
                for (int c = 0; c < o.names.size(); ++c)
                {
                    const int at = byPlace ? c : t.names.indexOf(o.names.at(c));
                    if (at < 0)
                        continue;
                    ourColumns << o.names.at(c);
                    theirColumns << quotedName(t.names.at(at));
                    types << o.types.at(c);
                }
                // A table that lost a column that makes its rows results holds none that can be
                // told: its rows stay in the file set aside.
                QVector<int> required;
                for (const QString& c : it.value())
                    required << ourColumns.indexOf(c);
                if (ourColumns.isEmpty() || required.contains(-1))
                    continue;
                // A table (or a view) that cannot be read, or stops being readable halfway, keeps
                // what it still holds in the file set aside; the other tables are carried all the same.
                QSqlQuery read(source);
                read.setForwardOnly(true);
                if (!read.exec(QStringLiteral("SELECT %1 FROM %2")
                                   .arg(theirColumns.join(QStringLiteral(", ")), quotedName(it.key()))))
                    continue;
                // Our own table and column names only: nothing of the other file's text becomes SQL
                // but quoted names. Plainly inserted: a row whose key is taken is refused, never
                // put over another.
                QSqlQuery write(into);
                write.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                                  .arg(it.key(), ourColumns.join(QStringLiteral(", ")),
                                       QStringList(QVector<QString>(ourColumns.size(), QStringLiteral("?")).toList())
                                           .join(QStringLiteral(", "))));
                while (ok && read.next())
                {
                    bool result = true;
                    for (int c : qAsConst(required))
                        result = result && holdsValue(read.value(c), types.at(c));
                    if (!result)
                        continue;
                    for (int c = 0; c < ourColumns.size(); ++c)
                        write.addBindValue(read.value(c));
                    if (write.exec())
                        ++copied;
                    else if (sqliteCode(write.lastError()) != kConstraint)
                        ok = false;
                }
            }
            // The identities of the kept writes the file set aside took in come along: a journal
            // that could not be removed is then not applied again to the results carried here.
            const QString kept = QString::fromLatin1(ovKeptIdentities::kTable).toLower();
            if (ok && theirs.tables.contains(kept) && theirs.tables.value(kept).names.contains(QStringLiteral("id")))
            {
                QSqlQuery read(source);
                read.setForwardOnly(true);
                if (read.exec(QStringLiteral("SELECT id FROM %1").arg(quotedName(kept))))
                    while (ok && read.next())
                    {
                        const QVariant id = read.value(0);
                        if (holdsValue(id, QStringLiteral("text")) && !ovKeptIdentities::holds(into, id.toByteArray()))
                            ok = ovKeptIdentities::note(into, id.toByteArray());
                    }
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

namespace {
// Another connection is writing the database (SQLite holds its reserved or pending byte): its
// journal is in use, not left behind.
bool beingWritten(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000; // SQLite's pending byte, followed by its reserved byte
    lock.l_len = 2;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
} // namespace

QString setAsideForeignJournal(const QString& path, const Schema& schema)
{
    const QString journal = path + QStringLiteral("-journal");
    const QFileInfo info(journal);
    if (!info.isFile() || info.isSymLink() || info.size() == 0 || !QFileInfo(path).isFile() || beingWritten(path))
        return QString();
    QTemporaryDir trial;
    if (!trial.isValid())
        return QString();
    const QString alone = trial.filePath(QStringLiteral("alone.sqlite"));
    const QString played = trial.filePath(QStringLiteral("played.sqlite"));
    if (!QFile::copy(path, alone) || !QFile::copy(path, played) ||
        !QFile::copy(journal, played + QStringLiteral("-journal")))
        return QString();
    // Sound: SQLite's own check passes and the shape is the store's (or the file is new).
    const auto sound = [&schema](const QString& file) {
        const QString name = QStringLiteral("orvi.trial.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (db.open())
            {
                QSqlQuery q(db);
                // The whole check: pages of another database read as a table of ours pass the quick
                // one, but their rows do not match the table's indexes.
                ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                     q.value(0).toString() == QLatin1String("ok");
                q.finish();
                QSqlError failure;
                ok = ok && shapeDiffers(db, schema, &failure).isEmpty() && !failure.isValid();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    };
    if (!sound(alone) || sound(played))
        return QString();
    return ovDamagedFile::setAside(journal);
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
