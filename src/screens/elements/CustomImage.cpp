// The custom image: self-disposal on removal.
#include "screens/elements/CustomImage.h"

#include "runtime/DebugLog.h"
#include "screens/elements/ControlEvents.h"
#include "settings/GV.h"

std::shared_ptr<CustomImage> CustomImage::create(std::shared_ptr<gyrfal::Texture> texture) {
    if (!texture) return nullptr;
    std::shared_ptr<CustomImage> img(new CustomImage(std::move(texture)));
    img->addEventListener(gyrfal::events::Removed, img.get(), &CustomImage::onRemoved);
    return img;
}

void CustomImage::onRemoved(runtime::Event& e) {
    if (e.target() != this) return;
    removeEventListener(gyrfal::events::Removed, this, &CustomImage::onRemoved);
    if (ControlEvents::kept(*this)) return;
    runtime::debugLog("CustomImage.removeElement(e) " + name());
    dispose();
    GV::disposeTexture(name());
}
