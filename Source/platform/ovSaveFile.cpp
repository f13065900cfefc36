#include "platform/ovSaveFile.h"
#include "platform/ovSharedFolderFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <unistd.h>

bool ovCommitSaveFile(QSaveFile& file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    return file.commit();
}

bool ovReplaceWithFinishedFile(const QString& finished, const QString& target)
{
    const QFileDevice::Permissions permissions =
        QFileInfo::exists(target)
            ? QFile::permissions(target)
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QFile::setPermissions(finished, permissions))
        return false;
    // rename() replaces the target in one step; QFile::rename refuses an existing target.
    return std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) == 0;
}

bool ovSaveFileWritesInPlace(const QSaveFile& file)
{
    const QFileInfo name(file.fileName());
    if (name.isSymLink() || file.handle() < 0)
        return false;
    // The file being written (QSaveFile's temporary file, named or not) always lies in the
    // folder of the file it replaces; through a link made after the look above, that is the
    // folder of the link's target.
    char target[4096];
    const QByteArray fd = "/proc/self/fd/" + QByteArray::number(file.handle());
    const ssize_t length = ::readlink(fd.constData(), target, sizeof(target) - 1);
    if (length <= 0)
        return false;
    const QString written = QFile::decodeName(QByteArray(target, int(length)));
    return QFileInfo(written).absolutePath() == name.absoluteDir().canonicalPath();
}
