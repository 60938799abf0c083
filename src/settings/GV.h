// The game's shared state: profile and progress, both sides' battle values, spell queues and
// mana pools, rule data from the parser, layout records, asset/screen/font constants and the
// run's long-lived objects. Class-level by design; reset() (part of GameState::resetAll) puts it
// back to the program's start.
#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "util/GameState.h"
#include "vo/ColorVO.h"
#include "vo/PuzzleVO.h"
#include "vo/SpellVO.h"

class GameSignals;
class TimerProxy;
class TouchProxy;
class ElementsCreator;
class Cookie;
class GameSettings;
class GameAtlasDepositary;
class GameMediaDepositary;
class ScreensManager;
class ClasterFabric;
class ElementVO;
namespace gyrfal {
class DisplayObjectContainer;
class Stage;
class Texture;
}

// GV's fields and their values at program start, written once: the field initialisers of
// these records are both the start and what reset() (and, for the battle, resetBattle())
// returns them to. GV names every field as its own.
struct GVObjects {
    std::shared_ptr<GameSignals> game_signals;
    std::shared_ptr<TimerProxy> global_timer;
    std::shared_ptr<TouchProxy> global_toucher;
    std::shared_ptr<ElementsCreator> elementsCreator;
    std::shared_ptr<Cookie> saveCookie;
    std::shared_ptr<GameSettings> gamesettings;
    std::shared_ptr<GameAtlasDepositary> depositary;
    std::shared_ptr<GameMediaDepositary> media;
    std::shared_ptr<ScreensManager> screenManager;
};

struct GVProfile {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> activeSlot;
    std::optional<std::string> playerClassID;
    int totalLevel = 11;
    int currentLevel = 22;
    double coins = 0;
    std::optional<std::string> activeSpell1, activeSpell2, activeSpell3;
    double medalAttackLevel = none, medalBlockLevel = none, medalEarthLevel = none, medalFireLevel = none,
           medalWaterLevel = none;
    int medalVampireLevel = 0;
    std::map<std::string, int> dicPlayerSpellLevel;
    std::vector<double> arrScore;
    std::vector<double> arrWalkthrough;
    int life_level = 0;
    int defense_level = 0;
    bool helpShopOn = false, helpFeaturesOn = false;
    double scorePlayer = 0;
    runtime::List arrShop;
    std::optional<std::string> lastSave;
};

// Everything one battle sets and spends: both sides' values and factors, the level weights, the
// spell queues, slot flags and mana pools, the computer's slots, and the battle's own objects.
struct GVBattle {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<ClasterFabric> clasterFabric;
    std::shared_ptr<gyrfal::DisplayObjectContainer> magicContainer;

    double defaultKoefLife = none, defaultKoefAttack = none, defaultKoefDefence = none;

    bool isTurnPlayer = true;
    bool isGameOver = false;
    double valueLifeLeft = 0, valueLifeRight = 0;
    double valueAttackLeft = none, valueAttackRight = none;
    double valueDefenseLeft = none, valueDefenseRight = none;
    int valueDefaultLifeLeft = 0, valueDefaultLifeRight = 0;
    double valueDefaultAttackLeft = 0, valueDefaultAttackRight = 0;
    double valueDefaultDefenseLeft = 0, valueDefaultDefenseRight = 0;
    std::optional<std::string> enemyClassID;
    double timeLevel = 0;
    int medalShowing = 0;
    bool skipPlayerTurn = false;
    bool isFreezedBlocks = false;
    int turnFreezSumm = 0;
    int turnFreezSave = 0;

    double koefAttack = 0, koefDefense = 0, koefFire = 0, koefWater = 0, koefEarth = 0, koefEvil = 0, koefWeak = 0;

    std::vector<std::shared_ptr<SpellVO>> magicStackLeft, magicStackRight;
    bool spellActivity1 = false, spellActivity2 = false, spellActivity3 = false;
    std::vector<std::string> activeSpellEnemy1, activeSpellEnemy2, activeSpellEnemy3;
    double spellLevel1_right = none, spellLevel2_right = none, spellLevel3_right = none;

    double valueMana1_Left = 0, valueMana2_Left = 0, valueMana3_Left = 0;
    double valueMana1_Right = 0, valueMana2_Right = 0, valueMana3_Right = 0;
};

struct GVRules {
    std::map<std::string, std::shared_ptr<ColorVO>> dicColors;
    std::vector<std::shared_ptr<PuzzleVO>> arrPuzzle;
    int autoPuzzle = 0;
    std::map<std::string, double> dicBlockValue;
};

struct GVLayout {
    std::map<std::string, std::shared_ptr<ElementVO>> dicScreens;
    std::map<std::string, std::vector<std::shared_ptr<gyrfal::Texture>>> dicTextures;
    std::vector<std::string> _vecSavedCashingTextures;
};

// Fields that nothing reads for an effect, and the gate switch.
struct GVOther {
    double life = 0, attack = 0, defence = 0;
    double scoreValue = 0, scoreKoef = 0;
    runtime::List attackStack;
    runtime::List arrMagicBookSlot;
    std::vector<bool> arrBonusMissions;
    int starsTotal = 0;
    double currentTimeGame = 0, TIME_GAME = 0;
    bool gateOn = true;
};

class GV : public GameSingleton<GV> {
    static inline GVObjects _objects;
    static inline GVProfile _profile;
    static inline GVBattle _battle;
    static inline GVRules _rules;
    static inline GVLayout _layout;
    static inline GVOther _other;

public:
    // The object holds nothing: its instance is the road to init (every field is static).
    explicit GV(Token) {}

    // Wires the game model to the display framework's stage (none: the current framework's):
    // makes the event bus, the frame relay (stopped) and the touch relay (started). Called once
    // at start-up, which makes the element factory and starts the sound manager itself.
    void init(std::shared_ptr<gyrfal::Stage> stage = nullptr);

    // Every field back to its value at program start (its part of the one reset, as "GV
    // fields"): the relays stopped, then every field as the records above start it.
    static void reset();
    // The battle values (GVBattle) back to their start; the profile, the rules and the run's
    // objects stay.
    static void resetBattle();

    static constexpr double none = std::numeric_limits<double>::quiet_NaN();

    // --- long-lived objects -----------------------------------------------------------------
    static inline auto& game_signals = _objects.game_signals;
    static inline auto& global_timer = _objects.global_timer;
    static inline auto& global_toucher = _objects.global_toucher;
    static inline auto& elementsCreator = _objects.elementsCreator;
    static inline auto& saveCookie = _objects.saveCookie;
    static inline auto& gamesettings = _objects.gamesettings;
    static inline auto& depositary = _objects.depositary;
    static inline auto& media = _objects.media;
    static inline auto& screenManager = _objects.screenManager;
    // The battle's: none outside a battle.
    static inline auto& clasterFabric = _battle.clasterFabric;
    static inline auto& magicContainer = _battle.magicContainer;

    // --- profile and progress ---------------------------------------------------------------
    static inline auto& activeSlot = _profile.activeSlot;
    static inline auto& playerClassID = _profile.playerClassID;
    static inline auto& totalLevel = _profile.totalLevel;
    static inline auto& currentLevel = _profile.currentLevel;
    static inline auto& coins = _profile.coins;
    static inline auto& activeSpell1 = _profile.activeSpell1;
    static inline auto& activeSpell2 = _profile.activeSpell2;
    static inline auto& activeSpell3 = _profile.activeSpell3;
    static inline auto& medalAttackLevel = _profile.medalAttackLevel;
    static inline auto& medalBlockLevel = _profile.medalBlockLevel;
    static inline auto& medalEarthLevel = _profile.medalEarthLevel;
    static inline auto& medalFireLevel = _profile.medalFireLevel;
    static inline auto& medalWaterLevel = _profile.medalWaterLevel;
    static inline auto& medalVampireLevel = _profile.medalVampireLevel;
    static inline auto& dicPlayerSpellLevel = _profile.dicPlayerSpellLevel;
    static inline auto& arrScore = _profile.arrScore;
    static inline auto& arrWalkthrough = _profile.arrWalkthrough;
    // Kept only for the slot record.
    static inline auto& life_level = _profile.life_level;
    static inline auto& defense_level = _profile.defense_level;
    static inline auto& helpShopOn = _profile.helpShopOn;
    static inline auto& helpFeaturesOn = _profile.helpFeaturesOn;
    static inline auto& scorePlayer = _profile.scorePlayer;
    static inline auto& arrShop = _profile.arrShop;
    static inline auto& lastSave = _profile.lastSave;

    // --- the player side's class factors (set at battle start) ------------------------------
    static inline auto& defaultKoefLife = _battle.defaultKoefLife;
    static inline auto& defaultKoefAttack = _battle.defaultKoefAttack;
    static inline auto& defaultKoefDefence = _battle.defaultKoefDefence;

    // --- battle values ----------------------------------------------------------------------
    static inline auto& isTurnPlayer = _battle.isTurnPlayer;
    static inline auto& isGameOver = _battle.isGameOver;
    static inline auto& valueLifeLeft = _battle.valueLifeLeft;
    static inline auto& valueLifeRight = _battle.valueLifeRight;
    static inline auto& valueAttackLeft = _battle.valueAttackLeft;
    static inline auto& valueAttackRight = _battle.valueAttackRight;
    static inline auto& valueDefenseLeft = _battle.valueDefenseLeft;
    static inline auto& valueDefenseRight = _battle.valueDefenseRight;
    static inline auto& valueDefaultLifeLeft = _battle.valueDefaultLifeLeft;
    static inline auto& valueDefaultLifeRight = _battle.valueDefaultLifeRight;
    static inline auto& valueDefaultAttackLeft = _battle.valueDefaultAttackLeft;
    static inline auto& valueDefaultAttackRight = _battle.valueDefaultAttackRight;
    static inline auto& valueDefaultDefenseLeft = _battle.valueDefaultDefenseLeft;
    static inline auto& valueDefaultDefenseRight = _battle.valueDefaultDefenseRight;
    static inline auto& enemyClassID = _battle.enemyClassID;
    static inline auto& timeLevel = _battle.timeLevel;
    static inline auto& medalShowing = _battle.medalShowing;
    static inline auto& skipPlayerTurn = _battle.skipPlayerTurn;
    static inline auto& isFreezedBlocks = _battle.isFreezedBlocks;
    static inline auto& turnFreezSumm = _battle.turnFreezSumm;
    static inline auto& turnFreezSave = _battle.turnFreezSave;

    // --- level weights ----------------------------------------------------------------------
    static inline auto& koefAttack = _battle.koefAttack;
    static inline auto& koefDefense = _battle.koefDefense;
    static inline auto& koefFire = _battle.koefFire;
    static inline auto& koefWater = _battle.koefWater;
    static inline auto& koefEarth = _battle.koefEarth;
    static inline auto& koefEvil = _battle.koefEvil;
    static inline auto& koefWeak = _battle.koefWeak;

    // --- spell queues, slot flags, the computer's slots -------------------------------------
    static inline auto& magicStackLeft = _battle.magicStackLeft;
    static inline auto& magicStackRight = _battle.magicStackRight;
    static inline auto& spellActivity1 = _battle.spellActivity1;
    static inline auto& spellActivity2 = _battle.spellActivity2;
    static inline auto& spellActivity3 = _battle.spellActivity3;
    // Each: magic name and spell name, or empty.
    static inline auto& activeSpellEnemy1 = _battle.activeSpellEnemy1;
    static inline auto& activeSpellEnemy2 = _battle.activeSpellEnemy2;
    static inline auto& activeSpellEnemy3 = _battle.activeSpellEnemy3;
    static inline auto& spellLevel1_right = _battle.spellLevel1_right;
    static inline auto& spellLevel2_right = _battle.spellLevel2_right;
    static inline auto& spellLevel3_right = _battle.spellLevel3_right;

    // --- rule data deposited by the rules parser --------------------------------------------
    static inline auto& dicColors = _rules.dicColors;
    static inline auto& arrPuzzle = _rules.arrPuzzle;
    static inline auto& autoPuzzle = _rules.autoPuzzle;
    static inline auto& dicBlockValue = _rules.dicBlockValue;

    // --- layout records (loaded by the layout table) ----------------------------------------
    static inline auto& dicScreens = _layout.dicScreens;
    // Rasterised frames by texture prefix (design time only; empty in the running game).
    static inline auto& dicTextures = _layout.dicTextures;
    static inline auto& _vecSavedCashingTextures = _layout._vecSavedCashingTextures;

    // Loads a layout table (LayoutTable::screenParams form) into dicScreens, replacing records
    // of the same key. Entries that are not records are skipped with a debug line.
    static void deserialization(const runtime::Value& obj);
    // The layout record of a key; null when the key has none.
    static std::shared_ptr<ElementVO> getParamByElementName(const std::string& key);

    // --- fields that nothing reads for an effect --------------------------------------------
    static inline auto& life = _other.life;
    static inline auto& attack = _other.attack;
    static inline auto& defence = _other.defence;
    static inline auto& scoreValue = _other.scoreValue;
    static inline auto& scoreKoef = _other.scoreKoef;
    static inline auto& attackStack = _other.attackStack;
    static inline auto& arrMagicBookSlot = _other.arrMagicBookSlot;
    static inline auto& arrBonusMissions = _other.arrBonusMissions;
    static inline auto& starsTotal = _other.starsTotal;
    static inline auto& currentTimeGame = _other.currentTimeGame;
    static inline auto& TIME_GAME = _other.TIME_GAME;

    // --- constants --------------------------------------------------------------------------
    static inline const std::string ASSET_PUZZLE_BOX_FIRE = "AssetPuzzleBoxYellow";
    static inline const std::string ASSET_PUZZLE_BOX_WATER = "AssetPuzzleBoxBlue";
    static inline const std::string ASSET_PUZZLE_BOX_EARTH = "AssetPuzzleBoxGreen";
    static inline const std::string ASSET_PUZZLE_BOX_ATTACK = "AssetPuzzleBoxAttack";
    static inline const std::string ASSET_PUZZLE_BOX_DEFENCE = "AssetPuzzleBoxDefence";
    static inline const std::string ASSET_PUZZLE_BOX_FREEZ = "AssetPuzzleBoxFreez";
    static inline const std::string ASSET_PUZZLE_BOX_UNI = "AssetPuzzleBoxUni";
    static inline const std::string ASSET_PUZZLE_BOX_EVIL = "AssetPuzzleBoxEvil";
    static inline const std::string ASSET_AVATARS_LEFT = "AvatarLeft";
    static inline const std::string ASSET_AVATARS_RIGHT = "AvatarRight";
    static inline const std::string ASSET_MANA_SPELL1_LEFT = "Mana1_left";
    static inline const std::string ASSET_MANA_SPELL2_LEFT = "Mana2_left";
    static inline const std::string ASSET_MANA_SPELL3_LEFT = "Mana3_left";
    static inline const std::string ASSET_MANA_SPELL1_RIGHT = "Mana1_right";
    static inline const std::string ASSET_MANA_SPELL2_RIGHT = "Mana2_right";
    static inline const std::string ASSET_MANA_SPELL3_RIGHT = "Mana3_right";
    static inline const std::string ASSET_FRAME_BOX = "AssetSelectBox";
    static inline const std::string ASSET_SLOT1 = "AssetSlot1";
    static inline const std::string ASSET_SLOT2 = "AssetSlot2";
    static inline const std::string ASSET_SLOT3 = "AssetSlot3";
    static inline const std::string ASSET_BUTTON_EXIT = "SlotBtnExit";
    static inline const std::string SCREEN_MAIN_MENU = "_screenMainMenu";
    static inline const std::string SCREEN_MORE_GAMES = "_screenMoreGames";
    static inline const std::string SCREEN_SLOT = "_screenSlot";
    static inline const std::string SCREEN_SELECT_CLASS = "_screenSelectClass";
    static inline const std::string SCREEN_MAP = "_screenMap";
    static inline const std::string SCREEN_SHOP = "_screenShop";
    static inline const std::string SCREEN_FEATURES = "_screenFeatures";
    static inline const std::string SCREEN_GAME = "_screenGame";
    static inline const std::string FONT_DEFAULT = "MorrisModernC Regular";
    static inline const std::string FONT_MORIS = "MorrisModernC Regular";
    static inline const std::string FONT_ELPH_CHUBBA = "MorrisModernC Regular";
    static inline const std::string FONT_ARIAL = "Arial";
    static constexpr double GATE_CLOSE_TIME = 0.5;
    static inline auto& gateOn = _other.gateOn;
    static constexpr double fpsUnitsAttack = 12;
    static constexpr double fpsUnitsWalk = 12;
    static constexpr double fpsUnitsBlock = 12;
    static constexpr double fpsUnits = 60;
    static constexpr double speedUnitsWalk = 1;

    // --- operations -------------------------------------------------------------------------
    // The new-profile reset (clean default profile) followed by a save; see SaveGame.
    static void resetGameSettings();
    // Every profile field back to a new profile's start, the side kept and its default spells
    // taken; nothing is written.
    static void clearProfile();
    // Slot 0 to 2 of side `player` holding spell `spellName` of the magic that `_block_mana`
    // feeds; 0 when none does.
    static int getIDSlotMagic(int player, const std::string& _block_mana, const std::string& spellName);

    static double getValueMana1_Left() { return _valueMana1_Left; }
    static double getValueMana2_Left() { return _valueMana2_Left; }
    static double getValueMana3_Left() { return _valueMana3_Left; }
    static double getValueMana1_Right() { return _valueMana1_Right; }
    static double getValueMana2_Right() { return _valueMana2_Right; }
    static double getValueMana3_Right() { return _valueMana3_Right; }
    static void setValueMana1_Left(double v) { _valueMana1_Left = v; }
    static void setValueMana2_Left(double v) { _valueMana2_Left = v; }
    static void setValueMana3_Left(double v) { _valueMana3_Left = v; }
    static void setValueMana1_Right(double v) { _valueMana1_Right = v; }
    static void setValueMana2_Right(double v) { _valueMana2_Right = v; }
    static void setValueMana3_Right(double v) { _valueMana3_Right = v; }

    // Texture bookkeeping hooks that have nothing to do in this build.
    static void cashingTexture(const std::string& id, bool keep = false);
    static void disposeTexture(const std::string& elementName);
    static void startPrepareRasterization();
    static void disposeTextures();
    static void cashingTextures(const std::vector<std::string>& names);

private:
    static inline auto& _valueMana1_Left = _battle.valueMana1_Left;
    static inline auto& _valueMana2_Left = _battle.valueMana2_Left;
    static inline auto& _valueMana3_Left = _battle.valueMana3_Left;
    static inline auto& _valueMana1_Right = _battle.valueMana1_Right;
    static inline auto& _valueMana2_Right = _battle.valueMana2_Right;
    static inline auto& _valueMana3_Right = _battle.valueMana3_Right;
};
