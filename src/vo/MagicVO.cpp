// Spell lookups of a magic and the mask cutting of "boom" levels.
#include "vo/MagicVO.h"

#include "vo/RuleText.h"

// Keeps spells in a map keyed by spell id and answers questions about them by delegating
// downwards: a name finds the spell, a level id finds the level, and a property name picks its
// field. Each step stops at a missing record, so callers get none or 0 instead of a null
// dereference. A null spell is ignored on adding.
void MagicVO::addSpell(std::shared_ptr<SpellVO> spell) {
    if (!spell) return;
    std::string key = spell->id;
    spells[key] = std::move(spell);
}

std::shared_ptr<SpellVO> MagicVO::getSpell(const std::string& n) const {
    auto it = spells.find(n);
    return it == spells.end() ? nullptr : it->second;
}

double MagicVO::getSpellLevel(const std::string& spellName) const {
    auto s = getSpell(spellName);
    // A result of 0 does not tell a missing spell from one stored at level 0; getSpell does.
    return s ? s->level : 0;
}

std::optional<std::string> MagicVO::getSpellProp(const std::string& spellName, const std::string& prop) const {
    auto s = getSpell(spellName);
    if (!s) return std::nullopt;
    return RuleText::of(s->field(prop));
}

std::optional<std::string> MagicVO::getSpellParamByLevelID(const std::string& spellName, double level,
                                                           const std::string& param) const {
    auto s = getSpell(spellName);
    if (!s) return std::nullopt;
    auto l = s->getLevel(level);
    if (!l) return std::nullopt;
    return RuleText::of(l->field(param));
}

std::optional<std::vector<std::string>> MagicVO::getMask(const std::string& spellName, double level) const {
    auto s = getSpell(spellName);
    if (!s) return std::nullopt;
    auto l = s->getLevel(level);
    if (!l) return std::nullopt;
    return cutMask(l->value);
}

int MagicVO::getActiveSpell(const std::string& n) const {
    auto s = getSpell(n);
    return s ? s->active : 0;
}

runtime::Value MagicVO::field(const std::string& n) const {
    if (n == "id") return id;
    if (n == "name") return name;
    if (n == "property") return property;
    return {};
}

// For example, "{1,0},{0,1}" gives "", "1,0", "0,1", "": the outer braces leave the empty first
// and last pieces, so a reader must expect them.
std::vector<std::string> MagicVO::cutMask(const std::string& text) {
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before the single braces; otherwise "},{" would be cut twice and leave a stray
        // "," piece between two cells.
        if (text.compare(i, 3, "},{") == 0) {
            pieces.push_back(current);
            current.clear();
            i += 3;
        } else if (text[i] == '{' || text[i] == '}') {
            pieces.push_back(current);
            current.clear();
            ++i;
        } else {
            current += text[i++];
        }
    }
    pieces.push_back(current);
    return pieces;
}
