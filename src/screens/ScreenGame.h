// The battle screen: one object for the run that builds a battle each time it is shown (the
// background, both armies, avatars, panels, value and mana lines, spell icons, the board with its
// manager, the spell dispatcher and the spell layer), keeps the battle's values, mana slots, spell
// stacks and medals, ends the battle with the victory or fail popup, and tears all of it down again.
//
// A battle is one scope: everything the battle puts on the frame clock or on the bus's `timer`
// carries the battle's owner tag (battleOwner), and remove cancels that tag, so nothing of one
// battle acts in the next.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/BattleJournal.h"
#include "game/IBoardHost.h"
#include "game/ScopedClock.h"
#include "gyrfal/Geometry.h"
#include "screens/IBattleScreen.h"
#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

class ClasterFabric;
class CustomClip;
class CustomImage;
class CustomSprite;
class CustomTextfield;
class ManagerMagicEffects;
class ManagerPuzzle;
namespace gyrfal {
class Sprite;
class Tween;
}
namespace runtime {
class Event;
}

class ScreenGame : public ScreenBase,
                   public IScreens,
                   public IBattleScreen,
                   public IBoardHost,
                   public std::enable_shared_from_this<ScreenGame> {
public:
    // Seconds.
    static constexpr double BAR_TIME = 0.2;
    static constexpr double GLINT_DELAY = 0.1;
    static constexpr double MEDAL_FADE = 0.5;
    static constexpr double MEDAL_BONUS_DELAY = 1.0;
    static constexpr double VAMPIRE_FLIGHT_DELAY = 0.3;
    // Mana, attack and defence flights land this far inside the side's bar (x) and below it (y).
    static constexpr float BAR_INSET = 230;
    static constexpr int MEDAL_WAVE_AT = 3;
    // The board field: a black square at this design-space place; its cells are 71 px.
    static constexpr float FIELD_X = 299, FIELD_Y = 328, FIELD_SIZE = 429;

    // Built once by the screen manager; hold it in a shared_ptr (the board keeps a weak one).
    explicit ScreenGame(ScreensManager& manager);
    ~ScreenGame();

    // --- IScreens ------------------------------------------------------------------------------
    std::optional<std::string> id() const override;
    // Builds and starts the battle of GV::currentLevel for GV::playerClassID.
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // The exit button: the battle clock stops, the game is over, the battle is reset, the map.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Tears the battle down; safe to repeat.
    void remove() override;

    // --- IBattleScreen -------------------------------------------------------------------------
    void resetParams() override;

    // --- IBoardHost ----------------------------------------------------------------------------
    void setTurnFrame(int player, int frame) override;
    void setDefaultParam(const std::string& param) override;
    void checkMagicFully(int player) override;
    void checkMedal(int player, const std::string& magicName, gyrfal::Point medalPoint) override;
    IBoardComputer* boardComputer() override;
    IBoardSpells* boardSpells() override;

    // --- the battle's anchor (the engine and the spells reach the battle through these) ---------
    // None outside a battle.
    std::shared_ptr<ManagerPuzzle> managerPuzzle() const { return _managerPuzzle; }
    std::shared_ptr<ClasterFabric> clasterFabric() const { return _clasterFabric; }
    std::shared_ptr<ManagerMagicEffects> managerMagicEffects() const { return _managerMagicEffects; }
    // The board sprite (at FIELD_X, FIELD_Y); none outside a battle.
    std::shared_ptr<CustomSprite> getField() const { return _field; }
    // The battle's owner tag: every frame-clock entry and `timer` listener of the battle carries
    // it; none outside a battle.
    const void* battleOwner() const { return _battle.get(); }
    // The battle's frame clock (the screen manager's); none before there is one.
    std::shared_ptr<gyrfal::Juggler> battleJuggler() const { return _juggler; }

    // The battle clock starts and the human gets the first turn (or the no-move rules apply).
    // Once per battle: the level-1 help's close action finds it done.
    void startGame();
    // gameOver: the victory popup when only the right life is out, else the fail popup.
    // Once per battle.
    void endGame();
    // The help button.
    void help();
    // timer: the battle's time.
    void release(double seconds);

    // The one listener of `mana`: a side's value, life or mana changes (see the .cpp). The slot
    // index (0 to 2) limits a payment to that slot; -1 for none.
    void blocksListener(int player, const std::string& idBlock, double value, int numBloks,
                        std::optional<gyrfal::Point> manaStartPoint, int nVipSlot = -1);
    // The bar tween: the clip's horizontal scale to `scaleFactor` over 0.2 s, linear.
    void scaleTween(const std::shared_ptr<CustomClip>& clip, double scaleFactor);

    // Where a particle of a block kind would land for the side on turn; none for other kinds.
    // Nothing calls it.
    std::optional<gyrfal::Point> getPointManaByType(const std::string& typeBox) override;
    // Two black bottom panels; nothing calls it.
    void createInterfaceBlackPanel();
    // damageMagic, which nothing sends.
    void damageMagicListener(int player, int value);
    // Would start the computer's turn; tied to nothing.
    void turnEnemy();
    // The partner web build's native clicks (the walkthrough button).
    void checkNativeClick(runtime::Event& click);

    // Centres of the spell icons (mana flights land there), taken when the icons are built.
    gyrfal::Point _centerPointManaIconLeft1, _centerPointManaIconLeft2, _centerPointManaIconLeft3;
    gyrfal::Point _centerPointManaIconRight1, _centerPointManaIconRight2, _centerPointManaIconRight3;

    // --- read-outs (tests, the log, the autoplay's report) --------------------------------------
    double maxValueLife() const { return _maxValueLife; }
    double maxValueDefense() const { return _maxValueDefense; }
    double maxValueAttack() const { return _maxValueAttack; }
    // Slot i (0 to 2) of side 1 or 2.
    struct SlotView {
        std::string magic, spell;
        double maxMana = 0;
        double mana = 0;
    };
    SlotView slot(int side, int i) const;
    // How many of the side's slots hold a spell of that magic.
    int slotsOf(int side, const std::string& magic) const;
    const BattleJournal& journal() const { return _journal; }
    // Battle steps still waiting: frame-clock entries of the battle (its glints aside) and
    // `timer` listeners of the battle tag.
    std::size_t pendingSteps() const;
    bool gameStarted() const { return _started; }
    // The medal pictures on show, oldest first.
    std::vector<std::shared_ptr<CustomSprite>> medalPictures() const;

private:
    // One spell slot of a side, with its elements.
    struct Slot {
        std::string magic, spell;
        double maxMana = 0;
        std::shared_ptr<CustomClip> line, icon, level;
        std::shared_ptr<CustomTextfield> text;
        gyrfal::Point centre;
    };
    // One side's elements and counts.
    struct Side {
        std::shared_ptr<CustomClip> avatar, panel, turn, glint, life, defence, attack;
        std::shared_ptr<CustomTextfield> tfLife, tfDefence, tfAttack;
        std::array<Slot, 3> slots;
        int slotsFire = 0, slotsWater = 0, slotsEarth = 0;
    };

    Side& side(int player) { return player == 1 ? _left : _right; }
    const Side& side(int player) const { return player == 1 ? _left : _right; }
    static double manaOf(int player, int i);
    static void setManaOf(int player, int i, double value);
    // The side's count of slots of that magic; null for another name.
    int* slotCount(int player, const std::string& magic);

    // The build's parts, in the order they run.
    void buildSides(gyrfal::DisplayObjectContainer& layer, const std::string& background);
    void buildSpellRow(gyrfal::DisplayObjectContainer& layer);
    void initParams();
    void initTexts();
    void buildMarkers(gyrfal::DisplayObjectContainer& layer);
    void buildBoard(gyrfal::DisplayObjectContainer& layer);
    void buildControls(gyrfal::DisplayObjectContainer& layer);
    void subscribe();

    // Values, mana and spells.
    void changeValue(int player, const std::string& idBlock, double amount, std::optional<gyrfal::Point> start,
                     std::uint32_t color);
    void chekMana(int player, double amount, const std::string& magic, std::optional<gyrfal::Point> start,
                  int nVipSlot);
    void calcManaParams(int player, int i, double share);
    void activateSpell(int player, int i);
    void addMana(const std::string& iconKey);
    void showValue(int player, const std::string& what);
    void lifeChanged(int player);

    // Medals.
    void backMedal(const std::shared_ptr<CustomSprite>& picture);
    void deleteMedal(const std::shared_ptr<CustomSprite>& picture);
    // Attack or defence medal: the bar and the flight, a second after the medal showed.
    void medalBar(int player, const std::string& what, double ratio, gyrfal::Point from);

    // The teardown's parts.
    void endScope();

    std::unique_ptr<int> _battle;  // its address is the battle's owner tag
    std::unique_ptr<ScopedClock> _clock;
    BattleJournal _journal;

    std::shared_ptr<ClasterFabric> _clasterFabric;
    std::shared_ptr<ManagerPuzzle> _managerPuzzle;
    std::shared_ptr<ManagerMagicEffects> _managerMagicEffects;
    std::shared_ptr<CustomSprite> _field;
    std::shared_ptr<gyrfal::Sprite> _magicContainer;
    std::vector<std::weak_ptr<CustomSprite>> _medals;
    std::weak_ptr<gyrfal::DisplayObject> _btnWalk;
    bool _listeningClicks = false;

    Side _left, _right;
    double _maxValueLife = 0, _maxValueDefense = 0, _maxValueAttack = 0;
    double _defKoefLifeLeft = 0, _defKoefDefenceLeft = 0, _defKoefAttackLeft = 0;
    double _defKoefLifeRight = 0, _defKoefDefenceRight = 0, _defKoefAttackRight = 0;

    bool _started = false;
    bool _ended = false;
};
