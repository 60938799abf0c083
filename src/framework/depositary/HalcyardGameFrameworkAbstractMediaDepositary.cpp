// Sound library loading and sound look-up by class name.
#include "framework/depositary/HalcyardGameFrameworkAbstractMediaDepositary.h"

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"

// Loads an optional sound library once and then reports COMPLETE whether or not the load worked,
// so waiting code needs only that one event and can ask loaded() for the outcome. Without a path,
// COMPLETE goes out inside the constructor, before a listener can be added, so an owner has to
// check completed() first.
HalcyardGameFrameworkAbstractMediaDepositary::HalcyardGameFrameworkAbstractMediaDepositary(
    std::string name, std::optional<std::string> path)
    : _stName(std::move(name)), _stPath(std::move(path)) {
    ini();
}

void HalcyardGameFrameworkAbstractMediaDepositary::ini() {
    if (!_stPath) {
        complete();
        return;
    }
    auto& facade = HalcyardGameFrameworkAddons::instance();
    auto address = facade.resolveAddress(*_stPath);
    auto* library = facade.library();
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](bool ok) {
        if (alive.expired()) return;
        if (!ok) {
            // Nothing may wait for ever on a sound library: complete without its sounds. The
            // loader's line before this one tells why (missing, refused as damaged, unreadable).
            traceSystem(_stName, "Error: the sound library", *_stPath, "did not load; the game runs silent");
        }
        _bLoaded = ok;
        complete();
    };
    // With nothing to load from, the failure takes the same route as a failed load, but delayed,
    // so that a listener can be added first.
    if (!address || !library) {
        facade.delayNative([done] { done(false); });
        return;
    }
    library->loadSoundLibrary(*address, done);
}

void HalcyardGameFrameworkAbstractMediaDepositary::complete() {
    _bComplete = true;
    dispatchEventWith(COMPLETE);
}

// The full class name is passed on, without cutting at the last dot. The library is asked even
// when nothing was loaded, as it may hold built-in sounds.
framework::MediaSoundPtr HalcyardGameFrameworkAbstractMediaDepositary::getMedia(const std::string& className) const {
    auto* library = HalcyardGameFrameworkAddons::instance().library();
    auto sound = library ? library->createSound(className) : nullptr;
    if (sound) return sound;
    if (_bLoaded)
        traceSystem("Error: Sound '", className,
                    "' class is not exist in loaded depositary. Check Linkage Name In Library");
    traceSystem("Error: Sound '", className, "' class is not exist in embeded depositray. Check Linkage Name In Library");
    return nullptr;
}
