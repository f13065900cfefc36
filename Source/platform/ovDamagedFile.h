#pragma once

#include <QByteArray>
#include <QString>

// A store of ours (a settings file, a tray record) that cannot be read, or holds text that is no
// store of ours, is set aside whole beside its place and a new one started, so the damaged file
// may still be rescued by hand. Names follow the statistics database's: "<file>.damaged-<time>",
// a number added when that name is taken, never an earlier copy overwritten.
namespace ovDamagedFile {
// The name the file at `path` would be set aside under now.
QString asideName(const QString& path);

// Moves the file at `path` to asideName(path): the new name, or empty when it could not be moved.
QString setAside(const QString& path);

// INI text that is no store of ours: NUL bytes, or lines that are no section, entry or comment
// (what QSettings would drop, and the next save with them). `reason` says which.
bool isForeignIniText(const QByteArray& bytes, QString* reason = nullptr);
} // namespace ovDamagedFile
