// Magic slots, medals and field lookup of a battle level.
#include "vo/LevelEnemyVO.h"

void LevelEnemyVO::addMagic(std::shared_ptr<MagicVO> magic) {
    // A null magic takes no slot, so the next one added gets its number.
    if (magic) magics.push_back(std::move(magic));
}

std::shared_ptr<MagicVO> LevelEnemyVO::getMagic(int n) const {
    if (n < 1 || n > static_cast<int>(magics.size())) return nullptr;
    return magics[static_cast<std::size_t>(n - 1)];
}

void LevelEnemyVO::addMedal(std::shared_ptr<MedalVO> medal) {
    if (!medal) return;
    // The key is copied first because the next line moves the pointer away. A second medal with
    // the same id replaces the earlier one.
    std::string key = medal->id;
    medals[key] = std::move(medal);
}

std::shared_ptr<MedalVO> LevelEnemyVO::getMedal(const std::string& i) const {
    auto it = medals.find(i);
    return it == medals.end() ? nullptr : it->second;
}

double LevelEnemyVO::getMedalLevel(const std::string& medalName) const {
    auto m = getMedal(medalName);
    return m ? m->level : 0;
}

double LevelEnemyVO::getSpellLevel(const std::string& magicName, const std::string& spellName) const {
    // The search stops at the first magic with this id, even if a later one shares it.
    for (auto& m : magics)
        if (m->id == magicName) return m->getSpellLevel(spellName);
    return 0;
}

// Names must match exactly, case included; the magics and medals are not reachable here, and an
// unknown name gives an empty Value.
runtime::Value LevelEnemyVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "type") return type;
    if (n == "ai") return ai;
    if (n == "background") return background;
    if (n == KOEF_ATTACK) return koefAttack;
    if (n == KOEF_DEFENCE) return koefDefence;
    if (n == KOEF_FIRE) return koefFire;
    if (n == KOEF_WATER) return koefWater;
    if (n == KOEF_EARTH) return koefEarth;
    if (n == KOEF_EVIL) return koefEvil;
    if (n == KOEF_WEAK) return koefWeak;
    return {};
}
