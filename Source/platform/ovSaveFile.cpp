#include "platform/ovSaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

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
