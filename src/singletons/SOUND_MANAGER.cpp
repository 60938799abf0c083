// Sound ids to sound classes, players, loop counts and pans; volumes and their toggles.
#include "singletons/SOUND_MANAGER.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <new>
#include <map>
#include <memory>
#include <optional>

#include "media/Music.h"
#include "media/SoundFX.h"
#include "runtime/DebugLog.h"
#include "gyrfal/MovieClip.h"
#include "saves/SaveGame.h"
#include "settings/GV.h"

namespace {

// Maps a sound id to a table entry and hands it to Music or SoundFX, and keeps the two volumes.
// soundPlay works out the pan from whose turn it is and gives unknown ids the select sound. The
// volume setters clamp, store and pass the value on to the player at once. The toggles go through
// those setters, change the button's frame and save, while the initVolume methods set the frame
// from the stored volume.
enum class Player { Music, Effect, Nothing };
// ByTurn places a sound on the side whose turn it is, Opposite on the other side, as for a block
// that answers an attack.
enum class Pan { Centre, ByTurn, Opposite };

struct Entry {
    Player player;
    const char* className;
    int loops;
    Pan pan;
};

const std::map<std::string, Entry>& table() {
    // Built on the first call and kept, so the returned reference and the entries found through it
    // stay valid. An id that should be silent needs a row with Player::Nothing, because an id
    // without a row plays the select sound.
    static const std::map<std::string, Entry> t = {
        {"music_menu", {Player::Music, "SoundMusicMenu", 1000, Pan::Centre}},
        {"music_game", {Player::Music, "SoundMusicGame", 1000, Pan::Centre}},
        {"turn_fail", {Player::Effect, "SoundBlocksReturn", 0, Pan::Centre}},
        {"victory", {Player::Effect, "SoundVictoryLevel", 0, Pan::Centre}},
        {"spell_freez", {Player::Effect, "SoundFreez", 0, Pan::Centre}},
        {"move_blocks", {Player::Effect, "SoundMoveBlocks", 0, Pan::Centre}},
        {"change_turn", {Player::Effect, "SountTurnChange3", 0, Pan::ByTurn}},
        {"medal", {Player::Effect, "SoundMedal", 0, Pan::Centre}},
        {"blick_blocks", {Player::Effect, "SoundBlicks", 0, Pan::Centre}},
        {"removeBlock", {Player::Effect, "SoundDeleteBlocks", 0, Pan::Centre}},
        {"spell_boom", {Player::Effect, "SoundExplode", 1, Pan::Centre}},
        {"block_replace", {Player::Effect, "SoundReplaceBlocks", 0, Pan::Centre}},
        {"attack_Evil", {Player::Effect, "SoundAttackEvil", 0, Pan::ByTurn}},
        {"attack_Ork", {Player::Effect, "SoundAttackOrks", 0, Pan::ByTurn}},
        {"attack_Human", {Player::Effect, "SoundAttackHumans", 0, Pan::ByTurn}},
        {"attack_Elf", {Player::Effect, "SoundAttackElfs", 0, Pan::ByTurn}},
        {"block_Evil", {Player::Effect, "SoundDamageEvil", 0, Pan::Opposite}},
        {"block_Ork", {Player::Effect, "SoundDamageOrks", 0, Pan::Opposite}},
        // The human block plays the humans' attack sound.
        {"block_Human", {Player::Effect, "SoundAttackHumans", 0, Pan::Opposite}},
        {"block_Elf", {Player::Effect, "SoundDamageElfs", 0, Pan::Opposite}},
        {"death_Evil", {Player::Effect, "SoundDeathEvil", 0, Pan::ByTurn}},
        {"death_Ork", {Player::Effect, "SoundDeathOrks", 0, Pan::ByTurn}},
        {"death_Human", {Player::Effect, "SoundDeathHuman", 0, Pan::ByTurn}},
        {"death_Elf", {Player::Effect, "SoundDeathElfs", 0, Pan::ByTurn}},
        {"magicEffect_ff7b02", {Player::Effect, "SoundSpellFire", 0, Pan::ByTurn}},
        {"magicEffect_60b1ee", {Player::Effect, "SoundSpellWater", 0, Pan::ByTurn}},
        {"magicEffect_45d000", {Player::Effect, "SoundSpellEarth", 0, Pan::ByTurn}},
        {"magic_ff7b02", {Player::Effect, "SoundAddFire", 0, Pan::ByTurn}},
        {"magic_60b1ee", {Player::Effect, "SoundAddWater", 0, Pan::ByTurn}},
        {"magic_45d000", {Player::Effect, "SoundAddEarth", 0, Pan::ByTurn}},
        {"magic_627281", {Player::Effect, "SoundAddAttack", 0, Pan::ByTurn}},
        {"magic_9a57b6", {Player::Effect, "SoundAddDefense", 0, Pan::ByTurn}},
        {"magic_ff3300", {Player::Effect, "SoundAddLife", 0, Pan::ByTurn}},
        {"movedMagic_ff7b02", {Player::Nothing, "", 0, Pan::Centre}},
        {"movedMagic_60b1ee", {Player::Nothing, "", 0, Pan::Centre}},
        {"movedMagic_45d000", {Player::Nothing, "", 0, Pan::Centre}},
        {"movedMagic_627281", {Player::Nothing, "", 0, Pan::Centre}},
        {"movedMagic_9a57b6", {Player::Nothing, "", 0, Pan::Centre}},
        {"movedMagic_ff3300", {Player::Nothing, "", 0, Pan::Centre}},
        {"buy0", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy1", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy2", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy3", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy4", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy5", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy6", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy7", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
        {"buy8", {Player::Effect, "SoundBuy", 0, Pan::Centre}},
    };
    return t;
}

// The whole number an id begins with, if any (the map's level clips are named "1" to "22").
std::optional<long> leadingNumber(const std::string& id) {
    // Nine digits at most keep std::stol within range even where long has 32 bits: 999999999 is
    // below 2147483647. An id like "12abc" gives 12, and one that starts with a letter gives
    // nothing.
    std::size_t n = 0;
    while (n < id.size() && n < 9 && std::isdigit(static_cast<unsigned char>(id[n]))) ++n;
    if (n == 0) return std::nullopt;
    return std::stol(id.substr(0, n));
}

}  // namespace

void SOUND_MANAGER::init() {
    // Passes the stored volumes to both players, which is otherwise done only when a setter runs.
    SoundFX::setVolume(_volumeSound);
    Music::setVolume(_volumeMusic);
}

void SOUND_MANAGER::playEffect(const std::string& className, int loops, double pan) {
    SoundFX::play(className, className, loops, pan);
}

void SOUND_MANAGER::soundPlay(const std::string& id) {
    // std::bad_alloc is itself a std::exception, so its handler has to stand before the general
    // one. Other standard exceptions from a sound end in a log line, and the caller carries on.
    try {
        const double pan = GV::isTurnPlayer ? -1 : 1;
        runtime::debugLog("SOUND_MANAGER.soundPlay(id) " + id + " pan " + std::to_string(static_cast<int>(pan)));
        auto it = table().find(id);
        if (it == table().end()) {
            runtime::debugLog("SOUND_MANAGER.soundPlay(id) DEFAULT for " + id);
            // Level ids have no row either, so "5" plays this sound and then the level sound
            // below.
            playEffect("SoundSelect", 0, 0);
        } else {
            const Entry& e = it->second;
            // On the player's turn pan is −1, so attack_Ork plays at −1 and block_Ork at 1; on the
            // enemy's turn both are reversed. Centred sounds get 0.
            const double p = e.pan == Pan::ByTurn ? pan : e.pan == Pan::Opposite ? -pan : 0;
            if (e.player == Player::Music) Music::play(e.className);
            else if (e.player == Player::Effect) playEffect(e.className, e.loops, p);
        }
        // Level clips 1 to 21 also get the level sound (22 does not: the bound is 21).
        if (auto n = leadingNumber(id); n && *n >= 1 && *n <= 21) playEffect("SoundSelectLevel", 0, 0);
    } catch (const std::bad_alloc&) {
        throw;  // not a missing sound: the application stops with it
    } catch (const std::exception&) {
        runtime::debugLog("SOUND_MANAGER.soundManager(" + id + ") not found");
    }
}

double SOUND_MANAGER::clampVolume(double v, double fallback) {
    // Has to come before the clamp, which would hand a NaN back unchanged because its comparisons
    // are false. Other values are cut to the range: 1.7 becomes 1 and −0.2 becomes 0.
    if (std::isnan(v)) return fallback;
    return std::clamp(v, 0.0, 1.0);
}

void SOUND_MANAGER::setCurrentVolumeSound(double v) {
    // The clamped value is what gets stored, so _volumeSound and the player hold the same number.
    // A NaN selects the default volume.
    _volumeSound = clampVolume(v, defaultVolumeSound);
    SoundFX::setVolume(_volumeSound);
}

void SOUND_MANAGER::setCurrentVolumeMusic(double v) {
    _volumeMusic = clampVolume(v, defaultVolumeMusic);
    Music::setVolume(_volumeMusic);
}

gyrfal::MovieClip* SOUND_MANAGER::toggleOf(gyrfal::TouchEvent& event) {
    // The object that carries the listener is preferred; the touched object is tried only when the
    // first is no MovieClip. If neither is one, the result is null and toggle changes nothing.
    if (auto* c = dynamic_cast<gyrfal::MovieClip*>(event.currentTarget())) return c;
    return dynamic_cast<gyrfal::MovieClip*>(event.target());
}

void SOUND_MANAGER::toggle(gyrfal::TouchEvent& event, void (SOUND_MANAGER::*setVolume)(double), double onVolume) {
    gyrfal::MovieClip* clip = toggleOf(event);
    if (!clip) return;
    // The frame shown decides, not the stored volume: frame 0 means on and frame 1 off. Switching
    // on sets the default volume and not the former one, so a volume of 0.4 is lost by switching
    // off and on.
    const bool on = clip->currentFrame() == 0;
    (this->*setVolume)(on ? 0 : onVolume);
    clip->setCurrentFrame(on ? 1 : 0);
    // Saved after the setter has run, so this object already holds the new volume.
    SaveGame::instance().saveSound(*this);
}

void SOUND_MANAGER::soundOnOff(gyrfal::TouchEvent& event) {
    toggle(event, &SOUND_MANAGER::setCurrentVolumeSound, defaultVolumeSound);
}

void SOUND_MANAGER::musicOnOff(gyrfal::TouchEvent& event) {
    toggle(event, &SOUND_MANAGER::setCurrentVolumeMusic, defaultVolumeMusic);
}

// Brings the button in line with the volume, using the frames that toggle reads. A clip left on
// the wrong frame would make the first press set the state it already has.
void SOUND_MANAGER::initVolumeSound(gyrfal::MovieClip& clip) const { clip.setCurrentFrame(_volumeSound == 0 ? 1 : 0); }

// Any music volume above 0, however low, shows as on.
void SOUND_MANAGER::initVolumeMusic(gyrfal::MovieClip& clip) const { clip.setCurrentFrame(_volumeMusic == 0 ? 1 : 0); }
