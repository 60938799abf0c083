// The game's shared state: profile and progress, both sides' battle values, spell queues and
// mana pools, rule data from the parser, layout records, asset/screen/font constants and the
// run's long-lived objects. Class-level by design; reset() (part of GameState::resetAll) puts it
// back to the program's start.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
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
class VoTextField;
namespace framework {
class NativeDisplayObject;
}
namespace gyrfal {
class DisplayObjectContainer;
class Stage;
class Texture;
}

class GV {
    struct Token {};

public:
    explicit GV(Token) {}
    static GV& instance();

    // Makes the event bus, the frame relay (stopped) and the touch relay (started) on the
    // display framework's stage (none: the current framework's), and, through the hooks below,
    // the element factory and the sound manager. Called once at start-up.
    void init(std::shared_ptr<gyrfal::Stage> stage = nullptr);

    // Replace the element factory and the sound manager's start (tests); by default init()
    // makes an ElementsCreator and calls SOUND_MANAGER::instance().init().
    static inline std::function<std::shared_ptr<ElementsCreator>()> makeElementsCreator;
    static inline std::function<void()> initSoundManager;

    // Everything back to its value at program start (its part of the one reset).
    static void reset();

    static constexpr double none = std::numeric_limits<double>::quiet_NaN();

    // --- long-lived objects -----------------------------------------------------------------
    static inline std::shared_ptr<GameSignals> game_signals;
    static inline std::shared_ptr<TimerProxy> global_timer;
    static inline std::shared_ptr<TouchProxy> global_toucher;
    static inline std::shared_ptr<ElementsCreator> elementsCreator;
    static inline std::shared_ptr<Cookie> saveCookie;
    static inline std::shared_ptr<GameSettings> gamesettings;
    static inline std::shared_ptr<GameAtlasDepositary> depositary;
    static inline std::shared_ptr<GameMediaDepositary> media;
    static inline std::shared_ptr<ScreensManager> screenManager;
    static inline std::shared_ptr<ClasterFabric> clasterFabric;
    static inline std::shared_ptr<gyrfal::DisplayObjectContainer> magicContainer;

    // --- profile and progress ---------------------------------------------------------------
    static inline std::optional<std::string> activeSlot;
    static inline std::optional<std::string> playerClassID;
    static inline int totalLevel = 11;
    static inline int currentLevel = 22;
    static inline double coins = 0;
    static inline std::optional<std::string> activeSpell1, activeSpell2, activeSpell3;
    static inline double medalAttackLevel = none, medalBlockLevel = none, medalEarthLevel = none,
                         medalFireLevel = none, medalWaterLevel = none;
    static inline int medalVampireLevel = 0;
    static inline std::map<std::string, int> dicPlayerSpellLevel;
    static inline std::vector<double> arrScore;
    static inline std::vector<double> arrWalkthrough;
    // Kept only for the slot record.
    static inline int life_level = 0;
    static inline int defense_level = 0;
    static inline bool helpShopOn = false, helpFeaturesOn = false;
    static inline double scorePlayer = 0;
    static inline runtime::List arrShop;
    static inline std::optional<std::string> lastSave;

    // --- the player side's class factors (set at battle start) ------------------------------
    static inline double defaultKoefLife = none, defaultKoefAttack = none, defaultKoefDefence = none;

    // --- battle values ----------------------------------------------------------------------
    static inline bool isTurnPlayer = true;
    static inline bool isGameOver = false;
    static inline double valueLifeLeft = 0, valueLifeRight = 0;
    static inline double valueAttackLeft = none, valueAttackRight = none;
    static inline double valueDefenseLeft = none, valueDefenseRight = none;
    static inline int valueDefaultLifeLeft = 0, valueDefaultLifeRight = 0;
    static inline double valueDefaultAttackLeft = 0, valueDefaultAttackRight = 0;
    static inline double valueDefaultDefenseLeft = 0, valueDefaultDefenseRight = 0;
    static inline std::optional<std::string> enemyClassID;
    static inline double timeLevel = 0;
    static inline int medalShowing = 0;
    static inline bool skipPlayerTurn = false;
    static inline bool isFreezedBlocks = false;
    static inline int turnFreezSumm = 0;
    static inline int turnFreezSave = 0;

    // --- level weights ----------------------------------------------------------------------
    static inline double koefAttack = 0, koefDefense = 0, koefFire = 0, koefWater = 0, koefEarth = 0,
                         koefEvil = 0, koefWeak = 0;

    // --- spell queues, slot flags, the computer's slots -------------------------------------
    static inline std::vector<std::shared_ptr<SpellVO>> magicStackLeft, magicStackRight;
    static inline bool spellActivity1 = false, spellActivity2 = false, spellActivity3 = false;
    // Each: magic name and spell name, or empty.
    static inline std::vector<std::string> activeSpellEnemy1, activeSpellEnemy2, activeSpellEnemy3;
    static inline double spellLevel1_right = none, spellLevel2_right = none, spellLevel3_right = none;

    // --- rule data deposited by the rules parser --------------------------------------------
    static inline std::map<std::string, std::shared_ptr<ColorVO>> dicColors;
    static inline std::vector<std::shared_ptr<PuzzleVO>> arrPuzzle;
    static inline int autoPuzzle = 0;
    static inline std::map<std::string, double> dicBlockValue;

    // --- layout records (loaded by the layout table) ----------------------------------------
    static inline std::map<std::string, std::shared_ptr<ElementVO>> dicScreens;
    // Rasterised frames by texture prefix (design time only; empty in the running game).
    static inline std::map<std::string, std::vector<std::shared_ptr<gyrfal::Texture>>> dicTextures;
    static inline std::vector<std::string> _vecSavedCashingTextures;
    // Loads a layout table (LayoutTable::screenParams form) into dicScreens, replacing records
    // of the same key. Entries that are not records are skipped with a debug line.
    static void deserialization(const runtime::Value& obj);
    // The layout record of a key; null when the key has none.
    static std::shared_ptr<ElementVO> getParamByElementName(const std::string& key);

    // --- design-time layout tools (the running game never calls them) -----------------------
    // dicScreens as a table in the form deserialization loads, keyed by nameClip (the
    // dictionary key when nameClip is empty); unset numbers are written as null.
    static runtime::Value serialization();
    // Loads a table written as JSON text; answers an empty object. Text that is not JSON is
    // logged and loads nothing.
    static runtime::Value uncryptJSON(const std::string& str);
    // serialization() in AMF3, zlib-compressed, as Base64 text; empty if compression fails.
    static std::string cryptObj();
    // Shows `frame` of a screen clip and stores a record for each of its child clips and one
    // text-only record, keyed `id` + "_" + field name, for each of its loose text fields.
    static void parseFrames(const std::shared_ptr<framework::NativeDisplayObject>& child, int frame,
                            const std::string& id);
    // The style of one text field: position, alpha, box, alignment, size and colour.
    static std::shared_ptr<VoTextField> createTextVo(const framework::NativeDisplayObject& tf);
    // Instance names that are no layout key (any substring of it, the empty name included):
    // such clips are keyed by their class name.
    static inline const std::string _excludeNames = "m,empty";

    // --- fields that nothing reads for an effect --------------------------------------------
    static inline double life = 0, attack = 0, defence = 0;
    static inline double scoreValue = 0, scoreKoef = 0;
    static inline runtime::List attackStack;
    static inline runtime::List arrMagicBookSlot;
    static inline std::vector<bool> arrBonusMissions;
    static inline int starsTotal = 0;
    static inline double currentTimeGame = 0, TIME_GAME = 0;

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
    static inline bool gateOn = true;
    static constexpr double fpsUnitsAttack = 12;
    static constexpr double fpsUnitsWalk = 12;
    static constexpr double fpsUnitsBlock = 12;
    static constexpr double fpsUnits = 60;
    static constexpr double speedUnitsWalk = 1;

    // --- operations -------------------------------------------------------------------------
    // The new-profile reset (clean default profile) followed by a save; see SaveGame.
    static void resetGameSettings();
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
    static inline double _valueMana1_Left = 0, _valueMana2_Left = 0, _valueMana3_Left = 0;
    static inline double _valueMana1_Right = 0, _valueMana2_Right = 0, _valueMana3_Right = 0;
};
