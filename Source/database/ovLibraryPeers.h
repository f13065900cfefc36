#pragma once

#include "views/ovDisplayPeers.h"

// The display framework's answers plus the image library's: a loaded file's stored UUID and
// display name come from the library store. The main window installs it.
class ovLibraryPeers : public ovDisplayPeers
{
public:
    bool isLibraryVisible() const override;
    QVariant libraryValue(const QString& fullPath, const QString& column) const override;
};
