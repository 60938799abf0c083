// Start-up of the shared state, its reset for tests and its two operations with logic.
#include "settings/GV.h"


#include "framework/host/NativeLibrary.h"
#include "gyrfal/Gyrfal.h"
#include "proxy/SpellProxy.h"
#include "runtime/Amf3Writer.h"
#include "runtime/Base64.h"
#include "runtime/NumberCast.h"
#include "runtime/PageBridge.h"
#include "runtime/DebugLog.h"
#include "runtime/Zlib.h"
#include "proxy/TimerProxy.h"
#include "proxy/TouchProxy.h"
#include "saves/SaveGame.h"
#include "screens/elements/ElementsCreator.h"
#include "singletons/SOUND_MANAGER.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "vo/ElementVO.h"
#include "vo/PlayerVO.h"

GV& GV::instance() {
    static GV gv{Token{}};
    return gv;
}

void GV::init(std::shared_ptr<gyrfal::Stage> stage) {
    if (!stage)
        if (auto* g = gyrfal::Gyrfal::current()) stage = g->stage();
    if (!stage) runtime::debugLog("GV.init() no stage: the frame and touch relays stay silent");
    game_signals = std::make_shared<GameSignals>();
    global_timer = std::make_shared<TimerProxy>(stage);
    global_toucher = std::make_shared<TouchProxy>(stage);
    global_toucher->start();
    elementsCreator = makeElementsCreator ? makeElementsCreator() : std::make_shared<ElementsCreator>();
    if (initSoundManager) initSoundManager();
    else SOUND_MANAGER::instance().init();
}

void GV::reset() {
    if (global_timer) global_timer->stop();
    if (global_toucher) global_toucher->stop();
    game_signals.reset();
    global_timer.reset();
    global_toucher.reset();
    elementsCreator.reset();
    saveCookie.reset();
    gamesettings.reset();
    depositary.reset();
    media.reset();
    screenManager.reset();
    clasterFabric.reset();
    magicContainer.reset();

    activeSlot.reset();
    playerClassID.reset();
    totalLevel = 11;
    currentLevel = 22;
    coins = 0;
    activeSpell1.reset();
    activeSpell2.reset();
    activeSpell3.reset();
    medalAttackLevel = medalBlockLevel = medalEarthLevel = medalFireLevel = medalWaterLevel = none;
    medalVampireLevel = 0;
    dicPlayerSpellLevel.clear();
    arrScore.clear();
    arrWalkthrough.clear();
    life_level = 0;
    defense_level = 0;
    helpShopOn = helpFeaturesOn = false;
    scorePlayer = 0;
    arrShop.clear();
    lastSave.reset();

    defaultKoefLife = defaultKoefAttack = defaultKoefDefence = none;

    isTurnPlayer = true;
    isGameOver = false;
    valueLifeLeft = valueLifeRight = 0;
    valueAttackLeft = valueAttackRight = none;
    valueDefenseLeft = valueDefenseRight = none;
    valueDefaultLifeLeft = valueDefaultLifeRight = 0;
    valueDefaultAttackLeft = valueDefaultAttackRight = 0;
    valueDefaultDefenseLeft = valueDefaultDefenseRight = 0;
    enemyClassID.reset();
    timeLevel = 0;
    medalShowing = 0;
    skipPlayerTurn = false;
    isFreezedBlocks = false;
    turnFreezSumm = turnFreezSave = 0;

    koefAttack = koefDefense = koefFire = koefWater = koefEarth = koefEvil = koefWeak = 0;

    magicStackLeft.clear();
    magicStackRight.clear();
    spellActivity1 = spellActivity2 = spellActivity3 = false;
    activeSpellEnemy1.clear();
    activeSpellEnemy2.clear();
    activeSpellEnemy3.clear();
    spellLevel1_right = spellLevel2_right = spellLevel3_right = none;

    dicColors.clear();
    arrPuzzle.clear();
    autoPuzzle = 0;
    dicBlockValue.clear();

    dicScreens.clear();
    dicTextures.clear();
    _vecSavedCashingTextures.clear();

    life = attack = defence = 0;
    scoreValue = scoreKoef = 0;
    attackStack.clear();
    arrMagicBookSlot.clear();
    arrBonusMissions.clear();
    starsTotal = 0;
    currentTimeGame = TIME_GAME = 0;
    gateOn = true;

    _valueMana1_Left = _valueMana2_Left = _valueMana3_Left = 0;
    _valueMana1_Right = _valueMana2_Right = _valueMana3_Right = 0;
}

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
        dicScreens[key] = std::move(vo);
    }
}

std::shared_ptr<ElementVO> GV::getParamByElementName(const std::string& key) {
    auto it = dicScreens.find(key);
    return it == dicScreens.end() ? nullptr : it->second;
}

namespace {

// Unset numbers (not-a-number) are written as null, as JSON text writes them.
runtime::Value numberOrNull(double v) { return std::isnan(v) ? runtime::Value() : runtime::Value(v); }

runtime::Value textOrNull(const std::optional<std::string>& v) { return v ? runtime::Value(*v) : runtime::Value(); }

// The style's fields in the table's order; an empty object for a picture record.
runtime::Record styleRecord(const std::shared_ptr<VoTextField>& style) {
    runtime::Record r;
    if (!style) return r;
    r.set("align", style->align());
    r.set("bold", style->bold());
    r.set("color", static_cast<std::int64_t>(style->color()));
    r.set("height", numberOrNull(style->height()));
    r.set("name", textOrNull(style->name()));
    r.set("size", static_cast<std::int64_t>(style->size()));
    r.set("width", numberOrNull(style->width()));
    r.set("x", numberOrNull(style->xy().x));
    r.set("y", numberOrNull(style->xy().y));
    return r;
}

// The page's JSON gives maps; the loader reads each entry, and its style, as a record.
runtime::Value mapsAsRecords(const runtime::Value& v) {
    if (const auto* list = v.list()) {
        runtime::List out;
        for (const auto& e : *list) out.push_back(mapsAsRecords(e));
        return out;
    }
    if (const auto* map = v.map()) {
        runtime::Record r;
        for (const auto& [k, e] : *map) r.set(k, mapsAsRecords(e));
        return r;
    }
    return v;
}

// Class name without its package: the texture prefix of a clip.
std::string classNameOf(const framework::NativeDisplayObject& o) {
    std::string cls = o.qualifiedClassName();
    auto colons = cls.rfind("::");
    return colons == std::string::npos ? cls : cls.substr(colons + 2);
}

}  // namespace

runtime::Value GV::serialization() {
    runtime::Map table;
    for (const auto& [key, vo] : dicScreens) {
        if (!vo) continue;
        runtime::Record r;
        r.set("nameClip", vo->nameClip());
        r.set("id", vo->id());
        r.set("idTexture", textOrNull(vo->idTexture()));
        r.set("x", numberOrNull(vo->x()));
        r.set("y", numberOrNull(vo->y()));
        r.set("text", styleRecord(vo->text()));
        r.set("childName", textOrNull(vo->childName()));
        r.set("sectorName", textOrNull(vo->sectorName()));
        // A record without a clip name keeps its key, so the table loads back to the same keys.
        table.insert_or_assign(vo->nameClip().empty() ? key : vo->nameClip(), std::move(r));
    }
    return table;
}

runtime::Value GV::uncryptJSON(const std::string& str) {
    auto parsed = runtime::fromPageJson(str);
    if (!parsed || !parsed->map()) {
        runtime::debugLog("GV.uncryptJSON(str) the text is not a JSON object; nothing loaded");
        return runtime::Map{};
    }
    runtime::Map table;
    for (const auto& [key, entry] : *parsed->map()) table.insert_or_assign(key, mapsAsRecords(entry));
    deserialization(table);
    return runtime::Map{};
}

std::string GV::cryptObj() {
    auto packed = runtime::zlibCompress(runtime::Amf3Writer::encode(serialization()));
    if (packed.empty()) {
        runtime::debugLog("GV.cryptObj() the layout table cannot be compressed");
        return {};
    }
    return runtime::base64Encode(packed);
}

std::shared_ptr<VoTextField> GV::createTextVo(const framework::NativeDisplayObject& tf) {
    auto style = std::make_shared<VoTextField>();
    style->setXy({static_cast<float>(tf.x()), static_cast<float>(tf.y())});
    style->setAlpha(tf.alpha());
    style->setWidth(tf.width());
    style->setHeight(tf.height());
    style->setAlign(tf.fontAlign());
    style->setSize(static_cast<std::int32_t>(tf.fontSize()));
    style->setColor(static_cast<std::uint32_t>(tf.fontColor()));
    return style;
}

void GV::parseFrames(const std::shared_ptr<framework::NativeDisplayObject>& child, int frame, const std::string& id) {
    using Kind = framework::NativeDisplayObject::Kind;
    if (!child) return;
    child->gotoAndStop(frame);
    for (const auto& item : child->children()) {
        if (!item) continue;
        if (item->kind() == Kind::TextField) {
            // Loose text: a text-only record, its place in the style, its own position unset.
            std::string key = id + "_" + item->name();
            auto vo = std::make_shared<ElementVO>();
            vo->setId(key);
            vo->setNameClip(key);
            vo->setX(none);
            vo->setY(none);
            vo->setText(createTextVo(*item));
            dicScreens[key] = std::move(vo);
            continue;
        }
        if (item->kind() != Kind::Clip) continue;
        std::string cls = classNameOf(*item);
        auto vo = std::make_shared<ElementVO>();
        vo->setId(cls);
        vo->setIdTexture(cls);
        vo->setX(item->x());
        vo->setY(item->y());
        if (auto tf = item->getChildByName("tf"); tf && tf->kind() == Kind::TextField) {
            vo->setText(createTextVo(*tf));
            tf->setText("");
        }
        std::string key = item->name();
        if (key.find("instance") != std::string::npos || _excludeNames.find(key) != std::string::npos) key = cls;
        vo->setNameClip(key);
        dicScreens[key] = std::move(vo);
    }
}

void GV::resetGameSettings() {
    // A new profile starts clean: nothing of a slot loaded earlier (the slots screen loads
    // every stored slot to draw it) may reach the new slot's record.
    totalLevel = 1;
    helpShopOn = helpFeaturesOn = false;
    coins = 0;
    scorePlayer = 0;
    life_level = 0;
    defense_level = 0;
    medalAttackLevel = medalBlockLevel = medalEarthLevel = medalFireLevel = medalWaterLevel = 0;
    medalVampireLevel = 0;
    dicPlayerSpellLevel.clear();
    for (int id = 0; id < SpellProxy::SPELL_COUNT; ++id)
        if (auto key = SpellProxy::instance().getNameSpellByID(id)) dicPlayerSpellLevel[*key] = 0;
    std::size_t levels = gamesettings ? static_cast<std::size_t>(gamesettings->getLevelTotal()) : 0;
    arrScore.assign(levels, 0.0);
    arrWalkthrough.assign(levels, 0.0);
    arrShop.clear();
    lastSave.reset();
    activeSpell1.reset();
    activeSpell2.reset();
    activeSpell3.reset();
    if (gamesettings && playerClassID) {
        activeSpell1 = gamesettings->getSpellPlayerActive(*playerClassID, 0);
        activeSpell2 = gamesettings->getSpellPlayerActive(*playerClassID, 1);
        activeSpell3 = gamesettings->getSpellPlayerActive(*playerClassID, 2);
    }
    SaveGame::instance().saveProfile();
}

namespace {
std::optional<std::string> magicOfBlock(const std::string& block) {
    if (block == PlayerVO::BLOCK_FIRE) return PlayerVO::MAGIC_FIRE;
    if (block == PlayerVO::BLOCK_WATER) return PlayerVO::MAGIC_WATER;
    if (block == PlayerVO::BLOCK_EARTH) return PlayerVO::MAGIC_EARTH;
    return std::nullopt;
}
}  // namespace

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
    for (int i = 0; i < 3; ++i)
        if (slots[i].size() >= 2 && slots[i][0] == *magic && slots[i][1] == spellName) return i;
    return 0;
}

void GV::cashingTexture(const std::string&, bool) {}
void GV::disposeTexture(const std::string&) {}
void GV::startPrepareRasterization() {}
void GV::disposeTextures() {}
void GV::cashingTextures(const std::vector<std::string>&) {}
