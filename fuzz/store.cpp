// A store file as outside input: the stored form must come back as the same tree after a write
// and a second read, and the game's readers of the save store (slots, volumes, achievements)
// take whatever tree it holds.
#include <memory>

#include "FuzzSupport.h"
#include "achievcore/ach.h"
#include "runtime/LocalStore.h"
#include "runtime/StoreJson.h"
#include "save/Cookie.h"
#include "saves/SaveGame.h"
#include "saves/SoundVolumes.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"

namespace {
// The volumes as the sound manager keeps them, without a sound system.
struct Volumes final : SoundVolumes {
    double sound = 1, music = 1;
    double currentVolumeSound() const override { return sound; }
    double currentVolumeMusic() const override { return music; }
    void setCurrentVolumeSound(double v) override { sound = v; }
    void setCurrentVolumeMusic(double v) override { music = v; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool rules = [] {
        GV::gamesettings = std::make_shared<GameSettings>();
        return static_cast<bool>(GV::gamesettings->parseXML());
    }();
    if (!rules) __builtin_trap();
    std::string error;
    auto tree = runtime::decodeStore(fuzzing::text(data, size), error);
    if (!tree) return 0;
    const std::string written = runtime::encodeStore(*tree);
    auto again = runtime::decodeStore(written, error);
    if (!again || !(*again == *tree)) __builtin_trap();  // a write loses or changes nothing

    runtime::setStoreOpener([&tree](const std::string& name) {
        auto s = std::make_shared<runtime::MemoryLocalStore>(name);
        s->data() = *tree;
        return s;
    });
    GV::saveCookie = std::make_shared<Cookie>("Vardemont");
    if (const runtime::Value* cookie = tree->find("cookie"); cookie && cookie->record())
        for (const auto& [key, value] : cookie->record()->fields())
            if (key.rfind("key_", 0) == 0) {
                (void)SaveGame::instance().hasProfile(key.substr(4));
                (void)SaveGame::instance().loadProfile(key.substr(4));
            }
    Volumes volumes;
    SaveGame::instance().loadSound(volumes);
    if (!(volumes.sound >= 0 && volumes.sound <= 1 && volumes.music >= 0 && volumes.music <= 1)) __builtin_trap();
    SaveGame::instance().saveSound(volumes);
    GV::activeSlot = "fuzz";
    SaveGame::instance().saveProfile();
    ach::loadAchFromCookie();
    GV::saveCookie.reset();
    runtime::setStoreOpener({});
    return 0;
}
