// The busy overlay of the service modules.
#include "framework/view/HalcyardBusySprite.h"

#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/depositary/AddonsDepositary.h"
#include "gyrfal/Gyrfal.h"

// Dims a container and turns a picture over it until disposed. The factory puts the object into a
// shared_ptr before building, because building hands shared_from_this() to the target, which
// cannot work inside the constructor. Building leaves behind two tweens and one per-frame
// listener, and disposal withdraws these before the layer leaves its parent.
std::shared_ptr<HalcyardBusySprite> HalcyardBusySprite::create(std::shared_ptr<gyrfal::DisplayObjectContainer> target) {
    auto busy = std::shared_ptr<HalcyardBusySprite>(new HalcyardBusySprite());
    busy->build(std::move(target));
    return busy;
}

void HalcyardBusySprite::build(std::shared_ptr<gyrfal::DisplayObjectContainer> target) {
    auto* gyrfal = gyrfal::Gyrfal::current();
    if (!target && gyrfal) target = gyrfal->stage();
    auto& facade = HalcyardGameFrameworkAddons::instance();
    const auto& res = facade.resolution();
    _background = gyrfal::Quad::create(static_cast<float>(res.width), static_cast<float>(res.height), 0x000000);
    _background->setAlpha(0);
    auto textures = facade.depositary() ? facade.depositary()->getTexturesByDisplayObject("AssetPreloader")
                                        : std::vector<framework::TexturePtr>{};
    if (textures.empty() || !target) return;  // nothing to show, and nothing escapes
    _spinner = gyrfal::Image::create(textures.front());
    // The pivot at half the size makes the picture turn about its middle; a width of 75 gives 37,
    // kept whole by the floor.
    _spinner->setPivotX(std::floor(_spinner->width() / 2));
    _spinner->setPivotY(std::floor(_spinner->height() / 2));
    _spinner->setX(std::floor(static_cast<float>(res.width) / 2));
    _spinner->setY(std::floor(static_cast<float>(res.height) / 2));
    _spinner->setAlpha(0);
    addChild(_background);
    addChild(_spinner);
    target->addChild(shared_from_this());

    auto& tweens = facade.host().tweens();
    // Both fades wait 5 frames and run for 10, so full strength comes about frame 15.
    tweens.to(_background, 10, tween::Tween::Clock::Frames)->animate("alpha", 0.5).setDelay(5);
    tweens.to(_spinner, 10, tween::Tween::Clock::Frames)->animate("alpha", 0.9).setDelay(5);
    if (gyrfal) {
        _frames = gyrfal->stage();
        // The stage holds this listener, so a weak pointer keeps it from prolonging the picture's
        // life. STEP is 10 degrees, a full turn in 36 frames.
        std::weak_ptr<gyrfal::Image> spinner = _spinner;
        gyrfal->stage()->addEventListener(gyrfal::events::EnterFrame, [spinner](runtime::Event&) {
            if (auto s = spinner.lock()) s->setRotation(s->rotation() + static_cast<float>(STEP));
        }, this);
    }
}

void HalcyardBusySprite::dispose() {
    if (HalcyardGameFrameworkAddons::exists()) {
        auto& tweens = HalcyardGameFrameworkAddons::instance().host().tweens();
        if (_background) tweens.killTweensOf(_background.get());
        if (_spinner) tweens.killTweensOf(_spinner.get());
    }
    // The listener was registered with `this` as its owner, which is the key for its removal here.
    if (auto frames = _frames.lock()) frames->removeEventListenersOf(this);
    _frames.reset();
    removeFromParent();
    gyrfal::Sprite::dispose();
}
