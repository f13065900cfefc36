#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

// Our own INI files (the settings store, the password store, the template library index) as
// QSettings would read them, checked before QSettings parses them. QSettings decodes a value
// written as "@Variant(...)" or "@DateTime(...)" through QDataStream, and a crafted one makes
// it allocate without bound and crash on the first read of its section. Our own keys never
// hold such values (strings, numbers, flags, lists of strings and byte arrays only), so a file
// that holds one is damaged: it is set aside like any other damaged file and a fresh one
// started, so the program still starts and nothing is read from it.
namespace ovIniFile {
// Files larger than this are no INI file of ours.
constexpr qint64 kMaxBytes = qint64(64) << 20;

// True when QSettings may read the text: no value that would decode through QDataStream,
// after the escapes, quotes and line continuations of the INI format are taken as QSettings
// takes them. Otherwise false with the reason.
bool isSafeText(const QByteArray& bytes, QString* reason = nullptr);

// The file at `path` checked as above; a missing or unreadable file is safe (QSettings reads
// it as empty). A file larger than kMaxBytes is not.
bool isSafeFile(const QString& path, QString* reason = nullptr);

// When the file is not safe, renames it to "<path>.damaged" (replacing an older one; removed
// when it cannot be renamed) and returns true with the reason and where it went. False when
// the file is safe or missing.
bool setAsideIfDamaged(const QString& path, QString* reason = nullptr, QString* asidePath = nullptr);

// What can still be read of a file that holds values QSettings must not decode: the file's own
// text without the entries that hold such a value, so that one damaged value does not cost every
// other one. Entries are told apart as QSettings tells them (line ends outside quotes, a
// backslash joining lines); what is kept passes isSafeText as a whole, or nothing is kept.
struct Salvage
{
    QByteArray text;     // the entries that can be read, as they were written
    QStringList dropped; // keys ("group/key"; "key" in [General]) of the entries left out
    int malformed = 0;   // lines that are no section, entry or comment (left out as well)
    QString reason;      // why nothing of the file can be read; empty when some of it can
};
Salvage salvage(const QByteArray& bytes);

// The keys of INI text as QSettings reads them ("group/key" paths, as allKeys() gives).
QSettings::SettingsMap parseText(const QByteArray& text);

// The INI format of QSettings (the same text, so files written before still read and files
// written now read everywhere) written the way every other file of ours is: the whole text must
// reach the disk before it replaces the previous file. QSettings' own INI writer commits its
// temporary file even when the last buffered bytes could not be written (a full disk), which
// cuts the file to the keys that fit and reports no error; with this format the previous file
// stays and the store's status() turns to AccessError. Files read with the extension "conf", as
// the native format's are, so a store built on (organisation, application) finds the same file.
QSettings::Format savedFormat();

// Writes the store's changes (sync) and tells the log hub when they did not reach the disk: true
// when the file is saved. A store in savedFormat() keeps its previous file then.
bool save(QSettings& store);

// The text QSettings' INI writer makes for these keys ("group/key" paths, as allKeys() gives).
QByteArray iniText(const QSettings::SettingsMap& keys);
} // namespace ovIniFile
