// The save slots: turns the profile fields of GV into a slot record of the save store and
// back (every loaded field checked for type and range), and the volume record "sound".
#pragma once

#include <string>

#include "runtime/Value.h"
#include "saves/SoundVolumes.h"
#include "util/GameState.h"

class SaveGame : public GameSingleton<SaveGame> {
public:
    explicit SaveGame(Token) {}

    // Writes GV's profile under GV::activeSlot (nothing without an active slot or store).
    void saveProfile();
    // A new profile of `side` in GV::activeSlot: the reset profile (saved), then the side's
    // coins, default spells and start levels of spells and medals, saved again. Needs the rules.
    void newProfile(const std::string& side);
    // Copies the slot record of `name` into GV. False, with GV unchanged, when the store has no
    // record under `name` or what it holds is not a record (an empty slot either way).
    bool loadProfile(const std::string& name);
    // True when `name` holds a slot record that loadProfile would load.
    bool hasProfile(const std::string& name) const;
    // The record saveProfile would write now.
    runtime::Record makeProfileRecord() const;
    // GV's profile of the active slot is ahead of its record (a defeat's finish count, which
    // waits for the next save); every saveProfile clears the mark.
    void markUnsaved();
    bool unsaved() const { return _unsaved; }
    // Saves a profile marked unsaved, so that reading the slots back into GV cannot drop it.
    void saveUnsaved();

    // The volume record: the effect and music volumes of `volumes` (the sound manager).
    void saveSound(const SoundVolumes& volumes);
    // Gives `volumes` the stored volumes (each checked to lie in 0 to 1); nothing when none is
    // stored.
    void loadSound(SoundVolumes& volumes);

    void initData() {}
    void clearAll() {}
    void setIsSaved(bool saved) { _isSaved = saved; }

    static inline const std::string SOUND_KEY = "sound";

private:
    bool _isSaved = false;
    bool _unsaved = false;
};
