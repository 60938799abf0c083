// Reading the rules files into records (by element name, missing leaves as "" or 0) and the
// first-match lookups over them.
#include "settings/GameSettings.h"

#include <cstdlib>
#include <functional>

#include "settings/Assets.h"
#include "settings/GV.h"
#include "runtime/DebugLog.h"
#include "vo/ColorVO.h"
#include "vo/PuzzleVO.h"
#include "vo/RuleText.h"

namespace {

// Expects a non-null string, which pugixml's text and attribute getters guarantee by giving "" for
// a missing node. Text made only of blanks comes back as "". Both found positions are inclusive,
// hence the + 1: for "  12 ", b is 2 and e is 3, so two characters are kept.
std::string trimmed(const char* s) {
    std::string t(s);
    auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = t.find_last_not_of(" \t\r\n");
    return t.substr(b, e - b + 1);
}
// No presence checks are needed: pugixml answers a missing child with a null node, whose text
// reads as "". If the name occurs more than once, the first child wins.
std::string leaf(const pugi::xml_node& n, const char* name) { return trimmed(n.child(name).text().get()); }
double leafReal(const pugi::xml_node& n, const char* name) { return RuleText::toReal(leaf(n, name)); }
int leafInt(const pugi::xml_node& n, const char* name) { return RuleText::toInteger(leaf(n, name)); }
// Also works on a null node, so a level without its coefficient element takes the same path as one
// with a missing attribute, reading empty text.
double attrReal(const pugi::xml_node& n, const char* name) {
    return RuleText::toReal(trimmed(n.attribute(name).value()));
}

// Calls fn for every element child, skipping text and notes beside the elements.
void eachElement(const pugi::xml_node& parent, const std::function<void(const pugi::xml_node&)>& fn) {
    // Visits direct children only and in document order; nested lists need their own call on the
    // inner node. A null parent has no first child, so a missing list runs zero times.
    for (auto c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) fn(c);
}

// The first element of the document, past any declaration or leading comment. It is a null node
// when there is none, which eachElement treats as an empty list.
pugi::xml_node rootOf(const pugi::xml_document& doc) { return doc.document_element(); }

// Shared by the player and level readers, whose medals carry only an id and a level. The other
// fields keep their defaults; a medal's property and level table belong to the records in _medals.
std::shared_ptr<MedalVO> readLevelledMedal(const pugi::xml_node& n) {
    auto m = std::make_shared<MedalVO>();
    m->id = leaf(n, "id");
    m->level = leafReal(n, "level");
    return m;
}

}  // namespace

// Clears everything first, then runs the table of steps in order, one file per step. The first
// file that cannot be loaded ends the parse: records of the earlier steps stay filled, those of
// the later ones stay empty, so the result must be checked before any lookup is trusted.
GameSettings::ParseResult GameSettings::parseXML() {
    // A parse stands alone: nothing of an earlier one is kept or shadows the new records.
    _params.clear();
    _players.clear();
    _magics.clear();
    _medals.clear();
    _blocks.clear();
    _levels.clear();
    // These three live in GV and not in this object, so a parse on any GameSettings instance
    // replaces them for everyone.
    GV::dicColors.clear();
    GV::arrPuzzle.clear();
    GV::autoPuzzle = 0;
    // Pairs a file's registered name with the function that reads its root. The name is held by
    // pointer, so it must point at a string that outlives the table, as the Assets names do. The
    // same name is used to fetch the document and to report a failure.
    struct Step {
        const std::string* name;
        std::function<void(const pugi::xml_node&)> read;
    };
    // No step reads what another has stored, so the order only decides how much is filled when a
    // file fails. If the blocks file fails, for example, params, players, magics and medals are
    // present while blocks, levels, colors and puzzle are empty.
    const Step steps[] = {
        {&Assets::PARAMS_XML,
         [this](const pugi::xml_node& root) {
             eachElement(root, [this](const pugi::xml_node& p) {
                 // By position: the first child is the id, the second the value.
                 auto vo = std::make_shared<ParamsVO>();
                 // Null handles stand for "not seen yet": the loop fills first, then second, and
                 // ignores further children. Element names play no part here, so swapping the two
                 // children in the file would swap id and value.
                 pugi::xml_node first, second;
                 eachElement(p, [&](const pugi::xml_node& c) {
                     if (!first) first = c;
                     else if (!second) second = c;
                 });
                 if (first) vo->id = trimmed(first.text().get());
                 if (second) vo->value = RuleText::toReal(trimmed(second.text().get()));
                 // An entry with fewer than two children is still stored, with the unread fields
                 // at their defaults.
                 _params.push_back(vo);
             });
         }},
        {&Assets::PLAYERS_XML,
         [this](const pugi::xml_node& root) {
             eachElement(root, [this](const pugi::xml_node& p) {
                 auto vo = std::make_shared<PlayerVO>();
                 vo->id = leaf(p, "id");
                 vo->frame = leafReal(p, "frame");
                 vo->attack = leafReal(p, "attack");
                 vo->defence = leafReal(p, "defence");
                 vo->life = leafReal(p, "life");
                 vo->coins = leafReal(p, "coins");
                 // May be null when the player has no such element; the attribute then reads as ""
                 // and the loop over magics does nothing.
                 auto magics = p.child("magics");
                 std::string defaults = trimmed(magics.attribute("defaultSpells").value());
                 // Needed because the loop stores a piece before it looks for the end: without
                 // this test, an empty attribute would give a list holding one empty key.
                 if (!defaults.empty()) {
                     std::string::size_type start = 0;
                     while (true) {
                         auto comma = defaults.find(',', start);
                         // For the last piece comma is npos, and the huge length is cut by substr
                         // at the end of the text. "a,b" gives "a" (start 0, comma 1), then "b"
                         // (start 2, no comma). Pieces are not trimmed, so "a, b" yields " b", and
                         // empty pieces are kept, since getSpellPlayerActive finds keys by
                         // position.
                         vo->activeSpells.push_back(defaults.substr(start, comma - start));
                         if (comma == std::string::npos) break;
                         start = comma + 1;
                     }
                 }
                 // A player's magic holds ids, active marks and levels only. Names, costs and
                 // level tables are read from the magic file into _magics, so these are separate
                 // records from the ones findMagic returns.
                 eachElement(magics, [&](const pugi::xml_node& m) {
                     auto magic = std::make_shared<MagicVO>();
                     magic->id = leaf(m, "id");
                     eachElement(m.child("spells"), [&](const pugi::xml_node& s) {
                         auto spell = std::make_shared<SpellVO>();
                         spell->id = leaf(s, "id");
                         spell->active = leafInt(s, "active");
                         spell->level = leafInt(s, "level");
                         magic->addSpell(spell);
                     });
                     vo->addMagic(magic);
                 });
                 eachElement(p.child("medals"), [&](const pugi::xml_node& m) { vo->addMedal(readLevelledMedal(m)); });
                 _players.push_back(vo);
             });
             runtime::debugLog("GameSettings.parsePlayers() " + std::to_string(_players.size()));
         }},
        {&Assets::MAGIC_XML,
         [this](const pugi::xml_node& root) {
             // Three nested lists: magic, its spells, and each spell's levels. Each record has its
             // own fields set before it is handed to its parent.
             eachElement(root, [this](const pugi::xml_node& m) {
                 auto magic = std::make_shared<MagicVO>();
                 magic->id = leaf(m, "id");
                 magic->name = leaf(m, "name");
                 magic->property = leaf(m, "property");
                 eachElement(m.child("spells"), [&](const pugi::xml_node& s) {
                     auto spell = std::make_shared<SpellVO>();
                     spell->id = leaf(s, "id");
                     spell->name = leaf(s, "name");
                     spell->block = leaf(s, "block");
                     spell->medal = leaf(s, "medal");
                     eachElement(s.child("levels"), [&](const pugi::xml_node& l) {
                         auto level = std::make_shared<LevelMagicVO>();
                         level->id = leafReal(l, "id");
                         // Kept as text, unlike cost and manna, and unlike the medal level's
                         // value, which is read as a number.
                         level->value = leaf(l, "value");
                         level->cost = leafReal(l, "cost");
                         level->manna = leafReal(l, "manna");
                         spell->addLevel(level);
                     });
                     magic->addSpell(spell);
                 });
                 _magics.push_back(magic);
             });
             runtime::debugLog("GameSettings.parseMagic() " + std::to_string(_magics.size()));
         }},
        {&Assets::MEDALS_XML,
         [this](const pugi::xml_node& root) {
             eachElement(root, [this](const pugi::xml_node& m) {
                 auto medal = std::make_shared<MedalVO>();
                 medal->id = leaf(m, "id");
                 medal->property = leaf(m, "property");
                 eachElement(m.child("levels"), [&](const pugi::xml_node& l) {
                     auto level = std::make_shared<LevelMedalVO>();
                     // Level ids are read as reals, in line with the double level that
                     // getPropertyMedal passes on to find one.
                     level->id = leafReal(l, "id");
                     level->cost = leafReal(l, "cost");
                     level->value = leafReal(l, "value");
                     level->score = leafReal(l, "score");
                     medal->addLevel(level);
                 });
                 _medals.push_back(medal);
             });
             runtime::debugLog("GameSettings.parseMedals() " + std::to_string(_medals.size()));
         }},
        {&Assets::BLOCKS_XML,
         [this](const pugi::xml_node& root) {
             eachElement(root, [this](const pugi::xml_node& b) {
                 auto block = std::make_shared<BlockVO>();
                 block->id = leaf(b, "id");
                 block->property = leaf(b, "property");
                 block->value = leafReal(b, "value");
                 block->score = leafReal(b, "score");
                 _blocks.push_back(block);
             });
             runtime::debugLog("GameSettings.parseBlocks() " + std::to_string(_blocks.size()));
         }},
        {&Assets::LEVEL_XML,
         [this](const pugi::xml_node& root) {
             eachElement(root, [this](const pugi::xml_node& l) {
                 auto level = std::make_shared<LevelEnemyVO>();
                 level->id = leafInt(l, "id");
                 level->type = leaf(l, "type");
                 level->ai = leafReal(l, "ai");
                 level->background = leaf(l, "background");
                 // The coefficients are attributes of one element, not child elements like the
                 // rest of the level, hence attrReal in place of leafReal.
                 auto k = l.child("koefs");
                 level->koefAttack = attrReal(k, "koefAttack");
                 level->koefDefence = attrReal(k, "koefDefence");
                 level->koefFire = attrReal(k, "koefFire");
                 level->koefWater = attrReal(k, "koefWater");
                 level->koefEarth = attrReal(k, "koefEarth");
                 level->koefEvil = attrReal(k, "koefEvil");
                 level->koefWeak = attrReal(k, "koefWeak");
                 eachElement(l.child("magics"), [&](const pugi::xml_node& m) {
                     auto magic = std::make_shared<MagicVO>();
                     magic->id = leaf(m, "id");
                     // A level's magic has a single direct spell element, not a spells list as in
                     // the players and magic files. A magic without one is still added, with no
                     // spells, and getSpellPropertyLevelEnemy answers none for it.
                     if (auto s = m.child("spell")) {
                         auto spell = std::make_shared<SpellVO>();
                         spell->id = leaf(s, "id");
                         spell->level = leafInt(s, "level");
                         magic->addSpell(spell);
                     }
                     level->addMagic(magic);
                 });
                 eachElement(l.child("medals"),
                             [&](const pugi::xml_node& m) { level->addMedal(readLevelledMedal(m)); });
                 _levels.push_back(level);
             });
             runtime::debugLog("GameSettings.parseLevels() " + std::to_string(_levels.size()));
         }},
        {&Assets::COLORS_XML,
         [](const pugi::xml_node& root) {
             eachElement(root, [](const pugi::xml_node& t) {
                 auto c = std::make_shared<ColorVO>();
                 c->id = leaf(t, "id");
                 std::string hex = leaf(t, "color");
                 // Parsed as base 16, with or without a leading 0x. Reading stops at the first
                 // character that is not a hex digit, so empty or non-hex text gives 0. The mask
                 // keeps the low 24 bits: "FF336699" becomes 0x336699.
                 c->color = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)) & 0xFFFFFFu;
                 // A repeated id replaces the earlier color, the reverse of the record lists,
                 // where a finder returns the first match.
                 GV::dicColors[c->id] = c;
             });
         }},
        {&Assets::PUZZLE_XML,
         [](const pugi::xml_node& root) {
             // Read from an attribute of the root element itself, so it is set even when the file
             // has no cells.
             GV::autoPuzzle = RuleText::toInteger(trimmed(root.attribute("auto").value()));
             eachElement(root, [](const pugi::xml_node& b) {
                 auto p = std::make_shared<PuzzleVO>();
                 p->row = leafInt(b, "row");
                 p->col = leafInt(b, "col");
                 p->type = leaf(b, "type");
                 GV::arrPuzzle.push_back(p);
             });
             runtime::debugLog("GameSettings.parsePuzzle() auto " + std::to_string(GV::autoPuzzle) + ", " +
                           std::to_string(GV::arrPuzzle.size()) + " cells");
         }},
    };
    for (auto& step : steps) {
        std::string error;
        // The document only has to last through this pass: the readers copy text into strings and
        // numbers, and no record keeps a node.
        auto doc = Assets::getSettings(*step.name, &error);
        if (!doc) {
            runtime::debugLog("GameSettings.parseXML() stopped at " + *step.name + ": " + error);
            // Returning here skips the remaining steps but does not undo the finished ones.
            return ParseResult{false, *step.name, error};
        }
        step.read(rootOf(*doc));
    }
    runtime::debugLog("GameSettings.parsePuzzleXML()");
    return ParseResult{};
}

// --- finders -----------------------------------------------------------------------------

std::shared_ptr<PlayerVO> GameSettings::findPlayer(const std::string& side) const {
    // Returns the stored record itself, not a copy, as the other finders do, so a change made
    // through the pointer shows in every later lookup.
    for (auto& p : _players)
        if (p->id == side) return p;
    return nullptr;
}
// Matches the id read from the file, not the position in the list, so ids may have gaps or start
// anywhere.
std::shared_ptr<LevelEnemyVO> GameSettings::findLevel(int level) const {
    for (auto& l : _levels)
        if (l->id == level) return l;
    return nullptr;
}
// Compares the name field, while the other finders compare id. Every lookup here that takes a
// magic name goes through this match, so passing a magic's id works only if it equals the name.
std::shared_ptr<MagicVO> GameSettings::findMagic(const std::string& name) const {
    for (auto& m : _magics)
        if (m->name == name) return m;
    return nullptr;
}
// Despite the parameter's name, the match is on the medal's id.
std::shared_ptr<MedalVO> GameSettings::findMedal(const std::string& name) const {
    for (auto& m : _medals)
        if (m->id == name) return m;
    return nullptr;
}
std::shared_ptr<BlockVO> GameSettings::findBlock(const std::string& id) const {
    for (auto& b : _blocks)
        if (b->id == id) return b;
    return nullptr;
}

// --- lookups -----------------------------------------------------------------------------

double GameSettings::getPropertyGameValueByID(const std::string& id) const {
    // A stored 0 and an unknown id give the same answer; a caller that must tell them apart has to
    // look through params().
    for (auto& p : _params)
        if (p->id == id) return p->value;
    return 0;
}

// Here type picks the player by id and id names the field. An unknown player, or a field that
// yields no number, gives 0.
double GameSettings::getPropertyPlayerByID(const std::string& type, const std::string& id) const {
    auto p = findPlayer(type);
    return p ? p->field(id).number().value_or(0) : 0;
}

runtime::Value GameSettings::getPropertyLevelEnemy(int level, const std::string& prop) const {
    auto l = findLevel(level);
    return l ? l->field(prop) : runtime::Value();
}

std::optional<std::string> GameSettings::getSpellPropertyLevelEnemy(int level, int n, const std::string& prop) const {
    auto l = findLevel(level);
    if (!l) return std::nullopt;
    auto magic = l->getMagic(n);
    // The emptiness test must come before begin() is dereferenced below. As the parse gives a
    // level's magic at most one spell, the first entry is that spell.
    if (!magic || magic->spells.empty()) return std::nullopt;
    auto text = RuleText::of(magic->spells.begin()->second->field(prop));
    // Without text for the field the whole answer is none, so a caller does not get a magic id
    // followed by a bare colon.
    if (!text) return std::nullopt;
    return magic->id + ":" + *text;
}

double GameSettings::getLevelMedalEnemy(int level, const std::string& medalName) const {
    auto l = findLevel(level);
    return l ? l->getMedalLevel(medalName) : 0;
}

std::shared_ptr<SpellVO> GameSettings::getSpellVO(const std::string& magicName, const std::string& spellId) const {
    auto m = findMagic(magicName);
    return m ? m->getSpell(spellId) : nullptr;
}

// Turns the text pieces of the mask into column and row pairs. An unknown magic and a magic
// without a mask are kept apart: the first gives none, the second an empty list.
std::optional<std::vector<MaskVO>> GameSettings::getMaskSpellBoom(const std::string& magicName, double level) const {
    auto m = findMagic(magicName);
    if (!m) return std::nullopt;
    std::vector<MaskVO> cells;
    auto pieces = m->getMask(PlayerVO::SPELL_BOOM, level);
    if (!pieces) return cells;
    for (auto& piece : *pieces) {
        if (piece.empty()) continue;
        auto comma = piece.find(',');
        MaskVO cell;
        // Column comes first: "2,3" has its comma at 1 and gives col 2, row 3. A piece without a
        // comma is taken whole as the column with row 0, so "5" gives col 5, row 0.
        cell.col = RuleText::toInteger(piece.substr(0, comma));
        cell.row = comma == std::string::npos ? 0 : RuleText::toInteger(piece.substr(comma + 1));
        cells.push_back(cell);
    }
    return cells;
}

// Three steps, each of which can miss and end in 0: the medal by id, its record for that level,
// then the field as a number.
double GameSettings::getPropertyMedal(const std::string& name, double level, const std::string& prop) const {
    auto m = findMedal(name);
    if (!m) return 0;
    auto l = m->getLevelMedalVO(level);
    return l ? l->field(prop).number().value_or(0) : 0;
}

// None means there is no such medal; a medal whose property was left out of the file gives an
// empty string.
std::optional<std::string> GameSettings::getMedalProperty(const std::string& name) const {
    auto m = findMedal(name);
    if (!m) return std::nullopt;
    return m->property;
}

std::optional<std::string> GameSettings::getBlockProperty(const std::string& name, const std::string& prop) const {
    auto b = findBlock(name);
    if (!b) return std::nullopt;
    return RuleText::of(b->field(prop));
}

std::optional<std::string> GameSettings::getSpellMagicLevelParam(const std::string& magicName,
                                                                 const std::string& spellId, double level,
                                                                 const std::string& param) const {
    auto m = findMagic(magicName);
    return m ? m->getSpellParamByLevelID(spellId, level, param) : std::nullopt;
}

// Answers from the player's own record, not from the magic file, so it tells the level that side
// starts with in the players file.
double GameSettings::getSpellPlayerLevel(const std::string& side, const std::string& magicName,
                                         const std::string& spellId) const {
    auto p = findPlayer(side);
    return p ? p->getSpellLevel(magicName, spellId) : 0;
}

double GameSettings::getMedalPlayerLevel(const std::string& side, const std::string& medalName) const {
    auto p = findPlayer(side);
    return p ? p->getMedalLevel(medalName) : 0;
}

std::optional<std::string> GameSettings::getSpellPlayerActive(const std::string& side, int n) const {
    auto p = findPlayer(side);
    // The negative test precedes the cast to an unsigned index, and the size is cast to int so
    // that both sides compare as signed. With keys "a,b", n 0 gives "a", n 1 gives "b" and n 2
    // gives none.
    if (!p || n < 0 || n >= static_cast<int>(p->activeSpells.size())) return std::nullopt;
    return p->activeSpells[static_cast<std::size_t>(n)];
}

// Asks Assets for the levels document and does not look at _levels, so it does not depend on
// parseXML having run. If the document cannot be had, the count stays 0.
double GameSettings::getTotalLevels() const {
    double count = 0;
    if (auto doc = Assets::getSettings(Assets::LEVEL_XML))
        eachElement(rootOf(*doc), [&](const pugi::xml_node&) { ++count; });
    runtime::debugLog("GameSettings.getTotalLevels() len " + RuleText::real(count));
    return count;
}

std::optional<std::string> GameSettings::getMagicProperty(const std::string& name, const std::string& prop) const {
    auto m = findMagic(name);
    return m ? RuleText::of(m->field(prop)) : std::nullopt;
}

std::optional<std::string> GameSettings::getSpellMagicProperty(const std::string& magicName,
                                                               const std::string& spellId,
                                                               const std::string& prop) const {
    auto m = findMagic(magicName);
    return m ? m->getSpellProp(spellId, prop) : std::nullopt;
}

std::optional<std::string> GameSettings::getMedalBlock(const std::string& name) const {
    auto m = findMedal(name);
    // An empty block is reported the same way as an unknown medal, so a returned string is never
    // empty.
    if (!m || m->block.empty()) return std::nullopt;
    return m->block;
}
