#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What a store that cannot write says about it. The texts are made when they are shown, so a
// notice in sight follows a live change of language; the detail is the store's own words (the
// database's or the file system's), shown as they came, on a line of their own.
struct ovStoreFault
{
    std::function<QString()> notice; // what is not written, and whether it is kept
    std::function<QString()> cause;  // why it cannot be written
    QString detail;
};

// The stores that cannot write what they were given, each with what it says about it, for the
// status bar's lasting notice: a line of the log hub is replaced by the next one, a fault stays
// in sight until its store writes again. GUI thread only.
class ovStoreFaults : public QObject
{
    Q_OBJECT
public:
    static ovStoreFaults* instance();

    // `key` names the store.
    static void set(const QString& key, const ovStoreFault& fault);
    static void clear(const QString& key);
    // A fault with a fixed notice and no cause; an empty text ends the store's fault.
    static void set(const QString& key, const QString& text);
    // The faults in sight, in the order of their keys.
    static QList<ovStoreFault> faults();
    // Their notices, in the language of the moment.
    static QStringList current();

signals:
    void sigStoreFaultsChanged();

private:
    ovStoreFaults() = default;
    struct Entry
    {
        ovStoreFault fault;
        QString shown; // notice, cause and detail when set: an unchanged fault is not announced again
    };
    QMap<QString, Entry> m_faults;
};
