#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Opening a file by name for reading, where only a regular file may be there. A pipe (FIFO) put
// in place of a file we read (the template library index in a shared folder, an image named by a
// remote request) would block open() or read() until someone writes to it, and the program would
// stop answering; a device could have effects of its own merely by being opened. So the name is
// first opened as a path only (O_PATH, never counting as a reader of a pipe), the opened object is
// checked with fstat, and only a regular file is then opened for reading through that very
// descriptor: a swap of the name between the check and the read cannot put anything else under
// the reader. Everything here returns at once, whatever lies at the name.
namespace ovRegularFile {
enum class Error
{
    None,
    Missing,    // nothing at the name (or a folder on the way is missing)
    NotRegular, // a pipe, device, socket or folder
    LinkLoop,   // a symbolic link that leads back to itself, at once or through others
    Unreadable, // no right to read it, or the system refused to open it
    TooLarge,   // larger than the caller's bound
    ReadFailed  // opened, but reading it failed
};

// What lies at `path`, looked at without opening it for reading: Error::None for a regular file.
// For a front door that wants to tell the user early; the reading itself still goes through
// open() or read(), since the name may change in between.
Error check(const QString& path);

// Opens `file` (not open) for reading on the regular file at `path`; the QFile owns the
// descriptor. False with the reason when the name holds no regular file that can be opened.
// The QFile has no file name afterwards: use `path` in messages.
bool open(QFile& file, const QString& path, Error* error = nullptr);

// The whole file at `path` when it is a regular file of at most `maxBytes` bytes.
bool read(const QString& path, QByteArray* bytes, qint64 maxBytes, Error* error = nullptr);

// A name for the file opened on `file` (by open above) that libraries which open files only by
// name (OpenCV's image reader, DICOM) can use: opening it opens the file already checked, never
// whatever lies at the original name by then. Empty when the file is not open.
QString descriptorPath(const QFile& file);

// Whether `error` says the name holds no file to read at all (a pipe, device or folder, or a loop
// of links): such a name is refused before anything is read, in the words of `message`.
inline bool holdsNoFile(Error error)
{
    return error == Error::NotRegular || error == Error::LinkLoop;
}

// A sentence for the log hub or a message box: "<path> is not a regular file..." and so on.
QString message(const QString& path, Error error);
} // namespace ovRegularFile
