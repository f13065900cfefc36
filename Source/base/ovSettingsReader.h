#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

class QObject;

// How every program of ours opens a settings store of (organisation, application): ORVI its own
// store, the folder watcher and the test client their own ones, and read ORVI's (ports, language).
// QSettings decodes "@Variant(...)" values through QDataStream when it first parses a section,
// and a crafted one makes it allocate without bound and crash; so the file is checked before
// QSettings sees it (see ovIniFile). A program mends only its own file: the entries that hold
// such a value are dropped, every other value is kept, the file as it was stays beside it as
// "<file>.damaged" and one line to the log hub names the keys dropped. Another program's file is
// only read, never renamed, rewritten or removed: a value that cannot be read there is reported
// and the reader's own default used. Only the store's own file is read: QSettings' fallbacks (the
// organisation's file, the system folders) are off, as they hold nothing of ours and are not
// checked.
namespace ovSettingsReader {
// The file of the user-scope store, found without parsing it.
QString storeFile(const QString& organisation, const QString& application);

// Mends the store's own file when it holds values that cannot be read (see above): true when it
// did, with the line that was also given to the log hub (`what` names the store in it, e.g.
// "settings"). For the store's owner only.
bool repairIfDamaged(const QString& organisation, const QString& application, const QString& what,
                     QString* message = nullptr);

// A store's own file whose text is no store of ours (NUL bytes, lines that are no settings:
// garbage, a file cut or written over by something else) is set aside whole as
// "<file>.damaged-<time>" before anything reads it; the entries that can still be read are put
// back in its place, so only what was lost is lost, and the defaults fill the rest. For the
// store's owner only. True when it was set aside; `result` says where and why.
struct SetAside
{
    QString path;
    QString aside; // empty when the file could not be moved (it is then left as it was)
    QString reason;
    bool valuesKept = false; // some entries could be read and were put back
};
bool setAsideIfForeign(const QString& organisation, const QString& application, SetAside* result = nullptr);

// The sentence that tells the user of it (`what` names the store, e.g. "settings"), in the
// interface language of the moment.
QString setAsideText(const QString& what, const SetAside& setAside);

// Sets a damaged store's file aside as "<file>.damaged" whole (the earlier product's store, which
// is only taken over once): true when it was, with the message also given to the log hub.
bool setAsideIfDamaged(const QString& organisation, const QString& application, const QString& what,
                       QString* message = nullptr);

// The program's own store, opened after repairIfDamaged, in the format that keeps the previous
// file when a save fails (ovIniFile::savedFormat). `message` receives the repair's line, if any.
QSettings* open(const QString& organisation, const QString& application, QObject* parent = nullptr,
                QString* message = nullptr);

// One value of another program's store (ORVI's ports and language for the side programs), read
// from its file as it is. `readable` is false when the file or the value cannot be read (a value
// that would decode through QDataStream, a file that is no settings file, too large or no regular
// file); `reason` then says why and `value` is the default. A value that is simply not there is
// readable and the default.
struct Reading
{
    QVariant value;
    bool readable = true;
    QString reason;
};
Reading read(const QString& organisation, const QString& application, const QString& key,
             const QVariant& defaultValue = QVariant());

// The line that tells the user that `key` of ORVI's settings cannot be read and what is used
// instead (`instead`, e.g. "port 8150"); also given to the log hub and the console.
QString tellUnreadable(const QString& organisation, const QString& application, const QString& key,
                       const QString& reason, const QString& instead);
} // namespace ovSettingsReader
