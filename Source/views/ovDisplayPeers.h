#pragma once

#include "core/ovCore_ImageManagerPeers.h"

// The display framework's answers to the image manager: whether the image area is hidden,
// whether a view still shows an image, and clearing the log panel. The framework installs it
// when it is built and the manager still has the plain defaults; owners of the other peer
// parts derive from it.
class ovDisplayPeers : public ovCore_ImageManagerPeers
{
public:
    bool isDisplayHidden() const override;
    bool isShownInAnyView(const ovImage* image) const override;
    void clearLogPanel() override;
    void updateActiveScene() override;
    void showImageLoadingAssistant(const QString& folder) override;
};
