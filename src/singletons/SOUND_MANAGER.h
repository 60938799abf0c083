// The game's sound manager: maps a sound id to its sound class, player, loop count and pan by
// the side on turn, and keeps the effect and music volumes with their on/off toggles.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/TouchEvent.h"
#include "saves/SoundVolumes.h"
#include "util/GameState.h"

namespace gyrfal {
class MovieClip;
}

class SOUND_MANAGER final : public GameSingleton<SOUND_MANAGER>, public SoundVolumes {
public:
    explicit SOUND_MANAGER(Token) {}

    static inline const std::string MUSIC_MENU = "music_menu";
    static inline const std::string MUSIC_GAME = "music_game";
    static inline const std::string TURN_FAIL = "turn_fail";
    static inline const std::string LEVEL_VICTORY = "victory";
    static inline const std::string FAIL = "fail";
    static inline const std::string SPELL_FREEZ = "spell_freez";
    static inline const std::string MOVE_BLOCKS = "move_blocks";
    static inline const std::string TURN_CHANGE = "change_turn";
    static inline const std::string MEDAL = "medal";
    static inline const std::string BLICK_BLOCKS = "blick_blocks";
    static inline const std::string REMOVE_BLOCK = "removeBlock";
    static inline const std::string SPELL_BOOM = "spell_boom";
    static inline const std::string BLOCK_REPLACE = "block_replace";
    static inline const std::string ATTACK_EVILS = "attack_Evil";
    static inline const std::string ATTACK_ORKS = "attack_Ork";
    static inline const std::string ATTACK_HUMANS = "attack_Human";
    static inline const std::string ATTACK_ELFS = "attack_Elf";
    static inline const std::string DEATH_EVILS = "death_Evil";
    static inline const std::string DEATH_ORKS = "death_Ork";
    static inline const std::string DEATH_HUMANS = "death_Human";
    static inline const std::string DEATH_ELFS = "death_Elf";
    static inline const std::string ATTACK = "attack_";
    static inline const std::string DEATH = "death_";
    static inline const std::string BLOCK = "block_";
    static inline const std::string WATER_SPELL = "water_spell";
    static inline const std::string FIRE_SPELL = "fire_spell";
    static inline const std::string EARTH_SPELL = "earth_spell";

    static constexpr double defaultVolumeSound = 0.7;
    static constexpr double defaultVolumeMusic = 0.7;

    // Plays the sound of an id; never fails towards the caller.
    void soundPlay(const std::string& id);

    double currentVolumeSound() const override { return _volumeSound; }
    // Stored (clamped to 0..1, not-a-number as the default) and passed to SoundFX at once.
    void setCurrentVolumeSound(double v) override;
    double currentVolumeMusic() const override { return _volumeMusic; }
    void setCurrentVolumeMusic(double v) override;

    // Press handlers of the toggle clips (frame 0 on, frame 1 off); both save the volumes.
    void soundOnOff(gyrfal::TouchEvent& event);
    void musicOnOff(gyrfal::TouchEvent& event);
    // Frame 1 when that volume is 0, else frame 0.
    void initVolumeSound(gyrfal::MovieClip& clip) const;
    void initVolumeMusic(gyrfal::MovieClip& clip) const;
    // Hands the manager's volumes to both players, so a fresh install plays at them.
    void init();

private:
    static double clampVolume(double v, double fallback);
    static gyrfal::MovieClip* toggleOf(gyrfal::TouchEvent& event);
    // Frame 0 (on): volume 0 and frame 1; otherwise the default volume and frame 0; then saved.
    void toggle(gyrfal::TouchEvent& event, void (SOUND_MANAGER::*setVolume)(double), double onVolume);
    static void playEffect(const std::string& className, int loops, double pan);

    double _volumeSound = defaultVolumeSound;
    double _volumeMusic = defaultVolumeMusic;
};
