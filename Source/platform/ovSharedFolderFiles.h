#pragma once

#include <QSettings>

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
