#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;
class QTimer;

// Where a store keeps what it could not write yet, so that the next start writes it: one file,
// appended to record by record and never written again whole while something in it waits. Each
// kept entry is one line "K <length> <checksum> <entry>", and each write of the oldest waiting
// entries one line "D <length> <checksum> <count>", so a line cut short or overwritten is known
// and the lines around it still read. The file goes once nothing waits; a file that is damaged
// is set aside as "<file>.damaged-<time>" and what could be read of it is taken up.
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

    // What the last run kept, oldest first, read from every place. `usable` says whether an
    // entry is one the store can write; one it cannot counts as damage. A place that is
    // damaged (lines that fail their check, entries the store cannot use, an empty file, a
    // folder or anything else that is no file of ours) is set aside, and what was read of it is
    // kept again in one sound file, so a later fault cannot lose it.
    struct TakenUp
    {
        QList<QByteArray> entries;
        // The files set aside, and why each was.
        QStringList setAside;
        QStringList why;
        // Places that were damaged but could not be set aside (left where they were).
        QStringList stuck;
    };
    TakenUp takeUp(const std::function<bool(const QByteArray&)>& usable);

    // Keeps one more entry after those waiting (an entry holds no line break). False when no
    // place could take it; it then waits in memory only, and the next keep or done() tries to
    // write every waiting entry again.
    bool keep(const QByteArray& entry);
    // The oldest `count` waiting entries were written to the store.
    void done(int count);
    // What waits is now `entries` (a store started anew puts what it wrote before them): the
    // one time the file is written whole while something waits.
    bool replace(const QList<QByteArray>& entries);

    int waiting() const { return m_waiting.size(); }
    // The file that holds what waits; empty while nothing waits or no place could take it.
    QString file() const;

    QStringList places() const { return m_places; }

    // One record line as the file holds it.
    static QByteArray frame(char kind, const QByteArray& payload);

private:
    bool append(const QByteArray& line);
    // Writes every waiting entry as a new file at the first place that takes it, and removes
    // the other places' files.
    bool writeWhole();
    void closeFile();
    void removeAll();

    QStringList m_places;
    QList<QByteArray> m_waiting;
    // The place appended to; -1 while none is open.
    int m_place = -1;
    QFile* m_file = nullptr;
    // An append failed: the file no longer says all that waits.
    bool m_stale = false;
};

// The one retry of every store that keeps writes: each store says whether something waits and
// how to try it again; every kRetryMs the stores with something waiting try, in the order they
// registered. GUI thread only.
class ovKeeper : public QObject
{
    Q_OBJECT
public:
    static ovKeeper* instance();
    static constexpr int kRetryMs = 1000;

    // `owner` stands for the store: it is forgotten once `owner` is gone.
    void add(QObject* owner, std::function<bool()> hasWaiting, std::function<void()> retry);
    // Something new waits: the retry runs until nothing does.
    void wake();
    bool isRunning() const;
    // Tries every store now (tests, and the tick).
    void retryNow();

private:
    ovKeeper();
    struct Store
    {
        QPointer<QObject> owner;
        std::function<bool()> hasWaiting;
        std::function<void()> retry;
    };
    QList<Store> m_stores;
    QTimer* m_timer = nullptr;
    bool m_retrying = false;
};
