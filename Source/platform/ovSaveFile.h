#pragma once

class QSaveFile;

// Puts a QSaveFile's new contents in place only when every byte written reached the file.
// QSaveFile::commit() checks the writes it saw fail, but not the flush of the last buffered
// bytes that happens inside it: on a full disk it would replace a good file by a cut one.
// When the flush fails nothing is committed, and the temporary file goes with the object.
bool ovCommitSaveFile(QSaveFile& file);
