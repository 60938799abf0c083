// Slot records: written field by field from GV in a fixed order; read back with every field
// treated as outside input (type and range checked, bad values clamped or skipped, logged).
#include "saves/SaveGame.h"

#include <algorithm>
#include <cmath>

#include "proxy/SpellProxy.h"
#include "save/Cookie.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "util/DateFormat.h"
#include "util/GameState.h"
#include "runtime/DebugLog.h"
#include "vo/RuleText.h"

namespace {

// Copies the profile between the global GV fields and a slot record in the save store. Saving
// builds the whole record and puts it under the active slot; loading checks field by field,
// logging and repairing or refusing bad values, so one bad field does not lose the rest. Apart
// from the two help flags, a field missing from the record leaves GV as it was. A new profile is
// filled from the rules and then saved the same way. Changes marked as unsaved must be saved
// before a slot is loaded, since loading overwrites GV.
void complain(const std::string& slot, const std::string& field, const std::string& what) {
    runtime::debugLog("SaveGame.loadProfile() " + slot + ": " + field + " " + what);
}

// 0 also stands for absent rules, and lists are then not fitted to a level count.
int levelCount() { return GV::gamesettings ? GV::gamesettings->getLevelTotal() : 0; }

// A finite number, or none (logged) for anything else; nothing for a missing value.
std::optional<double> readNumber(const std::string& slot, const runtime::Value* v, const std::string& field) {
    if (!v) return std::nullopt;
    auto n = v->number();
    if (!n || !std::isfinite(*n)) {
        complain(slot, field, std::string("is not a number (") + runtime::typeName(v->type()) + "), kept as it was");
        return std::nullopt;
    }
    return n;
}

std::optional<double> readNumber(const std::string& slot, const runtime::Record& r, const std::string& field) {
    return readNumber(slot, r.find(field), field);
}

// A whole number in [lo, hi]: fractions cut, values outside clamped, both logged.
std::optional<double> readWhole(const std::string& slot, const runtime::Value* value, const std::string& field,
                                double lo, double hi) {
    auto n = readNumber(slot, value, field);
    if (!n) return std::nullopt;
    // With the range 0 to 4, a stored 7.5 is cut to 7 and then clamped to 4, with one log line for
    // each step.
    double v = std::trunc(*n);
    if (v != *n) complain(slot, field, "has a fraction, cut to " + RuleText::real(v));
    double c = std::clamp(v, lo, hi);
    if (c != v) complain(slot, field, RuleText::real(v) + " is out of range, clamped to " + RuleText::real(c));
    return c;
}

std::optional<double> readWhole(const std::string& slot, const runtime::Record& r, const std::string& field,
                                double lo, double hi) {
    return readWhole(slot, r.find(field), field, lo, hi);
}

const std::string* readText(const std::string& slot, const runtime::Record& r, const std::string& field) {
    const runtime::Value* v = r.find(field);
    // A missing field is not logged, because records leave out optional texts that were not set.
    if (!v) return nullptr;
    if (!v->isText()) complain(slot, field, std::string("is not a text (") + runtime::typeName(v->type()) + ")");
    return v->text();
}

bool isPlayableSide(const std::string& side) { return side == "Human" || side == "Ork" || side == "Elf"; }

// The key of a spell that may stand in active slot `slot` (1 to 3).
bool fitsSlot(const std::string& key, int slot) {
    auto id = SpellProxy::instance().getIDByName(key);
    // "water:boom" has id 4 and category 4 % 3 + 1 = 2, so it fits slot 2 alone.
    return id && SpellProxy::instance().getCategoryByID(*id) == slot;
}

// A per-level list: numbers (non-numbers and negatives become 0), cut or padded to the
// level count when the rules are known.
runtime::List numbersToList(const std::vector<double>& v) {
    runtime::List l;
    for (double d : v) l.emplace_back(d);
    return l;
}

std::optional<std::vector<double>> readLevelList(const std::string& slot, const runtime::Record& r,
                                                 const std::string& field) {
    const runtime::Value* v = r.find(field);
    if (!v) return std::nullopt;
    const runtime::List* list = v->list();
    if (!list) {
        complain(slot, field, "is not a list, kept as it was");
        return std::nullopt;
    }
    std::vector<double> out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto n = (*list)[i].number();
        // A bad entry becomes 0 and is not dropped, because the position in the list stands for
        // the level.
        if (!n || !std::isfinite(*n) || *n < 0) {
            complain(slot, field + "[" + std::to_string(i) + "]", "is not a count or score, read as 0");
            out.push_back(0);
        } else {
            out.push_back(*n);
        }
    }
    int levels = levelCount();
    if (levels > 0 && out.size() != static_cast<std::size_t>(levels)) {
        complain(slot, field,
                 "holds " + std::to_string(out.size()) + " levels, fitted to " + std::to_string(levels));
        // With 10 levels, a stored list of 8 gains two zeros and one of 12 loses its last two.
        out.resize(static_cast<std::size_t>(levels), 0.0);
    }
    return out;
}

}  // namespace

// The field names must match those loadProfile reads. An unset side or active spell gets no field,
// so on loading GV keeps the value it had.
runtime::Record SaveGame::makeProfileRecord() const {
    runtime::Record r;
    r.set("total_level", GV::totalLevel);
    if (GV::playerClassID) r.set("classPlayerId", *GV::playerClassID);
    r.set("life_level", GV::life_level);
    r.set("defense_level", GV::defense_level);
    r.set("helpShopOn", GV::helpShopOn);
    r.set("helpFeaturesOn", GV::helpFeaturesOn);
    r.set("coins", GV::coins);
    r.set("scorePlayer", GV::scorePlayer);
    if (GV::activeSpell1) r.set("activeSpell1", *GV::activeSpell1);
    if (GV::activeSpell2) r.set("activeSpell2", *GV::activeSpell2);
    if (GV::activeSpell3) r.set("activeSpell3", *GV::activeSpell3);
    // A level never set (not a number) is left out rather than stored.
    auto real = [&r](const char* name, double v) {
        if (std::isfinite(v)) r.set(name, v);
    };
    real("medalAttackLevel", GV::medalAttackLevel);
    real("medalBlockLevel", GV::medalBlockLevel);
    real("medalEarthLevel", GV::medalEarthLevel);
    real("medalFireLevel", GV::medalFireLevel);
    real("medalWaterLevel", GV::medalWaterLevel);
    r.set("medalVampireLevel", GV::medalVampireLevel);
    r.set("lastDate", DateFormat::getCurrentDate());
    runtime::Map levels;
    for (auto& [key, level] : GV::dicPlayerSpellLevel) levels[key] = runtime::Value(level);
    r.set("spellLevels", std::move(levels));
    r.set("dicScore", numbersToList(GV::arrScore));
    r.set("dicWalkthrough", numbersToList(GV::arrWalkthrough));
    r.set("arrShop", GV::arrShop);
    return r;
}

void SaveGame::saveProfile() {
    if (!GV::saveCookie || !GV::activeSlot) {
        runtime::debugLog("SaveGame.saveProfile() no store or no active slot; nothing written");
        return;
    }
    // Cleared even if the disk then refuses the write, because put() still places the record in
    // memory, where loadProfile reads it.
    _unsaved = false;
    GV::saveCookie->put(*GV::activeSlot, makeProfileRecord());
}

void SaveGame::markUnsaved() {
    _unsaved = true;
}

void SaveGame::saveUnsaved() {
    if (_unsaved) saveProfile();
}

bool SaveGame::hasProfile(const std::string& name) const {
    // The record test matches the one in loadProfile, so a slot holding anything else counts as
    // empty in both.
    return GV::saveCookie && GV::saveCookie->isKeyExist(name) && GV::saveCookie->get(name).isRecord();
}

bool SaveGame::loadProfile(const std::string& name) {
    if (!GV::saveCookie || !GV::saveCookie->isKeyExist(name)) return false;
    runtime::Value stored = GV::saveCookie->get(name);
    // rp points into stored, so stored must stay alive until the last field is read; the same
    // holds for the spell entries gathered below.
    const runtime::Record* rp = stored.record();
    if (!rp) {
        runtime::debugLog("SaveGame.loadProfile() " + name + ": the stored slot is " +
                      runtime::typeName(stored.type()) + ", not a record; read as an empty slot");
        // The next saveProfile would overwrite the odd value, so a copy is kept first.
        GV::saveCookie->keepStoredCopy("the slot " + name + " is " + runtime::typeName(stored.type()) + ", not a record");
        return false;
    }
    const runtime::Record& r = *rp;
    const int levels = levelCount();
    // The level may stand one past the last: with 10 levels, 11 is accepted and 12 becomes 11.
    // Without rules the cap is 1e9, which still fits a 32-bit int.
    const double maxLevel = levels > 0 ? levels + 1 : 1e9;

    if (auto v = readWhole(name, r, "total_level", 1, maxLevel)) GV::totalLevel = static_cast<int>(*v);
    if (auto v = readWhole(name, r, "life_level", 0, 1e9)) GV::life_level = static_cast<int>(*v);
    if (auto* side = readText(name, r, "classPlayerId")) {
        if (isPlayableSide(*side)) GV::playerClassID = *side;
        else complain(name, "classPlayerId", "\"" + *side + "\" is not a playable side, kept as it was");
    }
    if (auto* date = readText(name, r, "lastDate")) GV::lastSave = *date;
    if (const runtime::Value* shop = r.find("arrShop")) {
        if (auto* l = shop->list()) GV::arrShop = *l;
        else complain(name, "arrShop", "is not a list, kept as it was");
    }
    // A missing flag reads as false, unlike the other fields, which keep GV's value.
    auto flag = [&](const char* field) {
        const runtime::Value* v = r.find(field);
        if (v && !v->isFlag()) complain(name, field, "is not a flag, read as false");
        return v && v->flag().value_or(false);
    };
    GV::helpShopOn = flag("helpShopOn");
    GV::helpFeaturesOn = flag("helpFeaturesOn");
    if (auto v = readNumber(name, r, "coins")) {
        if (*v < 0) complain(name, "coins", "is negative, clamped to 0");
        GV::coins = std::max(0.0, *v);
    }
    // The score may be negative or have a fraction; it only has to be a finite number.
    if (auto v = readNumber(name, r, "scorePlayer")) GV::scorePlayer = *v;

    std::optional<std::string>* active[3] = {&GV::activeSpell1, &GV::activeSpell2, &GV::activeSpell3};
    for (int slot = 1; slot <= 3; ++slot) {
        std::string field = "activeSpell" + std::to_string(slot);
        if (auto* key = readText(name, r, field)) {
            // slot counts from 1 and the array from 0, hence slot - 1. A spell of another category
            // is refused, which keeps one spell from being loaded into two slots.
            if (fitsSlot(*key, slot)) *active[slot - 1] = *key;
            else complain(name, field, "\"" + *key + "\" is not a spell of slot " + std::to_string(slot) +
                                           ", kept as it was");
        }
    }

    struct MedalField {
        const char* field;
        double* level;
    };
    const MedalField medals[] = {{"medalAttackLevel", &GV::medalAttackLevel},
                                 {"medalBlockLevel", &GV::medalBlockLevel},
                                 {"medalEarthLevel", &GV::medalEarthLevel},
                                 {"medalFireLevel", &GV::medalFireLevel},
                                 {"medalWaterLevel", &GV::medalWaterLevel}};
    for (auto& m : medals)
        if (auto v = readWhole(name, r, m.field, 0, 4)) *m.level = *v;
    // Handled apart from the table, which points at double fields, because this level is cast to
    // int.
    if (auto v = readWhole(name, r, "medalVampireLevel", 0, 4)) GV::medalVampireLevel = static_cast<int>(*v);

    if (const runtime::Value* spells = r.find("spellLevels")) {
        // The store may hand a text-keyed map back as a map or as a record.
        std::vector<std::pair<std::string, const runtime::Value*>> entries;
        // Both shapes are turned into key and pointer pairs, so that one loop checks them alike.
        if (auto* m = spells->map())
            for (auto& [k, v] : *m) entries.emplace_back(k, &v);
        else if (auto* rec = spells->record())
            for (auto& [k, v] : rec->fields()) entries.emplace_back(k, &v);
        else
            complain(name, "spellLevels", "is not a map, kept as it was");
        for (auto& [key, value] : entries) {
            // Only the nine table keys get through, so an unknown key cannot add an entry to the
            // level map. Spells the record does not name keep the level GV already holds.
            if (!SpellProxy::instance().getIDByName(key)) {
                complain(name, "spellLevels", "names the unknown spell \"" + key + "\", skipped");
                continue;
            }
            // Levels above 3 come down to 3, the level at which isShopAvailable passes a spell
            // over.
            if (auto v = readWhole(name, value, key, 0, 3)) GV::dicPlayerSpellLevel[key] = static_cast<int>(*v);
        }
    }
    if (auto v = readLevelList(name, r, "dicScore")) GV::arrScore = *v;
    if (auto v = readLevelList(name, r, "dicWalkthrough")) GV::arrWalkthrough = *v;
    // True means that a record was read, not that each field in it was good.
    return true;
}

// The volumes go in the same store as the slots, under their own key, so no slot may be named
// "sound".
void SaveGame::saveSound(const SoundVolumes& volumes) {
    if (!GV::saveCookie) return;
    runtime::Record r;
    r.set("soundVolume", volumes.currentVolumeSound());
    r.set("musicVolume", volumes.currentVolumeMusic());
    GV::saveCookie->put(SOUND_KEY, std::move(r));
}

void SaveGame::loadSound(SoundVolumes& volumes) {
    if (!GV::saveCookie || !GV::saveCookie->isKeyExist(SOUND_KEY)) return;
    runtime::Value stored = GV::saveCookie->get(SOUND_KEY);
    const runtime::Record* r = stored.record();
    if (!r) {
        runtime::debugLog("SaveGame.loadSound() the stored volume record is not a record; volumes kept");
        return;
    }
    // Takes the setter as a member pointer, so both volumes get the same checks. A missing field
    // keeps the volume silently, while a wrong one is logged.
    auto apply = [&](const char* field, void (SoundVolumes::*set)(double)) {
        auto n = r->find(field) ? r->find(field)->number() : std::nullopt;
        if (!n || !std::isfinite(*n)) {
            if (r->find(field)) runtime::debugLog(std::string("SaveGame.loadSound() ") + field + " is not a number; kept");
            return;
        }
        double v = std::clamp(*n, 0.0, 1.0);
        if (v != *n) runtime::debugLog(std::string("SaveGame.loadSound() ") + field + " out of range, clamped");
        (volumes.*set)(v);
    };
    apply("soundVolume", &SoundVolumes::setCurrentVolumeSound);
    apply("musicVolume", &SoundVolumes::setCurrentVolumeMusic);
}

void SaveGame::newProfile(const std::string& side) {
    // Checked before anything is changed, so without rules GV and the slot stay as they were.
    if (!GV::gamesettings) {
        runtime::debugLog("SaveGame.newProfile() no rules: no profile made");
        return;
    }
    GV::playerClassID = side;
    auto& rules = *GV::gamesettings;
    auto& spells = SpellProxy::instance();

    // Must come before the lines below, which put the side's own values over the reset ones.
    GV::resetGameSettings();
    GV::coins = rules.getPropertyPlayerByID(side, "coins");
    // The rules count the active spells from 0, so slot 1 asks for index 0.
    GV::activeSpell1 = rules.getSpellPlayerActive(side, 0);
    GV::activeSpell2 = rules.getSpellPlayerActive(side, 1);
    GV::activeSpell3 = rules.getSpellPlayerActive(side, 2);
    GV::medalAttackLevel = rules.getMedalPlayerLevel(side, "attack");
    GV::medalBlockLevel = rules.getMedalPlayerLevel(side, "block");
    GV::medalEarthLevel = rules.getMedalPlayerLevel(side, "earth");
    GV::medalFireLevel = rules.getMedalPlayerLevel(side, "fire");
    GV::medalWaterLevel = rules.getMedalPlayerLevel(side, "water");
    GV::medalVampireLevel = static_cast<int>(rules.getMedalPlayerLevel(side, "vampire"));
    // Cleared and then filled with all nine keys at 0, so that levels of the former profile do not
    // carry over.
    GV::dicPlayerSpellLevel.clear();
    for (int id = 0; id < SpellProxy::SPELL_COUNT; ++id)
        if (auto key = spells.getNameSpellByID(id)) GV::dicPlayerSpellLevel[*key] = 0;
    // New lists, so that no other slot's scores or counts come along.
    const auto levels = static_cast<std::size_t>(std::max(0.0, rules.getTotalLevels()));
    // levels is held at 0 or above before its cast, because a negative real number has no valid
    // unsigned size.
    GV::arrScore.assign(levels, 0.0);
    GV::arrWalkthrough.assign(levels, 0.0);
    // Runs after the zero fill, which would otherwise wipe these start levels. "water:boom" splits
    // into "water" and "boom" for the lookup, and the level is stored under the whole key.
    for (const auto* active : {&GV::activeSpell1, &GV::activeSpell2, &GV::activeSpell3}) {
        if (!*active) continue;
        auto parts = spells.getParseSpellInfo(**active);
        // A key without a colon gives one part, so parts[1] would not exist.
        if (parts.size() < 2) continue;
        GV::dicPlayerSpellLevel[**active] = static_cast<int>(rules.getSpellPlayerLevel(side, parts[0], parts[1]));
    }
    saveProfile();
}
