#include "platform/ovSaveFile.h"

#include <QSaveFile>

bool ovCommitSaveFile(QSaveFile& file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    return file.commit();
}
