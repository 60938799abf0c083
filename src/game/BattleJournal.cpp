// The battle's tallies.
#include "game/BattleJournal.h"

// Counts a battle's events; starting over assigns a fresh object, so fields added later are reset
// too.
void BattleJournal::begin() { *this = BattleJournal(); }

void BattleJournal::noteTurn() { ++_turns; }

void BattleJournal::noteCast(int side, const std::string& spellKey) {
    // Any side other than 1 counts as right; a new key starts from zero.
    ++(side == 1 ? _castsLeft : _castsRight)[spellKey];
}

void BattleJournal::noteMedal(int side, const std::string& medalName) {
    ++(side == 1 ? _medalsLeft : _medalsRight)[medalName];
}

void BattleJournal::noteAchievement(const std::string& name) { _achievements.push_back(name); }
