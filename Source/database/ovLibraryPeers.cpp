#include "database/ovLibraryPeers.h"

#include "database/ovDatabase.h"

bool ovLibraryPeers::isLibraryVisible() const
{
    // The library has no window of its own yet: it is never shown in place of the display.
    return false;
}

QVariant ovLibraryPeers::libraryValue(const QString& fullPath, const QString& column) const
{
    return ovDatabase::instance()->value(fullPath, column);
}
