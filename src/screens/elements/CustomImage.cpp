// The custom image: self-disposal on removal.
#include "screens/elements/CustomImage.h"

#include <algorithm>

#include "runtime/DebugLog.h"
#include "settings/GV.h"

// Makes an image that listens for its own removal and then disposes itself and asks the global
// state to dispose the texture stored under its name, unless that name is kept.
std::shared_ptr<CustomImage> CustomImage::create(std::shared_ptr<gyrfal::Texture> texture) {
    if (!texture) return nullptr;
    std::shared_ptr<CustomImage> img(new CustomImage(std::move(texture)));
    img->addEventListener(gyrfal::events::Removed, img.get(), &CustomImage::onRemoved);
    return img;
}

void CustomImage::onRemoved(runtime::Event& e) {
    // Removal events with another target leave the image alone.
    if (e.target() != this) return;
    removeEventListener(gyrfal::events::Removed, this, &CustomImage::onRemoved);
    const auto& kept = GV::_vecSavedCashingTextures;
    if (std::find(kept.begin(), kept.end(), name()) != kept.end()) return;
    runtime::debugLog("CustomImage.removeElement(e) " + name());
    // The image goes first, so the texture is not disposed under an image still using it.
    dispose();
    GV::disposeTexture(name());
}
