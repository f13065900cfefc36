#include "platform/ovKeptJournal.h"

#include "platform/ovDamagedFile.h"
#include "platform/ovSaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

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
    if (line.size() < 4 || (line[0] != 'K' && line[0] != 'D') || line[1] != ' ')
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

// The entries a file still holds, oldest first; `why` is set when any part of it is damaged.
QList<QByteArray> readJournal(const QByteArray& bytes, QString* why, bool* earlierForm)
{
    QList<QByteArray> entries;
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
            entries << (v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
                           .toJson(QJsonDocument::Compact);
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
            entries << payload;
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
    if (damagedLines > 0)
        *why = QCoreApplication::translate("ovKeptJournal", "%1 part(s) of it are cut short or no kept entries")
                   .arg(damagedLines);
    return entries;
}
} // namespace

ovKeptJournal::ovKeptJournal(const QStringList& places) : m_places(places) {}

ovKeptJournal::~ovKeptJournal()
{
    closeFile();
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

QString ovKeptJournal::file() const
{
    if (m_waiting.isEmpty() || m_stale || m_place < 0)
        return QString();
    return m_places.value(m_place);
}

ovKeptJournal::TakenUp ovKeptJournal::takeUp(const std::function<bool(const QByteArray&)>& usable)
{
    TakenUp out;
    closeFile();
    int sound = -1;
    int withEntries = 0;
    bool rewrite = false;
    for (int i = 0; i < m_places.size(); ++i)
    {
        const QString& place = m_places.at(i);
        const QFileInfo info(place);
        if (!info.exists() && !info.isSymLink())
            continue;
        QString why;
        QList<QByteArray> entries;
        bool earlierForm = false;
        if (info.isSymLink())
            why = QCoreApplication::translate("ovKeptJournal", "it is a symbolic link");
        else if (!info.isFile())
            why = QCoreApplication::translate("ovKeptJournal", "it is no file");
        else
        {
            QFile file(place);
            if (!file.open(QIODevice::ReadOnly))
                why = file.errorString();
            else
                entries = readJournal(file.readAll(), &why, &earlierForm);
        }
        int unusable = 0;
        for (const QByteArray& e : qAsConst(entries))
        {
            if (usable && !usable(e))
                ++unusable;
            else
                out.entries << e;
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
    m_waiting = out.entries;
    m_stale = false;
    if (m_waiting.isEmpty())
    {
        removeAll();
        return out;
    }
    // One sound file goes on taking what is kept; anything else becomes one sound file.
    if (!rewrite && withEntries == 1 && sound >= 0)
    {
        m_place = sound;
        m_file = new QFile(m_places.at(sound));
        if (m_file->open(QIODevice::WriteOnly | QIODevice::Append))
            return out;
        closeFile();
    }
    writeWhole();
    return out;
}

bool ovKeptJournal::keep(const QByteArray& entry)
{
    m_waiting.append(entry);
    if (m_stale || m_place < 0)
        return writeWhole();
    if (append(frame('K', entry)))
        return true;
    return writeWhole();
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
    m_waiting = entries;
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
    // removed, takes no more lines, and what waits is written whole where it can be.
    struct stat open, named;
    if (::fstat(m_file->handle(), &open) != 0 ||
        ::stat(QFile::encodeName(m_file->fileName()).constData(), &named) != 0 || open.st_dev != named.st_dev ||
        open.st_ino != named.st_ino)
    {
        closeFile();
        m_stale = true;
        return false;
    }
    const qint64 before = m_file->size();
    if (m_file->write(line) == line.size() && m_file->flush() && ::fdatasync(m_file->handle()) == 0)
        return true;
    // A part of the line written would read as damage: the file is cut back to what it said.
    m_file->unsetError();
    m_file->resize(before);
    closeFile();
    m_stale = true;
    return false;
}

bool ovKeptJournal::writeWhole()
{
    closeFile();
    m_stale = true;
    QByteArray bytes;
    for (const QByteArray& e : qAsConst(m_waiting))
        bytes += frame('K', e);
    for (int i = 0; i < m_places.size(); ++i)
    {
        const QString& place = m_places.at(i);
        if (!QDir().mkpath(QFileInfo(place).absolutePath()))
            continue;
        QSaveFile out(place);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !ovCommitSaveFile(out))
            continue;
        // Only one file says what waits: another one elsewhere would bring back written entries.
        for (int j = 0; j < m_places.size(); ++j)
            if (j != i)
                QFile::remove(m_places.at(j));
        m_place = i;
        m_file = new QFile(place);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append))
        {
            closeFile();
            return true; // written whole; the next keep writes it whole again
        }
        m_stale = false;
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

void ovKeptJournal::removeAll()
{
    closeFile();
    m_stale = false;
    for (const QString& place : qAsConst(m_places))
        QFile::remove(place);
}

ovKeeper* ovKeeper::instance()
{
    // Needed by every store until the process ends.
    static ovKeeper* keeper = new ovKeeper();
    return keeper;
}

ovKeeper::ovKeeper()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kRetryMs);
    connect(m_timer, &QTimer::timeout, this, &ovKeeper::retryNow);
}

void ovKeeper::add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry)
{
    m_stores.append(Store{owner, std::move(hasWaiting), std::move(retry)});
}

void ovKeeper::wake()
{
    if (!m_timer->isActive())
        m_timer->start();
}

bool ovKeeper::isRunning() const
{
    return m_timer->isActive();
}

void ovKeeper::retryNow()
{
    if (m_retrying)
        return;
    m_retrying = true;
    bool waiting = false;
    // A copy: a retry may make or end a store.
    const QList<Store> stores = m_stores;
    for (const Store& s : stores)
    {
        if (!s.owner || !s.hasWaiting())
            continue;
        s.retry();
        waiting = waiting || (s.owner && s.hasWaiting());
    }
    for (int i = m_stores.size() - 1; i >= 0; --i)
        if (!m_stores.at(i).owner)
            m_stores.removeAt(i);
    m_retrying = false;
    if (!waiting)
        m_timer->stop();
}
