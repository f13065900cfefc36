#include "database/ovStoreFile.h"

#include "platform/ovDamagedFile.h"

#include "base/ovLog.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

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

QString keepPending(const QString& databasePath, const QByteArray& bytes)
{
    const QStringList places{pendingFile(databasePath), fallbackPendingFile(databasePath)};
    if (bytes.isEmpty())
    {
        for (const QString& p : places)
            QFile::remove(p);
        return QString();
    }
    for (const QString& p : places)
    {
        if (!QDir().mkpath(QFileInfo(p).absolutePath()))
            continue;
        QSaveFile file(p);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !ovCommitSaveFile(file))
            continue;
        // Only the newest copy is taken up: an older one elsewhere would bring back written rows.
        for (const QString& other : places)
            if (other != p)
                QFile::remove(other);
        return p;
    }
    return QString();
}

QList<QByteArray> readPending(const QString& databasePath)
{
    QList<QByteArray> out;
    for (const QString& p : {pendingFile(databasePath), fallbackPendingFile(databasePath)})
    {
        QFile file(p);
        if (file.open(QIODevice::ReadOnly))
            out << file.readAll();
    }
    return out;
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
