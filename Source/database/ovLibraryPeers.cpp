/*
 * Forwards both answers to the shared ovDatabase instance at each call, keeping no state here.
 */
#include "database/ovLibraryPeers.h"

#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"

bool ovLibraryPeers::isLibraryVisible() const
{
    const ovDatabase_MainUI* window = ovDatabase::instance()->window();
    // With no window made, the library counts as not visible.
    return window && window->isVisible();
}

QVariant ovLibraryPeers::libraryValue(const QString& fullPath, const QString& column) const
{
    return ovDatabase::instance()->value(fullPath, column);
}
