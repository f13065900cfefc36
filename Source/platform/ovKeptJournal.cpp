#include "platform/ovKeptJournal.h"

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"
#include "platform/ovDamagedFile.h"
#include "platform/ovRegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {
// FNV-1a: enough to know a line that was cut, overwritten or written over by another program.
quint32 checksum(const QByteArray& bytes)
{
    quint32 h = 2166136261u;
    for (char c : bytes)
    {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

// One line without its line break: the payload, or false when the line fails its check.
bool unframe(const QByteArray& line, char* kind, QByteArray* payload)
{
    if (line.size() < 4 || (line[0] != 'K' && line[0] != 'E' && line[0] != 'D') || line[1] != ' ')
        return false;
    const int lengthEnd = line.indexOf(' ', 2);
    if (lengthEnd < 0 || line.size() < lengthEnd + 10 || line[lengthEnd + 9] != ' ')
        return false;
    bool ok = false;
    const int length = line.mid(2, lengthEnd - 2).toInt(&ok);
    if (!ok || length < 0 || line.size() != lengthEnd + 10 + length)
        return false;
    const quint32 sum = line.mid(lengthEnd + 1, 8).toUInt(&ok, 16);
    if (!ok)
        return false;
    *payload = line.mid(lengthEnd + 10);
    if (checksum(*payload) != sum)
        return false;
    *kind = line[0];
    return true;
}

// An identity is printable and holds no blank: it stands before the entry on its line.
bool isIdentity(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (char c : id)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

struct Read
{
    QByteArray id;
    QByteArray payload;
};

// Entries an earlier version kept without an identity get one from what they hold and how often
// the same entry came before, so that every start names them alike.
void nameWithoutIdentity(QList<Read>& entries)
{
    QHash<QByteArray, int> seen;
    for (Read& e : entries)
    {
        if (!e.id.isEmpty())
            continue;
        const int n = seen[e.payload]++;
        e.id = "k-" + QCryptographicHash::hash(e.payload, QCryptographicHash::Sha1).toHex().left(24) + '-' +
               QByteArray::number(n);
    }
}

// The entries a file still holds, oldest first; `why` is set when any part of it is damaged.
QList<Read> readJournal(const QByteArray& bytes, QString* why, bool* earlierForm)
{
    QList<Read> entries;
    if (bytes.isEmpty())
    {
        *why = QCoreApplication::translate("ovKeptJournal", "it is empty");
        return entries;
    }
    if (bytes.startsWith('['))
    {
        // An earlier version kept one JSON list, written whole.
        *earlierForm = true;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
        {
            *why = QCoreApplication::translate("ovKeptJournal", "it is no list of kept entries (%1)")
                       .arg(error.errorString());
            return entries;
        }
        for (const QJsonValue& v : doc.array())
            entries << Read{QByteArray(), (v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
                                              .toJson(QJsonDocument::Compact)};
        nameWithoutIdentity(entries);
        return entries;
    }
    int damagedLines = 0;
    int from = 0;
    while (from < bytes.size())
    {
        const int end = bytes.indexOf('\n', from);
        const QByteArray line = bytes.mid(from, end < 0 ? -1 : end - from);
        from = end < 0 ? bytes.size() : end + 1;
        char kind = 0;
        QByteArray payload;
        if (end < 0 || !unframe(line, &kind, &payload))
        {
            ++damagedLines;
            continue;
        }
        if (kind == 'K')
        {
            entries << Read{QByteArray(), payload};
            continue;
        }
        if (kind == 'E')
        {
            const int blank = payload.indexOf(' ');
            const QByteArray id = payload.left(blank);
            if (blank <= 0 || !isIdentity(id))
            {
                ++damagedLines;
                continue;
            }
            entries << Read{id, payload.mid(blank + 1)};
            continue;
        }
        bool ok = false;
        const int count = payload.toInt(&ok);
        if (!ok || count < 0 || count > entries.size())
        {
            ++damagedLines;
            continue;
        }
        entries.erase(entries.begin(), entries.begin() + count);
    }
    nameWithoutIdentity(entries);
    if (damagedLines > 0)
        *why = QCoreApplication::translate("ovKeptJournal", "%1 part(s) of it are cut short or no kept entries")
                   .arg(damagedLines);
    return entries;
}

int openRetrying(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd = -1;
    do
        fd = ::open(name.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A regular file of this user, as the descriptor sees it.
bool isOurFile(int fd)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool syncFolderOf(const QString& place)
{
    const int fd = openRetrying(QFile::encodeName(QFileInfo(place).absolutePath()),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeAllTo(int fd, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The file at `place` opened for appending, when it is a regular file of ours reached without a
// link; -1 otherwise. A pipe there is not waited on.
int openToAppend(const QString& place)
{
    const int fd = openRetrying(QFile::encodeName(place), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!isOurFile(fd))
    {
        ::close(fd);
        return -1;
    }
    // Back to blocking writes: the descriptor is a regular file's.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
// A new file under a name no one else holds, synced, then put in place in one step: the rename
// replaces the name itself, whatever lies there by then. The new file's descriptor (open), or -1.
int writeNewFile(const QString& place, const QByteArray& bytes, struct stat* made)
{
    QByteArray temp = QFile::encodeName(place) + ".new-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    const bool written = writeAllTo(fd, bytes) && ::fsync(fd) == 0 && ::fstat(fd, made) == 0;
    if (!written || ::rename(temp.constData(), QFile::encodeName(place).constData()) != 0)
    {
        ::close(fd);
        ::unlink(temp.constData());
        return -1;
    }
    syncFolderOf(place);
    return fd;
}
} // namespace

bool ovKeptJournal::writeOwnFile(const QString& place, const QByteArray& bytes)
{
    if (!refusedPlace(place).isEmpty() || !QDir().mkpath(QFileInfo(place).absolutePath()))
        return false;
    struct stat made = {};
    const int fd = writeNewFile(place, bytes, &made);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

ovKeptJournal::ovKeptJournal(const QStringList& places) : m_places(places) {}

ovKeptJournal::~ovKeptJournal()
{
    closeFile();
}

QByteArray ovKeptJournal::newId()
{
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

QByteArray ovKeptJournal::frame(char kind, const QByteArray& payload)
{
    QByteArray line;
    line.reserve(payload.size() + 24);
    line += kind;
    line += ' ';
    line += QByteArray::number(payload.size());
    line += ' ';
    line += QByteArray::number(checksum(payload), 16).rightJustified(8, '0');
    line += ' ';
    line += payload;
    line += '\n';
    return line;
}

QString ovKeptJournal::refusedPlace(const QString& place)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(place).constData(), &info) != 0)
        return QString();
    if (S_ISLNK(info.st_mode))
        return QCoreApplication::translate("ovKeptJournal", "it is a symbolic link");
    if (S_ISDIR(info.st_mode))
        return QCoreApplication::translate("ovKeptJournal", "it is a folder");
    if (!S_ISREG(info.st_mode))
        return QCoreApplication::translate("ovKeptJournal", "it is no file (a device, a pipe or a socket)");
    if (info.st_uid != ::geteuid())
        return QCoreApplication::translate("ovKeptJournal", "it belongs to another user");
    return QString();
}

QString ovKeptJournal::file() const
{
    if (m_waiting.isEmpty() || m_stale || m_place < 0)
        return QString();
    return m_places.value(m_place);
}

ovKeptJournal::TakenUp ovKeptJournal::takeUp(const Usable& usable, const Taken& taken)
{
    TakenUp out;
    closeFile();
    int sound = -1;
    int withEntries = 0;
    bool rewrite = false;
    QList<Entry> waiting;
    for (int i = 0; i < m_places.size(); ++i)
    {
        const QString& place = m_places.at(i);
        const QFileInfo info(place);
        if (!info.exists() && !info.isSymLink())
            continue;
        QString why = refusedPlace(place);
        QList<Read> entries;
        bool earlierForm = false;
        // Whatever lies there is only read, and only when it is (or leads to) a regular file:
        // what a link's file holds is taken up, and the link itself is set aside below.
        QByteArray bytes;
        ovRegularFile::Error error = ovRegularFile::Error::None;
        QString damage;
        if (ovRegularFile::read(place, &bytes, kMaxBytes, &error))
            entries = readJournal(bytes, &damage, &earlierForm);
        else if (why.isEmpty())
            why = ovRegularFile::message(place, error);
        if (why.isEmpty())
            why = damage;
        else if (!damage.isEmpty() && !entries.isEmpty())
            why += QStringLiteral("; ") + damage;
        int unusable = 0;
        for (const Read& e : qAsConst(entries))
        {
            if (usable && !usable(e.payload))
                ++unusable;
            else if (taken && taken(e.id))
                ++out.alreadyTaken;
            else
            {
                bool twice = false;
                for (const Entry& w : qAsConst(waiting))
                    twice = twice || w.id == e.id;
                // One entry found in two places (a file that could not be removed beside the
                // one that took its place) waits once.
                if (!twice)
                    waiting << Entry{e.id, e.payload};
            }
        }
        if (unusable > 0 && why.isEmpty())
            why = QCoreApplication::translate("ovKeptJournal", "%1 of its entries cannot be written").arg(unusable);
        if (!entries.isEmpty())
            ++withEntries;
        if (why.isEmpty())
        {
            sound = i;
            // Lines are not added to a list: it is written again in today's form.
            rewrite = rewrite || earlierForm;
            continue;
        }
        rewrite = true;
        const QString aside = ovDamagedFile::setAside(place);
        if (aside.isEmpty())
            out.stuck << place;
        else
        {
            out.setAside << aside;
            out.why << why;
        }
    }
    for (const Entry& e : qAsConst(waiting))
    {
        out.entries << e.payload;
        out.ids << e.id;
    }
    m_waiting = waiting;
    m_stale = false;
    if (m_waiting.isEmpty())
    {
        removeAll();
        out.noneLeft = m_stuck.isEmpty() && out.stuck.isEmpty();
        return out;
    }
    // One sound file goes on taking what is kept; anything else becomes one sound file.
    if (!rewrite && withEntries == 1 && sound >= 0 && out.alreadyTaken == 0)
    {
        const int fd = openToAppend(m_places.at(sound));
        if (fd >= 0)
        {
            m_place = sound;
            m_file = new QFile();
            if (m_file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
                return out;
            ::close(fd);
            closeFile();
        }
    }
    writeWhole();
    return out;
}

ovKeptJournal::TakenUp
ovKeptJournal::takeUpInto(const Usable& usable, const Taken& taken,
                          const std::function<void(const QByteArray& id, const QByteArray& entry)>& hold,
                          const Words& words)
{
    const TakenUp out = takeUp(usable, taken);
    for (int i = 0; i < out.entries.size(); ++i)
        hold(out.ids.at(i), out.entries.at(i));
    for (int i = 0; i < out.setAside.size(); ++i)
        ovLog::log(QString(words.damaged).arg(out.why.at(i), out.setAside.at(i)).arg(out.entries.size()), 2);
    for (const QString& stuck : out.stuck)
        ovLog::log(QString(words.cannotSetAside).arg(stuck), 2);
    return out;
}

bool ovKeptJournal::keep(const QByteArray& entry)
{
    return keep(newId(), entry);
}

bool ovKeptJournal::keep(const QByteArray& id, const QByteArray& entry)
{
    const Entry e{isIdentity(id) ? id : newId(), entry};
    m_waiting.append(e);
    if (m_stale || m_place < 0)
        return writeWhole();
    if (append(frame('E', e.id + ' ' + e.payload)))
        return true;
    return writeWhole();
}

bool ovKeptJournal::keepAgain()
{
    if (isKept())
        return true;
    writeWhole();
    return isKept();
}

void ovKeptJournal::done(int count)
{
    count = qBound(0, count, m_waiting.size());
    if (count == 0)
        return;
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + count);
    if (m_waiting.isEmpty())
    {
        // Everything is written: the file goes, and with it the record of what was.
        removeAll();
        return;
    }
    if (m_stale || m_place < 0 || !append(frame('D', QByteArray::number(count))))
        writeWhole();
}

bool ovKeptJournal::replace(const QList<QByteArray>& entries)
{
    return replace(QList<QByteArray>(), entries);
}

bool ovKeptJournal::replace(const QList<QByteArray>& ids, const QList<QByteArray>& entries)
{
    m_waiting.clear();
    for (int i = 0; i < entries.size(); ++i)
    {
        const QByteArray id = ids.value(i);
        m_waiting << Entry{isIdentity(id) ? id : newId(), entries.at(i)};
    }
    if (!m_waiting.isEmpty())
        return writeWhole();
    removeAll();
    return true;
}

bool ovKeptJournal::append(const QByteArray& line)
{
    if (!m_file)
        return false;
    // The file must still be the one the next start reads: one moved away with its folder, or
    // removed, or a link put at its name, takes no more lines, and what waits is written whole
    // where it can be.
    struct stat open, named;
    if (::fstat(m_file->handle(), &open) != 0 ||
        ::lstat(QFile::encodeName(m_places.value(m_place)).constData(), &named) != 0 || open.st_dev != named.st_dev ||
        open.st_ino != named.st_ino)
    {
        closeFile();
        m_stale = true;
        return false;
    }
    const qint64 before = open.st_size;
    if (m_file->write(line) == line.size() && m_file->flush() && ::fsync(m_file->handle()) == 0)
        return true;
    // A part of the line written would read as damage: the file is cut back to what it said.
    m_file->unsetError();
    if (::ftruncate(m_file->handle(), before) == 0)
        ::fsync(m_file->handle());
    closeFile();
    m_stale = true;
    return false;
}

bool ovKeptJournal::writeWhole()
{
    closeFile();
    m_stale = true;
    QByteArray bytes;
    for (const Entry& e : qAsConst(m_waiting))
        bytes += frame('E', e.id + ' ' + e.payload);
    for (int i = 0; i < m_places.size(); ++i)
    {
        const QString& place = m_places.at(i);
        // Nothing but a file of ours is replaced, and nothing is written through a link.
        if (!refusedPlace(place).isEmpty() || !QDir().mkpath(QFileInfo(place).absolutePath()))
            continue;
        struct stat made = {};
        const int fd = writeNewFile(place, bytes, &made);
        if (fd < 0)
            continue;
        // Only one file says what waits: another one elsewhere would bring back written entries.
        for (int j = 0; j < m_places.size(); ++j)
            if (j != i)
                noteStuck(m_places.at(j), !removeOurs(m_places.at(j)));
        noteStuck(place, false);
        ::close(fd);
        // Appended to from now on, as long as the name still holds the file just made.
        const int appendFd = openToAppend(place);
        struct stat opened = {};
        if (appendFd >= 0 && ::fstat(appendFd, &opened) == 0 && opened.st_ino == made.st_ino &&
            opened.st_dev == made.st_dev)
        {
            m_file = new QFile();
            if (m_file->open(appendFd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
            {
                m_place = i;
                m_stale = false;
                return true;
            }
            closeFile();
        }
        if (appendFd >= 0)
            ::close(appendFd);
        // Written whole and synced, but not to be appended to: the next keep writes it whole.
        return true;
    }
    return false;
}

void ovKeptJournal::closeFile()
{
    delete m_file;
    m_file = nullptr;
    m_place = -1;
}

bool ovKeptJournal::removeOurs(const QString& place)
{
    // Only a file of ours goes; what another program or user put at the name is left for the
    // next start to read and set aside.
    if (!refusedPlace(place).isEmpty())
        return true;
    if (::unlink(QFile::encodeName(place).constData()) == 0 || errno == ENOENT || errno == ENOTDIR)
    {
        syncFolderOf(place);
        return true;
    }
    return false;
}

void ovKeptJournal::removeAll()
{
    closeFile();
    m_stale = false;
    for (const QString& place : qAsConst(m_places))
        noteStuck(place, !removeOurs(place));
}

void ovKeptJournal::noteStuck(const QString& place, bool stuck)
{
    const bool was = m_stuck.contains(place);
    if (stuck == was)
        return;
    if (stuck)
    {
        m_stuck << place;
        ovLog::log(QCoreApplication::translate("ovKeptJournal",
                                               "The file %1, which kept results that could not be written, cannot "
                                               "be removed now that they are written; they are not taken up again "
                                               "from it, and it can be removed by hand.")
                       .arg(place),
                   2);
    }
    else
        m_stuck.removeAll(place);
    tellStuck();
}

void ovKeptJournal::tellStuck() const
{
    const QString key = QStringLiteral("journal:") + m_places.value(0);
    if (m_stuck.isEmpty())
    {
        ovStoreFaults::clear(key);
        return;
    }
    const QString files = m_stuck.join(QStringLiteral(", "));
    ovStoreFaults::set(
        key,
        ovStoreFault{
            [files] {
                return QCoreApplication::translate("ovKeptJournal",
                                                   "Kept results written, but their file cannot be removed: %1")
                    .arg(files);
            },
            [] { return QCoreApplication::translate("ovKeptJournal", "The file or its folder cannot be changed."); },
            QString()});
}
