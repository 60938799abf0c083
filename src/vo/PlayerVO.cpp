// Magic, spell and medal lookups of a side.
#include "vo/PlayerVO.h"

// Holds a side's magics and medals by id and resolves level questions in steps: the magic first,
// then the magic looks up its own spell. Null records are ignored on adding, so a found entry can
// be dereferenced without another check.
void PlayerVO::addMagic(std::shared_ptr<MagicVO> magic) {
    if (!magic) return;
    std::string key = magic->id;
    magics[key] = std::move(magic);
}

void PlayerVO::addMedal(std::shared_ptr<MedalVO> medal) {
    if (!medal) return;
    std::string key = medal->id;
    medals[key] = std::move(medal);
}

std::shared_ptr<MagicVO> PlayerVO::getMagic(const std::string& i) const {
    auto it = magics.find(i);
    return it == magics.end() ? nullptr : it->second;
}

std::shared_ptr<MedalVO> PlayerVO::getMedal(const std::string& i) const {
    auto it = medals.find(i);
    return it == medals.end() ? nullptr : it->second;
}

// 0 covers three cases alike: no such magic, no such spell in it, or a spell stored at level 0.
double PlayerVO::getSpellLevel(const std::string& magicName, const std::string& spellName) const {
    auto m = getMagic(magicName);
    return m ? m->getSpellLevel(spellName) : 0;
}

double PlayerVO::getMedalLevel(const std::string& medalName) const {
    auto m = getMedal(medalName);
    return m ? m->level : 0;
}

int PlayerVO::getActiveSpell(const std::string& magicName, const std::string& spell) const {
    auto m = getMagic(magicName);
    return m ? m->getActiveSpell(spell) : 0;
}

// Covers plain values only; magics, medals and activeSpells give a null value here.
runtime::Value PlayerVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "attack") return attack;
    if (n == "life") return life;
    if (n == "defence") return defence;
    if (n == "frame") return frame;
    if (n == "coins") return coins;
    return {};
}
