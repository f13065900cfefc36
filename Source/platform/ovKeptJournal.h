#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

// Where a store keeps what it could not write yet, so that the next start writes it: one file,
// appended to record by record and never written again whole while something in it waits. Each
// kept entry is one line "E <length> <checksum> <id> <entry>" (earlier versions wrote "K" lines
// without the id), and each write of the oldest waiting entries one line "D <length> <checksum>
// <count>", so a line cut short or overwritten is known and the lines around it still read. The
// file goes once nothing waits; a file that is damaged is set aside as "<file>.damaged-<time>"
// and what could be read of it is taken up.
//
// Each entry carries an identity, which the store writes with the entry itself: an entry found
// again at a later start (a journal that could not be removed, a start that ended between the
// write and the journal's line) is known and never applied twice.
//
// The journal is only ever a regular file of this user: it is opened without following a link,
// made new under a name no one else holds, and each entry reaches the disk (fsync) before it
// counts as kept. A place where something else lies (a link, a device, a pipe, a folder) is not
// written; at the next start it is read if it leads to a regular file, and set aside itself,
// never what it points to.
//
// Two places are tried in turn: beside the store first, then one in the configuration folder
// (for a store's folder that cannot be written). GUI thread only.
class ovKeptJournal
{
public:
    explicit ovKeptJournal(const QStringList& places);
    ~ovKeptJournal();
    ovKeptJournal(const ovKeptJournal&) = delete;
    ovKeptJournal& operator=(const ovKeptJournal&) = delete;

    // A new identity for an entry.
    static QByteArray newId();

    // What the last run kept, oldest first, read from every place. `usable` says whether an
    // entry is one the store can write; one it cannot counts as damage. `taken` says whether the
    // store holds an entry already (by its identity): such an entry is not taken up again. A
    // place that is damaged (lines that fail their check, entries the store cannot use, an empty
    // file, a folder or anything else that is no file of ours) is set aside, and what was read of
    // it is kept again in one sound file, so a later fault cannot lose it.
    struct TakenUp
    {
        QList<QByteArray> entries;
        // The identity of each entry, in the same order.
        QList<QByteArray> ids;
        // The files set aside, and why each was.
        QStringList setAside;
        QStringList why;
        // Places that were damaged but could not be set aside (left where they were).
        QStringList stuck;
        // Entries the store held already.
        int alreadyTaken = 0;
        // No file is left at any place: nothing can bring back an entry taken up before.
        bool noneLeft = false;
    };
    using Usable = std::function<bool(const QByteArray& entry)>;
    using Taken = std::function<bool(const QByteArray& id)>;
    TakenUp takeUp(const Usable& usable, const Taken& taken = nullptr);

    // The take-up of a store: what the last run kept is handed to `hold` (identity and entry,
    // oldest first) and the user is told in the store's own words what was damaged. Returns
    // what was read, after `hold` took it.
    struct Words
    {
        // %1 why, %2 the file set aside, %3 the number of entries read.
        QString damaged;
        // %1 the file that could not be set aside.
        QString cannotSetAside;
    };
    TakenUp takeUpInto(const Usable& usable, const Taken& taken,
                       const std::function<void(const QByteArray& id, const QByteArray& entry)>& hold,
                       const Words& words);

    // Keeps one more entry after those waiting (an entry holds no line break), under a new
    // identity or the one given. False when no place could take it; it then waits in memory
    // only, and the next keep or done() tries to write every waiting entry again.
    bool keep(const QByteArray& entry);
    bool keep(const QByteArray& id, const QByteArray& entry);
    // Writes what waits whole when it is not in a synced file (a place that could not be written
    // may take it now); whether everything that waits is kept afterwards.
    bool keepAgain();
    // The oldest `count` waiting entries were written to the store.
    void done(int count);
    // What waits is now `entries` (a store started anew puts what it wrote before them): the
    // one time the file is written whole while something waits. Entries without an identity
    // (`ids` shorter, or an empty one) get a new one.
    bool replace(const QList<QByteArray>& entries);
    bool replace(const QList<QByteArray>& ids, const QList<QByteArray>& entries);

    int waiting() const { return m_waiting.size(); }
    // The identity of the waiting entry at `index` (oldest first).
    QByteArray idOf(int index) const { return m_waiting.value(index).id; }
    // The file that holds what waits, synced; empty while nothing waits or no place could take
    // it.
    QString file() const;
    // Whether everything that waits is in that file.
    bool isKept() const { return m_waiting.isEmpty() || !file().isEmpty(); }
    // Files that should be gone (what they hold is written) but cannot be removed; the store's
    // identities keep them from being taken up again, and the user is told.
    QStringList stuckFiles() const { return m_stuck; }

    QStringList places() const { return m_places; }

    // One record line as the file holds it.
    static QByteArray frame(char kind, const QByteArray& payload);
    // Why `place` cannot be a journal (something else than a regular file of this user lies
    // there); empty when it can (nothing there yet, or such a file).
    static QString refusedPlace(const QString& place);
    // Writes `bytes` as the whole of the file at `place` the way the journal is written: a new
    // file of this user under a name no one else holds, synced, then put in place of the name in
    // one step; refused (false) when something else than such a file lies at `place`. Stores that
    // keep their own files for the next start (settings, tray records) write them so.
    static bool writeOwnFile(const QString& place, const QByteArray& bytes);
    // The largest journal read back; a larger one is damage.
    static constexpr qint64 kMaxBytes = qint64(256) << 20;

private:
    struct Entry
    {
        QByteArray id;
        QByteArray payload;
    };
    bool append(const QByteArray& line);
    // Writes every waiting entry as a new file at the first place that takes it, and removes
    // the other places' files.
    bool writeWhole();
    void closeFile();
    void removeAll();
    // Removes a file of ours at `place`; false when one stays there.
    bool removeOurs(const QString& place);
    void noteStuck(const QString& place, bool stuck);
    void tellStuck() const;

    QStringList m_places;
    QList<Entry> m_waiting;
    QStringList m_stuck;
    // The place appended to; -1 while none is open.
    int m_place = -1;
    QFile* m_file = nullptr;
    // An append failed: the file no longer says all that waits.
    bool m_stale = false;
};
