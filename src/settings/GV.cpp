// Start-up of the shared state, its reset and its operations with logic.
#include "settings/GV.h"

#include <cmath>

#include "gyrfal/Gyrfal.h"
#include "proxy/SpellProxy.h"
#include "proxy/TimerProxy.h"
#include "proxy/TouchProxy.h"
#include "runtime/DebugLog.h"
#include "runtime/NumberCast.h"
#include "saves/SaveGame.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "util/GameState.h"
#include "vo/ElementVO.h"
#include "vo/PlayerVO.h"
#include "vo/VoTextField.h"

namespace {
// Creates the event bus and relays the running game shares, resets the static records behind GV's
// fields, and loads layout and profile data into them. init() has to run before the bus or the
// relays are used. The resets assign fresh values into the existing records, so GV's reference
// members stay bound to them. Layout entries go from deserialization() into dicScreens and are
// read back through getParamByElementName(). The object declared here hooks reset() into the
// shared reset.
const GameState::Member joins{"GV fields", &GV::reset};
}  // namespace

void GV::init(std::shared_ptr<gyrfal::Stage> stage) {
    if (!stage)
        if (auto* g = gyrfal::Gyrfal::current()) stage = g->stage();
    if (!stage) runtime::debugLog("GV.init() no stage: the frame and touch relays stay silent");
    game_signals = std::make_shared<GameSignals>();
    global_timer = std::make_shared<TimerProxy>(stage);
    global_toucher = std::make_shared<TouchProxy>(stage);
    global_toucher->start();
}

void GV::reset() {
    // The relays are stopped while GV still holds them: the assignment to _objects drops its
    // pointers, and a relay with another owner would otherwise go on running.
    if (global_timer) global_timer->stop();
    if (global_toucher) global_toucher->stop();
    _objects = {};
    _profile = {};
    _battle = {};
    _rules = {};
    _layout = {};
    _other = {};
}

void GV::resetBattle() { _battle = {}; }

namespace {

std::optional<std::string> textOrNone(const runtime::Value& v) {
    if (const std::string* t = v.text()) return *t;
    return std::nullopt;
}

// A null (not-a-number in the design tool) reads as 0.
double numberOrZero(const runtime::Value& v) { return v.number().value_or(0); }

// The style, or null for an empty text object: the record's text is set as soon as the
// object has yielded one field.
std::shared_ptr<VoTextField> styleOf(const runtime::Value& v) {
    const runtime::Record* r = v.record();
    if (!r || r->size() == 0) return nullptr;
    auto style = std::make_shared<VoTextField>();
    gyrfal::Point xy{0, 0};
    for (const auto& [name, field] : r->fields()) {
        if (name == "x" || name == "y") {
            (name == "x" ? xy.x : xy.y) = runtime::clampTo<float>(numberOrZero(field));
            // Fields arrive one at a time, so the point is set again after each coordinate: x = 10
            // first gives (10, 0), and a following y = 20 gives (10, 20).
            style->setXy(xy);
        } else if (name == "name") {
            style->setName(textOrNone(field));
        } else if (name == "width") {
            style->setWidth(numberOrZero(field));
        } else if (name == "height") {
            style->setHeight(numberOrZero(field));
        } else if (name == "align") {
            style->setAlign(textOrNone(field).value_or(""));
        } else if (name == "size") {
            style->setSize(runtime::clampTo<std::int32_t>(numberOrZero(field)));
        } else if (name == "color") {
            // A colour wraps into 32 bits as the table's unsigned integers do (-1 is 0xFFFFFFFF).
            style->setColor(static_cast<std::uint32_t>(runtime::clampTo<std::int64_t>(numberOrZero(field))));
        } else if (name == "bold") {
            style->setBold(field.flag().value_or(false));
        } else if (name == "leading") {
            // Unlike the width or size, a value without a number stays not-a-number here, which
            // keeps it apart from a real 0.
            style->setLeading(field.number().value_or(std::nan("")));
        } else if (name == "alpha") {
            style->setAlpha(field.number().value_or(std::nan("")));
        } else if (name == "blendMode") {
            style->setBlendMode(textOrNone(field));
        }
    }
    return style;
}

}  // namespace

void GV::deserialization(const runtime::Value& obj) {
    const runtime::Map* table = obj.map();
    if (!table) {
        runtime::debugLog("GV.deserialization(obj) the layout table is not a map; nothing loaded");
        return;
    }
    for (const auto& [key, value] : *table) {
        const runtime::Record* fields = value.record();
        if (!fields) {
            runtime::debugLog("GV.deserialization(obj) the entry " + key + " is not a record; skipped");
            continue;
        }
        auto vo = std::make_shared<ElementVO>();
        // Fields with other names are ignored, and a field the record lacks keeps the value
        // ElementVO starts with.
        for (const auto& [name, field] : fields->fields()) {
            if (name == "text") vo->setText(styleOf(field));
            else if (name == "id") vo->setId(textOrNone(field).value_or(""));
            else if (name == "idTexture") vo->setIdTexture(textOrNone(field));
            else if (name == "x") vo->setX(numberOrZero(field));
            else if (name == "y") vo->setY(numberOrZero(field));
            else if (name == "childName") vo->setChildName(textOrNone(field));
            else if (name == "sectorName") vo->setSectorName(textOrNone(field));
            else if (name == "nameClip") vo->setNameClip(textOrNone(field).value_or(""));
        }
        // Stored only after its fields are read. A key already present gets the new record whole;
        // fields of the old one are not merged in.
        dicScreens[key] = std::move(vo);
    }
}

std::shared_ptr<ElementVO> GV::getParamByElementName(const std::string& key) {
    auto it = dicScreens.find(key);
    return it == dicScreens.end() ? nullptr : it->second;
}

void GV::resetGameSettings() {
    // A new profile starts clean: nothing of a slot loaded earlier (the slots screen loads
    // every stored slot to draw it) may reach the new slot's record.
    clearProfile();
    SaveGame::instance().saveProfile();
}

void GV::clearProfile() {
    // These starting values are not those of GVProfile: totalLevel becomes 1 rather than 11, and
    // the medal levels 0 rather than not-a-number. playerClassID is kept because the default
    // spells below are looked up by it.
    totalLevel = 1;
    helpShopOn = helpFeaturesOn = false;
    coins = 0;
    scorePlayer = 0;
    life_level = 0;
    defense_level = 0;
    medalAttackLevel = medalBlockLevel = medalEarthLevel = medalFireLevel = medalWaterLevel = 0;
    medalVampireLevel = 0;
    // Cleared first so that no name from an earlier profile lingers; then each id that has a name
    // gets level 0.
    dicPlayerSpellLevel.clear();
    for (int id = 0; id < SpellProxy::SPELL_COUNT; ++id)
        if (auto key = SpellProxy::instance().getNameSpellByID(id)) dicPlayerSpellLevel[*key] = 0;
    // Both lists get one zero per level, so 24 levels give 24 entries each. Without the game
    // settings the count is 0 and both end up empty.
    std::size_t levels = gamesettings ? static_cast<std::size_t>(gamesettings->getLevelTotal()) : 0;
    arrScore.assign(levels, 0.0);
    arrWalkthrough.assign(levels, 0.0);
    arrShop.clear();
    lastSave.reset();
    activeSpell1.reset();
    activeSpell2.reset();
    activeSpell3.reset();
    // The three spells were unset just above, so they stay unset when the settings or the class
    // are not there yet.
    if (gamesettings && playerClassID) {
        activeSpell1 = gamesettings->getSpellPlayerActive(*playerClassID, 0);
        activeSpell2 = gamesettings->getSpellPlayerActive(*playerClassID, 1);
        activeSpell3 = gamesettings->getSpellPlayerActive(*playerClassID, 2);
    }
}

namespace {
std::optional<std::string> magicOfBlock(const std::string& block) {
    if (block == PlayerVO::BLOCK_FIRE) return PlayerVO::MAGIC_FIRE;
    if (block == PlayerVO::BLOCK_WATER) return PlayerVO::MAGIC_WATER;
    if (block == PlayerVO::BLOCK_EARTH) return PlayerVO::MAGIC_EARTH;
    // Blocks of other kinds feed no magic, and getIDSlotMagic() then answers 0 without looking at
    // the slots.
    return std::nullopt;
}
}  // namespace

// The sides keep their slots in different forms: the player's are optional text keys that
// getParseSpellInfo() splits into parts, the other side's are already lists of parts. Both are
// copied into one array so that a single search serves either side. The result 0 means the first
// slot as well as no match, so it does not prove that the spell was found.
int GV::getIDSlotMagic(int player, const std::string& _block_mana, const std::string& spellName) {
    auto magic = magicOfBlock(_block_mana);
    if (!magic) return 0;
    std::vector<std::string> slots[3];
    if (player == 1) {
        const std::optional<std::string>* keys[3] = {&activeSpell1, &activeSpell2, &activeSpell3};
        for (int i = 0; i < 3; ++i)
            if (*keys[i]) slots[i] = SpellProxy::instance().getParseSpellInfo(**keys[i]);
    } else {
        slots[0] = activeSpellEnemy1;
        slots[1] = activeSpellEnemy2;
        slots[2] = activeSpellEnemy3;
    }
    // The size test comes first because an unset slot is an empty list and must not be indexed.
    // Magic and spell name both have to match, and the lowest slot wins: with matches in slots 1
    // and 2 the result is 1.
    for (int i = 0; i < 3; ++i)
        if (slots[i].size() >= 2 && slots[i][0] == *magic && slots[i][1] == spellName) return i;
    return 0;
}

void GV::cashingTexture(const std::string&, bool) {}
void GV::disposeTexture(const std::string&) {}
void GV::startPrepareRasterization() {}
void GV::disposeTextures() {}
void GV::cashingTextures(const std::vector<std::string>&) {}
