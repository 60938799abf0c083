// What one battle did, side by side: turns begun, spells cast by key, medals shown by kind and
// the achievements sent, in order. The battle screen keeps one and starts it afresh with every
// battle; the log and the autoplay's report read it.
#pragma once

#include <map>
#include <string>
#include <vector>

class BattleJournal {
public:
    // Side 1 is the left (the human), side 2 the right (the computer).
    void begin();
    void noteTurn();
    void noteCast(int side, const std::string& spellKey);
    void noteMedal(int side, const std::string& medalName);
    void noteAchievement(const std::string& name);

    int turns() const { return _turns; }
    // Casts by spell key ("fire:random") and medals by name ("attack") of a side.
    const std::map<std::string, int>& casts(int side) const { return side == 1 ? _castsLeft : _castsRight; }
    const std::map<std::string, int>& medals(int side) const { return side == 1 ? _medalsLeft : _medalsRight; }
    const std::vector<std::string>& achievements() const { return _achievements; }

private:
    int _turns = 0;
    std::map<std::string, int> _castsLeft, _castsRight, _medalsLeft, _medalsRight;
    std::vector<std::string> _achievements;
};
