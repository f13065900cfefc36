#pragma once

#include "platform/ovRegularFile.h"

#include <QSettings>

#include <memory>

class QSaveFile;

// Files that ORVI rewrites in a folder other users may write (the template folder). QSaveFile
// follows a symbolic link at a file's name and replaces the file the link points to: a link put
// in place of one of our files there would make us rewrite any file of the user's.

// Whether an opened QSaveFile will replace the file of its own name: false when the name is a
// link, or the file being written lies in another folder than the name's; the caller then
// cancels the write.
bool ovSaveFileWritesInPlace(const QSaveFile& file);

namespace ovIniFile {
// ovIniFile::savedFormat() for such a file (the template library index): a write that would go
// through a link at the file's name is refused (the store's status() turns to AccessError) and
// the file the link points to stays untouched.
QSettings::Format sharedFolderFormat();

// The keys a store's file holds on the disk now, read afresh. A store's status() keeps the first
// error it met, so after one failed save it no longer tells whether a later one succeeded.
QSettings::SettingsMap storedKeys(const QString& path);
} // namespace ovIniFile

namespace ovIniFile {
// The keys of an INI text, as QSettings reads them from a file. False when QSettings finds the
// text malformed.
bool parse(const QByteArray& text, QSettings::SettingsMap& keys);
} // namespace ovIniFile

namespace ovSharedFolderDetail {
struct State;
// The file QSettings is given in place of the shared one: private to the process, made before
// QSettings reads it.
struct StandIn
{
    explicit StandIn(const QString& path);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;
    QString standInPath;
    std::shared_ptr<State> state;
};
} // namespace ovSharedFolderDetail

// An INI store on a file in a shared folder (the template library index), used like any
// QSettings, that never lets QSettings open the file at its name: another user may put a pipe
// there, and QSettings would block in open() or read() for good. QSettings works on a private
// stand-in file; its reads and writes reach the real file through the format's functions: read
// only when a regular file is there (ovRegularFile), after the check for values that would decode
// through QDataStream, and written through a QSaveFile that replaces the file of the name only
// (sharedFolderFormat). Every save reads the file again first, so changes made there meanwhile
// are kept; a read that finds no usable file (a pipe swapped in, damaged text) keeps the keys of
// the last good read, and the save then puts them back in place of what was there.
class ovSharedFolderSettings : private ovSharedFolderDetail::StandIn, public QSettings
{
public:
    explicit ovSharedFolderSettings(const QString& path, QObject* parent = nullptr);
    ~ovSharedFolderSettings() override;

    // The shared file.
    QString path() const;

    // Writes the changes (sync): true when they reached the file or there were none. Unlike
    // status(), it tells about this save alone.
    bool save();

    // Why the latest read of the file failed (ovRegularFile::Error::None when it did not); a
    // damaged text reads as ovRegularFile::Error::ReadFailed.
    ovRegularFile::Error lastReadError() const;
};
