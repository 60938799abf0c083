// Level score, victory coins and total score from GV's per-level lists and the params file.
#include "singletons/MoneyManagement.h"

#include <algorithm>
#include <cmath>

#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "runtime/DebugLog.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"

namespace {
// Turns the rules' parameters, GV's per-level lists and the battle's running points into scores
// and coins. The sums of addScoreBlock and addScoreMedal grow until reset, and getCurLevelsScore
// puts them on top of a base. Levels count from 1 and lists from 0; a place outside a list reads
// as 0.
double at(const std::vector<double>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return 0;
    return list[static_cast<std::size_t>(i)];
}
double param(const std::string& id) { return GV::gamesettings ? GV::gamesettings->getPropertyGameValueByID(id) : 0; }
}  // namespace

void MoneyManagement::addScoreBlock(const std::string& blockId, int count) {
    double score = 0;
    if (GV::gamesettings)
        if (auto block = GV::gamesettings->findBlock(blockId)) score = block->score;
    _tmpScoreBlocks += score * count;
}

void MoneyManagement::addScoreMedal(const std::string& medalName, double points) {
    _tmpScoreMedal += points;
    runtime::debugLog("MoneyManagement.addScoreMedal() " + medalName + " " + RuleText::real(points));
}

void MoneyManagement::reset() {
    _tmpScoreBlocks = 0;
    _tmpScoreMedal = 0;
}

double MoneyManagement::getCurLevelsScore(int index) const {
    int i = index == -1 ? GV::currentLevel - 1 : index;
    double best = at(GV::arrScore, i);
    double n = at(GV::arrWalkthrough, i);
    double b = param(PlayerVO::TAG_SCORE);
    double k = param(PlayerVO::TAG_KOEF);
    // With b 500, k 0.5 and best 300, a level without a finish starts from 650, one with a finish
    // from 500.
    double base = std::trunc(n == 0 ? b + k * best : b);
    double score = std::ceil(((base - GV::timeLevel) + _tmpScoreBlocks) + _tmpScoreMedal);
    if (index != -1 && best == 0) return 0;
    return score;
}

double MoneyManagement::getMoney() const {
    int i = GV::currentLevel - 1;
    double best = at(GV::arrScore, i);
    // The cut stops at five finishes: a best of 1000 pays 1000 at none, 700 after two and 250 from
    // five on.
    double n = std::min(at(GV::arrWalkthrough, i), 5.0);
    return best - best * (0.15 * n);
}

double MoneyManagement::getTotalScore() const {
    double total = 0;
    for (double best : GV::arrScore)
        if (best > 0) total += best;
    return total;
}
