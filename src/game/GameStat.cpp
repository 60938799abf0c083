// Mission rules over the battle statistics, in the order they are tried.
#include "game/GameStat.h"

#include <algorithm>

#include "settings/GV.h"
#include "runtime/DebugLog.h"

// Collects what happened in a battle and judges missions from it by id number. A mission's flag
// lives in GV::arrBonusMissions, outside these lists, so it survives a reset; once set, it answers
// for the mission without the rules being tried again.
void GameStat::reset() {
    _arrBlueBox.clear();
    _arrYellowBox.clear();
    _arrGreenBox.clear();
    _arrAtackBox.clear();
    _arrUsedMagic.clear();
}

void GameStat::addUsedMagic(int id) {
    // An id is listed once however often it is used, since the rules only ask whether it is there.
    if (!used(id)) _arrUsedMagic.push_back(id);
}

void GameStat::addBoxInfo(int side, const std::string& type, int count) {
    runtime::debugLog("GameStat.addBoxInfo() side " + std::to_string(side) + " " + type + " " + std::to_string(count));
}

bool GameStat::used(int id) const {
    return std::find(_arrUsedMagic.begin(), _arrUsedMagic.end(), id) != _arrUsedMagic.end();
}

bool GameStat::getStatusByMission(int id) const {
    // The flag list may be shorter than the highest id, so an id past its end counts as not done.
    if (id < 0 || id >= static_cast<int>(GV::arrBonusMissions.size())) return false;
    return GV::arrBonusMissions[static_cast<std::size_t>(id)];
}

bool GameStat::setAndReturnStatusMission(int id) {
    bool done = getStatusByMission(id);
    // A negative id leaves here, before it could be cast to an index.
    if (done || id < 0) return done;
    auto in = [](int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); };
    auto between = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const std::vector<runtime::Value>* boxes[4] = {&_arrBlueBox, &_arrYellowBox, &_arrGreenBox, &_arrAtackBox};
    const bool flags[3] = {maxManaBlue, maxManaYellow, maxManaGreen};

    // The four lists take turns while the needed size rises by one every four ids: id 7 gives
    // index 6 % 4 = 2, the green list, and size 6 / 4 + 1 = 2.
    if (between(id, 1, 12)) done = boxes[(id - 1) % 4]->size() >= static_cast<std::size_t>((id - 1) / 4 + 1);
    else if (between(id, 13, 15)) done = flags[id - 13];
    else if (id == 16) done = maxManaBlue && maxManaYellow && maxManaGreen;
    else if (id == 22) done = _arrUsedMagic.empty();
    else if (id == 33) done = used(33) && !used(23) && !used(24) && !used(36);
    else if (id == 34) done = used(34) && !used(23) && !used(25) && !used(36);
    else if (id == 35) done = used(35) && !used(33) && !used(34) && !used(36);
    else if (id == 36) done = used(36) && !used(33) && !used(34) && !used(35);

    if (!done && (between(id, 17, 32) || between(id, 43, 47) || between(id, 51, 53) || between(id, 55, 60)))
        done = !used(id);
    if (!done && (between(id, 37, 44) || in(id, {48, 49, 50}) || between(id, 61, 63))) done = used(id);

    if (done) {
        // Grows the list just far enough: id 20 with 10 flags makes it 21 long, the new ones
        // false.
        if (GV::arrBonusMissions.size() <= static_cast<std::size_t>(id))
            GV::arrBonusMissions.resize(static_cast<std::size_t>(id) + 1, false);
        GV::arrBonusMissions[static_cast<std::size_t>(id)] = true;
    }
    return done;
}
