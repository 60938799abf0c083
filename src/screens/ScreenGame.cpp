// The battle screen: the build, the start and the end, the start values and turn markers, the
// battle values with the mana slots and spell stacks, the medals, and the teardown.
#include "screens/ScreenGame.h"

#include <cmath>
#include <exception>

#include "Preloader.h"
#include "framework/GyrfalGameGlobal.h"
#include "game/Bonus.h"
#include "game/Puzzle.h"
#include "game/PuzzleProxy.h"
#include "game/fabrics/ClasterFabric.h"
#include "game/GameStat.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Quad.h"
#include "managers/ManagerAI.h"
#include "managers/ManagerMagicEffects.h"
#include "managers/ManagerPuzzle.h"
#include "particles/ParticleMagic.h"
#include "particles/Particles.h"
#include "proxy/SpellProxy.h"
#include "proxy/TimerProxy.h"
#include "runtime/DebugLog.h"
#include "runtime/NumberText.h"
#include "screens/NativeClick.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomButton.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/CustomTextfield.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/EditionSettings.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/MoneyManagement.h"
#include "singletons/POPUP.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/ElementVO.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"

namespace {

constexpr const char* kMedalWave = "Medal Wave";

std::string rounded(double v) {
    // Halves go up; a value never set shows as 0.
    if (!std::isfinite(v)) return "0";
    // Adding a half and taking the floor rounds 2.4 to 2, 2.5 to 3 and -2.5 to -2.
    return std::to_string(static_cast<long long>(std::floor(v + 0.5)));
}

std::uint32_t colorOf(const std::string& id) {
    auto it = GV::dicColors.find(id);
    // An unknown id and an entry without a record both give colour 0 instead of failing.
    return it != GV::dicColors.end() && it->second ? it->second->color : 0;
}

double rule(const runtime::Value& v) { return RuleText::number(v); }

// A level read from the profile: a level never set counts as 0.
double levelOf(double v) { return std::isfinite(v) ? v : 0; }

// The magic a mana block feeds; none for other ids.
std::optional<std::string> magicOfBlock(const std::string& id) {
    if (id == PlayerVO::BLOCK_FIRE) return PlayerVO::MAGIC_FIRE;
    if (id == PlayerVO::BLOCK_WATER) return PlayerVO::MAGIC_WATER;
    if (id == PlayerVO::BLOCK_EARTH) return PlayerVO::MAGIC_EARTH;
    return std::nullopt;
}

// The id is what checkMedal is called with, the name is the key for levels, rules, score and
// journal, and the picture is the layout key. The two words can differ: the id "block_defense"
// goes with the name "block".
struct MedalKind {
    const char* id;
    const char* name;
    const char* picture;
};
const MedalKind kMedals[] = {
    {"block_water", "water", "AssetMedalWater"},      {"block_fire", "fire", "AssetMedalFire"},
    {"block_earth", "earth", "AssetMedalEarth"},      {"block_attack", "attack", "AssetMedalAttack"},
    {"block_defense", "block", "AssetMedalDefense"},  {"vampire", "vampire", "AssetMedalVampire"},
};

double humanMedalLevel(const std::string& name) {
    if (name == "water") return levelOf(GV::medalWaterLevel);
    if (name == "fire") return levelOf(GV::medalFireLevel);
    if (name == "earth") return levelOf(GV::medalEarthLevel);
    if (name == "attack") return levelOf(GV::medalAttackLevel);
    if (name == "block") return levelOf(GV::medalBlockLevel);
    // The names come from kMedals, so the one left after the tests above is the vampire medal.
    return GV::medalVampireLevel;
}

// Mirrors a clip about its left edge and, with `shift`, moves it right by that much.
void mirror(CustomClip& clip, float shift = 0) {
    // A clip 200 wide at x 500 covers 300 to 500 after the flip; with a shift of 200 it covers 500
    // to 700, its old place. The caller must measure the width itself and pass it in.
    clip.setScaleX(-1);
    clip.setX(clip.x() + shift);
}

}  // namespace

ScreenGame::ScreenGame(ScreensManager& manager) : ScreenBase(manager) {}

ScreenGame::~ScreenGame() {
    // Ends what belongs to the battle first, then what belongs to the screen. The gameOver and
    // damageMagic listeners are not dropped by remove(), so they can outlive a battle and must go
    // here.
    endScope();
    if (auto* bus = GV::game_signals.get()) {
        bus->removeOwner(this);
        bus->gameOver.remove(this, &ScreenGame::endGame);
        bus->damageMagic.remove(this, &ScreenGame::damageMagicListener);
    }
    // The test for existence keeps the teardown from asking for an engine that is not there.
    if (GAME_ENGINE::exists()) GAME_ENGINE::instance().achievementSent.removeOwner(this);
}

std::optional<std::string> ScreenGame::id() const { return GV::SCREEN_GAME; }

// ------------------------------------------------------------------------------------------------
// Build

void ScreenGame::initScreen() {
    auto layer = _manager.container();
    if (!layer) {
        runtime::debugLog("ScreenGame.initScreen() no screen layer: no battle");
        return;
    }
    // A battle left without its teardown (a failed build) must not leak into this one.
    endScope();
    // The presence of _battle is the sign that a battle is open: endGame, endScope,
    // damageMagicListener, checkMedal and pendingSteps all test it. It is set before the parts
    // that take battleOwner() as their owner.
    _battle = std::make_unique<int>(0);
    _clock = std::make_unique<ScopedClock>(_juggler, battleOwner());
    _journal.begin();
    _started = false;
    _ended = false;
    GV::medalShowing = 0;
    // Registered with this screen as owner, so that endScope and the destructor can take it off
    // again by that owner.
    GAME_ENGINE::instance().achievementSent.add([this](std::string name) { _journal.noteAchievement(name); }, this);

    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::MUSIC_GAME);
    GV::isGameOver = false;
    // Without rules, or without a background for the level, the number falls back to 1, which
    // gives "AssetScreenGameBG1"; buildSides also needs a picture of the same name with "_front"
    // added.
    const std::string background =
        "AssetScreenGameBG" +
        (GV::gamesettings ? RuleText::of(GV::gamesettings->getPropertyLevelEnemy(GV::currentLevel, "background"))
                                .value_or("1")
                          : std::string("1"));
    // The order of the build steps matters. initParams writes to clips that buildSides and
    // buildSpellRow have made, initTexts prints the values it computed, and buildMarkers measures
    // the bars after it has scaled them. startGame needs the puzzle manager from buildBoard.
    buildSides(*layer, background);
    buildSpellRow(*layer);
    initParams();
    initTexts();
    buildMarkers(*layer);
    buildBoard(*layer);
    buildControls(*layer);
    subscribe();
    // Runs before startGame sets _started, so showing the first turn mark is not noted in the
    // journal as a turn.
    setTurnFrame(1, 1);
    setTurnFrame(2, 0);
    startGame();
    if (GV::currentLevel == 1) {
        std::weak_ptr<ScreenGame> weak = weak_from_this();
        POPUP::instance().showHelp([weak] {
            if (auto s = weak.lock()) s->startGame();
        });
    }
    // The walkthrough button exists only outside AIR and when the partner matches the edition's
    // key. It gets no touch callback, because its page is opened from checkNativeClick;
    // _listeningClicks tells remove() that there is a listener to take off.
    if (!GyrfalGameGlobal::instance().isAir() && Preloader::parthner &&
        *Preloader::parthner == EditionSettings::instance().partnerKey()) {
        listenNativeClicks(&ScreenGame::checkNativeClick);
        _listeningClicks = true;
        _btnWalk = factory().addButton("BtnWalk", *layer);
    }
    // Takes the snapshot for disposeMade. Medal pictures are added during play, after this point,
    // and so are tracked in _medals instead.
    rememberMade(*layer);
}

void ScreenGame::buildSides(gyrfal::DisplayObjectContainer& layer, const std::string& background) {
    auto& f = factory();
    f.addImage(background, layer);

    // The fabric is shared through GV as well, so the teardown has to clear both pointers.
    _clasterFabric = std::make_shared<ClasterFabric>(battleOwner());
    GV::clasterFabric = _clasterFabric;
    for (int i = 0; i < ClasterFabric::CLASTERS; ++i) _clasterFabric->addClaster(ClasterFabric::LEFT);
    for (int i = 0; i < ClasterFabric::CLASTERS; ++i) _clasterFabric->addClaster(ClasterFabric::RIGHT);
    f.addImage(background + "_front", layer);

    // The enemy's class is needed for the avatar frame just below and again in initParams, so it
    // has to be set here. Without rules it stays empty, and both places then use an empty string.
    GV::enemyClassID = GV::gamesettings ? RuleText::of(GV::gamesettings->getPropertyLevelEnemy(GV::currentLevel, "type"))
                                        : std::nullopt;
    _left.avatar = f.addClip(GV::ASSET_AVATARS_LEFT, layer);
    _left.avatar->setCurrentFrame(static_cast<int>(PuzzleProxy::getFrameAvatar(GV::playerClassID.value_or(""))));
    _right.avatar = f.addClip(GV::ASSET_AVATARS_RIGHT, layer);
    // The enemy's avatar frames start at 3: a class whose avatar frame is 1 shows frame 4 here.
    _right.avatar->setCurrentFrame(3 + static_cast<int>(PuzzleProxy::getFrameAvatar(GV::enemyClassID.value_or(""))));
    // Shifted by its own width, the mirrored avatar still covers its layout place. The panel and
    // turn mark below are mirrored without a shift, so they reach left from their layout x.
    mirror(*_right.avatar, _right.avatar->width());

    _left.panel = f.addClip("GameInterfaceLeft", layer);
    _right.panel = f.addClip("GameInterfaceRight", layer);
    mirror(*_right.panel);
    _left.turn = f.addClip("AssetTurnLeft", layer);
    _left.turn->setCurrentFrame(1);
    _right.turn = f.addClip("AssetTurnRight", layer);
    mirror(*_right.turn);

    const std::string manaKeys[2][3] = {
        {GV::ASSET_MANA_SPELL1_LEFT, GV::ASSET_MANA_SPELL2_LEFT, GV::ASSET_MANA_SPELL3_LEFT},
        {GV::ASSET_MANA_SPELL1_RIGHT, GV::ASSET_MANA_SPELL2_RIGHT, GV::ASSET_MANA_SPELL3_RIGHT}};
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) {
            auto line = f.addClip(manaKeys[s][i], layer);
            // The mana lines start at zero width because the pools are empty; calcManaParams
            // widens them.
            line->setScaleX(0);
            (s == 0 ? _left : _right).slots[i].line = line;
        }

    _left.life = f.addClip("AssetLifeLineLeft", layer);
    _right.life = f.addClip("AssetLifeLineRight", layer);
    // Measured before the flip and used for all three right-hand bars, so each moves by the same
    // distance. After it, x is the bar's right end and the bar grows to the left, which is why
    // right-hand scales are negative from here on.
    const float lifeWidth = _right.life->width();
    mirror(*_right.life, lifeWidth);
    _left.defence = f.addClip("AssetDefenseLineLeft", layer);
    _right.defence = f.addClip("AssetDefenseLineRight", layer);
    mirror(*_right.defence, lifeWidth);
    _left.attack = f.addClip("AssetAttackLineLeft", layer);
    _right.attack = f.addClip("AssetAttackLineRight", layer);
    mirror(*_right.attack, lifeWidth);

    f.addClip("GamePanelDown", layer);
    f.addClip("GamePanelDownRight", layer);
}

void ScreenGame::buildSpellRow(gyrfal::DisplayObjectContainer& layer) {
    auto& f = factory();
    gyrfal::Point* centres[2][3] = {
        {&_centerPointManaIconLeft1, &_centerPointManaIconLeft2, &_centerPointManaIconLeft3},
        {&_centerPointManaIconRight1, &_centerPointManaIconRight2, &_centerPointManaIconRight3}};
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) {
            const std::string key = "SpellIcon" + std::to_string(i + 1) + (s == 0 ? "_left" : "_right");
            std::weak_ptr<ScreenGame> weak = weak_from_this();
            // The callback holds the screen weakly, so an icon does not keep it alive. The key is
            // passed on because addMana finds the slot by the icon's name.
            auto icon = f.addClip(key, layer, [weak, key](gyrfal::TouchEvent&) {
                if (auto screen = weak.lock()) screen->addMana(key);
            });
            auto& slot = (s == 0 ? _left : _right).slots[i];
            slot.icon = icon;
            // The middle of the icon, where mana particles fly to: an icon at 100, 40 and 60 by 60
            // in size gives 130, 70. remove() keeps this point when it drops the clips.
            slot.centre = {icon->x() + icon->width() / 2, icon->y() + icon->height() / 2};
            *centres[s][i] = slot.centre;
        }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i)
            (s == 0 ? _left : _right).slots[i].level =
                f.addClip("IndLevel" + std::to_string(i + 1) + (s == 0 ? "_left" : "_right"), layer);
    _left.glint = f.addClip("BlickTurn_left", layer);
    _right.glint = f.addClip("BlickTurn_right", layer);
    for (auto* glint : {&_left.glint, &_right.glint}) {
        (*glint)->setLoop(false);
        // The clock advances the glints, which play once and then stand still. They stay stopped
        // until setTurnFrame rewinds and plays them, and pendingSteps leaves them out of its
        // count.
        _clock->add(*glint);
        (*glint)->stop();
    }
}

void ScreenGame::initParams() {
    // These two flags are set before the check for rules, so they are fresh even when the battle
    // gets no values.
    GV::isTurnPlayer = true;
    GV::isGameOver = false;
    auto* rules = GV::gamesettings.get();
    if (!rules) {
        runtime::debugLog("ScreenGame.initParams() no rules: the battle has no values");
        return;
    }
    const std::string player = GV::playerClassID.value_or("");
    const std::string enemy = GV::enemyClassID.value_or("");

    // The human's factors go to the screen and to GV at once; setDefaultParam later reads the GV
    // copies of defence and attack.
    _defKoefLifeLeft = GV::defaultKoefLife = rules->getPropertyPlayerByID(player, "life");
    _defKoefDefenceLeft = GV::defaultKoefDefence = rules->getPropertyPlayerByID(player, "defence");
    _defKoefAttackLeft = GV::defaultKoefAttack = rules->getPropertyPlayerByID(player, "attack");

    // Must be read before the three factors below, which it scales: an enemy life factor of 0.8
    // with a koefWeak of 0.5 gives 0.4.
    GV::koefWeak = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefWeak"));
    _defKoefLifeRight = rules->getPropertyPlayerByID(enemy, "life") * GV::koefWeak;
    _defKoefDefenceRight = rules->getPropertyPlayerByID(enemy, "defence") * GV::koefWeak;
    _defKoefAttackRight = rules->getPropertyPlayerByID(enemy, "attack") * GV::koefWeak;

    _maxValueLife = rules->getPropertyGameValueByID("life");
    _maxValueDefense = rules->getPropertyGameValueByID("defence");
    _maxValueAttack = rules->getPropertyGameValueByID("attack");

    // A start value is the rules' maximum times the factor: 500 times 0.6 gives 300. The same
    // factor is the bar's scale below, so a full-width bar stands for the maximum, not for the
    // start value.
    GV::valueLifeLeft = _maxValueLife * _defKoefLifeLeft;
    GV::valueDefenseLeft = _maxValueDefense * _defKoefDefenceLeft;
    GV::valueAttackLeft = _maxValueAttack * _defKoefAttackLeft;
    GV::valueLifeRight = _maxValueLife * _defKoefLifeRight;
    GV::valueDefenseRight = _maxValueDefense * _defKoefDefenceRight;
    GV::valueAttackRight = _maxValueAttack * _defKoefAttackRight;
    // The default life is a whole number and loses its fraction, so a life of 187.5 is kept as
    // 187. Defence and attack defaults keep theirs.
    GV::valueDefaultLifeLeft = static_cast<int>(GV::valueLifeLeft);
    GV::valueDefaultLifeRight = static_cast<int>(GV::valueLifeRight);
    GV::valueDefaultDefenseLeft = GV::valueDefenseLeft;
    GV::valueDefaultDefenseRight = GV::valueDefenseRight;
    GV::valueDefaultAttackLeft = GV::valueAttackLeft;
    GV::valueDefaultAttackRight = GV::valueAttackRight;

    // The bars are set at once, without a tween, so that buildMarkers can measure them at their
    // start width. The right side takes negative factors to stay mirrored.
    _left.life->setScaleX(static_cast<float>(_defKoefLifeLeft));
    _left.defence->setScaleX(static_cast<float>(_defKoefDefenceLeft));
    _left.attack->setScaleX(static_cast<float>(_defKoefAttackLeft));
    _right.life->setScaleX(static_cast<float>(-_defKoefLifeRight));
    _right.defence->setScaleX(static_cast<float>(-_defKoefDefenceRight));
    _right.attack->setScaleX(static_cast<float>(-_defKoefAttackRight));

    auto& spells = SpellProxy::instance();
    auto magicFrame = [](const std::string& magic) {
        // Fire has no test of its own: it gets frame 0, and so does a slot without a magic.
        return magic == PlayerVO::MAGIC_WATER ? 1 : magic == PlayerVO::MAGIC_EARTH ? 2 : 0;
    };
    const std::optional<std::string>* keys[3] = {&GV::activeSpell1, &GV::activeSpell2, &GV::activeSpell3};
    for (int i = 0; i < 3; ++i) {
        auto& slot = _left.slots[i];
        // A slot without a chosen spell, or with a key that gives no pair, ends up with empty
        // names, level 0 and no share in the counts.
        auto pair = *keys[i] ? spells.getParseSpellInfo(**keys[i]) : std::vector<std::string>{};
        slot.magic = pair.size() > 0 ? pair[0] : "";
        slot.spell = pair.size() > 1 ? pair[1] : "";
        // Counts how many slots of the side hold this magic, for chekMana to split mana by. The
        // count is added to, not set, so it relies on starting from zero.
        if (auto* n = slotCount(1, slot.magic)) ++*n;
        slot.line->setCurrentFrame(magicFrame(slot.magic));
        int level = 0;
        if (*keys[i])
            if (auto it = GV::dicPlayerSpellLevel.find(**keys[i]); it != GV::dicPlayerSpellLevel.end())
                level = it->second;
        slot.level->setCurrentFrame(level);
        // A spell with no mana entry in the rules gets a maximum of 0, which checkMagicFully
        // treats as a slot that cannot fill.
        slot.maxMana = RuleText::toReal(rules->getSpellMagicLevelParam(slot.magic, slot.spell, level, "manna").value_or("0"));
    }
    std::vector<std::string>* enemySlots[3] = {&GV::activeSpellEnemy1, &GV::activeSpellEnemy2, &GV::activeSpellEnemy3};
    double* enemyLevels[3] = {&GV::spellLevel1_right, &GV::spellLevel2_right, &GV::spellLevel3_right};
    for (int i = 0; i < 3; ++i) {
        auto& slot = _right.slots[i];
        // The rules number the enemy's slots from 1, while the array here starts at 0, hence i +
        // 1.
        auto pair = spells.getParseSpellInfo(rules->getSpellPropertyLevelEnemy(GV::currentLevel, i + 1, "id").value_or(""));
        auto levelPair =
            spells.getParseSpellInfo(rules->getSpellPropertyLevelEnemy(GV::currentLevel, i + 1, "level").value_or(""));
        // Makes sure there are two entries before they are read by index; an enemy slot without a
        // spell becomes two empty strings.
        pair.resize(2);
        *enemySlots[i] = pair;
        *enemyLevels[i] = levelPair.size() > 1 ? RuleText::toReal(levelPair[1]) : 0;
        slot.magic = pair[0];
        slot.spell = pair[1];
        if (auto* n = slotCount(2, slot.magic)) ++*n;
        slot.line->setCurrentFrame(magicFrame(slot.magic));
        slot.level->setCurrentFrame(static_cast<int>(*enemyLevels[i]));
        slot.maxMana =
            RuleText::toReal(rules->getSpellMagicLevelParam(slot.magic, slot.spell, *enemyLevels[i], "manna").value_or("0"));
    }
    for (auto* s : {&_left, &_right})
        for (auto& slot : s->slots) {
            // Done for both sides together, once each slot has its magic and spell. addMana later
            // reads this frame back to choose the help text.
            slot.icon->setCurrentFrame(spells.getFrameSpellByName(slot.magic, slot.spell));
            if (slot.maxMana <= 0)
                runtime::debugLog("ScreenGame.initParams() the spell " + slot.magic + ":" + slot.spell +
                                  " has no mana in the rules: its slot never fills");
        }

    GV::koefWater = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefWater"));
    GV::koefEarth = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefEarth"));
    GV::koefFire = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefFire"));
    GV::koefAttack = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefAttack"));
    GV::koefDefense = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefDefence"));
    GV::koefEvil = rule(rules->getPropertyLevelEnemy(GV::currentLevel, "koefEvil"));

    // Puts the base value of each block kind in GV; a kind without a value in the rules counts as
    // 0.
    for (const auto* id : {&PlayerVO::BLOCK_ATTACK, &PlayerVO::BLOCK_DEFENCE, &PlayerVO::BLOCK_EARTH,
                           &PlayerVO::BLOCK_EVIL, &PlayerVO::BLOCK_FIRE, &PlayerVO::BLOCK_WATER, &PlayerVO::BLOCK_UNI,
                           &PlayerVO::BLOCK_FREEZ})
        GV::dicBlockValue[*id] = RuleText::toReal(rules->getBlockProperty(*id, "value").value_or("0"));
}

void ScreenGame::initTexts() {
    auto layer = _manager.container();
    auto& f = factory();
    // Named after their keys, as every other element is.
    auto text = [&](const std::string& key, const std::string& shown) {
        // The empty text is only a start: showValue fills in the life, defence and attack fields
        // as soon as a side has all three.
        auto t = f.addText(key, *layer, true, shown, GV::FONT_ELPH_CHUBBA);
        t->setName(key);
        return t;
    };
    const char* sides[2] = {"Left", "Right"};
    for (int s = 0; s < 2; ++s) {
        auto& side = s == 0 ? _left : _right;
        side.tfLife = text(std::string("ScreenGame_tfLive") + sides[s], "");
        side.tfDefence = text(std::string("ScreenGame_tfDefense") + sides[s], "");
        side.tfAttack = text(std::string("ScreenGame_tfAttack") + sides[s], "");
        for (const char* what : {"life", "defence", "attack"}) showValue(s + 1, what);
    }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) {
            auto& slot = (s == 0 ? _left : _right).slots[i];
            // Built from the maximum that initParams has set, so a slot that needs 30 starts as "0
            // / 30".
            slot.text = text("ScreenGame_tfMana" + std::to_string(i + 1) + (s == 0 ? "_left" : "_right"),
                             "0 / " + runtime::numberText(slot.maxMana));
        }
}

void ScreenGame::buildMarkers(gyrfal::DisplayObjectContainer& layer) {
    auto& f = factory();
    for (int s = 0; s < 2; ++s) {
        auto& side = s == 0 ? _left : _right;
        for (auto* line : {&side.life, &side.defence, &side.attack}) {
            auto marker = f.addClip("AssetLimiter", layer);
            // Centres the marker on its x, so that its middle stands on the end of the bar.
            marker->setPivotX(std::floor(marker->width() / 2));
            const float w = (*line)->width();
            // Puts the marker at the bar's free end, where the start value lies. A left bar at x
            // 100 with width 80 gives 180; a right bar at x 900, growing leftwards, gives 820. The
            // marker stays there as the bar changes.
            marker->setPosition(s == 0 ? (*line)->x() + w : (*line)->x() - w, (*line)->y());
        }
    }
}

void ScreenGame::buildBoard(gyrfal::DisplayObjectContainer& layer) {
    auto& f = factory();
    std::optional<gyrfal::Point> framePlace;
    // The frame takes the layout place rounded to whole pixels; without a layout record no place
    // is passed. The field itself stands at fixed coordinates.
    if (auto place = GV::getParamByElementName("FieldPuzzle"))
        framePlace = gyrfal::Point{static_cast<float>(std::round(place->x())), static_cast<float>(std::round(place->y()))};
    f.addClip("AssetFieldPuzzle", layer, nullptr, framePlace);

    _field = CustomSprite::create();
    _field->setName("FieldPuzzle");
    _field->setPosition(FIELD_X, FIELD_Y);
    _field->addChild(gyrfal::Quad::create(FIELD_SIZE, FIELD_SIZE, 0x000000));
    layer.addChild(_field);

    f.addImage("stonesLeft", layer);
    f.addImage("stonesRight", layer);

    ManagerPuzzle::Links links;
    // The host is a weak pointer, so the puzzle manager does not keep the screen that owns it
    // alive.
    links.host = weak_from_this();
    links.layer = _manager.container();
    links.juggler = _juggler;
    links.owner = battleOwner();
    _managerPuzzle = ManagerPuzzle::create(_field, links);
    // Comes after the puzzle manager, which it is given, along with a pointer to this screen's
    // journal. remove() takes the two down in the reverse order.
    _managerMagicEffects = ManagerMagicEffects::create({_managerPuzzle, battleOwner(), &_journal});

    _magicContainer = gyrfal::Sprite::create();
    _magicContainer->setName("magicContainer");
    // The container must be on the layer before rememberMade runs. It is shared through GV, and
    // remove() clears that pointer too.
    layer.addChild(_magicContainer);
    GV::magicContainer = _magicContainer;
}

void ScreenGame::buildControls(gyrfal::DisplayObjectContainer& layer) {
    auto& f = factory();
    auto& sound = SOUND_MANAGER::instance();
    auto clipSound = f.addClip("GameButtonSound", layer, [](auto&&... e) { SOUND_MANAGER::instance().soundOnOff(e...); });
    auto clipMusic = f.addClip("GameButtonMusic", layer, [](auto&&... e) { SOUND_MANAGER::instance().musicOnOff(e...); });
    // Called after both buttons exist, as each call needs its clip.
    sound.initVolumeSound(*clipSound);
    sound.initVolumeMusic(*clipMusic);
    std::weak_ptr<ScreenGame> weak = weak_from_this();
    f.addClip("gameButtonHelp", layer, [weak](auto&&...) {
        if (auto s = weak.lock()) s->help();
    });
    f.addClip("GameButtonExit", layer, [weak](auto&&...) {
        if (auto s = weak.lock()) s->exit();
    });
}

void ScreenGame::subscribe() {
    auto* bus = GV::game_signals.get();
    if (!bus) return;
    bus->mana.add(
        [this](int player, std::string id, double value, int count, std::optional<gyrfal::Point> point,
               std::optional<int> slot) { blocksListener(player, id, value, count, point, slot.value_or(-1)); },
        this);
    bus->timer.add([this](double seconds) { release(seconds); }, this);
    // The mana and timer listeners go in remove(), but this one stays until the destructor, so
    // damageMagicListener has to check for itself that a battle is open.
    bus->damageMagic.add(this, &ScreenGame::damageMagicListener);
    // Once: a subscription left from a battle that ended by the exit is the same one.
    bus->gameOver.addOnce(this, &ScreenGame::endGame);
}

// ------------------------------------------------------------------------------------------------
// Start, end, leave

void ScreenGame::startGame() {
    // A second call does nothing, such as the one made by the help popup's callback on level 1;
    // otherwise the timer and the first turn would be started twice.
    if (_started) return;
    _started = true;
    if (GV::global_timer) GV::global_timer->start();
    if (PuzzleProxy::instance().isTurnPossible() && _managerPuzzle) _managerPuzzle->setPlayerTurn(true);
}

void ScreenGame::endGame() {
    // With _ended or no battle the signal is only logged, so one battle opens at most one result
    // from here.
    if (_ended || !_battle) {
        runtime::debugLog("ScreenGame.endGame() the battle has ended already: nothing opens");
        return;
    }
    _ended = true;
    // Only a battle the human has won is a victory; both lives out is a defeat.
    if (GV::valueLifeLeft > 0 && GV::valueLifeRight <= 0) POPUP::instance().showVictory();
    else POPUP::instance().showFail();
}

void ScreenGame::help() { POPUP::instance().showHelp(); }

// Adds up the seconds of each timer signal; remove() sets the sum back to 0.
void ScreenGame::release(double seconds) { GV::timeLevel += seconds; }

void ScreenGame::exit(const gyrfal::TouchEvent*) {
    if (GV::global_timer) GV::global_timer->stop();
    GV::isGameOver = true;
    // The battle is torn down while its layer still stands, and only then does the screen change.
    // If leaving the screen calls remove() again, the repeat finds the pointers empty and the
    // lists cleared.
    resetParams();
    _manager.setScreen(_manager.getScreenMap());
}

void ScreenGame::resetParams() {
    // Goes first, because remove() puts the slot tables back after dropping the clips; clearing
    // them has to follow.
    remove();
    GameStat::instance().reset();
    GV::valueLifeLeft = 0;
    GV::valueDefaultLifeLeft = 0;
    GV::valueLifeRight = GV::valueDefaultLifeRight;
    GV::valueDefenseLeft = 0;
    GV::valueDefenseRight = 0;
    for (int s = 1; s <= 2; ++s)
        for (int i = 0; i < 3; ++i) setManaOf(s, i, 0);
    GV::magicStackLeft = {};
    GV::magicStackRight = {};
    GV::turnFreezSave = 0;
    GV::turnFreezSumm = 0;
    for (auto* s : {&_left, &_right}) {
        // Zero counts matter for the next battle, as initParams counts up from what it finds here.
        s->slotsFire = s->slotsWater = s->slotsEarth = 0;
        for (auto& slot : s->slots) {
            slot.maxMana = 0;
            slot.magic.clear();
            slot.spell.clear();
        }
    }
}

void ScreenGame::remove() {
    GV::spellActivity1 = GV::spellActivity2 = GV::spellActivity3 = false;
    {
        // The fabric is moved to a local and both shared pointers are cleared before clearAll, so
        // code reached from there no longer finds it.
        auto f = std::move(_clasterFabric);
        _clasterFabric.reset();
        GV::clasterFabric.reset();
        if (f) f->clearAll();
    }
    // Asked for only if it exists, so that a teardown does not create the popup singleton just to
    // close it.
    if (POPUP::exists()) POPUP::instance().remove();
    if (_magicContainer) _magicContainer->removeFromParent(true);
    _magicContainer.reset();
    GV::magicContainer.reset();
    // Only the two signals that feed a running battle are dropped here; subscribe adds them again
    // for the next one.
    if (auto* bus = GV::game_signals.get()) {
        bus->mana.removeOwner(this);
        bus->timer.removeOwner(this);
    }
    if (_listeningClicks) {
        stopNativeClicks(&ScreenGame::checkNativeClick);
        _listeningClicks = false;
    }
    // The effects go before the puzzle manager they were given. Moving each out first leaves the
    // member empty while removeAll runs, so a call that comes back to this screen meets a null
    // pointer and skips it.
    if (auto m = std::move(_managerMagicEffects)) m->removeAll();
    _managerMagicEffects.reset();
    if (auto m = std::move(_managerPuzzle)) m->removeAll();
    _managerPuzzle.reset();
    // Has to come before the sides are replaced below, since that drops the pointers to the
    // glints, and before endScope gives up the clock.
    if (_clock)
        for (auto* glint : {&_left.glint, &_right.glint})
            if (*glint) _clock->remove(glint->get());
    // Medals were added after the snapshot of rememberMade, so disposeMade would not reach them.
    for (auto& weak : _medals)
        if (auto medal = weak.lock()) medal->removeFromParent(true);
    _medals.clear();
    disposeMade();
    _field.reset();
    for (auto* s : {&_left, &_right}) {
        // A fresh Side drops the clip pointers and also zeroes the magic counts, which are not put
        // back. Until the next build slotsOf therefore gives 0, and chekMana returns without
        // touching the pools.
        auto keep = s->slots;
        *s = Side();
        // The slot tables stay until the battle values are reset (resetParams clears them).
        for (int i = 0; i < 3; ++i) {
            s->slots[i].magic = keep[i].magic;
            s->slots[i].spell = keep[i].spell;
            s->slots[i].maxMana = keep[i].maxMana;
            s->slots[i].centre = keep[i].centre;
        }
    }
    Puzzle::instance().deleteCellTexts();
    Particles::instance().removeAll();
    MoneyManagement::instance().reset();
    GV::timeLevel = 0;
    // Last, because the steps above still use the clock.
    endScope();
}

void ScreenGame::endScope() {
    // Without an open battle there is nothing to end, which makes a repeated call harmless for
    // initScreen, remove() and the destructor.
    if (!_battle) return;
    const void* tag = battleOwner();
    if (_clock) _clock->cancelAll();
    // The clock has cancelled its own entries; this also takes out what other parts put on the
    // shared juggler under the battle's tag. The tag is read at the top, before _battle is reset.
    if (_juggler) _juggler->removeByOwner(tag);
    if (auto* bus = GV::game_signals.get()) bus->removeOwner(tag);
    if (GAME_ENGINE::exists()) GAME_ENGINE::instance().achievementSent.removeOwner(this);
    _clock.reset();
    _battle.reset();
}

void ScreenGame::checkNativeClick(runtime::Event& click) {
    // A button that is gone locks to null, which the hit test answers with false.
    if (NativeClick::hits(_btnWalk.lock(), click)) Preloader::viewWalk();
}

// ------------------------------------------------------------------------------------------------
// Start values and turn markers

void ScreenGame::setDefaultParam(const std::string& param) {
    // Works on the side whose turn it is and knows only "defence" and "attack"; other names change
    // nothing. The value goes back to the start value at once, while the bar glides back to its
    // start factor, negative on the right.
    const bool left = GV::isTurnPlayer;
    auto& s = side(left ? 1 : 2);
    if (param == "defence") {
        if (left) GV::valueDefenseLeft = GV::valueDefaultDefenseLeft;
        else GV::valueDefenseRight = GV::valueDefaultDefenseRight;
        showValue(left ? 1 : 2, "defence");
        scaleTween(s.defence, left ? GV::defaultKoefDefence : -_defKoefDefenceRight);
    } else if (param == "attack") {
        if (left) GV::valueAttackLeft = GV::valueDefaultAttackLeft;
        else GV::valueAttackRight = GV::valueDefaultAttackRight;
        showValue(left ? 1 : 2, "attack");
        scaleTween(s.attack, left ? GV::defaultKoefAttack : -_defKoefAttackRight);
    }
}

void ScreenGame::scaleTween(const std::shared_ptr<CustomClip>& clip, double scaleFactor) {
    // Without a clip or an open clock the call does nothing, so callers need not check. Callers
    // give the sign: positive for left bars, negative for right ones, or the bar would turn over.
    if (!clip || !_clock) return;
    if (auto t = _clock->tween(clip, BAR_TIME)) t->animate("scaleX", scaleFactor);
}

void ScreenGame::setTurnFrame(int player, int frame) {
    // Other player numbers are ignored here, whereas manaOf and setManaOf take anything but 1 as
    // the right side.
    if (player != 1 && player != 2) return;
    auto& s = side(player);
    if (s.turn) s.turn->setCurrentFrame(frame);
    // Frame 1 marks the side as on turn; with another frame only the picture changes, with no
    // journal note and no glint.
    if (frame != 1) return;
    // The build shows the first turn before the start hands it over.
    if (_started) _journal.noteTurn();
    if (!_clock) return;
    // Held weakly, because the clip may be gone when the delay is over.
    std::weak_ptr<CustomClip> glint = s.glint;
    _clock->delayedCall(
        [glint] {
            if (auto g = glint.lock()) {
                // The glint does not loop, so it must be wound back to the start before it can
                // play again.
                g->setCurrentFrame(0);
                g->play();
            }
        },
        GLINT_DELAY);
}

IBoardComputer* ScreenGame::boardComputer() { return &ManagerAI::instance(); }

IBoardSpells* ScreenGame::boardSpells() { return &Bonus::instance(); }

// ------------------------------------------------------------------------------------------------
// Values, mana slots and spell stacks

double ScreenGame::manaOf(int player, int i) {
    static double (*const get[2][3])() = {{&GV::getValueMana1_Left, &GV::getValueMana2_Left, &GV::getValueMana3_Left},
                                          {&GV::getValueMana1_Right, &GV::getValueMana2_Right, &GV::getValueMana3_Right}};
    // The index is not checked here and must be 0, 1 or 2.
    return get[player == 1 ? 0 : 1][i]();
}

void ScreenGame::setManaOf(int player, int i, double value) {
    static void (*const set[2][3])(double) = {
        {&GV::setValueMana1_Left, &GV::setValueMana2_Left, &GV::setValueMana3_Left},
        {&GV::setValueMana1_Right, &GV::setValueMana2_Right, &GV::setValueMana3_Right}};
    set[player == 1 ? 0 : 1][i](value);
}

int* ScreenGame::slotCount(int player, const std::string& magic) {
    auto& s = side(player);
    // Gives a pointer so that initParams can raise the count and slotsOf can read it. An unknown
    // or empty magic gives null, which both test for.
    if (magic == PlayerVO::MAGIC_FIRE) return &s.slotsFire;
    if (magic == PlayerVO::MAGIC_WATER) return &s.slotsWater;
    if (magic == PlayerVO::MAGIC_EARTH) return &s.slotsEarth;
    return nullptr;
}

int ScreenGame::slotsOf(int player, const std::string& magic) const {
    // The cast only reuses the non-const slotCount for reading; nothing is written through it.
    const auto* n = const_cast<ScreenGame*>(this)->slotCount(player, magic);
    return n ? *n : 0;
}

ScreenGame::SlotView ScreenGame::slot(int player, int i) const {
    // The at() call throws for an index outside 0 to 2, a negative one included, before manaOf is
    // asked with the same index.
    const auto& s = side(player).slots.at(static_cast<std::size_t>(i));
    return {s.magic, s.spell, s.maxMana, manaOf(player, i)};
}

void ScreenGame::showValue(int player, const std::string& what) {
    auto& s = side(player);
    const bool left = player == 1;
    // A text field exists only between initTexts and remove(); outside that time, and for an
    // unknown name, the call shows nothing.
    if (what == "life" && s.tfLife) s.tfLife->setText(rounded(left ? GV::valueLifeLeft : GV::valueLifeRight));
    else if (what == "defence" && s.tfDefence)
        s.tfDefence->setText(rounded(left ? GV::valueDefenseLeft : GV::valueDefenseRight));
    else if (what == "attack" && s.tfAttack) s.tfAttack->setText(rounded(left ? GV::valueAttackLeft : GV::valueAttackRight));
}

void ScreenGame::lifeChanged(int player) {
    showValue(player, "life");
    const double life = player == 1 ? GV::valueLifeLeft : GV::valueLifeRight;
    // The bar shows life against the rules' maximum: 250 of 500 gives 0.5, and -0.5 on the right.
    // A maximum of 0 gives an empty bar instead of a division by zero.
    const double ratio = _maxValueLife > 0 ? life / _maxValueLife : 0;
    scaleTween(side(player).life, player == 1 ? ratio : -ratio);
}

void ScreenGame::blocksListener(int player, const std::string& idBlock, double value, int numBloks,
                                std::optional<gyrfal::Point> manaStartPoint, int nVipSlot) {
    // A count of 0 is taken as one block, so the value still applies: a value of 5 gives 5 for a
    // count of 0 and 15 for a count of 3. The evil and damage branches below use the value without
    // the count.
    const int count = numBloks == 0 ? 1 : numBloks;
    const double amount = value * count;
    const std::uint32_t color = PuzzleProxy::getColorByMagic(idBlock);
    const bool left = player == 1;
    if (auto magic = magicOfBlock(idBlock)) {
        chekMana(player, amount, *magic, manaStartPoint, nVipSlot);
    } else if (idBlock == PlayerVO::BLOCK_ATTACK || idBlock == PlayerVO::BLOCK_DEFENCE || idBlock == PlayerVO::BLOCK_UNI) {
        changeValue(player, idBlock, amount, manaStartPoint, color);
    } else if (idBlock == PlayerVO::BLOCK_EVIL) {
        // The left life pays, whoever cleared the line; the right one stays as it is.
        GV::valueLifeLeft = GV::valueLifeLeft - value > 0 ? GV::valueLifeLeft - value : 0;
        lifeChanged(1);
        // Redraws the right side too, though its life has not changed here.
        lifeChanged(2);
        if (manaStartPoint && _left.avatar)
            ParticleMagic::movedMagic(*manaStartPoint,
                                      {_left.avatar->x() + std::floor(_left.avatar->width() / 2),
                                       _left.avatar->y() + std::floor(_left.avatar->height() / 2)},
                                      0);
    } else if (idBlock == PlayerVO::DAMAGE_CALCULATION) {
        // A reference, so the subtraction writes straight to the GV value; life stops at 0, so 10
        // less 15 leaves 0.
        double& life = left ? GV::valueLifeLeft : GV::valueLifeRight;
        life = life - value > 0 ? life - value : 0;
        lifeChanged(player);
    }
    // Runs after each kind of block, even one that matched no branch, so a slot that has become
    // full is queued right away.
    checkMagicFully(player);
}

void ScreenGame::changeValue(int player, const std::string& idBlock, double amount, std::optional<gyrfal::Point> start,
                             std::uint32_t color) {
    const bool left = player == 1;
    auto& s = side(player);
    std::shared_ptr<CustomClip> bar;
    // Set in each branch below and pointing at the GV value itself, so the sum is stored there.
    // Whatever is neither attack nor defence counts as life.
    double* value;
    double max;
    std::string what;
    if (idBlock == PlayerVO::BLOCK_ATTACK) {
        bar = s.attack, value = left ? &GV::valueAttackLeft : &GV::valueAttackRight, max = _maxValueAttack, what = "attack";
    } else if (idBlock == PlayerVO::BLOCK_DEFENCE) {
        bar = s.defence, value = left ? &GV::valueDefenseLeft : &GV::valueDefenseRight, max = _maxValueDefense;
        what = "defence";
    } else {
        bar = s.life, value = left ? &GV::valueLifeLeft : &GV::valueLifeRight, max = _maxValueLife, what = "life";
    }
    // Particles fly to a point a little way inside the bar, measured from its root; the inset is
    // negative on the right because that bar grows leftwards.
    if (start && bar) ParticleMagic::movedMagic(*start, {bar->x() + (left ? BAR_INSET : -BAR_INSET), bar->y()}, color);
    *value = *value + amount < max ? *value + amount : max;
    showValue(player, what);
    // The value was capped just above, so 90 plus 25 with a maximum of 100 gives 100 and a ratio
    // of 1.
    const double ratio = max > 0 ? *value / max : 0;
    scaleTween(bar, left ? ratio : -ratio);
}

void ScreenGame::chekMana(int player, double amount, const std::string& magic, std::optional<gyrfal::Point> start,
                          int nVipSlot) {
    const int slots = slotsOf(player, magic);
    if (slots <= 0) return;
    // A positive amount is shared among the slots of this magic: 12 over two slots gives 6 each. A
    // named slot takes it whole. An amount of 0 or less is not divided, since calcManaParams
    // stores it instead of adding it.
    const double share = amount > 0 && nVipSlot < 0 ? amount / slots : amount;
    const std::uint32_t color = PuzzleProxy::getColorByMagic(magic);
    auto& s = side(player);
    for (int i = 0; i < 3; ++i) {
        auto& slot = s.slots[i];
        // Passes over slots of another magic and, when one slot is named, all others.
        if (slot.magic != magic || (nVipSlot >= 0 && nVipSlot != i)) continue;
        if (start) ParticleMagic::movedMagic(*start, slot.centre, color);
        else ParticleMagic::magic(slot.centre, color);
        calcManaParams(player, i, share);
    }
}

void ScreenGame::calcManaParams(int player, int i, double share) {
    auto& slot = side(player).slots[i];
    double mana = manaOf(player, i);
    double ratio = 0;
    // A positive share is added up to the maximum: 25 plus 10 in a slot of 30 gives 30 and a full
    // line. Otherwise the share replaces the pool and the line shrinks to nothing, so sending 0 is
    // the way to empty a slot.
    if (share > 0) {
        mana = mana + share < slot.maxMana ? mana + share : slot.maxMana;
        ratio = slot.maxMana > 0 ? mana / slot.maxMana : 0;
    } else {
        mana = share;
    }
    setManaOf(player, i, mana);
    if (slot.text) slot.text->setText(runtime::numberText(mana) + " / " + runtime::numberText(slot.maxMana));
    scaleTween(slot.line, ratio);
}

void ScreenGame::checkMagicFully(int) {
    double mana[2][3];
    // All six pools are read before any spell is queued, so each slot is judged by the same
    // moment. Both sides are checked, whichever player the call names.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) mana[s][i] = manaOf(s + 1, i);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 3; ++i) {
            const auto& slot = side(s + 1).slots[i];
            // A slot the rules give no mana never fills (it would queue at every check).
            if (slot.maxMana > 0 && mana[s][i] >= slot.maxMana) activateSpell(s + 1, i);
        }
}

void ScreenGame::activateSpell(int player, int i) {
    std::string magic, spell;
    if (player == 1) {
        const std::optional<std::string>* keys[3] = {&GV::activeSpell1, &GV::activeSpell2, &GV::activeSpell3};
        // A human slot without a chosen spell has nothing to queue.
        if (!*keys[i]) return;
        auto pair = SpellProxy::instance().getParseSpellInfo(**keys[i]);
        if (pair.size() < 2) return;
        magic = pair[0];
        spell = pair[1];
        // The flag of the slot is raised before the record is looked up, and remove() lowers all
        // three.
        bool* flags[3] = {&GV::spellActivity1, &GV::spellActivity2, &GV::spellActivity3};
        *flags[i] = true;
    } else {
        const std::vector<std::string>* pairs[3] = {&GV::activeSpellEnemy1, &GV::activeSpellEnemy2, &GV::activeSpellEnemy3};
        if (pairs[i]->size() < 2) return;
        magic = (*pairs[i])[0];
        spell = (*pairs[i])[1];
    }
    auto record = GV::gamesettings ? GV::gamesettings->getSpellVO(magic, spell) : nullptr;
    if (!record) {
        runtime::debugLog("ScreenGame.activateSpell() no spell " + magic + ":" + spell + " in the rules");
        return;
    }
    const double levels[3] = {GV::spellLevel1_right, GV::spellLevel2_right, GV::spellLevel3_right};
    // The record carries the enemy's level and both sides' pools for this slot index, whichever
    // side queues it. They are written even if the record is already on the stack, so they stay
    // current.
    record->spellLevelEnemy = levels[i];
    record->valueManaPlayer = manaOf(1, i);
    record->valueManaEnemy = manaOf(2, i);
    auto& stack = player == 1 ? GV::magicStackLeft : GV::magicStackRight;
    // Records are compared by pointer. A full slot comes here at each check, and without this test
    // the same record would be queued again and again until its mana is spent.
    if (std::find(stack.begin(), stack.end(), record) == stack.end()) stack.push_back(record);
}

void ScreenGame::addMana(const std::string& iconKey) {
    // Adds no mana despite its name: it finds the slot whose icon has this name and opens the help
    // for the spell frame shown there. An unknown key does nothing.
    for (auto* s : {&_left, &_right})
        for (auto& slot : s->slots)
            if (slot.icon && slot.icon->name() == iconKey) return POPUP::instance().showHelpSpell(slot.icon->currentFrame());
}

std::optional<gyrfal::Point> ScreenGame::getPointManaByType(const std::string& typeBox) {
    const auto& s = side(GV::isTurnPlayer ? 1 : 2);
    // Same inset as the particle targets in changeValue, with its sign turned for the mirrored
    // side.
    const float inset = GV::isTurnPlayer ? BAR_INSET : -BAR_INSET;
    auto barPoint = [&](const std::shared_ptr<CustomClip>& bar) -> std::optional<gyrfal::Point> {
        if (!bar) return std::nullopt;
        return gyrfal::Point{bar->x() + inset, bar->y() + 5};
    };
    auto kind = Puzzle::getIdBoxByType(typeBox);
    if (!kind) return std::nullopt;
    // The icons stand in the order of the magics: fire, water, earth.
    const std::string magics[] = {PlayerVO::BLOCK_FIRE, PlayerVO::BLOCK_WATER, PlayerVO::BLOCK_EARTH};
    for (std::size_t i = 0; i < 3; ++i)
        if (*kind == magics[i]) return s.slots[i].centre;
    if (*kind == PlayerVO::BLOCK_ATTACK) return barPoint(s.attack);
    if (*kind == PlayerVO::BLOCK_DEFENCE) return barPoint(s.defence);
    if (*kind == PlayerVO::BLOCK_UNI) return barPoint(s.life);
    // Evil points at the left avatar on either turn, in line with blocksListener, where the left
    // life pays.
    if (*kind == PlayerVO::BLOCK_EVIL && _left.avatar)
        return gyrfal::Point{_left.avatar->x() + _left.avatar->width() / 2, _left.avatar->y() + _left.avatar->height() / 2};
    return std::nullopt;
}

void ScreenGame::createInterfaceBlackPanel() {
    auto layer = _manager.container();
    if (!layer) return;
    factory().addImage("BlackPanelLeft", *layer);
    factory().addImage("BlackPanelRight", *layer);
}

void ScreenGame::damageMagicListener(int, int value) {
    // This listener outlives the battle, so a late signal must not touch the values or open a
    // result.
    if (!_battle) return;
    const bool left = GV::isTurnPlayer;
    double& life = left ? GV::valueLifeLeft : GV::valueLifeRight;
    // The value is added, so damage arrives as a negative number: 40 with -15 leaves 25, and a
    // positive value heals. It goes to the side whose turn it is.
    life += value;
    lifeChanged(left ? 1 : 2);
    if (life > 0) return;
    if (GV::global_timer) GV::global_timer->stop();
    GV::isGameOver = true;
    // The effects and the board are stopped before the result opens, so no step of the battle runs
    // on behind the popup.
    if (_managerMagicEffects) _managerMagicEffects->removeAll();
    if (_managerPuzzle) _managerPuzzle->removeAll();
    if (left) POPUP::instance().showFail();
    else POPUP::instance().showVictory();
}

void ScreenGame::turnEnemy() { ManagerAI::instance().startTurnAI(); }

// ------------------------------------------------------------------------------------------------
// Medals

void ScreenGame::checkMedal(int player, const std::string& magicName, gyrfal::Point medalPoint) {
    const MedalKind* kind = nullptr;
    for (const auto& k : kMedals)
        if (magicName == k.id) kind = &k;
    // An id that is not in kMedals, or a call with no battle open, is dropped before the medal is
    // counted.
    if (!kind || !_battle || !_clock) return;
    const std::string name = kind->name;
    const bool left = player == 1;
    auto* rules = GV::gamesettings.get();
    // The human's level comes from the profile, the enemy's from the rules for this level; without
    // rules the enemy's is 0.
    const double level =
        left ? humanMedalLevel(name) : (rules ? levelOf(rules->getLevelMedalEnemy(GV::currentLevel, name)) : 0);
    const double value = rules ? rules->getPropertyMedal(name, level, "value") : 0;
    const gyrfal::Point point = medalPoint;
    std::weak_ptr<ScreenGame> weak = weak_from_this();

    if (magicOfBlock(kind->id)) {
        const std::string id = kind->id;
        // The mana arrives after a delay through blocksListener, as if one block had been cleared
        // at the medal's place, so it is shared among the slots and can fill a spell.
        _clock->delayedCall(
            [weak, player, id, value, point] {
                if (auto s = weak.lock()) s->blocksListener(player, id, value, 1, point);
            },
            MEDAL_BONUS_DELAY);
    } else if (name == "attack" || name == "block") {
        const bool attack = name == "attack";
        // The value and its number change at once, and only the bar and the particles wait. The
        // lambda keeps the ratio worked out now, so a change during the delay is not in it.
        double& v = attack ? (left ? GV::valueAttackLeft : GV::valueAttackRight)
                           : (left ? GV::valueDefenseLeft : GV::valueDefenseRight);
        const double max = attack ? _maxValueAttack : _maxValueDefense;
        v = v + value < max ? v + value : max;
        showValue(player, attack ? "attack" : "defence");
        const double ratio = max > 0 ? v / max : 0;
        _clock->delayedCall(
            [weak, player, attack, ratio, point] {
                if (auto s = weak.lock()) s->medalBar(player, attack ? "attack" : "defence", ratio, point);
            },
            MEDAL_BONUS_DELAY);
    } else {
        double& own = left ? GV::valueLifeLeft : GV::valueLifeRight;
        double& other = left ? GV::valueLifeRight : GV::valueLifeLeft;
        // Both ends are limited on their own: with a value of 20 and a maximum of 100, 90 rises to
        // 100 while the other side's 15 falls to 0.
        own = own + value < _maxValueLife ? own + value : _maxValueLife;
        other = other - value > 0 ? other - value : 0;
        lifeChanged(1);
        lifeChanged(2);
        const std::uint32_t color = colorOf("colorLife");
        _clock->delayedCall(
            [left, color] {
                // The particles fly towards the side that gains: from x 768 to 250 for the left
                // player, the other way for the right one.
                const gyrfal::Point a{768, 350}, b{250, 350};
                ParticleMagic::movedMagic(left ? a : b, left ? b : a, color);
            },
            VAMPIRE_FLIGHT_DELAY);
    }

    auto layer = _manager.container();
    std::shared_ptr<CustomSprite> picture;
    if (layer) {
        // A picture that cannot be made is logged and no more; the medal must still be counted and
        // later taken off the count, or the board would go on waiting.
        try {
            picture = factory().addSprite(kind->picture, *layer);
            if (level > 0) {
                auto badge = factory().addClip("AssetMedalNumber", *picture);
                badge->setPivotX(std::floor(badge->width() / 2));
                badge->setPivotY(std::floor(badge->height() / 2));
                badge->setPosition(70, 135);
                // Badge frames start at 0, so level 3 shows frame 2. Level 0 has no badge at all.
                badge->setCurrentFrame(static_cast<int>(level) - 1);
            }
        } catch (const std::exception& e) {
            runtime::debugLog(std::string("ScreenGame.checkMedal() ") + e.what());
        }
    }
    // Each raise needs one deleteMedal later, which comes either from the picture's tweens or from
    // the delayed call below.
    ++GV::medalShowing;
    if (GV::medalShowing >= MEDAL_WAVE_AT) GAME_ENGINE::instance().sendAchiev(kMedalWave);
    // Only the human's medals earn score.
    if (left && rules) MoneyManagement::instance().addScoreMedal(name, rules->getPropertyMedal(name, level, "score"));
    _journal.noteMedal(player, name);

    if (picture) {
        _medals.push_back(picture);
        // With the pivot in the middle, the picture grows and shrinks around the medal's point.
        picture->setPivotX(std::floor(picture->width() / 2));
        picture->setPivotY(std::floor(picture->height() / 2));
        picture->setPosition(point.x, point.y);
        picture->setAlpha(0);
        picture->setScale(0.5f);
        if (auto t = _clock->tween(picture, MEDAL_FADE, "easeOut")) {
            t->fadeTo(1).scaleTo(1);
            std::weak_ptr<CustomSprite> weakPicture = picture;
            // Both pointers are weak: the tween may finish when the screen or the picture is gone,
            // and then nothing follows.
            t->onComplete([weak, weakPicture] {
                auto s = weak.lock();
                if (auto p = weakPicture.lock(); s && p) s->backMedal(p);
            });
        }
    } else {
        // Without its picture the medal still stands its time, so the board waits as for any.
        std::shared_ptr<CustomSprite> none;
        _clock->delayedCall(
            [weak, none] {
                if (auto s = weak.lock()) s->deleteMedal(none);
            },
            3 * MEDAL_FADE);
    }
    ParticleMagic::medal(point, colorOf("colorMedal"));
}

void ScreenGame::medalBar(int player, const std::string& what, double ratio, gyrfal::Point from) {
    auto& s = side(player);
    auto bar = what == "attack" ? s.attack : s.defence;
    const bool left = player == 1;
    // This comes at the end of the bonus delay; the value itself was changed in checkMedal.
    scaleTween(bar, left ? ratio : -ratio);
    if (bar)
        ParticleMagic::movedMagic(from, {bar->x() + (left ? BAR_INSET : -BAR_INSET), bar->y()},
                                  colorOf(what == "attack" ? "blockAtack" : "blockDefence"));
}

void ScreenGame::backMedal(const std::shared_ptr<CustomSprite>& picture) {
    if (!_clock) return;
    std::weak_ptr<ScreenGame> weak = weak_from_this();
    std::weak_ptr<CustomSprite> weakPicture = picture;
    if (auto t = _clock->tween(picture, MEDAL_FADE, "easeOut")) {
        // The picture stands for one fade time and leaves in another. With the fade-in that makes
        // three, the same time a medal without a picture is given.
        t->setDelay(MEDAL_FADE);
        t->fadeTo(0).scaleTo(0);
        t->onComplete([weak, weakPicture] {
            // The picture may be gone by now; deleteMedal takes null and still lowers the count.
            if (auto s = weak.lock()) s->deleteMedal(weakPicture.lock());
        });
    }
}

void ScreenGame::deleteMedal(const std::shared_ptr<CustomSprite>& picture) {
    --GV::medalShowing;
    if (picture) {
        // Clears out entries whose picture has already gone along with this one.
        std::erase_if(_medals, [&](const std::weak_ptr<CustomSprite>& w) { return w.lock() == picture || w.expired(); });
        picture->removeFromParent(true);
    }
    // Only the last medal lets the board go on. The count is held at 0, so an extra call cannot
    // push it below and upset later medals.
    if (GV::medalShowing <= 0) {
        GV::medalShowing = 0;
        if (_managerPuzzle) _managerPuzzle->verifyActionStacks();
    }
}

std::vector<std::shared_ptr<CustomSprite>> ScreenGame::medalPictures() const {
    std::vector<std::shared_ptr<CustomSprite>> out;
    for (const auto& weak : _medals)
        if (auto p = weak.lock()) out.push_back(p);
    return out;
}

std::size_t ScreenGame::pendingSteps() const {
    if (!_battle) return 0;
    // Counts the battle's entries on the juggler, less the glints, which are no steps to wait for,
    // plus its timer listeners. Five entries with both glints among them and two listeners give 5.
    // The test for n above 0 keeps the unsigned count from wrapping.
    std::size_t n = _juggler ? _juggler->numObjectsOf(battleOwner()) : 0;
    for (const auto* glint : {&_left.glint, &_right.glint})
        if (*glint && _juggler && _juggler->contains(glint->get()) && n > 0) --n;
    if (auto* bus = GV::game_signals.get()) n += bus->timer.numListenersOf(battleOwner());
    return n;
}
