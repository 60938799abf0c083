// The score and coin economy: sums a battle's block and medal points, and gives the level
// score, the coins of a victory and the total score for the leaderboard.
#pragma once

#include <string>

#include "util/GameState.h"

class MoneyManagement : public GameSingleton<MoneyManagement> {
public:
    explicit MoneyManagement(Token) {}

    // Block points += the blocks file's "score" of the id × count.
    void addScoreBlock(const std::string& blockId, int count);
    void addScoreMedal(const std::string& medalName, double points);
    void reset();
    // The level score, rounded up. index −1 is the battle on GV::currentLevel; another index
    // gives 0 for a level without a best score.
    double getCurLevelsScore(int index = -1) const;
    // Coins of a victory on the current level: its best less 15 % per finished battle before
    // it (at most five), not rounded.
    double getMoney() const;
    // The sum of the best scores of the won levels, never below 0.
    double getTotalScore() const;
    double tmpScoreBlocks() const { return _tmpScoreBlocks; }
    double tmpScoreMedal() const { return _tmpScoreMedal; }

private:
    double _tmpScoreBlocks = 0;
    double _tmpScoreMedal = 0;
};
