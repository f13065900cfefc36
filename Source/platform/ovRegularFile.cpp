#include "platform/ovRegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovRegularFile {
namespace {
int openRetrying(const char* name, int flags)
{
    int fd = -1;
    do
        fd = ::open(name, flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

Error openError(int code)
{
    if (code == ENOENT || code == ENOTDIR)
        return Error::Missing;
    // A loop of links holds no file at all: neither missing nor a file that refuses to be read,
    // and told as such on every road.
    return code == ELOOP ? Error::LinkLoop : Error::Unreadable;
}

bool fail(Error* error, Error what)
{
    if (error)
        *error = what;
    return false;
}
} // namespace

Error check(const QString& path)
{
    if (path.isEmpty())
        return Error::Missing;
    const int fd = openRetrying(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return openError(errno);
    struct stat info = {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known)
        return Error::Unreadable;
    return S_ISREG(info.st_mode) ? Error::None : Error::NotRegular;
}

bool open(QFile& file, const QString& path, Error* error)
{
    if (error)
        *error = Error::None;
    if (path.isEmpty())
        return fail(error, Error::Missing);
    const QByteArray name = QFile::encodeName(path);

    // A descriptor of the object at the name, opened for nothing: a pipe does not count it as a
    // reader, and no device driver sees it.
    const int pathFd = openRetrying(name.constData(), O_PATH | O_CLOEXEC);
    if (pathFd < 0)
        return fail(error, openError(errno));
    struct stat checked = {};
    if (::fstat(pathFd, &checked) != 0)
    {
        ::close(pathFd);
        return fail(error, Error::Unreadable);
    }
    if (!S_ISREG(checked.st_mode))
    {
        ::close(pathFd);
        return fail(error, Error::NotRegular);
    }

    // Opened for reading through the descriptor, so it is the object just checked. Without /proc
    // the name itself is opened, without blocking, and what was opened is checked again.
    char viaDescriptor[48];
    std::snprintf(viaDescriptor, sizeof viaDescriptor, "/proc/self/fd/%d", pathFd);
    bool sameObjectRequired = true;
    int fd = openRetrying(viaDescriptor, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
    {
        sameObjectRequired = false;
        fd = openRetrying(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    const int openErrno = errno;
    ::close(pathFd);
    if (fd < 0)
        return fail(error, openError(openErrno));
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (sameObjectRequired && (opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino)))
    {
        ::close(fd);
        return fail(error, Error::NotRegular);
    }
    // Reads of a regular file never wait anyway; the flag only served the opening.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return fail(error, Error::Unreadable);
    }
    return true;
}

bool read(const QString& path, QByteArray* bytes, qint64 maxBytes, Error* error)
{
    QFile file;
    if (!open(file, path, error))
        return false;
    const qint64 size = file.size();
    if (size > maxBytes)
        return fail(error, Error::TooLarge);
    // Only what the file holds: QIODevice::read allocates the whole request up front.
    QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError || data.size() != size)
        return fail(error, Error::ReadFailed);
    // A file still growing may hold more than it did a moment ago.
    char extra;
    const qint64 more = file.read(&extra, 1);
    if (more < 0)
        return fail(error, Error::ReadFailed);
    if (more > 0)
    {
        if (size + 1 > maxBytes)
            return fail(error, Error::TooLarge);
        data.append(extra);
        const QByteArray rest = file.read(maxBytes - data.size() + 1);
        if (file.error() != QFileDevice::NoError)
            return fail(error, Error::ReadFailed);
        data.append(rest);
        if (data.size() > maxBytes)
            return fail(error, Error::TooLarge);
    }
    if (bytes)
        *bytes = data;
    return true;
}

QString descriptorPath(const QFile& file)
{
    if (!file.isOpen() || file.handle() < 0)
        return QString();
    return QStringLiteral("/proc/self/fd/%1").arg(file.handle());
}

QString message(const QString& path, Error error)
{
    switch (error)
    {
    case Error::None:
        return QString();
    case Error::Missing:
        return QCoreApplication::translate("ovRegularFile", "%1 does not exist.").arg(path);
    case Error::NotRegular:
        return QCoreApplication::translate("ovRegularFile",
                                           "%1 is not a regular file (a pipe, a device or a folder); it is not opened.")
            .arg(path);
    case Error::LinkLoop:
        return QCoreApplication::translate("ovRegularFile", "%1 is a link that leads back to itself; it is not opened.")
            .arg(path);
    case Error::Unreadable:
        return QCoreApplication::translate("ovRegularFile", "%1 cannot be opened for reading.").arg(path);
    case Error::TooLarge:
        return QCoreApplication::translate("ovRegularFile", "%1 is too large to be read.").arg(path);
    case Error::ReadFailed:
        return QCoreApplication::translate("ovRegularFile", "%1 could not be read.").arg(path);
    }
    return QString();
}
} // namespace ovRegularFile
