// A magic: the magic file's (name, property, spells with levels), a player's (start levels)
// or a battle level's (one spell with the computer's level).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "vo/SpellVO.h"

class MagicVO {
public:
    std::string id;
    std::string name;
    std::string property;
    std::map<std::string, std::shared_ptr<SpellVO>> spells;

    // Stores under the spell's id, replacing an earlier one.
    void addSpell(std::shared_ptr<SpellVO> spell);
    // The stored spell object itself, or null.
    std::shared_ptr<SpellVO> getSpell(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<SpellVO>>& getSpells() const { return spells; }
    // The spell's level; 0 when the spell is missing.
    double getSpellLevel(const std::string& spellName) const;
    // The spell's field `prop` as text; none when the spell (or field) is missing.
    std::optional<std::string> getSpellProp(const std::string& spellName, const std::string& prop) const;
    // Field `param` of the spell's level as text; none when the spell or the level is missing.
    std::optional<std::string> getSpellParamByLevelID(const std::string& spellName, double level,
                                                      const std::string& param) const;
    // The level's mask text cut into pieces (empty pieces kept); none when the spell or the
    // level is missing.
    std::optional<std::vector<std::string>> getMask(const std::string& spellName, double level) const;
    int getActiveSpell(const std::string& name) const;

    // The field named `name` ("id", "name", "property"); null for another name.
    runtime::Value field(const std::string& name) const;

    // Cuts a mask text at "},{", "{" and "}", the three-character separator first.
    static std::vector<std::string> cutMask(const std::string& text);
};
