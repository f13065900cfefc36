#pragma once

class QSaveFile;
class QString;

// Puts a QSaveFile's new contents in place only when every byte written reached the file.
// QSaveFile::commit() checks the writes it saw fail, but not the flush of the last buffered
// bytes that happens inside it: on a full disk it would replace a good file by a cut one.
// When the flush fails nothing is committed, and the temporary file goes with the object.
bool ovCommitSaveFile(QSaveFile& file);

// Puts a file finished beside its target (a writer that cannot write through QSaveFile) in place
// of the target. The target keeps its permissions; a new one is readable by everyone and
// writable by its owner like any other saved file, not private like the temporary file it was.
// False, with the target untouched and the finished file left for the caller, when it fails.
bool ovReplaceWithFinishedFile(const QString& finished, const QString& target);
